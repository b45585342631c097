/*
 * Runs the game's main loop against a fake host and checks what one frame does, in which order,
 * and what start-up resets. The host logs its calls, counts frames, ends the loop after
 * `quit_after` of them and runs the `on_frame` hook inside each one. That hook comes after the
 * frame's random draw but before the start-button step and the object movement, so a test can both
 * sample a half-finished frame and change state that the rest of the frame acts on. The later
 * tests skip the loop and call `update_meters` or `reset_options` directly on a freshly reset
 * machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/frame.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/frame_fixture.h"
#include "tests/game/fixtures/screen_text.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

using test::fatal_message;

class FrameLoop : public test::FrameFixture {
 protected:
  std::vector<u32> active_ids() {
    std::vector<u32> ids;
    // Follows the `plink` chain from the head until it reaches 0. The ids are narrowed to unsigned
    // 16 bits so that a negative one would not be sign-extended in the u32 result.
    for (u32 p = active.get(); p; p = proc(p).plink)
      ids.push_back(static_cast<u16>(proc(p).procid));
    return ids;
  }
};

using Calls = std::vector<std::string>;

// clang-format off
const Calls kFrame = {"prcdsp", "meters", "unstack_switches", "random", "SpriteDriver",
                      "button_translator", frame_step_name(FrameStep::StartButtons), "pause_check", "swscan",
                      "display"};
// clang-format on

TEST_F(FrameLoop, WarmsetRunsEveryFrameInOrderUntilTheHostQuits) {
  fake_host.quit_after = 3;
  warmset();
  Calls want = {"AdjustSPUVolume", "LoadFluffCode"};
  // The two set-up calls appear once, before the first frame; only the `kFrame` sequence repeats.
  for (int f = 0; f < 3; ++f) want.insert(want.end(), kFrame.begin(), kFrame.end());
  EXPECT_EQ(fake_host.calls, want);
  EXPECT_EQ(exit_to_dos.get(), 1u);
}

TEST_F(FrameLoop, ANetworkGameRequestEndsTheLoopLikeAQuit) {
  // The flag is raised in the middle of frame 1. That frame still completes, and the loop ends
  // before a second one.
  fake_host.on_frame = [] { bStartNetGame.set(1); };
  warmset();
  EXPECT_EQ(fake_host.frames, 1u);
  // A flag already set when the game is entered: no frame at all.
  fake_host.calls.clear();
  warmset();
  EXPECT_EQ(fake_host.calls, (Calls{"AdjustSPUVolume", "LoadFluffCode"}));
}

// A process left over from an earlier game.
VZ_ROUTINE(leftover_process) {
  VZ_BEGIN(leftover_process);
  for (;;) {
    // It never ends by itself, so it can only vanish from the active list if start-up clears that
    // list.
    VZ_SLEEP(100);
  }
  VZ_END;
}

TEST_F(FrameLoop, StartsAttractModeWithEverythingElseGone) {
  // Leftovers of an earlier game: a process, an object and a switch number.
  oinit();
  obj_insert(objlst2.addr(), obj_take());
  pinit();
  // `getprc` takes its arguments in registers: the list in rA13, the process id in rA1 and the
  // routine in rA7.
  rA13 = active.addr();
  rA1 = 0x42;
  rA7 = a_leftover_process;
  getprc();
  clear_switch_stack();
  // Pushes one entry by hand: the stack grows downwards, so the pointer drops by 2 bytes before
  // the 16-bit number 4 is stored there.
  swstack.set(swstack.get() - 2);
  wr16(swstack.get(), 4);
  std::vector<u32> seen_ids;
  i16 seen_state = 0;
  // Starts at 1 so that the expected 0 can only come from the hook having run.
  u32 seen_objects = 1;
  fake_host.quit_after = 1;
  fake_host.on_frame = [&] {
    seen_ids = active_ids();
    seen_state = gstate.get();
    seen_objects = list_length(objlst2.addr());
  };
  warmset();
  EXPECT_EQ(seen_ids, std::vector<u32>{kAttractProcId});
  EXPECT_EQ(seen_state, kStateAttract);
  EXPECT_EQ(seen_objects, 0u);
  EXPECT_EQ(displayon.get(), 1);
  u32 after_one_frame = rand_state.get(0);
  // Reseeding and drawing once gives the reference value. A match proves that start-up seeds the
  // generator and that one frame draws from it exactly once.
  rand_seed();
  random();
  EXPECT_EQ(after_one_frame, rA0);
}

TEST_F(FrameLoop, OptionDefaultsAndVolumes) {
  // 77 differs from all the defaults expected below, so a variable that start-up failed to write
  // would show up.
  for (const GameVar<i16>* w : {&f_no_blood, &f_game_paused, &f_timer, &f_combo2, &diff, &my_diff})
    w->set(77);
  nFXVolume.set(3);
  nMusicVolume.set(4);
  b1Butt.set(1);
  // With the exit flag already up, `warmset` does its set-up and returns; no `quit_after` is given
  // here to end the loop.
  exit_to_dos.set(1);
  warmset();
  EXPECT_EQ(f_no_blood.get(), 0);
  EXPECT_EQ(f_game_paused.get(), 0);
  EXPECT_EQ(f_timer.get(), 1);
  EXPECT_EQ(f_combo2.get(), 1);
  EXPECT_EQ(diff.get(), 2);
  EXPECT_EQ(my_diff.get(), 2);
  EXPECT_EQ(f_morph.get(), 2);
  EXPECT_EQ(nFXVolume.get(), 27u);
  EXPECT_EQ(nMusicVolume.get(), 27u);
  EXPECT_EQ(f_1buttfat.get(), 1);
  EXPECT_EQ(cSysRed.get(), 0x80);
  // Without the one-button option the flag keeps whatever it was.
  b1Butt.set(0);
  f_1buttfat.set(5);
  warmset();
  EXPECT_EQ(f_1buttfat.get(), 5);
}

TEST_F(FrameLoop, TheStartButtonsAreCheckedOnlyInModeSelectAttractAndFights) {
  struct Case {
    i16 state;
    bool checked;
  };
  const Case cases[] = {{0x14, true}, {1, true},  {2, true},    {0, false},    {3, false},
                        {8, false},   {9, false}, {0xB, false}, {0x11, false}, {0x15, false}};
  for (const Case& c : cases) {
    machine_reset();
    fake_host.calls.clear();
    // The frame count must restart with each case, because `quit_after` is compared with it.
    fake_host.frames = 0;
    fake_host.quit_after = 1;
    // The state is set from the hook because start-up puts the game in attract mode; the button
    // step later in the same frame then sees the case's state.
    fake_host.on_frame = [&] { gstate.set(c.state); };
    warmset();
    bool checked = false;
    for (const auto& s : fake_host.calls) checked |= s == frame_step_name(FrameStep::StartButtons);
    EXPECT_EQ(checked, c.checked) << c.state;
  }
}

TEST_F(FrameLoop, TheGeneratorAdvancesOncePerFrameBeforeTheFrameIsDrawn) {
  std::vector<u32> drawn;
  fake_host.quit_after = 4;
  fake_host.on_frame = [&] { drawn.push_back(rand_state.get(0)); };
  warmset();
  // Replays the sequence from the seed. The first sample equals the first draw, not the seed,
  // because the hook runs after the draw.
  rand_seed();
  std::vector<u32> want;
  for (int i = 0; i < 4; ++i) {
    random();
    want.push_back(rA0);
  }
  EXPECT_EQ(drawn, want);
}

VZ_ROUTINE(falls_off_the_end) {
  VZ_BEGIN(falls_off_the_end);
  VZ_END;
}

TEST_F(FrameLoop, AProcessThatReturnsStopsTheGameWithLockup11) {
  fake_host.on_frame = [] {
    rA13 = active.addr();
    rA1 = 3;
    rA7 = a_falls_off_the_end;
    getprc();
  };
  EXPECT_EQ(fatal_message([] { warmset(); }), "SYSTEM LOCK UP - 11");
  // The new process locks the game up before a second frame is counted.
  EXPECT_EQ(fake_host.frames, 1u);
}

TEST_F(FrameLoop, TheMessageProcessShowsTheTextForThreeSeconds) {
  test::install_text_art();
  u32 text = mem.reserve("message", 32);
  wr_string(text, "USE OPTIONS MENU");
  std::vector<std::vector<std::string>> shown;
  std::vector<u32> flag;
  // `shown[i]` belongs to frame i + 1. The text appears in frame 3, index 2, and is gone 180 ticks
  // later in frame 183, index 182, so 186 frames leave a small margin.
  fake_host.quit_after = 186;
  fake_host.on_frame = [&] {
    if (fake_host.frames == 1) {
      MATMessage.set(text);
      DoMATMessage.set(1);
    }
    shown.push_back(test::list2());
    flag.push_back(DoMATMessage.get());
  };
  warmset();
  EXPECT_EQ(flag[1], 0u);  // cleared in frame 1
  EXPECT_EQ(std::count(fake_host.calls.begin(), fake_host.calls.end(), "show_MAT_msg"), 1);
  // Started in frame 1, box in frame 2, text a tick later, all gone 180 ticks after that.
  const std::string box = "box 288x64 colour 18@16,80 id 127";
  // The text's x of 160 is the middle of the box: 16 + 288 / 2.
  const std::string words = "USE OPTIONS MENU@160,96 id 127 pal 0 bright 0";
  EXPECT_TRUE(shown[0].empty());
  EXPECT_EQ(shown[1], std::vector<std::string>{box});
  EXPECT_EQ(shown[2].size(), 2u);
  EXPECT_EQ(shown[181], shown[2]);
  EXPECT_TRUE(std::find(shown[2].begin(), shown[2].end(), words) != shown[2].end());
  EXPECT_TRUE(shown[182].empty());
  std::vector<i16> ids;
  for (u32 p = active.get(); p; p = proc(p).plink) ids.push_back(proc(p).procid);
  // The message process has ended as well, leaving attract mode's process alone.
  EXPECT_EQ(ids, std::vector<i16>{kAttractProcId});
}

TEST_F(FrameLoop, AMessageWithoutTextShowsOnlyTheBox) {
  std::vector<size_t> shown;
  // Long enough to outlast the message's three seconds, so the last sample shows the box removed.
  fake_host.quit_after = 200;
  fake_host.on_frame = [&] {
    if (fake_host.frames == 1) DoMATMessage.set(1);
    shown.push_back(test::list2().size());
  };
  warmset();
  EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 1u);
  EXPECT_EQ(shown.back(), 0u);
}

TEST_F(FrameLoop, TheDisplayPassMovesTheObjectsOnceAFrameAfterTheyAreDrawn) {
  std::vector<i32> drawn_at;
  u32 o = 0;
  fake_host.quit_after = 3;
  fake_host.on_frame = [&] {
    if (fake_host.frames == 1) {
      dlists.set(dlists_bogus.addr());
      o = obj_take();
      // Velocity is 16.16 fixed point, so this is 2 pixels a frame.
      obj(o).oxvel = 2 << 16;
      obj_insert(objlst2.addr(), o);
    }
    drawn_at.push_back(obj_x(obj(o)));
  };
  warmset();
  // Each sample precedes that frame's move: 0, 2 and 4 are drawn, and the move after the third
  // drawing leaves the object at 6.
  EXPECT_EQ(drawn_at, (std::vector<i32>{0, 2, 4}));
  EXPECT_EQ(obj_x(obj(o)), 6);
}

// ---- meters ----

class Meters : public test::MachineTest {};

TEST_F(Meters, TheDisplayFollowsTheBarOneStepAFrame) {
  struct Case {
    i16 bar;
    i16 shown;
    std::vector<i16> frames;
  };
  // Each entry of `frames` is the display after one more `update_meters` call. With bar 100 and
  // display 98 it climbs to 99, then 100, and stays there.
  const Case cases[] = {
      {0, 10, {9, 8, 7, 6, 5, 4, 3, 0, 0}},  // an empty bar drains and drops from 3 to 0
      {1, 0, {3, 3}},                        // never below 3 while anything is left
      {100, 98, {99, 100, 100}},
      {50, 52, {51, 50, 50}},
      {-1, 7, {7, 7}},  // a negative bar is left alone
  };
  for (const Case& c : cases) {
    for (u32 who = 0; who < 2; ++who) {
      machine_reset();
      const GameVar<i16>& view = who ? p2_bar_view : p1_bar_view;
      const GameVar<i16>& other = who ? p1_bar_view : p2_bar_view;
      player(who).bar.set(c.bar);
      view.set(c.shown);
      std::vector<i16> got;
      for (size_t i = 0; i < c.frames.size(); ++i) {
        update_meters();
        got.push_back(view.get());
      }
      EXPECT_EQ(got, c.frames) << c.bar << "/" << c.shown << " player " << who;
      // The other side's display must stay at 0, which would catch an update written to the wrong
      // player.
      EXPECT_EQ(other.get(), 0);
    }
  }
}

TEST_F(Meters, TheRunMeterRefillsAfterItsDelay) {
  // Index 1 is player 2, hence the `p2_` display variable.
  const Player& b = player(1);
  b.turbo.set(46);
  b.dont_raise.set(2);
  p2_turbo_view.set(46);
  std::vector<i16> turbo, shown, delay;
  for (int i = 0; i < 5; ++i) {
    update_meters();
    turbo.push_back(b.turbo.get());
    shown.push_back(p2_turbo_view.get());
    delay.push_back(b.dont_raise.get());
  }
  EXPECT_EQ(delay, (std::vector<i16>{1, 0, 0, 0, 0}));
  // The call that takes the delay from 1 to 0 does not raise the meter yet; the first rise, to 47,
  // comes on the third call. It then stops at 48, the full meter.
  EXPECT_EQ(turbo, (std::vector<i16>{46, 46, 47, 48, 48}));
  EXPECT_EQ(shown, (std::vector<i16>{46, 46, 47, 48, 48}));
  // Player 1's empty meter refills from 0, its display jumping to 3 at once.
  EXPECT_EQ(p1_turbo.get(), 5);
  EXPECT_EQ(p1_turbo_view.get(), 5);
}

// ---- option reset for network games ----

class Options : public test::MachineTest {};

TEST_F(Options, ResetRestoresDefaultsAndTablesButNotVolumes) {
  // The source tables get a different value in each entry, so a copy that is shifted or cut short
  // fails the comparison.
  for (u32 i = 0; i < 32; ++i) box2ochar_table_org.set(i, static_cast<i16>(i * 3));
  for (u32 i = 0; i < 96; ++i) face_table_org.set(i, 0x1000 + i);
  for (const GameVar<i16>* w : {&f_1buttfat, &f_1hitagg, &f_normboss, &f_nodamage, &f_recover,
                                &tavro_box_state, &zorr_box_state, &f_sel_scr, &f_vs_scr, &diff})
    w->set(9);
  // 40 differs from the 27 that `warmset` sets, so a reset that touched the volume would be
  // noticed.
  nFXVolume.set(40);
  reset_options();
  for (u32 i = 0; i < 32; ++i) EXPECT_EQ(box2ochar_table.get(i), static_cast<i16>(i * 3));
  for (u32 i = 0; i < 96; ++i) EXPECT_EQ(face_table.get(i), 0x1000 + i);
  for (const GameVar<i16>* w : {&f_1buttfat, &f_1hitagg, &f_normboss, &f_nodamage, &f_recover,
                                &tavro_box_state, &zorr_box_state, &f_sel_scr})
    EXPECT_EQ(w->get(), 0) << w->name();
  // These two have non-zero defaults, so they are checked apart from the loop above.
  EXPECT_EQ(f_vs_scr.get(), 1);
  EXPECT_EQ(diff.get(), 2);
  EXPECT_EQ(nFXVolume.get(), 40u);
  EXPECT_TRUE(fake_host.calls.empty());
}

}  // namespace
}  // namespace vz
