// The camera: the scroller's choice of direction and speed row, the speed routines' rows, and the
// vertical step.
#include <gtest/gtest.h>

#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/kernel/lockup.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc_data.h"
#include "tests/game/fixtures/kernel_fixture.h"

namespace vz::test {
namespace {

// Puts two bare objects in the fighters' places and sets edges and speed table by hand, so the
// camera's decisions depend only on positions, speeds and flags that each test chooses.
class ScrollTest : public KernelTest {
 protected:
  u32 o1 = 0, o2 = 0;
  void SetUp() override {
    KernelTest::SetUp();
    scrtab.set(rd32(table_o_mods.get(13) + 16));  // the cave: ..., 1.25, 1.5, 2.0
    // The edges bound the camera's x, not the fighters', so the cases at 0 and 801 expect no
    // movement further out.
    left_edge.set(0);
    right_edge.set(801);
    o1 = obj_take();
    o2 = obj_take();
    p1_obj.set(o1);
    p2_obj.set(o2);
  }
  // Sets whole-pixel positions; the default height of 200 keeps both fighters low, so horizontal
  // cases need not mention it.
  void fighters(i32 x1, i32 x2, i32 y1 = 200, i32 y2 = 200) {
    set_obj_x(obj(o1), x1);
    set_obj_x(obj(o2), x2);
    set_obj_y(obj(o1), y1);
    set_obj_y(obj(o2), y2);
  }
};

// The fighters' speed is rounded up to a row of the table: 4 stays 4, 5 becomes 6, and 12 is held
// at the top row of 10. At rest the camera moves at 0x28000, which is 2.5 pixels a tick.
TEST_F(ScrollTest, TheScrollerPicksADirectionAndASpeedRow) {
  struct Case {
    const char* what;
    i32 cam, x1, x2, v1, v2;
    u32 bits1, bits2;
    i32 speed;  // the main plane's speed afterwards
  } cases[] = {
      {"100 apart: the midpoint is off centre", 300, 350, 450, 0, 0, 0, 0, -0x28000},
      {"101 apart: both inside the band", 300, 350, 451, 0, 0, 0, 0, 0},
      {"close and centred", 100, 300, 400, 0, 0, 0, 0, 0},
      {"at the left edge", 0, 10, 300, 0, 0, 0, 0, 0},
      {"a pixel right of the left edge", 1, 10, 300, 0, 0, 0, 0, -0x28000},
      {"standing still right of the band", 0, 100, 400, 0, 0, 0, 0, 0x28000},
      {"a dash at 5 takes the 6 row", 300, 310, 600, 0x50000, 0, 0, 0, -0x60000},
      {"12 takes the 10 row", 300, 310, 600, 0, -0xC0000, 0, 0, -0xA0000},
      {"exactly 4 takes the 4 row", 300, 310, 600, 0x40000, 0, 0, 0, -0x40000},
      {"the right fighter's no-edge bit", 300, 350, 700, 0, 0, 0, kNoEdge, 0},
      {"without it the camera follows him", 300, 350, 700, 0, 0, 0, 0, 0x28000},
      {"the left fighter's no-edge bit", 300, 310, 500, 0, 0, kNoEdge, 0, 0},
      {"at the right edge", 801, 900, 1300, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Repeats the setup for each row, so that no scroller process or speed from the case before
    // carries over.
    SetUp();
    worldtlx.set(c.cam << 16);
    fighters(c.x1, c.x2);
    obj(o1).oflags2 = c.bits1;
    obj(o2).oflags2 = c.bits2;
    p1_xvel.set(c.v1);
    p2_xvel.set(c.v2);
    start(kScrollProcId, a_scroller);
    // Several passes let the scroller start and settle on a direction before its speed is read.
    for (int i = 0; i < 6; ++i) dispatch_checked();
    EXPECT_EQ(scrollx.get(), c.speed) << c.what;
    // The ratio 1.5 / 2 is 3/4: a main speed of 0x28000 gives plane 1 0x1E000, the same value the
    // speed routine's table expects below.
    EXPECT_EQ(scrollx1.get(), c.speed * 3 / 4) << c.what;  // the cave's plane 1 runs at 1.5 of 2
  }
}

TEST_F(ScrollTest, SpeedRoutinesScaleTheRatesRow) {
  struct Case {
    const CodePoint* routine;
    i32 plane1;  // 1.5 at a camera of 2
  } cases[] = {
      {&a_ss_10000, 0xC000},      {&a_ss_20000, 0x18000},      {&a_ss_28000, 0x1E000},
      {&a_ss_30000, 0x24000},     {&a_ss_40000, 0x30000},      {&a_ss_60000, 0x48000},
      {&a_ss_70000, 0x54000},     {&a_ss_80000, 0x60000},      {&a_ss_a0000, 0x78000},
      {&a_ss_10000_neg, -0xC000}, {&a_ss_20000_neg, -0x18000}, {&a_ss_a0000_neg, -0x78000},
  };
  for (const Case& c : cases) {
    // The routines are called directly, without a camera process, and use the cave's rates that
    // SetUp put in scrtab.
    call(*c.routine);
    EXPECT_EQ(scrollx1.get(), c.plane1) << c.routine->routine;
    EXPECT_EQ(scrollx3.get(), 0) << c.routine->routine;
  }
  // The tables list the rows in ascending speed.
  for (u32 i = 1; i < 9; ++i)
    EXPECT_GT(scroll_speeds_right.get(2 * i), scroll_speeds_right.get(2 * i - 2));
  // Each row takes two entries, so index 18 comes right after nine rows, and the left table holds
  // a zero there.
  EXPECT_EQ(scroll_speeds_left.get(18), 0u);
}

TEST_F(ScrollTest, TheVerticalStepRaisesAndLowersTheCamera) {
  struct Case {
    const char* what;
    i32 top, y1, y2;
    i32 scrolly, top_after;
  } cases[] = {
      {"both below, at rest", 0, 200, 200, 0, 0},
      {"both below, under the ceiling line", 5, 200, 200, 0, 0},
      {"both below, raised", -10, 200, 200, 0x18000, -10},
      {"one above the line", 0, 20, 200, -0x18000, 0},
      {"16 above the rest", -16, 10, 200, 0, -16},
      {"within 2 of the line", 0, 39, 200, 0, 0},
  };
  for (const Case& c : cases) {
    ceiling_y.set(0);
    worldtly.set(c.top << 16);
    fighters(100, 200, c.y1, c.y2);
    // The step mainly sets a speed for the camera. Of these rows only the one starting at 5
    // changes the position itself, pulling it back to the ceiling at 0.
    vertical_step();
    EXPECT_EQ(scrolly.get(), c.scrolly) << c.what;
    EXPECT_EQ(whole(worldtly.get()), c.top_after) << c.what;
  }
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

TEST_F(ScrollTest, ARedirectedCameraFollowsWhileTheWatchedActionLasts) {
  worldtlx.set(300 << 16);
  fighters(400, 500);
  const u32 cam = start(kScrollProcId, a_scroller);
  const u32 fighter = start(1, a_scroller);  // any process stands in for the fighter's
  FighterData& f = pdata<FighterData>(fighter);
  const u32 ball = obj_take();
  set_obj_x(obj(ball), 900);  // right of the band
  // The camera takes its target from this field of the fighter's data, as the check on the
  // camera's A11 shows.
  f.popp_obj = ball;
  vz::fighter(fighter).paction = 0x221;
  proc(fighter).procid = 0x7000;  // out of the way of the scroll process's id
  for (int i = 0; i < 6; ++i) dispatch_checked();
  // redirect_scroller works for the process in A13 and sends the camera to the routine in A7, so
  // both must be set before each call.
  rA13 = fighter;
  rA7 = a_psycho_ball_scroll;
  redirect_scroller();
  EXPECT_EQ(proc(cam).pwake, a_psycho_ball_scroll.address());
  EXPECT_EQ(proc(cam).pa11, ball);
  dispatch_checked();
  EXPECT_EQ(scrollx.get(), 0x20000) << "follows the ball at 2";
  // After its first tick the camera watches for the teleport's action, as both entries do.
  dispatch_checked();
  // A match at position 0 is a starts-with test: the camera must be back in one of the scroller's
  // own routines.
  EXPECT_EQ(code_name(proc(cam).pwake).rfind("scroller", 0), 0u)
      << "0x221 is no longer followed: " << code_name(proc(cam).pwake);
  vz::fighter(fighter).paction = 0x215;
  rA13 = fighter;
  rA7 = a_tele_punch_scroll;
  redirect_scroller();
  dispatch_checked();
  dispatch_checked();
  // Action 0x215 is the one being watched for, so the camera still follows after the second tick,
  // where 0x221 had sent it back to the scroller.
  EXPECT_EQ(scrollx.get(), 0x20000);
  // With the camera at about 300 the ball is now some 200 pixels into the screen, so following it
  // needs no movement.
  set_obj_x(obj(ball), 500);  // inside the band
  dispatch_checked();
  EXPECT_EQ(scrollx.get(), 0);
}

}  // namespace
}  // namespace vz::test
