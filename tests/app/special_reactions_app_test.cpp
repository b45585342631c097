// A special move's reaction in the real program: player 1 picks fighter 8 (two boxes right of the
// first) against an idle player 2 and throws his net (back, back, low kick). The net's hit reels
// the victim in: he struggles away from the thrower first, is then dragged towards him, and is let
// go near him, back on his own feet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace vz::test {
namespace {
namespace special_reactions_app {

constexpr unsigned kReelRight = 0x2000, kReelBack = 0x8000, kReelLowKick = 0x0020,
                   kReelStart = 0x0800, kReelConfirm = 0x0010, kReelPick = 0x0080;
constexpr unsigned kReeledIn = 0x607;  // the netted victim's action word

TEST_F(App, TheNetReelsItsVictimAwayThenTowardsTheThrowerAndLetsHimGoNearHim) {
  PadScript p;
  p.hold(0, 400);
  p.hold(kReelStart, 4);
  p.hold(0, 10);
  p.hold(kReelStart << 16, 4);  // player 2 joins and stays idle
  p.hold(0, 46);
  p.hold(kReelConfirm, 4);  // the normal game
  p.hold(0, 300);
  for (int i = 0; i < 2; ++i) {
    p.hold(kReelRight, 3);
    p.hold(0, 20);
  }
  p.hold(kReelPick | kReelPick << 16, 3);
  p.hold(0, 700 + kVersusExtraFrames);
  const unsigned move_at = p.at;
  p.hold(kReelBack, 3);
  p.hold(0, 2);
  p.hold(kReelBack, 3);
  p.hold(0, 2);
  p.hold(kReelLowKick, 3);
  p.hold(0, 260);
  const Outcome o = play_traced(dir, p.file(), "--trace-fighters");

  // Player 2's lines while he is reeled in, and the first after.
  std::vector<FighterLine> reeled;
  unsigned let_go = 0;
  for (const FighterLine& f : fighters_of(o.err)) {
    if (f.frame < move_at || !f.p[0].present || !f.p[1].present) continue;
    EXPECT_EQ(f.p[0].ochar, 8);
    if (f.p[1].action == kReeledIn)
      reeled.push_back(f);
    else if (!reeled.empty() && !let_go)
      let_go = f.frame;
  }
  ASSERT_GE(reeled.size(), 20u) << o.err.substr(o.err.size() > 4000 ? o.err.size() - 4000 : 0);
  const auto gap = [](const FighterLine& f) { return std::abs(f.p[1].x - f.p[0].x); };
  // Farthest from the thrower: where the struggle away turns into the drag towards him.
  size_t far = 0;
  for (size_t i = 0; i < reeled.size(); ++i)
    if (gap(reeled[i]) > gap(reeled[far])) far = i;
  const unsigned start = reeled.front().frame, turn = reeled[far].frame;
  EXPECT_GT(gap(reeled[far]), gap(reeled.front()) + 10);
  EXPECT_GE(turn - start, 14u);
  EXPECT_LE(turn - start, 34u);
  EXPECT_LT(gap(reeled.back()), gap(reeled.front()) - 60);
  // Let go by the reel's 80 ticks and the short struggle after, back in a stance of his own.
  ASSERT_NE(let_go, 0u);
  EXPECT_LE(let_go - start, 80u + 32u + 16u);
  EXPECT_NE(side_at(fighters_of(o.err), p.at - 1, 1).action, kReeledIn);
}

}  // namespace special_reactions_app
}  // namespace
}  // namespace vz::test
