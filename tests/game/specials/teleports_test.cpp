// The teleports on two fighters, under a scripted strike check: the placement beside the
// opponent near and away from the world ends, the screen-edge teleport's wrap and its strike
// phase, the camera hand-over and its missing camera, the rises of the floor teleports and the
// computer's jump attack after them, the teleport slam against a boss, and the parts and copies
// the limb burst and the melt leave (none), also with a full process pool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/arena/scroll.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/specials/moves.h"
#include "game/specials/propelled.h"
#include "game/specials/teleports.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace teleports_test {

u32 connect_on = 0, asked = 0, last_row = 0;
bool blocked = false;
u32 move_number = 0;

// run_at is given only a player and a routine, so the row travels through move_number, which
// launch() sets, and is loaded into rA0 here.
VZ_ROUTINE(tele_test_launch) {
  VZ_BEGIN(tele_test_launch);
  rA0 = move_number;
  return jsrp(a_do_body_propell, a_reaction_exit.address());
}
// Answers in the registers: rC is 1 for a connection, rB2 is 1 when that connection was blocked.
// With connect_on 1 the first call connects and the second, asked now being 2, misses again.
VZ_ROUTINE(tele_test_check) {
  VZ_BEGIN(tele_test_check);
  ++asked;
  last_row = rA0;
  rC = connect_on && asked == connect_on ? 1 : 0;
  rB2 = rC && blocked ? 1 : 0;
  VZ_END;
}
// Does nothing but hold a process record. Its 1000 ticks outlast the longest wait here,
// until_stance's 600 frames and the 40 after it, so neither the camera nor the processes filling
// the pool go away during a test.
VZ_ROUTINE(tele_test_camera) {
  VZ_BEGIN(tele_test_camera);
  VZ_SLEEP(1000);
  VZ_SUCIDE;
}

class Teleports : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
    substitute_routine(a_strike_check_a0, a_tele_test_check);
  }
  void TearDown() override {
    substitute_routine(a_strike_check_a0, a_strike_check_a0);
    DuelTest::TearDown();
  }
  // Also called within a test, before each case, so that no position, script or process carries
  // over from the case before.
  static void fresh(u16 ch = 9) {
    reset_duel();
    f_start.set(1);
    od(0).ochar = static_cast<i16>(ch);
    connect_on = asked = last_row = 0;
    blocked = false;
    // The floor line lies under a standing fighter's object y, as in the arenas.
    ground_y.set(kGround + 150);
    left_edge.set(0);
    // The edges bound the view's left side. With a view 400 px wide, x 0 to 399, the world's last
    // pixel is 1000 + 399 = 1399, the number the placement test uses.
    right_edge.set(1000);
    worldtlx.set(0);
    worldtly.set(0);
    start_camera();
  }
  static void start_camera() {
    rA13 = active.addr();
    rA1 = kScrollProcId;
    rA7 = a_tele_test_camera;
    getprc();
    // The push-apart: where the recorded x velocities reach the objects.
    rA13 = active.addr();
    rA1 = 9;
    rA7 = a_repell;
    getprc();
  }
  // Only the start of the name is compared, so a fighter sleeping at any point inside joy_entry
  // counts as standing.
  static bool in_stance() { return code_name(proc(p(0)).pwake).rfind("joy_entry", 0) == 0; }
  static void launch(u32 row) {
    move_number = row;
    run_at(0, a_tele_test_launch);
  }
  // Runs at least one frame, as a fighter just launched may not have begun his move. It also
  // returns when the limit runs out, so callers check in_stance() again.
  static u32 until_stance(u32 limit = 600) {
    u32 n = 0;
    do {
      frame();
      ++n;
    } while (!in_stance() && n < limit);
    return n;
  }
  static u32 objects_listed() {
    u32 n = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink) ++n;
    return n;
  }
};

struct TeleRow {
  u32 row;
  i16 ch, action;
  u32 strike;  // 0: none tested
};
constexpr TeleRow kTeleRows[] = {
    {6, 9, 0x206, 0},      {40, 9, 0x206, 0},     {36, 33, 0x206, 0},    {33, 23, 0x21E, 0x1D},
    {22, 18, 0x215, 0x17}, {27, 20, 0x215, 0x17}, {41, 18, 0x215, 0x17}, {30, 28, 0x30D, 0},
    {25, 17, 0x218, 0x15}, {8, 7, 0x208, 0x13},   {10, 8, 0x20A, 0},
};

TEST_F(Teleports, EachRowShowsItsActionTestsItsStrikeAndEndsStandingOnAMissAHitAndABlock) {
  for (const TeleRow& c : kTeleRows) {
    for (u32 outcome = 0; outcome < 3; ++outcome) {
      // Each pair of row and outcome has its own sample number: the table's entry 4 when blocked
      // is 4 * 3 + 2 = 14.
      if (!vz::test::table_row_runs(static_cast<size_t>(&c - kTeleRows) * 3 + outcome)) continue;
      SCOPED_TRACE("row " + std::to_string(c.row) +
                   (outcome == 0   ? " miss"
                    : outcome == 1 ? " hit"
                                   : " blocked"));
      fresh(static_cast<u16>(c.ch));
      connect_on = outcome ? 1 : 0;
      blocked = outcome == 2;
      launch(c.row);
      frame();
      EXPECT_EQ(+fd(0).paction, c.action);
      const u32 n = until_stance();
      EXPECT_TRUE(in_stance()) << n;
      EXPECT_EQ(obj_y(od(0)), kGround);
      EXPECT_FALSE(od(0).oflags2 & (kInviso | kNoCol)) << "visible and hittable";
      if (c.strike) {
        EXPECT_GT(asked, 0u);
        EXPECT_EQ(last_row, c.strike);
      } else {
        EXPECT_EQ(asked, 0u);
      }
    }
  }
}

// The side is read from the sign of the offset, so the test needs no fixed side, only that it
// flips. An opponent 127 px from either world end flips it (x 127 and 1272), one 129 px away does
// not (129 and 1270).
TEST_F(Teleports, NearAWorldEndTheTeleporterComesUpOnTheOtherSideOfTheOpponent) {
  auto offset_for = [](i32 his_x) {
    set_obj_x(od(1), his_x);
    as(0);
    teleport_next_to();
    return obj_x(od(0)) - his_x;
  };
  const i32 middle = offset_for(500);
  EXPECT_EQ(std::abs(middle), 84);
  for (i32 x : {0, 127, 1000 + 399 - 127, 1399}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(offset_for(x), -middle);
  }
  for (i32 x : {129, 1000 + 399 - 129}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(offset_for(x), middle);
  }
}

// With the view at world x 0 its edges are 0 and 399, and 0xA0000 is 10 px a tick in 16.16 fixed
// point. A fighter on an edge wraps only while moving; at 398 he is left alone. Under action 0x503
// he still wraps but his strike is not armed.
TEST_F(Teleports, TheEdgeTeleportWrapsAtTheViewEdgesAndArmsItsStrikeOutsideAHitReaction) {
  struct Case {
    i32 x, vx;
    i16 action;
    i32 x_after;
    bool armed;
  };
  const Case cases[] = {
      {399, 0xA0000, 0x215, 0, true},    {0, -0xA0000, 0x215, 399, true},
      {398, 0xA0000, 0x215, 398, false}, {399, 0, 0x215, 399, false},
      {0, 0, 0x215, 0, false},           {399, 0xA0000, 0x503, 0, false},
  };
  worldtlx.set(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.vx) + " " + std::to_string(c.action));
    as(0);
    set_obj_x(od(0), c.x);
    p1_xvel.set(c.vx);
    fd(0).paction = c.action;
    // Arming shows as this tick routine being replaced, so it is put back before each case.
    fd(0).ptickrtn = a_sctele_calla_1.address();
    call(a_sctele_calla_1);
    EXPECT_EQ(obj_x(od(0)), c.x_after);
    EXPECT_EQ(fd(0).ptickrtn == a_sctele_calla_1.address(), !c.armed);
  }
}

TEST_F(Teleports, TheEdgeTeleportHandsTheCameraOverAndTheCameraComesBack) {
  fresh(18);
  // Looked up before the launch, so the checks follow one process as its wake address changes.
  const u32 camera = find_id(kScrollProcId);
  launch(22);
  frame();
  EXPECT_EQ(+proc(camera).pwake, a_tele_punch_scroll.address());
  EXPECT_EQ(+fd(0).paction, 0x215);
  // The landed camera follows only while the action is the teleport's, then scrolls as ever.
  until_stance();
  ASSERT_TRUE(in_stance());
  // One more frame lets the camera's process run once with the fighter already out of the
  // teleport's action.
  frame();
  EXPECT_NE(+proc(camera).pwake, a_tele_punch_scroll.address());
}

TEST_F(Teleports, WithoutACameraTheHandOverStopsWithTheNamedReport) {
  rA0 = kScrollProcId;
  dallprc();
  as(0);
  rA7 = a_tele_punch_scroll.address();
  EXPECT_THROW(redirect_scroller(), FatalStop);
  EXPECT_NE(last_code_fault().find("no camera process"), std::string::npos) << last_code_fault();
}

TEST_F(Teleports, RowFortyRisesTwiceBeforeItTeleportsAndRowSixOnce) {
  for (auto [row, rises] : {std::pair{6u, 1u}, std::pair{40u, 2u}, std::pair{36u, 1u}}) {
    SCOPED_TRACE(row);
    fresh(row == 36 ? 33 : 9);
    launch(row);
    u32 drops = 0, n = 0;
    i32 y = obj_y(od(0));
    while (n++ < 400 && !in_stance()) {
      frame();
      // Put under the floor: a jump down of more than a rise's worth.
      if (obj_y(od(0)) - y > 100) ++drops;
      y = obj_y(od(0));
    }
    EXPECT_TRUE(in_stance());
    EXPECT_EQ(drops, rises + 0u) << "each rise ends under the floor (the last beside him)";
    EXPECT_EQ(obj_y(od(0)), kGround);
  }
}

TEST_F(Teleports, TheComputersFloorTeleportEndsInAJumpPunchOrKickBySignOfTheRandomWord) {
  for (bool negative : {true, false}) {
    SCOPED_TRACE(negative);
    fresh(9);
    // Without the human flag the computer plays him. The 7 in pcell8 marks it as not yet written:
    // if it stayed, 7 & 3 is 3 and fails both cases.
    fd(0).pflags = 0;
    fd(0).pcell8 = 7;
    launch(6);
    for (u32 n = 0; n < 200 && fd(0).pcell8 == 7; ++n) {
      // Set before each frame, because earlier draws would have moved the state on and the sign
      // would no longer be the chosen one.
      rand_state.set(0, negative ? 0x80000000u : 0x12345678u);
      frame();
    }
    EXPECT_EQ(fd(0).pcell8 & 3, negative ? 0u : 1u) << "0 the punch, 1 the kick";
  }
}

// Opponent 5 is the control: the same row does test its strike on him, so a count of 0 against the
// others comes from who they are.
TEST_F(Teleports, TheTeleportSlamNeverTestsItsStrikeAgainstABoss) {
  for (i16 his : {5, 24, 25, 30, 32}) {
    SCOPED_TRACE(his);
    fresh(23);
    od(1).ochar = his;
    launch(33);
    until_stance();
    EXPECT_TRUE(in_stance());
    if (his == 5)
      EXPECT_GT(asked, 0u);
    else
      EXPECT_EQ(asked, 0u);
  }
}

TEST_F(Teleports, TheBurstAndTheMeltLeaveNoPartOrCopyBehindAndTheFighterIsWholeAgain) {
  for (u32 row : {10u, 30u}) {
    for (bool full_pool : {false, true}) {
      SCOPED_TRACE(std::to_string(row) + (full_pool ? " full pool" : ""));
      fresh(row == 10 ? 8 : 28);
      const u32 listed = objects_listed();
      launch(row);
      frame();
      if (full_pool) {
        // Every free process record taken: no part, no copy.
        rA13 = active.addr();
        rA1 = 0x7777;
        rA7 = a_tele_test_camera;
        // getprc leaves 0 in rA0 once no record is free, which ends the loop.
        do getprc();
        while (rA0);
      }
      until_stance();
      ASSERT_TRUE(in_stance());
      frames(40);
      EXPECT_EQ(count_id(kLimbProcId), 0u);
      EXPECT_EQ(count_id(kMeltCopyProcId), 0u);
      EXPECT_EQ(objects_listed(), listed);
      EXPECT_FALSE(od(0).oflags2 & (kInviso | kNoCol)) << "visible and hittable";
    }
  }
}

TEST_F(Teleports, AHitInTheMiddleOfTheBurstLeavesNoPartsOnceTheirTimeIsOut) {
  fresh(8);
  const u32 listed = objects_listed();
  launch(10);
  frames(14);
  ASSERT_GT(count_id(kLimbProcId), 0u);
  // Acting as the second fighter, "him" is the teleporter. He is sent to wait forever, so the rest
  // of his move never runs and the parts have to end by themselves.
  as(1);
  rA7 = a_wait_forever;
  call(a_react_xfer_him);
  frames(kLimbInTicks + 300);
  EXPECT_EQ(count_id(kLimbProcId), 0u);
  EXPECT_EQ(objects_listed(), listed);
}

// The sink and drop sinks until his head is under the arena's floor line before he turns, however
// deep under the view's top that line lies (246 to 276 px on the arenas).
TEST_F(Teleports, TheSinkTakesHisHeadUnderTheFloorOnEveryArena) {
  for (const i16 floor : {246, 261, 276}) {
    SCOPED_TRACE("floor line " + std::to_string(floor) + " under the view's top");
    fresh(17);
    ground_y.set(floor);
    // Keeps the 150 px between standing height and floor line that fresh() uses: a floor at 246
    // puts him at 96, and he must sink more than 150 px to pass.
    set_obj_y(od(0), floor - 150);
    fd(0).pground = static_cast<i16>(floor - 150);
    launch(25);
    // Starts far above any real position, so the first frame cannot be taken for the jump up that
    // ends the sink.
    i32 deepest = -1000;
    for (u32 n = 0; n < 60; ++n) {
      frame();
      if (fd(0).paction != 0x218) break;
      const i32 y = obj_y(od(0));
      if (y < deepest - 100) break;  // turned and placed above
      deepest = std::max(deepest, y);
    }
    EXPECT_GT(deepest, floor);
  }
}

}  // namespace teleports_test
}  // namespace vz
