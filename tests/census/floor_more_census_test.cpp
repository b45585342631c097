// More fighters on their floor in the real program, entered by pads: a victim caught in the air by
// fighter 11's pounce and carried down on it, a boss held by fighter 30's grab against the wall,
// the back-breaker's victim laid across the knee, a rolling ball spun by a projectile, and a ball
// caught by fighter 30's grab mid-arena. Every frame of every case is judged on the ground line
// (census.h's named descents aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/machine/types.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"

namespace vz::census {
namespace {

void report(const Table& table, const std::string& title) {
  std::printf("%s", table.text(title).c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
}

// The pads `first` and `then` pressed together, `then` from `after` frames on.
void hold_both(Watch& w, const std::vector<u32>& first, const std::vector<u32>& then, u32 after) {
  for (std::size_t i = 0; i < std::max(first.size(), after + then.size()); ++i)
    w.hold((i < first.size() ? first[i] : 0) |
               (i >= after && i - after < then.size() ? then[i - after] : 0),
           1);
}

// The first frame of the case for which `holds(was, now)` (with the frame before it, `was`), as
// (was, now); two nulls when none.
std::pair<const FrameSeen*, const FrameSeen*> first_when(
    const Watch& w, const std::function<bool(const FrameSeen&, const FrameSeen&)>& holds) {
  for (std::size_t i = 0; i < w.count(); ++i) {
    const FrameSeen& was = i ? w.frames()[i - 1] : w.first();
    if (holds(was, w.frames()[i])) return {&was, &w.frames()[i]};
  }
  return {nullptr, nullptr};
}

// Whether fighter `side`'s process waits in routine `name` (at its entry or a point of it).
bool in_routine(const FrameSeen& f, u32 side, const std::string& name) {
  const std::string at = routine_name(f.side[side].wake);
  return at.compare(0, name.size(), name) == 0 &&
         (at.size() == name.size() || at[name.size()] == '+' || at[name.size()] == '.');
}

// Fighter 11's pounce (row 15, HK after D,U) on fighter `victim`, who jumps straight up 0 to 44
// frames after the press: caught in the air he is carried down 32 px under the pouncer's point,
// which on the pouncer's landing would lay a fighter standing lower than him in the floor. He
// comes down on his own ground, never into it, and lies pinned there.
TEST(CensusFloorMore, APounceCatchingAJumperLaysHimOnHisGround) {
  const MoveInput pounce = loaded_row("do_body_propell 15");
  ASSERT_EQ(pounce.fighter, 11);
  u32 caught_up = 0;
  for (const i16 victim : {i16{21}, i16{14}}) {
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {11, victim}, &why)) << why;
    const SnapshotPtr close = walk_in(game);
    const bool left = game.seen().side[1].x < game.seen().side[0].x;
    const std::vector<u32> mine = move_pads(0, pounce, left);
    Table table;
    for (u32 after = 0; after <= 44; after += 4) {
      game.restore(close);
      Watch w(game);
      hold_both(w, mine, {for_side(1, kUp), for_side(1, kUp)}, after);
      w.run_until_settled(500, 30);
      Table::Line l;
      l.name = "fighter " + std::to_string(victim) + " jumps " + std::to_string(after) +
               " frames after the press";
      l.started = w.entered(0, "irrath_pounce");
      for (std::size_t i = 1; i < w.count(); ++i) {
        const SideSeen &now = w.frames()[i].side[1], &was = w.frames()[i - 1].side[1];
        if (now.action == 0x30B && was.action != 0x30B) {
          caught_up += was.y < ground_line(w.frames()[i - 1], was);
          break;
        }
      }
      l.ground = w.grounded();
      l.frames = w.count();
      table.add(l);
    }
    report(table, "the pounce on a jumping fighter " + std::to_string(victim));
  }
  EXPECT_GT(caught_up, 0u) << "no pounce caught its victim in the air";
}

// Fighter 30 (a human) backs both fighters into the wall and grabs the boss `victim` (HP a step
// back from contact): cornered, he backs off holding him 8 px under his own point, which would hang a boss
// who stands higher than him (fighters 25 and 30 themselves) in the floor. The held boss stays
// on his ground or above it.
TEST(CensusFloorMore, ABossHeldByTheSubBossesGrabInTheCornerStaysOnHisGround) {
  Table table;
  for (const i16 victim : {i16{25}, i16{30}}) {
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {30, victim}, &why)) << why;
    const SnapshotPtr close = walk_in(game);
    const bool left = game.seen().side[1].x < game.seen().side[0].x;
    const u32 towards = left ? kLeft : kRight;
    game.restore(close);
    Watch w(game);
    // He walks away from the grabber into the wall and the grabber follows him.
    w.hold(towards | for_side(1, towards), 700);
    // The plain high punch is the grab a step back from contact.
    w.hold(left ? kRight : kLeft, 8);
    w.hold(0, 8);
    w.hold(kHighPunch, 3);
    w.run_until_settled(600, 60);
    Table::Line l;
    l.name = "fighter 30 grabs fighter " + std::to_string(victim) + " in the corner";
    l.started = w.entered(0, "do_wep_grab");
    l.hit = w.entered(1, "noogy_suspended");
    l.ground = w.grounded();
    l.frames = w.count();
    table.add(l);
  }
  report(table, "the sub-boss's grab in the corner");
}

// Fighters 2 and 34 catch a victim in the air (both jump in contact, block 6 to 16 frames into the
// jump) and drop with him across the knee; landed, he is moved onto the knee from where he fell
// with the thrower. A victim standing higher than his thrower lies there on his ground or above
// it, never in it.
TEST(CensusFloorMore, TheBackBreakersVictimLiesOnHisGround) {
  struct Case {
    i16 thrower, victim;
  };
  const Case cases[] = {{2, 11}, {2, 21}, {2, 31}, {34, 11}, {34, 21}, {34, 31}};
  Table table;
  for (const Case& c : cases) {
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {c.thrower, c.victim}, &why)) << why;
    const SnapshotPtr close = walk_in(game);
    for (const u32 rise : {6u, 8u, 12u, 16u}) {
      game.restore(close);
      Watch w(game);
      w.hold(kUp | for_side(1, kUp), 2);
      w.hold(0, rise);
      w.hold(kBlock, 3);
      w.run_until_settled(500, 30);
      Table::Line l;
      l.name = std::to_string(c.thrower) + " breaks " + std::to_string(c.victim) +
               "'s back, block " + std::to_string(rise) + " frames into the jump";
      l.started = w.entered(0, "do_om_backsnap");
      l.ground = w.grounded();
      l.frames = w.count();
      table.add(l);
    }
  }
  report(table, "the back-breaker");
}

// Fighter 20 throws each of his projectiles at fighter 36, who rolls in his ball (row 43, 16 px
// under his stance) 0 to 40 frames later: one that spins him does so on his ground, not in it.
TEST(CensusFloorMore, ARollingBallSpunByAProjectileSpinsOnHisGround) {
  const MoveInput roll = loaded_row("do_body_propell 43");
  ASSERT_EQ(roll.fighter, 36);
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {36, 20}, &why)) << why;
  for (int i = 0; i < 30; ++i) game.step(0);
  const SnapshotPtr apart = game.save();
  const bool left = game.seen().side[1].x < game.seen().side[0].x;
  const std::vector<u32> mine = move_pads(0, roll, left);
  Table table;
  u32 rolled_in = 0;
  for (const MoveInput& zap : moves_of("do_zap")) {
    if (zap.fighter != 20) continue;
    const std::vector<u32> his = move_pads(1, zap, !left);
    for (u32 after = 0; after <= 40; after += 4) {
      game.restore(apart);
      Watch w(game);
      hold_both(w, his, mine, after);
      w.run_until_settled(600, 30);
      Table::Line l;
      l.name = zap.action + ", the roll " + std::to_string(after) + " frames later";
      l.started = w.entered(1, zap.routine);
      for (std::size_t i = 1; i < w.count(); ++i) {
        const SideSeen &now = w.frames()[i].side[0], &was = w.frames()[i - 1].side[0];
        if (now.action == 0x617 && was.action == 0x20B) ++rolled_in;
      }
      l.ground = w.grounded();
      l.frames = w.count();
      table.add(l);
    }
  }
  report(table, "a rolling ball and the projectiles");
  EXPECT_GT(rolled_in, 0u) << "no projectile spun the ball as it rolled";
}

// Fighter 36 rolls his ball (row 43, Up after Down) 0 to 6 frames after fighter 30, standing
// 160 px from him and away from either edge, presses the high punch, his grab: away from an edge
// the grab holds the ball where it rolled, 16 px under his line, and carries him up 4 px and 4 px
// more. He is held on his ground or above it.
TEST(CensusFloorMore, TheSubBossesGrabMidArenaHoldsABallOnHisGround) {
  const MoveInput roll = loaded_row("do_body_propell 43");
  ASSERT_EQ(roll.fighter, 36);
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {30, 36}, &why)) << why;
  const bool left = game.seen().side[1].x < game.seen().side[0].x;
  while (std::abs(game.seen().side[1].x - game.seen().side[0].x) > 160)
    game.step(left ? kLeft : kRight);
  for (int i = 0; i < 12; ++i) game.step(0);
  const SnapshotPtr apart = game.save();
  const std::vector<u32> his = move_pads(1, roll, !left);
  Table table;
  u32 caught_rolling = 0;
  for (u32 after = 0; after <= 6; ++after) {
    game.restore(apart);
    Watch w(game);
    hold_both(w, {kHighPunch, kHighPunch, kHighPunch}, his, after);
    w.run_until_settled(600, 30);
    Table::Line l;
    l.name = "the roll " + std::to_string(after) + " frames after the grab";
    l.started = w.entered(0, "do_wep_grab");
    caught_rolling += first_when(w, [](const FrameSeen& was, const FrameSeen& now) {
                        return was.side[1].action == 0x20B && in_routine(now, 1, "noogy_suspended");
                      }).second != nullptr;
    l.ground = w.grounded();
    l.frames = w.count();
    table.add(l);
  }
  report(table, "the sub-boss's grab on a rolling ball");
  EXPECT_GT(caught_rolling, 0u) << "the grab never caught the ball";
}

}  // namespace
}  // namespace vz::census
