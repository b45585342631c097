// A human's one-button finish started far from the dizzy loser, in the program itself. Player 1
// (Grisk Helvane, the first box) beats an idle player 2 twice, walks back from him and presses
// low kick in the finishing window: from 256 px or more Grisk flips in first, then walks to his
// distance, and his finish plays to its end either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

// `back` ticks of walking away from the loser before the press.
std::string far_finish_pads(unsigned back) {
  std::string pads =
      std::string(vz::app::kRecordingHeaderWithoutEnd) + "\nseed 1A8C2D9D E5738126\nb1Butt 1\n";
  pads += "00000000 x300\n00000800 x10\n00000000 x10\n08000000 x4\n00000000 x46\n00000010 x10\n";
  pads += "00000000 x210\n00800080 x4\n00000000 x" +
          std::to_string(330 + vz::test::kVersusExtraFrames) + "\n";
  for (int i = 0; i < 77; ++i) pads += "000020A0 x1\n00002000 x23\n";  // two rounds won
  pads += "00000000 x20\n00008000 x" + std::to_string(back) +
          "\n00000000 x8\n00000020 x10\n00000000 x600\n";
  return pads;
}

class FarFinishApp : public vz::test::App {};

TEST_F(FarFinishApp, AOneButtonFinishFromFarFlipsInWalksToItsDistanceAndKills) {
  constexpr unsigned kFlip = 0x0308;
  constexpr int kFlipFar = 256, kGriskSecondDistance = 128, kGrisk = 23;
  struct Case {
    const char* what;
    unsigned back;
    bool flips;
  } const cases[] = {
      {"within 256 px: walks in", 60, false},
      {"256 px or more: flips in, then walks", 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vz::test::Outcome o =
        vz::test::play_traced(dir, far_finish_pads(c.back), "--trace-fighters");
    if (::testing::Test::HasFailure()) return;
    const vz::test::FinishFrames t = vz::test::finish_frames_of(vz::test::flow_of(o.err));
    const std::vector<vz::test::FighterLine> lines = vz::test::fighters_of(o.err);
    ASSERT_NE(t.decided, 0u) << "player 1 never won the match";
    ASSERT_NE(t.tone, 0u) << "the press started no finishing move";
    ASSERT_NE(t.messages, 0u) << "the finishing move never ended";

    // Where he stood when he pressed (the farthest he got: the approach only closes in), whether
    // he flipped on the way, and how far he stood when the move itself started.
    int pressed_from = 0, started_at = -1, victim_top = 1000;
    bool flipped = false;
    for (const vz::test::FighterLine& l : lines) {
      if (l.frame <= t.decided || !l.p[0].present || !l.p[1].present) continue;
      const int d = std::abs(l.p[1].x - l.p[0].x);
      if (l.frame < t.tone) {
        if (l.p[0].action == kFlip) flipped = true;
        pressed_from = std::max(pressed_from, d);
        started_at = d;
      } else if (l.frame < t.messages) {
        ASSERT_EQ(l.p[0].ochar, kGrisk);
        victim_top = std::min(victim_top, l.p[1].y);
      }
    }
    EXPECT_EQ(pressed_from >= kFlipFar, c.flips) << "pressed " << pressed_from << " px away";
    EXPECT_EQ(flipped, c.flips);
    EXPECT_LT(started_at, kGriskSecondDistance)
        << "the move started before he reached his distance";
    EXPECT_GT(started_at, kGriskSecondDistance - 16) << "walked on past his distance";
    // His finish takes the victim off the top of the screen with him.
    EXPECT_LT(victim_top, -40) << "the victim never left the ground with him";
  }
}

}  // namespace
