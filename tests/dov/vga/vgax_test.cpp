/*
 * Checks the port writes that turn BIOS mode 13h into each of the four unchained modes, and the
 * picture that results. Each case resets the emulated PC, sets mode 13h, records what EnterModeX
 * writes and compares the whole trace in order. It then lights one pixel at the far end of memory
 * and scans the screen out. TearDown fails a test that left an unsupported access behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dov/drivers/vga/vgax.h"
#include "platform/fsdir/fsdir.h"
#include "platform/pc/pc.h"

namespace {

namespace pc = vz::platform::pc;

class ModeX : public ::testing::Test {
 protected:
  void SetUp() override { pc::reset(); }
  void TearDown() override { EXPECT_TRUE(pc::unsupported().empty()) << pc::unsupported().front(); }
};

TEST_F(ModeX, TheRegisterProgramOfEachModeUnchainsTheAdapterIntoItsPicture) {
  struct Case {
    int mode;
    int rows;
    std::vector<std::string> tail;  // after the unlock of CRTC 0-7
  } cases[] = {
      {6, 200, {"outw 3D4 0014", "outw 3D4 E317"}},
      {7,
       240,
       {"outw 3D4 0D06", "outw 3D4 3E07", "outw 3D4 4109", "outw 3D4 EA10", "outw 3D4 AC11",
        "outw 3D4 DF12", "outw 3D4 0014", "outw 3D4 E715", "outw 3D4 0616", "outw 3D4 E317"}},
      {8, 400, {"outw 3D4 4009", "outw 3D4 0014", "outw 3D4 E317"}},
      {9,
       480,
       {"outw 3D4 0D06", "outw 3D4 3E07", "outw 3D4 4009", "outw 3D4 EA10", "outw 3D4 AC11",
        "outw 3D4 DF12", "outw 3D4 0014", "outw 3D4 E715", "outw 3D4 0616", "outw 3D4 E317"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    pc::reset();
    // EnterModeX is started from the state the BIOS leaves in mode 13h, so this call comes first
    // and stays out of the trace.
    fsdir::RMREGS r{0x0013, 0, 0, 0, 0, 0, 0};
    fsdir::PM_int86(0x10, &r, &r);
    pc::set_tracing(true);
    pc::clear_trace();
    ASSERT_TRUE(EnterModeX(c.mode));
    const std::string misc = (c.rows == 240 || c.rows == 480) ? "E3" : "63";
    // The clock select changes while the sequencer is held in reset. CRTC register 11h is then
    // read and written back without bit 7, 8Eh to 0Eh, which unlocks registers 0 to 7.
    std::vector<std::string> want = {"outw 3C4 0604", "outw 3C4 0100", "outb 3C2 " + misc,
                                     "outw 3C4 0300", "outb 3D4 11",   "inb 3D5 8E",
                                     "outb 3D4 11",   "outb 3D5 0E"};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    want.push_back("outb 3C4 02");
    EXPECT_EQ(pc::trace_text(), want);
    EXPECT_TRUE(pc::planar());
    EXPECT_EQ(pc::sequencer(2), 0x0F);  // the sequencer index rests on the map mask
    const gmode_t& m = VGAX_modes[c.mode - VGAX_FIRST_MODE];
    EXPECT_EQ(m.yRes + 1, c.rows);
    EXPECT_EQ(m.pageSize, 80 * c.rows);
    EXPECT_EQ(m.maxPage + 1, 65536 / m.pageSize);
    // The last pixel of the last page shows in the scan-out from that page's start.
    pc::outb(0x3C5, 0x08);
    // In mode 6 the last page starts at 3 * 16000 = 48000, or BB80h, sent as BB0C and 800D. Column
    // 319 is in plane 3, hence map mask 08h.
    const auto last = static_cast<unsigned>(m.pageSize) * static_cast<unsigned>(m.maxPage);
    pc::vram_write(last + static_cast<unsigned>(m.pageSize) - 1, 15);
    pc::outw(0x3D4, static_cast<std::uint16_t>((last & 0xFF00) | 0x0C));
    pc::outw(0x3D4, static_cast<std::uint16_t>((last & 0xFF) << 8 | 0x0D));
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pic = pc::scan_out(&w, &h);
    EXPECT_EQ(w, 320);
    ASSERT_EQ(h, c.rows);
    EXPECT_EQ(pic.back(), 0xFFFFFFu);
    pc::set_tracing(false);
  }
}

TEST_F(ModeX, AModeOutsideSixToNineIsRefusedAndWritesNothing) {
  pc::set_tracing(true);
  for (int mode : {5, 10, -1}) EXPECT_FALSE(EnterModeX(mode)) << mode;
  EXPECT_TRUE(pc::trace_text().empty());
  // The table lookup refuses such a mode with null.
  EXPECT_EQ(VGAX_tweaks(5), nullptr);
  pc::set_tracing(false);
}

}  // namespace
