// The cast roll and the credits: the fighters of each page and their explosions, the last
// page's freeze, and the story set the credits flip.
#include <gtest/gtest.h>

#include <vector>

#include "game/kernel/fighter_state.h"
#include "tests/game/frontend/endings_fixture.h"

namespace vz {

bool g_credits_test_done = false;

// The closing screens called as the closing sequence calls them: rA11 the screen.
VZ_ROUTINE(test_call_closing) {
  VZ_BEGIN(test_call_closing);
  if (rA11) {
    VZ_JSRP(a_game_credits);
  } else {
    VZ_JSRP(a_vz3_cast_o_characters);
  }
  g_credits_test_done = true;
  VZ_JUMP(a_wait_forever);
}

namespace credits_test {

class Closing : public test::EndingTest {
 protected:
  void call(bool credits) {
    won_by(3);
    g_credits_test_done = false;
    rA11 = credits;
    enter(a_test_call_closing);
  }
  static u32 objects_of(i16 id) {
    u32 n = 0;
    for (u32 q = objlst.get(); q; q = obj(q).olink) n += obj(q).oid == id;
    return n;
  }
};

// Eleven pages: the fighters by pairs under ids 1 and 2, exploding 8 ticks before their page
// goes; the last page's fighters stop posing 64 ticks in and stand frozen 352 more.
TEST_F(Closing, CastPagesShowTheirFightersAndExplodeBeforeThePageGoes) {
  call(false);
  const u32 fighters[11] = {4, 3, 4, 3, 3, 3, 2, 2, 2, 3, 3};
  // The tick the roll starts on, the title's 112 ticks and the gap of 16.
  u32 ticks = until([] { return processes(kCastPoseId) != 0; }, 300);
  EXPECT_EQ(ticks, 1u + 112 + 16);
  EXPECT_EQ(gstate.get(), 1);
  for (u32 page = 0; page < 11; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(processes(kCastPoseId), fighters[page]);
    EXPECT_EQ(objects_of(1), fighters[page] < 2 ? fighters[page] : 2u);
    EXPECT_EQ(objects_of(2), fighters[page] - 2);
    if (page == 10) break;
    // The page before's explosions play out into this page; this page's come after them.
    const u32 old_booms = until([] { return processes(kCastBoomId) == 0; }, 300);
    EXPECT_LT(old_booms, 248u);
    const u32 boom = old_booms + until([] { return processes(kCastBoomId) != 0; }, 300);
    EXPECT_EQ(boom, 248u);
    EXPECT_EQ(processes(kCastBoomId), fighters[page]);
    const u32 gone = until([] { return processes(kCastPoseId) == 0; }, 300);
    EXPECT_EQ(gone, 8u);
    until([] { return processes(kCastPoseId) != 0; }, 10);
  }
  const u32 frozen = until([] { return processes(kCastPoseId) == 0; }, 300);
  EXPECT_EQ(frozen, 64u);
  EXPECT_EQ(processes(kCastBoomId), 0u);
  const u32 rest = until([] { return g_credits_test_done; }, 1000);
  EXPECT_EQ(rest, 320u + 32 + 8);
}

// The credits rise a pixel a tick, hold still between pages, and leave motion frozen; two runs
// leave the story set where it was.
TEST_F(Closing, TwoCreditRunsLeaveTheStorySetAsItWas) {
  for (i16 start : {0, 1}) {
    SCOPED_TRACE(start);
    for (u32 run = 0; run < 2; ++run) {
      call(true);
      story_index.set(run ? static_cast<i16>(1 - start) : start);
      until([] { return !shown().empty(); }, 10);
      const i32 y0 = obj_y(obj(objlst2.get()));
      step();
      EXPECT_EQ(obj_y(obj(objlst2.get())), y0 - 1);
      until([] { return g_credits_test_done; }, 10000);
      ASSERT_TRUE(g_credits_test_done);
      EXPECT_EQ(f_novel.get(), 1);
      EXPECT_EQ(p1_state.get(), 0);
    }
    EXPECT_EQ(story_index.get(), start);
  }
}

}  // namespace credits_test
}  // namespace vz
