// Special moves in the real program: player 1 picks character 3 on the select grid (three boxes
// down from the start box) against an idle player 2, then down, right, high punch within the
// move's window starts his rising axe, a special move (category 6 in the action word's high
// byte), while a high punch alone stays the plain punch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace vz::test {
namespace {
namespace move_recognition {

constexpr unsigned kDown = 0x4000, kRight = 0x2000, kHighPunch = 0x0080, kStart = 0x0800,
                   kConfirm = 0x0010;

using Pads = PadScript;

// Into the round with character 3, then `moves` from frame `at` on. Player 2 joins and stands
// idle at his start: a computer opponent would walk in and turn a close high punch into an elbow.
Pads round_with_character_3() {
  Pads p;
  p.hold(0, 400);
  p.hold(kStart, 4);
  p.hold(0, 10);
  p.hold(kStart << 16, 4);  // player 2 joins
  p.hold(0, 46);
  p.hold(kConfirm, 4);
  p.hold(0, 300);
  for (int i = 0; i < 3; ++i) {
    p.hold(kDown, 3);
    p.hold(0, 20);
  }
  p.hold(kHighPunch | kHighPunch << 16, 3);  // both pick; player 2 his start box
  p.hold(0, 700 + kVersusExtraFrames);       // the versus screen, to the fight
  return p;
}

// Player 1's action words from `from` on, each once while it lasted.
std::vector<unsigned> actions_from(const std::string& err, unsigned from) {
  std::vector<unsigned> seen;
  for (const FighterLine& f : fighters_of(err)) {
    if (f.frame < from || !f.p[0].present) continue;
    if (seen.empty() || seen.back() != f.p[0].action) seen.push_back(f.p[0].action);
  }
  return seen;
}

bool has_special(const std::vector<unsigned>& actions) {
  for (unsigned a : actions)
    if ((a >> 8) == 6) return true;
  return false;
}

TEST_F(App, DownRightHighPunchStartsTheRisingAxeAndHighPunchAloneStaysAPunch) {
  Pads p = round_with_character_3();
  const unsigned move_at = p.at;
  p.hold(kDown, 3);
  p.hold(0, 2);
  p.hold(kRight, 3);
  p.hold(0, 2);
  p.hold(kHighPunch, 3);
  p.hold(0, 60);
  const unsigned punch_at = p.at;
  p.hold(kHighPunch, 3);
  p.hold(0, 60);
  Outcome o = play_traced(dir, p.file(), "--trace-fighters");
  const std::vector<unsigned> move = actions_from(o.err, move_at);
  ASSERT_FALSE(move.empty()) << o.err.substr(0, 2000);
  // The move started, and ended back in the stance before the punch.
  std::vector<unsigned> before_punch;
  for (const FighterLine& f : fighters_of(o.err))
    if (f.frame >= move_at && f.frame < punch_at && f.p[0].present)
      before_punch.push_back(f.p[0].action);
  EXPECT_TRUE(has_special(before_punch));
  EXPECT_FALSE(has_special(actions_from(o.err, punch_at)));
  EXPECT_NE(actions_from(o.err, punch_at).size(), 1u) << "the punch changed nothing";
}

TEST_F(App, TheSameSequenceTooSlowlyIsAPlainPunch) {
  Pads p = round_with_character_3();
  const unsigned move_at = p.at;
  p.hold(kDown, 3);
  p.hold(0, 20);
  p.hold(kRight, 3);
  p.hold(0, 20);
  p.hold(kHighPunch, 3);
  p.hold(0, 60);
  Outcome o = play_traced(dir, p.file(), "--trace-fighters");
  const std::vector<unsigned> seen = actions_from(o.err, move_at);
  EXPECT_FALSE(has_special(seen)) << ::testing::PrintToString(seen);
  bool punched = false;  // the punch itself: a basic strike (category 1)
  for (unsigned a : seen) punched |= (a >> 8) == 1;
  EXPECT_TRUE(punched) << ::testing::PrintToString(seen);
}

}  // namespace move_recognition
}  // namespace
}  // namespace vz::test
