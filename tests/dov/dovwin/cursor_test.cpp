// The software mouse pointer in full screen: showing, hiding and moving it restores what it
// covered; page flips; cursor files and their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "dov/dovwin/cursor.h"
#include "tests/dov/fullscreen_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace fstest;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = 0x0000FF;

class Cursor : public FullScreen {
 protected:
  // A display filled with blue, the pointer hidden at (100, 80).
  DOVDC* blueScreen(int buffers = 1) {
    DOVDC* dc = display(42, buffers);
    if (!dc) return nullptr;
    MS_setCursorColor(0xFFFF);
    fill(0x001F, 0, 0, 320, 240);
    __MS_moveCursor(100, 80);
    return dc;
  }
  // What the arrow draws at `x`, `y` of the screen when its hot spot is at (hx, hy): the
  // arrow's outline black, its inside white, elsewhere blue.
  static uint32_t arrowAt(int x, int y, int hx, int hy) {
    const cursor_t& c = *DOV_getDefCursor_();
    const int cx = x - (hx - c.xHotSpot), cy = y - (hy - c.yHotSpot);
    if (cx < 0 || cy < 0 || cx >= 32 || cy >= 32) return kBlue;
    const int bit = 0x80 >> (cx & 7);
    if (!(c.andMask[cy * 4 + cx / 8] & bit)) return kBlue;
    return (c.xorMask[cy * 4 + cx / 8] & bit) ? kWhite : kBlack;
  }
  // Compares the shown picture around (hx, hy) with the arrow there; returns mismatches.
  int mismatches(int hx, int hy, bool drawn) const {
    int bad = 0;
    for (int y = hy - 4; y < hy + 36; ++y)
      for (int x = hx - 4; x < hx + 36; ++x) {
        if (x < 0 || y < 0 || x >= 320 || y >= 240) continue;
        const uint32_t want = drawn ? arrowAt(x, y, hx, hy) : kBlue;
        bad += shown(x, y) != want;
      }
    return bad;
  }
};

TEST_F(Cursor, TheDefaultArrowIsDrawnAtItsHotSpotAndHidingRestoresTheScreen) {
  ASSERT_NE(blueScreen(), nullptr);
  EXPECT_EQ(MS_visible_(), -1);
  EXPECT_EQ(mismatches(100, 80, false), 0);
  MS_show();
  EXPECT_EQ(MS_visible_(), 0);
  EXPECT_EQ(mismatches(100, 80, true), 0);
  EXPECT_EQ(shown(99, 79), kBlack);  // the arrow's tip, one pixel before the hot spot
  EXPECT_EQ(shown(100, 81), kWhite);
  MS_hide();
  EXPECT_EQ(mismatches(100, 80, false), 0);
}

TEST_F(Cursor, TwoHidesNeedTwoShows) {
  ASSERT_NE(blueScreen(), nullptr);
  MS_show();
  MS_hide();
  MS_hide();
  MS_show();
  EXPECT_EQ(MS_visible_(), -1);
  EXPECT_EQ(mismatches(100, 80, false), 0);
  MS_show();
  EXPECT_EQ(mismatches(100, 80, true), 0);
  MS_show();  // a show while shown changes nothing
  EXPECT_EQ(MS_visible_(), 0);
  MS_obscure();  // a software cursor is hidden for the drawing
  EXPECT_EQ(mismatches(100, 80, false), 0);
  MS_show();
  MS_hide();
  EXPECT_EQ(mismatches(100, 80, false), 0);
}

TEST_F(Cursor, MovingRedrawsAtTheNewPlace) {
  ASSERT_NE(blueScreen(), nullptr);
  MS_show();
  __MS_moveCursor(150, 120);
  EXPECT_EQ(mismatches(100, 80, false) - mismatches(150, 120, true), 0);
  EXPECT_EQ(mismatches(150, 120, true), 0);
  EXPECT_EQ(shown(100, 81), kBlue);
  // Clipped at the screen's edge.
  __MS_moveCursor(310, 230);
  EXPECT_EQ(mismatches(310, 230, true), 0);
  EXPECT_EQ(shown(150, 121), kBlue);
  int x, y;
  MS_getPos(&x, &y);
  EXPECT_EQ(x, 310);
  EXPECT_EQ(y, 230);
}

TEST_F(Cursor, MovingWhileHiddenDrawsNothingUntilTheNextShow) {
  ASSERT_NE(blueScreen(), nullptr);
  __MS_moveCursor(40, 30);
  EXPECT_EQ(mismatches(40, 30, false), 0);
  MS_show();
  EXPECT_EQ(mismatches(40, 30, true), 0);
  EXPECT_EQ(mismatches(100, 80, false), 0);
}

TEST_F(Cursor, AfterAFlipTheCursorIsOnlyOnTheVisiblePage) {
  DOVDC* dc = blueScreen(2);
  ASSERT_NE(dc, nullptr);
  ASSERT_TRUE(DOV_doubleBuffer(dc));
  fill(0x001F, 0, 0, 320, 240);  // the hidden page blue as well
  MS_show();
  EXPECT_EQ(mismatches(100, 80, true), 0);
  DOV_swapBuffers(dc, 0);
  EXPECT_EQ(mismatches(100, 80, true), 0);  // drawn on the page that came into view
  // The page now drawn on (the one shown before) was given back its pixels.
  EXPECT_EQ(DOV_getActivePage(dc), 0);
  EXPECT_EQ(pixel(100, 81), 0x001Fu);
  EXPECT_EQ(pixel(99, 79), 0x001Fu);
  DOV_swapBuffers(dc, 0);
  EXPECT_EQ(mismatches(100, 80, true), 0);
  EXPECT_EQ(pixel(100, 81), 0x001Fu);
  MS_hide();
  EXPECT_EQ(mismatches(100, 80, false), 0);
}

TEST_F(Cursor, ShowingTheVisiblePageAgainLeavesTheCursorAlone) {
  DOVDC* dc = blueScreen(2);
  ASSERT_NE(dc, nullptr);
  MS_show();
  DOV_setVisualPage(dc, DOV_getVisualPage(dc), 0);
  MS_hide();
  EXPECT_EQ(mismatches(100, 80, false), 0);
}

TEST_F(Cursor, ANewCursorReplacesTheArrowInPlace) {
  ASSERT_NE(blueScreen(), nullptr);
  MS_show();
  cursor_t box{};
  for (int row = 0; row < 4; ++row) box.andMask[row * 4] = 0xF0;
  MS_setCursor(&box);
  EXPECT_EQ(MS_visible_(), 0);
  EXPECT_EQ(shown(100, 80), kBlack);
  EXPECT_EQ(shown(103, 83), kBlack);
  EXPECT_EQ(shown(104, 80), kBlue);
  EXPECT_EQ(shown(100, 84), kBlue);
  EXPECT_EQ(shown(100, 81), kBlack);  // where the arrow was white
  MS_hide();
  EXPECT_EQ(mismatches(100, 80, false), 0);
}

TEST_F(Cursor, SavingAndRestoringTheStateAroundASuspension) {
  ASSERT_NE(blueScreen(), nullptr);
  MS_show();
  MS_saveState_();
  EXPECT_EQ(MS_visible_(), -1);
  // While the desktop has the screen the picture is lost; the application paints it again.
  fill(0x001F, 0, 0, 320, 240);
  MS_restoreState_();
  EXPECT_EQ(MS_visible_(), 0);
  MS_saveCursor_();
  EXPECT_EQ(mismatches(100, 80, false), 0);
  MS_restoreCursor_();
  EXPECT_EQ(MS_visible_(), 0);
  EXPECT_EQ(mismatches(100, 80, true), 0);
}

// On an 8-bit display (320x240, two pages) over a picture: the arrow in the colours of the
// realised palette, its divots widened to whole words restoring the picture wherever it goes,
// odd columns and the screen's edge included, and on the visible page only after a flip.
TEST_F(Cursor, OnEightBitDisplaysOverAPicture) {
  DOVDC* dc = display(12, 2);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(__DOV_dc.mi.bitsPerPixel, 8);
  ASSERT_TRUE(DOV_doubleBuffer(dc));
  // Palette: 0 black, 15 white, 1 to 8 bars of colour.
  for (int i = 0; i < 256; ++i) DOV_setPaletteEntry(dc, i, i, 255 - i, (i * 7) & 255);
  DOV_setPaletteEntry(dc, 0, 0, 0, 0);
  DOV_setPaletteEntry(dc, 15, 255, 255, 255);
  DOV_realizePalette(dc, 256, 0, 0);
  auto colourOf = [](int i) -> uint32_t {
    if (i == 0) return 0;
    if (i == 15) return 0xFFFFFF;
    return static_cast<uint32_t>(i << 16 | (255 - i) << 8 | ((i * 7) & 255));
  };
  // The picture: vertical bars of indices 1 to 8, three columns wide, on both pages.
  auto bar = [](int x) { return 1 + (x / 3) % 8; };
  for (int page = 0; page < 2; ++page) {
    for (int x = 0; x < 320; ++x) fill(static_cast<color_t>(bar(x)), x, 0, x + 1, 240);
    DOV_swapBuffers(dc, 0);
  }
  auto want = [&](int x, int y, int hx, int hy, bool drawn) {
    const cursor_t& c = *DOV_getDefCursor_();
    const int cx = x - (hx - c.xHotSpot), cy = y - (hy - c.yHotSpot);
    if (drawn && cx >= 0 && cy >= 0 && cx < 32 && cy < 32) {
      const int bit = 0x80 >> (cx & 7);
      if (c.andMask[cy * 4 + cx / 8] & bit)
        return (c.xorMask[cy * 4 + cx / 8] & bit) ? colourOf(15) : colourOf(0);
    }
    return colourOf(bar(x));
  };
  // Mismatches around (ax, ay) against the arrow at (hx, hy).
  auto badAround = [&](int ax, int ay, int hx, int hy, bool drawn) {
    int n = 0;
    for (int y = std::max(0, ay - 6); y < std::min(240, ay + 36); ++y)
      for (int x = std::max(0, ax - 6); x < std::min(320, ax + 36); ++x)
        n += shown(x, y) != want(x, y, hx, hy, drawn);
    return n;
  };
  auto bad = [&](int hx, int hy, bool drawn) { return badAround(hx, hy, hx, hy, drawn); };
  MS_setCursorColor(15);
  __MS_moveCursor(101, 81);
  EXPECT_EQ(bad(101, 81, false), 0);
  MS_show();
  EXPECT_EQ(bad(101, 81, true), 0);
  struct {
    int x, y;
  } moves[] = {{150, 120}, {153, 121}, {2, 3}, {317, 231}, {0, 0}, {64, 200}};
  int hx = 101, hy = 81;
  for (auto& m : moves) {
    __MS_moveCursor(m.x, m.y);
    EXPECT_EQ(badAround(hx, hy, m.x, m.y, true), 0) << m.x << "," << m.y;
    EXPECT_EQ(bad(m.x, m.y, true), 0) << m.x << "," << m.y;
    hx = m.x;
    hy = m.y;
  }
  DOV_swapBuffers(dc, 0);
  EXPECT_EQ(bad(hx, hy, true), 0);
  // The page now drawn on holds the picture alone.
  EXPECT_EQ(pixel(hx + 1, hy + 1), static_cast<uint32_t>(bar(hx + 1)));
  MS_hide();
  EXPECT_EQ(bad(hx, hy, false), 0);
}

TEST_F(Cursor, InAWindowTheSystemCursorIsUsed) {
  const int before = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  MS_hide();
  EXPECT_EQ(ShowCursor(TRUE), before);
  ShowCursor(FALSE);
  MS_show();
  EXPECT_EQ(ShowCursor(TRUE), before + 1);
  ShowCursor(FALSE);
  ShowCursor(FALSE);
  MS_moveTo(12, 34);
  int x, y;
  MS_getPos(&x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
}

// ---------------------------------------------------------------------------------------------
// Cursor files.

class CursorFiles : public FullScreen {
 protected:
  void SetUp() override {
    FullScreen::SetUp();
    temp.emplace("vz_cursor-");
    dir = temp->path();
    std::filesystem::create_directories(dir / "CURSORS");
    ASSERT_TRUE(DOV_initCommon_(dir.c_str()));
  }
  void TearDown() override {
    FullScreen::TearDown();
    temp.reset();
  }

  // A cursor file: 6-byte header, one 16-byte image entry, 48 bytes of bitmap header and
  // palette, then the XOR and AND masks bottom row first.
  static std::vector<uint8_t> file(int width = 32, int height = 32, int images = 1, int hotX = 5,
                                   int hotY = 9) {
    std::vector<uint8_t> f(22 + 48 + 256, 0);
    auto put16 = [&](size_t at, int v) {
      f[at] = static_cast<uint8_t>(v);
      f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(2, 2);
    put16(4, images);
    f[6] = static_cast<uint8_t>(width);
    f[7] = static_cast<uint8_t>(height);
    put16(10, hotX);
    put16(12, hotY);
    put16(14, 48 + 256);
    put16(18, 22);
    f[22] = 40;
    // XOR mask: file row 31 is the top row; mark the top row's first byte.
    f[70 + 31 * 4] = 0xA5;
    // AND mask: all transparent except the top-left pixel.
    for (size_t i = 70 + 128; i < f.size(); ++i) f[i] = 0xFF;
    f[70 + 128 + 31 * 4] = 0x7F;
    return f;
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir / "CURSORS" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::optional<vz::test::TempFolder> temp;
  std::filesystem::path dir;
};

TEST_F(CursorFiles, AValidFileGivesItsHotSpotAndMasksTopRowFirst) {
  write("arrow.cur", file());
  cursor_t* c = DOV_loadCursor("arrow.cur");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->xHotSpot, 5);
  EXPECT_EQ(c->yHotSpot, 9);
  EXPECT_EQ(c->xorMask[0], 0xA5);
  EXPECT_EQ(c->xorMask[4], 0);
  EXPECT_EQ(c->andMask[0], 0x80);  // inverted: set bits are opaque
  EXPECT_EQ(c->andMask[1], 0x00);
  EXPECT_EQ(c->andMask[4], 0x00);
  EXPECT_EQ(DOV_availableCursor("arrow.cur"), 1);
  DOV_unloadCursor(c);
}

TEST_F(CursorFiles, BadFilesAreRefusedWithTheirCode) {
  const std::vector<uint8_t> good = file();
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
    int code;
  } cases[] = {
      {"16x16 image", file(16, 16), grInvalidCursor},
      {"two images", file(32, 32, 2), grInvalidCursor},
      {"an icon",
       [] {
         auto f = file();
         f[2] = 1;
         return f;
       }(),
       grInvalidCursor},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 21), grInvalidCursor},
      {"masks cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), grInvalidCursor},
      {"empty", {}, grInvalidCursor},
  };
  for (const Case& c : cases) {
    write("bad.cur", c.bytes);
    EXPECT_EQ(DOV_loadCursor("bad.cur"), nullptr) << c.why;
    EXPECT_EQ(DOV_result(), c.code) << c.why;
    // Only the header decides whether a cursor is available.
    EXPECT_EQ(DOV_availableCursor("bad.cur"), std::string(c.why) == "masks cut short") << c.why;
  }
  EXPECT_EQ(DOV_loadCursor("missing.cur"), nullptr);
  EXPECT_EQ(DOV_result(), grCursorNotFound);
  EXPECT_EQ(DOV_availableCursor("missing.cur"), 0);
}

TEST_F(CursorFiles, TheDefaultCursorIsNeverFreed) {
  DOV_unloadCursor(const_cast<cursor_t*>(DOV_getDefCursor_()));
  EXPECT_EQ(DOV_getDefCursor_()->xHotSpot, 1);
  DOV_unloadCursor(nullptr);
}

}  // namespace
