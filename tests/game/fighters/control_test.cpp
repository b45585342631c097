// The control process of a human's fighter, run in a duel with test animations (one labelled
// frame per step) and the push-apart process, the player's stick and buttons written straight
// into his switch word.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/fighters/turns.h"
#include "game/flow/game_flow.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "host/machine/fatal.h"
#include "host/machine/hash.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

// Where check_winner_status sent the process, by winner_status.
i16 ct_reached = 0;
VZ_ROUTINE(ct_winner_1) {
  VZ_BEGIN(ct_winner_1);
  ct_reached = 1;
  VZ_JUMP(a_wait_forever);
}
VZ_ROUTINE(ct_winner_2) {
  VZ_BEGIN(ct_winner_2);
  ct_reached = 2;
  VZ_JUMP(a_wait_forever);
}
VZ_ROUTINE(ct_winner_3) {
  VZ_BEGIN(ct_winner_3);
  ct_reached = 3;
  VZ_JUMP(a_wait_forever);
}
VZ_ROUTINE(ct_winner_4) {
  VZ_BEGIN(ct_winner_4);
  ct_reached = 4;
  VZ_JUMP(a_wait_forever);
}
VZ_ROUTINE(ct_check_winner) {
  VZ_BEGIN(ct_check_winner);
  check_winner_status();
  ct_reached = -1;  // came back
  VZ_JUMP(a_wait_forever);
}

std::map<u32, u32> ct_scripts;
std::map<u32, std::string> ct_labels;
constexpr i16 kCtBoss = 24;

class Control : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  // A new duel, the round started, the push-apart running and the test animations installed.
  void fresh() {
    reset_duel();
    ct_scripts.clear();
    ct_labels.clear();
    bank_ = std::make_unique<test::ArtBank>(false, 3);
    for (u32 n : {kAniStance, 1u, 2u, kAniDuckBlock, kAniBlock, kAniJumpUp, kAniFlipForward,
                  kAniFlipBackward, kAniRun})
      animation(n, 4);
    animation(kAniTurnAround, 2);
    animation(kAniDuck, 3);
    animation(kAniDuckTurnAround, 2);
    animation(30, 2);  // a fall
    test::TestAnitab table;
    for (const auto& [number, script] : ct_scripts) table.set(number, script);
    table.use_for_all();
    f_start.set(1);
    switch_word.set(~0u);
    switch2.set(~0u);
    rA1 = 9;
    rA7 = a_repell;
    getprc();
    for (u32 i = 0; i < 2; ++i) {
      player(i).button.set(bt_null.addr());
      player(i).turbo.set(kTurboFullBar);
    }
  }
  void animation(u32 number, u32 frames) {
    test::ScriptWriter w;
    for (u32 k = 1; k <= frames; ++k) {
      const u32 ref = bank_->numbered(static_cast<u32>(ct_labels.size()) + 1);
      ct_labels[ref] = std::to_string(number) + "." + std::to_string(k);
      w.word(ref);
    }
    w.word(0);
    ct_scripts[number] = w.start();
  }
  // Player 1 holds `bits` of his (active-low) switch word.
  static void hold(u32 bits) { switch_word.set(~bits); }
  static std::string shown() {
    const auto it = ct_labels.find(od(0).oshape);
    return it == ct_labels.end() ? "-" : it->second;
  }
  static std::string wake() { return code_name(proc(p(0)).pwake); }
  static bool at(const char* routine) { return wake().rfind(routine, 0) == 0; }
  std::unique_ptr<test::ArtBank> bank_;
};

// The stick is read from the player's switch word only: while the computer's handler keeps its
// return point in the switch cell, his fighter holds nothing, whatever the pads show.
TEST_F(Control, AFighterWhoseSwitchCellHoldsNoSwitchWordHoldsNothing) {
  struct Case {
    const char* what;
    u32 cell;
    u32 stick;
  } const cases[] = {
      {"his switch word", switch_word.addr(), 0xF},
      {"a handler's return point", a_joy_entry.address(), 0},
      {"none", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    hold(kStickUp | kStickDown | kStickLeft | kStickRight);
    fd(0).pswitch = c.cell;
    as(0);
    joystick_in_a0();
    EXPECT_EQ(rA0, c.stick);
    is_stick_up();
    EXPECT_EQ(rC, c.stick ? 1u : 0u);
  }
}

TEST_F(Control, DownHeldAtTheStanceDucksATallFighterAndPutsAShortOneStraightIntoTheDuckLoop) {
  struct Case {
    i16 offset;  // the frame's top above the object's y: height 96 or 97 world px
    const char* first;
  } const cases[] = {{82, "4.3"}, {83, "4.1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    fresh();
    od(0).oanioffy = c.offset;
    hold(kStickDown);
    run_at(0, a_joy_entry);
    frame();
    EXPECT_EQ(shown(), c.first) << wake();
    EXPECT_EQ(+fd(0).paction, 0x302);
    frames(8);
    EXPECT_TRUE(at("joy_getup_entry")) << wake();
    EXPECT_EQ(p1_button.get(), bt_duck.addr());
  }
}

TEST_F(Control, UpThenADiagonalWithinThreeTicksFlipsAndOnTheFourthJumps) {
  // The diagonal first seen on tick late + 1 of the jump (tick 1: up seen in the stance).
  for (u32 late = 0; late <= 4; ++late) {
    SCOPED_TRACE("diagonal on tick " + std::to_string(late + 1));
    fresh();
    hold(kStickUp);
    run_at(0, a_joy_up);
    for (u32 t = 0; t < late; ++t) frame();
    hold(kStickUp | kStickRight);
    frames(2);
    EXPECT_EQ(+fd(0).paction, late < 3 ? 0x308 : 0x30A);
    EXPECT_EQ(p1_button.get(), (late < 3 ? bt_flip : bt_jump).addr());
  }
}

TEST_F(Control, AFlipPlaysItsAnimationByFacingAndKeepsTheSpeedTheStickGave) {
  struct Case {
    bool face_left;
    u32 routine;
    i16 ch;
    const char* ani;
    i32 xvel, yvel;
  } const cases[] = {
      {false, a_joy_flip_right, 3, "26.", 0x40000, -0xA0000},
      {true, a_joy_flip_right, 3, "27.", 0x40000, -0xA0000},
      {false, a_joy_flip_left, 3, "27.", -0x40000, -0xA0000},
      {true, a_joy_flip_left, 3, "26.", -0x40000, -0xA0000},
      {false, a_joy_flip_right, kCtBoss, "26.", 0x40000, -0xA8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face_left ? "facing left, " : "facing right, ") +
                 code_name(c.routine));
    fresh();
    od(0).ochar = c.ch;
    if (c.face_left) od(0).oflags |= kFlipX;
    run_at(0, c.routine);
    frame();
    EXPECT_EQ(p1_xvel.get(), c.xvel);
    EXPECT_EQ(od(0).oyvel, c.yvel + 0x8000);  // one tick of gravity
    frame();
    EXPECT_EQ(shown().rfind(c.ani, 0), 0u) << shown();
    EXPECT_EQ(+fd(0).paction, 0x308);
    EXPECT_EQ(p1_button.get(), (c.ch == kCtBoss ? bt_null : bt_flip).addr());
  }
}

TEST_F(Control, AFallingFlipTakesNoAttackFromTwentyPixelsAboveTheGroundDown) {
  struct Case {
    i32 above;
    i32 yvel;
    bool buttons;
  } const cases[] = {
      {21, 0x10000, true}, {20, 0x10000, false}, {5, 0x10000, false}, {5, -0x10000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.above) + " px above, y velocity " + std::to_string(c.yvel));
    fresh();
    as(0);
    p1_button.set(bt_flip.addr());
    fd(0).ptickrtn = a_flip_tick;
    set_obj_y(od(0), kGround - c.above);
    od(0).oyvel = c.yvel;
    call(a_flip_tick);
    EXPECT_EQ(p1_button.get(), (c.buttons ? bt_flip : bt_null).addr());
    EXPECT_EQ(+fd(0).ptickrtn, c.buttons ? a_flip_tick.address() : 0u);
  }
}

TEST_F(Control, AFlipWithinSixtyFourTicksOfTheLastOneCountsAsAbuse) {
  struct Case {
    u16 now, last;  // tick now and at the previous flip (0: none)
    i16 abuse;
  } const cases[] = {{500, 0, 0}, {500, 436, 1}, {500, 435, 0}, {20, 65500, 1}, {20, 65491, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.now) + " after " + std::to_string(c.last));
    fresh();
    as(0);
    tick.set(static_cast<i16>(c.now));
    l_angle.set(0, c.last);
    angle_abuse_check();
    EXPECT_EQ(f_aabuse.get(), c.abuse);
    EXPECT_EQ(l_angle.get(0), c.now);
    EXPECT_EQ(l_angle.get(1), 0);
  }
}

TEST_F(Control, RunningDrawsOnTheMeterAndStopsByEachOfItsRules) {
  struct Case {
    const char* what;
    i16 meter;
    u32 then;   // the stick after the first tick of running
    u32 ticks;  // ticks run (x velocity recorded at 8.0)
  } const cases[] = {
      {"meter at 1", 1, kStickRight | kRunBit1, 1},
      {"the stick released", 40, 0, 1},
      {"run released: running on", 40, kStickRight, 10},
      {"left pressed against the run", 40, kStickRight | kStickLeft | kRunBit1, 1},
      {"held on", 40, kStickRight | kRunBit1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    p1_turbo.set(c.meter);
    hold(kStickRight | kRunBit1);
    run_at(0, a_joy_entry);
    frames(2);  // the stance sees right held and walks; the walk sees run held and runs
    ASSERT_EQ(p1_xvel.get(), 0x80000);
    hold(c.then);
    u32 ran = 0;
    for (u32 t = 0; t < 10 && (p1_xvel.get() == 0x80000 || (ran == 0)); ++t, ++ran) frame();
    EXPECT_EQ(ran, c.ticks);
    EXPECT_EQ(p1_dont_raise.get(), 40);
  }
}

TEST_F(Control, AnEmptyMeterRefusesTheRunAndKeepsWalking) {
  p1_turbo.set(0);
  hold(kStickRight | kRunBit1);
  run_at(0, a_joy_entry);
  frames(3);
  EXPECT_NE(p1_xvel.get(), 0x80000);
  EXPECT_GT(p1_xvel.get(), 0);
  EXPECT_EQ(+fd(0).pwalk_ani, 1);
  EXPECT_EQ(p1_dont_raise.get(), 40);
}

TEST_F(Control, ABossNeverRunsNeverDucksFromTheStanceAndGetsNoJumpButtons) {
  od(0).ochar = kCtBoss;
  as(0);
  hold(kStickRight | kRunBit1);
  is_run_pressed();
  EXPECT_EQ(rC, 0u);
  hold(kStickDown);
  run_at(0, a_joy_entry);
  frames(3);
  EXPECT_TRUE(at("joy_entry")) << wake();
  hold(kStickUp);
  frames(6);
  EXPECT_EQ(+fd(0).paction, 0x30A);
  EXPECT_EQ(p1_button.get(), bt_null.addr());
}

TEST_F(Control, EachLoopInstallsItsButtonTable) {
  struct Case {
    const char* what;
    u32 stick;
    u32 frames;
    const GameArray<u32, kSwitchCodes>* table;
    i16 action;
  } const cases[] = {
      {"stance", 0, 3, &bt_stance, 0x303},
      {"walk", kStickRight, 3, &bt_stance, 0},
      {"duck", kStickDown, 12, &bt_duck, 0x302},
      {"crouching block", kStickDown | kBlockBit1, 20, &bt_null, 0x701},
      {"standing block", kBlockBit1, 20, &bt_null, 0x700},
      {"jump", kStickUp, 6, &bt_jump, 0x30A},
      {"flip", kStickUp | kStickRight, 3, &bt_flip, 0x308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    hold(c.stick);
    run_at(0, a_joy_entry);
    frames(c.frames);
    EXPECT_EQ(p1_button.get(), c.table->addr());
    EXPECT_EQ(+fd(0).paction, c.action);
  }
}

TEST_F(Control, AWalkKeepsItsAnimationAndDirectionOutOfTheRoutineCells) {
  hold(kStickLeft);
  run_at(0, a_joy_entry);
  frames(3);
  EXPECT_EQ(+fd(0).pwalk_dir, kStickLeft);
  EXPECT_EQ(+fd(0).pwalk_ani, 2);  // facing right, left is backward
  EXPECT_EQ(+fd(0).ptickrtn, 0u);
  EXPECT_EQ(+fd(0).pshake_obj, 0u);
  hold(0);
  frames(2);
  EXPECT_EQ(p1_xvel.get(), 0);
  EXPECT_TRUE(at("joy_entry")) << wake();
}

TEST_F(Control, CheckWinnerStatusReachesTheRoundEndRoutinesAndRefusesAnUnknownStatus) {
  for (i16 w = 0; w <= 5; ++w) {
    SCOPED_TRACE(w);
    fresh();
    const u32 mine[4] = {a_ct_winner_1, a_ct_winner_2, a_ct_winner_3, a_ct_winner_4};
    for (u32 i = 0; i < 4; ++i) winner_status_jumps.set(i, mine[i]);
    winner_status.set(w);
    ct_reached = 0;
    run_at(0, a_ct_check_winner);
    if (w <= 4) {
      frame();
      EXPECT_EQ(ct_reached, w == 0 ? -1 : w);
    } else {
      EXPECT_EQ(test::fatal_message([] { frame(); }), "VZ LOCK - 2");
    }
  }
}

TEST_F(Control, TheCommonExitSendsAHumanToTheStanceAComputerToItsLoopAndAFighterInTheAirDown) {
  struct Case {
    const char* what;
    i16 flags;
    bool airborne;
    bool stance;
  } const cases[] = {
      {"human", kFlagHuman, false, true},
      {"computer", 0, false, false},
      {"staying down", kFlagHuman | kFlagStayDown, false, false},
      {"in the air", kFlagHuman, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    fd(0).pflags = c.flags;
    if (c.airborne) set_obj_y(od(0), kGround - 50);
    p1_xvel.set(0x20000);
    run_at(0, a_reaction_exit);
    frame();
    EXPECT_EQ(at("joy_entry"), c.stance) << wake();
    if (c.airborne) {
      EXPECT_LT(obj_y(od(0)), kGround);  // still falling, not stood in the air
    } else {
      EXPECT_EQ(p1_xvel.get(), 0);
    }
  }
}

// The switcheroo entry (nothing in the game enters it): the fighter becomes another of
// characters 0 to 20, in his object and his player's character, shown visible in his stance on
// his ground, and goes on in the stance loop.
TEST_F(Control, TheSwitcherooGivesTheFighterAnotherOfTheFirstTwentyOneAndGoesOn) {
  for (const i16 was : {0, 7, 20})
    for (const u32 seed : {0u, 1u, 0xDEADBEEFu}) {
      SCOPED_TRACE(::testing::Message() << "fighter " << was << ", seed " << seed);
      fresh();
      SetRand(seed);
      SetRand2(seed);  // 0 and 0: every draw the same
      od(0).ochar = was;
      p1_char.set(was);
      od(0).oflags2 |= kInviso;
      run_at(0, a_switcheroo_wake);
      frame();
      const i16 now = od(0).ochar;
      EXPECT_GE(now, 0);
      EXPECT_LE(now, 20);
      EXPECT_NE(now, was);
      EXPECT_EQ(p1_char.get(), now);
      EXPECT_EQ(od(0).oflags2 & kInviso, 0u);
      EXPECT_EQ(shown(), "0.1");
      EXPECT_EQ(fd(0).pground, obj_y(od(0)));
      EXPECT_TRUE(at("joy_")) << wake();
    }
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// Player 1's stick, frame by frame: walk, run, jump, flip over the computer and turn, duck,
// crouch-block, stand and block.
const struct {
  u32 bits, frames;
} kCtSession[] = {
    {kStickRight, 20},
    {kStickRight | kRunBit1, 12},
    {0, 6},
    {kStickUp, 40},
    {0, 6},
    {kStickUp | kStickRight, 50},
    {0, 20},
    {kStickDown, 20},
    {kStickDown | kBlockBit1, 20},
    {0, 20},
    {kBlockBit1, 24},
    {0, 20},
};

class ControlSession : public Control {
 protected:
  std::vector<u64> session() {
    fresh();
    run_at(0, a_joy_entry);
    std::vector<u64> hashes;
    for (const auto& step : kCtSession) {
      hold(step.bits);
      for (u32 f = 0; f < step.frames; ++f) {
        frame();
        hashes.push_back(game_memory_hash());
      }
    }
    return hashes;
  }
};

TEST_F(ControlSession, AScriptedSessionGivesTheSameHashesEveryTimeWhateverRanBefore) {
  const std::vector<u64> first = session();
  EXPECT_EQ(session(), first);
  // Other routines first: the human's session from the stance loop of a duel already fought.
  run_at(1, a_joy_entry);
  frames(30);
  EXPECT_EQ(session(), first);
  // The session moved him: it is not a standing fighter's hashes over and over.
  EXPECT_NE(first.front(), first.back());
}

}  // namespace
}  // namespace vz
