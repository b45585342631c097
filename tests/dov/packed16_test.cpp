/*
 * Exercises the packed memory drivers and the software rasteriser behind them by calling drawing
 * slots of a context and comparing the resulting pixels with expected values or small pictures. A
 * test opens a surface through the fixture, sets colour, mode, pattern or clip, calls slots of the
 * current context __DOV_dc, and reads back with px() or show(). In the pictures rows are joined by
 * '|', and by default 0 shows as '.' and 1 as '#'. Colour, write mode and clip carry over from one
 * call to the next, and fillAll between cases resets only the pixels. TEST_P tests run once per
 * depth in kDepths, TEST_F tests once.
 */
#include <cstring>
#include <vector>

#include "dov/drivers/packed/shaded.h"
#include "dov/emulate/ellipse.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/polygon.h"
#include "dov/emulate/shaded.h"
#include "dov/emulate/text.h"
#include "tests/dov/canvas.h"

namespace {

using dovtest::AnyDepth;
using dovtest::Canvas;
using dovtest::fx;

// ---------------------------------------------------------------------------------------------
// Driver frame.

TEST_F(Canvas, GameSurfaceHasPitch640) {
  // 320 pixels of 2 bytes give the 640-byte pitch with no padding, and 16 bits give 2^16 - 1 =
  // 65535 as the largest colour.
  DOVDC* d = DOV_createMemoryDC(320, 240, 16, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mi.bytesPerLine, 640);
  EXPECT_EQ(d->mi.maxColor, 65535u);
  EXPECT_EQ(d->mi.numberOfPlanes, 1);
  EXPECT_EQ(d->mi.aspectRatio, 1000);
  EXPECT_EQ(d->deviceType, DOV_MEMORY_DC);
  EXPECT_EQ(d->packedAccess, 1);
  EXPECT_EQ(DOV_surfaceAccessType(d), DOV_ACCESS_SYSTEM_MEMORY);
  EXPECT_NE(d->surface, nullptr);
  // The context does not own its driver state alone: v points at the entry kept per driver row in
  // g_state, and refCount tells how many contexts share it.
  EXPECT_EQ(d->v, DOV_state.g_state[DOV_ROW_PACK16]);
  EXPECT_EQ(d->v->refCount, 1);
}

// Depth and pixel format have to agree: 565 goes with 16 bits and 555 with 15. A mismatch or a
// null format yields no context, sets grInvalidPF and must leave no shared state behind, which is
// why g_state is still null after three failures.
TEST_F(Canvas, PixelFormatIsChecked) {
  EXPECT_EQ(DOV_createMemoryDC(320, 240, 16, &__DOV_pixelFormats[DOV_pf555]), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidPF);
  EXPECT_EQ(DOV_createMemoryDC(320, 240, 15, &__DOV_pixelFormats[DOV_pf565]), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidPF);
  EXPECT_EQ(DOV_createMemoryDC(320, 240, 16, nullptr), nullptr);
  EXPECT_EQ(DOV_result(), grInvalidPF);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK16], nullptr);
  DOVDC* d = DOV_createMemoryDC(320, 240, 15, &__DOV_pixelFormats[DOV_pf555]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mi.maxColor, 32767u);
}

// Rows are padded to a multiple of 4 bytes. 321 pixels at 8 bits take 321 bytes and become 324; at
// 16 bits they take 642 and become 644. A 15-bit pixel still fills 2 bytes, so 3 of them take 6
// and become 8.
TEST_F(Canvas, Pitches) {
  struct {
    int w, bpp, pitch;
  } cases[] = {{321, 8, 324},  {320, 8, 320}, {320, 16, 640},
               {321, 16, 644}, {1, 16, 4},    {3, 15, 8}};
  for (auto& c : cases) {
    DOVDC* d =
        DOV_createMemoryDC(c.w, 4, c.bpp, &__DOV_pixelFormats[c.bpp == 15 ? DOV_pf555 : DOV_pf565]);
    ASSERT_NE(d, nullptr) << c.w;
    EXPECT_EQ(d->mi.bytesPerLine, c.pitch) << c.w << " " << c.bpp;
    DOV_destroyDC(d);
  }
}

int g_dibs = 0;
// Stands in for the surface allocator: counts the call, checks the header the driver built, then
// passes on to the default allocator so that the context still gets real memory. yRes is the last
// row index, so the height is yRes + 1, and it is given negative, which in a DIB means rows stored
// from the top down.
int countingDIB(DOVDC* dc, const dibHeader_t* info) {
  ++g_dibs;
  EXPECT_EQ(info->size, 40);
  EXPECT_EQ(info->height, -(dc->mi.yRes + 1));
  EXPECT_EQ(info->bitCount, 16);
  EXPECT_EQ(info->compression, 3);
  EXPECT_EQ(info->masks[1], 0x07E0u);
  EXPECT_EQ(info->sizeImage, dc->mi.bytesPerLine * (dc->mi.yRes + 1));
  return DOV_defaultSeams().allocateDIB(dc, info);
}

// A context over caller memory must not reach the allocator, while one that owns its surface must
// reach it exactly once. Both share one driver state, whose count goes 2, 1 and then to a null
// g_state entry as they are destroyed.
TEST_F(Canvas, CallerSurfaceKeepsItsPitch) {
  DOV_state.seams.allocateDIB = countingDIB;
  // 100 x 10 two-byte cells are 2000 bytes, which is exactly 10 rows at the pitch of 200 passed
  // below. The pitch is twice what 50 pixels need, so a driver that recomputed it would report
  // 100.
  std::vector<uint16_t> mine(100 * 10);
  DOVDC* d = DOV_createCustomDC(50, 10, 16, &__DOV_pixelFormats[DOV_pf565], 200, mine.data());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mi.bytesPerLine, 200);
  EXPECT_EQ(d->surface, mine.data());
  EXPECT_EQ(g_dibs, 0);
  DOVDC* own = DOV_createMemoryDC(50, 10, 16, &__DOV_pixelFormats[DOV_pf565]);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(g_dibs, 1);
  EXPECT_EQ(own->v, d->v);
  EXPECT_EQ(d->v->refCount, 2);
  DOV_destroyDC(d);  // the caller's surface is not freed
  EXPECT_EQ(own->v->refCount, 1);
  DOV_destroyDC(own);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK16], nullptr);
}

// Returns 0, which the driver has to take as a failed allocation.
int noDIB(DOVDC*, const dibHeader_t*) { return 0; }

// When the surface cannot be allocated, creation reports grNoMem and must undo its hold on the
// shared state. A leftover reference would keep the g_state entry alive with no context to release
// it.
TEST_F(Canvas, FailedSurfaceGivesBackTheSharedState) {
  DOV_state.seams.allocateDIB = noDIB;
  EXPECT_EQ(DOV_createMemoryDC(50, 10, 16, &__DOV_pixelFormats[DOV_pf565]), nullptr);
  EXPECT_EQ(DOV_result(), grNoMem);
  EXPECT_EQ(DOV_state.g_state[DOV_ROW_PACK16], nullptr);
}

TEST_F(Canvas, EightBitFrame) {
  // At 8 bits a null pixel format is accepted, unlike at 16 bits.
  DOVDC* d = DOV_createMemoryDC(10, 4, 8, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mi.maxColor, 255u);
  EXPECT_EQ(d->mi.redFieldPosition, 16);
  EXPECT_EQ(d->realizePalette, PACKED8_realizePalette);
  DOV_makeCurrentDC(d);
  DOV_setColor(0x12);
  // The colour is repeated through all four bytes of intColor, so 0x12 becomes 0x12121212, while
  // a.color keeps the single value.
  EXPECT_EQ(__DOV_dc.intColor, 0x12121212u);
  EXPECT_EQ(__DOV_dc.a.color, 0x12u);
  // Only the low byte of a colour counts at this depth: 0x1FF is cut to 0xFF before it is
  // repeated.
  DOV_setBackColor(0x1FF);
  EXPECT_EQ(__DOV_dc.intBackColor, 0xFFFFFFFFu);
}

// Slots of a 16-bit memory context: what each holds once the whole library is built. Routines
// of the software rasteriser and of the shaded drawing that are not part of this build yet
// (pending) hold DRV_missing until they land, and this table says what they will hold.
TEST_F(Canvas, SlotTableOf16BitContexts) {
  DOVDC* d = open(4, 4);
  struct Expect {
    const char* slot;
    const char* routine;  // final routine; "stub" when the slot stays empty
    bool pending;
  };
  // The routine names serve as documentation and failure text; the loop below compares them only
  // with "stub". The actual addresses are checked by the EXPECT_EQ lines that follow it, so a new
  // row here needs one there too if its target matters.
  const Expect expect[] = {
      {"getWinDC", "PACKED_getWinDC", false},
      {"getDefaultPalette", "DRV_getDefaultPalette", false},
      {"realizePalette", "stub", false},
      {"setColor", "DRV_setColor", false},
      {"getPixel", "PACKED16_getPixel", false},
      {"ditherPixel", "PACKED16_putPixel", false},
      {"getImage", "__EMU__getImage", false},
      {"putImage", "PACKED16_putImage", false},
      {"solid.line", "PACKED16_line", false},
      {"patt.line", "__EMU__fatPenLine", false},
      {"fatSolid.line", "__EMU__fatPenLine", false},
      {"dither.line", "PACKED16_line", false},
      {"dither.scanLine", "PACKED16_scanLine", false},
      {"fatPatt.fillRect", "PACKED16_fillRect", false},
      {"solid.trap", "PACKED16_trap", false},
      {"solid.drawRegion", "__EMU__drawRegion", true},
      {"solid.ellipse", "PACKED16_ellipse", false},
      {"fatSolid.ellipse", "__EMU__fatPenEllipse", false},
      {"solid.fillEllipse", "__EMU__fillEllipse", false},
      {"stippleLine", "PACKED16_stippleLine", false},
      {"drawStrBitmap", "__EMU__drawStrBitmap", false},
      {"drawCharVec", "__EMU__drawCharVec", false},
      {"getArcCoords", "__EMU__getArcCoords", false},
      {"polygon", "__EMU__polygon", false},
      {"translateImage", "PACKED16_translateImage", false},
      {"bitBlt", "__EMU__bitBlt", false},
      {"srcTransBlt", "PACKED16_srcTransBlt", false},
      {"scanLeftWhileColor", "PACKED16_scanLeftWhileColor", false},
      {"cLine", "PACKED16_cLine", false},
      {"rgbLine", "PACKED16_rgbLine", false},
      {"tri", "__EMU__tri", false},
      {"cTrap", "PACKED16_cTrap", false},
      {"zBegin", "__EMU__zBegin", false},
      {"z16.zClear", "__EMU__zClear16", false},
      {"z16.zDitherLine", "PACKED16_zDitherLine16", false},
      {"z24.zLine", "stub", false},
      {"z32.zTrap", "PACKED16_zTrap32", false},
      {"z.zTrap", "stub", false},  // until the context has a z-buffer
  };
  std::map<std::string, bool> stub;
  // The callback has no captures because the walker takes a plain function and a context pointer;
  // the map travels through that pointer.
  DOV_forEachSlot(
      d,
      [](void* ctx, const char* name, bool isStub) {
        (*static_cast<std::map<std::string, bool>*>(ctx))[name] = isStub;
      },
      &stub);
  for (const Expect& e : expect) {
    // A name the walker never reported fails here. Without this check, operator[] would quietly
    // insert false and the slot would pass as filled.
    ASSERT_TRUE(stub.count(e.slot)) << e.slot;
    // A pending slot must not count as a stub: it holds DRV_missing, which is told apart from an
    // intentionally empty slot by DRV_isMissing.
    const bool wantStub = !e.pending && std::string(e.routine) == "stub";
    EXPECT_EQ(stub[e.slot], wantStub) << e.slot << " -> " << e.routine;
  }
  EXPECT_TRUE(DRV_isMissing(d->solid.drawRegion));
  EXPECT_EQ(d->fatSolid.ellipse, __EMU__fatPenEllipse);
  EXPECT_EQ(d->solid.fillEllipse, __EMU__fillEllipse);
  EXPECT_EQ(d->polygon, __EMU__polygon);
  EXPECT_EQ(d->tri, __EMU__tri);
  EXPECT_EQ(d->cLine, PACKED16_cLine);
  EXPECT_EQ(d->rgbLine, PACKED16_rgbLine);
  EXPECT_EQ(d->cTrap, PACKED16_cTrap);
  EXPECT_EQ(d->rgbTrap, PACKED16_rgbTrap);
  EXPECT_EQ(d->cTri, __EMU__cTri);
  EXPECT_EQ(d->rgbQuad, __EMU__rgbQuad);
  EXPECT_EQ(d->zBegin, __EMU__zBegin);
  EXPECT_EQ(d->z16.zClear, __EMU__zClear16);
  EXPECT_EQ(d->z32.zClear, __EMU__zClear32);
  EXPECT_EQ(d->z16.zLine, PACKED16_zLine16);
  EXPECT_EQ(d->z32.czLine, PACKED16_czLine32);
  EXPECT_EQ(d->z16.rgbzLine, PACKED16_rgbzLine16);
  EXPECT_EQ(d->z32.zTrap, PACKED16_zTrap32);
  EXPECT_EQ(d->z16.czTrap, PACKED16_czTrap16);
  EXPECT_EQ(d->z32.rgbzTrap, PACKED16_rgbzTrap32);
  EXPECT_EQ(d->z16.zTri, __EMU__zTri);
  EXPECT_EQ(d->z16.zDitherTri, __EMU__zTri);
  EXPECT_EQ(d->z32.czQuad, __EMU__czQuad);
  EXPECT_EQ(d->z16.zDitherTrap, PACKED16_zDitherTrap16);
  // The z24 group stays empty while z16 and z32 are filled, so a caller cannot take it for granted
  // that each depth group has routines.
  EXPECT_TRUE(DRV_isStub(d->z24.zTrap));
  EXPECT_EQ(d->z16.zDitherLine, PACKED16_zDitherLine16);
  EXPECT_EQ(d->ditherPixel, PACKED16_putPixel);
  EXPECT_EQ(d->putImage, PACKED16_putImage);
  EXPECT_EQ(d->getImage, __EMU__getImage);
  EXPECT_EQ(d->bitBlt, __EMU__bitBlt);
  EXPECT_EQ(d->solid.line, PACKED16_line);
  EXPECT_EQ(d->fatColorPatt.line, __EMU__fatPenLine);
  EXPECT_EQ(d->drawStrBitmap, __EMU__drawStrBitmap);
  EXPECT_EQ(d->drawCharVec, __EMU__drawCharVec);
  EXPECT_EQ(d->fatRopSolid.scanLine, PACKED16_scanLine);
  EXPECT_EQ(d->dither.trap, PACKED16_trap);
  EXPECT_EQ(d->colorPatt.ellipse, PACKED16_ellipse);
  EXPECT_EQ(d->setClipRect, DRV_setClipRect);
  // The current group is the solid one.
  EXPECT_EQ(__DOV_dc.r.line, PACKED16_line);
  EXPECT_EQ(__DOV_dc.r.fillRect, PACKED16_fillRect);
}

TEST_F(Canvas, MemoryDriversOfThisBuildAreRegistered) {
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK8].record, &PACKED8_driver);
  EXPECT_EQ(__DOV_driverTable[DOV_ROW_PACK16].record, &PACKED16_driver);
  EXPECT_EQ(PACKED16_driver.detect, nullptr);
  EXPECT_STREQ(PACKED16_driver.name, "PACK16.DRV");
}

// ---------------------------------------------------------------------------------------------
// Spans, rectangles and write modes.

TEST_P(AnyDepth, SpansAndRectangles) {
  // Spans and rectangles are half open: the right column and the bottom row are not drawn. That
  // makes 3 to 3 empty, while fillRect(1, 1, 6, 3) covers columns 1 to 5 of rows 1 and 2.
  open(8, 3);
  DOV_setColor(1);
  DOV_scanLine(0, 3, 3);
  EXPECT_EQ(show(), "........|........|........");
  // Ends given in reverse are swapped first, so 6 to 2 draws columns 2 to 5, the same as 2 to 6 in
  // the next row.
  DOV_scanLine(0, 6, 2);
  DOV_scanLine(1, 2, 6);
  EXPECT_EQ(show(), "..####..|..####..|........");
  fillAll(0);
  // Odd width at an odd column: exactly its pixels.
  __DOV_dc.r.fillRect(1, 1, 6, 3);
  EXPECT_EQ(show(), "........|.#####..|.#####..");
  fillAll(0);
  // One pair of ends per row from row 0 on, under the same rules as a single span: 5,1 is swapped
  // to columns 1 to 4, 2,2 draws nothing, and 0,8 fills the row.
  int16_t scans[] = {5, 1, 2, 2, 0, 8};
  __DOV_dc.r.drawScanList(0, 3, scans);
  EXPECT_EQ(show(), ".####...|........|########");
}

TEST_P(AnyDepth, WriteModes) {
  struct {
    int mode;
    // Results of combining colour 0x0F0F with the background 0xFF00: mode 0 replaces, 1 is AND
    // (0x0F00), 2 is OR (0xFF0F), 3 is XOR (0xF00F). Mode 7 has to give the same as mode 1.
    uint16_t expect;
  } cases[] = {{0, 0x0F0F}, {1, 0x0F00}, {2, 0xFF0F}, {3, 0xF00F}, {7, 0x0F00}};
  open(8, 2);
  for (auto& c : cases) {
    fillAll(0xFF00);
    DOV_setColor(0x0F0F);
    DOV_setWriteMode(c.mode);
    // Span, rectangle, pixel and line each get columns of their own, because a pixel drawn twice
    // would combine twice and, with XOR, return to the background.
    DOV_scanLine(0, 1, 4);            // span
    __DOV_dc.r.fillRect(4, 0, 6, 1);  // rectangle through the current group
    __DOV_dc.putPixel(7, 0);          // pixel
    fix32_t y = fx(1);
    // Unlike a span, a line includes its end point: 0 to 3 colours four pixels, and column 4 must
    // keep the background.
    __DOV_dc.r.line(fx(0), y, fx(3), y);  // line
    EXPECT_EQ(px(0, 0), 0xFF00) << c.mode;
    for (int x : {1, 3, 4, 5, 7}) EXPECT_EQ(px(x, 0), c.expect) << c.mode << " x " << x;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(px(x, 1), c.expect) << c.mode << " line x " << x;
    EXPECT_EQ(px(4, 1), 0xFF00) << c.mode;
  }
}

TEST_P(AnyDepth, BitmapPatterns) {
  open(10, 2);
  pattern_t pat{{0xC1, 0x80, 0, 0, 0, 0, 0, 0}};  // row 0: ##.....#
  DOV_setPenBitmapPattern(&pat);
  DOV_setColor(1);
  DOV_setBackColor(2);
  DOV_setPenStyle(DOV_BITMAP_PATTERN_TRANSPARENT);
  fillAll(3);
  // The pattern is anchored to the surface, not to the start of the span: the bit is chosen by
  // column modulo 8. Starting at column 1, 0xC1 sets columns 1, 7, 8 and 9, and in transparent
  // style the clear bits leave the 3 beneath untouched.
  DOV_scanLine(0, 1, 10);
  DOV_scanLine(1, 7, 10);
  EXPECT_EQ(show({{1, '#'}, {2, 'b'}, {3, '-'}}), "-#-----###|--------#-");
  // In opaque style the clear bits are painted too, in the background colour, so columns 2 to 6
  // turn from 3 into 2.
  DOV_setPenStyle(DOV_BITMAP_PATTERN_OPAQUE);
  DOV_scanLine(0, 0, 10);
  EXPECT_EQ(show({{1, '#'}, {2, 'b'}, {3, '-'}}), "##bbbbb###|--------#-");
  // Patterns combine with the write mode.
  DOV_setWriteMode(DOV_XOR_MODE);
  DOV_scanLine(1, 0, 2);
  // Both kinds of bit are combined: column 0 has a set bit and gives 3 ^ 1, column 1 a clear bit
  // and gives 3 ^ 2, so the background colour takes part in XOR as well.
  EXPECT_EQ(px(0, 1), 3 ^ 1);
  EXPECT_EQ(px(1, 1), 3 ^ 2);
}

// The trapezoid routine takes its input from the tr block of the context and advances it in place,
// so that stacked pieces can be drawn by setting only a new count, or new slopes, between calls.
TEST_P(AnyDepth, TrapezoidConsumesItsBlock) {
  open(8, 4);
  DOV_setColor(1);
  DOV_setWriteMode(DOV_XOR_MODE);  // trapezoids always replace
  trap_t& t = __DOV_dc.tr;
  t.y = 0;
  t.count = 2;
  t.x1 = fx(1);
  t.x2 = fx(3);
  t.slope1 = fx(-0.5);
  t.slope2 = fx(1.5);
  __DOV_dc.r.trap();
  // Two rows move y from 0 to 2, x1 from 1 by -0.5 twice to 0, and x2 from 3 by 1.5 twice to 6.
  // The next call draws row 2 from these values, giving columns 0 to 5.
  EXPECT_EQ(t.y, 2);
  EXPECT_EQ(t.x1, fx(0));
  EXPECT_EQ(t.x2, fx(6));
  t.count = 1;
  __DOV_dc.r.trap();  // continues the same edges
  // A count of zero must draw nothing, so row 3 stays empty.
  t.count = 0;
  __DOV_dc.r.trap();
  // Edges round half up: 0.5 and 4.5 give the span 1 to 5.
  EXPECT_EQ(show(), ".##.....|.####...|######..|........");
}

// ---------------------------------------------------------------------------------------------
// Lines.

TEST_P(AnyDepth, Lines) {
  open(8, 5);
  DOV_setColor(1);
  struct L {
    double x1, y1, x2, y2;
    const char* expect;
  };
  // Both ends are drawn, and a line may run in any direction. For the fractional case the slope is
  // 1/3 and the true height at column 1 is 0.4 + 0.6 / 3 = 0.6, which rounds to row 1. Starting
  // the error term from the rounded point 0,0 would give 0.33 there and draw the first step too
  // late.
  const L lines[] = {
      {0, 0, 3, 1, "##......|..##....|........|........|........"},
      {0, 0, 7, 0, "########|........|........|........|........"},
      {0, 4, 3, 0, "...#....|..#.....|.#......|.#......|#......."},
      {1, 0, 3, 4, ".#......|.#......|..#.....|..#.....|...#...."},
      // Vertical from y 3.6 up to 0.2: rows 0 to 4 of column 2.
      {2, 3.6, 2, 0.2, "..#.....|..#.....|..#.....|..#.....|..#....."},
      // Fractional start: the start correction moves the first step.
      {0.4, 0.4, 6.4, 2.4, "#.......|.###....|....###.|........|........"},
      // Ties stay on the row.
      {0, 0, 4, 2, "##......|..##....|....#...|........|........"},
  };
  for (const L& l : lines) {
    fillAll(0);
    __DOV_dc.r.line(fx(l.x1), fx(l.y1), fx(l.x2), fx(l.y2));
    EXPECT_EQ(show(), l.expect) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
  }
}

// Replace mode and the other modes settle exact halves differently. From 0,0 to 2,1 the height at
// column 1 is 0.5: replace keeps it in row 0, XOR moves it to row 1. Sending both through one
// routine would change pixels in one of them.
TEST_P(AnyDepth, LineTiesStayInReplaceAndStepInOtherModes) {
  open(4, 2);
  DOV_setColor(1);
  __DOV_dc.r.line(fx(0), fx(0), fx(2), fx(1));
  EXPECT_EQ(show(), "##..|..#.");
  fillAll(0);
  DOV_setWriteMode(DOV_XOR_MODE);
  __DOV_dc.r.line(fx(0), fx(0), fx(2), fx(1));
  EXPECT_EQ(show(), "#...|.##.");
}

TEST_P(AnyDepth, VerticalLineRoundsBothEnds) {
  open(2, 14);
  DOV_setColor(1);
  // Drawn from the bottom up with each end rounded to the nearest row: 10.6 becomes 11 and 2.2
  // becomes 2, both included, so ten rows are set.
  __DOV_dc.r.line(fx(1), fx(10.6), fx(1), fx(2.2));
  for (int y = 0; y < 14; ++y) EXPECT_EQ(px(1, y), (y >= 2 && y <= 11) ? 1 : 0) << y;
}

// Pattern bits are used from the lowest up, one per pixel, and the pattern is loaded again as soon
// as the bits left are all 0. For 0x5555 the last set bit is bit 14, so pixel 15 starts over at
// bit 0 and the period is 15 rather than 16. An all-zero pattern draws nothing.
TEST_P(AnyDepth, StippleLines) {
  open(20, 2);
  DOV_setColor(1);
  struct {
    uint32_t stipple, count;
    const char* expect;
  } cases[] = {
      {0x00FF, 0, "####################"},
      {0xFFFF, 0, "####################"},
      // The top bit of 0x5555 is 0: the pattern reloads one pixel early.
      {0x5555, 0, "#.#.#.#.#.#.#.##.#.#"},
      {0x5555, 1, ".#.#.#.#.#.#.##.#.#."},
      {0x000F, 0, "####################"},  // reloaded once the remaining bits are 0
      {0x0000, 0, "...................."},
  };
  for (auto& c : cases) {
    fillAll(0);
    DOV_setLineStipple(c.stipple);
    // The count is the starting phase: with 1, the first pixel takes bit 1 of the pattern.
    DOV_setLineStippleCount(c.count);
    DOV_setWriteMode(DOV_XOR_MODE);  // stipple lines store in replace mode regardless
    __DOV_dc.stippleLine(fx(0), fx(0), fx(19), fx(0));
    EXPECT_EQ(show().substr(0, 20), c.expect) << std::hex << c.stipple;
    // The count advances by the 20 pixels of the line, gaps included, so a following line would
    // carry on the pattern where this one ended.
    EXPECT_EQ(DOV_getLineStippleCount(), c.count + 20);
  }
}

// ---------------------------------------------------------------------------------------------
// Monochrome images, glyphs and the mouse image.

const uint8_t kGlyphF[8] = {0xFE, 0x80, 0x80, 0xF8, 0x80, 0x80, 0x80, 0x00};  // an "F"

// Rotation 2 is the upright glyph and is drawn from its own bits. 0 is upside down, 1 is a quarter
// turn to the left and 3 a quarter turn to the right.
TEST_P(AnyDepth, GlyphInFourRotations) {
  open(8, 8);
  DOV_setColor(1);
  struct {
    int rotation;
    const char* expect;
  } cases[] = {
      {2, "#######.|#.......|#.......|#####...|#.......|#.......|#.......|........"},
      {0, "........|.......#|.......#|.......#|...#####|.......#|.......#|.#######"},
      {1, "........|#.......|#.......|#..#....|#..#....|#..#....|#..#....|#######."},
      {3, ".#######|....#..#|....#..#|....#..#|....#..#|.......#|.......#|........"},
  };
  for (auto& c : cases) {
    fillAll(0);
    uint8_t out[8];
    // Width in bytes and height go in by pointer, since a quarter turn can exchange the
    // dimensions; the drawing call below must use the values that come back.
    int bw = 1, h = 8;
    const uint8_t* img = kGlyphF;
    if (c.rotation != 2) {
      DOV_rotateGlyph(out, kGlyphF, &bw, &h, c.rotation);
      img = out;
    }
    __DOV_dc.putMonoImage(&__DOV_dc, 0, 0, bw, h, img);
    EXPECT_EQ(show(), c.expect) << c.rotation;
  }
}

TEST_P(AnyDepth, MonoImageClipping) {
  open(12, 3);
  DOV_setColor(1);
  const uint8_t img[] = {0xFF, 0xFF, 0x81, 0x81};  // 16 wide, 2 rows
  // The clip is half open like a span: columns 2 to 9 may be drawn.
  DOV_setClipRect(2, 0, 10, 3);
  // Half outside on the left.
  __DOV_dc.putMonoImage(&__DOV_dc, -4, 0, 2, 2, img);
  EXPECT_EQ(show(), "..########..|...##.......|............");
  fillAll(0);
  __DOV_dc.putMonoImage(&__DOV_dc, 4, 1, 2, 2, img);
  EXPECT_EQ(show(), "............|....######..|....#.......");
  fillAll(0);
  // Boundary cases: column 10 is the first one past the clip, and an image 16 wide at -16 ends at
  // column -1. Neither may leave a pixel.
  __DOV_dc.putMonoImage(&__DOV_dc, 10, 0, 2, 2, img);  // wholly outside
  __DOV_dc.putMonoImage(&__DOV_dc, -16, 0, 2, 2, img);
  EXPECT_EQ(show(), "............|............|............");
  // Inside in XOR mode goes through the clipped path and combines.
  fillAll(1);
  DOV_setWriteMode(DOV_XOR_MODE);
  // Bits 0 and 2 fall on columns 2 and 4, where 1 ^ 1 gives 0.
  const uint8_t one[] = {0xA0};
  __DOV_dc.putMonoImage(&__DOV_dc, 2, 1, 1, 1, one);
  EXPECT_EQ(show(), "############|##.#.#######|############");
}

TEST_P(AnyDepth, MonoImageClippedFromATallImageReadsTheRightRows) {
  open(40, 4);
  DOV_setColor(1);
  // 300 rows of 40 bytes; row r has its first byte = r & 0xFF.
  std::vector<uint8_t> img(300 * 40, 0);
  // Only row 290 starts with 0xF0; the others start with 0x0F and would show as "....####". With
  // the image at -288, surface row 2 needs byte offset 290 * 40 = 11600. A row number cut to 8
  // bits would become 34 and pick the wrong picture.
  for (int r = 0; r < 300; ++r) img[r * 40] = static_cast<uint8_t>(r == 290 ? 0xF0 : 0x0F);
  DOV_setClipRect(0, 2, 40, 3);
  __DOV_dc.putMonoImage(&__DOV_dc, 0, -288, 40, 300, img.data());
  // Row 2 of the surface is image row 290.
  EXPECT_EQ(show().substr(0, 40 * 2 + 2 + 8),
            std::string(40, '.') + "|" + std::string(40, '.') + "|####....");
}

TEST_P(AnyDepth, MouseImage) {
  open(4, 2);
  fillAll(6);
  DOV_setClipRect(3, 1, 4, 2);  // ignored: the mouse image draws on the whole surface
  const uint8_t andMask[] = {0xC0, 0x40};
  const uint8_t xorMask[] = {0x60, 0x00};
  // A set bit in the AND mask clears the pixel to 0, then a set bit in the XOR mask combines it
  // with colour 3. In row 0, column 0 is cleared to 0, column 1 is cleared and becomes 3, column 2
  // is 6 ^ 3 = 5, and column 3 keeps 6.
  __DOV_dc.putMouseImage(&__DOV_dc, 0, 0, 1, 2, andMask, xorMask, 3);
  EXPECT_EQ(show({{6, '-'}, {3, 'x'}, {5, 'y'}}), ".xy-|-.--");
  EXPECT_EQ(px(2, 0), 6 ^ 3);
  // Write mode and clip rectangle must be the caller's again afterwards, even though the image was
  // drawn outside that clip.
  EXPECT_EQ(__DOV_dc.a.writeMode, 0);
  EXPECT_EQ(__DOV_dc.clipRectDev.left, 3);
}

// ---------------------------------------------------------------------------------------------
// Images, divots and colour keys.

TEST_F(Canvas, PutImageAlignment) {
  open(8, 2);
  uint16_t src[2][6] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  for (uint32_t access : {DOV_ACCESS_SYSTEM_MEMORY, DOV_ACCESS_VIDEO_MEMORY}) {
    // The access type sits in the low two bits of flags. Swapping it on the same surface lets both
    // settings be checked against the same expected pixels.
    __DOV_dc.flags = (__DOV_dc.flags & ~3u) | access;
    for (int dstLeft : {0, 1, 3}) {
      fillAll(0);
      // The source starts at column 1, so destination 0 has the opposite odd/even alignment, while
      // 1 and 3 share it. Source columns 1 to 3 are copied, values 2 to 4 in the first row, and
      // the neighbours on both sides must stay 0.
      __DOV_dc.putImage(&__DOV_dc, 1, 0, 4, 2, dstLeft, 0, 0, src, 12);
      for (int x = 0; x < 8; ++x) {
        const bool in = x >= dstLeft && x < dstLeft + 3;
        EXPECT_EQ(px(x, 0), in ? 2 + (x - dstLeft) : 0) << dstLeft << " " << x;
        EXPECT_EQ(px(x, 1), in ? 8 + (x - dstLeft) : 0) << dstLeft << " " << x;
      }
    }
  }
}

TEST_F(Canvas, ScanLinesCombine) {
  open(6, 1);
  fillAll(0x00F0);
  uint16_t buf[3] = {0x0F00, 0x0F00, 0x0F00};
  // The last argument is the write mode of this one call. Against the background 0x00F0, XOR gives
  // 0x0FF0, replace gives 0x0F00 and AND gives 0.
  __DOV_dc.putScanLine(&__DOV_dc, 0, 1, 3, buf, 0, 3);
  __DOV_dc.putScanLine(&__DOV_dc, 0, 3, 4, buf, 0, 0);
  __DOV_dc.putScanLine(&__DOV_dc, 0, 4, 5, buf, 0, 1);
  EXPECT_EQ(px(1, 0), 0x0FF0);
  EXPECT_EQ(px(3, 0), 0x0F00);
  EXPECT_EQ(px(4, 0), 0x0000);
  uint16_t out[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  // Reading combines as well, with the buffer as destination: mode 2 ORs into 0xFFFF and leaves it
  // unchanged, while mode 0 below overwrites it with the pixels.
  __DOV_dc.getScanLine(&__DOV_dc, 0, 0, 2, out, 0, 2);
  EXPECT_EQ(out[0], 0xFFFF);
  __DOV_dc.getScanLine(&__DOV_dc, 0, 0, 3, out, 0, 0);
  EXPECT_EQ(out[1], 0x0FF0);
  EXPECT_EQ(out[2], 0x0FF0);
}

// A saved block is widened to whole pairs of pixels: left goes down to an even column and the
// exclusive right goes up to one. 3 to 8 becomes columns 2 to 7, and 3 to 9 becomes 2 to 9.
TEST_F(Canvas, DivotsWidenToEvenColumnsAndRestore) {
  open(12, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 12; ++x)
      __DOV_dc.setColor(static_cast<color_t>(y * 16 + x + 1)), __DOV_dc.putPixel(x, y);
  struct {
    int left, right, firstCol, lastCol;
  } cases[] = {{3, 8, 2, 7}, {3, 9, 2, 9}, {2, 4, 2, 3}};
  for (auto& c : cases) {
    const int32_t size = __DOV_dc.divotSize(&__DOV_dc, c.left, 1, c.right, 3);
    // Two rows of 2-byte pixels plus 18 bytes. For 3 to 8 this is 2 * 6 * 2 + 18 = 42.
    EXPECT_EQ(size, 2 * (c.lastCol - c.firstCol + 1) * 2 + 18);
    std::vector<uint8_t> divot(static_cast<size_t>(size));
    __DOV_dc.getDivot(&__DOV_dc, c.left, 1, c.right, 3, divot.data());
    uint16_t bw;
    // The block begins with its row width in bytes, counted after widening: 12 for 3 to 8.
    std::memcpy(&bw, divot.data(), 2);
    EXPECT_EQ(bw, (c.lastCol - c.firstCol + 1) * 2);
    const std::string before = show();
    DOV_setColor(0);
    __DOV_dc.r.fillRect(0, 0, 12, 3);
    __DOV_dc.putDivot(&__DOV_dc, divot.data());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool in = y >= 1 && x >= c.firstCol && x <= c.lastCol;
        EXPECT_EQ(px(x, y), in ? y * 16 + x + 1 : 0) << c.left << " " << x << "," << y;
      }
    // The surface was blanked for the restore, so it is painted again before the next case saves
    // from it.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 12; ++x)
        __DOV_dc.setColor(static_cast<color_t>(y * 16 + x + 1)), __DOV_dc.putPixel(x, y);
    (void)before;
  }
}

TEST_F(Canvas, DivotThatDoesNotFitIsIgnored) {
  open(4, 2);
  // Layout of the block: row width in bytes at 0, row count at 2, surface offset at 4, pixels from
  // 8 on. The surface holds only 2 rows of 8 bytes, so offset 1000 lies far beyond it and the call
  // has to leave the surface as it was.
  uint8_t divot[8 + 8] = {};
  const uint16_t bw = 8, rows = 1;
  const uint32_t offset = 1000;
  std::memcpy(divot, &bw, 2);
  std::memcpy(divot + 2, &rows, 2);
  std::memcpy(divot + 4, &offset, 4);
  __DOV_dc.putDivot(&__DOV_dc, divot);
  EXPECT_EQ(show(), "....|....");
}

TEST_F(Canvas, ColourKeyedCopies) {
  open(10, 1);
  DOVDC* src = DOV_createMemoryDC(10, 1, 16, &__DOV_pixelFormats[DOV_pf565]);
  auto* s = static_cast<uint16_t*>(src->surface);
  const uint16_t values[10] = {0, 5, 0, 7, 7, 0, 9, 0, 1, 0};
  std::memcpy(s, values, sizeof values);
  struct {
    bool source;
    color_t key;
    const char* expect;
  } cases[] = {
      {true, 0, "-5-77-9-1-"},  {true, 7, "050--09010"},        {true, 0x10000, "0507709010"},
      {false, 2, "0507709010"}, {false, 0x10002, "0507709010"}, {false, 3, "2222222222"},
  };
  for (auto& c : cases) {
    fillAll(2);
    if (c.source)
      __DOV_dc.srcTransBlt(&__DOV_dc, src, 0, 0, 10, 1, 0, 0, 0, c.key);
    else
      __DOV_dc.dstTransBlt(&__DOV_dc, src, 0, 0, 10, 1, 0, 0, 0, c.key);
    std::string got;
    for (int x = 0; x < 10; ++x) got += px(x, 0) == 2 ? '-' : static_cast<char>('0' + px(x, 0));
    if (!c.source) {
      std::string alt;
      for (int x = 0; x < 10; ++x) alt += px(x, 0) == 2 ? '2' : static_cast<char>('0' + px(x, 0));
      got = alt;
    }
    EXPECT_EQ(got, c.expect) << c.source << " " << c.key;
  }
  // Row forms compare the low 16 bits.
  fillAll(2);
  // Columns 2 to 6 receive 0, 7, 7, 0, 9, and the sevens are skipped, so column 3 keeps 2. The
  // destination-keyed call after it writes only where a 2 is left, which includes column 1 but not
  // column 2.
  __DOV_dc.putSrcTransparent(&__DOV_dc, 0, 2, 7, values + 2, 0x10007);
  EXPECT_EQ(px(3, 0), 2);
  EXPECT_EQ(px(2, 0), 0);
  __DOV_dc.putDstTransparent(&__DOV_dc, 0, 0, 10, values, 2);
  EXPECT_EQ(px(1, 0), 5);
  EXPECT_EQ(px(2, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Stretching and 24-bit sources.

TEST_P(AnyDepth, StretchRepeatTables) {
  open(8, 4);
  DOVDC* src = DOV_createMemoryDC(4, 2, bits, &__DOV_pixelFormats[format]);
  DOVDC* canvas = dc;
  // The fixture's pointer is turned to the source for a moment so that setPx fills it, then set
  // back so that show() reads the canvas again.
  dc = src;
  for (int i = 0; i < 4; ++i) {
    setPx(i, 0, static_cast<uint32_t>(1 + i));
    setPx(i, 1, static_cast<uint32_t>(5 + i));
  }
  dc = canvas;
  const auto* s = static_cast<const uint8_t*>(src->surface);
  __DOV_dc.stretchBlt(&__DOV_dc, src, 0, 0, 4, 2, 0, 0, fx(1.5), fx(1.5), nullptr, 1);
  // The horizontal repeat counts are left in the scratch buffer. At 1.5 the column edges 1.5, 3,
  // 4.5 and 6 round to 2, 3, 5 and 6, and their differences are 2, 1, 2, 1. Rows follow the same
  // rule: two of the first, one of the second.
  const auto* rep = reinterpret_cast<const uint32_t*>(__DOV_buf);
  EXPECT_EQ(std::vector<uint32_t>(rep, rep + 4), (std::vector<uint32_t>{2, 1, 2, 1}));
  std::map<uint32_t, char> n{{1, 'a'}, {2, 'b'}, {3, 'c'}, {4, 'd'},
                             {5, 'e'}, {6, 'f'}, {7, 'g'}, {8, 'h'}};
  EXPECT_EQ(show(n), "aabccd..|aabccd..|eefggh..|........");
  fillAll(0);
  __DOV_dc.stretchBlt(&__DOV_dc, src, 0, 0, 4, 2, 0, 0, fx(2), fx(2), nullptr, 1);
  EXPECT_EQ(show(n), "aabbccdd|aabbccdd|eeffgghh|eeffgghh");
  fillAll(0);
  __DOV_dc.stretchBlt2x2(&__DOV_dc, src, 1, 0, 3, 2, 1, 0, nullptr, 1);
  EXPECT_EQ(show(n), ".bbcc...|.bbcc...|.ffgg...|.ffgg...");
  fillAll(0);
  __DOV_dc.stretchBlt1x2(&__DOV_dc, src, 0, 0, 4, 2, 2, 0, nullptr, 1);
  EXPECT_EQ(show(n), "..abcd..|..abcd..|..efgh..|..efgh..");
  fillAll(0);
  // Here the caller supplies the repeat counts: the first pixel 0 times, then 3, 1 and 2. A count
  // of 0 drops the pixel. The temporary vector lives until the call has returned, so its pointer
  // is valid throughout.
  __DOV_dc.stretchScanLine(&__DOV_dc, 3, 0, 4, s, std::vector<uint32_t>{0, 3, 1, 2}.data());
  // A shown row takes 8 characters and a separator, so row 3 starts at 3 * 9 = 27.
  EXPECT_EQ(show(n).substr(27), "bbbcdd..");
}

TEST_F(Canvas, WideStretchGrowsTheScratchBufferInsteadOfStopping) {
  const int w = 4000;  // a repeat table of 16,000 bytes: past the default scratch size
  open(w, 2);
  DOVDC* src = DOV_createMemoryDC(w, 1, 16, &__DOV_pixelFormats[DOV_pf565]);
  auto* s = static_cast<uint16_t*>(src->surface);
  for (int i = 0; i < w; ++i) s[i] = static_cast<uint16_t>(i);
  const int32_t before = __DOV_bufSize;
  __DOV_dc.stretchBlt(&__DOV_dc, src, 0, 0, w, 1, 0, 0, fx(1), fx(2), nullptr, 1);
  // The table needs one 4-byte count per source column, 4000 * 4 = 16,000 bytes. The columns
  // checked below lie at both ends and well inside, so a table cut short would show.
  EXPECT_GE(__DOV_bufSize, w * 4);
  EXPECT_GT(__DOV_bufSize, before);
  const auto* d = static_cast<const uint16_t*>(__DOV_dc.surface);
  const int pitch = __DOV_dc.mi.bytesPerLine / 2;
  for (int i : {0, 1, 2999, 3999}) {
    EXPECT_EQ(d[i], i);
    EXPECT_EQ(d[pitch + i], i);
  }
  DOV_destroyDC(src);
}

// A 15-bit source at a zoom that is neither 1 nor 2 goes through the software rasteriser: each
// pixel is widened to 565 (red and blue keep their five bits) and repeated as the rounded
// 1.5 zoom says (two, one, two, one columns; two rows, then one).
TEST_F(Canvas, OtherDepthsGoToTheSoftwareRasteriser) {
  open(8, 4);
  DOVDC* src15 = DOV_createMemoryDC(4, 2, 15, &__DOV_pixelFormats[DOV_pf555]);
  auto* s = static_cast<uint16_t*>(src15->surface);
  const int pitch = src15->mi.bytesPerLine / 2;
  // Red moves up one bit on the way to 565: 0x0400 is red 1 and becomes 0x0800, 0x2000 is red 8
  // and becomes 0x4000. Blue values such as 0x001F stay as they are.
  const uint16_t row0[] = {0x7C00, 0x001F, 0x0400, 0x0001};
  const uint16_t row1[] = {0x0C00, 0x0002, 0x2000, 0x0003};
  for (int i = 0; i < 4; ++i) {
    s[i] = row0[i];
    s[pitch + i] = row1[i];
  }
  __DOV_dc.stretchBlt(&__DOV_dc, src15, 0, 0, 4, 2, 0, 0, fx(1.5), fx(1.5), nullptr, 1);
  EXPECT_EQ(show({{0xF800, 'a'},
                  {0x001F, 'b'},
                  {0x0800, 'c'},
                  {0x0001, 'd'},
                  {0x1800, 'e'},
                  {0x0002, 'f'},
                  {0x4000, 'g'},
                  {0x0003, 'h'}}),
            "aabccd..|aabccd..|eefggh..|........");
  DOV_destroyDC(src15);
}

// A 24-bit source surface as a context of its own (blue, green, red bytes).
DOVDC bgrSource(std::vector<uint8_t>& bytes, int w, int h) {
  DOVDC s{};
  s.surface = bytes.data();
  s.mi.bitsPerPixel = 24;
  s.mi.bytesPerLine = ((w * 3) + 3) & ~3;
  s.mi.xRes = w - 1;
  s.mi.yRes = h - 1;
  s.pf = __DOV_pixelFormats[DOV_pfRGB24];
  return s;
}

// Channels are narrowed by dropping low bits, without rounding. 8, 4, 8 gives 0x0821 in 565, where
// green 4 >> 2 is 1, but 0x0401 in 555, where green 4 >> 3 is 0. 7, 3, 7 lies below the smallest
// step and becomes 0.
TEST_F(Canvas, TwentyFourBitConversion) {
  struct {
    uint8_t r, g, b;
    uint16_t to565, to555;
  } cases[] = {
      {255, 255, 255, 0xFFFF, 0x7FFF}, {255, 0, 0, 0xF800, 0x7C00}, {0, 255, 0, 0x07E0, 0x03E0},
      {0, 0, 255, 0x001F, 0x001F},     {8, 4, 8, 0x0821, 0x0401},   {7, 3, 7, 0x0000, 0x0000},
  };
  for (int bpp : {16, 15}) {
    open(6, 2, bpp);
    std::vector<uint8_t> bytes(20 * 2, 0);
    for (int i = 0; i < 6; ++i) {
      bytes[i * 3] = cases[i].b;
      bytes[i * 3 + 1] = cases[i].g;
      bytes[i * 3 + 2] = cases[i].r;
    }
    DOVDC src = bgrSource(bytes, 6, 1);
    // Three routes must agree on the conversion: the direct copy to row 1 here, the doubling,
    // which is checked on one diagonal of each 2 x 2 block, and the general stretch, which is
    // checked in its repeated row.
    __DOV_dc.translateImage(&__DOV_dc, 0, 0, 6, 1, 0, 1, 0, bytes.data(), src.mi.bytesPerLine, 24,
                            nullptr, &src.pf);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(px(i, 1), bpp == 16 ? cases[i].to565 : cases[i].to555) << bpp << " " << i;
    fillAll(0);
    __DOV_dc.stretchBlt2x2(&__DOV_dc, &src, 0, 0, 3, 1, 0, 0, nullptr, 1);
    for (int i = 0; i < 3; ++i) {
      const uint16_t want = bpp == 16 ? cases[i].to565 : cases[i].to555;
      EXPECT_EQ(px(2 * i, 0), want);
      EXPECT_EQ(px(2 * i + 1, 1), want);
    }
    fillAll(0);
    __DOV_dc.stretchBlt(&__DOV_dc, &src, 0, 0, 6, 1, 0, 0, fx(1), fx(2), nullptr, 1);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(px(i, 1), bpp == 16 ? cases[i].to565 : cases[i].to555) << bpp << " " << i;
    // The context stops being current before it is destroyed, so the next depth starts with none
    // current.
    DOV_makeCurrentDC(nullptr);
    DOV_destroyDC(dc);
  }
}

TEST_F(Canvas, ColourScans) {
  open(6, 1);
  const uint16_t row[6] = {1, 2, 2, 3, 2, 2};
  std::memcpy(__DOV_dc.surface, row, sizeof row);
  // The scans return a column. To the left, a miss gives -1; to the right, it gives the number of
  // pixels that fit in the pitch, 12 / 2 = 6. The "while" forms return the first column that
  // differs: from 2 leftwards over the twos, that is column 0.
  EXPECT_EQ(__DOV_dc.scanLeftForColor(5, 0, 3), 3);
  EXPECT_EQ(__DOV_dc.scanLeftForColor(2, 0, 3), -1);
  EXPECT_EQ(__DOV_dc.scanLeftWhileColor(2, 0, 2), 0);
  // Only the low 16 bits of the colour are compared, so 0x10002 searches for 2.
  EXPECT_EQ(__DOV_dc.scanLeftWhileColor(2, 0, 0x10002), 0);
  EXPECT_EQ(__DOV_dc.scanRightForColor(0, 0, 3), 3);
  EXPECT_EQ(__DOV_dc.scanRightForColor(4, 0, 3), 6);  // pitch 12: capacity 6 pixels
  EXPECT_EQ(__DOV_dc.scanRightWhileColor(1, 0, 2), 3);
  // A start outside the row gives the same result as a miss, 6 on the right and -1 on the left.
  EXPECT_EQ(__DOV_dc.scanRightForColor(20, 0, 3), 6);
  EXPECT_EQ(__DOV_dc.scanLeftForColor(-1, 0, 1), -1);
}

TEST_P(AnyDepth, EllipseOutline) {
  open(9, 7);
  DOV_setColor(1);
  // The box is given as an inclusive width and height, so 8 and 6 span 9 columns and 7 rows.
  __DOV_dc.r.ellipse(0, 0, 8, 6, 0);  // bounding box 9 x 7
  EXPECT_EQ(show(), "..#####..|.#.....#.|#.......#|#.......#|#.......#|.#.....#.|..#####..");
  fillAll(0);
  __DOV_dc.r.ellipse(0, 0, 5, 2, 0);  // odd A: two middle points one pixel apart
  EXPECT_EQ(show().substr(0, 29), ".####....|#....#...|.####....");
  fillAll(0);
  // Clipping to columns 0 to 3 must cut the outline, not reshape it: each row equals the first
  // four columns of the full picture.
  DOV_setClipRect(0, 0, 4, 7);
  __DOV_dc.r.ellipse(0, 0, 8, 6, 1);
  EXPECT_EQ(show(), "..##.....|.#.......|#........|#........|#........|.#.......|..##.....");
}

TEST_F(Canvas, CopyImageInBandsThroughTheScratchBuffer) {
  open(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      static_cast<uint16_t*>(__DOV_dc.surface)[y * 6 + x] = static_cast<uint16_t>(10 * y + x);
  DOV_exit();
  // The scratch size is changed between shutdown and initialisation, and the drivers are
  // registered again before a surface is opened.
  DOV_setBufSize(16 + 8);  // one 4-byte row per band
  ASSERT_TRUE(DOV_initCommon_(""));
  DOV_registerAllMemDrivers();
  open(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      static_cast<uint16_t*>(__DOV_dc.surface)[y * 6 + x] = static_cast<uint16_t>(10 * y + x);
  // Reads row by row through the context's own getScanLine, placing pixel data at 2 bytes per
  // column in the destination. The write mode argument is ignored and the rows are fetched in
  // replace mode.
  auto getImage = [](DOVDC* d, int l, int t, int r, int b, int dl, int dt, int, void* dst,
                     int dbpl) {
    for (int y = t; y < b; ++y)
      d->getScanLine(d, y, l, r, static_cast<uint8_t*>(dst) + (dt + y - t) * dbpl + dl * 2, 0, 0);
  };
  // Overlapping copy one row down: bands run from the bottom.
  DRV_copyImage(&__DOV_dc, 1, 0, 3, 3, 1, 1, 0, 4, getImage, PACKED16_putImage);
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 3; ++x) EXPECT_EQ(px(x, y), 10 * (y - 1) + x) << x << "," << y;
  // Column 0 lies outside the copied columns 1 and 2 and must keep its old value.
  EXPECT_EQ(px(0, 3), 30);
}

}  // namespace

namespace {
// Without this instantiation none of the TEST_P bodies would run; a depth added to kDepths is
// picked up by all of them at once.
INSTANTIATE_TEST_SUITE_P(Depths, AnyDepth, ::testing::ValuesIn(dovtest::kDepths),
                         dovtest::depthName);
}  // namespace
