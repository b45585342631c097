// The arena finish falls in the victim's process: where the ceiling's spikes stand and which
// frames they show, the body reaching them or not, the slide off, the camera handed over only
// when there is one; the pool's choice of flight, its splash and remains.
#include "game/finishing/stage_falls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/arena/arenas.h"
#include "game/data/vars.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "host/machine/host.h"
#include "tests/support/duel_fixture.h"

namespace vz::test {
namespace {

// These tests run the two arena finishes, the ceiling spikes and the pool, as the process of side
// 1, the victim. Each starts a fall with run_at, steps it frame by frame, then reads what it left
// in the object lists, the velocities and the ground line. A finish counts as over when f_death
// goes from the 2 set by fresh() to -1, so every wait for that has a frame limit and a fall that
// hangs fails instead of looping forever.
class StageFalls : public DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  // SetUp calls this once, and tests that loop over cases call it again, because a finished case
  // leaves f_death at -1 and the next wait would end at once.
  static void fresh() {
    reset_duel();
    f_death.set(2);
    PadData.set(0);
    f_start.set(1);
  }
  static std::vector<u32> pieces(u32 head) {
    std::vector<u32> out;
    for (u32 q = head; q; q = obj(q).olink)
      if (static_cast<u16>(obj(q).oid) == kStageFallObjId) out.push_back(q);
    return out;
  }
  // Makes a process that only waits, under the scroll id. rA8 to rA11 are cleared first so that no
  // leftover object address is in them when getprc runs.
  static u32 camera() {
    rA13 = active.addr();
    rA1 = kScrollProcId;
    rA7 = a_wait_forever;
    rA8 = rA9 = rA10 = rA11 = 0;
    getprc();
    return rA0;
  }
  // Matches only the start of the name, so a suffix after wait_forever does not matter.
  static bool parked(u32 side) {
    return code_name(proc(p(side)).pwake).rfind("wait_forever", 0) == 0;
  }
};

TEST_F(StageFalls, TheFirstSpikeColumnFollowsTheFarLayer) {
  // Columns lie on a grid of 421 + 70k. The answer is the last one strictly left of far_x, but
  // never below 421: 491 still gives 421, 492 gives 491, and 1000 gives 981.
  struct Case {
    i32 far_x, first;
  } const cases[] = {{-500, 421}, {0, 421}, {491, 421}, {492, 491}, {561, 491}, {1000, 981}};
  for (const Case& c : cases) EXPECT_EQ(first_spike_column(c.far_x), c.first) << c.far_x;
}

TEST_F(StageFalls, SevenColumnsOfSpikesInBothLayers) {
  // 600 in 16.16 fixed point. The last grid column below it is 421 + 2 * 70 = 561, where the far
  // row starts; the near row starts 432 to the left, at 129.
  worldtlx2.set(600 << 16);
  ceiling_y.set(-4000);  // out of reach: only the pieces are looked at
  run_at(1, a_ceiling_spike_fall);
  frame();
  const std::vector<u32> far = pieces(baklst1.get()), near = pieces(objlst.get());
  // The sizes must hold before going on, since the loop at the end indexes both rows up to
  // kSpikeColumns.
  ASSERT_EQ(far.size(), kSpikeColumns);
  ASSERT_EQ(near.size(), kSpikeColumns);
  std::vector<i32> far_x, near_x;
  for (u32 q : far) {
    far_x.push_back(obj_x(obj(q)));
    EXPECT_EQ(obj(q).oshape, ceiling_spike_frame(false));
    EXPECT_EQ(obj_y(obj(q)), -4000 - 64);
  }
  for (u32 q : near) {
    near_x.push_back(obj_x(obj(q)));
    EXPECT_EQ(obj(q).oshape, ceiling_spike_frame(true));
    EXPECT_EQ(obj(q).ozval, 50);
  }
  // Sorted because the order of the object list need not run from left to right.
  std::sort(far_x.begin(), far_x.end());
  std::sort(near_x.begin(), near_x.end());
  for (u32 k = 0; k < kSpikeColumns; ++k) {
    EXPECT_EQ(far_x[k], 561 + 70 * static_cast<i32>(k));
    EXPECT_EQ(near_x[k], 561 - 432 + 70 * static_cast<i32>(k));
  }
  EXPECT_EQ(dlists.get(), dlists_ceiling.addr());
}

TEST_F(StageFalls, ABodyThatNeverReachesTheSpikesStillEndsTheFinishingMove) {
  for (const bool with_camera : {false, true}) {
    SCOPED_TRACE(with_camera ? "a camera runs" : "no camera");
    fresh();
    const u32 cam = with_camera ? camera() : 0;
    ceiling_y.set(-4000);
    run_at(1, a_ceiling_spike_fall);
    u32 t = 0;
    while (f_death.get() != -1 && t++ < 400) frame();
    EXPECT_EQ(f_death.get(), -1);
    frame();
    EXPECT_TRUE(parked(1));
    if (with_camera) {
      // Either state passes: by now the camera routine may still be running or may already have
      // parked itself.
      EXPECT_EQ(code_name(proc(cam).pwake).rfind("ceiling_camera", 0) == 0 ||
                    code_name(proc(cam).pwake).rfind("wait_forever", 0) == 0,
                true)
          << code_name(proc(cam).pwake);
      EXPECT_EQ(proc(cam).pa11, o(1)) << "the camera was handed the body";
    }
  }
}

TEST_F(StageFalls, BothPadsDownSlideTheBodyOffTheSpikes) {
  ceiling_y.set(0);
  // The same bit in both halves of the word, one half for each pad.
  PadData.set(0x40004000);
  run_at(1, a_ceiling_spike_fall);
  u32 t = 0;
  while (obj_y(od(1)) >= -96 && t++ < 200) frame();
  ASSERT_LT(t, 200u) << "it reached the spikes";
  frames(2);
  // Smaller y is higher up, so the later check for a greater y means he has come down from here.
  const i32 stuck = obj_y(od(1));
  EXPECT_EQ(od(1).oxvel, 0);
  frames(100);
  EXPECT_EQ(obj_y(od(1)), stuck) << "held on the spikes a while";
  frames(60);
  EXPECT_GT(obj_y(od(1)), stuck) << "sliding off";
  t = 0;
  while (f_death.get() != -1 && t++ < 600) frame();
  EXPECT_EQ(f_death.get(), -1);
  EXPECT_EQ(obj_y(od(1)), fd(1).pground) << "down on the floor";
}

TEST_F(StageFalls, ThePoolThrowsHimBackOnlyWithRoomBehindHim) {
  // Velocities are 16.16: 0x20000 is 2 pixels a frame. At 400, with the winner at 100, he moves
  // away at 2 and his ground line rises by 32; at 250 he moves towards the winner at 4 and it
  // rises by 8. The mirrored rows swap the signs.
  struct Case {
    bool mirrored;
    i32 x, him;
    i32 xvel;
    i16 raise;
  } const cases[] = {
      {false, 400, 100, 0x20000, 32},
      {false, 250, 100, -0x40000, 8},
      {true, 200, 300, 0x40000, 8},
      {true, 50, 300, -0x20000, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + (c.mirrored ? " mirrored" : ""));
    fresh();
    set_obj_x(od(1), c.x);
    set_obj_x(od(0), c.him);
    od(1).oflags = c.mirrored ? kFlipX : 0;
    run_at(1, a_pit_splash_fall);
    frame();
    EXPECT_EQ(p2_xvel.get(), c.xvel);
    EXPECT_EQ(fd(1).pground, kGround - c.raise);
  }
}

TEST_F(StageFalls, ThePoolShowsItsSplashAndRemains) {
  run_at(1, a_pit_splash_fall);
  // t runs on through both loops, so the remains must show within about 400 frames of the start,
  // not of the splash.
  u32 t = 0, splash = 0;
  while (!splash && t++ < 200) {
    frame();
    for (u32 q : pieces(objlst.get()))
      if (obj(q).oshape == pit_splash_frame(0)) splash = q;
  }
  ASSERT_NE(splash, 0u);
  EXPECT_EQ(obj_y(obj(splash)), 224);
  EXPECT_EQ(obj(splash).ozval, 20);
  EXPECT_EQ(count_id(kPitSplashProcId), 1u);
  u32 remains = 0;
  while (!remains && t++ < 400) {
    frame();
    for (u32 q : pieces(objlst.get()))
      if (obj(q).oshape == pit_remains_frame(0)) remains = q;
  }
  ASSERT_NE(remains, 0u);
  EXPECT_EQ(obj_y(obj(remains)), 208);
  EXPECT_NE(od(1).oflags2 & 0x20u, 0u) << "the body is gone under";
  EXPECT_NE(obj(remains).oxvel, 0) << "drifting";
  frame();
  EXPECT_EQ(f_death.get(), -1);
  // A zero word closes a part of an animation script, so these pin where the parts end.
  EXPECT_EQ(pit_splash_script.get(8), 0u);
  EXPECT_EQ(pit_remains_script.get(5), 0u);
  EXPECT_EQ(pit_remains_script.get(12), 0u);
}

}  // namespace
}  // namespace vz::test
