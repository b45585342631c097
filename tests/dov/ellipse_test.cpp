// Ellipses, arcs and pie slices: pixel sets of small boxes at every depth, arc end points, pie
// slices against the filled ellipse, fat pens, exclusive-or extremes and clipping.
#include <cmath>
#include <cstring>

#include "dov/ellipse.h"
#include "dov/emulate/ellipse.h"
#include "tests/dov/shapes.h"

namespace {

using dovtest::kShapeDepths;
using dovtest::Shapes;

struct BoxCase {
  int w, h;  // box size; the box sits at (1, 1) of a (w + 2) x (h + 2) context
  const char* outline;
  const char* filled;
};

// Boxes of diameters (w - 1, h - 1): 1 and 2, odd and even, wide and tall.
const BoxCase kBoxes[] = {
    {2, 2, "....|.##.|.##.|....", "....|.##.|.##.|...."},
    {3, 3, ".....|..#..|.#.#.|..#..|.....", ".....|..#..|.###.|..#..|....."},
    {4, 4, "......|..##..|.#..#.|.#..#.|..##..|......",
     "......|..##..|.####.|.####.|..##..|......"},
    {5, 3, ".......|..###..|.#...#.|..###..|.......", ".......|..###..|.#####.|..###..|......."},
    {3, 5, ".....|..#..|.#.#.|.#.#.|.#.#.|..#..|.....",
     ".....|..#..|.###.|.###.|.###.|..#..|....."},
    {6, 6, "........|...##...|..#..#..|.#....#.|.#....#.|..#..#..|...##...|........",
     "........|...##...|..####..|.######.|.######.|..####..|...##...|........"},
    {7, 4, ".........|..#####..|.#.....#.|.#.....#.|..#####..|.........",
     ".........|..#####..|.#######.|.#######.|..#####..|........."},
    {2, 6, "....|.##.|.##.|.##.|.##.|.##.|.##.|....", "....|.##.|.##.|.##.|.##.|.##.|.##.|...."},
};

TEST_F(Shapes, EllipsePixelSetsOfSmallBoxes) {
  for (int bpp : kShapeDepths) {
    for (const BoxCase& c : kBoxes) {
      make(c.w + 2, c.h + 2, bpp);
      const rect_t box{1, 1, 1 + c.w, 1 + c.h};
      DOV_ellipse(&box);
      EXPECT_EQ(pic(), c.outline) << bpp << " bits, " << c.w << "x" << c.h;
      clear();
      DOV_fillEllipse(&box);
      EXPECT_EQ(pic(), c.filled) << bpp << " bits, " << c.w << "x" << c.h << " filled";
      DOV_destroyDC(dc);
    }
  }
}

TEST_F(Shapes, DegenerateBoxesDrawNothing) {
  make(12, 12, 16);
  const rect_t boxes[] = {{2, 2, 3, 9}, {2, 2, 9, 3}, {5, 5, 5, 5}, {8, 8, 2, 2}, {2, 2, 2, 9}};
  for (const rect_t& r : boxes) {
    DOV_ellipse(&r);
    DOV_fillEllipse(&r);
    DOV_ellipseArc(&r, 0, 180);
    DOV_fillEllipseArc(&r, 0, 180);
  }
  EXPECT_EQ(inked(), 0);
  // Arcs also need diameters of 6 and more, and neither below a fifth of the other.
  for (const rect_t& r : {rect_t{0, 0, 6, 12}, rect_t{0, 0, 12, 6}, rect_t{0, 0, 60, 10}}) {
    make(64, 16, 16);
    DOV_ellipseArc(&r, 0, 359);
    DOV_fillEllipseArc(&r, 0, 359);
    EXPECT_EQ(inked(), 0) << r.right << "x" << r.bottom;
  }
}

TEST_F(Shapes, CoordFormsCentreTheBoxOnThePoint) {
  make(12, 12, 16);
  DOV_ellipseCoord(5, 5, 3, 2);
  const std::string viaCentre = pic();
  clear();
  const rect_t r{2, 3, 8, 7};
  DOV_ellipse(&r);
  EXPECT_EQ(pic(), viaCentre);
  clear();
  DOV_fillEllipseCoord(5, 5, 3, 2);
  const std::string filledViaCentre = pic();
  clear();
  DOV_fillEllipse(&r);
  EXPECT_EQ(pic(), filledViaCentre);
}

// The walk plots an even diameter's extreme points twice; in exclusive-or mode they are drawn
// once more, so the outline comes out as in replace mode.
TEST_F(Shapes, ExclusiveOrOutlinesKeepTheirExtremes) {
  for (int bpp : kShapeDepths) {
    for (const BoxCase& c : kBoxes) {
      make(c.w + 2, c.h + 2, bpp);
      DOV_setWriteMode(DOV_XOR_MODE);
      const rect_t box{1, 1, 1 + c.w, 1 + c.h};
      DOV_ellipse(&box);
      EXPECT_EQ(pic(), c.outline) << bpp << " bits, " << c.w << "x" << c.h;
      DOV_destroyDC(dc);
    }
  }
}

TEST_F(Shapes, AnglesAndArcPoints) {
  struct {
    int angle, fixed;
  } angles[] = {{-90, 270}, {630, 270}, {0, 0}, {360, 0}, {-1, 359}, {725, 5}, {-725, 355}};
  for (auto& a : angles) EXPECT_EQ(DOV_fixAngle_(a.angle), a.fixed) << a.angle;
  // A 101 x 101 box at (10, 20): centre (60, 70), radius 50.
  struct {
    int angle, x, y, quadrant;
  } points[] = {
      {0, 110, 70, 1},  {90, 60, 20, 2},   {180, 10, 70, 3},  {270, 60, 120, 4}, {45, 95, 35, 1},
      {135, 25, 35, 2}, {225, 25, 105, 3}, {315, 95, 105, 4}, {-90, 60, 120, 4}, {630, 60, 120, 4},
  };
  for (auto& p : points) {
    int x, y, q;
    DOV_computeCoords_(100, 100, 10, 20, p.angle, &x, &y, &q);
    EXPECT_EQ(x, p.x) << p.angle;
    EXPECT_EQ(y, p.y) << p.angle;
    EXPECT_EQ(q, p.quadrant) << p.angle;
  }
}

TEST_F(Shapes, QuarterArcAndItsReportedEnds) {
  make(120, 120, 16);
  DOV_setViewport(5, 5, 120, 120);
  const rect_t box{0, 0, 101, 101};
  DOV_ellipseArc(&box, 0, 90);
  arcCoords_t a{};
  DOV_getArcCoords(&a);
  EXPECT_EQ(a.x, 50);
  EXPECT_EQ(a.y, 50);
  EXPECT_EQ(a.startX, 100);  // right end of the centre row
  EXPECT_EQ(a.startY, 50);
  EXPECT_EQ(a.endX, 50);  // top of the centre column
  EXPECT_EQ(a.endY, 0);
  // Every pixel drawn lies in the upper-right quarter (device coordinates: centre (55, 55)),
  // and the quarter of the full outline is all there.
  DOV_setViewport(0, 0, 120, 120);
  int inQuarter = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      if (!__DOV_dc.getPixel(x, y)) continue;
      EXPECT_TRUE(x >= 55 && y <= 55) << x << "," << y;
      ++inQuarter;
    }
  DOVDC* whole = dc;
  make(120, 120, 16);
  const rect_t shifted{5, 5, 106, 106};
  DOV_ellipse(&shifted);
  int outlineQuarter = 0;
  for (int y = 0; y <= 55; ++y)
    for (int x = 55; x < 120; ++x) outlineQuarter += __DOV_dc.getPixel(x, y) != 0;
  EXPECT_EQ(inQuarter, outlineQuarter);
  DOV_destroyDC(whole);
}

TEST_F(Shapes, ArcsCoverTheirAnglesOnly) {
  // Centre (30, 20) of a 61 x 41 box; each arc's pixels lie within its angles (measured with
  // y upwards) give or take the rounding of its ends.
  struct {
    int start, end;
  } arcs[] = {{0, 90}, {90, 180}, {30, 60}, {300, 45}, {200, 340}, {10, 350}, {120, 100}};
  for (auto& c : arcs) {
    make(61, 41, 16);
    const rect_t box{0, 0, 61, 41};
    DOV_ellipseArc(&box, c.start, c.end);
    const int span = (c.end - c.start + 360) % 360;
    int drawn = 0;
    for (int y = 0; y < 41; ++y)
      for (int x = 0; x < 61; ++x) {
        if (!__DOV_dc.getPixel(x, y)) continue;
        ++drawn;
        double a = std::atan2(20.0 - y, (x - 30.0) * 40.0 / 60.0) * 180.0 / 3.14159265358979;
        const int rel = static_cast<int>(std::lround(a - c.start + 720)) % 360;
        EXPECT_TRUE(rel <= span + 3 || rel >= 357)
            << c.start << ".." << c.end << " at " << x << "," << y;
      }
    EXPECT_GT(drawn, span / 6) << c.start << ".." << c.end;
    DOV_destroyDC(dc);
  }
}

// Arc ends as reported, worked out from the cosine table: the point at each angle is
// (centre x2 +- cos x A / 10000, centre y2 -+ sin x B / 10000) halved, rounding away from the
// centre, then moved to the first outline pixel the walk meets in that quadrant (which can be
// a row off the computed point: the 37 x 68 box at 100 degrees, the circle at 45). Equal
// angles (a zero-length arc, or 0..360) draw the whole outline and report one point twice.
TEST_F(Shapes, ArcEndCoordinatesTable) {
  struct {
    rect_t box;
    int start, end;
    int want[6];  // centre x, y; start x, y; end x, y
    int pixels;
  } cases[] = {
      {{0, 0, 61, 41}, 300, 45, {30, 20, 45, 37, 51, 6}, 37},
      {{0, 0, 61, 41}, 30, 60, {30, 20, 56, 10, 45, 3}, 12},
      {{0, 0, 61, 41}, 200, 340, {30, 20, 2, 27, 58, 27}, 59},
      {{0, 0, 61, 41}, 0, 90, {30, 20, 60, 20, 30, 0}, 37},
      {{0, 0, 61, 41}, 90, 180, {30, 20, 30, 0, 0, 20}, 37},
      {{0, 0, 61, 41}, 120, 100, {30, 20, 15, 3, 25, 0}, 135},
      {{0, 0, 61, 41}, 0, 360, {30, 20, 60, 20, 60, 20}, 144},
      {{0, 0, 61, 41}, 45, 45, {30, 20, 51, 6, 51, 6}, 144},
      {{0, 0, 61, 41}, -30, 30, {30, 20, 56, 30, 56, 10}, 21},
      {{0, 0, 61, 41}, 170, 190, {30, 20, 0, 17, 0, 23}, 7},
      {{3, 2, 40, 70}, 300, 45, {21, 35, 30, 65, 34, 12}, 54},
      {{3, 2, 40, 70}, 30, 60, {21, 35, 37, 19, 30, 6}, 14},
      {{3, 2, 40, 70}, 200, 340, {21, 35, 4, 47, 38, 47}, 55},
      {{3, 2, 40, 70}, 120, 100, {21, 35, 12, 6, 18, 2}, 149},
      {{3, 2, 40, 70}, 45, 45, {21, 35, 34, 12, 34, 12}, 154},
      {{0, 0, 101, 101}, 300, 45, {50, 50, 75, 93, 85, 14}, 83},
      {{0, 0, 101, 101}, 30, 60, {50, 50, 93, 25, 75, 7}, 22},
      {{0, 0, 101, 101}, 200, 340, {50, 50, 3, 67, 97, 67}, 109},
      {{0, 0, 101, 101}, 45, 45, {50, 50, 85, 14, 85, 14}, 284},
      {{0, 0, 101, 101}, 170, 190, {50, 50, 1, 41, 1, 59}, 19},
  };
  for (auto& c : cases) {
    make(104, 104, 16);
    DOV_ellipseArc(&c.box, c.start, c.end);
    arcCoords_t a{};
    DOV_getArcCoords(&a);
    const int got[6] = {a.x, a.y, a.startX, a.startY, a.endX, a.endY};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(got[i], c.want[i]) << c.box.right << "x" << c.box.bottom << " " << c.start << ".."
                                   << c.end << " value " << i;
    int drawn = 0;
    for (int y = 0; y < 104; ++y)
      for (int x = 0; x < 104; ++x) drawn += __DOV_dc.getPixel(x, y) != 0;
    EXPECT_EQ(drawn, c.pixels) << c.start << ".." << c.end;
    // Both reported ends are pixels of the arc.
    EXPECT_NE(__DOV_dc.getPixel(a.startX, a.startY), 0u) << c.start << ".." << c.end;
    EXPECT_NE(__DOV_dc.getPixel(a.endX, a.endY), 0u) << c.start << ".." << c.end;
    DOV_destroyDC(dc);
  }
}

// Four quarter slices drawn over each other make the filled ellipse; a slice stays within its
// quarter.
TEST_F(Shapes, PieSlicesMakeTheFilledEllipse) {
  for (int bpp : {1, 4, 16}) {
    make(26, 18, bpp);
    const rect_t box{1, 1, 25, 17};
    DOV_fillEllipse(&box);
    const std::string filled = pic();
    clear();
    DOV_setWriteMode(DOV_OR_MODE);
    for (int a = 0; a < 360; a += 90) DOV_fillEllipseArc(&box, a, a + 90);
    EXPECT_EQ(pic(), filled) << bpp;
    clear();
    DOV_fillEllipseArc(&box, 90, 180);  // upper left: centre (12, 8)
    int n = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 26; ++x)
        if (__DOV_dc.getPixel(x, y)) {
          ++n;
          EXPECT_TRUE(x <= 12 && y <= 8) << x << "," << y;
        }
    EXPECT_GT(n, 40);
    arcCoords_t a{};
    DOV_getArcCoords(&a);
    EXPECT_EQ(a.x, 12);
    EXPECT_EQ(a.y, 8);
    EXPECT_EQ(a.startY, 1);  // top of the centre column
    EXPECT_EQ(a.endX, 1);    // left end of the centre row
    DOV_destroyDC(dc);
  }
}

TEST_F(Shapes, FatPenOutlines) {
  make(11, 9, 16);
  DOV_setPenSize(2, 2);
  const rect_t box{1, 1, 8, 6};
  DOV_ellipse(&box);
  EXPECT_EQ(pic(),
            "...........|"
            "...####....|"
            "..######...|"
            ".###..###..|"
            ".###..###..|"
            "..######...|"
            "...####....|"
            "...........|"
            "...........");
  // A pen of one pixel sweeps the plain outline.
  for (const BoxCase& c : kBoxes) {
    make(c.w + 2, c.h + 2, 16);
    __DOV_dc.a.penWidth = __DOV_dc.a.penHeight = 0;
    __EMU__fatPenEllipse(1, 1, c.w - 1, c.h - 1, 0);
    EXPECT_EQ(pic(), c.outline) << c.w << "x" << c.h;
    DOV_destroyDC(dc);
  }
}

// Shapes crossing every edge of a small context draw exactly the part of the same shape drawn
// on a larger one, moved.
TEST_F(Shapes, ClippedShapesAreTheVisiblePartOfTheWhole) {
  const rect_t boxes[] = {{-6, 3, 9, 12},   {10, -5, 30, 8},  {14, 6, 26, 20}, {3, 10, 13, 25},
                          {-8, -8, 30, 26}, {-40, -3, 60, 9}, {7, 4, 9, 11}};
  for (int bpp : {1, 16}) {
    for (const rect_t& r : boxes) {
      for (int kind = 0; kind < 4; ++kind) {
        const auto draw = [&](const rect_t& b) {
          switch (kind) {
            case 0: DOV_ellipse(&b); break;
            case 1: DOV_fillEllipse(&b); break;
            case 2: DOV_ellipseArc(&b, 20, 250); break;
            default: DOV_fillEllipseArc(&b, 300, 200); break;
          }
        };
        make(20, 16, bpp);
        draw(r);
        const std::string small = pic();
        DOVDC* s = dc;
        make(140, 80, bpp);
        draw({r.left + 50, r.top + 30, r.right + 50, r.bottom + 30});
        std::string want;
        for (int y = 0; y < 16; ++y) {
          if (y) want += '|';
          for (int x = 0; x < 20; ++x) want += __DOV_dc.getPixel(x + 50, y + 30) ? '#' : '.';
        }
        EXPECT_EQ(small, want) << bpp << " kind " << kind << " box " << r.left << "," << r.top;
        DOV_destroyDC(dc);
        DOV_destroyDC(s);
      }
    }
  }
}

TEST_F(Shapes, ClipRectangleBoundsEveryShape) {
  make(24, 24, 16);
  DOV_setClipRect(6, 5, 15, 13);
  DOV_setPenSize(3, 2);
  const rect_t r{2, 1, 21, 19};
  DOV_ellipse(&r);
  DOV_fillEllipse(&r);
  DOV_ellipseArc(&r, 10, 300);
  DOV_fillEllipseArc(&r, 100, 20);
  int inside = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      if (__DOV_dc.getPixel(x, y)) {
        EXPECT_TRUE(x >= 6 && x < 15 && y >= 5 && y < 13) << x << "," << y;
        ++inside;
      }
  EXPECT_GT(inside, 0);
}

// Scan lists: one span per row of the upper half for fills; four values per row for fat pens.
TEST_F(Shapes, ScanListsOfEllipses) {
  DOV_setBufSize(4096);
  ASSERT_TRUE(DOV_initCommon_(""));
  scanlist_t list{};
  DOV_ScratchUse filled;
  DOV_scanEllipse_(&list, 1, 1, 5, 4, filled);  // the 6 x 5 box
  EXPECT_EQ(list.top, 1);
  ASSERT_EQ(list.length, 3);
  const int16_t want[] = {2, 6, 1, 7, 1, 7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.scans[i], want[i]) << i;
  DOV_ScratchUse ring;
  DOV_scanFatEllipse_(&list, 1, 1, 5, 4, 1, 1, ring);
  ASSERT_EQ(list.length, 3);
  // Rows of a 2 x 2 pen: one span where the two sides meet (inner left >= inner right).
  const int16_t fat[] = {2, 5, 4, 7, 1, 5, 4, 8, 1, 3, 6, 8};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(list.scans[i], fat[i]) << i;
  DOV_ScratchUse big;
  EXPECT_THROW(DOV_scanEllipse_(&list, 0, 0, 20, 5000, big), dovtest::FatalError);
}

}  // namespace
