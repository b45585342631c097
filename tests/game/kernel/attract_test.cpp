#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/objects.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/flow_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

using test::FlowFixture;
using test::kPadHighPunch1;
using test::kPadStart1;
using test::kPadStart2;
using test::running;

// The whole game from its start, seen through the kernel's state words only: whatever attract
// mode shows between its demo fights is not these tests' business.

u32 processes() {
  u32 n = 0;
  for (u32 p = active.get(); p; p = proc(p).plink) ++n;
  return n;
}

// Attract mode's own states, and the versus screen that announces its demo fights.
bool in_attract() {
  const i16 s = gstate.get();
  return s == kStateAttract || s == kStateAttractLoad ||
         (s == kStateVersus && running(kAttractProcId));
}

// A demo fight as seen from outside: its frames, its slots and the fighters' characters.
struct DemoFight {
  u32 from = 0, to = 0;
  i16 p1 = -1, p2 = -1;
  i16 ochar1 = -1, ochar2 = -1;
  i16 arena = -1;
  u32 procs = 0;  // processes in the first frame after it
};

class Attract : public FlowFixture {
 protected:
  // Notes every demo fight of attract mode; `after` (when set) runs after the notes.
  void watch() {
    script = [this] {
      const u32 f = fake_host.frames;
      const u32 fighters = running(1) + running(2);
      if (!in_attract()) left_attract = true;
      if (in_attract() && fighters == 2) {
        if (!fighting_) {
          DemoFight fight;
          fight.from = f;
          fight.p1 = p1_char.get();
          fight.p2 = p2_char.get();
          fight.arena = curback.get();
          fights.push_back(fight);
        }
        DemoFight& now = fights.back();
        now.to = f;
        if (f == now.from + 10) {
          now.ochar1 = static_cast<i16>(obj(p1_obj.get()).ochar);
          now.ochar2 = static_cast<i16>(obj(p2_obj.get()).ochar);
        }
        fighting_ = true;
      } else {
        if (fighting_) fights.back().procs = processes();
        fighting_ = false;
      }
      if (after) after();
    };
  }

  std::vector<DemoFight> fights;
  bool left_attract = false;
  std::function<void()> after;

 private:
  bool fighting_ = false;
};

// A Start press (either side's) or, in attract mode, an attack button opens mode select at
// once, between demo fights or during one.
TEST_F(Attract, AStartPressOrAnAttackButtonLeavesTheLoopForAGameAtAnyPoint) {
  std::size_t sampled = 0;
  struct Case {
    const char* what;
    u32 pad;
    u32 fight;  // the press comes `wait` frames into demo fight `fight` (0: before the first)
    u32 wait;
  };
  const Case cases[] = {
      {"Start before the first demo fight", kPadStart1, 0, 100},
      {"Start late before the first demo fight", kPadStart1, 0, 300},
      {"Start in the demo fight", kPadStart1, 1, 300},
      {"player 2's Start in the demo fight", kPadStart2, 1, 300},
      {"a punch in the demo fight", kPadHighPunch1, 1, 300},
      {"Start in the second demo fight", kPadStart1, 2, 400},
  };
  for (const Case& c : cases) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    fake_host.calls.clear();
    fake_host.pads.clear();
    fake_host.frames = 0;
    phases.clear();
    texts.clear();
    fights.clear();
    stop = false;
    u32 attract_from = 0, at = 0, fighters_before = 0, opened = 0;
    watch();
    after = [&] {
      const u32 f = fake_host.frames;
      if (!attract_from && gstate.get() == kStateAttract) attract_from = f;
      const bool due = c.fight == 0 ? attract_from && f == attract_from + c.wait
                                    : fights.size() == c.fight && f == fights.back().from + c.wait;
      if (!at && due) {
        at = f + 1;
        fighters_before = running(1) + running(2);
        if (fake_host.pads.size() <= at) fake_host.pads.resize(at + 1, 0);
        fake_host.pads[at] |= c.pad;
      }
      if (at && gstate.get() == kStateModeSelect && !opened) {
        opened = f;
        stop = true;
      }
    };
    run(8000);
    ASSERT_NE(at, 0u);
    ASSERT_TRUE(stop);
    EXPECT_EQ(fighters_before, c.fight ? 2u : 0u);
    EXPECT_LE(opened - at, 4u);
    EXPECT_EQ(phases.back(), kStateModeSelect);
    EXPECT_EQ(phases[phases.size() - 2], kStateAttract);
    EXPECT_EQ(running(kAttractProcId), 0u);  // the loop is gone
  }
}

// A lost game ends in game over and comes back to attract mode, which goes on to a demo fight.
TEST_F(Attract, GameOverReturnsToAttractModeAndItsDemoFights) {
  watch();
  u32 fought = 0, game_over = 0, back = 0;
  after = [&] {
    if (fighting() && ++fought % 20 == 10) p1_bar.set(0);
    if (gstate.get() == kStateGameOver) {
      game_over = fake_host.frames;
      fights.clear();
      left_attract = false;
    }
    if (game_over && !back && in_attract()) back = fake_host.frames;
    if (game_over && !fights.empty() && fights.back().ochar1 != -1) stop = true;
  };
  press_start(5);
  run(20000);
  ASSERT_TRUE(stop);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "GAME OVER"), texts.end());
  EXPECT_EQ(back, game_over + 1);  // straight from game over
  ASSERT_EQ(fights.size(), 1u);
  EXPECT_FALSE(left_attract);
  EXPECT_NE(fights[0].p1, -1);
  EXPECT_EQ(fights[0].ochar1, fights[0].p1);  // the demo round fights with the slots set
  EXPECT_EQ(fights[0].ochar2, fights[0].p2);
  EXPECT_EQ(p1_state.get(), 0);
  EXPECT_EQ(mode_of_play.get(), kModeNormal);
}

// Left alone for 50,000 frames attract mode goes round and round: demo fight after demo fight
// with the fighters its slots name, the process and object pools do not fill up, and the draws
// vary.
TEST_F(Attract, ALongRunKeepsGoingRoundWithoutLeaks) {
  watch();
  constexpr u32 kFrames = 50000;
  run(kFrames);
  EXPECT_EQ(fake_host.frames, kFrames);
  EXPECT_FALSE(left_attract);
  ASSERT_GE(fights.size(), 10u);
  std::vector<std::pair<i16, i16>> pairs;
  std::vector<i16> arenas;
  for (u32 i = 0; i + 1 < fights.size(); ++i) {
    SCOPED_TRACE("fight " + std::to_string(i));
    EXPECT_EQ(fights[i].ochar1, fights[i].p1);
    EXPECT_EQ(fights[i].ochar2, fights[i].p2);
    EXPECT_GT(fights[i].to - fights[i].from, 100u);
    pairs.push_back({fights[i].p1, fights[i].p2});
    arenas.push_back(fights[i].arena);
  }
  std::sort(pairs.begin(), pairs.end());
  std::sort(arenas.begin(), arenas.end());
  EXPECT_GT(std::unique(pairs.begin(), pairs.end()) - pairs.begin(), 3);
  EXPECT_GT(std::unique(arenas.begin(), arenas.end()) - arenas.begin(), 3);
  // The same processes when each demo fight is over: nothing is left behind from one to the next.
  for (u32 i = 0; i + 1 < fights.size(); ++i) EXPECT_EQ(fights[i].procs, fights.front().procs) << i;
}

}  // namespace
}  // namespace vz
