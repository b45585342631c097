// The round end in the program itself: a one-player match that the computer wins two rounds to
// none. After the first round the loser lies where he fell while the winner strikes his pose
// through the round's messages; when the match is decided the loser staggers in the finish state
// until the computer's finish reaches him, and after the window he stays down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::FighterLine;
using vz::test::FlowLine;

// A one-player game up to the fight: Start, the normal game, a punch picks the fighter.
void round_end_one_player_start(std::ostringstream& pads) {
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x60\n";  // Start
  pads << "00000010 x10\n00000000 x170\n";                // the normal game
  pads << "00004000 x40\n00000080 x4\n";                  // fighter select: a punch picks
  pads << vz::test::ladder_then_idle(330);                // the ladder; the fight begins
}

class RoundEndApp : public vz::test::App {};

TEST_F(RoundEndApp, TheDecidedLoserStaggersUntilTheComputersFinishReachesHim) {
  std::ostringstream pads;
  round_end_one_player_start(pads);
  // Walking right with a high punch every 28 frames (close in, an elbow whose combo tree is not
  // followed) into the second round, then idle: the computer wins that round sooner against a
  // player who stops repeating his strike, and of the finishes it picks from, these pads lead it
  // to a strike.
  for (int i = 0; i < 40; ++i) pads << "000020A0 x1\n00002000 x27\n";
  pads << "00000000 x1800\n";
  const vz::test::Outcome o = vz::test::play_traced(dir, pads.str(), "--trace-fighters");
  const std::vector<FlowLine> flow = vz::test::flow_of(o.err);
  const std::vector<FighterLine> lines = vz::test::fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  // The decided round: the messages' state (5) with two wins for the computer.
  unsigned decided = 0;
  for (const FlowLine& f : flow)
    if (f.state == 5 && f.wins2 == 2 && !decided) decided = f.frame;
  ASSERT_NE(decided, 0u) << "the computer wins the match";
  // From his knock-out he staggers on the spot (action 0x400) until the computer's finish
  // reaches him within the window (120 + 128 ticks): a strike at the dizzy loser.
  unsigned first = 0, reached = 0;
  int gap_then = 0, floor_y = 0;
  for (const FighterLine& l : lines) {
    if (!l.p[0].present || !l.p[1].present || l.p[0].bar != 0) continue;
    if (!first && l.p[0].action == 0x400) {
      first = l.frame;
      floor_y = l.p[0].y;
    }
    if (first && !reached && (l.p[0].action & 0xFF00) == 0x500) {
      reached = l.frame;
      gap_then = std::abs(l.p[0].x - l.p[1].x);
    }
  }
  ASSERT_NE(first, 0u) << "the loser staggers";
  ASSERT_NE(reached, 0u) << "the computer's finish reaches him";
  EXPECT_LE(reached - first, 248u) << "within the finishing window";
  EXPECT_LT(gap_then, 100) << "struck from up close";

  // Through each round's messages: how often the loser's frame changes once he has had time to
  // fall and lies on the floor (the trace has a line only when something changed; the finish's
  // strike may still be carrying him through the air when the messages begin), and the winner's
  // from their start.
  auto during_messages = [&](int wins2, unsigned& loser_changes, unsigned& winner_changes) {
    unsigned from = 0, to = 0;
    for (const FlowLine& f : flow) {
      if (!from && f.state == 5 && f.wins2 == wins2) from = f.frame;
      if (from && !to && f.state != 5) to = f.frame;
    }
    ASSERT_NE(from, 0u);
    unsigned loser = 0, winner = 0;
    bool down = false;
    loser_changes = winner_changes = 0;
    for (const FighterLine& l : lines) {
      if ((to && l.frame >= to) || !l.p[0].present || !l.p[1].present) continue;
      if (down && l.frame >= from + 20 && l.p[0].shape != loser) ++loser_changes;
      if (l.frame >= from && l.p[1].shape != winner) ++winner_changes;
      loser = l.p[0].shape;
      winner = l.p[1].shape;
      down = down || (l.frame >= from && l.p[0].y >= floor_y);
    }
  };
  unsigned loser_changes = 0, winner_changes = 0;
  during_messages(1, loser_changes, winner_changes);
  EXPECT_EQ(loser_changes, 0u) << "the first round's loser lies where he fell";
  EXPECT_GT(winner_changes, 1u) << "the first round's winner strikes his pose";
  during_messages(2, loser_changes, winner_changes);
  EXPECT_EQ(loser_changes, 0u) << "after the window the match's loser collapses and stays down";
}

}  // namespace
