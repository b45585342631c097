// The thrown shots and the falling ice on two fighters: each row's action word, release, speed,
// strike rows and end, the point-blank tests, Ashtel's fast throw, the ice's place and landing,
// and the turn-back lock freed after a hit, a miss or a broken throw. The strike check is
// scripted: a strike connects when the picture's x comes within a set distance of the victim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/shake.h"
#include "game/specials/conditions.h"
#include "game/specials/float_decoy.h"
#include "game/specials/projectiles.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace shots_test {

// One logged strike test. strike is the word the game code left in rA0, box is rA1 for a boxed
// test and 0 for the applying one, and x and y are where the picture in rA8 stood at that moment,
// so a test can check the order of the tests after the frames have run.
struct ShotStrike {
  char kind;  // 'a' the applying check, 'b' the boxed one
  u32 strike, box;
  i32 x, y;
};
// The script both checks answer from and the log they fill. The default range of -1 lets a shot
// fly its whole course untouched, while 1000 makes the next test connect from wherever the
// fighters stand here. The log grows until the struct is assigned anew.
struct ShotStrikes {
  i32 range = -1;  // connects when |picture x - victim x| <= range; -1 never
  bool blocked = false;
  std::vector<ShotStrike> calls;
};
ShotStrikes& shot_strikes() {
  static ShotStrikes s;
  return s;
}

// Takes its input from the registers as the routine it answers for would: rA13 the shot's process,
// rA8 its picture. The call is logged before the answer is worked out, so misses are counted too.
// With no victim the condition stops before obj(victim) is read, and the answer is a miss.
void shots_answer(char kind) {
  ShotStrikes& s = shot_strikes();
  const u32 victim = fighter(rA13).popp_obj;
  s.calls.push_back({kind, rA0, kind == 'b' ? u32{rA1} : 0u, obj_x(obj(rA8)), obj_y(obj(rA8))});
  const bool near =
      s.range >= 0 && victim && std::abs(obj_x(obj(rA8)) - obj_x(obj(victim))) <= s.range;
  // Both flags are written on each call, so nothing left over from an earlier test can pass for an
  // answer. rB2 needs near as well: a blocked script with the victim out of range still reports a
  // plain miss.
  rC = near ? 1 : 0;
  rB2 = near && s.blocked ? 1 : 0;
}
VZ_ROUTINE(shots_test_check) {
  VZ_BEGIN(shots_test_check);
  shots_answer('a');
  VZ_END;
}
VZ_ROUTINE(shots_test_box) {
  VZ_BEGIN(shots_test_box);
  shots_answer('b');
  VZ_END;
}

// Routines take no arguments, so the row travels through this global; throw_shot sets it before it
// starts the process.
u32 shot_row = 0;
bool shot_returned = false;
// Runs one throw as player 1's process would: the row goes in rA0, the throw runs as a subroutine
// over many frames, and the flag is set when it hands control back. If the process is sent
// elsewhere in mid-throw, the flag stays false.
VZ_ROUTINE(shots_test_thrower) {
  VZ_BEGIN(shots_test_thrower);
  rA0 = shot_row;
  VZ_JSRP(a_do_zap);
  shot_returned = true;
  VZ_JUMP(a_wait_forever);
}

class Shots : public test::DuelTest {
 protected:
  // The lock starts at 0 so that a later 1 can only come from the throw.
  void SetUp() override {
    DuelTest::SetUp();
    projectile_kinds();
    shot_strikes() = {};
    shot_returned = false;
    substitute_routine(a_strike_check_a0, a_shots_test_check);
    substitute_routine(a_strike_check_box, a_shots_test_box);
    tick.set(1000);
    f_start.set(1);
    demorph_allowed.set(0);
  }
  // Naming each routine as its own substitute puts the real one back. The substitution does not
  // belong to the fixture object, so without this later tests would still get scripted answers.
  void TearDown() override {
    substitute_routine(a_strike_check_a0, a_strike_check_a0);
    substitute_routine(a_strike_check_box, a_strike_check_box);
    DuelTest::TearDown();
  }
  // Gives each case of a loop a new duel. The range is back at -1 and the log is empty afterwards,
  // so a case must write its script after this call, not before. The routine substitutions stay in
  // place.
  void fresh() {
    reset_duel();
    projectile_kinds();
    shot_strikes() = {};
    shot_returned = false;
    f_start.set(1);
    demorph_allowed.set(0);
  }
  // Places the victim gap px from the thrower, to the left when negative, and starts the throw. No
  // frame is stepped here, so callers run one before they read the thrower's action word.
  static void throw_shot(u32 row, i16 ch, i32 gap) {
    od(0).ochar = ch;
    set_obj_x(od(1), obj_x(od(0)) + gap);
    shot_row = row;
    run_at(0, a_shots_test_thrower);
  }
  // Tries three process ids in turn, because the blade changes its id from kBladeId to kBladeHitId
  // when it strikes. The fan has an id of its own and is not found here; 0 means no shot is out.
  static u32 shot() {
    for (const u16 id : {kProjIdP1, kBladeId, kBladeHitId})
      if (const u32 q = find_id(id)) return q;
    return 0;
  }
  static u32 shot_picture() {
    const u32 q = shot();
    return q ? proc(q).pa8 : 0;
  }
  // Looks before it steps, so a shot already out gives 0 and the result is the number of frames
  // run. A throw that makes no shot gives limit, which is why callers assert less than 80.
  static u32 until_shot(u32 limit = 80) {
    for (u32 n = 0; n < limit; ++n) {
      if (shot()) return n;
      frame();
    }
    return limit;
  }
  // Asks the game's own lookup for a fighter's strike row, so the tests need no table addresses.
  // The lookup reads the fighter from an object, so a spare one is borrowed and freed again, and
  // rA8 and rA0 are put back for the caller.
  static u32 stk(i16 ch, u32 n) {
    const u32 s8 = rA8, s0 = rA0;
    rA8 = obj_take();
    obj(rA8).ochar = ch;
    rA0 = n;
    call(a_get_char_stk);
    const u32 row = rA0;
    obj_free(rA8);
    rA8 = s8, rA0 = s0;
    return row;
  }
};

// ---- the rows ----

TEST_F(Shots, EachRowTakesItsActionFliesAtItsSpeedWithItsStrikeAndReturnsTheThrower) {
  // Velocities are 16.16 fixed point: 0x80000 is 8 px a tick and 0xA0000 is 10. Row 28 is negative
  // because the blade runs back towards its thrower.
  struct Case {
    u32 row;
    i16 ch, action;
    i32 xvel;    // in flight, facing right (0: the falling ice)
    u32 strike;  // in flight
    bool lock;   // raises the turn-back lock
  } const cases[] = {
      {1, 1, 0x02, 0x80000, 18, true},
      {2, 2, 0x03, 0x80000, 18, false},
      {3, 2, 0x04, 0x80000, 18, false},
      {4, 3, 0x05, 0xA0000, 18, false},
      {5, 4, 0x06, 0, 18, true},
      {6, 4, 0x06, 0, 18, true},
      {7, 4, 0x06, 0, 18, true},
      {35, 19, 0x23, 0x80000, 0x12, true},
      {40, 19, 0x22, 0x70000, 0x11, true},
      {34, 19, 0x21, 0x30000, 0x11, true},
      {33, 16, 0x20, 0x90000, 0x14, true},
      {37, 16, 0x20, 0x90000, 0x14, true},
      {38, 16, 0x20, 0x90000, 0x14, true},
      {39, 16, 0x20, 0x90000, 0x14, true},
      {17, 10, 0x0E, 0xA0000, 0x11, false},
      {27, 6, 0x1B, 0x80000, 0x15, false},
      {56, 6, 0x1B, 0x80000, 0x15, false},
      {28, 10, 0x1C, -0x80000, 0x13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    fresh();
    throw_shot(c.row, c.ch, 300);
    frame();
    EXPECT_EQ(fd(0).paction, c.action);
    EXPECT_EQ(demorph_allowed.get(), c.lock ? 1u : 0u);
    ASSERT_LT(until_shot(), 80u);
    const u32 pic = shot_picture(), q = shot();
    EXPECT_EQ(obj(pic).oid, static_cast<i16>(kProjIdP1));
    // Eight frames carry a thrown shot past its release, where other strike rows may be used, into
    // steady flight. The ice gets twelve because it hangs still for a while before it drops.
    frames(c.xvel ? 8 : 12);
    if (c.xvel) {
      EXPECT_EQ(obj(pic).oxvel, c.xvel);
      EXPECT_EQ(proj(q).pstrike_row, stk(c.ch, c.strike));
    } else {
      EXPECT_EQ(obj(pic).oyvel, 0xB0000) << "the ice falls 11 px a tick";
    }
    ASSERT_FALSE(shot_strikes().calls.empty());
    EXPECT_EQ(shot_strikes().calls.back().strike, c.strike);
    // The throw and the shot end independently, so the loop waits for both. The cap of 300 turns a
    // shot that never ends into a failed check instead of an endless loop.
    u32 n = 0;
    while ((!shot_returned || shot()) && n++ < 300) frame();
    EXPECT_TRUE(shot_returned);
    EXPECT_EQ(shot(), 0u) << "the shot leaves the screen or lands";
    frames(310);  // the longest pause of the lock's release
    EXPECT_EQ(demorph_allowed.get(), 0u);
  }
}

// The count is taken on every frame and its peak kept, because two shots in all would not show
// that both were out at once. The wide gap and the default range keep the first one flying.
TEST_F(Shots, MorvThrowsTwoShotsFromTheSecondRowAndStampsHisTime) {
  throw_shot(3, 2, 400);
  u32 most = 0;
  for (u32 n = 0; n < 80; ++n) {
    most = std::max(most, count_id(kProjIdP1));
    frame();
  }
  EXPECT_EQ(most, 2u);
  // get_tsl takes the fighter's object in rA8 and the variable's address in rA0, and answers in
  // rA1. The loop above ran 80 frames, so an age below 80 places the stamp within this throw.
  rA8 = o(0);
  rA0 = l_morvzap2.addr();
  get_tsl();
  EXPECT_LT(rA1, 80u);
}

// ---- point blank ----

TEST_F(Shots, AtPointBlankQuillaRespectsProtectionAndMorvDoesNot) {
  // The two rows of each fighter differ in the guard alone. Guarding costs Quilla's shot its
  // release strike, so it leaves at its full 8 px a tick, whereas Morv's strikes and stops either
  // way.
  struct Case {
    u32 row;
    i16 ch;
    bool guarded, struck_at_release;
    i32 xvel;  // just after: Quilla's drifts on after a hit, Morv's stops
  } const cases[] = {{1, 1, false, true, 0x20000},
                     {1, 1, true, false, 0x80000},
                     {2, 2, false, true, 0},
                     {2, 2, true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + (c.guarded ? " guarded" : ""));
    fresh();
    od(1).ochar = kProtectedFighter;
    if (c.guarded) {
      // The protection is a process whose presence is enough: it sleeps for good. getprc takes its
      // arguments in registers: the list in rA13, the id in rA1, the routine in rA7, and the
      // protected fighter's object in rA8.
      rA13 = active.addr();
      rA1 = kProtectionProcId;
      rA7 = a_wait_forever;
      rA8 = o(1);
      getprc();
    }
    shot_strikes().range = 1000;
    throw_shot(c.row, c.ch, 60);
    ASSERT_LT(until_shot(), 80u);
    frame();
    // Strike 19 marks the test made at release, since both fighters' shots use 18 in flight. Only
    // the first call is looked at, so a later test in flight cannot be taken for it.
    const bool asked = !shot_strikes().calls.empty() && shot_strikes().calls.front().strike == 19;
    EXPECT_EQ(asked, c.struck_at_release);
    EXPECT_EQ(obj(shot_picture()).oxvel, c.xvel);
  }
}

// Both cases connect at release and differ only in rB2, so the shake process can depend on nothing
// but the block.
TEST_F(Shots, OnlyAnUnblockedMorvShotShakesTheScreen) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    fresh();
    shot_strikes().range = 1000;
    shot_strikes().blocked = blocked;
    throw_shot(2, 2, 60);
    ASSERT_LT(until_shot(), 80u);
    frame();
    EXPECT_EQ(count_id(kShakeProcId) > 0, !blocked);
  }
}

// ---- Zavivar ----

TEST_F(Shots, TheSpitStrikesInItsFirstTwoFramesWithItsBoxes) {
  // With range 1000 the first box connects and no second is needed; with -1 the first misses and
  // the second test uses the wider-reaching word 0x001C0096.
  struct Case {
    i32 range;     // how near a test must be to connect
    size_t tests;  // box tests before the one that hits (or before it flies)
    u32 box;       // the box of the last one
  } const cases[] = {{1000, 1, 0x001C005E}, {-1, 2, 0x001C0096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    fresh();
    shot_strikes().range = c.range;
    throw_shot(35, 19, 100);
    ASSERT_LT(until_shot(), 80u);
    const u32 q = shot(), pic = shot_picture();
    frames(6);
    ASSERT_GE(shot_strikes().calls.size(), c.tests);
    // Picked by index and not with back(), because a spit that missed both boxes goes on being
    // tested in flight and adds to the log.
    const ShotStrike& last = shot_strikes().calls[c.tests - 1];
    EXPECT_EQ(last.kind, 'b');
    EXPECT_EQ(last.strike, 0x12u);
    EXPECT_EQ(last.box, c.box);
    if (c.range > 0) {
      EXPECT_EQ(proj(q).paction, 0x500);
      EXPECT_EQ(obj(pic).oxvel, 0);
    } else {
      EXPECT_EQ(obj(pic).oxvel, 0x80000);
    }
  }
}

// ---- Zare ----

TEST_F(Shots, TheBoomerangsCurveOrTurnOnceAndLeaveATrail) {
  // yaccel is the change of vertical speed per tick. For row 37, four frames at -0xC000 make
  // -0x30000, so it then climbs 3 px a tick faster.
  struct Case {
    u32 row;
    i32 yaccel;
    bool returns;
  } const cases[] = {{33, 0, false}, {37, -0xC000, false}, {38, 0x5000, false}, {39, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    fresh();
    throw_shot(c.row, 16, 150);
    set_obj_x(od(1), 1000);  // out of its way
    ASSERT_LT(until_shot(), 80u);
    const u32 pic = shot_picture();
    frames(2);
    const i32 y0 = obj(pic).oyvel;
    frames(4);
    EXPECT_EQ(obj(pic).oyvel - y0, 4 * c.yaccel);
    EXPECT_GT(count_id(0x11E), 0u) << "trail images";
    // A turn is any change of the horizontal speed between two frames. shot() is asked again after
    // the frame because that frame may have ended the shot, and its picture must not be read then.
    u32 turns = 0, n = 0;
    i32 xvel = obj(pic).oxvel;
    while (shot() && n++ < 200) {
      frame();
      if (shot() && obj(pic).oxvel != xvel) {
        ++turns;
        xvel = obj(pic).oxvel;
      }
    }
    EXPECT_EQ(shot(), 0u);
    EXPECT_EQ(turns, c.returns ? 1u : 0u);
  }
}

TEST_F(Shots, ABlockedBoomerangBouncesBackUpAndAHitOnePassesThrough) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    fresh();
    throw_shot(33, 16, 150);
    ASSERT_LT(until_shot(), 80u);
    const u32 pic = shot_picture(), q = shot();
    frame();
    // The range is opened after a frame of free flight, so the next frame's test is the first that
    // can connect. A block turns 9 px a tick around and adds a climb of 3; a hit leaves the flight
    // as it was.
    shot_strikes().range = 1000;
    shot_strikes().blocked = blocked;
    frame();
    EXPECT_EQ(proj(q).paction, 0x500);
    EXPECT_EQ(obj(pic).oxvel, blocked ? -0x90000 : 0x90000);
    EXPECT_EQ(obj(pic).oyvel, blocked ? -0x30000 : 0);
    if (!blocked) {
      EXPECT_EQ(obj(pic).ozval, 0x50) << "the depth as a whole value, as every picture's";
    }
  }
}

// ---- Nessara ----

TEST_F(Shots, AHitFanStaysOnHimExactlyWhileHeBleedsAndABlockedOneBouncesUp) {
  // held 0 with a hit is the edge case: he never enters the bleeding wait, so the fan must leave
  // on the next frame without holding.
  struct Case {
    bool blocked;
    u32 held;  // ticks he waits in the bleeding reaction
  } const cases[] = {{false, 6}, {false, 0}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.blocked ? "blocked" : "hit") + " held " + std::to_string(c.held));
    fresh();
    throw_shot(32, 15, 150);
    u32 n = 0;
    while (!find_id(kFanIdP1) && n++ < 80) frame();
    const u32 q = find_id(kFanIdP1);
    ASSERT_NE(q, 0u) << "the fan takes its own id";
    EXPECT_EQ(shot(), 0u);
    frame();
    const u32 pic = proc(q).pa8;
    EXPECT_EQ(obj(pic).oxvel, 0x80000);
    EXPECT_EQ(proj(q).pstrike_row, stk(15, 0x13));
    // He stands still in the bleeding reaction's wait while it lasts.
    run_at(1, a_wait_forever);
    frame();
    // The fan knows the reaction by where his process will resume. Setting pwake to rhat_wake
    // starts the hold, and setting it back to a_wait_forever below ends it, so the test decides
    // the exact tick.
    if (c.held) proc(p(1)).pwake = rhat_wake.address();
    shot_strikes().range = 1000;
    shot_strikes().blocked = c.blocked;
    frame();
    EXPECT_EQ(proj(q).paction, 0x500);
    for (u32 k = 0; k < c.held; ++k) {
      EXPECT_EQ(obj(pic).oxvel, 0) << k;
      EXPECT_EQ(std::abs(obj_x(obj(pic)) - obj_x(od(1))), 48) << k;
      frame();
    }
    proc(p(1)).pwake = a_wait_forever.address();
    frame();
    EXPECT_EQ(obj(pic).oyvel, -0x50000);
    // Of the three cases only the blocked one leaves at 8 px a tick; both hits leave at 11.
    EXPECT_EQ(obj(pic).oxvel, c.held || !c.blocked ? -0xB0000 : -0x80000);
  }
}

// ---- Vaelis ----

TEST_F(Shots, VaelisHurriesOnlyAgainstAFallingFoeAndHerSecondShotComesTenTicksLater) {
  struct Case {
    u32 row;
    bool falling;
    i32 xvel;
  } const cases[] = {{27, false, 0x80000}, {27, true, 0xA0000}, {56, false, 0x80000}};
  u32 back[2] = {};  // frames until the thrower returns, one shot and two
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + (c.falling ? " falling" : ""));
    fresh();
    run_at(1, a_wait_forever);
    fd(1).paction = c.falling ? 0x507 : 0x303;
    throw_shot(c.row, 6, 300);
    std::vector<u32> made;
    u32 n = 0, was = 0;
    // made collects the frame numbers at which the count of shots rose, and n ends as the frame
    // count of the thrower's return. The speed is read six frames after the first shot, when it is
    // in steady flight.
    for (; !shot_returned && n < 200; ++n) {
      frame();
      const u32 now = count_id(kProjIdP1);
      if (now > was) made.push_back(n);
      was = now;
      if (made.size() == 1 && n == made[0] + 6) {
        EXPECT_EQ(obj(shot_picture()).oxvel, c.xvel);
      }
    }
    ASSERT_EQ(made.size(), c.row == 56 ? 2u : 1u);
    if (c.row == 56) {
      EXPECT_EQ(made[1] - made[0], 10u);
    }
    // The falling case is kept out of the comparison, so both times come from a foe who is not
    // falling.
    if (!c.falling) back[c.row == 56] = n;
  }
  EXPECT_EQ(back[1] - back[0], 19u) << "10 ticks to the second shot and 9 more of hold";
}

// From a jump she lands on her feet after it; thrown from the float she floats on.
TEST_F(Shots, TheAirFireballFormsInFourStepsThenBurstsHighOverTheFloorWhenItMeetsNothing) {
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating ? "from the float" : "from a jump");
    fresh();
    run_at(1, a_wait_forever);
    // The height alone does not tell a jump from the float; the action word set next does, and it
    // decides how she comes down.
    set_obj_y(od(0), kGround - 200);
    fd(0).paction = floating ? kFloatAction : 0x300;
    throw_shot(13, 6, 300);
    frame();
    EXPECT_EQ(fd(0).paction, 0x0B);
    ASSERT_LT(until_shot(), 80u);
    frame();
    const u32 pic = shot_picture();
    ASSERT_NE(pic, o(0));
    i32 last_y = 0;
    for (u32 n = 0; shot() && n < 200; ++n) {
      // Stored before each frame, so when the shot ends last_y still holds its last place and a
      // released picture is never read.
      last_y = obj_y(obj(pic));
      frame();
    }
    EXPECT_EQ(shot(), 0u);
    EXPECT_EQ(last_y, kGround - 136);
    std::vector<u32> strikes;
    for (const ShotStrike& k : shot_strikes().calls) strikes.push_back(k.strike);
    ASSERT_GE(strikes.size(), 17u);
    // The first sixteen tests are the forming shot, eight with 0x12 and eight with 0x13. The
    // seventeenth must already be the flight's 0x14, so a forming step too long or too short fails
    // here.
    const std::vector<u32> forming(strikes.begin(), strikes.begin() + 16);
    EXPECT_EQ(forming, std::vector<u32>({0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x13, 0x13,
                                         0x13, 0x13, 0x13, 0x13, 0x13, 0x13}));
    EXPECT_EQ(strikes[16], 0x14u);
    frames(60);
    if (floating) {
      EXPECT_EQ(fd(0).paction, kFloatAction);
      EXPECT_GT(kGround - obj_y(od(0)), 100);
    } else {
      EXPECT_EQ(obj_y(od(0)), kGround) << "down on her feet";
    }
  }
}

// ---- Skarn's blade ----

TEST_F(Shots, TheBladePassesBossesDiesWithItsThrowerAndHoldsOnAReelingVictim) {
  // Each case opens the range to 1000, so whatever keeps the blade from striking is the blade's
  // own rule and not the distance.
  struct Case {
    const char* what;
    i16 his_ch;
    bool taken_over;
    u32 reeling;  // ticks he stays in his reaction after the hit
  } const cases[] = {{"a boss", 24, false, 0},
                     {"thrower taken over", 5, true, 0},
                     {"held 5", 5, false, 5},
                     {"held 0", 5, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    od(1).ochar = c.his_ch;
    run_at(1, a_wait_forever);
    throw_shot(28, 10, 150);
    ASSERT_LT(until_shot(), 80u);
    const u32 q = shot(), pic = shot_picture();
    EXPECT_EQ(proc(q).procid, static_cast<i16>(kBladeId));
    frame();
    EXPECT_EQ(obj_y(obj(pic)), ground_y.get());
    EXPECT_TRUE(obj(pic).oflags & kFlipX) << "it runs back towards him";
    if (c.taken_over) fd(0).pflags |= kFlagTakenOver;
    fd(1).paction = c.reeling ? 0x503 : 0x303;  // reeling from a hit, or standing
    shot_strikes().range = 1000;
    frame();
    if (c.taken_over) {
      EXPECT_EQ(shot(), 0u);
      continue;
    }
    if (c.his_ch == 24) {
      // An empty log shows that the boss is passed over before any test is made; a test that
      // merely missed would have been logged.
      EXPECT_TRUE(shot_strikes().calls.empty());
      EXPECT_EQ(obj(pic).oxvel, -0x80000);
      continue;
    }
    EXPECT_EQ(proc(q).procid, static_cast<i16>(kBladeHitId));
    for (u32 k = 0; k < c.reeling; ++k) {
      EXPECT_EQ(obj(pic).oxvel, 0) << k;
      frame();
    }
    // Leaving the reaction word 0x503 lets the blade go. One frame later it runs at 16 px a tick,
    // twice its speed before the hit. With reeling 0 the loop is skipped and the same frame checks
    // this directly.
    fd(1).paction = 0x303;
    frame();
    EXPECT_EQ(obj(pic).oxvel, -0x100000);
  }
}

// ---- Ashtel ----

TEST_F(Shots, AshtelThrowsFastInPaletteEightAgainstAFighterTakenOver) {
  // Indexed by taken: at[0] is the normal throw and at[1] the one against a fighter taken over,
  // both in frames until the shot appears.
  u32 at[2] = {};
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken);
    fresh();
    if (taken) fd(1).pflags |= kFlagTakenOver;
    throw_shot(4, 3, 300);
    at[taken] = until_shot();
    ASSERT_LT(at[taken], 80u);
    frame();
    EXPECT_EQ(+fighter(shot()).pweapon, taken ? 1u : 0u);
    EXPECT_EQ(obj(shot_picture()).opal == 8, taken);
  }
  EXPECT_LT(at[1], at[0]);
}

// ---- the ice ----

TEST_F(Shots, TheIceFallsOnBeyondOrBeforeHimByHisSideAndStopsAtItsLine) {
  // The sign of dx follows his side. Row 6 lands beyond him, at +96 when he stands to the right
  // and -96 to the left; row 7 lands before him, so its signs are the other way round.
  struct Case {
    u32 row;
    i32 gap, dx;  // he stands gap px to the right (left when negative); the ice lands dx from him
  } const cases[] = {{5, 150, 0},    {5, -150, 0},  {6, 150, 96},
                     {6, -150, -96}, {7, 150, -96}, {7, -150, 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " gap " + std::to_string(c.gap));
    fresh();
    throw_shot(c.row, 4, c.gap);
    ASSERT_LT(until_shot(), 80u);
    const u32 pic = shot_picture();
    frame();
    EXPECT_EQ(obj_x(obj(pic)), obj_x(od(1)) + c.dx);
    // A test on every tick of the fall until it lies on its line.
    size_t tests = shot_strikes().calls.size();
    // The first loop waits out the hang before the drop. In the second each frame must add exactly
    // one test, including the frame in which the ice comes to rest.
    u32 n = 0;
    while (obj(pic).oyvel == 0 && n++ < 20) frame();
    while (obj(pic).oyvel != 0 && n++ < 200) {
      frame();
      EXPECT_EQ(shot_strikes().calls.size(), ++tests);
    }
    EXPECT_EQ(obj_y(obj(pic)), ground_y.get() - 192);
  }
}

TEST_F(Shots, TheIceShattersOnAHitAndFallsOnSlowly) {
  shot_strikes().range = 1000;
  throw_shot(5, 4, 150);
  ASSERT_LT(until_shot(), 80u);
  const u32 pic = shot_picture();
  u32 n = 0;
  while (shot_strikes().calls.empty() && n++ < 40) frame();
  ASSERT_FALSE(shot_strikes().calls.empty());
  EXPECT_EQ(obj(pic).oyvel, 0x40000);
  // The range is still 1000, so any further test would connect; an unchanged count over three
  // frames shows that none is made. The fall has slowed from 11 px a tick to 4.
  const size_t tests = shot_strikes().calls.size();
  frames(3);
  EXPECT_EQ(shot_strikes().calls.size(), tests) << "one hit only";
}

// ---- the turn-back lock ----

TEST_F(Shots, TheLockIsFreedWhenTheThrowIsBrokenOrNoShotIsMade) {
  struct Case {
    u32 row;
    i16 ch;
    bool full_pool;
  } const cases[] = {{1, 1, false}, {5, 4, false}, {1, 1, true}, {5, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + (c.full_pool ? " full pool" : " broken"));
    fresh();
    throw_shot(c.row, c.ch, 300);
    frame();
    // Without this check a lock that was never raised would pass the final test for 0.
    ASSERT_EQ(demorph_allowed.get(), 1u);
    if (c.full_pool) {
      // Takes every free process, each asleep for good, so the throw finds none left when it comes
      // to make its shot.
      while (free_list.get()) {
        rA13 = active.addr();
        rA1 = 0x7777;
        rA7 = a_wait_forever;
        getprc();
      }
    } else {
      run_at(0, a_wait_forever);  // struck down mid-throw
    }
    frames(120);
    EXPECT_EQ(shot(), 0u);
    EXPECT_EQ(demorph_allowed.get(), 0u);
  }
}

}  // namespace shots_test
}  // namespace vz
