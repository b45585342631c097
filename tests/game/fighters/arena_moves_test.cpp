// The uppercut's arena features, run in player 2's process as the strike check restarts it
// (player 1 is the attacker, on his left): which arenas change and into what, the victim's rise
// and fall, the attacker's jump into the new arena, and the stage finishers by arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/arena/arena_change.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/arena/scenery.h"
#include "game/data/vars.h"
#include "game/effects/explode.h"
#include "game/fighters/arena_moves.h"
#include "game/fighters/falls.h"
#include "game/fighters/hit_reactions.h"
#include "game/flow/game_flow.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/switches.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace {

// Starts of the ordinary uppercut's effect; the other effects do nothing here.
u32 am_uppercut_fx = 0;
VZ_ROUTINE(am_uppercut_fx_proc) {
  VZ_BEGIN(am_uppercut_fx_proc);
  ++am_uppercut_fx;
  VZ_SUCIDE;
}
VZ_ROUTINE(am_quiet_fx) {
  VZ_BEGIN(am_quiet_fx);
  VZ_SUCIDE;
}

class ArenaMoves : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    fresh_arena();
  }
  void fresh_arena() {
    fresh();
    animation(kAniKnockdown, {2, 2});
    animation(kAniGetup, {3});
    animation(kAniStunned, {2});
    animation(22, {3});
    fx_table.set(kFxUppercut, a_am_uppercut_fx_proc);
    for (u32 n : {kFxArenaChange, 0x1Au, 0x29u, 0x34u}) fx_table.set(n, a_am_quiet_fx);
    am_uppercut_fx = 0;
    // The camera may follow the victim: a row of zero rates.
    scrtab.set(mem.reserve("arena moves scroll rates", 36));
    // The game process the arena change spares.
    rA13 = active.addr();
    rA1 = kGameProcId;
    rA7 = a_wait_forever;
    rA8 = rA9 = rA10 = rA11 = 0;
    getprc();
  }
  static void hit(u32 at) {
    repoint(p(1), at);
    dispatch_checked();
  }
  static std::string wake(u32 i) { return code_name(proc(p(i)).pwake); }
  static i32 screen_x(u32 i) { return obj_x(od(i)) - whole(worldtlx.get()); }
};

TEST_F(ArenaMoves, FourArenasChangeEachIntoItsOwnArenaThroughItsOwnTransition) {
  struct Case {
    i16 from, to;
    const GameArray<u32, 64>* dlists;
    const char* module;
    i16 yoff;
  } const cases[] = {
      {6, 4, &dlists_soul_to_tower, "tower_mod", 0x125},
      {0x0C, 0x0D, &dlists_hell_to_cave, "cave_mod", 0x125},
      {0x0F, 3, &dlists_bank_to_roof, "roof_mod", 0x125},
      {0, 1, &dlists_subway_to_street, "street_mod", 0xFD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    fresh_arena();
    curback.set(c.from);
    l_norb_flash.set(0, 1);
    l_norb_flash.set(1, 1);
    hit(a_r_uppercut);
    const u32 blast = find_id(kBlastProcId);
    ASSERT_NE(blast, 0u);
    const BlastData& d = pdata<BlastData>(blast);
    EXPECT_EQ(d.newback, c.to);
    EXPECT_EQ(+d.dlists, c.dlists->addr());
    EXPECT_EQ(+d.module, arena_mod(c.module));
    EXPECT_EQ(d.yoff, c.yoff);
    EXPECT_EQ(l_norb_flash.get(0), 0);
    EXPECT_EQ(l_norb_flash.get(1), 0);
    EXPECT_EQ(wake(0).rfind("wait_forever", 0), 0u) << wake(0);
    EXPECT_EQ(am_uppercut_fx, 0u);
  }
  for (i16 other : {1, 3, 4, 7, 0x0A, 0x0D, 0x1C, 43})
    EXPECT_EQ(arena_change_row(other), nullptr) << other;
}

TEST_F(ArenaMoves, TheVictimRisesSlowlyAnimatedFallsLiesAndHandsTheAttackerBackToTheFight) {
  animation(kAniKnockdown, {5, 2});
  curback.set(6);
  hit(a_r_uppercut);
  // The blast itself is the kernel's; the victim's part is watched alone.
  rA0 = kBlastProcId;
  dallprc();
  EXPECT_EQ(od(1).oyvel, kChangeRise);
  EXPECT_EQ(od(1).ograv, kChangeGravity);
  EXPECT_EQ(p2_xvel.get(), 0x10000);
  int rising = 0, falling_agg = 0;
  int frames_changed = 0;
  for (int n = 0; n < 400 && od(1).oyvel <= 0; ++n) {
    EXPECT_EQ(f_agg_delay.get(), 1);
    const std::string before = shown(1);
    frame();
    frames_changed += shown(1) != before;
    ++rising;
  }
  // 18 px/tick slowed by 0x5800 a tick: 53 ticks up, a frame every 15.
  EXPECT_NEAR(rising, 0x120000 / kChangeGravity, 2);
  EXPECT_GE(frames_changed, 3);
  EXPECT_LE(frames_changed, 5);
  frame();
  for (int n = 0; n < 400 && wake(0).rfind("wait_forever", 0) == 0; ++n) {
    falling_agg += f_agg_delay.get();
    frame();
  }
  EXPECT_EQ(falling_agg, 0);
  EXPECT_EQ(wake(0).rfind("back_to_the_fight", 0) == 0 || wake(0).rfind("flight", 0) == 0, true)
      << wake(0);
  EXPECT_EQ(fd(1).pground, obj_y(od(1)));
  // The victim gets up after its 32 ticks; the attacker lands.
  bool back = false;
  for (int n = 0; n < 400 && !back; ++n) {
    frame();
    back = wake(1).rfind("joy_", 0) == 0 && wake(0).rfind("joy_", 0) == 0;
  }
  EXPECT_TRUE(back) << wake(0) << " / " << wake(1);
  EXPECT_EQ(obj_y(od(0)), fd(0).pground);
}

TEST_F(ArenaMoves, TheAttackerComesBackOnTheFarSideOfTheVictimRisingThenFallingAtOne) {
  struct Case {
    i32 victim_screen_x, expect;
  } const cases[] = {
      {199, kReturnRightX}, {200, kReturnLeftX}, {20, kReturnRightX}, {380, kReturnLeftX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.victim_screen_x);
    fresh_arena();
    worldtlx.set(300 << 16);
    worldtly.set(40 << 16);
    set_obj_x(od(1), 300 + c.victim_screen_x);
    fd(0).pground = 40 + 200;
    as(0);
    no_edge_limits();
    run_at(0, a_back_to_the_fight);
    frame();
    EXPECT_EQ(screen_x(0), c.expect);
    EXPECT_EQ(od(0).oyvel, kReturnRise);
    EXPECT_EQ(od(0).ograv, 0);
    EXPECT_EQ(shown(0), "22.1b");
    // Rises at 12 to the floor level, then falls back under gravity 1 to land on it.
    int up = 0;
    while (obj_y(od(0)) > fd(0).pground && up < 50) {
      frame();
      ++up;
    }
    // The first pass already rose 12.
    EXPECT_EQ(up, (253 - 200 - 12 + 11) / 12);
    bool landed = false;
    for (int n = 0; n < 80 && !landed; ++n) {
      frame();
      landed = wake(0).rfind("joy_", 0) == 0;
      EXPECT_EQ(shown(0) == "22.1b" || landed || wake(0).rfind("jump_up_land", 0) == 0, true)
          << shown(0);
    }
    EXPECT_TRUE(landed) << wake(0);
  }
}

TEST_F(ArenaMoves, TheStageFinisherPicksTheArenasSequenceOrLetsTheUppercutFly) {
  struct Case {
    i16 arena;
    StageSequence seq;
  } const cases[] = {
      {0x0A, StageSequence::saw_pit}, {7, StageSequence::bell},
      {0, StageSequence::train},      {0x25, StageSequence::train},
      {0x0C, StageSequence::lava},    {0x23, StageSequence::lava},
      {0x18, StageSequence::pool},    {0x16, StageSequence::ceiling},
      {0x1C, StageSequence::old_pit}, {3, StageSequence::none},
      {4, StageSequence::none},       {43, StageSequence::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arena);
    EXPECT_EQ(stage_sequence(c.arena), c.seq);
    fresh_arena();
    curback.set(c.arena);
    f_death.set(2);
    proc(p(1)).pa10 = kStageFinisherMarker;
    hit(a_r_uppercut);
    EXPECT_EQ(gstate.get(), kStageGstate);
    // Sequences never fly the ordinary uppercut.
    EXPECT_EQ(am_uppercut_fx, c.seq == StageSequence::none ? 1u : 0u);
  }
}

TEST_F(ArenaMoves, AStaleMarkerWithoutTheFinishingMovesDeathKindIsAnOrdinaryUppercut) {
  for (i16 death : {0, 2, -1}) {
    SCOPED_TRACE(death);
    fresh_arena();
    curback.set(0x0A);
    f_death.set(death);
    proc(p(1)).pa10 = kStageFinisherMarker;
    hit(a_r_uppercut);
    EXPECT_EQ(gstate.get() == kStageGstate, death == 2);
    EXPECT_EQ(am_uppercut_fx, death == 2 ? 0u : 1u);
  }
}

TEST_F(ArenaMoves, APitVictimFallsSidewaysFastOnlyFromTheMiddleOfThePit) {
  struct Case {
    i32 x, speed;
  } const cases[] = {{450, 0x8000}, {451, 0x20000}, {752, 0x20000}, {753, 0x8000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(pit_fall_speed(c.x), c.speed);
    fresh_arena();
    curback.set(0x1C);
    f_death.set(2);
    proc(p(1)).pa10 = kStageFinisherMarker;
    set_obj_x(od(1), c.x);
    set_obj_x(od(0), c.x - 60);
    hit(a_r_uppercut);
    EXPECT_EQ(p2_xvel.get(), c.speed);
    EXPECT_EQ(fd(1).pground, kGround + kOldPitDepth);
  }
}

TEST_F(ArenaMoves, TheLavaExtrasNeedTheButtonHeldByBothPlayers) {
  struct Case {
    u32 p1_closed, p2_closed;  // bits held down (active low in the words)
    bool run, high_punch;
  } const cases[] = {
      {0, 0, false, false},
      {0x40000, 0x400000, true, false},
      {0x10, 0x1000, false, true},
      {0x40010, 0x401000, true, true},
      {0x40000, 0, false, false},
      {0, 0x1000, false, false},
      // The mask of both players in one word is no hold of both.
      {0x40000 | 0x400000, 0, false, false},
  };
  for (const Case& c : cases) {
    switch_word.set(~c.p1_closed);
    switch2.set(~c.p2_closed);
    EXPECT_EQ(lava_both_run(), c.run) << std::hex << c.p1_closed << " " << c.p2_closed;
    EXPECT_EQ(lava_both_high_punch(), c.high_punch)
        << std::hex << c.p1_closed << " " << c.p2_closed;
  }
}

TEST_F(ArenaMoves, EverySequenceEndsTheFinishingMoveAndLeavesTheVictimWaitingForEver) {
  for (i16 arena : {0x1C, 0x0A, 0x0C, 0, 0x18, 0x16, 7}) {
    SCOPED_TRACE(arena);
    fresh_arena();
    curback.set(arena);
    f_death.set(2);
    proc(p(1)).pa10 = kStageFinisherMarker;
    hit(a_r_uppercut);
    int n = 0;
    for (; n < 3000 && f_death.get() != -1; ++n) frame();
    EXPECT_EQ(f_death.get(), -1);
    frames(100);
    EXPECT_EQ(gstate.get(), kStageGstate);
    EXPECT_EQ(wake(1).rfind("wait_forever", 0), 0u) << wake(1);
  }
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

TEST_F(ArenaMoves, TheTrainsFarAwayVictimStopsOnItsLineAndStaysThere) {
  curback.set(0);
  f_death.set(2);
  proc(p(1)).pa10 = kStageFinisherMarker;
  const u32 big = o(1);
  hit(a_r_uppercut);
  int n = 0;
  for (; n < 600 && !(o(1) != big && obj_y(od(1)) >= 144 && od(1).oyvel == 0); ++n) frame();
  ASSERT_LT(n, 600) << "the far-away picture never reached its line";
  const i32 y = obj_y(od(1));
  frames(20);
  EXPECT_EQ(obj_y(od(1)), y);
  EXPECT_EQ(od(1).ochar, obj(big).ochar);
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// The knock-out start (lava and train) bursts the ceiling's debris where the victim flew out, and
// its sequence still runs to the end of the finishing move.
TEST_F(ArenaMoves, TheKnockoutBurstsDebrisFromTheRisingVictimAndItsSequenceRunsToTheEnd) {
  for (i16 arena : {0x0C, 0x23, 0, 0x25}) {
    SCOPED_TRACE(arena);
    fresh_arena();
    fx_table.set(0x29, a_fx_background_burst);
    curback.set(arena);
    f_death.set(2);
    proc(p(1)).pa10 = kStageFinisherMarker;
    const u32 big = o(1);
    hit(a_r_uppercut);
    // The debris of the burst's tick, all still waiting to fall where they were made.
    std::vector<std::pair<i32, i32>> debris;
    i32 victim_x = 0, victim_y = 0;
    for (int n = 0; n < 3000 && f_death.get() != -1; ++n) {
      frame();
      if (!debris.empty()) continue;
      for (u32 q = active.get(); q; q = proc(q).plink)
        if (static_cast<u16>(proc(q).procid) == kFxChildId &&
            code_name(proc(q).pwake).rfind("debris_proc", 0) == 0)
          debris.emplace_back(obj_x(obj(proc(q).pa8)), obj_y(obj(proc(q).pa8)));
      victim_x = obj_x(obj(big)), victim_y = obj_y(obj(big));
    }
    EXPECT_EQ(f_death.get(), -1);
    EXPECT_EQ(debris.size(), 22u);
    // The fixture's debris pictures are not the scaled plane's: they start at the victim's point.
    for (const auto& [x, y] : debris) {
      EXPECT_EQ(x, victim_x);
      EXPECT_EQ(y, victim_y);
    }
  }
}

// The small object the knock-out start hands the victim's side wears the frozen palette and then
// his own (the alternate one against his double), never what the big object wore as it rose.
TEST_F(ArenaMoves, TheKnockoutsSmallObjectWearsTheVictimsOwnPalette) {
  struct Case {
    i16 attacker;
    i16 pal;
  } const cases[] = {{0, 5}, {5, 11}};  // victim 5: his own palette, and against his double
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attacker);
    fresh_arena();
    fx_table.set(0x29, a_am_quiet_fx);
    od(0).ochar = c.attacker;
    od(1).ochar = 5;
    p1_char.set(c.attacker);
    p2_char.set(5);
    curback.set(0x0C);
    f_death.set(2);
    proc(p(1)).pa10 = kStageFinisherMarker;
    const u32 big = o(1);
    obj(big).opal = 0x77;  // a flash the big object wears
    hit(a_r_uppercut);
    for (int n = 0; n < 1000 && p2_obj.get() == big; ++n) frame();
    ASSERT_NE(p2_obj.get(), big);
    EXPECT_EQ(obj(p2_obj.get()).opal, c.pal);
    EXPECT_EQ(fd(1).pflags & 0x20, 0);  // no swapped palette for the normal one to undo
  }
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// The bell tower: thrown sideways to x 600 whatever his start, the victim hangs there 80 ticks,
// then falls down the shaft: the planes are the tower's, its shaft rows of four pieces (the
// middle two raised, the last mirrored) go down in bands, the bell tolls six times, and the
// victim ends on a row of spikes with the camera stopped.
TEST_F(ArenaMoves, TheBellTowerThrowsTheVictimUpThenDownTheShaftOntoTheSpikes) {
  for (const i32 start_x : {200, 700}) {
    SCOPED_TRACE(start_x);
    EXPECT_EQ(bell_rise_speed(start_x), ((600 - start_x) << 16) / 80);
    fresh_arena();
    curback.set(7);
    f_death.set(2);
    proc(p(1)).pa10 = kStageFinisherMarker;
    set_obj_x(od(1), start_x);
    set_obj_x(od(0), start_x - 60);
    hit(a_r_uppercut);
    EXPECT_EQ(od(1).oxvel, bell_rise_speed(start_x));
    // Up, then held at x 600 for 80 ticks.
    int n = 0;
    for (; n < 200 && od(1).oyvel != 0; ++n) frame();
    ASSERT_LT(n, 200);
    EXPECT_EQ(obj_x(od(1)), kBellX);
    EXPECT_GE(fd(1).pground - obj_y(od(1)), kBellRise);
    const i32 held = obj_y(od(1));
    frames(kBellHang - 2);
    EXPECT_EQ(obj_y(od(1)), held);
    // Down the shaft to the end of the move.
    u32 max_shaft = 0;
    std::vector<u32> first_row;
    for (n = 0; n < 1500 && f_death.get() != -1; ++n) {
      frame();
      u32 shaft = 0;
      for (u32 l : {7u, 8u})
        for (u32 q = rd32(baklst_addr(l)); q; q = obj(q).olink) {
          if (obj(q).ozval != with_whole(0, kShaftZ)) continue;
          ++shaft;
          if (l == 8 && first_row.size() < 4 &&
              std::find(first_row.begin(), first_row.end(), q) == first_row.end())
            first_row.push_back(q);
        }
      max_shaft = std::max(max_shaft, shaft);
    }
    ASSERT_EQ(f_death.get(), -1);
    EXPECT_GE(max_shaft, 8u) << "a row of four in each of the two bands";
    ASSERT_EQ(first_row.size(), 4u);
    std::sort(first_row.begin(), first_row.end(),
              [](u32 a, u32 b) { return obj_x(obj(a)) < obj_x(obj(b)); });
    const i32 row_y = obj_y(obj(first_row[0]));
    EXPECT_EQ(obj_y(obj(first_row[1])), row_y - kShaftRaise);
    EXPECT_EQ(obj_y(obj(first_row[2])), row_y - kShaftRaise);
    EXPECT_EQ(obj_y(obj(first_row[3])), row_y);
    EXPECT_EQ(obj_x(obj(first_row[1])) - obj_x(obj(first_row[0])), kShaftPieceWidth);
    EXPECT_FALSE(obj(first_row[0]).oflags & kFlipX);
    EXPECT_TRUE(obj(first_row[3]).oflags & kFlipX);
    EXPECT_EQ(scrolly.get(), 0);
    u32 spikes = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      spikes += obj(q).oid == static_cast<i16>(kSceneryObjId);
    EXPECT_EQ(spikes, 2u * kSpikePairs);
    // He lies down where his y reaches 2624, bounced a little on, in the stopped view: the spot
    // 129 px under his point where his last blood starts is inside the picture's 282 world rows.
    EXPECT_GE(obj_y(od(1)), 2624);
    EXPECT_LE(obj_y(od(1)), 2624 + 12 + 11);
    EXPECT_LT(obj_y(od(1)) + 129 - whole(worldtly.get()), 282);
    frames(50);
    EXPECT_EQ(wake(1).rfind("wait_forever", 0), 0u) << wake(1);
  }
}

}  // namespace
}  // namespace vz
