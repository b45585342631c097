// Grisk's alter ego and ghost, and Dido's steered victim: where the ghost sits on its victim and
// how long it stays, what the alter ego does to a boss, a blocker and anyone else, and the limits
// of the steering.
#include "game/specials/ghost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/fighters/special_reactions.h"
#include "game/kernel/switches.h"
#include "tests/game/specials/zap_duel.h"

namespace vz::test {
namespace {

// Drives a two-fighter duel through the ghost, the alter ego and the victim steering, and checks
// positions and lifetimes. Most tests throw a row, wait for its projectile, and let the scripted
// answers in zap_answers() decide which check connects and whether it is blocked. Two per-side
// flags set by hand, l_norb_flash and l_vezi_zap_hit, stand for the victim being held or marked.
// The centring and steering tests skip the throw and call the routine directly on prepared
// objects.
class Copies : public ZapDuel {};

TEST_F(Copies, TheGhostSitsBehindItsVictimByHisOffsetWhileHeIsHeld) {
  struct Case {
    i16 victim;
    bool mirrored, held;
    i32 dy;
  } const cases[] = {
      {0, false, true, 8}, {2, true, true, 16}, {25, false, false, 24}, {12, true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.victim) + (c.mirrored ? " mirrored" : ""));
    fresh();
    od(1).ochar = c.victim;
    l_norb_flash.set(1, c.held ? 1 : 0);
    rA8 = obj_take();
    obj(rA8).oflags = c.mirrored ? kFlipX : 0;
    rA13 = p(0);  // its opponent cells name player 2
    center_on_poor_shmuck();
    EXPECT_EQ(rC, c.held ? 1u : 0u);
    // The offset is checked for the unheld victim 25 as well: rC reports whether he is held, but
    // the ghost is placed either way. An unflipped ghost sits 128 px to his left, a flipped one
    // 128 px to his right.
    EXPECT_EQ(obj_x(obj(rA8)), obj_x(od(1)) + (c.mirrored ? 128 : -128));
    EXPECT_EQ(obj_y(obj(rA8)), obj_y(od(1)) + c.dy);
    obj_free(rA8);
  }
}

TEST_F(Copies, TheGhostHoldsOnlyAsLongAsTheFlashHoldsHim) {
  throw_row(48, 23, 5, 120);
  // box_from is a zero-based index: 0 lets the first box land, so the count stays at 1, while 1
  // makes the first miss and the second land.
  zap_answers().box_from = 0;
  l_norb_flash.set(1, 1);
  ASSERT_LT(until_projectile(), 80u);
  const u32 pp = projectile();
  fight_frames(3);
  ASSERT_EQ(zap_answers().boxes, 1u) << "the first close box reached him";
  EXPECT_EQ(zap_answers().box_words[0], 128u);
  for (int t = 0; t < 40; ++t) {
    fight_frame();
    ASSERT_EQ(projectile(), pp) << "tick " << t;
    EXPECT_EQ(obj_x(obj(picture())), obj_x(od(1)) - 128) << "tick " << t;
  }
  l_norb_flash.set(1, 0);
  fight_frames(30);
  EXPECT_EQ(projectile(), 0u) << "faded once he is let go";
}

TEST_F(Copies, ABlockedGhostFadesAtOnce) {
  throw_row(48, 23, 5, 120);
  zap_answers().box_from = 1;
  zap_answers().blocked = true;
  // The flash is set here too, so the fade below comes from the block and not from a missing hold.
  l_norb_flash.set(1, 1);
  ASSERT_LT(until_projectile(), 80u);
  fight_frames(30);
  EXPECT_EQ(zap_answers().boxes, 2u);
  EXPECT_EQ(zap_answers().box_words[1], 144u);
  EXPECT_EQ(projectile(), 0u);
}

TEST_F(Copies, TheAlterEgoThrowsAnyoneButABossOrABlocker) {
  struct Case {
    const char* what;
    i16 his;
    bool blocked, thrown;
  } const cases[] = {
      {"a fighter", 5, false, true}, {"a boss", 30, false, false}, {"a blocker", 5, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    throw_row(49, 23, c.his, 200);
    ASSERT_LT(until_projectile(), 80u);
    const u32 pp = projectile(), pic = picture();
    EXPECT_EQ(obj(pic).oid, static_cast<i16>(kProjIdP1));
    // The running count of checks is added so that contact comes a little after this point,
    // however many checks were already made.
    zap_answers().connect_from = static_cast<i32>(zap_answers().checks) + 2;
    zap_answers().blocked = c.blocked;
    bool left_him = false;
    for (int t = 0; t < 200 && projectile() == pp; ++t) {
      fight_frame();
      // Latched, because he may be parked again by the time the copy is gone.
      left_him |= !parked(1);
    }
    EXPECT_EQ(left_him, c.thrown);
    EXPECT_EQ(projectile(), 0u) << "the copy is gone in the end";
    EXPECT_EQ(+fd(1).popp_proc, p(0)) << "he faces his real opponent again";
    fight_frames(60);
    EXPECT_TRUE(zap_duel_returned);
  }
}

// After its throw the copy runs on at 13 px a tick and goes only once off the screen, taking its
// idle process with it.
TEST_F(Copies, TheAlterEgoRunsOffTheScreenAfterItsThrow) {
  throw_row(49, 23, 5, 200);
  ASSERT_LT(until_projectile(), 80u);
  const u32 pp = projectile(), pic = picture();
  // The picture's ograv holds the idle process's id here, not a gravity. It is read now because
  // the picture can't be relied on once the copy has gone.
  const u32 keeper = static_cast<u32>(obj(pic).ograv);
  ASSERT_TRUE(is_active_process(keeper));
  zap_answers().connect_from = static_cast<i32>(zap_answers().checks) + 2;
  bool held = false, running = false;
  i32 last_x = 0, last_vel = 0;
  u32 t = 0, run_ticks = 0;
  for (; t < 300 && projectile() == pp; ++t) {
    const i32 x = obj_x(obj(pic));
    fight_frame();
    // Leaves before the picture is read again, so last_x and last_vel keep the copy's final
    // on-screen-side values.
    if (projectile() != pp) break;
    held |= !parked(1);
    // Speeds are 16.16 fixed point: 0xD0000 is 13 px a tick.
    if (held && !running && std::abs(obj(pic).oxvel) == 0xD0000) running = true;
    if (running) {
      EXPECT_EQ(std::abs(obj(pic).oxvel), 0xD0000) << "tick " << t;
      // The first running tick is skipped, as x was sampled before the new speed was seen.
      if (run_ticks++) {
        EXPECT_EQ(std::abs(obj_x(obj(pic)) - x), 13) << "tick " << t;
      }
      last_x = obj_x(obj(pic));
      last_vel = obj(pic).oxvel;
    }
  }
  ASSERT_TRUE(held) << "it threw him";
  ASSERT_TRUE(running) << "it ran on";
  EXPECT_EQ(projectile(), 0u);
  const i32 left = static_cast<i32>(worldtlx.get() >> 16);
  if (last_vel > 0) {
    EXPECT_GE(last_x, left + 400) << "gone past the right edge";
  } else {
    EXPECT_LT(last_x, left) << "gone past the left edge";
  }
  EXPECT_FALSE(is_active_process(keeper)) << "its idle process went with it";
}

TEST_F(Copies, TheSteeredVictimKeepsWithinHisLimits) {
  struct Case {
    const char* what;
    i32 x, above;  // his x (the thrower at 100) and height above the ground line
    u32 stick;
    i32 dx, dy;
  } const cases[] = {
      {"left", 200, 180, 4, -3, 0},
      {"right", 200, 180, 8, 3, 0},
      {"left wins over right", 200, 180, 12, -3, 0},
      {"not farther right than 304", 402, 180, 8, 0, 0},
      {"right up to 304", 401, 180, 8, 3, 0},
      {"not farther left than 304 behind", -202, 180, 4, 0, 0},
      {"down from 146", 200, 146, 2, 0, 3},
      {"not down below 146", 200, 145, 2, 0, 0},
      {"up to 240", 200, 240, 1, 0, -3},
      {"not up above 240", 200, 241, 1, 0, 0},
      {"down wins over up", 200, 200, 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DispObj& v = od(1);
    set_obj_x(v, c.x);
    set_obj_y(v, kGround - c.above);
    // Stick bits are 1 up, 2 down, 4 left, 8 right, and a step is 3 px or nothing. From x 401 a
    // step right ends at 404, 304 from the thrower, and is allowed; from 402 it would end at 305
    // and is refused. Vertically the starting height decides: 146 may still drop to 143, and 240
    // may rise to 243.
    steer_victim_step(o(1), c.stick, 100);
    EXPECT_EQ(obj_x(v) - c.x, c.dx);
    EXPECT_EQ(obj_y(v) - (kGround - c.above), c.dy);
  }
}

TEST_F(Copies, DidosVictimIsSteeredOnlyWhenMarked) {
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "marked" : "missed");
    fresh();
    throw_row(50, 26, 5, 200);
    ASSERT_LT(until_projectile(), 80u);
    EXPECT_EQ(fd(0).paction, 0x638);
    EXPECT_NE(od(1).oflags2 & 0x80u, 0u) << "he ignores y";
    if (marked) l_vezi_zap_hit.set(1, 1);
    u32 t = 0;
    // Ticks count from the projectile's appearance, not from the throw, so the bounds below leave
    // slack around 80 and 48. The cap of 400 keeps a stuck thrower from hanging the test.
    while (!in_stance(0) && t < 400) {
      fight_frame();
      ++t;
    }
    EXPECT_TRUE(in_stance(0));
    // Steered for 80 ticks; a miss waits out its 48 and ends.
    if (marked) {
      EXPECT_GE(t, 0x50u);
      EXPECT_LT(t, 0x50u + 30u);
    } else {
      EXPECT_GE(t, 0x30u - 5u);
      EXPECT_LT(t, 0x30u + 20u);
    }
  }
}

}  // namespace
}  // namespace vz::test
