// The first whole fight in the program, headless: two human players by scripted pads walk at each
// other, one blocks a punch (his block rocks, he is pushed back and loses only the block
// damage), then they trade blows, bleeding and losing bar, until the round ends with a winner;
// the same pads replay the fight with the same game-state hash on every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace {

using vz::test::App;
using vz::test::FighterLine;
using vz::test::FlowLine;

constexpr unsigned kBbRight = 0x2000, kBbLeft = 0x8000, kBbBlock = 0x0008, kBbHighPunch = 0x0080;
constexpr unsigned two(unsigned p1, unsigned p2) { return p1 | p2 << 16; }

// Power-on to the live round of a two-player game (fighters 23 and 26): the one place a change
// of the start screens is made.
void bb_start_fight(vz::test::PadScript& p) {
  p.hold(0, 400);
  p.hold(0x0800, 4);  // player 1's Start
  p.hold(0, 10);
  p.hold(0x0800u << 16, 4);  // player 2 joins
  p.hold(0, 50);
  p.hold(0x0010, 4);  // mode select: the normal game
  p.hold(0, 200);
  p.hold(two(0x80, 0x80), 4);                     // both pick their start boxes
  p.hold(0, 322 + vz::test::kVersusExtraFrames);  // the versus screen; the round is live
}

struct BbFight {
  std::string pads;
  unsigned blocks_from = 0, blocks_to = 0, trade_from = 0;
};

BbFight bb_fight() {
  vz::test::PadScript p;
  bb_start_fight(p);
  BbFight f;
  p.hold(two(kBbRight, kBbLeft), 14);  // walk at each other, to a punch's reach
  p.hold(0, 10);
  // Player 2 holds block while player 1 punches three times (the first block pushes him out of
  // reach of the others).
  f.blocks_from = p.hold(two(0, kBbBlock), 10);
  for (int i = 0; i < 3; ++i) {
    p.hold(two(kBbHighPunch, kBbBlock), 2);
    p.hold(two(0, kBbBlock), 14);
  }
  f.blocks_to = p.hold(two(0, kBbBlock), 30);
  p.hold(0, 20);
  // Then they trade: short steps in and a punch, player 2 answering every fourth time, until
  // the clock runs out.
  f.trade_from = p.at;
  for (int i = 0; i < 60; ++i) {
    if (i % 4 == 3) {
      p.hold(two(0, kBbLeft), 4);
      p.hold(two(0, kBbHighPunch), 2);
    } else {
      p.hold(two(kBbRight, 0), 4);
      p.hold(two(kBbHighPunch, 0), 2);
    }
    p.hold(0, 60);
  }
  p.hold(0, 400);
  f.pads = p.file();
  return f;
}

// The program with the fighter trace and every frame's game-state hash written to `hashes`.
vz::test::Outcome bb_play(const std::filesystem::path& dir, const std::string& pads,
                          const std::string& hashes) {
  std::ofstream(dir / "pads.txt") << pads;
  vz::test::Outcome o =
      vz::test::run({VZ_APP_PATH, "--pads=pads.txt", "--trace-fighters", "--hashes=" + hashes},
                    {"VZ_BACKEND=headless", "VZ_FRAMES=100000"}, dir, 300);
  EXPECT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  return o;
}

std::string bb_read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST_F(App, TwoPlayersWalkStrikeBlockBleedAndLoseTheirBarsUntilTheRoundEnds) {
  const BbFight fight = bb_fight();
  const vz::test::Outcome o = bb_play(dir, fight.pads, "hashes1.txt");
  const std::vector<FighterLine> lines = vz::test::fighters_of(o.err);
  ASSERT_FALSE(lines.empty()) << o.err;
  auto p1 = [&](unsigned f) { return vz::test::side_at(lines, f, 0); };
  auto p2 = [&](unsigned f) { return vz::test::side_at(lines, f, 1); };

  // They walked towards each other.
  EXPECT_LT(p2(fight.blocks_from).x - p1(fight.blocks_from).x, 200);
  // The blocked punches: player 2 is pushed back (away from player 1), loses only block damage and
  // never leaves his feet.
  const int bar_before = p2(fight.blocks_from).bar;
  const int bar_after = p2(fight.blocks_to).bar;
  EXPECT_LT(bar_after, bar_before);
  EXPECT_GE(bar_after, bar_before - 3 * 3);
  EXPECT_GT(p2(fight.blocks_to).x, p2(fight.blocks_from).x);
  for (unsigned f = fight.blocks_from; f < fight.blocks_to; ++f)
    EXPECT_EQ(p2(f).y, p2(fight.blocks_from).y) << f;
  EXPECT_EQ(p1(fight.blocks_to).bar, p1(fight.blocks_from).bar);

  // The trade: both lose bar, and the round ends with a winner.
  int low1 = 1000, low2 = 1000;
  for (const FighterLine& l : lines) {
    if (l.frame < fight.trade_from) continue;
    if (l.p[0].present) low1 = std::min(low1, l.p[0].bar);
    if (l.p[1].present) low2 = std::min(low2, l.p[1].bar);
  }
  EXPECT_LT(low1, p1(fight.trade_from).bar);
  EXPECT_LT(low2, p2(fight.trade_from).bar);
  const std::vector<FlowLine> flow = vz::test::flow_of(o.err);
  bool won = false;
  for (const FlowLine& l : flow) won = won || l.wins1 + l.wins2 > 0;
  EXPECT_TRUE(won) << o.err.substr(o.err.size() > 3000 ? o.err.size() - 3000 : 0);

  // The same pads play the same fight, hash for hash.
  bb_play(dir, fight.pads, "hashes2.txt");
  const std::string first = bb_read(dir / "hashes1.txt"), second = bb_read(dir / "hashes2.txt");
  EXPECT_GT(first.size(), 1000u);
  EXPECT_TRUE(first == second) << "the replay's hashes differ";
}

}  // namespace
