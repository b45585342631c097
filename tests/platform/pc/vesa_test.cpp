#include <gtest/gtest.h>

#include <cstring>

#include "platform/fsdir/fsdir.h"
#include "platform/pc/pc.h"

namespace {

namespace pc = vz::platform::pc;
namespace fsd = vz::platform::fsdir;

class Vesa : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset();
    fsd::reset();
    pc::Card c;
    c.granularity_kb = 16;
    pc::install_card(c);
  }
  void TearDown() override {
    EXPECT_TRUE(pc::unsupported().empty()) << pc::unsupported().front();
    pc::reset();
  }
  static pc::Regs call(std::uint32_t ax, std::uint32_t bx = 0, std::uint32_t cx = 0,
                       std::uint32_t dx = 0) {
    pc::Regs r{ax, bx, cx, dx, 0, 0, 0};
    pc::SRegs s{};
    pc::interrupt(0x10, r, s);
    return r;
  }
};

// The bank window shows video memory at window A's position and what is written through it
// reaches video memory; the picture follows the bytes per line and the display start.
TEST_F(Vesa, TheBankWindowMovesOverVideoMemoryAndTheScanOutFollowsPitchAndStart) {
  ASSERT_EQ(call(0x4F02, 0x0131).eax & 0xFFFF, 0x004Fu);  // 320x240x16, banked
  std::uint8_t* w = pc::video_window();
  w[0] = 0x1F;                                             // blue at (0, 0)
  ASSERT_EQ(call(0x4F05, 0, 0, 4).eax & 0xFFFF, 0x004Fu);  // 4 x 16 KB
  EXPECT_EQ(pc::window_position(0), 4);
  w[0] = 0x00, w[1] = 0xF8;  // red at byte 65536: row 102, pixel 128
  EXPECT_EQ(pc::linear_memory()[0], 0x1F);
  int width = 0, height = 0;
  std::vector<std::uint32_t> p = pc::scan_out(&width, &height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 240);
  EXPECT_EQ(p[0], 0x0000FFu);
  EXPECT_EQ(p[102 * 320 + 128], 0xFF0000u);
  // A line of 400 pixels (800 bytes) and the picture starting at (100, 1): byte 65536 is then
  // 64536 bytes after the start, row 80 at pixel 268.
  pc::Regs r = call(0x4F06, 0, 400);
  ASSERT_EQ(r.eax & 0xFFFF, 0x004Fu);
  EXPECT_EQ(r.ebx & 0xFFFF, 800u);
  ASSERT_EQ(call(0x4F07, 0, 100, 1).eax & 0xFFFF, 0x004Fu);
  EXPECT_EQ(pc::display_start(), 800u + 200u);
  p = pc::scan_out(&width, &height);
  EXPECT_EQ(p[80 * 320 + 268], 0xFF0000u);
  // Refused: a window past video memory, a line narrower than the mode, an unknown mode.
  EXPECT_EQ(call(0x4F05, 0, 0, 256).eax & 0xFFFF, 0x014Fu);
  EXPECT_EQ(call(0x4F06, 2, 100).eax & 0xFFFF, 0x014Fu);
  EXPECT_EQ(call(0x4F02, 0x01EE).eax & 0xFFFF, 0x014Fu);
}

TEST_F(Vesa, ScanOutOfEachDepth) {
  struct Case {
    unsigned mode;
    std::vector<std::uint8_t> bytes;
    std::uint32_t rgb;
  } cases[] = {{0x121, {0x1F, 0x7C}, 0xFF00FFu},
               {0x131, {0xE0, 0x07}, 0x00FF00u},
               {0x141, {0x10, 0x20, 0x30}, 0x302010u},
               {0x151, {0x10, 0x20, 0x30, 0x99}, 0x302010u}};
  for (const Case& c : cases) {
    ASSERT_EQ(call(0x4F02, 0x4000 | c.mode).eax & 0xFFFF, 0x004Fu) << c.mode;
    std::memcpy(pc::linear_memory(), c.bytes.data(), c.bytes.size());
    int w = 0, h = 0;
    EXPECT_EQ(pc::scan_out(&w, &h)[0], c.rgb) << std::hex << c.mode;
  }
}

}  // namespace
