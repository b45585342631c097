// Sparks and puffs, rubble, body parts, globs, the drip and the spark ring: what each throws,
// where, and what is left when it is done.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/effects/trails.h"
#include "game/kernel/frames.h"
#include "game/kernel/lockup.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/fx_fixture.h"

namespace vz {
namespace {

namespace fx = content::fx;

class Throwers : public test::FxTest {
 protected:
  // Walks the main list and collects the objects whose picture is one of `frames` consecutive
  // frames. The source is not left out, so the range must not contain its picture.
  static std::vector<u32> showing(u32 frame_first, u32 frames) {
    std::vector<u32> out;
    for (u32 p = objlst.get(); p; p = obj(p).olink) {
      const u32 s = obj(p).oshape;
      for (u32 f = 0; f < frames; ++f)
        if (s == fx_frame(fx::Frame(frame_first + f))) out.push_back(p);
    }
    return out;
  }
};

TEST_F(Throwers, WhatEachThrows) {
  struct Case {
    const char* name;
    u32 effect;
    std::function<void()> setup;
    u32 first_objects;  // objects besides the source after the first pass
    u32 most_objects;   // the most at once
    u32 left_at_end;    // objects that stay once every process is done (or at 300 ticks)
  } cases[] = {
      {"spark", 4, [] { rA11 = 1; }, 1, 1, 0},
      {"low spark", 15, [] {}, 1, 1, 0},
      {"puff cloud", 48, [] {}, 8, 8 * 3, 0},
      {"puff rounds", 54, [] { rA10 = 3; }, 3, 3 * 3, 0},
      {"rubble", 12, [] {}, 16, 16, 16},
      {"body parts", 49, [] {}, 1, 4, 4},
      {"spit glob", 47,
       [] {
         rA9 = piece_script(0);
         rA10 = rA11 = rA8;
       },
       20, 20, 0},
      {"thin drip", 25,
       [] {
         rA10 = rA8;
         rA11 = 0;
       },
       0, 1, 1},
      {"smoke cloak, not a smoky fighter", 31, [] {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // Set before setup() runs, because the spit glob and the thin drip copy rA8 into their own
    // argument registers.
    rA8 = source;
    c.setup();
    // Calls create_fx() directly with the registers it reads: rA13 points to the active process
    // list and rA0 holds the effect number.
    rA13 = active.addr();
    rA0 = c.effect;
    create_fx();
    tick();
    EXPECT_EQ(pieces().size(), c.first_objects);
    u32 most = 0;
    for (u32 t = 0; t < 300; ++t) {
      // Sampled before the tick, so the objects of the first pass count towards the maximum too.
      most = std::max<u32>(most, static_cast<u32>(pieces().size()));
      tick();
    }
    EXPECT_EQ(most, c.most_objects);
    EXPECT_EQ(pieces().size(), c.left_at_end);
    // With no process left, the objects counted above are ones that stay by themselves, such as
    // the 16 rocks or the single puddle.
    EXPECT_EQ(active_list().size(), 0u) << "a process is still running";
  }
}

// The offset for effect 4 is not a pixel distance: 0, 2 and 4 give y 130, 114 and 82. Effect 15
// mirrors its place with the source, 48 pixels ahead of x 160, so 208 facing right and 112 facing
// left.
TEST_F(Throwers, SparksArePlacedOnTheirSourceAndPuffsRise) {
  struct Case {
    u32 effect;
    u32 offset;  // rA11
    bool left;   // the source faces left
    i32 x, y, depth;
  } cases[] = {
      {4, 0, false, 160, 130, 0},     {4, 4, false, 160, 82, 0},     {4, 2, true, 176, 114, 0},
      {15, 0, false, 208, 164, 0x51}, {15, 0, true, 112, 164, 0x51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect) + " offset " + std::to_string(c.offset));
    reset();
    if (c.left) obj(source).oflags = static_cast<i16>(obj(source).oflags | kFlipX);
    rA11 = c.offset;
    start_fx(c.effect);
    dispatch_checked();
    ASSERT_EQ(pieces().size(), 1u);
    const DispObj& d = obj(pieces()[0]);
    EXPECT_EQ(obj_x(d), c.x);
    EXPECT_EQ(obj_y(d), c.y);
    EXPECT_EQ(d.ozval, c.depth);
    EXPECT_EQ(d.oid, static_cast<i16>(kSparkId));
    EXPECT_TRUE(d.oflags & 0x80);
    EXPECT_EQ((d.oflags & kFlipX) != 0, c.left);
  }
  reset();
  // For effect 54 rA10 is the number of puffs in a round. Forty of them give the random speeds, 1
  // to 4 pixels a tick upwards and at most 2 sideways, a fair chance to leave their limits.
  rA10 = 40;
  start_fx(54);
  dispatch_checked();
  ASSERT_EQ(pieces().size(), 40u);
  for (u32 p : pieces()) {
    EXPECT_GE(obj(p).oyvel, -(4 << 16));
    EXPECT_LE(obj(p).oyvel, -(1 << 16));
    EXPECT_GE(obj(p).oxvel, -(2 << 16));
    EXPECT_LE(obj(p).oxvel, 2 << 16);
  }
}

TEST_F(Throwers, RubbleLiesOnTheGroundWhereItStops) {
  start_fx(12);
  for (int t = 0; t < 300; ++t) tick();
  std::vector<u32> rocks = showing(fx::kRock0, 9);
  ASSERT_EQ(rocks.size(), 16u);
  for (u32 r : rocks) {
    const DispObj& d = obj(r);
    EXPECT_EQ(d.ozval, 0x52);
    EXPECT_EQ(d.oxvel, 0);
    EXPECT_EQ(d.oyvel, 0);
    // Its ground line is ground_y - height + 16; it stops once its scaled bottom reaches it.
    const i32 line = 200 - d.osizey + 16;
    // 0x12D2D is about 1.176 in 16.16 fixed point. A rock 20 high has its line at 196 and a scaled
    // height of 23, so it may rest anywhere from y 173 to 203.
    EXPECT_GE(obj_y(d) + (d.osizey * 0x12D2D >> 16), line);
    EXPECT_LT(obj_y(d), line + 8);
  }
}

TEST_F(Throwers, TheDripFallsAndLeavesAPuddle) {
  rA10 = source;
  rA11 = 0xFFF00008;  // 8 right, 16 up
  start_fx(25);
  u32 first = 0;
  // Stops at the first tick that shows an object. If none comes, `first` stays 0 and the lower
  // limit below fails.
  for (u32 t = 1; t <= 40 && !first; ++t) {
    tick();
    if (!pieces().empty()) first = t;
  }
  // The drip waits 16 to 23 ticks; the extra one is the pass that starts the effect.
  EXPECT_GE(first, 16u + 1);
  EXPECT_LE(first, 23u + 1);
  ASSERT_EQ(pieces().size(), 1u);
  // The object is remembered because the same one later turns into the puddle: its picture changes
  // and it stays on the list after the process has ended.
  const u32 drip = pieces()[0];
  EXPECT_EQ(obj_x(obj(drip)), 168);
  EXPECT_EQ(obj_y(obj(drip)), 84);
  EXPECT_EQ(obj(drip).ozval, 100 << 16);
  for (int t = 0; t < 200; ++t) tick();
  EXPECT_EQ(obj(drip).oshape, fx_frame(fx::kPuddle));
  EXPECT_EQ(obj_y(obj(drip)), 200 - 68);
  EXPECT_EQ(active_list().size(), 0u);
}

TEST_F(Throwers, TheSparkRingTurns) {
  // Makes the puff script the answer for every animation looked up, so how long the ring lasts
  // does not depend on a fighter's own art.
  test::TestAnitab().fill(a_puff.addr()).use_for_all(true);
  rA10 = 100;
  rA11 = 50;
  start_fx(62);
  dispatch_checked();
  ASSERT_EQ(pieces().size(), 20u);
  for (u32 p : pieces()) {
    const DispObj& d = obj(p);
    EXPECT_EQ(obj_x(d), 100);
    EXPECT_EQ(obj_y(d), 98);
    EXPECT_EQ(d.opal, 0x13);
    // Speeds are 16.16 fixed point, so dividing by 65536 gives pixels a tick. The small tolerance
    // allows for rounding in the two components; the pieces differ in direction but not in speed.
    EXPECT_NEAR(std::hypot(d.oxvel / 65536.0, d.oyvel / 65536.0), 8.0, 0.01);
  }
  // Straight up first, then on round the circle every 4 ticks.
  bool up = false;
  for (u32 p : pieces()) up |= obj(p).oxvel == 0 && obj(p).oyvel == -(8 << 16);
  EXPECT_TRUE(up);
  // The ring must be whole after 19 ticks and gone, all 20 pieces together, on the twentieth.
  for (int t = 0; t < 19; ++t) tick();
  EXPECT_EQ(pieces().size(), 20u);
  tick();
  EXPECT_EQ(pieces().size(), 0u);
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

class FighterArtEffects : public test::FxTest {
 protected:
  // The base fixture is set up first, then one known piece script serves all animation lookups. A
  // test that needs another script installs it over this one.
  void SetUp() override {
    FxTest::SetUp();
    test::TestAnitab().fill(piece_script(0)).use_for_all(true);
  }
};

// For character 35 the copy shows on frames 0x9900052C to 0x99000568, both ends included; the
// cases just outside and the one for character 34 must hide it. Hiding only sets kInviso, so the
// object and its process are there in every case.
TEST_F(FighterArtEffects, TheFormCopyRidesOnlyOnItsRangeOfFrames) {
  struct Case {
    i16 character;
    u32 frame;
    bool shown;
  } cases[] = {
      {35, 0x9900052C, true},  {35, 0x99000568, true},  {35, 0x99000540, true},
      {35, 0x9900052B, false}, {35, 0x99000569, false}, {34, 0x99000540, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.character) + " " + std::to_string(c.frame));
    reset();
    obj(source).ochar = c.character;
    obj(source).oshape = c.frame;
    obj(source).ozval = 0x4F;
    start_fx(59);
    tick();
    tick();
    ASSERT_EQ(pieces().size(), 1u);
    const DispObj& copy = obj(pieces()[0]);
    EXPECT_EQ((copy.oflags2 & kInviso) == 0, c.shown);
    // One deeper value than the source's 0x4F, so the copy keeps a fixed place next to it in the
    // drawing order.
    EXPECT_EQ(copy.ozval, 0x50);
    EXPECT_EQ(copy.oxval, obj(source).oxval);
    EXPECT_EQ(processes(kFormCopyP1), 1u);
  }
}

TEST_F(FighterArtEffects, TheFreezeBurstIsCentredOnThePicture) {
  test::TestAnitab().fill(a_puff.addr()).use_for_all(true);  // three frames, then the end
  obj(source).oshape = fx_frame(fx::kSplat0);
  // ani2() takes the frame in rA0 and the object in rA8. It has to run before the effect starts,
  // as the burst is centred on the extents of the source's picture.
  rA0 = fx_frame(fx::kSplat0);
  rA8 = source;
  ani2();  // a 32 x 32 picture anchored at its centre
  start_fx(3);
  tick();
  ASSERT_EQ(pieces().size(), 1u);
  const DispObj& burst = obj(pieces()[0]);
  EXPECT_EQ(burst.ozval, 0x52 << 16);
  // Half way between the picture's extents, in world units (the picture is drawn 1.25 wide and
  // 1.176 high).
  EXPECT_EQ(obj_x(burst), 160);
  EXPECT_EQ(obj_y(burst), 100);
  EXPECT_EQ(processes(kFreezeBlastId), 1u);
  for (int t = 0; t < 10; ++t) tick();
  EXPECT_EQ(pieces().size(), 0u);
  EXPECT_EQ(processes(kFreezeBlastId), 0u);
  // The burst's picture, its own process and the keeper process must all be gone, not just the
  // picture.
  EXPECT_EQ(processes(kMultiKeeperId), 0u);
}

TEST_F(FighterArtEffects, TheGlobBurstThrowsEightEachWayAndSplashes) {
  obj(source).ochar = 3;
  start_fx(0);
  dispatch_checked();
  std::vector<u32> globs = pieces();
  ASSERT_EQ(globs.size(), 16u);
  u32 right = 0;
  for (u32 g : globs) {
    const DispObj& d = obj(g);
    right += d.oxvel > 0;
    // At least 2 pixels a tick to either side, which also rules out zero, so the globs not counted
    // as going right go left.
    EXPECT_GE(std::abs(d.oxvel), 0x20000);
    EXPECT_LT(d.oyvel, -0x50000);
    // All 16 start from one point, 160 pixels to the right of the source, whichever way they fly.
    EXPECT_EQ(obj_x(d), 160 + 0xA0);
  }
  EXPECT_EQ(right, 8u);
  for (int t = 0; t < 200; ++t) tick();
  EXPECT_EQ(pieces().size(), 0u);
  EXPECT_EQ(active_list().size(), 0u);
}

}  // namespace
}  // namespace vz
