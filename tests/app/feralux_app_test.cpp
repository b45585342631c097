// The animal finishing move in the program itself: player 1 picks Skarn (no mercy needed), beats
// an idle player 2 twice, and in the window holds High Punch, enters toward, toward, down,
// toward and lets go. The tone, Skarn's morph into his animal (the change of form, then the
// charge), the loser taken over and launched, the animal back into Skarn and the round-end
// messages follow.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {
namespace feralux_app {

using vz::test::FighterLine;
using vz::test::FlowLine;

std::string feralux_pads() {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x400\n00000800 x4\n00000000 x10\n";               // Start
  pads << "08000000 x4\n00000000 x46\n";                              // player 2 joins
  pads << "00000010 x4\n00000000 x300\n";                             // the normal game
  for (int i = 0; i < 3; ++i) pads << "00004000 x3\n00000000 x20\n";  // to Skarn's box
  for (int i = 0; i < 5; ++i) pads << "00002000 x3\n00000000 x20\n";
  pads << "00800080 x3\n00000000 x" << 700 + vz::test::kVersusExtraFrames
       << "\n";                                                        // the picks, to the fight
  for (int i = 0; i < 80; ++i) pads << "000020A0 x1\n00002000 x23\n";  // two rounds won
  pads << "00000000 x20\n00008000 x16\n00000000 x8\n";                 // a step back
  // High Punch held for 70 ticks, the sequence with it held, then let go.
  pads << "00000080 x70\n";
  for (const char* w : {"00002080", "00002080", "00004080", "00002080"})
    pads << w << " x3\n00000080 x2\n";
  pads << "00000000 x200\n";
  return pads.str();
}

class FeraluxApp : public vz::test::App {};

TEST_F(FeraluxApp, SkarnsAnimalFinishTonesTakesTheLoserOverAndPoses) {
  const vz::test::Outcome o = vz::test::play_traced(dir, feralux_pads(), "--trace-fighters");
  const std::vector<FlowLine> flow = vz::test::flow_of(o.err);
  const std::vector<FighterLine> lines = vz::test::fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  const vz::test::FinishFrames t = vz::test::finish_frames_of(flow);
  ASSERT_NE(t.decided, 0u) << "player 1 wins the match";
  ASSERT_NE(t.tone, 0u) << "no finishing move started in the window";
  EXPECT_EQ(t.after_tone - t.tone, 45u);
  // The prologue's 30 ticks, the morph's 86 and the charge's 12: the loser is taken over (his
  // action word cleared); the morph shows its frames on the way.
  unsigned taken = 0;
  std::set<unsigned> shapes;
  for (const FighterLine& l : lines) {
    if (l.frame < t.tone || !l.p[0].present || !l.p[1].present) continue;
    EXPECT_EQ(l.p[0].ochar, 10) << "Skarn";
    if (!taken && l.p[1].action == 0) taken = l.frame;
    if (!taken) shapes.insert(l.p[0].shape);
  }
  EXPECT_EQ(taken - t.tone, 128u);
  EXPECT_GE(shapes.size(), 6u) << "the stance and the morph's frames";
  // 16 ticks, part 3, 16 more, the morph played back: the kind completes and the messages follow.
  const unsigned posed = taken + 67;
  ASSERT_NE(t.messages, 0u);
  EXPECT_LE(t.messages - posed, 2u);
}

}  // namespace feralux_app
}  // namespace
