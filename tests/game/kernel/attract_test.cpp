#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/background.h"
#include "game/kernel/arenas.h"
#include "source/machine/host.h"
#include "tests/game/kernel/flow_fixture.h"

namespace vz {
namespace {

using test::FlowFixture;
using test::kPadHighPunch1;
using test::kPadStart1;
using test::kPadStart2;

// What attract mode shows in one frame.
struct Seen {
  bool title = false;        // the game's name
  bool press_start = false;  // the blinking line
  u32 fighters = 0;          // fighter processes
  bool arena = false;        // a background plane has objects
  bool lair = false;         // the lair arena's planes and display lists are in use
  i16 brightness = 0;
};

u32 running(u16 id) {
  u32 n = 0;
  for (u32 p = active.get(); p; p = proc(p).plink) n += static_cast<u16>(proc(p).procid) == id;
  return n;
}

bool arena_drawn() {
  for (const GameVar<u32>* l : {&baklst1, &baklst2, &baklst3, &baklst4, &baklst5, &baklst6, &baklst7, &baklst8})
    if (l->get()) return true;
  // An arena of planes only (no objects in its lists) shows as its display-list set in use.
  return dlists.get() != 0 && dlists.get() != dlists_bogus.addr();
}

// The headless host loads no background art, so the card's arena shows as its record in use.
bool lair_set_up() {
  const u32 record = table_o_mods.get(kAmodeTitleArena);
  return rd32(bakmods_addr(1)) != 0 && dlists.get() == rd32(record + 20);
}

bool is_demo_pair(i16 p1, i16 p2) {
  for (u32 r = 0; r < kDemoPairs; ++r)
    if (amode_demo_pairs.get(2 * r) == p1 && amode_demo_pairs.get(2 * r + 1) == p2) return true;
  return false;
}

// A pass of the loop as seen from outside: when the title card went up and came down, and the
// demo fight's fighters with their pair and arena.
struct Pass {
  u32 title_from = 0, title_to = 0;
  u32 fight_from = 0, fight_to = 0;
  i16 p1 = -1, p2 = -1, arena = -1;
  bool title_dark = true, fight_lit = true, fight_arena = true;
  u32 press_start_frames = 0;
};

class Attract : public FlowFixture {
 protected:
  // Watches the loop every frame: passes (a title card, then a demo fight) and the states seen.
  void watch() {
    script = [this] {
      const u32 f = fake_host.frames;
      Seen s;
      for (const std::string& line : test::list2()) {
        s.title = s.title || line.rfind("VZ QUENARY@", 0) == 0;
        s.press_start = s.press_start || line.rfind("PRESS START@", 0) == 0;
      }
      s.fighters = running(1) + running(2);
      s.arena = arena_drawn();
      s.lair = lair_set_up();
      s.brightness = BGND_BRIGHTNESS.get();
      if (gstate.get() != kStateAttract && gstate.get() != kStateAttractLoad) left_attract = true;
      if (s.title && (passes.empty() || passes.back().fight_from)) passes.push_back(Pass{f, f});
      if (passes.empty()) return;
      Pass& p = passes.back();
      if (s.title) {
        p.title_to = f;
        p.title_dark = p.title_dark && s.brightness == kAmodeTitleDarken && s.lair;
        p.press_start_frames += s.press_start;
      }
      if (s.fighters == 2) {
        if (!p.fight_from) {
          p.fight_from = f;
          p.p1 = p1_char.get();
          p.p2 = p2_char.get();
          p.arena = curback.get();
        }
        p.fight_to = f;
        p.fight_lit = p.fight_lit && s.brightness == 0;
        p.fight_arena = p.fight_arena && s.arena;
      }
    };
  }

  std::vector<Pass> passes;
  bool left_attract = false;
};

// Each pass: the title card for its blinks, then a demo fight between a listed pair in an arena
// of the rotation with a background file, ended 768 ticks after its start; then the next pass.
TEST_F(Attract, TheLoopShowsTheTitleCardThenADemoFightAndStartsAgain) {
  watch();
  run(3 * (kAmodeTitleTicks + kAmodeDemoTicks + 200));
  ASSERT_GE(passes.size(), 3u);
  EXPECT_FALSE(left_attract);
  EXPECT_LE(passes[0].title_from, kAmodeLoadTicks + 2);  // straight after the start and its load
  for (u32 i = 0; i + 1 < passes.size(); ++i) {
    const Pass& p = passes[i];
    SCOPED_TRACE("pass " + std::to_string(i));
    EXPECT_NEAR(static_cast<int>(p.title_to - p.title_from), static_cast<int>(kAmodeTitleTicks), 2);
    EXPECT_TRUE(p.title_dark);
    // The line blinks: on 32 ticks of every 48.
    EXPECT_NEAR(static_cast<int>(p.press_start_frames), static_cast<int>(kAmodeTitleBlinks * kAmodeBlinkOn), 3);
    ASSERT_NE(p.fight_from, 0u);
    // The round's set-up pause: the fighters stand within a few frames of the card.
    EXPECT_LT(p.fight_from - p.title_to, 30u);
    EXPECT_TRUE(p.fight_lit);
    EXPECT_TRUE(p.fight_arena) << "arena " << p.arena;
    EXPECT_TRUE(is_demo_pair(p.p1, p.p2)) << p.p1 << " v " << p.p2;
    ASSERT_GE(p.arena, 0);
    EXPECT_LT(p.arena, 30);
    EXPECT_NE(bg_dat_table.get(static_cast<u32>(p.arena)), 0);
    // The fight is ended 6 + 768 ticks after the demo starts; the fade and the pause follow.
    const int end = static_cast<int>(p.title_to) + 1 + 6 + static_cast<int>(kAmodeDemoTicks);
    EXPECT_NEAR(static_cast<int>(p.fight_to), end, 2);
    EXPECT_NEAR(static_cast<int>(passes[i + 1].title_from), end + 48 + 32 + 6 + static_cast<int>(kAmodeLoadTicks), 3);
  }
}

// A Start press (either side's) or, in attract mode, an attack button opens mode select at
// once, from the title card or from the demo fight.
TEST_F(Attract, AStartPressOrAnAttackButtonLeavesTheLoopForAGameAtAnyPoint) {
  struct Case {
    const char* what;
    u32 at;
    u32 pad;
    bool in_demo;
  };
  constexpr u32 kInDemo = kAmodeTitleTicks + 300;
  const Case cases[] = {
      {"Start on the title card", 100, kPadStart1, false},
      {"Start while PRESS START is hidden", kAmodeLoadTicks + kAmodeBlinkOn + 8, kPadStart1, false},
      {"Start in the demo fight", kInDemo, kPadStart1, true},
      {"player 2's Start in the demo fight", kInDemo, kPadStart2, true},
      {"a punch in the demo fight", kInDemo, kPadHighPunch1, true},
      {"Start in the second pass's demo", 2 * kAmodeTitleTicks + kAmodeDemoTicks + 400, kPadStart1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    fake_host.calls.clear();
    fake_host.pads.clear();
    fake_host.frames = 0;
    phases.clear();
    texts.clear();
    stop = false;
    u32 fighters_before = 0, opened = 0;
    press_start(c.at, c.pad);
    script = [&] {
      if (fake_host.frames == c.at) fighters_before = running(1) + running(2);
      if (gstate.get() == kStateModeSelect && !opened) {
        opened = fake_host.frames;
        stop = true;
      }
    };
    run(c.at + 200);
    ASSERT_TRUE(stop);
    EXPECT_EQ(fighters_before, c.in_demo ? 2u : 0u);
    EXPECT_LE(opened - c.at, 4u);
    EXPECT_EQ(phases.back(), kStateModeSelect);
    EXPECT_EQ(phases[phases.size() - 2], kStateAttract);
    EXPECT_EQ(running(kAttractProcId), 0u);  // the loop is gone
  }
}

// A lost game ends in game over and comes back to the loop: the title card, then a demo fight.
TEST_F(Attract, GameOverReturnsToTheTitleCardAndTheDemoFights) {
  watch();
  auto seen = script;
  u32 fought = 0, game_over = 0;
  script = [&, seen] {
    if (fighting() && ++fought % 20 == 10) p1_bar.set(0);
    seen();
    if (gstate.get() == kStateGameOver) {
      game_over = fake_host.frames;
      passes.clear();
      left_attract = false;
    }
    if (game_over && !passes.empty() && passes.back().fight_from) stop = true;
  };
  press_start(5);
  run(20000);
  ASSERT_TRUE(stop);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "GAME OVER"), texts.end());
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_FALSE(left_attract);
  EXPECT_LT(passes[0].title_from - game_over, kAmodeLoadTicks + 10);
  EXPECT_TRUE(passes[0].title_dark);
  EXPECT_TRUE(is_demo_pair(passes[0].p1, passes[0].p2));
  EXPECT_EQ(p1_state.get(), 0);
  EXPECT_EQ(mode_of_play.get(), kModeNormal);
}

// Left alone for 20,000 frames the loop goes round and round: every pass shows its card and a
// fight, the process and object pools do not fill up, and the draws vary.
TEST_F(Attract, ALongRunKeepsGoingRoundWithoutLeaks) {
  watch();
  std::vector<u32> procs_at_title;
  auto seen = script;
  script = [&, seen] {
    const size_t before = passes.size();
    seen();
    if (passes.size() != before) {
      u32 n = 0;
      for (u32 p = active.get(); p; p = proc(p).plink) ++n;
      procs_at_title.push_back(n);
    }
  };
  constexpr u32 kFrames = 20000;
  run(kFrames);
  EXPECT_EQ(fake_host.frames, kFrames);
  EXPECT_FALSE(left_attract);
  const u32 pass_frames = kAmodeLoadTicks + kAmodeTitleTicks + 1 + 6 + kAmodeDemoTicks + 48 + 32 + 6;
  EXPECT_GE(passes.size(), kFrames / pass_frames);
  std::vector<std::pair<i16, i16>> pairs;
  std::vector<i16> arenas;
  for (u32 i = 0; i + 1 < passes.size(); ++i) {
    EXPECT_NE(passes[i].fight_from, 0u) << "pass " << i;
    EXPECT_TRUE(is_demo_pair(passes[i].p1, passes[i].p2)) << "pass " << i;
    pairs.push_back({passes[i].p1, passes[i].p2});
    arenas.push_back(passes[i].arena);
  }
  std::sort(pairs.begin(), pairs.end());
  std::sort(arenas.begin(), arenas.end());
  EXPECT_GT(std::unique(pairs.begin(), pairs.end()) - pairs.begin(), 3);
  EXPECT_GT(std::unique(arenas.begin(), arenas.end()) - arenas.begin(), 3);
  // The same processes at every title card: nothing is left behind from pass to pass.
  ASSERT_FALSE(procs_at_title.empty());
  EXPECT_EQ(std::count(procs_at_title.begin(), procs_at_title.end(), procs_at_title.front()),
            static_cast<long>(procs_at_title.size()));
}

}  // namespace
}  // namespace vz
