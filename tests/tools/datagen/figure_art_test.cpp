// The stand-in fighters' art: a person in four poses, feet on the frame's bottom row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/datagen/figure_art.h"

namespace {

using namespace vz::tools::datagen;
using vz::tools::codec::Image;

constexpr uint32_t kW = 80, kH = 112;
constexpr unsigned kColours = 48;

// Extent of the drawn (non-transparent) texels.
struct Extent {
  int left = kW, right = -1, top = kH, bottom = -1;
};
Extent extent(const Image& im) {
  Extent e;
  for (int y = 0; y < int(kH); ++y)
    for (int x = 0; x < int(kW); ++x)
      if (im.texels[size_t(y) * kW + size_t(x)]) {
        e.left = std::min(e.left, x), e.right = std::max(e.right, x);
        e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
      }
  return e;
}

TEST(FigureArt, FourPosesOfOnePersonStandingOnTheBottomRow) {
  const Image stance = figure_frame(4, Pose::stance, kW, kH, kColours);
  const Extent s = extent(stance);
  struct Case {
    Pose pose;
    const char* name;
  } cases[] = {{Pose::stance, "stance"}, {Pose::walk, "walk"}, {Pose::strike, "strike"}, {Pose::hit, "hit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image im = figure_frame(4, c.pose, kW, kH, kColours);
    ASSERT_EQ(im.texels.size(), size_t(kW) * kH);
    const Extent e = extent(im);
    EXPECT_EQ(e.bottom, int(kH) - 1);  // the anchor is at the feet
    EXPECT_LT(e.top, int(kH) / 4);     // a head above the shoulders
    EXPECT_GT(e.top, 0);               // inside the frame: nothing cut off
    EXPECT_GT(e.left, 0);
    EXPECT_LT(e.right, int(kW) - 1);
    for (uint8_t t : im.texels) ASSERT_LT(t, kColours);
    // Transparent at the corners: a figure, not a box.
    EXPECT_EQ(im.texels[0], 0);
    EXPECT_EQ(im.texels[kW - 1], 0);
    if (c.pose != Pose::stance) {
      EXPECT_NE(im.texels, stance.texels);
    }
  }
  // The strike reaches out in front (to the right), the hit throws him back.
  EXPECT_GE(extent(figure_frame(4, Pose::strike, kW, kH, kColours)).right, s.right + 15);
  EXPECT_LE(extent(figure_frame(4, Pose::hit, kW, kH, kColours)).left, s.left - 10);
}

TEST(FigureArt, EachBankIsMarkedOnTheChest) {
  const Image a = figure_frame(4, Pose::stance, kW, kH, kColours);
  const Image b = figure_frame(7, Pose::stance, kW, kH, kColours);
  EXPECT_EQ(extent(a).right, extent(b).right);  // the same person...
  EXPECT_NE(a.texels, b.texels);                // ...with another number
  size_t ink = 0;
  for (uint8_t t : a.texels) ink += t == kColours - 2;
  EXPECT_GT(ink, 8u);
}

}  // namespace
