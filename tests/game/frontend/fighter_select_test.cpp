// Fighter select played through the frame loop with scripted pads: moves over the grid, picks,
// the idle pick, random select, the late join, old versions, the arena choice; and the morph
// lists the screen leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/manifest.h"
#include "content/select_content.h"
#include "game/flow/game_flow.h"
#include "game/frontend/fighter_select.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "tests/game/fixtures/flow_fixture.h"
#include "tests/game/fixtures/kernel_fixture.h"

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
      // One player leaves for the ladder with the game state kept: f_inchoose ends the screen.
      if (gstate.get() == kStateFighterSelect && (!entered || f_inchoose.get())) {
        entered = true;
        if (each) each();
      } else if (entered) {
        if (!stop && left_screen) left_screen();
        stop = true;
      }
    };
    run(frames);
  }
  bool entered = false;
  std::function<void()> left_screen;  // called on the first frame after the screen
  std::function<void()> options;  // sets options while mode select runs (the game start loads them)
  // A fresh game for the next case of a table.
  void again() {
    entered = false;
    left_screen = {};
    FlowFixture::again();
  }
  // Cursor processes that take input, by side (0 when none).
  static u32 cursor_of(u32 side) {
    for (u32 p = active.get(); p; p = proc(p).plink)
      if (static_cast<u16>(proc(p).procid) == kCursorId &&
          cursor_side(pdata<CursorData>(p)) == side &&
          code_name(proc(p).pwake).rfind("cursor_choose", 0) == 0)
        return p;
    return 0;
  }
  static void press(u32 bits) { PadData.set(PadData.get() | bits); }
};

constexpr u32 kFsUp = 0x1000, kFsDown = 0x4000, kFsLeft = 0x8000, kFsRight = 0x2000,
              kFsPunch = 0x80, kFsStart = 0x800, kFsSelect = 0x100;

TEST_F(FighterSelect, MovesOverTheGridFollowTheNextBoxTablesAndTheSideBoxesOpenWithTheBosses) {
  struct Case {
    u32 box;
    char dir;
    bool bosses;
    i16 want;
  };
  const Case cases[] = {
      {0, 'L', false, kNoBox}, {0, 'L', true, 28},  {28, 'R', true, 0},
      {6, 'L', false, kNoBox}, {6, 'L', true, 29},  {5, 'R', false, kNoBox},
      {5, 'R', true, 30},      {11, 'R', true, 31}, {30, 'L', true, 5},
      {31, 'U', true, 30},     {29, 'U', true, 28}, {3, 'U', true, kNoBox},
      {18, 'D', true, kNoBox}, {19, 'D', true, 24}, {24, 'L', true, kNoBox},
      {27, 'R', true, kNoBox}, {27, 'U', true, 22}, {23, 'D', false, kNoBox},
      {14, 'D', false, 20},    {7, 'R', false, 8},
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
    // (Drelmo's loop calls his turn routine first.)
    const u32 jump = ch == 24 ? st + 12 : st + 4;
    EXPECT_EQ(rd32(jump), static_cast<u32>(kAniJump));
    EXPECT_EQ(rd32(jump + 4), st);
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

// The victory poses that play their script in parts (up to three: Morv's, and Dunvar's second
// part played again) read part after part; on this screen and in the cast roll every part of a
// character's victory script is his own victory frame, never the next bank's (which stood the
// cast roll's Morv on another fighter's ground offset, 13 pixels above the floor).
TEST_F(SelectStances, EveryPartOfAVictoryScriptIsTheCharactersOwnFrame) {
  for (u32 ch = 0; ch < 37; ++ch) {
    SCOPED_TRACE(ch);
    const u32 own = rd32(victory_table.get(ch));
    u32 at = victory_table.get(ch);
    for (u32 part = 0; part < 3; ++part) {
      u32 frames = 0;
      for (; rd32(at); at += 4, ++frames) EXPECT_EQ(rd32(at), own) << "part " << part;
      EXPECT_EQ(frames, 1u) << "part " << part;
      at += 4;  // past the part's end
    }
  }
}

// Drelmo's stance: every second pass of the loop his turn routine sends the script to its
// three-frame tail, which jumps back into the loop; the counter lives in his process.
class DrelmoStance : public test::KernelTest {};

TEST_F(DrelmoStance, EveryOtherPassShowsTheAlternateTail) {
  declare_kind<FighterData>(1);
  const u32 me = start(1, a_drelmo_stance_turn);
  fighter(me).pscratch = 0;
  const u32 st = stances_table.get(24);
  ASSERT_EQ(rd32(st + 4), static_cast<u32>(kAniCall));
  ASSERT_EQ(rd32(st + 8), a_drelmo_stance_turn.address());
  const u32 after_call = st + 12;
  std::vector<u32> next;  // where the script goes on after each pass's call
  for (int pass = 0; pass < 4; ++pass) {
    rA13 = me;
    rA9 = after_call;
    call(a_drelmo_stance_turn);
    next.push_back(rA9);
  }
  const u32 tail = drelmo_stance_tail();
  EXPECT_EQ(next, (std::vector<u32>{after_call, tail, after_call, tail}));
  EXPECT_EQ(fighter(me).pscratch, 0);
  // The tail: three frames (the middle one his flourish), then back to the loop's start.
  u32 frames = 0, at = tail;
  for (; rd32(at) > kAniLastCommand; at += 4) ++frames;
  EXPECT_EQ(frames, 3u);
  EXPECT_EQ(rd32(tail + 4), rd32(victory_table.get(24)));
  EXPECT_EQ(rd32(at), static_cast<u32>(kAniJump));
  EXPECT_EQ(rd32(at + 4), st);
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
        if (code_name(proc(p).pwake).rfind("fighter_selected", 0) == 0)
          first_pick = fake_host.frames;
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
    for (size_t i = 1; i < moves.size(); ++i)
      EXPECT_EQ((moves[i] - moves[i - 1]) % kRandomStep, 0u);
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
    if (t <= 17) press(kFsRight);          // player 1: 0 -> 3
    if (t == 30) press(kFsStart | kFsUp);  // opens it
    if (t == 40) {
      EXPECT_EQ(zone_sel_active.get(), 1);
    }
    if (t >= 40 && t <= 49) press(kFsLeft << 16);  // player 2: 5 -> 3
    if (t == 60) press((kFsStart | kFsUp) << 16);  // asks too: ignored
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
    if (t == 1) press(kFsDown);     // box 6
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

// The morph choice after a pick of the morpher: his side's cursors by sides and free slots, a
// box already available or picked refused with its sound, the lists after the last pick, and
// the screen goes on at once (not after the idle wait).
TEST_F(FighterSelect, TheMorphChoiceGivesCursorsByFreeSlotsRefusesTakenBoxesAndLoadsThePicks) {
  struct Case {
    const char* name;
    bool both;
    std::array<std::vector<u32>, 2> targets;  // per side, the boxes its morph cursors press on
    std::array<i16, 2> picks;                 // each side's cursor's picks (0: no cursor)
    std::vector<i16> morphs;                  // the characters picked, as a set
    u32 refusals;
  };
  const Case cases[] = {
      {"one player: two picks", false, {{{30, 0, 0, 1}, {}}}, {2, 0}, {23, 29}, 2},
      {"both players: two picks and one", true, {{{0, 1}, {4}}}, {2, 1}, {23, 29, 28}, 0},
  };
  const u32 refused = triple_sndtab.get(snd::kSelectRefused);
  char refused_call[32];
  std::snprintf(refused_call, sizeof refused_call, "VZPlaySound %08X", refused);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    again();
    if (c.both) press_start(7, test::kPadStart2);
    options = [] {
      f_morph.set(1);
      f_bosses.set(1);
    };
    pick_boxes = {{{30}, {c.both ? 30u : 5u}}};
    std::array<size_t, 2> next{};
    std::array<bool, 2> pressing{};
    std::array<u32, 2> mark{};
    std::array<i16, 2> picks{};
    u32 refusals = 0, last_pick = 0, left = 0;
    size_t calls_seen = 0;
    std::set<i16> loaded;
    std::array<i16, 37> avail{};
    left_screen = [&] {
      left = fake_host.frames;
      for (u32 i = 0; i < 4; ++i)
        if (fighter_ids.get(i) >= 0) loaded.insert(fighter_ids.get(i));
      for (u32 ch = 0; ch < 37; ++ch) avail[ch] = avail_morph_list.get(ch);
    };
    play(6000, [&] {
      for (size_t i = calls_seen; i < fake_host.calls.size(); ++i)
        refusals += fake_host.calls[i] == refused_call;
      calls_seen = fake_host.calls.size();
      if (!f_morph_choice.get()) return;
      // Each side's morph cursor is steered to its next box and presses there until the press is
      // answered: a pick begins (the cursor leaves its loop) or the refusal sounds.
      for (u32 p = active.get(); p; p = proc(p).plink) {
        if (static_cast<u16>(proc(p).procid) != kCursorId) continue;
        const CursorData& d = pdata<CursorData>(p);
        const u32 side = cursor_side(d);
        picks[side] = std::max(picks[side], d.picks_left);
        if (code_name(proc(p).pwake).rfind("morph_choose", 0) != 0) {
          if (pressing[side]) {
            pressing[side] = false;
            ++next[side];
            last_pick = fake_host.frames;
          }
          continue;
        }
        if (pressing[side] && refusals > mark[side]) {
          pressing[side] = false;
          ++next[side];
        }
        const std::vector<u32>& t = c.targets[side];
        if (next[side] >= t.size()) continue;
        const char dir = step_towards(d.box, t[next[side]]);
        u32 bit = kFsPunch;
        if (dir) {
          bit = dir == 'R' ? kFsRight : dir == 'L' ? kFsLeft : dir == 'U' ? kFsUp : kFsDown;
        } else if (!pressing[side]) {
          pressing[side] = true;
          mark[side] = refusals;
        }
        press(side ? bit << 16 : bit);
      }
    });
    ASSERT_TRUE(stop);
    EXPECT_EQ(picks, c.picks);
    EXPECT_EQ(refusals, c.refusals);
    std::set<i16> morphs, want(c.morphs.begin(), c.morphs.end());
    for (u32 i = 0; i < c.morphs.size(); ++i) morphs.insert(morph_id1.get(i));
    EXPECT_EQ(morphs, want);
    EXPECT_EQ(morph_slots_free.get(), 0);
    // The morpher's and the morphs' fighter numbers are loaded, and nothing else is available.
    std::set<i16> banks{id_table.get(kMorpher)};
    for (i16 m : c.morphs) banks.insert(id_table.get(static_cast<u32>(m)));
    // (A one-player game's ladder loads its opponent at once, in the same tick.)
    if (c.both) {
      EXPECT_EQ(loaded, banks);
      for (u32 ch = 0; ch < 37; ++ch)
        EXPECT_EQ(avail[ch], banks.count(id_table.get(ch)) ? 1 : 0) << ch;
    }
    ASSERT_NE(left, 0u);
    EXPECT_LT(left - last_pick, 150u);  // no idle wait after the last pick
  }
}

// Two on two: each side's second cursor takes input 45 ticks after its side's first pick, and
// the results put each side's two fighters in adjacent slots.
TEST_F(FighterSelect, TwoOnTwoPartnersTakeInput45TicksAfterTheirSidesFirstPick) {
  press_start(7, test::kPadStart2);
  options = [this] { mode_choice = kModeTwoOnTwo; };
  pick_boxes = {{{18, 12}, {22, 2}}};
  std::array<u32, 2> first_pick{}, partner_live{};
  std::array<i16, 4> chars{};
  left_screen = [&] { chars = {p1_char.get(), p2_char.get(), p3_char.get(), p4_char.get()}; };
  play(6000, [&] {
    const GameVar<i16>* flags[2] = {&f_p1_first_pick, &f_p2_first_pick};
    for (u32 side = 0; side < 2; ++side)
      if (!first_pick[side] && flags[side]->get()) first_pick[side] = fake_host.frames;
    for (u32 p = active.get(); p; p = proc(p).plink) {
      if (static_cast<u16>(proc(p).procid) != kCursorId) continue;
      const CursorData& d = pdata<CursorData>(p);
      if (d.slot >= 2 && !partner_live[d.slot - 2] &&
          code_name(proc(p).pwake).rfind("cursor_choose", 0) == 0)
        partner_live[d.slot - 2] = fake_host.frames;
    }
  });
  ASSERT_TRUE(stop);
  for (u32 side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    ASSERT_NE(first_pick[side], 0u);
    EXPECT_NEAR(static_cast<int>(partner_live[side] - first_pick[side]),
                static_cast<int>(kPartnerDelay), 2);
  }
  // The screen leaves player 1's side in slots 1 and 2, player 2's in 3 and 4; the round that
  // follows at once puts each side's first fighter in (slots 1 and 2) and its second in reserve.
  EXPECT_EQ(chars, (std::array<i16, 4>{box2ochar_table.get(18), box2ochar_table.get(22),
                                       box2ochar_table.get(12), box2ochar_table.get(2)}));
}

// Both players pick on the same tick: the names are spoken one after the other, the second when
// the first's time is over, and never two announcers at once.
TEST_F(FighterSelect, NamesAreSpokenOneAfterAnotherNeverTwoAtOnce) {
  press_start(7, test::kPadStart2);
  pick_boxes = {{{0}, {5}}};
  auto call_of = [](i16 ch) {
    char w[32];
    std::snprintf(w, sizeof w, "VZPlaySound %08X",
                  triple_sndtab.get(static_cast<u32>(play_name_sounds.get(static_cast<u32>(ch)))));
    return std::string(w);
  };
  const std::string name0 = call_of(box2ochar_table.get(0)),
                    name5 = call_of(box2ochar_table.get(5));
  std::vector<std::pair<std::string, u32>> spoken;
  u32 most = 0;
  size_t seen = 0;
  play(6000, [&] {
    most = std::max(most, test::running(kAnnouncerId));
    for (size_t i = seen; i < fake_host.calls.size(); ++i)
      if (fake_host.calls[i] == name0 || fake_host.calls[i] == name5)
        spoken.emplace_back(fake_host.calls[i], fake_host.frames);
    seen = fake_host.calls.size();
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(most, 1u);
  ASSERT_EQ(spoken.size(), 2u);
  EXPECT_NE(spoken[0].first, spoken[1].first);
  const i16 first = spoken[0].first == name0 ? box2ochar_table.get(0) : box2ochar_table.get(5);
  EXPECT_GE(spoken[1].second - spoken[0].second,
            static_cast<u32>(announcer_ticks.get(static_cast<u32>(first))));
}

// Takes every free record of a pool (processes or objects) until given back; records freed in
// between go back with them.
struct PoolHold {
  const GameVar<u32>& head;
  u32 (*next)(u32);
  void (*link)(u32, u32);
  u32 held = 0;
  void take() {
    held = head.get();
    head.set(0);
  }
  void give_back() {
    if (!held) return;
    u32 tail = head.get();
    if (!tail) {
      head.set(held);
    } else {
      while (next(tail)) tail = next(tail);
      link(tail, held);
    }
    held = 0;
  }
};

// A full process or object pool: the cursors' images, blinks, effects and the announcer fail
// quietly and the screen goes on to its picks.
TEST_F(FighterSelect, AFullProcessOrObjectPoolLeavesOutCursorsBlinksAndNamesAndTheScreenGoesOn) {
  PoolHold objects{ofree, [](u32 o) { return obj(o).olink; },
                   [](u32 o, u32 n) { obj(o).olink = n; }};
  PoolHold processes{free_list, [](u32 p) { return proc(p).plink; },
                     [](u32 p, u32 n) { proc(p).plink = n; }};
  press_start(7, test::kPadStart2);
  pick_boxes = {{{6}, {11}}};
  bool no_cursor_image = false, no_blink = true, no_announcer = true;
  u32 since = 0;
  play(6000, [&] {
    // No objects from the end of the zoom until both cursors are up: no images, no blinks.
    if (!since && test::running(kSelectScreenId) && !objects.held && !test::running(kCursorId))
      objects.take();
    if (test::running(kCursorId) == 2) ++since;
    if (since == 2) {
      objects.give_back();
      for (u32 p = active.get(); p; p = proc(p).plink)
        if (static_cast<u16>(proc(p).procid) == kCursorId)
          no_cursor_image = no_cursor_image || !pdata<CursorData>(p).cursor;
    }
    if (since > 0 && since < 40)
      no_blink = no_blink && !test::running(kBlinkId1) && !test::running(kBlinkId1 + 1);
    // No processes while the picks are made: no names spoken.
    for (u32 p = active.get(); p; p = proc(p).plink)
      if (code_name(proc(p).pwake).rfind("fighter_selected", 0) == 0 && !processes.held)
        processes.take();
    if (processes.held && picks_made.get() == 2) processes.give_back();
    no_announcer = no_announcer && !test::running(kAnnouncerId) && !test::running(kAnnouncerWaitId);
  });
  objects.give_back();
  processes.give_back();
  ASSERT_TRUE(stop);
  EXPECT_TRUE(no_cursor_image);
  EXPECT_TRUE(no_blink);
  EXPECT_TRUE(no_announcer);
  EXPECT_EQ(p1_char.get(), box2ochar_table.get(6));
  EXPECT_EQ(p2_char.get(), box2ochar_table.get(11));
}

// The opening and the zoom, tick by tick: the title panels hold 10 ticks, then shrink by 0x10 a
// tick towards (160, 110) and go; the faces grow from 0x08 by 0x08 a tick with the same rule;
// the pedestals slide in 4 pixels a tick for 30 ticks.
TEST_F(FighterSelect, TheOpeningShrinksThePanelsAndTheZoomGrowsTheFacesAboutTheGridsMiddle) {
  pick_boxes = {};
  struct Seen {
    u32 scale;
    i32 x, y;
  };
  std::vector<Seen> panel0, panel3, face0, face26;
  std::vector<i32> left_pedestal, right_pedestal;
  u32 panel_object = 0;
  play(600, [&] {
    auto note = [](u32 o, std::vector<Seen>& v) {
      if (o) v.push_back({obj(o).oscale & 0xFFFF, obj_x(obj(o)), obj_y(obj(o))});
    };
    if (!panel_object) panel_object = select_opening.get(0);
    note(select_opening.get(0), panel0);
    note(select_opening.get(3), panel3);
    if (select_faces.get(0)) note(select_faces.get(0), face0);
    if (select_faces.get(26)) note(select_faces.get(26), face26);
    if (u32 o = select_opening.get(4)) left_pedestal.push_back(obj_x(obj(o)));
    if (u32 o = select_opening.get(5)) right_pedestal.push_back(obj_x(obj(o)));
    if (cursor_of(0)) stop = true;
  });
  ASSERT_TRUE(stop);
  auto rule = [](i32 x0, i32 y0, u32 s) {
    return std::pair<i32, i32>{160 + (x0 - 160) * static_cast<i32>(s) / 256,
                               110 + (y0 - 110) * static_cast<i32>(s) / 256};
  };
  struct Track {
    const char* name;
    const std::vector<Seen>& seen;
    i32 x0, y0;
    u32 first, step, last;  // the scales after the full-size ticks, in order
    i32 step_sign;
  };
  const Track tracks[] = {
      {"title panel 0", panel0, 84, 16, 0xF0, 0x10, 0x10, -1},
      {"title panel 3", panel3, 163, 120, 0xF0, 0x10, 0x10, -1},
      {"face of box 0", face0, 57, 19, 0x08, 0x08, 0x100, 1},
      {"face of box 26", face26, 162, 175, 0x08, 0x08, 0x100, 1},
  };
  for (const Track& t : tracks) {
    SCOPED_TRACE(t.name);
    std::vector<u32> scales;
    for (const Seen& v : t.seen) {
      if (!scales.empty() && scales.back() == v.scale) continue;
      scales.push_back(v.scale);
      const auto [x, y] = rule(t.x0, t.y0, v.scale);
      if (v.scale != 0x100) {
        EXPECT_EQ(v.x, x) << v.scale;
        EXPECT_EQ(v.y, y) << v.scale;
      }
    }
    std::vector<u32> want;
    if (t.step_sign < 0) want.push_back(0x100);
    for (i32 s = static_cast<i32>(t.first);
         t.step_sign < 0 ? s >= static_cast<i32>(t.last) : s <= static_cast<i32>(t.last);
         s += t.step_sign * static_cast<i32>(t.step))
      want.push_back(static_cast<u32>(s));
    EXPECT_EQ(scales, want);
  }
  // The panels stood 10 ticks at full size, then shrank one step a tick, then went.
  EXPECT_EQ(
      std::count_if(panel0.begin(), panel0.end(), [](const Seen& v) { return v.scale == 0x100; }),
      10);
  EXPECT_EQ(panel0.size(), 10u + 15u);
  EXPECT_EQ(select_opening.get(0), 0u);
  // The faces grew one step a tick.
  EXPECT_EQ(
      std::count_if(face0.begin(), face0.end(), [](const Seen& v) { return v.scale == 0x08; }), 1);
  ASSERT_FALSE(left_pedestal.empty());
  EXPECT_EQ(left_pedestal.front(), -120);
  EXPECT_EQ(left_pedestal.back(), -120 + 4 * static_cast<i32>(kFighterSlideTicks));
  EXPECT_EQ(right_pedestal.back(), 347 - 4 * static_cast<i32>(kFighterSlideTicks));
}

// The title picture: its four quarters cover the screen for 300 ticks, then go, and the caller
// goes on.
VZ_ROUTINE(title_caller) {
  VZ_BEGIN(title_caller);
  VZ_JSRP(a_title_screen);
  rA10 = 1;
  VZ_SLEEP(1000);
  VZ_SUCIDE;
}

class TitleScreen : public test::KernelTest {};

TEST_F(TitleScreen, ShowsTheFourQuartersFor300TicksAndReturns) {
  rA10 = 0;
  const u32 p = start(0x77, a_title_caller);
  ASSERT_NE(p, 0u);
  u32 ticks = 0;
  std::vector<std::tuple<u32, i32, i32>> quarters;
  while (proc(p).pa10 == 0 && ticks < 400) {
    dispatch_checked();
    ++ticks;
    if (ticks == 2) {
      for (const GameVar<u32>* l : {&objlst, &objlst2, &objlst3})
        for (u32 o = l->get(); o; o = obj(o).olink)
          if (static_cast<u16>(obj(o).oid) == kTitleId)
            quarters.emplace_back(obj(o).oshape, obj_x(obj(o)), obj_y(obj(o)));
    }
  }
  EXPECT_NEAR(static_cast<int>(ticks), static_cast<int>(kTitleTicks), 2);
  std::sort(quarters.begin(), quarters.end());
  const std::vector<std::tuple<u32, i32, i32>> want = {{content::select::title_ref(0), 0, 0},
                                                       {content::select::title_ref(1), 160, 0},
                                                       {content::select::title_ref(2), 0, 120},
                                                       {content::select::title_ref(3), 160, 120}};
  EXPECT_EQ(quarters, want);
  u32 left = 0;
  for (const GameVar<u32>* l : {&objlst, &objlst2, &objlst3})
    for (u32 o = l->get(); o; o = obj(o).olink) left += static_cast<u16>(obj(o).oid) == kTitleId;
  EXPECT_EQ(left, 0u);
  EXPECT_NE(std::find(fake_host.calls.begin(), fake_host.calls.end(), "LoadVRAMData"),
            fake_host.calls.end());
}

class MorphLists : public test::MachineTest {};

// The picks -> the morph lists: four fighter numbers can be loaded. The first pick takes one;
// each later one that differs from every one before it takes another, an absent player's -1
// included. One against one compares the two players only: one player picking the morpher leaves
// two free (his cursor's two picks), both picking him leave three (two picks and one).
TEST_F(MorphLists, PicksSetTheAvailableListTheFreeSlotsAndTheFighterNumbers) {
  struct Case {
    const char* name;
    i16 p1_state, p2_state, qenmode;
    std::array<i16, 4> chars;
    i16 free;
  };
  const Case cases[] = {
      {"one player, the morpher", 1, 0, 0, {12, 5, 0, 0}, 2},
      {"player 2 alone, the morpher", 0, 1, 0, {4, 12, 0, 0}, 2},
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
      if ((i == 0 && c.p1_state) || (i == 1 && c.p2_state) || i > 1)
        banks.insert(id_table.get(static_cast<u32>(c.chars[i])));
    for (u32 ch = 0; ch < 37; ++ch)
      EXPECT_EQ(avail_morph_list.get(ch), banks.count(id_table.get(ch)) ? 1 : 0) << ch;
    // k distinct picks leave 4 - k of the fighter numbers unused.
    call(a_calculate_fighter_ids);
    std::set<i16> loaded;
    u32 unused = 0;
    for (u32 i = 0; i < 4; ++i) {
      if (fighter_ids.get(i) < 0)
        ++unused;
      else
        loaded.insert(fighter_ids.get(i));
    }
    EXPECT_EQ(loaded, banks);
    EXPECT_EQ(unused, 4 - banks.size());
    EXPECT_LE(static_cast<u32>(c.free), unused);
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
  for (u32 ch = 0; ch < 37; ++ch)
    EXPECT_EQ(avail_morph_list.get(ch), id_table.get(ch) == id_table.get(7) ? 1 : 0) << ch;
  EXPECT_EQ(avail_morph_list.get(8), 1);  // 7, 8 and 14 share a figure
  EXPECT_EQ(avail_morph_list.get(14), 1);
}

}  // namespace

}  // namespace vz
