#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/frame.h"
#include "game/flow/pause.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/frame_fixture.h"
#include "tests/game/fixtures/screen_text.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

using Calls = std::vector<std::string>;

// Pad bits of player 1's half; player 2's are the same shifted left 16.
constexpr u32 kStart = 0x800, kSelect = 0x100, kConfirm = 0x40, kDown = 0x4000, kUp = 0x1000;

// What the game looked like while a frame was drawn.
struct Frame {
  i16 tick;
  i16 paused;
  u8 red;
  u32 dlists;
  std::vector<std::string> shown;  // the second object list
};

class Pause : public test::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    test::install_text_art();
  }
  // Runs the game on `pads` (frame 1 first) with the players in `players` in play in game
  // state `state`, set up during frame 1 (attract mode has started by then).
  void play(std::vector<u32> pads, i16 state = kStateFighting, u32 players = 1) {
    fake_host.pads = std::move(pads);
    fake_host.quit_after = static_cast<u32>(fake_host.pads.size());
    fake_host.on_frame = [this, state, players] {
      if (fake_host.frames == 1) {
        gstate.set(state);
        p1_state.set(players & 1 ? 1 : 0);
        p2_state.set(players & 2 ? 1 : 0);
      }
      frames_.push_back(
          {tick.get(), f_game_paused.get(), cSysRed.get(), dlists.get(), test::list2()});
      if (on_frame_) on_frame_();
    };
    warmset();
  }

  // How many times the frame loop restarted the game (LoadFluffCode after the first).
  long restarts() const {
    return std::count(fake_host.calls.begin(), fake_host.calls.end(), "LoadFluffCode") - 1;
  }
  // The calls from the first pause up to the next swscan.
  Calls pause_calls() const {
    auto b = std::find(fake_host.calls.begin(), fake_host.calls.end(), "PauseAllSounds");
    auto e = std::find(b, fake_host.calls.end(), "swscan");
    return Calls(b, e == fake_host.calls.end() ? e : e + 1);
  }
  // True when some frame showed `s` in the second list.
  bool shown(const std::string& s) const {
    for (const Frame& f : frames_)
      if (std::find(f.shown.begin(), f.shown.end(), s) != f.shown.end()) return true;
    return false;
  }

  std::vector<Frame> frames_;
  std::function<void()> on_frame_;
};

// A process that only sleeps.
VZ_ROUTINE(pause_idle) {
  VZ_BEGIN(pause_idle);
  for (;;) {
    VZ_SLEEP(100);
  }
  VZ_END;
}

// The first frame of the game after its first restart (0 when it never restarted).
u32 first_frame_after_restart(const Calls& calls) {
  u32 frame = 0, fluff = 0;
  for (const std::string& c : calls) {
    if (c == "LoadFluffCode") ++fluff;
    if (c == "SpriteDriver") {
      ++frame;
      if (fluff > 1) return frame;
    }
  }
  return 0;
}

TEST_F(Pause, StartInAttractModeDoesNotPause) {
  play({0, kStart, 0, kStart, 0}, kStateAttract);
  EXPECT_EQ(std::count(fake_host.calls.begin(), fake_host.calls.end(), "PauseAllSounds"), 0);
  for (const Frame& f : frames_) EXPECT_EQ(f.paused, 0);
}

TEST_F(Pause, StartDuringAFightPausesAndStartAgainResumes) {
  play({0, kStart, kStart, 0, kStart, kStart, 0});
  // Frame 2 pauses; frames 3 to 5 are drawn inside the pause; Start of frame 5 resumes.
  EXPECT_EQ(pause_calls(), (Calls{"PauseAllSounds", "SpriteDriver", "SpriteDriver", "SpriteDriver",
                                  "ResumeAllSounds", "swscan"}));
  ASSERT_EQ(frames_.size(), 7u);
  for (u32 f : {2u, 3u, 4u}) {
    EXPECT_EQ(frames_[f].paused, 1) << f;
    EXPECT_EQ(frames_[f].red, 0x40) << f;
    EXPECT_EQ(frames_[f].tick, frames_[1].tick) << f;  // no process runs
    EXPECT_EQ(frames_[f].dlists, dlists_bogus.addr()) << f;
    EXPECT_EQ(frames_[f].shown, Calls{"PAUSED@160,112 id 801 pal 0 bright 80"}) << f;
  }
  for (u32 f : {5u, 6u}) {
    EXPECT_EQ(frames_[f].paused, 0) << f;
    EXPECT_EQ(frames_[f].red, 0x80) << f;
    EXPECT_EQ(frames_[f].dlists, 0u) << f;
    EXPECT_TRUE(frames_[f].shown.empty()) << f;
  }
  EXPECT_EQ(frames_[5].tick, frames_[1].tick + 1);
}

TEST_F(Pause, ASetDisplayListIsKept) {
  // Any real set: the display pass walks it.
  on_frame_ = [] {
    if (dlists.get() == 0) dlists.set(dlists_bogus.addr());
  };
  play({0, kStart, 0, kStart, 0});
  EXPECT_EQ(frames_[2].dlists, dlists_bogus.addr());
  EXPECT_EQ(frames_[4].dlists, dlists_bogus.addr());
}

TEST_F(Pause, TheMenuContinues) {
  // Pause, Select opens the menu, down (winning over up in the same frame) and up move the
  // choice, confirm takes CONTINUE.
  play({0, kStart, 0, kSelect, 0, kDown | kUp, 0, kUp, kConfirm, 0});
  EXPECT_EQ(restarts(), 0);
  EXPECT_EQ(pause_calls().back(), "swscan");
  EXPECT_EQ(pause_calls().end()[-2], "ResumeAllSounds");
  const Calls continue_selected = {"CONTINUE@160,112 id 801 pal 26 bright 80",
                                   "QUIT@160,136 id 800 pal B bright 80"};
  const Calls quit_selected = {"CONTINUE@160,112 id 801 pal B bright 80",
                               "QUIT@160,136 id 800 pal 26 bright 80"};
  const Calls paused = {"PAUSED@160,112 id 801 pal 0 bright 80"};
  std::vector<Calls> seen;
  for (const Frame& f : frames_) seen.push_back(f.shown);
  EXPECT_EQ(seen, (std::vector<Calls>{{},
                                      {},
                                      paused,
                                      paused,
                                      continue_selected,
                                      continue_selected,
                                      quit_selected,
                                      quit_selected,
                                      continue_selected,
                                      {}}));
  EXPECT_EQ(frames_.back().paused, 0);
}

TEST_F(Pause, QuitThenNoResumes) {
  play({0, kStart, kSelect, kDown, kConfirm, 0, kConfirm, 0});
  EXPECT_EQ(restarts(), 0);
  EXPECT_EQ(frames_[5].shown,
            (Calls{"QUIT GAME?@160,88 id 803 pal 0 bright 0", "NO@160,112 id 801 pal 26 bright 80",
                   "YES@160,136 id 800 pal B bright 80"}));
  EXPECT_TRUE(frames_.back().shown.empty());
  EXPECT_EQ(pause_calls().end()[-2], "ResumeAllSounds");
  EXPECT_EQ(frames_.back().paused, 0);
  EXPECT_EQ(frames_.back().red, 0x80);
}

TEST_F(Pause, QuitThenYesRestartsAtAttractModeKeepingTheOptions) {
  on_frame_ = [&] {
    if (fake_host.frames == 1) {
      diff.set(7);
      f_no_blood.set(1);
      nFXVolume.set(40);
      rA13 = active.addr();
      rA1 = 0x55;
      rA7 = a_pause_idle;
      getprc();
    }
  };
  play({0, kStart, kSelect, kDown, kConfirm, kDown, kConfirm, 0, 0});
  EXPECT_EQ(restarts(), 1);
  // Sounds stopped and the (kept) volumes re-applied before the game starts again.
  auto stop = std::find(fake_host.calls.begin(), fake_host.calls.end(), "StopAllSounds");
  ASSERT_NE(stop, fake_host.calls.end());
  EXPECT_EQ(Calls(stop, stop + 3), (Calls{"StopAllSounds", "AdjustSPUVolume", "LoadFluffCode"}));
  EXPECT_EQ(std::count(fake_host.calls.begin(), fake_host.calls.end(), "ResumeAllSounds"), 0);
  EXPECT_EQ(diff.get(), 7);
  EXPECT_EQ(f_no_blood.get(), 1);
  EXPECT_EQ(nFXVolume.get(), 40u);
  // Everything that ran is gone: only the new attract-mode process is left.
  std::vector<i16> ids;
  for (u32 p = active.get(); p; p = proc(p).plink) ids.push_back(proc(p).procid);
  EXPECT_EQ(ids, std::vector<i16>{kAttractProcId});
  EXPECT_EQ(gstate.get(), kStateAttract);
  EXPECT_EQ(p1_state.get(), 0);
  EXPECT_EQ(f_game_paused.get(), 0);
  EXPECT_EQ(cSysRed.get(), 0x80);
  EXPECT_TRUE(test::list2().empty());
}

// Fighter select (state 4): a player in play, no pause possible.
TEST_F(Pause, HoldingSelectAndStartFor120FramesRestarts) {
  struct Case {
    const char* what;
    u32 select_from, start_from, released;
    u32 restart;
  };
  const Case cases[] = {
      // Both from frame 2: the counts reach 120 in frame 121.
      {"together", 2, 2, 0, 122},
      // Select first: Start's count decides (frame 11 + 119).
      {"select first", 2, 11, 0, 131},
      // Start first: Select's count never catches up.
      {"start first", 11, 2, 0, 0},
      // Start up for one frame (101): its count starts again from frame 102.
      {"start released", 2, 2, 101, 222},
  };
  for (const Case& c : cases) {
    machine_reset();
    fake_host.calls.clear();
    fake_host.frames = 0;
    std::vector<u32> pads(400, 0);
    for (u32 f = 1; f <= pads.size(); ++f) {
      if (f >= c.select_from) pads[f - 1] |= kSelect;
      if (f >= c.start_from && f != c.released) pads[f - 1] |= kStart;
    }
    play(pads, 4);
    EXPECT_EQ(first_frame_after_restart(fake_host.calls), c.restart) << c.what;
  }
}

// A restart lands in attract mode, not in a new game, while the buttons that asked for it are
// still down: attract mode begins with its load, where start presses do not count.
TEST_F(Pause, ARestartWithItsButtonsStillDownStaysInAttractMode) {
  struct Case {
    const char* what;
    i16 state;
    std::vector<u32> pads;
  };
  std::vector<u32> held(122 + 30, kSelect | kStart);  // restarts in frame 122, held 30 more
  held[0] = 0;
  const Case cases[] = {
      {"Select and Start held on in fighter select", 4, held},
      {"YES confirmed with the button held",
       kStateFighting,
       {0, kStart, kSelect, kDown, kConfirm, kDown, kConfirm, kConfirm}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine_reset();
    fake_host.calls.clear();
    fake_host.frames = 0;
    frames_.clear();
    amode_idle = false;             // the attract mode the restart lands in runs its show
    std::vector<i16> states_after;  // gstate and player 1's state in every frame after the restart
    on_frame_ = [&] {
      if (restarts() > 0) {
        states_after.push_back(gstate.get());
        states_after.push_back(p1_state.get());
      }
    };
    std::vector<u32> pads = c.pads;
    pads.resize(pads.size() + 40, 0);
    play(pads, c.state);
    ASSERT_EQ(restarts(), 1);
    ASSERT_GE(states_after.size(), 40u);
    for (std::size_t i = 0; i < states_after.size(); i += 2) {
      EXPECT_TRUE(states_after[i] == kStateAttractLoad || states_after[i] == kStateAttract)
          << "frame " << i / 2 << " after the restart: state " << states_after[i];
      EXPECT_EQ(states_after[i + 1], 0) << "frame " << i / 2 << " after the restart";
    }
  }
}

TEST_F(Pause, AStartPressOfPlayerOneSkipsPlayerTwosCheckThatFrame) {
  const u32 p2 = 16;
  std::vector<u32> p2_select;
  on_frame_ = [&] { p2_select.push_back(static_cast<u32>(reset_time_p2.get(0))); };
  play({0, kSelect << p2, kSelect << p2, kSelect << p2, kStart | kSelect << p2,
        kStart | kSelect << p2, 0},
       4, 3);
  // Seen while drawing, so each value is the previous frame's count.
  EXPECT_EQ(p2_select, (std::vector<u32>{0, 0, 1, 2, 3, 3, 4}));
}

TEST_F(Pause, AVeryLongHoldKeepsItsCount) {
  std::vector<u32> pads(33000, kSelect);
  play(pads, 4);
  EXPECT_EQ(reset_time_p1.get(0), 0x7FFF);
  EXPECT_EQ(reset_time_p1.get(1), 0);
  EXPECT_EQ(restarts(), 0);
}

TEST_F(Pause, PlayerTwoPausesAndOnlyPlayerTwoDrivesTheMenu) {
  const u32 p2 = 16;
  play({0, kStart << p2, kSelect, kSelect << p2, kConfirm, kDown << p2, kConfirm << p2, 0,
        kConfirm << p2, 0},
       kStateFighting, 3);
  // Player 1's Select and confirm do nothing; player 2 picks QUIT, then NO.
  EXPECT_TRUE(shown("QUIT GAME?@160,88 id 803 pal 0 bright 0"));
  EXPECT_EQ(restarts(), 0);
  EXPECT_EQ(frames_.back().paused, 0);
}

TEST_F(Pause, APlayerNotInPlayCannotPause) {
  play({0, kStart << 16, 0, kStart << 16, 0}, kStateFighting, 1);
  EXPECT_EQ(std::count(fake_host.calls.begin(), fake_host.calls.end(), "PauseAllSounds"), 0);
}

TEST_F(Pause, PrintingWorksWithTheProcessPoolFull) {
  std::vector<u32> free_heads;
  on_frame_ = [&] {
    if (fake_host.frames == 1) test::fill_process_pool(a_pause_idle);
    free_heads.push_back(free_list.get());
  };
  play({0, kStart, 0, kSelect, 0, kConfirm, 0});
  EXPECT_TRUE(shown("PAUSED@160,112 id 801 pal 0 bright 80"));
  EXPECT_TRUE(shown("CONTINUE@160,112 id 801 pal 26 bright 80"));
  for (u32 head : free_heads) EXPECT_EQ(head, 0u);
  EXPECT_EQ(frames_.back().paused, 0);
}

// The program is told to quit on the last frame of each script.
class PauseQuit : public Pause, public ::testing::WithParamInterface<std::vector<u32>> {};

TEST_P(PauseQuit, QuittingTheProgramEndsThePause) {
  const std::vector<u32> pads = GetParam();
  play(pads);  // returns: a pause that kept going would draw frames until the test failed
  EXPECT_EQ(fake_host.frames, pads.size());
  EXPECT_EQ(restarts(), 0);
  EXPECT_EQ(f_game_paused.get(), 0);
  EXPECT_EQ(cSysRed.get(), 0x80);
  EXPECT_TRUE(test::list2().empty());
  EXPECT_EQ(std::count(fake_host.calls.begin(), fake_host.calls.end(), "ResumeAllSounds"), 1);
}

INSTANTIATE_TEST_SUITE_P(Wherever, PauseQuit,
                         ::testing::Values(std::vector<u32>{0, kStart, 0, 0},  // PAUSED
                                           std::vector<u32>{0, kStart, 0, kSelect, 0,
                                                            kDown},  // the menu
                                           std::vector<u32>{0, kStart, kSelect, kDown, kConfirm, 0,
                                                            kDown}));  // QUIT GAME?

}  // namespace
}  // namespace vz
