// Vaelis's float and Halvor's frozen decoy on two fighters: the float's rise, its band, its
// sideways limit and its end on the block button; the decoy's copy, how long it stands, who it
// freezes and who walks through it, and the turn-back lock it shares with other moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/reactions.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/specials/float_decoy.h"
#include "game/specials/projectiles.h"
#include "game/specials/propelled.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace float_decoy_test {

u32 mover_row = 0;
VZ_ROUTINE(float_decoy_test_mover) {
  VZ_BEGIN(float_decoy_test_mover);
  rA0 = mover_row;
  VZ_JSRP(a_do_body_propell);
  VZ_JUMP(a_wait_forever);
}

class FloatDecoy : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void fresh() {
    reset_duel();
    projectile_kinds();
    tick.set(1000);
    f_start.set(1);
    demorph_allowed.set(0);
    hold(0);
    switch2.set(~0u);
  }
  static void hold(u32 bits) { switch_word.set(~bits); }
  static i32 height() { return kGround - obj_y(od(0)); }
  static void start(u32 row, i16 ch, i32 gap) {
    od(0).ochar = ch;
    set_obj_x(od(1), obj_x(od(0)) + gap);
    mover_row = row;
    run_at(0, a_float_decoy_test_mover);
  }
  // Vaelis up and settled in her band.
  void floating() {
    start(5, 6, 200);
    frames(200);
    ASSERT_EQ(fd(0).paction, kFloatAction);
  }
};

// ---- the float ----

TEST_F(FloatDecoy, TheFloatRisesToItsHeightHoldsInItsBandAndTheBlockButtonDropsHer) {
  start(5, 6, 200);
  frame();
  EXPECT_EQ(fd(0).paction, kFloatAction);
  i32 highest = 0;
  for (u32 n = 0; n < 200; ++n) {
    frame();
    highest = std::max(highest, height());
  }
  EXPECT_GE(highest, kFloatHeight);
  // Pulled back at 0.1875 px a tick per tick from the band's edges 213 and 216 at up to 3 px a
  // tick, she overshoots each by at most 24 px.
  for (u32 n = 0; n < 100; ++n) {
    frame();
    EXPECT_GE(height(), 189) << n;
    EXPECT_LE(height(), 240) << n;
  }
  hold(kBlockBit1);
  u32 n = 0;
  while (height() > 0 && n++ < 120) frame();
  frames(3);
  EXPECT_EQ(height(), 0) << "she falls to the floor";
  frames(20);
  EXPECT_NE(fd(0).paction, kFloatAction);
}

TEST_F(FloatDecoy, SidewaysSpeedNeverPassesEightPixelsATickAndFadesWhenTheStickIsLetGo) {
  floating();
  i32 fastest = 0;
  for (u32 n = 0; n < 40; ++n) {
    hold(kStickRight);
    frame();
    fastest = std::max(fastest, std::abs(p1_xvel.get()));
  }
  EXPECT_EQ(fastest, 0x80000);
  EXPECT_EQ(fd(0).pbutton_entry & 0xFFFF, 1u) << "the fast flight towards him";
  hold(0);
  frame();
  EXPECT_LT(std::abs(p1_xvel.get()), 0x80000);
  EXPECT_EQ(fd(0).pbutton_entry & 0xFFFF, 3u) << "slowing down after it";
}

// In the band's middle the control leaves the vertical speed alone; below it, it is held to 3.
TEST_F(FloatDecoy, InTheMiddleOfTheBandTheVerticalSpeedIsLeftAsItIs) {
  struct Case {
    i32 height, yvel_after;
  } const cases[] = {
      {214, 0x50000}, {215, 0x50000}, {200, 0x30000 - 0x3000}, {230, 0x30000 + 0x3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("height " + std::to_string(c.height));
    fresh();
    floating();
    set_obj_y(od(0), kGround - c.height);
    od(0).oyvel = 0x50000;
    od(0).ograv = 0;
    dispatch_checked();
    EXPECT_EQ(od(0).oyvel + od(0).ograv, c.yvel_after);
  }
}

// Her height is over the arena's floor line, wherever it lies below her stance: she rises to
// 192 over it and holds in the band there (189..240, as above).
TEST_F(FloatDecoy, TheFloatHoldsItsBandOverTheFloorLine) {
  for (const i16 below : {0, 30, 60}) {
    SCOPED_TRACE("floor line " + std::to_string(below) + " below the stance");
    fresh();
    ground_y.set(kGround + below);
    start(5, 6, 200);
    i32 highest = 0, low = 1000, high = 0;
    for (u32 n = 0; n < 300; ++n) {
      frame();
      const i32 over = ground_y.get() - obj_y(od(0));
      highest = std::max(highest, over);
      if (n >= 200) low = std::min(low, over), high = std::max(high, over);
    }
    EXPECT_GE(highest, 192);
    EXPECT_GE(low, 189);
    EXPECT_LE(high, 240);
  }
}

// ---- the decoy ----

TEST_F(FloatDecoy, TheDecoyStandsFreezesWhoWalksIntoItAndGivesBackItsShareOfTheLock) {
  struct Case {
    const char* what;
    i32 gap;
    i16 his_ch;
    bool walks_in, blocks;
    bool copy, frozen;
    u32 gone_by;     // frames after the launch by which the copy has gone
    u32 lock_after;  // the turn-back lock then: the others' share kept, or dropped whole
  } const cases[] = {
      {"too close", 60, 5, false, false, false, false, 3, 0},
      {"left alone", 160, 5, false, false, true, false, 10 + 42 + 36 + 12 + 4, 2},
      {"walked into", 160, 5, true, false, true, true, 40, 2},
      {"walked into, blocking", 160, 5, true, true, true, false, 10 + 42 + 36 + 12 + 4, 2},
      {"a boss", 160, 24, false, false, true, false, 10 + 12 + 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    od(1).ochar = c.his_ch;
    demorph_allowed.set(2);  // other moves' share of the lock
    if (c.blocks) switch2.set(~kBlockBit2);
    start(4, 4, c.gap);
    frame();
    EXPECT_EQ(fd(0).paction, kDecoyAction);
    frames(2);
    const u32 q = find_id(kDecoyIdP1);
    EXPECT_EQ(q != 0, c.copy);
    if (q) {
      EXPECT_EQ(demorph_allowed.get(), 3u);
      const u32 copy = proc(q).pa8;
      ASSERT_NE(copy, o(0));
      EXPECT_EQ(obj(copy).ochar, 4);
      if (c.walks_in) {
        frames(12);
        // Both bodies 40 x 100, standing on the floor (the fixture draws no pictures); he walks
        // into the copy.
        for (u32 ob : {copy, o(1)}) {
          obj(ob).osizex = 40;
          obj(ob).osizey = 100;
          obj(ob).oanioffx = 20;
          obj(ob).oanioffy = 100;
          set_obj_y(obj(ob), kGround);
        }
        set_obj_x(od(1), obj_x(obj(copy)) + 10);
      }
    }
    bool frozen = false;
    for (u32 n = 3; n < c.gone_by; ++n) {
      frame();
      frozen |= fd(1).paction == 0x610;
    }
    EXPECT_EQ(find_id(kDecoyIdP1), 0u) << "gone within " << c.gone_by;
    EXPECT_EQ(frozen, c.frozen);
    EXPECT_EQ(demorph_allowed.get(), c.lock_after) << "the turn-back lock";
  }
}

}  // namespace float_decoy_test
}  // namespace vz
