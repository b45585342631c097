// The ground rushes on two fighters, under a scripted strike check: per row the action word, the
// strike row and its first and last tested tick on a miss, the top speed, and the return to the
// stance after a miss, a clean hit and a block; then the rows' own cases (the decaying charge's
// speed after a hit, the charged ball's spin-up, the dash through a clean hit, the shape-change
// counter, the bouncing ball's walls).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/fighters/control.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/specials/moves.h"
#include "game/specials/propelled.h"
#include "game/specials/rushes.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace rushes_test {

// The scripted strike check: the contact it gives on its `connect_on`-th question (0: never),
// blocked or not, and the frames it was asked on with the row asked for.
u32 connect_on = 0, asked = 0, frame_now = 0;
bool blocked = false, block_held = false;
std::vector<u32> asked_frames, asked_rows;
u32 move_number = 0;

VZ_ROUTINE(rush_test_launch) {
  VZ_BEGIN(rush_test_launch);
  rA0 = move_number;
  return jsrp(a_do_body_propell, a_reaction_exit.address());
}
VZ_ROUTINE(rush_test_check) {
  VZ_BEGIN(rush_test_check);
  ++asked;
  asked_frames.push_back(frame_now);
  asked_rows.push_back(rA0);
  rC = connect_on && asked == connect_on ? 1 : 0;
  rB2 = rC && blocked ? 1 : 0;
  VZ_END;
}
VZ_ROUTINE(rush_test_camera) {
  VZ_BEGIN(rush_test_camera);
  VZ_SLEEP(1000);
  VZ_SUCIDE;
}
VZ_ROUTINE(rush_test_block_bit) {
  VZ_BEGIN(rush_test_block_bit);
  rC = block_held ? 1 : 0;
  VZ_END;
}

class Rushes : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
    substitute_routine(a_strike_check_a0, a_rush_test_check);
    substitute_routine(a_check_block_bit, a_rush_test_block_bit);
  }
  void TearDown() override {
    substitute_routine(a_strike_check_a0, a_strike_check_a0);
    substitute_routine(a_check_block_bit, a_check_block_bit);
    DuelTest::TearDown();
  }
  static void fresh(u16 ch = 3) {
    reset_duel();
    f_start.set(1);
    od(0).ochar = static_cast<i16>(ch);
    connect_on = asked = frame_now = 0;
    blocked = block_held = false;
    asked_frames.clear();
    asked_rows.clear();
    demorph_allowed.set(0);
    // The camera the bouncing ball hands over to.
    rA13 = active.addr();
    rA1 = kScrollProcId;
    rA7 = a_rush_test_camera;
    getprc();
  }
  static bool in_stance() { return code_name(proc(p(0)).pwake).rfind("joy_entry", 0) == 0; }
  // Launches `row` at frame 0 (its first step runs on frame 1... the launch frame is frame 1);
  // runs until the stance or `limit` frames, keeping the top recorded speed and the action word
  // after the launch frame.
  struct Run {
    u32 frames = 0;
    i32 top_speed = 0;
    i16 first_action = 0;
  };
  static Run launch(u32 row, u32 limit = 600) {
    Run r;
    move_number = row;
    run_at(0, a_rush_test_launch);
    while (r.frames < limit) {
      frame_now = ++r.frames;
      frame();
      if (r.frames == 1) r.first_action = fd(0).paction;
      r.top_speed = std::max(r.top_speed, std::abs(p1_xvel.get()));
      if (r.frames > 1 && in_stance()) break;
    }
    return r;
  }
};

struct RowCase {
  u32 row;
  u16 ch;
  i16 action;
  u32 strike;
  u32 first_test, last_test;  // move ticks (0: the launch tick); 0, 0: not checked
  i32 top_speed;
};
// From the rows' tables: live ticks and the ticks tested of them, counted from the launch tick.
constexpr RowCase kRows[] = {
    {0, 0, 0x20B, 0x13, 7, 26, 0xA0000},   {43, 36, 0x20B, 0x13, 7, 26, 0xC0000},
    {28, 0, 0x21A, 0x13, 1, 10, 0x70000},  {44, 0, 0x21A, 0x13, 1, 64, 0xB0000},
    {2, 3, 0x214, 0x11, 5, 24, 0x90000},   {37, 3, 0x214, 0x18, 5, 34, 0xB4000},
    {34, 31, 0x21C, 0x10, 7, 19, 0x60000}, {38, 31, 0x21C, 0x13, 17, 29, 0x78000},
    {3, 2, 0x205, 0x10, 7, 26, 0xA0000},   {32, 32, 0x205, 9, 1, 20, 0xA0000},
    {16, 4, 0x210, 0x10, 9, 28, 0x80000},  {21, 21, 0x210, 0x10, 9, 28, 0xB0000},
    {21, 19, 0x210, 0x10, 9, 28, 0x80000}, {18, 5, 0x212, 0x17, 0, 0, 0x60000},
    {19, 10, 0x213, 0x12, 1, 26, 0xD0000}, {23, 19, 0x216, 0x15, 1, 16, 0xD0000},
    {24, 16, 0x217, 0x10, 6, 13, 0x80000}, {26, 17, 0x219, 0x16, 3, 30, 0xA0000},
};

TEST_F(Rushes, EachRowActsStrikesAndMovesAsItsTableSaysOnAMiss) {
  std::size_t sampled = 0;
  for (const RowCase& c : kRows) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE("row " + std::to_string(c.row) + " character " + std::to_string(c.ch));
    fresh(c.ch);
    const Run r = launch(c.row);
    ASSERT_TRUE(in_stance()) << "not back in the stance after " << r.frames << " frames";
    EXPECT_EQ(r.first_action, c.action);
    ASSERT_FALSE(asked_rows.empty());
    for (u32 row : asked_rows) EXPECT_EQ(row, c.strike);
    if (c.last_test) {
      // Frame 1 is the launch tick.
      EXPECT_EQ(asked_frames.front() - 1, c.first_test);
      EXPECT_EQ(asked_frames.back() - 1, c.last_test);
      EXPECT_EQ(asked_frames.size(), c.last_test - c.first_test + 1) << "once a tick";
    }
    EXPECT_EQ(r.top_speed, c.top_speed);
  }
}

TEST_F(Rushes, EveryRowEndsInTheStanceAfterACleanHitAndAfterABlock) {
  std::size_t sampled = 0;
  for (const RowCase& c : kRows) {
    for (bool b : {false, true}) {
      if (!test::table_row_runs(sampled++)) continue;
      SCOPED_TRACE("row " + std::to_string(c.row) + (b ? " blocked" : " hit"));
      fresh(c.ch);
      connect_on = 1;
      blocked = b;
      const Run r = launch(c.row);
      EXPECT_TRUE(in_stance()) << r.frames;
      EXPECT_GE(asked, 1u);
      EXPECT_EQ(obj_y(od(0)), kGround) << "on the ground again";
    }
  }
}

// After contact the rolling ball shows 0x602 while it bounces off; the bouncing ball keeps its
// own 0x21A.
TEST_F(Rushes, OnlyTheRollingBallShowsItsContactAction) {
  const struct {
    u32 row;
    i16 after;
  } cases[] = {{0, 0x602}, {44, 0x21A}};
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    fresh(0);
    connect_on = 1;
    move_number = c.row;
    run_at(0, a_rush_test_launch);
    for (u32 n = 0; n < 80 && asked < 1; ++n) frame();
    ASSERT_EQ(asked, 1u);
    frame();
    EXPECT_EQ(fd(0).paction, c.after);
  }
}

TEST_F(Rushes, TheDecayingChargeLeavesNoMoreThanFourPixelsATickAfterACleanHit) {
  for (u32 row : {3u, 32u}) {
    for (u32 on : {1u, 9u}) {
      SCOPED_TRACE("row " + std::to_string(row) + " contact on test " + std::to_string(on));
      fresh(row == 3 ? 2 : 32);
      connect_on = on;
      move_number = row;
      run_at(0, a_rush_test_launch);
      for (u32 n = 0; n < 60 && asked < on; ++n) frame();
      ASSERT_EQ(asked, on);
      EXPECT_LE(std::abs(p1_xvel.get()), 0x40000);
      EXPECT_EQ(f_norepell.get(), 0x20) << "the winner of the exchange is not pushed away at once";
    }
  }
}

TEST_F(Rushes, TheChargedBallLaunchesAtOnceWithoutBlockAndAfterAtMost240TicksWithIt) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "block held" : "block not held");
    fresh(36);
    block_held = held;
    move_number = 43;
    run_at(0, a_rush_test_launch);
    u32 n = 0;
    while (p1_xvel.get() == 0 && n < 400) {
      frame();
      ++n;
    }
    EXPECT_EQ(p1_xvel.get(), 0xC0000);
    EXPECT_EQ(n, held ? 241u : 1u);
  }
}

TEST_F(Rushes, TheDashThroughRunsOnThroughACleanHitAndStopsOnABlock) {
  for (bool b : {false, true}) {
    SCOPED_TRACE(b ? "blocked" : "clean");
    fresh(10);
    connect_on = 1;
    blocked = b;
    move_number = 19;
    run_at(0, a_rush_test_launch);
    frames(2);  // the launch, then the first tick's contact
    ASSERT_EQ(asked, 1u);
    frames(10);
    EXPECT_EQ(p1_xvel.get(), b ? 0 : 0xD0000);
    EXPECT_EQ(+fd(0).paction, b ? 0x61F : 0x213);
    EXPECT_EQ(asked, 1u) << "one contact only";
  }
}

TEST_F(Rushes, TheShapeChangeCounterIsBackToZeroAfterTheDashOnEveryEnding) {
  for (u32 on : {0u, 1u}) {
    for (bool b : {false, true}) {
      if (!on && b) continue;
      SCOPED_TRACE(std::to_string(on) + (b ? " blocked" : ""));
      fresh(10);
      connect_on = on;
      blocked = b;
      launch(19);
      EXPECT_EQ(demorph_allowed.get(), 1u) << "raised while the pause runs";
      frames(0x50 + 2);
      EXPECT_EQ(demorph_allowed.get(), 0u);
    }
  }
}

TEST_F(Rushes, TheBouncingBallTurnsOnlyAgainstTheWallItMovesTowards) {
  fresh(0);
  as(0);
  DispObj& b = obj(rA8);
  worldtlx.set(0);
  worldtly.set(0);
  b.osizex = b.osizey = 0;
  b.oanioffx = b.oanioffy = 0;
  struct Case {
    i32 x, y, vx, vy;
    bool x_turns, y_turns;
  };
  // The top left corner; the floor at the ground line; the right wall at 399.
  const Case cases[] = {
      {0, 0, -0xB0000, -0xB0000, true, true},        {0, 0, 0xB0000, 0xB0000, false, false},
      {0, 100, -0xB0000, 0xB0000, true, false},      {399, 100, 0xB0000, -0xB0000, true, false},
      {200, kGround, 0xB0000, 0xB0000, false, true}, {200, 100, 0xB0000, 0xB0000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    set_obj_x(b, c.x);
    set_obj_y(b, c.y);
    p1_xvel.set(c.vx);
    b.oyvel = c.vy;
    as(0);
    ball_bounce_step();
    const i32 vx = p1_xvel.get(), vy = b.oyvel;
    if (c.x_turns) {
      EXPECT_EQ(vx, -c.vx);
    }
    if (!c.x_turns && !c.y_turns) {
      EXPECT_EQ(vx, c.vx);
      EXPECT_EQ(vy, c.vy);
    }
    if (c.y_turns && !c.x_turns) {
      EXPECT_EQ(vy, -c.vy);
    }
    EXPECT_EQ(std::abs(vx), 0xB0000);
    EXPECT_EQ(std::abs(vy), 0xB0000);
  }
}

TEST_F(Rushes, RowsSharingABodyDifferOnlyInTheirStoredValues) {
  EXPECT_EQ(propell_table.get(0), propell_table.get(43));
  EXPECT_EQ(propell_table.get(16), propell_table.get(21));
  for (auto [a, b] : {std::pair{2u, 37u}, std::pair{34u, 38u}}) {
    const RushValues va = rush_values(a), vb = rush_values(b);
    EXPECT_NE(va.strike, vb.strike);
    EXPECT_LT(va.speed, vb.speed);
    EXPECT_LT(va.ticks, vb.ticks);
  }
}

}  // namespace rushes_test
}  // namespace vz
