// The options screen played through the frame loop with scripted pads: the block cursor and the
// hidden block's reveal, the pages' rows and values, the volume bars reaching the host, EXIT and
// the time-out, the controls note, and the repair of stored values.
#include "game/frontend/options_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/mode_select.h"
#include "game/frontend/option_pages.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "tests/game/fixtures/flow_fixture.h"
#include "tests/support/table_rows.h"

// A namespace of its own: the folder's tests are built as one unit in unity builds.
namespace vz::options_test {
namespace {

// kReveal contains kDown's bit, 0x4000, so a step that matches kDown by that bit alone would see
// the reveal hold too.
constexpr u32 kRight = 0x2000, kLeft = 0x8000, kUp = 0x1000, kDown = 0x4000, kFace = 0x10,
              kReveal = 0x4005;
// Polls between presses: enough for the longest sleep after a handled press.
constexpr u32 kGap = 11;
// Frames to let pass after a pick before the next press: kOpenPage until a page is up, kBackToTop
// until the top screen is back.
constexpr u32 kOpenPage = kPickTicks + 10 + 5, kBackToTop = 100;

using Pads = std::vector<u32>;
Pads tap(u32 bits, u32 n = 1) {
  // The zeros after each press release the pad, so n taps read as n separate presses: tap(kRight,
  // 3) is 3 * (1 + 11) = 36 frames.
  Pads v;
  for (u32 i = 0; i < n; ++i) {
    v.push_back(bits);
    v.insert(v.end(), kGap, 0);
  }
  return v;
}
// With no release between the frames, further steps come only from the screen's own repeat.
Pads hold(u32 bits, u32 n) { return Pads(n, bits); }
Pads wait(u32 n) { return Pads(n, 0); }
// Pads is only another name for std::vector, so argument-dependent lookup searches std and not
// this namespace; the operator is found just by code inside it.
Pads operator+(Pads a, const Pads& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// From the top screen's block 0 into each page.
Pads game_page() { return tap(kFace) + wait(kOpenPage); }
// Once block 2 is revealed, two Rights from block 0 land on it. The game_page() at the end is only
// a face press and a wait, so it opens whichever block the cursor is on.
Pads hidden_page() { return hold(kReveal, kRevealPolls) + wait(2) + tap(kRight, 2) + game_page(); }
// Without the reveal the same two Rights pass block 2 and land on the sound block.
Pads sound_page() { return tap(kRight, 2) + game_page(); }

// Each case needs a fresh game with entered_ at 0, because play() takes any other value as the
// frame at which the options screen was reached. Tests that loop over a table call again() first
// for this.
class OptionsScreen : public test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    mode_choice = 3;
    press_start(5);
  }
  void again() {
    entered_ = 0;
    FlowFixture::again();
  }
  // Runs into the options top screen, lets `before` change game memory in mode select, then
  // plays `pads` from the screen's first poll and `after` frames more.
  void play(const Pads& pads, u32 after, std::function<void()> before = {}) {
    // Phase one waits for the top screen and records its frame in entered_; phase two feeds one
    // pad entry per frame, counted from that frame.
    script = [this, pads, after, before] {
      if (!entered_) {
        if (gstate.get() != kStateModeSelect) return;
        // This runs on every mode select frame until the choice is made, so `before` must give the
        // same result when repeated.
        if (before && !f_selected.get()) before();
        // The game state stays at mode select while the options run, so the top screen is
        // recognised by a made choice, no open page and an existing frame object.
        if (!(f_selected.get() && opt_page.get() == kPageNone && opt_frame.get())) return;
        entered_ = fake_host.frames;
        mode_choice = -1;
      }
      const u32 at = fake_host.frames - entered_;
      // Writing 0 past the end of the script keeps the last press from staying held during the
      // `after` frames.
      PadData.set(at < pads.size() ? pads[at] : 0);
      if (at >= pads.size() + after) stop = true;
    };
    run(30000);
    // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
    ASSERT_TRUE(entered_) << "the options screen was not reached";
  }
  u32 adjusts() const {
    return static_cast<u32>(
        std::count(fake_host.calls.begin(), fake_host.calls.end(), "AdjustSPUVolume"));
  }
  u32 entered_ = 0;
};

TEST_F(OptionsScreen, TheBlockCursorSkipsTheHiddenBlockUntilItIsRevealed) {
  struct Case {
    const char* name;
    Pads pads;
    i16 block;
    i16 revealed;
  };
  // The reveal needs 60 polls: 30 + 30 reaches it across empty polls, while one poll of another
  // bit drops the first 30 and leaves the count at 30.
  const Case cases[] = {
      {"nothing", {}, kBlockGame, 0},
      {"right once passes block 2", tap(kRight, 2), kBlockSound, 0},
      {"right past the last", tap(kRight, 5), kBlockExit, 0},
      {"left on the first", tap(kLeft, 2), kBlockGame, 0},
      {"back left passes block 2", tap(kRight, 2) + tap(kLeft), kBlockControls, 0},
      {"revealed: right twice reaches it", hold(kReveal, 60) + wait(1) + tap(kRight, 2),
       kBlockHidden, 1},
      {"59 polls do not reveal", hold(kReveal, 59) + wait(1) + tap(kRight, 2), kBlockSound, 0},
      {"an empty poll keeps the count", hold(kReveal, 30) + wait(3) + hold(kReveal, 30), kBlockGame,
       1},
      {"another bit clears it", hold(kReveal, 30) + Pads{0x2} + hold(kReveal, 30), kBlockGame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    play(c.pads, 3);
    EXPECT_EQ(opt_block.get(), c.block);
    EXPECT_EQ(f_question.get(), c.revealed);
    ASSERT_NE(opt_frame.get(), 0u);
    // The frame is placed by block number, so passing the hidden block moves it two steps at once.
    EXPECT_EQ(obj_x(obj(opt_frame.get())), kFrameX0 + kBlockStep * c.block);
  }
}

TEST_F(OptionsScreen, EditModeStepsAPagesValuesWithWrapAndOnlyThere) {
  std::size_t sampled = 0;
  struct Case {
    const char* name;
    Pads pads;
    const GameVar<i16>* var;
    i16 want;
  };
  // Difficulty starts at 2 of five values: three Lefts give 1, 0, 4 and three Rights give 3, 4, 0.
  // Combos p1 starts at 1 of three, so four Rights give 2, 0, 1, 2.
  const Case cases[] = {
      {"difficulty left three times wraps", game_page() + tap(kFace) + tap(kLeft, 3), &my_diff, 4},
      {"difficulty right three times wraps", game_page() + tap(kFace) + tap(kRight, 3), &my_diff,
       0},
      {"left and right before edit mode do nothing", game_page() + tap(kRight, 2), &my_diff, 2},
      {"blood off", game_page() + tap(kDown) + tap(kFace) + tap(kRight), &f_no_blood, 1},
      {"a row move ends edit mode", game_page() + tap(kFace) + tap(kDown) + tap(kRight),
       &f_no_blood, 0},
      {"combos p1 wraps over three", game_page() + tap(kDown, 4) + tap(kFace) + tap(kRight, 4),
       &f_combo1, 2},
      {"up stops at the first row", game_page() + tap(kUp, 2) + tap(kFace) + tap(kRight), &my_diff,
       3},
      {"timer off", game_page() + tap(kDown, 2) + tap(kFace) + tap(kLeft), &f_timer, 0},
      {"hidden: health recovery on", hidden_page() + tap(kDown, 4) + tap(kFace) + tap(kRight),
       &f_recover, 1},
      {"hidden: one-button finish on and off", hidden_page() + tap(kFace) + tap(kLeft, 2),
       &f_1buttfat, 0},
  };
  for (const Case& c : cases) {
    // The index advances for skipped rows as well, so it stays equal to the row's place in the
    // table.
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE(c.name);
    again();
    play(c.pads, 3);
    EXPECT_NE(opt_page.get(), kPageNone);
    EXPECT_EQ(c.var->get(), c.want);
  }
}

TEST_F(OptionsScreen, TheVolumeBarsChangeTheRealVolumeWithinZeroToFiftyFive) {
  struct Case {
    const char* name;
    Pads pads;
    u32 fx, music;
    u32 changes;  // AdjustSPUVolume calls on the page
  };
  constexpr u32 kStart = 27;  // the start-up volume
  // From 27, the bottom is 27 steps away and the top 28. The 320 held frames go on beyond both,
  // and the change counts show that steps against a stop make no host call.
  const Case cases[] = {
      {"effects down three", tap(kFace) + tap(kLeft, 3), kStart - 3, kStart, 3},
      {"effects held down to 0 and past", tap(kFace) + hold(kLeft, 8 * 40), 0, kStart, kStart},
      {"music held up to 55 and past", tap(kDown) + tap(kFace) + hold(kRight, 8 * 40), kStart, 55,
       55 - kStart},
      {"not in edit mode: nothing", tap(kLeft, 3), kStart, kStart, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    u32 before = 0;
    play(sound_page() + Pads{0} + c.pads, 3);
    ASSERT_EQ(opt_page.get(), kPageSound);
    EXPECT_EQ(nFXVolume.get(), c.fx);
    EXPECT_EQ(nMusicVolume.get(), c.music);
    before = adjusts();
    EXPECT_EQ(before - 1, c.changes) << "one call at start-up";
    for (u32 r = 0; r < kSoundRows; ++r) {
      ASSERT_NE(opt_bars.get(r), 0u);
      // A bar's width is the volume itself, with effects in row 0 and music in row 1.
      EXPECT_EQ(static_cast<u32>(obj(opt_bars.get(r)).osizex), r ? c.music : c.fx);
    }
  }
}

TEST_F(OptionsScreen, ExitCopiesTheDifficultyAndATimeOutDoesNot) {
  // Difficulty goes from 2 to 3 in my_diff, the page's own value; diff keeps 2 until EXIT copies
  // it.
  const Pads harder = game_page() + tap(kFace) + tap(kRight);
  // Eight Downs from row 0 pass the eight option rows and stop on EXIT; the first of them also
  // ends edit mode.
  play(harder + tap(kDown, 8) + tap(kFace) + wait(kBackToTop), 1);
  EXPECT_EQ(my_diff.get(), 3);
  EXPECT_EQ(diff.get(), 3);
  EXPECT_EQ(opt_page.get(), kPageNone) << "back on the top screen";

  again();
  play(harder + wait(kIdleTimeout + 5), 1);
  EXPECT_EQ(my_diff.get(), 3);
  EXPECT_EQ(diff.get(), 2);
  EXPECT_EQ(phases.back(), kStateAttractLoad);
}

// Blood is row 1, so seven Downs reach EXIT at row 8. On the top screen three Rights go 0, 1, 3,
// 4, passing the hidden block to the exit block.
TEST_F(OptionsScreen, LeavingKeepsTheSettingsAndModeSelectStartsAfresh) {
  // Blood off on the game page, back to the top screen, then the exit block.
  play(game_page() + tap(kDown) + tap(kFace) + tap(kRight) + tap(kDown, 7) + tap(kFace) +
           wait(kBackToTop) + tap(kRight, 3) + tap(kFace) + wait(kPickTicks + 40),
       1);
  EXPECT_EQ(gstate.get(), kStateModeSelect);
  // The state alone can't tell the options from mode select, so the cleared choice is what proves
  // the return.
  EXPECT_EQ(f_selected.get(), 0) << "mode select again";
  EXPECT_EQ(f_qenmode.get(), 0);
  EXPECT_EQ(f_no_blood.get(), 1);
}

TEST_F(OptionsScreen, BadStoredValuesGetThePagesDefaultsOnTheTopScreen) {
  struct Case {
    const char* name;
    const GameVar<i16>* var;
    i16 bad;
  };
  const Case cases[] = {
      {"timer -1", &f_timer, -1}, {"difficulty 5", &my_diff, 5}, {"low damage 2", &f_nodamage, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    // The bad value goes in before the options screen opens, and no pad is pressed, so the repair
    // seen is the one made on the way to the top screen.
    play({}, 1, [&c] {
      f_no_blood.set(1);  // valid, and not the default
      f_recover.set(1);
      c.var->set(c.bad);
    });
    // Only f_nodamage belongs to the hidden page. Blood and health recovery, one from each page,
    // show that the other page keeps its values.
    const bool game = c.var != &f_nodamage;
    EXPECT_EQ(f_no_blood.get(), game ? 0 : 1);
    EXPECT_EQ(f_recover.get(), game ? 1 : 0);
    EXPECT_EQ(c.var->get(), c.var == &my_diff ? 2 : c.var == &f_timer ? 1 : 0);
  }
}

TEST_F(OptionsScreen, TheControlsBlockShowsItsNoteThroughTheHost) {
  play(tap(kRight) + tap(kFace) + wait(kPickTicks + 10), 1);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "USE OPTIONS MENU"), texts.end());
  EXPECT_EQ(opt_page.get(), kPageNone);
}

}  // namespace
}  // namespace vz::options_test
