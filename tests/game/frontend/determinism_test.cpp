// The front end's determinism run: a whole game from start-up through a decided match with its
// overlay, fed the same pads, with the scratch registers garbled on every resume. The walker
// starts the fight a round up and the script knocks the computer out 200 frames in, which decides
// the match: the loser staggers, collapses when the window closes, and the winner strikes his
// victory pose. A fresh machine gives
// the same game-memory hash frame by frame every time; a machine whose pools other routines
// used before (no memory reset between; the dead records' bytes differ, so the whole-memory hash
// does) plays the same game and shows the same overlay frame by frame. Each front-end screen
// adds its part of the game to the pads here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/frontend/fighter_select.h"
#include "game/frontend/powerbars.h"
#include "game/frontend/round_end.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/round_services.h"
#include "host/machine/hash.h"
#include "tests/game/fixtures/flow_fixture.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/game/frontend/endings_fixture.h"

namespace vz {

namespace {

constexpr u32 kFrames = 1800;
constexpr u32 kPadRight1 = 0x2000, kPadUp1 = 0x1000;
constexpr u32 kKnockOut = 200;  // frames into the fight

// What a frame shows and plays: the game's phase, the meters, the clock, and every object of
// the second list (the overlay and the texts) with its picture, place, cut and palette.
u64 what_is_shown() {
  std::vector<i32> v = {
      gstate.get(),        round_num.get(),    clk_tens.get(),          clk_ones.get(),
      p1_bar.get(),        p2_bar.get(),       p1_bar_now.get(),        p2_bar_now.get(),
      p1_turbo_now.get(),  p2_turbo_now.get(), p1_aggressbar_now.get(), p2_aggressbar_now.get(),
      winner_status.get(), p1_wiar.get(),      p1_matchw.get(),         p2_matchw.get()};
  for (u32 o = objlst2.get(); o; o = obj(o).olink) {
    const DispObj& d = obj(o);
    v.insert(v.end(), {static_cast<i32>(d.oshape), obj_x(d), obj_y(d), d.ofset, d.opal, d.oid,
                       static_cast<i32>(d.oflags2 & 0x20)});
  }
  return hash_bytes(v.data(), v.size() * sizeof(i32), 0);
}

// Whether player 1's object shows a frame of his victory pose (animation 13, three parts).
bool shows_victory_pose() {
  const u32 me = p1_obj.get();
  if (!me) return false;
  const u32 s8 = rA8, s9 = rA9;
  rA8 = me;
  rA9 = kAniVictory;
  get_char_ani();
  bool found = false;
  for (u32 at = rA9, ends = 0; at && ends < 3 && !found; at += 4) {
    const u32 w = rd32(at);
    ends += w == 0;
    found = w > kAniLastCommand && w == obj(me).oshape;
  }
  rA8 = s8, rA9 = s9;
  return found;
}

class FrontendDeterminism : public test::FlowFixture {
 protected:
  struct Run {
    std::vector<u64> memory, shown;
    size_t fight = 0;                                // the first frame of the fight
    size_t staggered = 0, collapsed = 0, posed = 0;  // frames of the round end's steps seen
  };
  // One game: Start, a random select on fighter select (Start and Up on the first box), then walk
  // up to the computer and strike on a beat.
  Run game() {
    pick_boxes = {};
    fake_host.pads.assign(kFrames + 24, 0);
    press_start(5);
    for (u32 f = 150; f < kFrames; f += 24) {
      for (u32 k = 0; k < 12; ++k) fake_host.pads[f + k] |= kPadRight1;
      for (u32 k = 12; k < 16; ++k) fake_host.pads[f + k] |= test::kPadHighPunch1;
    }
    fake_host.frames = 0;
    exit_to_dos.set(0);  // the last run ended the game
    Run r;
    bool drained = false, walked = false;
    script = [&] {
      if (gstate.get() == kStateFighterSelect) {
        PadData.set(PadData.get() | test::kPadStart1 | kPadUp1);
        for (u32 p = active.get(); p; p = proc(p).plink)
          walked = walked || code_name(proc(p).pwake).rfind("random_select", 0) == 0;
      }
      if (!r.fight && fighting()) {
        r.fight = r.shown.size();
        p1_matchw.set(1);
      }
      // A blow by the script knocks the computer out; the walker leaves the loser to stagger
      // until the window closes.
      if (r.fight && r.shown.size() == r.fight + kKnockOut) p2_bar.set(0);
      if (r.fight && winner_status.get()) PadData.set(0);
      if (r.fight && p2_proc.get()) {
        const u32 loser = p2_proc.get();
        if (!r.staggered && test::waits_at(loser, dizzy_wake)) r.staggered = r.shown.size();
        if (r.staggered && !r.collapsed && test::waits_at(loser, wait_forever_wake))
          r.collapsed = r.shown.size();
        if (r.collapsed && !r.posed && shows_victory_pose()) r.posed = r.shown.size();
      }
      r.memory.push_back(game_memory_hash());
      r.shown.push_back(what_is_shown());
      drained = drained || (fighting() && (p1_bar_now.get() < 138 || p2_bar_now.get() < 138));
    };
    run(kFrames);
    EXPECT_TRUE(drained) << "no bar moved: the round and its overlay were not reached";
    EXPECT_TRUE(walked) << "no random select on the way";
    EXPECT_NE(r.staggered, 0u) << "the decided loser never staggered";
    EXPECT_GT(r.collapsed, r.staggered) << "the loser did not collapse after the window";
    EXPECT_NE(r.posed, 0u) << "the winner struck no victory pose after the collapse";
    return r;
  }
};

TEST_F(FrontendDeterminism, SamePadsGiveTheSameGameFrameByFrame) {
  const Run first = game();
  ASSERT_GE(first.memory.size(), kFrames);
  TearDown();
  SetUp();
  const Run again = game();
  EXPECT_EQ(again.memory, first.memory) << "a fresh machine";
  // The pools used by other routines, then the game again without a memory reset.
  rA13 = active.addr();
  for (u32 at : {a_timer_proc.address(), a_powerbar1_proc.address(), a_powerbar2_proc.address()}) {
    rA1 = kOverlayProcId;
    rA7 = at;
    getprc();
  }
  for (int t = 0; t < 20; ++t) prcdsp();
  // Attract mode still shows the last game's scores; from the fight on the two games agree.
  const Run dirty = game();
  ASSERT_EQ(dirty.fight, first.fight);
  EXPECT_TRUE(std::equal(dirty.shown.begin() + std::ptrdiff_t(first.fight), dirty.shown.end(),
                         first.shown.begin() + std::ptrdiff_t(first.fight), first.shown.end()))
      << "after other routines used the pools";
}

// The treasure road: the screen opened as `/treasure` opens it, the ending chosen with a button,
// and the first pages of the winner's ending, hashed tick by tick on a fresh machine twice.
class TreasureDeterminism : public test::EndingTest {
 protected:
  std::vector<u64> road() {
    won_by(3);
    enter(a_select_yer_ending);
    until([] { return processes(kBlinkProcId) != 0; }, 50);
    std::vector<u64> hashes;
    const auto note = [&] {
      step();
      hashes.push_back(game_memory_hash());
    };
    hold(0, 0x10);
    for (u32 t = 0; t < 4; ++t) note();
    hold(0, 0);
    for (u32 t = 0; t < 1200; ++t) note();
    return hashes;
  }
};

TEST_F(TreasureDeterminism, TheTreasureRoadGivesTheSameGameTickByTick) {
  const std::vector<u64> first = road();
  EXPECT_EQ(processes(kBlinkProcId), 0u) << "the choice was made";
  EXPECT_NE(first.front(), first.back()) << "the game moved on";
  EXPECT_FALSE(shown().empty()) << "the ending's lines show";
  TearDown();
  SetUp();
  EXPECT_EQ(road(), first);
}

}  // namespace
}  // namespace vz
