// Player 1's fighter in the program itself, headless: a scripted two-player session (player 2
// stands) walks, walks back, runs, jumps, flips over the opponent and back, ducks, blocks
// crouching and standing and walks into the opponent; the --trace-fighters lines are checked
// frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/fighters/control.h"
#include "game/fighters/turns.h"
#include "game/kernel/actions.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::App;
using vz::test::FighterLine;

constexpr unsigned kRight = 0x2000, kLeft = 0x8000, kUp = 0x1000, kDown = 0x4000, kBlock = 0x0008,
                   kRun = 0x0002;
constexpr unsigned kStance = 0x303;
constexpr int kGround = 116;

using Pads = vz::test::PadScript;
constexpr auto at = &vz::test::side_at;

TEST_F(App, PlayerOnesFighterWalksRunsJumpsFlipsDucksBlocksAndPushesFrameByFrame) {
  Pads p;
  p.hold(0, 400);
  p.hold(0x0800, 4);  // player 1's Start
  p.hold(0, 10);
  p.hold(0x0800u << 16, 4);  // player 2 joins
  p.hold(0, 50);
  p.hold(0x0010, 4);  // mode select: the normal game
  p.hold(0, 200);
  p.hold(0x00800080, 4);  // both pick their start boxes at once (fighters 23 and 26)
  p.hold(0, 322 + vz::test::kVersusExtraFrames);  // the versus screen; the round is live
  const unsigned walk = p.hold(kRight, 20);
  p.hold(0, 20);
  const unsigned back = p.hold(kLeft, 20);
  p.hold(0, 20);
  const unsigned run = p.hold(kRight | kRun, 12);
  const unsigned rested = p.hold(0, 60);
  const unsigned jump = p.hold(kUp, 2);
  p.hold(0, 80);
  const unsigned flip = p.hold(kUp | kRight, 2);
  p.hold(0, 90);
  const unsigned flip_back = p.hold(kUp | kLeft, 2);
  p.hold(0, 90);
  const unsigned duck = p.hold(kDown, 30);
  const unsigned risen = p.hold(0, 20);
  const unsigned crouch_block = p.hold(kDown | kBlock, 30);
  p.hold(0, 20);
  const unsigned block = p.hold(kBlock, 30);
  const unsigned unblocked = p.hold(0, 30);
  const unsigned push = p.hold(kRight, 100);
  const unsigned end = p.hold(0, 40);

  const vz::test::Outcome o = vz::test::play_traced(dir, p.file(), "--trace-fighters");
  const std::vector<FighterLine> lines = vz::test::fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  auto p1 = [&](unsigned f) { return at(lines, f, 0); };
  auto p2 = [&](unsigned f) { return at(lines, f, 1); };
  ASSERT_TRUE(p1(walk).present && p2(walk).present);
  ASSERT_EQ(p1(walk).action, kStance);
  ASSERT_EQ(p1(walk).y, kGround);

  // Walking (a press shows on the next frame): 4.5 pixels a tick forward, 3 back, both his own.
  {
    const int x0 = p1(walk).x;
    for (unsigned f = walk + 1; f < walk + 20; ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(p1(f).x, x0 + static_cast<int>(9 * (f - walk - 1) / 2));
      EXPECT_EQ(p1(f).action, 0u);
      EXPECT_EQ(p1(f).flip, 0);
    }
    EXPECT_EQ(p1(back - 1).action, kStance);
    const int x1 = p1(back).x;
    for (unsigned f = back + 1; f < back + 20; ++f)
      EXPECT_EQ(p1(f).x, x1 - 3 * static_cast<int>(f - back - 1)) << f;
    EXPECT_EQ(p1(back + 20).flip, 0);  // walking back keeps him facing the opponent
  }
  // Running: 8 pixels a tick, the meter one lower each tick; stopped by the release; the meter
  // refills only 40 frames after the run.
  {
    const int x0 = p1(run).x;
    for (unsigned f = run + 1; f <= run + 12; ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(p1(f).x, x0 + 8 * static_cast<int>(f - run - 1));
      EXPECT_EQ(p1(f).turbo, vz::kTurboFullBar - static_cast<int>(f - run - 1));
    }
    const unsigned stopped = run + 13;
    EXPECT_EQ(p1(stopped).action, kStance);
    EXPECT_EQ(p1(stopped).turbo, vz::kTurboFullBar - 12);
    for (unsigned f = stopped; f < stopped + vz::kTurboRefillDelay; ++f)
      EXPECT_EQ(p1(f).turbo, vz::kTurboFullBar - 12) << f;
    EXPECT_GT(p1(stopped + vz::kTurboRefillDelay).turbo, vz::kTurboFullBar - 12);
    EXPECT_EQ(p1(jump).turbo, vz::kTurboFullBar);
    (void)rested;
  }
  // The straight jump: up and down on the spot, back on the ground in the stance.
  {
    const int x0 = p1(jump).x;
    int top = kGround;
    unsigned airborne = 0;
    for (unsigned f = jump + 1; f < flip; ++f) {
      EXPECT_EQ(p1(f).x, x0) << f;
      if (p1(f).y < kGround) {
        ++airborne;
        EXPECT_EQ(p1(f).action, 0x30Au) << f;
      }
      top = std::min(top, p1(f).y);
    }
    EXPECT_GT(airborne, 30u);
    EXPECT_LT(top, kGround - 80);
    EXPECT_EQ(p1(flip).y, kGround);
    EXPECT_EQ(p1(flip).action, kStance);
  }
  // The flip towards him: forward at 4 pixels a tick while rising, over his head once their
  // bodies no longer share a height band, down on his far side facing him; he turns round to
  // face him, a few frames later (his turn-around animation). Then the flip back over him.
  {
    unsigned first = 0, over = 0;
    for (unsigned f = flip + 1; f < flip_back; ++f) {
      if (p1(f).action == 0x308u && !first) first = f;
      if (p1(f).x > p2(f).x && !over) over = f;
    }
    ASSERT_NE(first, 0u);
    EXPECT_EQ(p1(first + 2).x - p1(first).x, 8);
    EXPECT_LT(p1(first + 2).y, kGround);
    ASSERT_NE(over, 0u) << "the flip never passed over him";
    EXPECT_LT(p1(over).y, kGround - 60);  // over his head, not through him
    EXPECT_EQ(p1(flip_back).y, kGround);
    EXPECT_EQ(p1(flip_back).action, kStance);
    EXPECT_EQ(p1(flip_back).flip, 1);  // landed facing him
    EXPECT_GE(p1(flip_back).x - p2(flip_back).x, 60);
    unsigned turned = 0;
    for (unsigned f = over; f < flip_back && !turned; ++f)
      if (p2(f).flip == 0) turned = f;
    ASSERT_NE(turned, 0u) << "he never turned round";
    EXPECT_GE(turned,
              over + 2);  // the turn-around's first frame plays before he faces the other way
    unsigned back_over = 0;
    for (unsigned f = flip_back + 1; f < duck && !back_over; ++f)
      if (p1(f).x < p2(f).x) back_over = f;
    ASSERT_NE(back_over, 0u) << "the flip back never passed over him";
    EXPECT_EQ(p1(duck).y, kGround);
    EXPECT_EQ(p1(duck).action, kStance);
    EXPECT_EQ(p1(duck).flip, 0);
    EXPECT_EQ(p2(duck).flip, 1);
  }
  // Ducking: on the spot while down is held, rising on the release, then the stance.
  {
    const int x0 = p1(duck).x;
    for (unsigned f = duck + 1; f <= duck + 30; ++f) {
      EXPECT_EQ(p1(f).action, 0x302u) << f;
      EXPECT_EQ(p1(f).x, x0) << f;
    }
    EXPECT_EQ(p1(duck + 31).action, 0x301u);
    EXPECT_EQ(p1(risen + 19).action, kStance);
  }
  // Blocking crouched while down and block are held; standing while block alone is held, then
  // the block comes down over 8 ticks.
  {
    unsigned crouched = 0;
    for (unsigned f = crouch_block + 1; f <= crouch_block + 30; ++f) {
      crouched += p1(f).action == 0x701u;
      EXPECT_EQ(p1(f).x, p1(crouch_block).x) << f;
    }
    EXPECT_GT(crouched, 10u);
    EXPECT_EQ(p1(crouch_block + 30).action, 0x701u);
    for (unsigned f = block + 1; f <= block + 30; ++f) EXPECT_EQ(p1(f).action, 0x700u) << f;
    EXPECT_NE(p1(unblocked + 7).action, kStance);
    EXPECT_EQ(p1(unblocked + 9).action, kStance);
  }
  // Walking into the standing opponent drags him at half the walk: the gap between them holds.
  {
    const int gap = p2(push + 10).x - p1(push + 10).x;
    for (unsigned f = push + 10; f < end; ++f) {
      SCOPED_TRACE(f);
      EXPECT_NEAR(p2(f).x - p1(f).x, gap, 3);
      EXPECT_GE(p2(f).x - p1(f).x, 60);
    }
    const int moved = p2(end).x - p2(push + 10).x;
    EXPECT_NEAR(moved, 9 * static_cast<int>(end - push - 10) / 4, 3);
  }
  // Player 2 never moved of himself: he stands facing player 1 all along, but while the flips
  // pass over him.
  for (const FighterLine& l : lines) {
    if (l.frame >= walk && (l.frame < flip || l.frame >= duck)) {
      EXPECT_EQ(l.p[1].flip, 1) << l.frame;
    }
  }
}

}  // namespace
