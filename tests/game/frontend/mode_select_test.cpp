// Mode select and the continue screen played through the frame loop with scripted pads: the
// cursor and its colours, the choice and its delay, the hidden one-button code, the time-out,
// the pads of players not playing, and the continue countdown and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/mode_content.h"
#include "game/frontend/continue.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "tests/game/fixtures/flow_fixture.h"

namespace vz {

namespace {

constexpr u32 kRight = 0x2000, kLeft = 0x8000, kFace = 0x10, kUpL1 = 0x1004;

class ModeSelect : public test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    mode_choice = -1;
    press_start(5);
  }
  // A fresh game for the next case of a table.
  void again() {
    entered_ = 0;
    FlowFixture::again();
  }
  // Runs into mode select, then plays `pads` (player 1's half; a step per frame, from the first
  // frame the screen reads them) and `after` frames more; stops in mode select unless
  // `run_on`.
  void play(std::vector<u32> pads, u32 after, bool run_on = false) {
    script = [&, pads, after, run_on] {
      if (gstate.get() != kStateModeSelect) {
        if (entered_ && !run_on) stop = true;
        return;
      }
      if (!entered_) entered_ = fake_host.frames;
      const u32 at = fake_host.frames - entered_;
      if (at >= kReadsFrom && at - kReadsFrom < pads.size()) PadData.set(pads[at - kReadsFrom]);
      if (at >= kReadsFrom + pads.size() + after && !run_on) stop = true;
    };
    run(6000);
  }
  static std::vector<u32> repeat(u32 bits, u32 n) { return std::vector<u32>(n, bits); }
  static std::vector<i16> item_palettes() {
    std::vector<i16> out(kModeItems, -1);
    for (u32 o = objlst2.get(); o; o = obj(o).olink) {
      const i16 id = obj(o).oid;
      if (id >= static_cast<i16>(kFirstItemId) && id < static_cast<i16>(kFirstItemId + kModeItems))
        out[static_cast<u32>(id - kFirstItemId)] = obj(o).opal;
    }
    return out;
  }
  static constexpr u32 kReadsFrom = 34;
  u32 entered_ = 0;
};

TEST_F(ModeSelect, TheCursorFollowsLeftAndRightAndStopsAtTheEnds) {
  struct Case {
    const char* name;
    std::vector<u32> pads;
    i16 item;
  };
  // A press repeats every 9 ticks while held; one tick apart a direction reads once.
  auto taps = [](u32 bits, u32 n) {
    std::vector<u32> v;
    for (u32 i = 0; i < n; ++i) {
      v.push_back(bits);
      for (u32 k = 0; k < 10; ++k) v.push_back(0);
    }
    return v;
  };
  const Case cases[] = {
      {"nothing", {}, 0},
      {"right once", taps(kRight, 1), 1},
      {"right three times", taps(kRight, 3), 3},
      {"right past the last", taps(kRight, 6), 3},
      {"left on the first", taps(kLeft, 2), 0},
      {"held right repeats every 9 ticks", repeat(kRight, 10), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    play(c.pads, 5);
    ASSERT_TRUE(stop);
    EXPECT_EQ(f_qenmode.get(), c.item);
    ASSERT_NE(f_remobj.get(), 0u);
    EXPECT_EQ(obj_x(obj(f_remobj.get())), 78 * c.item + 6);
    EXPECT_EQ(obj_y(obj(f_remobj.get())), 78);
    std::vector<i16> want(kModeItems, kItemNormal);
    want[static_cast<u32>(c.item)] = kItemChosen;
    EXPECT_EQ(item_palettes(), want);
  }
}

TEST_F(ModeSelect, AFaceButtonChoosesTheModeAHundredTicksLater) {
  for (i16 item = 0; item < 4; ++item) {
    SCOPED_TRACE(item);
    again();
    std::vector<u32> pads;
    for (i16 i = 0; i < item; ++i) {
      pads.push_back(kRight);
      for (u32 k = 0; k < 10; ++k) pads.push_back(0);
    }
    pads.push_back(kFace);
    play(pads, 98);
    EXPECT_EQ(f_selected.get(), 0) << "chosen too early";
    again();
    play(pads, 102);
    // A game mode goes straight on into fighter select, which starts its own count of picks
    // in the same flag.
    if (item == 3)
      EXPECT_EQ(f_selected.get(), 1);
    else
      EXPECT_EQ(gstate.get(), kStateFighterSelect);
    EXPECT_EQ(mode_of_play.get(), item == 3 ? 0 : item);
  }
}

TEST_F(ModeSelect, TheOneButtonCodeCountsTwentyPollsOnItemOneAndKeepsItsCount) {
  struct Case {
    const char* name;
    bool to_item_1;
    std::vector<u32> hold;
    i16 want;
  };
  std::vector<u32> split = repeat(kUpL1, 9 * 10);
  split.resize(split.size() + 30, 0);
  for (u32 i = 0; i < 9 * 10 + 2; ++i) split.push_back(kUpL1);
  const Case cases[] = {
      {"held 20 polls", true, repeat(kUpL1, 9 * 20), 1},
      {"held 19 polls", true, repeat(kUpL1, 9 * 19 - 4), 0},
      {"10 polls, released, 10 more", true, split, 1},
      {"on item 0", false, repeat(kUpL1, 9 * 20), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    f_1buttfat.set(0);
    std::vector<u32> pads;
    if (c.to_item_1) pads = {kRight, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    pads.insert(pads.end(), c.hold.begin(), c.hold.end());
    play(pads, 3);
    EXPECT_EQ(f_1buttfat.get(), c.want);
  }
}

TEST_F(ModeSelect, IdleForEighteenHundredTicksReturnsToAttractModeAndAnyBitRestartsTheCount) {
  // A press of a bit nothing acts on (R2) just before the time-out restarts the count.
  std::vector<u32> pads(1700, 0);
  pads.push_back(0x2);
  play(pads, 1790 - 34);
  EXPECT_EQ(gstate.get(), kStateModeSelect);
  TearDown();
  SetUp();
  play({}, 1800);
  EXPECT_EQ(phases.back(), kStateAttractLoad);
  EXPECT_EQ(p1_state.get(), 0);
}

TEST_F(ModeSelect, ThePadOfAPlayerNotPlayingIsIgnored) {
  play({kFace << 16, kRight << 16, 0, kRight << 16}, 110);
  EXPECT_EQ(f_selected.get(), 0);
  EXPECT_EQ(f_qenmode.get(), 0);
}

TEST_F(ModeSelect, EveryTextOfTheScreensHasGlyphsInItsFont) {
  namespace mc = content::modes;
  auto all_drawn = [](const GameArray<u32, 65>* f7, const GameArray<u32, 59>* f15,
                      std::string_view s) {
    for (char ch : s) {
      if (ch == ' ') continue;
      const u32 code = static_cast<u8>(ch) - kTextFirstCode;
      const u32 glyph = f7 ? f7->get(code) : f15->get(code);
      if (!glyph) return false;
    }
    return true;
  };
  for (const auto& lines : mc::kItemLines)
    for (std::string_view s : lines) EXPECT_TRUE(all_drawn(&zr7font, nullptr, s)) << s;
  for (std::string_view s : mc::kPlayerNames) EXPECT_TRUE(all_drawn(&zr7font, nullptr, s)) << s;
  for (const auto& lines : mc::kStateLines)
    for (std::string_view s : lines) EXPECT_TRUE(all_drawn(nullptr, &zr15font, s)) << s;
  for (std::string_view s : {mc::kGameTitle, mc::kHiddenTitle, mc::kSoundTitle, mc::kExit})
    EXPECT_TRUE(all_drawn(nullptr, &zr15font, s)) << s;
  EXPECT_TRUE(all_drawn(&zr7font, nullptr, mc::kExit));
  for (const mc::OptionRow& row : mc::kGameRows) {
    EXPECT_TRUE(all_drawn(&zr7font, nullptr, row.label)) << row.label;
    for (u32 v = 0; v < row.count; ++v)
      EXPECT_TRUE(all_drawn(&zr7font, nullptr, row.values[v])) << row.values[v];
  }
  // The hidden and sound pages print their rows in the 7-point font.
  for (const mc::OptionRow& row : mc::kHiddenRows) {
    EXPECT_TRUE(all_drawn(&zr7font, nullptr, row.label)) << row.label;
    for (u32 v = 0; v < row.count; ++v)
      EXPECT_TRUE(all_drawn(&zr7font, nullptr, row.values[v])) << row.values[v];
  }
  for (std::string_view s : mc::kVolumeLabels) EXPECT_TRUE(all_drawn(&zr7font, nullptr, s)) << s;
}

// A lost one-player game: the continue screen counts 9 to 0, a digit every 96 ticks, or about
// 10 while an attack button is held, then the loser leaves.
class Continue : public test::FlowFixture {
 protected:
  // Ticks from the doors' close to the screen's end, with the pad bits `hurry_bits` held.
  u32 countdown(u32 hurry_bits) {
    press_start(5);
    u32 first = 0, last = 0;
    script = [&, hurry_bits] {
      if (fighting() && winner_status.get() == 0) p1_bar.set(0);
      if (gstate.get() == kStateBuyin && f_auto_erase.get() && !first) first = fake_host.frames;
      if (first && !last) {
        PadData.set(hurry_bits);
        if (gstate.get() != kStateBuyin) last = fake_host.frames;
      }
      if (last) stop = true;
    };
    run(12000);
    EXPECT_TRUE(stop) << "phases seen: " << phases.size();
    return last - first;
  }
};

TEST_F(Continue, TheDigitsCountDownAndALoserWhoDoesNotPressStartLeaves) {
  const u32 ticks = countdown(0);
  // 64 + 64 ticks of shake and music, then ten digits of 48 polls of 2 ticks.
  EXPECT_NEAR(static_cast<double>(ticks), 128 + 960, 8);
  EXPECT_EQ(p1_state.get(), 0);
  EXPECT_EQ(p1_wiar.get(), 0);
}

TEST_F(Continue, AnAttackButtonHeldHurriesEachDigit) {
  const u32 ticks = countdown(test::kPadHighPunch1);
  // The poll that sees the button, then five: 12 ticks a digit.
  EXPECT_NEAR(static_cast<double>(ticks), 128 + 120, 4);
}

}  // namespace

}  // namespace vz

namespace vz {

namespace {

// Start held for 30 frames in each state that takes it: one start-button process acts, so the
// game reaches mode select once, and the player who pressed plays.
class StartHeld : public test::FlowFixture {
 protected:
  void again() {
    TearDown();
    fake_host.pads.clear();
    fake_host.frames = 0;
    phases.clear();
    stop = false;
    SetUp();
  }
};

TEST_F(StartHeld, ThirtyFramesOfStartActOnceInEveryStateThatTakesIt) {
  struct Case {
    const char* name;
    i16 state;      // the phase the hold begins in
    u32 pad;        // the held bit
    bool p1_loses;  // the computer wins player 1's rounds (the continue screen)
    i16 p1_after, p2_after;
    u32 mode_selects;  // entries into mode select, the first game's included
  };
  const Case cases[] = {
      {"attract mode, player 1", kStateAttract, test::kPadStart1, false, 1, 0, 1},
      {"mode select, player 2 joins", kStateModeSelect, test::kPadStart2, false, 1, 1, 1},
      {"a fight, player 2 joins", kStateFighting, test::kPadStart2, false, 1, 1, 2},
      {"the continue screen, player 2 joins", kStateBuyin, test::kPadStart2, true, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    if (c.state != kStateAttract) press_start(5);
    u32 from = 0, doors = 0;
    script = [&] {
      if (c.p1_loses && fighting() && winner_status.get() == 0) p1_bar.set(0);
      // The continue screen reads Start from its countdown on, 128 ticks after the doors shut.
      if (!doors && gstate.get() == kStateBuyin && f_auto_erase.get()) doors = fake_host.frames;
      const bool ready = gstate.get() == c.state &&
                         (c.state != kStateBuyin || (doors && fake_host.frames > doors + 140)) &&
                         (c.state != kStateFighting || f_start.get()) &&
                         (c.state != kStateAttract || fake_host.frames > kAttractLoaded);
      if (!from && ready) from = fake_host.frames;
      if (from && fake_host.frames < from + 30) PadData.set(PadData.get() | c.pad);
      if (from && fake_host.frames >= from + 60) stop = true;
    };
    run(12000);
    ASSERT_TRUE(stop);
    EXPECT_EQ(static_cast<u32>(std::count(phases.begin(), phases.end(), kStateModeSelect)),
              c.mode_selects);
    EXPECT_EQ(p1_state.get(), c.p1_after);
    EXPECT_EQ(p2_state.get(), c.p2_after);
  }
}

// A new player's start does not keep a ladder pointer that lies in the reward ladder.
TEST_F(StartHeld, AStartDropsALadderPointerIntoTheRewardLadder) {
  for (u32 at : {bad_ladder_start(), bad_ladder_end(), bad_ladder_end() + 2}) {
    again();
    press_start(5);
    u32 from = 0;
    script = [&] {
      if (!from && fighting()) {
        from = fake_host.frames;
        map_start.set(at);
        map_position.set(3);
      }
      if (from && fake_host.frames == from + 1) PadData.set(PadData.get() | test::kPadStart2);
      if (from && fake_host.frames >= from + 3) stop = true;
    };
    run(6000);
    ASSERT_TRUE(stop);
    const bool bad = at <= bad_ladder_end();
    EXPECT_EQ(map_start.get(), bad ? 0u : at);
    EXPECT_EQ(map_position.get(), bad ? 0 : 3);
  }
}

}  // namespace

}  // namespace vz
