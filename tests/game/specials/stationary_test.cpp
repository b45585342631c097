// The single fighters' and bosses' standing special moves through the dispatch, with synthetic
// animations and a scripted strike check: action words, strike rows and their test counts,
// damage, durations, boss refusals and what each row leaves behind; the shakes of the scream, the
// pounds and the lightning; the fade ninja's transformation and looks; the shape-shifter's morph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/fighters/fade.h"
#include "game/fighters/strikes.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/random.h"
#include "game/kernel/shake.h"
#include "game/specials/morph.h"
#include "game/specials/moves.h"
#include "game/specials/stationary.h"
#include "host/machine/code.h"
#include "tests/game/fighters/strike_duel.h"
#include "tests/support/table_rows.h"

namespace vz {

VZ_DECLARE(do_xm_2_ind);
VZ_DECLARE(do_xm_2_5);
VZ_DECLARE(do_xm_2_24);

namespace {

using test::Strike;

class StationaryRows : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    art();
  }
  void art() {
    for (u32 n : {0u, 1u, 2u, 3u, 4u, 5u, 11u, 12u, 24u}) animation(n, {2, 2, 2}, true);
    for (u32 n : {4u, 5u, 6u, 8u, 9u, 30u, 62u, 64u}) animation(n, {2, 2, 2});
  }
  // A fresh duel with the test art, fighter `ch` 60 px from his opponent.
  void ready_as(i16 ch) {
    fresh();
    art();
    apart(60);
    od(0).ochar = ch;
  }
  static u32 processes() {
    u32 n = 0;
    for (u32 a = active.get(); a; a = proc(a).plink) ++n;
    return n;
  }
  static u32 objects() {
    u32 n = 0;
    for (u32 a = objlst.get(); a; a = obj(a).olink) ++n;
    return n;
  }
  static int first_action(const std::vector<test::StrikePass>& t, i16 a) {
    for (size_t n = 0; n < t.size(); ++n)
      if (t[n].action == a) return static_cast<int>(n);
    return -1;
  }
};

// Every row of the table starts a routine of its own: none is left empty or names what is not
// code.
TEST_F(StationaryRows, EveryRowOfTheTableNamesAMoveRoutine) {
  for (u32 row = 0; row < kStationaryRows; ++row) {
    const u32 at = stationary_table.get(row);
    EXPECT_TRUE(is_code_address(at)) << "row " << row;
    EXPECT_EQ(code_name(at).find('+'), std::string::npos) << "row " << row << ": " << code_name(at);
  }
}

TEST_F(StationaryRows, EachRowShowsItsWordsTestsItsStrikeRowAndLeavesNothingBehind) {
  std::size_t sampled = 0;
  struct Case {
    const char* what;
    u32 row;
    i16 ch, his_ch;
    std::vector<Strike> answers;
    i16 first_word;     // the action word the row shows first
    i16 later_word;     // a word it shows afterwards (0: none to look for)
    u32 strike, tests;  // the strike row tested and how often
    int damage;         // off his bar
  } const cases[] = {
      {"rising axe, miss", kRowAxeUp, 3, 5, {}, 0x115, 0x61C, 21, 7, 0},
      {"rising axe, hit once", kRowAxeUp, 3, 5, {Strike::kHit}, 0x115, 0x61C, 21, 1, 0},
      {"reflecting stance", kRowReflect, 3, 5, {}, 0x402, 0x60E, 0, 0, 0},
      {"squeeze, caught", kRowSqueeze, 0, 5, {Strike::kHit}, 0x111, 0x60F, 16, 1, 32},
      {"squeeze, missed", kRowSqueeze, 0, 5, {}, 0x111, 0, 16, 6, 0},
      {"squeeze against a boss", kRowSqueeze, 0, 30, {Strike::kHit}, 0x111, 0, 0, 0, 0},
      {"quake", kRowQuake, 2, 5, {}, 0x113, 0x604, 0, 0, 21},
      {"quake against a boss", kRowQuake, 2, 24, {}, 0x113, 0x604, 0, 0, 0},
      {"leg grab, caught", kRowLegGrab, 1, 5, {Strike::kHit}, 0x110, 0x608, 16, 1, 12},
      {"guarded strike", kRowGuardStrike, 0, 5, {}, 0x117, 0x618, 18, 1, 0},
      {"gun, miss", kRowGun, 5, 3, {}, 0x11C, 0, 24, 32, 0},
      {"gun, hit", kRowGun, 5, 3, {Strike::kHit}, 0x11C, 0x629, 24, 1, 0},
      {"gun against fighter 24", kRowGun, 5, 24, {Strike::kHit}, 0x11C, 0, 0, 0, 0},
      {"strike 13", kRowStrike29, 29, 5, {Strike::kHit}, 0x11F, 0, 18, 1, 0},
      {"lightning, miss: every tick of both bolt frames",
       kRowLightning,
       26,
       5,
       {},
       0x120,
       0,
       31,
       8,
       0},
      {"lightning, hit on the last tick",
       kRowLightning,
       26,
       5,
       {Strike::kMiss, Strike::kMiss, Strike::kMiss, Strike::kMiss, Strike::kMiss, Strike::kMiss,
        Strike::kMiss, Strike::kHit},
       0x120,
       0,
       31,
       8,
       0},
      {"lightning, hit: no test after it",
       kRowLightning,
       26,
       5,
       {Strike::kHit},
       0x120,
       0,
       31,
       1,
       0},
      {"lightning against a boss", kRowLightning, 26, 24, {}, 0x120, 0, 0, 0, 0},
      {"fan, miss", kRowFanLift, 15, 5, {}, 0x11B, 0, 18, 192, 0},
      {"row 28, hit", kRowSpin, 20, 5, {Strike::kHit}, 0x11D, 0x62A, 26, 1, 0},
      {"shock grab", kRowShockGrab, 28, 5, {}, 0x123, 0, 0, 0, 32},
      {"drill, miss", kRowDrill, 29, 5, {}, 0x11E, 0, 20, 128, 0},
      {"boss uppercut", kRowBossUppercut, 30, 5, {}, 0x10E, 0x603, 2, 3, 0},
      {"Vorth's grab", kRowZvGrab, 32, 5, {Strike::kHit}, 0x112, 0, 7, 1, 40},
      {"sub-boss grab, miss", kRowWepGrab, 30, 5, {}, 0x112, 0, 7, 6, 0},
      {"roar", kRowWepRoar, 30, 5, {}, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE(c.what);
    ready_as(c.ch);
    od(1).ochar = c.his_ch;
    const u32 procs = processes(), objs = objects();
    const i16 bar = player(1).bar.get();
    test::ScriptedStrikes script(c.answers);
    const auto t = run(a_do_stationary, c.row, 400);
    EXPECT_GE(returned_at(t), 0);
    EXPECT_EQ(first_action(t, c.first_word), c.first_word ? 0 : first_action(t, 0));
    if (c.later_word) {
      EXPECT_GT(first_action(t, c.later_word), 0);
    }
    EXPECT_EQ(script.calls().size(), c.tests);
    for (const test::StrikeCall& call : script.calls()) EXPECT_EQ(call.row, c.strike);
    EXPECT_EQ(bar - player(1).bar.get(), c.damage);
    EXPECT_EQ(fd(0).paction, 0);
    EXPECT_EQ(fd(0).pstrguard, 0);
    // Everything the row made has gone (a victim still on his back keeps his process).
    for (int k = 0; k < 200; ++k) frame();
    EXPECT_EQ(objects(), objs);
    EXPECT_EQ(processes(), procs);
  }
}

TEST_F(StationaryRows, TheScreamLastsEightyTicksOrIsCutByAHitAndShakesWhileItWaits) {
  struct Case {
    std::vector<Strike> answers;
    int ticks;  // at scream_wake: 80, or the connecting tick and then the rest
    bool he_can_block;
  } const cases[] = {
      {{}, 80, true}, {{Strike::kHit}, 1 + 32, true}, {{Strike::kBlocked}, 1 + 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    fresh();
    art();
    od(0).ochar = 6;
    test::ScriptedStrikes script(c.answers);
    int shaking = 0, waiting = 0;
    const auto t = run(a_do_stationary, kRowScream, 200, [&](u32) {
      for (u32 a = active.get(); a; a = proc(a).plink)
        if (code_name(proc(a).pwake).find("fx_scream_shake") == 0) ++shaking;
    });
    for (const test::StrikePass& s : t) waiting += s.wake.find("scream_wake") != std::string::npos;
    EXPECT_EQ(waiting, c.ticks);
    EXPECT_GT(shaking, 0);
    EXPECT_EQ(script.calls().size(), c.answers.empty() ? 80u : 1u);
    EXPECT_EQ((od(1).oflags2 & kNoBlock) == 0, c.he_can_block);
    EXPECT_GE(returned_at(t), 0);
    // The shake ended with the scream.
    for (int k = 0; k < 10; ++k) frame();
    for (u32 a = active.get(); a; a = proc(a).plink)
      EXPECT_EQ(code_name(proc(a).pwake).find("fx_scream_shake"), std::string::npos);
  }
}

TEST_F(StationaryRows, TheGunAndTheFanRunOnAfterAHitByWhatHeIsDoing) {
  struct Case {
    u32 row;
    i16 ch;
    Strike answer;
    bool he_is_up;
    int after;  // passes from the connecting check to the last part's first frame
  } const cases[] = {
      {kRowGun, 5, Strike::kHit, false, 32},
      {kRowGun, 5, Strike::kHit, true, 8},
      {kRowFanLift, 15, Strike::kHit, false, 16},
      {kRowFanLift, 15, Strike::kBlocked, false, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + (c.he_is_up ? " up" : "") + std::to_string(c.after));
    fresh();
    art();
    od(0).ochar = c.ch;
    if (c.he_is_up) set_obj_y(od(1), kGround - 60);
    test::ScriptedStrikes script({c.answer});
    const auto t = run(a_do_stationary, c.row, 200);
    const int hit = first_check(t);
    const int last = first_shown(t, c.row == kRowGun ? "s5.3a" : "s1.3a");
    ASSERT_GE(hit, 0);
    ASSERT_GE(last, 0);
    EXPECT_EQ(last - hit, c.after);
  }
}

TEST_F(StationaryRows, TheFlurriesEndAfterTheirConnectionByTheirOwnRule) {
  struct Case {
    const char* what;
    u32 row;
    i16 ch;
    Strike answer;
    int end;  // passes from the connecting check to the end of the move
    bool he_can_block;
  } const cases[] = {
      {"effects' flurry, hit", kRowFlurryFx, 33, Strike::kHit, 32, true},
      {"effects' flurry, blocked: as a hit", kRowFlurryFx, 33, Strike::kBlocked, 32, true},
      {"twirl, hit", kRowTwirl, 36, Strike::kHit, 32, true},
      {"twirl, blocked: longer, and no block for him", kRowTwirl, 36, Strike::kBlocked, 48, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready_as(c.ch);
    test::ScriptedStrikes script({c.answer});
    // The watched button (low kick, high punch) tapped every tick.
    const auto t = run(a_do_stationary, c.row, 200, [&](u32) {
      (c.row == kRowFlurryFx ? l_lk : l_hp).set(0, static_cast<i16>(tick.get()));
    });
    const int hit = first_check(t);
    ASSERT_GE(hit, 0);
    int end = -1;
    for (size_t n = static_cast<size_t>(hit); n < t.size() && end < 0; ++n)
      if (t[n].wake.rfind("flurry_fx_body", 0) != 0) end = static_cast<int>(n);
    EXPECT_EQ(end - hit, c.end);
    EXPECT_EQ(script.calls().size(), 1u);
    EXPECT_EQ((od(1).oflags2 & kNoBlock) == 0, c.he_can_block);
  }
}

// Missed, the flurries test their strike each tick while the watched button is tapped (at most 14
// ticks between taps) and end 32 ticks later; row 37 animates 20 ticks before its first test and
// makes a pair of effect objects every 20 ticks from it; the twirl, beside an opponent near an
// arena edge, slides away 6 px a tick for 24 ticks of a 48-tick end.
TEST_F(StationaryRows, MissedFlurriesGoOnWhileTappedThenEndByTheirOwnRule) {
  struct Case {
    const char* what;
    u32 row;
    i16 ch;
    bool near_edge;
    int first;    // pass of the first test (the move starts in pass 0)
    int last;     // passes from the last tap to the last test
    int end;      // passes from the last test to the end of the move (the tick that finds no
                  // tap for 15 ticks, then the end's ticks)
    u32 effects;  // effect objects made
    int slide;    // ticks of the end he moves away from him at 6 px a tick
  } const cases[] = {
      {"effects' flurry", kRowFlurryFx, 33, false, 1 + 20, 14, 1 + 32, 6, 0},
      {"twirl", kRowTwirl, 36, false, 1 + 6, 14, 1 + 32, 0, 0},
      {"twirl, his back to an edge", kRowTwirl, 36, true, 1 + 6, 14, 1 + 48, 0, 24},
  };
  // Tapped at passes 1, 11, ... 61 (a stamp of tick 0 reads as never pressed).
  constexpr int kTaps = 61, kEvery = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready_as(c.ch);
    if (c.near_edge) {
      // He stands 40 px from the left edge, the fighter to his right.
      left_edge.set(0);
      right_edge.set(400);
      set_obj_x(od(1), 40);
      set_obj_x(od(0), 100);
    }
    test::ScriptedStrikes script(std::vector<Strike>{});
    // Effect objects counted as they appear (a deleted one's record is used again).
    std::set<u32> was;
    u32 made = 0;
    int sliding = 0;
    const auto t = run(a_do_stationary, c.row, 200, [&](u32 n) {
      // The press's stamp is the tick of the pass it comes in.
      if (n <= kTaps && n % kEvery == 1)
        (c.row == kRowFlurryFx ? l_lk : l_hp).set(0, static_cast<i16>(tick.get() + 1));
      std::set<u32> now;
      for (u32 a = objlst.get(); a; a = obj(a).olink)
        if (a != o(0) && a != o(1)) now.insert(a), made += was.count(a) == 0;
      was = now;
      sliding += p1_xvel.get() == 0x60000;  // he stands to the fighter's left
    });
    const int first = first_check(t), last = last_check(t);
    ASSERT_GE(last, 0);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last - kTaps, c.last);
    int end = -1;
    for (size_t n = static_cast<size_t>(last); n < t.size() && end < 0; ++n)
      if (t[n].wake.rfind("flurry_fx_body", 0) != 0) end = static_cast<int>(n);
    EXPECT_EQ(end - last, c.end);
    EXPECT_EQ(made, c.effects);
    EXPECT_EQ(sliding, c.slide);
  }
}

// Row 38's companion object steps through its own animation with the fighter's frames; rows 7
// and 14 pound without one.
TEST_F(StationaryRows, ThePoundWithACompanionAnimatesBothObjects) {
  struct Case {
    u32 row;
    i16 ch;
    std::vector<std::string> companion;
  } const cases[] = {
      {kRowPoundTwo, 34, {"s0.1a", "s0.1b"}},
      {kRowQuake, 2, {}},
      {kRowPound, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ready_as(c.ch);
    const i16 bar = player(1).bar.get();
    std::vector<std::string> seen;
    const auto t = run(a_do_stationary, c.row, 200, [&](u32) {
      const u32 o = fd(0).pslave;
      if (!o) return;
      const auto at = labels_.find(obj(o).oshape);
      const std::string label = at == labels_.end() ? "-" : at->second;
      if (seen.empty() || seen.back() != label) seen.push_back(label);
    });
    EXPECT_EQ(seen, c.companion);
    EXPECT_GE(returned_at(t), 0);
    EXPECT_EQ(bar - player(1).bar.get(), 21);  // the pound of a grounded victim
    EXPECT_EQ(u32{fd(0).pslave}, 0u);
  }
}

// The three pounds by their own times: the first part's rate, the ticks from its last frame to
// the pound (row 7 waits 6 and plays its second part at 3 first), the pause after the pound
// before the rest and the rest's rate; each pound shakes the screen by 7 px (amplitude 9 at the
// screen's 0.85) 14 times, row 38 8 times. Row 38 starts its animation 10 ticks in.
TEST_F(StationaryRows, ThePoundsKeepTheirOwnTimesAndShakes) {
  struct Case {
    u32 row;
    i16 ch;
    const char* ani;   // the second-table animation shown, "s0"
    int start;         // pass of its first frame
    int first_rate;    // ticks a frame of its first part
    int to_pound;      // passes from the first part's last frame to the pound
    const char* rest;  // the part played after the pound
    int pause;         // passes from the pound to the rest's first frame
    int rest_rate;
    int swings;
  } const cases[] = {
      {kRowQuake, 2, "s0", 0, 4, 4 + 6 + 3 + 3, ".3", 0, 3, 14},
      {kRowPound, 2, "s4", 0, 4, 4, ".2", 20, 5, 14},
      {kRowPoundTwo, 34, "s3", 10, 2, 2, ".2", 0, 6, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row);
    ready_as(c.ch);
    worldtly.set(0);
    std::vector<i32> camera;
    const auto t =
        run(a_do_stationary, c.row, 200, [&](u32) { camera.push_back(whole(worldtly.get())); });
    camera.push_back(whole(worldtly.get()));
    const std::string ani = c.ani;
    const int pound = first_action(t, 0x604);
    ASSERT_GE(pound, 0);
    EXPECT_EQ(t[0].action, 0x113);
    EXPECT_EQ(first_shown(t, ani + ".1a"), c.start);
    EXPECT_EQ(first_shown(t, ani + ".1b") - first_shown(t, ani + ".1a"), c.first_rate);
    EXPECT_EQ(pound - first_shown(t, ani + ".1b"), c.to_pound);
    const int rest = first_shown(t, ani + c.rest + "a");
    EXPECT_EQ(rest - pound, c.pause);
    EXPECT_EQ(first_shown(t, ani + c.rest + "b") - rest, c.rest_rate);
    // camera[n + 1] is the camera after pass n.
    int swings = 0, most = 0, first_swing = -1;
    for (size_t n = 1; n < camera.size(); ++n) {
      if (camera[n] == camera[n - 1]) continue;
      if (first_swing < 0) first_swing = static_cast<int>(n) - 1;
      ++swings;
      most = std::max(most, -camera[n]);
    }
    EXPECT_EQ(first_swing, pound);
    EXPECT_EQ(swings, c.swings);
    EXPECT_EQ(most, 7);
  }
}

// The bolt, the pound's companion and the flurry's effects are drawn from the fighter's own art:
// each carries his id (the art's pages are found by it), character and palette, as a slave does.
TEST_F(StationaryRows, AMovesOwnObjectsAreTheFightersOwn) {
  struct Case {
    u32 row;
    i16 ch;
  } const cases[] = {{kRowLightning, 26}, {kRowPoundTwo, 34}, {kRowFlurryFx, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ready_as(c.ch);
    od(0).opal = 7;
    od(1).opal = 3;
    u32 seen = 0;
    run(a_do_stationary, c.row, 120, [&](u32) {
      l_lk.set(0, static_cast<i16>(tick.get()));  // the flurry goes on
      for (u32 a = objlst.get(); a; a = obj(a).olink) {
        if (a == o(0) || a == o(1)) continue;
        ++seen;
        EXPECT_EQ(obj(a).oid, 1);
        EXPECT_EQ(obj(a).ochar, c.ch);
        EXPECT_EQ(obj(a).opal, 7);
      }
    });
    EXPECT_GT(seen, 0u);
  }
}

// The sub-bosses' kicks pause 8 ticks after a miss (which ends its test a tick after the last
// check) and 18 after a hit before the rest of the move shows 0x60B.
TEST_F(StationaryRows, TheBossKicksPauseByTheirOutcome) {
  struct Case {
    u32 row;
    i16 ch;
    Strike answer;
    int pause;  // passes from the last check to the first showing 0x60B
  } const cases[] = {
      {kRowBossKick, 30, Strike::kMiss, 1 + 8},
      {kRowBossKick, 32, Strike::kHit, 18},
      {kRowBossKick2, 30, Strike::kMiss, 1 + 8},
      {kRowBossKick2, 32, Strike::kHit, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << ", fighter " << c.ch);
    ready_as(c.ch);
    test::ScriptedStrikes script({c.answer});
    const auto t = run(a_do_stationary, c.row, 120);
    const int last = last_check(t);
    ASSERT_GE(last, 0);
    EXPECT_EQ(first_action(t, 0x60B) - last, c.pause);
  }
}

// Row 8 toggles: the first turns the fighter invisible without his shadow, the second back with it.
TEST_F(StationaryRows, TheInvisibilityToggleHidesThenShowsTheFighter) {
  ready_as(14);
  od(0).oflags2 |= kShadow;
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "first: hidden" : "second: shown");
    const auto t = run(a_do_stationary, kRowInvisoToggle, 60);
    EXPECT_GE(returned_at(t), 0);
    EXPECT_EQ((od(0).oflags2 & kInviso) != 0, hidden);
    EXPECT_EQ((od(0).oflags2 & kShadow) != 0, !hidden);
  }
}

// The lightning shakes the screen as it starts (amplitude 2: 1 px at the screen's 0.85) and again
// as its bolt goes (amplitude 12: 10 px, 6 swings).
TEST_F(StationaryRows, TheLightningShakesAsItStartsAndAsItsBoltGoes) {
  ready_as(26);
  worldtly.set(0);
  std::vector<i32> camera;
  u32 bolt_seen = 0;
  int bolt_gone = -1;
  run(a_do_stationary, kRowLightning, 120, [&](u32 n) {
    camera.push_back(whole(worldtly.get()));
    u32 others = 0;
    for (u32 a = objlst.get(); a; a = obj(a).olink) others += a != o(0) && a != o(1);
    if (others)
      bolt_seen = n;
    else if (bolt_seen && bolt_gone < 0)
      bolt_gone = static_cast<int>(n) - 1;
  });
  camera.push_back(whole(worldtly.get()));
  ASSERT_GT(bolt_gone, 0);
  // camera[n + 1] is the camera after pass n. Until the bolt goes the screen moves by 1 px,
  // from the first pass on; from the pass it goes, by 10 px, 6 times, and comes to rest.
  EXPECT_EQ(camera[1], -1);
  int most = 0, swings = 0, first_swing = -1;
  for (size_t n = 1; n < camera.size(); ++n) {
    if (static_cast<int>(n) - 1 < bolt_gone) {
      most = std::max(most, -camera[n]);
      continue;
    }
    if (camera[n] == camera[n - 1]) continue;
    if (first_swing < 0) first_swing = static_cast<int>(n) - 1;
    ++swings;
    EXPECT_EQ(std::abs(camera[n] - camera[n - 1]), 10) << "pass " << n - 1;
  }
  EXPECT_EQ(most, 1);
  EXPECT_EQ(first_swing, bolt_gone);
  EXPECT_EQ(swings, 6);
  EXPECT_EQ(camera.back(), 0);
}

// Rows 8 and 27 play their animation's first part, start effect 30 and turn the fighter invisible
// their own ticks later: row 8 (animation 11 at 2 ticks a frame) 6, row 27 (action word 0x30C,
// animation 1 at 3) 10.
TEST_F(StationaryRows, TheVanishingRowsTurnInvisibleTheirOwnTicksAfterTheEffect) {
  struct Case {
    u32 row;
    i16 ch;
    i16 action;
    const char* ani;
    int rate;
    int wait;  // passes from the effect's start to the fighter's vanishing
  } const cases[] = {
      {kRowInvisoToggle, 14, 0, "s11", 2, 6},
      {kRowVanish, 19, 0x30C, "s1", 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ready_as(c.ch);
    int effect = -1, gone = -1;
    const auto t = run(a_do_stationary, c.row, 60, [&](u32 n) {
      // What the pass before this one left: the effect's processes beside the two fighters'.
      if (effect < 0 && processes() > 2) effect = static_cast<int>(n) - 1;
      if (gone < 0 && (od(0).oflags2 & kInviso)) gone = static_cast<int>(n) - 1;
    });
    const std::string ani = c.ani;
    EXPECT_EQ(t[0].action, c.action);
    EXPECT_EQ(first_shown(t, ani + ".1b") - first_shown(t, ani + ".1a"), c.rate);
    // The effect starts as the first part's last frame has had its ticks.
    EXPECT_EQ(effect - first_shown(t, ani + ".1b"), c.rate);
    EXPECT_EQ(gone - effect, c.wait);
  }
}

// Row 26 returns at once and leaves a process flashing the fighter white ten times, 3 ticks
// each way, ending on his own palette; taken over, he stops flashing at once, on his own palette.
TEST_F(StationaryRows, TheFlashTurnsTheFighterWhiteTenTimesUnlessHeIsTakenOver) {
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "taken over after the third flash" : "left alone");
    ready_as(16);
    od(0).opal = static_cast<i16>(character_palettes_1.get(16));  // his own, as the round gives it
    const i16 own = od(0).opal, white = character_whites.get(16);
    ASSERT_NE(own, white);
    u32 flashes = 0;
    bool was_white = false;
    const auto t = run(a_do_stationary, kRowFlash, 80, [&](u32) {
      const bool now_white = od(0).opal == white;
      if (now_white && !was_white) ++flashes;
      was_white = now_white;
      if (taken && flashes == 3) fd(0).pflags = static_cast<i16>(fd(0).pflags | kFlagTakenOver);
    });
    EXPECT_LE(returned_at(t), 1);
    EXPECT_EQ(flashes, taken ? 3u : 10u);
    EXPECT_EQ(od(0).opal, own);
  }
}

// ---- the fade ninja ----

class FadeNinja : public StationaryRows {
 protected:
  void start_hooks(i16 ch, bool human) {
    od(0).ochar = ch;
    fd(0).pflags = human ? kFlagHuman : 0;
    as(0);
    call(a_ochar_begin_calls);
  }
  static u32 count_id(u16 id) {
    u32 n = 0;
    for (u32 a = active.get(); a; a = proc(a).plink) n += static_cast<u16>(proc(a).procid) == id;
    return n;
  }
  static constexpr u32 kBoth = 0x10 | 0x10000;
};

TEST_F(FadeNinja, HeldBeforeTheStartTheButtonsTurnTheNinjaIntoRarazerad) {
  struct Case {
    const char* what;
    int release_at;  // tick a button is let go for one tick (-1: never)
    bool started;    // the round started before the 32 ticks ran out
    bool turns;
  } const cases[] = {
      {"held 32 ticks", -1, false, true},
      {"released once", 20, false, false},
      {"after the start", -1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    art();
    f_start.set(0);
    start_hooks(20, true);
    EXPECT_EQ(count_id(kRarazeradWatchId), 1u);
    for (int k = 0; k < 140; ++k) {
      switch_word.set(k == c.release_at ? ~0u : ~kBoth);
      if (c.started && k == 10) f_start.set(1);
      frame();
    }
    EXPECT_EQ(p1_char.get() == kRarazerad, c.turns);
    EXPECT_EQ((fd(0).pflags & kFlagRarazerad) != 0, c.turns);
    EXPECT_EQ((od(0).oflags & kActRarazeradLookFlag) != 0, c.turns);
    if (c.turns) {
      EXPECT_EQ(count_id(kRarazeradFadeId), 1u);
      bool a_look = false;
      for (u32 k = 0; k < kRarazeradLooks; ++k) a_look |= rarazerad_ids.get(k) == od(0).ochar;
      EXPECT_TRUE(a_look) << od(0).ochar;
    }
    EXPECT_EQ(count_id(kRarazeradWatchId), 0u);
  }
}

TEST_F(FadeNinja, AComputerNinjaGetsHisEffectButNoWatcherAndOnlyHooksRun) {
  start_hooks(20, false);
  EXPECT_EQ(count_id(kRarazeradWatchId), 0u);
  EXPECT_EQ(count_id(0x100), 1u);  // the effect
  fresh();
  start_hooks(12, true);
  EXPECT_NE(fd(0).pflags & kFlagShapeShifter, 0);
  EXPECT_EQ(count_id(0x100), 0u);
  fresh();
  start_hooks(3, true);
  EXPECT_EQ(count_id(0x100), 0u);
  EXPECT_EQ(fd(0).pflags, kFlagHuman);
}

TEST_F(FadeNinja, ANewLookIsNeverTheCurrentOneEvenWhenEveryDrawIsTheSame) {
  for (u32 k = 0; k < kRarazeradLooks; ++k) {
    const i16 now = rarazerad_ids.get(k);
    for (u32 seed : {0u, 1u, 0x12345u, 0xFFFFFFFFu}) {
      SetRand(seed);
      od(0).ochar = now;
      as(0);
      rA1 = 0x55;
      call(a_get_rarazerad_id);
      EXPECT_NE(static_cast<i16>(rA0), now);
      EXPECT_EQ(rA1, 0x55u);
      bool listed = false;
      for (u32 j = 0; j < kRarazeradLooks; ++j)
        listed |= rarazerad_ids.get(j) == static_cast<i16>(rA0);
      EXPECT_TRUE(listed);
    }
  }
}

// ---- the shape-shifter's morph ----

class Morph : public StationaryRows {
 protected:
  void SetUp() override {
    StationaryRows::SetUp();
    ready();
  }
  void ready() {
    od(0).ochar = kCharShapeShifter;
    clear_avail_morph();
    avail_morph_list.set(3, 1);
    avail_morph_list.set(kDrelmoId, 1);
    morph_in_progress.set(0);
    demorph_in_progress.set(0);
  }
  static constexpr u32 kDrelmoId = 24;
};

TEST_F(Morph, RefusalsAndSuccess) {
  struct Case {
    const char* what;
    u32 target;
    bool projectile_out, stale_demorph;
    bool morphs;
  } const cases[] = {
      {"into an available fighter", 3, false, false, true},
      {"into one not available", 5, false, false, false},
      {"with a projectile out", 3, true, false, false},
      {"after a change back left its flag set", 3, false, true, false},
      {"into the boss", kDrelmoId, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    art();
    ready();
    if (c.stale_demorph) demorph_in_progress.set(1);
    u32 extra = 0;
    if (c.projectile_out) {
      extra = obj_take();
      obj(extra).ochar = od(0).ochar;
      obj(extra).oid = 0x700;  // his projectile
      obj_insert(objlst.addr(), extra);
    }
    l_morph.set(0, 0);
    const u32 stub = c.target == 3 ? a_do_xm_2_ind : c.target == 5 ? a_do_xm_2_5 : a_do_xm_2_24;
    const auto t = run(stub, 0, 120);
    const int done = returned_at(t);
    ASSERT_GE(done, 0);
    EXPECT_EQ(od(0).ochar == static_cast<i16>(c.target), c.morphs);
    if (c.stale_demorph) {
      EXPECT_EQ(done, 16);
    }
    if (c.morphs) {
      EXPECT_EQ(p1_shadadj.get(), ochar_shadow_adjusts.get(c.target));
      if (c.target == kDrelmoId) {
        EXPECT_NE(l_morph.get(0), 0);
      }
    }
    if (!c.morphs) {
      EXPECT_LE(done, 16);
    }
  }
}

}  // namespace
}  // namespace vz
