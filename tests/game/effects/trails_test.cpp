#include "game/effects/trails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/options.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/fx_fixture.h"

namespace vz {
namespace {

class Trails : public test::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    fighters();
  }
  // The source is player 1's fighter, moving; a second fighter for player 2.
  void fighters() {
    p1_obj.set(source);
    obj(source).oshape = fx_frame(content::fx::kPiece0);
    obj(source).oxvel = 0x30000;
    rA5 = 0;
    gso_dmawnz();
    other = rA8;
    obj(other).oid = 2;
    set_obj_x(obj(other), 220);
    rA0 = other;
    insobj();
    p2_obj.set(other);
  }
  // Effect 1 on `fighter` with its palette word written before it runs.
  u32 trail(u32 fighter, u32 palette = 7) {
    const u32 p = start_fx(1, fighter);
    if (p) pdata<TrailData>(p).ppalette = palette;
    return p;
  }
  static std::vector<u32> with_id(u16 id) {
    std::vector<u32> out;
    for (u32 p = objlst.get(); p; p = obj(p).olink)
      if (obj(p).oid == static_cast<i16>(id)) out.push_back(p);
    return out;
  }
  u32 other = 0;
};

TEST_F(Trails, CopiesEveryFiveTicksThenGoTwoTicksApart) {
  trail(source, 7);
  struct Step {
    u32 tick;    // passes after the trail first runs
    u32 copies;  // afterimages on screen
  } steps[] = {{0, 1},  {4, 1},  {5, 2},  {10, 3}, {15, 4},
               {19, 4}, {20, 3}, {22, 2}, {24, 1}, {26, 0}};
  u32 done = 0;
  tick();  // the trail's first pass: the first copy
  for (const Step& s : steps) {
    while (done < s.tick) {
      tick();
      ++done;
    }
    EXPECT_EQ(with_id(kShadowP1).size(), s.copies) << "tick " << s.tick;
  }
  EXPECT_EQ(processes(kTrailP1), 1u);
  tick();
  tick();
  EXPECT_EQ(processes(kTrailP1), 0u);
  EXPECT_EQ(processes(kShadowP1), 0u);  // the owners are gone with it
}

TEST_F(Trails, CopiesTakeTheFightersFramePaletteAndDepthsInOrder) {
  trail(source, 2);
  tick();
  for (int t = 0; t < 15; ++t) tick();
  std::vector<u32> copies = with_id(kShadowP1);
  ASSERT_EQ(copies.size(), 4u);
  std::vector<i32> depths;
  for (u32 c : copies) {
    const DispObj& d = obj(c);
    EXPECT_EQ(d.oshape, obj(source).oshape);
    EXPECT_EQ(d.opal, 2);
    depths.push_back(d.ozval);
  }
  EXPECT_EQ(depths, (std::vector<i32>{1, 2, 3, 4}));  // the list is in depth order
}

// The walk reads every next copy from the trail's own record: a deleted copy's record taken at
// once by someone else, with a link to a live object in its spare cell, changes nothing.
TEST_F(Trails, TheWalkNeverFollowsALinkOutOfAFreedCopy) {
  rA5 = 0;
  gso_dmawnz();
  const u32 decoy = rA8;
  obj(decoy).oid = 0x55;
  rA0 = decoy;
  insobj();
  trail(source);
  std::vector<u32> copies, stolen;
  for (int t = 0; t < 40; ++t) {
    tick();
    for (u32 c : with_id(kShadowP1))
      if (std::find(copies.begin(), copies.end(), c) == copies.end()) copies.push_back(c);
    // A copy just deleted is at the head of the free chain: it is taken at once and given a
    // link to the decoy where the copies' chain would be.
    while (std::find(copies.begin(), copies.end(), ofree.get()) != copies.end() &&
           std::find(stolen.begin(), stolen.end(), ofree.get()) == stolen.end()) {
      const u32 o = obj_take();
      obj(o).oid = 0x66;
      obj(o).ograv = static_cast<i32>(decoy);
      stolen.push_back(o);
      rA0 = o;
      insobj();
    }
  }
  EXPECT_EQ(copies.size(), 4u);
  EXPECT_EQ(stolen.size(), 4u);
  EXPECT_EQ(with_id(0x55).size(), 1u);
  EXPECT_EQ(with_id(0x66).size(), stolen.size());
  EXPECT_EQ(with_id(kShadowP1).size(), 0u);
  EXPECT_EQ(processes(kTrailP1), 0u);
}

TEST_F(Trails, Cases) {
  struct Case {
    const char* name;
    bool stop_after_first;
    bool second_side;
    bool start_twice;
    bool aggressor;
    u32 most_copies;  // the most afterimages seen at once
    u16 trail_id, shadow_id;
  } cases[] = {
      {"a fighter that stops leaves one copy", true, false, false, false, 1, kTrailP1, kShadowP1},
      {"player 2 has ids of its own", false, true, false, false, 4, kTrailP2, kShadowP2},
      {"a second trail over the first ends at once", false, false, true, false, 4, kTrailP1,
       kShadowP1},
      {"the aggressor leaves no ordinary trail", false, false, false, true, 0, kTrailP1, kShadowP1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    fighters();
    f_aggressor.set(c.aggressor ? 1 : 0);
    p1_aggressbar.set(c.aggressor ? kAggressFull : 0);
    const u32 f = c.second_side ? other : source;
    obj(f).oxvel = 0x30000;
    trail(f);
    u32 most = 0, other_side = 0, runs = 0;
    for (int t = 0; t < 60; ++t) {
      tick();
      if (c.stop_after_first && t == 0) obj(f).oxvel = obj(f).oyvel = 0;
      if (c.start_twice && t == 3) trail(f);
      most = std::max<u32>(most, static_cast<u32>(with_id(c.shadow_id).size()));
      other_side += static_cast<u32>(with_id(c.second_side ? kShadowP1 : kShadowP2).size());
      runs = std::max(runs, processes(c.trail_id));
    }
    EXPECT_EQ(most, c.most_copies);
    EXPECT_EQ(other_side, 0u);
    EXPECT_LE(runs, 1u);
    EXPECT_EQ(with_id(c.shadow_id).size(), 0u);
  }
}

TEST_F(Trails, TheAggressorTrailKeepsThreeCopiesAndEndsWhenTheRoundIsDecided) {
  f_aggressor.set(1);
  p1_aggressbar.set(kAggressFull);
  const u32 p = start_fx(58);
  pdata<TrailData>(p).ppalette = 7;
  u32 most = 0;
  std::vector<i32> depths;
  for (int t = 0; t < 40; ++t) {
    tick();
    most = std::max<u32>(most, static_cast<u32>(with_id(kShadowP1).size()));
  }
  EXPECT_EQ(most, 3u);
  EXPECT_EQ(processes(kAggTrailP1), 1u);
  winner_status.set(1);
  tick();
  EXPECT_EQ(processes(kAggTrailP1), 0u);
  for (int t = 0; t < 15; ++t) tick();
  EXPECT_EQ(with_id(kShadowP1).size(), 0u);  // each copy goes 14 ticks after it was made
}

// A replaced loser standing aside loses his side's trails, their owners and every afterimage,
// leaves the other side's alone, and plays animation 0x25 at rate 5 only while on the ground.
TEST_F(Trails, ALoserStandingAsideEndsHisTrailsAndPlaysHisBeatenAnimationOnTheGround) {
  struct Case {
    const char* name;
    bool aggressor;  // his running trail is the aggressor's, else an ordinary one
    bool grounded;
    u32 steps;  // frames his script showed in 12 ticks: the tick after he starts, then every 5
  } cases[] = {
      {"ordinary trail, on the ground", false, true, 3},
      {"aggressor trail, on the ground", true, true, 3},
      {"ordinary trail, in the air", false, false, 0},
  };
  const u32 f0 = fx_frame(content::fx::kPiece0), f1 = fx_frame(content::fx::kSpark);
  // Animation 0x25 and every other one: the same frames, apart in memory.
  u32 scripts[2];
  for (u32& script : scripts) {
    script = mem.reserve("beaten script", 4 * 8, 4);
    for (u32 i = 0; i < 7; ++i) wr32(script + 4 * i, i % 2 ? f0 : f1);  // the fighter shows f0 now
    wr32(script + 28, 0);
  }
  const u32 script = scripts[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    fighters();
    declare_kind<FighterData>(1);
    test::TestAnitab().fill(scripts[1]).set(0x25, script).use_for_all();
    f_aggressor.set(c.aggressor ? 1 : 0);
    p1_aggressbar.set(c.aggressor ? kAggressFull : 0);
    if (c.aggressor)
      pdata<TrailData>(start_fx(58)).ppalette = 7;
    else
      trail(source);
    obj(other).oxvel = 0x30000;
    trail(other);
    for (int t = 0; t < 11; ++t) tick();
    ASSERT_GT(with_id(kShadowP1).size(), 1u);
    ASSERT_GT(with_id(kShadowP2).size(), 1u);
    ASSERT_GT(processes(kShadowP1) + processes(kAggShadowP1), 0u);
    const size_t copies_p2 = with_id(kShadowP2).size();

    obj(source).oflags2 |= kShadow;
    rA13 = active.addr();
    rA8 = source;
    rA1 = 1;
    rA7 = a_loser_stance;
    getprc();
    const u32 loser = rA0;
    ASSERT_NE(loser, 0u);
    fighter(loser).pground = static_cast<i16>(obj_y(obj(source)) + (c.grounded ? 0 : 40));
    u32 steps = 0, shape = obj(source).oshape;
    for (int t = 0; t < 12; ++t) {
      tick();
      if (t == 0) {
        EXPECT_EQ(with_id(kShadowP2).size(), copies_p2);  // player 2's trail walks on untouched
        EXPECT_EQ(processes(kTrailP2), 1u);
      }
      steps += obj(source).oshape != shape;
      shape = obj(source).oshape;
    }
    EXPECT_GE(proc(loser).pa9, script) << "animation 0x25";
    EXPECT_LE(proc(loser).pa9, script + 28) << "animation 0x25";
    EXPECT_EQ(fighter(loser).panirate, 5);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(with_id(kShadowP1).size(), 0u);
    for (u16 id : {kTrailP1, kAggTrailP1, kShadowP1, kAggShadowP1})
      EXPECT_EQ(processes(id), 0u) << id;
    EXPECT_EQ(obj(source).oxvel, 0);
    EXPECT_TRUE(obj(source).oflags2 & kNoCol);
    EXPECT_FALSE(obj(source).oflags2 & kShadow);
  }
}

}  // namespace
}  // namespace vz
