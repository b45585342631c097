// More fighters on their floor in the real program, entered by pads: a victim caught in the air by
// fighter 11's pounce and carried down on it, a boss held by fighter 30's grab against the wall,
// the back-breaker's victim laid across the knee, a rolling ball spun by a projectile, a ball
// caught by fighter 30's grab mid-arena, fighter 9's dive striking and fighter 33's dive typed on
// the tick a fall passes the ground, Grisk struck by Dido's steered shot as he rises out of the
// floor, time up on the tick a fall passes the ground, fighter 28's shock grab on a boss, and the
// random games that found three of these, played again from their pads. Every frame of every case
// is judged on the ground line (census.h's named descents aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/recording.h"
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

// Whether some frame of the case, `now`, with the frame before it, `was`, is one for which
// `holds(was, now)`.
bool seen_when(const Watch& w,
               const std::function<bool(const FrameSeen& was, const FrameSeen& now)>& holds) {
  for (std::size_t i = 0; i < w.count(); ++i)
    if (holds(i ? w.frames()[i - 1] : w.first(), w.frames()[i])) return true;
  return false;
}

// Case `name`'s line: whether player 1 entered `routine`, and the ground on every frame and at
// the last.
Table::Line judged(const Watch& w, const std::string& name, const std::string& routine) {
  Table::Line l;
  l.name = name;
  l.started = w.entered(0, routine);
  l.ground = w.grounded();
  l.frames = w.count();
  return l;
}

// Whether fighter `side` stood above his ground line on `was` and on or under it on `now`: a tick
// whose fall reached or passed his ground.
bool reached_his_ground(const FrameSeen& was, const FrameSeen& now, u32 side) {
  return was.side[side].y < ground_line(was, was.side[side]) &&
         now.side[side].y >= ground_line(now, now.side[side]);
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
    caught_rolling += seen_when(w, [](const FrameSeen& was, const FrameSeen& now) {
      return was.side[1].action == 0x20B && in_routine(now, 1, "noogy_suspended");
    });
    table.add(
        judged(w, "the roll " + std::to_string(after) + " frames after the grab", "do_wep_grab"));
  }
  report(table, "the sub-boss's grab on a rolling ball");
  EXPECT_GT(caught_rolling, 0u) << "the grab never caught the ball";
}

// Fighter 9 walks 56 to 72 frames back from contact with fighter 3, jumps and types his dive (row
// 7, high kick after Down, Up) 3 to 8 frames into the jump. The dive strikes once its frames have
// played, tested in its flight's tick before its landing: some strike on the tick its fall
// passes his ground, and the strike stops him for 6 ticks before he lands. He waits on his
// ground, not in it.
TEST(CensusFloorMore, TheDiveStruckAsItReachesTheFloorWaitsOnHisGround) {
  const MoveInput dive = loaded_row("do_body_propell 7");
  ASSERT_EQ(dive.fighter, 9);
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {9, 3}, &why)) << why;
  const SnapshotPtr close = walk_in(game);
  const bool left = game.seen().side[1].x < game.seen().side[0].x;
  Table table;
  u32 at_the_floor = 0;
  for (u32 back = 56; back <= 72; back += 4)
    for (u32 jump = 3; jump <= 8; ++jump) {
      game.restore(close);
      Watch w(game);
      w.hold(left ? kRight : kLeft, back);
      w.hold(0, 8);
      w.hold(kUp, 2);
      w.hold(0, jump);
      enter_move(w, 0, dive);
      w.run_until_settled(400, 30);
      at_the_floor += seen_when(w, [](const FrameSeen& was, const FrameSeen& now) {
        return !in_routine(was, 0, "vey_dive_struck") && in_routine(now, 0, "vey_dive_struck") &&
               reached_his_ground(was, now, 0);
      });
      table.add(judged(w,
                       "dive " + std::to_string(jump) + " frames into the jump, " +
                           std::to_string(back) + " frames back",
                       "vey_dive_attack"));
    }
  report(table, "the dive struck at the floor");
  EXPECT_GT(at_the_floor, 0u) << "no dive struck on the tick it reached the floor";
}

// Fighter 33 jumps straight up in contact with fighter 3 and kicks him at the top (high kick 10
// or 14 frames in), so that his fall starts wherever the kick struck, and types his dive (row 42,
// Left after Right, Left, Left, at any height) with its input ending 34 to 50 frames into the
// jump. Typed on the tick his fall passes his ground, the dive starts where the fall left him
// and slides along the floor at that height: it starts on his ground, not in it.
TEST(CensusFloorMore, TheDiveTypedAsAFallReachesTheFloorSlidesOnHisGround) {
  const MoveInput dive = loaded_row("do_body_propell 42");
  ASSERT_EQ(dive.fighter, 33);
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {33, 3}, &why)) << why;
  const SnapshotPtr close = walk_in(game);
  const bool left = game.seen().side[1].x < game.seen().side[0].x;
  const std::vector<u32> typed = move_pads(0, dive, left);
  Table table;
  u32 at_the_floor = 0;
  for (u32 kick = 10; kick <= 14; kick += 4)
    for (u32 end = 34; end <= 50; ++end) {
      std::vector<u32> jump = {kUp, kUp};
      jump.resize(kick, 0);
      jump.insert(jump.end(), 2, kHighKick);
      game.restore(close);
      Watch w(game);
      hold_both(w, jump, typed, end - static_cast<u32>(typed.size()));
      w.run_until_settled(400, 30);
      at_the_floor += seen_when(w, [](const FrameSeen& was, const FrameSeen& now) {
        return was.side[0].action != 0x21B && now.side[0].action == 0x21B &&
               reached_his_ground(was, now, 0);
      });
      table.add(judged(w,
                       "kick " + std::to_string(kick) + ", dive typed to " + std::to_string(end) +
                           " frames into the jump",
                       "zorrin_dive_body"));
    }
  report(table, "the dive typed at the floor");
  EXPECT_GT(at_the_floor, 0u) << "no dive started on the tick a fall reached the floor";
}

// Dido (26) walks away into the wall, Grisk (23) after him, who steps back and teleports through
// the floor (row 33, Up after Down); Dido throws his steered shot (row 50, high punch after
// Right, Left) 0 to 7 frames later. Grisk comes up out of the floor beside him, and the shot's
// first boxes strike him as he rises, under his line. Steered, his velocities stopped every tick,
// he is held on his ground or above it.
TEST(CensusFloorMore, GriskStruckRisingOutOfTheFloorIsSteeredFromHisGround) {
  const MoveInput tele = loaded_row("do_body_propell 33"), shot = loaded_row("do_zap 50");
  ASSERT_EQ(tele.fighter, 23);
  ASSERT_EQ(shot.fighter, 26);
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {23, 26}, &why)) << why;
  const bool left = game.seen().side[1].x < game.seen().side[0].x;
  const u32 away = left ? kLeft : kRight, back = left ? kRight : kLeft;
  for (int i = 0; i < 400; ++i) game.step(away | for_side(1, away));
  for (int i = 0; i < 40; ++i) game.step(back);
  for (int i = 0; i < 12; ++i) game.step(0);
  const SnapshotPtr apart = game.save();
  const std::vector<u32> mine = move_pads(0, tele, left), his = move_pads(1, shot, !left);
  Table table;
  u32 rising = 0;
  for (u32 after = 0; after <= 7; ++after) {
    game.restore(apart);
    Watch w(game);
    hold_both(w, mine, his, after);
    w.run_until_settled(600, 30);
    rising += seen_when(w, [](const FrameSeen& was, const FrameSeen& now) {
      return was.side[0].action == 0x21E && now.side[0].action != 0x21E &&
             was.side[0].y > ground_line(was, was.side[0]) &&
             (in_routine(now, 0, "r_shocked") || in_routine(now, 0, "shake_obj_loop"));
    });
    table.add(judged(w, "the shot " + std::to_string(after) + " frames after the teleport",
                     "grisk_tele"));
  }
  report(table, "the steered shot on Grisk rising");
  EXPECT_GT(rising, 0u) << "the shot never struck Grisk under his line";
}

// Fighter 33 punches fighter 3 (a round whose bars are both full at time up is no contest), then,
// 30 to 45 frames before the round's clock runs out, jumps in contact with him and kicks him at
// the top, so that his fall starts wherever the kick struck. Time up stops every object and ends
// the fighters' processes the tick after the fall has moved him, before his process tests his
// landing: the fighter whose fall passed his ground that tick stands on it for the round's end.
TEST(CensusFloorMore, TimeUpFreezesAFallingFighterOnHisGround) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {33, 3}, &why)) << why;
  walk_in(game);
  for (int i = 0; i < 3; ++i) game.step(kHighPunch);
  for (int i = 0; i < 60; ++i) game.step(0);
  ASSERT_LT(game.seen().side[1].bar, game.seen().side[0].bar) << "the punch missed";
  const SnapshotPtr close = game.save();
  u32 clock = 0;
  while (!game.seen().timeout && clock < 20000) game.step(0), ++clock;
  ASSERT_TRUE(game.seen().timeout) << "the clock never ran out";
  game.restore(close);
  for (u32 i = 0; i + 80 < clock; ++i) game.step(0);
  const SnapshotPtr before_time_up = game.save();
  std::vector<u32> jump = {kUp, kUp};
  jump.resize(10, 0);
  jump.insert(jump.end(), 2, kHighKick);
  Table table;
  u32 frozen_passing = 0;
  for (u32 after = 35; after <= 50; ++after) {
    game.restore(before_time_up);
    Watch w(game);
    w.hold(0, after);
    for (u32 p : jump) w.hold(p, 1);
    w.hold(0, 140 - after - static_cast<u32>(jump.size()));
    Table::Line l;
    l.name = "jump " + std::to_string(80 - after) + " frames before time up";
    l.started = w.last().timeout ? "" : "the clock did not run out";
    frozen_passing += seen_when(w, [](const FrameSeen& was, const FrameSeen& now) {
      return !was.timeout && now.timeout && reached_his_ground(was, now, 0);
    });
    // The freeze's named descent lets him stay a tick's fall under his ground: here he may not.
    for (const FrameSeen& f : w.frames())
      for (u32 side = 0; side < 2 && l.hit.empty(); ++side)
        if (f.timeout && f.side[side].y > ground_line(f, f.side[side]))
          l.hit = "frame " + std::to_string(f.frame) + ": p" + std::to_string(side + 1) +
                  " frozen " + std::to_string(f.side[side].y - ground_line(f, f.side[side])) +
                  " px under his ground";
    l.ground = w.below_ground();
    l.frames = w.count();
    table.add(l);
  }
  report(table, "time up in a fall");
  EXPECT_GT(frozen_passing, 0u) << "time up never came on the tick a fall passed the ground";
}

// Fighter 28 stands in contact with the boss `victim`, presses high punch behind a block and
// lets it go 100 or 300 frames later: his shock grab, which stands its victim 8 to 20 px above
// his own point. Fighter 28 stands 29 to 31 px higher than Drelmo (24) and Vorth (32), whom that
// would hold in the floor. The held boss stays on his ground or above it.
TEST(CensusFloorMore, TheShockGrabHoldsABossOnHisGround) {
  Table table;
  for (const i16 victim : {i16{24}, i16{25}, i16{30}, i16{32}}) {
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {28, victim}, &why)) << why;
    const SnapshotPtr close = walk_in(game);
    for (const u32 held : {100u, 300u}) {
      game.restore(close);
      Watch w(game);
      // Pressed behind a block, the punch strikes nothing.
      w.hold(kBlock, 4);
      w.hold(kBlock | kHighPunch, 4);
      w.hold(kHighPunch, held - 4);
      w.run_until_settled(500, 30);
      Table::Line l = judged(w,
                             "fighter 28 shocks fighter " + std::to_string(victim) + ", held " +
                                 std::to_string(held) + " frames",
                             "stat_shock_grab");
      l.hit = w.entered(1, "r_shock_fall");
      table.add(l);
    }
  }
  report(table, "the shock grab on a boss");
}

// The random games that found three of the cases above, played again from their pads (the
// program's start-up, fighter select and the fight): fighter 30's grab catching fighter 36's
// ball mid-arena (frame 4,752), fighter 9's dive struck on the tick it reaches the floor (frame
// 3,074) and fighter 33's dive typed on the tick his kick's fall passes his ground (frame
// 19,648). Two more found victims let out of a hold before its end: fighter 28's own ball strikes
// fighter 29 in his throw, and the throw lays him down mid-fall from that hit (frame 12,498);
// fighter 8, caught in fighter 23's teleport slam, gets his moves back as his flash ends and
// bursts into his limbs, which stand him on his ground beside the slam as it drops (frames
// 34,393 to 34,406). Each game reaches its move, and nobody stands below his ground past a named
// descent on any frame.
TEST(CensusFloorMore, TheRecordedGamesKeepEveryFighterOnHisGround) {
  struct Game {
    const char* file;
    u32 side;
    const char* routine;
  };
  const Game games[] = {{"floor_wepuru_grab.pads", 1, "noogy_suspended"},
                        {"floor_dive9_struck.pads", 0, "vey_dive_struck"},
                        {"floor_zorrin_dive.pads", 1, "zorrin_dive_body"},
                        {"floor_pair_throw29.pads", 0, "thrown_by_zorrin"},
                        {"floor_limb_burst8.pads", 1, "grisk_slammed"}};
  for (const Game& g : games) {
    app::Recording rec;
    std::string error;
    ASSERT_TRUE(
        app::load_recording(std::string(VZ_CENSUS_RECORDINGS_DIR) + "/" + g.file, rec, error))
        << error;
    // The census powers the program on from these seeds, without the game's options.
    ASSERT_EQ(rec.seed_a, 0x1A8C2D9Du) << g.file;
    ASSERT_EQ(rec.seed_b, 0xE5738126u) << g.file;
    ASSERT_EQ(rec.b1Butt + rec.treasure + rec.network, 0u) << g.file;
    Program game;
    const u32 addr = routine(g.routine);
    u32 reached = 0;
    std::string below;
    // The first pad word is the power-on frame's, which the program has run.
    for (std::size_t i = 1; i < rec.pads.size() && game.running(); ++i) {
      const FrameSeen& f = game.step(rec.pads[i]);
      const std::vector<u32>& in = f.entered[g.side];
      if (!reached && std::find(in.begin(), in.end(), addr) != in.end()) reached = f.frame;
      if (below.empty()) below = below_ground(f);
    }
    std::printf("%s: %s entered at frame %u\n", g.file, g.routine, reached);
    EXPECT_NE(reached, 0u) << g.file << ": " << g.routine << " never entered";
    EXPECT_EQ(below, "") << g.file;
    EXPECT_EQ(game.stop(), "") << g.file;
  }
}

}  // namespace
}  // namespace vz::census
