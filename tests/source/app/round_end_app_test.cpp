// The round end in the program itself: a one-player match in which the player wins the first
// round and loses the next two. He strikes his victory pose after the first; when the match is
// decided he staggers in the finish state and, with nobody finishing him, collapses once the
// window closes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "source/app/recording.h"
#include "tests/source/app/program_run.h"
#include "tools/datagen/anim_content.h"

namespace {

using vz::test::FighterLine;
using vz::test::FlowLine;

// A one-player game up to the fight: Start, the normal game, a punch picks the fighter.
void round_end_one_player_start(std::ostringstream& pads) {
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 7ED9E573 81261A8C\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x60\n";  // Start
  pads << "00000010 x10\n00000000 x170\n";                 // the normal game
  pads << "00004000 x40\n00000080 x4\n";                   // fighter select: a punch picks
  pads << "00000000 x330\n";                               // the fight begins
}

class RoundEndApp : public vz::test::App {};

TEST_F(RoundEndApp, TheWinnerPosesTheDecidedLoserStaggersAndCollapses) {
  namespace an = vz::content::anims;
  std::ostringstream pads;
  round_end_one_player_start(pads);
  // Walking right with a high punch every 24 frames.
  for (int i = 0; i < 400; ++i) pads << "000020A0 x1\n00002000 x23\n";
  pads << "00000000 x900\n";
  const vz::test::Outcome o = vz::test::play_traced(dir, pads.str(), "--trace-fighters");
  const std::vector<FlowLine> flow = vz::test::flow_of(o.err);
  const std::vector<FighterLine> lines = vz::test::fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  // The rounds' ends (the messages' state, 5) and the decided one.
  std::vector<unsigned> ends;
  unsigned decided = 0;
  for (const FlowLine& f : flow) {
    if (f.state == 5 && f.round > 0) ends.push_back(f.frame);
    if (f.state == 5 && f.wins2 == 2 && !decided) decided = f.frame;
  }
  ASSERT_GE(ends.size(), 3u);
  ASSERT_NE(decided, 0u);
  int me = -1;
  for (const FighterLine& l : lines) {
    if (l.p[0].present && l.frame > ends[0]) {
      me = l.p[0].ochar;
      break;
    }
  }
  ASSERT_EQ(me, 3) << "the punch picks fighter 3";
  // After the first round, which he won: his victory frames.
  bool posed = false;
  for (const FighterLine& l : lines) {
    if (l.frame >= ends[0] && l.frame < ends[1] && l.p[0].present && l.p[0].bar > 0)
      posed |= l.p[0].shape == an::pose_frame(me, vz::content::poses::Pose::victory);
  }
  EXPECT_TRUE(posed) << "the winner of round 1 strikes his victory pose";
  // The decided round: he staggers (action 0x400) while the window is open, then lies down,
  // shifted by his fighter's amount, before the round's processes end.
  int stagger_frames = 0, stagger_x = 0;
  bool lying = false;
  int lying_x = 0;
  for (const FighterLine& l : lines) {
    if (l.frame < ends[1] + 100 || l.frame > decided + 90 || !l.p[0].present) continue;
    if (l.p[0].action == 0x400 && l.p[0].bar == 0 && l.frame < decided) {
      ++stagger_frames;
      stagger_x = l.p[0].x;
    }
    if (l.frame >= decided && l.p[0].shape == an::lying_frame(me)) {
      lying = true;
      lying_x = l.p[0].x;
    }
  }
  EXPECT_GT(stagger_frames, 10) << "the loser staggers in the finish state";
  EXPECT_TRUE(lying) << "and collapses when the window closes";
  if (lying) {
    EXPECT_EQ(lying_x - stagger_x, -72) << "fighter 3's lying frame lies 72 pixels behind him";
  }
}

}  // namespace
