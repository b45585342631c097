// The picture checks the screen tests share: a text's ink box, an object's box against the same
// screen without it, and two boxes standing apart, on pictures written as strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screen_frames.h"

namespace {

using vz::test::Box;
using vz::test::Picture;

// '#' ink (white), 'o' another colour, '.' black.
Picture picture(const std::vector<std::string>& rows) {
  Picture p{int(rows[0].size()), int(rows.size()), {}};
  for (const std::string& r : rows)
    for (char c : r) p.xrgb.push_back(c == '#' ? 0xFFFFFFu : c == 'o' ? 0x3060A0u : 0u);
  return p;
}
bool white(uint32_t c) { return c == 0xFFFFFFu; }

TEST(ScreenFrames, InkBoxAndChangedBox) {
  const Picture p = picture({"..........", "..##......", "..#...o...", "......o...", ".........."});
  const Box ink = vz::test::ink_box(p, {}, white);
  EXPECT_EQ((std::vector<int>{ink.left, ink.top, ink.right, ink.bottom}),
            (std::vector<int>{2, 1, 3, 2}));
  EXPECT_TRUE(vz::test::ink_box(p, {5, 0, 9, 4}, white).empty());  // none in the right half
  // The object: what differs from the screen without it; its lowest row is 3.
  const Picture without =
      picture({"..........", "..##......", "..#.......", "..........", ".........."});
  const Box obj = vz::test::changed_box(p, without, {});
  EXPECT_EQ((std::vector<int>{obj.left, obj.top, obj.right, obj.bottom}),
            (std::vector<int>{6, 2, 6, 3}));
}

TEST(ScreenFrames, BoxesApartAcrossOrDown) {
  struct Case {
    const char* what;
    Box a, b;
    bool apart;
  };
  const Case cases[] = {
      {"two columns between", {0, 0, 9, 9}, {12, 0, 20, 9}, true},
      {"one column between", {0, 0, 9, 9}, {11, 0, 20, 9}, false},
      {"side by side, touching", {0, 0, 9, 9}, {10, 0, 20, 9}, false},
      {"a blank row between", {0, 0, 9, 9}, {0, 11, 9, 20}, true},
      {"rows touching", {0, 0, 9, 9}, {0, 10, 9, 20}, false},
      {"overlapping", {0, 0, 9, 9}, {5, 5, 20, 20}, false},
      {"one has no ink", {0, 0, 9, 9}, {}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vz::test::apart(c.a, c.b), c.apart) << c.what;
    EXPECT_EQ(vz::test::apart(c.b, c.a), c.apart) << c.what << ", the other way";
  }
  EXPECT_TRUE(vz::test::on_screen({0, 0, 319, 239}));
  EXPECT_FALSE(vz::test::on_screen({300, 230, 320, 239}));
}

}  // namespace
