// The fighters' round end on the duel: the finish state, the winner routines, the victory rows
// of all 37 fighters, the collapse, the colour process, the replacement fighter and the partners
// leaving. Every animation is a labelled test script ("13.2.1": animation 13, part 2, frame 1),
// so a trace of the labels shown says what was played and at what rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/setup.h"
#include "game/flow/frame.h"
#include "game/flow/game_flow.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/round_end.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/text.h"
#include "host/machine/fatal.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/generated_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

using Trace = std::vector<std::pair<std::string, u32>>;  // label shown, tick it came

// Animations and their parts (frames per part); 37 loops.
const std::map<u32, std::vector<u32>> kReParts = {
    {0, {1}},     {13, {2, 2, 2}}, {26, {2}}, {27, {2}}, {40, {2}},
    {30, {2, 2}}, {33, {2}},       {37, {2}}, {71, {2}},
};

class RoundEnd : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void TearDown() override {
    set_fatal_hook(old_hook_);
    DuelTest::TearDown();
  }
  // A new duel: both fighters `c0` / `c1`, the test scripts installed, the round started.
  void fresh(i16 c0 = 3, i16 c1 = 5) {
    reset_duel();
    old_hook_ = set_fatal_hook(throwing_fatal_hook);
    labels_.clear();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x2000);
    round_end_kinds();
    test::TestAnitab first, second(8);
    for (const auto& [ani, parts] : kReParts)
      first.set(ani, script(std::to_string(ani), parts, ani == 37));
    second.set(kAni2Lightning, script("L", {3}, false));
    first.use_for_all();
    second.use_for_all(true);
    for (u32 ch = 0; ch < kCharacters; ++ch)
      victory_table.set(ch, rd32(character_anitabs1.get(ch) + 4 * kAniVictory));
    f_start.set(1);
    switch_word.set(~0u);
    switch2.set(~0u);
    od(0).ochar = c0;
    od(1).ochar = c1;
    for (u32 i = 0; i < 2; ++i) {
      od(i).osizey = kTall;
      as(i);
      rA9 = 0;
      get_char_ani();
      do_next_a9_frame();
    }
    p1_char.set(c0);
    p2_char.set(c1);
  }
  // A script of the given parts, each closed by an end word (a loop jumps back instead).
  u32 script(const std::string& name, const std::vector<u32>& parts, bool loops) {
    test::ScriptWriter w;
    for (u32 part = 0; part < parts.size(); ++part) {
      for (u32 k = 0; k < parts[part]; ++k) {
        const u32 ref =
            bank_->frame(0x1000 + static_cast<u32>(labels_.size()), 40, kTall, 20, kTall);
        labels_[ref] = name + "." + std::to_string(part + 1) + "." + std::to_string(k + 1);
        w.word(ref);
      }
      if (!loops) w.word(0);
    }
    if (loops) {
      w.word(kAniJump);
      w.word(w.start());
    }
    return w.start();
  }
  std::string shown(u32 i) const { return shown_of(o(i)); }
  std::string shown_of(u32 object) const {
    const auto it = labels_.find(obj(object).oshape);
    return it == labels_.end() ? "?" : it->second;
  }
  // Runs `n` frames; the labels fighter `i` shows, each with the frame it first showed on.
  Trace trace(u32 i, u32 n) const {
    Trace t;
    std::string last = shown(i);
    for (u32 k = 1; k <= n; ++k) {
      frame();
      if (shown(i) != last) t.emplace_back(last = shown(i), k);
    }
    return t;
  }
  static u32 letters() {
    u32 n = 0;
    for (u32 q = objlst2.get(); q; q = obj(q).olink) n += static_cast<u16>(obj(q).oid) == kTextId;
    return n;
  }
  static std::string at(u32 i) { return code_name(proc(p(i)).pwake); }
  static constexpr i16 kTall = 112;
  std::map<u32, std::string> labels_;
  std::unique_ptr<test::ArtBank> bank_;
  FatalHook old_hook_ = nullptr;
};

std::string re_name(const Trace& t) {
  std::string s;
  for (const auto& [label, tick] : t) s += label + "@" + std::to_string(tick) + " ";
  return s;
}

// The match is decided for player 1 (two rounds to none): each of the 37 fighters as the loser,
// on either side, staggers; the released human winner fights on; once the window has closed
// the loser lies down shifted by his fighter's amount, away from where he faces. Bosses leave
// for their own collapse.
TEST_F(RoundEnd, TheFinishStateReleasesTheWinnerAndStaggersTheLoserUntilHeCollapses) {
  std::size_t sampled = 0;
  for (u32 loser = 0; loser < 2; ++loser)
    for (i16 ch = 0; ch < static_cast<i16>(kCharacters); ++ch) {
      if (!test::table_row_runs(sampled++)) continue;
      SCOPED_TRACE("fighter " + std::to_string(ch) + " on side " + std::to_string(loser));
      fresh(loser ? 0 : ch, loser ? ch : 0);
      const u32 winner = loser ^ 1;
      (winner ? p2_matchw : p1_matchw).set(2);
      winner_status.set(3);
      for (u32 i = 0; i < 2; ++i) run_at(i, a_joy_entry);
      frames(2);
      EXPECT_TRUE(fd(winner).pflags & kFlagReleased);
      EXPECT_FALSE(fd(winner).pflags & kFlagDizzy);
      EXPECT_EQ(at(winner).rfind("joy_", 0), 0u) << at(winner);
      EXPECT_TRUE(test::waits_at(p(loser), dizzy_wake)) << at(loser);
      EXPECT_EQ(fd(loser).pflags & (kFlagReleased | kFlagDizzy), kFlagDizzy);
      EXPECT_EQ(fd(loser).paction, 0x400);
      EXPECT_TRUE(od(loser).oflags2 & kNoBlock);
      // The released winner walks on: every later tick he passes the round-end test.
      switch_word.set(~0u), switch2.set(~0u);
      (winner ? switch2 : switch_word).set(~(winner ? 0x4u : 0x8u) & ~0u);
      frames(6);
      EXPECT_EQ(at(winner).rfind("joy_walk", 0), 0u) << at(winner);
      EXPECT_TRUE(test::waits_at(p(loser), dizzy_wake));
      const i32 x = obj_x(od(loser));
      const bool flipped = od(loser).oflags & kFlipX;
      winner_status.set(1);
      frames(20);
      if (ch == 24 || ch == 25 || ch == 30 || ch == 32) {
        // His own collapse: animation 30, never the common collapse's 71, and no slide.
        EXPECT_EQ(shown(loser).rfind("71.", 0), std::string::npos);
        EXPECT_EQ(shown(loser).rfind("30.", 0), 0u) << shown(loser);
        EXPECT_EQ(obj_x(od(loser)), x);
        continue;
      }
      EXPECT_TRUE(test::waits_at(p(loser), wait_forever_wake)) << at(loser);
      EXPECT_EQ(shown(loser), "30.2.2");
      const i32 dx = ochar_collapse_dx.get(static_cast<u32>(ch));
      EXPECT_EQ(obj_x(od(loser)) - x, flipped ? -dx : dx);
      EXPECT_FALSE(od(loser).oflags2 & kShadow);
      EXPECT_TRUE(od(loser).oflags2 & kNoEdge);
    }
}

TEST_F(RoundEnd, AShortLoserStraightensUpBeforeTheStaggerAndTheKindPicksTheCollapse) {
  struct Case {
    i16 ch;
    i16 height;
    const char* first;     // the first label of his finish state
    const char* collapse;  // the first label of his collapse
  } const cases[] = {
      {3, kTall, "37.1.1", "71.1.1"},
      {3, 90, "33.1.1", "71.1.1"},
      {33, kTall, "37.1.1", "30.1.1"},
      {36, 90, "33.1.1", "30.1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + " " + std::to_string(c.height));
    fresh(0, c.ch);
    p1_matchw.set(2);
    set_obj_y(od(1), kGround + kTall * 0x12D2D / 0x10000 - c.height);  // his top this high
    winner_status.set(3);
    run_at(1, a_finish_phase);
    Trace t = trace(1, 20);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().first, c.first) << re_name(t);
    if (std::string(c.first) == "33.1.1") {
      // Two frames at 4 ticks, then the stagger at 6.
      EXPECT_EQ(re_name(Trace(t.begin(), t.begin() + 4)), "33.1.1@1 33.1.2@5 37.1.1@9 37.1.2@15 ");
    }
    winner_status.set(1);
    t = trace(1, 20);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().first, c.collapse) << re_name(t);
  }
}

TEST_F(RoundEnd, TheStaggerGoesOnWhileTheWindowIsOpenOrAFinishingMoveRuns) {
  struct Case {
    i16 status, death;
    bool collapses;
  } const cases[] = {{3, 0, false},  {3, 1, false}, {1, 3, false},
                     {2, -1, false}, {1, 0, true},  {2, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.death));
    fresh(0, 3);
    p1_matchw.set(2);
    winner_status.set(3);
    run_at(1, a_finish_phase);
    frames(3);
    winner_status.set(c.status);
    f_death.set(c.death);
    frames(30);
    EXPECT_EQ(test::waits_at(p(1), wait_forever_wake), c.collapses) << at(1);
    EXPECT_EQ(test::waits_at(p(1), dizzy_wake), !c.collapses) << at(1);
  }
}

// The winner routines and the endurance hand-over by status and side: who poses, who lies down,
// who fights on. Each fighter reacts once: a parked fighter never comes back.
TEST_F(RoundEnd, EachStatusSendsEachSideToItsEnd) {
  struct Case {
    i16 status;
    i16 bar0, bar1;
    const char* end0;  // "pose", "down", "on"
    const char* end1;
  } const cases[] = {
      {1, 100, 0, "pose", "down"},
      {2, 0, 100, "down", "pose"},
      {4, 100, 0, "on", "down"},
      {4, 0, 100, "down", "on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    fresh(0, 4);
    p1_bar.set(c.bar0);
    p2_bar.set(c.bar1);
    winner_status.set(c.status);
    f_start.set(0);  // a fighter who goes on waits in his stance for the next round
    for (u32 i = 0; i < 2; ++i) run_at(i, a_joy_entry);
    frames(40);
    for (u32 i = 0; i < 2; ++i) {
      const std::string end = i ? c.end1 : c.end0;
      SCOPED_TRACE(i);
      if (end == "on") {
        EXPECT_EQ(at(i).rfind("endurance_wake", 0), 0u) << at(i);
        continue;
      }
      EXPECT_TRUE(test::waits_at(p(i), wait_forever_wake)) << at(i);
      EXPECT_EQ(shown(i), end == "pose" ? "13.1.2" : "30.2.2");
    }
    frames(10);
    for (u32 i = 0; i < 2; ++i) {
      if (std::string(i ? c.end1 : c.end0) == "on") continue;
      EXPECT_TRUE(test::waits_at(p(i), wait_forever_wake));
    }
  }
}

// The 37 rows: what each fighter's victory pose plays, at what rates, with which pauses.
TEST_F(RoundEnd, EveryFighterStrikesHisOwnVictoryPose) {
  std::size_t sampled = 0;
  // Label and the tick it shows, from the pose's start; parts of 2 frames.
  const std::string whole4 = "13.1.1@1 13.1.2@5 ";
  const std::string whole5 = "13.1.1@1 13.1.2@6 ";
  const std::map<i16, std::string> rows = {
      {0, whole4},
      {1, "13.1.1@1 13.1.2@6 13.2.1@23 13.2.2@27 "},
      {2, "13.1.1@1 13.1.2@7 13.2.1@13 13.2.2@19 13.3.1@37 13.3.2@43 "},
      {3, "13.1.1@1 13.1.2@6 13.2.1@19 13.2.2@28 "},
      {5,
       "13.1.1@1 13.1.2@7 13.2.1@19 13.2.2@21 13.2.1@29 13.2.2@31 13.2.1@39 13.2.2@41 13.3.1@43 "
       "13.3.2@49 "},
      {6, "13.1.1@1 13.1.2@5 "},
      {28, "13.1.1@1 13.1.2@7 "},
      {29, "13.1.1@1 13.1.2@7 13.2.1@13 13.2.2@19 "},
      {35, "13.1.1@1 13.1.2@7 "},
  };
  for (i16 ch = 0; ch < static_cast<i16>(kCharacters); ++ch) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE(ch);
    fresh(ch, 3);
    run_at(0, a_victory_animation);
    const Trace t = trace(0, 120);
    const auto row = rows.find(ch);
    EXPECT_EQ(re_name(t), row == rows.end() ? whole5 : row->second);
    if (ch != 6) {  // 6 hovers on
      EXPECT_TRUE(test::waits_at(p(0), wait_forever_wake)) << at(0);
    }
    EXPECT_TRUE(od(0).oflags2 & kShadow);
    EXPECT_EQ(count_id(kLightningProcId), 0u);
  }
}

// Fighter 5's pose on his own tables and generated art: the first part puts a grenade in his fist
// (a slave object), the second part tosses it about three times, and it is gone before the last.
TEST_F(RoundEnd, FighterFivesPoseJugglesAGrenadeAndPutsItAway) {
  reset_duel();
  round_end_kinds();
  test::load_generated_bank(data::manifest::kIdTable[5]);
  od(0).ochar = 5;
  as(0);
  rA9 = 0;
  get_char_ani();
  do_next_a9_frame();
  run_at(0, a_victory_animation);
  auto listed = [](u32 o) {
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      if (q == o) return true;
    return false;
  };
  std::set<u32> grenade_frames, slaves;
  u32 held = 0;
  for (u32 k = 0; k < 120; ++k) {
    frame();
    const u32 s = fd(0).pslave;
    if (!s) continue;
    ++held;
    slaves.insert(s);
    grenade_frames.insert(obj(s).oshape);
    EXPECT_TRUE(listed(s)) << "tick " << k;
  }
  EXPECT_EQ(slaves.size(), 1u) << "one grenade, made once";
  EXPECT_EQ(grenade_frames.size(), 2u) << "the grenade tumbles";
  EXPECT_GE(held, 3u * 6u) << "held through the three tosses";
  EXPECT_EQ(+fd(0).pslave, 0u);
  for (u32 s : slaves) EXPECT_FALSE(listed(s)) << "the grenade put away";
  EXPECT_TRUE(test::waits_at(p(0), wait_forever_wake)) << at(0);
}

// Fighters 28 and 35: the lightning (two bolts, the second mirrored beside the first) and six
// flashes of the frozen palette, but not on the select screen.
TEST_F(RoundEnd, TheLightningPoseFlashesOnlyOutsideFighterSelect) {
  for (i16 ch : {28, 35})
    for (bool select : {false, true}) {
      SCOPED_TRACE(std::to_string(ch) + (select ? " select" : ""));
      fresh(ch, 3);
      f_inchoose.set(select ? 1 : 0);
      run_at(0, select ? a_psel_victory_animation : a_victory_animation);
      frames(14);
      const u32 lightning = find_id(kLightningProcId);
      EXPECT_EQ(lightning != 0, !select);
      std::set<i16> palettes;
      for (u32 k = 0; k < 60; ++k) {
        frame();
        palettes.insert(od(0).opal);
        if (k == 0 && lightning) {
          const LightningData& d = pdata<LightningData>(lightning);
          ASSERT_NE(d.pbolt1, 0u);
          EXPECT_EQ(obj(d.pbolt1).ozval, 0x55);
          EXPECT_EQ(obj(d.pbolt1).oid, od(0).oid);
          EXPECT_NE(obj(d.pbolt1).oflags & kFlipX, obj(d.pbolt2).oflags & kFlipX);
          EXPECT_EQ(std::abs(obj_x(obj(d.pbolt2)) - obj_x(obj(d.pbolt1))), ch == 28 ? 8 : 13);
        }
      }
      EXPECT_EQ(palettes.size(), select ? 1u : 2u);
      EXPECT_EQ(count_id(kLightningProcId), 0u);  // the bolts went after one play
      EXPECT_TRUE(test::waits_at(p(0), wait_forever_wake));
    }
}

// Fighter 6 hovers: up for 12 ticks, then he turns down and up, 13 ticks past each turn.
TEST_F(RoundEnd, FighterSixHoversForEver) {
  fresh(6, 3);
  run_at(0, a_victory_animation);
  frames(8);  // part 1 at 4
  std::vector<i32> gravity;
  for (u32 k = 0; k < 200; ++k) {
    frame();
    gravity.push_back(od(0).ograv);
  }
  EXPECT_TRUE(od(0).oflags2 & kIgnoreY);
  u32 k = 0;
  while (k < gravity.size() && gravity[k] == -0x4000) ++k;
  EXPECT_EQ(k, 12u);
  // Each later stretch of one sign lasts until the velocity turned, plus 13 ticks: the same
  // length every time once the bob is under way.
  std::vector<u32> runs;
  for (u32 i = k; i < gravity.size();) {
    u32 j = i;
    while (j < gravity.size() && gravity[j] == gravity[i]) ++j;
    if (j < gravity.size()) runs.push_back(j - i);
    EXPECT_EQ(std::abs(gravity[i]), 0x2000);
    i = j;
  }
  ASSERT_GE(runs.size(), 4u);
  for (u32 r : runs) EXPECT_GT(r, 13u);
  EXPECT_EQ(runs[2], runs[3]);
}

// The colour-changing winner: another ninja's id and palette every 2 ticks, never the one he
// wears, one colour process however often the pose starts.
TEST_F(RoundEnd, TheColourChangingWinnerChangesEveryTwoTicks) {
  fresh(27, 3);
  rand_state.set(0, 0x2545F491);
  rand_state.set(1, 0x9E3779B9);
  fd(0).pflags |= kFlagRarazerad;
  run_at(0, a_victory_animation);
  frame();
  run_at(0, a_victory_animation);
  frame();
  EXPECT_EQ(count_id(kColourProcId), 1u);
  const std::set<i16> ninjas = {18, 19, 20, 21, 22, 23, 26};
  i16 last = od(0).ochar;
  std::vector<u32> changed;
  for (u32 k = 0; k < 40; ++k) {
    frame();
    const i16 now = od(0).ochar;
    if (now == last) continue;
    changed.push_back(k);
    EXPECT_TRUE(ninjas.count(now)) << now;
    EXPECT_EQ(od(0).opal, static_cast<i16>(character_palettes_1.get(static_cast<u32>(now))));
    last = now;
  }
  ASSERT_EQ(changed.size(), 20u);
  for (u32 i = 1; i < changed.size(); ++i) EXPECT_EQ(changed[i] - changed[i - 1], 2u);
  EXPECT_EQ(pdata<ColourData>(find_id(kColourProcId)).pchanges, 21u);  // one before the count began
}

// A new fighter jumps in for player 2 and takes the slot over.
TEST_F(RoundEnd, AReplacementJumpsInAndTakesTheSlotOver) {
  struct Case {
    i16 mine, his;
    bool his_alternate;
    bool alternate;
  } const cases[] = {{4, 3, false, false}, {3, 3, false, true}, {3, 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mine) + (c.his_alternate ? " against the alternate" : ""));
    fresh(c.his, 5);
    if (c.his_alternate) od(0).oflags2 |= kPal2;
    const u32 out_obj = o(1), out_proc = p(1);
    const u32 fresh_obj = obj_take();
    DispObj& n = obj(fresh_obj);
    n.ochar = c.mine;
    n.oid = 2;
    n.oflags = kFlipX;  // facing player 1
    n.osizey = kTall;
    set_obj_x(n, 300);
    rA8 = fresh_obj;
    call(a_ground_ochar);
    const i32 y0 = obj_y(n);
    obj_insert(objlst.addr(), fresh_obj);
    rA13 = active.addr();
    rA8 = fresh_obj, rA9 = 0, rA10 = out_proc, rA11 = out_obj;
    rA1 = kReplacementId;
    rA7 = a_tot_replacement_proc;
    getprc();
    const u32 np = rA0;
    use_layout<FighterData>(np);
    fighter(np) = FighterData{};
    fighter(np).popp_obj = o(0);
    fighter(np).popp_proc = p(0);
    fighter(np).pflags = kFlagHuman | 0x100;
    fighter(np).pswitch = switch2.addr();
    std::vector<i32> ys;
    for (u32 k = 0; k < 50 && find_id(kReplacementId); ++k) {
      frame();
      ys.push_back(obj_y(n));
    }
    EXPECT_EQ(static_cast<bool>(n.oflags2 & kPal2), c.alternate);
    // Up for 20 ticks at -10 slowing by 0.5, then down again to where he took off.
    ASSERT_GE(ys.size(), 42u);
    EXPECT_EQ(ys[0], y0 - 10);
    EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), y0 - 105);
    EXPECT_EQ(ys[40], y0);
    EXPECT_EQ(ys.back(), y0);
    frames(3);
    EXPECT_EQ(p2_obj.get(), fresh_obj);
    EXPECT_EQ(p2_proc.get(), np);
    EXPECT_EQ(proc(np).procid, 2);
    EXPECT_EQ(static_cast<u32>(fd(0).popp_obj), fresh_obj);
    EXPECT_EQ(static_cast<u32>(fd(0).popp_proc), np);
    EXPECT_EQ(static_cast<u32>(fighter(np).popp_obj), o(0));
    EXPECT_EQ(p2_char.get(), c.mine);
    EXPECT_EQ(p2_bar.get(), kBarFull);
    EXPECT_EQ(p2_bar_view.get(), kBarFull);
    EXPECT_TRUE(obj(out_obj).oflags2 & kNoCol);
    EXPECT_EQ(n.oxvel, 0);
    EXPECT_EQ(code_name(proc(np).pwake).rfind("joy_", 0), 0u) << code_name(proc(np).pwake);
  }
}

// A two-on-two partner stands 32 ticks, leaps out of the arena at 5 pixels a tick and is gone
// with the texts.
TEST_F(RoundEnd, PartnersLeapOutAtTheRoundsStart) {
  for (u32 side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    fresh();
    const u32 letter = obj_take();
    obj(letter).oid = static_cast<i16>(kTextId);
    obj_insert(objlst2.addr(), letter);
    const u32 partner = obj_take();
    DispObj& d = obj(partner);
    d.ochar = side ? 24 : 7;
    d.osizey = kTall;
    set_obj_x(d, 150);
    set_obj_y(d, kGround);
    obj_insert(objlst.addr(), partner);
    rA13 = active.addr();
    rA8 = partner, rA9 = rA10 = rA11 = 0;
    rA1 = side ? kWings2Id : kWings1Id;
    rA7 = side ? a_wings2 : a_wings1;
    getprc();
    frames(32);
    EXPECT_EQ(obj_x(d), 150);
    frame();
    EXPECT_EQ(obj_x(d), side ? 155 : 145);
    frame();
    EXPECT_EQ(shown_of(partner).substr(0, 3), side ? "40." : "27.");
    frames(60);
    EXPECT_EQ(count_id(side ? kWings2Id : kWings1Id), 0u);
    EXPECT_EQ(letters(), 0u);
    bool listed = false;
    for (u32 q = objlst.get(); q; q = obj(q).olink) listed |= q == partner;
    EXPECT_FALSE(listed);
  }
}

}  // namespace
}  // namespace vz
