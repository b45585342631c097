// The ordinary strikes' hit reactions and the uppercut's, run in player 2's process as the strike
// check restarts it (player 1 is the attacker, on his left): knock-back and friction, the corner
// trap, the repeat-hit escape, every recipe row, the uppercut's branches, and the reaction table's
// slots as the strikes and blocks select them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/effects/explode.h"
#include "game/fighters/falls.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/options.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace {

// Effect 0x0E's starts.
u32 hr_uppercut_fx = 0;
VZ_ROUTINE(hr_test_fx) {
  VZ_BEGIN(hr_test_fx);
  ++hr_uppercut_fx;
  VZ_SUCIDE;
}

class HitReactions : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    fresh_reactions();
  }
  void fresh_reactions() {
    fresh();
    animation(kAniCrouchHit, {2});
    animation(kAniHitHigh, {4, 1});
    animation(kAniHitLow, {1, 1});
    animation(kAniKnockdown, {2, 2});
    animation(kAniSwept, {2, 2});
    animation(kAniStagger, {2, 1});
    animation(kAniGetup, {3});
    animation(kAniGetup2, {2});
    animation(kAniStunned, {20});
    hr_uppercut_fx = 0;
    fx_table.set(kFxUppercut, a_hr_test_fx);
    fake_host.calls.clear();
    // The game process an arena change spares.
    rA13 = active.addr();
    rA1 = kGameProcId;
    rA7 = a_wait_forever;
    rA8 = rA9 = rA10 = rA11 = 0;
    getprc();
  }
  static void computer(u32 side) {
    fd(side).pflags = static_cast<i16>(fd(side).pflags & ~kFlagHuman);
  }
  // Player 2 restarts at `at` and the dispatch pass runs once (nothing has moved yet); then() ends
  // that frame and runs the next pass.
  static void hit(u32 at) {
    repoint(p(1), at);
    dispatch_checked();
  }
  static void then() {
    display();
    dispatch_checked();
  }
  // Frames until player 2 is back in a stance loop (at most `limit`); -1 when never.
  static int until_back(int limit = 400) {
    for (int n = 0; n < limit; ++n) {
      if (code_name(proc(p(1)).pwake).rfind("joy_", 0) == 0 && fd(1).paction != 0x503) return n;
      frame();
    }
    return -1;
  }
  u32 sounds() const {
    u32 n = 0;
    for (const std::string& c : fake_host.calls) n += c.rfind("VZPlaySound", 0) == 0;
    return n;
  }
  // Swings of the running screen shake (0 for none).
  static u32 shake_swings() {
    const u32 q = find_id(kShakeProcId);
    return q ? proc(q).pa10 : 0;
  }
  // Player 2 on the right-hand edge of the arena, player 1 close on his left.
  static void cornered() {
    set_obj_x(od(1), 399 - 40);
    set_obj_x(od(0), 399 - 120);
  }
  static std::string wake(u32 i) { return code_name(proc(p(i)).pwake); }
};

TEST_F(HitReactions, FrictionTakesASixtyFourthAndNeverReverses) {
  struct Case {
    i32 v, after;
  } const cases[] = {
      {0x48000, 0x46E00},      {-0x48000, 0x46E00}, {64, 63}, {63, 63}, {1, 1}, {0, 0},
      {0x7FFFFFFF, 0x7E000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(knockback_friction(c.v), c.after);
  }
}

TEST_F(HitReactions, AHighKickKnocksBackAt4Point5ThenSlowsTenTicksThenStops) {
  std::vector<i32> speeds;
  hit(a_r_hi_kick);
  for (u32 n = 0; n < 60; ++n) {
    od(1).oxvel = p2_xvel.get();  // the push-apart's copy
    if (speeds.empty() || speeds.back() != p2_xvel.get()) speeds.push_back(p2_xvel.get());
    frame();
  }
  // The tenth slowing is stopped on its own tick.
  std::vector<i32> expected = {0x48000};
  for (int k = 0; k < 9; ++k) expected.push_back(knockback_friction(expected.back()));
  expected.push_back(0);
  EXPECT_EQ(speeds, expected);
  EXPECT_GE(until_back(), 0);
}

TEST_F(HitReactions, TheCornerTrapPushesTheAttackerOffOnlyFromTheThresholdAndAtTheEdge) {
  struct Case {
    bool at_edge;
    u8 hits;
    u32 threshold;
    bool pushed;
  } const cases[] = {{true, 0, 1, false}, {true, 1, 1, true},   {true, 3, 3, true},
                     {true, 2, 3, false}, {false, 5, 1, false}, {true, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at_edge << " " << int(c.hits) << " " << c.threshold);
    fresh_reactions();
    if (c.at_edge) cornered();
    fd(1).phitcnt = c.hits;
    as(1);
    rA1 = c.threshold;
    call(a_avoid_corner_trap);
    EXPECT_EQ(proc(p(0)).pwake == a_push_attacker_away.address(), c.pushed);
  }
}

TEST_F(HitReactions, APushedAttackerSlidesAt7ForTenTicksThenHalvesBelow0x1000) {
  cornered();
  run_at(0, a_push_attacker_away);
  std::vector<i32> speeds;
  u32 at_full = 0;
  for (u32 n = 0; n < 40; ++n) {
    frame();
    at_full += p1_xvel.get() == -0x70000;
    if (speeds.empty() || speeds.back() != p1_xvel.get()) speeds.push_back(p1_xvel.get());
  }
  EXPECT_EQ(at_full, 10u);
  EXPECT_EQ(speeds, (std::vector<i32>{-0x70000, -0x38000, -0x1C000, -0xE000, -0x7000, -0x3800,
                                      -0x1C00, -0xE00, 0}));
  EXPECT_EQ(wake(0).rfind("joy_", 0), 0u) << wake(0);
}

TEST_F(HitReactions, RepeatedPunchesEscapeByStumblingOrAtTheEdgeByBlocking) {
  enum Outcome { kGoesOn, kStumbles, kBlocks };
  struct Case {
    u32 slot;
    u8 tally;  // before the hit
    bool human, holds_away, at_edge;
    Outcome outcome;
  } const cases[] = {
      {3, 1, false, false, false, kGoesOn}, {3, 2, false, false, false, kStumbles},
      {2, 2, false, false, false, kGoesOn}, {2, 3, false, false, false, kStumbles},
      {3, 3, true, false, false, kGoesOn},  {3, 4, true, false, false, kStumbles},
      {2, 4, true, false, false, kGoesOn},  {2, 5, true, false, false, kStumbles},
      {2, 3, true, true, false, kStumbles}, {2, 3, true, true, true, kBlocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " tally " << int(c.tally) << " human " << c.human
                                    << " away " << c.holds_away << " edge " << c.at_edge);
    fresh_reactions();
    if (!c.human) computer(1);
    if (c.holds_away) switch2.set(~kStickRight);
    if (c.at_edge) cornered();
    fd(1).preactn = c.tally;
    od(1).oanioffy = 150;  // standing tall
    hit(reaction_slot(c.slot));
    if (c.outcome != kBlocks) then();
    switch (c.outcome) {
      case kGoesOn: EXPECT_EQ(+fd(1).paction, 0x509); break;
      case kStumbles:
        EXPECT_EQ(p2_xvel.get(), 0x30000);
        EXPECT_EQ(shown(1).rfind("32.", 0), 0u) << shown(1);
        break;
      case kBlocks:
        EXPECT_EQ(wake(0).rfind("push_attacker_away", 0), 0u) << wake(0);
        EXPECT_EQ(wake(1).rfind("joy_block_loop", 0), 0u) << wake(1);
        EXPECT_EQ(fd(1).preactn, 0);
        break;
    }
  }
}

// One case a row: the first speed away (or the flight's upward speed and gravity), whether it
// bleeds, the shake's swings, the sounds asked for and effect 0x0E, all after the first pass; the
// frame shown after the second; then that a human victim gets back to his stance.
TEST_F(HitReactions, EveryRowKnocksBackPlaysAndEndsAsItsRecipeSays) {
  struct Case {
    u32 slot;
    i32 away;           // the recorded x velocity after the first pass
    i32 up, gravity;    // a flight's (0: stands)
    const char* shown;  // the first frame
    bool bleeds;
    u32 swings, sounds, fx;
  } const cases[] = {
      {0, 0x48000, 0, 0, "28.1a", true, 0, 2, 0},
      {141, 0x48000, 0, 0, "28.1a", true, 0, 2, 0},
      {1, 0x40000, 0, 0, "29.1a", false, 0, 2, 0},
      {2, 0, 0, 0, "28.1a", true, 0, 2, 0},
      {3, 0, 0, 0, "29.1a", false, 0, 2, 0},
      {5, 0x40000, 0, 0, "29.1a", false, 0, 2, 0},
      {6, 0x48000, 0, 0, "29.1a", false, 0, 2, 0},
      {7, 0x30000, 0, 0, "29.1a", false, 0, 2, 0},
      {9, 0x10000, 0, 0, "28.1a", true, 4, 2, 0},
      {76, 0x10000, 0, 0, "28.1a", true, 4, 2, 0},
      {11, 0x10000, 0, 0, "28.1a", false, 4, 2, 0},
      {10, 0x30000, 0x80000, 0x8000, "30.1a", true, 0, 2, 0},
      {70, 0x30000, 0x80000, 0x8000, "30.1a", true, 0, 2, 0},
      {12, 0x60000, 0x80000, 0x8000, "30.1a", true, 6, 2, 0},
      {29, 0x50000, 0x50000, 0x8000, "30.1a", false, 8, 2, 0},
      {105, 0x60000, 0x40000, 0x6000, "30.1a", false, 6, 2, 0},
      {41, 0x40000, 0x30000, 0x6000, "30.1a", false, 6, 2, 0},
      {26, 0x40000, 0x40000, 0x4000, "30.1a", false, 6, 2, 0},
      {28, 0x60000, 0, 0, "32.1a", true, 0, 2, 0},
      {42, 0x60000, 0, 0, "32.1a", true, 0, 2, 0},
      {16, 0, 0, 0, "28.1d", true, 6, 2, 0},
      {15, 0x20000, 0, 0, "28.1d", true, 6, 2, 0},
      {22, 0x20000, 0, 0, "28.1d", true, 6, 1, 0},  // the klang is silent
      {17, 0x20000, 0, 0, "28.1d", true, 6, 2, 0},
      {14, 0x40000, 0x80000, 0x8000, "30.1a", true, 6, 2, 1},
      {18, 0x40000, 0x80000, 0x8000, "30.1a", true, 6, 2, 1},
      {19, 0x20000, 0x80000, 0x8000, "30.1a", true, 6, 2, 1},
      {20, 0xA0000, 0x80000, 0x8000, "30.1a", true, 10, 2, 1},
      {96, 0xA0000, 0x80000, 0x8000, "30.1a", true, 10, 2, 1},
      {98, 0xA0000, 0x80000, 0x8000, "30.1a", true, 10, 2, 1},
      {99, 0x30000, 0, 0, "32.1a", true, 10, 2, 0},
      {97, 0x80000, 0x80000, 0x8000, "30.1a", true, 10, 2, 0},
      {101, 0x60000, 0x60000, 0x8000, "30.1a", true, 10, 2, 0},
      {4, 0, 0, 0, "31.1a", false, 0, 2, 0},
      {51, 0, 0, 0, "31.1a", false, 0, 2, 0},
      {8, 0x20000, 0xC0000, 0x6000, "30.1a", true, 6, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    fresh_reactions();
    curback.set(3);        // an arena without an arena change
    od(1).oanioffy = 150;  // a tall victim
    hit(reaction_slot(c.slot));
    EXPECT_EQ(p2_xvel.get(), c.away);
    EXPECT_EQ(od(1).oyvel, -c.up);
    EXPECT_EQ(od(1).ograv, c.gravity);
    EXPECT_EQ(count_id(kFxChildId) > 0, c.bleeds);
    EXPECT_EQ(shake_swings(), c.swings);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_EQ(hr_uppercut_fx, c.fx);
    EXPECT_EQ(fd(1).phitcnt, c.slot == 2 || c.slot == 3 ? 0 : 1);  // the punches take theirs back
    then();
    EXPECT_EQ(shown(1), c.shown);
    EXPECT_GE(until_back(), 0) << wake(1);
  }
}

TEST_F(HitReactions, ACrouchingHitShowsTheCrouchingFramesOnlyToALowVictim) {
  struct Case {
    u32 slot;
    i16 height;
    i16 ch;
    const char* shown;
  } const cases[] = {{5, 128, 5, "7.1a"},  {5, 129, 5, "29.1a"}, {7, 100, 5, "7.1a"},
                     {6, 200, 5, "29.1a"}, {1, 103, 5, "7.1a"},  {1, 104, 5, "29.1a"},
                     {3, 90, 5, "7.1a"},   {3, 104, 5, "29.1a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " height " << c.height);
    fresh_reactions();
    // The frame's anchor, drawn 1.18 times taller: the first anchor that reaches the height.
    i16 anchor = 0;
    while ((static_cast<i64>(anchor) * 0x12D2D >> 16) < c.height) ++anchor;
    od(1).oanioffy = anchor;
    hit(reaction_slot(c.slot));
    then();
    EXPECT_EQ(shown(1), c.shown);
  }
}

TEST_F(HitReactions, AnAirborneVictimTakesTheRowsVariant) {
  struct Case {
    u32 slot;
    i32 away, up, gravity;
    i16 his_turbo;  // the attacker's run meter afterwards
  } const cases[] = {{2, 0x30000, 0x60000, 0x7000, 0},
                     {3, 0x30000, 0x60000, 0x7000, 0},
                     {0, 0x38000, 0x60000, 0x8000, 48},
                     {16, 0x50000, 0x30000, 0x8000, 48},
                     {28, 0x38000, 0x60000, 0x8000, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    fresh_reactions();
    computer(1);
    player(0).turbo.set(kTurboFullBar);
    set_obj_y(od(1), kGround - 50);
    hit(reaction_slot(c.slot));
    EXPECT_EQ(p2_xvel.get(), c.away);
    EXPECT_EQ(od(1).oyvel, -c.up);
    EXPECT_EQ(od(1).ograv, c.gravity);
    EXPECT_EQ(player(0).turbo.get(), c.his_turbo);
  }
}

TEST_F(HitReactions, ABossTakesHisReplacementOnlyWhereTheRowGivesHimABranch) {
  struct Case {
    u32 slot;
    i16 ch;
    bool human;
    bool replaced;
  } const cases[] = {{16, 25, true, false}, {16, 25, false, true}, {20, 24, true, false},
                     {20, 24, false, true}, {96, 24, true, true},  {10, 24, true, true},
                     {10, 30, true, false}, {0, 32, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "slot " << c.slot << " boss " << c.ch << " human " << c.human);
    fresh_reactions();
    od(1).ochar = c.ch;
    if (!c.human) computer(1);
    const u32 row = reaction_slot(c.slot);
    // The same row on an ordinary fighter, for comparison.
    hit(row);
    const i32 own_speed = p2_xvel.get();
    const i16 own_action = fd(1).paction;
    fresh_reactions();
    od(1).ochar = 5;
    if (!c.human) computer(1);
    hit(row);
    const bool same = own_speed == p2_xvel.get() && own_action == fd(1).paction;
    EXPECT_EQ(!same, c.replaced);
  }
}

TEST_F(HitReactions, ASmashStunsTheVictimOnlyOfAComputerAttacker) {
  for (bool computer_attacker : {false, true}) {
    SCOPED_TRACE(computer_attacker);
    fresh_reactions();
    if (computer_attacker) computer(0);
    hit(reaction_slot(99));
    bool stunned = false;
    for (u32 n = 0; n < 20; ++n) {
      frame();
      stunned |= fd(1).paction == 0x620 && shown(1).rfind("37.", 0) == 0;
    }
    EXPECT_EQ(stunned, computer_attacker);
    const int back = until_back();
    EXPECT_GE(back, 0);
    if (computer_attacker) {
      EXPECT_GT(back, 40);
    }
  }
}

TEST_F(HitReactions, TheUppercutFliesItsVictimOrHandsHimToTheFinisherOrTheArenaChange) {
  // The ordinary flight starts effect 0x0E and asks for sound group 2; the finisher and the arena
  // change take the victim before either.
  struct Case {
    const char* what;
    i16 arena, winner, gs;
    bool no_blood, marker, empty_bar;
    u16 blocker;  // a process id that stops an arena change (0: none)
    bool ordinary;
  } const cases[] = {
      {"plain arena", 3, 0, kStateFighting, false, false, false, 0, true},
      {"finish-him on the finisher arena", kFinisherArena, 3, kStateFighting, false, false, false,
       0, false},
      {"the finisher arena without blood", kFinisherArena, 3, kStateFighting, true, false, false, 0,
       true},
      {"the finisher arena while fought", kFinisherArena, 0, kStateFighting, false, false, false, 0,
       true},
      {"the marker", 0x0A, 0, kStateFighting, false, true, false, 0, false},
      {"changing arena", 6, 0, kStateFighting, false, false, false, 0, false},
      {"arena 0", 0, 0, kStateFighting, false, false, false, 0, false},
      {"arena change in attract mode", 0x0C, 0, kStateAttract, false, false, false, 0, true},
      {"arena change on an empty bar", 0x0F, 0, kStateFighting, false, false, true, 0, true},
      {"arena change with process 0x1D", 6, 0, kStateFighting, false, false, false, 0x1D, true},
      {"arena change with process 0x21", 6, 0, kStateFighting, false, false, false, 0x21, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_reactions();
    curback.set(c.arena);
    winner_status.set(c.winner);
    gstate.set(c.gs);
    f_no_blood.set(c.no_blood ? 1 : 0);
    if (c.empty_bar) player(1).bar.set(0);
    if (c.blocker) {
      rA13 = active.addr();
      rA1 = c.blocker;
      rA7 = a_wait_forever;
      rA8 = rA9 = rA10 = rA11 = 0;
      getprc();
    }
    if (c.marker) {
      proc(p(1)).pa10 = kStageFinisherMarker;
      f_death.set(2);
    }
    hit(a_r_uppercut);
    EXPECT_EQ(hr_uppercut_fx == 1, c.ordinary);
    if (c.ordinary) {
      EXPECT_EQ(od(1).oyvel, -0xC0000);
      EXPECT_EQ(p2_xvel.get(), 0x20000);
    }
  }
}

TEST_F(HitReactions, TheUppercutsCornerHookGoesWithTheMarker) {
  for (bool marker : {false, true}) {
    SCOPED_TRACE(marker);
    fresh_reactions();
    cornered();
    curback.set(3);
    fd(1).phitcnt = 1;
    if (marker) {
      proc(p(1)).pa10 = kStageFinisherMarker;
      f_death.set(2);
    }
    hit(a_r_uppercut);
    EXPECT_EQ(wake(0).rfind("push_attacker_away", 0) == 0, !marker) << wake(0);
  }
}

// Slot 21 drops its corner hook only for the finishing move's marker with its f_death: a marker
// left in the saved rA10 from an earlier take-over keeps the hook, as the uppercut's does.
TEST_F(HitReactions, SlotTwentyOnesCornerHookIsDroppedOnlyForALiveMarker) {
  struct Case {
    const char* what;
    bool marker;
    i16 death;
    bool hooked;
  } const cases[] = {
      {"no marker", false, 0, true},
      {"the marker with its f_death", true, 2, false},
      {"a stale marker", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_reactions();
    cornered();
    curback.set(3);
    fd(1).phitcnt = 1;
    f_death.set(c.death);
    if (c.marker) proc(p(1)).pa10 = kStageFinisherMarker;
    hit(reaction_slot(21));
    EXPECT_EQ(wake(0).rfind("push_attacker_away", 0) == 0, c.hooked) << wake(0);
  }
}

TEST_F(HitReactions, RA10OffsetReachesThePrefixAndEverySlot) {
  struct Case {
    u32 a10;
    u32 expected;
  } const cases[] = {{0, reaction_prefix.get(0)},
                     {1, reaction_prefix.get(1)},
                     {2, reaction_slot(0)},
                     {10, reaction_slot(8)},
                     {147, reaction_slot(145)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a10);
    fresh_reactions();
    as(0);
    rA10 = c.a10;
    xfer_him_to_a10_r();
    EXPECT_EQ(proc(p(1)).pwake, a_r_a10_offset.address());
    EXPECT_EQ(proc(p(1)).pa10, c.a10);
    substitute_routine(c.expected, a_wait_forever);
    frame();
    substitute_routine(c.expected, c.expected);
    EXPECT_EQ(wake(1).rfind("wait_forever", 0), 0u) << wake(1);
  }
}

// The table's data: what the strikes, the combo rows and the blocks select is never an empty slot
// nor one that parks for ever.
TEST_F(HitReactions, NoStrikeRowOrBlockSelectsAnEmptyOrParkingSlot) {
  const u32 parking = reaction_slot(24);  // an unused slot's routine
  ASSERT_NE(parking, 0u);
  auto check = [&](u32 row_addr, const std::string& what) {
    const StrikeRow r = read_strike_row(row_addr);
    const u32 slot = r.reactions >> 8;
    EXPECT_LT(slot, kReactionSlots) << what;
    EXPECT_NE(reaction_slot(slot), 0u) << what << " slot " << slot;
    EXPECT_NE(reaction_slot(slot), parking) << what << " slot " << slot;
  };
  for (u32 ch = 0; ch < kCharacters; ++ch)
    for (u32 s = 0; s < static_cast<u32>(char_strike_counts.get(ch)); ++s)
      check(rd32(char_strike_table.get(ch) + 4 * s),
            "fighter " + std::to_string(ch) + " strike " + std::to_string(s));
  for (u32 k = 0; k < kComboRows; ++k)
    check(combo_strike_table.get(k), "combo row " + std::to_string(k));
  for (u32 b = 0; b < kBlockSlots; ++b) {
    EXPECT_NE(block_xfers.get(b), 0u) << "block " << b;
    EXPECT_NE(block_xfers.get(b), parking) << "block " << b;
  }
}

}  // namespace
}  // namespace vz
