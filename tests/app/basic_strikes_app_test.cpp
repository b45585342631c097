// Player 1's basic strikes in the program itself, headless with scripted pads: the punch chain,
// a sweep, an uppercut from the duck, a jump kick and a close low punch each show their action
// words in the fighter trace, and two runs of the same pads trace the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tests/app/program_run.h"

namespace {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::Outcome;
using vz::test::play_traced;

// Pads from power-on into a round as fighter 3 against an idle player 2 (a computer opponent
// would walk in and knock player 1 out of his strikes), then the exchange.
std::string exchange() {
  std::ostringstream pads;
  pads << vz::test::two_player_round_pads();
  pads << "00002000 x20\n";                                          // right, towards the computer
  for (int i = 0; i < 3; ++i) pads << "00000080 x2\n00000000 x3\n";  // a chain of high punches
  pads << "00000040 x2\n00000000 x40\n";                             // and a low one
  pads << "00008020 x3\n00008000 x2\n00000000 x40\n";                // away + low kick: the sweep
  pads << "00004000 x10\n00004080 x3\n00004000 x2\n00000000 x60\n";  // duck, high punch: uppercut
  pads << "00001000 x3\n00000000 x6\n00000010 x3\n00000000 x60\n";   // jump, high kick
  pads << "00002000 x60\n00000040 x3\n00000000 x60\n";               // close in, low punch
  return pads.str();
}

std::set<unsigned> actions_of(const std::vector<FighterLine>& lines, int side) {
  std::set<unsigned> seen;
  for (const FighterLine& l : lines)
    if (l.p[side].present) seen.insert(l.p[side].action);
  return seen;
}

TEST_F(App, PlayerOnePunchesSweepsUppercutsAndJumpKicksWithTheirOwnActionWords) {
  const Outcome o = play_traced(dir, exchange(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  const std::set<unsigned> seen = actions_of(lines, 0);
  for (unsigned action : {0x101u, 0x102u, 0x10Du, 0x600u, 0x10Eu, 0x603u, 0x10Bu})
    EXPECT_TRUE(seen.count(action)) << std::hex << "action 0x" << action << " never seen";
  // Something connected: the computer's bar went down.
  int lowest = 1000;
  for (const FighterLine& l : lines)
    if (l.p[1].present) lowest = std::min(lowest, l.p[1].bar);
  EXPECT_LT(lowest, 166);

  // The same pads give the same frames.
  const Outcome again = play_traced(dir, exchange(), "--trace-fighters");
  const std::vector<FighterLine> second = fighters_of(again.err);
  ASSERT_EQ(second.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(second[i].frame, lines[i].frame);
    EXPECT_EQ(second[i].p[0].action, lines[i].p[0].action) << lines[i].frame;
    EXPECT_EQ(second[i].p[1].bar, lines[i].p[1].bar) << lines[i].frame;
    EXPECT_EQ(second[i].p[0].x, lines[i].p[0].x) << lines[i].frame;
  }
}

// The jump punch and kick pressed late in the fall (the attack frame held as he reaches the floor):
// he lands on his ground line, never below it, in every traced frame.
TEST_F(App, AJumpAttackPressedLateInTheFallLandsOnTheGroundLine) {
  struct Case {
    const char* name;
    const char* button;
    unsigned action;
  };
  const Case cases[] = {{"jump punch", "00000080", 0x10Cu}, {"jump kick", "00000010", 0x10Bu}};
  for (const Case& c : cases) {
    std::ostringstream pads;
    pads << vz::test::two_player_round_pads();
    pads << "00001000 x2\n00000000 x30\n" << c.button << " x2\n00000000 x80\n";
    const Outcome o = play_traced(dir, pads.str(), "--trace-fighters");
    const std::vector<FighterLine> lines = fighters_of(o.err);
    ASSERT_FALSE(lines.empty()) << o.err;
    EXPECT_TRUE(actions_of(lines, 0).count(c.action)) << c.name << " never started";
    // From the jump (action 0x30A) on: never below his ground line, and down on it at the end.
    int lowest = -1000;
    bool jumped = false;
    for (const FighterLine& l : lines) {
      jumped = jumped || (l.p[0].present && l.p[0].action == 0x30A);
      if (!jumped || !l.p[0].present) continue;
      EXPECT_LE(l.p[0].y, l.p[0].ground) << c.name << " frame " << l.frame;
      lowest = std::max(lowest, l.p[0].y);
    }
    // Fighter 3 stands at y 104 on this arena's ground.
    EXPECT_EQ(lowest, 104) << c.name << ": his lowest y from the jump on";
  }
}

}  // namespace
