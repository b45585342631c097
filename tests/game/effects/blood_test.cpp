// Blood: what each of the fourteen types makes and how it moves under a fixed seed, that all of
// it goes again (also when the pools are nearly full), the palettes by character, the no-blood
// option and the types outside the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "content/score_content.h"
#include "game/effects/blood.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/options.h"
#include "tests/game/fixtures/fx_fixture.h"

namespace vz {
namespace {

namespace bfx = content::fx;

i16 blood_pal(bfx::BloodPalette p) {
  return static_cast<i16>(u32{content::score::kPalettes} + u32{p});
}

class Blood : public test::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    fresh();
  }
  // The source is player 1's fighter; player 2's stands to his right.
  void fresh() {
    reset();
    declare_kind<BloodSprayData>(kBloodId);
    f_no_blood.set(0);
    rA5 = 0;
    gso_dmawnz();
    him_ = rA8;
    set_obj_x(obj(him_), 240);
    set_obj_y(obj(him_), 100);
    obj(him_).oid = 2;
    obj(him_).oflags = kFlipX;
    rA0 = him_;
    insobj();
    p1_obj.set(source);
    p2_obj.set(him_);
    obj(source).ochar = 3;
    obj(him_).ochar = 5;
  }
  std::vector<u32> blood_objects() const {
    std::vector<u32> out;
    for (u32 p : pieces())
      if (p != him_) out.push_back(p);
    return out;
  }
  // create_blood_proc of `type` on the source, as a routine would call it.
  void bleed(u32 type, u32 caller = 0) {
    rA13 = active.addr();
    rA8 = source;
    rA10 = caller;
    rA0 = type;
    call(a_create_blood_proc);
  }
  static u32 free_processes() {
    u32 n = 0;
    for (u32 p = free_list.get(); p; p = proc(p).plink) ++n;
    return n;
  }
  static u32 free_objects() {
    u32 n = 0;
    for (u32 o = ofree.get(); o; o = obj(o).olink) ++n;
    return n;
  }
  static u32 blood_processes() { return processes(kBloodId) + processes(kBloodSoundId); }
  bool gone() const { return blood_processes() == 0 && blood_objects().empty(); }
  // Ticks until the blood is gone (at most `limit`), folding the positions into `hash`.
  u32 run_out(u64& hash, u32& peak_objects, u32& peak_processes, u32 limit = 1000) {
    u32 t = 0;
    while (!gone() && t < limit) {
      tick();
      ++t;
      for (u32 o : blood_objects())
        for (i32 v : {obj(o).oxval, obj(o).oyval, static_cast<i32>(obj(o).oshape)}) {
          hash ^= static_cast<u32>(v);
          hash *= 1099511628211ull;
        }
      peak_objects = std::max<u32>(peak_objects, static_cast<u32>(blood_objects().size()));
      peak_processes = std::max(peak_processes, blood_processes());
    }
    return t;
  }
  u32 him_ = 0;
};

// A shredder's process: the caller of type 13, in the shredding action until the test says.
VZ_ROUTINE(blood_test_shredder) {
  VZ_BEGIN(blood_test_shredder);
  VZ_SLEEP_TO(1, a_blood_test_shredder);
}
u32 start_shredder() {
  rA13 = active.addr();
  rA1 = 0x77;
  rA7 = a_blood_test_shredder;
  getprc();
  anim_fields(rA0).paction = kActDrill;
  return rA0;
}

struct TypeTrace {
  u32 type, ticks, peak_objects, peak_processes;
  u64 hash;
};
// Recorded with the fixed seed; a change here is a change of what the player sees.
constexpr TypeTrace kTraces[] = {
    {0, 99, 8, 8, 0x32304A67F613F609ull},     {1, 99, 8, 8, 0xD40FAA3C74E380F9ull},
    {2, 93, 8, 8, 0xDCEAA449CE19E7A1ull},     {3, 22, 1, 1, 0x948BE6FF3DA9BC2Bull},
    {4, 93, 4, 4, 0x2FB853B945AA38E4ull},     {5, 70, 6, 7, 0x9D98C60A8DEC24ull},
    {6, 174, 88, 91, 0x731DFF6CEB1F40ABull},  {7, 85, 8, 8, 0xFB53337322559E8Cull},
    {8, 100, 16, 16, 0xBF8A9DE784B4F9CAull},  {9, 119, 40, 40, 0xCC2333E9724AB809ull},
    {10, 104, 32, 33, 0x82E098175F83F012ull}, {11, 67, 14, 15, 0x25DB97FC1B06FD40ull},
    {12, 81, 24, 25, 0x529F8BF58BB51792ull},  {13, 73, 18, 19, 0xC595A2B857FCF52Full},
};

TEST_F(Blood, EachTypeMakesItsDropsMovesThemAndLeavesNothingBehind) {
  const u32 base_procs = free_processes(), base_objs = free_objects();
  for (const TypeTrace& want : kTraces) {
    SCOPED_TRACE("type " + std::to_string(want.type));
    fresh();
    const u32 shredder = want.type == 13 ? start_shredder() : 0;
    bleed(want.type, shredder);
    u64 hash = 1469598103934665603ull;
    u32 peak_objects = 0, peak_processes = 0;
    if (shredder) {
      for (u32 t = 0; t < 12; ++t) tick();
      anim_fields(shredder).paction = 0;
    }
    const u32 ticks = run_out(hash, peak_objects, peak_processes);
    if (shredder) {
      rA0 = shredder;
      kill();
    }
    EXPECT_TRUE(gone());
    EXPECT_EQ(free_processes(), base_procs);
    EXPECT_EQ(free_objects(), base_objs);
    if (hash != want.hash)  // the row to record after a change made on purpose
      std::printf("    {%u, %u, %u, %u, 0x%llXull},\n", want.type, ticks, peak_objects,
                  peak_processes, static_cast<unsigned long long>(hash));
    EXPECT_EQ(ticks, want.ticks);
    EXPECT_EQ(peak_objects, want.peak_objects);
    EXPECT_EQ(peak_processes, want.peak_processes);
    EXPECT_EQ(hash, want.hash);
  }
}

// Every pool left with only a few records: the blood makes what fits, skips the rest and still
// ends clean, handing every record back.
TEST_F(Blood, NearlyFullPoolsSkipWhatDoesNotFitAndEndClean) {
  for (u32 type = 0; type < kBloodTypes; ++type) {
    for (const u32 left : {0u, 1u, 3u}) {
      SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(left) + " left");
      fresh();
      const u32 shredder = type == 13 ? start_shredder() : 0;
      std::vector<u32> held_objs;
      while (free_objects() > left) held_objs.push_back(obj_take());
      rA13 = active.addr();
      while (free_processes() > left + 1) {
        rA1 = 0x78;
        rA7 = a_wait_forever;
        getprc();
      }
      const u32 procs = free_processes(), objs = free_objects();
      bleed(type, shredder);
      if (shredder) {
        for (u32 t = 0; t < 7; ++t) tick();
        anim_fields(shredder).paction = 0;
      }
      u64 hash = 0;
      u32 a = 0, b = 0;
      run_out(hash, a, b);
      EXPECT_TRUE(gone());
      EXPECT_EQ(free_processes(), procs);
      EXPECT_EQ(free_objects(), objs);
      for (u32 o : held_objs) obj_free(o);
    }
  }
}

TEST_F(Blood, BloodTakesThePaletteOfTheBleedersCharacter) {
  struct Case {
    i16 ch;
    bfx::BloodPalette pal;
  } const cases[] = {
      {7, bfx::kBloodOil},    {8, bfx::kBloodOil},    {14, bfx::kBloodOil},
      {11, bfx::kBloodGreen}, {19, bfx::kBloodGreen}, {24, bfx::kBloodGreen},
      {0, bfx::kBloodRed},    {3, bfx::kBloodRed},    {36, bfx::kBloodRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    fresh();
    obj(source).ochar = c.ch;
    bleed(1);
    tick();
    ASSERT_FALSE(blood_objects().empty());
    for (u32 o : blood_objects()) EXPECT_EQ(obj(o).opal, blood_pal(c.pal));
  }
}

TEST_F(Blood, ShreddingDripsTakeTheOpponentsDripPaletteAndLaterBloodItsOwn) {
  obj(him_).ochar = 7;
  const u32 shredder = start_shredder();
  bleed(13, shredder);
  tick();
  tick();
  ASSERT_FALSE(blood_objects().empty());
  for (u32 o : blood_objects()) EXPECT_EQ(obj(o).opal, blood_pal(bfx::kDripOil));
  EXPECT_EQ(blood_table_addr.get(), ochar_drip_palettes.addr());
  // Blood made while the drips go on takes the blood table of its own kind.
  const std::vector<u32> drips = blood_objects();
  rA13 = active.addr();
  rA8 = him_;
  rA0 = 1;
  call(a_create_blood_proc);
  for (u32 k = 0; k < 2; ++k) {
    rA0 = 0;  // a second drip volley before the new blood makes its objects
    tick();
  }
  const std::set<u32> old(drips.begin(), drips.end());
  u32 fresh_blood = 0;
  for (u32 o : blood_objects()) {
    if (old.count(o) || obj(o).oshape == bfx::frame_ref(bfx::kBloodSmallDrop)) continue;
    EXPECT_EQ(obj(o).opal, blood_pal(bfx::kBloodOil)) << std::hex << obj(o).oshape;
    ++fresh_blood;
  }
  EXPECT_GT(fresh_blood, 0u);
  rA0 = shredder;
  kill();
}

TEST_F(Blood, NoBloodAndTypesOutsideTheTableStartNothingButResetTheTable) {
  struct Case {
    const char* what;
    u32 type;
    bool no_blood;
  } const cases[] = {{"blood off", 1, true},
                     {"type 14", 14, false},
                     {"type -1", 0xFFFFFFFF, false},
                     {"blood off, type 13", 13, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    f_no_blood.set(c.no_blood ? 1 : 0);
    blood_table_addr.set(ochar_drip_palettes.addr());
    const u32 before = free_processes();
    bleed(c.type);
    EXPECT_EQ(free_processes(), before);
    EXPECT_EQ(blood_table_addr.get(), ochar_blood_palettes.addr());
    tick();
    EXPECT_TRUE(gone());
  }
}

// A drop flown from y `y0` at `yvel`: the tick it lands on (its process then leaves the flight).
std::vector<i32> g_landed_at;
VZ_ROUTINE(blood_test_flyer) {
  VZ_BEGIN(blood_test_flyer);
  rA9 = blood_drop_scripts.get(0);
  rA0 = 4;
  rA10 = 0x4000;
  VZ_JSRP(a_blood_fly);
  g_landed_at.push_back(obj_y(obj(rA8)));
  g_landed_at.push_back(obj(rA8).oyvel);
  VZ_SLEEP_TO(1000, a_wait_forever);
}

TEST_F(Blood, ADropLandsOnlyWhenFallingAtTheLineSixteenAboveTheGround) {
  struct Case {
    i32 y0, yvel;
    u32 min_ticks;
  } const cases[] = {
      {150, -0x20000, 2},  // rises, then falls to the line
      {195, -0x30000, 2},  // below the line but rising: flies on until it falls
      {195, 0x10000, 1},   // below the line and falling: lands at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y0);
    fresh();
    g_landed_at.clear();
    rA5 = bfx::frame_ref(bfx::kBloodDrop0);
    gso_dmawnz();
    const u32 o = rA8;
    set_obj_y(obj(o), c.y0);
    obj(o).oyvel = c.yvel;
    rA0 = o;
    insobj();
    rA13 = active.addr();
    rA1 = 0x79;
    rA7 = a_blood_test_flyer;
    getprc();
    u32 t = 0;
    for (; g_landed_at.empty() && t < 200; ++t) tick();
    ASSERT_EQ(g_landed_at.size(), 2u);
    EXPECT_GE(g_landed_at[0], 200 - 16);
    EXPECT_EQ(g_landed_at[1], 0);  // stopped
    EXPECT_GE(t, c.min_ticks);
    if (c.yvel < 0) {
      EXPECT_GT(t, 3u);
    }
  }
}

TEST_F(Blood, AGushStartsFromTheCharactersGushOffsetTowardHisBack) {
  struct Case {
    i16 ch;
    i32 dx, dy;
  } const cases[] = {{2, 12, 21}, {3, 8, 16}, {0, 8, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    fresh();
    obj(source).ochar = c.ch;
    bleed(3);
    dispatch_checked();
    u32 gush = 0;
    for (u32 o : blood_objects())
      if (obj(o).oshape == bfx::frame_ref(bfx::kBloodGush0)) gush = o;
    ASSERT_NE(gush, 0u);
    EXPECT_EQ(obj_x(obj(gush)), 160 - c.dx);  // facing right: his back is to the left
    EXPECT_EQ(obj_y(obj(gush)), 100 + c.dy);
    EXPECT_LT(obj(gush).oxvel, 0);
  }
}

TEST_F(Blood, BurstTypesRepeatEightTicksApart) {
  struct Case {
    u32 type;
    std::vector<u32> at;
  } const cases[] = {{1, {0}}, {8, {0, 8}}, {9, {0, 8, 16, 24, 32}}, {10, {0, 8, 16, 24}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    fresh();
    bleed(c.type);
    std::vector<u32> starts;
    u32 before = 0;
    for (u32 t = 0; t < 60; ++t) {
      tick();
      u32 first_frames = 0;
      for (u32 o : blood_objects())
        first_frames += obj(o).oshape == bfx::frame_ref(bfx::kBloodSpurt0);
      if (first_frames > before) starts.push_back(t);
      before = first_frames;
    }
    EXPECT_EQ(starts, c.at);
  }
}

TEST_F(Blood, ShreddingStopsOnceTheCallerLeavesTheShreddingAction) {
  const u32 shredder = start_shredder();
  bleed(13, shredder);
  for (u32 t = 0; t < 11; ++t) tick();
  const u32 drips_before = static_cast<u32>(blood_objects().size());
  EXPECT_GE(drips_before, 12u);  // volleys at ticks 0, 5 and 10
  anim_fields(shredder).paction = 0x11F;
  for (u32 t = 0; t < 6; ++t) tick();
  u32 spawners = 0;
  for (u32 p = active.get(); p; p = proc(p).plink)
    spawners += static_cast<u16>(proc(p).procid) == kBloodId && proc(p).pa8 == source;
  EXPECT_EQ(spawners, 0u);
  u64 h = 0;
  u32 a = 0, b = 0;
  run_out(h, a, b);
  EXPECT_TRUE(gone());
  rA0 = shredder;
  kill();
}

}  // namespace
}  // namespace vz
