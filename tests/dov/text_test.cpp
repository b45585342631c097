// Text: measuring, bitmap strings in four directions with every justification (pixel-compared on
// the 16-bit memory driver), vector strings with scaling, turning and clipping, the vector-font
// engine, underscores and rectangles. Fonts are the generator's fixtures and the generated 8x8
// font of the data set.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include "dov/font.h"
#include "dov/text.h"
#include "tests/dov/canvas.h"
#include "tests/dov/files.h"
#include "tests/dov/fonts.h"

namespace {

using Points = std::set<std::pair<int, int>>;
using vz::tools::datagen::encode_font;

class Text : public dovtest::Canvas {
 protected:
  dovtest::TempDir dir;
  font_t* prop = nullptr;
  font_t* vec = nullptr;
  font_t* pc8 = nullptr;

  void SetUp() override {
    Canvas::SetUp();
    prop = DOV_loadFont(dir.write("prop.fnt", encode_font(dovtest::propFont())).c_str());
    vec = DOV_loadFont(dir.write("vec.fnt", encode_font(dovtest::vecFont())).c_str());
    // The data set's own font, as the build wrote it.
    const char* data = std::getenv("VZ_DATA");
    ASSERT_NE(data, nullptr);
    pc8 = DOV_loadFont((std::filesystem::path(data) / "pc8x8.fnt").c_str());
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(vec, nullptr);
    ASSERT_NE(pc8, nullptr);
  }
  void TearDown() override {
    DOV_unloadFont(prop);
    DOV_unloadFont(vec);
    DOV_unloadFont(pc8);
    Canvas::TearDown();
  }

  // A fresh 16-bit surface with a font and settings chosen; colour 1 draws.
  void start(int w, int h, font_t* font, int dir = DOV_RIGHT_DIR, int hj = 0, int vj = 0) {
    if (dc) DOV_destroyDC(dc);
    open(w, h);
    DOV_useFont(font);
    DOV_setTextDirection(dir);
    DOV_setTextJustify(hj, vj);
    DOV_setColor(1);
  }

  Points drawn() const {
    Points p;
    for (int y = 0; y <= __DOV_dc.mi.yRes; ++y)
      for (int x = 0; x <= __DOV_dc.mi.xRes; ++x)
        if (px(x, y)) p.insert({x, y});
    return p;
  }

  std::string rows() const { return show({{1, '#'}}); }
};

Points shifted(const Points& p, int dx, int dy) {
  Points out;
  for (auto [x, y] : p) out.insert({x + dx, y + dy});
  return out;
}

// ---------------------------------------------------------------------------------------------
// Measuring.

TEST_F(Text, MeasuringFixedProportionalAndVectorFonts) {
  DOV_useFont(pc8);
  DOV_setSpaceExtra(3);
  EXPECT_EQ(DOV_textWidth("ABC"), 24);  // fixed width: the extra space does not count
  EXPECT_EQ(DOV_textHeight(), 0 + 6 - -1 + 1);
  EXPECT_EQ(DOV_charWidth('x'), 8);
  EXPECT_EQ(DOV_maxCharWidth(), 8);

  DOV_useFont(prop);
  DOV_setSpaceExtra(0);
  EXPECT_EQ(DOV_textWidth("AIW"), 4 + 2 + 11);
  EXPECT_EQ(DOV_textWidth("A?"), 4 + 3);  // a missing character measures as character 0
  EXPECT_EQ(DOV_textHeight(), 1 + 3 + 1 + 1);
  DOV_setSpaceExtra(2);
  EXPECT_EQ(DOV_textWidth("AI"), 6 + 4);
  EXPECT_EQ(DOV_maxCharWidth(), 11);
  EXPECT_EQ(DOV_textWidth(nullptr), 0);

  DOV_useFont(vec);
  DOV_setSpaceExtra(1);
  DOV_setTextSize(3, 2, 2, 1);  // x times 1.5, y times 2
  EXPECT_EQ(DOV_charWidth('L'), 9 + 1);
  EXPECT_EQ(DOV_textWidth("LT"), 10 + 13);
  EXPECT_EQ(DOV_textHeight(), 2 * (0 + 8 + 2 + 1));
  EXPECT_EQ(DOV_maxCharWidth(), 12 + 1);
  metrics_t m;
  DOV_getFontMetrics(&m);
  EXPECT_EQ(m.maxWidth, 12);
  EXPECT_EQ(m.charWidth, 12);
  EXPECT_EQ(m.height, 20);
  EXPECT_EQ(m.ascent, 16);
  EXPECT_EQ(m.descent, -4);
  // A zero denominator leaves the size unscaled instead of dividing by zero.
  DOV_setTextSize(3, 0, 2, 0);
  EXPECT_EQ(DOV_charWidth('L'), 6 + 1);

  DOV_useFont(pc8);
  DOV_getFontMetrics(&m);
  EXPECT_EQ(m.maxWidth, 8);
  EXPECT_EQ(m.height, 8);
  EXPECT_EQ(m.ascent, 6);
  EXPECT_EQ(m.descent, -1);

  __DOV_dc.a.ts.font = nullptr;
  EXPECT_EQ(DOV_textWidth("ABC"), 0);
  EXPECT_EQ(DOV_textHeight(), 0);
  EXPECT_EQ(DOV_charWidth('A'), 0);
}

TEST_F(Text, CharacterMetrics) {
  struct Case {
    font_t** font;
    int ch;
    metrics_t want;
  } cases[] = {
      // Bitmap glyphs: the rows and columns that hold set bits, rows counted from the baseline.
      {&prop, 'A', {4, 3, 4, 3, 0, 1, 0}},
      {&prop, 'j', {4, 3, 5, 3, -1, 1, 0}},
      {&prop, 'W', {11, 10, 5, 3, -1, 1, 0}},
      {&pc8, 'g', {8, 7, 6, 4, -1, 0, 1}},
      // Vector glyphs: the extent of their points.
      {&vec, 'L', {6, 5, 9, 8, 0, 0, 0}},
      {&vec, '_', {5, 5, 1, -2, -2, 0, 0}},
  };
  for (const Case& c : cases) {
    DOV_useFont(*c.font);
    metrics_t m;
    DOV_getCharMetrics(c.ch, &m);
    EXPECT_EQ(m.maxWidth, c.want.maxWidth) << char(c.ch);
    EXPECT_EQ(m.charWidth, c.want.charWidth) << char(c.ch);
    EXPECT_EQ(m.height, c.want.height) << char(c.ch);
    EXPECT_EQ(m.ascent, c.want.ascent) << char(c.ch);
    EXPECT_EQ(m.descent, c.want.descent) << char(c.ch);
    EXPECT_EQ(m.leading, c.want.leading) << char(c.ch);
    EXPECT_EQ(m.kern, c.want.kern) << char(c.ch);
  }
  DOV_useFont(vec);
  DOV_setTextSize(2, 1, 3, 1);
  metrics_t m;
  DOV_getCharMetrics('L', &m);
  EXPECT_EQ(m.charWidth, 10);
  EXPECT_EQ(m.height, 27);
}

// ---------------------------------------------------------------------------------------------
// Bitmap strings on the 16-bit driver.

TEST_F(Text, BitmapStringInFourDirections) {
  struct Case {
    int dir, x, y;
    const char* picture;
  } cases[] = {
      {DOV_RIGHT_DIR, 1, 1,
       "..........|..#....#..|.#.#......|.###...#..|.#.#...#..|.....##...|.........."},
      // Turned half a turn and written leftwards from the point.
      {DOV_LEFT_DIR, 8, 5,
       "..........|...##.....|..#...#.#.|..#...###.|......#.#.|..#....#..|.........."},
      // Written upwards, glyphs turned a quarter anticlockwise, the first one's foot on y.
      {DOV_UP_DIR, 1, 8,
       "..........|..........|.#.##.....|.....#....|.....#....|..........|..###.....|"
       ".#.#......|..###.....|.........."},
      // Written downwards, glyphs turned a quarter clockwise.
      {DOV_DOWN_DIR, 8, 1,
       "..........|.....###..|......#.#.|.....###..|..........|....#.....|....#.....|"
       ".....##.#.|..........|.........."},
  };
  for (const Case& c : cases) {
    const int h = c.dir == DOV_UP_DIR || c.dir == DOV_DOWN_DIR ? 10 : 7;
    start(10, h, prop, c.dir);
    DOV_drawStrXY(c.x, c.y, "Aj");
    EXPECT_EQ(rows(), c.picture) << "direction " << c.dir;
  }
}

TEST_F(Text, BitmapJustificationInEveryDirection) {
  // The 8x8 font: the offset from the point to the cell's top by vertical justification (top,
  // centre, bottom, baseline), and the along-text offset by horizontal justification.
  const int cell[] = {0, 3, 7, 6};
  const char* str = "Hi!";
  const int w = 24;
  const int along[] = {0, w / 2, w};
  for (int dir : {DOV_LEFT_DIR, DOV_UP_DIR, DOV_RIGHT_DIR, DOV_DOWN_DIR}) {
    start(80, 80, pc8, dir, 0, 0);
    DOV_drawStrXY(40, 40, str);
    const Points base = drawn();
    ASSERT_GT(base.size(), 20u);
    for (int hj = 0; hj < 3; ++hj) {
      for (int vj = 0; vj < 4; ++vj) {
        start(80, 80, pc8, dir, hj, vj);
        DOV_drawStrXY(40, 40, str);
        const int a = along[hj], t = cell[vj];
        int dx = 0, dy = 0;
        switch (dir) {
          case DOV_RIGHT_DIR:
            dx = -a;
            dy = -t;
            break;
          case DOV_LEFT_DIR:
            dx = a;
            dy = t;
            break;
          case DOV_UP_DIR:
            dx = -t;
            dy = a;
            break;
          default:
            dx = t;
            dy = -a;
            break;
        }
        const Points got = drawn();
        EXPECT_EQ(got, shifted(base, dx, dy)) << "dir " << dir << " h " << hj << " v " << vj;
        // The bounds cover every pixel drawn, and are no larger than the string's cell.
        rect_t r;
        DOV_textBounds(40, 40, str, &r);
        for (auto [x, y] : got) {
          EXPECT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom)
              << "dir " << dir << " h " << hj << " v " << vj << " at " << x << "," << y;
        }
        EXPECT_EQ((r.right - r.left) * (r.bottom - r.top), w * 8);
      }
    }
  }
}

TEST_F(Text, DrawStrMovesTheCurrentPositionOnlyWhenLeftJustified) {
  struct Case {
    int dir, hj, wantX, wantY;
  } cases[] = {
      {DOV_RIGHT_DIR, 0, 10 + 16, 20}, {DOV_LEFT_DIR, 0, 10 - 16, 20}, {DOV_UP_DIR, 0, 10, 20 - 16},
      {DOV_DOWN_DIR, 0, 10, 20 + 16},  {DOV_RIGHT_DIR, 2, 10, 20},     {DOV_UP_DIR, 1, 10, 20},
  };
  for (const Case& c : cases) {
    start(40, 40, pc8, c.dir, c.hj, 0);
    DOV_moveToCoord(10, 20);
    DOV_drawStr("ab");
    EXPECT_EQ(DOV_getX(), c.wantX) << c.dir << "," << c.hj;
    EXPECT_EQ(DOV_getY(), c.wantY) << c.dir << "," << c.hj;
  }
}

TEST_F(Text, MissingCharactersDrawAsCharacterZeroAndClipping) {
  start(12, 6, prop);
  DOV_drawStrXY(1, 0, "\x7F");
  EXPECT_EQ(rows(),
            ".##.........|.##.........|.##.........|.##.........|............|............");
  // Half outside on the left and bottom, inside a viewport and clip rectangle.
  start(12, 8, pc8);
  DOV_setViewport(2, 1, 12, 8);
  DOV_setClipRect(0, 0, 7, 5);
  DOV_drawStrXY(-4, 0, "HH");
  for (auto [x, y] : drawn()) {
    EXPECT_TRUE(x >= 2 && x < 9 && y >= 1 && y < 6) << x << "," << y;
  }
  EXPECT_FALSE(drawn().empty());
}

TEST_F(Text, UnderscoreLocation) {
  DOV_useFont(pc8);
  DOV_setTextDirection(DOV_RIGHT_DIR);
  struct Case {
    int dir, hj, vj, wantX, wantY;
  } cases[] = {
      // Across: top ascent + 1, centre (ascent + descent + 1) / 2 + 1, bottom descent + 1,
      // baseline 1; plus a tenth of the height (at least 1).
      {DOV_RIGHT_DIR, 0, 0, 50, 50 + 7 + 1}, {DOV_RIGHT_DIR, 0, 1, 50, 50 + 3 + 1 + 1},
      {DOV_RIGHT_DIR, 0, 2, 50, 50 + 0 + 1}, {DOV_RIGHT_DIR, 2, 3, 50 - 16, 50 + 1 + 1},
      {DOV_LEFT_DIR, 1, 0, 50 + 8, 50 - 8},  {DOV_UP_DIR, 0, 3, 50 + 2, 50},
      {DOV_DOWN_DIR, 2, 3, 50 - 2, 50 - 16},
  };
  for (const Case& c : cases) {
    DOV_setTextDirection(c.dir);
    DOV_setTextJustify(c.hj, c.vj);
    int x = 50, y = 50;
    DOV_underScoreLocation(&x, &y, "ab");
    EXPECT_EQ(x, c.wantX) << c.dir << c.hj << c.vj;
    EXPECT_EQ(y, c.wantY) << c.dir << c.hj << c.vj;
  }
}

// ---------------------------------------------------------------------------------------------
// Vector strings.

TEST_F(Text, VectorStringScaledAndTurned) {
  struct Case {
    int dir, x, y;
    const char* picture;
  } cases[] = {
      // 'L' from its top, baseline at y, then 'T' six units on.
      {DOV_RIGHT_DIR, 1, 9,
       "..............|.#.....#######|.#........#...|.#........#...|.#........#...|"
       ".#........#...|.#........#...|.#........#...|.#........#...|.#####....#...|"
       ".............."},
  };
  for (const Case& c : cases) {
    start(14, 11, vec, c.dir, 0, DOV_BASELINE_TEXT);
    DOV_drawStrXY(c.x, c.y, "LT");
    EXPECT_EQ(rows(), c.picture);
  }
  // Doubled in x: the L's foot is twice as long, the height unchanged.
  start(16, 11, vec, DOV_RIGHT_DIR, 0, DOV_BASELINE_TEXT);
  DOV_setTextSize(2, 1, 1, 1);
  DOV_drawStrXY(1, 9, "L");
  EXPECT_EQ(rows(),
            "................|.#..............|.#..............|.#..............|"
            ".#..............|.#..............|.#..............|.#..............|"
            ".#..............|.#########......|................");
  // Upwards: the glyph turned a quarter anticlockwise, its foot pointing up.
  start(11, 8, vec, DOV_UP_DIR, 0, DOV_BASELINE_TEXT);
  DOV_drawStrXY(9, 6, "L");
  EXPECT_EQ(rows(),
            "...........|...........|.........#.|.........#.|.........#.|.........#.|"
            ".#########.|...........");
}

// Counts the fast vector-glyph calls.
int fastCalls = 0;
DOV_drawCharVec_t realDrawCharVec = nullptr;
void countingDrawCharVec(int x, int y, const uint8_t* s, int a, int b, int c, int d) {
  ++fastCalls;
  realDrawCharVec(x, y, s, a, b, c, d);
}

TEST_F(Text, VectorStringPartlyOutsideTheClipDrawsItsInsidePart) {
  // The whole string with no clipping to speak of, as reference.
  start(24, 12, vec, DOV_RIGHT_DIR, 0, DOV_BASELINE_TEXT);
  DOV_drawStrXY(1, 10, "LTL");
  const Points whole = drawn();
  // Clipped to a window that cuts the T and leaves the first L whole.
  start(24, 12, vec, DOV_RIGHT_DIR, 0, DOV_BASELINE_TEXT);
  realDrawCharVec = __DOV_dc.drawCharVec;
  __DOV_dc.drawCharVec = countingDrawCharVec;
  fastCalls = 0;
  DOV_setClipRect(0, 0, 10, 12);
  DOV_drawStrXY(1, 10, "LTL");
  Points inside;
  for (auto p : whole)
    if (p.first < 10) inside.insert(p);
  EXPECT_EQ(drawn(), inside);
  EXPECT_EQ(fastCalls, 1);  // the L inside; the T through the clipped path; the last L skipped
  // A pen that is not a plain one-pixel pen takes the clipped path for every glyph.
  fastCalls = 0;
  DOV_setPenSize(2, 2);
  DOV_drawStrXY(1, 10, "L");
  EXPECT_EQ(fastCalls, 0);
  EXPECT_TRUE(drawn().count({2, 3}));  // the stem two pixels wide
}

// Records the vector engine's callbacks.
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}
void onMove(int x, int y) { calls().push_back("m" + std::to_string(x) + "," + std::to_string(y)); }
void onDraw(int x, int y) { calls().push_back("d" + std::to_string(x) + "," + std::to_string(y)); }

TEST_F(Text, VectorFontEngine) {
  DOV_useFont(vec);
  DOV_setTextSize(5, 1, 5, 1);  // the engine measures unscaled
  DOV_setTextJustify(DOV_RIGHT_TEXT, DOV_TOP_TEXT);
  calls().clear();
  EXPECT_EQ(DOV_vecFontEngine(100, 50, "L", onMove, onDraw), 1);
  // Right: x less the width 6; top: y less the ascent 8.
  EXPECT_EQ(calls(), (std::vector<std::string>{"m94,50", "d94,42", "d98,42"}));
  int nx, dx, ny, dy;
  DOV_getTextSize(&nx, &dx, &ny, &dy);
  EXPECT_EQ(nx, 5);  // the settings are restored
  DOV_useFont(pc8);
  EXPECT_EQ(DOV_vecFontEngine(0, 0, "L", onMove, onDraw), 0);
}

// ---------------------------------------------------------------------------------------------
// Rectangles.

TEST_F(Text, FilledAndOutlinedRectangles) {
  start(10, 8, pc8);
  DOV_setViewport(1, 1, 10, 8);
  DOV_setClipRect(0, 0, 6, 5);
  DOV_fillRectCoord(-3, 3, 20, 9);  // clipped to viewport (0, 3) - (6, 5)
  DOV_fillRectCoord(4, 2, 2, 4);    // empty
  EXPECT_EQ(rows(),
            "..........|..........|..........|..........|.######...|.######...|"
            "..........|..........");
  start(10, 8, pc8);
  DOV_rectCoord(1, 1, 7, 6);
  DOV_rectCoord(8, 1, 9, 6);  // narrower than 2: nothing
  EXPECT_EQ(rows(),
            "..........|.######...|.#....#...|.#....#...|.#....#...|.######...|"
            "..........|..........");
  start(10, 8, pc8);
  DOV_setPenSize(2, 2);
  DOV_rectCoord(1, 1, 8, 7);  // the pen stays inside the rectangle
  EXPECT_EQ(rows(),
            "..........|.#######..|.#######..|.##...##..|.##...##..|.#######..|"
            ".#######..|..........");
  // Clipping off: the fill stops at the device.
  start(6, 4, pc8);
  DOV_setClipMode(0);
  DOV_fillRectCoord(-10, -10, 100, 2);
  EXPECT_EQ(rows(), "######|######|......|......");
}

}  // namespace
