// The animal finishing move on the duel: the table, the entry's prologue in a fight, with four
// fighters and in attract mode, the common end of a fighter without an animal, the blast and the
// palette morph that make the animal, the way back, the flying loop's tests, the scaled object's
// place and the tail of a finish that did not kill.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/vars.h"
#include "game/finishing/feralux.h"
#include "game/finishing/finishing.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/host.h"
#include "tests/game/finishing/finish_duel.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"

namespace vz {

// Test-only marks of the routines below: the tick a step was reached and rA9 there.
u32 g_feralux_test_tick = 0, g_feralux_test_a9 = 0;
bool g_feralux_test_posed = false;

// Each calls what it tests, then marks and parks.
VZ_ROUTINE(feralux_test_turn) {
  VZ_BEGIN(feralux_test_turn);
  VZ_JSRP(a_turn_into_animal);
  g_feralux_test_tick = static_cast<u32>(tick.get());
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(feralux_test_morph) {
  VZ_BEGIN(feralux_test_morph);
  VZ_JSRP(a_animal_pal_morph);
  g_feralux_test_tick = static_cast<u32>(tick.get());
  g_feralux_test_a9 = rA9;
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(feralux_test_fly) {
  VZ_BEGIN(feralux_test_fly);
  VZ_JSRP(a_fly_until_stop);
  g_feralux_test_tick = static_cast<u32>(tick.get());
  VZ_JUMP(a_wait_forever);
}

// Stands for the victory pose: marks and parks.
VZ_ROUTINE(feralux_test_pose) {
  VZ_BEGIN(feralux_test_pose);
  g_feralux_test_posed = true;
  VZ_JUMP(a_wait_forever);
}

namespace {

class Feralux : public test::FinishDuel {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void TearDown() override {
    substitute_routine(a_victory_animation.address(), a_victory_animation.address());
    DuelTest::TearDown();
  }
  void fresh() {
    reset_duel();
    labels_.clear();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x1000);
    stance_ = label("stance");
    finish_duel_tables(stance_);
    tick.set(0);
    g_feralux_test_tick = g_feralux_test_a9 = 0;
    g_feralux_test_posed = false;
    substitute_routine(a_victory_animation.address(), a_feralux_test_pose.address());
  }
  u32 label(const std::string& name, std::optional<i16> pal = std::nullopt) {
    const u32 ref = bank_->numbered(static_cast<u32>(labels_.size()), pal);
    labels_[ref] = name;
    return ref;
  }
  std::string shown(u32 i) const {
    const auto it = labels_.find(od(i).oshape);
    return it == labels_.end() ? "?" : it->second;
  }
  bool requested_common(u32 n) const {
    char want[32];
    std::snprintf(want, sizeof want, "VZPlaySound %08X", triple_sndtab.get(n));
    return std::find(fake_host.calls.begin(), fake_host.calls.end(), want) != fake_host.calls.end();
  }
  std::map<u32, std::string> labels_;
  std::unique_ptr<test::ArtBank> bank_;
  u32 stance_ = 0;
};

TEST_F(Feralux, TenRowsHaveNoAnimalAndTheOthersAScript) {
  const u32 none = a_no_feralux.address();
  const std::vector<u32> without = {21, 24, 25, 27, 30, 32, 33, 34, 35, 36};
  for (u32 ch = 0; ch < 37; ++ch) {
    SCOPED_TRACE(ch);
    const bool no = std::find(without.begin(), without.end(), ch) != without.end();
    EXPECT_EQ(feralux_table.get(ch) == none, no);
    EXPECT_NE(feralux_table.get(ch), 0u);
  }
}

// A fighter without an animal: the prologue's 30 ticks, 64 more, then the kind completes with
// the caption's kind left at Feralux and the winner poses in his own palette.
TEST_F(Feralux, NoAnimalCompletesAfterSixtyFourTicks) {
  od(0).ochar = 27;
  fd(0).pflags = static_cast<i16>(fd(0).pflags | kFlagPalSwapped);
  run_at(0, a_do_feralux);
  frame();
  EXPECT_EQ(f_death.get(), kFinishFeralux);
  EXPECT_EQ(f_final_act.get(), kFinishFeralux);
  EXPECT_EQ(count_id(kToneProcId), 1u);
  EXPECT_GT(count_id(kFaderProcId), 0u);
  frames(1 + 30 + 64 - 2);
  EXPECT_EQ(f_death.get(), kFinishFeralux);
  EXPECT_FALSE(g_feralux_test_posed);
  frame();
  EXPECT_EQ(f_death.get(), kFinishComplete);
  EXPECT_EQ(f_final_act.get(), kFinishFeralux);
  EXPECT_TRUE(g_feralux_test_posed);
  EXPECT_FALSE(fd(0).pflags & kFlagPalSwapped) << "the own palette back";
}

struct EntryCase {
  const char* name;
  bool attract, four;
  u32 ticks_to_row;  // frames until the row runs (the no-animal row completes 64 later)
};

TEST_F(Feralux, EntryByGameState) {
  const EntryCase cases[] = {
      {"a fight", false, false, 31},
      {"four fighters", false, true, 32},
      {"attract mode", true, false, 1},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    od(0).ochar = 21;
    od(0).oshape = 0;
    if (c.attract) gstate.set(kStateAttract);
    if (c.four) fighter_ids.set(2, 7);
    f_shadows.set(1);
    run_at(0, a_do_feralux);
    frame();
    if (c.four) {
      EXPECT_EQ(shown(0), "stance") << "one tick of the stance";
      EXPECT_EQ(f_death.get(), 0);
      frame();
    }
    EXPECT_EQ(f_death.get(), c.attract ? 0 : kFinishFeralux);
    EXPECT_EQ(count_id(kToneProcId), c.attract ? 0u : 1u);
    EXPECT_EQ(count_id(kFaderProcId) > 0, !c.attract);
    EXPECT_EQ(loads(), c.four ? 1u : 0u);
    if (c.attract) {
      EXPECT_EQ(f_shadows.get(), 0);
    }
    u32 n = c.four ? 2 : 1;
    while (!g_feralux_test_posed && n < 200) {
      frame();
      ++n;
    }
    EXPECT_EQ(n, c.ticks_to_row + 64);
  }
}

// The blast: 32 ticks facing him, the sound and the ground blast, 8 ticks, gone.
TEST_F(Feralux, TurnIntoAnimal) {
  od(0).oflags = kFlipX;  // facing away: turned to face him first
  run_at(0, a_feralux_test_turn);
  frame();
  EXPECT_FALSE(od(0).oflags & kFlipX);
  frames(31);
  EXPECT_FALSE(requested_common(140));
  EXPECT_EQ(count_id(0x100), 0u);
  frame();
  EXPECT_TRUE(requested_common(140));
  EXPECT_FALSE(od(0).oflags2 & kInviso);
  frames(7);
  EXPECT_FALSE(od(0).oflags2 & kInviso);
  frame();
  EXPECT_TRUE(od(0).oflags2 & kInviso);
  EXPECT_EQ(g_feralux_test_tick, 41u);
}

// The morph: (32 ticks outside attract mode), the animal's palette from the first frame's header,
// the first frame 16 ticks, the sound, the rest of part 1 at 5 with a command-5 frame not
// waiting, the pause; back with rA9 at part 2.
TEST_F(Feralux, PaletteMorph) {
  for (bool attract : {false, true}) {
    SCOPED_TRACE(attract ? "attract mode" : "a fight");
    fresh();
    if (attract) gstate.set(kStateAttract);
    test::ScriptWriter w;
    w.word(label("a", 77)).word(label("b")).word(5).word(label("c")).word(label("d")).word(0);
    const u32 part2 = w.here();
    w.word(label("e")).word(0);
    as(0);
    proc(p(0)).pa9 = w.start();
    proc(p(0)).pa10 = kMorphPause;
    run_at(0, a_feralux_test_morph);
    std::vector<std::pair<std::string, u32>> seen;
    for (u32 k = 1; k <= 120 && !g_feralux_test_tick; ++k) {
      frame();
      const std::string now = shown(0);
      if (now.size() == 1 && now != "?" && (seen.empty() || seen.back().first != now))
        seen.emplace_back(now, k);
    }
    const u32 t0 = attract ? 1 : 33;
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, u32>>{
                        {"a", t0}, {"b", t0 + 16}, {"d", t0 + 21}}));
    EXPECT_EQ(+od(0).opal, 77);
    EXPECT_TRUE(fd(0).pflags & kFlagPalSwapped);
    EXPECT_TRUE(requested_common(39));
    EXPECT_EQ(g_feralux_test_tick, t0 + 26 + kMorphPause);
    EXPECT_EQ(g_feralux_test_a9, part2);
  }
}

// Back from the animal: part 1 from its last frame to its first, 5 ticks each, then the end.
TEST_F(Feralux, MorphBack) {
  f_death.set(kFinishFeralux);
  test::ScriptWriter w;
  w.word(label("a")).word(label("b")).word(label("c")).word(0);
  proc(p(0)).pa9 = w.start();
  run_at(0, a_animal_morph_back);
  std::vector<std::pair<std::string, u32>> seen;
  for (u32 k = 1; k <= 40 && !g_feralux_test_posed; ++k) {
    frame();
    if (seen.empty() || seen.back().first != shown(0)) seen.emplace_back(shown(0), k);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, u32>>{{"c", 1}, {"b", 6}, {"a", 11}}));
  EXPECT_TRUE(g_feralux_test_posed);
  EXPECT_EQ(f_death.get(), kFinishComplete);
}

struct FlyCase {
  const char* name;
  const CodePoint* test;
  i32 xvel, yvel, y;  // fighter 0's motion and start height
  u32 ticks;          // the tick the loop ends
};

// Each test ends the loop on the first tick it holds (k moves of the fighter make k + 1 ticks);
// the second entry stops the fighter.
TEST_F(Feralux, FlyUntilItsTests) {
  const FlyCase cases[] = {
      {"apart", &a_q_feralux_far_apart, -0x100000, 0, test::DuelTest::kGround,
       11},  // 100 + 16k >= 256
      {"close", &a_q_feralux_close_in, 0x80000, 0, test::DuelTest::kGround, 10},  // 100 - 8k <= 32
      {"landed", &a_q_feralux_landed, 0, 0x40000, test::DuelTest::kGround - 40,
       11},  // 40 - 4k <= 3
  };
  for (const FlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    od(0).oxvel = c.xvel;
    od(0).oyvel = c.yvel;
    od(0).ograv = 0;
    od(0).oflags2 |= kNoEdge;
    set_obj_y(od(0), c.y);
    proc(p(0)).pa11 = c.test->address();
    test::ScriptWriter still;
    still.word(stance_).word(0);
    proc(p(0)).pa9 = still.start();
    run_at(0, a_feralux_test_fly);
    u32 n = 0;
    while (!g_feralux_test_tick && n < 100) {
      frame();
      ++n;
    }
    EXPECT_EQ(n, c.ticks);
    EXPECT_EQ(+od(0).oxvel, 0);
    EXPECT_EQ(+od(0).oyvel, 0);
  }
}

struct ScaleCase {
  u32 scale;
  i32 x, y;
};

// A 64 x 100 frame at base x 100 on ground 200.
TEST_F(Feralux, CenterAndGroundMe) {
  const ScaleCase cases[] = {
      {0x01000100, 100, 200 - 117},  // 1.0: the base x, 1.1765 heights up
      {0x01000200, 60, 200 - 117},   // x 2.0: 64 px lost is -64, x 1.25 / 2
      {0x01000080, 120, 200 - 117},  // x 0.5
      {0x02000100, 100, 200 - 235},  // y 2.0
      {0x00800180, 80, 200 - 58},    // x 1.5, y 0.5
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.scale);
    as(0);
    finish_cells(p(0)).pbase_x = 100;
    rA11 = 64 * 256;
    rA10 = 100 * 256;
    rA9 = c.scale;
    call(a_center_and_ground_me);
    EXPECT_EQ(obj_x(od(0)), c.x);
    EXPECT_EQ(obj_y(od(0)), c.y);
  }
  EXPECT_LT(scaled_x_shift(64 * 256, 0x01000101), 0) << "any x scale above 1.0 moves left";
}

// A finish that did not kill: a game process waiting for the finish goes on at its next tick;
// waiting elsewhere, or none, nothing changes; the attacker poses either way.
TEST_F(Feralux, RefusedFinishTail) {
  enum Waiting { kAtFinishWait, kElsewhere, kNone };
  for (Waiting w : {kAtFinishWait, kElsewhere, kNone}) {
    SCOPED_TRACE(w);
    fresh();
    u32 game = 0;
    if (w != kNone) {
      rA13 = active.addr();
      rA1 = kGameProcId;
      rA7 = a_wait_forever;
      getprc();
      game = rA0;
      if (w == kAtFinishWait) {
        proc(game).pwake = wait_grimtide_finish.address();
        proc(game).pa11 = 400;
        push_return(game, a_wait_forever);
      }
      proc(game).ptime = 2;
    }
    run_at(0, a_refused_finish);
    frame();
    EXPECT_TRUE(g_feralux_test_posed);
    EXPECT_EQ(f_death.get(), 0) << "the kind is not completed";
    if (w == kAtFinishWait) {
      EXPECT_TRUE(test::waits_at(game, finish_phase_exit));
    }
    if (w == kElsewhere) {
      EXPECT_TRUE(test::waits_at(game, a_wait_forever));
    }
  }
}

}  // namespace
}  // namespace vz
