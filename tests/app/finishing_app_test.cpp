// A finishing move in the program itself: player 1 (fighter 3) beats an idle player 2 twice,
// steps back and enters his second finishing move in the window. The move's tone holds the game
// state at 0, the loser falls and stays down, the winner strikes his pose, and the round-end
// messages follow.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::FighterLine;
using vz::test::FlowLine;

std::string finishing_pads() {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x10\n";  // Start
  pads << "08000000 x4\n00000000 x46\n";                  // player 2 joins
  pads << "00000010 x10\n00000000 x170\n";                // the normal game
  pads << "00004000 x40\n00800080 x4\n";                  // fighter select: both pick
  pads << "00000000 x" << 330 + vz::test::kVersusExtraFrames
       << "\n";  // the versus screen, to the fight
  // Two rounds won, the first round's bonus count between them.
  for (int i = 0; i < 80; ++i) pads << "000020A0 x1\n00002000 x23\n";
  pads << "00000000 x20\n00008000 x16\n00000000 x8\n";  // back to his distance
  // Block held: up, up, up, then down.
  pads << "00000008 x4\n00001008 x2\n00000008 x3\n00001008 x2\n00000008 x3\n00001008 x2\n00000008 "
          "x3\n";
  pads << "00004008 x3\n00000008 x10\n00000000 x200\n";
  return pads.str();
}

class FinishingApp : public vz::test::App {};

TEST_F(FinishingApp, ASecondGrimtideTonesFellsAndPosesThenTheMessages) {
  const vz::test::Outcome o = vz::test::play_traced(dir, finishing_pads(), "--trace-fighters");
  const std::vector<FlowLine> flow = vz::test::flow_of(o.err);
  const std::vector<FighterLine> lines = vz::test::fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  // The match decided for player 1; the tone: state 0 for 45 frames, then the fight's state
  // back, then the messages once the move completed.
  const vz::test::FinishFrames t = vz::test::finish_frames_of(flow);
  ASSERT_NE(t.decided, 0u) << "player 1 wins the match";
  ASSERT_NE(t.tone, 0u) << "no finishing move started in the window";
  EXPECT_EQ(t.after_tone - t.tone, 45u);
  ASSERT_NE(t.messages, 0u);
  // His second: the prologue 22, his finishing animation 15, 6, its second part 12, then 64.
  EXPECT_LT(t.messages - t.tone, 130u) << "the move completes after its 119 ticks";
  // The loser lies still from the completion on; the winner's pose moves.
  unsigned loser_shapes = 0, winner_shapes = 0, last_loser = 0, last_winner = 0;
  for (const FighterLine& l : lines) {
    if (l.frame < t.messages || !l.p[0].present || !l.p[1].present) continue;
    if (l.p[1].shape != last_loser) ++loser_shapes, last_loser = l.p[1].shape;
    if (l.p[0].shape != last_winner) ++winner_shapes, last_winner = l.p[0].shape;
  }
  EXPECT_EQ(loser_shapes, 1u) << "the loser lies down and stays";
  EXPECT_GT(winner_shapes, 1u) << "the winner's victory pose plays";
}

}  // namespace
