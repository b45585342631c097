// The 8-bit packed-pixel driver: byte fills, the per-group spans and write modes, dithering
// onto the halftone cube with each routine's matrix cell, images, divots, stretches and the
// slot table; and every pen style on the 8- and 16-bit drivers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "dov/drivers/packed/shaded.h"
#include "dov/emulate/ellipse.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/polygon.h"
#include "dov/emulate/shaded.h"
#include "dov/emulate/text.h"
#include "dov/palette.h"
#include "tests/dov/canvas.h"
#include "tests/dov/canvas8.h"

namespace {

using dovtest::PackedCanvas;

using dovtest::fx;

class Packed8 : public PackedCanvas {};

// ---------------------------------------------------------------------------------------------
// Byte fills and the groups' spans.

TEST_F(Packed8, SolidSpansFillExactlyTheirBytes) {
  open(20, 1);
  struct {
    int x1, x2;
  } cases[] = {{3, 4},  // one byte at an odd address
               {1, 3}, {0, 4}, {2, 11}, {5, 20}, {0, 20}, {7, 6}, {9, 9}};
  DOV_setColor(0xA7);
  for (auto& c : cases) {
    fillAll(0);
    __DOV_dc.solid.scanLine(0, c.x1, c.x2);
    const int lo = std::min(c.x1, c.x2), hi = std::max(c.x1, c.x2);
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(px(x, 0), x >= lo && x < hi ? 0xA7u : 0u) << c.x1 << ".." << c.x2 << " x " << x;
  }
}

TEST_F(Packed8, WriteModesOfEachGroup) {
  open(8, 1);
  DOV_setColor(0x3C);
  struct {
    int mode;
    uint8_t solid, ropSolid, pixel;
  } cases[] = {
      {0, 0x3C, 0x30, 0x3C},  // the raster-op group never stores plainly: replace acts as AND
      {1, 0x3C, 0x30, 0x30}, {2, 0x3C, 0xFC, 0xFC}, {3, 0x3C, 0xCC, 0xCC}, {7, 0x3C, 0x30, 0x30},
  };
  for (auto& c : cases) {
    fillAll(0xF0);
    __DOV_dc.a.writeMode = c.mode;  // the group is called directly, whatever the mode selects
    __DOV_dc.solid.scanLine(0, 0, 2);
    __DOV_dc.solid.fillRect(2, 0, 3, 1);
    __DOV_dc.ropSolid.scanLine(0, 3, 5);
    __DOV_dc.putPixel(5, 0);
    __DOV_dc.solid.line(fx(6), 0, fx(7), 0);
    for (int x : {0, 1, 2}) EXPECT_EQ(px(x, 0), c.solid) << c.mode << " x " << x;
    for (int x : {3, 4}) EXPECT_EQ(px(x, 0), c.ropSolid) << c.mode << " x " << x;
    for (int x : {5, 6, 7}) EXPECT_EQ(px(x, 0), c.pixel) << c.mode << " x " << x;
  }
  // Through the library the write mode picks the group.
  fillAll(0xF0);
  DOV_setWriteMode(DOV_XOR_MODE);
  DOV_scanLine(0, 0, 8);
  EXPECT_EQ(px(7, 0), 0xCCu);
}

TEST_F(Packed8, TrapezoidsSolidKeepsTheCountAndFillsRows) {
  open(8, 4);
  DOV_setColor(1);
  trap_t& t = __DOV_dc.tr;
  t = trap_t{};
  t.y = 0;
  t.count = 2;
  t.x1 = fx(1);
  t.x2 = fx(3);
  t.slope1 = fx(-0.5);
  t.slope2 = fx(1.5);
  __DOV_dc.solid.trap();
  EXPECT_EQ(t.y, 2);
  EXPECT_EQ(t.count, 2);
  EXPECT_EQ(t.x1, fx(0));
  EXPECT_EQ(t.x2, fx(6));
  EXPECT_EQ(show(), ".##.....|.####...|........|........");
}

// The other groups' trapezoids go through the software filler: the group's span in its write
// mode, clipped to the device clip rectangle; rows wholly outside it draw nothing.
TEST_F(Packed8, SoftwareTrapezoidsClipAndUseTheGroupsSpan) {
  open(8, 4);
  fillAll(0x0F);
  DOV_setColor(0xF0);
  DOV_setWriteMode(DOV_XOR_MODE);
  DOV_setClipRect(2, 0, 6, 3);
  trap_t& t = __DOV_dc.tr;
  t = trap_t{};
  t.y = 0;
  t.count = 4;
  t.x1 = fx(0);
  t.x2 = fx(8);
  t.slope1 = fx(2.5);
  t.slope2 = fx(-0.5);
  __DOV_dc.r.trap();
  EXPECT_EQ(t.y, 4);
  EXPECT_EQ(t.count, 4);
  EXPECT_EQ(t.x1, fx(10));
  // Rows 0-2: spans 0..8, 3..8 (2.5 rounds up) and 5..7, each clipped to 2..6; row 3 lies
  // below the clip.
  const char* want = "..####..|...###..|.....#..|........";
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(px(x, y), want[y * 9 + x] == '#' ? 0xFFu : 0x0Fu) << x << "," << y;
  // Edges wholly left of the clip.
  t = trap_t{};
  t.count = 1;
  t.x1 = fx(-5);
  t.x2 = fx(1);
  __DOV_dc.r.trap();
  for (int x : {0, 1}) EXPECT_EQ(px(x, 0), 0x0Fu) << x;
  EXPECT_EQ(px(2, 0), 0xFFu);
}

// ---------------------------------------------------------------------------------------------
// Dithering.

// Index of mid grey (128, 128, 128) against a threshold: 128 = 2 * 51 + 26, so every channel
// takes level 3 below 26 and level 2 from 26 on.
uint8_t grey(int threshold) { return threshold < 26 ? 20 + 3 + 18 + 108 : 20 + 2 + 12 + 72; }
int cellOf(int row, int column) { return __DOV_dither8x8[(row & 7) * 8 + (column & 7)]; }

TEST_F(Packed8, PureRedIsIndex25Everywhere) {
  openAt(8, 8, 12, 4);
  DOV_setColorMapMode(1);
  DOV_setColor(0xFF0000);
  DOV_scanLine(0, 0, 8);
  __DOV_dc.r.line(0, fx(1), fx(7), fx(1));
  for (int y = 2; y < 8; ++y)
    for (int x = 0; x < 8; ++x) __DOV_dc.ditherPixel(x, y);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(px(x, y), 25u) << x << "," << y;
}

// Each dithering routine reads its own matrix cell: the pixel by (y, x), the spans, lines,
// trapezoids and 24-bit translation by (y, address), the 24-bit stretches by (address, y).
// The surface starts 4 bytes past an 8-byte boundary with a pitch of 12, so the address
// column is neither x nor the same from row to row.
TEST_F(Packed8, DitherCellOfEachRoutine) {
  enum Cell { PIXEL, SPAN, STRETCH };
  std::vector<uint8_t> bgr(8 * 8 * 3, 128);
  DOVDC src{};
  src.surface = bgr.data();
  src.mi.bitsPerPixel = 24;
  src.mi.bytesPerLine = 24;
  src.mi.xRes = 7;
  src.mi.yRes = 7;
  src.pf = __DOV_pixelFormats[DOV_pfRGB24];
  struct Case {
    const char* what;
    Cell cell;
    std::function<void()> draw;
  } cases[] = {
      {"ditherPixel", PIXEL,
       [] {
         for (int y = 0; y < 8; ++y)
           for (int x = 0; x < 8; ++x) __DOV_dc.ditherPixel(x, y);
       }},
      {"ditherScanLine", SPAN,
       [] {
         for (int y = 0; y < 8; ++y) __DOV_dc.r.scanLine(y, 0, 8);
       }},
      {"ditherLine", SPAN,
       [] {
         for (int y = 0; y < 8; ++y) __DOV_dc.r.line(0, fx(y), fx(7), fx(y));
       }},
      {"ditherTrap", SPAN,
       [] {
         trap_t& t = __DOV_dc.tr;
         t = trap_t{};
         t.count = 8;
         t.x2 = fx(8);
         __DOV_dc.r.trap();
         EXPECT_EQ(t.count, 0);  // consumed row by row
         EXPECT_EQ(t.y, 8);
       }},
      {"translateImage 24", SPAN,
       [&] {
         __DOV_dc.translateImage(&__DOV_dc, 0, 0, 8, 8, 0, 0, 0, bgr.data(), 24, 24, nullptr,
                                 &src.pf);
       }},
      {"stretchBlt2x2 24", STRETCH,
       [&] { __DOV_dc.stretchBlt2x2(&__DOV_dc, &src, 0, 0, 4, 4, 0, 0, nullptr, 1); }},
      {"stretchBlt1x2 24", STRETCH,
       [&] { __DOV_dc.stretchBlt1x2(&__DOV_dc, &src, 0, 0, 8, 4, 0, 0, nullptr, 1); }},
      {"stretchBlt 24", STRETCH,
       [&] { __DOV_dc.stretchBlt(&__DOV_dc, &src, 0, 0, 4, 4, 0, 0, fx(2), fx(2), nullptr, 1); }},
  };
  for (const Case& c : cases) {
    openAt(8, 8, 12, 4);
    DOV_setColorMapMode(1);
    DOV_setColor(0x808080);
    c.draw();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int a = static_cast<int>(reinterpret_cast<uintptr_t>(addr(x, y)) & 7);
        const int t = c.cell == PIXEL ? cellOf(y, x) : c.cell == SPAN ? cellOf(y, a) : cellOf(a, y);
        EXPECT_EQ(px(x, y), grey(t)) << c.what << " at " << x << "," << y;
      }
    DOV_makeCurrentDC(nullptr);
    DOV_destroyDC(dc);
  }
}

TEST_F(Packed8, ColourModeKeepsTheRgbWholeAndTheIndexReplicated) {
  open(4, 1);
  DOV_setColor(0x123456);
  EXPECT_EQ(__DOV_dc.intColor, 0x56565656u);
  DOV_setColorMapMode(1);
  EXPECT_EQ(__DOV_dc.intColor, 0x123456u);
  EXPECT_EQ(__DOV_dc.r.scanLine, PACKED8_ditherScanLine);
  DOV_setColorMapMode(0);
  EXPECT_EQ(__DOV_dc.intColor, 0x56565656u);
}

// ---------------------------------------------------------------------------------------------
// Images and divots.

TEST_F(Packed8, GetImageOperations) {
  open(6, 2);
  for (int x = 0; x < 6; ++x) put(x, 1, 0x0F);
  struct {
    int op;
    uint8_t expect;
  } cases[] = {{0, 0x0F}, {3, 0xFF ^ 0x0F}, {2, 0xFF}, {1, 0x0F}, {9, 0x0F}};
  for (auto& c : cases) {
    std::vector<uint8_t> buf(8 * 3, 0xFF);
    __DOV_dc.getImage(&__DOV_dc, 1, 1, 6, 2, 2, 1, c.op, buf.data(), 8);
    for (int i = 0; i < 24; ++i) {
      const bool in = i >= 8 + 2 && i < 8 + 7;
      EXPECT_EQ(buf[i], in ? c.expect : 0xFF) << c.op << " byte " << i;
    }
  }
}

TEST_F(Packed8, DivotsWidenToWholeWordsAndRestore) {
  open(16, 3);
  struct {
    int left, right, firstCol, lastCol;
  } cases[] = {{3, 8, 0, 7}, {4, 9, 4, 11}, {5, 6, 4, 7}, {0, 16, 0, 15}};
  for (auto& c : cases) {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 16; ++x) put(x, y, static_cast<uint32_t>(y * 16 + x + 1));
    const int32_t size = __DOV_dc.divotSize(&__DOV_dc, c.left, 1, c.right, 3);
    EXPECT_EQ(size, 2 * (c.lastCol - c.firstCol + 1) + 18) << c.left;
    std::vector<uint8_t> divot(static_cast<size_t>(size));
    __DOV_dc.getDivot(&__DOV_dc, c.left, 1, c.right, 3, divot.data());
    fillAll(0);
    __DOV_dc.putDivot(&__DOV_dc, divot.data());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool in = y >= 1 && x >= c.firstCol && x <= c.lastCol;
        EXPECT_EQ(px(x, y), in ? static_cast<uint32_t>(y * 16 + x + 1) : 0u)
            << c.left << ".." << c.right << " at " << x << "," << y;
      }
  }
}

TEST_F(Packed8, PutImageScanLinesAndColourKeys) {
  open(8, 2);
  const uint8_t src[2][6] = {{1, 2, 0, 4, 5, 6}, {7, 8, 9, 0, 11, 12}};
  __DOV_dc.putImage(&__DOV_dc, 1, 0, 4, 2, 3, 0, 0, src, 6);
  EXPECT_EQ(show(99), "...?.?..|...??...");
  EXPECT_EQ(px(3, 0), 2u);
  EXPECT_EQ(px(5, 1), 0u);
  fillAll(3);
  __DOV_dc.putSrcTransparent(&__DOV_dc, 0, 0, 6, src[0], 0x100);  // the key is the low byte
  EXPECT_EQ(px(2, 0), 3u);
  EXPECT_EQ(px(1, 0), 2u);
  __DOV_dc.putDstTransparent(&__DOV_dc, 1, 0, 6, src[1], 3);
  EXPECT_EQ(px(3, 1), 0u);
  uint8_t out[4] = {0xF0, 0xF0, 0xF0, 0xF0};
  __DOV_dc.getScanLine(&__DOV_dc, 1, 0, 3, out, 0, 3);
  EXPECT_EQ(out[1], 0xF0 ^ 8);
  EXPECT_EQ(out[3], 0xF0);
}

TEST_F(Packed8, EightBitStretchesRepeatBytes) {
  open(8, 4);
  DOVDC* src = DOV_createMemoryDC(4, 2, 8, nullptr);
  auto* s = static_cast<uint8_t*>(src->surface);
  for (int i = 0; i < 4; ++i) {
    s[i] = static_cast<uint8_t>(1 + i);
    s[src->mi.bytesPerLine + i] = static_cast<uint8_t>(5 + i);
  }
  auto letters = [this] {
    std::string out;
    for (int y = 0; y < 4; ++y) {
      if (y) out += '|';
      for (int x = 0; x < 8; ++x) out += px(x, y) ? static_cast<char>('a' - 1 + px(x, y)) : '.';
    }
    return out;
  };
  __DOV_dc.stretchBlt(&__DOV_dc, src, 0, 0, 4, 2, 0, 0, fx(1.5), fx(1.5), nullptr, 1);
  EXPECT_EQ(letters(), "aabccd..|aabccd..|eefggh..|........");
  fillAll(0);
  __DOV_dc.stretchBlt2x2(&__DOV_dc, src, 1, 0, 3, 2, 1, 0, nullptr, 1);
  EXPECT_EQ(letters(), ".bbcc...|.bbcc...|.ffgg...|.ffgg...");
  fillAll(0);
  __DOV_dc.stretchBlt1x2(&__DOV_dc, src, 0, 0, 4, 2, 2, 0, nullptr, 1);
  EXPECT_EQ(letters(), "..abcd..|..abcd..|..efgh..|..efgh..");
  DOV_destroyDC(src);
}

TEST_F(Packed8, ColourScansCoverThePitch) {
  open(6, 1);  // pitch 8
  const uint8_t row[8] = {1, 2, 2, 3, 2, 2, 2, 2};
  std::memcpy(__DOV_dc.surface, row, 8);
  EXPECT_EQ(__DOV_dc.scanLeftForColor(5, 0, 3), 3);
  EXPECT_EQ(__DOV_dc.scanLeftForColor(2, 0, 3), -1);
  EXPECT_EQ(__DOV_dc.scanLeftWhileColor(2, 0, 2), 0);
  EXPECT_EQ(__DOV_dc.scanRightForColor(4, 0, 3), 8);
  EXPECT_EQ(__DOV_dc.scanRightWhileColor(1, 0, 2), 3);
}

TEST_F(Packed8, MonoImagesAndTheMouseImage) {
  open(8, 2);
  fillAll(6);
  const uint8_t andMask[] = {0xC0, 0x40};
  const uint8_t xorMask[] = {0x60, 0x00};
  DOV_setClipRect(3, 1, 4, 2);  // ignored by the mouse image
  __DOV_dc.putMouseImage(&__DOV_dc, 0, 0, 1, 2, andMask, xorMask, 3);
  EXPECT_EQ(px(0, 0), 0u);
  EXPECT_EQ(px(1, 0), 3u);
  EXPECT_EQ(px(2, 0), 6u ^ 3u);
  EXPECT_EQ(px(0, 1), 6u);
  EXPECT_EQ(px(1, 1), 0u);
  EXPECT_EQ(__DOV_dc.clipRectDev.left, 3);
  // A mono image half outside the clip draws its inside columns only.
  DOV_setClipRect(2, 0, 8, 2);
  fillAll(0);
  DOV_setColor(1);
  const uint8_t img[] = {0xFF, 0xFF};
  __DOV_dc.putMonoImage(&__DOV_dc, -4, 0, 2, 1, img);
  EXPECT_EQ(show(), "..######|........");
}

// Lines, stippled lines, ellipses and mono images step exactly as the 16-bit driver's, whose
// pictures its own tests pin down: each primitive is drawn at both depths and compared.
TEST_F(Packed8, OutlinesMatchTheSixteenBitDriver) {
  struct Case {
    const char* what;
    int mode;
    std::function<void()> draw;
  } cases[] = {
      {"x-major line", 0, [] { __DOV_dc.r.line(fx(0.4), fx(0.4), fx(14.4), fx(5.4)); }},
      {"y-major upward line", 0, [] { __DOV_dc.r.line(fx(1), fx(9), fx(4), fx(0)); }},
      {"vertical line", 0, [] { __DOV_dc.r.line(fx(2), fx(8.6), fx(2), fx(1.2)); }},
      {"tie in xor", 3, [] { __DOV_dc.r.line(fx(0), fx(0), fx(4), fx(2)); }},
      {"stipple", 0,
       [] {
         DOV_setLineStipple(0x3C5A);
         DOV_setLineStippleCount(3);
         __DOV_dc.stippleLine(fx(0), fx(2), fx(15), fx(7));
       }},
      {"ellipse", 0, [] { __DOV_dc.r.ellipse(1, 1, 12, 7, 0); }},
      {"odd ellipse clipped", 2,
       [] {
         DOV_setClipRect(0, 0, 7, 10);
         __DOV_dc.r.ellipse(0, 0, 9, 6, 1);
       }},
      {"mono image clipped", 0,
       [] {
         const uint8_t img[] = {0xF0, 0x0F, 0xAA, 0x55, 0xFF, 0x81};
         DOV_setClipRect(3, 1, 13, 10);
         __DOV_dc.putMonoImage(&__DOV_dc, 1, 0, 2, 3, img);
       }},
  };
  for (const Case& c : cases) {
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
      open(16, 10, i == 0 ? 8 : 16);
      fillAll(0);
      DOV_setColor(1);
      DOV_setWriteMode(c.mode);
      c.draw();
      pictures[i] = show();
      DOV_makeCurrentDC(nullptr);
      DOV_destroyDC(dc);
    }
    EXPECT_EQ(pictures[0], pictures[1]) << c.what;
    EXPECT_NE(pictures[0].find('#'), std::string::npos) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Slot table.

TEST_F(Packed8, SlotTableOfEightBitContexts) {
  DOVDC* d = open(8, 8);
  struct Expect {
    const char* slot;
    bool filled;
  } expect[] = {
      {"getPixel", true},
      {"ditherPixel", true},
      {"getImage", true},
      {"putImage", true},
      {"getDivot", true},
      {"stretchBlt", true},
      {"solid.line", true},
      {"dither.line", true},
      {"patt.line", true},
      {"colorPatt.scanLine", true},
      {"fatColorPatt.scanLine", true},
      {"ropSolid.fillRect", true},
      {"patt.drawScanList", true},
      {"colorPatt.trap", true},
      {"dither.trap", true},
      {"solid.ellipse", true},
      {"translateImage", true},
      {"bitBlt", true},
      {"scanLeftWhileColor", true},
      {"drawStrBitmap", true},
      {"z24.zTrap", false},  // no packed driver fills the 24-bit z group
  };
  std::map<std::string, bool> stub;
  DOV_forEachSlot(
      d,
      [](void* ctx, const char* name, bool isStub) {
        (*static_cast<std::map<std::string, bool>*>(ctx))[name] = isStub;
      },
      &stub);
  for (const Expect& e : expect) {
    ASSERT_TRUE(stub.count(e.slot)) << e.slot;
    EXPECT_EQ(!stub[e.slot], e.filled) << e.slot;
  }
  // Regions are not part of this build: their slots stop the program when called instead of
  // drawing nothing.
  EXPECT_TRUE(DRV_isMissing(d->patt.drawRegion));
  // Ellipse fills, arcs and polygons are the software rasteriser's.
  EXPECT_EQ(d->dither.ellipse, __EMU__ellipse);
  EXPECT_EQ(d->solid.fillEllipse, __EMU__fillEllipse);
  EXPECT_EQ(d->fatSolid.ellipse, __EMU__fatPenEllipse);
  EXPECT_EQ(d->patt.ellipseArc, __EMU__ellipseArc);
  EXPECT_EQ(d->fatPatt.ellipseArc, __EMU__fatPenEllipseArc);
  EXPECT_EQ(d->dither.fillEllipseArc, __EMU__fillEllipseArc);
  EXPECT_EQ(d->polygon, __EMU__polygon);
  EXPECT_EQ(d->ditherPolygon, __EMU__polygon);
  EXPECT_EQ(d->complexPolygon, __EMU__complexPolygon);
  EXPECT_EQ(d->tri, __EMU__tri);
  EXPECT_EQ(d->ditherQuad, __EMU__quad);
  // The shaded and z-buffered routines: the driver's lines and trapezoids, the software
  // rasteriser's polygons and z-buffer.
  EXPECT_EQ(d->cLine, PACKED8_cLine);
  EXPECT_EQ(d->rgbTrap, PACKED8_rgbTrap);
  EXPECT_EQ(d->cTri, __EMU__cTri);
  EXPECT_EQ(d->zBegin, __EMU__zBegin);
  EXPECT_EQ(d->z32.zClear, __EMU__zClear32);
  EXPECT_EQ(d->z16.zTrap, PACKED8_zTrap16);
  EXPECT_EQ(d->z16.zDitherLine, PACKED8_zDitherLine16);
  EXPECT_EQ(d->z32.zDitherTrap, PACKED8_zDitherTrap32);
  EXPECT_EQ(d->z32.rgbzLine, PACKED8_rgbzLine32);
  EXPECT_EQ(d->z16.rgbzQuad, __EMU__rgbzQuad);
  EXPECT_EQ(d->solid.scanLine, PACKED8_solidScanLine);
  EXPECT_EQ(d->fatSolid.scanLine, PACKED8_solidScanLine);
  EXPECT_EQ(d->ropSolid.scanLine, PACKED8_ropSolidScanLine);
  EXPECT_EQ(d->fatRopSolid.scanLine, PACKED8_ropSolidScanLine);
  EXPECT_EQ(d->patt.scanLine, PACKED8_pattScanLine);
  EXPECT_EQ(d->colorPatt.scanLine, PACKED8_colorPattScanLine);
  EXPECT_EQ(d->dither.scanLine, PACKED8_ditherScanLine);
  EXPECT_EQ(d->solid.fillRect, PACKED8_solidFillRect);
  EXPECT_EQ(d->patt.fillRect, __EMU__fillRect);
  EXPECT_EQ(d->solid.drawScanList, PACKED8_solidDrawScanList);
  EXPECT_EQ(d->dither.drawScanList, __EMU__drawScanList);
  EXPECT_EQ(d->solid.trap, PACKED8_solidTrap);
  EXPECT_EQ(d->dither.trap, PACKED8_ditherTrap);
  EXPECT_EQ(d->ropSolid.trap, __EMU__trap);
  EXPECT_EQ(d->dither.line, PACKED8_ditherLine);
  EXPECT_EQ(d->fatSolid.line, __EMU__fatPenLine);
  EXPECT_EQ(d->getImage, PACKED8_getImage);
  EXPECT_EQ(d->setColor, PACKED8_setColor);
  EXPECT_EQ(d->realizePalette, PACKED8_realizePalette);
  // Last: the fatal error shuts the library down.
  DOV_setColor(1);
  EXPECT_THROW(__DOV_dc.r.drawRegion(0, 0, nullptr), dovtest::FatalError);
  EXPECT_NE(dovtest::lastBoxText().find("not part of this build"), std::string::npos);
}

// The work the packed drivers hand to the software rasteriser draws: images combined with the
// destination, palette translation, and stretches from a source of another depth.
TEST_F(Packed8, SoftwareFallbacksDrawTheirPixels) {
  struct {
    int bpp, op;
    uint32_t want;  // destination 0x0F0F.. combined with source 0x3C3C..
  } ops[] = {{8, 1, 0x0C},    {8, 2, 0x3F},    {8, 3, 0x33},
             {16, 1, 0x0C0C}, {16, 2, 0x3F3F}, {16, 3, 0x3333}};
  for (auto& c : ops) {
    open(4, 2, c.bpp);
    const uint32_t mask = c.bpp == 8 ? 0xFF : 0xFFFF;
    fillAll(0x0F0F & mask);
    const std::vector<uint8_t> src(16, 0x3C);
    __DOV_dc.putImage(&__DOV_dc, 0, 0, 2, 1, 1, 1, c.op, src.data(), 8);
    EXPECT_EQ(px(1, 1), c.want) << c.bpp << " op " << c.op;
    EXPECT_EQ(px(2, 1), c.want) << c.bpp << " op " << c.op;
    EXPECT_EQ(px(0, 1), 0x0F0F & mask) << c.bpp << " op " << c.op;
    EXPECT_EQ(px(3, 1), 0x0F0F & mask) << c.bpp << " op " << c.op;
    EXPECT_EQ(px(1, 0), 0x0F0F & mask) << c.bpp << " op " << c.op;
    DOV_destroyDC(dc);
  }

  // An 8-bit picture through its palette into 5:6:5.
  open(3, 1, 16);
  palette_t pal[256]{};
  pal[1].red = 255;
  pal[2].blue = 255;
  pal[3].green = 255;
  const uint8_t indices[4] = {2, 1, 3, 0};
  __DOV_dc.translateImage(&__DOV_dc, 0, 0, 3, 1, 0, 0, 0, indices, 4, 8, pal, nullptr);
  EXPECT_EQ(px(0, 0), 0x001Fu);
  EXPECT_EQ(px(1, 0), 0xF800u);
  EXPECT_EQ(px(2, 0), 0x07E0u);
  DOV_destroyDC(dc);

  // 5:5:5 sources doubled into 5:6:5.
  DOVDC* src15 = DOV_createMemoryDC(2, 1, 15, &__DOV_pixelFormats[DOV_pf555]);
  auto* s15 = static_cast<uint16_t*>(src15->surface);
  s15[0] = 0x7C00;
  s15[1] = 0x001F;
  open(4, 2, 16);
  __DOV_dc.stretchBlt1x2(&__DOV_dc, src15, 0, 0, 2, 1, 1, 0, nullptr, 1);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(px(0, y), 0u) << "1x2 row " << y;
    EXPECT_EQ(px(1, y), 0xF800u) << "1x2 row " << y;
    EXPECT_EQ(px(2, y), 0x001Fu) << "1x2 row " << y;
    EXPECT_EQ(px(3, y), 0u) << "1x2 row " << y;
  }
  fillAll(0);
  __DOV_dc.stretchBlt2x2(&__DOV_dc, src15, 0, 0, 2, 1, 0, 0, nullptr, 1);
  for (int y = 0; y < 2; ++y) {
    const uint32_t want[] = {0xF800, 0xF800, 0x001F, 0x001F};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(px(x, y), want[x]) << "2x2 " << x << "," << y;
  }
  DOV_destroyDC(dc);
  DOV_destroyDC(src15);
}

// ---------------------------------------------------------------------------------------------
// Pen styles on every packed driver from 8 bits up: fills, scan lists, lines and fat lines. The pixels a
// primitive covers are found by drawing it in a pixmap pattern of one marker colour; each
// style must then give, on exactly those pixels, the colour its pattern says, and leave every
// other pixel alone.

// The deep depths in every channel order, then the 8- and 15-bit ones.
std::vector<dovtest::DepthCase> penDepths() {
  std::vector<dovtest::DepthCase> all{{8, -1, "Indexed8"}, {15, DOV_pf555, "RGB555"}};
  all.insert(all.end(), std::begin(dovtest::kDepths), std::end(dovtest::kDepths));
  return all;
}

class PenStyles : public PackedCanvas, public ::testing::WithParamInterface<dovtest::DepthCase> {};

TEST_P(PenStyles, EveryStyleOnEveryPrimitive) {
  const int bpp = GetParam().bits;
  const int format = GetParam().format;
  const uint32_t mask = bpp == 8    ? 0xFF
                        : bpp == 15 ? 0x7FFF
                        : bpp == 16 ? 0xFFFF
                        : bpp == 24 ? 0xFFFFFF
                                    : 0xFFFFFFFF;
  // The high bytes tell the colours apart at 24 and 32 bits as well.
  const uint32_t ground = 0x17160707 & mask, ink = 0x43422121 & mask, back = 0x65643232 & mask;
  const pattern_t bits{{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};
  pixpattern_t pix;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      pix.p[y][x] =
          ((0x80u + x) << 24 | (0x90u + y) << 16 | (0x4000 + 0x100 * y + 0x40 + y * 8 + x)) & mask;

  struct Primitive {
    const char* what;
    int penSize;
    std::function<void()> draw;
  } primitives[] = {
      {"fillRect", 1, [] { __DOV_dc.r.fillRect(1, 1, 11, 6); }},
      {"drawScanList", 1,
       [] {
         const int16_t scans[] = {2, 9, 10, 1, 4, 4, 0, 12};
         __DOV_dc.r.drawScanList(2, 4, scans);
       }},
      {"line", 1, [] { __DOV_dc.r.line(fx(1), fx(1), fx(10), fx(7)); }},
      {"fat line", 3, [] { __DOV_dc.r.line(fx(2), fx(1), fx(9), fx(6)); }},
  };
  struct Style {
    int style;
    const char* what;
  } styles[] = {{DOV_BITMAP_SOLID, "solid"},
                {DOV_BITMAP_PATTERN_OPAQUE, "opaque pattern"},
                {DOV_BITMAP_PATTERN_TRANSPARENT, "transparent pattern"},
                {DOV_PIXMAP_PATTERN, "pixmap pattern"}};

  for (const Primitive& p : primitives) {
    open(12, 9, bpp, format);
    DOV_setPenSize(p.penSize, p.penSize);
    // Coverage.
    pixpattern_t marker;
    for (auto& row : marker.p)
      for (auto& v : row) v = 0x77660055 & mask;
    fillAll(ground);
    DOV_setPenPixmapPattern(&marker);
    DOV_setPenStyle(DOV_PIXMAP_PATTERN);
    p.draw();
    bool covered[9][12];
    int count = 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) count += covered[y][x] = px(x, y) == (0x77660055 & mask);
    ASSERT_GT(count, 6) << p.what << " at " << bpp << " bits";
    if (std::string(p.what) == "fillRect") {
      EXPECT_EQ(count, 50);
    }

    DOV_setPenBitmapPattern(&bits);
    DOV_setPenPixmapPattern(&pix);
    DOV_setColor(ink);
    DOV_setBackColor(back);
    for (const Style& s : styles) {
      fillAll(ground);
      DOV_setPenStyle(s.style);
      p.draw();
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
          const bool bit = bits.p[y & 7] & (0x80 >> (x & 7));
          uint32_t want = ground;
          if (covered[y][x]) {
            switch (s.style) {
              case DOV_BITMAP_SOLID: want = ink; break;
              case DOV_BITMAP_PATTERN_OPAQUE: want = bit ? ink : back; break;
              case DOV_BITMAP_PATTERN_TRANSPARENT: want = bit ? ink : ground; break;
              default: want = pix.p[y & 7][x & 7]; break;
            }
          }
          ASSERT_EQ(px(x, y), want)
              << p.what << ", " << s.what << ", " << GetParam().name << ", at " << x << "," << y;
        }
    }
    DOV_makeCurrentDC(nullptr);
    DOV_destroyDC(dc);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, PenStyles, ::testing::ValuesIn(penDepths()), dovtest::depthName);

}  // namespace
