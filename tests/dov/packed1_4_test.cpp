// The 1 and 4 bits-per-pixel memory drivers: surfaces and slots, pixels in every write mode,
// the 1-bit span with its pattern pass, row copies at any alignment (blits, divots, images),
// translations in and out, and BMP files.
#include <cstring>
#include <vector>

#include "dov/bmp.h"
#include "dov/emulate/ellipse.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/polygon.h"
#include "dov/internal.h"
#include "dov/palette.h"
#include "tests/dov/files.h"
#include "tests/dov/shapes.h"

namespace {

using dovtest::Shapes;

const uint8_t* rowBytes(const DOVDC* d, int y) {
  return static_cast<const uint8_t*>(DOV_live_(d).surface) + y * d->mi.bytesPerLine;
}

TEST_F(Shapes, SmallDepthContexts) {
  struct {
    int bpp, width, pitch;
    color_t maxColor;
  } cases[] = {{1, 1, 4, 1},  {1, 32, 4, 1}, {1, 33, 8, 1},
               {4, 1, 4, 15}, {4, 8, 4, 15}, {4, 9, 8, 15}};
  for (auto& c : cases) {
    DOVDC* d = make(c.width, 3, c.bpp);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mi.bytesPerLine, c.pitch) << c.bpp << " " << c.width;
    EXPECT_EQ(d->mi.maxColor, c.maxColor);
    EXPECT_EQ(d->mi.bitsPerPixel, c.bpp);
    EXPECT_EQ(d->deviceType, DOV_MEMORY_DC);
    EXPECT_EQ(d->packedAccess, 1);
    EXPECT_EQ(inked(), 0);
    DOV_destroyDC(d);
  }
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK1].record, &PACKED1_driver);
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK4].record, &PACKED4_driver);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK1], nullptr);  // freed with the last context

  DOVDC* d1 = make(8, 2, 1);
  DOVDC* d4 = make(8, 2, 4);
  EXPECT_EQ(d1->getPixel, PACKED1_getPixel);
  EXPECT_EQ(d4->putPixel, PACKED4_putPixel);
  EXPECT_EQ(d1->getScanLine, PACKED1_getScanLine);
  EXPECT_EQ(d4->putScanLine, PACKED4_putScanLine);
  for (const rvecs_t* g : {&d1->solid, &d1->patt, &d1->fatColorPatt, &d1->dither})
    EXPECT_EQ(g->scanLine, PACKED1_scanLine);
  EXPECT_EQ(d4->patt.scanLine, __EMU__scanLine);
  EXPECT_EQ(d4->solid.line, __EMU__line);
  EXPECT_EQ(d4->patt.line, __EMU__fatPenLine);
  EXPECT_EQ(d4->solid.trap, __EMU__trap);
  EXPECT_EQ(d4->solid.fillRect, __EMU__fillRect);
  EXPECT_EQ(d1->fatSolid.ellipse, __EMU__fatPenEllipse);
  EXPECT_EQ(d1->solid.ellipse, __EMU__ellipse);
  EXPECT_EQ(d1->bitBlt, __EMU__bitBlt);
  EXPECT_EQ(d1->putImage, __EMU__putImage);
  EXPECT_EQ(d4->polygon, __EMU__polygon);
  EXPECT_EQ(d4->complexPolygon, __EMU__complexPolygon);
  EXPECT_EQ(d4->tri, __EMU__tri);
  EXPECT_EQ(d4->scanLeftWhileColor, __EMU__scanLeftWhileColor);
  EXPECT_TRUE(DRV_isStub(d1->realizePalette));
  EXPECT_TRUE(DRV_isMissing(d4->ditherPixel));  // no dithering to 16 colours
  EXPECT_TRUE(DRV_isMissing(d1->cTrap));
  EXPECT_EQ(d4->putMouseImage, __EMU__putMouseImage);
  EXPECT_EQ(d1->putMouseImage, __EMU__putMouseImage);
  EXPECT_EQ(d1->zbuffer, nullptr);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK1]->refCount, 1);
}

// The first pixel of a byte is its most significant bit or nibble.
TEST_F(Shapes, SmallDepthPixels) {
  DOVDC* d1 = make(16, 2, 1);
  DOV_pixelCoord(0, 1);
  EXPECT_EQ(rowBytes(d1, 1)[0], 0x80);
  EXPECT_EQ(DOV_getPixelCoord(0, 1), 1u);
  DOV_setColor(3);  // only bit 0 counts
  DOV_pixelCoord(9, 1);
  EXPECT_EQ(rowBytes(d1, 1)[1], 0x40);

  DOVDC* d4 = make(8, 2, 4);
  DOV_setColor(9);
  DOV_pixelCoord(3, 0);
  EXPECT_EQ(rowBytes(d4, 0)[1], 0x09);
  DOV_setColor(0x15);  // only the low four bits count
  DOV_pixelCoord(2, 0);
  EXPECT_EQ(rowBytes(d4, 0)[1], 0x59);
  EXPECT_EQ(DOV_getPixelCoord(2, 0), 5u);
  EXPECT_EQ(DOV_getPixelCoord(3, 0), 9u);

  struct {
    int bpp, mode;
    color_t before, colour, after;
  } modes[] = {
      {4, DOV_REPLACE_MODE, 0xA, 0x3, 0x3},
      {4, DOV_AND_MODE, 0xA, 0x3, 0x2},
      {4, DOV_OR_MODE, 0xA, 0x3, 0xB},
      {4, DOV_XOR_MODE, 0xA, 0x3, 0x9},
      {1, DOV_REPLACE_MODE, 1, 0, 0},
      {1, DOV_AND_MODE, 1, 0, 0},
      {1, DOV_OR_MODE, 0, 1, 1},
      {1, DOV_XOR_MODE, 1, 1, 0},
  };
  for (auto& m : modes) {
    for (int x : {0, 1, 6, 7}) {
      make(8, 1, m.bpp);
      DOV_setColor(0xF);
      DOV_pixelCoord(x == 0 ? 1 : 0, 0);  // a neighbour that must keep its value
      DOV_setColor(m.before);
      DOV_pixelCoord(x, 0);
      DOV_setColor(m.colour);
      DOV_setWriteMode(m.mode);
      DOV_pixelCoord(x, 0);
      EXPECT_EQ(DOV_getPixelCoord(x, 0), m.after) << m.bpp << " mode " << m.mode << " x " << x;
      EXPECT_EQ(DOV_getPixelCoord(x == 0 ? 1 : 0, 0), m.bpp == 1 ? 1u : 0xFu);
    }
  }
}

// The mouse pointer: the AND mask's set bits clear the pixel, then the XOR mask's set bits
// exclusive-or the pointer's colour in; the clip rectangle and write mode do not apply.
TEST_F(Shapes, SmallDepthMouseImage) {
  struct {
    int bpp;
    color_t ground, colour;
    color_t want[8];
  } cases[] = {
      {4, 0x1, 0x6, {0, 0, 6, 6, 7, 7, 1, 1}},
      {4, 0xF, 0x3, {0, 0, 3, 3, 0xC, 0xC, 0xF, 0xF}},
      {1, 1, 1, {0, 0, 1, 1, 0, 0, 1, 1}},
      {1, 0, 1, {0, 0, 1, 1, 1, 1, 0, 0}},
  };
  const uint8_t andMask[] = {0xF0, 0x00};
  const uint8_t xorMask[] = {0x3C, 0x81};
  for (auto& c : cases) {
    make(8, 2, c.bpp);
    DOV_setColor(c.ground);
    for (int y = 0; y < 2; ++y) __DOV_dc.r.scanLine(y, 0, 8);
    DOV_setWriteMode(DOV_OR_MODE);
    DOV_setClipRect(7, 1, 8, 2);
    __DOV_dc.putMouseImage(&__DOV_dc, 0, 0, 1, 2, andMask, xorMask, c.colour);
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(__DOV_dc.getPixel(x, 0), c.want[x]) << c.bpp << " bits, x " << x;
      const color_t edge = x == 0 || x == 7 ? c.ground ^ c.colour : c.ground;
      EXPECT_EQ(__DOV_dc.getPixel(x, 1), edge & (c.bpp == 1 ? 1 : 0xF))
          << c.bpp << " bits, x " << x;
    }
    EXPECT_EQ(__DOV_dc.a.writeMode, DOV_OR_MODE);
    EXPECT_EQ(__DOV_dc.clipRectDev.left, 7);
  }
}

// The 1-bit span: the colour's bit (the background's for the opaque pattern) under the write
// mode, then the pattern's set bits take the colour's bit (exclusive-or adds it).
TEST_F(Shapes, OneBitSpans) {
  struct {
    int x1, x2, style, mode;
    color_t colour, back;
    uint8_t pattern, before;
    uint8_t after[3];
  } cases[] = {
      {3, 13, DOV_BITMAP_SOLID, DOV_REPLACE_MODE, 1, 0, 0, 0x00, {0x1F, 0xF8, 0x00}},
      {13, 3, DOV_BITMAP_SOLID, DOV_REPLACE_MODE, 1, 0, 0, 0x00, {0x1F, 0xF8, 0x00}},
      {3, 13, DOV_BITMAP_SOLID, DOV_REPLACE_MODE, 0, 0, 0, 0xFF, {0xE0, 0x07, 0xFF}},
      {2, 5, DOV_BITMAP_SOLID, DOV_REPLACE_MODE, 1, 0, 0, 0x00, {0x38, 0x00, 0x00}},
      {4, 4, DOV_BITMAP_SOLID, DOV_REPLACE_MODE, 1, 0, 0, 0x00, {0x00, 0x00, 0x00}},
      {0, 24, DOV_BITMAP_SOLID, DOV_XOR_MODE, 1, 0, 0, 0x0F, {0xF0, 0xF0, 0xF0}},
      {4, 20, DOV_BITMAP_SOLID, DOV_AND_MODE, 0, 0, 0, 0xFF, {0xF0, 0x00, 0x0F}},
      {4, 20, DOV_BITMAP_SOLID, DOV_OR_MODE, 1, 0, 0, 0x00, {0x0F, 0xFF, 0xF0}},
      {0, 16, DOV_BITMAP_PATTERN_OPAQUE, DOV_REPLACE_MODE, 1, 0, 0xAA, 0xFF, {0xAA, 0xAA, 0xFF}},
      {0,
       8,
       DOV_BITMAP_PATTERN_TRANSPARENT,
       DOV_REPLACE_MODE,
       0,
       1,
       0xAA,
       0xFF,
       {0x55, 0xFF, 0xFF}},
      {0, 8, DOV_BITMAP_PATTERN_OPAQUE, DOV_XOR_MODE, 1, 1, 0xF0, 0x00, {0x0F, 0x00, 0x00}},
      {2, 6, DOV_BITMAP_PATTERN_TRANSPARENT, DOV_XOR_MODE, 1, 0, 0xFF, 0xFF, {0xC3, 0xFF, 0xFF}},
      // The pixmap pen fills with the colour, then takes the bitmap pattern's bits as well.
      {0, 8, DOV_PIXMAP_PATTERN, DOV_REPLACE_MODE, 0, 1, 0x0F, 0xFF, {0x00, 0xFF, 0xFF}},
  };
  for (auto& c : cases) {
    DOVDC* d = make(24, 4, 1);
    std::memset(DOV_live_(d).surface, c.before, static_cast<size_t>(d->mi.bytesPerLine) * 4);
    pattern_t pat{};
    for (auto& row : pat.p) row = 0;
    pat.p[2] = c.pattern;  // the row of line 2 (and of line 10, 18, ...)
    DOV_setPenBitmapPattern(&pat);
    DOV_setPenStyle(c.style);
    DOV_setColor(c.colour);
    DOV_setBackColor(c.back);
    DOV_setWriteMode(c.mode);
    PACKED1_scanLine(2, c.x1, c.x2);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(rowBytes(d, 2)[i], c.after[i])
          << c.x1 << ".." << c.x2 << " style " << c.style << " mode " << c.mode << " byte " << i;
    EXPECT_EQ(rowBytes(d, 1)[0], c.before);  // other rows untouched
    DOV_destroyDC(d);
  }
}

// Fills of either depth through the software rasteriser, pens included.
TEST_F(Shapes, SmallDepthFillsAndPatterns) {
  for (int bpp : {1, 4}) {
    make(10, 4, bpp);
    pattern_t pat{{0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}};
    DOV_setPenBitmapPattern(&pat);
    DOV_setPenStyle(DOV_BITMAP_PATTERN_TRANSPARENT);
    __DOV_dc.r.fillRect(1, 1, 9, 3);
    EXPECT_EQ(pic(), "..........|..##..##..|.#..##..#.|..........") << bpp;
  }
  make(6, 2, 4);
  pixpattern_t pix{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pix.p[y][x] = static_cast<color_t>(x + y);
  DOV_setPenPixmapPattern(&pix);
  DOV_setPenStyle(DOV_PIXMAP_PATTERN);
  __DOV_dc.r.scanLine(1, 0, 6);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(DOV_getPixelCoord(x, 1), static_cast<color_t>(x + 1));
}

// A pattern of pixel values for a context: v(x, y) within the depth.
color_t valueAt(int bpp, int x, int y) {
  return static_cast<color_t>(x * 7 + y * 3 + 1) & (bpp == 1 ? 1u : 15u);
}

void paint(int bpp, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      DOV_setColor(valueAt(bpp, x, y));
      DOV_pixelCoord(x, y);
    }
}

// Copies within a context at every alignment: each pixel lands where it should and nothing
// around the target moves.
TEST_F(Shapes, SmallDepthBlitsAndDivots) {
  for (int bpp : {1, 4}) {
    for (int shift = 0; shift < 9; ++shift) {
      DOVDC* d = make(40, 12, bpp);
      paint(bpp, 40, 12);
      std::vector<color_t> before;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) before.push_back(DOV_getPixelCoord(x, y));
      // Through the slot: the public call refuses 1-bit sources.
      __DOV_dc.bitBlt(&__DOV_dc, 3, 1, 14, 5, 3 + shift, 6, DOV_REPLACE_MODE, 0, 0);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) {
          const bool in = x >= 3 + shift && x < 14 + shift && y >= 6 && y < 10;
          const color_t want = in ? before[(y - 5) * 40 + (x - shift)] : before[y * 40 + x];
          ASSERT_EQ(DOV_getPixelCoord(x, y), want)
              << bpp << " shift " << shift << " " << x << "," << y;
        }
      // A divot saved at an odd place and put back restores what was drawn over it.
      const int size = DOV_divotSizeCoord(d, 5 + shift, 2, 17 + shift, 7);
      std::vector<uint8_t> divot(static_cast<size_t>(size));
      DOV_getDivotCoord(d, 5 + shift, 2, 17 + shift, 7, divot.data());
      std::vector<color_t> saved;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) saved.push_back(DOV_getPixelCoord(x, y));
      DOV_setColor(bpp == 1 ? 1 : 6);
      __DOV_dc.r.fillRect(0, 0, 40, 12);
      DOV_putDivot(d, divot.data());
      for (int y = 2; y < 7; ++y)
        for (int x = 5 + shift; x < 17 + shift; ++x)
          ASSERT_EQ(DOV_getPixelCoord(x, y), saved[y * 40 + x])
              << bpp << " divot " << x << "," << y;
      EXPECT_EQ(DOV_getPixelCoord(4 + shift, 3), bpp == 1 ? 1u : 6u);
      DOV_destroyDC(d);
    }
  }
}

// Between contexts: the same depth row by row, other depths through the translator.
TEST_F(Shapes, SmallDepthBlitsBetweenContexts) {
  for (int shift : {0, 1, 3}) {
    DOVDC* a = make(20, 6, 4);
    paint(4, 20, 6);
    DOVDC* b = make(20, 6, 4);
    DOV_bitBltCoord(b, a, 1 + shift, 1, 12, 5, 2, 0, DOV_REPLACE_MODE);
    DOV_makeCurrentDC(b);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool in = x >= 2 && x < 13 - shift && y < 4;
        EXPECT_EQ(DOV_getPixelCoord(x, y), in ? valueAt(4, x - 1 + shift, y + 1) : 0u)
            << shift << " " << x << "," << y;
      }
    DOV_destroyDC(a);
    DOV_destroyDC(b);
  }
  // Out of 4 bits into 16 through the source's colour table, and 16 bits back into 4 through
  // the nearest entries of the destination's.
  DOVDC* four = make(8, 2, 4);
  paint(4, 8, 2);
  for (int i = 0; i < 16; ++i)
    four->colorTab[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16),
                         static_cast<uint8_t>(i * 8), 0};
  DOVDC* deep = make(8, 2, 16);
  DOV_bitBltCoord(deep, four, 0, 0, 8, 2, 0, 0, DOV_REPLACE_MODE);
  DOV_makeCurrentDC(deep);
  for (int x = 0; x < 8; ++x) {
    const palette_t& p = four->colorTab[valueAt(4, x, 1)];
    EXPECT_EQ(DOV_getPixelCoord(x, 1),
              DOV_packColor(&__DOV_pixelFormats[DOV_pf565], p.red, p.green, p.blue))
        << x;
  }
  DOVDC* back = make(8, 2, 4);
  std::memcpy(back->colorTab, four->colorTab, 16 * sizeof(palette_t));
  DOV_bitBltCoord(back, deep, 0, 0, 8, 2, 0, 0, DOV_REPLACE_MODE);
  DOV_makeCurrentDC(back);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(DOV_getPixelCoord(x, 0), valueAt(4, x, 0)) << x;
  // Into 1 bit: each pixel takes the nearer of the two entries, from 4, 8 and 16 bits.
  DOVDC* eight = make(8, 2, 8);
  for (int x = 0; x < 8; ++x) {
    DOV_setColor(static_cast<color_t>(x * 30));
    DOV_pixelCoord(x, 0);
  }
  for (int i = 0; i < 256; ++i)
    eight->colorTab[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                          0};
  DOVDC* one = make(8, 2, 1);
  one->colorTab[0] = {0, 0, 0, 0};
  one->colorTab[1] = {255, 255, 255, 0};
  DOV_bitBltCoord(one, eight, 1, 0, 8, 1, 0, 1, DOV_REPLACE_MODE);
  DOV_bitBltCoord(one, deep, 0, 0, 8, 1, 0, 0, DOV_REPLACE_MODE);
  DOV_makeCurrentDC(one);
  for (int x = 0; x < 7; ++x)
    EXPECT_EQ(DOV_getPixelCoord(x, 1), (x + 1) * 30 > 127 ? 1u : 0u) << "from 8 bits " << x;
  for (int x = 0; x < 8; ++x) {
    const palette_t& p = four->colorTab[valueAt(4, x, 0)];
    EXPECT_EQ(DOV_getPixelCoord(x, 0), 2 * (p.red + p.green + p.blue) > 3 * 255 ? 1u : 0u)
        << "from 16 bits " << x;
  }
  DOV_bitBltCoord(one, four, 0, 1, 8, 2, 0, 0, DOV_REPLACE_MODE);
  for (int x = 0; x < 8; ++x) {
    const palette_t& p = four->colorTab[valueAt(4, x, 1)];
    EXPECT_EQ(DOV_getPixelCoord(x, 0), 2 * (p.red + p.green + p.blue) > 3 * 255 ? 1u : 0u)
        << "from 4 bits " << x;
  }
  // 1-bit sources are refused with a result code rather than drawn wrongly.
  DOV_result();
  DOV_bitBltCoord(deep, one, 0, 0, 8, 2, 0, 0, DOV_REPLACE_MODE);
  EXPECT_NE(DOV_result(), grOK);
}

TEST_F(Shapes, SmallDepthBmpRoundTrips) {
  dovtest::TempDir dir;
  DOVDC* four = make(9, 5, 4);
  paint(4, 9, 5);
  for (int i = 0; i < 16; ++i)
    four->colorTab[i] = {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(i * 5),
                         static_cast<uint8_t>(255 - i * 9), 0};
  const std::string p4 = dir.path("four.bmp");
  ASSERT_EQ(DOV_saveBitmapFromDC(four, p4.c_str(), 0, 0, 9, 5), 1);
  bitmap_t* b = DOV_loadBitmap(p4.c_str(), 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->bitsPerPixel, 4);
  DOVDC* again = make(9, 5, 4);
  std::memcpy(again->colorTab, four->colorTab, 16 * sizeof(palette_t));
  ASSERT_EQ(DOV_loadBitmapIntoDC(again, p4.c_str(), 0, 0, 0), 1);
  DOV_makeCurrentDC(again);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(DOV_getPixelCoord(x, y), valueAt(4, x, y)) << x << "," << y;
      const int nib = (b->surface[y * b->bytesPerLine + x / 2] >> (x & 1 ? 0 : 4)) & 15;
      EXPECT_EQ(static_cast<color_t>(nib), valueAt(4, x, y));
    }
  DOV_unloadBitmap(b);

  DOVDC* one = make(11, 3, 1);
  paint(1, 11, 3);
  const std::string p1 = dir.path("one.bmp");
  ASSERT_EQ(DOV_saveBitmapFromDC(one, p1.c_str(), 0, 0, 11, 3), 1);
  bitmap_t* m = DOV_loadBitmap(p1.c_str(), 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->bitsPerPixel, 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 11; ++x)
      EXPECT_EQ(static_cast<color_t>((m->surface[y * m->bytesPerLine + x / 8] >> (7 - x % 8)) & 1),
                valueAt(1, x, y))
          << x << "," << y;
  DOV_unloadBitmap(m);
}

// Shapes on both depths write nothing outside the clip rectangle.
TEST_F(Shapes, SmallDepthShapesStayInsideTheClip) {
  for (int bpp : {1, 4}) {
    make(30, 20, bpp);
    DOV_setClipRect(3, 2, 21, 15);
    const rect_t r{-5, -4, 35, 26};
    DOV_fillEllipse(&r);
    DOV_setPenSize(3, 3);
    DOV_ellipse(&r);
    const fxpoint_t v[3] = {{-20 << 16, 1 << 16}, {40 << 16, 5 << 16}, {10 << 16, 40 << 16}};
    __DOV_dc.polygon(3, v, sizeof v[0], 0, 0);
    DOV_lineCoord(-5, 7, 40, 9);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        if (!__DOV_dc.getPixel(x, y)) continue;
        EXPECT_TRUE(x >= 3 && x < 21 && y >= 2 && y < 15) << bpp << " " << x << "," << y;
      }
    EXPECT_GT(inked(), 50);
  }
}

}  // namespace
