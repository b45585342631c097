// Arena scenery: what every arena's init routine makes (objects per list, processes) and how
// fast it moves; the birds, the subway's flicker, bands, bobbing pairs, walkers, the arena's
// figure, palette cycling, and the stage effects (the train, the pit's saws).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/arena/arena_change.h"
#include "game/arena/arenas.h"
#include "game/arena/scenery.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/kernel/anim.h"
#include "game/kernel/frames.h"
#include "game/kernel/lockup.h"
#include "game/kernel/options.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/scenery_bank.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

namespace sc = content::scenery;
using test::DuelTest;

// Each test runs an arena's init routine from outside any process, then steps the dispatcher and
// reads the game's own linked lists. The helpers follow olink for objects and plink for processes,
// and a zero link ends the walk. Nothing is mocked between the routine and the lists, so a
// misplaced or leaked object shows up as a wrong count.
class Scenery : public DuelTest {
 protected:
  // Builds nothing but runs arena `n`'s scenery routine, as its record names it.
  static void run_scenery(u32 n) {
    reset_duel();
    run_scenery_keep_chars(n);
  }
  // Leaves out the reset so that a test can choose the fighters' characters first; the caller must
  // then have called reset_duel itself.
  static void run_scenery_keep_chars(u32 n) {
    declare_kind<InStepData>(kSceneryProcId);
    test::install_scenery_art(sc::set_of_arena(int(n)));
    curback.set(static_cast<i16>(n));
    worldtly.set(0);
    // Index 0 stands for the main camera and 1 to 8 for the planes' own positions. All start at x
    // 256 in 16.16 fixed point, which is where the 256 in the walkers' expected positions comes
    // from.
    for (u32 k = 0; k <= 8; ++k) wr32(k ? worldtlx_addr(k) : worldtlx.addr(), 0x01000000);  // x 256
    // No process is running here, so A13 gets the address of the active list's head in place of a
    // current process.
    rA13 = active.addr();
    // The arena's record holds the address of its scenery routine at offset 12; the scroll tests
    // read the speed table from offset 16 of the same kind of record.
    call(rd32(table_o_mods.get(n) + 12));
  }
  // Takes the address of the head variable, not the first object, and returns a snapshot, so a
  // test can keep following the same objects while the list changes.
  static std::vector<u32> list(u32 head) {
    std::vector<u32> out;
    for (u32 o = rd32(head); o; o = obj(o).olink) out.push_back(o);
    return out;
  }
  static u32 free_objects_now() {
    u32 n = 0;
    for (u32 o = ofree.get(); o; o = obj(o).olink) ++n;
    return n;
  }
  static u32 active_count() {
    u32 n = 0;
    for (u32 q = active.get(); q; q = proc(q).plink) ++n;
    return n;
  }
  // Filters by id, because objlst can also hold objects that are not scenery.
  static u32 count_scenery(u32 head) {
    u32 n = 0;
    for (u32 o = rd32(head); o; o = obj(o).olink)
      n += obj(o).oid == static_cast<i16>(kSceneryObjId);
    return n;
  }
  // Ticks between the first changes of frame of `o` over `ticks` dispatch passes.
  static std::vector<u32> frame_changes(u32 o, u32 ticks) {
    // Ticks count from 1, and the reference shape moves on with each change. Changes seen at ticks
    // 3 and 8 give {3, 8}, so the difference of neighbours is the animation's period.
    std::vector<u32> at;
    u32 shape = obj(o).oshape;
    for (u32 t = 1; t <= ticks; ++t) {
      dispatch_checked();
      if (obj(o).oshape != shape) at.push_back(t), shape = obj(o).oshape;
    }
    return at;
  }
};

// One expected row per arena. A list missing from `objects` is not skipped: it must hold no
// scenery at all.
struct ArenaCase {
  u32 arena;
  std::map<u32, u32> objects;  // list (1..9 planes, 0 objlst) -> scenery objects
  u32 procs, cycles;           // processes of id 8 and 0x12
  u32 list;                    // a list whose first object animates...
  u32 period;                  // ...changing frame every this many ticks (0: not checked)
};

TEST_F(Scenery, EveryArenaMakesItsObjectsAndProcessesAndAnimatesAtItsRate) {
  // Several arenas expect the same values as another: 35 as 12, 37 as 0, 38 as 1, 39 as 6, 40 as 4
  // and 42 as 3. A deliberate change to scenery they share has to be entered in both rows.
  const std::vector<ArenaCase> cases = {
      {0, {{1, 6}, {2, 4}, {3, 8}, {4, 21}}, 1, 0, 0, 0},
      {1, {{4, 5}, {6, 1}}, 21, 0, 6, 7},
      {2, {{5, 1}}, 1, 0, 5, 7},
      {3, {{4, 2}}, 2, 0, 4, 5},
      {4, {{8, 2}}, 2, 0, 8, 5},
      {5, {{4, 5}}, 20, 0, 4, 5},  // plane 4's first is the row at y 220
      {6, {{3, 1}}, 1, 0, 3, 4},
      {7, {}, 0, 0, 0, 0},
      {8, {{6, 20}, {7, 4}}, 14, 0, 7, 4},
      {9, {{8, 1}, {9, 4}}, 1, 0, 0, 0},
      {10, {}, 0, 0, 0, 0},
      {11, {}, 1, 0, 0, 0},
      {12, {{3, 2}}, 2, 0, 3, 4},
      {13, {}, 0, 0, 0, 0},
      {14, {{5, 1}}, 1, 0, 5, 7},
      {15, {}, 0, 0, 0, 0},
      {17, {{3, 3}}, 1, 1, 3, 6},
      {18, {{1, 1}, {5, 6}}, 1, 0, 5, 8},
      {19, {}, 0, 1, 0, 0},
      {20, {{1, 3}}, 1, 0, 0, 0},
      {21, {{4, 7}, {7, 1}}, 4, 0, 0, 0},
      {22, {{4, 2}}, 2, 0, 4, 6},
      {23, {{5, 2}, {7, 4}, {8, 4}}, 3, 0, 0, 0},
      {24, {}, 0, 1, 0, 0},
      {25, {{4, 2}}, 2, 0, 4, 6},
      {26, {}, 0, 0, 0, 0},
      {35, {{3, 2}}, 2, 0, 3, 4},
      {37, {{1, 6}, {2, 4}, {3, 8}, {4, 21}}, 1, 0, 0, 0},
      {38, {{4, 5}, {6, 1}}, 21, 0, 6, 7},
      {39, {{3, 1}}, 1, 0, 3, 4},
      {40, {{8, 2}}, 2, 0, 8, 5},
      {42, {{4, 2}}, 2, 0, 4, 5},
      {43, {}, 0, 0, 0, 0},
  };
  for (const ArenaCase& c : cases) {
    run_scenery(c.arena);
    const std::string at = "arena " + std::to_string(c.arena);
    // All ten lists are counted for each arena, so an object put on the wrong plane fails twice,
    // once where it is missing and once where it is extra.
    for (u32 l = 0; l <= 9; ++l) {
      const u32 head = l ? baklst_addr(l) : objlst.addr();
      const auto it = c.objects.find(l);
      EXPECT_EQ(count_scenery(head), it == c.objects.end() ? 0u : it->second)
          << at << " list " << l;
    }
    EXPECT_EQ(count_id(kSceneryProcId), c.procs) << at;
    EXPECT_EQ(count_id(kPalCycleProcId), c.cycles) << at;
    if (c.period) {
      const u32 first = rd32(baklst_addr(c.list));
      ASSERT_NE(first, 0u) << at;
      // The window leaves room for a late start. With a period of 7 it is 33 ticks, so a first
      // change as late as tick 26 still leaves time for the second at 33.
      std::vector<u32> changes = frame_changes(first, 3 * c.period + 12);
      ASSERT_GE(changes.size(), 2u) << at;
      // Only the gap between two changes is compared, since the tick of the first one also depends
      // on when the animation began.
      EXPECT_EQ(changes[1] - changes[0], c.period) << at;
    }
  }
}

TEST_F(Scenery, AnArenaWithoutSceneryMakesNothing) {
  for (u32 n : {7u, 10u, 13u, 15u, 16u, 26u, 27u, 30u, 32u, 33u, 34u, 41u, 43u}) {
    run_scenery(n);
    // Counting the free pool instead of the lists also catches an object that was taken but never
    // linked anywhere.
    const u32 objects = free_objects_now();
    EXPECT_EQ(objects, kObjCount - 2) << n;  // the two fighters only
    EXPECT_EQ(active_count(), 2u) << n;      // their control processes only
  }
}

TEST_F(Scenery, ObjectsShowFramesOfTheirOwnSetAndCarryTheSceneryId) {
  for (u32 n : {0u, 1u, 5u, 8u, 17u, 18u, 21u, 23u, 25u}) {
    run_scenery(n);
    for (u32 l = 1; l <= 9; ++l) {
      // Walks planes 1 to 9 and requires the scenery id of every object there; objlst stays out
      // because other objects may stand in it.
      for (u32 o = rd32(baklst_addr(l)); o; o = obj(o).olink) {
        EXPECT_EQ(obj(o).oid, static_cast<i16>(kSceneryObjId)) << n;
        EXPECT_EQ(obj(o).osag >> 24, 0x9Fu) << n << " list " << l << ": a frame of the set's art";
      }
    }
  }
}

TEST_F(Scenery, TempleFlamesStartLateAndFlickerAtFourOrFiveTicks) {
  run_scenery(8);
  // Plane 6 holds twenty scenery objects in this arena, so the ten flames are picked out by their
  // common height. The vectors below share one index: entry i of `shapes` and `changes` belongs to
  // flame i.
  std::vector<u32> flames;
  for (u32 o = baklst6.get(); o; o = obj(o).olink)
    if (obj_y(obj(o)) == 175) flames.push_back(o);
  ASSERT_EQ(flames.size(), 10u);
  std::vector<std::vector<u32>> changes(flames.size());
  std::vector<u32> shapes;
  for (u32 o : flames) shapes.push_back(obj(o).oshape);
  // Forty ticks cover the slowest flame: a wait of 10 and three periods of 5 end by about tick 26,
  // which gives the three changes needed below.
  for (u32 t = 1; t <= 40; ++t) {
    dispatch_checked();
    for (size_t i = 0; i < flames.size(); ++i)
      if (obj(flames[i]).oshape != shapes[i])
        changes[i].push_back(t), shapes[i] = obj(flames[i]).oshape;
  }
  for (const auto& c : changes) {
    ASSERT_GE(c.size(), 3u);
    EXPECT_LE(c[0], 1u + 10u + 5u) << "a wait of 1..10 ticks, then the first period";
    EXPECT_TRUE(c[1] - c[0] == 4 || c[1] - c[0] == 5) << c[1] - c[0];
    // The period may differ from flame to flame, but one flame must keep the period it started
    // with.
    EXPECT_EQ(c[2] - c[1], c[1] - c[0]);
  }
}

TEST_F(Scenery, TheArenaFigureIsAbsentWhenTheOverseerFightsInAnySlot) {
  const GameVar<i16>* slots[4] = {&p1_char, &p2_char, &p3_char, &p4_char};
  // Pass -1 is the control: nobody is the overseer, so the figure must appear. The other four
  // passes put character 25 in one slot at a time.
  for (int s = -1; s < 4; ++s) {
    reset_duel();
    for (const auto* v : slots) v->set(3);
    if (s >= 0) slots[s]->set(25);
    // The characters were set after the reset, so the variant that does not reset again is needed
    // here.
    run_scenery_keep_chars(18);
    u32 deep = 0;
    // The figure is recognised by its whole depth of 80 on plane 1, and the comparison adds 1 for
    // each match.
    for (u32 o = baklst1.get(); o; o = obj(o).olink) deep += whole(obj(o).ozval) == 80;
    EXPECT_EQ(deep, s < 0 ? 1u : 0u) << "overseer in slot " << s;
  }
}

TEST_F(Scenery, AGliderLeavingOnTheRightComesBackOnTheLeftWithoutANewDelay) {
  run_scenery(5);
  // A glider (rA10 0; the swoopers have 1, the lamps their ticks) once it has its object.
  for (u32 t = 0; t < 50; ++t) {
    dispatch_checked();
    display();
  }
  // The is_obj test passes over processes whose A8 does not hold an object.
  u32 bird = 0;
  for (u32 q = active.get(); q && !bird; q = proc(q).plink)
    if (proc(q).procid == kSceneryProcId && proc(q).pa10 == 0 && is_obj(proc(q).pa8))
      bird = proc(q).pa8;
  ASSERT_NE(bird, 0u);
  const i32 px = whole(worldtlx1.get());
  std::vector<std::pair<i32, i32>> starts;  // (y relative to the top, x speed) of each pass
  i32 last_x = obj_x(obj(bird));
  starts.push_back({obj_y(obj(bird)), obj(bird).oxvel});
  // The limit is generous: at the slowest speed of 4 pixels a tick, the 415 pixels from -16 to 399
  // take about 104 ticks, so three more crossings need some 312.
  for (u32 t = 0; t < 600 && starts.size() < 4; ++t) {
    dispatch_checked();
    display();
    const i32 x = obj_x(obj(bird));
    // A glider's speed is always to the right, so a smaller x than on the last tick can only mean
    // that it was put back on the left.
    if (x < last_x) {
      // Wrapped: back at -16 from plane 1 at once, a new height and speed.
      EXPECT_LE(x, px - 16 + 8) << "tick " << t;
      starts.push_back({obj_y(obj(bird)), obj(bird).oxvel});
    } else {
      // The 8 pixels of slack cover the last step before the edge is noticed, as the top speed is
      // just under 8 pixels a tick.
      EXPECT_LE(x, px + 399 + 8) << "the bird turns back at the right edge";
    }
    last_x = x;
  }
  ASSERT_GE(starts.size(), 3u);
  for (const auto& s : starts) {
    // In 16.16 fixed point the range is from 4 to just under 8 pixels a tick.
    EXPECT_GE(s.second, 0x40000);
    EXPECT_LE(s.second, 0x7FFFF);
  }
}

TEST_F(Scenery, ASwooperBrakesTurnsBackAndLeavesClimbing) {
  run_scenery(1);
  for (u32 t = 0; t < 50; ++t) dispatch_checked();
  u32 bird = 0;
  for (u32 q = active.get(); q && !bird; q = proc(q).plink)
    if (proc(q).procid == kSceneryProcId && proc(q).pa10 == 1 && is_obj(proc(q).pa8))
      bird = proc(q).pa8;
  ASSERT_NE(bird, 0u);
  // From its next start on the left: its x speed goes down by a quarter a tick to -2 or less,
  // then up by 3/16 to 3 or more.
  for (i32 last = obj_x(obj(bird)), t = 0; t < 400; ++t) {
    frame();
    if (obj_x(obj(bird)) < last) break;
    last = obj_x(obj(bird));
  }
  // Entry i of both vectors comes from the same frame, so a turning point found in the x speeds
  // can be looked up directly in the y speeds.
  std::vector<i32> xv, yv;
  for (u32 t = 0; t < 300; ++t) {
    frame();
    xv.push_back(obj(bird).oxvel);
    yv.push_back(obj(bird).oyvel);
  }
  const auto low = std::min_element(xv.begin(), xv.end());
  ASSERT_LE(*low, -0x20000);
  // Braking goes in steps of 0x4000 and ends once the speed is -2 or less, so it overshoots by
  // less than one step: from -0x1F000 the next value is -0x23000, and there it stops.
  EXPECT_GT(*low, -0x20000 - 0x4000);
  // The lowest x speed marks the switch between phases: the step into it is still braking, and the
  // step out of it already belongs to the turn.
  size_t at = size_t(low - xv.begin());
  EXPECT_EQ(xv[at - 1] - xv[at], 0x4000) << "braking";
  EXPECT_EQ(xv[at + 1] - xv[at], 0x3000) << "turning back";
  EXPECT_EQ(yv[at + 1] - yv[at], 0x3000);
  EXPECT_EQ(yv[at] - yv[at - 1], 0x5000) << "sinking once it was nearly still";
  // Finds the first tick at 3 pixels or more to the right. Climbing from -0x20000 by 0x3000 a
  // tick, that takes 27 ticks.
  size_t away = at;
  while (away < xv.size() && xv[away] < 0x30000) ++away;
  ASSERT_LT(away + 1, xv.size());
  // Negative y speed is upward, so a falling value here means the climb is getting faster.
  EXPECT_EQ(yv[away + 1] - yv[away], -0x2000) << "climbing away";
}

TEST_F(Scenery, TheWaterShowsTheNextRowOfFramesOnBlocksByDepthEveryEightTicks) {
  run_scenery(11);
  // Block objects as the planes build them: depths 0, 1 and 2 in planes 3 and 4.
  std::map<std::pair<u32, i32>, u32> block;
  for (u32 n : {3u, 4u})
    for (i32 z : {0, 1, 2}) {
      const u32 o = obj_take();
      // The depth is stored unshifted, as 0, 1 or 2 in the low bits, unlike the arena figure's
      // depth, which is read through whole().
      obj(o).ozval = z;
      // Spreading the blocks by depth gives the depth 1 block x 40, which the last check uses to
      // show that changing the picture does not move it.
      set_obj_x(obj(o), 40 * z);
      obj_insert(baklst_addr(n), o);
      block[{n, z}] = o;
    }
  auto frame_of = [&](u32 n, i32 z) { return obj(block[{n, z}]).osag & 0xFF; };
  struct Seen {
    u32 tick, p3z1, p3z2, p4z0, p4z1;
  };
  std::vector<Seen> seen;
  for (u32 t = 1; t <= 17; ++t) {
    dispatch_checked();
    // The first row appears on the first tick and the next ones eight ticks apart, so these three
    // samples see rows 0, 1 and 2.
    if (t == 1 || t == 9 || t == 17)
      seen.push_back({t, frame_of(3, 1), frame_of(3, 2), frame_of(4, 0), frame_of(4, 1)});
  }
  // Frames are numbered in header order: water a (0-7), b (8-15), c (16-23), d (24-31).
  for (u32 r = 0; r < 3; ++r) {
    // Plane and depth together choose the group of eight frames, and the row is the offset in it.
    // In row 2 the four blocks show frames 2, 10, 18 and 26.
    EXPECT_EQ(seen[r].p3z1, r) << "row " << r;
    EXPECT_EQ(seen[r].p3z2, 8 + r);
    EXPECT_EQ(seen[r].p4z1, 16 + r);
    EXPECT_EQ(seen[r].p4z0, 24 + r);
  }
  EXPECT_EQ(obj(block[{3, 0}]).osag, 0u) << "depth 0 of plane 3 is left alone";
  EXPECT_EQ(obj(block[{4, 2}]).osag, 0u) << "depth 2 of plane 4 is left alone";
  EXPECT_EQ(obj_x(obj(block[{4, 1}])), 40) << "a block keeps its place";
}

TEST_F(Scenery, TheSubwayFlickersItsChainsUntilTheLightsGoOut) {
  run_scenery(0);
  const u32 chain_a = baklst4.get(), plane1 = baklst1.get();
  // The second chain is not linked into any plane at first, so its head is learned the first time
  // plane 4 shows something other than chain A.
  u32 chain_b = 0;
  std::vector<u32> seen;  // plane 4's heads in the order they came
  for (u32 t = 0; t < 200; ++t) {
    dispatch_checked();
    const u32 h = baklst4.get();
    if (h != chain_a) chain_b = h;
    // Chain B shows only while plane 1 is hidden.
    EXPECT_EQ(baklst1.get(), h == chain_a ? plane1 : 0u) << t;
    // Stores a head only when it differs from the last one, so the six entries required below mean
    // at least five swaps.
    if (seen.empty() || seen.back() != h) seen.push_back(h);
    if (t < 63) {
      EXPECT_EQ(h, chain_a) << "the train waits 64 ticks";
    }
  }
  ASSERT_NE(chain_b, 0u);
  u32 pieces = 0;
  for (u32 o = chain_b; o; o = obj(o).olink) ++pieces;
  EXPECT_EQ(pieces, kChainLength);
  EXPECT_GE(seen.size(), 6u);
  // Lights out: the lists stay as they are.
  f_halvor_subway_kludge.set(1);
  // Gives a flicker already under way time to finish before the heads are sampled; from then on
  // neither may change for 100 ticks.
  for (u32 t = 0; t < 10; ++t) dispatch_checked();
  const u32 h1 = baklst1.get(), h4 = baklst4.get();
  for (u32 t = 0; t < 100; ++t) dispatch_checked();
  EXPECT_EQ(baklst1.get(), h1);
  EXPECT_EQ(baklst4.get(), h4);
}

TEST_F(Scenery, ABandWrapsAtMostOnePieceATick) {
  run_scenery(23);
  // Plane 7's band moves right at 3; put all its pieces far past the wrap point.
  std::vector<u32> pieces = list(baklst7.addr());
  ASSERT_EQ(pieces.size(), 4u);
  // Moving every piece by the same 1000 pixels puts all four past the wrap point together, so a
  // band that wrapped everything at once would show 4 on the first tick.
  for (u32 o : pieces) set_obj_x(obj(o), obj_x(obj(o)) + 1000);
  std::vector<u32> moved;
  for (u32 t = 0; t < 6; ++t) {
    std::vector<i32> before;
    for (u32 o : pieces) before.push_back(obj_x(obj(o)));
    dispatch_checked();
    u32 n = 0;
    // The band moves right, so a piece whose x went down must have been wrapped on this tick.
    for (size_t i = 0; i < pieces.size(); ++i) n += obj_x(obj(pieces[i])) < before[i];
    moved.push_back(n);
  }
  // Six wraps among four pieces mean that at least one is wrapped twice: after one wrap, the extra
  // 1000 pixels still leave pieces beyond the point.
  EXPECT_EQ(moved, (std::vector<u32>(6, 1)));
}

TEST_F(Scenery, BobbingPairsSwingBetweenHalfAPixelUpAndDown) {
  run_scenery(21);
  std::vector<u32> pieces = list(baklst4.addr());
  const u32 a = pieces.front();
  std::vector<i32> v;
  // A sweep from 0x8000 to -0x8000 in steps of 0x400 takes 64 ticks and a full swing 128, so 200
  // ticks are sure to meet both ends.
  for (u32 t = 0; t < 200; ++t) {
    dispatch_checked();
    v.push_back(obj(a).oyvel);
  }
  EXPECT_EQ(v[0], 0x4000);
  EXPECT_EQ(*std::max_element(v.begin(), v.end()), 0x8000);
  EXPECT_EQ(*std::min_element(v.begin(), v.end()), -0x8000);
  // The step size is checked at the ends too, so the speed must turn round at once and may not
  // rest at its limit.
  for (size_t i = 1; i < v.size(); ++i) EXPECT_EQ(std::abs(v[i] - v[i - 1]), 0x400) << i;
}

TEST_F(Scenery, WalkersPauseBeyondTheScreenAndStartAgainFromHome) {
  run_scenery(22);
  std::vector<u32> w = list(baklst4.addr());
  ASSERT_EQ(w.size(), 2u);
  // Picks the right-walker by the sign of his speed, so the test does not depend on the order of
  // the list.
  const u32 right = obj(w[0]).oxvel > 0 ? w[0] : w[1];
  const i32 home_x = obj_x(obj(right));
  EXPECT_EQ(home_x, 256 - 64);
  EXPECT_TRUE(obj(right).oflags & kFlipX) << "the right-walker is mirrored";
  u32 stopped_at = 0, restarted_at = 0;
  for (u32 t = 1; t < 900 && !restarted_at; ++t) {
    dispatch_checked();
    display();
    if (!stopped_at && obj(right).oxvel == 0) {
      stopped_at = t;
      // The stop comes 64 pixels past the right edge, at 256 + 399 + 64 = 719, which mirrors the
      // start 64 pixels left of the screen at 192.
      EXPECT_GE(obj_x(obj(right)), 256 + 399 + 64);
    }
    if (stopped_at && obj(right).oxvel) restarted_at = t;
  }
  ASSERT_NE(stopped_at, 0u);
  EXPECT_EQ(restarted_at - stopped_at, 96u);
  // He is already walking again when the restart is noticed, so one pixel of difference is
  // allowed.
  EXPECT_LE(std::abs(obj_x(obj(right)) - home_x), 1);
}

TEST_F(Scenery, PaletteCyclingStartsAfterFourTicksWithTheArenasRun) {
  struct Case {
    u32 arena, palette, packed;
  };
  for (const Case& c : {Case{17, 0x001F0001, 0x2D0B0600}, Case{19, 0x001F0003, 0x21080800},
                        Case{24, 0x001F0002, 0x010F0600}}) {
    run_scenery(c.arena);
    const u32 p = find_id(kPalCycleProcId);
    ASSERT_NE(p, 0u) << c.arena;
    EXPECT_EQ(proc(p).pa10, c.palette) << c.arena;
    EXPECT_EQ(proc(p).pa11, c.packed) << c.arena;
    u32 first_get = 0;
    for (u32 t = 1; t <= 8 && !first_get; ++t) {
      // The call log is emptied before each pass, so a GetPalette found in it belongs to this very
      // tick.
      fake_host.calls.clear();
      dispatch_checked();
      if (std::count(fake_host.calls.begin(), fake_host.calls.end(), "GetPalette")) first_get = t;
    }
    EXPECT_EQ(first_get, 5u) << c.arena << ": asleep 4 ticks, then cycle_forward reads the colours";
  }
}

// The train stage's victim lies in the cars' list (plane six) as the train passes: the train
// runs and ends as before and leaves his picture alone (his fighter still names it).
TEST_F(Scenery, TheTrainRunsItsTwelveCarsAcrossPlaneSixAndEnds) {
  for (const bool victim : {false, true}) {
    SCOPED_TRACE(victim ? "with the victim in plane six" : "alone");
    // With no scenery processes from the arena, the only one with the scenery id is the train
    // started below, and its disappearance marks the end.
    run_scenery(7);  // no scenery of its own
    test::install_scenery_art(sc::Set::subway);
    // The victim's far picture: his fighter's object now, with his id.
    u32 far = 0;
    if (victim) {
      getobj();
      far = rA0;
      obj(far).oid = 2;
      // B4 names the list that insobj_v inserts into, here the one the cars use.
      rB4 = baklst6.addr();
      insobj_v();
    }
    rA13 = active.addr();
    rA1 = kSceneryProcId;
    rA7 = a_train_proc;
    getprc();
    u32 most = 0, made = 0, ended = 0;
    std::vector<u32> before;
    for (u32 t = 1; t < 2000 && !ended; ++t) {
      dispatch_checked();
      display();
      std::vector<u32> cars;
      for (u32 o = baklst6.get(); o; o = obj(o).olink)
        if (o != far) {
          EXPECT_EQ(obj(o).oxvel, 0x60000);
          cars.push_back(o);
          // A car counts as made when it was not in the list on the previous tick, which counts
          // all cars over the run although only some are on the plane at once.
          made += std::find(before.begin(), before.end(), o) == before.end();
        }
      before = cars;
      most = std::max<u32>(most, static_cast<u32>(cars.size()));
      if (!find_id(kSceneryProcId)) ended = t;
    }
    EXPECT_NE(ended, 0u) << "the train leaves and its process ends";
    // `far` is 0 in the run without a victim, so one check covers both: an empty list, or the
    // victim's object back at its head.
    EXPECT_EQ(baklst6.get(), far);
    if (victim) {
      EXPECT_EQ(obj(far).olink, 0u);
    }
    EXPECT_GE(made, 12u);
    EXPECT_GE(most, 3u);
  }
}

TEST_F(Scenery, ThePitSawsStandUnderTheVictimAndAreWatchedByTheCamera) {
  run_scenery(10);
  test::install_scenery_art(sc::Set::pit);
  // The pit's camera, id 6, parked; the victim's process builds the saws.
  rA13 = active.addr();
  rA1 = kScrollProcId;
  rA7 = a_wait_forever;
  getprc();
  const u32 cam = rA0;
  // The ground line fixes the saws' height: they are expected 96 below it, at 400 + 96 = 496.
  fd(1).pground = 400;
  worldtlx.set(0x00500000);  // x 80
  // The routine is called as if from the victim's own process, with A13 as his process and A8 as
  // his object; the last check requires A8 to come back unchanged.
  rA13 = p(1);
  rA8 = o(1);
  call(a_build_pit_saw);
  std::vector<u32> saws;
  for (u32 o = objlst.get(); o; o = obj(o).olink)
    if (obj(o).oid == static_cast<i16>(kSceneryObjId)) saws.push_back(o);
  ASSERT_EQ(saws.size(), 6u);
  std::vector<i32> xs;
  for (u32 o : saws) {
    EXPECT_EQ(obj_y(obj(o)), 496);
    xs.push_back(obj_x(obj(o)));
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<i32>{140, 140, 268, 268, 396, 396}));  // 80 + 48 x 1.25, every 128
  EXPECT_EQ(count_id(kSceneryProcId), 6u);
  // The camera's process data names the object it watches, so it is read from the parked camera
  // and not from the victim.
  const u32 watched = pdata<PitWatch>(cam).watched;
  EXPECT_EQ(obj_x(obj(watched)), 396) << "the last saw made";
  EXPECT_EQ(rA8, o(1));
}

}  // namespace
}  // namespace vz
