// Zavivar's second finishing move closes a great mouth on his victim: the entry of his second
// table the move plays (31) shows the mouth's own pictures, no figure's pose, its first part
// ending on the bite; the bite's shut jaws fill the box the census checks the victim against; the
// pictures wear his costume's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/anim_content.h"
#include "content/look_content.h"
#include "content/mouth_content.h"
#include "tools/datagen/mouth_art.h"

namespace mouth_art_test {
namespace {

namespace an = vz::content::anims;
namespace mo = vz::content::mouth;
namespace lc = vz::content::looks;

constexpr int kZavivar = 19, kEntry = 31;
constexpr uint32_t kW = 80, kH = 112;
constexpr unsigned kColours = 48;

TEST(MouthArt, ZavivarsSecondFinishShowsTheMouthBitingInItsFirstPart) {
  const an::ScriptDef d = an::script_def(an::second_script(kZavivar, kEntry));
  // The mouth's seven pictures in order, the bite closing the first part (-1 the end word).
  const std::vector<int> items(d.items.begin(), d.items.begin() + d.count);
  EXPECT_EQ(items, (std::vector<int>{121, 122, 123, 124, -1, 125, 126, 127}));
  EXPECT_FALSE(d.loops);
  // The words the game loads: frames 62-68 of the ninjas' bank's (16) body group, whose headers
  // follow the 112 poses and 34 small pictures.
  for (int i = 0; i < d.count; ++i) {
    if (d.items[size_t(i)] == an::kEndPart) continue;
    const int k = d.items[size_t(i)] - 121;
    SCOPED_TRACE("picture " + std::to_string(k));
    EXPECT_EQ(an::script_word(an::second_script(kZavivar, kEntry), 18, i, 0),
              0x10020000u | uint32_t(4 + 10 * (112 + 34 + 62 + k)));
  }
}

// The ink box of a picture: first and last opaque column and row.
mo::Box ink(const vz::tools::codec::Image& im) {
  mo::Box b{int(im.width), int(im.height), -1, -1};
  for (int y = 0; y < int(im.height); ++y)
    for (int x = 0; x < int(im.width); ++x)
      if (im.texels[size_t(y) * im.width + size_t(x)]) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TEST(MouthArt, TheBiteFillsItsBoxFromItsTopToTheFloor) {
  const mo::Box b = ink(vz::tools::datagen::mouth_frame(mo::bitten, kW, kH, kColours));
  EXPECT_EQ(b.left, 6);
  EXPECT_EQ(b.right, 74);
  EXPECT_EQ(b.top, 2);
  EXPECT_EQ(b.bottom, 111);
  EXPECT_EQ(mo::kBiteBox.left, b.left);
  EXPECT_EQ(mo::kBiteBox.right, b.right);
  EXPECT_EQ(mo::kBiteBox.top, b.top);
  EXPECT_EQ(mo::kBiteBox.bottom, b.bottom);
  // Shut: every row between its top and the floor is inked across its middle.
  const vz::tools::codec::Image im = vz::tools::datagen::mouth_frame(mo::bitten, kW, kH, kColours);
  for (int y = 8; y < int(kH); ++y)
    for (int x = 30; x <= 50; ++x)
      ASSERT_NE(im.texels[size_t(y) * kW + size_t(x)], 0) << "a hole at " << x << "," << y;
}

// Each picture holds something, the open ones leave their middle clear (the victim shows between
// the jaws), and the hide is his costume's: most of the mouth's texels lie on the costume's ramp.
TEST(MouthArt, EveryPictureInHisCostumesColours) {
  const int costume0 = lc::role_entry(1, 0), costume3 = lc::role_entry(1, 3);
  for (int k = 0; k < mo::kFrames; ++k) {
    SCOPED_TRACE("picture " + std::to_string(k));
    const vz::tools::codec::Image im = vz::tools::datagen::mouth_frame(k, kW, kH, kColours);
    int inked = 0, hide = 0;
    for (uint8_t t : im.texels) {
      inked += t != 0;
      hide += t >= costume0 && t <= costume3;
    }
    EXPECT_GT(inked, 40);
    if (k != mo::bones) {
      EXPECT_GT(hide * 2, inked) << hide << " of " << inked;
    }
    if (k == mo::wide) {  // his chest's row, 60 px up, is clear between the jaws
      for (int x = 20; x < 60; ++x) EXPECT_EQ(im.texels[size_t(kH - 52) * kW + size_t(x)], 0);
    }
  }
}

}  // namespace
}  // namespace mouth_art_test
