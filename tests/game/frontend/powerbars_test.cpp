#include "game/frontend/powerbars.h"
#include "game/fighters/characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/effects/trails.h"
#include "game/flow/frame.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/frames.h"
#include "game/kernel/sound_req.h"
#include "tests/game/frontend/overlay_fixture.h"

namespace vz {
namespace {

namespace sc = content::score;

class Overlay : public test::OverlayTest {};

// The energy bar of player 1: the value's script against the length shown and the cut.
TEST_F(Overlay, BarTrackerFollowsItsValueAPixelATick) {
  struct Case {
    const char* what;
    bool recover;
    i16 start;       // the value while the bar fills (from nothing)
    u32 fill_ticks;  // passes after the first
    i16 then;        // the value afterwards
    u32 more_ticks;
    i16 want_value, want_shown;
  } cases[] = {
      {"full shows all 138", false, 166, 136, 166, 0, 166, 138},
      {"a step short of full", false, 166, 135, 166, 0, 166, 137},
      {"half", false, 83, 200, 83, 0, 83, 69},
      {"1 keeps 2 pixels", false, 166, 136, 1, 300, 1, 2},
      {"0 empties it in 138 ticks", false, 166, 136, 0, 138, 0, 0},
      {"137 ticks are a pixel short", false, 166, 136, 0, 137, 0, 1},
      {"recovery adds 1 each 16 ticks", true, 100, 160, 100, 0, 110, 91},  // ticks 16 .. 160
      {"recovery stops at 166", true, 160, 400, 160, 0, 166, 138},
      {"recovery never refills 0", true, 0, 100, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    frontend_kinds();
    vz::tick.set(0);  // the first pass runs at tick 1
    f_recover.set(c.recover);
    p1_bar.set(c.start);
    run_proc(a_p1_bar_proc);
    ticks(c.fill_ticks);
    p1_bar.set(c.then == c.start ? p1_bar.get() : c.then);
    ticks(c.more_ticks);
    const std::vector<u32> bars = showing(sc::kEnergyBar);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(p1_bar.get(), c.want_value);
    EXPECT_EQ(p1_bar_now.get(), c.want_shown);
    EXPECT_EQ(obj(bars[0]).ofset, 138 - c.want_shown);
    EXPECT_EQ(obj(bars[0]).ozval, kBarZ);
  }
}

TEST_F(Overlay, FullValuesShowTheFullWidths) {
  struct Case {
    u32 at;
    const GameVar<i16>& value;
    i16 full;
    const GameVar<i16>& shown;
    i16 width;
  } cases[] = {
      {a_p1_bar_proc, p1_bar, 166, p1_bar_now, 138},
      {a_p2_bar_proc, p2_bar, 166, p2_bar_now, 138},
      {a_p1_turbo_proc, p1_turbo, 48, p1_turbo_now, 38},
      {a_p2_turbo_proc, p2_turbo, 48, p2_turbo_now, 38},
  };
  for (const Case& c : cases) {
    c.value.set(c.full);
    run_proc(c.at);
  }
  ticks(200);
  for (const Case& c : cases) EXPECT_EQ(c.shown.get(), c.width);
  // Player 2's bars are mirrored, player 1's not; the meter of a full aggressor bar is 102.
  for (u32 o : showing(sc::kEnergyBar))
    EXPECT_EQ((obj(o).oflags & kMirrored) != 0, obj_x(obj(o)) == 241);
  EXPECT_EQ((204 * kMeterScale) >> 16, 102);
}

TEST_F(Overlay, TheClockShowsItsDigitsFromTheNextTick) {
  clk_tens.set(9);
  clk_ones.set(9);
  run_proc(a_timer_proc);
  const std::vector<u32> nines = showing(sc::kClock0 + 9);
  ASSERT_EQ(nines.size(), 2u);  // both digits show 9
  const bool first_is_ones = obj_x(obj(nines[0])) == 160;
  const u32 ones = nines[first_is_ones ? 0 : 1], ten = nines[first_is_ones ? 1 : 0];
  EXPECT_EQ(obj_x(obj(ones)), 160);
  EXPECT_EQ(obj_x(obj(ten)), 149);
  EXPECT_EQ(obj_y(obj(ten)), 16);
  f_timer.set(0);
  ticks(33 * 99);  // nothing counts the digits with the timer off
  EXPECT_EQ(obj(ten).oshape, score_frame(sc::kClock0 + 9));
  EXPECT_EQ(obj(ones).oshape, score_frame(sc::kClock0 + 9));
  struct Step {
    i16 tens, ones;
  } steps[] = {{8, 7}, {0, 5}, {0, 0}, {3, 1}};
  for (const Step& s : steps) {
    clk_tens.set(s.tens);
    clk_ones.set(s.ones);
    tick();
    EXPECT_EQ(obj(ten).oshape, score_frame(sc::kClock0 + u32(s.tens)));
    EXPECT_EQ(obj(ones).oshape, score_frame(sc::kClock0 + u32(s.ones)));
  }
}

TEST_F(Overlay, WinsInARowShowUpToThreeDigitsFromTheirWidths) {
  struct Case {
    i16 wins;
    std::vector<u32> digits;  // shown, left to right
  } cases[] = {{0, {0, 0}}, {5, {0, 5}}, {120, {1, 2, 0}}, {999, {9, 9, 9}}, {1234, {9, 9, 9}}};
  for (u32 side = 0; side < 2; ++side) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(side) + ": " + std::to_string(c.wins));
      reset();
      frontend_kinds();
      p1_state.set(1);
      p2_state.set(1);
      (side ? p2_wiar : p1_wiar).set(c.wins);
      run_proc(side ? a_p2_wins_proc : a_p1_wins_proc);
      const std::vector<u32> label = showing(sc::kWinsLabel);
      ASSERT_EQ(label.size(), 1u);
      EXPECT_EQ(obj_x(obj(label[0])), side ? 248 : 10);
      EXPECT_EQ(obj_y(obj(label[0])), 20);
      const std::vector<u32> digits = with_oid(kWinsDigitOid[side]);
      ASSERT_EQ(digits.size(), c.digits.size());
      i32 x = (side ? 248 : 10) + 38;
      // The list holds them newest first.
      for (size_t i = 0; i < digits.size(); ++i) {
        const DispObj& d = obj(digits[digits.size() - 1 - i]);
        EXPECT_EQ(d.oshape, score_frame(sc::kSmall0 + c.digits[i]));
        EXPECT_EQ(obj_x(d), x);
        x += sc::kArt[sc::kSmall0 + c.digits[i]].w;
      }
    }
  }
}

TEST_F(Overlay, AChangeOfWinsRedrawsOnceAndAnIdleSideBlinks) {
  p1_wiar.set(5);
  run_proc(a_p1_wins_proc);
  run_proc(a_p2_wins_proc);  // player 2 is not playing
  const std::vector<u32> before = with_oid(kWinsDigitOid[0]);
  ticks(5);
  EXPECT_EQ(with_oid(kWinsDigitOid[0]), before);  // unchanged: not redrawn
  p1_wiar.set(1234);
  tick();
  const std::vector<u32> after = with_oid(kWinsDigitOid[0]);
  ASSERT_EQ(after.size(), 3u);
  ticks(5);
  EXPECT_EQ(with_oid(kWinsDigitOid[0]), after);  // 1234 shows 999 and stays drawn once
  EXPECT_TRUE(with_oid(kWinsDigitOid[1]).empty());
  const std::vector<u32> message = showing(sc::kNotPlaying);
  ASSERT_EQ(message.size(), 1u);
  EXPECT_EQ(obj_x(obj(message[0])), 234);
  // Blinking: visible 10 ticks from its first pass, invisible 10, and so on.
  reset();
  frontend_kinds();
  run_proc(a_p2_wins_proc);
  const u32 m = showing(sc::kNotPlaying).at(0);
  std::string seen;
  for (int t = 0; t < 40; ++t) {
    seen += obj(m).oflags2 & 0x20 ? '-' : '#';
    tick();
  }
  EXPECT_EQ(seen, std::string(10, '#') + std::string(10, '-') + std::string(10, '#') +
                      std::string(10, '-'));
}

TEST_F(Overlay, MedalsComeAndGoOneATick) {
  for (u32 side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    reset();
    frontend_kinds();
    const GameVar<i16>& won = side ? p2_matchw : p1_matchw;
    won.set(0);
    run_proc(side ? a_p2_medal_count : a_p1_medal_count);
    EXPECT_TRUE(showing(sc::kMedal).empty());
    won.set(2);
    tick();
    ASSERT_EQ(showing(sc::kMedal).size(), 1u);
    tick();
    const std::vector<u32> two = showing(sc::kMedal);
    ASSERT_EQ(two.size(), 2u);
    std::vector<i32> xs;
    for (u32 o : two) xs.push_back(obj_x(obj(o)));
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, side ? std::vector<i32>({308 - 24, 308 - 12}) : std::vector<i32>({12, 24}));
    for (u32 o : two) EXPECT_EQ(obj_y(obj(o)), 46);
    won.set(0);
    tick();
    ASSERT_EQ(showing(sc::kMedal).size(), 1u);
    EXPECT_EQ(obj_x(obj(showing(sc::kMedal)[0])), side ? 308 - 12 : 12);  // the newest went first
    tick();
    EXPECT_TRUE(showing(sc::kMedal).empty());
  }
}

TEST_F(Overlay, NamePlatesFollowTheFighterUntilTheRoundIsDecided) {
  p1_char.set(3);
  p2_char.set(21);  // shares fighter 4's plate
  run_proc(a_p1_name_proc);
  run_proc(a_p2_name_proc);
  const std::vector<u32> p1 = showing(sc::plate_frame(3)), p2 = showing(sc::plate_frame(4));
  ASSERT_EQ(p1.size(), 1u);
  ASSERT_EQ(p2.size(), 1u);
  EXPECT_EQ(obj_x(obj(p1[0])), 14);
  EXPECT_EQ(obj_x(obj(p2[0])), 260);  // fighter 21's own x
  EXPECT_EQ(obj(p1[0]).ozval, kPlateZ);
  struct Step {
    i16 id;
    u32 plate;
    i32 x;
  } steps[] = {{12, 12, 239}, {33, 9, 257}, {36, 0, 277}, {22, 14, 272}};
  for (const Step& s : steps) {
    p2_char.set(s.id);
    EXPECT_NE(obj(p2[0]).oshape, score_frame(sc::plate_frame(s.plate)));
    tick();
    EXPECT_EQ(obj(p2[0]).oshape, score_frame(sc::plate_frame(s.plate))) << s.id;
    EXPECT_EQ(obj_x(obj(p2[0])), s.x);
    EXPECT_EQ(obj_y(obj(p2[0])), 33);
  }
  winner_status.set(1);
  tick();
  p1_char.set(5);
  tick();
  EXPECT_EQ(obj(p1[0]).oshape, score_frame(sc::plate_frame(3)));  // no longer followed, still there
  EXPECT_EQ(showing(sc::plate_frame(3)).size(), 1u);
  EXPECT_EQ(processes(kOverlayProcId), 0u);
}

TEST_F(Overlay, PowerbarProcessesStartTheirPartsInOrderAndEnd) {
  const u32 common[] = {a_p1_name_proc, a_p1_bar_proc, a_p1_turbo_proc, a_p1_medal_count,
                        a_p1_wins_proc};
  const u32 common2[] = {a_p2_name_proc, a_p2_bar_proc, a_p2_turbo_proc, a_p2_medal_count,
                         a_p2_wins_proc};
  for (i16 aggressor : {0, 1}) {
    for (u32 side = 0; side < 2; ++side) {
      SCOPED_TRACE(std::to_string(aggressor) + " " + std::to_string(side));
      reset();
      frontend_kinds();
      f_aggressor.set(aggressor);
      const u32 p = start(kOverlayProcId, side ? a_powerbar2_proc : a_powerbar1_proc);
      // Each start goes in right after the running process: the list shows them newest first.
      std::vector<u32> want;
      if (aggressor)
        want.push_back(side ? a_p2_aggress_proc.address() : a_p1_aggress_proc.address());
      if (aggressor && !side) want.push_back(a_aggressor_cycle_proc);
      for (u32 at : side ? common2 : common) want.push_back(at);
      std::reverse(want.begin(), want.end());
      // The powerbar process alone, as a pass runs it: the ones it starts have not run yet.
      rA13 = p;
      rA8 = rA9 = rA10 = rA11 = 0;
      rA12 = p + kProcSize;
      EXPECT_TRUE(run_code(side ? a_powerbar2_proc : a_powerbar1_proc).is_yield());
      std::vector<u32> got;
      for (u32 q : active_list()) {
        EXPECT_EQ(proc(q).procid, static_cast<i16>(kOverlayProcId));
        got.push_back(proc(q).pwake);
      }
      EXPECT_EQ(got, want);
      EXPECT_FALSE(is_active_process(p));  // it ended
      const std::vector<u32> frame = showing(side ? sc::kFrameP2 : sc::kFrameP1);
      ASSERT_EQ(frame.size(), 1u);
      const DispObj& f = obj(frame[0]);
      EXPECT_EQ(f.oflags, kOverlayFlags);  // opaque, as every overlay object
      EXPECT_EQ(obj_x(f), side ? 334 : 11);
      EXPECT_EQ(obj_y(f), 32);
      EXPECT_EQ(f.ozval, 0);
    }
  }
}

TEST_F(Overlay, RechargeFillsTheBarsAndTheFrameLoopsCopies) {
  for (const GameVar<i16>* v : {&p1_bar, &p2_bar, &p1_bar_view, &p2_bar_view, &p1_turbo, &p2_turbo,
                                &p1_turbo_view, &p2_turbo_view})
    v->set(3);
  call(a_recharge_bars);
  for (const GameVar<i16>* v : {&p1_bar, &p2_bar, &p1_bar_view, &p2_bar_view})
    EXPECT_EQ(v->get(), 166);
  for (const GameVar<i16>* v : {&p1_turbo, &p2_turbo, &p1_turbo_view, &p2_turbo_view})
    EXPECT_EQ(v->get(), 48);
  f_doscore.set(0);
  call(a_refresh_score);
  EXPECT_NE(f_doscore.get(), 0);
  EXPECT_EQ(a_update_clock_ones.address(), a_update_clock_tens.address());
}

// ---- the aggressor meter ----

class Meter : public test::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    f_aggressor.set(1);
    p1_obj.set(source);
    obj(source).ochar = 7;
    character_palettes_1.set(7, 5);
    character_palettes_2.set(7, 9);
    // What the two sounds send, for comparison with the host's log.
    for (u32 code : {snd::kWellDone, snd::kMeterFire}) {
      fake_host.calls.clear();
      rA0 = code;
      triple_sound();
      sound_words.push_back(fake_host.calls);
    }
    fake_host.calls.clear();
  }
  void TearDown() override {
    character_palettes_1.set(7, 0);
    character_palettes_2.set(7, 0);
    OverlayTest::TearDown();
  }
  // The colour cycler and player 1's meter, as player 1's overlay starts them.
  void start_meter() {
    start(kOverlayProcId, a_aggressor_cycle_proc);
    run_proc(a_p1_aggress_proc);
    meter = with_oid(kMeterOid).at(0);
  }
  // The palette of the colour frame the cycler shows.
  static i16 cycler_palette() {
    const u32 entry = pdata<CycleData>(aggressor_proc.get()).pentry;
    return rd16s(frame_header_addr(rd32(entry)) + kHeaderPaletteOffset);
  }
  static u32 trail() {
    for (u32 p : active_list())
      if (proc(p).procid == static_cast<i16>(kAggTrailP1)) return p;
    return 0;
  }
  u32 meter = 0;
  std::vector<std::vector<std::string>> sound_words;
};

TEST_F(Meter, FillsFiresFlashesSlidesAndStartsAgain) {
  start_meter();
  EXPECT_EQ(obj(meter).ofset, 102);
  EXPECT_EQ(obj_x(obj(meter)), 72);
  EXPECT_EQ(obj_y(obj(meter)), 212);
  p1_aggressbar.set(204);
  f_agg_delay.set(1);
  ticks(101);
  EXPECT_EQ(p1_aggressbar_now.get(), 101);
  tick();  // full
  EXPECT_EQ(p1_aggressbar_now.get(), 102);
  EXPECT_EQ(obj(meter).ofset, 0);
  ticks(30);  // held
  EXPECT_TRUE(fake_host.calls.empty());
  EXPECT_EQ(processes(kAggTrailP1), 0u);
  f_agg_delay.set(0);
  tick();
  // The two sounds in order, the trail once with the fighter's first palette.
  std::vector<std::string> want = sound_words[0];
  want.insert(want.end(), sound_words[1].begin(), sound_words[1].end());
  EXPECT_EQ(fake_host.calls, want);
  ASSERT_EQ(processes(kAggTrailP1), 1u);  // effect 58 names itself on its first pass
  EXPECT_EQ(pdata<TrailData>(trail()).ppalette, 5u);
  // 240 ticks in place, the palette the cycler's every 4th count, then 40 sliding left.
  // The meter runs before the cycler in a pass: it takes the colour shown before the pass.
  const i32 home = obj_x(obj(meter));
  std::vector<u32> changes;
  for (u32 t = 1; t <= 279; ++t) {
    const i16 colour = cycler_palette(), was = obj(meter).opal;
    tick();
    ASSERT_EQ(p1_aggressbar.get(), 204) << t;
    if (obj(meter).opal != was) {
      changes.push_back(t);
      EXPECT_EQ(obj(meter).opal, colour) << t;
    }
    if (t <= 239) {
      ASSERT_EQ(obj_x(obj(meter)), home) << t;
    }
  }
  EXPECT_EQ(processes(kAggTrailP1), 1u);  // the one trail, all along
  ASSERT_EQ(changes.size(), 70u);         // each 4th of 280 counts
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 4u);
  EXPECT_LT(obj_x(obj(meter)), home - 4 * 38);
  EXPECT_GE(obj_x(obj(meter)), home - 4 * 40);
  tick();  // deleted; a fresh empty meter at home
  const std::vector<u32> fresh = with_oid(kMeterOid);
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(obj_x(obj(fresh[0])), 72);
  EXPECT_EQ(obj(fresh[0]).ofset, 102);
  EXPECT_EQ(obj(fresh[0]).oxvel, 0);
  EXPECT_EQ(p1_aggressbar.get(), 0);
  EXPECT_EQ(p1_aggressbar_now.get(), 0);
  ticks(10);
  EXPECT_EQ(processes(kAggTrailP1), 0u);  // no longer the aggressor: the trail has ended
}

TEST_F(Meter, TheSecondPaletteGoesToAFighterInHisOtherColours) {
  obj(source).oflags2 |= 0x40;
  start_meter();
  p1_aggressbar.set(204);
  ticks(103);
  ASSERT_NE(trail(), 0u);
  EXPECT_EQ(pdata<TrailData>(trail()).ppalette, 9u);
}

TEST_F(Meter, ADecidedRoundDeletesItAtOnce) {
  for (u32 when : {50u, 150u, 360u}) {  // filling, flashing, sliding
    SCOPED_TRACE(when);
    reset();
    frontend_kinds();
    winner_status.set(0);
    p1_obj.set(source);
    start_meter();
    p1_aggressbar.set(204);
    ticks(when);
    EXPECT_EQ(with_oid(kMeterOid).size(), 1u);
    winner_status.set(1);
    tick();
    EXPECT_TRUE(with_oid(kMeterOid).empty());
    EXPECT_EQ(processes(kOverlayProcId), 1u);  // the cycler alone
  }
}

TEST_F(Meter, PlayerTwosMeterUsesPlayerOnesCyclerAndSlidesRight) {
  p2_obj.set(source);
  start(kOverlayProcId, a_aggressor_cycle_proc);
  run_proc(a_p2_aggress_proc);
  const u32 m = with_oid(kMeterOid).at(0);
  EXPECT_EQ(obj_x(obj(m)), 248);
  p2_aggressbar.set(204);
  ticks(102 + 240 + 2);
  EXPECT_GT(obj_x(obj(m)), 248);
  EXPECT_GE(obj(m).opal, sc::kPalColour0);  // one of the cycler's colours
  EXPECT_LT(obj(m).opal, sc::kPalettes);
  EXPECT_EQ(processes(kOverlayProcId), 2u);  // no cycler of its own
}

}  // namespace
}  // namespace vz
