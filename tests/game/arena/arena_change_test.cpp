// The arena change (an uppercut through the ceiling into the next arena) across the generated
// arena pairs, with its transition display lists; the host's skip override it holds; the pit
// cameras.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/arena/arena_change.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/arena/scenery.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/shake.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/flow_fixture.h"
#include "tests/game/fixtures/quiet_fx.h"
#include "tests/game/fixtures/scenery_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

namespace sc = content::scenery;
using test::DuelTest;

// Drives arena changes and pit cameras through the game's own globals and register variables, then
// steps the game tick by tick and checks what each tick left behind. A test first builds the old
// arena, then loads the registers and starts the change; the order matters because building resets
// the duel and overwrites any setting made before it. Progress is read from shared cells: a filled
// objlst_t shows that the worlds have swapped, scrolly gives the camera speed, and curback takes
// the new number at the end. The pit tests start a camera process directly and time its fall and
// stop.
struct Pair {
  i16 from, to;
  u32 yoff;
  const GameArray<u32, kTransitionWords>* set;
  sc::Set art;
};
// The set and the art belong to the arenas named beside them, so a row has to be changed as a
// whole.
const Pair kPairs[] = {
    {12, 13, 0x125, &dlists_hell_to_cave, sc::Set::hell},
    {6, 4, 0x125, &dlists_soul_to_tower, sc::Set::soul},
    {15, 3, 0x125, &dlists_bank_to_roof, sc::Set::bank},
    {0, 1, 0xFD, &dlists_subway_to_street, sc::Set::subway},
};

class ArenaChange : public DuelTest {
 protected:
  // Arena `from` built and running, the victim (player 2) at `x`, rising fast.
  void build(const Pair& pr, i32 x = 300) {
    reset_duel();
    declare_kind<BlastData>(kBlastProcId);
    declare_kind<InStepData>(kSceneryProcId);
    arena_change_kinds();
    test::quiet_round_effects();
    // Emptied for every build, because the pair test takes the first entry that appears afterwards
    // as the effect of the breaking ceiling.
    test::effects_started().clear();
    fx_table.set(2, test::a_test_quiet_fx);
    test::install_scenery_art(pr.art);
    curback.set(pr.from);
    rA13 = active.addr();
    rA11 = static_cast<u32>(pr.from);
    do_a11_background();
    skew_height.set(112);
    // The game process, which the change spares.
    rA13 = active.addr();
    rA1 = kGameProcId;
    rA7 = a_wait_forever;
    getprc();
    set_obj_x(od(1), x);
    set_obj_y(od(1), 200);
    // Speeds are 16.16 fixed point and negative is upward, so this is 18 pixels a tick towards the
    // ceiling.
    od(1).oyvel = -18 << 16;
    Ignore_skip_cnt.set(0);
  }
  // Hands blast_init its inputs in registers: the victim's process and object, the vertical
  // offset, the next arena's record, the transition set and the next arena's number. rA2 carries a
  // marker value to prove that the call preserves that register.
  void start_blast(const Pair& pr) {
    rA13 = p(1);
    rA8 = o(1);
    rA4 = pr.yoff;
    rA5 = table_o_mods.get(static_cast<u32>(pr.to));
    rA6 = pr.set->addr();
    rA7 = static_cast<u32>(pr.to);
    rA2 = 0x2222;
    blast_init();
    EXPECT_EQ(rA2, 0x2222u);
  }
  // The saved cell of a live one, from the world save table.
  static u32 saved_of(u32 live) {
    // The table is a run of two-word entries, live address then saved address, ended by a zero
    // word. A cell without an entry answers 0, which the pair test uses to skip lists.
    for (u32 a = world_save_table.addr(); rd32(a); a += 8)
      if (rd32(a) == live) return rd32(a + 4);
    return 0;
  }
  static u32 pieces_in(u32 head) {
    u32 n = 0;
    // The comparison adds 1 for each object that is neither fighter, so the count is of scenery
    // alone.
    for (u32 o = rd32(head); o; o = obj(o).olink) n += o != DuelTest::o(0) && o != DuelTest::o(1);
    return n;
  }
};

TEST_F(ArenaChange, TheCeilingRowSpansTheScreenWhereverTheVictimIs) {
  for (i32 x : {20, 60, 300, 700}) {
    build(kPairs[0], x);
    worldtlx.set(0);
    start_blast(kPairs[0]);
    dispatch_checked();
    const i32 cam = 0;
    // The bounds start inverted, so an empty row leaves lo at 1 << 20 and fails the check on the
    // left edge below.
    i32 lo = 1 << 20, hi = -(1 << 20);
    for (u32 o = objlst.get(); o; o = obj(o).olink) {
      if (o == DuelTest::o(0) || o == DuelTest::o(1)) continue;
      EXPECT_EQ(obj_y(obj(o)), ceiling_y.get() - 80);
      EXPECT_EQ(whole(obj(o).ozval), 0);
      lo = std::min(lo, obj_x(obj(o)) - cam);
      hi = std::max(hi, obj_x(obj(o)) - cam);
    }
    EXPECT_LE(lo, -16) << x;
    EXPECT_GE(hi, 399) << x;
    EXPECT_EQ(Ignore_skip_cnt.get(), 1u);
    EXPECT_EQ(scrolly.get(), kBlastFastScroll);
  }
}

TEST_F(ArenaChange, EachPairBuildsTheNextArenaOverTheOldAndEndsThere) {
  for (const Pair& pr : kPairs) {
    const std::string at = std::to_string(pr.from) + " to " + std::to_string(pr.to);
    build(pr);
    // Read before the change starts, since the swap points dlists at the transition set and the
    // old list could not be found from there.
    const u32 old_set = dlists.get();
    start_blast(pr);
    EXPECT_EQ(count_id(kBlastProcId), 1u) << at;
    EXPECT_EQ(count_id(7), 0u) << at << ": the old arena's processes are killed";
    u32 swap_tick = 0, holes_tick = 0, fx_tick = 0, settle_tick = 0, ended_tick = 0;
    const u32 rec = table_o_mods.get(static_cast<u32>(pr.to));
    for (u32 t = 1; t < 400 && !ended_tick; ++t) {
      // Taken before the tick, because the slowdown is judged by where both cameras stood when the
      // tick began.
      const i32 top_before = whole(worldtly.get()), saved_before = whole(worldtly_t.get());
      const i32 scrolly_before = scrolly.get();
      dispatch_checked();
      if (!swap_tick && objlst_t.get()) {
        swap_tick = t;
        // The fighters alone in objlst, player 2 first; the old world in the saved cells.
        EXPECT_EQ(objlst.get(), DuelTest::o(1)) << at;
        EXPECT_EQ(obj(DuelTest::o(1)).olink, DuelTest::o(0)) << at;
        EXPECT_EQ(obj(DuelTest::o(0)).olink, 0u) << at;
        EXPECT_GE(pieces_in(objlst_t.addr()), 7u)
            << at << ": the ceiling row went with the old world";
        // The transition set: the old set against the saved cameras, then the new one.
        const u32 s = pr.set->addr();
        EXPECT_EQ(dlists.get(), s) << at;
        EXPECT_EQ(rd32(s), kDlistMarker);
        EXPECT_EQ(rd32(s + 4), 3u);
        // p walks the transition set while q walks the old one, and p advances only for a pair
        // that was carried over. With two such pairs the closing markers start at s + 24 and the
        // new arena's list at s + 40.
        u32 p = s + 8, old_pairs = 0;
        for (u32 q = old_set; rd32(q); q += 8) {
          const u32 list = saved_of(rd32(q)), cam = saved_of(rd32(q + 4));
          if (rd32(q) == kDlistMarker || !list || !cam) continue;  // markers, baklst9, objlst2
          EXPECT_EQ(rd32(p), list) << at;
          EXPECT_EQ(rd32(p + 4), cam) << at;
          ++old_pairs;
          p += 8;
        }
        EXPECT_GT(old_pairs, 0u);
        EXPECT_EQ(rd32(p), kDlistMarker) << at;
        EXPECT_EQ(rd32(p + 4), 4u) << at;
        EXPECT_EQ(rd32(p + 8), kDlistMarker) << at;
        EXPECT_EQ(rd32(p + 12), 2u) << at;
        p += 16;
        // The word at offset 20 of the arena record is the address of its display list. The ending
        // zero is compared before the loop leaves, so a transition set that runs on too long fails
        // as well.
        for (u32 q = rd32(rec + 20);; q += 8, p += 8) {
          EXPECT_EQ(rd32(p), rd32(q)) << at;
          if (!rd32(q)) break;
          EXPECT_EQ(rd32(p + 4), rd32(q + 4)) << at;
        }
        EXPECT_EQ(f_only_t.get(), 0) << at;
        EXPECT_EQ(left_edge.get(), -1280) << at;
        EXPECT_NE(std::find(fake_host.calls.begin(), fake_host.calls.end(), "DownloadFloor2"),
                  fake_host.calls.end())
            << at;
      }
      // The row's pieces start at depth 0, as the ceiling test checks, so exactly two objects at
      // depth 1 in the old world mark the tick when the ceiling breaks.
      if (swap_tick && !holes_tick && list_length(objlst_t.addr()) > 0) {
        u32 holes = 0;
        for (u32 o = objlst_t.get(); o; o = obj(o).olink) holes += whole(obj(o).ozval) == 1;
        if (holes == 2) {
          holes_tick = t;
          EXPECT_LE(obj_y(od(1)), kBlastTopLimit) << at;
        }
      }
      if (!fx_tick && !test::effects_started().empty()) fx_tick = t;
      if (scrolly_before == kBlastFastScroll && scrolly.get() == kBlastSlowScroll) {
        settle_tick = t;
        // Overshot the line by less than a 10-pixel step, and both cameras moved the same.
        const i32 line = ceiling_y.get() + 63;
        // With ceiling_y at 100 the line is 163, and the camera must have begun this tick between
        // 154 and 163.
        EXPECT_LE(top_before, line) << at;
        EXPECT_GT(top_before, line - 10) << at;
        EXPECT_EQ(whole(worldtly.get()) - top_before, whole(worldtly_t.get()) - saved_before) << at;
      }
      if (curback.get() == pr.to && !ended_tick) {
        ended_tick = t;
        EXPECT_EQ(whole(worldtly.get()), ceiling_y.get()) << at;
        EXPECT_EQ(scrolly.get(), 0) << at;
        EXPECT_EQ(Ignore_skip_cnt.get(), 0u) << at;
        EXPECT_EQ(left_edge.get(), static_cast<i16>(rd16(rec + 8))) << at;
        EXPECT_EQ(right_edge.get(), static_cast<i16>(rd16(rec + 10))) << at;
        EXPECT_EQ(dlists.get(), rd32(rec + 20)) << at;
        EXPECT_EQ(objlst_t.get(), 0u) << at << ": the old world's objects are freed";
        EXPECT_EQ(baklst1_t.get(), 0u) << at;
        for (u16 id : {u16(9), u16(6), u16(7), u16(0xA)})
          EXPECT_EQ(count_id(id), 1u) << at << " id " << id;
        // This process has been counted by now; it is removed so that it takes no part in the
        // ticks run after the change.
        rA0 = 0xA;
        rA13 = active.addr();
        dallprc();
      }
      if (!ended_tick) display();
    }
    ASSERT_NE(swap_tick, 0u) << at;
    ASSERT_NE(holes_tick, 0u) << at;
    EXPECT_EQ(fx_tick, holes_tick) << at << ": effect 2 when the ceiling breaks";
    EXPECT_NE(settle_tick, 0u) << at;
    ASSERT_NE(ended_tick, 0u) << at;
    EXPECT_LT(swap_tick, holes_tick);
    EXPECT_LT(holes_tick, ended_tick);
    // 64 ticks later the music starts and the process ends.
    for (u32 t = 0; t < 66; ++t) dispatch_checked();
    EXPECT_EQ(count_id(kBlastProcId), 0u) << at;
  }
}

// Objects taken from the pool that no list, saved list or scenery cell holds.
u32 unheld_objects() {
  // The result is useful as a difference: the test takes it before and after a change, and a rise
  // means that objects were dropped without going back to the free list. With a pool of 200, 150
  // free and 45 held leave 5.
  u32 free = 0, held = 0;
  for (u32 o = ofree.get(); o; o = obj(o).olink) ++free;
  std::vector<u32> heads = {objlst.addr(),    objlst2.addr(),   subway_dark.addr(),
                            baklst1_t.addr(), baklst2_t.addr(), baklst3_t.addr(),
                            baklst4_t.addr(), baklst5_t.addr(), baklst6_t.addr(),
                            baklst7_t.addr(), baklst8_t.addr(), objlst_t.addr()};
  for (u32 n = 1; n <= 9; ++n) heads.push_back(baklst_addr(n));
  if (!baklst1.get()) heads.push_back(subway_plane1.addr());  // hidden by the subway's flicker
  for (u32 h : heads)
    for (u32 o = rd32(h); o; o = obj(o).olink) ++held;
  return kObjCount - free - held;
}

TEST_F(ArenaChange, AChangeFreesEveryObjectOfTheOldArena) {
  for (const Pair& pr : kPairs) {
    const std::string at = std::to_string(pr.from) + " to " + std::to_string(pr.to);
    build(pr);
    // Scenery in the list of its own, as the graveyard's stones.
    for (i32 x : {40, 200}) {
      // These two objects sit in baklst9, which has no saved head among those counted above, so
      // the change must release them from the live list.
      const u32 o = obj_take();
      obj(o).oid = static_cast<i16>(kSceneryObjId);
      set_obj_x(obj(o), x);
      obj_insert(baklst9.addr(), o);
    }
    // The subway changes while its dark train shows and its plane 1 is hidden.
    if (pr.from == 0) {
      // The flicker comes and goes, so the test steps until plane 4 shows the dark train; the two
      // asserts stop it if that state is not reached in 400 ticks.
      for (u32 t = 0; t < 400 && baklst4.get() != subway_dark.get(); ++t) dispatch_checked();
      ASSERT_EQ(baklst4.get(), subway_dark.get()) << at;
      ASSERT_EQ(baklst1.get(), 0u) << at;
    }
    // Counted after the stones are placed and the flicker state is reached, so that neither shows
    // up as a difference.
    const u32 before = unheld_objects();
    start_blast(pr);
    for (u32 t = 0; t < 400 && curback.get() != pr.to; ++t) {
      try {
        dispatch_checked();
      } catch (const FatalStop&) {
        rA13 = active.addr();  // the player-message blinker is another area's
      }
      display();
    }
    ASSERT_EQ(curback.get(), pr.to) << at;
    EXPECT_EQ(objlst_t.get(), 0u) << at;
    EXPECT_EQ(baklst9.get(), 0u) << at << ": the new arena has no stones";
    EXPECT_EQ(unheld_objects(), before)
        << at << ": objects of the old arena left out of every list";
  }
}

TEST_F(ArenaChange, WithNoFloorTheWorldsSwapAtOnce) {
  build(kPairs[0]);
  // Zero stands for no floor here. It has to follow build, which sets the height to 112.
  skew_height.set(0);
  start_blast(kPairs[0]);
  dispatch_checked();
  EXPECT_EQ(dlists.get(), dlists_hell_to_cave.addr());
  EXPECT_NE(objlst_t.get(), 0u);
}

TEST_F(ArenaChange, KilledHalfwayItLeavesTheHostPacingNormally) {
  build(kPairs[0]);
  start_blast(kPairs[0]);
  frames(3);
  // Without this the check after the kill could pass on an override that had not been taken.
  ASSERT_EQ(Ignore_skip_cnt.get(), 1u);
  rA13 = active.addr();
  rA0 = kBlastProcId;
  dallprc();
  EXPECT_EQ(Ignore_skip_cnt.get(), 0u);
  // Ending by itself at the end of the change is not a kill: nothing else runs the hook.
  Ignore_skip_cnt.set(1);
  // The change's process is already gone, so a kill by another id must leave the count as it was
  // set.
  rA0 = 0x1234;
  dallprc();
  EXPECT_EQ(Ignore_skip_cnt.get(), 1u);
}

class ArenaChangeRounds : public test::FlowFixture {};

TEST_F(ArenaChangeRounds, RoundSetUpClearsASkipOverrideLeftByTheLastRound) {
  press_start(5);
  u32 rounds = 0;
  bool checked = false;
  script = [&] {
    // Cutting the bars to 80 below makes this false until the next set-up refills them, so the
    // block runs once a round. The first pass plants the override and the second checks that it is
    // gone.
    if (fighting() && p1_bar.get() == kBarFull) {
      if (rounds == 1) {
        EXPECT_EQ(Ignore_skip_cnt.get(), 0u);
        checked = true;
        stop = true;
      }
      ++rounds;
      Ignore_skip_cnt.set(1);  // as a change cut short without its kill would leave it
      p1_bar.set(80);
      p2_bar.set(80);
    }
  };
  run(8000);
  // Fails the test if the run ends before a second round was seen, when the check inside the
  // script would not have run.
  EXPECT_TRUE(checked);
}

class PitCameras : public DuelTest {
 protected:
  void build() {
    reset_duel();
    arena_change_kinds();
    test::install_scenery_art(sc::Set::pit);
    curback.set(10);
    rA13 = active.addr();
    rA11 = 10;
    do_a11_background();
    set_obj_x(od(1), 300);
    set_obj_y(od(1), 200);
  }
};

TEST_F(PitCameras, TheSawPitFallsAfter54TicksAndStopsWithTheSaws285Below) {
  build();
  rA13 = active.addr();
  rA1 = kScrollProcId;
  rA7 = a_pit_scroll_proc;
  rA11 = o(1);
  getprc();
  // getprc leaves the new process in rA0; it is kept here because later calls reuse the registers.
  const u32 cam = rA0;
  od(1).oyvel = 4 << 16;
  u32 first_fall = 0;
  for (u32 t = 1; t < 70; ++t) {
    frame();
    if (!first_fall && scrolly.get()) first_fall = t;
  }
  // One tick asleep, six of white flash, then 54 of waiting.
  EXPECT_EQ(first_fall, 1u + 6u + 54u + 1u);
  // The camera takes the victim's speed plus an eighth of it: 4 + 0.5 = 4.5 pixels a tick.
  EXPECT_EQ(scrolly.get(), (4 << 16) + (4 << 13));
  EXPECT_EQ(bak3mods.get(), 1u);
  EXPECT_EQ(bak4mods.get(), 1u);
  for (u32 n : {3u, 4u})
    for (u32 o = rd32(baklst_addr(n)); o; o = obj(o).olink) EXPECT_TRUE(obj(o).oflags2 & kNoScroll);
  // The saws: the camera stops exactly 285 above the last one.
  rA13 = p(1);
  rA8 = o(1);
  fd(1).pground = 900;
  call(a_build_pit_saw);
  // Building the saw is what gives the camera process its object to watch, so this is read after
  // the call.
  const u32 saw = pdata<PitWatch>(cam).watched;
  ASSERT_NE(saw, 0u);
  u32 stopped = 0;
  for (u32 t = 1; t < 400 && !stopped; ++t) {
    frame();
    // The stop is recognised by the address the process waits at, so the speed can be checked
    // separately below.
    if (test::waits_at(cam, a_pit_scroll_stopped)) stopped = t;
  }
  ASSERT_NE(stopped, 0u);
  EXPECT_EQ(whole(worldtly.get()), obj_y(obj(saw)) - 285);
  EXPECT_EQ(scrolly.get(), 0);
}

TEST_F(PitCameras, TheOlderPitFollowsTheVictimDownToItsStandingLine) {
  build();
  fd(1).pground = 600;
  rA13 = active.addr();
  rA1 = kScrollProcId;
  rA7 = a_vz1pit_scroll_proc;
  rA11 = o(1);
  rA9 = p(1);
  getprc();
  od(1).oyvel = 3 << 16;
  u32 first_fall = 0, stop_at = 0;
  for (u32 t = 1; t < 300 && !stop_at; ++t) {
    const i32 before = scrolly.get();
    frame();
    if (!first_fall && scrolly.get()) first_fall = t;
    // The speed is also zero before the fall, so only a change from moving to still counts as the
    // stop.
    if (before && !scrolly.get()) stop_at = t;
  }
  EXPECT_EQ(first_fall, 1u + 64u + 1u);
  ASSERT_NE(stop_at, 0u);
  EXPECT_GE(obj_y(od(1)), 600);
  // At 3 pixels a tick the victim is seen at most 2 past the line, and one more pass adds 3, so
  // 605 is the lowest place allowed.
  EXPECT_LT(obj_y(od(1)), 600 + 3 + 3) << "seen within a step, then one more display pass";
}

}  // namespace
}  // namespace vz
