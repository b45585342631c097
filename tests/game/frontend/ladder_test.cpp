#include <gtest/gtest.h>

#include <vector>

#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/frontend/fighter_select.h"
#include "game/kernel/objects.h"
#include "tests/game/frontend/versus_fixture.h"

namespace vz {
namespace ladder_test {

namespace vc = content::versus;

class Ladder : public test::VersusTest {
 protected:
  // A one-player game's ladder from its start; answers the ticks until the tower is chosen.
  u32 until_chosen(u32 limit = 1000) {
    fresh(false, 3, 7);
    enter();
    u32 n = 0;
    while (!map_start.get() && n < limit) {
      tick();
      ++n;
    }
    return n;
  }
  static u32 tower_entry(u32 t, u32 i) { return rd16(ladder_base.get() + kTowerOffset[t] + 2 * i); }
  static std::vector<u32> frames_of(u32 t) {
    std::vector<u32> out;
    for (u32 p = rd32(baklst_addr(t + 1)); p && obj(p).ograv; p = obj(p).olink) out.push_back(p);
    return out;
  }
};

TEST_F(Ladder, WithoutInputTheFirstTowerIsChosenAfter448Ticks) {
  const u32 ticks = until_chosen();
  EXPECT_EQ(ticks, 1u + kChoiceTicks);
  EXPECT_EQ(ladder.get(), 0);
  EXPECT_EQ(map_start.get(), ladder_base.get());
  const u32 set = (ladder_base.get() - ladder_sets.addr()) / kLadderSetBytes;
  EXPECT_LT(set, kLadderSets);
  EXPECT_EQ((ladder_base.get() - ladder_sets.addr()) % kLadderSetBytes, 0u);
  // The rest of the screen runs to its end: the first opponent of the tower, the easiest set.
  run_to_return();
  EXPECT_TRUE(returned());
  EXPECT_EQ(p2_char.get(), static_cast<i16>(tower_entry(0, 0)));
  EXPECT_EQ(diff.get(), 0);
  EXPECT_EQ(count_calls("LoadBackgroundNoProcess"), 1u);
  EXPECT_EQ(call_every_tick.get(), 0u);
}

// The towers stand on background 32 built from its module record (plane 8 behind lists 1-4),
// not on the versus screen's backdrop: no versus quarter is drawn.
TEST_F(Ladder, TheTowersStandOnTheLadderBackground) {
  fresh(false, 3, 7);
  enter();
  for (u32 t = 0; t < 5; ++t) tick();
  EXPECT_EQ(count_calls("LoadBackground 32"), 1u);
  EXPECT_EQ(dlists.get(), rd32(ladder_mod() + 20));
  EXPECT_EQ(scrtab.get(), rd32(ladder_mod() + 16));
  u32 quarters = 0;
  for (u32 n = 1; n <= 9; ++n)
    for (u32 p = rd32(baklst_addr(n)); p; p = obj(p).olink)
      quarters += obj(p).oshape >= vc::frame_ref(vc::kFirstQuarter) &&
                  obj(p).oshape < vc::frame_ref(vc::kPanel);
  EXPECT_EQ(quarters, 0u);
}

// One player leaves the versus screen for the ladder with only f_inchoose cleared: the game
// state stays the fighter select's (4) all through, so the start buttons keep its rules.
TEST_F(Ladder, OnePlayersRoadToTheLadderKeepsTheGameState) {
  fresh(false, 3, 7);
  gstate.set(4);
  f_inchoose.set(1);
  enter();
  bool kept = true;
  for (u32 t = 0; t < 600 && !returned(); ++t) {
    tick();
    kept = kept && gstate.get() == 4;
  }
  EXPECT_TRUE(kept);
  EXPECT_EQ(f_inchoose.get(), 0);
}

// Right held: a move every 11 ticks (the tick it moves and the 10-tick delay) up to tower 3, where
// a fourth only restarts the delay; a button then chooses, and the tower sets the difficulty.
TEST_F(Ladder, RightMovesTheBadgeUpToTowerThreeAndAButtonChooses) {
  fresh(false, 3, 7);
  enter();
  tick();
  std::vector<i16> seen;
  switch_word.set(~kSwRight);
  for (u32 t = 0; t < 60; ++t) {
    tick();
    if (seen.empty() || seen.back() != ladder_cursor.get()) seen.push_back(ladder_cursor.get());
  }
  EXPECT_EQ(seen, (std::vector<i16>{1, 2, 3}));
  switch_word.set(~0x10u);  // an attack button
  u32 n = 0;
  while (!map_start.get() && n < 20) {
    tick();
    ++n;
  }
  EXPECT_LE(n, 11u);
  EXPECT_EQ(ladder.get(), 3);
  EXPECT_EQ(map_start.get(), ladder_base.get() + 60);
  switch_word.set(~0u);
  run_to_return();
  EXPECT_EQ(diff.get(), 3);
  EXPECT_EQ(p2_char.get(), static_cast<i16>(tower_entry(3, 0)));
}

// The chosen tower's highlight sweep: its rungs (and their portraits) light up one by one from the
// bottom, 2 ticks apart, then go dark again in the same order.
TEST_F(Ladder, TheChosenTowersRungsLightUpFromTheBottomThenGoDark) {
  until_chosen();
  const std::vector<u32> rungs = frames_of(0);  // top first
  ASSERT_EQ(rungs.size(), kTowerRungs[0]);
  const u32 n = static_cast<u32>(rungs.size());
  std::vector<i32> lit(n, -1), dark(n, -1);
  for (i32 t = 0; t < 4 * static_cast<i32>(n) + 4; ++t) {
    for (u32 i = 0; i < n; ++i) {
      const DispObj& r = obj(rungs[i]);
      EXPECT_EQ(r.obright, obj(static_cast<u32>(r.ograv)).obright)
          << "rung " << i << " and its portrait";
      if (lit[i] < 0 && r.obright == 127) lit[i] = t;
      if (lit[i] >= 0 && dark[i] < 0 && r.obright == 0) dark[i] = t;
    }
    tick();
  }
  for (u32 k = 0; k < n; ++k) {  // k rungs up from the bottom
    SCOPED_TRACE(k);
    const u32 i = n - 1 - k;
    EXPECT_EQ(lit[i], lit[n - 1] + 2 * static_cast<i32>(k));
    EXPECT_EQ(dark[i], lit[n - 1] + 2 * static_cast<i32>(n + k));
  }
}

// The layout hook: at a quarter of full size a rung is 19 high and 37 wide, the towers stand 72
// apart with their bottoms lined up, portraits at (+21, +4) in their rungs.
TEST_F(Ladder, TheHookLaysTheTowersOutAndDropsATowerOffScreenForGood) {
  until_chosen(5);
  ASSERT_EQ(call_every_tick.get(), a_ladder_hook);
  struct Case {
    u32 tower;
    i32 x, top;
  } cases[] = {
      {0, 59 - 18, 94}, {1, 131 - 18, 94 - 19}, {2, 203 - 18, 94 - 38}, {3, 275 - 18, 94 - 57}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tower);
    const std::vector<u32> f = frames_of(c.tower);
    ASSERT_EQ(f.size(), kTowerRungs[c.tower]);
    for (u32 i = 0; i < f.size(); ++i) {
      EXPECT_EQ(obj_x(obj(f[i])), c.x);
      EXPECT_EQ(obj_y(obj(f[i])), c.top + 19 * static_cast<i32>(i));
      EXPECT_EQ(obj(f[i]).oscale, 0x00400040u);
      const DispObj& m = obj(static_cast<u32>(obj(f[i]).ograv));
      EXPECT_EQ(obj_x(m), c.x + 21);
      EXPECT_EQ(obj_y(m), c.top + 19 * static_cast<i32>(i) + 4);
    }
    EXPECT_EQ(c.top + 19 * static_cast<i32>(f.size()), 94 + 19 * 8);
  }
  // Tower 3 pushed past x 305 is emptied and stays so when it could be seen again.
  ladder_x.set(with_whole(ladder_x.get(), 59 + 50));
  tick();
  EXPECT_EQ(rd32(baklst_addr(4)), 0u);
  EXPECT_FALSE(frames_of(2).empty());
  ladder_x.set(with_whole(ladder_x.get(), 59));
  tick();
  EXPECT_EQ(rd32(baklst_addr(4)), 0u);
}

// The climb of a ladder under way: the tower at full size placed for the rung reached, the
// player's portrait at (108, 177) rising one rung of 77, but not at position 0, where the tower
// stands one pixel lower than for position 1.
TEST_F(Ladder, TheClimbRisesOneRungExceptAtPositionZero) {
  struct Case {
    i16 position;
    i32 top, risen;
  } cases[] = {{0, 160 - 77 * 8 + 78, 0}, {1, 160 - 77 * 8 + 77, 77}, {3, 160 - 77 * 8 + 231, 77}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    fresh(false, 3, 7);
    ladder.set(0);
    map_start.set(ladder_sets.addr());
    map_position.set(c.position);
    enter();
    tick();
    tick();
    const std::vector<u32> f = frames_of(0);
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(obj_y(obj(f[0])), c.top);
    EXPECT_EQ(obj_x(obj(f[0])), 160 - 75);
    u32 me = 0;
    for (u32 o : list(objlst2.addr()))
      if (obj(o).oshape == ochar_order_mugs.get(3)) me = o;
    ASSERT_NE(me, 0u);
    EXPECT_EQ(obj_x(obj(me)), 108);
    EXPECT_EQ(obj_y(obj(me)), 177);
    for (u32 t = 0; t < 17 + 30; ++t) tick();
    EXPECT_EQ(obj_y(obj(me)), 177 - c.risen);
  }
}

TEST_F(Ladder, EnduranceEntriesShowTheirGroupsPortraitInsideTheTable) {
  struct Case {
    i16 entry;
    u32 mug;
  } cases[] = {{5, 5},
               {36, 36},
               {0x81, 37},
               {0x82, 38},
               {0x93, 55},
               // The reward ladders' groups 20-24 lie past the 56 portraits: group 1's instead.
               {0x94, 37},
               {0x98, 37}};
  for (const Case& c : cases)
    EXPECT_EQ(ladder_mug(c.entry), vc::frame_ref(vc::kFirstPortrait + c.mug)) << c.entry;
}

TEST_F(Ladder, SixSetsOfFourTowersEachEndedAndTheEnduranceGroupsInMemory) {
  for (u32 s = 0; s < kLadderSets; ++s)
    for (u32 t = 0; t < kTowers; ++t) {
      const u32 at = ladder_sets.addr() + s * kLadderSetBytes + kTowerOffset[t];
      EXPECT_EQ(static_cast<i16>(rd16(at + 2 * kTowerRungs[t])), kLadderEnd) << s << " " << t;
      // Every tower ends with Vetra Orrug.
      EXPECT_EQ(rd16(at + 2 * (kTowerRungs[t] - 1)), 25u) << s << " " << t;
    }
  // Set 0, tower 3: 20, 3, 19, 13, 35, 18, 10, E6, 30, E16, 25.
  const u16 want[] = {20, 3, 19, 13, 35, 18, 10, 0x86, 30, 0x90, 25};
  for (u32 i = 0; i < 11; ++i) EXPECT_EQ(rd16(ladder_sets.addr() + 60 + 2 * i), want[i]) << i;
  EXPECT_EQ(endurance_tables.count(), 25u);
  // Group 23 has eight members, then the end.
  const u32 g = endurance_tables.get(23);
  EXPECT_EQ(rd16(g), 23u);
  EXPECT_EQ(rd16(g + 14), 27u);
  EXPECT_EQ(static_cast<i16>(rd16(g + 16)), -1);
}

// The next battle's morph list by `f_morph`, with Xerin Morl (12) and his two morphs, on a rung
// with a single opponent and on one with an endurance group ahead: 0 loads no morphs, 1 the
// fighters of the battle (and the morphs), 2 anyone unless an endurance battle is ahead, where
// only the fighters already needed stay (with 1 also the first morph, never the second).
TEST_F(Ladder, TheNextBattlesMorphListFollowsTheMorphOptionAndTheEnduranceAhead) {
  auto banks_of = [](std::initializer_list<i16> chars) {
    std::vector<u32> out;
    for (u32 c = 0; c < 37; ++c)
      for (i16 x : chars)
        if (x >= 0 && id_table.get(c) == id_table.get(static_cast<u32>(x))) {
          out.push_back(c);
          break;
        }
    return out;
  };
  constexpr i16 kFirstMorph = 0, kSecondMorph = 4;
  // Set 0, tower 3: position 0 is a single opponent (20), position 7 endurance group 6.
  struct Case {
    i16 morph, position;
    bool all, second_morph;
  } cases[] = {{0, 0, false, false},
               {1, 0, false, true},
               {2, 0, true, false},
               {1, 7, false, false},
               {2, 7, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "f_morph " << c.morph << " position " << c.position);
    fresh(false, 12, 7);
    f_morph.set(c.morph);
    morph_id1.set(0, kFirstMorph);
    morph_id1.set(1, kSecondMorph);
    ladder.set(3);
    map_start.set(ladder_sets.addr() + kTowerOffset[3]);
    map_position.set(c.position);
    enter();
    run_to_return();
    ASSERT_TRUE(returned());
    std::vector<u32> have;
    for (u32 ch = 0; ch < 37; ++ch)
      if (avail_morph_list.get(ch)) have.push_back(ch);
    if (c.all) {
      EXPECT_EQ(have.size(), 37u);
      continue;
    }
    if (c.morph == 0) {
      EXPECT_TRUE(have.empty());
      continue;
    }
    const i16 opponent = p2_char.get();
    std::vector<u32> want;
    if (c.position == 7) {
      // The endurance group's first two members: the opponent and the one that comes in next.
      const u32 g = endurance_tables.get(6);
      EXPECT_EQ(opponent, static_cast<i16>(rd16(g)));
      want = banks_of(
          {12, opponent, static_cast<i16>(rd16(g + 2)), c.morph == 1 ? kFirstMorph : i16(-1)});
    } else {
      EXPECT_EQ(opponent, 20);
      want = banks_of({12, opponent, kFirstMorph, c.second_morph ? kSecondMorph : i16(-1)});
    }
    EXPECT_EQ(have, want);
  }
}

}  // namespace ladder_test
}  // namespace vz
