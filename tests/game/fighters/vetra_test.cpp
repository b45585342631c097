// The final boss Vetra Orrug with the rolls forced: his choices by distance and by his
// opponent's round wins, the projectile's refusals, the charges' timing and slowing, the picks'
// fallbacks and the taunt's stamp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/grabs.h"
#include "game/fighters/vetra.h"
#include "game/flow/game_flow.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "game/specials/boss_throws.h"
#include "game/specials/move_lists.h"
#include "game/specials/projectiles.h"
#include "tests/game/fighters/boss_duel.h"

namespace vz {
namespace vetra_tests {

constexpr u32 kVoYes = test::kRollYes, kVoNo = test::kRollNo;
// k counts from 1 here too: vo_pick(5, 9) forces the fifth of nine.
constexpr u32 vo_pick(u32 k, u32 n) { return test::forced_pick(k, n); }

// Fighter 0 is Vetra (id 25). The routines of interest are watched, one is started, and the name
// that seen() reports is the choice he made.
class Vetra : public test::BossDuel {
 protected:
  void SetUp() override {
    BossDuel::SetUp();
    ready();
  }
  // Run again before each case, so that flags, round wins and the opponent's id from the last one
  // do not carry over.
  void ready() {
    ready_boss(25);
    for (u32 n : {14u, 17u, 20u, 25u, 37u}) animation(n, {2, 2});
    animation(5, {12});
    // The taunt's animation: three parts of two frames, which its timing test adds up to 18 ticks.
    animation(24, {2, 2, 2});
  }
};

// The first word is the mood roll. If it succeeds, a five-way pick follows at any distance; if
// not, the gap chooses the list. A round won by the opponent widens the lists, from 4 entries to 7
// in the middle and from 4 to 9 far away, so the same k can mean another move.
TEST_F(Vetra, TheDecisionLoopByDistanceAndHisRoundWins) {
  struct Case {
    const char* what;
    i32 gap;
    std::vector<u32> words;
    std::function<void()> arrange;
    std::string first;
  } const cases[] = {
      {"the mood pick: a taunt", 80, {kVoYes, vo_pick(2, 5)}, {}, "vo_taunt"},
      {"the mood pick: a stand", 300, {kVoYes, vo_pick(5, 5)}, {}, "boss_stance_wait"},
      {"close: the six-way pick", 80, {kVoNo, vo_pick(3, 6)}, {}, "vo_hammer"},
      {"close, he is cornered and reeling: a retreat",
       80,
       {kVoNo, kVoYes},
       [] {
         // Puts the opponent at right_edge + 299, near enough to the edge to count as cornered.
         // Together with the reeling word this adds a roll for the retreat ahead of the six-way
         // pick.
         right_edge.set(obj_x(od(1)) + 100 - 399);
         fd(1).paction = 0x503;
       },
       "boss_retreat_walk"},
      {"middle, no win: four choices", 120, {kVoNo, vo_pick(4, 4)}, {}, "vo_zap"},
      {"middle, a win: seven choices",
       120,
       {kVoNo, vo_pick(4, 7)},
       [] { p2_matchw.set(1); },
       "vo_charge"},
      {"far, no win: a plain stand", 180, {kVoNo, vo_pick(4, 4)}, {}, "vo_far_stand"},
      {"far, a win: the air charge first of nine",
       180,
       {kVoNo, vo_pick(1, 9)},
       [] { p2_matchw.set(1); },
       "vo_air_charge"},
      {"far, a win: five charges last",
       180,
       {kVoNo, vo_pick(5, 9)},
       [] { p2_matchw.set(1); },
       "vo_charge"},
      {"very far: the projectile", 300, {kVoNo, kVoYes}, {}, "vo_zap"},
      {"very far: stalks, then the far choice",
       300,
       {kVoNo, kVoNo, kVoYes, vo_pick(2, 4)},
       {},
       "vo_charge"},
      {"very far: stalks twice, the middle choice",
       300,
       {kVoNo, kVoNo, kVoNo, kVoYes, vo_pick(1, 4)},
       {},
       "vo_hammer"},
      {"very far: stalks three times, the close choice",
       300,
       {kVoNo, kVoNo, kVoNo, kVoNo, vo_pick(5, 6)},
       {},
       "vo_kick"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch({a_boss_retreat_walk, a_vo_taunt, a_vo_laugh, a_boss_stance_wait, a_vo_grab_pick,
           a_vo_throw_pick, a_vo_hammer, a_vo_punch, a_vo_kick, a_vo_charge, a_vo_air_charge,
           a_vo_zap, a_vo_far_stand});
    // The stalk returns at once, so several rounds fit into the single pass below. The gap stays
    // at 300 throughout, which shows that the far, middle and close choices follow from the number
    // of stalks: the first two are rolled for and the third goes straight to the close pick.
    watch({a_d_stalk_a11}, test::a_boss_rets);
    apart(c.gap);
    if (c.arrange) c.arrange();
    ForcedRandomWords words(c.words.data(), c.words.size());
    run_at(0, a_boss_ai_25);
    frame();
    EXPECT_EQ(seen(), c.first);
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

// Drelmo (24) is refused to the computer alone, while the grisked flag stops a human player as
// well. A refusal ends the move through the normal exit.
TEST_F(Vetra, TheProjectileIsNeverThrownAtDrelmoByTheComputerNorWhileGrisked) {
  struct Case {
    const char* what;
    bool human;
    i16 his_id;
    bool grisked;
    std::string first;
  } const cases[] = {
      {"computer at a fighter", false, 5, false, "do_zap"},
      {"computer at Drelmo", false, 24, false, "reaction_exit"},
      {"human at Drelmo", true, 24, false, "do_zap"},
      {"grisked", true, 5, true, "reaction_exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch({a_do_zap, a_reaction_exit});
    if (c.human) fd(0).pflags = kFlagHuman;
    od(1).ochar = c.his_id;
    if (c.grisked) l_norb_flash.set(0, 1);
    // The projectile routine is started directly, past the decision loop, so the refusals tested
    // are its own.
    run_at(0, a_vo_zap);
    frame();
    EXPECT_EQ(seen(), c.first);
  }
}

// A miss uses up all 15 checks, then slows down; a hit ends the checks at the first one and stands
// still instead. The human flag picks strike row 10 over row 3 and lengthens the recovery after a
// hit from 38 ticks to 46, but leaves a miss at 22.
TEST_F(Vetra, TheGroundChargeTestsFromTheSixthTickAndRecoversByWhoPlaysHim) {
  struct Case {
    const char* what;
    bool human;
    bool hit;
    u32 row, checks,
        recovery;  // recovery: ticks from the last check to the end, part 2 (6) included
  } const cases[] = {
      {"computer, a miss", false, false, 3, 15, 8 + 8 + 6},
      {"human, a miss", true, false, 10, 15, 8 + 8 + 6},
      {"computer, a hit", false, true, 3, 1, 32 + 6},
      {"human, a hit", true, true, 10, 1, 40 + 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch({a_reaction_exit});
    if (c.human) fd(0).pflags = kFlagHuman;
    apart(200);
    // No scripted replies, just the default, so every check of the charge gets the same answer.
    test::ScriptedStrikes strikes({}, c.hit ? test::Strike::kHit : test::Strike::kMiss);
    run_at(0, a_vo_charge);
    u32 t = 0, first = 0, last = 0;
    size_t n = 0;
    std::vector<i32> speeds;
    bool recovering = false;
    for (; t < 120 && test::boss_seen.empty(); ++t) {
      frame();
      if (strikes.calls().size() != n) {
        // n is still 0 on the first check, so this pass is kept once while last moves on with each
        // new check.
        if (!n) first = t;
        last = t;
        n = strikes.calls().size();
      }
      // The action word 0x639 marks the recovery. Speeds are kept without sign, so the comparison
      // does not depend on the way he faces.
      if (fd(0).paction == 0x639) {
        recovering = true;
        speeds.push_back(std::abs(p1_xvel.get()));
      }
    }
    EXPECT_EQ(seen(), "reaction_exit");
    ASSERT_EQ(n, c.checks);
    EXPECT_EQ(strikes.calls().front().row, c.row);
    EXPECT_EQ(first, 6u);  // the start's pass is 0: the 6th tick of the charge
    // The loop raises t once more after the ending pass, so that pass is t - 1.
    EXPECT_EQ(t - 1 - last, c.recovery);
    EXPECT_TRUE(recovering);
    if (!c.hit) {
      // Each slowing tick keeps 3/4, then 7/8 of that, of the speed.
      ASSERT_GE(speeds.size(), 9u);
      // The recovery word comes with the first slowing step.
      EXPECT_EQ(speeds[0], vo_slowed(0x80000));
      // From 0x80000 the three steps give 0x54000, 0x37200 and 0x242D0.
      EXPECT_EQ(speeds[1], vo_slowed(vo_slowed(0x80000)));
      EXPECT_EQ(speeds[2], vo_slowed(vo_slowed(vo_slowed(0x80000))));
      // Slowing by itself would not get here: 22 steps would still leave some speed, so the zero
      // comes from a stop at the end of the recovery.
      EXPECT_EQ(speeds.back(), 0);
    } else {
      EXPECT_EQ(p1_xvel.get(), 0);
    }
  }
}

TEST_F(Vetra, TheSlowingStep) {
  // Each step leaves 21/32 of the speed: 0x80000 to 0x60000 to 0x54000. What is taken off is
  // rounded down, so 7 loses 1, then an eighth of 6, which is 0, and stays at 6. Small speeds
  // therefore do not fade to zero.
  struct Case {
    i32 in, out;
  } const cases[] = {{0x80000, 0x54000}, {0xA0000, 0x69000}, {0, 0}, {7, 6}};
  for (const auto& c : cases) EXPECT_EQ(vo_slowed(c.in), c.out) << c.in;
}

// A miss makes 13 checks and passes through the recovery word 0x63A; a hit makes one and skips it.
// Both end in the shared drop to the ground.
TEST_F(Vetra, TheAirChargeTestsFromTheFourthTickAndDropsDown) {
  for (const bool hit : {false, true}) {
    SCOPED_TRACE(hit ? "hit" : "miss");
    ready();
    watch({a_drop_down_land_jump});
    apart(200);
    test::ScriptedStrikes strikes({}, hit ? test::Strike::kHit : test::Strike::kMiss);
    run_at(0, a_vo_air_charge);
    bool rose = false, recovering = false;
    for (u32 t = 0; t < 90 && test::boss_seen.empty(); ++t) {
      frame();
      // Negative y speed is upwards. Collected over the whole run, since he is no longer rising
      // when the move ends.
      rose |= od(0).oyvel < 0;
      recovering |= fd(0).paction == 0x63A;
    }
    EXPECT_EQ(seen(), "drop_down_land_jump");
    EXPECT_TRUE(rose);
    ASSERT_EQ(strikes.calls().size(), hit ? 1u : 13u);
    EXPECT_EQ(strikes.calls().front().row, 5u);
    EXPECT_EQ(recovering, !hit);
    // A hit keeps him out of collisions until the move's end; a miss lets them back at once.
    EXPECT_EQ((od(0).oflags2 & kNoCol) != 0, hit);
  }
}

// Both picks turn into the hammer against a boss, tried with ids 30 and 24. An airborne opponent
// is the exception: the throw then becomes the grab.
TEST_F(Vetra, ThePicksFallBackToTheHammer) {
  struct Case {
    const char* what;
    u32 pick;
    std::function<void()> arrange;
    std::string first;
  } const cases[] = {
      {"grab", a_vo_grab_pick, {}, "do_vetra_grab_n_punch"},
      {"grab at a boss", a_vo_grab_pick, [] { od(1).ochar = 30; }, "vo_hammer"},
      {"throw", a_vo_throw_pick, {}, "vo_slam"},
      {"throw at a boss", a_vo_throw_pick, [] { od(1).ochar = 24; }, "vo_hammer"},
      {"throw while grisked", a_vo_throw_pick, [] { l_norb_flash.set(0, 1); }, "vo_hammer"},
      {"throw at an airborne fighter: the grab", a_vo_throw_pick,
       [] { set_obj_y(od(1), kGround - 60); }, "do_vetra_grab_n_punch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch({a_do_vetra_grab_n_punch, a_vo_slam, a_vo_hammer});
    apart(80);
    // Comes after apart() so that the raised height is not overwritten by the placing of the
    // fighters.
    if (c.arrange) c.arrange();
    run_at(0, c.pick);
    frame();
    EXPECT_EQ(seen(), c.first);
  }
}

TEST_F(Vetra, TheTauntStampsItsTickAndTheComputerStandsAfter) {
  for (const bool human : {false, true}) {
    SCOPED_TRACE(human ? "human" : "computer");
    ready();
    watch({a_d_stance_pause, a_reaction_exit});
    if (human) fd(0).pflags = kFlagHuman;
    // A known start, with the old stamp at 0, lets the last check tell a new stamp from a leftover
    // one. The clock has moved on by the time of the stamp, so it must be above 700.
    tick.set(700);
    l_vetra_taunt.set(0, 0);
    run_at(0, a_vo_taunt);
    u32 t = 0;
    for (; t < 90 && test::boss_seen.empty(); ++t) frame();
    EXPECT_EQ(seen(), human ? "reaction_exit" : "d_stance_pause");
    // Three parts of two frames at 3 ticks and two waits of 11..16.
    EXPECT_GE(t, 18u + 22u);
    // The rolls are not forced here, so the length is a range: 18 ticks of animation plus 22 to 32
    // of waiting, with 2 to spare for the passes at either end, gives 40 to 52.
    EXPECT_LE(t, 18u + 32u + 2u);
    EXPECT_GT(l_vetra_taunt.get(0), 700);
  }
}

}  // namespace vetra_tests
}  // namespace vz
