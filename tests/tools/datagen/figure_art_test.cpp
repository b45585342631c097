// The fighters' art: each fighter's figure in his own look around the posed joints, feet on the
// frame's bottom row, on his palette's colour roles; the body frames made from the standing
// figure; the small far-away pictures; and the generator's refusal of a bad look or a figure that
// does not fit its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "content/body_content.h"
#include "content/look_content.h"
#include "content/poses.h"
#include "content/skeleton.h"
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
  for (int y = 0; y < int(im.height); ++y)
    for (int x = 0; x < int(im.width); ++x)
      if (im.texels[size_t(y) * im.width + size_t(x)]) {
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
  } cases[] = {
      {Pose::stance, "stance"}, {Pose::walk, "walk"}, {Pose::strike, "strike"}, {Pose::hit, "hit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image im = figure_frame(4, c.pose, kW, kH, kColours);
    ASSERT_EQ(im.texels.size(), size_t(kW) * kH);
    const Extent e = extent(im);
    EXPECT_EQ(e.bottom, int(kH) - 1);  // the anchor is at the feet
    EXPECT_LE(e.top, int(kH) / 4);     // a head above the shoulders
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

TEST(FigureArt, EachBankDrawsItsOwnLook) {
  const Image a = figure_frame(4, Pose::stance, kW, kH, kColours);
  const Image b = figure_frame(7, Pose::stance, kW, kH, kColours);
  EXPECT_NE(a.texels, b.texels);
  // The bosses are bigger than every other fighter in the same pose.
  auto ink = [](int bank) {
    const Image im = figure_frame(bank, Pose::stance, kW, kH, kColours);
    return size_t(
        std::count_if(im.texels.begin(), im.texels.end(), [](uint8_t t) { return t != 0; }));
  };
  const auto boss = [](int bank) { return bank == 9 || bank == 15 || bank == 20 || bank == 22; };
  size_t biggest_other = 0;
  for (int bank = 1; bank <= vz::content::looks::kBanks; ++bank)
    if (!boss(bank)) biggest_other = std::max(biggest_other, ink(bank));
  for (int bank : {9, 15, 20, 22}) EXPECT_GT(ink(bank), biggest_other) << "bank " << bank;
}

// The friendly acts' things, drawn in a fighter frame (96 x 112) of every bank: the present held
// out lies ahead of the face on both hands and is mostly yellow paper with a red ribbon; the
// hidden one shows only behind the back; the blown heart is red, above and ahead of the hand; the
// waving hand's sweep is white on either side of it. No act's ink lies outside its thing's box.
TEST(FigureArt, TheFriendlyActsShowTheirThingsWhereTheyAreHeld) {
  namespace lk = vz::content::looks;
  constexpr int W = 96, H = 112;
  const auto inked = [](uint8_t t) { return t >= lk::kBloodInk && t < lk::kBloodInk + 6; };
  struct Case {
    Pose pose;
    size_t least_ink;  // red and yellow texels in its box at least
  };
  for (int bank : {1, 6, 9, 16}) {
    for (const Case c : {Case{Pose::gift_offer, 300}, Case{Pose::gift_hide, 40},
                         Case{Pose::kiss_blow, 60}, Case{Pose::wave_a, 0}, Case{Pose::wave_b, 0}}) {
      SCOPED_TRACE("bank " + std::to_string(bank) + " pose " + std::to_string(int(c.pose)));
      const std::optional<ActThing> th = act_thing(c.pose, W, H);
      ASSERT_TRUE(th);
      const Skeleton k = pose_skeleton(c.pose, W, H);
      const Image im = figure_frame(bank, c.pose, W, H, kColours);
      size_t ink = 0, white = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const uint8_t t = im.texels[size_t(y) * W + size_t(x)];
          const bool in = x >= th->left && x < th->right && y >= th->top && y < th->bottom;
          if (inked(t)) {
            ASSERT_TRUE(in) << "ink at " << x << ", " << y;
            ++ink;
          }
          white += in && t == kColours - 2;
        }
      EXPECT_GE(ink, c.least_ink);
      switch (c.pose) {
        case Pose::gift_offer:
          // Out ahead of the face, its bottom on the hands.
          EXPECT_GT(th->left, k.head.x);
          EXPECT_LE(std::abs(th->bottom - k.front_hand.y), 4);
          EXPECT_LE(th->left, k.front_hand.x);
          EXPECT_GE(th->right, k.front_hand.x);
          break;
        case Pose::gift_hide: EXPECT_LT(th->right, k.neck.x + 4); break;
        case Pose::kiss_blow:
          EXPECT_LT(th->bottom, k.front_hand.y);
          EXPECT_GE(th->right, k.front_hand.x);
          EXPECT_GT(th->left, k.head.x);
          break;
        default:
          EXPECT_GE(white, 12u);
          EXPECT_LE(th->left, k.front_hand.x);
          EXPECT_GE(th->right, k.front_hand.x);
          break;
      }
    }
  }
  // The plain poses carry nothing.
  for (Pose p : {Pose::stance, Pose::victory, Pose::bow, Pose::salute})
    EXPECT_FALSE(act_thing(p, W, H)) << int(p);
}

// The things the friendly acts give, drawn without a figure on the frame's bottom row: the present
// a wide box mostly of yellow paper with a red ribbon; the flower a clump of three stems up to red
// blooms round yellow hearts, its bud red heads on shorter stems.
TEST(FigureArt, TheFriendlyThingsStandOnTheFloor) {
  namespace lk = vz::content::looks;
  constexpr int W = 96, H = 112;
  struct Seen {
    Extent e;
    size_t red = 0, yellow = 0;
  };
  auto seen = [](Pose p) {
    const Image im = figure_frame(6, p, W, H, kColours);
    Seen s{extent(im)};
    for (uint8_t t : im.texels) {
      s.red += t == lk::kBloodInk + 1 || t == lk::kBloodInk + 2;
      s.yellow += t == lk::kFireInk + 2;
    }
    return s;
  };
  const Seen present = seen(Pose::present), bud = seen(Pose::flower_bud),
             flower = seen(Pose::flower);
  for (const Seen& s : {present, bud, flower}) EXPECT_EQ(s.e.bottom, H - 1);
  EXPECT_GE(present.e.right - present.e.left, 60);
  EXPECT_GT(present.yellow, 1000u);
  EXPECT_GT(present.red, 300u);
  EXPECT_GT(flower.red, 100u);
  EXPECT_GT(flower.yellow, 4u);
  // A clump half a standing man's height, wide enough to read among what falls round it.
  EXPECT_GE(flower.e.right - flower.e.left, 64);
  EXPECT_LE(flower.e.right - flower.e.left, 84);
  EXPECT_GE(H - 1 - flower.e.top, 56);
  EXPECT_LT(flower.e.top, bud.e.top);  // the bloom stands above where the bud was
  EXPECT_GT(bud.red, 20u);
  EXPECT_EQ(bud.yellow, 0u);
}

// The acts' other things, each in the inks every palette carries: where it stands in its frame
// (its bottom row), how wide it is, and the ink it is mostly drawn in; each turning pair differs.
TEST(FigureArt, TheActsThingsReadAsThemselves) {
  namespace lk = vz::content::looks;
  constexpr int W = 96, H = 112;
  struct Case {
    Pose pose;
    int bottom_min, bottom_max;  // rows of the frame its lowest texel lies in
    int width_min, width_max;
    int ink;  // its main ink's first entry
    size_t ink_min;
  } cases[] = {
      {Pose::toy_block, 111, 111, 36, 48, lk::kFireInk, 900},
      {Pose::bowling_ball, 111, 111, 36, 44, lk::kIceInk, 800},
      {Pose::car, 111, 111, 90, 96, lk::kBloodInk, 1200},
      {Pose::balloon, 111, 111, 30, 40, lk::kBloodInk, 350},
      // Hung high in its frame: it still shows when its anchor lies at the view's bottom edge.
      {Pose::balloon_gift, 80, 96, 56, 72, lk::kFireInk, 300},
      {Pose::sparkle, 60, 90, 40, 64, lk::kSparkInk, 30},
      {Pose::sparkle_spread, 70, 110, 70, 96, lk::kSparkInk, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.pose));
    const Image im = figure_frame(6, c.pose, W, H, kColours);
    const Extent e = extent(im);
    EXPECT_GE(e.bottom, c.bottom_min);
    EXPECT_LE(e.bottom, c.bottom_max);
    EXPECT_GE(e.right - e.left + 1, c.width_min);
    EXPECT_LE(e.right - e.left + 1, c.width_max);
    EXPECT_GE(size_t(std::count_if(im.texels.begin(), im.texels.end(),
                                   [&](uint8_t t) { return t >= c.ink && t < c.ink + 3; })),
              c.ink_min);
  }
  for (auto [a, b] : {std::pair{Pose::car, Pose::car_roll},
                      {Pose::balloon, Pose::balloon_sway},
                      {Pose::sparkle, Pose::sparkle_spread}})
    EXPECT_NE(figure_frame(6, a, W, H, kColours).texels, figure_frame(6, b, W, H, kColours).texels)
        << int(a);
}

namespace b = vz::content::bodies;

size_t drawn(const Image& im) {
  return size_t(
      std::count_if(im.texels.begin(), im.texels.end(), [](uint8_t t) { return t != 0; }));
}

TEST(BodyArt, PiecesAndHalvesTogetherMakeTheStandingBodyWithoutOverlapping) {
  const Image stance = figure_frame(6, Pose::stance, kW, kH, kColours);
  struct Case {
    const char* name;
    int first, count;
  } cases[] = {{"cut-up", b::kCutup0, 4}, {"halves", b::kHalf0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> owner(stance.texels.size(), -1);
    for (int i = 0; i < c.count; ++i) {
      const Image piece = body_frame(6, c.first + i, kW, kH, kColours);
      EXPECT_GT(drawn(piece), 20u) << i;
      // A cut-up piece is only its own rows of the body (the head's from the figure's first row).
      auto [top, end] = cutup_rows(c.first + i, kW, kH);
      if (c.first + i == b::kCutup0) top = extent(stance).top & ~1;
      EXPECT_EQ(piece.height, uint32_t(end - top)) << i;
      for (size_t p = 0; p < piece.texels.size(); ++p) {
        if (!piece.texels[p]) continue;
        const size_t t = p + size_t(top) * stance.width;
        EXPECT_NE(stance.texels[t], 0) << "piece " << i << " outside the body at " << t;
        EXPECT_EQ(owner[t], -1) << "pieces " << owner[t] << " and " << i << " overlap at " << t;
        owner[t] = i;
      }
    }
    for (size_t t = 0; t < stance.texels.size(); ++t)
      if (stance.texels[t]) {
        EXPECT_NE(owner[t], -1) << "texel " << t << " of the body in no piece";
      }
  }
  // The first piece is the head: the highest, and shorter than half the body.
  EXPECT_LT(extent(body_frame(6, b::kCutup0, kW, kH, kColours)).bottom,
            extent(body_frame(6, b::kCutup0 + 1, kW, kH, kColours)).top +
                cutup_rows(b::kCutup0 + 1, kW, kH).first + 1);
  EXPECT_LT(cutup_rows(b::kCutup0, kW, kH).second, int(kH) / 2);
}

// Upside down, a piece's first row is its lowest: the head's piece starts at the figure's own top,
// with no blank rows above the head to hold it off the ground, and keeps all of the head.
TEST(BodyArt, TheHeadsPieceStartsAtTheTopOfEveryFigure) {
  for (int bank = 1; bank <= 37; ++bank) {
    if (!vz::content::looks::look_of(bank)) continue;  // banks drawn by other art
    const Image stance = figure_frame(bank, Pose::stance, kW, kH, kColours);
    const Image head = body_frame(bank, b::kCutup0, kW, kH, kColours);
    EXPECT_LE(extent(head).top, 1) << "bank " << bank;
    EXPECT_EQ(head.height,
              uint32_t(cutup_rows(b::kCutup0, kW, kH).second - (extent(stance).top & ~1)))
        << "bank " << bank << ": all of the head";
  }
}

TEST(BodyArt, StepsOfAMovementChangeTheBodyStepByStep) {
  const Image stance = figure_frame(6, Pose::stance, kW, kH, kColours);
  // Stretched: narrower each step, feet kept on the bottom row.
  int width = extent(stance).right - extent(stance).left;
  for (int i = 0; i < 4; ++i) {
    const Extent e = extent(body_frame(6, b::kStretch0 + i, kW, kH, kColours));
    EXPECT_LT(e.right - e.left, width) << "stretch " << i;
    EXPECT_EQ(e.bottom, int(kH) - 1) << "stretch " << i;
    width = e.right - e.left;
  }
  // Sucked in: smaller each step, towards the left edge.
  size_t ink = drawn(stance);
  for (int i = 0; i < 5; ++i) {
    const Image im = body_frame(6, b::kSucked0 + i, kW, kH, kColours);
    EXPECT_LT(drawn(im), ink) << "sucked " << i;
    EXPECT_GT(drawn(im), 0u) << "sucked " << i;
    ink = drawn(im);
  }
  // Forming: more of the body each step, the whole of it at the last.
  ink = 0;
  for (int i = 0; i < 5; ++i) {
    const Image im = body_frame(6, b::kForm0 + i, kW, kH, kColours);
    EXPECT_GT(drawn(im), ink) << "forming " << i;
    ink = drawn(im);
  }
  EXPECT_EQ(body_frame(6, b::kForm0 + 4, kW, kH, kColours).texels, stance.texels);
  // The floating head bobs: no two steps alike but the first and last.
  for (int i = 1; i < 4; ++i)
    EXPECT_NE(body_frame(6, b::kFloat0 + i, kW, kH, kColours).texels,
              body_frame(6, b::kFloat0 + i - 1, kW, kH, kColours).texels)
        << "float " << i;
  EXPECT_GT(drawn(body_frame(6, b::kRipped, kW, kH, kColours)), 100u);
}

TEST(BodyArt, TheBrokenBackLiesAlongItsFrame) {
  const Image im = lying_frame(6, 112, 32, kW, kH, kColours);
  ASSERT_EQ(im.texels.size(), size_t(112) * 32);
  int left = 112, right = -1;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 112; ++x)
      if (im.texels[size_t(y) * 112 + size_t(x)])
        left = std::min(left, x), right = std::max(right, x);
  EXPECT_GT(right - left, 70);  // as long as the standing body is tall
}

}  // namespace
