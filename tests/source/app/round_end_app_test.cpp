// The round end in the program itself: a one-player match in which the player wins the first
// round and loses the next two. When the match is decided he staggers in the finish state for
// the whole finishing window. (The pose and the collapse that follow need the round-end messages'
// time, which their stand-in does not give yet.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "source/app/recording.h"
#include "tests/source/app/program_run.h"

namespace {

using vz::test::FighterLine;
using vz::test::FlowLine;

// A one-player game up to the fight: Start, the normal game, a punch picks the fighter.
void round_end_one_player_start(std::ostringstream& pads) {
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 7ED9E573 81261A8C\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x60\n";  // Start
  pads << "00000010 x10\n00000000 x170\n";                 // the normal game
  pads << "00004000 x40\n00000080 x4\n";                   // fighter select: a punch picks
  pads << vz::test::ladder_then_idle(330);                 // the ladder; the fight begins
}

class RoundEndApp : public vz::test::App {};

TEST_F(RoundEndApp, TheDecidedLoserStaggersThroughTheFinishingWindow) {
  std::ostringstream pads;
  round_end_one_player_start(pads);
  // Walking right with a high punch every 28 frames (close in, an elbow whose combo tree is not
  // followed).
  for (int i = 0; i < 342; ++i) pads << "000020A0 x1\n00002000 x27\n";
  pads << "00000000 x900\n";
  const vz::test::Outcome o = vz::test::play_traced(dir, pads.str(), "--trace-fighters");
  const std::vector<FlowLine> flow = vz::test::flow_of(o.err);
  const std::vector<FighterLine> lines = vz::test::fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  // The decided round: the messages' state (5) with two wins for the computer.
  unsigned decided = 0;
  for (const FlowLine& f : flow)
    if (f.state == 5 && f.wins2 == 2 && !decided) decided = f.frame;
  ASSERT_NE(decided, 0u) << "the computer wins the match";
  // From his knock-out to the window's close he staggers on the spot (action 0x400), showing
  // his dizzy frames in turn.
  unsigned first = 0, last = 0;
  std::vector<unsigned> shapes;
  for (const FighterLine& l : lines) {
    if (!l.p[0].present || l.p[0].bar != 0 || l.frame > decided) continue;
    if (l.p[0].action != 0x400) continue;
    if (!first) first = l.frame;
    last = l.frame;
    if (shapes.empty() || shapes.back() != l.p[0].shape) shapes.push_back(l.p[0].shape);
  }
  ASSERT_NE(first, 0u) << "the loser staggers";
  EXPECT_GT(last - first, 200u) << "through the finishing window (120 + 128 ticks)";
  EXPECT_GT(shapes.size(), 10u) << "his dizzy loop plays";
}

}  // namespace
