// The victim routines and body effects on the duel, fighter 1 the victim: the cut-up body and
// its chain (also for a boss and with the pool short), the halves, the bitten head's flight, the
// bleeding run's bloods, how each routine leaves the victim, and a second takeover.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/finishing/feralux.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/generated_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"

namespace vz {

// Bloods asked for, as (tick, type), by the stand-in for the blood routine below.
std::vector<std::pair<u32, u32>> g_feralux_test_bloods;

VZ_ROUTINE(feralux_test_blood) {
  VZ_BEGIN(feralux_test_blood);
  g_feralux_test_bloods.emplace_back(static_cast<u32>(tick.get()), rA0);
  VZ_END;
}

namespace {

class FeraluxVictims : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void TearDown() override {
    substitute_routine(a_create_blood_proc.address(), a_create_blood_proc.address());
    DuelTest::TearDown();
  }
  void fresh(i16 victim_char = 5) {
    reset_duel();
    tick.set(0);
    g_feralux_test_bloods.clear();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x1000);
    test::ScriptWriter w;
    const u32 frame = bank_->numbered(1);
    for (u32 k = 0; k < 6; ++k) w.word(frame);
    w.word(0);
    for (u32 k = 0; k < 6; ++k) w.word(frame);
    w.word(0);
    test::TestAnitab first, second;
    first.fill(w.start());
    second.fill(w.start());
    first.use_for_all();
    second.use_for_all(true);
    od(1).ochar = victim_char;
    od(1).oid = 0x22;
    substitute_routine(a_create_blood_proc.address(), a_feralux_test_blood.address());
  }
  // The winner hands the victim `routine`.
  void hand_over(const CodePoint& routine) {
    as(0);
    rA7 = routine.address();
    takeover_him();
  }
  u32 pieces() const { return finish_cells(p(1)).ppieces; }
  std::vector<u32> chain() const {
    std::vector<u32> out;
    for (u32 q = pieces(); q && out.size() < 10; q = static_cast<u32>(obj(q).ograv))
      out.push_back(q);
    return out;
  }
  static bool parked(u32 i) { return test::wake_name(p(i)).rfind("wait_forever", 0) == 0; }
  std::unique_ptr<test::ArtBank> bank_;
};

struct CutupCase {
  const char* name;
  i16 victim;
  bool short_pool;
  u32 left;  // records left in a short pool
  u32 pieces;
};

// Four pieces at z 20 down to 17, chained first to last then 0, each with the victim's id; with
// no list or a pool running short only what was made is chained, and nothing else is named.
TEST_F(FeraluxVictims, CutUpBodyChainsThePiecesMade) {
  const CutupCase cases[] = {{"a fighter", 5, false, 0, 4},
                             {"a boss", 24, false, 0, 0},
                             {"an empty pool", 5, true, 0, 0},
                             {"two records left", 5, true, 2, 2}};
  for (const CutupCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.victim);
    if (c.short_pool) {
      std::vector<u32> taken;
      while (u32 o = obj_take()) taken.push_back(o);
      for (u32 k = 0; k < c.left; ++k) obj_free(taken[k]);
    }
    as(1);
    rA9 = 0x1234;
    call(a_cutup_body_init);
    const std::vector<u32> got = chain();
    ASSERT_EQ(got.size(), c.pieces);
    EXPECT_EQ(rA10, o(1));
    EXPECT_EQ(rA9, 0x1234u);
    EXPECT_EQ(rA8, got.empty() ? o(1) : got.back());
    EXPECT_TRUE(od(1).oflags2 & kInviso);
    for (u32 k = 0; k < got.size(); ++k) {
      EXPECT_EQ(+obj(got[k]).ozval, 20 - static_cast<i32>(k));
      EXPECT_EQ(+obj(got[k]).oid, 0x22);
      EXPECT_EQ(obj_x(obj(got[k])), obj_x(od(1)));
    }
    if (!got.empty()) {
      EXPECT_EQ(+obj(got.back()).ograv, 0);
    }
  }
}

TEST_F(FeraluxVictims, BitInHalfPutsTheHalvesBehindTheWinner) {
  hand_over(a_bit_in_half);
  frame();
  std::vector<i32> depths;
  for (u32 q = objlst.get(); q; q = obj(q).olink)
    if (q != o(0) && q != o(1) && obj(q).oid == 0x22) depths.push_back(obj(q).ozval);
  EXPECT_EQ(depths, (std::vector<i32>{78, 79}));
  EXPECT_TRUE(od(1).oflags2 & kInviso);
  EXPECT_EQ(g_feralux_test_bloods, (std::vector<std::pair<u32, u32>>{{1, 8}}));
  EXPECT_TRUE(parked(1));
}

struct BiteCase {
  const CodePoint* routine;
  i32 first_yvel;
};

// Only the first piece flies: it drifts a pixel a tick, rises at the first velocity and falls to
// the ground, bounces at -2 and lands again; the others stay where the body stood.
TEST_F(FeraluxVictims, BittenHeadFliesAndBounces) {
  const BiteCase cases[] = {{&a_r_bat_bite, -0x20000}, {&a_r_tulvek_upcut, -0x80000}};
  for (const BiteCase& c : cases) {
    SCOPED_TRACE(code_name(c.routine->address()));
    fresh();
    od(1).oflags = kFlipX;
    hand_over(*c.routine);
    frame();
    ASSERT_EQ(chain().size(), 4u);
    const u32 head = chain()[0];
    EXPECT_EQ(+obj(head).oyvel, c.first_yvel + 0) << "before the first tick's gravity";
    EXPECT_EQ(+obj(head).ozval, 82);
    const i32 x0 = obj_x(od(1)), y0 = obj_y(od(1));
    std::vector<i32> ys = {y0, obj_y(obj(head))};
    for (u32 k = 0; k < 80; ++k) {
      frame();
      ys.push_back(obj_y(obj(head)));
    }
    u32 rises = 0;
    for (u32 k = 1, dir = 0; k < ys.size(); ++k) {  // dir: 1 rising, 2 falling
      if (ys[k] == ys[k - 1]) continue;
      rises += ys[k] < ys[k - 1] && dir != 1;
      dir = ys[k] < ys[k - 1] ? 1 : 2;
    }
    std::string path;
    for (i32 y : ys) path += std::to_string(y) + " ";
    EXPECT_EQ(rises, 2u) << "the rise and one bounce: " << path;
    EXPECT_GE(ys.back(), ground_y.get());
    EXPECT_LT(obj_x(obj(head)), x0) << "a flipped piece drifts left";
    EXPECT_EQ(+obj(head).oxvel, 0);
    EXPECT_EQ(+obj(head).oyvel, 0);
    for (u32 k = 1; k < 4; ++k) EXPECT_EQ(obj_y(obj(chain()[k])), y0);
    EXPECT_TRUE(parked(1));
    EXPECT_EQ(g_feralux_test_bloods, (std::vector<std::pair<u32, u32>>{{1, 1}}));
  }
}

// With the victim's generated pieces: the head starts where his head was, well above his feet,
// and falls until the bottom of its own picture is on the ground line (a piece drawn on a
// whole-body frame counted as landed where it started); the feet stay on the ground.
TEST_F(FeraluxVictims, BittenHeadOfGeneratedArtFallsToTheGround) {
  const auto bottom = [](u32 o) {
    const u32 s8 = rA8, s1 = rA1;
    rA8 = o;
    lowest_mpart();
    const i32 b = static_cast<i32>(rA1);
    rA8 = s8, rA1 = s1;
    return b;
  };
  for (i16 victim : {i16{5}, i16{12}, i16{33}}) {
    SCOPED_TRACE(victim);
    // The ground line where his soles are.
    fresh(victim);
    test::load_generated_bank(id_table.get(static_cast<u32>(victim)));
    as(1);
    call(a_cutup_body_init);
    const i32 soles = bottom(chain()[3]);
    fresh(victim);
    test::load_generated_bank(id_table.get(static_cast<u32>(victim)));
    ground_y.set(soles);
    hand_over(a_r_bat_bite);
    frame();
    ASSERT_EQ(chain().size(), 4u);
    const u32 head = chain()[0], feet = chain()[3];
    const i32 feet_bottom = bottom(feet), head_top = highest_of(head), start = bottom(head);
    EXPECT_LT(start, feet_bottom - 40) << "the head's picture ends at the neck";
    EXPECT_LE(highest_of(chain()[1]), start + 3) << "the chest piece starts where the head ends";
    for (u32 k = 0; k < 160; ++k) frame();
    EXPECT_GE(bottom(head), ground_y.get());
    EXPECT_LE(bottom(head), ground_y.get() + 3) << "it lands, not sinks";
    EXPECT_GT(highest_of(head) - head_top, 40) << "it fell the height of the body below it";
    EXPECT_EQ(bottom(feet), feet_bottom);
    EXPECT_TRUE(parked(1));
  }
}

// A boss has no pieces: nothing flies, nothing faults, the victim parks.
TEST_F(FeraluxVictims, BittenBossParksWithoutPieces) {
  fresh(24);
  hand_over(a_r_bat_bite);
  frames(40);
  EXPECT_EQ(pieces(), 0u);
  EXPECT_TRUE(parked(1));
  EXPECT_TRUE(od(1).oflags2 & kInviso);
}

// 64 bloods in 320 ticks, the first at once; the sound process beside it unless the pool is full.
TEST_F(FeraluxVictims, RunBleeding) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full process pool" : "room for the sound");
    fresh();
    hand_over(a_r_run_bleeding);
    if (full) {
      rA13 = active.addr();
      rA1 = 0x77;
      rA7 = a_wait_forever;
      do getprc();
      while (rA0);
    }
    frame();
    EXPECT_EQ(count_id(kBleedSoundProcId), full ? 0u : 1u);
    EXPECT_EQ(p2_xvel.get(), 0x30000) << "3 px a tick away from the winner";
    frames(kBleedTicks);
    ASSERT_EQ(g_feralux_test_bloods.size(), 64u);
    EXPECT_EQ(g_feralux_test_bloods.front(), std::make_pair(2u, 5u));
    EXPECT_EQ(g_feralux_test_bloods.back().first, 2u + 63 * kBleedEvery);
    EXPECT_EQ(p2_xvel.get(), 0);
    EXPECT_TRUE(parked(1));
  }
}

// Taken over again, the victim runs only the new routine: the bloods stop.
TEST_F(FeraluxVictims, ASecondTakeoverStartsAfresh) {
  hand_over(a_r_run_bleeding);
  frames(20);
  const size_t before = g_feralux_test_bloods.size();
  hand_over(a_r_shaken);
  frames(120);
  EXPECT_EQ(g_feralux_test_bloods.size(), before);
  EXPECT_TRUE(parked(1));
}

struct EndCase {
  const char* name;
  const CodePoint* routine;
  u32 ticks;
  bool parks, invisible;
  std::function<void()> more;
};

// How each routine leaves the victim (and the winner) after its course.
TEST_F(FeraluxVictims, HowEachRoutineEnds) {
  const EndCase cases[] = {
      {"explode flash", &a_r_explode_flash, 10, true, true, {}},
      {"stabbed vanish", &a_r_stabbed_vanish, 12, true, true, {}},
      {"burst stabs", &a_r_burst_stabs, 16, true, true, {}},
      {"shaken", &a_r_shaken, 100, true, false, {}},
      {"scared and shaking", &a_scared_and_shaking, 75, true, false, {}},
      {"writhe", &a_r_writhe, 60, false, false, {}},
      {"explode", &a_victim_explode, 2 + 14, true, true, {}},
      {"burst", &a_victim_burst, 2 + 7 + 7 + 14, true, true, {}},
      {"eel shock", &a_r_eel_shock, 15 + 128 + 10, true, true,
       [] { EXPECT_TRUE(od(0).oflags2 & kInviso) << "the eel goes too"; }},
      {"launched far", &a_r_launched_far, 2, false, false,
       [] {
         EXPECT_TRUE(fd(1).pflags & kFlagLaunchedFar);
         EXPECT_LT(+od(1).oyvel, -20 * 0x10000) << "thrown up at 21 px a tick";
       }},
      {"knocked flying", &a_r_knocked_flying, 2, false, false,
       [] {
         EXPECT_EQ(p2_xvel.get(), 19 * 0x10000);
         EXPECT_TRUE(od(1).oflags2 & kNoEdge);
       }},
      {"scared of the monkey", &a_r_scared_of_monkey, 48 + 20 + 5, false, false,
       [] {
         EXPECT_EQ(p2_xvel.get(), 8 * 0x10000) << "running off, away from the winner";
         EXPECT_EQ(count_id(kScrollProcId), 0u);
         EXPECT_EQ(f_norepell.get(), 0x500);
       }},
      {"carried off", &a_r_carried_off, 1, false, true,
       [] {
         EXPECT_EQ(+od(0).oyvel, -10 * 0x10000);
         const u32 first = finish_cells(p(1)).ppieces;
         ASSERT_NE(first, 0u);
         EXPECT_EQ(+obj(first).oyvel, -10 * 0x10000);
         EXPECT_EQ(+obj(static_cast<u32>(obj(first).ograv)).oyvel, -10 * 0x10000);
         EXPECT_EQ(obj_y(od(1)), test::DuelTest::kGround + 48);
       }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    hand_over(*c.routine);
    frames(c.ticks);
    EXPECT_EQ(parked(1), c.parks) << test::wake_name(p(1));
    EXPECT_EQ((od(1).oflags2 & kInviso) != 0, c.invisible);
    if (c.more) c.more();
  }
}

// Sucked in: turned about, moved 54 px back (32 px lower for character 11), the five steps, gone.
TEST_F(FeraluxVictims, AnteaterSuck) {
  for (i16 ch : {5, 11}) {
    SCOPED_TRACE(ch);
    fresh(ch);
    const i32 x0 = obj_x(od(1)), y0 = obj_y(od(1));
    hand_over(a_r_anteater_suck);
    frame();
    EXPECT_FALSE(od(1).oflags & kFlipX);
    EXPECT_EQ(obj_x(od(1)), x0 - 54);
    EXPECT_EQ(obj_y(od(1)), y0 + (ch == 11 ? 32 : 0));
    frames(30);
    EXPECT_TRUE(od(1).oflags2 & kInviso);
    EXPECT_TRUE(parked(1));
  }
}

}  // namespace
}  // namespace vz
