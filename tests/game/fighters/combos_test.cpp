// Combos and Ravagix chains: the link windows and button tests at the kernel level, a tree walked
// with scripted presses, the computer's and the automatic option's choices, misses and time-outs;
// the chain's windows, its replay at double speed, its success and its failures; the grab-and-
// punch family; and the content as laid out in game memory (trees by fighter, histograms, chains).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/fighters/close_strikes.h"
#include "game/fighters/combos.h"
#include "game/fighters/grabs.h"
#include "game/fighters/ravagix.h"
#include "game/fighters/strike_check.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/options.h"
#include "game/kernel/switches.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace test {
VZ_DECLARE(scripted_strike_check);
}  // namespace test

namespace combos_test {

using test::Strike;

// Switch codes of the five buttons.
constexpr u32 kHp = 0, kLp = 1, kBlock = 2, kHk = 3, kLk = 4;

// Effects started by number, with the pass they started in.
std::vector<std::pair<u32, u32>>& fx_log() {
  static std::vector<std::pair<u32, u32>> log;
  return log;
}
VZ_DECLARE(combos_test_fx32);
VZ_DECLARE(combos_test_fx21);
VZ_ROUTINE(combos_test_fx32) {
  VZ_BEGIN(combos_test_fx32);
  fx_log().push_back({32, tick.get()});
  VZ_SUCIDE;
}
VZ_ROUTINE(combos_test_fx21) {
  VZ_BEGIN(combos_test_fx21);
  fx_log().push_back({21, tick.get()});
  VZ_SUCIDE;
}

const GameArray<i16, 2>& press_of(u32 code) {
  const GameArray<i16, 2>* const words[] = {&c_hp, &c_lp, &c_block, &c_hk, &c_lk};
  return *words[code];
}

// A tree's shape from its first group: links reachable, the longest run, routine links.
struct Shape {
  u32 links = 0, depth = 0, routines = 0;
};
void walk(u32 group, std::set<u32>& seen, u32& routines, u32 at_depth, u32& depth) {
  for (u32 link = group;; link += kLinkSize) {
    if (seen.insert(link).second) routines += rd16(link + kLinkAni) == kRoutineLinkWord;
    depth = std::max(depth, at_depth + 1);
    const u32 next = rd32(link + kLinkNext);
    if (rd16(link + kLinkAni) != kRoutineLinkWord && next > kMaxFinalSleep)
      walk(next, seen, routines, at_depth + 1, depth);
    if (rd16(link + kLinkWindow) & kLinkLast) break;
  }
}
Shape shape_of(u32 group) {
  Shape s;
  std::set<u32> seen;
  walk(group, seen, s.routines, 0, s.depth);
  s.links = static_cast<u32>(seen.size());
  return s;
}

class Combos : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    again();
  }
  void again(i16 ch = 0) {
    fresh();
    for (u32 n : {0x0Bu, 0x0Eu, 0x0Fu, 0x10u, 0x11u, 0x12u, 0x13u, 0x15u})
      animation(n, {2, 2, 2, 2});
    od(0).ochar = ch;
    f_combo1.set(1);
    diff.set(2);
    presses_.clear();
    fx_log().clear();
    fx_table.set(32, a_combos_test_fx32);
    fx_table.set(21, a_combos_test_fx21);
  }
  // Presses `code` (and holds `stick` bits) in pass `pass`.
  void press(u32 pass, u32 code, u32 stick = 0) { presses_[pass].push_back({code, stick}); }
  // Presses scheduled relative to the passes of strike checks: `after` passes after check `n`.
  std::vector<test::StrikePass> go(u32 routine, u32 passes,
                                   const std::function<void(u32, u32)>& each = {}) {
    substitute_routine(a_strike_check, test::a_scripted_strike_check);
    u32 checks = 0;
    auto t = run(routine, 0, passes, [&](u32 n) {
      const u32 now = static_cast<u32>(test::strike_script().calls.size());
      if (each) each(n, now);
      checks = now;
      switch_word.set(~0u);
      if (const auto at = presses_.find(n); at != presses_.end())
        for (const auto& [code, stick] : at->second) {
          press_of(code).set(0, static_cast<i16>(tick.get() | 1));
          switch_word.set(~stick);
        }
    });
    substitute_routine(a_strike_check, a_strike_check);
    return t;
  }
  void answers(std::vector<Strike> a, Strike otherwise = Strike::kHit) {
    script_.reset();  // its end puts the real check back
    script_ = std::make_unique<test::ScriptedStrikes>(std::move(a), otherwise);
  }
  static std::vector<int> checks_at(const std::vector<test::StrikePass>& t) {
    std::vector<int> at;
    for (size_t n = 0; n < t.size(); ++n)
      for (u32 k = 0; k < t[n].checks; ++k) at.push_back(static_cast<int>(n));
    return at;
  }
  // The combo strike row of index `i`.
  static u32 combo_row(u32 i) { return combo_strike_table.get(i); }

  std::map<u32, std::vector<std::pair<u32, u32>>> presses_;
  std::unique_ptr<test::ScriptedStrikes> script_;
};

// ---- the button test, link by link ----

TEST_F(Combos, TheButtonTestTakesTheFirstLinkWhoseButtonAndStickMatch) {
  // Fighter 0's group after the elbow's first link: high kick; low punch with the stick down;
  // low punch.
  const u32 group = rd32(rd32(combo_trees.addr()) + kLinkNext);
  struct Case {
    const char* what;
    std::vector<u32> pressed;
    u32 previous;
    u32 stick;
    int link;  // -1: the test fails
  } const cases[] = {
      {"nothing pressed", {}, 0, 0, -1},
      {"high kick", {kHk}, 0, 0, 0},
      {"low punch, stick up: the plain link", {kLp}, 0, 0, 2},
      {"low punch, stick down: the stick link first", {kLp}, 0, kStickDown, 1},
      {"a second button spoils it", {kHk, kLp}, 0, 0, -1},
      {"the previous link's button does not count", {kHk, kHp}, 0, 0, 0},
      {"the previous button is the one left out", {kHk, kHp}, 1, 0, -1},
      {"block alone matches nothing", {kBlock}, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (u32 code = 0; code < 5; ++code) press_of(code).set(0, 0);
    for (u32 code : c.pressed) press_of(code).set(0, 5);
    switch_word.set(~c.stick);
    as(0);
    rA11 = group;
    rA10 = c.previous;
    combo_button_test();
    EXPECT_EQ(rC, c.link >= 0 ? 1u : 0u);
    EXPECT_EQ(rA11, c.link >= 0 ? group + kLinkSize * static_cast<u32>(c.link) : group);
    if (c.link >= 0) {
      EXPECT_EQ(rA14, c.pressed[0]);
    }
  }
}

TEST_F(Combos, ALinkWordNamingNoStickTestIsALockUp) {
  const u32 link = mem.reserve("bad combo link", kLinkSize, 2);
  wr16(link + kLinkWindow, 9 | kLinkLast);
  wr16(link + kLinkButton, kHp);
  wr16(link + kLinkStick, 9);
  c_hp.set(0, 5);
  as(0);
  rA11 = link;
  rA10 = 0;
  const FatalHook old = set_fatal_hook(throwing_fatal_hook);
  EXPECT_THROW(combo_button_test(), FatalStop);
  set_fatal_hook(old);
  EXPECT_NE(last_code_fault().find("stick test 9"), std::string::npos) << last_code_fault();
}

// Each stick test a link names, asked in the fighter's own process while his airborne tick routine
// (the word a switch process keeps its control process in) is set: every test answers by the
// stick, and none takes that word for a process. Player 1 has his opponent on his right.
TEST_F(Combos, EveryStickTestAnswersInTheFightersOwnProcess) {
  constexpr u32 kUp = 0x1, kDown = 0x2, kLeft = 0x4, kRight = 0x8;
  struct Case {
    u32 test;
    u32 stick;
    u32 match;
  } const cases[] = {
      {1, kLeft, 1},  {1, kRight, 0},  // away
      {2, kUp, 0},                     // the rising axe's sequence, not in the queue
      {3, kRight, 1}, {3, kLeft, 0},   // toward
      {4, kDown, 1},  {4, 0, 0},       // down
      {5, 0, 1},                       // always, half damage late in a long combo
      {6, kUp, 1},    {6, kDown, 0},   // up
      {7, kUp, 0},                     // never
      {8, 0, 1},                       // always, half damage
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stick test " << c.test << ", stick " << c.stick);
    again();
    const u32 link = mem.reserve("stick test link", kLinkSize, 2);
    wr16(link + kLinkWindow, 9 | kLinkLast);
    wr16(link + kLinkButton, kHp);
    wr16(link + kLinkStick, static_cast<u16>(c.test));
    for (u32 code = 0; code < 5; ++code) press_of(code).set(0, 0);
    press_of(kHp).set(0, 5);
    switch_word.set(~c.stick);
    fd(0).ptickrtn = a_do_elbow;
    as(0);
    rA11 = link;
    rA10 = 0;
    const FatalHook old = set_fatal_hook(throwing_fatal_hook);
    try {
      combo_button_test();
      EXPECT_EQ(rC, c.match);
    } catch (const FatalStop&) {
      ADD_FAILURE() << last_code_fault();
    }
    set_fatal_hook(old);
  }
}

// ---- the window ----

TEST_F(Combos, TheWindowTestsFromItsFourthTickToItsLast) {
  // Fighter 0's elbow group has a window of 9: no test in ticks 1-3, six tests, then out.
  struct Case {
    int press;  // passes after the elbow's check
    int taken;  // passes after the check the knee link starts; -1 none
  } const cases[] = {{1, 4}, {3, 4}, {4, 4}, {6, 6}, {9, 9}, {10, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    again();
    answers({Strike::kHit}, Strike::kMiss);
    int check = -1;
    const auto t = go(a_do_elbow, 40, [&](u32 n, u32 checks) {
      if (checks == 1 && check < 0) check = static_cast<int>(n) - 1;
      if (check >= 0 && static_cast<int>(n) == check + c.press) press_of(kHp).set(0, 7);
    });
    ASSERT_GE(check, 0);
    // The elbow's own first frame is 16.1a too: look for the link's frame after the check.
    int at = -1;
    for (size_t n = static_cast<size_t>(check) + 1; n < t.size(); ++n)
      if (t[n].shown == "16.1a") {
        at = static_cast<int>(n);
        break;
      }
    EXPECT_EQ(at < 0 ? -1 : at - check, c.taken);
    if (c.taken < 0) {
      EXPECT_EQ(first_shown(t, "16.2a") - check, 9 + static_cast<int>(kComboTimeOut));
    }
  }
}

// ---- whole trees ----

TEST_F(Combos, FighterZerosElbowTreeIsWalkedLinkByLink) {
  // High punch, high kick, low kick, then high kick with the stick away (player 1 faces right).
  answers({}, Strike::kHit);
  const u32 codes[] = {kHp, kHk, kLk, kHk};
  const auto t = go(a_do_elbow, 200, [&](u32 n, u32 checks) {
    if (checks >= 1 && checks <= 4 && presses_.find(n) == presses_.end())
      press(n, codes[checks - 1], checks == 4 ? kStickLeft : 0);
  });
  const auto& calls = test::strike_script().calls;
  ASSERT_EQ(calls.size(), 5u);
  // The elbow, then the rows of strike indices 1, 0, 1, 2.
  const u32 rows[] = {combo_row(1), combo_row(0), combo_row(1), combo_row(2)};
  for (u32 k = 0; k < 4; ++k) EXPECT_EQ(calls[k + 1].row, rows[k]) << k;
  for (const char* frame : {"19.1a", "17.1a", "21.1a"})
    EXPECT_GE(first_shown(t, frame), 0) << frame;
  // The final sleep of 16, then the rest at 4 ticks a frame, then back to the caller.
  const int last = checks_at(t).back();
  EXPECT_EQ(first_shown(t, "21.2a") - last, 16);
  EXPECT_EQ(times_shown(t, "21.2a"), 4);
  EXPECT_GE(returned_at(t), 0);
  EXPECT_EQ(t[static_cast<size_t>(last) + 1].action, 0x116);
}

TEST_F(Combos, TheComputerAndTheAutomaticOptionChooseTheirLinks) {
  struct Case {
    const char* what;
    bool human;
    i16 option, difficulty;
    int knee_at;  // passes after the elbow's check the knee link (group B's first) starts; -1 none
    int miss_at;  // ... the elbow group's miss animation starts; -1 none
  } const cases[] = {
      {"computer at difficulty 0", false, 1, 0, -1, 4},
      {"computer at difficulty 1", false, 1, 1, -1, 4},
      {"computer at difficulty 2", false, 1, 2, 4, -1},
      {"automatic, nothing pressed", true, 2, 0, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    again();
    answers({Strike::kHit}, Strike::kMiss);
    fd(0).pflags = c.human ? kFlagHuman : 0;
    f_combo1.set(c.option);
    diff.set(c.difficulty);
    const auto t = go(a_do_elbow, 40);
    const int check = checks_at(t).at(0);
    // The first link of the elbow group (0x1001) shows the elbow again; the next check tells.
    const int miss = first_shown(t, "16.2a");
    if (c.miss_at >= 0) {
      EXPECT_EQ(miss - check, c.miss_at);
      EXPECT_EQ(checks_at(t).size(), 1u);
    } else {
      ASSERT_GE(checks_at(t).size(), 2u);
      int at = -1;
      for (size_t n = static_cast<size_t>(check) + 1; n < t.size() && at < 0; ++n)
        if (t[n].shown == "16.1a") at = static_cast<int>(n);
      EXPECT_EQ(at - check, c.knee_at);
    }
  }
}

TEST_F(Combos, AMissedLinkStrikePlaysItsMissAnimationAfterTwentyOneTicks) {
  answers({Strike::kHit, Strike::kMiss}, Strike::kMiss);
  player(0).turbo.set(30);
  const auto t = go(a_do_elbow, 80, [&](u32 n, u32 checks) {
    if (checks == 1 && presses_.find(n) == presses_.end() && presses_.empty()) press(n, kHp);
  });
  const auto at = checks_at(t);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(first_shown(t, "16.2a") - at[1], 21);
  EXPECT_EQ(player(0).turbo.get(), 30) << "a missed link leaves the run meter";
  EXPECT_GE(returned_at(t), 0);
}

TEST_F(Combos, ALinkThatHitsEmptiesTheRunMeter) {
  answers({}, Strike::kHit);
  player(0).turbo.set(30);
  go(a_do_elbow, 40, [&](u32 n, u32 checks) {
    if (checks == 1 && presses_.empty()) press(n, kHp);
  });
  EXPECT_EQ(player(0).turbo.get(), 0);
}

// ---- grab and punch ----

class Grabs : public Combos {
 protected:
  void SetUp() override {
    Combos::SetUp();
    grab_art();
  }
  void grab_art() {
    const std::vector<u32> grab = {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    animation(1, grab, true);
    animation(38, grab);
    animation(28, {3});
  }
  // Runs a row with the grab connecting (or `grab`), the low punch tapped every pass or never.
  std::vector<test::StrikePass> grab_with(u32 row, Strike grab, bool tapping, u32 passes = 200) {
    answers({grab}, grab == Strike::kMiss ? Strike::kMiss : Strike::kHit);
    return go(row, passes, [&](u32, u32) {
      if (tapping) l_lp.set(0, static_cast<i16>(tick.get()));
    });
  }
};

TEST_F(Grabs, TheLowPunchTapsDecideThePunches) {
  struct Case {
    const char* what;
    u32 row;
    i16 ch;
    bool tapping;
    i16 damage;
    u32 checks;  // strike checks: the grab's, and the final boss's one punch
  } const cases[] = {
      {"fighter 2, no taps: the first and the last", a_do_grab_n_punch, 2, false,
       2 * kGrabPunchDamage, 1},
      {"fighter 2, tapping: five", a_do_grab_n_punch, 2, true, 5 * kGrabPunchDamage, 1},
      {"fighter 34, no taps", a_do_grab_n_punch_2, 34, false, 2 * kGrabPunchDamage, 1},
      {"fighter 34, tapping", a_do_grab_n_punch_2, 34, true, 5 * kGrabPunchDamage, 1},
      {"final boss: one punch through its strike", a_do_vetra_grab_n_punch, 25, true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    again(c.ch);
    grab_art();
    l_lp.set(0, 0);
    const auto t = grab_with(c.row, Strike::kHit, c.tapping);
    EXPECT_EQ(player(1).bar.get(), kBarFull - c.damage);
    EXPECT_EQ(test::strike_script().calls.size(), c.checks);
    EXPECT_GE(returned_at(t), 0);
    if (c.damage) {
      EXPECT_EQ(fd(1).pcombodmg, c.damage);
    }
  }
}

// Other kinds of process (the tone, the select screen's blinker, ...) declare the punches' shake
// id 0x100 with a small layout; the shake keeps its object in a fighter's layout all the same.
struct GrabsTestSmallKind : ProcData<GrabsTestSmallKind, 64> {
  u16 word;
};
TEST_F(Grabs, ThePunchesShakeUnderAnIdOtherKindsDeclareSmall) {
  again(2);
  grab_art();
  l_lp.set(0, 0);
  declare_kind<GrabsTestSmallKind>(kGrabShakeId);
  const auto t = grab_with(a_do_grab_n_punch, Strike::kHit, false);
  EXPECT_EQ(player(1).bar.get(), kBarFull - 2 * kGrabPunchDamage);
  EXPECT_GE(returned_at(t), 0);
}

TEST_F(Grabs, TheMembersGrabWithTheirOwnStrikeAndMissInTheirOwnWay) {
  struct Case {
    u32 row;
    i16 ch;
    i16 grab_strike;
    bool missed_pause;  // action 0x61B and 13 ticks before the two frames back
    std::string first;  // the grab animation's first frame, shown 6 ticks after its second
  } const cases[] = {
      {a_do_grab_n_punch, 2, 20, true, "s1.1a"},
      {a_do_grab_n_punch_2, 34, 16, false, "s1.1a"},
      {a_do_vetra_grab_n_punch, 25, 7, true, "38.1a"},
  };
  for (const Case& c : cases)
    for (Strike answer : {Strike::kMiss, Strike::kBlocked}) {
      SCOPED_TRACE(c.grab_strike);
      SCOPED_TRACE(answer == Strike::kMiss ? "missed" : "blocked");
      again(c.ch);
      grab_art();
      const auto t = grab_with(c.row, answer, false, 60);
      ASSERT_FALSE(test::strike_script().calls.empty());
      EXPECT_EQ(test::strike_script().calls[0].row, static_cast<u32>(c.grab_strike));
      const int last = last_check(t);
      const int back = [&] {
        for (size_t n = static_cast<size_t>(last) + 1; n < t.size(); ++n)
          if (t[n].shown == c.first) return static_cast<int>(n);
        return -1;
      }();
      // A grab that finds nobody ends its test a tick after the last check; a blocked one at once.
      EXPECT_EQ(back - last, (answer == Strike::kMiss ? 1 : 0) + (c.missed_pause ? 13 + 6 : 6));
      EXPECT_EQ(t[static_cast<size_t>(last) + 1].action, c.missed_pause ? 0x61B : 0x112);
      EXPECT_EQ(player(1).bar.get(), kBarFull);
      EXPECT_EQ(returned_at(t), back + 6);
    }
}

// Against the bigger boss the final boss's grab goes straight to its miss: no strike check, so no
// catch could park him with nothing to let him go. Against anyone else the grab is tried.
TEST_F(Grabs, TheFinalBossNeverTestsHisGrabAgainstTheBiggerBoss) {
  struct Case {
    i16 victim;
    size_t checks;
  } const cases[] = {{24, 0}, {3, 6}};  // a missed grab tests 6 ticks
  for (const Case& c : cases) {
    SCOPED_TRACE(c.victim);
    again(25);
    grab_art();
    od(1).ochar = c.victim;
    const auto t = grab_with(a_do_vetra_grab_n_punch, Strike::kMiss, false, 60);
    EXPECT_EQ(test::strike_script().calls.size(), c.checks);
    EXPECT_EQ(player(1).bar.get(), kBarFull);
    EXPECT_GE(returned_at(t), 0);
    EXPECT_EQ(code_name(proc(p(1)).pwake).find("noogy"), std::string::npos)
        << code_name(proc(p(1)).pwake);
  }
}

TEST_F(Grabs, AVictimNearAnEdgeIsCarriedAwayFromItFirst) {
  struct Case {
    const char* what;
    i32 x;          // the attacker's x
    bool mirrored;  // facing left, the victim on his left
    i32 moved;      // the attacker's move
  } const cases[] = {
      {"in the middle", 150, false, 0},
      {"the victim near the right limit", 300, false, -48},
      {"the victim near the left edge", 100, true, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    again(2);
    grab_art();
    set_obj_x(od(0), c.x);
    set_obj_x(od(1), c.mirrored ? c.x - 60 : c.x + 60);
    od(0).oflags = static_cast<i16>(c.mirrored ? kFlipX : 0);
    od(1).oflags = static_cast<i16>(c.mirrored ? 0 : kFlipX);
    grab_with(a_do_grab_n_punch, Strike::kHit, false, 30);
    EXPECT_EQ(obj_x(od(0)) - c.x, c.moved);
    const i32 gap = obj_x(od(1)) - obj_x(od(0));
    EXPECT_EQ(c.mirrored ? gap < 0 : gap > 0, true) << "the victim is held in front: " << gap;
  }
}

// ---- content ----

TEST_F(Combos, EveryFightersTreesHaveTheirShape) {
  struct Case {
    std::vector<i16> fighters;
    Shape elbow, knee;
  } const cases[] = {
      {{0}, {7, 4, 0}, {6, 3, 0}},          {{1}, {4, 3, 0}, {8, 5, 0}},
      {{2}, {4, 4, 0}, {7, 6, 0}},          {{3}, {4, 3, 1}, {7, 4, 1}},
      {{4, 8}, {6, 5, 0}, {2, 2, 0}},       {{5}, {2, 2, 0}, {6, 3, 0}},
      {{6}, {4, 3, 0}, {7, 4, 0}},          {{7}, {6, 4, 0}, {1, 1, 0}},
      {{9}, {8, 6, 0}, {2, 2, 0}},          {{10}, {6, 3, 0}, {10, 5, 0}},
      {{11, 13, 16}, {7, 6, 0}, {3, 3, 0}}, {{12}, {3, 3, 0}, {5, 4, 0}},
      {{14, 21}, {6, 4, 0}, {2, 2, 0}},     {{15, 23, 36}, {3, 3, 0}, {3, 3, 0}},
      {{17}, {9, 5, 0}, {5, 3, 0}},         {{18}, {4, 3, 0}, {3, 3, 0}},
      {{19}, {4, 3, 0}, {2, 2, 0}},         {{20}, {5, 4, 0}, {4, 3, 0}},
      {{22}, {4, 3, 0}, {6, 3, 0}},         {{26}, {3, 3, 0}, {6, 4, 1}},
      {{28}, {4, 3, 1}, {4, 3, 0}},         {{29}, {3, 3, 0}, {5, 3, 0}},
      {{31, 33}, {3, 3, 0}, {4, 4, 0}},     {{34}, {4, 4, 0}, {5, 5, 0}},
      {{35}, {3, 3, 0}, {4, 3, 0}},
  };
  for (const Case& c : cases)
    for (i16 ch : c.fighters) {
      SCOPED_TRACE(ch);
      for (int k = 0; k < 2; ++k) {
        const u32 first = (k ? knee_combo_trees : combo_trees).get(static_cast<u32>(ch));
        ASSERT_NE(first, 0u);
        const Shape s = shape_of(first), want = k ? c.knee : c.elbow;
        EXPECT_EQ(s.links, want.links) << (k ? "knee" : "elbow");
        EXPECT_EQ(s.depth, want.depth) << (k ? "knee" : "elbow");
        EXPECT_EQ(s.routines, want.routines) << (k ? "knee" : "elbow");
      }
    }
  for (u32 ch : {24u, 25u, 27u, 30u, 32u}) {
    EXPECT_EQ(combo_trees.get(ch), 0u) << ch;
    EXPECT_EQ(knee_combo_trees.get(ch), 0u) << ch;
  }
  // Fighter 0's knee tree is the second group of his elbow tree.
  EXPECT_EQ(knee_combo_trees.get(0), rd32(combo_trees.get(0) + kLinkNext));
}

TEST_F(Combos, TheLinksOfAllTreesAddUpToTheirWindowsAndButtons) {
  std::set<u32> links;
  for (u32 ch = 0; ch < kCharacters; ++ch)
    for (u32 first : {combo_trees.get(ch), knee_combo_trees.get(ch)}) {
      if (!first) continue;
      std::set<u32> seen;
      u32 r = 0, d = 0;
      walk(first, seen, r, 0, d);
      links.insert(seen.begin(), seen.end());
    }
  std::map<u32, u32> windows, buttons;
  for (u32 l : links) {
    ++windows[rd16(l + kLinkWindow) & 0xFF];
    ++buttons[rd16(l + kLinkButton) & 0xFF];
    EXPECT_EQ(rd16(l + kLinkWindow) & 0x7F00, 0u);
    EXPECT_LT(rd16(l + kLinkStick) >> 8, kComboRows);
  }
  EXPECT_EQ(links.size(), 241u);
  EXPECT_EQ(windows, (std::map<u32, u32>{{4, 1}, {6, 5}, {9, 233}, {12, 2}}));
  EXPECT_EQ(buttons, (std::map<u32, u32>{{kHp, 66}, {kLp, 49}, {kBlock, 2}, {kHk, 84}, {kLk, 40}}));
}

TEST_F(Combos, EveryChainHasTenStepsAndTheBossesNone) {
  for (u32 ch = 0; ch < kCharacters; ++ch) {
    SCOPED_TRACE(ch);
    const u32 chain = ravagix_chains.get(ch);
    if (ch == 24 || ch == 25 || ch == 30 || ch == 32) {
      EXPECT_EQ(chain, 0u);
      continue;
    }
    ASSERT_NE(chain, 0u);
    u32 steps = 0;
    while (rd16(chain + kStepSize * steps) != kChainEnd && steps < 20) {
      const u32 at = chain + kStepSize * steps;
      EXPECT_LE(rd16(at + kStepButton) & 0xFF, 4u);
      EXPECT_GE(rd16(at + kStepButton) >> 8, 1u);
      EXPECT_LE(rd16(at + kStepButton) >> 8, 3u);
      EXPECT_LE(rd16(at + kStepStrike), 0x100u);
      ++steps;
    }
    EXPECT_EQ(steps, 10u);
  }
  EXPECT_EQ(ravagix_chains.get(27), ravagix_chains.get(18));
  std::set<u32> distinct;
  for (u32 ch = 0; ch < kCharacters; ++ch)
    if (ravagix_chains.get(ch)) distinct.insert(ravagix_chains.get(ch));
  EXPECT_EQ(distinct.size(), 32u);
}

// ---- the Ravagix ----

class Ravagix : public Combos {
 protected:
  void SetUp() override {
    Combos::SetUp();
    finish();
  }
  void finish() {
    winner_status.set(kWinnerDecided);
    f_no_blood.set(0);
    auto_flag.set(0);
    f_death.set(0);
  }
  // Presses each step's button `after` passes after the previous check (the elbow's first).
  std::function<void(u32, u32)> presser(int after, int skip_step = -1, u32 extra = ~0u) {
    return [this, after, skip_step, extra, last = -1, pending = 0u](u32 n, u32 checks) mutable {
      if (checks != pending) {
        pending = checks;
        last = static_cast<int>(n) - 1;
      }
      if (auto_flag.get() || last < 0 || static_cast<int>(n) != last + after) return;
      const u32 step = checks - 1;
      if (step >= 10 || static_cast<int>(step) == skip_step) return;
      const u32 chain = ravagix_chains.get(static_cast<u32>(od(0).ochar));
      press(n, rd16(chain + kStepSize * step + kStepButton) & 0xFF);
      if (extra != ~0u) press(n, extra);
    };
  }
};

TEST_F(Ravagix, AWholeChainIsReplayedAndEndsInTheBurst) {
  answers({}, Strike::kHit);
  const i32 x0 = obj_x(od(0));
  const auto t = go(a_do_elbow, 700, presser(1));
  // The elbow, ten steps entered, ten replayed.
  EXPECT_EQ(checks_at(t).size(), 21u);
  EXPECT_EQ(auto_flag.get(), 1);
  EXPECT_EQ(obj_x(od(0)) - x0, 20 * kRavagixStep);
  EXPECT_NE(od(1).oflags2 & kInviso, 0);
  // Effects 32 and 21 together, then 21 twice more 7 ticks apart.
  ASSERT_EQ(fx_log().size(), 4u);
  EXPECT_EQ(fx_log()[0].first + fx_log()[1].first, 32u + 21u);
  EXPECT_EQ(fx_log()[0].second, fx_log()[1].second);
  EXPECT_EQ(fx_log()[2].first, 21u);
  EXPECT_EQ(fx_log()[3].first, 21u);
  EXPECT_EQ(fx_log()[2].second - fx_log()[1].second, 7u);
  EXPECT_EQ(fx_log()[3].second - fx_log()[2].second, 7u);
  EXPECT_EQ(f_death.get(), -1);
}

// With violence off the finish is refused where it would start: after the ten entered steps the
// winner stands parked, nothing is replayed and the loser stays.
TEST_F(Ravagix, WithViolenceOffTheWinnerParksWhereTheReplayWouldStart) {
  f_no_violence.set(1);
  answers({}, Strike::kHit);
  const auto t = go(a_do_elbow, 700, presser(1));
  EXPECT_EQ(checks_at(t).size(), 11u) << "the elbow and the ten entered steps";
  EXPECT_EQ(code_name(proc(p(0)).pwake).rfind("wait_forever", 0), 0u)
      << code_name(proc(p(0)).pwake);
  EXPECT_EQ(od(1).oflags2 & kInviso, 0);
  EXPECT_TRUE(fx_log().empty());
  EXPECT_NE(f_death.get(), -1);
}

TEST_F(Ravagix, TheReplayHalvesEachStepsTicksAFrame) {
  answers({}, Strike::kHit);
  // Passes between the checks of step k entered and step k replayed.
  const auto t = go(a_do_elbow, 700, presser(1));
  const auto at = checks_at(t);
  ASSERT_EQ(at.size(), 21u);
  const u32 chain = ravagix_chains.get(static_cast<u32>(od(0).ochar));
  for (u32 k = 1; k < 10; ++k) {
    SCOPED_TRACE(k);
    const u32 rate = rd16(chain + kStepSize * k + kStepButton) >> 8;
    // Entered: the press one pass after the check, taken at the window's first test (4 ticks on),
    // two frames at the rate. Replayed: 4 ticks, two frames at half the rate (at least 1).
    EXPECT_EQ(at[k + 1] - at[k], static_cast<int>(kRavagixQuiet + 1 + 2 * rate));
    EXPECT_EQ(at[k + 11] - at[k + 10],
              static_cast<int>(kRavagixAutoWait + 2 * std::max(1u, rate / 2)));
  }
}

TEST_F(Ravagix, FailuresEndInTheClosingPoseAndAPulseOfTheFinishingFlag) {
  struct Case {
    const char* what;
    std::vector<Strike> strikes;
    int after;    // passes after a check the button is pressed
    u32 extra;    // a second button pressed with it (~0: none)
    int pose_at;  // passes after the last check the closing pose starts (a window's last test
                  // is 16 ticks after the check before it)
  } const cases[] = {
      {"the window runs out", {}, 17, ~0u, 16 + 3},
      {"two buttons besides the previous one", {}, 1, kBlock, 16 + 3},
      {"the step's strike misses", {Strike::kHit, Strike::kMiss}, 1, ~0u, 16 + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    again();
    finish();
    answers(c.strikes, c.strikes.empty() ? Strike::kHit : Strike::kMiss);
    std::vector<i16> deaths;
    const auto t =
        go(a_do_elbow, 120, [&, p = presser(c.after, -1, c.extra)](u32 n, u32 checks) mutable {
          p(n, checks);
          deaths.push_back(f_death.get());
        });
    const auto at = checks_at(t);
    const int pose = first_shown(t, "16.2a");
    EXPECT_EQ(pose - at.back(), c.pose_at);
    // 6 from the start, -1 for one tick after the pose, then 0.
    const auto minus = std::find(deaths.begin(), deaths.end(), static_cast<i16>(-1));
    ASSERT_NE(minus, deaths.end());
    EXPECT_EQ(*(minus - 1), kDeathRavagix);
    EXPECT_EQ(*(minus + 1), 0);
    EXPECT_EQ(std::count(deaths.begin(), deaths.end(), static_cast<i16>(-1)), 1);
  }
}

TEST_F(Ravagix, EachHitStepsFourPixelsForwardMirroredToo) {
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    again();
    finish();
    // He faces the victim when the elbow starts: mirrored when the victim is on his left.
    if (mirrored) set_obj_x(od(0), obj_x(od(1)) + 60);
    answers({Strike::kHit, Strike::kHit}, Strike::kMiss);
    const i32 x0 = obj_x(od(0));
    go(a_do_elbow, 60, presser(1));
    EXPECT_EQ(obj_x(od(0)) - x0, mirrored ? -kRavagixStep : kRavagixStep);
  }
}

TEST_F(Ravagix, OutsideTheFinishPhaseOrWithoutAChainTheElbowIsAPlainCloseStrike) {
  struct Case {
    const char* what;
    i16 status, no_blood, ch;
  } const cases[] = {{"blood off", kWinnerDecided, 1, 0}, {"a boss", kWinnerDecided, 0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    again(c.ch);
    finish();
    winner_status.set(c.status);
    f_no_blood.set(c.no_blood);
    f_combo1.set(0);
    answers({Strike::kHit}, Strike::kMiss);
    go(a_do_elbow, 40);
    EXPECT_EQ(f_death.get(), 0);
  }
}

}  // namespace combos_test
}  // namespace vz
