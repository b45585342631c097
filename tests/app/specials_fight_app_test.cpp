// Special attacks in the program itself, headless with scripted pads: player 1 picks the fighter
// of each row on the select grid and enters it by the stick and buttons against an idle player 2
// (fighter 26, the box his cursor starts on). The homing missile, the resting bomb, the ground
// blade, the ghost, Dido's shot and the puddle each start (player 1 shows the row's action word)
// and strike (player 2's bar falls by the strike's damage and he shows his reaction); the decoy
// jumps him back from where he stood with player 2 unmoved; the float lifts him and brings him
// down. Each case ends with both standing on the ground they stood on before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace vz::test {
namespace {
namespace specials_fight {

constexpr unsigned kUp = 0x1000, kDown = 0x4000, kRight = 0x2000, kLeft = 0x8000, kHighPunch = 0x80,
                   kLowPunch = 0x40, kHighKick = 0x10, kLowKick = 0x20, kRun = 0x2, kBlock = 0x8,
                   kStart = 0x800, kConfirm = 0x10;

struct Special {
  const char* name;
  const char* grid;  // player 1's cursor steps from the first box to the fighter's
  std::vector<PadStep> move;
  unsigned word;           // player 1's action word while the row runs
  unsigned reaction;       // player 2's when struck (0: the row strikes nothing)
  int damage;              // off player 2's bar
  unsigned after = 0x303;  // player 2's action word at the end
};

// The sequences are typed with player 2 to the right: a press 3 frames, 2 free.
std::vector<PadStep> typed(std::initializer_list<unsigned> presses) {
  std::vector<PadStep> out;
  for (unsigned p : presses) {
    out.push_back({p, 3});
    out.push_back({0, 2});
  }
  return out;
}

std::vector<Special> specials() {
  std::vector<Special> out;
  out.push_back({"zap 10: 7's homing missile, back, forward, HP", "DD",
                 typed({kRight, kLeft, kHighPunch}), 0x604, 0x503, 18});
  // Low kick held a while, forward twice with it, then high kick: the bomb rests beside him.
  std::vector<PadStep> bomb = {{kLowKick, 20}};
  for (PadStep s : typed({kRight | kLowKick, kRight | kLowKick, kHighKick | kLowKick}))
    bomb.push_back({s.bits ? s.bits : kLowKick, s.frames});
  out.push_back({"zap 15: 8's resting bomb", "RR", bomb, 0x604, 0x503, 18});
  out.push_back({"zap 28: 10's ground blade, forward, forward, run", "DDDRRRRR",
                 typed({kRight, kRight, kRun}), 0x1C, 0x503, 16});
  // Up, down and low kick a frame apart: the jump Up starts has not left the floor.
  out.push_back({"zap 43: 21's puddle, player 2 walks onto it",
                 "DDDRRR",
                 {{kUp, 1}, {kDown, 1}, {kLowKick, 1}, {0, 14}, {kLeft << 16, 60}},
                 0x604,
                 0x628,
                 12});
  // The ghost lets go as his flash ends, and the flash's end returns him to normal, which
  // clears his action word as he stands.
  out.push_back({"zap 48: 23's ghost, forward, down, back, LP", "",
                 typed({kRight, kDown, kLeft, kLowPunch}), 0x604, 0x633, 23, 0});
  out.push_back({"zap 50: 26's shot, back, forward, HP", "RRRRR",
                 typed({kLeft, kRight, kHighPunch}), 0x638, 0x503, 20});
  out.push_back({"propell 4: 4's decoy, back, forward, LP", "DRR",
                 typed({kLeft, kRight, kLowPunch}), 0x202, 0, 0});
  // Block ends the float.
  std::vector<PadStep> float_ = typed({kLeft, kLeft, kRight, kHighKick});
  float_.insert(float_.end(), {{0, 60}, {kBlock, 3}});
  out.push_back(
      {"propell 5: 6's float, back, back, forward, HK, later block", "DDDR", float_, 0x203, 0, 0});
  return out;
}

// Power-on, Start, player 2 joins, the normal game, player 1's cursor walked by `grid`, both
// pick, the versus screen; the round's fight has begun.
PadScript into_round(const char* grid) {
  PadScript p;
  p.hold(0, 400);
  p.hold(kStart, 4);
  p.hold(0, 10);
  p.hold(kStart << 16, 4);
  p.hold(0, 46);
  p.hold(kConfirm, 4);
  p.hold(0, 300);
  for (const char* g = grid; *g; ++g) {
    p.hold(*g == 'D' ? kDown : *g == 'U' ? kUp : *g == 'L' ? kLeft : kRight, 3);
    p.hold(0, 20);
  }
  p.hold(kHighPunch | kHighPunch << 16, 3);
  p.hold(0, 700 + kVersusExtraFrames);
  return p;
}

TEST_F(App, EachSpecialAttackEnteredByPadsStrikesAnIdleOpponentAndBothEndOnTheirGround) {
  const std::vector<Special> cases = specials();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Special& c = cases[i];
    SCOPED_TRACE(c.name);
    PadScript p = into_round(c.grid);
    const unsigned move_at = p.at;
    for (const PadStep& s : c.move) p.hold(s.bits, s.frames);
    p.hold(0, 300);
    // One folder a run: the program refuses a second copy in a folder.
    const std::filesystem::path run = dir / std::to_string(i);
    std::filesystem::create_directories(run);
    const Outcome o = play_traced(run, p.file(), "--trace-fighters");
    const std::vector<FighterLine> lines = fighters_of(o.err);
    ASSERT_FALSE(lines.empty()) << o.err.substr(0, 2000);
    const FighterLine::Side me = side_at(lines, move_at, 0), him = side_at(lines, move_at, 1);
    ASSERT_TRUE(me.present && him.present);
    bool started = false, reacted = false, unmoved = true;
    int lowest_bar = him.bar, highest = me.y;
    std::vector<unsigned> mine, his;
    for (const FighterLine& f : lines) {
      if (f.frame < move_at) continue;
      if (mine.empty() || mine.back() != f.p[0].action) mine.push_back(f.p[0].action);
      if (his.empty() || his.back() != f.p[1].action) his.push_back(f.p[1].action);
      started = started || f.p[0].action == c.word;
      reacted = reacted || (started && f.p[1].action == c.reaction);
      lowest_bar = std::min(lowest_bar, f.p[1].bar);
      highest = std::min(highest, f.p[0].y);
      unmoved = unmoved && f.p[1].x == him.x && f.p[1].y == him.y;
    }
    EXPECT_TRUE(started) << "his words " << ::testing::PrintToString(mine);
    EXPECT_EQ(him.bar - lowest_bar, c.damage);
    if (c.reaction) {
      EXPECT_TRUE(reacted) << "no reaction " << c.reaction;
    }
    if (c.word == 0x202) {
      // The decoy: he jumps back from where he stood; player 2 stays where he was.
      EXPECT_TRUE(unmoved);
      EXPECT_LT(lines.back().p[0].x, me.x - 60);
    }
    if (c.word == 0x203) {
      EXPECT_LT(highest, me.y - 80) << "the float never lifted him";
    }
    const FighterLine& end = lines.back();
    EXPECT_EQ(end.p[0].y, me.y) << "player 1 off his ground";
    EXPECT_EQ(end.p[1].y, him.y) << "player 2 off his ground";
    EXPECT_EQ(end.p[0].action, 0x303u);
    EXPECT_EQ(end.p[1].action, c.after) << "his words " << ::testing::PrintToString(his);
    EXPECT_LT(end.frame + 30, p.at) << "still moving 30 frames before the end";
  }
}

}  // namespace specials_fight
}  // namespace
}  // namespace vz::test
