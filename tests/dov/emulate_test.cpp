// The software rasteriser's image operations, on contexts whose driver has nothing but pixel
// and scan-line routines.
#include <vector>

#include "tests/dov/soft.h"

namespace {

using dovtest::Pixels;
using dovtest::softLog;

using dovtest::rgb;

class Emulate : public Pixels {
 protected:
  // Sets the pixels of row y from a list.
  static void row(DOVDC* d, int y, std::initializer_list<uint32_t> values) {
    int x = 0;
    for (uint32_t v : values) setPx(d, x++, y, v);
  }
};

TEST_F(Emulate, ImageGetAndPut) {
  DOVDC* d = soft(5, 3, 16, &__DOV_pixelFormats[DOV_pf565]);
  ramp(d);
  uint16_t block[4 * 6] = {};
  __EMU__getImage(d, 1, 1, 4, 3, 2, 1, 0, block, 12);  // into a 6 x 4 block at (2, 1)
  const uint16_t want[4 * 6] = {0, 0, 0,    0,    0,    0, 0, 0, 0x12, 0x13, 0x14, 0,
                                0, 0, 0x22, 0x23, 0x24, 0, 0, 0, 0,    0,    0,    0};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(block[i], want[i]) << i;
  EXPECT_EQ(softLog().beginPixel, 1);
  EXPECT_EQ(softLog().endPixel, 1);
  // Back with exclusive-or over the pixels it came from: the section (2, 1)-(5, 3) of the
  // block onto (1, 1).
  __EMU__putImage(d, 2, 1, 5, 3, 1, 1, DOV_XOR_MODE, block, 12);
  EXPECT_EQ(dump(d), "1 2 3 4 5|11 0 0 0 15|21 0 0 0 25");
  EXPECT_EQ(softLog().beginPixel, 2);
}

TEST_F(Emulate, DivotSizes) {
  struct {
    int bpp, planes, left, right;
    int32_t size;  // three lines
  } cases[] = {
      {8, 1, 3, 8, 18 + 3 * 5},  {15, 1, 3, 8, 18 + 3 * 10}, {24, 1, 3, 8, 18 + 3 * 15},
      {32, 1, 0, 2, 18 + 3 * 8}, {4, 1, 3, 8, 18 + 3 * 3},   {4, 1, 3, 9, 18 + 3 * 4},
      {4, 1, 2, 8, 18 + 3 * 3},  {1, 1, 3, 8, 18 + 3 * 1},   {1, 1, 7, 9, 18 + 3 * 2},
      {4, 4, 7, 9, 18 + 3 * 8},
  };
  for (auto& c : cases) {
    DOVDC* d = soft(16, 4, c.bpp);
    d->mi.numberOfPlanes = c.planes;
    EXPECT_EQ(__EMU__divotSize(d, c.left, 1, c.right, 4), c.size)
        << c.bpp << " " << c.left << ".." << c.right;
  }
}

TEST_F(Emulate, DivotsRestoreTheirRectangle) {
  DOVDC* d = soft(5, 4, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  ramp(d);
  const std::string before = dump(d);
  std::vector<uint8_t> divot(static_cast<size_t>(__EMU__divotSize(d, 1, 1, 4, 3)));
  ASSERT_EQ(divot.size(), 18u + 2 * 12);
  __EMU__getDivot(d, 1, 1, 4, 3, divot.data());
  const int32_t* h = reinterpret_cast<const int32_t*>(divot.data());
  EXPECT_EQ(h[0], 1);
  EXPECT_EQ(h[1], 1);
  EXPECT_EQ(h[2], 4);
  EXPECT_EQ(h[3], 3);
  EXPECT_EQ(divot[16] | divot[17] << 8, 12);
  EXPECT_EQ(divot[18], 0x12);  // first saved pixel, right after the header
  fill(d, 0);
  __EMU__putDivot(d, divot.data());
  EXPECT_EQ(dump(d), "0 0 0 0 0|0 12 13 14 0|0 22 23 24 0|0 0 0 0 0");
  ramp(d);
  __EMU__putDivot(d, divot.data());
  EXPECT_EQ(dump(d), before);
}

TEST_F(Emulate, OverlappingCopies) {
  struct {
    int left, top, right, bottom, dstLeft, dstTop;
    const char* want;
  } cases[] = {
      // Down and right, bottom up: every line read before it is overwritten.
      {0, 0, 3, 3, 1, 1, "1 2 3 4|11 1 2 3|21 11 12 13|31 21 22 23"},
      // Up and left, top down.
      {1, 1, 4, 4, 0, 0, "12 13 14 4|22 23 24 14|32 33 34 24|31 32 33 34"},
      // Along the line only.
      {0, 1, 3, 2, 1, 1, "1 2 3 4|11 11 12 13|21 22 23 24|31 32 33 34"},
  };
  for (auto& c : cases) {
    DOVDC* d = soft(4, 4, 16, &__DOV_pixelFormats[DOV_pf565]);
    ramp(d);
    __EMU__bitBlt(d, c.left, c.top, c.right, c.bottom, c.dstLeft, c.dstTop, 0, c.dstLeft <= c.left,
                  c.dstTop <= c.top);
    EXPECT_EQ(dump(d), c.want) << c.dstLeft << "," << c.dstTop;
  }
  // Copied the wrong way round, the overlap repeats the first line: the direction matters.
  DOVDC* d = soft(1, 4, 16, &__DOV_pixelFormats[DOV_pf565]);
  ramp(d);
  __EMU__bitBlt(d, 0, 0, 1, 3, 0, 1, 0, 1, 1);
  EXPECT_EQ(dump(d), "1|1|1|1");
}

TEST_F(Emulate, StretchSteps) {
  struct {
    fix32_t zx, zy;
    const char* want;
  } cases[] = {
      // 1.5: steps 2, 1, 2, 1 from the first column.
      {0x18000, 0x10000, "1 1 2 3 3 4 0 0|11 11 12 13 13 14 0 0|0 0 0 0 0 0 0 0"},
      // 0.5: every other column and line is dropped.
      {0x8000, 0x8000, "1 3 0 0 0 0 0 0|0 0 0 0 0 0 0 0|0 0 0 0 0 0 0 0"},
      // Lines 2, 1.
      {0x10000, 0x18000, "1 2 3 4 0 0 0 0|1 2 3 4 0 0 0 0|11 12 13 14 0 0 0 0"},
      {0x20000, 0x10000, "1 1 2 2 3 3 4 4|11 11 12 12 13 13 14 14|0 0 0 0 0 0 0 0"},
  };
  for (auto& c : cases) {
    DOVDC* s = soft(4, 2, 16, &__DOV_pixelFormats[DOV_pf565]);
    ramp(s);
    DOVDC* d = soft(8, 3, 16, &__DOV_pixelFormats[DOV_pf565]);
    __EMU__stretchBlt(d, s, 0, 0, 4, 2, 0, 0, c.zx, c.zy, s->colorTab, 1);
    EXPECT_EQ(dump(d), c.want) << c.zx << " " << c.zy;
  }
  EXPECT_EQ(softLog().beginPixel, 4);
  EXPECT_EQ(softLog().endPixel, 4);
}

TEST_F(Emulate, FixedStretchesMatchTheGeneralOne) {
  DOVDC* s = soft(3, 2, 8);
  ramp(s);
  DOVDC* fast = soft(6, 4, 8);
  DOVDC* slow = soft(6, 4, 8);
  __EMU__stretchBlt2x2(fast, s, 0, 0, 3, 2, 0, 0, s->colorTab, 1);
  __EMU__stretchBlt(slow, s, 0, 0, 3, 2, 0, 0, 0x20000, 0x20000, s->colorTab, 1);
  EXPECT_EQ(dump(fast), "1 1 2 2 3 3|1 1 2 2 3 3|11 11 12 12 13 13|11 11 12 12 13 13");
  EXPECT_EQ(dump(slow), dump(fast));
  fill(fast, 0);
  fill(slow, 0);
  __EMU__stretchBlt1x2(fast, s, 1, 0, 3, 2, 1, 0, s->colorTab, 1);
  __EMU__stretchBlt(slow, s, 1, 0, 3, 2, 1, 0, 0x10000, 0x20000, s->colorTab, 1);
  EXPECT_EQ(dump(fast), "0 2 3 0 0 0|0 2 3 0 0 0|0 12 13 0 0 0|0 12 13 0 0 0");
  EXPECT_EQ(dump(slow), dump(fast));
}

// A 2x stretch between contexts of different palettes takes the translating road and gives
// the picture the fast road gives between matching ones.
TEST_F(Emulate, FixedStretchesTranslateOtherPalettes) {
  DOVDC* s = soft(2, 1, 8);
  DOVDC* d = soft(4, 2, 8);
  for (int i = 0; i < 256; ++i) s->colorTab[i] = rgb(255 - i, 255 - i, 255 - i);  // inverted
  setPx(s, 0, 0, 0);    // white: index 255 of the destination
  setPx(s, 1, 0, 200);  // grey 55
  __EMU__stretchBlt2x2(d, s, 0, 0, 2, 1, 0, 0, s->colorTab, 0);
  EXPECT_EQ(dump(d), "ff ff 37 37|ff ff 37 37");
  // Direct colour: a 2x2 between channel orders converts too.
  DOVDC* a = soft(1, 1, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  DOVDC* b = soft(2, 2, 32, &__DOV_pixelFormats[DOV_pfABGR32]);
  setPx(a, 0, 0, 0x112233);
  __EMU__stretchBlt2x2(b, a, 0, 0, 1, 1, 0, 0, a->colorTab, 1);
  EXPECT_EQ(dump(b), "332211 332211|332211 332211");
}

TEST_F(Emulate, StretchTranslationTableAndTies) {
  DOVDC* s = soft(3, 1, 8);
  DOVDC* d = soft(3, 1, 8);
  for (int i = 0; i < 256; ++i) d->colorTab[i] = rgb(99, 99, 99);
  d->colorTab[3] = rgb(0, 0, 10);
  d->colorTab[4] = rgb(0, 10, 0);
  s->colorTab[1] = rgb(0, 5, 5);  // equally near 3 and 4: 3
  s->colorTab[2] = rgb(0, 9, 1);
  row(s, 0, {1, 2, 0});
  __EMU__stretchBlt(d, s, 0, 0, 3, 1, 0, 0, 0x10000, 0x10000, s->colorTab, 0);
  EXPECT_EQ(dump(d), "3 4 3");  // grey 0 is nearest (0, 0, 10)
  EXPECT_EQ(__DOV_translate[1], 3);
  // With the identity flag set the table is not rebuilt.
  __DOV_translate[1] = 0x77;
  __DOV_checkIdentityPal = 0;
  __EMU__stretchBlt(d, s, 0, 0, 3, 1, 0, 0, 0x10000, 0x10000, s->colorTab, 1);
  EXPECT_EQ(__DOV_translate[1], 0x77);
  EXPECT_EQ(dump(d), "1 2 0");  // palette check off: copied as they are
}

// Into 8 bits the stretch dithers with the column counted from the scratch buffer's start:
// the line follows the step table, 4 bytes a source pixel.
TEST_F(Emulate, DitheredStretchColumns) {
  DOVDC* s = soft(3, 2, 16, &__DOV_pixelFormats[DOV_pf565]);
  fill(s, 0x8410);  // grey 128
  DOVDC* d = soft(3, 2, 8);
  __EMU__stretchBlt(d, s, 0, 0, 3, 2, 0, 0, 0x10000, 0x10000, s->colorTab, 1);
  // Columns 12, 13, 14 (mod 8: 4, 5, 6) of rows 0 and 1: 2 40 11 / 27 15 37.
  EXPECT_EQ(dump(d), "95 6a 95|6a 95 6a");
  // A translation of the same image starts at column 0: 0 38 9 / 25 12 35.
  fill(d, 0);
  DOV_bitBltCoord(d, s, 0, 0, 3, 2, 0, 0, 0);
  EXPECT_EQ(dump(d), "95 6a 95|95 95 6a");
}

TEST_F(Emulate, StretchFromEightBitsUsesTheSourcePalette) {
  DOVDC* s = soft(2, 1, 8);
  s->colorTab[1] = rgb(1, 2, 3);
  row(s, 0, {1, 0});
  DOVDC* d = soft(4, 1, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  for (int i = 0; i < 256; ++i) d->colorTab[i] = rgb(9, 9, 9);
  __EMU__stretchBlt(d, s, 0, 0, 2, 1, 0, 0, 0x20000, 0x10000, s->colorTab, 1);
  EXPECT_EQ(dump(d), "10203 10203 0 0");
}

TEST_F(Emulate, WideStretchGrowsTheScratchBuffer) {
  const int w = 3000;  // step table 12,000 bytes, line 24,000
  DOVDC* s = soft(w, 1, 16, &__DOV_pixelFormats[DOV_pf565]);
  DOVDC* d = soft(2 * w, 1, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  setPx(s, w - 1, 0, 0xFFFF);
  __EMU__stretchBlt(d, s, 0, 0, w, 1, 0, 0, 0x20000, 0x10000, s->colorTab, 1);
  EXPECT_EQ(px(d, 2 * w - 1, 0), 0xF8FCF8u);
  EXPECT_EQ(px(d, 2 * w - 3, 0), 0u);
  EXPECT_GE(__DOV_bufSize, w * 4 + 2 * w * 4);
}

TEST_F(Emulate, ColourKeyedCopies) {
  DOVDC* s = soft(4, 1, 16, &__DOV_pixelFormats[DOV_pf565]);
  DOVDC* d = soft(4, 1, 16, &__DOV_pixelFormats[DOV_pf565]);
  row(s, 0, {5, 0, 7, 0});
  row(d, 0, {1, 2, 0, 0});
  __EMU__srcTransBlt(d, s, 0, 0, 4, 1, 0, 0, 0, 0);
  EXPECT_EQ(dump(d), "5 2 7 0");
  row(d, 0, {1, 0, 0, 3});
  __EMU__dstTransBlt(d, s, 1, 0, 4, 1, 0, 0, 0, 0);  // source 0 7 0 where d holds 0
  EXPECT_EQ(dump(d), "1 7 0 3");
}

TEST_F(Emulate, MonoImagesClipPerPixel) {
  const uint8_t image[2] = {0xA5, 0xFF};  // #.#..#.# / ########
  struct {
    rect_t clip;
    int x, y;
    const char* want;
  } cases[] = {
      {{0, 0, 10, 3}, 1, 0, "0 9 0 9 0 0 9 0 9 0|0 9 9 9 9 9 9 9 9 0|0 0 0 0 0 0 0 0 0 0"},
      {{3, 1, 6, 3}, 1, 0, "0 0 0 0 0 0 0 0 0 0|0 0 0 9 9 9 0 0 0 0|0 0 0 0 0 0 0 0 0 0"},
      {{0, 0, 10, 1}, 4, 1, "0 0 0 0 0 0 0 0 0 0|0 0 0 0 0 0 0 0 0 0|0 0 0 0 0 0 0 0 0 0"},
  };
  for (auto& c : cases) {
    DOVDC* d = soft(10, 3, 8);
    d->a.clipRect = c.clip;  // what the device clip is made from when the context turns current
    d->clipRectDev = c.clip;
    d->intColor = 9;
    __EMU__putMonoImage(d, c.x, c.y, 1, 2, image);
    EXPECT_EQ(dump(d), c.want) << c.clip.left << "," << c.clip.top;
    EXPECT_FALSE(DOV_isCurrentDC(d));
  }
}

TEST_F(Emulate, MonoImageUsesTheWriteMode) {
  const uint8_t image[1] = {0xF0};
  DOVDC* d = soft(8, 1, 8);
  row(d, 0, {3, 3, 3, 3, 3, 3, 3, 3});
  DOV_makeCurrentDC(d);
  DOV_setColor(5);
  DOV_setWriteMode(DOV_XOR_MODE);
  __EMU__putMonoImage(d, 0, 0, 1, 1, image);
  EXPECT_EQ(dump(d), "6 6 6 6 3 3 3 3");
  EXPECT_TRUE(DOV_isCurrentDC(d));
}

TEST_F(Emulate, MouseImage) {
  const uint8_t andMask[1] = {0xF0};  // black under the first four pixels
  const uint8_t xorMask[1] = {0x3C};  // then the colour xored over pixels 2 to 5
  DOVDC* d = soft(8, 1, 8);
  row(d, 0, {1, 1, 1, 1, 1, 1, 1, 1});
  d->a.clipRect = d->clipRectDev = {0, 0, 1, 1};  // ignored: the pointer draws everywhere
  d->a.writeMode = DOV_OR_MODE;
  d->intColor = 4;
  __EMU__putMouseImage(d, 0, 0, 1, 1, andMask, xorMask, 6);
  EXPECT_EQ(dump(d), "0 0 6 6 7 7 1 1");
  EXPECT_EQ(d->clipRectDev.right, 1);
  EXPECT_EQ(d->a.writeMode, DOV_OR_MODE);
  EXPECT_EQ(d->intColor, 4u);
}

}  // namespace
