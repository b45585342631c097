// The fighters' animal scripts on the duel: every row names its script; each script, entered
// through the Feralux entry against an ordinary victim, a boss and the shape-shifter, completes in
// time and ends as its row says; the morph timings; Tavro's reach against Irrath; the kind
// completed from Zorrin's and Tulvek's side process; Derod's walk giving up; a full pool.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/finishing/feralux.h"
#include "game/finishing/feralux_scripts.h"
#include "game/finishing/finishing.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "tests/game/finishing/finish_duel.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {

bool g_feralux_scripts_posed = false;

// Stands for the victory pose: marks and parks.
VZ_ROUTINE(feralux_scripts_test_pose) {
  VZ_BEGIN(feralux_scripts_test_pose);
  g_feralux_scripts_posed = true;
  VZ_JUMP(a_wait_forever);
}

namespace feralux_scripts_test {

namespace fc = content::feralux;

constexpr u32 kPrologue = 30, kGameWait = 512;

class FeraluxScripts : public test::FinishDuel {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh(7, 5, 60);
  }
  void TearDown() override {
    substitute_routine(a_victory_animation.address(), a_victory_animation.address());
    DuelTest::TearDown();
  }
  // The winner (player 1, on the left, mid-arena) and the loser `apart` px away.
  void fresh(i16 winner, i16 victim, i32 apart) {
    reset_duel();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x1000);
    finish_duel_tables(bank_->numbered(0));
    od(0).ochar = winner;
    od(1).ochar = victim;
    p1_char.set(winner);
    p2_char.set(victim);
    right_edge.set(500);  // room on both sides
    set_obj_x(od(0), 260);
    set_obj_x(od(1), 260 + apart);
    scrtab.set(mem.reserve("feralux scripts test scroll rates", 36));
    tick.set(0);
    g_feralux_scripts_posed = false;
    substitute_routine(a_victory_animation.address(), a_feralux_scripts_test_pose.address());
  }
  // Frames until f_death completes (0: not within `limit`); the run goes on to `limit`.
  u32 run_until_complete(u32 limit) {
    u32 done = 0;
    for (u32 k = 1; k <= limit; ++k) {
      frame();
      if (!done && f_death.get() == kFinishComplete) done = k;
    }
    return done;
  }
  std::unique_ptr<test::ArtBank> bank_;
};

bool parked(u32 process) { return test::wake_name(process).rfind("wait_forever", 0) == 0; }

constexpr u32 kWithScript[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                               14, 15, 16, 17, 18, 19, 20, 22, 23, 26, 28, 29, 31};

TEST_F(FeraluxScripts, EveryRowNamesItsOwnScript) {
  std::set<u32> scripts;
  for (u32 ch = 0; ch < kCharacters; ++ch) {
    SCOPED_TRACE(ch);
    const u32 s = feralux_script_of(ch);
    EXPECT_EQ(feralux_table.get(ch), s ? s : a_no_feralux.address());
    if (s) scripts.insert(s);
  }
  EXPECT_EQ(scripts.size(), std::size(kWithScript));
  for (u32 ch : kWithScript) EXPECT_NE(feralux_script_of(ch), 0u) << ch;
}

enum class End { pose, parked, loops, gone };
struct Row {
  i16 winner;
  i32 apart;
  End end;
};
// Distances inside each row's window; the ends as the rows say. The duel moves no walking fighter
// (his walk only records its speed), so Derod's walk to his distance gives up into the pose.
constexpr Row kRows[] = {
    {0, 60, End::pose},    {1, 60, End::parked},   {2, 60, End::pose},    {3, 60, End::pose},
    {4, 60, End::pose},    {5, 100, End::pose},    {6, 60, End::pose},    {7, 60, End::pose},
    {8, 60, End::pose},    {9, 60, End::pose},     {10, 60, End::pose},   {11, 60, End::pose},
    {12, 130, End::pose},  {13, 100, End::pose},   {14, 200, End::pose},  {15, 90, End::gone},
    {16, 60, End::loops},  {17, 60, End::parked},  {18, 60, End::parked}, {19, 60, End::loops},
    {20, 80, End::loops},  {22, 160, End::pose},   {23, 60, End::parked}, {26, 120, End::parked},
    {28, 160, End::loops}, {29, 110, End::parked}, {31, 60, End::parked},
};

TEST_F(FeraluxScripts, EveryScriptCompletesInTimeAndEndsAsItsRowSays) {
  std::size_t sampled = 0;
  for (const Row& r : kRows)
    for (i16 victim : {5, 24, 11}) {
      if (!test::table_row_runs(sampled++)) continue;
      const i16 v = victim == r.winner ? 3 : victim;
      SCOPED_TRACE("fighter " + std::to_string(r.winner) + " on " + std::to_string(v));
      fresh(r.winner, v, r.apart);
      run_at(0, a_do_feralux);
      u32 done = 0;
      ASSERT_NO_THROW(done = run_until_complete(kPrologue + kGameWait + 40)) << last_code_fault();
      ASSERT_NE(done, 0u) << "never completed";
      EXPECT_LE(done, 1 + kPrologue + kGameWait);
      switch (r.end) {
        case End::pose: EXPECT_TRUE(g_feralux_scripts_posed); break;
        case End::parked:
          EXPECT_FALSE(g_feralux_scripts_posed);
          EXPECT_TRUE(parked(p(0))) << test::wake_name(p(0));
          break;
        case End::loops:
          EXPECT_FALSE(g_feralux_scripts_posed);
          EXPECT_FALSE(parked(p(0))) << "the animal goes on moving";
          break;
        case End::gone:
          EXPECT_FALSE(g_feralux_scripts_posed);
          EXPECT_TRUE(od(0).oflags2 & kInviso) << "no pose: the fighter stays hidden";
          break;
      }
    }
}

// The first frame of part 2 shows after the morph: 32 + 16 + 5 per further morph frame + the
// pause (and what the script waits before part 2), counted from the end of the prologue.
TEST_F(FeraluxScripts, MorphTimingsFollowTheFrameCounts) {
  struct Case {
    i16 winner;
    u32 morph_frames, pause, before_part2;
  };
  const Case cases[] = {
      {0, 5, 64, 0}, {11, 5, 18, 0}, {10, 5, 18, 0}, {13, 6, 18, 48}, {5, 5, 18, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    fresh(c.winner, 3, 60);
    u32 at = feralux_anim_part(fc::morph_of(c.winner), 2);
    while (rd32(at) <= kAniLastCommand) at += 4 + ani_operand_bytes(rd32(at));
    const u32 first = rd32(at);
    run_at(0, a_do_feralux);
    u32 seen = 0;
    for (u32 k = 1; k <= 300 && !seen; ++k) {
      frame();
      if (od(0).oshape == first) seen = k;
    }
    EXPECT_EQ(seen, 1 + kPrologue + 32 + 16 + 5 * (c.morph_frames - 1) + c.pause + c.before_part2);
  }
}

// Zophira's skunk: its spray drops show in the spray's own palette, not the skunk's.
TEST_F(FeraluxScripts, TheSkunksSprayDropsShowInTheSprayPalette) {
  fresh(17, 5, 60);
  u32 at = feralux_anim_part(fc::Anim::zophira, 2);
  while (rd32(at) <= kAniLastCommand) at += 4 + ani_operand_bytes(rd32(at));
  const u32 drop = rd32(at);
  run_at(0, a_do_feralux);
  std::set<i16> palettes;
  u32 drops = 0;
  for (u32 k = 1; k <= 400; ++k) {
    frame();
    for (u32 x = objlst.get(); x; x = obj(x).olink)
      if (obj(x).oshape == drop && x != o(0)) ++drops, palettes.insert(obj(x).opal);
  }
  EXPECT_GT(drops, 0u);
  EXPECT_EQ(palettes, std::set<i16>{0x1B}) << "the skunk's is " << od(0).opal;
}

// Against Irrath the animal strikes from 32 px further forward.
TEST_F(FeraluxScripts, TavroReachesFurtherAgainstIrrath) {
  i32 x[2] = {};
  for (int k = 0; k < 2; ++k) {
    fresh(0, k ? 11 : 3, 60);
    run_at(0, a_do_feralux);
    frames(1 + kPrologue + 32 + 16 + 20 + 64 + 15 + 4);
    x[k] = obj_x(od(0));
  }
  EXPECT_EQ(x[1] - x[0], 32);
}

// Zorrin's and Tulvek's kind completes from their side process while the animal loops on; with
// the pool full it completes at once.
TEST_F(FeraluxScripts, SideProcessCompletesTheKind) {
  struct Case {
    i16 winner;
    i32 apart;
    u32 after;
  };
  for (const Case& c : {Case{28, 160, 192}, Case{20, 80, 32}}) {
    SCOPED_TRACE(c.winner);
    fresh(c.winner, 5, c.apart);
    run_at(0, a_do_feralux);
    u32 started = 0, done = 0;
    for (u32 k = 1; k <= 700 && !done; ++k) {
      frame();
      for (u32 q = active.get(); q && !started; q = proc(q).plink)
        if (test::wake_name(q).find("feralux_complete_later") != std::string::npos) started = k;
      if (f_death.get() == kFinishComplete) done = k;
    }
    ASSERT_NE(started, 0u);
    EXPECT_EQ(done - started, c.after);
    frames(64);
    EXPECT_FALSE(parked(p(0))) << "the animal still loops";
  }
}

// Derod's walk to his distance gives up (his back to the wall, or out of time) into the pose:
// the kind is completed first, so the round does not wait out its time.
TEST_F(FeraluxScripts, DerodsWalkGivingUpCompletesTheKind) {
  for (bool cornered : {true, false}) {
    SCOPED_TRACE(cornered ? "cornered" : "out of time");
    fresh(22, 5, 80);
    if (cornered) left_edge.set(static_cast<i16>(obj_x(od(0)) - 100));
    run_at(0, a_do_feralux);
    u32 done = 0;
    ASSERT_NO_THROW(done = run_until_complete(1 + kPrologue + 300)) << last_code_fault();
    EXPECT_NE(done, 0u);
    EXPECT_TRUE(g_feralux_scripts_posed);
    if (cornered) {
      EXPECT_EQ(done, 1 + kPrologue) << "at once";
    }
  }
}

// Entered from its row's 72-88 px, Derod walks back from the loser (the test moves him by his
// walk's speed, as the kernel would) and stops only past his 160 px before he turns; the animal's
// own finish then completes the kind and parks him, no pose.
TEST_F(FeraluxScripts, DerodBacksOffToHisDistanceBeforeTurning) {
  for (i32 apart : {72, 80, 88}) {
    SCOPED_TRACE(apart);
    fresh(22, 5, apart);
    p1_obj.set(o(0));  // his walk's speed is recorded as player 1's
    p1_xvel.set(0);
    run_at(0, a_do_feralux);
    bool backing = false;
    i32 stopped_at = 0;
    u32 done = 0;
    for (u32 k = 1; k <= kPrologue + kGameWait && !done; ++k) {
      ASSERT_NO_THROW(frame()) << last_code_fault();
      const bool walking = test::wake_name(p(0)).find("grimtide_back_off") != std::string::npos;
      if (walking) {
        const i32 v = p1_xvel.get();
        EXPECT_LT(v, 0) << "walks toward the loser at tick " << k;
        backing = true;
        od(0).oxval = static_cast<i32>(static_cast<u32>(od(0).oxval) + static_cast<u32>(v));
      } else if (backing && !stopped_at) {
        stopped_at = obj_x(od(1)) - obj_x(od(0));
      }
      if (f_death.get() == kFinishComplete) done = k;
    }
    EXPECT_TRUE(backing);
    EXPECT_GT(stopped_at, 160);
    EXPECT_LT(stopped_at, 160 + 16) << "walked on past his distance";
    EXPECT_NE(done, 0u);
    EXPECT_FALSE(g_feralux_scripts_posed) << "gave up instead of turning";
  }
}

// With no process record left, the spawns write nothing and every script still completes.
TEST_F(FeraluxScripts, FullPoolNeverStopsAScript) {
  for (i16 winner : {17, 18, 20, 22, 28}) {
    SCOPED_TRACE(winner);
    fresh(winner, 5, winner == 22 ? 160 : 60);
    f_death.set(kFinishFeralux);
    run_at(0, feralux_script_of(static_cast<u32>(winner)));
    rA13 = active.addr();
    for (;;) {
      rA1 = 0x7777;
      rA7 = a_wait_forever;
      getprc();
      if (!rA0) break;
    }
    u32 done = 0;
    ASSERT_NO_THROW(done = run_until_complete(kGameWait)) << last_code_fault();
    EXPECT_NE(done, 0u);
  }
}

// The content check names the fighter and the part of a script that breaks its rule.
TEST(FeraluxContent, TheCheckNamesFighterAndPart) {
  using fc::Anim;
  EXPECT_TRUE(fc::check_all().ok());
  struct Case {
    const char* name;
    Anim anim;
    fc::Script script;
    int fighter, part;
  };
  fc::Script no_palette = fc::script(Anim::morph7);
  no_palette.items[0] = fc::pz(fc::P::duck);
  fc::Script short_part = fc::script(Anim::morph11);
  short_part.items[8] = fc::kEnd;  // part 2 closed after two frames
  fc::Script loop_out = fc::script(Anim::morph1);
  loop_out.items[size_t(loop_out.count - 1)] = 2;  // back into part 1
  fc::Script open = fc::script(Anim::dizoroda_strike);
  --open.count;  // the end word lost
  fc::Script no_stab = fc::script(Anim::morph6);
  no_stab.items[13] = fc::pz(fc::P::duck);
  const Case cases[] = {
      {"no palette", Anim::morph7, no_palette, 7, 1},
      {"part 2 short", Anim::morph11, short_part, 11, 0},
      {"loop leaves its part", Anim::morph1, loop_out, 1, 0},
      {"a part left open", Anim::dizoroda_strike, open, 18, 0},
      {"no stab call", Anim::morph6, no_stab, 6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fc::Fault f = fc::check(c.anim, c.script, fc::need_of(c.anim));
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.fighter, c.fighter);
    EXPECT_EQ(f.part, c.part) << f.why;
  }
}

}  // namespace feralux_scripts_test
}  // namespace vz
