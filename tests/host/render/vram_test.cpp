/*
 * Exercises the emulated video memory through its palette placement, colour conversion, dimming
 * and rectangle copies. The fixture starts each test from cleared memory and reset palette tables.
 * Tests then load palettes or units and check the result in two places: the position tables
 * asPaletteX and asPaletteY, indexed by bank and then palette, and the raw units behind
 * fakeVRAM(), addressed as row * kVramW + column. ActualBPP is shared state that selects the
 * screen format, so tests that depend on it set it before loading or dimming anything.
 */
#include <gtest/gtest.h>

#include "host/machine/regs.h"
#include "host/render/vram.h"
#include "tests/host/render/render_fixture.h"

namespace vz::render::test {
namespace {

class Vram : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ClearVRAM();
    InitPalettes();
  }
  std::vector<uint16_t> pal(unsigned n) { return tools::testart::palette(n, n); }
};

// Palette rows start at 240, and each palette takes a multiple of 16 units. With sizes 600 and
// 100, the first takes 608 units; the second needs 112, does not fit in the rest of row 240 and
// starts row 241. The shadow table then follows the last palette on that row at column 112, with
// the constant table 64 units after it at 176.
TEST_F(Vram, PlacementOfPalettes) {
  struct Case {
    const char* name;
    std::vector<unsigned> sizes;
    int first_row;
    std::vector<std::pair<int, int>> at;  // column, row of each palette (-1: not placed)
    std::pair<int, int> shadow, constant;
  } cases[] = {
      {"17 colours take 32 entries", {17, 5}, 0, {{0, 240}, {32, 240}}, {48, 240}, {112, 240}},
      {"first row 8", {16, 16}, 8, {{0, 248}, {16, 248}}, {0, 240}, {64, 240}},
      {"empty block still places the tables", {}, 0, {}, {0, 240}, {64, 240}},
      {"a full row moves on", {600, 100}, 0, {{0, 240}, {0, 241}}, {112, 241}, {176, 241}},
      {"rows run out: the rest stays out",
       {640, 640, 640, 640, 640, 640, 640, 640, 640, 640, 640, 640, 640, 640, 640, 640, 16, 16},
       0,
       {},
       {-1, -1},
       {-1, -1}},
  };
  for (const Case& c : cases) {
    InitPalettes();
    std::vector<std::vector<uint16_t>> ps;
    for (unsigned n : c.sizes) ps.push_back(pal(n));
    int placed = DownloadPalettes(5, tools::testart::palette_block(ps), c.first_row);
    for (size_t i = 0; i < c.at.size(); ++i) {
      EXPECT_EQ(asPaletteX[5][i], c.at[i].first) << c.name << " palette " << i;
      EXPECT_EQ(asPaletteY[5][i], c.at[i].second) << c.name << " palette " << i;
    }
    // Only the case where rows run out has sizes but no expected positions. Sixteen palettes of
    // 640 colours fill one row each, 240 to 255, so the last two stay at -1 and the shadow and
    // constant tables find no room either.
    if (c.at.empty() && !c.sizes.empty()) {
      EXPECT_EQ(placed, 16) << c.name;
      EXPECT_EQ(asPaletteX[5][16], -1) << c.name;
      EXPECT_EQ(asPaletteX[5][17], -1) << c.name;
    }
    EXPECT_EQ(std::pair(int(sShadowPaletteX), int(sShadowPaletteY)), c.shadow) << c.name;
    EXPECT_EQ(std::pair(int(sConstPaletteX), int(sConstPaletteY)), c.constant) << c.name;
  }
}

// A saved state loads back the units of its save whatever was written since, and loading the
// units video memory holds writes nothing: what was drawn from them stays valid.
TEST_F(Vram, ASavedStateLoadsItsUnitsAndWritesOnlyWhenTheyDiffer) {
  auto unit_at = [] {
    u16 u = 0;
    StoreImage({10, 20, 1, 1}, &u);
    return u;
  };
  u16 unit = 0x1234, other = 0x4321;
  ConLoadImage({10, 20, 1, 1}, &unit);
  const VramState before = SaveVram();
  ConLoadImage({10, 20, 1, 1}, &other);
  LoadVram(before);
  EXPECT_EQ(unit_at(), 0x1234);
  const u64 writes = VramWrites();
  // Both states hold the same units as video memory at this point, so neither load may raise the
  // write count.
  LoadVram(SaveVram());
  LoadVram(before);
  EXPECT_EQ(VramWrites(), writes) << "the units it holds";
  ConLoadImage({10, 20, 1, 1}, &other);
  LoadVram(before);
  EXPECT_EQ(unit_at(), 0x1234) << "written since";
}

TEST_F(Vram, ColoursInTheScreenFormat) {
  struct Case {
    int bpp;
    // The low five bits of a file colour move to the top of the screen colour and the high five to
    // the bottom. At 16 bits green has six bits, so 0x03E0 shifts up by one to 0x07C0 with its
    // lowest bit clear.
    u16 file, screen;
  } cases[] = {{15, 0x001F, 0x7C00}, {16, 0x001F, 0xF800}, {15, 0x03E0, 0x03E0},
               {16, 0x03E0, 0x07C0}, {15, 0x7C00, 0x001F}, {16, 0x7C00, 0x001F}};
  for (const Case& c : cases) {
    ActualBPP = i16(c.bpp);
    InitPalettes();
    DownloadPalettes(2, tools::testart::palette_block({{0, c.file}}), 0);
    EXPECT_EQ(fakeVRAM()[240 * kVramW + asPaletteX[2][0] + 1], c.screen) << c.bpp << " " << c.file;
    // Entry 1 of the constant palette is white at the current depth and entry 0 is black.
    EXPECT_EQ(fakeVRAM()[sConstPaletteY * kVramW + sConstPaletteX + 1],
              c.bpp == 16 ? 0xFFFF : 0x7FFF);
    EXPECT_EQ(fakeVRAM()[sConstPaletteY * kVramW + sConstPaletteX], 0);
  }
}

TEST_F(Vram, ResetPalettesFreesRows) {
  DownloadPalettes(3, tools::testart::palette_block({pal(600)}), 4);
  EXPECT_EQ(asPaletteY[3][0], 244);
  // Frees one row of bank 3, starting at row 4. Two palettes of 600 colours cannot share a row, so
  // bank 4 reaches row 244 below only if the row was really released.
  ResetPalettes(3, 4, 1);
  EXPECT_EQ(asPaletteX[3][0], -1);
  DownloadPalettes(4, tools::testart::palette_block({pal(600)}), 4);
  EXPECT_EQ(asPaletteY[4][0], 244);
}

TEST_F(Vram, OnePaletteIsSearchedFromRowZero) {
  DownloadPalettes(3, tools::testart::palette_block({pal(630)}), 0);
  // A single palette is passed as its colour count followed by the colours. The 630 colours loaded
  // above round up to 640 and fill row 240, which sends this one to row 241.
  std::vector<uint16_t> one = {20};
  auto p = pal(20);
  one.insert(one.end(), p.begin(), p.end());
  ASSERT_TRUE(DownloadOnePalette(6, 7, one));
  EXPECT_EQ(asPaletteY[6][7], 241);
  EXPECT_FALSE(
      DownloadOnePalette(6, 8, std::vector<uint16_t>{30, 1, 2}));  // shorter than its count
  EXPECT_EQ(asPaletteX[6][8], -1);
}

TEST_F(Vram, BlockCountsPastTheBlockAreRefused) {
  std::vector<uint16_t> block = {4, 1, 2, 3, 4, 50, 1, 2};  // the second claims 50 colours, has 2
  EXPECT_EQ(DownloadPalettes(7, block, 0), 1);
  EXPECT_EQ(asPaletteX[7][1], -1);
}

// A factor of 128 leaves colours unchanged. Each channel becomes channel * factor / 128, rounded
// down and capped at 31: with 255, 10 gives 19 and 20 would give 39, so it stops at 31.
TEST_F(Vram, DimmingByFactor) {
  ActualBPP = 15;
  u16 table[3] = {u16(10 << 10 | 20 << 5 | 30), u16(31 << 10 | 31 << 5 | 31),
                  u16(1 << 10 | 2 << 5 | 3)};
  struct Case {
    int factor;
    u16 expect[3];
  } cases[] = {
      {128, {table[0], table[1], table[2]}},
      {255, {u16(19 << 10 | 31 << 5 | 31), 0x7FFF, u16(1 << 10 | 3 << 5 | 5)}},
      {64, {u16(5 << 10 | 10 << 5 | 15), u16(15 << 10 | 15 << 5 | 15), u16(0 << 10 | 1 << 5 | 1)}}};
  for (const Case& c : cases) {
    ZeroDimPalettes();
    const u16* d = DimPalette(c.factor, table, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d[i], c.expect[i]) << c.factor << " entry " << i;
  }
}

TEST_F(Vram, DimCacheIsKeyedByTableAndFactor) {
  ActualBPP = 16;
  u16 table[1] = {u16(20 << 11 | 40 << 5 | 10)};
  ZeroDimPalettes();
  const u16* half = DimPalette(64, table, 1);
  const u16* again = DimPalette(64, table, 1);
  const u16* quarter = DimPalette(32, table, 1);
  EXPECT_EQ(half, again);
  EXPECT_EQ(half[0], u16(10 << 11 | 20 << 5 | 5));
  EXPECT_EQ(quarter[0], u16(5 << 11 | 10 << 5 | 2));
  EXPECT_EQ(half[0], u16(10 << 11 | 20 << 5 | 5));  // the first copy is kept
  // A full cache falls back to the spare table, still computed right.
  u16 many[kDimCacheEntries + 1][1];
  const u16* last = nullptr;
  for (int i = 0; i <= kDimCacheEntries; ++i) {
    many[i][0] = table[0];
    last = DimPalette(64, many[i], 1);
  }
  EXPECT_EQ(last[0], u16(10 << 11 | 20 << 5 | 5));
}

TEST_F(Vram, GetAndPutPaletteClipToThePalette) {
  DownloadPalettes(9, tools::testart::palette_block({pal(16), pal(8)}), 0);
  u32 buf = mem.reserve("buffer", 64, 4);
  for (u32 i = 0; i < 32; ++i) wr16(buf + 2 * i, 0xEE00 + i);
  struct Case {
    const char* name;
    // The id holds the bank in its upper half and the palette index in its lower half. Palette 1
    // has 8 colours, so 10 entries from 6 are cut to 2, while a negative first entry rejects the
    // whole call instead of being trimmed.
    u32 pal_id;
    i32 first, count;
    int written;  // entries changed from the palette's first + `first`
  } cases[] = {{"inside", 9 << 16 | 1, 2, 3, 3},
               {"clipped at the end", 9 << 16 | 1, 6, 10, 2},
               {"first past the end", 9 << 16 | 1, 8, 1, 0},
               {"negative first", 9 << 16 | 1, -1, 4, 0},
               {"unplaced palette", 9 << 16 | 5, 0, 4, 0},
               {"bank out of range", 40u << 16 | 1, 0, 4, 0}};
  for (const Case& c : cases) {
    DownloadPalettes(9, tools::testart::palette_block({pal(16), pal(8)}), 0);
    InitPalettes();
    ClearVRAM();
    DownloadPalettes(9, tools::testart::palette_block({pal(16), pal(8)}), 0);
    u16* row = fakeVRAM() + asPaletteY[9][1] * kVramW + asPaletteX[9][1];
    std::vector<u16> before(row, row + 16);
    rA2 = c.pal_id, rA3 = buf, rA4 = u32(c.first), rA5 = u32(c.count);
    PutPalette();
    int changed = 0;
    for (int i = 0; i < 16; ++i) changed += row[i] != before[i];
    EXPECT_EQ(changed, c.written) << c.name;
    if (c.written) {
      EXPECT_EQ(row[c.first], screen_colour(0xEE00));
      // Reads back 16 entries further on, past the at most 10 source entries in use. The other
      // argument registers still describe the same range.
      rA3 = buf + 32;
      GetPalette();
      EXPECT_EQ(rd16(buf + 32), 0x6E00) << c.name;  // the game's colour, less the stencil bit
    }
  }
}

TEST_F(Vram, TheGameSeesPalettesInItsOwnFormatAtEveryScreenDepth) {
  // Game memory must not depend on the player's desktop (replays, the other machine).
  const u16 colours[] = {0x001F, 0x03E0, 0x7C00, 0x1234, 0x7FFF, 0x0421};
  std::vector<u16> seen[2];
  for (int depth : {15, 16}) {
    ActualBPP = i16(depth);
    InitPalettes();
    ClearVRAM();
    DownloadPalettes(9, tools::testart::palette_block({pal(16)}), 0);
    u32 buf = mem.reserve(depth == 15 ? "colours 15" : "colours 16", 32, 4);
    for (u32 i = 0; i < 6; ++i) wr16(buf + 2 * i, colours[i]);
    rA2 = 9 << 16 | 0, rA3 = buf, rA4 = 0, rA5 = 6;
    PutPalette();
    const u16* row = fakeVRAM() + asPaletteY[9][0] * kVramW + asPaletteX[9][0];
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row[i], screen_colour(colours[i])) << depth << " " << i;
    rA3 = buf + 16;
    GetPalette();
    for (u32 i = 0; i < 6; ++i) seen[depth - 15].push_back(rd16(buf + 16 + 2 * i));
  }
  // None of the colours has bit 15 set, so the round trip must return them exactly.
  EXPECT_EQ(seen[0], std::vector<u16>(std::begin(colours), std::end(colours)));
  EXPECT_EQ(seen[1], seen[0]);
}

TEST_F(Vram, RectanglesAreClippedToVideoMemory) {
  std::vector<u16> src(16 * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = u16(i + 1);
  // Only 4 columns and 2 rows fit, yet the source still advances 16 units per row. The last
  // visible unit is therefore source index 16 + 3, whose value is 20.
  ConLoadImage({1020, 510, 16, 4}, src.data());
  EXPECT_EQ(fakeVRAM()[510 * kVramW + 1020], 1);
  EXPECT_EQ(fakeVRAM()[511 * kVramW + 1023], 16 + 4);
  EXPECT_EQ(fakeVRAM()[512 * kVramW + 0], 0);  // the margin is not written
  // Clipping at the top left skips source units too: unit 0 receives row 1, column 2 of the
  // source, index 18, value 19.
  ConLoadImage({-2, -1, 16, 4}, src.data());
  EXPECT_EQ(fakeVRAM()[0], 16 + 3);
  std::vector<u16> out(16 * 4, 0xFFFF);
  StoreImage({1020, 510, 16, 4}, out.data());
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[4], 0xFFFF);  // columns outside stay
}

}  // namespace
}  // namespace vz::render::test
