// Body-propelled moves on two fighters: the dispatch of every move number and of numbers past the
// table, a move abandoned for a hit reaction, and a scripted row on the shared steps (a hop at the
// opponent whose per-tick hit test leaves the flight): a blocked hit ends in the bounce or the
// cannot-block pause, never in a carry, and the hit test strikes once.
#include <gtest/gtest.h>

#include <string>

#include "game/fighters/control.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc.h"
#include "game/specials/moves.h"
#include "game/specials/propelled.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace propelled_test {

u32 move_number = 0;
bool returned = false;
// The scripted strike check: whether it connects, whether it is blocked, how often it was asked.
bool connects = false, blocked = false;
u32 checks = 0;
// What the scripted row did after a contact.
bool carried = false;
u32 stack_at_hit = 0, stack_top_at_hit = 0;
bool on_ground_row = false;

VZ_DECLARE(propell_test_back);
VZ_ROUTINE(propell_test_launch) {
  VZ_BEGIN(propell_test_launch);
  rA0 = move_number;
  return jsrp(a_do_body_propell, a_propell_test_back.address());
}
VZ_ROUTINE(propell_test_back) {
  VZ_BEGIN(propell_test_back);
  returned = true;
  VZ_JUMP(a_reaction_exit);
}
// Stands still where the camera would run: the moves that hand the camera over find one.
VZ_ROUTINE(propell_test_camera) {
  VZ_BEGIN(propell_test_camera);
  VZ_SLEEP(1000);
  VZ_SUCIDE;
}
VZ_ROUTINE(propell_test_check) {
  VZ_BEGIN(propell_test_check);
  ++checks;
  rC = connects ? 1 : 0;
  rB2 = connects && blocked ? 1 : 0;
  VZ_END;
}

VZ_DECLARE(propell_test_tick);
VZ_DECLARE(propell_test_blocked);
VZ_DECLARE(propell_test_struck);
// A hop at the opponent that tests its strike every tick of the flight.
VZ_ROUTINE(propell_test_row) {
  VZ_BEGIN(propell_test_row);
  rA1 = 0x2F0;
  call(a_init_special_act);
  propell_hit_reset();
  rA0 = static_cast<u32>(-0x30000);
  rA1 = static_cast<u32>(-0x40000);
  rA2 = 0x4000;
  rA3 = kFlightKeep;
  rA6 = a_propell_test_tick.address();
  rA9 = 17;
  VZ_JSRP(a_flight_call);
  VZ_RETS;
}
VZ_ROUTINE(propell_test_tick) {
  VZ_BEGIN(propell_test_tick);
  rA0 = 0x11;
  propell_hit_once();
  if (rC) leave_flight(rB2 ? a_propell_test_blocked.address() : a_propell_test_struck.address());
  VZ_END;
}
VZ_ROUTINE(propell_test_blocked) {
  VZ_BEGIN(propell_test_blocked);
  stack_at_hit = (rA13 + kProcSize - rA12) / 4;
  stack_top_at_hit = stack_word(rA13, 0);
  if (on_ground_row) {
    rA0 = 12;
    rA1 = 0x2F1;
    VZ_JUMP(a_propell_no_block_pause);
  }
  rA0 = 0x20000;
  rA1 = static_cast<u32>(-0x60000);
  rA2 = 0x5000;
  VZ_JUMP(a_propell_bounce);
}
VZ_ROUTINE(propell_test_struck) {
  VZ_BEGIN(propell_test_struck);
  carried = true;
  VZ_RETS;
}

class Propelled : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
    substitute_routine(a_strike_check_a0, a_propell_test_check);
  }
  void TearDown() override {
    substitute_routine(a_strike_check_a0, a_strike_check_a0);
    DuelTest::TearDown();
  }
  static void fresh() {
    reset_duel();
    f_start.set(1);
    rA13 = active.addr();
    rA1 = kScrollProcId;
    rA7 = a_propell_test_camera;
    getprc();
    returned = connects = blocked = carried = on_ground_row = false;
    checks = stack_at_hit = stack_top_at_hit = 0;
  }
  static void launch(u32 number) {
    move_number = number;
    run_at(0, a_propell_test_launch);
  }
  static bool in_stance(u32 side) {
    return code_name(proc(p(side)).pwake).rfind("joy_entry", 0) == 0;
  }
  static u32 until_stance(u32 limit) {
    u32 n = 0;
    while (!in_stance(0) && n < limit) {
      frame();
      ++n;
    }
    return n;
  }
};

// The fighter who makes each row's move (its animations are his).
constexpr i16 kRowFighter[kPropellRows] = {
    0,  1,  3,  2,  4,  6, 9,  9,  7,  8,  8,  6,  15, 13, 13, 11, 4,  5, 5,  10, 11, 21, 18,
    19, 16, 17, 17, 20, 0, 28, 28, 30, 32, 23, 31, 31, 33, 3,  31, 13, 9, 18, 33, 36, 0};

TEST_F(Propelled, EveryMoveNumberReachesARoutineThatReturnsTheFighterToNormal) {
  std::size_t sampled = 0;
  for (u32 row = 0; row < kPropellRows; ++row) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE("row " + std::to_string(row) + " " + propell_row_name(row));
    fresh();
    od(0).ochar = kRowFighter[row];
    EXPECT_NE(code_name(propell_table.get(row)), "");
    launch(row);
    if (row == 5 || row == 11) {
      // The float holds her up until the block button drops her.
      frames(60);
      switch_word.set(~kBlockBit1);
    }
    EXPECT_LT(until_stance(400), 400u);
    switch_word.set(~0u);
  }
}

TEST_F(Propelled, ANumberPastTheTableOnlyReturnsTheFighterToNormal) {
  for (u32 number : {45u, 255u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(number);
    fresh();
    launch(number);
    frames(2);
    EXPECT_FALSE(returned) << "reaction_exit drops the caller";
    EXPECT_TRUE(in_stance(0)) << code_name(proc(p(0)).pwake);
    EXPECT_EQ(obj_x(od(0)), kX[0]);
  }
}

TEST_F(Propelled, AHitReactionAbandonsTheMoveAtOnce) {
  auto hit_him = [] {
    as(1);
    rA7 = a_r_hi_punch.address();
    call(a_react_xfer_him);
    frame();
  };
  auto start_move = [] {
    propell_table.set(3, a_propell_test_row.address());
    launch(3);
    frames(2);
  };
  // The reaction's own action word for a fighter standing where the move has taken him.
  start_move();
  const i32 x = obj_x(od(0)), y = obj_y(od(0));
  fresh();
  set_obj_x(od(0), x);
  set_obj_y(od(0), y);
  hit_him();
  const i16 reaction_action = fd(0).paction;
  fresh();
  start_move();
  ASSERT_EQ(fd(0).paction, 0x2F0);
  hit_him();
  EXPECT_EQ(fd(0).paction, reaction_action);
  const u32 checks_before = checks;
  frames(200);
  EXPECT_FALSE(returned);
  EXPECT_EQ(checks, checks_before) << "the flight's hit test never ran again";
}

TEST_F(Propelled, ABlockedHitEndsInTheBounceOrThePauseAndNeverInACarry) {
  for (bool ground : {false, true}) {
    SCOPED_TRACE(ground ? "cannot-block pause" : "bounce");
    fresh();
    on_ground_row = ground;
    connects = blocked = true;
    propell_table.set(3, a_propell_test_row.address());
    launch(3);
    const u32 n = until_stance(200);
    ASSERT_LT(n, 200u);
    EXPECT_FALSE(carried);
    EXPECT_EQ(checks, 1u) << "the flight was left on its first contact";
    EXPECT_EQ(stack_at_hit, 1u) << "the flight's return words dropped";
    EXPECT_EQ(stack_top_at_hit, a_reaction_exit.address());
    EXPECT_FALSE(fd(1).pflags & kFlagTakenOver);
    EXPECT_EQ(obj_y(od(0)), kGround);
  }
}

TEST_F(Propelled, AnUnblockedHitLeavesTheFlightOnceAndAMissFliesOn) {
  const struct {
    const char* name;
    bool connects;
    bool carried;
    u32 checks_at_least;
  } cases[] = {{"hit", true, true, 1}, {"miss", false, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    connects = c.connects;
    propell_table.set(3, a_propell_test_row.address());
    launch(3);
    ASSERT_LT(until_stance(200), 200u);
    EXPECT_EQ(carried, c.carried);
    if (c.connects) {
      EXPECT_EQ(checks, 1u);
    }
    EXPECT_GE(checks, c.checks_at_least);
  }
}

}  // namespace propelled_test
}  // namespace vz
