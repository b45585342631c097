// The Grimtides of fighters 17 to 36 on the duel: every row of both tables is a written script or
// the non-violent finish; each script ends as its row says against an ordinary victim, a boss,
// the shape-shifter and an old version; the offset tables; Grisk's bounces; Zorrin's hold from
// the holder's buttons; the refused finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/strike_check.h"
#include "game/finishing/feralux.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_0_8.h"
#include "game/finishing/grimtides_17_36.h"
#include "game/finishing/grimtides_9_19.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/bonus.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/projectiles.h"
#include "host/machine/code.h"
#include "host/machine/host.h"
#include "tests/game/finishing/grimtide_duel.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace grimtides_17_36_test {

class Grimtides1736 : public test::GrimtideDuel {
 protected:
  // The computer's winner, with the camera's process for the moves that take it over.
  void fresh(i16 winner, i16 victim, i32 apart = 60) {
    GrimtideDuel::fresh(winner, victim, apart);
    fd(0).pflags = static_cast<i16>(fd(0).pflags & ~kFlagHuman);
    as(0);
    rA1 = kScrollProcId;
    rA7 = a_wait_forever.address();
    getprc();
  }
  // A stand-in for the round flow's process: id 5, parked.
  static u32 make_flow_process() {
    as(0);
    rA1 = kGameProcId;
    rA7 = a_wait_forever.address();
    getprc();
    return rA0;
  }
};

bool parked(u32 process) { return test::wake_name(process).rfind("wait_forever", 0) == 0; }

TEST_F(Grimtides1736, EveryRowIsAWrittenScriptOrTheNonViolentFinish) {
  for (u32 table : {1u, 2u})
    for (u32 ch = 0; ch < kCharacters; ++ch) {
      SCOPED_TRACE("table " + std::to_string(table) + " fighter " + std::to_string(ch));
      const u32 at = (table == 1 ? grimtide_1_table : grimtide_2_table).get(ch);
      u32 written = ch < 9 ? grimtide_0_8_script(table, ch) : grimtide_9_19_script(table, ch);
      if (!written) written = grimtide_17_36_script(table, ch);
      EXPECT_TRUE(at == a_non_violent_finish.address() || (written != 0 && at == written));
    }
  // One script for Tulvek's second and Bram Zavo's first.
  EXPECT_EQ(grimtide_2_table.get(20), grimtide_1_table.get(31));
  for (u32 ch = 33; ch <= 36; ++ch)
    EXPECT_EQ(grimtide_2_table.get(ch), a_non_violent_finish.address()) << ch;
}

TEST_F(Grimtides1736, OffsetTablesHoldTheirRowsAndZeroRowsForTheBosses) {
  struct Case {
    u32 ch;
    i16 frozen;
    u32 back, impale, dark;
  };
  const auto w = [](i16 x, i16 y) {
    return static_cast<u16>(x) | static_cast<u32>(static_cast<u16>(y)) << 16;
  };
  for (const Case& c :
       {Case{0, 158, w(26, -11), w(-84, 0), w(71, 0)}, Case{12, 144, w(8, 6), w(-98, 8), w(81, 6)},
        Case{33, 153, w(0, -11), w(-84, 28), w(59, 2)},
        Case{36, 150, w(8, -11), w(-92, 12), w(68, 10)}, Case{24, 0, 0, 0, 0}, Case{25, 0, 0, 0, 0},
        Case{30, 0, 0, 0, 0}, Case{32, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.ch);
    EXPECT_EQ(ochar_frozen_x_offsets.get(c.ch), c.frozen);
    EXPECT_EQ(ochar_broken_back_offsets.get(c.ch), c.back);
    EXPECT_EQ(ochar_impale_offsets.get(c.ch), c.impale);
    EXPECT_EQ(ochar_dark_victim_offsets.get(c.ch), c.dark);
    EXPECT_EQ(ochar_broken_bax_by_morv.get(c.ch) == 0, c.frozen == 0);
  }
}

// How each row ends: completed with the victory pose, completed with the winner parked (no
// pose), completed while he loops his last part, or refused (never completed).
enum class End { kPose, kParked, kLooping, kRefused };
struct Row {
  u32 table;
  i16 winner;
  End end;
};
const Row kRows[] = {
    {1, 17, End::kPose},    {2, 17, End::kPose},   {1, 18, End::kPose}, {2, 18, End::kParked},
    {1, 20, End::kPose},    {2, 20, End::kPose},   {1, 21, End::kPose}, {2, 21, End::kPose},
    {1, 22, End::kParked},  {2, 22, End::kPose},   {1, 23, End::kPose}, {2, 23, End::kPose},
    {1, 26, End::kPose},    {2, 26, End::kPose},   {1, 28, End::kPose}, {2, 28, End::kPose},
    {1, 29, End::kPose},    {2, 29, End::kParked}, {1, 31, End::kPose}, {2, 31, End::kPose},
    {1, 33, End::kRefused}, {1, 34, End::kPose},   {1, 35, End::kPose}, {1, 36, End::kLooping}};

TEST_F(Grimtides1736, EveryScriptEndsAsItsRowSays) {
  std::size_t sampled = 0;
  for (const Row& r : kRows)
    for (i16 victim : {5, 24, 11, 33}) {
      if (victim == r.winner) continue;
      if (!test::table_row_runs(sampled++)) continue;
      SCOPED_TRACE("fighter " + std::to_string(r.winner) + " move " + std::to_string(r.table) +
                   " on " + std::to_string(victim));
      fresh(r.winner, victim);
      u32 done = 0;
      ASSERT_NO_THROW(done = run_script(r.table, r.winner, 640)) << last_code_fault();
      if (r.end == End::kRefused) {
        EXPECT_EQ(done, 0u);
        EXPECT_EQ(f_death.get(), kFinishNone);
        EXPECT_FALSE(od(1).oflags2 & kInviso) << "the victim lives";
        continue;
      }
      ASSERT_NE(done, 0u) << "never completed";
      EXPECT_LE(done, 1u + kFinishContractTicks);
      const bool posing = od(0).oflags2 & kShadow;
      EXPECT_EQ(posing, r.end == End::kPose) << test::wake_name(p(0));
      if (r.end == End::kParked) {
        EXPECT_TRUE(parked(p(0))) << test::wake_name(p(0));
      }
      if (r.end == End::kLooping) {
        EXPECT_GT(done, 192u) << "completed by its own process, 192 ticks on";
      }
      // The victim never gets his controls back.
      const std::string v = test::wake_name(p(1));
      EXPECT_TRUE(parked(p(1)) || v.find("collapse") != std::string::npos || r.winner == 18) << v;
    }
}

// Each bounce leaves with the landing speed plus an eighth; five bounces, each higher.
TEST_F(Grimtides1736, GriskBouncesHigherEachTime) {
  struct Case {
    i32 landing, next;
  };
  for (const Case& c :
       {Case{17 << 16, -(17 << 16) - (17 << 13)}, Case{0x10, -0x12}, Case{-0x10, 0x12}, Case{0, 0}})
    EXPECT_EQ(next_bounce(c.landing), c.next) << c.landing;
}

// Grisk's second: carried up, both dropped from 317 px higher, five bounces travelling away from
// the nearer screen limit, the victim gone at the end.
TEST_F(Grimtides1736, GriskDropsBouncesAndTurnsAwayFromTheEdge) {
  fresh(23, 5);
  start(2, 23);
  i32 highest_jump = 0, last_y = obj_y(od(1));
  u32 landings = 0;
  bool down = false;
  for (u32 k = 1; k <= 640 && f_death.get() != kFinishComplete; ++k) {
    frame();
    const i32 y = obj_y(od(1));
    highest_jump = std::max(highest_jump, last_y - y);
    if (od(1).oyvel > 0) down = true;
    if (down && od(1).oyvel < 0) {
      ++landings;
      down = false;
    }
    last_y = y;
  }
  ASSERT_EQ(f_death.get(), kFinishComplete);
  // 317 px in one tick, less the tick's own fall.
  EXPECT_GE(highest_jump, kGriskDrop - 4);
  EXPECT_GE(landings, kGriskBounces);
  frames(20);
  EXPECT_TRUE(od(1).oflags2 & kInviso);
}

// Zorrin's hold: the computer never lets go; a player who stops feeding low kick and block lets
// the victim fall alive, and the finish is refused.
TEST_F(Grimtides1736, ZorrinsHoldNeedsTheHoldersButtons) {
  struct Case {
    bool player, feeding;
    bool killed;
  };
  for (const Case& c :
       {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.player) + std::to_string(c.feeding));
    fresh(28, 5);
    fd(0).pflags =
        static_cast<i16>(c.player ? fd(0).pflags | kFlagHuman : fd(0).pflags & ~kFlagHuman);
    // The round flow waiting for the finish (it sleeps on past the test).
    const u32 flow = make_flow_process();
    proc(flow).pwake = wait_grimtide_finish.address();
    proc(flow).ptime = 30000;
    start(1, 28);
    u32 done = 0;
    for (u32 k = 1; k <= 400; ++k) {
      if (c.feeding) {
        as(0);
        rA0 = l_lk.addr();
        update_tsl();
        rA0 = l_block.addr();
        update_tsl();
      }
      frame();
      if (!done && f_death.get() == kFinishComplete) done = k;
    }
    EXPECT_EQ(done != 0, c.killed);
    EXPECT_EQ(static_cast<bool>(od(1).oflags2 & kInviso), c.killed);
    if (!c.killed) {
      EXPECT_EQ(f_death.get(), kFinishNone);
      EXPECT_TRUE(test::waits_at(flow, finish_phase_exit))
          << "the refused tail ends the flow's wait";
    } else {
      EXPECT_TRUE(test::waits_at(flow, wait_grimtide_finish)) << test::wake_name(flow);
    }
    EXPECT_TRUE(od(0).oflags2 & kShadow) << "the holder poses either way";
  }
}

// Derod (human)'s first: the victim blown up cries with the winner's voice 15, not his own.
TEST_F(Grimtides1736, DerodsInflatedVictimCriesWithDerodsVoice) {
  fresh(22, 5);
  f_nosound.set(0);
  const auto voice = [](u32 ch) {
    char call[32];
    std::snprintf(call, sizeof call, "VZPlaySound %08X", rd32(ochar_sound_table.get(ch) + 15 * 4));
    return std::string(call);
  };
  ASSERT_NE(voice(22), voice(5));
  fake_host.calls.clear();
  run_script(1, 22, 400);
  const auto played = [&](const std::string& call) {
    return std::find(fake_host.calls.begin(), fake_host.calls.end(), call) != fake_host.calls.end();
  };
  EXPECT_TRUE(played(voice(22)));
  EXPECT_FALSE(played(voice(5)));
}

// Zorrin's hold: each of its ten rounds of shock turns the push-apart off for 10 ticks.
TEST_F(Grimtides1736, ZorrinsHoldTurnsThePushApartOffEachRound) {
  fresh(28, 5);
  start(1, 28);
  std::vector<u32> rounds;  // the ticks the push-apart was turned off (for 10 ticks)
  for (u32 k = 1; k <= 400; ++k) {
    f_norepell.set(0);
    frame();
    if (f_norepell.get() == 10) rounds.push_back(k);
  }
  ASSERT_EQ(rounds.size(), 10u);
  for (size_t i = 1; i < rounds.size(); ++i)
    EXPECT_EQ(rounds[i] - rounds[i - 1], 12u) << "round " << i;
}

// The old Dorin Vey's first: his shot's hit tests for the bite, and only a player can steer it to
// the throat (104 to 118 px over the ground); the computer's flies level, the finish refused.
TEST_F(Grimtides1736, DorinVeysOldShotKillsOnlyWhenSteeredToTheThroat) {
  fresh(33, 5);
  as(0);
  rA0 = 0x10;
  call(a_get_char_stk);
  EXPECT_EQ(read_strike_row(rA0).reactions >> 8, 144);
  EXPECT_EQ(code_name(reaction_slot(144)), "r_bite_test");
  struct Case {
    const char* what;
    bool human, steer;
    bool killed;
  } const cases[] = {{"a player steers it to his throat", true, true, true},
                     {"a player leaves it level", true, false, false},
                     {"the computer's flies level", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh(33, 5, 270);
    if (c.human) fd(0).pflags = static_cast<i16>(fd(0).pflags | kFlagHuman);
    // A tall victim: the shot reaches him at any height.
    DispObj& v = od(1);
    v.oanioffx = v.oanioffy = 0;
    v.osizex = 40;
    v.osizey = 200;
    set_obj_y(v, kGround - 200);
    switch_word.set(~0u);
    start(1, 33);
    u32 hit_at = 0, seen = 0;
    i32 hit_height = 0;
    for (u32 k = 1; k <= 200; ++k) {
      const u32 shot = find_id(kProjIdP1);
      const u32 pic = shot ? proc(shot).pa8 : 0;
      // Let go 90 px up (the test art is small): a few ticks of steering climb to the throat.
      if (pic && !seen) {
        seen = k;
        obj(pic).oanioffy = 0;
        set_obj_y(obj(pic), kGround - 90);
      }
      u32 stick = 0;
      if (pic && c.steer) {
        // Aim for 111 px up, easing off as it climbs.
        const i32 up = kGround - highest_of(pic), climb = -obj(pic).oyvel / 0x10000;
        const i32 push = 111 - up - 6 * climb;
        stick = push > 1 ? kStickUp : push < -1 ? kStickDown : 0;
      }
      switch_word.set(~stick);
      frame();
      if (pic && !hit_at && proj(shot).paction == 0x500) {
        hit_at = k;
        hit_height = kGround - highest_of(pic);
      }
    }
    EXPECT_NE(hit_at, 0u) << "the shot reached him";
    EXPECT_EQ(hit_height >= 104 && hit_height <= 118, c.killed) << hit_height;
    EXPECT_EQ(f_death.get(), c.killed ? kFinishComplete : kFinishNone) << "completed, or refused";
    EXPECT_EQ(
        test::wake_name(p(1)).find("bat_bite") != std::string::npos || (od(1).oflags2 & kInviso),
        c.killed)
        << test::wake_name(p(1));
  }
}

// Halvor (classic)'s launch refuses within 96 px of a screen limit: only the pose.
TEST_F(Grimtides1736, HalvorsLaunchNearAnEdgeIsOnlyThePose) {
  fresh(21, 5);
  set_obj_x(od(1), static_cast<i32>(worldtlx.get() >> 16) + 40);
  set_obj_x(od(0), obj_x(od(1)) + 60);
  EXPECT_EQ(run_script(2, 21, 200), 0u);
  EXPECT_EQ(f_death.get(), kFinishNone) << "no prologue";
  EXPECT_FALSE(fd(1).pflags & kFlagTakenOver) << "never taken over";
  EXPECT_TRUE(od(0).oflags2 & kShadow);
}

// Derod's first: twenty projectiles, then the arena cleared but for the round flow, seventy stars
// inside 400 x 256 and the earth. The fighters' cells are cleared with them, and the winner is
// still named right from the characters.
TEST_F(Grimtides1736, DerodsEarthSceneClearsTheFightersCells) {
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    // Facing left: the victim on his left.
    fresh(14, 5, flipped ? -60 : 60);
    if (flipped) od(0).oflags = static_cast<i16>(od(0).oflags | kFlipX);
    const i32 x0 = obj_x(od(0));
    const u32 flow = make_flow_process();
    start(1, 14);
    u32 thrown = 0, wrong_way = 0;
    for (u32 k = 1; k <= 180; ++k) {
      frame();
      for (u32 q = objlst.get(); q; q = obj(q).olink)
        if (obj(q).ozval == kFrontOfFighters && obj(q).oxvel != 0) {
          ++thrown;
          if ((obj(q).oxvel < 0) != flipped) ++wrong_way;
        }
    }
    EXPECT_GT(thrown, 0u);
    EXPECT_EQ(wrong_way, 0u) << "start x " << x0;
    u32 done = 0;
    for (u32 k = 1; k <= 400 && !done; ++k) {
      frame();
      if (f_death.get() == kFinishComplete) done = k;
    }
    ASSERT_NE(done, 0u) << last_code_fault();
    EXPECT_EQ(p1_obj.get(), 0u);
    EXPECT_EQ(p2_obj.get(), 0u);
    EXPECT_EQ(p1_proc.get(), 0u);
    EXPECT_EQ(p2_proc.get(), 0u);
    EXPECT_TRUE(is_process(flow)) << "the round flow survives the clear";
    u32 stars = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      if (obj(q).oconst == 0x7BDE && obj(q).osizex == 2) {
        ++stars;
        EXPECT_TRUE(obj_x(obj(q)) >= 1 && obj_x(obj(q)) <= 400 && obj_y(obj(q)) >= 1 &&
                    obj_y(obj(q)) <= 256);
      }
    EXPECT_EQ(stars, 70u);
    winner_status.set(1);
    call(a_get_winner_ochar);
    EXPECT_EQ(rA0, 14u);
  }
}

// Halvor (classic)'s lights-out darkens and hides every object, stops the floor and fades the
// arena; the next round's clear (murder_myoinit, as every round starts) leaves the same state as
// after an ordinary finish (Tulvek's first).
TEST_F(Grimtides1736, LightsOutIsUndoneByTheNextRoundsClear) {
  struct State {
    i16 skew, bright;
    u8 red, green, blue;
    u32 sky, objects, backdrop;
    bool operator==(const State&) const = default;
  };
  State after[2];
  for (int k = 0; k < 2; ++k) {
    const i16 winner = k == 0 ? 21 : 20;
    fresh(winner, 5);
    rA0 = 0x1234;
    rA3 = 8 | 8u << 16;
    make_solid_object();
    ASSERT_NE(rA8, 0u);
    const u32 backdrop = rA8;
    wr32(baklst_addr(1), backdrop);
    f_skew.set(1);
    ASSERT_NE(run_script(1, winner, 400), 0u);
    if (k == 0) {
      EXPECT_EQ(obj(backdrop).obright, -128);
      EXPECT_TRUE(obj(backdrop).oflags2 & kInviso);
      EXPECT_TRUE(od(1).oflags2 & kInviso) << "the victim hidden with the rest";
      EXPECT_EQ(f_skew.get(), 0);
      EXPECT_EQ(f_halvor_subway_kludge.get(), 1);
      EXPECT_EQ(+cSysRed.get(), 128);
    }
    as(0);
    murder_myoinit();
    after[k] = {f_skew.get(),    BGND_BRIGHTNESS.get(), cSysRed.get(),
                cSysGreen.get(), cSysBlue.get(),        static_cast<u32>(irqskye.get()),
                objlst.get(),    rd32(baklst_addr(1))};
  }
  EXPECT_TRUE(after[0] == after[1]);
  EXPECT_EQ(after[0].objects, 0u);
  EXPECT_EQ(after[0].backdrop, 0u);
  EXPECT_EQ(+after[0].red, 0x80);
}

// Dido's first: the gaps between the pieces are noted as they are cut, before they fly. Each
// piece comes down upside down that far above the one under it, the first at the ground + 8.
TEST_F(Grimtides1736, DidosPiecesLandStackedByTheGapsNotedBeforeTheirFlight) {
  fresh(26, 5);
  start(1, 26);
  u32 first = 0;
  std::vector<i32> cut;  // each piece's height as it is cut, before any moved
  for (u32 k = 0; k < 400; ++k) {
    frame();
    if (first || !(first = finish_cells(p(1)).ppieces)) continue;
    for (u32 o = first; o; o = static_cast<u32>(obj(o).ograv))
      cut.push_back(obj_y(obj(o)) - (obj(o).oyvel >> 16));
  }
  ASSERT_EQ(cut.size(), 4u);
  i32 level = kGround + 8;
  u32 k = 0;
  for (u32 o = first; o; o = static_cast<u32>(obj(o).ograv), ++k) {
    EXPECT_EQ(obj_y(obj(o)), level) << "piece " << k;
    EXPECT_TRUE(obj(o).oflags & 0x20) << "piece " << k << " upside down";
    if (k + 1 < cut.size()) level -= std::abs(cut[k + 1] - cut[k]);
  }
  EXPECT_GT(level, kGround - 160) << "the stack stays on the screen";
}

// Dido's second: twelve bolts, normal or mirrored, each after the wait the row gives.
TEST_F(Grimtides1736, DidosBoltsComeMirroredAndNormalAtShrinkingWaits) {
  fresh(26, 5);
  start(2, 26);
  const bool mirrored[12] = {false, false, true,  false, true,  true,
                             false, true,  false, true,  false, true};
  const u32 waits[11] = {50, 40, 30, 20, 10, 10, 10, 10, 9, 9, 8};
  // A bolt's picture that was not there the tick before is a new bolt.
  std::vector<u32> made, before;
  std::vector<bool> flipped;
  for (u32 k = 1; k <= 400; ++k) {
    frame();
    std::vector<u32> now;
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (proc(q).procid == static_cast<i16>(kBoltProcId) && proc(q).pa8)
        now.push_back(proc(q).pa8);
    for (u32 b : now)
      if (std::find(before.begin(), before.end(), b) == before.end()) {
        made.push_back(k);
        flipped.push_back(((obj(b).oflags ^ od(0).oflags) & kFlipX) != 0);
      }
    before = now;
  }
  ASSERT_EQ(made.size(), 12u);
  for (u32 i = 0; i < 12; ++i) {
    EXPECT_EQ(flipped[i], mirrored[i]) << "bolt " << i;
    if (i < 11) {
      EXPECT_EQ(made[i + 1] - made[i], waits[i]) << "after bolt " << i;
    }
  }
  EXPECT_EQ(f_death.get(), kFinishComplete);
}

// With the process pool full, Zophira's knives and Dido's bolts are simply missing and both
// scripts still end with the victory pose.
TEST_F(Grimtides1736, AFullPoolOnlyDropsKnivesAndBolts) {
  struct Case {
    u32 table;
    i16 winner;
  };
  for (const Case& c : {Case{1, 17}, Case{2, 26}}) {
    SCOPED_TRACE(c.winner);
    fresh(c.winner, 5);
    u32 fillers = 0;
    for (;; ++fillers) {
      as(0);
      rA1 = 0x7777;
      rA7 = a_wait_forever.address();
      getprc();
      if (!rA0) break;
    }
    ASSERT_GT(fillers, 0u);
    u32 done = 0;
    ASSERT_NO_THROW(done = run_script(c.table, c.winner, 640)) << last_code_fault();
    EXPECT_NE(done, 0u) << "never completed";
    EXPECT_TRUE(od(0).oflags2 & kShadow) << "the victory pose";
  }
}

// Zophira's first throws exactly 80 knives, one a tick: each knife is seen once, on the tick its
// process starts its flight with an object of its own.
TEST_F(Grimtides1736, ZophiraThrowsEightyKnives) {
  fresh(17, 5);
  start(1, 17);
  struct Knife {
    u32 object;
    bool flying;
  };
  std::map<u32, Knife> last;
  u32 thrown = 0;
  for (u32 k = 1; k <= 400; ++k) {
    frame();
    std::map<u32, Knife> now;
    for (u32 q = active.get(); q; q = proc(q).plink) {
      const std::string at = test::wake_name(q);
      if (static_cast<u16>(proc(q).procid) != kLateKnifeId || at.rfind("zophira_knife", 0) != 0)
        continue;
      const Knife kn{proc(q).pa8, at == "zophira_knife+1"};
      const auto was = last.find(q);
      if (kn.flying &&
          (was == last.end() || was->second.object != kn.object || !was->second.flying))
        ++thrown;
      now[q] = kn;
    }
    last = std::move(now);
  }
  EXPECT_EQ(thrown, 80u);
}

// Derod (human)'s second flies off away from his victim and strikes only once it has come round
// the screen's edge: a victim standing right beside his take-off is not hit on the way out, and
// the flight, back from the other side, does strike him.
TEST_F(Grimtides1736, DerodsFlightStrikesOnlyAfterItsFirstWrap) {
  for (i32 apart : {30, 60}) {
    SCOPED_TRACE(apart);
    fresh(22, 5, apart);
    fd(1).plasthit = 0;
    start(2, 22);
    u32 wrapped = 0, hit = 0;
    i32 x = obj_x(od(0));
    for (u32 k = 1; k <= 640 && !hit; ++k) {
      frame();
      if (!wrapped && std::abs(obj_x(od(0)) - x) > 200) wrapped = k;
      if (fd(1).plasthit != 0) hit = k;
      x = obj_x(od(0));
    }
    ASSERT_NE(wrapped, 0u) << "never came round the edge";
    EXPECT_NE(hit, 0u) << "the flight never struck him";
    EXPECT_GE(hit, wrapped) << "struck before coming round";
  }
}

// Derod (human)'s first: the victim swells in width, then height, three times, the last to
// twice his size; his feet stay on the ground while he grows taller.
TEST_F(Grimtides1736, DerodsVictimSwellsToTwiceHisSizeOnTheGround) {
  fresh(22, 5);
  start(1, 22);
  u32 widest = 0x100, tallest = 0x100, off_ground = 0, scaled_ticks = 0;
  for (u32 k = 1; k <= 640 && !(od(1).oflags2 & kInviso); ++k) {
    frame();
    const u32 scale = od(1).oscale;
    if (scale == 0 || scale == 0x01000100u) continue;
    ++scaled_ticks;
    widest = std::max(widest, scale & 0xFFFF);
    tallest = std::max(tallest, scale >> 16);
    // The frame's rows, scaled, in world pixels below his y.
    const double rows = od(1).osizey * (scale >> 16) / 256.0;
    const double bottom = obj_y(od(1)) + rows * 0x12D2D / 65536.0;
    if (std::abs(bottom - kGround) > 2) ++off_ground;
  }
  EXPECT_GT(scaled_ticks, 100u);
  EXPECT_EQ(widest, 0x200u);
  EXPECT_EQ(tallest, 0x200u);
  EXPECT_EQ(off_ground, 0u);
}

}  // namespace grimtides_17_36_test
}  // namespace vz
