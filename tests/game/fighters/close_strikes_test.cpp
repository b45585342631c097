// The elbow and the knee: their strike, and the recovery after a miss, after a hit with the
// player's combo option off, and after a hit with it on and no combo tree; the press words the
// combos read; and the deepest strike chains against the fighter's stack reserve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/close_strikes.h"
#include "game/fighters/punches.h"
#include "game/fighters/strikes.h"
#include "game/kernel/actions.h"
#include "game/kernel/options.h"
#include "game/kernel/switches.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace {

using test::Strike;

class CloseStrikes : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    close_animations();
  }
  void close_animations() {
    animation(kAniKnee, {2, 2});
    animation(16, {2, 2});
    animation(0x13, {2, 2}, true);
  }
};

TEST_F(CloseStrikes, TheKneeAndTheElbowRecoverByOutcomeAndComboOption) {
  struct Case {
    const char* what;
    u32 routine;
    Strike answer;
    bool combos;
    u32 tests;
    i16 hold_action;  // the action word between the strike and the recovery's frames
    int pause;        // passes from the check to the recovery's first frame
    u32 rate;         // its ticks a frame
    std::string ani;
  } const cases[] = {
      {"knee miss", a_do_knee, Strike::kMiss, false, 1, 0x109, 1, 6, "19"},
      {"knee hit, combos off", a_do_knee, Strike::kHit, false, 1, 0x109, 16, 1, "19"},
      {"knee hit, combos on, no tree", a_do_knee, Strike::kHit, true, 1, 0x601, 15, 6, "19"},
      {"elbow miss", a_do_elbow, Strike::kMiss, false, 5, 0x10A, 1, 3, "16"},
      {"elbow hit, combos off", a_do_elbow, Strike::kHit, false, 1, 0x10A, 16, 1, "16"},
      {"elbow hit, combos on, no tree", a_do_elbow, Strike::kHit, true, 1, 0x60A, 10, 3, "16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    close_animations();
    od(0).ochar = 27;  // a fighter without combo trees
    f_combo1.set(c.combos);
    test::ScriptedStrikes script({c.answer});
    const auto t = run(c.routine, 0, 60);
    ASSERT_EQ(script.calls().size(), c.tests);
    EXPECT_EQ(script.calls()[0].row, c.routine == a_do_knee ? kStrikeKnee : kStrikeElbow);
    const int back = first_shown(t, c.ani + ".2a");
    ASSERT_GE(back, 0);
    EXPECT_EQ(back - last_check(t), c.pause);
    EXPECT_EQ(t[static_cast<size_t>(back) - 1].action, c.hold_action);
    EXPECT_EQ(times_shown(t, c.ani + ".2a"), static_cast<int>(c.rate));
    EXPECT_GE(returned_at(t), 0);
  }
}

TEST_F(CloseStrikes, TheElbowTakesItsAnimationAndRowByFighter) {
  struct Case {
    i16 ch;
    std::string first;
    u32 row;
  } const cases[] = {{3, "16.1a", kStrikeElbow},
                     {17, "s19.1a", kStrikeElbow},
                     {25, "16.1a", kStrikeElbowBoss},
                     {30, "16.1a", kStrikeElbowBoss}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    fresh();
    close_animations();
    od(0).ochar = c.ch;
    test::ScriptedStrikes script;
    const auto t = run(a_do_elbow, 0, 10);
    EXPECT_EQ(t[0].shown, c.first);
    ASSERT_FALSE(script.calls().empty());
    EXPECT_EQ(script.calls()[0].row, c.row);
  }
}

TEST_F(CloseStrikes, ClearingTheComboButtonsLeavesRunAndTheStickAndTheOtherPlayer) {
  for (const GameArray<i16, 2>* w : {&c_hp, &c_lp, &c_block, &c_hk, &c_lk, &c_run, &c_up}) {
    w->set(0, 7);
    w->set(1, 7);
  }
  as(0);
  clear_combo_butn();
  for (const GameArray<i16, 2>* w : {&c_hp, &c_lp, &c_block, &c_hk, &c_lk}) {
    EXPECT_EQ(w->get(0), 0);
    EXPECT_EQ(w->get(1), 7);
  }
  EXPECT_EQ(c_run.get(0), 7);
  EXPECT_EQ(c_up.get(0), 7);
}

TEST_F(CloseStrikes, TheDeepestStrikeChainsStayAboveTheFightersStackReserve) {
  // Launch stub, row, strike primitive and its animation; the punch chain's window; the close
  // knee from the kick button.
  struct Case {
    const char* what;
    u32 routine;
    i32 gap;
  } const cases[] = {{"high kick", a_joy_hi_kick, 100},
                     {"sweep", a_joy_lo_kick, 100},
                     {"punch", a_joy_hi_punch, 100},
                     {"knee", a_joy_hi_kick, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    close_animations();
    for (u32 n : {kAniHiKick, kAniLoKick, kAniSweep, kAniHiPunch}) animation(n, {2, 2});
    apart(c.gap);
    if (c.routine == a_joy_lo_kick) switch_word.set(~kStickLeft);
    test::ScriptedStrikes script;
    u32 lowest = ~0u;
    run(c.routine, 0, 40, [&](u32) { lowest = std::min(lowest, proc(p(0)).pa12); });
    EXPECT_GE(lowest, p(0) + stack_floor(p(0))) << "the stack reached " << lowest - p(0);
  }
}

}  // namespace
}  // namespace vz
