// Lines, pixels, line clipping, fat pens and clipped spans; the software rasteriser's lines,
// stipples, shaded lines, pattern spans and colour scans.
#include <array>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "dov/emulate/lines.h"
#include "dov/line.h"
#include "tests/dov/plain_driver.h"

namespace {

using dovtest::PlainLib;
using dovtest::plainLog;
using dovtest::plainRead;
using Pixels = std::vector<std::pair<int, int>>;

// Converts to 16.16 fixed point, so 1.5 becomes 98304. The cast drops what is left below 1/65536:
// 0.4 becomes 26214, not 26214.4.
constexpr fix32_t F(double v) { return static_cast<fix32_t>(v * 65536.0); }

// The line engine gets a bare function to call for each pixel, which can carry no state of its
// own, so the pixels gather in this one shared list. Whoever runs the engine with plot must clear
// it first.
Pixels& plotted() {
  static Pixels p;
  return p;
}
void plot(int x, int y) { plotted().emplace_back(x, y); }

// Clears the shared list and returns a copy, so a result stays valid when the next line is
// plotted.
Pixels engine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  plotted().clear();
  DOV_lineEngine(x1, y1, x2, y2, plot);
  return plotted();
}

// The lists are compared in order, so they fix the drawing direction as well as the pixels. From
// (0, 0) to (3, 1) the true y is 0.33 at x 1 and 0.67 at x 2, which rounds to rows 0 and 1. A
// vertical line has no left end and keeps the order given, here from y 3 up to y 0. Halves round
// upwards: -0.5 starts at pixel 0 and 1.5 ends at pixel 2.
TEST(LineEngine, PixelsOfFixedPointLines) {
  struct Case {
    fix32_t x1, y1, x2, y2;
    Pixels want;
  } cases[] = {
      {F(0), F(0), F(3), F(1), {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      // Drawn from the left end whichever end comes first.
      {F(3), F(1), F(0), F(0), {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {F(0), F(0), F(1), F(3), {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {F(2), F(3), F(2), F(0), {{2, 3}, {2, 2}, {2, 1}, {2, 0}}},
      {F(0), F(2), F(2), F(0), {{0, 2}, {1, 1}, {2, 0}}},
      {F(5), F(5), F(5), F(5), {{5, 5}}},
      // Sub-pixel end points: the start pixel rounds and the error term follows the true line.
      {F(0.4), F(0), F(3.4), F(1.4), {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {F(-0.5), F(0), F(1.5), F(0), {{0, 0}, {1, 0}, {2, 0}}},
  };
  // The message prints the raw fixed-point values, so an x of 3 shows as 196608.
  for (const Case& c : cases)
    EXPECT_EQ(engine(c.x1, c.y1, c.x2, c.y2), c.want) << c.x1 << "," << c.y1;
}

TEST(LineEngine, LongLinesHaveOnePixelPerMajorStep) {
  // Both ends are drawn, hence 1001 pixels for 1000 steps. The slope is below one, so y may stay
  // or grow by one at each step but never jump; an error term that drifted would show in the last
  // pixel.
  const Pixels p = engine(F(0), F(0), F(1000), F(333));
  ASSERT_EQ(p.size(), 1001u);
  for (size_t i = 1; i < p.size(); ++i) {
    EXPECT_EQ(p[i].first - p[i - 1].first, 1);
    EXPECT_TRUE(p[i].second - p[i - 1].second == 0 || p[i].second - p[i - 1].second == 1);
  }
  EXPECT_EQ(p.back(), std::make_pair(1000, 333));
}

// The window is half open but the clipped ends are themselves pixels, so the right and bottom
// edges cut at 9.0, not 10.0. The diagonal to (20, 20) therefore ends at (9, 9), while the left
// and top edges cut at exactly 0.
TEST(LineClip, CohenSutherlandCases) {
  struct Case {
    fix32_t x1, y1, x2, y2;
    int keep;
    fix32_t wx1, wy1, wx2, wy2;
  } cases[] = {
      // Rectangle (0, 0) - (10, 10), right and bottom exclusive.
      {F(-5), F(2), F(-1), F(8), 0, 0, 0, 0, 0},              // wholly left
      {F(2), F(12), F(8), F(15), 0, 0, 0, 0, 0},              // wholly below
      {F(2), F(3), F(7), F(4), 1, F(2), F(3), F(7), F(4)},    // inside: unchanged
      {F(5), F(5), F(20), F(5), 1, F(5), F(5), F(9), F(5)},   // right edge at right - 1.0
      {F(5), F(-5), F(5), F(5), 1, F(5), F(0), F(5), F(5)},   // top edge at top
      {F(-10), F(5), F(5), F(5), 1, F(0), F(5), F(5), F(5)},  // left edge at left
      {F(0), F(0), F(20), F(20), 1, F(0), F(0), F(9), F(9)},  // through the corner
      {F(15), F(-5), F(20), F(30), 0, 0, 0, 0, 0},            // beside it
  };
  for (const Case& c : cases) {
    // The clipper writes through its pointers, so it works on copies and leaves the table as it
    // was for the messages.
    fix32_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(DOV_clipLineFX(&x1, &y1, &x2, &y2, F(0), F(0), F(10), F(10)), c.keep) << c.x1;
    // For a rejected line the zeros in the table are only fillers; its coordinates are not
    // compared.
    if (!c.keep) continue;
    EXPECT_EQ(x1, c.wx1);
    EXPECT_EQ(y1, c.wy1);
    EXPECT_EQ(x2, c.wx2);
    EXPECT_EQ(y2, c.wy2);
  }
}

TEST(LineClip, EndPointRoundingOntoTheNextRowCountsAsOutside) {
  // 9.6 rounds to pixel 10, which is past a bottom of 10.
  fix32_t x1 = F(2), y1 = F(2), x2 = F(2), y2 = F(9.6);
  // Tested unrounded, 9.6 is less than 10 and would pass as inside, yet the pixel drawn would be
  // row 10. The end must come back on row 9, the last one in the window.
  ASSERT_EQ(DOV_clipLineFX(&x1, &y1, &x2, &y2, F(0), F(0), F(10), F(10)), 1);
  EXPECT_EQ(DOV_fixRound(y2), 9);
}

// Adds nothing to its base; it only gives these tests a suite name of their own.
class Lines : public PlainLib {};

TEST_F(Lines, FrontEndDrawsThroughTheContext) {
  // Both ends count: (0, 0) to (3, 1) gives the same four pixels as the bare engine, and 7 to 5
  // inks columns 5, 6 and 7.
  surface(8, 4);
  DOV_setColor(0x1234);
  DOV_lineCoord(0, 0, 3, 1);
  DOV_lineCoord(7, 3, 5, 3);  // horizontal: a span, drawn right to left as well
  EXPECT_EQ(picture(0x1234), (std::vector<std::string>{
                                 "##......",
                                 "..##....",
                                 "........",
                                 ".....###",
                             }));
  EXPECT_EQ(plainLog().outOfBounds, 0);
}

// Coordinates are relative to the viewport origin (2, 1). The span at y 1 lands on device row 2
// and is cut to columns 2 to 5. The diagonal follows y = x - 2, so x 2 falls on device (4, 1), x 3
// on (5, 2), which the span already covers, and x 4 on (6, 3), outside the clip.
TEST_F(Lines, ViewportAndClipRectangle) {
  surface(10, 6);
  DOV_setColor(1);
  DOV_setViewport(2, 1, 10, 6);
  DOV_setClipRect(0, 0, 4, 3);  // device (2, 1) - (6, 4)
  DOV_lineCoord(-3, 1, 20, 1);  // a span clipped on both sides
  DOV_lineCoord(0, -2, 5, 3);   // a diagonal clipped at the top and right
  EXPECT_EQ(picture(1), (std::vector<std::string>{
                            "..........",
                            "....#.....",
                            "..####....",
                            "..........",
                            "..........",
                            "..........",
                        }));
}

TEST_F(Lines, ClippingOffStillKeepsToTheDevice) {
  surface(6, 6);
  DOV_setColor(1);
  // Without the clip rectangle the device bounds are the only limit left, and drawing past them
  // would show up in outOfBounds.
  DOV_setClipMode(0);
  DOV_lineCoord(-100, -100, 100, 100);
  DOV_lineCoord(-50, 2, 50, 2);
  // A million does not fit a 32-bit 16.16 value, whose whole part ends at 32767, so the line has
  // to be cut down before it is converted.
  DOV_lineCoord(3, -1000000, 3, 1000000);
  DOV_pixelCoord(-1, 0);
  DOV_pixelCoord(6, 0);
  EXPECT_EQ(plainLog().outOfBounds, 0);
  EXPECT_EQ(picture(1), (std::vector<std::string>{
                            "#..#..",
                            ".#.#..",
                            "######",
                            "...#..",
                            "...##.",
                            "...#.#",
                        }));
}

// Lines move the current position to their far end: (5, 1), then (5, 4) after the relative line.
// The relative move goes to (3, 5) without drawing.
TEST_F(Lines, CurrentPositionFollowsLineToAndRel) {
  surface(8, 8);
  DOV_setColor(1);
  DOV_moveToCoord(1, 1);
  DOV_lineToCoord(5, 1);
  DOV_lineRelCoord(0, 3);
  EXPECT_EQ(DOV_getX(), 5);
  EXPECT_EQ(DOV_getY(), 4);
  DOV_moveRelCoord(-2, 1);
  point_t cp;
  DOV_getCP(&cp);
  EXPECT_EQ(cp.x, 3);
  EXPECT_EQ(cp.y, 5);
  // Five pixels across and four down share the corner (5, 1), which leaves 5 + 3.
  EXPECT_EQ(inked(), 5 + 3);
}

TEST_F(Lines, HorizontalLineWithAThreeByThreePen) {
  surface(10, 6);
  DOV_setColor(1);
  // The pen hangs right and down from each pixel of the line: columns 2 to 5 widen to 2 to 7, and
  // row 1 grows to rows 1 to 3.
  DOV_setPenSize(3, 3);
  DOV_lineCoord(2, 1, 5, 1);
  EXPECT_EQ(picture(1), (std::vector<std::string>{
                            "..........",
                            "..######..",
                            "..######..",
                            "..######..",
                            "..........",
                            "..........",
                        }));
}

// The four lines cover a flat slope down, a flat slope up, a steep one and one given right to
// left. With the pen added they reach at most column 15 and row 12, so clipping on the 20 by 16
// surface cannot hide a difference.
TEST_F(Lines, FatDiagonalCoversTheSweptPen) {
  for (auto [x1, y1, x2, y2] : {std::array{1, 1, 14, 5}, std::array{1, 9, 14, 2},
                                std::array{3, 1, 6, 10}, std::array{12, 2, 2, 10}}) {
    surface(20, 16);
    DOV_setColor(1);
    DOV_setPenSize(3, 2);  // height 3, width 2
    DOV_lineCoord(x1, y1, x2, y2);
    // What the pen covers when its top-left corner visits every pixel of the thin line.
    plotted().clear();
    DOV_lineEngine(F(x1), F(y1), F(x2), F(y2), plot);
    // Neighbouring pen positions overlap; a set counts each covered pixel once, so the comparison
    // is about coverage and not about how often a pixel is written.
    std::set<std::pair<int, int>> want;
    for (auto [px, py] : plotted())
      for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 2; ++dx) want.insert({px + dx, py + dy});
    std::set<std::pair<int, int>> got;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x)
        if (plainRead(__DOV_dc, x, y)) got.insert({x, y});
    EXPECT_EQ(got, want) << x1 << "," << y1 << " - " << x2 << "," << y2;
    // Making no context current hands back the old one, which is then destroyed. Each pass thus
    // starts on a blank surface of its own.
    DOV_destroyDC(DOV_makeCurrentDC(nullptr));
  }
}

// The line starts outside the clip rectangle, but a pen four wide at (0, 0) already reaches (3,
// 3), inside it. Clipping therefore has to act on the pen's area, not on the thin line.
TEST_F(Lines, FatLineAcrossTheClipEdgeIsClipped) {
  surface(12, 12);
  DOV_setColor(1);
  DOV_setPenSize(4, 4);
  DOV_setClipRect(2, 2, 8, 8);
  DOV_lineCoord(0, 0, 11, 6);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      if (plainRead(__DOV_dc, x, y)) {
        EXPECT_TRUE(x >= 2 && x < 8 && y >= 2 && y < 8) << x << "," << y;
      }
    }
  // Without this the loop above would also pass if nothing had been drawn.
  EXPECT_GT(inked(), 10);
  EXPECT_EQ(plainLog().outOfBounds, 0);
}

TEST_F(Lines, ScratchBufferTooSmallForAFatLineIsFatal) {
  // The surface is as tall as the line, so clipping cannot shorten it before the scratch buffer
  // runs out.
  surface(4, 5000);
  DOV_setPenSize(2, 2);
  EXPECT_THROW(DOV_lineCoord(0, 0, 1, 4999), dovtest::FatalError);
  EXPECT_NE(dovtest::lastBoxText().find("Scratch buffer too small for rendering objects!"),
            std::string::npos);
}

TEST_F(Lines, PixelsHonourClipAndColourMode) {
  surface(4, 4);
  DOV_setColor(7);
  DOV_setClipRect(1, 1, 3, 3);
  DOV_pixelCoord(0, 0);
  DOV_pixelCoord(1, 1);
  EXPECT_EQ(plainRead(__DOV_dc, 0, 0), 0u);
  EXPECT_EQ(DOV_getPixelCoord(1, 1), 7u);
  // The count of pixel accesses is kept so that the two fast reads can be shown to answer without
  // touching the surface. Column 3 is refused because the right edge of the clip rectangle is
  // exclusive.
  const int reads = plainLog().beginPixel;
  EXPECT_EQ(DOV_getPixelCoordFast(0, 0), DOV_NO_PIXEL);
  EXPECT_EQ(DOV_getPixelCoordFast(3, 1), DOV_NO_PIXEL);
  EXPECT_EQ(plainLog().beginPixel, reads);
  EXPECT_EQ(plainLog().outOfBounds, 0);
  // In this mode the colour passes through the driver's dither routine first, so 0x8007 is read
  // back instead of 7.
  DOV_setColorMapMode(1);
  DOV_pixelCoord(2, 2);
  EXPECT_EQ(plainLog().ditherCalls, 1);
  EXPECT_EQ(DOV_getPixelCoord(2, 2), 7u ^ 0x8000);
}

// A recording drawScanList for the clipped scan-list tests.
std::vector<std::vector<int>>& lists() {
  static std::vector<std::vector<int>> l;
  return l;
}
// Flattens one call into y, count and then the start and end of each row's span. The values are
// copied because the test looks at them after the call has returned.
void recordScanList(int y, int count, const int16_t* scans) {
  std::vector<int> v{y, count};
  for (int i = 0; i < 2 * count; ++i) v.push_back(scans[i]);
  lists().push_back(v);
}

TEST_F(Lines, ClippedScanListDropsRowsAndClampsSpans) {
  surface(20, 20);
  DOV_setClipRect(4, 5, 12, 8);
  // Replaces the routine in the current context's table, so the clipped list is captured instead
  // of drawn.
  __DOV_dc.r.drawScanList = recordScanList;
  lists().clear();
  // Rows 3 .. 9: two above the clip top, two below its bottom.
  int16_t list[] = {0, 5, 1, 6, 2, 20, 9, 3, 15, 18, 5, 5, 1, 2};
  // Rows 5 to 7 remain. Row 5, (2, 20), is clamped to (4, 12); row 6, (9, 3), is put in order and
  // becomes (4, 9); row 7, (15, 18), lies right of the clip and becomes the empty (0, 0). It keeps
  // its slot because the list holds one pair for each consecutive row.
  __DOV_drawClippedScanList(3, 7, list);
  ASSERT_EQ(lists().size(), 1u);
  EXPECT_EQ(lists()[0], (std::vector<int>{5, 3, 4, 12, 4, 9, 0, 0}));
  lists().clear();
  int16_t above[] = {0, 5, 1, 6};
  // With no row left the driver routine is not called at all, not even with a count of 0.
  __DOV_drawClippedScanList(0, 2, above);
  EXPECT_TRUE(lists().empty());
}

// The V variant takes viewport coordinates and the other one device coordinates. The clip covers
// device columns 2 to 6 and rows 1 and 2; ends are exclusive, so 0 to 4 on row 2 leaves columns 2
// and 3.
TEST_F(Lines, ClippedSpans) {
  surface(10, 4);
  DOV_setColor(1);
  DOV_setViewport(1, 0, 10, 4);
  DOV_setClipRect(1, 1, 6, 3);
  __DOV_clipScanLineV(0, 0, 9);   // above the clip
  __DOV_clipScanLineV(1, 8, -2);  // reversed, clamped on both sides
  __DOV_clipScanLine(2, 0, 4);    // device coordinates: clip left is device x 2
  EXPECT_EQ(picture(1), (std::vector<std::string>{
                            "..........",
                            "..#####...",
                            "..##......",
                            "..........",
                        }));
}

TEST_F(Lines, StippleContinuesItsPatternAcrossLines) {
  surface(40, 4);
  DOV_setColor(1);
  DOV_setLineStyle(1);
  DOV_setLineStipple(0x00F3);  // bits 0-1 and 4-7 set
  DOV_lineCoord(0, 0, 9, 0);
  EXPECT_EQ(DOV_getLineStippleCount(), 10u);
  // Starting again at bit 0 would ink columns 10 and 11. Going on from bit 10 leaves columns 10 to
  // 15 blank, and the pattern begins again at column 16.
  DOV_lineCoord(10, 0, 31, 0);  // goes on at bit 10, reloading after bit 15
  EXPECT_EQ(picture(1)[0], "##..####........##..####................");
  // A pattern of all ones draws every pixel, as a diagonal too.
  DOV_setLineStipple(0xFFFF);
  // The line climbs one row over 39 steps and passes the half at 19.5, so 20 pixels fall on each
  // row.
  DOV_lineCoord(0, 1, 39, 2);
  EXPECT_EQ(picture(1)[1] + picture(1)[2], std::string(20, '#') + std::string(20, '.') +
                                               std::string(20, '.') + std::string(20, '#'));
  // A stipple of 0x00FF: eight on, eight off (the sentinel bit reloads after sixteen).
  DOV_setLineStippleCount(0);
  DOV_setLineStipple(0x00FF);
  DOV_lineCoord(0, 3, 39, 3);
  EXPECT_EQ(picture(1)[3], "########........########........########");
}

TEST_F(Lines, RgbLineInterpolatesAndRestoresThePen) {
  surface(5, 1, 32);
  DOV_setColor(0x00ABCDEF);
  // Each end is x, y, red, green, blue. Over four steps red gains 50, green gains 25 and blue
  // loses 50, so pixel 1 is (50, 25, 150), or 0x321996.
  __DOV_dc.rgbLine(F(0), F(0), F(0), F(0), F(200), F(4), F(0), F(200), F(100), F(0));
  const uint32_t want[] = {0x0000C8, 0x321996, 0x643264, 0x964B32, 0xC86400};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(plainRead(__DOV_dc, x, 0), want[x]) << x;
  EXPECT_EQ(__DOV_dc.intColor, 0x00ABCDEFu);
  // Given right to left, the colours travel with their end points.
  __DOV_dc.rgbLine(F(4), F(0), F(255), F(0), F(0), F(0), F(0), F(0), F(0), F(255));
  EXPECT_EQ(plainRead(__DOV_dc, 0, 0), 0x0000FFu);
  EXPECT_EQ(plainRead(__DOV_dc, 4, 0), 0xFF0000u);
  // A single point takes the first colour.
  __DOV_dc.rgbLine(F(2), F(0), F(1), F(2), F(3), F(2), F(0), F(9), F(9), F(9));
  EXPECT_EQ(plainRead(__DOV_dc, 2, 0), 0x010203u);
}

// Bit 7 is the leftmost column, and the pattern is fixed to the surface, not to the start of the
// span. 0xF0 sets columns 0 to 3 and 8 to 11, so a span from 2 to 12 inks 2, 3 and 8 to 11. Gaps
// stay 0 in the transparent style; in the opaque one they take back colour 2, shown as '?'.
TEST_F(Lines, ScanLinesByPenStyle) {
  surface(16, 2);
  DOV_setColor(1);
  DOV_setBackColor(2);
  const pattern_t pat = {{0xF0, 0x33, 0, 0, 0, 0, 0, 0}};
  DOV_setPenBitmapPattern(&pat);
  struct Case {
    int style;
    std::string row0, row1;
  } cases[] = {
      {DOV_BITMAP_SOLID, "..##########....", "..##########...."},
      {DOV_BITMAP_PATTERN_OPAQUE, "..##????####....", "..##??##??##...."},
      {DOV_BITMAP_PATTERN_TRANSPARENT, "..##....####....", "..##..##..##...."},
  };
  for (const Case& c : cases) {
    // Wipes both rows, as pixels left by the previous style would show through the transparent
    // gaps.
    std::memset(__DOV_dc.surface, 0, 2 * __DOV_dc.mi.bytesPerLine);
    DOV_setPenStyle(c.style);
    __EMU__scanLine(0, 2, 12);
    __EMU__scanLine(1, 12, 2);  // reversed: the same pixels
    __EMU__scanLine(1, 5, 5);   // empty
    EXPECT_EQ(picture(1)[0], c.row0) << c.style;
    EXPECT_EQ(picture(1)[1], c.row1) << c.style;
    // The opaque style also draws in the back colour, so the pen colour must be back in place
    // afterwards.
    EXPECT_EQ(__DOV_dc.intColor, 1u);
  }
  pixpattern_t pix{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pix.p[y][x] = static_cast<color_t>(10 * y + x);
  DOV_setPenPixmapPattern(&pix);
  DOV_setPenStyle(DOV_PIXMAP_PATTERN);
  __EMU__scanLine(1, 6, 10);
  // Row 1 of the pattern holds 10 to 17 and repeats every eight columns: x 6 and 7 give 16 and 17,
  // x 8 and 9 give 10 and 11.
  for (int x = 6; x < 10; ++x) EXPECT_EQ(plainRead(__DOV_dc, x, 1), 10u + (x & 7));
  EXPECT_EQ(__DOV_dc.intColor, 1u);
}

TEST_F(Lines, PatternedLinesGoThroughTheSpanRoutines) {
  surface(8, 8);
  DOV_setColor(1);
  const pattern_t columns = {{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}};
  DOV_setPenBitmapPattern(&columns);
  DOV_setPenStyle(DOV_BITMAP_PATTERN_TRANSPARENT);
  DOV_lineCoord(0, 0, 7, 7);  // the patterned group's line is the fat-pen scanner
  DOV_lineCoord(0, 7, 7, 7);
  EXPECT_EQ(picture(1)[7], "#.#.#.#.");
  // 0xAA inks even columns, so (i, i) is set for even i. The loop stops before row 7, which the
  // horizontal line has drawn over.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(plainRead(__DOV_dc, i, i), i % 2 == 0 ? 1u : 0u) << i;
}

TEST_F(Lines, ColourScans) {
  surface(10, 2);
  DOV_setColor(3);
  DOV_lineCoord(4, 0, 6, 0);
  // The "For" scans return the first matching pixel, the "While" scans the first one that no
  // longer matches. The run in columns 4 to 6 thus gives 4 and 6 for the former, 7 and 3 for the
  // latter.
  EXPECT_EQ(DOV_scanRightForColor(0, 0, 3), 4);
  EXPECT_EQ(DOV_scanRightWhileColor(4, 0, 3), 7);
  EXPECT_EQ(DOV_scanLeftForColor(9, 0, 3), 6);
  EXPECT_EQ(DOV_scanLeftWhileColor(6, 0, 3), 3);
  EXPECT_EQ(DOV_scanRightForColor(0, 1, 3), 10);  // none: xRes + 1
  EXPECT_EQ(DOV_scanLeftForColor(9, 1, 3), -1);
  // Row 1 is 0 throughout, so the scan runs off the edge and gives the same 10 as a search that
  // finds nothing.
  EXPECT_EQ(DOV_scanRightWhileColor(0, 1, 0), 10);
  EXPECT_EQ(DOV_scanRightForColor(12, 0, 3), 12);  // from beyond xRes: unchanged
  EXPECT_EQ(DOV_scanLeftForColor(-3, 0, 3), -3);
  EXPECT_EQ(DOV_scanRightForColor(0, 9, 3), 10);  // no such row
  EXPECT_EQ(plainLog().outOfBounds, 0);
}

}  // namespace
