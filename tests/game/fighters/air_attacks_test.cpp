// The air attacks from a jump in progress: when they test, the opponent's strike guard, the
// fall and landing after a hit or a miss, the follow-up's buttons and its line-up, and the
// blocked flying attack's stamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/fighters/air_attacks.h"
#include "game/fighters/close_strikes.h"
#include "game/kernel/actions.h"
#include "game/kernel/switches.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace {

using test::Strike;

// Starts player 1's air attack routines from a jump already in progress and checks when they test
// for a strike and how they end. Height, velocity and gravity are written straight into his
// object, a strike script decides what each check answers, and the run hands back one record per
// pass for the assertions to search. Where cases loop, the order matters: a fresh machine, the
// animations again, the airborne state, then a strike script that must outlive the run. Callbacks
// passed to the run press buttons or move fighters partway through.
class AirAttacks : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    air_animations();
  }
  void air_animations() {
    for (u32 n : {kAniJumpKick, kAniJumpPunch, kAniFlipKick}) animation(n, {2, 2});
    animation(22, {2, 2});
    animation(26, {2});
    animation(16, {2, 2});
    animation(kAniKnee, {2, 2});
  }
  // Player 1 in the air `height` px up, moving up (or down) at `yvel` px a tick.
  static void airborne(i32 height, i32 yvel) {
    // Screen y grows downwards, so being up in the air means a y smaller than kGround. Velocity
    // and gravity are 16.16 fixed point: 0x8000 is half a pixel, so a start at -10 px a tick takes
    // 20 ticks to stop rising.
    set_obj_y(od(0), kGround - height);
    od(0).oyvel = yvel << 16;
    od(0).ograv = 0x8000;
  }
  static bool any_action(const std::vector<test::StrikePass>& t, i16 action) {
    for (const auto& s : t)
      if (s.action == action) return true;
    return false;
  }
};

TEST_F(AirAttacks, EachAttackTestsItsRowWhileTheAttackFrameIsHeldThenFallsAndLands) {
  struct Case {
    u32 routine;
    i16 action;
    // `strike` is expected twice, as the fighter's strike word and as the row his checks ask for.
    // `time` is the number of checks made when none connects.
    u32 strike, time;
    std::string strike_frame;
  } const cases[] = {
      {a_do_jumpup_punch, 0x10C, 9, 15, "24.1b"},
      {a_do_jumpup_kick, 0x10B, 10, 16, "23.1b"},
      {a_do_flip_kick, 0x200, 11, 16, "25.1b"},
      {a_do_flip_punch, 0x201, 12, 16, "24.1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    fresh();
    air_animations();
    airborne(100, -10);
    // With no answers listed, each check misses, so the attack keeps testing until its own limit;
    // a hit or block would cut the count short.
    test::ScriptedStrikes script;
    const auto t = run(c.routine, 0, 120);
    EXPECT_EQ(t[0].action, c.action);
    EXPECT_EQ(t[0].strike, static_cast<i16>(c.strike));
    ASSERT_EQ(script.calls().size(), c.time);
    EXPECT_EQ(script.calls()[0].row, c.strike);
    // From the tick the attack frame (the last before the end word) shows.
    EXPECT_EQ(first_check(t), first_shown(t, c.strike_frame));
    EXPECT_EQ(t[static_cast<size_t>(last_check(t))].shown, c.strike_frame);
    // 0x50A is the fall after a miss and must begin on the very next pass after the last check.
    EXPECT_EQ(t[static_cast<size_t>(last_check(t)) + 1].action, 0x50A);
    EXPECT_GE(returned_at(t), 0);
    EXPECT_EQ(obj_y(od(0)), kGround);
  }
}

TEST_F(AirAttacks, AnAttackStartedTooLateLandsWithoutATest) {
  // Only 4 px up and already dropping 2 px a tick, he is on the ground in about two ticks. The
  // script would answer hit, so a check made here could not pass unnoticed.
  airborne(4, 2);
  test::ScriptedStrikes script({}, Strike::kHit);
  const auto t = run(a_do_jumpup_kick, 0, 40);
  EXPECT_TRUE(script.calls().empty());
  EXPECT_GE(returned_at(t), 0);
}

TEST_F(AirAttacks, AnOpponentWhoseStrikeGuardIsFourOrMoreIsNeverTested) {
  // 3 and 4 sit on either side of the limit; 5 shows that it is a threshold and not a match on one
  // value.
  for (u8 guard : {u8{3}, u8{4}, u8{5}}) {
    SCOPED_TRACE(+guard);
    fresh();
    air_animations();
    airborne(100, -10);
    fd(1).pstrguard = guard;
    test::ScriptedStrikes script;
    run(a_do_jumpup_punch, 0, 60);
    EXPECT_EQ(script.calls().empty(), guard >= 4);
  }
}

TEST_F(AirAttacks, AfterAHitTheFollowUpTakesTheButtonOrFallsAndLands) {
  struct Case {
    const char* what;
    // Clearing pflags makes him a computer fighter, who gets the punch follow-up with no button
    // pressed.
    bool human;
    bool hp, hk, he_airborne;
    i16 followup;  // 0: none
  } const cases[] = {
      {"high punch", true, true, false, false, 0x10A},
      {"high kick", true, false, true, false, 0x109},
      {"both in one tick", true, true, true, false, 0x10A},
      {"no press", true, false, false, false, 0},
      {"he is in the air", true, true, false, true, 0},
      {"a computer", false, false, false, false, 0x10A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    air_animations();
    airborne(100, -10);
    if (!c.human) fd(0).pflags = 0;
    // The miss before the hit shows that the follow-up hangs on the hit, not on the first check.
    test::ScriptedStrikes script({Strike::kMiss, Strike::kHit}, Strike::kMiss);
    const auto t = run(a_do_jumpup_punch, 0, 80, [&](u32) {
      // Two recorded calls mean the hit has been answered; until then nothing is pressed or moved.
      if (script.calls().size() < 2) return;
      if (c.hp) c_hp.set(0, 1);
      if (c.hk) c_hk.set(0, 1);
      if (c.he_airborne) set_obj_y(od(1), kGround - 50);
    });
    EXPECT_EQ(any_action(t, 0x10A), c.followup == 0x10A);
    EXPECT_EQ(any_action(t, 0x109), c.followup == 0x109);
    // 0x609 is the landing after a hit with no follow-up, so it must be absent whenever 0x10A or
    // 0x109 was taken.
    EXPECT_EQ(any_action(t, 0x609), c.followup == 0);
    if (c.followup == 0) {
      EXPECT_GE(returned_at(t), 0);
      EXPECT_EQ(obj_y(od(0)), kGround);
    }
  }
}

// The strike is tested before the landing: a punch or kick that strikes on the tick its
// attacker's fall took him 6 px past his ground holds him on his ground through the follow-up's
// window and the landing, never in it.
TEST_F(AirAttacks, AStrikeOnTheTickHeFallsPastHisGroundHoldsHimOnIt) {
  for (u32 routine : {a_do_jumpup_punch.address(), a_do_jumpup_kick.address()}) {
    SCOPED_TRACE(code_name(routine));
    fresh();
    air_animations();
    airborne(100, -10);
    int strikes_at = -1;
    {
      // A rehearsal with misses finds the pass of the first check. The inner block ends this
      // script before the next one is made.
      test::ScriptedStrikes misses;
      strikes_at = first_check(run(routine, 0, 120));
    }
    ASSERT_GT(strikes_at, 0);
    fresh();
    air_animations();
    airborne(100, -10);
    test::ScriptedStrikes script({Strike::kHit}, Strike::kMiss);
    i32 lowest = 0;
    const auto t = run(routine, 0, 60, [&](u32 n) {
      if (n == static_cast<u32>(strikes_at)) set_obj_y(od(0), kGround + 6);
      // The strike pass itself is left out because the line above has just put him 6 px too low.
      // The largest y is the lowest point he reached.
      if (n > static_cast<u32>(strikes_at)) lowest = std::max(lowest, obj_y(od(0)));
    });
    ASSERT_EQ(first_check(t), strikes_at);
    EXPECT_TRUE(any_action(t, 0x609));
    EXPECT_EQ(lowest, kGround);
    EXPECT_GE(returned_at(t), 0);
  }
}

TEST_F(AirAttacks, TheFollowUpLinesTheAttackerUpSixtyFourPixelsInFrontOfTheVictimEitherWay) {
  for (bool victim_faces_left : {true, false}) {
    SCOPED_TRACE(victim_faces_left);
    fresh();
    air_animations();
    airborne(100, -10);
    if (!victim_faces_left) od(1).oflags &= ~kFlipX;
    test::ScriptedStrikes script({Strike::kHit}, Strike::kMiss);
    i32 dx = 0;
    bool faces_left = false;
    run(a_do_jumpup_punch, 0, 40, [&](u32) {
      if (!script.calls().empty()) c_hp.set(0, 1);
      // A dx of 0 doubles as "not sampled yet", so position and facing come from the first pass
      // seen in the follow-up.
      if (fd(0).paction == 0x10A && dx == 0) {
        dx = obj_x(od(0)) - obj_x(od(1));
        faces_left = od(0).oflags & kFlipX;
      }
    });
    // The attacker stands on the side the victim faces: left of a victim facing left, hence -64,
    // and turned towards him.
    EXPECT_EQ(dx, victim_faces_left ? -64 : 64);
    EXPECT_EQ(faces_left, !victim_faces_left);
    EXPECT_EQ(obj_y(od(0)), kGround);
  }
}

TEST_F(AirAttacks, ABlockedFlyingAttackStampsTheVictimsLastBlockedFlyingKick) {
  for (Strike answer : {Strike::kBlocked, Strike::kHit}) {
    fresh();
    air_animations();
    airborne(100, -10);
    test::ScriptedStrikes script({answer});
    run(a_do_flip_kick, 0, 60);
    // One call in either case: a block ends the testing just as a hit does.
    ASSERT_EQ(script.calls().size(), 1u);
    if (answer == Strike::kBlocked)
      EXPECT_EQ(static_cast<u16>(l_block_fk.get(1)), static_cast<u16>(script.calls()[0].tick));
    else
      EXPECT_EQ(l_block_fk.get(1), 0);
    // The stamp is kept by the victim's side, so the attacker's own entry stays untouched.
    EXPECT_EQ(l_block_fk.get(0), 0);
  }
}

}  // namespace
}  // namespace vz
