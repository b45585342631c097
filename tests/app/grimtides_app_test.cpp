// A Grimtide of fighters 0 to 8 in the program itself: player 1 (fighter 3) beats an idle player 2
// twice, steps back and enters his first finishing move in the window. The tone holds the game
// state at 0; the move plays its whole course (the winner's finishing frames, the loser left in
// his dizzy loop until he vanishes) before the round-end messages.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

std::string ashtel_first_pads() {
  std::ostringstream pads;
  pads << vz::test::two_player_round_pads();
  for (int i = 0; i < 80; ++i) pads << "000020A0 x1\n00002000 x23\n";  // two rounds won
  pads << "00000000 x20\n00008000 x16\n00000000 x8\n";                 // back to his distance
  // Block held: back, up, forward, back; then block pressed again.
  for (const char* dir : {"00008008", "00001008", "00002008", "00008008"})
    pads << dir << " x2\n00000008 x3\n";
  pads << "00000000 x3\n00000008 x3\n00000000 x260\n";
  return pads.str();
}

class GrimtidesApp : public vz::test::App {};

TEST_F(GrimtidesApp, AshtelsFirstGrimtidePlaysItsWholeCourse) {
  const vz::test::Outcome o = vz::test::play_traced(dir, ashtel_first_pads(), "--trace-fighters");
  const std::vector<vz::test::FlowLine> flow = vz::test::flow_of(o.err);
  const std::vector<vz::test::FighterLine> lines = vz::test::fighters_of(o.err);
  unsigned decided = 0, tone = 0, after_tone = 0, messages = 0;
  for (const vz::test::FlowLine& f : flow) {
    if (!decided && f.wins1 == 2 && f.state == 2) decided = f.frame;
    if (decided && !tone && f.state == 0) tone = f.frame;
    if (tone && !after_tone && f.state == 2) after_tone = f.frame;
    if (after_tone && !messages && f.state == 5) messages = f.frame;
  }
  ASSERT_NE(tone, 0u) << "no finishing move started in the window";
  EXPECT_EQ(after_tone - tone, 45u);
  ASSERT_NE(messages, 0u);
  // The prologue 22, his finishing animation 18, 16, its second part 20, then 16, 32, 16, 32.
  EXPECT_GE(messages - tone, 170u);
  EXPECT_LE(messages - tone, 180u);
  std::set<unsigned> winner_frames;
  std::set<unsigned> loser_actions;
  for (const vz::test::FighterLine& l : lines) {
    if (l.frame < tone || l.frame >= messages || !l.p[0].present || !l.p[1].present) continue;
    winner_frames.insert(l.p[0].shape);
    loser_actions.insert(l.p[1].action);
  }
  EXPECT_GE(winner_frames.size(), 5u) << "the winner plays his finishing frames";
  EXPECT_EQ(loser_actions.size(), 1u)
      << "the loser is never taken over: he stays in his dizzy loop";
}

}  // namespace
