// The strike rows' check: sound content passes, the bands the callers rely on hold, and the
// report of every strike's connect band.
#include <gtest/gtest.h>

#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "content/strike_content.h"
#include "tools/datagen/strike_content_check.h"

namespace {

using namespace vz::tools::datagen;
namespace strikes = vz::content::strikes;

// A row's words as the list of character `ch` holds them for strike `strike`.
struct RowWords {
  int ch, strike;
  uint16_t reactions, damage, flags;
};
void expect_row_words(std::span<const RowWords> cases) {
  for (const RowWords& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + " strike " + std::to_string(c.strike));
    const strikes::Row r = strikes::row_of(c.ch, c.strike);
    EXPECT_EQ(r.reactions, c.reactions);
    EXPECT_EQ(r.damage, c.damage);
    EXPECT_EQ(r.flags, c.flags);
  }
}

TEST(StrikeContent, TheRowsPassTheirCheck) {
  const std::vector<std::string> problems = check_strike_content();
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(StrikeContent, ThePartsWordsOfTheBasicStrikesAndTheirExceptions) {
  const RowWords cases[] = {
      {0, 0, 0x0006, 0x1805, 1},   {0, 4, 0x0403, 0x1403, 2},  {29, 0, 0x0006, 0x2008, 1},
      {31, 10, 0x0B01, 0x2006, 1}, {33, 6, 0x060B, 0x0E03, 1}, {13, 12, 0x0B01, 0x0D04, 1},
      {33, 13, 0x0C01, 0x2109, 1}, {35, 7, 0x060B, 0x0C03, 1}, {24, 0, 0x6006, 0x1805, 1},
      {25, 7, 0x0D0A, 0x0000, 1},  {6, 15, 0x4C06, 0x0E03, 1}, {29, 15, 0x0F06, 0x0E03, 1},
  };
  expect_row_words(cases);
}

// The reactions the special moves' victims wait in: struggling in the net, sliding on the puddle,
// bleeding under the hat and the fan (all three of the fan's set), screaming, frozen; a neighbour
// keeps the shared row's.
// The pictures that strike with their own box meet a standing victim where they strike him: the
// ground blade running through his feet, a bomb resting beside him, the homing missile where its
// homing ends (his y + 64), the chest rocket at the height it is fired from (the thrower's y + 45),
// the fire trail's carrier where it flies (the thrower's y + 48), Halvor's ice falling on him and
// coming to rest beside him (its anchor 192 px over the floor line), the ninja Halvor's blast
// where it flies (the thrower's y + 56), drawn 87 px ahead of its anchor (Tulvek's star, the same
// pictures, leaves his hand from 40 px behind his point).
// The victim's body as the strike check sees it: his standing frame squeezed to 30 px across, from
// 131 px above the floor line to the line; a fighter's object stands 146 px above the line.
TEST(StrikeContent, EachPictureStrikesAStandingVictimAtItsPlace) {
  constexpr int kLine = 265, kHim = kLine - 146, kHisX = 600;
  struct Case {
    const char* what;
    int ch, strike;
    int x, y;  // the picture's anchor
  } const cases[] = {
      {"blade at his feet", 10, 0x13, kHisX, kLine},
      {"blade just past him", 10, 0x13, kHisX - 40, kLine},
      {"bomb beside him", 8, 0x15, kHisX + 40, kLine - 21},
      {"bomb under him", 7, 0x15, kHisX, kLine - 21},
      {"missile at its aim", 7, 0x12, kHisX, kHim + 64},
      {"missile short of it", 7, 0x12, kHisX - 9, kHim + 64},
      {"rocket reaching him", 7, 0x12, kHisX - 40, kHim + 45},
      {"fire trail's carrier on him", 11, 0x11, kHisX, kHim + 48},
      {"fire trail's carrier reaching him", 11, 0x11, kHisX - 30, kHim + 48},
      {"ice falling on his head", 4, 0x12, kHisX, kLine - 192 - 120},
      {"ice landing beside his feet", 4, 0x12, kHisX + 40, kLine - 192},
      {"ninja Halvor's blast reaching him", 21, 0x13, kHisX - 87 - 40, kHim + 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const strikes::Row r = strikes::row_of(c.ch, c.strike);
    const int left = c.x + r.reach - r.width, right = left + r.width, top = c.y + r.yoff,
              bottom = top + r.height;
    EXPECT_LT(left, kHisX + 15);
    EXPECT_GT(right, kHisX - 15);
    EXPECT_LT(top, kLine);
    EXPECT_GT(bottom, kLine - 131);
  }
  // Far from him they miss: the boxes are the pictures', not a fighter's reach ahead of them.
  for (const Case& c : {Case{"blade far ahead", 10, 0x13, kHisX - 120, kLine},
                        Case{"bomb far", 8, 0x15, kHisX - 100, kLine - 21},
                        Case{"missile far", 7, 0x12, kHisX - 100, kHim + 64},
                        Case{"fire trail's carrier far", 11, 0x11, kHisX - 60, kHim + 48},
                        Case{"ice far", 4, 0x12, kHisX - 60, kLine - 192},
                        Case{"ninja Halvor's blast far", 21, 0x13, kHisX - 87 - 100, kHim + 56}}) {
    SCOPED_TRACE(c.what);
    const strikes::Row r = strikes::row_of(c.ch, c.strike);
    EXPECT_LE(c.x + r.reach, kHisX - 15);
  }
}

TEST(StrikeContent, TheSpecialMovesHitIntoTheReactionsTheyHoldTheirVictimIn) {
  struct Case {
    int ch, strike, hit;
  } const cases[] = {{7, 0x11, 60},  {8, 0x11, 60},  {18, 0x18, 118}, {21, 0x18, 118},
                     {9, 0x11, 69},  {15, 0x13, 69}, {16, 0x13, 69},  {17, 0x13, 69},
                     {15, 0x14, 92}, {9, 0x13, 81},  {6, 0x11, 54},   {5, 0x11, 100},
                     {4, 0x13, 123}, {3, 0x13, 81}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + " strike " + std::to_string(c.strike));
    EXPECT_EQ(strikes::row_of(c.ch, c.strike).reactions >> 8, c.hit);
  }
}

// The projectile rows' words by thrower, read through each palette-swap set's members (Zare and
// Zavivar throw from Nessara's and the ninjas' lists); the rows other moves share keep theirs.
TEST(StrikeContent, EachShotRowCarriesItsOwnWords) {
  // clang-format off
  const RowWords cases[] = {
      {1, 0x12, 0x5107, 0x1003, 1},  {1, 0x13, 0x5107, 0x1204, 1},  {2, 0x12, 0x3007, 0x1003, 1},
      {2, 0x13, 0x3007, 0x1204, 1},  {3, 0x12, 0x5507, 0x1204, 1},  {4, 0x12, 0x2312, 0x1404, 1},
      {6, 0x12, 0x2807, 0x0802, 1},  {6, 0x13, 0x2807, 0x0A02, 1},  {6, 0x14, 0x2807, 0x1003, 1},
      {6, 0x15, 0x2807, 0x1204, 1},  {10, 0x11, 0x5507, 0x1404, 1}, {10, 0x13, 0x5103, 0x1003, 1},
      {15, 0x13, 0x4505, 0x0C02, 1}, {17, 0x13, 0x4505, 0x0C02, 1}, {16, 0x14, 0x5C12, 0x1003, 1},
      {19, 0x12, 0x5507, 0x0E03, 1}, {23, 0x12, 0x5507, 0x0E03, 1},
      // Shared rows the shots leave alone: the ninjas' orb row, Halvor's blast (but for the freeze
      // it hits into), the old Dorin Vey's shot, the frozen decoy's neighbour row.
      {19, 0x11, 0x6412, 0x1605, 1}, {4, 0x13, 0x7B07, 0x1003, 1},  {33, 0x10, 0x9007, 0x1404, 1},
      {2, 0x16, 0x2C05, 0x0A02, 0},  {0, 0x12, 0x5507, 0x1204, 1},
  };
  // clang-format on
  expect_row_words(cases);
}

// The old Dorin Vey's shot strikes with its own flying picture (48 x 40 rows, anchored on the
// thrower, hung at chest height), not the special moves' wide box: at his finishing move's
// distance (96 px and more) it meets nobody as it leaves his hand, so the stick has time to steer.
TEST(StrikeContent, TheOldDorinVeysShotBoxIsItsPicture) {
  const strikes::Row r = strikes::row_of(33, 0x10);
  const int ground = vz::content::characters::kTable[33].ground;
  // World pixels above the ground line of the picture's bottom and top rows (44 and 84 rows up).
  const int bottom = (44 * 0x12D2D) >> 16, top = ((84 * 0x12D2D) >> 16) + 1;
  EXPECT_LE(r.reach, 30) << "ahead of the anchor no further than the picture";
  EXPECT_GE(r.reach - r.width, -30) << "behind it no further either";
  EXPECT_GT(r.reach, 0);
  EXPECT_LE(ground - r.yoff, top + 1) << "no higher than the picture's top";
  EXPECT_GE(ground - r.yoff - r.height, bottom - 2) << "no lower than its bottom";
  EXPECT_GE(r.height, 40) << "as tall as the picture";
}

TEST(StrikeContent, TheCloseStrikesConnectWithin74PixelsAndTheSweepReachesACrouchingVictim) {
  for (int s : {14, 15}) {
    const Band b = connect_band(0, s, 0, false);
    EXPECT_LT(b.lo, 44);
    EXPECT_GT(b.hi, 74);
  }
  EXPECT_TRUE(connect_band(0, 2, 0, false).connects());
  EXPECT_TRUE(
      connect_band(0, 4, 0, true).connects());  // the sweep reaches the feet of a crouching one
}

// The victim box of a crouching fighter is his crouching figure: the high strikes pass over
// it, the low ones reach it; standing, every basic strike reaches him somewhere.
TEST(StrikeContent, HighStrikesPassOverACrouchingFighterAndLowOnesReachHim) {
  struct Case {
    int strike;
    bool reaches_crouching;
  } const cases[] = {{0, false}, {2, false}, {13, false}, {1, true},
                     {3, true},  {4, true},  {7, true}};
  for (int attacker : {0, 18, 33}) {
    for (int victim : {0, 9, 12, 35}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(attacker) + " strike " + std::to_string(c.strike) + " at " +
                     std::to_string(victim));
        EXPECT_TRUE(connect_band(attacker, c.strike, victim, false).connects());
        EXPECT_EQ(connect_band(attacker, c.strike, victim, true).connects(), c.reaches_crouching);
      }
    }
  }
}

// Every basic strike's box holds the striking limb of the frame it is tested on.
TEST(StrikeContent, BoxesHoldTheStrikingLimbOfTheirFrame) {
  for (int ch : {0, 3, 18, 29, 35}) {
    for (int s = 0; s < 16; ++s) {
      SCOPED_TRACE(std::to_string(ch) + " strike " + std::to_string(s));
      const auto at = strikes::strike_point_of(strikes::list_owner(ch), s);
      ASSERT_TRUE(at);
      const strikes::Row r = strikes::row_of(ch, s);
      EXPECT_GE(at->world.x, r.reach - r.width);
      EXPECT_LE(at->world.x, r.reach);
      EXPECT_GE(at->world.y, r.yoff);
      EXPECT_LE(at->world.y, r.yoff + r.height);
    }
  }
  EXPECT_FALSE(strikes::strike_point_of(24, 0)) << "a boss's strike numbers name his own moves";
  EXPECT_FALSE(strikes::strike_point_of(0, 16)) << "a special move's strike";
}

TEST(StrikeContent, TheReportListsEveryStrike) {
  const std::string report = strike_band_report();
  std::cout << report;
  for (int s = 0; s < strikes::list_length(0); ++s)
    EXPECT_NE(report.find("strike " + std::to_string(s) + ":"), std::string::npos) << s;
}

}  // namespace
