/*
 * Drives the emulated PC through the fsdir calls and through its ports, then checks memory,
 * registers and the scanned-out picture. An access outside a selector goes into the fsd::refused()
 * list and a missing BIOS function, port or interrupt handler into pc::unsupported(), so the tests
 * read both lists as well as the results. The fixture resets both layers before each of its tests.
 * The text screen tests have no fixture: they set up the adapter themselves and reset it at the
 * end.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/fsdir/fsdir.h"
#include "platform/pc/glyphs_8x8.h"
#include "platform/pc/pc.h"

namespace {

namespace pc = vz::platform::pc;
namespace fsd = vz::platform::fsdir;

class Pc : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset();
    fsd::reset();
  }
};

TEST_F(Pc, AccessPastASelectorsLimitIsRefusedAndWritesNothing) {
  // The limit is the last valid offset, not a size: base 1000h with limit 0Fh covers 1000h to
  // 100Fh.
  const unsigned sel = fsdir::PM_createSelector(0x1000, 0x0F);
  ASSERT_NE(sel, 0u);
  fsdir::PM_setByte(sel, 0x0F, 0x5A);
  EXPECT_EQ(pc::real_memory()[0x100F], 0x5A);
  struct Case {
    const char* what;
    unsigned off;
  } cases[] = {{"byte", 0x10}, {"word", 0x0F}, {"long", 0x0D}};
  // Each case passes the limit by one byte: a word at 0Fh and a long at 0Dh both end at 10h. The
  // byte write runs in every pass, so it is also the first refusal recorded.
  for (const Case& c : cases) {
    fsdir::PM_setByte(sel, 0x10, 1);
    if (std::string(c.what) == "word") fsdir::PM_setWord(sel, c.off, 0xFFFF);
    if (std::string(c.what) == "long") fsdir::PM_setLong(sel, c.off, 0xFFFFFFFF);
    // This read crosses the limit too and gives 0 as a whole; a partial read would show the 5Ah
    // stored at 0Fh.
    EXPECT_EQ(fsdir::PM_getLong(sel, 0x0D), 0u) << c.what;
  }
  EXPECT_EQ(pc::real_memory()[0x1010], 0);
  // A word written at 0Fh in part would have left FFh here, so a refused write must not store even
  // its bytes inside the limit.
  EXPECT_EQ(pc::real_memory()[0x100F], 0x5A);
  ASSERT_FALSE(fsd::refused().empty());
  EXPECT_EQ(
      fsd::refused().front(), "fsdir: PM_setByte selector " + [&] {
        char b[8];
        std::snprintf(b, sizeof b, "%04X", sel);
        return std::string(b);
      }() + "h offset 10h refused");
  // The second argument of PM_mapPhysicalAddr is again a last offset: A8000h + FFFFh ends at
  // B7FFFh, while A0000h + FFFFh ends at AFFFFh.
  EXPECT_EQ(fsdir::PM_getByte(0x9999, 0), 0);                      // no such selector
  EXPECT_EQ(fsdir::PM_mapPhysicalAddr(0xA8000, 0xFFFF), nullptr);  // past the window
  EXPECT_EQ(fsdir::PM_mapPhysicalAddr(0xA0000, 0xFFFF), pc::video_window());
  EXPECT_EQ(fsdir::PM_mapPhysicalAddr(0xB8000, 0x7FFF), pc::video_window());
}

TEST_F(Pc, ABiosFunctionOrPortTheEmulationLacksIsRecordedAndChangesNothing) {
  fsdir::RMREGS r{0x4F00, 0x1234, 0, 0, 0, 0, 0};
  fsdir::PM_int86(0x10, &r, &r);
  EXPECT_EQ(r.eax, 0x4F00u);
  EXPECT_EQ(r.ebx, 0x1234u);
  EXPECT_EQ(pc::inb(0x3BA), 0xFF);
  fsdir::RMREGS q{};
  fsdir::PM_int86(0x2F, &q, &q);  // no code behind the vector
  EXPECT_EQ(pc::unsupported(),
            (std::vector<std::string>{"int 10h ax=4F00 bx=1234", "in from port 03BAh",
                                      "int 2Fh to F000:FF53 where no code is"}));
}

TEST_F(Pc, TheWriteProtectBitGuardsTheFirstCrtcRegisters) {
  // A word written to 3D4h carries the index in its low byte and the value in its high byte. 8011h
  // puts 80h into register 11h, whose bit 7 locks registers 0 to 7; 5501h then tries to put 55h
  // into register 1.
  pc::outw(0x3D4, 0x8011);
  pc::outw(0x3D4, 0x5501);
  EXPECT_NE(pc::crtc(1), 0x55);
  pc::outw(0x3D4, 0x0011);
  pc::outw(0x3D4, 0x5501);
  EXPECT_EQ(pc::crtc(1), 0x55);
}

TEST_F(Pc, RealModeBlocksAndVectors) {
  unsigned sel = 0, off = 0, seg = 0, roff = 0;
  ASSERT_EQ(fsdir::PM_allocRealSeg(100, &sel, &off, &seg, &roff), 1);
  // Offset 99 is the last byte of the 100-byte block, and the selector and the real-mode segment
  // must reach the same byte.
  fsdir::PM_setByte(sel, 99, 7);
  EXPECT_EQ(pc::real_memory()[seg * 16 + 99], 7);
  EXPECT_EQ(fsd::live_real_blocks(), 1);
  fsdir::PM_freeRealSeg(sel, off);
  EXPECT_EQ(fsd::live_real_blocks(), 0);
  uint32_t v = 0;
  fsdir::PM_getRMvect(0x10, &v);
  // The vector is packed with the segment in the high half: F000:F065.
  EXPECT_EQ(v, 0xF000F065u);
  EXPECT_TRUE(fsd::refused().empty());
  fsd::reset();
}

}  // namespace

// The text screen's picture: each character's glyph in its cell, in the attribute's colours,
// the cell as tall as the character height; a NUL cell blank; monochrome in greys.
TEST(PcTextScreen, CharactersAreDrawnWithTheirGlyphsAndColours) {
  // The low four bits of attr choose the ink and the high four the paper, so 1Eh is colour 14 on
  // colour 1.
  struct Case {
    int text_mode, text_rows;
    unsigned char attr;
    std::uint32_t ink, paper;
    int cell_height;
  } cases[] = {
      {3, 25, 0x07, 0xAAAAAA, 0x000000, 16},  // light grey on black
      {3, 25, 0x1E, 0xFFFF55, 0x0000AA, 16},  // yellow on blue
      {3, 25, 0x46, 0xAA5500, 0xAA0000, 16},  // brown on red
      {3, 50, 0x0F, 0xFFFFFF, 0x000000, 8},   // 8-pixel cells
      {3, 43, 0x0A, 0x55FF55, 0x000000, 8},   // 350 lines
      {7, 25, 0x0F, 0xFFFFFF, 0x000000, 16},  // bright, monochrome
      {7, 25, 0x70, 0x000000, 0xAAAAAA, 16},  // reverse video
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.text_mode) + "/" + std::to_string(c.text_rows) + " attr " +
                 std::to_string(c.attr));
    pc::Config config;
    config.text_mode = c.text_mode;
    config.text_rows = c.text_rows;
    pc::configure(config);
    ASSERT_EQ(pc::video_mode(), c.text_mode);
    // 'H' at row 1, column 2; a NUL with the same attribute beside it.
    std::uint8_t* cell = pc::video_window() + 2 * (80 + 2);
    // A cell is two bytes, character then attribute, so row 1, column 2 starts at byte 2 * 82 =
    // 164.
    cell[0] = 'H', cell[1] = c.attr;
    cell[2] = 0, cell[3] = c.attr;
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pic = pc::scan_out(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    const auto at = [&](int x, int y) { return pic[static_cast<std::size_t>(y * w + x)]; };
    const std::array<std::uint8_t, 8> glyph = pc::glyph_bits_8x8('H');
    ASSERT_NE(glyph[3], 0);  // the bar of the H
    int ink = 0;
    for (int y = 0; y < c.cell_height; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool set = glyph[static_cast<std::size_t>(y * 8 / c.cell_height)] & (0x80 >> x);
        const std::uint32_t px = at(16 + x, c.cell_height + y);
        ASSERT_EQ(px, set ? c.ink : c.paper) << x << "," << y;
        ink += set;
        // The NUL cell is all paper.
        ASSERT_EQ(at(24 + x, c.cell_height + y), c.paper) << x << "," << y;
      }
    // Without this, a glyph with no set bits would pass every comparison above.
    EXPECT_GT(ink, 0);
    // A space elsewhere in the default attribute: black.
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(639, 399), 0u);
  }
  pc::reset();
}

// The picture starts at the CRTC start address, counted in characters.
TEST(PcTextScreen, ThePictureFollowsTheStartAddress) {
  pc::reset();
  std::uint8_t* cell = pc::video_window() + 2 * 160;  // row 2, column 0
  cell[0] = '#', cell[1] = 0x0F;
  pc::outw(0x3D4, 0x000C);
  pc::outw(0x3D4, 0x500D);  // start at character 80: row 1 shows first
  int w = 0, h = 0;
  const std::vector<std::uint32_t> pic = pc::scan_out(&w, &h);
  const std::array<std::uint8_t, 8> glyph = pc::glyph_bits_8x8('#');
  bool seen = false;
  for (int y = 16; y < 32; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool set = glyph[static_cast<std::size_t>((y - 16) / 2)] & (0x80 >> x);
      EXPECT_EQ(pic[static_cast<std::size_t>(y * w + x)], set ? 0xFFFFFFu : 0u) << x << "," << y;
      seen = seen || set;
    }
  EXPECT_TRUE(seen);
  pc::reset();
}
