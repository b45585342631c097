// The row scan, the gates by action type, the hand-over, the hold launcher, the conditions at
// their boundaries and mercy, on two fighters' processes and a switch process set up by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/move_content.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"
#include "tests/game/specials/two_fighters.h"

namespace vz {
namespace {

using test::kP1Hp;

// Answers 0 after a mere EXPECT failure, so the caller goes on; a row built with a condition of 0
// then counts as a row without one and passes.
u32 named(const char* name) {
  const u32 a = code_address_named(name);
  EXPECT_NE(a, 0u) << name;
  return a;
}

// Runs single routines on the two fighters: scan() sends hand-made rows through the row scan as
// the switch process, ask() calls one condition as the fighter.
class Moves : public test::TwoFighters {
 public:
  void SetUp() override {
    TwoFighters::SetUp();
    // Pressed buttons read as 0 bits, so this is High Punch alone held, the mask that list() gives
    // its rows.
    switch_word.set(~kP1Hp);
    // Every stamp below is written as 1000 minus an age, and a stamp of 0 stands for never set.
    tick.set(1000);
  }
  // The match decided, the loser grounded and dizzy.
  void finish_state() {
    winner_status.set(3);
    proc(his_control).pwake = dizzy_wake.address();
  }
  // A list of rows in game memory: {type, condition, action}, all of window 0 and mask HP.
  struct RowSpec {
    u16 type;
    u32 condition, action;
  };
  u32 list(const std::vector<RowSpec>& rows) {
    // The 4 bytes past the last row are left unwritten and mark the end of the list.
    const u32 at = mem.reserve("move list", kRowSize * static_cast<u32>(rows.size()) + 4);
    for (u32 i = 0; i < rows.size(); ++i) {
      const u32 r = at + kRowSize * i;
      wr32(r + kRowP1Mask, kP1Hp);
      wr32(r + kRowP2Mask, kP1Hp << 8);
      wr16(r + kRowType, rows[i].type);
      wr32(r + kRowCondition, rows[i].condition);
      wr32(r + kRowAction, rows[i].action);
    }
    return at;
  }
  // Scans `rows` in the switch process; answers where the fighter's process was sent ("" when
  // it was not).
  std::string scan(const std::vector<RowSpec>& rows) {
    const u32 first = list(rows);
    new_switch_process();
    // A marker wake address: if it is still there after the scan, no row handed over. A row whose
    // action was a_sucide itself could therefore not be told from a refusal.
    proc(control).pwake = a_sucide.address();
    rA8 = me;
    // The scan runs in the switch process while rA8 names the fighter's object; the hand-over has
    // to reach from one process into the other.
    rA13 = switch_process;
    rA14 = first;
    (void)run_code(a_scan_move_rows);
    const u32 wake = proc(control).pwake;
    return wake == a_sucide.address() ? "" : code_name(wake);
  }
  // Asks condition `name` as the fighter.
  bool ask(const char* name) {
    rA8 = me;
    // Unlike in scan(), the condition sees the fighter's own process in both registers. Its answer
    // comes back in the carry flag.
    rA13 = rA5 = control;
    call(named(name));
    return rC == 1;
  }
};

TEST_F(Moves, TheFirstPassingRowWinsAndHandsOverWithReactionExitOnTheEmptiedStack) {
  // No mercy has been given in this state, so the first condition serves as one that fails.
  const u32 no = a_q_mercy_given, yes = a_q_yes;
  EXPECT_EQ(scan({{0, no, a_do_axe_up}, {0, yes, named("do_zap_0")}, {0, yes, named("do_zap_1")}}),
            "do_zap_0");
  // The move's own return leads to the reaction exit, since that is the word left on top of its
  // stack.
  EXPECT_EQ(stack_word(control, 0), a_reaction_exit.address());
  // The stack grows down from the end of the process block, so one 4-byte word puts the pointer at
  // kProcSize - 4; anything the fighter had stacked before is dropped.
  EXPECT_EQ(proc(control).pa12, control + kProcSize - 4) << "one word on the stack";
  EXPECT_EQ(scan({{0, 0, named("do_zap_2")}}), "do_zap_2") << "no condition";
  EXPECT_EQ(scan({{0, no, named("do_zap_2")}}), "") << "the list runs out";
}

TEST_F(Moves, APassingRowWhoseGateFailsEndsTheScan) {
  // Type 2 needs the finish, which is not on here. The second row would pass by itself, so the
  // empty answer shows that the scan stops at the first row whose condition holds, whatever its
  // gate says.
  EXPECT_EQ(scan({{2, a_q_yes, named("do_zap_3")}, {0, a_q_yes, named("do_zap_0")}}), "");
}

TEST_F(Moves, AnActionTypeAboveSevenInARowIsALockUp) {
  EXPECT_THROW(scan({{8, a_q_yes, named("do_zap_0")}}), FatalStop);
}

TEST_F(Moves, GatesByTypeInEachState) {
  struct Case {
    const char* state;
    // Takes the fixture as an argument because a lambda without captures is what converts to a
    // plain function pointer.
    void (*set)(Moves&);
    const char* passing;  // the types that hand over, as digits
  } const cases[] = {
      {"fighting", [](Moves&) {}, "01"},
      {"fighting, in the air", [](Moves& t) { obj(t.me).oyvel = 0x10000; }, "1"},
      {"finishing", [](Moves& t) { t.finish_state(); }, "01234567"},
      {"finishing, far", [](Moves& t) { t.finish_state(), t.place_him(81); }, "0123467"},
      {"finishing, blood off", [](Moves& t) { t.finish_state(), f_no_blood.set(1); }, "01367"},
      {"finishing, violence off", [](Moves& t) { t.finish_state(), f_no_violence.set(1); },
       "01367"},
      {"finishing, loser not dizzy",
       [](Moves& t) { t.finish_state(), proc(t.his_control).pwake = a_sucide.address(); }, "01"},
      {"finishing, loser in the air",
       [](Moves& t) { t.finish_state(), obj(t.him).oyvel = 0x10000; }, "01"},
      {"finishing, a finish under way", [](Moves& t) { t.finish_state(), f_death.set(1); }, "01"},
      {"a special under way", [](Moves& t) { fighter(t.control).pflags = kFlagSpecial; }, ""},
      {"taken over", [](Moves& t) { fighter(t.control).pflags = kFlagTakenOver; }, ""},
      {"no energy", [](Moves&) { p1_bar.set(0); }, ""},
  };
  for (const Case& c : cases) {
    std::string passed;
    for (u16 type = 0; type < kGateTypes; ++type) {
      // A scan that hands over changes the fighter's process, so each type gets a new state.
      // TearDown comes first to pair with the SetUp already run by the test framework or the
      // previous pass.
      TearDown();
      SetUp();
      c.set(*this);
      // The row has no condition, so the gate alone decides. With the loser at 81 pixels only type
      // 5 drops out, giving "0123467"; with blood off types 2, 4 and 5 do, giving "01367".
      if (!scan({{type, 0, named("do_zap_0")}}).empty()) passed += static_cast<char>('0' + type);
    }
    EXPECT_EQ(passed, c.passing) << c.state;
  }
}

TEST_F(Moves, LaunchAfterHoldCountsANeverSetStampAs1920Ticks) {
  rA8 = me;
  // The launcher takes the action type in rA6 and the action in rA7; type 1 is the gate that also
  // passes in the air.
  rA6 = 1;
  rA7 = named("do_zap_0");
  EXPECT_EQ(launch_after_hold(l_lk, 80, Flow::plain_return()).target(),
            a_gate_any_height.address());
  // The hold must be longer than the limit: a stamp of 920 is 80 ticks old and launches nothing,
  // 919 is 81 old and does.
  l_lk.set(0, 1000 - 80);
  EXPECT_TRUE(launch_after_hold(l_lk, 80, Flow::plain_return()).is_plain_return());
  l_lk.set(0, 1000 - 81);
  EXPECT_EQ(launch_after_hold(l_lk, 80, Flow::plain_return()).target(),
            a_gate_any_height.address());
  // An out-of-range type falls back to the standing gate here, whereas in a scanned row it is a
  // fatal stop.
  rA6 = 9;  // clamped to type 0
  EXPECT_EQ(launch_after_hold(l_lk, 80, Flow::plain_return()).target(), a_gate_standing.address());
}

TEST_F(Moves, CoolDownsPassAtNAndFailAtNMinusOne) {
  struct Case {
    const char* condition;
    const GameArray<i16, 2>* stamp;
    u16 ticks;
  } const cases[] = {
      {"q_zap_64", &l_zap, 64},
      {"q_hp_64", &l_hp, 64},
      {"q_flash_128", &l_flash, 128},
      {"q_swat_gun_80", &l_swat_gun, 80},
      {"q_morvzap2_128", &l_morvzap2, 128},
      {"q_zap_56", &l_zap, 56},
      {"q_block_32", &l_block_fk, 32},
      {"q_yes_block_8", &l_block_fk, 8},
      {"q_decoy_80", &l_decoy, 80},
      {"q_spin_96", &l_spin, 96},
  };
  for (const Case& c : cases) {
    c.stamp->set(0, 0);
    EXPECT_TRUE(ask(c.condition)) << c.condition << " never stamped";
    // The limit itself passes, unlike the launcher's: for 64 ticks a stamp of 936 passes and 937,
    // 63 ticks old, fails.
    c.stamp->set(0, static_cast<i16>(1000 - c.ticks));
    EXPECT_TRUE(ask(c.condition)) << c.condition << " at " << c.ticks;
    c.stamp->set(0, static_cast<i16>(1000 - c.ticks + 1));
    EXPECT_FALSE(ask(c.condition)) << c.condition << " at " << c.ticks - 1;
    // The cases share one state, and some share a stamp, so the recent one must not reach the next
    // condition.
    c.stamp->set(0, 0);
  }
}

TEST_F(Moves, HitsAndActionsOfTheOpponent) {
  fighter(his_control).phitcnt = 2;
  EXPECT_TRUE(ask("q_hits_3_not_boss"));
  fighter(his_control).phitcnt = 3;
  EXPECT_FALSE(ask("q_hits_3_not_boss"));
  // With no hits counted, the refusal of q_hits_1_not_60c below can come only from the action, and
  // 0x60D shows that the neighbouring action is let through.
  fighter(his_control).phitcnt = 0;
  EXPECT_TRUE(ask("q_not_action_60c"));
  fighter(his_control).paction = 0x60C;
  EXPECT_FALSE(ask("q_not_action_60c"));
  EXPECT_FALSE(ask("q_hits_1_not_60c"));
  fighter(his_control).paction = 0x60D;
  EXPECT_TRUE(ask("q_hits_1_not_60c"));
}

TEST_F(Moves, DistanceWindowsIncludeBothEnds) {
  finish_state();
  struct Case {
    const char* condition;
    i32 lo, hi;
  } const cases[] = {
      {"q_grimtide", 32, 80}, {"q_finish_96_144", 96, 144}, {"q_finish_256_336", 256, 336}};
  for (const Case& c : cases) {
    // For the window 96 to 144 this asks at 95, 96, 144 and 145, and only the middle two pass.
    for (auto [d, pass] :
         {std::pair{c.lo - 1, false}, {c.lo, true}, {c.hi, true}, {c.hi + 1, false}}) {
      place_him(d);
      EXPECT_EQ(ask(c.condition), pass) << c.condition << " at " << d;
    }
  }
  // 100 lies inside 88 to 120, so the distance cannot be what refuses; mercy and then the finish
  // are each the one thing lacking.
  place_him(100);
  EXPECT_FALSE(ask("q_feralux_88_120")) << "no mercy yet";
  f_mercy.set(1);
  EXPECT_TRUE(ask("q_feralux_88_120"));
  winner_status.set(0);
  EXPECT_FALSE(ask("q_feralux_88_120")) << "not the finish";
}

// The low punch's cool-down, the fighter out of his corner (more than 144 pixels of room behind
// him), then the Grimtide window.
TEST_F(Moves, TheUncorneredLowPunchFinishAsksItsCoolDownHisRoomAndTheWindow) {
  struct Case {
    const char* what;
    i16 since_lp;
    i32 room;  // behind me: my x minus the left limit
    bool finishing;
    bool pass;
  } const cases[] = {
      {"all met", 64, 145, true, true},
      {"63 ticks since the low punch", 63, 145, true, false},
      {"cornered", 64, 144, true, false},
      {"not the finish", 64, 145, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.finishing) finish_state();
    // Inside the 32 to 80 window, which leaves the other three demands to decide.
    place_him(50);
    // The limit is moved instead of the fighter, so his distance from the loser stays 50 while the
    // room behind him changes.
    left_edge.set(static_cast<i16>(kMyX - c.room));
    right_edge.set(1000);
    l_lp.set(0, static_cast<i16>(1000 - c.since_lp));  // the low punch's stamp
    EXPECT_EQ(ask("q_lp_64_uncornered_grimtide"), c.pass);
  }
}

TEST_F(Moves, ThePitFinishOnItsArenasOnly) {
  finish_state();
  place_him(60);
  // Compares both ways: a listed arena that refuses fails the test, and so does an unlisted one
  // that passes.
  for (i16 arena = 0; arena < 44; ++arena) {
    curback.set(arena);
    bool listed = false;
    for (i16 a : kPitArenas) listed = listed || a == arena;
    EXPECT_EQ(ask("q_pit"), listed) << arena;
  }
  // The two refusals below tell something only while arena 7 is in kPitArenas; otherwise the arena
  // would refuse by itself.
  curback.set(7);
  f_no_blood.set(1);
  EXPECT_FALSE(ask("q_pit"));
  // Blood goes back on so that the loser's facing is the only thing left to refuse.
  f_no_blood.set(0);
  obj(him).oflags &= static_cast<u16>(~kFlipX);  // his back to me
  EXPECT_FALSE(ask("q_pit"));
}

TEST(MoveNames, EveryNameTheContentMayGiveIsARoutineOfTheGame) {
  namespace mc = content::moves;
  u32 names = 0;
  auto check = [&](const std::string& name) {
    EXPECT_NE(code_address_named(name), 0u) << name;
    ++names;
  };
  for (std::string_view n : mc::kConditions) check(std::string(n));
  for (std::string_view n : mc::kActions) check(std::string(n));
  // Each dispatcher has up to two row numbers without a stub, which are skipped.
  for (int d = 0; d < 3; ++d)
    for (int row = 0; row < mc::kDispatchers[d].rows; ++row)
      if (row != mc::kDispatchers[d].unused[0] && row != mc::kDispatchers[d].unused[1])
        check(mc::stub_name(d, row));
  for (int t = 0; t < mc::kCharacters; ++t)
    if (mc::has_morph_stub(t)) check(mc::morph_name(t));
  // Guards against loops that check too little: 147 dispatcher stubs and 35 morph names are
  // expected, so a change to either table in the content has to change these numbers too.
  EXPECT_EQ(names, std::size(mc::kConditions) + std::size(mc::kActions) + 147u + 35u);
}

// Sets up a mercy request that is just granted, with distance and run hold at their lowest passing
// values, so that each case can spoil a single test.
class Mercy : public Moves {
 public:
  void SetUp() override {
    Moves::SetUp();
    finish_state();
    master = start(5, a_sucide);
    // The request looks for the round master at this wait; the process is started on another
    // routine and then put there by hand.
    proc(master).pwake = grimtide_wait_wake.address();
    place_him(160);
    p1_matchw.set(1);
    p2_matchw.set(1);
    // A stamp of 952 is 48 ticks old, the shortest hold that passes.
    l_run.set(0, 1000 - 48);
  }
  // Kept so that a case can take the round master off his wait; each SetUp starts a new one.
  u32 master = 0;
};

TEST_F(Mercy, RefusedWhenAnyOfItsTestsFails) {
  struct Case {
    const char* what;
    void (*set)(Mercy&);
  } const cases[] = {
      {"granted", [](Mercy&) {}},
      {"the round master not waiting", [](Mercy& t) { proc(t.master).pwake = a_sucide.address(); }},
      {"a mercy already", [](Mercy&) { f_mercy.set(1); }},
      {"mercy switched off", [](Mercy&) { f_nomercy.set(1); }},
      {"too close", [](Mercy& t) { t.place_him(159); }},
      {"not the deciding round", [](Mercy&) { p2_matchw.set(0); }},
      {"run held too short", [](Mercy&) { l_run.set(0, 1000 - 47); }},
      {"not the finish", [](Mercy&) { winner_status.set(1); }},
  };
  for (const Case& c : cases) {
    // Flags such as f_mercy and f_nomercy would otherwise carry over and refuse the later cases
    // for the wrong reason.
    TearDown();
    SetUp();
    c.set(*this);
    // The label decides the expected answer: only the case called "granted" must pass, so renaming
    // it turns its check round.
    EXPECT_EQ(ask("q_mercy_req"), std::string(c.what) == "granted") << c.what;
  }
}

}  // namespace
}  // namespace vz
