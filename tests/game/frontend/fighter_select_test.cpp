// Fighter select played through the frame loop with scripted pads: moves over the grid, picks,
// the idle pick, random select, the late join, old versions, the arena choice; and the morph
// lists the screen leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/fighter_select.h"
#include "game/kernel/anim.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "source/data/manifest.h"
#include "tests/game/kernel/flow_fixture.h"

namespace vz {

namespace {

class FighterSelect : public test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    fake_host.pads.clear();
    fake_host.frames = 0;
    press_start(5);
  }
  // Runs until the screen returns (or `frames` pass); `each` is called every frame in it.
  void play(u32 frames, std::function<void()> each = {}) {
    script = [this, each] {
      if (gstate.get() == kStateModeSelect && options) options();
      if (gstate.get() == kStateFighterSelect) {
        entered = true;
        if (each) each();
      } else if (entered) {
        stop = true;
      }
    };
    run(frames);
  }
  bool entered = false;
  std::function<void()> options;  // sets options while mode select runs (the game start loads them)
  // A fresh game for the next case of a table.
  void again() {
    entered = false;
    FlowFixture::again();
  }
  // Cursor processes that take input, by side (0 when none).
  static u32 cursor_of(u32 side) {
    for (u32 p = active.get(); p; p = proc(p).plink)
      if (static_cast<u16>(proc(p).procid) == kCursorId && cursor_side(pdata<CursorData>(p)) == side &&
          code_name(proc(p).pwake).rfind("cursor_choose", 0) == 0)
        return p;
    return 0;
  }
  static void press(u32 bits) { PadData.set(PadData.get() | bits); }
};

constexpr u32 kFsUp = 0x1000, kFsDown = 0x4000, kFsLeft = 0x8000, kFsRight = 0x2000, kFsPunch = 0x80, kFsStart = 0x800,
              kFsSelect = 0x100;

TEST_F(FighterSelect, MovesOverTheGridFollowTheNextBoxTablesAndTheSideBoxesOpenWithTheBosses) {
  struct Case {
    u32 box;
    char dir;
    bool bosses;
    i16 want;
  };
  const Case cases[] = {
      {0, 'L', false, kNoBox}, {0, 'L', true, 28},  {28, 'R', true, 0},   {6, 'L', false, kNoBox},
      {6, 'L', true, 29},      {5, 'R', false, kNoBox}, {5, 'R', true, 30}, {11, 'R', true, 31},
      {30, 'L', true, 5},      {31, 'U', true, 30}, {29, 'U', true, 28},  {3, 'U', true, kNoBox},
      {18, 'D', true, kNoBox}, {19, 'D', true, 24}, {24, 'L', true, kNoBox}, {27, 'R', true, kNoBox},
      {27, 'U', true, 22},     {23, 'D', false, kNoBox}, {14, 'D', false, 20}, {7, 'R', false, 8},
  };
  for (bool bosses : {false, true}) {
    SCOPED_TRACE(bosses);
    again();
    pick_boxes = {};
    options = [&] { f_bosses.set(bosses ? 1 : 0); };
    bool checked = false;
    play(400, [&] {
      if (checked || !cursor_of(0)) return;
      checked = true;
      for (const Case& c : cases) {
        if (c.bosses != bosses) continue;
        SCOPED_TRACE(std::to_string(c.box) + c.dir);
        EXPECT_EQ(box_after(c.box, c.dir), c.want);
      }
      stop = true;
    });
    EXPECT_TRUE(checked);
  }
}

// Only the stances file is loaded here, so the fighters beside the grid must show its frames, in
// their bank's stance palette, and change with the box under the cursor.
TEST_F(FighterSelect, TheFightersBesideTheGridStandInTheirStancesFromTheStancesFile) {
  pick_boxes = {};
  u32 since = 0;
  std::vector<std::pair<i16, u32>> seen;  // (character, frame) while the cursor rests
  std::vector<i16> palettes;
  play(400, [&] {
    if (!since && !cursor_of(0)) return;
    ++since;
    if (since == 1 || since == 30) {
      const DispObj& o = obj(p1_obj.get());
      seen.emplace_back(o.ochar, o.oshape);
      palettes.push_back(o.opal);
    }
    if (since >= 10 && since < 12) press(kFsRight);
    if (since == 40) stop = true;
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, box2ochar_table.get(0));
  EXPECT_EQ(seen[1].first, box2ochar_table.get(1));
  for (size_t i = 0; i < seen.size(); ++i) {
    const u32 script = stances_table.get(static_cast<u32>(seen[i].first));
    EXPECT_EQ(seen[i].second, rd32(script)) << "character " << seen[i].first;
    EXPECT_EQ(rd32(script) >> 24 & 0xFF, rd32(stances_table.get(0)) >> 24 & 0xFF);
    EXPECT_EQ(palettes[i], stance_pal_table.get(static_cast<u32>(seen[i].first)));
  }
  EXPECT_NE(seen[0].second, seen[1].second);
}

// In a one-player game the second fighter waits hidden at his place beside the grid and shows
// there, in his stance, when his player joins.
TEST_F(FighterSelect, ALateJoinersFighterStandsBesideTheGrid) {
  pick_boxes = {};
  u32 since = 0;
  i32 x_before = 0, x_after = 0;
  u32 frame = 0;
  play(400, [&] {
    if (!since && !cursor_of(0)) return;
    ++since;
    if (since == 1) x_before = obj_x(obj(p2_obj.get()));
    if (since >= 5 && since < 8) press(kFsStart << 16);
    if (since == 100) {
      x_after = obj_x(obj(p2_obj.get()));
      frame = obj(p2_obj.get()).oshape;
      stop = true;
    }
  });
  EXPECT_EQ(x_before, 355);
  EXPECT_EQ(x_after, 355);
  EXPECT_NE(cursor_of(1), 0u);
  EXPECT_EQ(frame, rd32(stances_table.get(static_cast<u32>(box2ochar_table.get(5)))));
}

// Every character's stance loops on its frame and its victory pose ends; palette variants share
// both; the stances file holds a palette for each.
class SelectStances : public test::MachineTest {};

TEST_F(SelectStances, EveryCharacterHasALoopingStanceAVictoryPoseAndAPalette) {
  for (u32 ch = 0; ch < 37; ++ch) {
    SCOPED_TRACE(ch);
    const u32 st = stances_table.get(ch), vic = victory_table.get(ch);
    EXPECT_NE(rd32(st), 0u);
    EXPECT_EQ(rd32(st + 4), static_cast<u32>(kAniJump));
    EXPECT_EQ(rd32(st + 8), st);
    EXPECT_NE(rd32(vic), 0u);
    EXPECT_NE(rd32(vic), rd32(st));
    EXPECT_EQ(rd32(vic + 4), 0u);
    EXPECT_GE(stance_pal_table.get(ch), 0);
    EXPECT_LT(stance_pal_table.get(ch), data::manifest::kStanceArt.palettes);
  }
  // Characters 18 and 19 share art; 0 and 1 do not.
  EXPECT_EQ(stances_table.get(18), stances_table.get(19));
  EXPECT_NE(stances_table.get(0), stances_table.get(1));
  EXPECT_NE(stance_pal_table.get(0), stance_pal_table.get(1));
}

TEST_F(FighterSelect, TheStickMovesTheCursorEveryEightTicksWhileHeldAndAPunchPicksItsBox) {
  struct Case {
    const char* name;
    u32 stick;
    u32 ticks;  // held
    u32 box;
  };
  const Case cases[] = {
      {"one tick of down", kFsDown, 1, 6},
      {"down held 17 ticks: three moves", kFsDown, 17, 18},
      {"down held past the bottom row", kFsDown, 40, 18},
      {"right held 9 ticks: two moves", kFsRight, 9, 2},
      {"up on the top row: no move", kFsUp, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    pick_boxes = {};
    u32 since = 0;
    play(3000, [&] {
      if (!since && !cursor_of(0)) return;
      ++since;
      if (since <= c.ticks) press(c.stick);
      if (since == c.ticks + 12) press(kFsPunch);
    });
    EXPECT_EQ(p1_char.get(), box2ochar_table.get(c.box));
  }
}

TEST_F(FighterSelect, WithoutInputEveryCursorPicksItsBoxAfter2700Ticks) {
  press_start(7, test::kPadStart2);
  pick_boxes = {};
  u32 first_pick = 0, start = 0;
  play(4000, [&] {
    if (!start && cursor_of(0)) start = fake_host.frames;
    if (!first_pick && picks_made.get() == 0 && f_p1_first_pick.get() == 0 && start) {
      for (u32 p = active.get(); p; p = proc(p).plink)
        if (code_name(proc(p).pwake).rfind("fighter_selected", 0) == 0) first_pick = fake_host.frames;
    }
  });
  ASSERT_TRUE(stop);
  EXPECT_NEAR(static_cast<int>(first_pick - start), 2700, 3);
  EXPECT_EQ(p1_char.get(), 23);  // box 0
  EXPECT_EQ(p2_char.get(), 26);  // box 5
}

TEST_F(FighterSelect, StartAndUpOnTheFirstBoxWalksARandomPathNineTicksAStepAndPicks) {
  for (u32 seed : {0x12345678u, 0x9ABCDEF0u, 0x0F0F0F0Fu, 0x31415926u, 0x27182818u}) {
    SCOPED_TRACE(seed);
    again();
    pick_boxes = {};
    std::vector<u32> moves;  // frames the box changed
    i16 path = -1;
    u32 last_box = 0;
    play(3000, [&] {
      if (fake_host.frames == 1) rand_state.set(0, seed);
      if (const u32 c = cursor_of(0)) {
        press(kFsStart | kFsUp);
        return;
      }
      for (u32 p = active.get(); p; p = proc(p).plink) {
        if (code_name(proc(p).pwake).rfind("random_select", 0) != 0) continue;
        const CursorData& d = pdata<CursorData>(p);
        path = std::max(path, d.path);
        if (d.box != last_box) moves.push_back(fake_host.frames);
        last_box = d.box;
      }
    });
    ASSERT_TRUE(stop);
    EXPECT_GE(path, 0);
    EXPECT_NE(path, static_cast<i16>(kNoPath));
    ASSERT_GE(moves.size(), 2u);
    for (size_t i = 1; i < moves.size(); ++i) EXPECT_EQ((moves[i] - moves[i - 1]) % kRandomStep, 0u);
    EXPECT_EQ(p1_char.get(), box2ochar_table.get(last_box));
  }
}

TEST_F(FighterSelect, ASecondPlayerJoiningWithStartNeedsBothPicks) {
  pick_boxes = {};
  u32 t = 0;
  play(4000, [&] {
    if (!t && !cursor_of(0)) return;
    ++t;
    if (t == 20) press(kFsStart << 16);
    if (t == 40) pick_boxes = {{{18}, {22}}};
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(p2_state.get(), 1);
  EXPECT_EQ(p1_char.get(), 3);
  EXPECT_EQ(p2_char.get(), 5);
}

TEST_F(FighterSelect, StartAndUpOnBoxThreeOpensTheArenaChoiceOnceWhichSkipsArenaFourteen) {
  press_start(7, test::kPadStart2);
  pick_boxes = {};
  std::vector<i16> arenas;
  u32 t = 0, n = 0;
  play(6000, [&] {
    if (!t && !cursor_of(0)) return;
    ++t;
    if (t <= 17) press(kFsRight);                        // player 1: 0 -> 3
    if (t == 30) press(kFsStart | kFsUp);                  // opens it
    if (t == 40) {
      EXPECT_EQ(zone_sel_active.get(), 1);
    }
    if (t >= 40 && t <= 49) press(kFsLeft << 16);        // player 2: 5 -> 3
    if (t == 60) press((kFsStart | kFsUp) << 16);          // asks too: ignored
    if (t == 70) {
      EXPECT_EQ(zone_sel_active.get(), 1);
    }
    if (t == 75) {
      press(kFsPunch | kFsPunch << 16);
      curback.set(13);
    }
    if (t > 75 && f_selected.get() && !cursor_of(0) && !cursor_of(1)) {
      arenas.push_back(curback.get());
      // Right twice from 13, then left twice, 20 ticks apart, then a face button.
      if (n % 20 == 0 && n < 80) press(n < 40 ? kFsRight : kFsLeft);
      if (n == 100) press(kFsPunch);
      ++n;
    }
  });
  ASSERT_TRUE(stop);
  std::vector<i16> steps;
  for (i16 a : arenas)
    if (steps.empty() || steps.back() != a) steps.push_back(a);
  EXPECT_EQ(steps, (std::vector<i16>{13, 15, 16, 15, 13}));
}

TEST_F(FighterSelect, SelectOnAnOldVersionBoxSwapsItsFighterAndTheChoiceStaysForTheNextVisit) {
  options = [] { f_classic.set(1); };
  pick_boxes = {};
  u32 t = 0;
  play(4000, [&] {
    if (!t && !cursor_of(0)) return;
    ++t;
    if (t == 1) press(kFsDown);    // box 6
    if (t == 20) press(kFsSelect);  // the old version
    if (t == 30) press(kFsSelect);  // the flip still runs: nothing
    if (t == 80) press(kFsPunch);
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(p1_char.get(), 36);  // Tavro's old version
  EXPECT_EQ(tavro_box_state.get(), 1);
  // A later visit starts with him: the state word is kept, the screen restores the box.
  again();
  pick_boxes = {};
  options = [] {
    f_classic.set(1);
    tavro_box_state.set(1);
    box2ochar_table.set(6, 0);
  };
  play(2000, [&] {
    if (cursor_of(0)) stop = true;
  });
  EXPECT_EQ(box2ochar_table.get(6), 36);
}

class MorphLists : public test::MachineTest {};

// The picks -> the morph lists: four fighter numbers can be loaded, and what the picks leave is
// free for morphs. (An absent player's -1 takes no slot: one player picking the morpher has three
// free and two picks on one cursor; both players picking him, three free, two picks and one.)
TEST_F(MorphLists, PicksSetTheAvailableListTheFreeSlotsAndTheFighterNumbers) {
  struct Case {
    const char* name;
    i16 p1_state, p2_state, qenmode;
    std::array<i16, 4> chars;
    i16 free;
  };
  const Case cases[] = {
      {"one player, the morpher", 1, 0, 0, {12, 5, 0, 0}, 3},
      {"both the morpher", 1, 1, 0, {12, 12, 0, 0}, 3},
      {"two fighters", 1, 1, 0, {12, 3, 0, 0}, 2},
      {"palette variants share a number", 1, 1, 0, {7, 8, 0, 0}, 3},
      {"two on two, four fighters", 1, 1, 1, {12, 3, 5, 1}, 0},
      {"two on two, one fighter", 1, 1, 1, {12, 12, 12, 12}, 3},
      {"two on two, a variant pair", 1, 1, 1, {7, 14, 8, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p1_state.set(c.p1_state);
    p2_state.set(c.p2_state);
    f_qenmode.set(c.qenmode);
    p1_char.set(c.chars[0]);
    p2_char.set(c.chars[1]);
    p3_char.set(c.chars[2]);
    p4_char.set(c.chars[3]);
    rebuild_morph_list();
    EXPECT_EQ(morph_slots_free.get(), c.free);
    std::set<i16> banks;
    for (u32 i = 0; i < (c.qenmode ? 4u : 2u); ++i)
      if (i == 0 || c.p2_state || i > 1) banks.insert(id_table.get(static_cast<u32>(c.chars[i])));
    for (u32 ch = 0; ch < 37; ++ch) EXPECT_EQ(avail_morph_list.get(ch), banks.count(id_table.get(ch)) ? 1 : 0) << ch;
    call(a_calculate_fighter_ids);
    std::set<i16> loaded;
    u32 unused = 0;
    for (u32 i = 0; i < 4; ++i) {
      if (fighter_ids.get(i) < 0) ++unused;
      else loaded.insert(fighter_ids.get(i));
    }
    EXPECT_EQ(loaded, banks);
    EXPECT_EQ(unused, static_cast<u32>(c.free) + (4 - static_cast<u32>(c.free) - banks.size()));
    EXPECT_EQ(4 - banks.size(), static_cast<u32>(c.free));
  }
}

TEST_F(MorphLists, AdjustByTheMorphOption) {
  struct Case {
    i16 morph, qenmode;
    int want;  // -1 unchanged, else every entry
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, -1}, {2, 0, 1}, {2, 1, -1}, {0, 1, 0}, {2, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.morph) + "/" + std::to_string(c.qenmode));
    for (u32 ch = 0; ch < 37; ++ch) avail_morph_list.set(ch, ch % 3 == 0 ? 1 : 0);
    f_morph.set(c.morph);
    f_qenmode.set(c.qenmode);
    call(a_adjust_morph_list);
    for (u32 ch = 0; ch < 37; ++ch)
      EXPECT_EQ(avail_morph_list.get(ch), c.want < 0 ? (ch % 3 == 0 ? 1 : 0) : c.want) << ch;
  }
}

TEST_F(MorphLists, AddNewMorphsBringsThePaletteVariants) {
  for (u32 ch = 0; ch < 37; ++ch) avail_morph_list.set(ch, 0);
  rA0 = 7;
  call(a_add_new_morphs);
  for (u32 ch = 0; ch < 37; ++ch) EXPECT_EQ(avail_morph_list.get(ch), id_table.get(ch) == id_table.get(7) ? 1 : 0) << ch;
  EXPECT_EQ(avail_morph_list.get(8), 1);  // 7, 8 and 14 share a figure
  EXPECT_EQ(avail_morph_list.get(14), 1);
}

}  // namespace

}  // namespace vz
