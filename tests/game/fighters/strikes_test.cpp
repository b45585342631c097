// The standing strikes started through the dispatch with their row, as the launch stubs start
// them: timing, strike rows, hit pauses and retractions, the uppercut's pauses and fall wait,
// the flurries, and a row past the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/strikes.h"
#include "game/flow/game_flow.h"
#include "game/kernel/lockup.h"
#include "host/machine/fatal.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace {

class Strikes : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    strike_animations();
  }
  void strike_animations() {
    for (u32 n : {kAniHiKick, kAniLoKick, kAniSweep, kAniDuckPunch, kAniDuckKickHi, kAniDuckKickLo,
                  kAniRoundhouse})
      animation(n, {3, 2});
    animation(kAniUppercut, {4, 2});
  }
};

using test::Strike;

TEST_F(Strikes, EachBasicStrikeTestsItsRowForItsTicksPausesOnAHitAndRetractsAtItsRate) {
  struct Case {
    u32 row;
    i16 ch;
    Strike answer;
    u32 rate, tests, strike;
    i16 action;
    int pause;  // passes from the connecting (or last) check to the retraction's first frame
    u32 retract_rate;
    i16 retract_action;
  } const cases[] = {
      {kRowHiKick, 3, Strike::kMiss, 1, 6, 0, 0x103, 1, 3, 0x60B},
      {kRowHiKick, 3, Strike::kHit, 1, 1, 0, 0x103, 12, 3, 0x60B},
      {kRowLoKick, 3, Strike::kBlocked, 1, 1, 1, 0x104, 12, 3, 0x60B},
      {kRowSweep, 3, Strike::kHit, 3, 1, 4, 0x10D, 6, 6, 0x600},
      {kRowSweep, 3, Strike::kMiss, 3, 1, 4, 0x10D, 1, 5, 0x600},
      {kRowDuckPunch, 3, Strike::kHit, 3, 1, 5, 0x108, 0, 3, 0},
      {kRowRoundhouse, 3, Strike::kHit, 3, 1, 13, 0x105, 10, 4, 0},
      {kRowRoundhouse, 26, Strike::kHit, 2, 1, 34, 0x105, 10, 3, 0},
      {kRowRoundhouse, 26, Strike::kMiss, 2, 3, 34, 0x105, 1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + ", fighter " + std::to_string(c.ch) +
                 ", answer " + std::to_string(static_cast<int>(c.answer)));
    fresh();
    strike_animations();
    od(0).ochar = c.ch;
    test::ScriptedStrikes script({c.answer});
    const std::string a = std::to_string(c.row == kRowHiKick      ? kAniHiKick
                                         : c.row == kRowLoKick    ? kAniLoKick
                                         : c.row == kRowSweep     ? kAniSweep
                                         : c.row == kRowDuckPunch ? kAniDuckPunch
                                                                  : kAniRoundhouse);
    const auto t = run(a_do_stationary, c.row, 80);
    // The strike frames at its rate, its action word, then the checks from the last frame on.
    EXPECT_EQ(test::StrikeDuel::times_shown(t, a + ".1a"), static_cast<int>(c.rate));
    const int strike_frame = first_shown(t, a + ".1c");
    ASSERT_GE(strike_frame, 0);
    EXPECT_EQ(t[strike_frame].action, c.action);
    EXPECT_EQ(t[strike_frame].strike, static_cast<i16>(c.strike));
    ASSERT_EQ(script.calls().size(), c.tests);
    for (const test::StrikeCall& call : script.calls()) EXPECT_EQ(call.row, c.strike);
    EXPECT_EQ(first_check(t), strike_frame + static_cast<int>(c.rate));
    EXPECT_EQ(last_check(t) - first_check(t) + 1, static_cast<int>(c.tests));
    // The pause, then the rest of the animation at the retraction's rate and word.
    const int back = first_shown(t, a + ".2a");
    ASSERT_GE(back, 0);
    EXPECT_EQ(back - last_check(t), c.pause);
    EXPECT_EQ(times_shown(t, a + ".2a"), static_cast<int>(c.retract_rate));
    EXPECT_EQ(t[back].action, c.retract_action);
    const int done = returned_at(t);
    ASSERT_GE(done, 0);
    EXPECT_EQ(done, back + 2 * static_cast<int>(c.retract_rate));
    EXPECT_EQ(t[done].action, 0);  // restored
  }
}

// They answer the strike: rC = 1 when it connected, rB2 = 1 when it was blocked; a miss is
// neither, whatever the sleeps of its checks left in rB2 (the fixture poisons it on every resume).
TEST_F(Strikes, TheDuckKicksGoBackToTheirCallerStillExtended) {
  struct Case {
    u32 row, ani, rate, tests;
  } const cases[] = {{kRowDuckKickHi, kAniDuckKickHi, 3, 5},
                     {kRowDuckKickLo, kAniDuckKickLo, 2, 2}};
  struct Answer {
    Strike strike;
    u32 c, b2;
  } const answers[] = {{Strike::kMiss, 0, 0}, {Strike::kHit, 1, 0}, {Strike::kBlocked, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    fresh();
    strike_animations();
    for (const Answer& answer : answers) {
      SCOPED_TRACE(static_cast<int>(answer.strike));
      test::ScriptedStrikes script({answer.strike});
      const auto t = run(a_do_stationary, c.row, 40);
      const int done = returned_at(t);
      ASSERT_GE(done, 0);
      EXPECT_EQ(t[done].shown, std::to_string(c.ani) + ".1c");
      EXPECT_EQ(times_shown(t, std::to_string(c.ani) + ".2a"), 0);
      const bool missed = answer.strike == Strike::kMiss;
      EXPECT_EQ(script.calls().size(), missed ? c.tests : 1u);
      EXPECT_EQ(done, last_check(t) + (missed ? 1 : 0));
      EXPECT_EQ(test::strike_returned_c, answer.c);
      EXPECT_EQ(test::strike_returned_b2, answer.b2);
    }
  }
}

TEST_F(Strikes, TheUppercutShowsTwoFramesThenStrikesAndPausesByOutcome) {
  struct Case {
    Strike answer;
    bool quick;
    int pause;  // from the check to the retraction
  } const cases[] = {{Strike::kMiss, false, 11},
                     {Strike::kBlocked, false, 18},
                     {Strike::kHit, false, 32},
                     {Strike::kHit, true, 4},
                     {Strike::kMiss, true, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer) * 10 + c.quick);
    fresh();
    strike_animations();
    f_upcut_rec.set(c.quick);
    test::ScriptedStrikes script({c.answer});
    const auto t = run(a_do_stationary, kRowUppercut, 80);
    EXPECT_EQ(times_shown(t, "11.1a"), 1);
    EXPECT_EQ(times_shown(t, "11.1b"), 1);
    EXPECT_EQ(times_shown(t, "11.1c"), 2);  // the strike from the current frame at 2 a frame
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].row, 8u);
    const int back = first_shown(t, "11.2a");
    EXPECT_EQ(back - last_check(t), c.pause);
    EXPECT_EQ(t[back - 1].action, 0x603);
    EXPECT_EQ(times_shown(t, "11.2a"), 4);
  }
}

TEST_F(Strikes, AfterACleanUppercutHeWaitsForTheVictimToFallUnlessItEndsEarly) {
  struct Case {
    const char* what;
    i16 his_action;
    i32 height;  // the victim's height above his ground while up
    bool quick;
    bool waits;
  } const cases[] = {
      {"up high", 0x503, 120, false, true}, {"at 80 px", 0x503, 80, false, false},
      {"0x610", 0x610, 120, false, false},  {"0x203", 0x203, 120, false, false},
      {"0x20B", 0x20B, 120, false, false},  {"quick recovery", 0x503, 120, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    strike_animations();
    f_upcut_rec.set(c.quick);
    test::ScriptedStrikes script({Strike::kHit});
    constexpr int kDown = 50;  // the pass he lands on
    const auto t = run(a_do_stationary, kRowUppercut, 90, [&](u32 n) {
      fd(1).paction = c.his_action;
      set_obj_y(od(1), kGround - (static_cast<int>(n) < kDown ? c.height : 0));
    });
    const int back = first_shown(t, "11.2a");
    const int pause = c.quick ? 4 : 32;
    if (c.waits)
      EXPECT_EQ(back, kDown) << "waits until he is down";
    else
      EXPECT_EQ(back - last_check(t), pause);
  }
}

TEST_F(Strikes, ARowPastTheTableIsALockUpOfItsOwn) {
  run_at(0, test::a_strike_caller);
  test::strike_target = a_do_stationary;
  test::strike_arg = kStationaryRows;
  try {
    frame();
    FAIL() << "row 42 ran";
  } catch (const FatalStop&) {}
  EXPECT_NE(last_code_fault().find("dispatch row out of range"), std::string::npos)
      << last_code_fault();
  EXPECT_NE(last_code_fault().find("row 42"), std::string::npos) << last_code_fault();
}

// ---- the flurries ----

class Flurry : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    animation(2, {40}, true);
    animation(3, {40}, true);
  }
  // The watched button's last press, `ago` ticks before now.
  static void pressed(const GameArray<i16, 2>& stamp, u32 ago) {
    stamp.set(0, static_cast<i16>(static_cast<u16>(tick.get() - ago)));
  }
};

TEST_F(Flurry, TheRunFlurryTestsEachTickWhileTappedAndStopsFifteenTicksAfterTheLastTap) {
  for (u16 start : {u16{100}, u16{0xFFF8}}) {  // also across the tick's wrap
    SCOPED_TRACE(start);
    fresh();
    animation(2, {40}, true);
    tick.set(static_cast<i16>(start));
    test::ScriptedStrikes script;
    constexpr u32 kTapsUntil = 20;
    const auto t = run(a_do_stationary, kRowFlurryRun, 120, [&](u32 n) {
      // (A stamp of 0 reads as never pressed: no tap lands on tick 0.)
      if (n < kTapsUntil && tick.get() != 0) pressed(l_run, 0);
    });
    EXPECT_EQ(t[2].action, 0x119);
    EXPECT_EQ(first_check(t), 7);  // started on pass 0, then six ticks of animation only
    // The last tap before pass 19 (a tick old on it): checks while at most 14 ticks have passed.
    EXPECT_EQ(last_check(t), static_cast<int>(kTapsUntil - 1 + 13));
    // Then its end time of 32 ticks, and out through reaction_exit.
    EXPECT_EQ(t[last_check(t) + 32].wake.rfind("flurry_body", 0), 0u) << t[last_check(t) + 32].wake;
    EXPECT_EQ(t[last_check(t) + 34].wake.rfind("flurry_body", 0), std::string::npos)
        << t[last_check(t) + 34].wake;
  }
}

TEST_F(Flurry, ABlockedHitEndsItSixteenTicksLongerAndTheVictimCannotBlock) {
  for (Strike answer : {Strike::kHit, Strike::kBlocked}) {
    fresh();
    animation(3, {80}, true);
    test::ScriptedStrikes script({Strike::kMiss, Strike::kMiss, answer});
    const auto t = run(a_do_stationary, kRowFlurryBlock, 100, [&](u32) { pressed(l_block, 0); });
    ASSERT_EQ(script.calls().size(), 3u);
    EXPECT_EQ(script.calls()[0].row, 21u);
    int end = 0;
    while (end < 100 && t[static_cast<size_t>(end)].wake.rfind("flurry_body", 0) == 0) ++end;
    EXPECT_EQ(end - last_check(t), answer == Strike::kBlocked ? 48 + 16 : 48) << end;
    EXPECT_EQ((od(1).oflags2 & kNoBlock) != 0, answer == Strike::kBlocked);
  }
}

TEST_F(Flurry, TheStickSteersItFourPixelsATick) {
  test::ScriptedStrikes script;
  const i32 x0 = obj_x(od(0));
  const auto t = run(a_do_stationary, kRowFlurryRun, 20, [&](u32 n) {
    pressed(l_run, 0);
    switch_word.set(n >= 10 ? ~kStickLeft : ~kStickRight);
  });
  EXPECT_EQ(t[6].x, x0);          // not in the six ticks after the start
  EXPECT_EQ(t[9].x, x0 + 3 * 4);  // right from the seventh
  EXPECT_EQ(t[19].x, x0 + 12 - 40);
}

}  // namespace
}  // namespace vz
