#include <gtest/gtest.h>

#include <string>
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

// The stand-in attract show's own test: its card, its blinking line, its listed demo pairs.
// It goes with the stand-in.

using test::FlowFixture;
using test::running;

// What attract mode shows in one frame.
struct Seen {
  bool title = false;        // the game's name
  bool press_start = false;  // the blinking line
  u32 fighters = 0;          // fighter processes
  bool arena = false;        // a background plane has objects
  bool lair = false;         // the lair arena's planes and display lists are in use
  i16 brightness = 0;
};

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

class StandInAttract : public FlowFixture {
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
TEST_F(StandInAttract, TheLoopShowsTheTitleCardThenADemoFightAndStartsAgain) {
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

}  // namespace
}  // namespace vz
