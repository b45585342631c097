// Special attacks in the real fight beyond the row census: the bosses' moves their own handlers
// test (an Up before the button, typed from a block), and the launch limits a single row cannot
// show: two bombs at most, two homing missiles at most; the camera under the bouncing ball; and
// the computer's ground throw. Each case enters its fight once and plays from its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/move_content.h"
#include "game/kernel/options.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

namespace mc = content::moves;

// The most processes with id `id` alive in one frame.
u32 most_alive(const Watch& w, u16 id) {
  u32 most = 0;
  for (const FrameSeen& f : w.frames())
    most = std::max(most, static_cast<u32>(std::count_if(f.processes.begin(), f.processes.end(),
                                                         [&](const ProcessSeen& p) { return p.id == id; })));
  return most;
}

// Frames on which process `id` first shows, one a process record's life.
u32 made(const Watch& w, u16 id) {
  u32 made = 0;
  std::set<u32> before;
  for (const FrameSeen& f : w.frames()) {
    std::set<u32> now;
    for (const ProcessSeen& p : f.processes)
      if (p.id == id) now.insert(p.addr);
    for (u32 a : now) made += before.count(a) ? 0 : 1;
    before = now;
  }
  return made;
}

// The bosses' moves with an Up before their button, as a player makes them: the stick codes of
// the sequence typed while he blocks (there Up neither jumps nor walks), block let go, then the
// button. The move starts (Wepuru's roar, not the leap his Up handler starts after a down), and he
// ends on his ground. One fight a boss, each case from its first frame.
TEST(CensusSpecialsMore, TheBossesMovesWithAnUpBeforeTheButtonFromTheirPads) {
  const struct {
    int fighter;
    const char* sw;
    const char* sequence;
    const char* routine;
  } cases[] = {
      {24, "LK", "drelmo_laugh_seq", "vo_laugh"},     {25, "LK", "vo_laugh_seq", "vo_laugh"},
      {25, "HP", "vo_hammer_seq", "vo_hammer"},       {25, "HK", "vo_air_charge_seq", "vo_air_charge"},
      {30, "LP", "wep_roar_seq", "do_wep_roar"},
  };
  std::unique_ptr<Program> game;
  SnapshotPtr start;
  int in_fight = -1;
  std::size_t index = 0;
  for (const auto& c : cases) {
    if (!test::table_row_runs(index++) || !wanted(c.fighter)) continue;
    const std::string name = std::to_string(c.fighter) + " " + c.sw + " " + c.sequence;
    const int at = mc::bare_index(c.sequence);
    ASSERT_GE(at, 0) << name;
    if (in_fight != c.fighter) {
      game.reset();  // one program at a time
      game = std::make_unique<Program>();
      in_fight = c.fighter;
      start = into_fight(*game, c.fighter) ? game->save() : nullptr;
    }
    if (!start) continue;
    game->restore(start);
    Watch w(*game);
    RowInput in;
    in.sw = c.sw, in.seq = mc::kBareSequences[at].seq, in.window = mc::kBareSequences[at].window;
    enter_from_block(w, 0, in);
    w.run_until_settled(400, 30);
    EXPECT_EQ(w.entered(0, c.routine), "") << name;
    EXPECT_EQ(w.grounded(), "") << name;
    EXPECT_EQ(w.no_lockup(), "") << name;
  }
}

// Frames on which routine `name` is entered by fighter `side`'s process.
u32 entries(const Watch& w, u32 side, const std::string& name) {
  const u32 addr = routine(name);
  u32 n = 0;
  for (const FrameSeen& f : w.frames()) n += static_cast<u32>(std::count(f.entered[side].begin(), f.entered[side].end(), addr));
  return n;
}

// Player 1 enters `m` `times` times, each once the last is done: typed from when he closes his
// chest (the robots' launches end closing it, and the stick presses are kept meanwhile), or with
// `from_stance` once he is back in his stance. The live processes with id `id` when each input
// begins.
std::vector<u32> enter_again_and_again(Watch& w, const MoveInput& m, int times, u16 id, bool from_stance = false) {
  const u32 stance = w.first().side[0].wake;
  auto done = [&] {
    return from_stance ? w.last().side[0].wake == stance
                       : routine_name(w.last().side[0].wake).rfind("backwards_ani2", 0) == 0;
  };
  std::vector<u32> alive;
  for (int i = 0; i < times; ++i) {
    for (u32 f = 0; f < 200 && i > 0 && !done(); ++f) w.hold(0, 1);
    const std::vector<ProcessSeen>& ps = w.last().processes;
    alive.push_back(static_cast<u32>(std::count_if(ps.begin(), ps.end(), [&](const ProcessSeen& p) { return p.id == id; })));
    enter_move(w, 0, m);
    w.hold(0, 2);
  }
  return alive;
}

// Launch limits: three inputs as fast as the thrower can make them, of which the third finds two
// of his projectiles alive and makes none (Belvane's bombs, id 0x20; the robot's homing missile,
// player 1's id 0x805). Belvane keeps low kick held throughout (his bombs ask it held 16 ticks
// before high kick) so that the third comes before the first bomb bursts; the missile strikes a
// standing fighter within its thrower's next launch, so he keeps jumping, and the robot launches
// each from his stance (its homing then ends on him in the air). At most two live at once
// and two are made; the refused bomb still runs its launch (the chest opens and holds him), the
// refused missile never does. Both end grounded with nothing left.
TEST(CensusSpecialsMore, AThirdBombOrHomingMissileIsRefusedWhileTwoFly) {
  const struct {
    const char* action;
    u16 id;
    u32 kept, his;
    bool from_stance;
    u32 launches;
  } cases[] = {{"do_zap 15", 0x20, kLowKick, 0, false, 3},
               {"do_zap 16", 0x20, kLowKick, 0, false, 3},
               {"do_zap 10", 0x805, 0, kUp, true, 2}};
  std::size_t index = 0;
  for (const auto& c : cases) {
    if (!test::table_row_runs(index++)) continue;
    MoveInput m = loaded_row(c.action);
    if (m.action.empty() || !wanted(m.fighter)) continue;
    Program game;
    if (!into_fight(game, m.fighter)) continue;
    Watch w(game);
    w.keep(c.kept | for_side(1, c.his));
    if (c.kept) w.hold(0, 20), m.held = 0;
    const std::vector<u32> alive = enter_again_and_again(w, m, 3, c.id, c.from_stance);
    w.keep(0);
    w.run_until_settled(600, 30);
    if (std::getenv("VZ_CENSUS_DEBUG")) {
      std::string last;
      for (const FrameSeen& f : w.frames()) {
        const auto n = std::count_if(f.processes.begin(), f.processes.end(), [&](const ProcessSeen& p) { return p.id == c.id; });
        const std::string now = std::to_string(n) + " " + routine_name(f.side[0].wake) + " " + std::to_string(f.side[1].bar) + " " + routine_name(f.side[1].wake);
        if (now != last) std::printf("  [%u] %s\n", f.frame, now.c_str());
        last = now;
      }
    }
    EXPECT_EQ(alive, (std::vector<u32>{0, 1, 2})) << c.action << ": alive at each input";
    EXPECT_EQ(most_alive(w, c.id), 2u) << c.action;
    EXPECT_EQ(made(w, c.id), 2u) << c.action;
    EXPECT_EQ(entries(w, 0, m.routine), c.launches) << c.action;
    EXPECT_EQ(w.grounded(), "") << c.action;
    EXPECT_EQ(w.nothing_left(), "") << c.action;
    EXPECT_EQ(w.no_lockup(), "") << c.action;
  }
}

// Tavro's bouncing ball (propell 44) hands the camera (process 6) to the ball camera, which finds
// the action word it watches unset and goes straight back to following both fighters: from the
// ball's first tick on, the camera runs as the fighters' camera, never following his opponent
// alone, and Tavro stays in view.
TEST(CensusSpecialsMore, TheBouncingBallLeavesTheCameraOnBothFighters) {
  const MoveInput m = loaded_row("do_body_propell 44");
  if (m.action.empty() || !wanted(m.fighter)) return;
  Program game;
  if (!into_fight(game, m.fighter)) return;
  Watch w(game);
  enter_move(w, 0, m);
  w.run_until_settled(400, 30);
  ASSERT_EQ(w.entered(0, m.routine), "");
  auto at = [](const ProcessSeen& p, const std::string& name) { return routine_name(p.wake).rfind(name + "+", 0) == 0; };
  int ball = 0, back = 0;
  for (const FrameSeen& f : w.frames()) {
    if (f.side[0].action != 0x21A) continue;
    ++ball;
    for (const ProcessSeen& p : f.processes) {
      if (p.id == 6) back += at(p, "scroller");
    }
  }
  EXPECT_GT(ball, 4) << "frames of the ball";
  EXPECT_EQ(back, ball) << "frames the camera ran as the fighters' camera";
  EXPECT_EQ(w.in_view(0), "");
  EXPECT_EQ(w.no_lockup(), "");
}

// The computer's throw: a one-player game, player 1's fighter 3 against the computer's fighter
// (the ladder's first, the ninja 20) at its hardest. Player 1 walks at him and, in reach, elbows
// him every 16 frames; the computer closes in and throws him with its throw try: the ninja's throw
// takes 24 of his bar, and both end on their ground.
TEST(CensusSpecialsMore, TheComputersThrowTakesItsDamage) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, -1}, &why)) << why;
  diff.set(9);
  Watch w(game);
  ASSERT_EQ(w.last().side[1].ochar, 20) << "the computer's fighter";
  std::size_t thrown = 0;
  for (u32 f = 0; f < 900 && !thrown; ++f) {
    const bool right = w.last().side[1].x > w.last().side[0].x;
    if (std::abs(w.last().side[1].x - w.last().side[0].x) > 60) w.hold(right ? kRight : kLeft, 1);
    else w.hold(f % 16 == 0 ? kHighPunch : 0, 1);
    if (w.entered(1, "do_body_slam").empty()) thrown = w.count();
  }
  ASSERT_GT(thrown, 0u) << "the computer never threw him";
  w.run_until_settled(400, 30);
  EXPECT_EQ(w.entered(1, "d_throw_try"), "");
  // The throw's fall: the first of his bar after it began.
  const i16 before = w.frames()[thrown - 1].side[0].bar;
  int fall = 0;
  for (std::size_t i = thrown; i < w.count() && !fall; ++i) fall = before - w.frames()[i].side[0].bar;
  EXPECT_EQ(fall, 24) << "his bar's fall";
  EXPECT_EQ(w.grounded(), "");
  EXPECT_EQ(w.no_lockup(), "");
}

}  // namespace
}  // namespace vz::census
