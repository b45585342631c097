/*
 * Checks the effects that throw pieces, play explosion pictures and drop splats, by running them
 * and reading back the objects and processes they leave. Arguments travel in the global registers
 * rA9 to rA11, so a test fills these after reset() and before the effect runs. Numbered effects go
 * through start_fx() and need tick() to make progress, while explode_pieces_now() makes its pieces
 * within the call. The table-driven tests reset the game for each case, because the object lists,
 * process pool and random state are shared by everything that runs.
 */
#include "game/effects/explode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/effects/fx_art.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/random.h"
#include "tests/game/fixtures/fx_fixture.h"

namespace vz {
namespace {

class Explode : public test::FxTest {};

// Every object of the main list but the source, as "x,y" positions hashed tick by tick.
TEST_F(Explode, PieceListsFlyTheSameWayUnderAFixedSeed) {
  struct Case {
    u32 effect;
    u32 pieces;     // objects the list makes in its first tick
    u64 hashes[4];  // after ticks 1, 10, 30, 90
  } cases[] = {
      {21, 32, {0x3c44bd75e85bb0e7, 0xd50cfb01221da81, 0x22cf3e32ddff605, 0x5af11da6ef9cb833}},
      {46, 12, {0x6579e1a4cd3d2111, 0xbb0c21440c165698, 0x8721c10121146818, 0x284b1e72cb52decc}},
      // 28 sinking pieces and the first splat.
      {26, 29, {0xc9d503c7e8b852a5, 0xa26e7fde890323d6, 0x21cca315d8e706b1, 0x1339ececd0d63b99}},
      {2, 50, {0x550cb19c3343555d, 0xd1de5ef894935df4, 0xa899b1a69c87f5e8, 0x1d5125678dbf2422}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect));
    reset();
    start_fx(c.effect);
    const u32 at[4] = {1, 10, 30, 90};
    // Counts passes across all four checkpoints, so the effect is started once and sampled after
    // 2, 11, 31 and 91 passes in total.
    u32 done = 0;
    for (u32 i = 0; i < 4; ++i) {
      while (done < at[i] + 1) {  // the effect's first pass, then `at` ticks of flight
        tick();
        ++done;
      }
      // The count is compared at the first checkpoint only; from then on the hash alone judges the
      // flight.
      if (i == 0) {
        EXPECT_EQ(pieces().size(), c.pieces);
      }
      EXPECT_EQ(positions_hash(), c.hashes[i])
          << "tick " << at[i] << " 0x" << std::hex << positions_hash();
    }
  }
}

TEST_F(Explode, EveryListMakesItsPiecesAndTwinsInOneTick) {
  struct Case {
    const char* name;
    u32 list;
    u32 objects;
  } cases[] = {
      {"body", pieces_body.addr(), 32},       {"wide", pieces_wide.addr(), 32},
      {"low", pieces_low.addr(), 32},         {"small", pieces_small.addr(), 12},
      {"spin", pieces_spin.addr(), 18},       {"stab", pieces_stab.addr(), 18},
      {"sinking", pieces_sinking.addr(), 28}, {"vanishing", pieces_vanishing.addr(), 26},
      {"debris", pieces_debris.addr(), 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // rA9 is the object that bursts and rA11 the address of the piece list. No tick follows the
    // call, so the counts and speeds below are those the pieces are made with.
    rA9 = source;
    rA11 = c.list;
    explode_pieces_now();
    std::vector<u32> ps = pieces();
    EXPECT_EQ(ps.size(), c.objects);
    EXPECT_EQ(processes(kPieceId), c.objects);
    // Every row spawns twins flying the other way; every piece starts upwards.
    u32 rightwards = 0;
    for (u32 p : ps) {
      rightwards += obj(p).oxvel > 0;
      EXPECT_NE(obj(p).oxvel, 0);
      EXPECT_LT(obj(p).oyvel, 0);
    }
    // Speeds of zero are ruled out above, so the pieces not counted here fly left. For a list of
    // 32 objects, 16 must go each way.
    EXPECT_EQ(2 * rightwards, c.objects);
  }
}

// A base and a range count in 1/256 pixel a tick, and the random part runs from 1 to range * 256.
// With base 2 and range 4 the x speed lies between 513 and 1536; with base 4 and range 8 the y
// speed lies between -3072 and -1025, negative being upwards.
TEST_F(Explode, RowsPlaceAndSpeedTheirPieces) {
  struct Case {
    const char* name;
    u32 frame;  // the row's first frame
    i16 xrange, xbase, yrange, ybase;
    i32 x, y;            // where the piece starts
    i32 min_xv, max_xv;  // its speeds
    i32 min_yv, max_yv;
  } cases[] = {
      // randu of 0 is 1: a row without speeds still moves by 1/65536 a tick.
      {"no speeds", fx_frame(content::fx::kPiece0), 0, 0, 0, 0, 160 + 4, 100 - 8, 1, 1, -1, -1},
      {"fixed and random", fx_frame(content::fx::kPiece0), 4, 2, 8, 4, 164, 92, 2 * 256 + 1,
       2 * 256 + 4 * 256, -(4 * 256 + 8 * 256), -(4 * 256 + 1)},
      // A picture of the arena's bank flies in the scaled plane: 0.8 x, 0.85 y.
      {"arena bank", 0x1F000010, 0, 0, 0, 0, (164 * 0xCCCC) >> 16, (92 * 0xD999) >> 16, 1, 1, -1,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (u32 n = 0; n < 20; ++n) {
      reset();
      const u32 list = one_row(c.frame, 1, 4, -8, c.xrange, c.xbase, c.yrange, c.ybase, 3);
      // A different seed in each of the 20 rounds tries the limits against several draws. It has
      // to be set before the pieces are made, since their speeds are drawn then.
      rand_state.set(0, 0x1234567u * (n + 1));
      rA9 = source;
      rA11 = list;
      explode_pieces_now();
      ASSERT_EQ(pieces().size(), 1u);
      const DispObj& d = obj(pieces()[0]);
      // The row's offset of 4, -8 is added to the source at 160, 100. For the arena bank the sum
      // is scaled and cut to whole pixels: 164 becomes 131 and 92 becomes 78.
      EXPECT_EQ(obj_x(d), c.x);
      EXPECT_EQ(obj_y(d), c.y);
      EXPECT_GE(d.oxvel, c.min_xv);
      EXPECT_LE(d.oxvel, c.max_xv);
      EXPECT_GE(d.oyvel, c.min_yv);
      EXPECT_LE(d.oyvel, c.max_yv);
    }
  }
}

TEST_F(Explode, LandingKinds) {
  struct Case {
    i16 landing;
    u32 splishes;    // splash sounds over the whole fall
    bool stays;      // the piece is still shown after its process has ended
    u32 sub_pieces;  // processes of sub-pieces seen
  } cases[] = {
      {0, 3, false, 0}, {1, 3, false, 0}, {2, 3 + 2, false, 2}, {3, 1, true, 0},
      {4, 0, false, 0}, {5, 0, false, 0}, {6, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("landing " + std::to_string(c.landing));
    reset();
    const u32 list = one_row(fx_frame(content::fx::kPiece0), 1, 0, 0, 0, 0, 0, 0, c.landing);
    rA9 = source;
    rA11 = list;
    explode_pieces_now();
    ASSERT_EQ(pieces().size(), 1u);
    u32 subs = 0;
    // Sub-pieces are waited for as well, since they have processes of their own. The limit of 400
    // ticks turns a piece that never lands into a failure instead of an endless loop.
    for (u32 t = 0; t < 400 && (processes(kPieceId) || processes(kSubPieceId)); ++t) {
      tick();
      // Keeps the highest number alive at the same time, not a running total.
      subs = std::max(subs, processes(kSubPieceId));
    }
    EXPECT_EQ(processes(kPieceId), 0u) << "the piece never settled";
    EXPECT_EQ(splishes(), c.splishes);
    EXPECT_EQ(subs, c.sub_pieces);
    EXPECT_EQ(pieces().size(), c.stays ? 1u : 0u);
  }
}

TEST_F(Explode, APieceWithoutAProcessGoesBackToThePool) {
  // Fill the process pool but for nothing.
  while (free_list.get()) start(0x77, a_sucide);
  // Taken once the process pool is empty, so the later comparison shows one object missing for
  // each piece that was allocated and not given back.
  const u32 before = free_objects();
  rA9 = source;
  rA11 = pieces_body.addr();
  explode_pieces_now();
  EXPECT_EQ(pieces().size(), 0u);
  EXPECT_EQ(free_objects(), before);
}

TEST_F(Explode, ExplosionPicturesPlayAndGoWithTheirOwner) {
  struct Case {
    u32 effect;
    u16 id;    // the effect's own process id while it plays
    i32 x, y;  // where the picture is
    i32 depth;
    u32 ticks;  // how long it plays
    bool shakes;
  } cases[] = {
      {30, kGroundBlastId, 160, 200 - 4, kFrontOfFighters, 4 * 3, true},
      {64, kGroundBlastId, 160, 200 - 4, kFrontOfFighters, 4 * 3, false},
      {10, kPieceId, 160, 100 + 10, kFrontOfFighters, 4 * 3, true},
      {8, kSmallBlastId, 160, 100 + 48, kBehindFighters, 2 * 4, true},
      {9, kSmallBlastId, 160, 100 + 48, 0x50 - 1, 2 * 2, false},
      {5, kSmallBlastId, 30, 40, 0x51, 2 * 4, false},
      {16, kSmallBlastId, 30 + 5, 40 - 3, kFrontOfFighters, 2 * 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect));
    reset();
    // A depth other than zero tells the relative cases apart from the fixed ones: effect 9 draws
    // one below its source, at 0x4F, and effect 5 one above, at 0x51.
    obj(source).ozval = 0x50;
    // Packs a position with y in the high half and x in the low half, here 30, 40. Effect 16 adds
    // an offset packed the same way: 0xFFFD0005 is 5 right and 3 up, which gives 35, 37.
    rA10 = 40u << 16 | 30;
    rA11 = c.effect == 16 ? 0xFFFD0005u : 40;
    // Effect 5 takes its position unpacked, with x alone in rA10 and y in rA11.
    if (c.effect == 5) rA10 = 30;
    const u32 p = start_fx(c.effect);
    tick();
    ASSERT_EQ(proc(p).procid, static_cast<i16>(c.id));
    ASSERT_EQ(pieces().size(), 1u);
    const DispObj& d = obj(pieces()[0]);
    EXPECT_EQ(obj_x(d), c.x);
    EXPECT_EQ(obj_y(d), c.y);
    EXPECT_EQ(d.ozval, c.depth);
    EXPECT_EQ(processes(kShakeProcId), c.shakes ? 1u : 0u);
    // Starts at 1 because the tick that started the effect already counts. A picture of 12 ticks
    // must still be there after the twelfth and be gone after the next one.
    for (u32 t = 1; t < c.ticks; ++t) tick();
    EXPECT_EQ(pieces().size(), 1u) << "gone early";
    tick();
    EXPECT_EQ(pieces().size(), 0u);
    // The helper process and the effect's own process must end with the picture, or they would
    // hold on to their slots in the pool.
    EXPECT_EQ(processes(kMultiKeeperId), 0u);
    EXPECT_FALSE(is_active_process(p));
  }
}

TEST_F(Explode, SplatSetsAndTheirTimes) {
  struct Case {
    u32 effect;
    std::vector<std::pair<i32, i32>> at;  // splat positions relative to the source, in order
    u32 span;                             // ticks from the first splat to the last
    i32 depth;
  } cases[] = {
      {32, {{0, 0}, {0, 32}, {0, 64}}, 0, 100 << 16},
      {35, {{-16, 0}, {16, 0}}, 0, 100 << 16},
      {56, {{0, 16}}, 0, 100 << 16},
      {61, {{-48, 96}, {-16, 80}, {16, 96}}, 0, 0},
      {26,
       {{0, 64}, {48, 48}, {-64, 32}, {48, 64}, {0, 32}, {48, 48}},
       4 + 4 + 8 + 4 + 4,
       100 << 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect));
    reset();
    start_fx(c.effect);
    std::vector<std::pair<i32, i32>> seen;
    u32 first = 0, last = 0;
    for (u32 t = 0; t < 40; ++t) {
      tick();
      for (u32 p : list(objlst.addr())) {
        const DispObj& d = obj(p);
        if (d.oshape != fx_frame(content::fx::kSplat0)) continue;
        // The top bit of oflags2 is this test's own mark. A splat shows for more than one tick,
        // and without the mark it would be counted again on each of them.
        if (d.oflags2 & 0x80000000u) continue;
        obj(p).oflags2 |= 0x80000000u;  // counted
        EXPECT_EQ(d.ozval, c.depth);
        seen.push_back({obj_x(d) - 160, obj_y(d) - 100});
        if (seen.size() == 1) first = t;
        last = t;
      }
    }
    std::vector<std::pair<i32, i32>> want = c.at;
    // Sorting both sides drops the order but keeps duplicates, so effect 26 must really place two
    // splats at 48, 48.
    std::sort(seen.begin(), seen.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(seen, want);
    // Effect 26 has five gaps between six splats, 24 ticks in all. A span of 0 means the whole set
    // appears in one tick.
    EXPECT_EQ(last - first, c.span);
  }
}

}  // namespace
}  // namespace vz
