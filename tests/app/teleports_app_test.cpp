// A ground rush in the program itself, headless with scripted pads: player 1 (fighter 3) against
// an idle player 2 pulls back, down and high kick: the long trail charge rushes him at the other
// fighter with its own action word and strikes him, stops in its recovery and stands again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace {
namespace teleports_app {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::Outcome;
using vz::test::play_traced;

constexpr unsigned kCharge = 0x214, kChargeEnd = 0x605, kStance = 0x303;

std::string charge_pads() {
  std::string pads = vz::test::two_player_round_pads();
  pads += "00008000 x3\n00000000 x2\n";  // back
  pads += "00004000 x3\n00000000 x2\n";  // down
  pads += "00000010 x3\n";               // high kick: the long trail charge
  pads += "00000000 x90\n";
  return pads;
}

TEST_F(App, BackDownHighKickRushesTheTrailChargerAtTheOtherFighterAndHeStandsAgain) {
  const Outcome o = play_traced(dir, charge_pads(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err.substr(0, 2000);
  const auto first = std::find_if(lines.begin(), lines.end(), [](const FighterLine& l) {
    return l.p[0].present && l.p[0].action == kCharge;
  });
  ASSERT_NE(first, lines.end()) << "no trail charge";
  const int from = first->p[0].x, his = first->p[1].x;
  int furthest = from;
  bool recovered = false;
  for (auto l = first; l != lines.end(); ++l) {
    if (l->p[0].action == kCharge) furthest = std::max(furthest, l->p[0].x);
    recovered = recovered || l->p[0].action == kChargeEnd;
  }
  EXPECT_GT(his, from) << "player 2 stands to the right";
  EXPECT_GT(furthest - from, 60) << "rushed towards him";
  EXPECT_LT(lines.back().p[1].bar, first->p[1].bar) << "and struck him";
  EXPECT_TRUE(recovered);
  EXPECT_EQ(lines.back().p[0].action, kStance);
}

}  // namespace teleports_app
}  // namespace
