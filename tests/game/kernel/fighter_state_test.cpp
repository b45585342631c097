// The fighter-state library: predicates in both forms, damage and the aggressor bar, ending a
// move, blocking, his context under jumps, take-overs and the small values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/switches.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

using test::DuelTest;

class FighterState : public DuelTest {};

// ---- predicates ----

struct PredicateCase {
  const char* name;
  // Both forms are asked about player 2: mine runs with him as the current fighter, his with
  // player 1 current and player 2 as the opponent. One setup and one answer therefore serve both.
  std::function<void()> setup;  // on player 2, the subject
  void (*mine)();
  void (*his)();
  u32 expect;
};

TEST_F(FighterState, PredicatesAnswerTheSameInTheirMeAndHimForms) {
  std::size_t sampled = 0;
  const PredicateCase cases[] = {
      {"standing", [] {}, am_i_airborn, is_he_airborn, 0},
      {"rising", [] { od(1).oyvel = -0x10000; }, am_i_airborn, is_he_airborn, 1},
      {"above his ground", [] { set_obj_y(od(1), kGround - 40); }, am_i_airborn, is_he_airborn, 1},
      {"below his ground", [] { set_obj_y(od(1), kGround + 3); }, am_i_airborn, is_he_airborn, 1},
      {"ground moved to him",
       [] {
         // His ground moves along with him, so being away from kGround does not by itself count as
         // airborne.
         set_obj_y(od(1), 150);
         fd(1).pground = 150;
       },
       am_i_airborn, is_he_airborn, 0},
      {"human", [] {}, am_i_joy, is_he_joy, 1},
      {"computer", [] { fd(1).pflags = 0; }, am_i_joy, is_he_joy, 0},
      {"facing left at him", [] {}, am_i_facing_him, is_he_facing_me, 1},
      {"turned away", [] { od(1).oflags = 0; }, am_i_facing_him, is_he_facing_me, 0},
      {"passed him, facing left", [] { set_obj_x(od(1), 50); }, am_i_facing_him, is_he_facing_me,
       0},
      {"passed him, facing right",
       [] {
         set_obj_x(od(1), 50);
         od(1).oflags = 0;
       },
       am_i_facing_him, is_he_facing_me, 1},
      {"same x counts as not right",
       [] {
         // At equal x the opponent counts as being on the left, so a fighter facing right is not
         // facing him.
         set_obj_x(od(1), kX[0]);
         od(1).oflags = 0;
       },
       am_i_facing_him, is_he_facing_me, 0},
      {"short: top at the ground", [] {}, am_i_short, is_he_short, 1},
      // 87 image pixels above the anchor are 102 pixels of height; 88 are 103, 89 are 104.
      {"short at 103", [] { od(1).oanioffy = 88; }, am_i_short, is_he_short, 1},
      {"tall at 104", [] { od(1).oanioffy = 89; }, am_i_short, is_he_short, 0},
      {"a short boss is not short", [] { od(1).ochar = 25; }, am_i_short, is_he_short, 0},
      // He is to the left, so the right limit (399) is behind: 199 away, then 96, then 104.
      {"far from the edge", [] {}, am_i_close_to_edge, is_he_close_to_edge, 0},
      {"edge behind, 96 away", [] { set_obj_x(od(1), 303); }, am_i_close_to_edge,
       is_he_close_to_edge, 1},
      {"edge behind, 104 away", [] { set_obj_x(od(1), 295); }, am_i_close_to_edge,
       is_he_close_to_edge, 0},
      // Passed him: the left limit (300 away) is behind, the right one (99) ahead.
      {"edge ahead does not count",
       [] {
         // Both fighters move, to 300 and 350, so the near limit on the right now lies beyond the
         // opponent and is not behind player 2.
         set_obj_x(od(1), 300);
         set_obj_x(od(0), 350);
       },
       am_i_close_to_edge, is_he_close_to_edge, 0},
  };
  for (const PredicateCase& c : cases) {
    if (!test::table_row_runs(sampled++)) continue;
    // Setups change positions, flags and characters, so each case starts from a fresh duel.
    reset_duel();
    c.setup();
    as(1);
    // 7 is neither answer, so a predicate that fails to write rC is caught.
    rC = 7;
    c.mine();
    EXPECT_EQ(rC, c.expect) << c.name << " (me form)";
    as(0);
    rC = 7;
    c.his();
    EXPECT_EQ(rC, c.expect) << c.name << " (him form)";
    // The him form may work with the opponent's registers but has to give mine back.
    EXPECT_EQ(rA8, o(0)) << c.name;
    EXPECT_EQ(rA13, p(0)) << c.name;
  }
}

TEST_F(FighterState, EdgeDistancesAndSmallAnswers) {
  // The world's limits are -20 on the left and 399 + 10 = 409 on the right. Player 1 at x 100 has
  // 120 and 309 to them, player 2 at x 200 has 220 and 209.
  left_edge.set(-20);
  right_edge.set(10);  // right limit of the world: 409
  as(0);
  get_my_dfe();
  EXPECT_EQ(rA5, 120u);
  EXPECT_EQ(rA6, 309u);
  // rA3 is left with the fighter's own x.
  EXPECT_EQ(rA3, 100u);
  get_his_dfe();
  EXPECT_EQ(rA0, o(1));
  EXPECT_EQ(rA5, 220u);
  EXPECT_EQ(rA6, 209u);
  // The answering forms: the same room, every register as it was.
  rA0 = 0xA0, rA3 = 0xA3, rA5 = 0xA5, rA6 = 0xA6;
  const EdgeRoom mine = my_edge_room(), his = his_edge_room();
  EXPECT_EQ(mine.left, 120u);
  EXPECT_EQ(mine.right, 309u);
  EXPECT_EQ(his.left, 220u);
  EXPECT_EQ(his.right, 209u);
  EXPECT_EQ(std::vector<u32>({rA0, rA3, rA5, rA6}), std::vector<u32>({0xA0, 0xA3, 0xA5, 0xA6}));
  // Strictly under: his smaller room is 209, so a limit of 209 answers false and 210 answers true.
  EXPECT_FALSE(his.either_under(209));
  EXPECT_TRUE(his.either_under(210));
  rA3 = 0xA3, rA4 = 0xA4, rC = 0xC;
  EXPECT_TRUE(he_is_right());
  EXPECT_EQ(x_distance(), 100u);
  EXPECT_EQ(std::vector<u32>({rA3, rA4, rC}), std::vector<u32>({0xA3, 0xA4, 0xC}));
  as(1);
  // The smaller of the 220 and 209 found above.
  closest_edge_a5();
  EXPECT_EQ(rA5, 209u);
  // edge_pick_a0 keeps the sign only while the right limit is further than the left one.
  as(0);
  rA0 = 5;
  // Player 1 has 309 on the right against 120 on the left and keeps 5. Player 2 has 209 against
  // 220, so his 5 turns into -5.
  edge_pick_a0();
  EXPECT_EQ(rA0, 5u);
  as(1);
  rA0 = 5;
  edge_pick_a0();
  EXPECT_EQ(rA0, static_cast<u32>(-5));
  as(0);
  am_i_close_to_edge();
  EXPECT_EQ(rA0, 0x40000u);
  is_he_joy();
  EXPECT_EQ(rA0, p(1));
  fd(1).paction = 0x610;
  get_his_action();
  EXPECT_EQ(rA1, 0x610u);
  EXPECT_EQ(rA0, p(1));
  EXPECT_EQ(rZ, 0u);
}

TEST_F(FighterState, HisActionWordAndItsCategory) {
  as(0);
  struct Case {
    i16 word;
    u32 category;
  };
  // The category is the high byte of the action word: 0x20C gives 2, and 0x0E, which has no high
  // byte, gives 0.
  for (const Case c : {Case{0x20C, 2}, Case{0x701, 7}, Case{0x0E, 0}, Case{0x503, 5}}) {
    fd(1).paction = c.word;
    rA0 = 0xA0, rA1 = 0xA1;
    EXPECT_EQ(his_action_word(), c.word);
    EXPECT_EQ(act_category(his_action_word()), c.category) << c.word;
    EXPECT_EQ(rA0, 0xA0u);
    EXPECT_EQ(rA1, 0xA1u);
  }
  // Without a linked opponent the answer is action 0, not a read through address 0.
  fd(0).popp_proc = 0;
  EXPECT_EQ(his_action_word(), 0);
}

// ---- damage and the aggressor bar ----

TEST_F(FighterState, DamageTakesTheBarAndCreditsTheAggressor) {
  struct Case {
    const char* name;
    // The attacker is the other player, 1 - victim. Both start with 166 life, so a plain hit of 20
    // leaves 146.
    u32 victim;  // player index of the victim
    i16 victim_char;
    bool
        through_him;  // damage_to_him from the attacker, else damage_to_me in the attacker's process
    bool aggr;
    // When set, a single hit fills the aggressor bar to 204, where otherwise half the damage is
    // added, 10 for a hit of 20.
    i16 one_hit;  // f_1hitagg
    i16 bars[2];  // aggressor bars before
    i16 expect_life[2];
    i16 expect_aggr[2];
  };
  // Two things keep the attacker's bar from growing: his own bar being full at 204 and the
  // opponent's bar being full. The gain is not cut off at 204, so 200 + 10 ends at 210.
  const Case cases[] = {
      {"p1 hits p2", 1, 5, true, true, 0, {0, 0}, {166, 146}, {10, 0}},
      {"p2 hits p1", 0, 3, true, true, 0, {0, 0}, {146, 166}, {0, 10}},
      {"no aggressor credit", 1, 3, true, false, 0, {0, 0}, {166, 146}, {0, 0}},
      // A boss takes three quarters of the damage (20 -> 15).
      {"hitting a boss earns nothing", 1, 24, true, true, 0, {0, 0}, {166, 151}, {0, 0}},
      {"one hit fills the bar", 1, 3, true, true, 1, {0, 0}, {166, 146}, {204, 0}},
      {"a full bar across blocks the gain", 1, 3, true, true, 1, {0, 204}, {166, 146}, {0, 204}},
      {"a full bar of his own stays", 1, 3, true, true, 0, {204, 0}, {166, 146}, {204, 0}},
      {"no clamp below full", 1, 3, true, true, 0, {200, 0}, {166, 146}, {210, 0}},
      {"damage_to_me in the attacker's process", 1, 3, false, true, 0, {0, 0}, {166, 146}, {10, 0}},
  };
  for (const Case& c : cases) {
    reset_duel();
    u32 attacker = 1 - c.victim;
    // Set after reset_duel(), since the victim's character decides both the reduced damage and
    // whether the hit earns credit.
    od(c.victim).ochar = c.victim_char;
    p1_aggressbar.set(c.bars[0]);
    p2_aggressbar.set(c.bars[1]);
    f_1hitagg.set(c.one_hit);
    // Both forms run in the attacker's process; the boss test asks about its opponent.
    as(attacker);
    if (c.through_him) {
      // damage_to_him takes the amount in rA0 and finds the victim itself. damage_to_me takes the
      // amount in rA10 and the victim's object in rA8, while rA13 stays with the attacker's
      // process.
      rA0 = 20;
      c.aggr ? damage_to_him() : damage_to_him_no_aggr();
      EXPECT_EQ(rA8, o(attacker)) << c.name;
    } else {
      rA8 = o(c.victim);
      rA10 = 20;
      damage_to_me();
    }
    EXPECT_EQ(p1_bar.get(), c.expect_life[0]) << c.name;
    EXPECT_EQ(p2_bar.get(), c.expect_life[1]) << c.name;
    EXPECT_EQ(p1_aggressbar.get(), c.expect_aggr[0]) << c.name;
    EXPECT_EQ(p2_aggressbar.get(), c.expect_aggr[1]) << c.name;
  }
}

TEST_F(FighterState, AggressorAnswerNeedsTheOptionAndAnExactlyFullBar) {
  struct Case {
    i16 option;
    i16 bar;
    u32 expect;
  };
  // The bar is compared for equality with 204, so 203 and 210 both answer no, and the option has
  // to be on as well.
  const Case cases[] = {{1, 204, 1}, {0, 204, 0}, {1, 203, 0}, {1, 210, 0}};
  for (const Case& c : cases) {
    f_aggressor.set(c.option);
    p2_aggressbar.set(c.bar);
    as(1);
    rA0 = 0x1234;
    am_i_aggressor();
    EXPECT_EQ(rC, c.expect) << c.option << " " << c.bar;
    EXPECT_EQ(rA0, 0x1234u);
  }
}

TEST_F(FighterState, StrengthAndMatchWinsOfEitherSide) {
  p1_bar.set(50);
  p2_bar.set(0);
  p2_matchw.set(2);
  as(0);
  get_my_strength();
  EXPECT_EQ(rA0, 50u);
  // The flags follow the value, so a caller can branch on rZ for an empty life bar without another
  // compare.
  EXPECT_EQ(rZ, 0u);
  get_his_strength();
  EXPECT_EQ(rA0, 0u);
  EXPECT_EQ(rZ, 1u);
  get_his_matchw();
  EXPECT_EQ(rA0, 2u);
  get_my_matchw();
  EXPECT_EQ(rA0, 0u);
}

// ---- back to normal ----

TEST_F(FighterState, BackToNormalStartsTheComboCounterForTwoHitsOrMore) {
  std::size_t sampled = 0;
  struct Case {
    u8 hits;
    i16 damage;
    i16 death;
    bool counter;
    u32 percent;
  };
  // The percentage is damage * 100 / 166, rounded down: 83 gives 50, 40 gives 24 and 1 gives 0. A
  // counter with 0 percent still starts, as the number of hits decides; of the two death values
  // tried, only kDeathRavagix holds it back.
  const Case cases[] = {
      {1, 83, 0, false, 0}, {2, 83, 0, true, 50}, {3, 166, 0, true, 100},
      {2, 1, 0, true, 0},   {5, 40, 0, true, 24}, {2, 83, kDeathRavagix, false, 0},
      {2, 83, 3, true, 50},
  };
  for (const Case& c : cases) {
    if (!test::table_row_runs(sampled++)) continue;
    reset_duel();
    f_death.set(c.death);
    fd(1).phitcnt = c.hits;
    fd(1).pcombodmg = c.damage;
    as(1);
    back_to_normal();
    // Stays 0 if no effect process was started.
    u32 fx = find_id(kFxId);
    EXPECT_EQ(fx != 0, c.counter) << int(c.hits) << " " << c.damage << " " << c.death;
    if (fx && c.counter) {
      EXPECT_EQ(proc(fx).pwake, a_fx_combo.address());
      EXPECT_EQ(proc(fx).pa11, c.hits);
      EXPECT_EQ(proc(fx).pa10, c.percent) << c.damage;
    }
    // The hits and the combo damage are cleared whether or not a counter started, so the next
    // combo begins at 0.
    EXPECT_EQ(fd(1).phitcnt, 0);
    EXPECT_EQ(fd(1).pcombodmg, 0);
  }
}

TEST_F(FighterState, BackToNormalClearsTheMoveState) {
  FighterData& f = fd(0);
  f.preactn = 3;
  f.pstrguard = 1;
  f.paction = 0x503;
  f.pstrike = 9;
  // Only the human and shape-shifter flags outlive the move; the other four set here are dropped.
  f.pflags = kFlagHuman | kFlag2 | kFlagTakenOver | kFlag8 | kFlagSpecial | kFlagShapeShifter;
  // Of these only kNoScroll stays. The block, edge, flip, collision and reduced-damage bits go,
  // and the shadow and bank bits are added.
  od(0).oflags2 = kNoCol | kNoFlip | kNoBlock | kNoEdge | kHalfDamage | kQuarterDamage | kNoScroll;
  // The vertical flip is undone, while the facing and the low bit pattern 2 are kept.
  od(0).oflags = kFlipX | kFlipY | 2;
  od(0).ochar = 12;
  as(0);
  rA0 = 0x55;
  back_to_normal();
  EXPECT_EQ(rA0, 0x55u);
  EXPECT_EQ(f.preactn, 0);
  EXPECT_EQ(f.pstrguard, 0);
  EXPECT_EQ(f.paction, 0);
  EXPECT_EQ(f.pstrike, 0);
  EXPECT_EQ(f.pflags, kFlagHuman | kFlagShapeShifter);
  EXPECT_EQ(od(0).oflags2, kNoScroll | kShadow | kBankBit);
  EXPECT_EQ(od(0).oflags, kFlipX | 2);
  // An invisible fighter gets no shadow.
  od(0).oflags2 = kInviso;
  // The second call starts from kInviso alone, with the move state already cleared by the first.
  back_to_normal();
  EXPECT_EQ(od(0).oflags2 & kShadow, 0u);
}

TEST_F(FighterState, BackToNormalPutsTwoBossesBehindTheirOpponent) {
  struct Case {
    i16 mine;
    i16 his;
    bool behind;
  };
  // Characters 30 and 32 go behind an opponent, and against each other it is 30 that goes behind.
  // In the other cases neither depth may change, so the marker values 5 and 6 remain.
  const Case cases[] = {
      {32, 3, true}, {32, 30, false}, {30, 3, true}, {30, 32, true}, {25, 3, false}};
  for (const Case& c : cases) {
    reset_duel();
    od(0).ochar = c.mine;
    od(1).ochar = c.his;
    od(0).ozval = 5;
    od(1).ozval = 6;
    as(0);
    back_to_normal();
    EXPECT_EQ(od(0).ozval, c.behind ? kFighterBack : 5) << c.mine << " " << c.his;
    EXPECT_EQ(od(1).ozval, c.behind ? kFighterFront : 6) << c.mine << " " << c.his;
  }
}

// ---- blocking ----

TEST_F(FighterState, IsHeBlocking) {
  std::size_t sampled = 0;
  struct Case {
    const char* name;
    bool human;
    i16 action;
    // 0x2000 is the block button and 0x0002 the one for crouching, so 0x2002 is a crouching block.
    u32 pad;  // player 2's held buttons, as switch2 bits (active high here)
    bool airborne;
    bool no_block;
    i16 sans_block;
    // In these cases 2 marks a low strike, which a human's standing block does not stop.
    u32 attr;  // rA5
    u32 yes;
    u32 crouch;
  };
  // A computer fighter is judged by his action word, 0x700 standing and 0x701 crouching, and his
  // pad is ignored even with 0x2000 held. A human is judged by his buttons, and must also be on
  // the ground and allowed to block.
  const Case cases[] = {
      {"computer standing block", false, 0x700, 0, false, false, 0, 0, 1, 0},
      {"computer crouching block, low strike", false, 0x701, 0, false, false, 0, 2, 1, 1},
      {"computer doing something else", false, 0x303, 0x2000, false, false, 0, 0, 0, 0},
      {"blocking switched off", false, 0x700, 0, false, false, 1, 0, 0, 0},
      {"human holding block", true, 0, 0x2000, false, false, 0, 0, 1, 0},
      {"human standing block, low strike", true, 0, 0x2000, false, false, 0, 2, 0, 0},
      {"human crouching block, low strike", true, 0, 0x2002, false, false, 0, 2, 1, 1},
      {"human not holding block", true, 0, 0x2, false, false, 0, 0, 0, 0},
      {"human in the air", true, 0, 0x2000, true, false, 0, 0, 0, 0},
      {"human who cannot block", true, 0, 0x2000, false, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    if (!test::table_row_runs(sampled++)) continue;
    reset_duel();
    fd(1).pflags = c.human ? kFlagHuman : 0;
    fd(1).paction = c.action;
    // The real switch word is active low, so the table's bits are inverted on the way in.
    switch2.set(~c.pad);
    if (c.airborne) od(1).oyvel = -0x40000;
    if (c.no_block) od(1).oflags2 |= kNoBlock;
    f_sans_block.set(c.sans_block);
    as(0);
    rA5 = c.attr;
    // 9 is neither crouch answer, so rB1 has to be written even when the answer is no.
    rB1 = 9;
    is_he_blocking();
    EXPECT_EQ(rC, c.yes) << c.name;
    EXPECT_EQ(rB1, c.crouch) << c.name;
    EXPECT_EQ(rA8, o(0)) << c.name;
    EXPECT_EQ(rA13, p(0)) << c.name;
  }
}

// ---- his context ----

std::vector<std::string> seen;

// The object and process registers are named separately, so a context switched only halfway would
// read as p1/p2 rather than matching either fighter.
std::string whose(u32 reg_obj, u32 reg_proc) {
  auto name = [](u32 v) {
    return v == p1_obj.get() || v == p1_proc.get()   ? std::string("p1")
           : v == p2_obj.get() || v == p2_proc.get() ? std::string("p2")
                                                     : std::string("?");
  };
  return name(reg_obj) + "/" + name(reg_proc);
}

// Declared ahead of its definition because fs_jumps_away needs its address first.
VZ_DECLARE(fs_landing);

VZ_ROUTINE(fs_note_context) {
  VZ_BEGIN(fs_note_context);
  seen.push_back("in " + whose(rA8, rA13));
  VZ_END;
}

VZ_ROUTINE(fs_jumps_away) {
  VZ_BEGIN(fs_jumps_away);
  seen.push_back("in " + whose(rA8, rA13));
  // Leaves without returning to calla_for_him, so the caller's "back" note is never made in this
  // case.
  jump(a_fs_landing);
}

VZ_ROUTINE(fs_landing) {
  VZ_BEGIN(fs_landing);
  seen.push_back("landed " + whose(rA8, rA13));
  VZ_END;
}

// Calls the routine named in rA9 for the opponent, then notes whose registers it has.
VZ_ROUTINE(fs_call_for_him) {
  VZ_BEGIN(fs_call_for_him);
  // calla_for_him wants the routine in rA0; the test hands it over in rA9.
  rA0 = rA9;
  calla_for_him();
  seen.push_back("back " + whose(rA8, rA13));
  VZ_END;
}

// A jump out of his context leaves my process running on, so it carries on with my registers.
TEST_F(FighterState, HisContextIsRestoredOnReturnAndAfterAJumpOutOfIt) {
  struct Case {
    u32 routine;
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {a_fs_note_context, {"in p2/p2", "back p1/p1"}},
      {a_fs_jumps_away, {"in p2/p2", "landed p1/p1"}},
  };
  for (const Case& c : cases) {
    reset_duel();
    seen.clear();
    as(0);
    // An empty stack of player 1's process, ready for the calls made inside the routine.
    rA12 = p(0) + kProcSize;
    rA9 = c.routine;
    (void)run_code(a_fs_call_for_him);
    EXPECT_EQ(seen, c.expect) << code_name(c.routine);
  }
}

TEST_F(FighterState, TakeoverRepointsHimAtTheGivenRoutine) {
  fd(1).paction = 0x201;
  fd(1).pflags = kFlagHuman | kFlagPalSwapped;
  od(1).oyvel = 0x30000;
  p2_xvel.set(0x20000);
  p2_button.set(bt_stance.addr());
  // Puts something on his stack, so the check on pa12 shows that the take-over empties it.
  push_return(p(1), 0x1234);
  as(0);
  rA7 = a_fs_landing;
  takeover_him_sr();
  EXPECT_EQ(f_norepell.get(), 64);
  // His process will wake in the new routine instead of the move he was in, with an empty stack
  // and a sleep count of 1.
  EXPECT_EQ(proc(p(1)).pwake, a_fs_landing.address());
  EXPECT_EQ(proc(p(1)).pa12, p(1) + kProcSize);
  EXPECT_EQ(proc(p(1)).ptime, 1);
  EXPECT_EQ(fd(1).paction, 0);
  // The take-over drops the palette-swap flag, keeps the human one and adds its own mark.
  EXPECT_EQ(fd(1).pflags, kFlagHuman | kFlagTakenOver);
  EXPECT_EQ(od(1).oyvel, 0);
  EXPECT_EQ(p2_xvel.get(), 0);
  EXPECT_EQ(p2_button.get(), bt_null.addr());
  // His object is handed to the caller in rA10, while rA8 and rA13 still name the fighter who took
  // him over.
  EXPECT_EQ(rA10, o(1));
  EXPECT_EQ(rA8, o(0));
  EXPECT_EQ(rA13, p(0));
}

TEST_F(FighterState, CountersOfBothFighters) {
  as(0);
  inc_his_p_hit();
  inc_his_p_hit();
  EXPECT_EQ(fd(1).phitcnt, 2);
  dec_his_p_hit();
  EXPECT_EQ(fd(1).phitcnt, 1);
  dec_my_p_hit();  // already 0: stays
  EXPECT_EQ(fd(0).phitcnt, 0);
  rA14 = 30;
  // The amount in rA14 goes to the opponent's total, so two calls with 30 give 60, and rA14
  // survives the first call.
  add_combo_damage();
  add_combo_damage();
  EXPECT_EQ(fd(1).pcombodmg, 60);
  fd(0).phitcnt = 4;
  rA0 = 0x77;
  zero_my_p_hit();
  EXPECT_EQ(fd(0).phitcnt, 0);
  EXPECT_EQ(rA0, 0x77u);
  // Linking: each process's opponent fields name the other player.
  fd(1).popp_obj = fd(1).popp_proc = 0;
  // Fills in the opponent's links from my side: player 1 is current, and player 2's fields are the
  // ones written.
  establish_his_enemy();
  // The unary plus makes a plain value, so EXPECT_EQ does not bind a reference to the field
  // itself.
  EXPECT_EQ(+fd(1).popp_obj, o(0));
  EXPECT_EQ(+fd(1).popp_proc, p(0));
}

TEST_F(FighterState, ClearingProcessData) {
  // Filled with a non-zero byte so that the edges of the cleared range show.
  for (u32 a = p(0) + 32; a < p(0) + kProcSize; ++a) wr8(a, 0xAB);
  rA13 = p(0);
  clear_pdata();
  // Clearing starts right after pwake, whose top byte is at offset 31 and must survive. The last
  // byte cleared is 147.
  EXPECT_EQ(rd8(p(0) + 31), proc(p(0)).pwake >> 24);
  EXPECT_EQ(rd8(p(0) + 147), 0);
  EXPECT_EQ(rd8(p(0) + 148), 0xAB);
  for (u32 a = p(1) + 32; a < p(1) + kProcSize; ++a) wr8(a, 0xCD);
  // clear_p_ram takes the process in rA0, not rA13, and stops earlier: byte 116 is cleared and 117
  // is kept.
  rA0 = p(1);
  clear_p_ram();
  EXPECT_EQ(rd8(p(1) + 32), 0);
  EXPECT_EQ(rd8(p(1) + 116), 0);
  EXPECT_EQ(rd8(p(1) + 117), 0xCD);
  rA12 = 0;
  // Works on the current process in rA13, which is still player 1's.
  reset_proc_stack();
  EXPECT_EQ(rA12, p(0) + kProcSize);
}

// ---- waiting loops ----

VZ_ROUTINE(fs_wait_start) {
  VZ_BEGIN(fs_wait_start);
  VZ_JSRP(a_wait_for_start);
  // Reached only when the waiting routine returns; the tick in the text shows in which frame that
  // was. The jump to a_wait_forever then keeps the process from logging twice.
  seen.push_back("started " + std::to_string(tick.get()));
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(fs_wait_landing) {
  VZ_BEGIN(fs_wait_landing);
  VZ_JSRP(a_wait_for_landing);
  seen.push_back("landed " + std::to_string(tick.get()));
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(fs_wait_dog) {
  VZ_BEGIN(fs_wait_dog);
  // The height above his ground, in pixels, at which the wait ends.
  rA10 = 10;
  VZ_JSRP(a_wait_for_his_dog);
  seen.push_back("close " + std::to_string(tick.get()));
  VZ_JUMP(a_wait_forever);
}

TEST_F(FighterState, WaitingLoopsEndWhenTheirConditionHolds) {
  seen.clear();
  run_at(0, a_fs_wait_start);
  // Five frames pass without a start, so the sixth, after f_start is set, is the one logged.
  frames(5);
  EXPECT_EQ(fd(0).paction, 0x303);
  EXPECT_TRUE(seen.empty());
  f_start.set(1);
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"started 6"});

  // He comes down from 30 pixels up; 10 off his ground is close enough.
  seen.clear();
  // Counting from 0 again makes the logged tick the number of frames since this wait began.
  tick.set(0);
  set_obj_y(od(1), kGround - 30);
  run_at(0, a_fs_wait_dog);
  frame();
  // At 11 pixels he is still too high. The limit is inclusive, so 10 ends the wait in the third
  // frame.
  set_obj_y(od(1), kGround - 11);
  frame();
  EXPECT_TRUE(seen.empty());
  set_obj_y(od(1), kGround - 10);
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"close 3"});

  seen.clear();
  tick.set(0);
  run_at(0, a_fs_wait_landing);
  frame();
  // This wait looks at his action too: 0x610 ends it in the second frame although his y has not
  // reached the ground.
  fd(1).paction = 0x610;  // still in the air, but landing
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"landed 2"});
}

// ---- small values ----

TEST_F(FighterState, TicksSinceAStamp) {
  struct Case {
    i16 tick_now;
    i16 stamp;
    u32 player;
    u32 expect;
  };
  // A stamp of 0 means never stamped and gives kNeverStamped, not the tick itself. The last case
  // goes from 32763 to -32763, which is 10 ticks in 16-bit arithmetic.
  const Case cases[] = {
      {100, 0, 0, kNeverStamped},
      {100, 40, 0, 60},
      {100, 40, 1, 60},
      {100, 100, 0, 0},
      // Across a wrap of the tick counter the count goes on.
      {-32768 + 5, 32767 - 4, 0, 10},
  };
  for (const Case& c : cases) {
    tick.set(c.tick_now);
    // Both entries are cleared first, so reading the other player's stamp would answer
    // kNeverStamped.
    l_hp.set(0, 0);
    l_hp.set(1, 0);
    l_hp.set(c.player, c.stamp);
    as(c.player);
    rA0 = l_hp.addr();
    get_tsl();
    EXPECT_EQ(rA1, c.expect) << c.tick_now << " " << c.stamp;
    // The answering form gives the same count and leaves the registers as they were.
    rA0 = 0xA0, rA1 = 0xA1;
    EXPECT_EQ(ticks_since_stamp(l_hp.addr()), c.expect) << c.tick_now << " " << c.stamp;
    EXPECT_EQ(rA0, 0xA0u);
    EXPECT_EQ(rA1, 0xA1u);
  }
  tick.set(77);
  as(1);
  rA0 = l_hp.addr();
  update_tsl();
  // The stamp goes into the current player's entry, with the table's start given in rA0.
  EXPECT_EQ(l_hp.get(1), 77);
}

TEST_F(FighterState, SmallValues) {
  as(0);
  // Player 1 gets the high half and player 2 the low half.
  rA0 = 0x00050007;
  p1p2_pick();
  EXPECT_EQ(rA0, 5u);
  as(1);
  rA0 = 0x00050007;
  p1p2_pick();
  EXPECT_EQ(rA0, 7u);

  struct Hyp {
    i32 a, b;
    u32 out, half;
  };
  // The result is the larger size plus half the smaller, rounded down: -10 and 4 give 10 + 2 = 12.
  // That half is also what rA7 is left with, so 7 and -7 leave 3.
  for (const Hyp& h : {Hyp{3, 4, 5, 1}, Hyp{-10, 4, 12, 2}, Hyp{7, -7, 10, 3}, Hyp{0, 0, 0, 0}}) {
    rA7 = static_cast<u32>(h.a);
    rA14 = static_cast<u32>(h.b);
    get_rough_hypotenuse();
    EXPECT_EQ(rA14, h.out) << h.a << " " << h.b;
    EXPECT_EQ(rA7, h.half) << h.a << " " << h.b;
    // The answering form takes its values as arguments and must not disturb the registers, hence
    // the markers.
    rA7 = 0x77, rA14 = 0x14;
    EXPECT_EQ(rough_hypotenuse(h.a, h.b), static_cast<i32>(h.out)) << h.a << " " << h.b;
    EXPECT_EQ(rA7, 0x77u);
    EXPECT_EQ(rA14, 0x14u);
  }

  rA0 = 3, rA1 = 9, rA2 = 9;
  double_compare();
  EXPECT_EQ(rZ, 1u);
  rA2 = 4;
  double_compare();
  EXPECT_EQ(rZ, 0u);

  for (int i = 0; i < 50; ++i) {
    // Four values starting from 10, so 10 to 13. The draw is random, hence the 50 rounds against
    // the bounds.
    rA0 = 4, rA1 = 10;
    randu_minimum();
    EXPECT_GE(rA0, 10u);
    EXPECT_LE(rA0, 13u);
  }

  // With 0x5 set, a test for 0x2 finds nothing and sets rZ. The test for 0x6 shares bit 0x4, and
  // one common bit is enough to clear rZ.
  rA0 = 0x5;
  set_gameflag();
  rA0 = 0x2;
  test_gameflag();
  EXPECT_EQ(rZ, 1u);
  rA0 = 0x6;
  test_gameflag();
  EXPECT_EQ(rZ, 0u);

  // The routine takes the address of the word in rA0 and must leave it there for the second call
  // to count on.
  rA0 = l_lp.addr();
  inc_a0_word();
  inc_a0_word();
  EXPECT_EQ(l_lp.get(0), 2);

  no_edge_limits();
  EXPECT_EQ(left_edge.get(), -1280);
  EXPECT_EQ(right_edge.get(), 1280);
}

TEST_F(FighterState, GameStateNeverLeavesAttractModeThisWay) {
  struct Case {
    i16 before;
    u32 asked;
    i16 after;
  };
  // From attract mode the request for 2 is ignored, while the other two states take the value
  // asked for.
  for (const Case& c :
       {Case{2, 7, 7}, Case{kStateAttract, 2, kStateAttract}, Case{6, 0x11, 0x11}}) {
    gstate.set(c.before);
    rA0 = c.asked;
    set_game_state();
    EXPECT_EQ(gstate.get(), c.after) << c.before;
  }
}

}  // namespace
}  // namespace vz
