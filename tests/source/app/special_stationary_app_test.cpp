// A standing special move in the real program: player 1 picks character 3 against an idle
// player 2 and does down, right, high punch: the rising axe runs as its own row (its strike word
// 0x115, then its recovery 0x61C) and ends back in the stance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/source/app/program_run.h"

namespace vz::test {
namespace {
namespace special_stationary {

constexpr unsigned kDown = 0x4000, kRight = 0x2000, kHighPunch = 0x0080, kStart = 0x0800, kConfirm = 0x0010;

PadScript round_with_character_3() {
  PadScript p;
  p.hold(0, 400);
  p.hold(kStart, 4);
  p.hold(0, 10);
  p.hold(kStart << 16, 4);  // player 2 joins and stays idle
  p.hold(0, 46);
  p.hold(kConfirm, 4);
  p.hold(0, 300);
  for (int i = 0; i < 3; ++i) {
    p.hold(kDown, 3);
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

}  // namespace special_stationary
}  // namespace
}  // namespace vz::test
