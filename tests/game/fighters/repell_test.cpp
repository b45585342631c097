#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/repell.h"
#include "game/flow/round.h"
#include "game/kernel/round_services.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

// What the fighters' moves record each tick: the walker process writes these into p1_xvel and
// p2_xvel every tick from `from_tick` on (the push-apart reads them, never writes them).
struct Walk {
  i32 xvel[2] = {0, 0};
  u32 from_tick = 0;
} walk;
u32 walker_ticks = 0;

VZ_ROUTINE(rt_walker) {
  VZ_BEGIN(rt_walker);
  for (;;) {
    VZ_SLEEP(1);
    if (++walker_ticks >= walk.from_tick) {
      p1_xvel.set(walk.xvel[0]);
      p2_xvel.set(walk.xvel[1]);
    }
  }
}

constexpr i32 kPx = 0x10000;
constexpr u16 kWalkerId = 0x50;

// Which runs first in each dispatch pass: the push-apart or the moves that record velocities.
enum class Order { repell_first, moves_first };
const char* name(Order o) { return o == Order::repell_first ? "push-apart first" : "moves first"; }

class Repell : public test::DuelTest {
 protected:
  // Bodies 117 world px tall standing on the ground (y 200): top 83, bottom 200.
  static constexpr i16 kFrameHeight = 100;

  void SetUp() override {
    DuelTest::SetUp();
    fresh(Order::repell_first);
  }

  // A new duel with both fighters standing, nothing recorded, the arena wide enough that its
  // edges never stop a fighter, and the push-apart and the walker in `order`.
  void fresh(Order order) {
    reset_duel();
    left_edge.set(-2000);
    right_edge.set(2000);
    walk = Walk{};
    walker_ticks = 0;
    for (u32 i = 0; i < 2; ++i) {
      od(i).oanioffy = kFrameHeight;
      od(i).osizey = kFrameHeight;
    }
    // A process started from the list head runs first in the pass.
    const u32 first_id = order == Order::repell_first ? kRepellId : kWalkerId;
    start(order == Order::repell_first ? kWalkerId : kRepellId);
    start(first_id);
    // Both reach their first sleep; the cases start from the next pass.
    dispatch_checked();
  }
  void start(u16 id) {
    rA13 = active.addr();
    rA1 = id;
    rA7 = id == kRepellId ? a_repell.address() : a_rt_walker.address();
    rA8 = rA9 = rA10 = rA11 = 0;
    getprc();
    ASSERT_NE(rA0, 0u);
  }
  static void place(i32 x1, i32 x2, i32 y2 = kGround) {
    set_obj_x(od(0), x1);
    set_obj_x(od(1), x2);
    set_obj_y(od(1), y2);
  }
  // The x of both fighters after each of `n` frames: "100/160 97/163 ...".
  static std::string track(u32 n) {
    std::ostringstream out;
    for (u32 k = 0; k < n; ++k) {
      frame();
      out << (k ? " " : "") << obj_x(od(0)) << "/" << obj_x(od(1));
    }
    return out.str();
  }
};

struct Case {
  const char* what;
  i32 x1, x2, y2;     // player 2's y: lower is higher up
  i32 v1, v2;         // recorded x velocities, whole px a tick
  u32 no_edge;        // objects with the no-edge bit: bit 0 player 1, bit 1 player 2
  const char* track;  // x1/x2 after each frame
};

TEST_F(Repell, PushesHalvesStopsAndPullsTheFightersAsTheirPlacesAndVelocitiesSay) {
  const Case cases[] = {
      {"closer than 61: pushed apart 3 px a tick each until at least 61 apart", 100, 150, kGround,
       0, 0, 0, "97/153 94/156 94/156"},
      {"60 apart: one push makes 66", 100, 160, kGround, 0, 0, 0, "97/163 97/163"},
      {"61 apart: no push", 100, 161, kGround, 0, 0, 0, "100/161 100/161"},
      {"the push ignores what they record; at 62 the two walking in stop", 100, 150, kGround, 5, -5,
       0, "97/153 94/156 94/156"},
      {"player 2 on the left is pushed left", 150, 100, kGround, 0, 0, 0, "153/97 156/94"},
      {"the same x: player 2 counts as the right one", 100, 100, kGround, 0, 0, 0, "97/103 94/106"},
      {"player 2 just high enough to touch", 100, 150, kGround - 69, 0, 0, 0, "97/153"},
      {"player 2 above the margin: no push", 100, 150, kGround - 70, 0, 0, 0, "100/150 100/150"},
      {"in the air their velocities stay as recorded", 100, 150, kGround - 70, 2, -2, 0,
       "102/148 104/146"},
      {"a walk into a standing opponent at 62 drags him at half speed", 100, 162, kGround, 2, 0, 0,
       "101/163 102/164 103/165"},
      {"the same from player 2's side", 100, 162, kGround, 0, -2, 0, "99/161 98/160"},
      {"a walk from the right into player 2 on the left", 162, 100, kGround, -2, 0, 0,
       "161/99 160/98"},
      {"two walking into each other both stop", 100, 162, kGround, 2, -2, 0, "100/162 100/162"},
      {"walking away at 62 is not held back", 100, 162, kGround, -2, 0, 0, "98/162 96/162"},
      {"a walk in at 64 is not shared", 100, 164, kGround, 2, 0, 0, "102/164 103/165 104/166"},
      {"310 apart: outward velocities cut, pulled 3 px each; at 304 they part again", 100, 410,
       kGround, -2, 2, 0, "103/407 101/409 103/407"},
      {"306 apart: outward velocities cut only", 100, 406, kGround, -2, 2, 0, "100/406 100/406"},
      {"307 apart: an excess of 3 is not pulled", 100, 407, kGround, 0, 0, 0, "100/407"},
      {"308 apart: pulled 2 px each", 100, 408, kGround, 0, 0, 0, "102/406"},
      {"over the limit an inward velocity is kept", 100, 406, kGround, 2, 2, 0, "102/406 104/408"},
      {"player 2 on the left over the limit", 410, 100, kGround, 2, -2, 0, "407/103"},
      {"player 1 with the no-edge bit is never pulled", 100, 420, kGround, -2, 2, 1,
       "98/422 96/424"},
      {"player 2 with the no-edge bit is never pulled", 100, 420, kGround, -2, 2, 2,
       "98/422 96/424"},
  };
  for (Order order : {Order::repell_first, Order::moves_first})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + name(order));
      fresh(order);
      place(c.x1, c.x2, c.y2);
      walk.xvel[0] = c.v1 * kPx;
      walk.xvel[1] = c.v2 * kPx;
      // Recorded before the fight, so either order sees the same velocities on every tick.
      p1_xvel.set(walk.xvel[0]);
      p2_xvel.set(walk.xvel[1]);
      if (c.no_edge & 1) od(0).oflags2 |= kNoEdge;
      if (c.no_edge & 2) od(1).oflags2 |= kNoEdge;
      const std::string want = c.track;
      EXPECT_EQ(track(static_cast<u32>(std::count(want.begin(), want.end(), ' ') + 1)), want);
    }
}

TEST_F(Repell, NoRepellHoldsThePushOffForAsManyTicksAsItSays) {
  for (Order order : {Order::repell_first, Order::moves_first}) {
    SCOPED_TRACE(name(order));
    fresh(order);
    place(100, 150);
    f_norepell.set(3);
    std::vector<i32> seen;
    std::string xs;
    for (u32 k = 0; k < 5; ++k) {
      seen.push_back(f_norepell.get());
      frame();
      xs += (k ? " " : "") + std::to_string(obj_x(od(0))) + "/" + std::to_string(obj_x(od(1)));
    }
    EXPECT_EQ(seen, (std::vector<i32>{3, 2, 1, 0, 0}));
    EXPECT_EQ(xs, "100/150 100/150 100/150 97/153 94/156");
  }
}

TEST_F(Repell, WhileOffRecordedVelocitiesStillReachTheObjectsAndTheLimitStillHolds) {
  place(100, 150);
  f_norepell.set(64);
  walk.xvel[0] = 2 * kPx;
  p1_xvel.set(walk.xvel[0]);
  EXPECT_EQ(track(3), "102/150 104/150 106/150");
  place(100, 410);
  walk.xvel[0] = -2 * kPx;
  p1_xvel.set(walk.xvel[0]);
  EXPECT_EQ(track(2), "103/407 101/407");
}

TEST_F(Repell, AVelocityRecordedInATickMovesTheFighterThatTickOrTheNextByTheOrder) {
  struct {
    Order order;
    const char* track;
  } const cases[] = {
      {Order::moves_first, "100/300 100/300 102/300 104/300"},
      {Order::repell_first, "100/300 100/300 100/300 102/300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name(c.order));
    fresh(c.order);
    place(100, 300);
    walk.xvel[0] = 2 * kPx;
    walk.from_tick = 3;
    EXPECT_EQ(track(4), c.track);
  }
}

TEST_F(Repell, WithoutBothFightersItOnlyCountsNoRepellDown) {
  place(100, 150);
  p2_obj.set(0);
  f_norepell.set(2);
  od(0).oxvel = 5 * kPx;
  frame();
  EXPECT_EQ(f_norepell.get(), 1);
  EXPECT_EQ(obj_x(od(0)), 105);
}

// The helpers other routines reach the process's work through.
TEST_F(Repell, BodyExtentGivesTopAndBottomAndKeepsTheOtherRegisters) {
  od(1).oanioffy = 50;  // the anchor 58 world px below the frame's top
  od(1).osizey = 150;   // 176 world px tall
  rA0 = o(1);
  rA1 = 0x11, rA8 = 0x88;
  body_extent();
  EXPECT_EQ(static_cast<i32>(rA6), kGround - 58);
  EXPECT_EQ(static_cast<i32>(rA7), kGround - 58 + 176);
  EXPECT_EQ(rA0, o(1));
  EXPECT_EQ(rA1, 0x11u);
  EXPECT_EQ(rA8, 0x88u);
}

TEST_F(Repell, DistancesAreWholePixelsEitherWay) {
  place(300, 120, 150);
  repell_distances();
  EXPECT_EQ(static_cast<i32>(rA1), 300);
  EXPECT_EQ(static_cast<i32>(rA0), kGround);
  EXPECT_EQ(static_cast<i32>(rA3), 120);
  EXPECT_EQ(static_cast<i32>(rA2), 150);
  EXPECT_EQ(rA5, 180u);
  EXPECT_EQ(rA4, 50u);
  rA8 = o(1);
  rA5 = static_cast<u32>(-7);
  od(1).oxval |= 0x8000;
  repell_nudge();
  EXPECT_EQ(obj_x(od(1)), 113);
  EXPECT_EQ(od(1).oxval & 0xFFFF, 0x8000) << "a nudge keeps the fraction";
}

}  // namespace
}  // namespace vz
