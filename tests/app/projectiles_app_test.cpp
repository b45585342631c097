// A projectile in the real program: player 1 picks Tavro (one box below the start box), and down,
// away, high punch throws his fireball across the arena at the computer fighter, who is struck:
// Tavro's throw and release show in his action words, the computer's bar goes down and he
// reacts, all while the two stand far apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace vz::test {
namespace {
namespace projectiles_app {

constexpr unsigned kDown = 0x4000, kLeft = 0x8000, kHighPunch = 0x0080, kStart = 0x0800,
                   kConfirm = 0x0010;

using ZapPads = PadScript;

// Every one-player script starts here: power-on, Start, the normal game, the fighter `downs` boxes
// below the start box chosen (one down: Tavro).
ZapPads one_player_start(unsigned downs) {
  ZapPads p;
  p.hold(0, 400);
  p.hold(kStart, 4);
  p.hold(0, 60);
  p.hold(kConfirm, 4);
  p.hold(0, 300);
  for (unsigned i = 0; i < downs; ++i) {
    p.hold(kDown, 3);
    p.hold(0, 20);
  }
  p.hold(kHighPunch, 3);
  for (const vz::test::PadStep& s : vz::test::kLadderSteps) p.hold(s.bits, s.frames);  // the ladder
  // Into the round, the fight a few frames old: the computer has not yet come at Tavro (later he
  // jumps in or over, and the two are no longer far apart).
  p.hold(0, 234 + vz::test::kLadderExtraFrames - vz::test::kLadderPadFrames);
  return p;
}

// Tavro's fireball: down, away (left, with the computer to the right), high punch.
void throw_fireball(ZapPads& p) {
  p.hold(kDown, 3);
  p.hold(0, 2);
  p.hold(kLeft, 3);
  p.hold(0, 2);
  p.hold(kHighPunch, 3);
  p.hold(0, 120);
}

TEST_F(App, TavroThrowsHisFireballAcrossTheArenaAndItStrikesTheComputer) {
  ZapPads p = one_player_start(1);
  const unsigned throw_at = p.at;
  throw_fireball(p);
  const Outcome o = play_traced(dir, p.file(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err.substr(0, 2000);
  unsigned thrown = 0, released = 0, struck = 0;
  int bar_before = -1, lowest = 1000, gap = 1000;
  for (const FighterLine& f : lines) {
    if (!f.p[0].present || !f.p[1].present) continue;
    if (f.frame < throw_at) {
      bar_before = f.p[1].bar;
      continue;
    }
    if (!thrown && f.p[0].action == 0x01) thrown = f.frame;
    if (thrown && !released && f.p[0].action == 0x604) released = f.frame;
    if (released && !struck && f.p[1].bar < bar_before) {
      struck = f.frame;
      gap = std::abs(f.p[1].x - f.p[0].x);
    }
    lowest = std::min(lowest, f.p[1].bar);
  }
  ASSERT_NE(thrown, 0u) << "Tavro never threw";
  ASSERT_NE(released, 0u) << "the fireball was never released";
  ASSERT_NE(struck, 0u) << "the computer was never struck";
  EXPECT_LT(lowest, bar_before);
  EXPECT_GT(gap, 120) << "struck from afar, not by a blow";
  // He reacts to the strike: his action word leaves the stance.
  bool reacted = false;
  for (const FighterLine& f : lines)
    if (f.frame >= struck && f.frame < struck + 30 && f.p[1].present && (f.p[1].action >> 8) == 5)
      reacted = true;
  EXPECT_TRUE(reacted);
}

}  // namespace projectiles_app
}  // namespace
}  // namespace vz::test
