// The reactions of special attacks, the reel-in and the launches, run in player 2's process as a
// special attack restarts it (player 1, on his left, is the attacker, parked while the test sets
// the action word or wake point his moves would hold).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "game/data/vars.h"
#include "game/fighters/bosses.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/shake.h"
#include "game/kernel/switches.h"
#include "host/machine/hash.h"
#include "tests/game/fighters/strike_duel.h"
#include "tests/game/fixtures/generated_bank.h"

namespace vz {
namespace {

// Effects started while a case runs.
u32 sr_effects = 0;
VZ_ROUTINE(sr_test_fx) {
  VZ_BEGIN(sr_test_fx);
  ++sr_effects;
  VZ_SUCIDE;
}

class SpecialReactions : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    fresh_case();
  }
  void fresh_case() {
    fresh();
    for (u32 n : {kAniCrouchHit, kAniHitHigh, kAniHitLow}) animation(n, {1, 1});
    animation(kAniKnockdown, {2, 2});
    animation(kAniStagger, {3, 3});
    animation(kAniGetup, {3});
    animation(kAniThrownBack, {2});
    animation(kAniLifted, {2});
    animation(kAniBossLifted, {2});
    sr_effects = 0;
    for (u32 n : {0x0Eu, 0x18u, 0x35u, 0x36u}) fx_table.set(n, a_sr_test_fx);
    curback.set(3);
    fake_host.calls.clear();
    // The attacker parks: his process sleeps for the whole case.
    proc(p(0)).ptime = 30000;
  }
  static void computer(u32 side) {
    fd(side).pflags = static_cast<i16>(fd(side).pflags & ~kFlagHuman);
  }
  static void hit(u32 at) {
    repoint(p(1), at);
    dispatch_checked();
  }
  // The display pass (with the push-apart's copy of the recorded x velocity into the victim's
  // object), then the next dispatch pass.
  static void step() {
    od(1).oxvel = p2_xvel.get();
    display();
    dispatch_checked();
  }
  static std::string wake(u32 i) { return code_name(proc(p(i)).pwake); }
  static bool back() { return wake(1).rfind("joy_", 0) == 0; }
  // Frames until the victim is back in his stance loop (-1: not within `limit`).
  static int until_back(int limit = 600) {
    for (int n = 0; n < limit; ++n) {
      if (back()) return n;
      step();
    }
    return -1;
  }
  static i32 gap() { return std::abs(obj_x(od(1)) - obj_x(od(0))); }
  // The camera at the world's left, a process the tele punch can hand over to.
  static void camera_at_zero() {
    worldtlx.set(0);
    rA13 = active.addr();
    rA1 = kScrollProcId;
    rA7 = a_wait_forever;
    getprc();
  }
};

// ---- the flash ----

TEST_F(SpecialReactions, TheFlashTakesThreeButNeverTheLastPointAndTurnsOnAFlashedAttacker) {
  struct Case {
    i16 power;
    bool already_flashed;
    i16 power_after;
    bool flashed_after;  // the victim's flash word
    bool rebound;
  } const cases[] = {{10, false, 7, true, false}, {3, false, 1, true, false},
                     {2, false, 1, true, false},  {1, false, 1, true, false},
                     {0, false, 0, false, false}, {10, true, 10, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "power " << c.power << " flashed " << c.already_flashed);
    fresh_case();
    player(1).bar.set(c.power);
    l_norb_flash.set(1, c.already_flashed ? 1 : 0);
    // The victim's own flash process, which a rebound ends.
    rA13 = active.addr();
    rA1 = kBwFlashP2;
    rA7 = a_wait_forever;
    rA8 = rA9 = rA10 = rA11 = 0;
    getprc();
    hit(reaction_slot(138));
    EXPECT_EQ(player(1).bar.get(), c.power_after);
    EXPECT_EQ(l_norb_flash.get(1) != 0, c.flashed_after);
    EXPECT_EQ(fd(1).paction == 0x633, c.flashed_after);
    EXPECT_EQ(count_id(kBwFlashP2), c.rebound ? 0u : 1u);
    if (c.rebound) {
      // The attacker ran the rebound in the same pass: flashed himself, his clone started.
      EXPECT_EQ(l_norb_flash.get(0), 1);
      EXPECT_EQ(sr_effects, 1u);
    } else {
      EXPECT_EQ(sr_effects, c.flashed_after ? 1u : 0u);
      EXPECT_EQ(p2_xvel.get(), 0x40000);  // knocked back either way
    }
    EXPECT_GE(until_back(), 0) << wake(1);
  }
}

// ---- the holds ----

// Each hold keeps the victim while the attacker keeps his action word and lets him go at the next
// poll once the word changes.
TEST_F(SpecialReactions, EveryHoldEndsAtItsNextPollOnceTheAttackerChangesHisActionWord) {
  struct Case {
    u32 slot;
    i16 word;
    const char* held_at;  // the routine the victim's process waits in
  } const cases[] = {{63, 0x11A, "held_bleeding"},
                     {117, 0x11A, "held_bleeding"},
                     {131, 0x119, "r_held_launch"},
                     {129, 0x11E, "r_lifted"},
                     {140, 0x638, "shake_"},
                     {91, 0x20F, "pounce_wait"},
                     {50, 0x1234, "suspend_wait_action"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    fresh_case();
    fd(0).paction = c.word;
    hit(reaction_slot(c.slot));
    for (u32 n = 0; n < 90; ++n) step();
    EXPECT_EQ(wake(1).rfind(c.held_at, 0), 0u) << wake(1);
    fd(0).paction = 0;
    for (u32 n = 0; n < 3; ++n) step();
    EXPECT_NE(wake(1).rfind(c.held_at, 0), 0u) << wake(1);
    EXPECT_GE(until_back(), 0) << wake(1);
  }
}

TEST_F(SpecialReactions, TheDragEndsWhenTheAttackerStopsDraggingAndAfter96ChecksAtTheLatest) {
  struct Case {
    int release;   // the frame the attacker stops dragging (-1: never; 0: not dragging at all)
    int min, max;  // frames until the victim is back
  } const cases[] = {{0, 0, 0}, {20, 19, 22}, {-1, 190, 194}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    fresh_case();
    if (c.release != 0) proc(p(0)).pwake = zorrin_dragging.address();
    hit(reaction_slot(122));
    EXPECT_EQ(+fd(1).plasthit, 0x21B);
    int n = 0;
    for (; n < 400 && !back(); ++n) {
      if (n == c.release) proc(p(0)).pwake = a_wait_forever.address();
      step();
    }
    EXPECT_GE(n, c.min);
    EXPECT_LE(n, c.max);
  }
}

// ---- the scream ----

TEST_F(SpecialReactions, TheScreamPullsTheVictimInAt2PxATickToWithin80AndHoldsHimThere) {
  struct Case {
    i32 start_gap;
    bool behind;
  } const cases[] = {{300, false}, {60, false}, {100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start_gap << " behind " << c.behind);
    fresh_case();
    set_obj_x(od(0), 50);
    set_obj_x(od(1), 50 + c.start_gap);
    if (c.behind) od(0).oflags = kFlipX;  // the screamer faces away from him
    hit(reaction_slot(54));
    EXPECT_EQ(+fd(1).paction, 0x615);
    if (c.behind) {
      EXPECT_LE(gap(), 40) << "placed onto the screamer";
    }
    int steps = 0, within = -1;
    std::vector<i32> speeds;
    for (; steps < 42 * 3 + 3 && !back(); ++steps) {
      if (p2_xvel.get() && (speeds.empty() || speeds.back() != p2_xvel.get()))
        speeds.push_back(p2_xvel.get());
      step();
      if (within < 0 && gap() <= 84) within = steps;
    }
    EXPECT_TRUE(back()) << "ends after its 42 polls";
    EXPECT_LE(gap(), 84);
    for (i32 v : speeds) EXPECT_EQ(v, -0x20000);  // towards him, on his left
    if (c.start_gap <= 80) {
      EXPECT_TRUE(speeds.empty());
    }
  }
}

TEST_F(SpecialReactions, TheScreamLetsGoWhenTheScreamerJumpsOrScreamsNoMore) {
  fd(0).paction = 0;
  hit(reaction_slot(54));
  step();
  EXPECT_FALSE(back());
  fd(0).paction = kActScreamed;
  for (u32 n = 0; n < 4; ++n) step();
  EXPECT_TRUE(back()) << wake(1);
}

// ---- the tele-punch ----

TEST_F(SpecialReactions, TheTelePunchWrapsOnceAtTheScreenEdgeAheadAndASecondHitIsTheRoundhouse) {
  struct Case {
    i32 attacker_x, victim_x;
    i32 wrapped_to;
  } const cases[] = {{100, 200, 0}, {300, 200, 399}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.victim_x);
    fresh_case();
    camera_at_zero();
    set_obj_x(od(0), c.attacker_x);
    set_obj_x(od(1), c.victim_x);
    hit(reaction_slot(143));
    EXPECT_EQ(+fd(1).paction, 0x215);
    u32 wraps = 0;
    i32 last = obj_x(od(1));
    for (u32 n = 0; n < 80 && !back(); ++n) {
      step();
      if (std::abs(obj_x(od(1)) - last) > 100) {
        ++wraps;
        EXPECT_EQ(obj_x(od(1)), c.wrapped_to);
      }
      last = obj_x(od(1));
    }
    EXPECT_EQ(wraps, 1u);
    EXPECT_EQ(od(1).oflags2 & kNoEdge, 0u);
  }
  fresh_case();
  fd(1).paction = kActTelePunch;
  hit(reaction_slot(143));
  EXPECT_EQ(p2_xvel.get(), 0x60000);  // the roundhouse's flight
  EXPECT_EQ(od(1).oyvel, -0x80000);
}

// ---- the bite ----

TEST_F(SpecialReactions, TheBiteFinishesOnlyWithHisProjectileAt104To118PxUp) {
  struct Case {
    i16 strike;
    i32 height;  // of his projectile (0: he has none)
    bool bitten;
  } const cases[] = {{kBiteStrike, 103, false}, {kBiteStrike, 104, true}, {kBiteStrike, 118, true},
                     {kBiteStrike, 119, false}, {kBiteStrike, 0, false},  {0x403, 110, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strike << " at " << c.height);
    fresh_case();
    fd(0).pstrike = c.strike;
    if (c.height) {
      // His projectile (player 1's: id 0x07xx) is drawn by his own object here.
      rA13 = active.addr();
      rA1 = 0x0712;
      rA7 = a_wait_forever;
      rA8 = o(0);
      rA9 = rA10 = rA11 = 0;
      getprc();
      set_obj_y(od(0), kGround - c.height);
    }
    f_death.set(5);
    hit(reaction_slot(144));
    // The stumble: blood, the attacker's cry and 4 px/tick away.
    EXPECT_EQ(p2_xvel.get() == 0x40000 && f_death.get() == 0, !c.bitten);
  }
}

// ---- the levitation, the wander, the reel-in ----

TEST_F(SpecialReactions, TheLevitationRisesUnder168PxThenUnder240) {
  struct Case {
    i32 height;
    i32 first_vel, later_vel;
  } const cases[] = {{0, -0x10000, -0x10000},
                     {168, -0x10000, -0x10000},
                     {169, 0, -0x10000},
                     {200, 0, -0x10000},
                     {241, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    fresh_case();
    set_obj_y(od(1), kGround - c.height);
    fd(1).pground = static_cast<i16>(kGround - c.height);  // standing there: not airborne
    hit(reaction_slot(103));
    EXPECT_EQ(od(1).oyvel, c.first_vel);
    EXPECT_EQ(+fd(1).paction, 0x624);
    // At the same height until the shake is over and the drift starts.
    for (u32 n = 0; n < 80 && p2_xvel.get() == 0; ++n) {
      set_obj_y(od(1), kGround - c.height);
      frame();
    }
    EXPECT_EQ(od(1).oyvel, c.later_vel);
    EXPECT_EQ(p2_xvel.get(), -0x20000);  // his flip bit is clear
  }
}

TEST_F(SpecialReactions, TheWanderWalksBetweenThePuddlesEdgesFor80Or56Ticks) {
  struct Case {
    bool computer;
    bool puddle;      // the other side's 0x707 process
    u32 puddle_a11;   // its saved rA11
    u32 left, right;  // the victim's saved rA10 and rA11
    int min, max;     // frames until back
    bool both_ways;
  } const cases[] = {
      {false, false, 0, 190, 215, 79, 82, true},
      {true, true, 100, 190, 215, 55, 58, true},
      {true, false, 0, 190, 215, 0, 0, false},
      {true, true, 32, 190, 215, 0, 0, false},
      {false, false, 0, 0, 0, 79, 82, false},
      {false, false, 0, 0x12345678, 0x0ABCDEF0, 79, 82, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "computer " << c.computer << " puddle " << c.puddle
                                    << " edges " << c.left << " " << c.right);
    fresh_case();
    if (c.computer) computer(1);
    if (c.puddle) {
      rA13 = active.addr();
      rA1 = kPuddleP1;
      rA7 = a_wait_forever;
      rA8 = rA9 = rA10 = 0;
      rA11 = c.puddle_a11;
      getprc();
      proc(rA0).ptime = 30000;
    }
    proc(p(1)).pa10 = c.left;
    proc(p(1)).pa11 = c.right;
    hit(reaction_slot(118));
    bool right = false, left = false;
    int n = 0;
    for (; n < 200 && !back() && wake(1).rfind("d_", 0) != 0; ++n) {
      right |= p2_xvel.get() == 0x10000;
      left |= p2_xvel.get() == -0x10000;
      step();
    }
    EXPECT_GE(n, c.min);
    EXPECT_LE(n, c.max);
    EXPECT_EQ(right && left, c.both_ways);
  }
}

TEST_F(SpecialReactions, TheReelInTurnsTowardsHimAfter24AndEndsNearHimOnlyAfter40AndBy80) {
  struct Case {
    i32 start_gap;
    int min, max;  // frames in the loop
  } const cases[] = {{60, 39, 41}, {300, 79, 81}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start_gap);
    fresh_case();
    set_obj_x(od(1), obj_x(od(0)) + c.start_gap);
    hit(reaction_slot(60));
    std::vector<i32> speeds{p2_xvel.get()};
    int n = 1;
    for (; n < 200 && proc(p(1)).pwake == net_struggle.address(); ++n) {
      frame();  // no push-apart: he stays put
      speeds.push_back(p2_xvel.get());
    }
    EXPECT_GE(n, c.min);
    EXPECT_LE(n, c.max);
    EXPECT_EQ(speeds[0], 0x30000);
    EXPECT_EQ(speeds[24], 0);
    EXPECT_EQ(speeds[25], -0x2000);
    EXPECT_EQ(+fd(1).paction, 0x607);
    EXPECT_GE(until_back(), 0);
  }
}

// ---- zoom flip, slams ----

TEST_F(SpecialReactions, TheZoomFlipDoes32Or8AfterTheFourthHitAlsoIntoComboDamage) {
  for (u8 hits : {0, 3, 4, 6}) {
    SCOPED_TRACE(int(hits));
    fresh_case();
    fd(1).phitcnt = hits;
    fd(1).pcombodmg = 5;
    proc(p(1)).pa9 = kAniKnockdown;
    hit(a_r_zoom_flipped);
    EXPECT_EQ(p2_xvel.get(), -0x80000);
    const i16 damage = hits > 3 ? 8 : 32;
    for (u32 n = 0; n < 60 && player(1).bar.get() == kBarFull; ++n) step();
    EXPECT_EQ(player(1).bar.get(), kBarFull - damage);
    EXPECT_EQ(+fd(1).pcombodmg, 5 + damage);
  }
}

TEST_F(SpecialReactions, TheFinishingSlamLandsFourTimesAndHidesTheVictim) {
  hit(a_r_tulvek_finish_slam);
  u32 impacts = 0;
  bool was_impact = false;
  for (u32 n = 0; n < 300; ++n) {
    step();
    const bool impact = wake(1).rfind("slam_step_impact", 0) == 0;
    impacts += impact && !was_impact;
    was_impact = impact;
  }
  EXPECT_EQ(impacts, 4u);
  EXPECT_NE(od(1).oflags2 & kInviso, 0u);
  EXPECT_NE(od(1).oflags2 & kNoCol, 0u);
  EXPECT_EQ(wake(1).rfind("wait_forever", 0), 0u) << wake(1);
  EXPECT_EQ(sr_effects, 1u);
}

TEST_F(SpecialReactions, TheSlamRowSlamsOnceTakes9AndIsThrownBack) {
  std::vector<std::string> trace[2];
  for (auto& t : trace) {
    fresh_case();
    set_obj_x(od(0), -150);  // far enough that the throw back towards him stays on his right
    hit(reaction_slot(120));
    for (u32 n = 0; n < 400 && !back(); ++n) {
      step();
      t.push_back(shown(1) + "@" + std::to_string(obj_x(od(1))) + "," +
                  std::to_string(obj_y(od(1))));
    }
    EXPECT_EQ(player(1).bar.get(), kBarFull - 9);
    EXPECT_TRUE(back()) << wake(1) << " " << t.size() << " " << t.back();
  }
  EXPECT_EQ(trace[0], trace[1]);  // the same run twice
}

// ---- the launches ----

TEST_F(SpecialReactions, TheLaunchRowsFlyLandAndBranchAsTheirRowsSay) {
  struct Case {
    u32 slot;
    i32 away, up, gravity;
    u32 damage_flag;  // kHalfDamage / kQuarterDamage / 0
    i16 action;
  } const cases[] = {
      {21, 0x20000, 0xC0000, 0x6000, kHalfDamage, 0x503},
      {23, 0x10000, 0xC0000, 0x6000, kHalfDamage, 0x503},
      {71, 0x20000, 0xC0000, 0x6000, kHalfDamage, 0x62B},
      {72, 0x20000, 0xC0000, 0x6000, kHalfDamage, 0x62B},
      {61, 0x10000, 0xB0000, 0x6000, 0, 0x616},
      {36, 0x80000, 0x60000, 0x6000, 0, 0x503},
      {43, 0x10000, 0x80000, 0x6000, kHalfDamage, 0x503},
      {80, -0x30000, 0x90000, 0x6000, 0, 0x503},
      {62, -0x30000, 0xC0000, 0x6000, 0, 0x503},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    fresh_case();
    player(0).turbo.set(kTurboFullBar);
    hit(reaction_slot(c.slot));
    EXPECT_EQ(p2_xvel.get(), c.away);
    EXPECT_EQ(od(1).oyvel, -c.up);
    EXPECT_EQ(od(1).ograv, c.gravity);
    EXPECT_EQ(od(1).oflags2 & (kHalfDamage | kQuarterDamage), c.damage_flag);
    EXPECT_EQ(+fd(1).paction, c.action);
    EXPECT_EQ(player(0).turbo.get() == 0, c.slot == 61);
    if (c.slot == 80 || c.slot == 62) {
      EXPECT_FALSE(od(1).oflags & kFlipX) << "turned away from him";
    }
    EXPECT_GE(until_back(), 0) << wake(1);
  }
}

TEST_F(SpecialReactions, LaunchBranchesDamageAndAggressorDependOnTheFighters) {
  struct Case {
    u32 slot;
    i16 attacker, victim;
    bool computer_victim;
    bool replaced;  // the boss's replacement took over
    u32 damage_flag;
  } const cases[] = {
      {21, 13, 5, true, false, kQuarterDamage},
      {21, 3, 24, false, false, kHalfDamage},
      {21, 3, 24, true, true, 0},
      {23, 3, 25, true, true, 0},
      {36, 3, 25, false, false, 0},
      {36, 3, 25, true, true, 0},
      {71, 3, 30, false, true, 0},
  };
  // The uppercut replacements fly with the launches' own gravity: here they fly as the flung-down
  // one does, so a replacement shows by its gravity.
  substitute_routine(a_vo_uppcutted, a_boss_flung_down);
  substitute_routine(a_boss_air_knockdown, a_boss_flung_down);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "slot " << c.slot << " attacker " << c.attacker << " victim " << c.victim);
    fresh_case();
    od(0).ochar = c.attacker;
    od(1).ochar = c.victim;
    if (c.computer_victim) computer(1);
    hit(reaction_slot(c.slot));
    if (!c.replaced) {
      EXPECT_EQ(od(1).oflags2 & (kHalfDamage | kQuarterDamage), c.damage_flag);
    }
    EXPECT_EQ(od(1).ograv != 0x6000, c.replaced);
  }
  substitute_routine(a_vo_uppcutted, a_vo_uppcutted);
  substitute_routine(a_boss_air_knockdown, a_boss_air_knockdown);
  for (i16 victim : {5, 24}) {
    SCOPED_TRACE(victim);
    fresh_case();
    od(1).ochar = victim;
    p1_aggressbar.set(0);
    hit(reaction_slot(131));
    EXPECT_EQ(p1_aggressbar.get(), victim == 24 ? 0 : 10);
  }
}

TEST_F(SpecialReactions, TheMarkerDropsOnlyTheLightUppercutsCornerHook) {
  for (bool marker : {false, true}) {
    SCOPED_TRACE(marker);
    fresh_case();
    set_obj_x(od(1), 399 - 40);
    set_obj_x(od(0), 399 - 120);
    fd(1).phitcnt = 1;
    if (marker) {
      proc(p(1)).pa10 = kStageFinisherMarker;
      f_death.set(2);
    }
    hit(reaction_slot(21));
    EXPECT_EQ(wake(0).rfind("push_attacker_away", 0) == 0, !marker) << wake(0);
    EXPECT_EQ(od(1).oyvel, -0xC0000) << "no stage finisher either way";
  }
}

// ---- the same twice ----

// A few rows played twice from the same start give the same game memory frame by frame: the
// freeze, the slam, the levitation, the tele punch and the reel-in.
TEST_F(SpecialReactions, AFewRowsGiveTheSameGameMemoryFrameByFrameInTwoRuns) {
  auto hashes = [&](u32 slot) {
    fresh_case();
    camera_at_zero();
    set_obj_x(od(0), 100);
    set_obj_x(od(1), 190);
    hit(reaction_slot(slot));
    std::vector<u64> h;
    for (int n = 0; n < 120 && !back(); ++n) {
      h.push_back(game_memory_hash());
      step();
    }
    return h;
  };
  for (u32 slot : {123u, 120u, 103u, 143u, 60u}) {
    SCOPED_TRACE(slot);
    const std::vector<u64> first = hashes(slot);
    ASSERT_GT(first.size(), 8u);             // the row holds him for a while
    EXPECT_NE(first.front(), first.back());  // and he moves in it
    EXPECT_EQ(hashes(slot), first);
  }
}

// ---- the freeze on the generated tables ----

class FrozenShiver : public test::DuelTest {};

// Frozen, the victim shivers twice through the first part of his own animation 32 (two frames
// at 2 ticks a frame): each time his frozen palette comes 3 ticks in, and the shiver ends in his
// own. One mark a tick: F frozen, . his own palette.
TEST_F(FrozenShiver, TheFrozenPaletteComesAndGoesAsHeShiversTwice) {
  const char* const kPalettes = "...F...F";
  for (const i16 ch : {5, 0, 7, 18, 31}) {
    SCOPED_TRACE(testing::Message() << "fighter " << ch);
    reset_duel();
    f_start.set(1);
    switch_word.set(~0u);
    switch2.set(~0u);
    test::load_generated_bank(data::manifest::kIdTable[static_cast<size_t>(ch)]);
    od(1).ochar = ch;
    proc(p(0)).ptime = 30000;  // the attacker parks
    as(1);
    fd(1).pflags = static_cast<i16>(fd(1).pflags | kFlagPalSwapped);
    (void)run_code(a_player_normpal);
    const i16 own = od(1).opal;
    repoint(p(1), reaction_slot(123));
    std::string marks;
    for (int n = 0; n < 60; ++n) {
      frame();
      if (code_name(proc(p(1)).pwake).rfind("joy_", 0) == 0) break;
      const bool frozen = (fd(1).pflags & kFlagPalSwapped) != 0;
      EXPECT_EQ(od(1).opal == own, !frozen) << "tick " << n;
      marks += frozen ? 'F' : '.';
    }
    EXPECT_EQ(marks, kPalettes);
    EXPECT_EQ(od(1).opal, own);
    EXPECT_EQ(fd(1).pflags & kFlagPalSwapped, 0);
  }
}

}  // namespace
}  // namespace vz
