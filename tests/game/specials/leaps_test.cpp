// The leaps, dives and carries on two fighters, each row launched by its own fighter with a
// scripted strike check: the action word it starts with, the strike it asks for, where a hit,
// a block and a miss leave both fighters; and the single cases: the homing's aim and its
// zero-length point, the aimed attack's timing, the dive's drag ending, the stomp's one crush
// test, the roar, the quake, the rising grab's hand-over, and the pairs of rows sharing a routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/effects/trails.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/specials/leaps.h"
#include "game/specials/move_lists.h"
#include "game/specials/propelled.h"
#include "game/specials/stationary.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
// The pounce's pinning reaction and the dive's dragged one (special_reactions.cpp).
VZ_DECLARE(r_pounced);
VZ_DECLARE(r_dragged);
namespace leaps_test {

u32 leap_row = 0;
// The scripted strike check: whether it connects and is blocked, the reaction a hit starts, and
// the rows asked for.
bool leap_connects = false, leap_blocked = false;
u32 leap_reaction = 0;
std::vector<u32> leap_asked;
u32 leap_roars = 0;

VZ_DECLARE(leaps_test_launch);
VZ_ROUTINE(leaps_test_launch) {
  VZ_BEGIN(leaps_test_launch);
  rA0 = leap_row;
  return jsrp(a_do_body_propell, a_reaction_exit.address());
}
VZ_DECLARE(leaps_test_check);
VZ_ROUTINE(leaps_test_check) {
  VZ_BEGIN(leaps_test_check);
  leap_asked.push_back(rA0);
  rC = leap_connects ? 1 : 0;
  rB2 = leap_connects && leap_blocked ? 1 : 0;
  if (leap_connects && !leap_blocked) {
    rA7 = leap_reaction;
    call(a_react_xfer_him);
  }
  VZ_END;
}

VZ_DECLARE(leaps_test_roar);
VZ_ROUTINE(leaps_test_roar) {
  VZ_BEGIN(leaps_test_roar);
  ++leap_roars;
  VZ_RETS;
}

enum Outcome { kMiss, kBlock, kHit };
const char* const kOutcomeNames[] = {"miss", "block", "hit"};

class Leaps : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    substitute_routine(a_strike_check_a0, a_leaps_test_check);
    substitute_routine(a_do_wep_roar, a_leaps_test_roar);
  }
  void TearDown() override {
    substitute_routine(a_strike_check_a0, a_strike_check_a0);
    substitute_routine(a_do_wep_roar, a_do_wep_roar);
    DuelTest::TearDown();
  }
  // A fresh duel: fighter 0 (the mover, character `me`) and fighter 1 (`him`) `gap` apart.
  static void fresh(u32 me, u32 him, i32 gap, Outcome outcome) {
    reset_duel();
    f_start.set(1);
    od(0).ochar = static_cast<i16>(me);
    od(1).ochar = static_cast<i16>(him);
    set_obj_x(od(1), kX[0] + gap);
    leap_connects = outcome != kMiss;
    leap_blocked = outcome == kBlock;
    leap_reaction = a_r_hi_punch.address();
    leap_asked.clear();
    leap_roars = 0;
  }
  static void launch(u32 row) {
    leap_row = row;
    run_at(0, a_leaps_test_launch);
  }
  static std::string where(u32 side) { return code_name(proc(p(side)).pwake); }
  // Where fighter `side` sleeps and the routines it will return to.
  static void note_routines(u32 side, std::set<std::string>& into) {
    into.insert(where(side));
    const u32 q = p(side);
    const u32 sp = proc(q).pa12;
    if (sp < q + kProcDataStart || sp > q + kProcSize) return;
    for (u32 i = 0; i < (q + kProcSize - sp) / 4; ++i) into.insert(code_name(stack_word(q, i)));
  }
  static bool in_stance(u32 side) { return where(side).rfind("joy_entry", 0) == 0; }
  // Frames until both fighters stand again (the victim, who may have been carried, too), the
  // routines his process slept in on the way, and the mover's action words.
  struct Run {
    u32 frames = 0;
    std::set<std::string> his_stops;
    std::vector<i16> actions;
    bool taken_over = false;
  };
  static Run run_out(u32 limit) {
    Run r;
    frame();
    while (r.frames < limit) {
      note_routines(1, r.his_stops);
      if (r.actions.empty() || r.actions.back() != fd(0).paction)
        r.actions.push_back(fd(0).paction);
      r.taken_over |= (fd(1).pflags & kFlagTakenOver) != 0;
      const bool victim_free =
          in_stance(1) || where(1) == "wait_forever_wake" || where(1).rfind("wait_forever", 0) == 0;
      if (in_stance(0) && victim_free) break;
      frame();
      ++r.frames;
    }
    return r;
  }
  static bool stopped_in(const Run& r, const std::string& routine) {
    for (const std::string& s : r.his_stops)
      if (s.rfind(routine, 0) == 0) return true;
    return false;
  }
};

TEST(LeapsMaths, TheHomingAimsTwelvePixelsATickAlongTheRoughLengthAndHoldsAtZero) {
  const struct {
    i32 dx, dy;
    bool aims;
    i32 xvel, yvel;
  } cases[] = {
      {100, 0, true, 12 * 0x10000, 0},
      {0, -40, true, 0, -12 * 0x10000},
      {30, 40, true, static_cast<i32>(12LL * 0x10000 * 30 / 55),
       static_cast<i32>(12LL * 0x10000 * 40 / 55)},
      {-1, 1, true, static_cast<i32>(-12LL * 0x10000 / 1), static_cast<i32>(12LL * 0x10000 / 1)},
      {0, 0, false, 7, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    i32 x = 7, y = -7;
    EXPECT_EQ(homing_velocity(c.dx, c.dy, x, y), c.aims);
    EXPECT_EQ(x, c.xvel);
    EXPECT_EQ(y, c.yvel);
  }
}

TEST(LeapsMaths, TheAimedAttackTakesATickAPer10PixelsAndRisesAtMost4) {
  const struct {
    i32 distance;
    u32 ticks;
    i32 rise;
  } cases[] = {
      {0, 1, -0x40000},
      {10, 1, -0x40000},
      {25, 1, -0x40000},
      {90, 8, -0x40000},
      {100, 9, -(32 * 0x10000 / 9)},
      {170, 16, -0x20000},
      {330, 32, -0x10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_EQ(aimed_flight_ticks(c.distance), c.ticks);
    EXPECT_EQ(aimed_rise(aimed_flight_ticks(c.distance)), c.rise);
  }
}

TEST_F(Leaps, TheDiveCarryOffsetsAndTheRoarChancesAreAsAuthored) {
  for (u32 ch = 0; ch < kCharacters; ++ch) {
    SCOPED_TRACE(ch);
    const CarryOffset at = dive_carry_offsets.get(ch);
    EXPECT_EQ(at.x, -64);
    EXPECT_EQ(at.y, ch == 24 || ch == 25 ? -32 : ch == 30 || ch == 32 ? -16 : 0);
  }
  for (u32 d = 1; d < 10; ++d)
    EXPECT_GT(diff_psycho_chances.get(d), diff_psycho_chances.get(d - 1));
  EXPECT_GT(diff_psycho_chances.get(0), 0);
  EXPECT_LE(diff_psycho_chances.get(9), 1000);
}

// Every row as its own fighter: its first action word, the strike rows it asks for, and where
// each ending leaves both fighters.
TEST_F(Leaps, EveryRowStartsWithItsActionAsksForItsStrikeAndEndsWithBothStanding) {
  std::size_t sampled = 0;
  const struct {
    u32 row, fighter;
    i32 gap;
    i16 action;
    u32 strike;           // 0: the row tests no strike row
    const char* carried;  // where a clean hit puts him for the carry (nullptr: no carry)
    const CodePoint* reaction = &a_r_hi_punch;  // what the hit starts in him
    i32 height = 0;                             // the mover starts this high in the air
  } rows[] = {
      {1, 1, 60, 0x204, 0x14, "flipped_pause"},
      {7, 9, 60, 0x20C, 0x12, nullptr, &a_r_hi_punch, 90},
      {12, 15, 120, 0x207, 0x11, nullptr},
      {13, 13, 80, 0x20D, 0x12, "suspend_wait_action"},
      {14, 13, 120, 0x20E, 0x13, nullptr},
      {15, 11, 60, 0x20F, 0x12, "r_pounce2", &a_r_pounced},
      {17, 5, 60, 0x211, 0x15, "r_zoom_flipped"},
      {29, 28, 80, 0x21B, 0x14, "r_post_dived", &a_r_dragged},
      {35, 31, 60, 0x21D, 0x11, nullptr},
      {39, 13, 80, 0x20D, 0x14, "suspend_wait_action"},
      {42, 33, 80, 0x21B, 0x14, "r_post_dived", &a_r_dragged},
  };
  for (const auto& c : rows)
    for (Outcome outcome : {kMiss, kBlock, kHit}) {
      if (!test::table_row_runs(sampled++)) continue;
      SCOPED_TRACE("row " + std::to_string(c.row) + " " + kOutcomeNames[outcome]);
      fresh(c.fighter, 2, c.gap, outcome);
      leap_reaction = c.reaction->address();
      set_obj_y(od(0), kGround - c.height);
      launch(c.row);
      const Run r = run_out(900);
      ASSERT_LT(r.frames, 900u) << "mover at " << where(0) << ", victim at " << where(1);
      ASSERT_FALSE(r.actions.empty());
      EXPECT_EQ(r.actions.front(), c.action);
      if (c.strike) {
        ASSERT_FALSE(leap_asked.empty());
        EXPECT_EQ(leap_asked.front(), c.strike);
      }
      if (outcome == kHit && c.carried) {
        EXPECT_TRUE(stopped_in(r, c.carried)) << "never carried";
      }
      if (outcome != kHit) {
        EXPECT_FALSE(r.taken_over) << "taken over without a clean hit";
      }
      if (outcome != kMiss && c.strike) {
        EXPECT_EQ(std::count(leap_asked.begin(), leap_asked.end(), c.strike), 1)
            << "one contact ends the tests";
      }
      EXPECT_EQ(obj_y(od(0)), kGround);
      EXPECT_EQ(obj_y(od(1)), kGround);
    }
}

// A mover hit at any stage of a carry lets go: his victim gets up and nothing stays parked.
TEST_F(Leaps, AMoverHitAtAnyStageOfACarryFreesHisVictim) {
  std::size_t sampled = 0;
  const struct {
    u32 row, fighter;
    i32 gap;
  } carries[] = {{1, 1, 60}, {13, 13, 80}, {17, 5, 60}, {29, 28, 80}, {31, 30, 60}};
  for (const auto& c : carries) {
    if (!test::table_row_runs(sampled++)) continue;
    // Where the carry starts (he leaves his wait) and how long the whole move lasts.
    fresh(c.fighter, 2, c.gap, kHit);
    fd(0).pflags = kFlagHuman;
    launch(c.row);
    u32 start = 0;
    for (u32 n = 1; n < 400 && !start; ++n) {
      frame();
      if (where(1).rfind("wait_forever", 0) != 0) start = n;
    }
    ASSERT_NE(start, 0u) << "row " << c.row << " never reached him";
    const u32 length = run_out(900).frames;
    for (u32 stage = 0; stage <= length; stage += 1 + stage / 2) {
      SCOPED_TRACE("row " + std::to_string(c.row) + " hit " + std::to_string(stage) +
                   " ticks into the carry");
      fresh(c.fighter, 2, c.gap, kHit);
      fd(0).pflags = kFlagHuman;
      launch(c.row);
      frames(start + stage);
      as(1);
      rA7 = a_r_hi_punch.address();
      call(a_react_xfer_him);
      const Run r = run_out(900);
      EXPECT_LT(r.frames, 900u) << "mover at " << where(0) << ", victim at " << where(1);
      EXPECT_TRUE(in_stance(1)) << "victim at " << where(1);
    }
  }
}

// The pairs sharing a routine differ only in what their entries store.
TEST_F(Leaps, ThePairsOfRowsDifferOnlyInTheirStoredValues) {
  const struct {
    u32 row, other, fighter;
    u32 strike, other_strike;
  } pairs[] = {{13, 39, 13, 0x12, 0x14}, {29, 42, 28, 0x14, 0x14}};
  for (const auto& c : pairs) {
    SCOPED_TRACE(c.row);
    fresh(c.fighter, 2, 80, kHit);
    if (c.row == 29) leap_reaction = a_r_dragged.address();
    launch(c.row);
    const Run a = run_out(900);
    const std::vector<u32> asked = leap_asked;
    fresh(c.fighter, 2, 80, kHit);
    if (c.row == 29) leap_reaction = a_r_dragged.address();
    launch(c.other);
    const Run b = run_out(900);
    EXPECT_EQ(a.actions, b.actions);
    ASSERT_FALSE(asked.empty());
    ASSERT_FALSE(leap_asked.empty());
    EXPECT_EQ(asked.front(), c.strike);
    EXPECT_EQ(leap_asked.front(), c.other_strike);
    EXPECT_EQ(a.his_stops, b.his_stops);
  }
}

// The drag: at most 32 ticks, and over at once when either fighter's speed is gone: the arena's
// edge stops it, as does anything else that stops one of them.
TEST_F(Leaps, TheDragEndsAtAnEdgeOrAfter32Ticks) {
  const struct {
    const char* name;
    i16 right_edge;
    u32 stop_at;  // the tick his recorded speed is taken (0: never)
    u32 ticks;    // 0: fewer than 32, at the edge
  } cases[] = {{"open floor", 1000, 0, 32}, {"stopped", 1000, 5, 5}, {"edge", 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(28, 2, 80, kHit);
    right_edge.set(c.right_edge);
    leap_reaction = a_r_dragged.address();
    launch(29);
    u32 dragging = 0;
    for (u32 n = 0; n < 200; ++n) {
      frame();
      if (proc(p(0)).pwake != zorrin_dragging.address()) {
        if (dragging) break;
        continue;
      }
      ++dragging;
      if (dragging == c.stop_at) p2_xvel.set(0);
    }
    if (c.ticks) {
      EXPECT_EQ(dragging, c.ticks);
    } else {
      EXPECT_GT(dragging, 1u);
      EXPECT_LT(dragging, 32u);
      EXPECT_EQ(p2_xvel.get(), 0) << "the edge stopped him";
    }
    const Run r = run_out(400);
    EXPECT_LT(r.frames, 400u);
    EXPECT_TRUE(stopped_in(r, "r_post_dived"));
  }
}

// The stomp comes down where he stood and tests its crush once, as it passes 80 pixels above
// the ground: he is crushed when within 96 pixels then; stepping in later is too late.
void keep_him_off(i32 shift) {
  set_obj_x(obj(player(1).obj.get()), obj_x(obj(player(0).obj.get())) + shift);
}

TEST_F(Leaps, TheStompCrushesOnlyWithin96PixelsAtTheOneTest) {
  const struct {
    i32 shift;
    bool step_in_late;
    bool crushed;
  } cases[] = {{95, false, true}, {96, false, false}, {-95, false, true}, {200, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shift);
    fresh(30, 2, 60, kMiss);
    launch(31);
    bool tested = false, parked = false;
    const i16 energy = player(1).bar.get();
    for (u32 n = 0; n < 400 && !in_stance(0); ++n) {
      if (!tested && fd(0).pground - obj_y(od(0)) > 100) keep_him_off(c.shift);
      frame();
      if (!tested && fd(0).pshake_obj) {
        tested = true;
        EXPECT_LE(fd(0).pground - obj_y(od(0)), 80);
        if (c.step_in_late) keep_him_off(0);
      }
      parked |= where(1).rfind("flipped_pause", 0) == 0;
    }
    EXPECT_TRUE(in_stance(0));
    EXPECT_TRUE(tested);
    EXPECT_EQ(parked, c.crushed);
    EXPECT_EQ(player(1).bar.get(), c.crushed ? energy - 36 : energy);
  }
}

// A stomp that crushes nobody ends in the roar only for the computer, on its chance.
TEST_F(Leaps, OnlyTheComputersStomperRoarsOnItsChance) {
  const struct {
    bool human;
    i16 chance;
    bool roars;
  } cases[] = {{false, 1000, true}, {false, 0, false}, {true, 1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.human ? "human" : "computer") + " " + std::to_string(c.chance));
    fresh(30, 2, 60, kMiss);
    fd(0).pflags = c.human ? kFlagHuman : 0;
    diff.set(4);
    diff_psycho_chances.set(4, c.chance);
    launch(31);
    frame();
    ASSERT_EQ(+fd(0).paction, 0x220);
    u32 n = 0;
    for (; n < 400 && fd(0).paction == 0x220; ++n) {
      if (fd(0).pground - obj_y(od(0)) > 100) keep_him_off(200);
      frame();
    }
    frames(20);
    EXPECT_LT(n, 400u);
    EXPECT_EQ(leap_roars, c.roars ? 1u : 0u);
  }
}

// The bike kick's kicker stops once his victim has stopped within 48 pixels, and not before.
TEST_F(Leaps, TheBikeKickStopsAtAStoppedVictimWithin48Pixels) {
  const struct {
    i32 gap;
    bool stops;
  } cases[] = {{48, true}, {40, true}, {49, false}, {100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    fresh(13, 2, 80, kHit);
    launch(13);
    u32 n = 0;
    for (; n < 200 && where(1).rfind("suspend_wait_action", 0) != 0; ++n) frame();
    ASSERT_LT(n, 200u) << "never kicked";
    frames(2);
    ASSERT_NE(p1_xvel.get(), 0) << "the kicker presses on";
    // He is stopped `gap` pixels away; the kicker's next tick sees it.
    p2_xvel.set(0);
    set_obj_x(od(1), obj_x(od(0)) + (od(0).oflags & kFlipX ? -c.gap : c.gap));
    frame();
    EXPECT_EQ(p1_xvel.get() == 0, c.stops);
  }
}

// The quake fells only a grounded opponent who is no boss.
TEST_F(Leaps, TheQuakeFellsAGroundedNonBossOnly) {
  const struct {
    u32 him;
    bool airborne;
    bool quaked;
  } cases[] = {{2, false, true}, {2, true, false}, {30, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.him) + (c.airborne ? " airborne" : ""));
    fresh(11, c.him, 80, kMiss);
    const i16 energy = player(1).bar.get();
    launch(20);
    bool quaked = false;
    for (u32 n = 0; n < 300 && !in_stance(0); ++n) {
      if (c.airborne) set_obj_y(od(1), kGround - 60);
      frame();
      quaked |= where(1).rfind("r_quake", 0) == 0 || (fd(1).pflags & kFlagTakenOver);
    }
    EXPECT_EQ(quaked, c.quaked);
    EXPECT_EQ(player(1).bar.get(), c.quaked ? energy - 25 : energy);
  }
}

// The rising grab hands its victim on through the prefix entry 1 of the reaction table.
TEST_F(Leaps, TheRisingGrabHandsOverThroughPrefixEntry1) {
  fresh(1, 2, 60, kHit);
  launch(1);
  bool handed = false;
  for (u32 n = 0; n < 300 && !handed; ++n) {
    frame();
    handed = fd(1).paction == 0x61A;
    if (handed) {
      EXPECT_EQ(+proc(p(1)).pa10, 1u);
      EXPECT_EQ(code_name(proc(p(1)).pwake).rfind("r_a10_offset", 0), 0u) << where(1);
    }
  }
  EXPECT_TRUE(handed);
}

// The rising grab climbs until 192 px over the arena's floor line, wherever that line lies below
// the stance: where it stops climbing (its action turns 0x611) is measured over that line.
TEST_F(Leaps, TheRisingGrabClimbsTo192OverTheFloorLine) {
  for (const i16 below : {0, 30, 60}) {
    SCOPED_TRACE("floor line " + std::to_string(below) + " below the stance");
    fresh(1, 2, 300, kMiss);
    ground_y.set(kGround + below);
    launch(1);
    i32 at_top = -1;
    for (u32 n = 0; n < 200 && at_top < 0; ++n) {
      frame();
      if (fd(0).paction == 0x611) at_top = ground_y.get() - obj_y(od(0));
    }
    // Seen after the frame's motion: the last climbing tick and the one after move at most 18 px
    // each (y velocity -2.0, gravity -0.75 over 192 px).
    EXPECT_GE(at_top, 192);
    EXPECT_LE(at_top, 192 + 36);
  }
}

// The rising trail attack leaves its afterimages in palette 7, the long bike kick in palette 6:
// the trail reads the palette its mover writes.
TEST_F(Leaps, TheTrailsOfRows35And39UseTheirOwnPalettes) {
  const struct { u32 row, fighter, palette; } cases[] = {{35, 31, 7}, {39, 13, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    fresh(c.fighter, 2, 200, kMiss);
    launch(c.row);
    u32 trail = 0;
    for (u32 n = 0; n < 20 && !trail; ++n) {
      frame();
      trail = find_id(kTrailP1);
    }
    ASSERT_NE(trail, 0u);
    EXPECT_EQ(pdata<TrailData>(trail).ppalette, c.palette);
  }
}

// The homing waits each tick at air_grab_sleep while he is airborne, and stops once he lands;
// at his very point it keeps its velocity.
TEST_F(Leaps, TheHomingWaitsAtItsWakePointUntilHeLands) {
  fresh(8, 2, 200, kMiss);
  set_obj_y(od(0), kGround - 80);
  set_obj_y(od(1), kGround - 80);
  od(1).oyvel = -0x10000;
  launch(9);
  frames(5);
  EXPECT_EQ(proc(p(0)).pwake, air_grab_sleep.address());
  EXPECT_EQ(+fd(0).paction, 0x209);
  EXPECT_GT(p1_xvel.get(), 0) << "aimed at him, to the right";
  // At his very point: the velocity holds.
  set_obj_x(od(0), obj_x(od(1)));
  set_obj_y(od(0), obj_y(od(1)));
  p1_xvel.set(0x54321);
  od(0).oyvel = -0x12345;
  frame();
  EXPECT_EQ(p1_xvel.get(), 0x54321);
  EXPECT_EQ(od(0).oyvel, -0x12345);
  // Landed: the homing ends and the fighter falls to the ground.
  set_obj_y(od(1), kGround);
  od(1).oyvel = 0;
  set_obj_x(od(0), kX[0]);
  frames(3);
  EXPECT_NE(proc(p(0)).pwake, air_grab_sleep.address());
}

}  // namespace leaps_test
}  // namespace vz
