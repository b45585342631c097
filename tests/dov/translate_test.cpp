// Translation of images between pixel depths.
#include <vector>

#include "tests/dov/soft.h"

namespace {

using dovtest::Pixels;

using dovtest::rgb;

// Rows handed to a capturing putScanLine.
struct Row {
  int y, x1, x2;
  std::vector<uint8_t> bytes;
};
std::vector<Row> g_rows;
size_t g_rowBytes = 0;
void captureRow(DOVDC*, int y, int x1, int x2, const void* buffer, int, int) {
  auto* p = static_cast<const uint8_t*>(buffer);
  g_rows.push_back({y, x1, x2, std::vector<uint8_t>(p, p + g_rowBytes)});
}

class Translate : public Pixels {
 protected:
  void SetUp() override {
    Pixels::SetUp();
    g_rows.clear();
  }
};

TEST_F(Translate, EightBitsToSixteen) {
  DOVDC* src = soft(5, 1, 8);
  palette_t* pal = src->colorTab;
  pal[1] = rgb(255, 255, 255);
  pal[2] = rgb(255, 0, 0);
  pal[3] = rgb(0, 255, 0);
  pal[4] = rgb(12, 34, 56);
  for (int x = 0; x < 5; ++x) setPx(src, x, 0, x);
  pal[0] = rgb(0, 0, 0);
  DOVDC* d16 = mem(5, 1, 16);
  DOVDC* d15 = mem(5, 1, 15);
  DOV_bitBltCoord(d16, src, 0, 0, 5, 1, 0, 0, 0);
  DOV_bitBltCoord(d15, src, 0, 0, 5, 1, 0, 0, 0);
  EXPECT_EQ(dump(d16), "0 ffff f800 7e0 907");
  EXPECT_EQ(dump(d15), "0 7fff 7c00 3e0 487");
}

TEST_F(Translate, EightBitsToDeeperDepths) {
  DOVDC* src = soft(2, 1, 8);
  src->colorTab[1] = rgb(0x12, 0x34, 0x56);
  setPx(src, 1, 0, 1);
  struct {
    int bpp;
    int pf;
    const char* want;
  } cases[] = {{24, DOV_pfRGB24, "0 123456"},
               {24, DOV_pfBGR24, "0 563412"},
               {32, DOV_pfARGB32, "0 123456"},
               {32, DOV_pfRGBA32, "0 12345600"},
               {32, DOV_pfBGRA32, "0 56341200"}};
  for (auto& c : cases) {
    DOVDC* dst = soft(2, 1, c.bpp, &__DOV_pixelFormats[c.pf]);
    DOV_bitBltCoord(dst, src, 0, 0, 2, 1, 0, 0, 0);
    EXPECT_EQ(dump(dst), c.want) << c.bpp << " " << c.pf;
  }
}

TEST_F(Translate, SixteenAndFifteenBothWays) {
  struct {
    uint16_t v565, v555, back565;
  } cases[] = {
      {0xFFFF, 0x7FFF, 0xFFDF},  // green keeps 5 bits on the way back
      {0xF800, 0x7C00, 0xF800}, {0x07E0, 0x03E0, 0x07C0}, {0x001F, 0x001F, 0x001F},
      {0x0841, 0x0421, 0x0841}, {0x0020, 0x0000, 0x0000},  // the lowest green bit is dropped
      {0x0000, 0x0000, 0x0000},
  };
  const int n = static_cast<int>(std::size(cases));
  DOVDC* a = mem(n, 1, 16);
  DOVDC* b = mem(n, 1, 15);
  DOVDC* c = mem(n, 1, 16);
  for (int i = 0; i < n; ++i) setPx(a, i, 0, cases[i].v565);
  DOV_bitBltCoord(b, a, 0, 0, n, 1, 0, 0, 0);
  DOV_bitBltCoord(c, b, 0, 0, n, 1, 0, 0, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(px(b, i, 0), cases[i].v555) << i;
    EXPECT_EQ(px(c, i, 0), cases[i].back565) << i;
  }
}

TEST_F(Translate, EightBitsToEightThroughNearestColours) {
  DOVDC* src = soft(4, 1, 8);
  DOVDC* dst = soft(4, 1, 8);
  for (int i = 0; i < 256; ++i) dst->colorTab[i] = rgb(200, 200, 200);
  dst->colorTab[5] = rgb(10, 0, 0);
  dst->colorTab[6] = rgb(0, 10, 0);
  dst->colorTab[9] = rgb(0, 0, 0);
  src->colorTab[0] = rgb(5, 5, 0);  // 5 and 6 at distance 10, 9 at 10 too: 5
  src->colorTab[1] = rgb(0, 9, 0);  // 6
  src->colorTab[2] = rgb(1, 1, 1);  // 9
  src->colorTab[3] = rgb(190, 210, 200);
  for (int x = 0; x < 4; ++x) setPx(src, x, 0, x);
  DOV_bitBltCoord(dst, src, 0, 0, 4, 1, 0, 0, 0);
  EXPECT_EQ(dump(dst), "5 6 9 0");
  // The table covers all 256 source entries.
  EXPECT_EQ(__DOV_translate[0], 5);
  EXPECT_EQ(__DOV_translate[1], 6);
  EXPECT_EQ(__DOV_translate[2], 9);
  EXPECT_EQ(__DOV_translate[200], 0);  // grey 200 matches every entry at 200: the first
  EXPECT_EQ(__DOV_translate[4], 9);    // grey 4 is nearest black
}

TEST_F(Translate, EqualPalettesCopyPlainly) {
  DOVDC* src = soft(2, 1, 8);
  DOVDC* dst = soft(2, 1, 8);
  src->colorTab[3] = rgb(1, 2, 3);
  dst->colorTab[3] = rgb(1, 2, 3);
  for (int i = 0; i < 256; ++i) dst->colorTab[i] = src->colorTab[i];
  setPx(src, 0, 0, 3);
  __DOV_translate[3] = 0xAA;
  DOV_bitBltCoord(dst, src, 0, 0, 2, 1, 0, 0, 0);
  EXPECT_EQ(px(dst, 0, 0), 3u);
  EXPECT_EQ(__DOV_translate[3], 0xAA);  // no translation table was built
  // With the identity check off, differing palettes copy plainly too.
  dst->colorTab[3] = rgb(9, 9, 9);
  DOV_checkIdentityPalette(0);
  setPx(dst, 0, 0, 0);
  DOV_bitBltCoord(dst, src, 0, 0, 2, 1, 0, 0, 0);
  EXPECT_EQ(px(dst, 0, 0), 3u);
}

// Mid grey through the two halftoning routines: the 16-bit source's routine takes its
// threshold from row y, column k of the 8x8 matrix; the 32-bit source's from row x, column y.
TEST_F(Translate, RgbToEightDitherOrientations) {
  DOVDC* s16 = mem(8, 2, 16);
  fill(s16, 0x8410);  // 5:6:5 of 128, 128, 128
  DOVDC* s32 = soft(8, 2, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  fill(s32, 0x808080);
  DOVDC* d = soft(8, 3, 8);
  // Level 3 (index 149) where the threshold is below 26, level 2 (index 106) elsewhere.
  DOV_bitBltCoord(d, s16, 0, 0, 8, 2, 0, 0, 0);
  EXPECT_EQ(dump(d), "95 6a 95 6a 95 6a 95 6a|95 95 6a 95 6a 95 6a 95|0 0 0 0 0 0 0 0");
  DOV_bitBltCoord(d, s32, 0, 0, 8, 2, 0, 0, 0);
  EXPECT_EQ(dump(d), "95 95 95 6a 95 6a 95 6a|6a 95 6a 95 6a 95 6a 95|0 0 0 0 0 0 0 0");
  // The line is the destination's: one row down takes the next matrix row (column).
  fill(d, 0);
  DOV_bitBltCoord(d, s16, 0, 0, 8, 1, 0, 1, 0);
  EXPECT_EQ(dump(d), "0 0 0 0 0 0 0 0|95 95 6a 95 6a 95 6a 95|0 0 0 0 0 0 0 0");
  DOV_bitBltCoord(d, s32, 0, 0, 8, 1, 0, 2, 0);
  EXPECT_EQ(dump(d), "0 0 0 0 0 0 0 0|95 95 6a 95 6a 95 6a 95|95 6a 95 6a 95 6a 95 6a");
}

TEST_F(Translate, RgbToEightComponentLayouts) {
  struct {
    int bpp;
    int pf;
    uint32_t pixel;
    uint32_t index;
  } cases[] = {
      {15, DOV_pf555, 0x7C00, 25},         // red
      {15, DOV_pf555, 0x001F, 200},        // blue
      {16, DOV_pf565, 0x07E0, 50},         // green (level 5 of green is cell 50)
      {24, DOV_pfRGB24, 0xFF0000, 25},     // bytes blue, green, red
      {24, DOV_pfBGR24, 0xFF0000, 200},    // the same bytes read red first: blue
      {32, DOV_pfARGB32, 0xFF000000, 20},  // only the reserved byte: black
      {32, DOV_pfABGR32, 0x0000FF, 25},
  };
  for (auto& c : cases) {
    DOVDC* s = soft(1, 1, c.bpp, &__DOV_pixelFormats[c.pf]);
    setPx(s, 0, 0, c.pixel);
    DOVDC* d = soft(1, 1, 8);
    DOV_bitBltCoord(d, s, 0, 0, 1, 1, 0, 0, 0);
    EXPECT_EQ(px(d, 0, 0), c.index) << c.bpp << " " << c.pf;
  }
}

TEST_F(Translate, DirectToDirectRepacks) {
  struct {
    int sbpp, spf, dbpp, dpf;
    uint32_t in, out;
  } cases[] = {
      {32, DOV_pfARGB32, 32, DOV_pfABGR32, 0xFF123456, 0x563412},
      {32, DOV_pfARGB32, 24, DOV_pfRGB24, 0x00ABCDEF, 0xABCDEF},
      {24, DOV_pfBGR24, 32, DOV_pfRGBA32, 0x563412, 0x12345600},
      {32, DOV_pfRGBA32, 16, DOV_pf565, 0xFFFFFF00, 0xFFFF},
      {16, DOV_pf565, 32, DOV_pfARGB32, 0xFFFF, 0xF8FCF8},
      {15, DOV_pf555, 24, DOV_pfRGB24, 0x7C00, 0xF80000},
  };
  for (auto& c : cases) {
    DOVDC* s = soft(2, 1, c.sbpp, &__DOV_pixelFormats[c.spf]);
    DOVDC* d = soft(2, 1, c.dbpp, &__DOV_pixelFormats[c.dpf]);
    setPx(s, 1, 0, c.in);
    DOV_bitBltCoord(d, s, 1, 0, 2, 1, 0, 0, 0);
    EXPECT_EQ(px(d, 0, 0), c.out) << c.sbpp << ">" << c.dbpp;
  }
}

// The repacking tables convert each byte of a pixel on its own; the result must be the
// component-by-component conversion of the whole value.
TEST(Repack, TablesMatchTheComponentConversion) {
  const int formats[] = {DOV_pf555,   DOV_pf565,    DOV_pfRGB24,
                         DOV_pfBGR24, DOV_pfARGB32, DOV_pfRGBA32};
  for (int from : formats)
    for (int to : formats) {
      const pixel_format_t& s = __DOV_pixelFormats[from];
      const pixel_format_t& d = __DOV_pixelFormats[to];
      const DOV_repack_t repack(s, d);
      for (uint32_t i = 0; i < 70000; ++i) {
        const uint32_t v = from <= DOV_pf565 ? i & 0xFFFF : i * 2654435761u;
        uint8_t r, g, b;
        DOV_unpackColor(&s, v, &r, &g, &b);
        ASSERT_EQ(repack(v), DOV_packColor(&d, r, g, b)) << from << ">" << to << " " << v;
      }
    }
}

TEST_F(Translate, SpansStartAtTheirSourcePixel) {
  // A 16-bit span starting at x = 10 reads from byte 20 of its row.
  DOVDC* s = mem(16, 1, 16);
  ramp(s);
  DOVDC* d = soft(3, 1, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  DOV_bitBltCoord(d, s, 10, 0, 13, 1, 0, 0, 0);
  uint8_t r, g, b;
  DOV_unpackColor(&d->pf, px(d, 0, 0), &r, &g, &b);
  EXPECT_EQ(b, 11 << 3);  // pixel 10 holds 11
  // A 4-bit span starting at x = 3 takes its first pixel from the low nibble of byte 1; the
  // first pixel of a byte is its high nibble.
  const uint8_t image[4] = {0x12, 0x34, 0x56, 0x78};
  DOVDC* d8 = soft(5, 1, 8);
  palette_t pal[16];
  for (int i = 0; i < 16; ++i) pal[i] = d8->colorTab[10 * i];
  __DOV_translate4to8(d8, 3, 0, 8, 1, 0, 0, 0, image, 4, pal);
  EXPECT_EQ(dump(d8), "28 32 3c 46 50");  // indices 4 5 6 7 8, each at 10 x its grey
}

TEST_F(Translate, FourBitDestinationsPackTwoPixelsAByte) {
  DOVDC* d = soft(8, 1, 4);
  d->putScanLine = captureRow;
  palette_t* dpal = d->colorTab;
  for (int i = 0; i < 16; ++i) dpal[i] = rgb(17 * i, 17 * i, 17 * i);
  // 8 to 4: nearest of the 16 entries.
  const uint8_t image[5] = {0, 17, 34, 255, 136};
  palette_t grey[256];
  for (int i = 0; i < 256; ++i) grey[i] = rgb(i, i, i);
  g_rowBytes = 3;
  __EMU__translateImage(d, 0, 0, 5, 1, 2, 0, 0, image, 8, 8, grey, nullptr);
  ASSERT_EQ(g_rows.size(), 1u);
  EXPECT_EQ(g_rows[0].x1, 2);
  EXPECT_EQ(g_rows[0].x2, 7);
  EXPECT_EQ(g_rows[0].bytes, (std::vector<uint8_t>{0x01, 0x2F, 0x80}));
  // Direct colour to 4: nearest of the 16 entries too.
  const uint16_t deep[3] = {0xFFFF, 0x0000, 0x8410};
  g_rows.clear();
  g_rowBytes = 2;
  __EMU__translateImage(d, 0, 0, 3, 1, 0, 0, 0, deep, 6, 16, grey, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_EQ(g_rows.size(), 1u);
  EXPECT_EQ(g_rows[0].bytes, (std::vector<uint8_t>{0xF0, 0x80}));
}

TEST_F(Translate, RefusalsAndNothingToDo) {
  DOVDC* d = soft(4, 1, 8);
  d->putScanLine = captureRow;
  const uint8_t image[4] = {1, 2, 3, 4};
  __EMU__translateImage(d, 0, 0, 4, 1, 0, 0, 0, image, 4, 8, nullptr, nullptr);  // no palette
  __EMU__translateImage(d, 0, 0, 4, 1, 0, 0, 0, image, 4, 12, d->colorTab, nullptr);
  __EMU__translateImage(d, 0, 0, 1, 1, 0, 0, 0, image, 4, 32, d->colorTab, nullptr);  // no format
  EXPECT_TRUE(g_rows.empty());
  EXPECT_EQ(DOV_result(), grOK);
  // 4 bits onto 4 bits is refused with the library's error; the program goes on.
  DOVDC* d4 = soft(4, 1, 4);
  d4->putScanLine = captureRow;
  EXPECT_NO_THROW(
      __EMU__translateImage(d4, 0, 0, 4, 1, 0, 0, 0, image, 4, 4, d->colorTab, nullptr));
  EXPECT_TRUE(g_rows.empty());
  EXPECT_EQ(DOV_result(), -8);
}

// A copy between two 4-bit contexts of different palettes asks for that translation through a
// public call: refused with the library's error, nothing drawn, no fatal box.
TEST_F(Translate, FourBitsOntoFourBitsThroughABlitIsRefusedNotFatal) {
  DOVDC* src = soft(8, 2, 4);
  DOVDC* dst = soft(8, 2, 4);
  for (int i = 0; i < 16; ++i) {
    src->colorTab[i] = rgb(17 * i, 0, 255 - 17 * i);
    dst->colorTab[i] = rgb(0, 17 * i, 0);
  }
  dst->putScanLine = captureRow;
  dovtest::lastBoxText().clear();
  EXPECT_NO_THROW(DOV_bitBltCoord(dst, src, 0, 0, 8, 2, 0, 0, 0));
  EXPECT_EQ(DOV_result(), -8);
  EXPECT_TRUE(g_rows.empty());
  EXPECT_EQ(dovtest::lastBoxText(), "");
}

TEST_F(Translate, WideRowsGrowTheScratchBuffer) {
  const int w = 4000;  // 16,000 bytes a row at 32 bits: beyond the default scratch size
  ASSERT_EQ(__DOV_bufSize, DOV_DEFAULT_BUF_SIZE);
  DOVDC* s = soft(w, 2, 8);
  s->colorTab[7] = rgb(1, 2, 3);
  setPx(s, w - 1, 1, 7);
  DOVDC* d = soft(w, 2, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  DOV_bitBltCoord(d, s, 0, 0, w, 2, 0, 0, 0);
  EXPECT_EQ(px(d, w - 1, 1), 0x010203u);
  EXPECT_EQ(px(d, w - 2, 1), 0u);
  EXPECT_GE(__DOV_bufSize, w * 4);
}

}  // namespace
