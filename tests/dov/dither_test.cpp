// Dithered colour mode at every packed depth and channel order. At 8 bits an RGB colour becomes
// halftone-cube indices, each pixel by its cell of the 8x8 threshold matrix; deeper, the colour
// is a pixel of the context's own format and every dithered path draws it as it is. Expected
// values are worked out by hand from the threshold matrix and the channel positions.
#include <functional>
#include <string>
#include <vector>

#include "dov/drivers/packed/shaded.h"
#include "dov/ellipse.h"
#include "dov/emulate/shaded.h"
#include "dov/line.h"
#include "dov/palette.h"
#include "dov/text.h"
#include "tests/dov/canvas.h"

namespace {

using dovtest::Canvas;
using dovtest::fx;

struct Format {
  int bits, format;
  const char* name;
};

const Format kEight{8, DOV_pf565, "8"};
const Format kDeep[] = {
    {15, DOV_pf555, "555"},       {16, DOV_pf565, "565"},       {24, DOV_pfRGB24, "RGB24"},
    {24, DOV_pfBGR24, "BGR24"},   {32, DOV_pfARGB32, "ARGB32"}, {32, DOV_pfABGR32, "ABGR32"},
    {32, DOV_pfRGBA32, "RGBA32"}, {32, DOV_pfBGRA32, "BGRA32"},
};

// Three colours: pure red, mid grey and (0x11, 0x22, 0x33).
struct Rgb {
  int r, g, b;
};
const Rgb kRed{255, 0, 0}, kGrey{128, 128, 128}, kMixed{0x11, 0x22, 0x33};

class Dither : public Canvas {
 protected:
  // A cleared w x h context of the format in dithered colour mode, drawing `c`.
  void make(const Format& f, int w, int h, Rgb c) {
    bits = f.bits;
    format = f.format;
    open(w, h);
    fillAll(0);
    DOV_setColorMapMode(1);
    DOV_setColorRGB(c.r, c.g, c.b);
  }

  // Every pixel: `want(x, y)` inside, 0 outside; with the number drawn.
  int expectPicture(const std::string& what, const std::function<int64_t(int, int)>& want) {
    const DOVDC& d = live();
    int drawn = 0;
    for (int y = 0; y <= d.mi.yRes; ++y)
      for (int x = 0; x <= d.mi.xRes; ++x) {
        const int64_t w = want(x, y);
        EXPECT_EQ(px(x, y), w) << what << " at " << x << "," << y;
        drawn += w != 0;
      }
    return drawn;
  }
};

// ---------------------------------------------------------------------------------------------
// Single pixels through the public pixel call.

TEST_F(Dither, PixelsAtEveryDepthAndOrder) {
  struct Case {
    Format f;
    Rgb c;
    int x, y;
    uint32_t want;
  } cases[] = {
      // 8 bits, row y & 7 and column x & 7 of the matrix. Pure red: level 5, remainder 0.
      {kEight, kRed, 0, 0, 25},
      {kEight, kRed, 5, 3, 25},
      // Grey 128: level 2 with remainder 26, so level 3 (index 20 + 43 * 3) where the threshold
      // is below 26 and level 2 (index 106) elsewhere.
      {kEight, kGrey, 0, 0, 149},  // threshold 0
      {kEight, kGrey, 1, 0, 106},  // 38
      {kEight, kGrey, 0, 1, 149},  // 25
      {kEight, kGrey, 4, 1, 106},  // 27
      {kEight, kGrey, 3, 1, 149},  // 22
      {kEight, kGrey, 9, 8, 106},  // the cell of (1, 0) again
      // (17, 34, 51): red level 0 remainder 17, green 0 remainder 34, blue 1 remainder 0.
      {kEight, kMixed, 0, 0, 63},  // threshold 0: 20 + 1 + 6 + 36
      {kEight, kMixed, 1, 0, 56},  // 38: 20 + 0 + 0 + 36
      {kEight, kMixed, 0, 1, 62},  // 25: 20 + 0 + 6 + 36
      // Deeper: the colour packed at the format's channel positions, the same in every cell.
      {kDeep[0], kRed, 0, 0, 0x7C00},
      {kDeep[0], kGrey, 1, 0, 0x4210},
      {kDeep[0], kMixed, 3, 2, 0x0886},
      {kDeep[1], kRed, 1, 1, 0xF800},
      {kDeep[1], kGrey, 0, 1, 0x8410},
      {kDeep[1], kMixed, 2, 3, 0x1106},
      {kDeep[2], kMixed, 0, 0, 0x112233},
      {kDeep[2], kGrey, 7, 3, 0x808080},
      {kDeep[3], kMixed, 1, 0, 0x332211},
      {kDeep[3], kRed, 0, 1, 0x0000FF},
      {kDeep[4], kMixed, 0, 0, 0x00112233},
      {kDeep[4], kRed, 3, 3, 0x00FF0000},
      {kDeep[5], kMixed, 1, 1, 0x00332211},
      {kDeep[5], kRed, 2, 0, 0x000000FF},
      {kDeep[6], kMixed, 0, 0, 0x11223300},
      {kDeep[6], kRed, 1, 2, 0xFF000000},
      {kDeep[7], kMixed, 3, 0, 0x33221100},
      {kDeep[7], kGrey, 0, 3, 0x80808000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.f.name) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    make(c.f, 10, 9, c.c);
    DOV_pixelCoord(c.x, c.y);
    expectPicture("pixel",
                  [&](int x, int y) -> int64_t { return x == c.x && y == c.y ? c.want : 0; });
    DOV_destroyDC(dc);
  }
}

// Deeper, a dithered pixel honours the write mode, as the dither group's spans and lines do.
TEST_F(Dither, DeepPixelsCombineByWriteMode) {
  struct {
    int mode;
    uint32_t want;
  } cases[] = {{0, 0x1106}, {1, 0x1006}, {2, 0xF11F}, {3, 0xE119}};
  for (auto& c : cases) {
    make(kDeep[1], 2, 1, kMixed);
    setPx(0, 0, 0xF01F);
    DOV_setWriteMode(c.mode);
    DOV_pixelCoord(0, 0);
    EXPECT_EQ(px(0, 0), c.want) << "mode " << c.mode;
    EXPECT_EQ(px(1, 0), 0);
    DOV_destroyDC(dc);
  }
}

// ---------------------------------------------------------------------------------------------
// Shapes in dithered mode inside a clip rectangle: lines, fills, outlines, arcs and pie slices
// (the last through the pixel slot), polygons through the dithered polygon slots.

struct Shape {
  const char* name;
  std::function<void()> draw;
  // Pixels the shape covers inside the clip rectangle (2, 1)-(10, 6); null: check only that
  // something was drawn and nothing left the clip.
  std::function<bool(int, int)> covers;
};

const fxpoint_t kTri[3] = {{fx(0), fx(0)}, {fx(11), fx(0)}, {fx(0), fx(7)}};

std::vector<Shape> shapes() {
  auto inClip = [](int x, int y) { return x >= 2 && x < 10 && y >= 1 && y < 6; };
  return {
      {"fill", [] { DOV_fillRectCoord(0, 0, 12, 8); }, inClip},
      {"row", [] { DOV_lineCoord(0, 3, 11, 3); },
       [=](int x, int y) { return inClip(x, y) && y == 3; }},
      {"column", [] { DOV_lineCoord(4, 0, 4, 7); },
       [=](int x, int y) { return inClip(x, y) && x == 4; }},
      {"diagonal", [] { DOV_lineCoord(0, 0, 7, 7); },
       [=](int x, int y) { return inClip(x, y) && x == y; }},
      {"pixel outside", [] { DOV_pixelCoord(1, 1); }, [](int, int) { return false; }},
      {"outline", [] { DOV_ellipseCoord(6, 3, 5, 3); }, nullptr},
      {"filled", [] { DOV_fillEllipseCoord(6, 3, 5, 3); }, nullptr},
      {"arc", [] { DOV_ellipseArcCoord(6, 4, 5, 4, 0, 180); }, nullptr},
      {"pie", [] { DOV_fillEllipseArcCoord(6, 4, 5, 4, 0, 270); }, nullptr},
      {"polygon", [] { __DOV_dc.ditherPolygon(3, kTri, sizeof(fxpoint_t), 0, 0); }, nullptr},
      {"triangle", [] { __DOV_dc.ditherTri(&kTri[0], &kTri[1], &kTri[2], 0, 0); }, nullptr},
      {"quad",
       [] {
         const fxpoint_t q[4] = {{fx(1), fx(0)}, {fx(11), fx(2)}, {fx(9), fx(7)}, {fx(0), fx(5)}};
         __DOV_dc.ditherQuad(&q[0], &q[1], &q[2], &q[3], 0, 0);
       },
       nullptr},
  };
}

// Every shape drawn in dithered mode: the colour's exact pixel wherever it draws, only inside
// the clip; and at the deeper depths the same pixels as in the plain colour mode.
TEST_F(Dither, ShapesDrawTheColourInsideTheClip) {
  std::vector<std::pair<Format, uint32_t>> formats = {{kEight, 25}};  // pure red at 8 bits
  const uint32_t mixed[] = {0x0886,     0x1106,     0x112233,   0x332211,
                            0x00112233, 0x00332211, 0x11223300, 0x33221100};
  for (int i = 0; i < 8; ++i) formats.emplace_back(kDeep[i], mixed[i]);
  for (const auto& [f, colour] : formats) {
    for (const Shape& s : shapes()) {
      SCOPED_TRACE(std::string(f.name) + " " + s.name);
      const bool eight = f.bits == 8;
      const Rgb rgb = eight ? kRed : kMixed;
      // The same shape in the plain colour mode, for comparison.
      std::vector<int64_t> plain;
      if (!eight) {
        make(f, 12, 8, rgb);
        DOV_setColorMapMode(0);
        DOV_setColorRGB(rgb.r, rgb.g, rgb.b);
        DOV_setClipRect(2, 1, 10, 6);
        s.draw();
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 12; ++x) plain.push_back(px(x, y));
        DOV_destroyDC(dc);
      }
      make(f, 12, 8, rgb);
      DOV_setClipRect(2, 1, 10, 6);
      s.draw();
      int drawn = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
          const int64_t v = px(x, y);
          const bool inside = x >= 2 && x < 10 && y >= 1 && y < 6;
          if (s.covers) {
            EXPECT_EQ(v, s.covers(x, y) ? colour : 0) << x << "," << y;
          } else {
            EXPECT_TRUE(v == 0 || (inside && v == colour)) << x << "," << y << ": " << v;
          }
          if (!plain.empty()) {
            EXPECT_EQ(v, plain[y * 12 + x]) << "as plain, " << x << "," << y;
          }
          drawn += v != 0;
        }
      if (std::string(s.name) != "pixel outside") {
        EXPECT_GT(drawn, 2);
      }
      DOV_destroyDC(dc);
    }
  }
}

// The dithered line and fill at 8 bits: the row's matrix cells, column from the pixel's
// address (the surface starts 8-aligned, so at x & 7 here), mid grey against threshold 26.
TEST_F(Dither, EightBitSpansFollowTheMatrix) {
  make(kEight, 8, 4, kGrey);
  DOV_fillRectCoord(0, 0, 8, 2);
  DOV_lineCoord(0, 3, 7, 3);
  // Rows 0, 1 and 3 of the matrix: 0 38 9 47 2 40 11 50 / 25 12 35 22 27 15 37 24 /
  // 31 19 28 15 34 21 31 18. 'H' is level 3 (threshold below 26), 'L' level 2.
  ASSERT_EQ(reinterpret_cast<uintptr_t>(dc->surface) & 7, 0u);
  EXPECT_EQ(show({{149, 'H'}, {106, 'L'}}), "HLHLHLHL|HHLHLHLH|........|LHLHLHLH");
}

// ---------------------------------------------------------------------------------------------
// Depth-buffered drawing in dithered mode: the dithered z trapezoids and lines of each depth.

TEST_F(Dither, ZBufferedShapesDrawAtEveryDepth) {
  // The triangle's colour and the lines' colour: pure red and pure green at 8 bits (indices 25
  // and 50 in every cell), (0x11, 0x22, 0x33) and pure red deeper.
  struct Case {
    Format f;
    uint32_t first, second;
  };
  std::vector<Case> cases = {{kEight, 25, 50}};
  const uint32_t mixed[] = {0x0886,     0x1106,     0x112233,   0x332211,
                            0x00112233, 0x00332211, 0x11223300, 0x33221100};
  const uint32_t red[] = {0x7C00,     0xF800,     0xFF0000,   0x0000FF,
                          0x00FF0000, 0x000000FF, 0xFF000000, 0x0000FF00};
  for (int i = 0; i < 8; ++i) cases.push_back({kDeep[i], mixed[i], red[i]});
  for (const Case& k : cases) {
    for (int zbits : {16, 32}) {
      SCOPED_TRACE(std::string(k.f.name) + " z" + std::to_string(zbits));
      const bool eight = k.f.bits == 8;
      make(k.f, 8, 6, eight ? kRed : kMixed);
      ASSERT_EQ(DOV_zBegin(dc, zbits), 1);
      __DOV_dc.z.zClear(0, 0, 8, 6, 0);
      const zvtx_t a{fx(0), fx(0), 0x100000}, b{fx(8), fx(0), 0x100000}, c{fx(0), fx(6), 0x100000};
      __DOV_dc.z.zDitherTri(&a, &b, &c, 0, 0, 0);
      // The top row of the triangle is drawn whole; its far corner is not.
      for (int x = 0; x < 8; ++x) EXPECT_EQ(px(x, 0), k.first) << x;
      EXPECT_EQ(px(7, 5), 0);
      // In the second colour: a line behind the triangle leaves it, one in front draws.
      if (eight) {
        DOV_setColorRGB(0, 255, 0);
      } else {
        DOV_setColorRGB(255, 0, 0);
      }
      __DOV_dc.z.zDitherLine(0, 0, 0x80000, fx(7), 0, 0x80000);
      for (int x = 0; x < 8; ++x) EXPECT_EQ(px(x, 0), k.first) << "behind, " << x;
      __DOV_dc.z.zDitherLine(0, fx(5), 0x200000, fx(7), fx(5), 0x200000);
      for (int x = 0; x < 8; ++x) EXPECT_EQ(px(x, 5), k.second) << "in front, " << x;
      DOV_destroyDC(dc);
    }
  }
}

}  // namespace
