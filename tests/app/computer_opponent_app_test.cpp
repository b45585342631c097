// The computer opponent in the program itself, headless with scripted pads: in a one-player round
// it walks, strikes, blocks and gets up again; the same pads give the same fight; and attract
// mode's demonstration is two computer opponents fighting.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

// Pads from power-on to the first round's fight as fighter 3 against the computer.
std::string computer_fight_start() {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x420\n00000800 x10\n00000000 x60\n";  // Start
  pads << "00000010 x10\n00000000 x170\n";                // the normal game
  pads << "00004000 x40\n00000080 x4\n";                  // fighter select: a punch picks
  pads << vz::test::ladder_then_idle(330);                // the ladder, to the fight
  return pads.str();
}

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::flow_of;
using vz::test::FlowLine;
using vz::test::Outcome;
using vz::test::play_traced;

// The human walks up and strikes, stands his ground with uppercuts, sweeps the computer off its
// feet, walks off and comes back again.
std::string computer_round() {
  std::ostringstream pads;
  pads << computer_fight_start();
  pads << "00000000 x10\n";  // the first approach meets the computer mid-stride
  for (int round = 0; round < 6; ++round) {
    // Right, to the computer: far enough to catch it within reach of his punches, since it
    // gives ground as he comes in.
    pads << "00002000 x85\n";
    for (int i = 0; i < 4; ++i) pads << "00000080 x3\n00000000 x12\n";  // high punches
    pads << "00000010 x3\n00000000 x30\n";                              // a high kick
    for (int i = 0; i < 3; ++i)                                         // duck + high punch
      pads << "00004000 x6\n00004080 x3\n00004000 x2\n00000000 x30\n";
    // Sweeps (a step in, away + low kick): the computer now ducks and blocks the uppercuts it
    // has seen, and a sweep takes its feet away.
    for (int i = 0; i < 3; ++i)
      pads << "00002000 x10\n00008000 x4\n00008020 x3\n00008000 x2\n00000000 x30\n";
    pads << "00000000 x30\n";                // stand and take it
    pads << "00008000 x60\n00000000 x60\n";  // off to the left
  }
  pads << "00000000 x1500\n";
  return pads.str();
}

std::set<unsigned> computer_actions(const std::vector<FighterLine>& lines) {
  std::set<unsigned> seen;
  for (const FighterLine& l : lines)
    if (l.p[1].present) seen.insert(l.p[1].action);
  return seen;
}

TEST_F(App, TheComputerWalksStrikesBlocksAndGetsUpInARound) {
  const Outcome o = play_traced(dir, computer_round(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  const std::set<unsigned> seen = computer_actions(lines);
  std::ostringstream all;
  for (unsigned a : seen) all << std::hex << a << " ";
  // It strikes (a ground strike or a travelling attack) and blocks.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](unsigned a) {
    return (a >> 8) == 1 || (a >> 8) == 2;
  })) << all.str();
  EXPECT_TRUE(seen.count(0x700) || seen.count(0x701)) << all.str();
  // Knocked down, it gets up and fights on.
  EXPECT_TRUE(seen.count(0x309)) << all.str();
  // It walks: its x changes while the human stands.
  int lo = 10000, hi = -10000;
  for (const FighterLine& l : lines)
    if (l.p[1].present) lo = std::min(lo, l.p[1].x), hi = std::max(hi, l.p[1].x);
  EXPECT_GT(hi - lo, 60);
  // The human's bar went down: the computer's strikes landed.
  int lowest = 1000;
  for (const FighterLine& l : lines)
    if (l.p[0].present) lowest = std::min(lowest, l.p[0].bar);
  EXPECT_LT(lowest, 166);

  // The same pads give the same fight.
  const Outcome again = play_traced(dir, computer_round(), "--trace-fighters");
  const std::vector<FighterLine> second = fighters_of(again.err);
  ASSERT_EQ(second.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(second[i].p[1].x, lines[i].p[1].x) << lines[i].frame;
    ASSERT_EQ(second[i].p[1].action, lines[i].p[1].action) << lines[i].frame;
    ASSERT_EQ(second[i].p[0].bar, lines[i].p[0].bar) << lines[i].frame;
  }
}

TEST_F(App, AStandingHumanLosesTheRoundToTheComputerAndRoundTwoStarts) {
  std::ostringstream pads;
  pads << computer_fight_start() << "00000000 x5000\n";
  const std::vector<FlowLine> flow = flow_of(play_traced(dir, pads.str()).err);
  auto at = [&](auto pred) { return std::find_if(flow.begin(), flow.end(), pred); };
  auto fight2 = at([](const FlowLine& f) { return f.state == 2 && f.round == 2; });
  ASSERT_NE(fight2, flow.end());
  EXPECT_EQ(fight2->wins2, 1);
  EXPECT_EQ(fight2->wins1, 0);
}

// Attract mode without a Start press: its demonstration round is two computers fighting.
TEST_F(App, TheAttractDemonstrationIsTwoComputersFighting) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd
       << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n00000000 x4000\n";
  const Outcome o = play_traced(dir, pads.str(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  std::set<unsigned> seen[2];
  int bars[2] = {1000, 1000};
  for (const FighterLine& l : lines)
    for (int s = 0; s < 2; ++s)
      if (l.p[s].present) {
        seen[s].insert(l.p[s].action);
        bars[s] = std::min(bars[s], l.p[s].bar);
      }
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_GE(seen[s].size(), 3u);
    EXPECT_TRUE(std::any_of(seen[s].begin(), seen[s].end(),
                            [](unsigned a) { return (a >> 8) == 1 || (a >> 8) == 2; }));
  }
  EXPECT_LT(std::min(bars[0], bars[1]), 166);
}

}  // namespace
