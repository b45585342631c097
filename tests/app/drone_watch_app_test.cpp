// A computer winner in the program itself: a one-player match in which the player never moves.
// The computer wins both rounds; while the beaten player staggers in the finishing window it
// walks up to him for its finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::FighterLine;
using vz::test::FlowLine;

class DroneFinishApp : public vz::test::App {};

TEST_F(DroneFinishApp, TheComputerWalksUpToTheBeatenPlayerForItsFinish) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x60\n";  // Start
  pads << "00000010 x10\n00000000 x170\n";                // the normal game
  pads << "00004000 x40\n00000080 x4\n";                  // fighter select: a punch picks
  pads << vz::test::ladder_then_idle(330);                // the ladder; the fight begins
  pads << "00000000 x2100\n";                             // he never moves
  const vz::test::Outcome o = vz::test::play_traced(dir, pads.str(), "--trace-fighters");
  const std::vector<FlowLine> flow = vz::test::flow_of(o.err);
  const std::vector<FighterLine> lines = vz::test::fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  unsigned decided = 0;
  for (const FlowLine& f : flow)
    if (f.wins2 == 2 && !decided) decided = f.frame;
  ASSERT_NE(decided, 0u) << "the computer wins the match";
  // While he staggers (action 0x400), the computer comes from where the knock-out left it to
  // within the finishing approach's 64 px.
  int first_gap = -1, closest = 10000;
  for (const FighterLine& l : lines) {
    if (!l.p[0].present || !l.p[1].present || l.p[0].action != 0x400) continue;
    const int gap = std::abs(l.p[0].x - l.p[1].x);
    if (first_gap < 0) first_gap = gap;
    closest = std::min(closest, gap);
  }
  ASSERT_GE(first_gap, 0) << "the loser staggers";
  EXPECT_LT(closest, 64);
  EXPECT_LT(closest, first_gap) << "it walked up to him";
}

}  // namespace
