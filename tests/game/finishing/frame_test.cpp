// The frame every finishing move runs in, on the duel: the dispatch tables, the kind recorded by
// each entry, the prologue's timing, the tone and the darkening, the reload with a third fighter,
// parking with violence off, and the stage finisher's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/hit_reactions.h"
#include "game/finishing/finishing.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fades.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/loaders/tables.h"
#include "host/machine/host.h"
#include "tests/game/finishing/finish_duel.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"

namespace vz {

// Test-only marks of the script below.
bool g_finish_test_after_prologue = false;

// A finishing script's opening for the tests: the prologue, a mark, then parked.
VZ_ROUTINE(finish_test_script) {
  VZ_BEGIN(finish_test_script);
  VZ_JSRP(a_grimtide_start);
  g_finish_test_after_prologue = true;
  VZ_JUMP(a_wait_forever);
}

namespace {

class FinishFrame : public test::FinishDuel {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void fresh() {
    reset_duel();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x1000);
    stance_ = bank_->numbered(1);
    finish_duel_tables(stance_);
    g_finish_test_after_prologue = false;
  }
  bool requested(u32 word) const {
    char want[32];
    std::snprintf(want, sizeof want, "VZPlaySound %08X", word);
    return std::find(fake_host.calls.begin(), fake_host.calls.end(), want) != fake_host.calls.end();
  }
  std::unique_ptr<test::ArtBank> bank_;
  u32 stance_ = 0;
};

bool no_script_first(u32 ch) { return ch == 24 || ch == 25 || ch == 27 || ch == 30 || ch == 32; }

// The bosses, Vudevuvoz and (second table) the old versions share one row, apart from every
// fighter with a script of his own.
TEST_F(FinishFrame, TablesShareOneRowForFightersWithoutAScript) {
  const u32 none = grimtide_1_table.get(24);
  u32 first = 0, second = 0;
  for (u32 ch = 0; ch < 37; ++ch) {
    SCOPED_TRACE(ch);
    const bool none1 = grimtide_1_table.get(ch) == none;
    const bool none2 = grimtide_2_table.get(ch) == none;
    EXPECT_EQ(none1, no_script_first(ch));
    EXPECT_EQ(none2, no_script_first(ch) || ch >= 33);
    first += none1;
    second += none2;
    EXPECT_NE(grimtide_1_table.get(ch), 0u);
    EXPECT_NE(grimtide_2_table.get(ch), 0u);
  }
  EXPECT_EQ(first, 5u);
  EXPECT_EQ(second, 9u);
  EXPECT_EQ(grimtide_2_table.get(20), grimtide_1_table.get(31))
      << "Tulvek's second is Bram Zavo's first";
}

// A row without a script records no kind, so the game flow's window runs on as if nothing started.
TEST_F(FinishFrame, NonViolentRowsRecordNoKind) {
  for (i16 ch : {24, 27, 33, 36}) {
    SCOPED_TRACE(ch);
    fresh();
    od(0).ochar = ch;
    run_at(0, a_do_grimtide_2);
    frames(30);
    EXPECT_EQ(f_death.get(), 0);
    EXPECT_EQ(f_final_act.get(), 0);
  }
}

struct KindCase {
  i16 kind;
  bool tone, fader, reloads_with_four;
};

// What each kind records and starts, with two fighters and with a third one in the match.
TEST_F(FinishFrame, InitDeathBlowByKind) {
  const KindCase cases[] = {
      {1, true, true, true},  {2, false, false, false}, {3, true, true, true},
      {4, false, true, true}, {5, false, false, false}, {6, true, true, false},
  };
  for (bool four : {false, true})
    for (const KindCase& c : cases) {
      SCOPED_TRACE("kind " + std::to_string(c.kind) + (four ? " with a third fighter" : ""));
      fresh();
      if (four) fighter_ids.set(2, 7);
      f_final_act.set(0);
      as(0);
      rA1 = static_cast<u32>(c.kind);
      call(a_init_death_blow);
      EXPECT_EQ(rC, 0u);
      EXPECT_EQ(f_death.get(), c.kind);
      EXPECT_EQ(f_final_act.get(), c.kind);
      EXPECT_EQ(count_id(kToneProcId), c.tone ? 1u : 0u);
      EXPECT_EQ(count_id(kFaderProcId), c.fader ? 1u : 0u);
      const bool reload = four && c.reloads_with_four;
      EXPECT_EQ(loads(), reload ? 1u : 0u);
      EXPECT_EQ(f_recycle_reload.get(), reload ? 1 : 0);
      if (reload) {
        EXPECT_NE(std::find(fake_host.calls.begin(), fake_host.calls.end(), "LoadGrimtides 3 5 0"),
                  fake_host.calls.end());
      }
    }
}

// The reload keeps the caller's registers and the saved animation pointers, and shows every
// object of the main list again from the art now loaded.
TEST_F(FinishFrame, ReloadShowsEveryObjectAgainAndKeepsRegisters) {
  fighter_ids.set(3, 9);
  for (u32 i = 0; i < 2; ++i) {
    as(i);
    rA0 = stance_;
    ani2();
    proc(p(i)).pa9 = 0x1234 + i;
  }
  wr32(bank_->header(stance_), 0x7777);  // the "new art": another image at the same frame
  as(0);
  rA9 = 0x99, rA10 = 0xAA, rA11 = 0xBB, rA12 = 0xCC, rB1 = 0xB1;
  rA1 = kFinishGrimtide;
  call(a_init_death_blow);
  EXPECT_EQ(loads(), 1u);
  EXPECT_EQ(rA8, o(0));
  EXPECT_EQ(rA9, 0x99u);
  EXPECT_EQ(rA10, 0xAAu);
  EXPECT_EQ(rA11, 0xBBu);
  EXPECT_EQ(rA12, 0xCCu);
  EXPECT_EQ(rA13, p(0));
  for (u32 i = 0; i < 2; ++i) {
    EXPECT_EQ(proc(p(i)).pa9, 0x1234u + i);
    EXPECT_EQ(od(i).osag, 0x7777u) << "fighter " << i << " still shows the old art";
  }
}

// A reload that puts both fighters' code and art elsewhere (non-zero bases that move): each saved
// animation pointer follows its own fighter's code, every object shows the art at its new place.
TEST_F(FinishFrame, ReloadRebasesOnBasesTheLoadMoves) {
  test::MovingBasesHost moving;
  set_host(&moving);
  fighter_ids.set(3, 9);
  const u32 bank[2] = {static_cast<u32>(id_table.get(3)), static_cast<u32>(id_table.get(5))};
  ASSERT_NE(bank[0], bank[1]);
  const u32 old_base[2] = {0x40000, 0x48000}, new_base[2] = {0x64000, 0x52000};
  const u32 script_at[2] = {0x124, 0x3A8};
  for (u32 i = 0; i < 2; ++i) {
    loaders::apCodeBase.set(bank[i], old_base[i]);
    as(i);
    rA0 = stance_;
    ani2();
    proc(p(i)).pa9 = old_base[i] + script_at[i];
  }
  // The new art: the same frame at the same offset of a bank at another place, another image.
  const u32 old_art = apIDBase.get(3);
  test::ArtBank moved(false, 3, 0x1000);
  ASSERT_EQ(moved.numbered(1), stance_);
  wr32(moved.header(stance_), 0x7777);
  apIDBase.set(3, old_art);
  moving.load_moves = {{"apIDBase", 3, moved.base()},
                       {"apCodeBase", bank[0], new_base[0]},
                       {"apCodeBase", bank[1], new_base[1]}};
  as(0);
  rA9 = 0x99, rA12 = 0xCC;
  rA1 = kFinishGrimtide;
  call(a_init_death_blow);
  set_host(&fake_host);
  EXPECT_EQ(std::count(moving.calls.begin(), moving.calls.end(), "LoadGrimtides 3 5 0"), 1);
  EXPECT_EQ(rA9, 0x99u);
  EXPECT_EQ(rA12, 0xCCu);
  for (u32 i = 0; i < 2; ++i) {
    EXPECT_EQ(proc(p(i)).pa9, new_base[i] + script_at[i]) << "fighter " << i;
    EXPECT_EQ(od(i).osag, 0x7777u) << "fighter " << i << " still shows the old art";
  }
}

TEST_F(FinishFrame, ViolenceOffParksTheFinisherAndRecordsNothing) {
  f_no_violence.set(1);
  run_at(0, a_finish_test_script);
  frames(40);
  EXPECT_FALSE(g_finish_test_after_prologue);
  EXPECT_EQ(f_death.get(), 0);
  EXPECT_EQ(count_id(kToneProcId) + count_id(kFaderProcId), 0u);
  EXPECT_EQ(test::wake_name(p(0)).rfind("wait_forever", 0), 0u) << test::wake_name(p(0));
}

// The prologue: the stance, 1 tick, the frame's start, 20 ticks; in attract mode nothing at all.
TEST_F(FinishFrame, PrologueTiming) {
  for (bool attract : {false, true}) {
    SCOPED_TRACE(attract ? "attract mode" : "a fight");
    fresh();
    if (attract) gstate.set(kStateAttract);
    f_shadows.set(1);
    run_at(0, a_finish_test_script);
    u32 n = 0;
    while (!g_finish_test_after_prologue && n < 100) {
      frame();
      ++n;
    }
    EXPECT_EQ(n, attract ? 1u : 22u);
    EXPECT_EQ(f_death.get(), attract ? 0 : kFinishGrimtide);
    if (attract) {
      EXPECT_EQ(f_shadows.get(), 0);
    } else {
      EXPECT_EQ(od(0).oshape, stance_);
    }
  }
}

TEST_F(FinishFrame, ToneByArenaAndTheGameStateItHolds) {
  const std::pair<i16, u32> arenas[] = {
      {16, 0x8000001B}, {17, 0x8000001A}, {25, 0x8000001A}, {26, 0x8000001B}};
  for (auto [arena, word] : arenas) {
    SCOPED_TRACE(arena);
    fresh();
    curback.set(arena);
    as(0);
    rA1 = kFinishGrimtide;
    call(a_init_death_blow);
    std::vector<i16> states;
    for (u32 k = 0; k < 50; ++k) {
      frame();
      states.push_back(gstate.get());
    }
    EXPECT_TRUE(requested(word));
    EXPECT_EQ(std::count(states.begin(), states.end(), 0), 45);
    EXPECT_EQ(states.front(), 0);
    EXPECT_EQ(states.back(), kStateFighting);
  }
}

// A state another routine sets during the tone (the stage finisher's, the round's messages')
// stays: the tone brings its saved state back only over its own 0.
TEST_F(FinishFrame, TheToneLeavesAStateSetDuringItAlone) {
  for (const i16 during : {kStateFinishing, kStateBonus}) {
    SCOPED_TRACE(during);
    fresh();
    as(0);
    rA1 = kFinishGrimtide;
    call(a_init_death_blow);
    frames(10);
    ASSERT_EQ(gstate.get(), 0);
    gstate.set(during);
    frames(40);
    EXPECT_EQ(gstate.get(), during);
  }
}

TEST_F(FinishFrame, FaderDarkensTheArenaInEightSteps) {
  rA13 = active.addr();
  rA1 = kArenaCycleProcId;
  rA7 = a_wait_forever;
  getprc();
  f_shadows.set(1);
  as(0);
  rA1 = kFinishAmicade;
  call(a_init_death_blow);
  std::vector<i16> ramp;
  for (u32 k = 0; k < 9; ++k) {
    frame();
    ramp.push_back(BGND_BRIGHTNESS.get());
  }
  EXPECT_EQ(ramp, (std::vector<i16>{-8, -16, -24, -32, -40, -48, -56, -64, -64}));
  EXPECT_EQ(f_fade.get(), 1);
  EXPECT_EQ(f_shadows.get(), 0);
  EXPECT_EQ(count_id(kFaderProcId), 0u) << "the sky fade outlives the fader";
  EXPECT_EQ(count_id(kArenaCycleProcId), 0u);
  EXPECT_FALSE(requested(0x8000001B)) << "an Amicade plays no tone";
}

TEST_F(FinishFrame, CompletionAndThePushApartPause) {
  f_death.set(kFinishGrimtide);
  call(a_death_blow_complete);
  EXPECT_EQ(f_death.get(), kFinishComplete);
  sans_repell_for_good();
  EXPECT_EQ(f_norepell.get(), 0x500);
}

// The stage finisher: kind 2 with the caption's kind left alone, the victim marked, the tone
// but no fade, and the winner ducking.
TEST_F(FinishFrame, StageFinisherMarksTheVictimAndLeavesTheArenaLit) {
  f_final_act.set(0);
  run_at(0, a_do_pit_grimtide);
  frame();
  EXPECT_EQ(f_death.get(), kFinishStage);
  EXPECT_EQ(f_final_act.get(), 0);
  EXPECT_EQ(proc(p(1)).pa10, kStageFinisherMarker);
  EXPECT_EQ(count_id(kToneProcId), 1u);
  frames(10);
  EXPECT_EQ(count_id(kFaderProcId), 0u);
  EXPECT_EQ(BGND_BRIGHTNESS.get(), 0);
}

}  // namespace
}  // namespace vz
