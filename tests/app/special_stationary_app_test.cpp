// A standing special move in the real program: player 1 picks character 3 against an idle
// player 2 and does down, right, high punch: the rising axe runs as its own row (its strike word
// 0x115, then its recovery 0x61C) and ends back in the stance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace vz::test {
namespace {
namespace special_stationary {

constexpr unsigned kDown = 0x4000, kRight = 0x2000, kLeft = 0x8000, kUp = 0x1000,
                   kHighPunch = 0x0080, kHighKick = 0x0010, kStart = 0x0800, kConfirm = 0x0010;

// Player 1 picks character 3; player 2 takes the box he starts on, or with `p2_five` walks to
// character 5's (three down, one left).
PadScript round_with_character_3(bool p2_five = false) {
  PadScript p;
  p.hold(0, 400);
  p.hold(kStart, 4);
  p.hold(0, 10);
  p.hold(kStart << 16, 4);  // player 2 joins and stays idle
  p.hold(0, 46);
  p.hold(kConfirm, 4);
  p.hold(0, 300);
  for (int i = 0; i < 3; ++i) {
    p.hold(kDown | (p2_five ? kDown << 16 : 0), 3);
    p.hold(0, 20);
  }
  if (p2_five) {
    p.hold(kLeft << 16, 3);
    p.hold(0, 20);
  }
  p.hold(kHighPunch | kHighPunch << 16, 3);
  p.hold(0, 700 + kVersusExtraFrames);
  return p;
}

TEST_F(App, TheRisingAxeRunsItsOwnRowAndEndsInTheStance) {
  PadScript p = round_with_character_3();
  const unsigned move_at = p.at;
  p.hold(kDown, 3);
  p.hold(0, 2);
  p.hold(kRight, 3);
  p.hold(0, 2);
  p.hold(kHighPunch, 3);
  p.hold(0, 80);
  Outcome o = play_traced(dir, p.file(), "--trace-fighters");
  std::vector<unsigned> seen;
  for (const FighterLine& f : fighters_of(o.err)) {
    if (f.frame < move_at || !f.p[0].present) continue;
    if (seen.empty() || seen.back() != f.p[0].action) seen.push_back(f.p[0].action);
  }
  const auto axe = std::find(seen.begin(), seen.end(), 0x115u);
  ASSERT_NE(axe, seen.end()) << ::testing::PrintToString(seen);
  EXPECT_NE(std::find(axe, seen.end(), 0x61Cu), seen.end()) << ::testing::PrintToString(seen);
  EXPECT_NE(seen.back() >> 8, 1u) << ::testing::PrintToString(seen);
}

// Two standing moves of their own rows in one two-player round: player 1 (character 3) takes the
// reflecting stance (up, back, high kick), then player 2 (character 5) fires his gun (forward,
// back, high punch); each shows its row's action word and ends back in the stance.
TEST_F(App, TheReflectingStanceAndTheGunRunTheirOwnRows) {
  PadScript p = round_with_character_3(true);
  struct Move {
    int side, ochar;
    unsigned word;  // the row's action word
    unsigned at;    // frame the move's presses start
  };
  std::vector<Move> moves;
  moves.push_back({0, 3, 0x402, p.at});
  // Quick, before the jump the up starts takes him off the ground.
  p.hold(kUp, 1);
  p.hold(kLeft, 1);
  p.hold(kHighKick, 2);
  p.hold(0, 120);
  moves.push_back({1, 5, 0x11C, p.at});
  p.hold(kLeft << 16, 3);
  p.hold(0, 2);
  p.hold(kRight << 16, 3);
  p.hold(0, 2);
  p.hold(kHighPunch << 16, 3);
  p.hold(0, 120);
  Outcome o = play_traced(dir, p.file(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  for (size_t m = 0; m < moves.size(); ++m) {
    const Move& mv = moves[m];
    SCOPED_TRACE(mv.side);
    const unsigned until = m + 1 < moves.size() ? moves[m + 1].at : ~0u;
    std::vector<unsigned> seen;
    for (const FighterLine& f : lines) {
      if (f.frame < mv.at || f.frame >= until || !f.p[mv.side].present) continue;
      EXPECT_EQ(f.p[mv.side].ochar, mv.ochar);
      if (seen.empty() || seen.back() != f.p[mv.side].action) seen.push_back(f.p[mv.side].action);
    }
    const auto word = std::find(seen.begin(), seen.end(), mv.word);
    ASSERT_NE(word, seen.end()) << ::testing::PrintToString(seen);
    EXPECT_NE(seen.back() >> 8, 1u) << ::testing::PrintToString(seen);
  }
}

// The lightning in the real program: player 1 picks character 26 (the sixth box of the top row),
// walks up to an idle player 2 and does down, back, high punch. The bolt's strike takes 18 off
// his bar once and he reels; then both stand again.
TEST_F(App, TheLightningBoltStrikesAnIdleOpponentOnce) {
  PadScript p;
  p.hold(0, 400);
  p.hold(kStart, 4);
  p.hold(0, 10);
  p.hold(kStart << 16, 4);
  p.hold(0, 46);
  p.hold(kConfirm, 4);
  p.hold(0, 300);
  for (int i = 0; i < 5; ++i) {
    p.hold(kRight, 3);
    p.hold(0, 20);
  }
  p.hold(kHighPunch | kHighPunch << 16, 3);
  p.hold(0, 700 + kVersusExtraFrames);
  p.hold(kRight, 40);
  p.hold(0, 10);
  const unsigned move_at = p.at;
  p.hold(kDown, 3);
  p.hold(0, 2);
  p.hold(kLeft, 3);
  p.hold(0, 2);
  p.hold(kHighPunch, 3);
  p.hold(0, 120);
  Outcome o = play_traced(dir, p.file(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  int bar_before = -1, bar_after = -1;
  bool lightning = false;
  std::vector<unsigned> his;
  for (const FighterLine& f : lines) {
    if (f.frame < move_at || !f.p[0].present || !f.p[1].present) continue;
    EXPECT_EQ(f.p[0].ochar, 26);
    if (bar_before < 0) bar_before = f.p[1].bar;
    bar_after = f.p[1].bar;
    lightning = lightning || f.p[0].action == 0x120;
    if (his.empty() || his.back() != f.p[1].action) his.push_back(f.p[1].action);
  }
  EXPECT_TRUE(lightning);
  EXPECT_EQ(bar_before - bar_after, 18) << ::testing::PrintToString(his);
  EXPECT_NE(std::find(his.begin(), his.end(), 0x503u), his.end()) << ::testing::PrintToString(his);
  EXPECT_NE(his.back() >> 8, 5u) << ::testing::PrintToString(his);
}

}  // namespace special_stationary
}  // namespace
}  // namespace vz::test
