// Throws in the program itself, headless with scripted pads: in a two-player game player 1
// (Ashtel) walks up and throws player 2 with a close low punch, and player 2 (the select screen's
// character 26) walks back and throws him his own way; each throw shows the thrower's throw
// action word, each victim loses his thrower's damage (Ashtel's bounce 32, the other's flight 24)
// and both stand again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::fighters_of;
using vz::test::Outcome;
using vz::test::play_traced;

constexpr unsigned kThrowing = 0x504;

std::string throws_both_ways() {
  std::ostringstream pads;
  pads << vz::test::two_player_round_pads();
  pads << "00002000 x62\n00000040 x3\n00000000 x90\n";  // player 1: close in, low punch
  // Player 2 lands behind him: back towards him (right), low punch.
  pads << "20000000 x30\n00400000 x3\n00000000 x80\n";
  return pads.str();
}

// The first frame at or after `from` where `side` shows the throw's action word.
size_t throw_of(const std::vector<FighterLine>& lines, int side, size_t from) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].p[side].present && lines[i].p[side].action == kThrowing) return i;
  return lines.size();
}

TEST_F(App, PlayerOneThrowsPlayerTwoAndPlayerTwoThrowsBackHisOwnWay) {
  const Outcome o = play_traced(dir, throws_both_ways(), "--trace-fighters");
  const std::vector<FighterLine> lines = fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  const size_t first = throw_of(lines, 0, 0);
  ASSERT_LT(first, lines.size()) << "player 1 never threw";
  const int bar2 = lines[first].p[1].bar;
  const size_t second = throw_of(lines, 1, first);
  ASSERT_LT(second, lines.size()) << "player 2 never threw back";
  EXPECT_EQ(lines[second].p[1].bar, bar2 - 32) << "player 1's throw took 32 off player 2's bar";
  const int bar1 = lines[second].p[0].bar;
  EXPECT_EQ(lines.back().p[0].bar, bar1 - 24);
  // Both are back on their feet where they stood before, out of their throws.
  EXPECT_NE(lines.back().p[0].action, kThrowing);
  EXPECT_NE(lines.back().p[1].action, kThrowing);
  EXPECT_EQ(lines.back().p[0].y, lines[first].p[0].y);
  EXPECT_EQ(lines.back().p[1].y, lines[second].p[1].y);
}

}  // namespace
