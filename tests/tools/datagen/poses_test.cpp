// The fighters' poses as the strikes measure them: every strike slot has a frame the strike is
// tested on, its striking hand or foot where the move puts it and drawn where the pose says; the
// poses in the air leave the floor and the crouching ones hang under the crouch line.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "content/anim_content.h"
#include "content/character_content.h"
#include "content/manifest.h"
#include "content/poses.h"
#include "tools/datagen/figure_art.h"

namespace poses_test {
namespace {

using namespace vz::tools::datagen;
namespace an = vz::content::anims;
namespace po = vz::content::poses;
namespace mf = vz::data::manifest;

constexpr int kW = mf::kFighterArt.groups[0].width, kH = mf::kFighterArt.groups[0].height;
constexpr unsigned kColours = mf::kFighterArt.colours;

// Where each strike slot's blow lands (world pixels): the striking limb, how far ahead of the
// fighter at least (behind him for the sweep), and the band of heights above his ground line.
struct StrikeCase {
  int slot;
  Limb limb;
  int min_ahead;
  int low, high;
};
const StrikeCase kStrikes[] = {
    {8, Limb::front_hand, 30, 40, 75},     // duck punch
    {9, Limb::front_foot, 25, 40, 80},     // duck high kick
    {10, Limb::front_foot, 30, 0, 25},     // duck low kick: along the floor
    {11, Limb::front_hand, 10, 100, 140},  // uppercut: above the head
    {14, Limb::front_hand, 30, 60, 100},   // high punch: face height
    {15, Limb::front_hand, 30, 40, 75},    // low punch: chest height
    {16, Limb::front_elbow, 20, 60, 100},  // elbow
    {17, Limb::front_foot, 30, 65, 110},   // high kick: head height
    {18, Limb::front_foot, 30, 25, 60},    // low kick: hip height
    {19, Limb::front_knee, 15, 45, 85},    // knee
    {20, Limb::back_foot, -30, 0, 25},     // sweep: behind him, on the floor
    {21, Limb::back_foot, 30, 65, 110},    // roundhouse
    {23, Limb::front_foot, 30, 20, 60},    // jump kick, above where he is in the air
    {24, Limb::front_hand, 30, 50, 90},    // jump punch
    {25, Limb::front_foot, 30, 40, 80},    // flip kick
};

TEST(Poses, EveryStrikeLandsWhereItsMoveAimsAndIsDrawnThere) {
  for (int ch : {0, 3, 7, 12, 15, 18, 28, 33, 36}) {
    for (const StrikeCase& c : kStrikes) {
      if (c.slot == 10 && (ch == 35 || ch == 36)) continue;  // they kick low as they kick high
      SCOPED_TRACE("character " + std::to_string(ch) + " slot " + std::to_string(c.slot));
      const int frame = slot_strike_frame(ch, c.slot);
      ASSERT_GE(frame, 0);
      const std::optional<StrikePoint> at = slot_strike_point(ch, c.slot, frame);
      ASSERT_TRUE(at);
      EXPECT_EQ(po::striking_limb(at->pose), c.limb);
      if (c.min_ahead >= 0) {
        EXPECT_GE(at->world.x, c.min_ahead);
      } else {
        EXPECT_LE(at->world.x, c.min_ahead);
      }
      const int height = vz::content::characters::kTable[size_t(ch)].ground - at->world.y;
      EXPECT_GE(height, c.low);
      EXPECT_LE(height, c.high);
      // The frame shows the limb there: a drawn texel within two pixels of the point.
      const vz::tools::codec::Image im =
          figure_frame(mf::kIdTable[size_t(ch)], at->pose, kW, kH, kColours);
      bool drawn = false;
      for (int y = at->frame.y - 2; y <= at->frame.y + 2; ++y)
        for (int x = at->frame.x - 2; x <= at->frame.x + 2; ++x)
          drawn |=
              x >= 0 && y >= 0 && x < kW && y < kH && im.texels[size_t(y) * kW + size_t(x)] != 0;
      EXPECT_TRUE(drawn) << at->frame.x << "," << at->frame.y;
    }
  }
}

TEST(Poses, FramesThatStrikeWithNothingHaveNoStrikePoint) {
  EXPECT_EQ(slot_strike_frame(0, 0), -1);      // the stance
  EXPECT_EQ(slot_strike_frame(0, 4), -1);      // the duck
  EXPECT_EQ(slot_strike_frame(0, 30), -1);     // knocked down
  EXPECT_FALSE(slot_strike_point(0, 14, 0));   // the wind-up before the fist lands
  EXPECT_FALSE(slot_strike_point(0, 14, 40));  // past the script's frames
  EXPECT_FALSE(slot_strike_point(0, 80, 0));   // past the table
  EXPECT_FALSE(slot_strike_point(32, 14, 1));  // a slot the fighter lacks
  EXPECT_EQ(slot_strike_frame(32, 14), -1);
  EXPECT_FALSE(slot_strike_point(37, 14, 1));  // no such character
  // Frames count across parts: the high punch's third part is the front fist again, the
  // seventh the low one.
  ASSERT_TRUE(slot_strike_point(0, 14, 3));
  EXPECT_EQ(slot_strike_point(0, 14, 3)->pose, Pose::strike);
  EXPECT_EQ(slot_strike_point(0, 14, 2)->pose, Pose::punch_high_back);
  EXPECT_EQ(slot_strike_point(0, 14, 9)->pose, Pose::punch_low);
  EXPECT_LT(slot_strike_point(0, 14, 1)->world.y,
            slot_strike_point(0, 14, 9)->world.y);  // high above low
}

// A mirrored frame keeps the strike point's distance from the anchor; a crouching frame's point is
// raised with its frame.
TEST(Poses, WorldOffsetsFollowTheFrameAnchor) {
  const Pt mid{kW / 2, kH - 1};
  EXPECT_EQ(world_offset(mid, Pose::stance, kW, kH, 0).x, 0);
  EXPECT_EQ(world_offset({kW / 2 + 8, kH}, Pose::stance, kW, kH, 0), (Pt{10, 0}));
  // A fighter standing 150 above the ground line: his soles are 150 below his position.
  EXPECT_NEAR(world_offset({kW / 2, kH}, Pose::stance, kW, kH, 150).y, 150, 1);
  const std::optional<Pt> duck = strike_point(Pose::duck_punch, kW, kH);
  ASSERT_TRUE(duck);
  EXPECT_EQ(duck->y, pose_skeleton(Pose::duck_punch, kW, kH).front_hand.y -
                         po::drop_rows(Pose::duck_punch, kH));
}

// Poses in the air leave the floor, the tucked ones lowered to their frame's bottom; the others
// stand on the ground line, the crouching ones too once their frame is raised (a crouching figure
// reaching over the crouch line would wrap round).
TEST(Poses, AirborneOffTheFloorAndCrouchingUnderTheLine) {
  for (int p = 0; p < po::kPoseCount; ++p) {
    const Pose pose = Pose(p);
    SCOPED_TRACE(p);
    const vz::tools::codec::Image im = figure_frame(1, pose, kW, kH, kColours);
    int top = kH, bottom = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (im.texels[size_t(y) * kW + size_t(x)])
          top = std::min(top, y), bottom = std::max(bottom, y);
    if (po::airborne(pose)) {
      // Lowered in its frame by its lift: nothing wraps round to the top, and a tucked figure
      // reaches the frame's bottom row, so the box ends where the figure does.
      const int lift = po::lift_rows(pose, kH);
      EXPECT_GE(top, lift);
      EXPECT_LT(bottom - lift, kH - 10) << "off the floor";
      EXPECT_GT(lift, 0);
      EXPECT_GE(bottom, kH - 3) << "rows under the figure: " << kH - 1 - bottom;
    } else if (pose != Pose::sit_up && pose != Pose::kneel && pose != Pose::balloon_gift &&
               pose != Pose::sparkle && pose != Pose::sparkle_spread) {
      // (The present hung from balloons and the sparkles float above the floor.)
      EXPECT_EQ(bottom, kH - 1 - po::drop_rows(pose, kH));  // soles on the ground line
    }
  }
}

}  // namespace
}  // namespace poses_test
