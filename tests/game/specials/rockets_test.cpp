// The robot's chest rockets and homing missile on two fighters, with scripted strike checks: the
// rockets' ids by side (the ids the launch gates look for), their speed-up to the cap, the pair's
// spacing, the missile's pictures by direction, its marker, its time-out and its reflection.
#include <gtest/gtest.h>

#include <string>

#include "game/data/vars.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/specials/rockets.h"
#include "host/machine/regs.h"
#include "tests/game/specials/blast_duel.h"

namespace vz {
namespace rockets_test {

using blast_duel::a_blast_duel_check;
using blast_duel::BlastDuel;
using blast_duel::checks;

constexpr i16 kRobot = 7;

class Rockets : public BlastDuel {
 protected:
  // Looks before it steps, so a process that already exists is returned without advancing the
  // game. After `limit` frames without a match it returns 0, which the callers assert against
  // before they read proc(q).
  static u32 launched(u16 id, u32 limit = 80) {
    for (u32 n = 0; n < limit; ++n) {
      if (const u32 q = find_id(id)) return q;
      frame();
    }
    return 0;
  }
};

// The ids differ by side in the high digit, 8 for side 0 and 7 for side 1, and by weapon in the
// low one: 4 for rows 9 and 57, 5 for the missile of row 10.
TEST_F(Rockets, EachSideFiresUnderTheIdsItsGatesLookFor) {
  struct Case {
    u32 row, side;
    u16 id;
  } const cases[] = {{9, 0, 0x804}, {9, 1, 0x704}, {57, 0, 0x804}, {10, 0, 0x805}, {10, 1, 0x705}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " side " + std::to_string(c.side));
    fresh();
    throw_row(c.row, kRobot, 380, c.side);
    frame();
    EXPECT_EQ(fd(c.side).paction, c.row == 10 ? 8 : 9);
    const u32 q = launched(c.id);
    ASSERT_NE(q, 0u);
    EXPECT_EQ(c.row == 10 ? homing_id(c.side == 0) : rocket_id(c.side == 0), c.id);
    EXPECT_LT(until_back(), 200u);
  }
}

// The tick counts follow from growth by a sixteenth a tick: 0x40000 must grow 3.5 times to reach
// 0xE0000, about 21 steps, while 0x70000 only has to double, about 12. One frame has run before
// counting starts, which the tolerance of 2 takes up.
TEST_F(Rockets, AStraightRocketReachesItsCapSoonerAgainstAFighterTakenOver) {
  struct Case {
    bool taken_over;
    i32 start;
    u32 ticks_to_cap;
  } const cases[] = {{false, 0x40000, 21}, {true, 0x70000, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken_over);
    fresh();
    if (c.taken_over) fd(1).pflags = static_cast<i16>(fd(1).pflags | kFlagTakenOver);
    set_obj_x(od(1), 2000);
    throw_row(9, kRobot, 1900);
    const u32 q = launched(static_cast<u16>(rocket_id(true)));
    ASSERT_NE(q, 0u);
    const u32 pic = proc(q).pa8;
    frame();
    u32 n = 0;
    i32 first = 0;
    while (find_id(static_cast<u16>(rocket_id(true))) && obj(pic).oxvel < 0xE0000 && n < 60) {
      if (n == 0) first = obj(pic).oxvel;
      frame();
      ++n;
    }
    EXPECT_NEAR(static_cast<double>(first), static_cast<double>(c.start + (c.start >> 4)), 1.0);
    EXPECT_EQ(obj(pic).oxvel, 0xE0000);
    EXPECT_NEAR(static_cast<double>(n), c.ticks_to_cap, 2.0);
  }
}

TEST_F(Rockets, TheSecondRowFiresTwoRocketsTenTicksApart) {
  throw_row(57, kRobot, 390);
  const u16 id = static_cast<u16>(rocket_id(true));
  u32 first = 0, second = 0, n = 0;
  while (n < 120 && !second) {
    frame();
    ++n;
    // Both rockets carry the same id, so the second shows only as a count of two while the first
    // still flies. If that never happens, `second` stays 0 and the difference below cannot be 10.
    const u32 count = count_id(id);
    if (count >= 1 && !first) first = n;
    if (count >= 2) second = n;
  }
  EXPECT_EQ(second - first, 10u);
  u32 closing = 0;
  while (n < 200 && !closing) {
    frame();
    ++n;
    if (code_name(proc(p(0)).pwake).rfind("backwards_ani", 0) == 0) closing = n;
  }
  EXPECT_EQ(closing - second, 41u) << "the chest closes 41 ticks after the second";
  const u32 back = until_back();
  EXPECT_LT(back, 200u);
}

// Negative y is upwards. Pictures 0 to 3 go from steep to flat for rising or level flight, 4 to 7
// likewise for falling: (-0x10000, 0x40000) is four times as tall as wide and gives 4, (0x50000,
// 0x8000) is nearly flat and gives 7.
TEST_F(Rockets, TheMissilesPictureFollowsItsDirection) {
  struct Case {
    i32 x, y;
    u32 k;
  } const cases[] = {{0, -0x50000, 0},       {0x10000, -0x40000, 0}, {0x10000, -0x20000, 1},
                     {0x40000, -0x40000, 1}, {0x40000, -0x20000, 2}, {0x40000, -0x10000, 3},
                     {0x50000, 0, 3},        {-0x10000, 0x40000, 4}, {0x40000, 0x40000, 5},
                     {-0x40000, 0x20000, 6}, {0x50000, 0x8000, 7}};
  for (const Case& c : cases) EXPECT_EQ(homing_direction(c.x, c.y), c.k) << c.x << " " << c.y;
}

TEST_F(Rockets, TheMissileMarksHimTimesOutAndExplodesWithAHitCheck) {
  struct Case {
    i16 ch;
    i32 marker_down;
  } const cases[] = {{5, 32}, {30, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    fresh();
    throw_row(10, kRobot, 300);
    od(1).ochar = c.ch;
    const u16 id = static_cast<u16>(homing_id(true));
    const u32 q = launched(id);
    ASSERT_NE(q, 0u);
    frames(3);
    // The marker: the missile's own object id, on him.
    u32 marker = 0;
    // The missile's own picture is skipped, and with no break in the walk the last match in the
    // list stands.
    for (u32 o2 = objlst.get(); o2; o2 = obj(o2).olink)
      if (o2 != proc(q).pa8 && obj(o2).ozval == 0x51 + 2) marker = o2;
    ASSERT_NE(marker, 0u);
    EXPECT_EQ(obj_y(obj(marker)) - obj_y(od(1)), c.marker_down);
    // He keeps out of reach: it homes for 128 ticks after 24 of climbing, then explodes.
    u32 n = 0;
    while (find_id(id) && n < 300) {
      // Moving him 300 ahead of the missile before each frame keeps it from ever arriving, so only
      // the time-out can end it. The count starts after the three frames above, hence the
      // tolerance of 3 around 152.
      set_obj_x(od(1), obj_x(obj(proc(q).pa8)) + 300);
      frame();
      ++n;
    }
    EXPECT_NEAR(static_cast<double>(n), 24.0 + 128.0, 3.0);
    ASSERT_FALSE(checks().calls.empty());
    EXPECT_EQ(checks().calls.back().strike, 18u);
  }
}

TEST_F(Rockets, AReflectedMissileStartsOverAimedAtItsThrower) {
  substitute_routine(a_strike_check_a0_test, a_blast_duel_check);
  checks().range = 1000;
  throw_row(10, kRobot, 200);
  od(1).ochar = 24;
  const u32 q = launched(static_cast<u16>(homing_id(true)));
  ASSERT_NE(q, 0u);
  u32 n = 0;
  while (find_id(0x805) == q && proj(q).popp_obj != o(0) && n++ < 300) frame();
  // The process is still q, with only its opponent pointer changed to the thrower's object, so the
  // reflection reuses the missile instead of creating another.
  ASSERT_EQ(proj(q).popp_obj, o(0)) << "it never turned on its thrower";
  // Turned back, it keeps player 1's missile id: the launcher still counts it as his.
  EXPECT_EQ(find_id(0x805), q);
  EXPECT_EQ(find_id(0x705), 0u);
  substitute_routine(a_strike_check_a0_test, a_strike_check_a0_test);
}

}  // namespace rockets_test
}  // namespace vz
