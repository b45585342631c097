// Software polygons and the software trapezoid filler, on the bounds-checking plain driver: the
// odd-even fill, convex chains, triangles and quadrilaterals, clipping at every edge, and when
// the driver's own trapezoid routine may be used.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dov/emulate/ellipse.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/polygon.h"
#include "tests/dov/plain_driver.h"

namespace {

using dovtest::PlainLib;
using dovtest::plainLog;
using dovtest::plainWrite;

// The driver's own trapezoid routine: unclipped, counted.
int& rawTraps() {
  static int n = 0;
  return n;
}

void rawTrap() {
  ++rawTraps();
  DOVDC& dc = __DOV_dc;
  trap_t& t = dc.tr;
  for (int i = 0; i < t.count; ++i, ++t.y, t.x1 += t.slope1, t.x2 += t.slope2) {
    int l = DOV_fixRound(t.x1), r = DOV_fixRound(t.x2);
    if (r < l) std::swap(l, r);
    for (int x = l; x < r; ++x) plainWrite(dc, x, t.y, dc.intColor);
  }
}

void withPolygons(DOVDC* dc) {
  DOV_setTrapVecs_(dc, rawTrap);
  dc->polygon = dc->ditherPolygon = __EMU__polygon;
  dc->complexPolygon = __EMU__complexPolygon;
  dc->tri = __EMU__tri;
  dc->quad = __EMU__quad;
}

fxpoint_t P(double x, double y) {
  return {static_cast<fix32_t>(x * 65536.0), static_cast<fix32_t>(y * 65536.0)};
}

class Polygons : public PlainLib {
 protected:
  void SetUp() override {
    PlainLib::SetUp();
    dovtest::plainExtraInit() = withPolygons;
    rawTraps() = 0;
  }

  DOVDC* open(int w, int h, int bpp = 16) {
    DOVDC* d = surface(w, h, bpp);
    DOV_setColor(1);
    return d;
  }

  static std::string pic() {
    std::string s;
    for (const std::string& row : picture(1)) s += (s.empty() ? "" : "|") + row;
    return s;
  }

  // Each routine that can draw the vertices, by name.
  static void draw(const char* how, const std::vector<fxpoint_t>& v, fix32_t xo = 0,
                   fix32_t yo = 0) {
    DOVDC& dc = __DOV_dc;
    const std::string h = how;
    if (h == "polygon")
      dc.polygon(static_cast<int>(v.size()), v.data(), sizeof(fxpoint_t), xo, yo);
    else if (h == "complex")
      dc.complexPolygon(static_cast<int>(v.size()), v.data(), sizeof(fxpoint_t), xo, yo);
    else if (h == "tri")
      dc.tri(&v[0], &v[1], &v[2], xo, yo);
    else
      dc.quad(&v[0], &v[1], &v[2], &v[3], xo, yo);
  }
};

// A rectangle (2, 1)-(6, 4) given as pixel corners: spans run from the left edge up to, not
// including, the right edge; the bottom row is not drawn; horizontal edges add nothing.
TEST_F(Polygons, RectanglesFillUpToTheirRightAndBottomEdges) {
  const char* want = "........|..####..|..####..|..####..|........|........";
  const std::vector<fxpoint_t> cw = {P(2, 1), P(6, 1), P(6, 4), P(2, 4)};
  const std::vector<fxpoint_t> ccw = {P(2, 1), P(2, 4), P(6, 4), P(6, 1)};
  for (const char* how : {"polygon", "complex", "quad"}) {
    for (const auto* v : {&cw, &ccw}) {
      open(8, 6);
      draw(how, *v);
      EXPECT_EQ(pic(), want) << how << (v == &cw ? " clockwise" : " anticlockwise");
    }
  }
}

// Triangles cut into trapezoids step their edges in 16.16; the edge table steps whole pixels
// between the rounded vertices, so a sloping edge may end a pixel further out.
TEST_F(Polygons, TrianglesInAnyVertexOrder) {
  const std::vector<fxpoint_t> t = {P(1, 1), P(9, 1), P(1, 6)};
  const char* chains =
      "..........|.########.|.######...|.#####....|.###......|.##.......|..........";
  const char* edges =
      "..........|.########.|.#######..|.#####....|.####.....|.##.......|..........";
  int order[3] = {0, 1, 2};
  do {
    const std::vector<fxpoint_t> v = {t[order[0]], t[order[1]], t[order[2]]};
    for (const char* how : {"tri", "polygon", "complex"}) {
      open(10, 7);
      draw(how, v);
      EXPECT_EQ(pic(), std::string(how) == "complex" ? edges : chains)
          << how << " " << order[0] << order[1] << order[2];
    }
  } while (std::next_permutation(order, order + 3));
}

TEST_F(Polygons, ConvexChainsOfManyVertices) {
  // A hexagon with horizontal top and bottom edges, and the same shape with extra vertices
  // along its edges (collinear points do not change the fill).
  const std::vector<fxpoint_t> hex = {P(3, 1), P(7, 1), P(9, 4), P(7, 7), P(3, 7), P(1, 4)};
  const std::vector<fxpoint_t> dense = {P(3, 1), P(5, 1), P(7, 1),   P(8, 2.5), P(9, 4),  P(7, 7),
                                        P(5, 7), P(3, 7), P(2, 5.5), P(1, 4),   P(2, 2.5)};
  open(11, 9);
  draw("polygon", hex);
  const std::string first = pic();
  EXPECT_EQ(first,
            "...........|...####....|..######...|..######...|.########..|..######...|"
            "..######...|...........|...........");
  open(11, 9);
  draw("polygon", dense);
  EXPECT_EQ(pic(), first);
}

TEST_F(Polygons, DegenerateShapesDrawNothing) {
  open(12, 12);
  draw("polygon", {P(1, 1), P(5, 5), P(9, 9), P(3, 3)});
  draw("complex", {P(1, 1), P(5, 5), P(9, 9), P(3, 3)});
  draw("tri", {P(2, 4), P(6, 4), P(9, 4)});
  draw("quad", {P(2, 2), P(2, 5), P(2, 9), P(2, 1)});
  draw("polygon", {P(1, 1), P(8, 8)});
  EXPECT_EQ(inked(), 0);
}

// The odd-even rule: the overlap of two windings stays empty.
TEST_F(Polygons, SelfIntersectingPolygonsFillOddEven) {
  open(12, 10);
  // An outer square and an inner one traced as one path through a doubled bridge.
  draw("complex",
       {P(1, 1), P(9, 1), P(9, 9), P(1, 9), P(1, 1), P(4, 4), P(6, 4), P(6, 6), P(4, 6), P(4, 4)});
  EXPECT_EQ(pic(),
            "............|.########...|.########...|.########...|.###..###...|.###..###...|"
            ".########...|.########...|.########...|............");
  // A five-pointed star: the points are filled, the pentagon in the middle is not.
  open(25, 25);
  const double cx = 12, cy = 12, r = 11;
  std::vector<fxpoint_t> star;
  for (int i = 0; i < 5; ++i) {
    const double a = (90 + 144 * i) * 3.14159265358979 / 180;
    star.push_back(P(cx + r * std::cos(a), cy - r * std::sin(a)));
  }
  draw("complex", star);
  EXPECT_EQ(__DOV_dc.getPixel(12, 12), 0u);
  EXPECT_EQ(__DOV_dc.getPixel(12, 3), 1u);   // top point
  EXPECT_EQ(__DOV_dc.getPixel(3, 9), 1u);    // left point
  EXPECT_EQ(__DOV_dc.getPixel(20, 9), 1u);   // right point
  EXPECT_EQ(__DOV_dc.getPixel(7, 20), 1u);   // lower left point
  EXPECT_EQ(__DOV_dc.getPixel(17, 20), 1u);  // lower right point
}

// Shapes crossing every edge, and far outside, draw exactly the visible part of the shape
// drawn whole on a larger surface; nothing is written outside the surface.
TEST_F(Polygons, ClippedAtEveryEdge) {
  const std::vector<std::vector<fxpoint_t>> shapes = {
      {P(-5, 2), P(6, 3), P(2, 9)},                          // left
      {P(14, 1), P(25, 6), P(12, 11)},                       // right
      {P(4, -6), P(12, 3), P(2, 4)},                         // top
      {P(5, 8), P(14, 18), P(1, 15)},                        // bottom
      {P(-10, -10), P(30, -4), P(26, 30), P(-3, 22)},        // every edge
      {P(-300, 5.5), P(300, 6.5), P(310, 7.5), P(-290, 6)},  // long and thin
  };
  for (const char* how : {"polygon", "complex", "tri", "quad"}) {
    for (const auto& s : shapes) {
      if ((std::string(how) == "tri") != (s.size() == 3) && std::string(how) != "polygon" &&
          std::string(how) != "complex")
        continue;
      DOVDC* keep = open(16, 12);
      draw(how, s);
      const std::string small = pic();
      DOVDC* dc = open(700, 60);
      draw(how, s, 320 << 16, 20 << 16);
      std::string want;
      for (int y = 0; y < 12; ++y) {
        if (y) want += '|';
        for (int x = 0; x < 16; ++x) want += __DOV_dc.getPixel(x + 320, y + 20) ? '#' : '.';
      }
      EXPECT_EQ(small, want) << how << " from " << s[0].x / 65536 << "," << s[0].y / 65536;
      DOV_destroyDC(dc);
      DOV_destroyDC(keep);
    }
  }
  EXPECT_EQ(plainLog().outOfBounds, 0);
}

TEST_F(Polygons, FarAwayVerticesAndOffsetsNeverReachPastTheSurface) {
  open(16, 12);
  const fix32_t big = 0x7FFF0000;
  const std::vector<std::vector<fxpoint_t>> shapes = {
      {{-big, -big}, {big, -big}, {big, big}, {-big, big}},
      {{-big, 3 << 16}, {big, 4 << 16}, {0, 9 << 16}},
      {{big, big}, {-big, big}, {0, -big}},
  };
  for (const char* how : {"polygon", "complex"})
    for (const auto& s : shapes)
      for (fix32_t o : {0, big, -big}) draw(how, s, o, o / 2);
  EXPECT_EQ(plainLog().outOfBounds, 0);
  EXPECT_EQ(rawTraps(), 0);
  EXPECT_GT(inked(), 0);
}

// The driver's trapezoid routine draws unclipped: it is used only for shapes inside the clip
// rectangle, and never again once a fill in another write mode set the software flag.
TEST_F(Polygons, DriverTrapezoidsOnlyInsideTheClipRectangle) {
  open(16, 12);
  DOV_setClipRect(2, 2, 12, 10);
  draw("polygon", {P(3, 3), P(10, 3), P(6, 9)});
  EXPECT_EQ(rawTraps(), 1);                       // one trapezoid under the flat top
  draw("polygon", {P(0, 3), P(10, 3), P(6, 9)});  // crosses the clip's left edge
  draw("tri", {P(3, 3), P(14, 3), P(6, 9)});      // and its right edge
  EXPECT_EQ(rawTraps(), 1);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      if (!__DOV_dc.getPixel(x, y)) continue;
      EXPECT_TRUE(x >= 2 && x < 12 && y >= 2 && y < 10) << x << "," << y;
    }
  EXPECT_EQ(__DOV_dc.softwarePoly, 0);
  DOV_setWriteMode(DOV_XOR_MODE);
  draw("polygon", {P(3, 3), P(10, 3), P(6, 9)});
  EXPECT_EQ(__DOV_dc.softwarePoly, 1);
  DOV_setWriteMode(DOV_REPLACE_MODE);
  draw("quad", {P(3, 3), P(10, 3), P(10, 9), P(3, 9)});
  EXPECT_EQ(rawTraps(), 1);
}

TEST_F(Polygons, EdgeTableLargerThanTheScratchBufferIsFatal) {
  open(8, 8);
  const int n = __DOV_bufSize / 36 + 1;
  std::vector<fxpoint_t> v(static_cast<size_t>(n), P(1, 1));
  EXPECT_THROW(draw("complex", v), dovtest::FatalError);
}

// The software trapezoid filler takes either edge as the left one, clips each row to the clip
// rectangle and leaves rows wholly outside it alone.
TEST_F(Polygons, SoftwareTrapezoidsClipEachRow) {
  open(12, 8);
  DOV_setClipRect(2, 1, 10, 7);
  DOVDC& dc = __DOV_dc;
  struct {
    int y, count;
    double x1, x2, s1, s2;
  } traps[] = {
      {0, 8, 0, 3, 0, 0},    // left edge, rows above and below the clip
      {2, 1, 11, 8, 0, 0},   // edges given right first, cut at the right
      {3, 1, -9, -2, 0, 0},  // wholly left of the clip
      {4, 2, 20, 30, 0, 0},  // wholly right of it
      {5, 1, 5, 5, 0, 0},    // empty
      {6, 1, 3, 4, 1, 1},
  };
  for (auto& t : traps) {
    dc.tr.y = t.y;
    dc.tr.count = t.count;
    dc.tr.x1 = P(t.x1, 0).x;
    dc.tr.x2 = P(t.x2, 0).x;
    dc.tr.slope1 = P(t.s1, 0).x;
    dc.tr.slope2 = P(t.s2, 0).x;
    __EMU__trap();
    EXPECT_EQ(dc.tr.y, t.y + t.count);
    EXPECT_EQ(dc.tr.x1, P(t.x1 + t.s1 * t.count, 0).x);
  }
  EXPECT_EQ(pic(),
            "............|..#.........|..#.....##..|..#.........|..#.........|..#.........|"
            "..##........|............");
  EXPECT_EQ(plainLog().outOfBounds, 0);
}

}  // namespace
