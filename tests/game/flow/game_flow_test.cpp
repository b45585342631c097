#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/arena/arenas.h"
#include "game/data/hidden_codes.h"
#include "game/flow/hidden_codes.h"
#include "game/frontend/endings.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"
#include "tests/game/fixtures/flow_fixture.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tests/game/fixtures/waits_at.h"

namespace vz {

namespace {

using test::FlowFixture;
using test::kPadStart1;
using test::kPadStart2;
using test::running;
using Phases = std::vector<i16>;

// Empties the bar of player rA10 (0 or 1) after 10 ticks.
VZ_ROUTINE(test_knockout) {
  VZ_BEGIN(test_knockout);
  VZ_SLEEP(10);
  player(rA10).bar.set(0);
  VZ_SUCIDE;
}

// A loser who keeps standing instead of going dizzy.
VZ_ROUTINE(test_stands_up) {
  VZ_BEGIN(test_stands_up);
  for (;;) VZ_SLEEP(1);
}

// Phases of one won or lost round of a one-player game, from its set-up to its messages.
class GameFlow : public FlowFixture {
 protected:
  // Once each fight is under way, starts a test process that empties the bar of `loser`
  // (0: player 1, 1: player 2) 10 ticks later.
  void knock_out(u32 loser) {
    script = [this, loser] {
      if (!fighting()) {
        fought_ = 0;
        return;
      }
      if (++fought_ == 1) {
        rA13 = active.addr();
        rA1 = 0x77;
        rA7 = a_test_knockout;
        rA10 = loser;
        getprc();
      }
    };
  }
  u32 fought_ = 0;
};

TEST_F(GameFlow, OnePlayerBeatsTheLadderAndTheGameReturnsToAttractMode) {
  const u32 ladder = mem.reserve("two-opponent ladder", 6);
  wr16(ladder, 12);
  wr16(ladder + 2, 14);
  wr16(ladder + 4, static_cast<u16>(kLadderEnd));
  press_start(5);
  knock_out(1);
  std::vector<std::pair<i16, i16>> pairings;
  i16 chosen = -1;  // the human's fighter, as fighter select left it
  auto beat = script;
  script = [&, beat] {
    if (gstate.get() == kStateModeSelect) map_start.set(ladder);
    if (gstate.get() == kStateRoundSetup && chosen < 0) chosen = p1_char.get();
    if (gstate.get() == kStateFighting && f_start.get() && fought_ == 0)
      pairings.push_back({p1_char.get(), p2_char.get()});
    beat();
    // The treasure screen: the first treasure, the winner's own ending.
    if (gstate.get() == kStateGameOver && running(kBlinkProcId)) PadData.set(PadData.get() | 0x10);
    if (pairings.size() == 4 && phases.back() == kStateAttract &&
        std::count(phases.begin(), phases.end(), kStateAttractLoad) == 2)
      stop = true;
  };
  run(40000);
  ASSERT_TRUE(stop) << "phases seen: " << phases.size();
  // Two matches of two rounds against the ladder's two opponents.
  EXPECT_EQ(pairings, (std::vector<std::pair<i16, i16>>{
                          {chosen, 12}, {chosen, 12}, {chosen, 14}, {chosen, 14}}));
  // One player goes from fighter select through the ladder with the game state kept.
  Phases want = {kStateAttractLoad, kStateAttract, kStateModeSelect, kStateFighterSelect,
                 kStateRoundSetup, kStateRoundStart, kStateFighting, kStateBonus, kStateRoundSetup,
                 kStateRoundStart, kStateFighting, kStateBonus,
                 // the continue screen, with nobody to continue, leaves before it shows; then
                 // the second battle, whose last round ends the ladder
                 kStateRoundSetup, kStateRoundStart, kStateFighting, kStateBonus, kStateRoundSetup,
                 kStateRoundStart, kStateFighting,
                 // the final boss's death, the treasure screen and the ending; the cast roll and
                 // the credits in attract mode's state; game over
                 kStateGameOver, kStateAttract, kStateGameOver, kStateAttractLoad, kStateAttract};
  EXPECT_EQ(phases, want);
  EXPECT_EQ(p1_state.get(), 0);
  EXPECT_EQ(map_start.get(), 0u);  // the finished ladder is reset
  EXPECT_EQ(p1_wiar.get(), 1);     // the ladder's last match ends before its streak is counted
  EXPECT_EQ(p1_rwon.get(), 4);
  EXPECT_EQ(battle_num.get(), 2);
}

// A boss forces his arena for his own battle: the arena is chosen once the ladder screen knows
// the opponent, not before.
TEST_F(GameFlow, ABossOnTheLadderFightsInHisOwnArena) {
  const u32 ladder = mem.reserve("boss ladder", 8);
  const i16 entries[4] = {7, 24, 5, kLadderEnd};
  for (u32 i = 0; i < 4; ++i) wr16(ladder + 2 * i, static_cast<u16>(entries[i]));
  press_start(5);
  knock_out(1);
  std::vector<std::pair<i16, i16>> battles;  // (opponent, arena) of each battle's first round
  script = [&, ko = script] {
    if (gstate.get() == kStateModeSelect) map_start.set(ladder);
    if (fighting() && fought_ == 0 && round_num.get() == 1)
      battles.push_back({p2_char.get(), curback.get()});
    ko();
    if (battles.size() == 3) stop = true;
  };
  run(40000);
  ASSERT_EQ(battles.size(), 3u);
  EXPECT_EQ(battles[0].first, 7);
  EXPECT_NE(battles[0].second, 40);
  EXPECT_EQ(battles[1], (std::pair<i16, i16>{24, 40}));
  EXPECT_EQ(battles[2].first, 5);
  EXPECT_NE(battles[2].second, 40);
}

// The round set-up starts the collision-box markers, four corners of each fighter's two boxes,
// when their display is switched on, and none otherwise.
TEST_F(GameFlow, TheRoundShowsTheCollisionBoxesWhenTheirDisplayIsOn) {
  for (i16 on : {1, 0}) {
    SCOPED_TRACE(on ? "display on" : "display off");
    TearDown();
    SetUp();
    fake_host.frames = 0;
    fake_host.pads.clear();
    phases.clear();
    stop = false;
    press_start(5);
    u32 markers = 0;
    script = [&] {
      coll_boxes_on.set(static_cast<u16>(on));
      if (!fighting()) return;
      for (u32 p = active.get(); p; p = proc(p).plink)
        markers += proc(p).procid == kCollBoxMarkerId;
      stop = true;
    };
    run(4000);
    ASSERT_TRUE(stop);
    EXPECT_EQ(markers, on ? 16u : 0u);
  }
}

TEST_F(GameFlow, ALostMatchDeclinedAtTheContinueScreenEndsInGameOver) {
  press_start(5);
  knock_out(0);
  // The host calls of the frame in which game over began.
  std::vector<std::string> game_over_calls;
  std::size_t seen = 0;
  script = [&, this, ko = script] {
    ko();
    if (gstate.get() == kStateGameOver && game_over_calls.empty())
      game_over_calls.assign(fake_host.calls.begin() + static_cast<std::ptrdiff_t>(seen),
                             fake_host.calls.end());
    seen = fake_host.calls.size();
    if (gstate.get() == kStateAttract && phases.size() > 3) stop = true;
  };
  run(20000);
  ASSERT_TRUE(stop);
  // The computer finishes the match with a finishing move, whose tone holds the state at 0
  // for its length.
  ASSERT_GE(phases.size(), 9u);
  Phases tail(phases.end() - 9, phases.end());
  EXPECT_EQ(tail,
            (Phases{kStateRoundStart, kStateFighting, kStateAttractLoad, kStateFighting,
                    kStateBonus, kStateBuyin, kStateGameOver, kStateAttractLoad, kStateAttract}));
  EXPECT_EQ(p2_rwon.get(), 2);
  EXPECT_EQ(p1_state.get(), 0);
  EXPECT_EQ(diff.get(), 0);
  EXPECT_EQ(map_start.get(), 0u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "GAME OVER"), texts.end());
  // Game over reloads the text art its reset dropped (or "GAME OVER" would not show), then the
  // ladder background.
  const auto& c = game_over_calls;
  const auto reset = std::find(c.begin(), c.end(), "ResetDisplaySystem");
  ASSERT_NE(reset, c.end());
  const auto text = std::find(reset, c.end(), "LoadText");
  EXPECT_NE(text, c.end());
  EXPECT_NE(std::find(text, c.end(), "LoadBackground"), c.end());
}

// Attract mode's side of a demo fight: both character slots, then the demo round in a process
// of its own, which the fighting phase ends.
bool demo_returned = false;
VZ_ROUTINE(test_amode_demo) {
  VZ_BEGIN(test_amode_demo);
  p1_char.set(3);
  p2_char.set(5);
  VZ_JSRP(a_amode_demo_game);
  demo_returned = true;
  VZ_SUCIDE;
}

TEST_F(GameFlow, ADemoRoundFightsOnInAttractModeAndAStartPressStillOpensModeSelect) {
  constexpr u16 kDemoId = 0x40;
  demo_returned = false;
  bool started = false;
  u32 fought = 0, demo_alive_when_fighting = 1;
  i16 fighters_chars[2] = {0, 0};
  script = [&] {
    if (!started && gstate.get() == kStateAttract) {
      started = true;
      rA13 = active.addr();
      rA1 = kDemoId;
      rA7 = a_test_amode_demo;
      getprc();
    }
    if (started && f_start.get() && fought++ == 60) {
      demo_alive_when_fighting = running(kDemoId);
      fighters_chars[0] = obj(p1_obj.get()).ochar;
      fighters_chars[1] = obj(p2_obj.get()).ochar;
      EXPECT_EQ(running(1) + running(2), 2u);  // both demo fighters fight on
      EXPECT_EQ(round_num.get(), 1);
      EXPECT_EQ(diff.get(), 5);
      press_start(fake_host.frames + 2);
    }
    if (gstate.get() == kStateModeSelect) stop = true;
  };
  run(3000);
  ASSERT_TRUE(stop);
  EXPECT_GT(fought, 60u);
  EXPECT_EQ(demo_alive_when_fighting, 0u);
  EXPECT_FALSE(demo_returned);
  EXPECT_EQ(fighters_chars[0], 3);
  EXPECT_EQ(fighters_chars[1], 5);
  // Set-up, round start and fight never left attract mode; the new game leaves it for mode select.
  EXPECT_EQ(phases, (Phases{kStateAttractLoad, kStateAttract, kStateModeSelect}));
}

// The clock: 99 units of 33 ticks, then time up decides by the bars.
TEST_F(GameFlow, TimeUpShowsItsCaptionAndTheFullerBarWins) {
  press_start(5);
  u32 fight_start = 0, fight_end = 0;
  script = [&] {
    if (fighting() && !fight_start) fight_start = fake_host.frames;
    // The bars stay where the test puts them, whatever the computer opponent lands.
    if (fighting() && !f_timeout.get()) {
      p1_bar.set(100);
      p2_bar.set(60);
    }
    if (fight_start && !fight_end && f_timeout.get()) fight_end = fake_host.frames;
    if (p1_matchw.get() == 1) stop = true;
  };
  run(6000);
  ASSERT_TRUE(stop);
  // 99 clock units of 33 ticks and the tick after 00.
  EXPECT_NEAR(static_cast<int>(fight_end - fight_start), 99 * 33 + 1, 3);
  EXPECT_EQ(clk_tens.get(), 0);
  EXPECT_EQ(clk_ones.get(), 0);
  EXPECT_EQ(winner_status.get(), 1);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TIME IS UP"), texts.end());
}

TEST_F(GameFlow, ADrawCountsNothingAndTheNextRoundStarts) {
  press_start(5);
  u32 rounds_fought = 0;
  script = [&] {
    if (fighting() && round_num.get() == 1 && !f_timeout.get()) {
      rounds_fought = 1;
      p1_bar.set(80);  // level all round, whatever the computer opponent lands
      p2_bar.set(80);
    }
    if (round_num.get() == 2 && gstate.get() == kStateFighting) stop = true;
  };
  run(8000);
  ASSERT_TRUE(stop);
  EXPECT_EQ(p1_matchw.get(), 0);
  EXPECT_EQ(p2_matchw.get(), 0);
  EXPECT_EQ(p1_state.get(), 1);
}

TEST_F(GameFlow, ARoundWithNoDamageEndsTheGame) {
  press_start(5);
  script = [&] {
    // No damage counts: the bars stay full whatever the computer opponent lands.
    if (fighting() && !f_timeout.get()) p1_bar.set(kBarFull), p2_bar.set(kBarFull);
    if (gstate.get() == kStateAttract && phases.size() > 3) stop = true;
  };
  run(8000);
  ASSERT_TRUE(stop);
  EXPECT_EQ(phases[phases.size() - 3], kStateGameOver);
  EXPECT_EQ(round_num.get(), 1);
}

TEST_F(GameFlow, WithTheClockOffOnlyABarEndsTheRound) {
  press_start(5);
  u32 fights = 0;
  script = [&] {
    if (fighting()) {
      f_timer.set(0);
      if (++fights < 5000)
        p1_bar.set(kBarFull), p2_bar.set(kBarFull);  // whatever the computer lands
      if (fights == 5000) p2_bar.set(0);
    }
    if (p1_matchw.get() == 1) stop = true;
  };
  run(9000);
  ASSERT_TRUE(stop);
  EXPECT_EQ(clk_tens.get(), 9);
  EXPECT_EQ(clk_ones.get(), 9);
  EXPECT_EQ(f_timeout.get(), 0);
}

TEST_F(GameFlow, ASecondPlayerJoiningAFightOpensModeSelectForBoth) {
  press_start(5);
  u32 joined_at = 0;
  script = [&] {
    if (fighting() && !joined_at) {
      joined_at = fake_host.frames + 1;
      press_start(joined_at, kPadStart2);
    }
    if (joined_at && gstate.get() == kStateModeSelect) stop = true;
  };
  run(4000);
  ASSERT_TRUE(stop);
  EXPECT_EQ(p1_state.get(), 1);
  EXPECT_EQ(p2_state.get(), 1);
  // One game process: the joining player's start process carries on as it.
  u32 games = 0;
  for (u32 p = active.get(); p; p = proc(p).plink) games += proc(p).procid == kGameProcId;
  EXPECT_EQ(games, 1u);
}

// After a two-player match the winner plays on alone: the ladder screen gives him a ladder and
// the game ends with it, instead of one ladderless battle after another.
TEST_F(GameFlow, AfterATwoPlayerMatchTheWinnerClimbsALadderToTheGamesEnd) {
  press_start(5);
  press_start(7, kPadStart2);  // joins in mode select
  knock_out(1);
  std::vector<i16> p2_states;
  bool laddered = false;
  script = [&, ko = script] {
    ko();
    if (fighting() && (p2_states.empty() || p2_states.back() != p2_state.get()))
      p2_states.push_back(p2_state.get());
    if (battle_num.get() == 2 && fighting() && map_start.get())
      laddered = p2_char.get() ==
                 static_cast<i16>(rd16(map_start.get() + 2 * static_cast<u32>(map_position.get())));
    if (battle_num.get() >= 2 && gstate.get() == kStateAttract) stop = true;
  };
  run(40000);
  ASSERT_TRUE(stop) << "the game never ended; battle " << battle_num.get();
  EXPECT_TRUE(laddered);
  // Player 2 fought the first battle, lost it and did not continue.
  EXPECT_EQ(p2_states, (std::vector<i16>{1, 0}));
  EXPECT_EQ(p2_wiar.get(), 0);
  EXPECT_EQ(p1_state.get(), 0);
}

// Match recycle: two players fight the same pairing again without a versus screen, and the
// loser of the match is not sent to the continue screen.
TEST_F(GameFlow, ARecycledMatchGoesOnWithoutVersusScreenOrContinue) {
  press_start(5);
  press_start(7, kPadStart2);
  knock_out(1);
  script = [this, ko = script] {
    if (gstate.get() == kStateModeSelect) f_recycle.set(1);
    ko();
    if (battle_num.get() == 2 && fighting()) stop = true;
  };
  run(12000);
  ASSERT_TRUE(stop);
  EXPECT_EQ(f_recycle.get(), 0);
  EXPECT_EQ(p2_state.get(), 1);
  // One versus screen, before the first battle; no continue screen.
  EXPECT_EQ(std::count(phases.begin(), phases.end(), kStateVersus), 1);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), kStateBuyin), 0);
}

// The endings' match: rounds until a player has two wins; the last round's result comes back.
u32 g_match_result = 99;
VZ_ROUTINE(test_match_driver) {
  VZ_BEGIN(test_match_driver);
  p1_char.set(3);
  p2_char.set(4);
  VZ_JSRP(a_play_1_match);
  g_match_result = rA11;
  VZ_JUMP(a_game_over);
}

TEST_F(GameFlow, PlayOneMatchReturnsTheDecidingRoundsResult) {
  press_start(5);
  knock_out(0);
  g_match_result = 99;
  bool driven = false;
  script = [&, ko = script] {
    if (!driven && gstate.get() == kStateModeSelect) {
      driven = true;
      repoint(game_process(), a_test_match_driver);
    }
    ko();
    if (g_match_result != 99) stop = true;
  };
  run(8000);
  ASSERT_TRUE(stop);
  EXPECT_EQ(g_match_result, kP2Won);
  EXPECT_EQ(p2_matchw.get(), 2);
  EXPECT_EQ(round_num.get(), 2);
}

// The tournament: entrants 1-8 in four first matches, then the winners in bracket order.
TEST_F(GameFlow, TournamentPlaysTheBracketInOrder) {
  press_start(5);
  std::vector<std::pair<i16, i16>> matches;
  std::vector<u32> tree_matches;  // rA10 of each call of the bracket screen
  bool in_tree = false;
  script = [&] {
    if (gstate.get() == kStateModeSelect) {
      mode_choice = kModeTournament;
      // The entrants 1-8 by their boxes: player 1 picks the odd ones, player 2 the even ones.
      pick_boxes = {{{3, 18, 22, 12}, {11, 8, 19, 2}}};
    }
    const u32 game = game_process();
    const bool tree = game && code_name(proc(game).pwake).rfind("tournament_tree", 0) == 0;
    if (tree && !in_tree) tree_matches.push_back(proc(game).pa10);
    in_tree = tree;
    if (fighting() && p1_bar.get() == kBarFull && p2_bar.get() == kBarFull) {
      matches.push_back({p1_char.get(), p2_char.get()});
      // The higher-numbered fighter wins.
      (p1_char.get() > p2_char.get() ? p2_bar : p1_bar).set(0);
    }
    // The champion takes the first treasure; the cast roll is in attract mode's state.
    if (running(kBlinkProcId)) PadData.set(PadData.get() | 0x10 | 0x10u << 16);
    if (matches.size() == 7 && gstate.get() == kStateAttract) stop = true;
  };
  run(20000);
  ASSERT_TRUE(stop);
  std::vector<std::pair<i16, i16>> want = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {2, 4}, {6, 8}, {4, 8}};
  EXPECT_EQ(matches, want);
  EXPECT_EQ(tree_matches, (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7}));
  std::vector<i16> w;
  for (u32 i = 0; i < kTournamentMatches; ++i) w.push_back(twinners.get(i));
  EXPECT_EQ(w, (std::vector<i16>{2, 4, 6, 8, 4, 8, 8}));
  call(a_get_winner_text);  // the champion's text is shown
  EXPECT_NE(std::find(texts.begin(), texts.end(), rd_string(rA8)), texts.end()) << rd_string(rA8);
}

// Mercy: granted in the finishing window, the loser is back with a sliver of bar, the winner's
// match win is taken back and the same round runs on with the clock from 99.
TEST_F(GameFlow, MercyReentersTheRoundAtItsResultPath) {
  press_start(5);
  knock_out(1);
  bool granted = false, paused = false;
  u32 after_mercy_fight = 0;
  script = [&, ko = script] {
    ko();
    if (!granted && winner_status.get() == 3) {
      granted = true;
      rA0 = kGameProcId;
      rA1 = 0xFFFF;
      existp();
      ASSERT_FALSE(rZ);
      rA7 = a_master_proc_mercy;
      fastxfer();
    }
    if (granted && gstate.get() == kStateRoundStart) paused = true;
    if (paused && !after_mercy_fight && gstate.get() == kStateFighting) {
      after_mercy_fight = fake_host.frames;
      EXPECT_EQ(p2_bar.get(), kMercyBar);
      EXPECT_EQ(p1_matchw.get(), 1);
      EXPECT_EQ(p1_wiar.get(), 0);
      EXPECT_EQ(f_start.get(), 1);
    }
    if (after_mercy_fight && p1_matchw.get() == 2 && winner_status.get() == 3) stop = true;
  };
  run(12000);
  ASSERT_TRUE(granted);
  ASSERT_TRUE(stop);
  EXPECT_EQ(round_num.get(), 2);  // the mercy round is the same round
}

// The finishing window with a dizzy loser: a one-button finish starts for the winner only
// while the loser stands dizzy.
TEST_F(GameFlow, OneButtonFinishInTheWindowWaitsForTheFinishingMove) {
  constexpr u32 kPadHighKick1 = 0x10;
  struct Case {
    bool dizzy;
    bool finished;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.dizzy ? "dizzy loser" : "loser standing");
    again();  // each case a fresh game from frame 0: the first case's pads do not carry over
    f_1buttfat.set(0);
    press_start(5);
    knock_out(1);
    bool opened = false, saw_death = false, went_dizzy = false;
    u32 open_at = 0, closed_at = 0;
    script = [&, ko = script] {
      ko();
      if (!opened && winner_status.get() == 3) {
        opened = true;
        open_at = fake_host.frames;
        f_1buttfat.set(1);
        if (!c.dizzy) repoint(p2_proc.get(), a_test_stands_up);
        // High kick: the first grimtide, whose finishing move marks the death (f_death 1).
        for (u32 f = open_at; f < open_at + 200; ++f) press_start(f, kPadHighKick1);
      }
      if (opened && test::waits_at(p2_proc.get(), dizzy_wake)) went_dizzy = true;
      if (f_death.get() == 1) saw_death = true;
      if (opened && !closed_at && gstate.get() == kStateBonus) {
        closed_at = fake_host.frames;
        stop = true;
      }
    };
    run(12000);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(stop);
    EXPECT_EQ(went_dizzy, c.dizzy);  // the decided round's loser goes dizzy by himself
    EXPECT_EQ(saw_death, c.finished);
    if (c.finished) {
      EXPECT_EQ(f_death.get(), -1);
    }
    // Without a finishing move the window stays open its full 120 + 128 ticks.
    if (!c.finished) {
      EXPECT_GE(closed_at - open_at, 248u);
    }
  }
}

// A finishing move under way keeps the game process at wait_grimtide_finish; a move that
// moves that wake to finish_phase_exit ends the window on that tick, not 512 ticks later.
TEST_F(GameFlow, AFinishingMoveEndsTheWindowByMovingTheWaitToItsExit) {
  press_start(5);
  knock_out(1);
  u32 moved_at = 0, closed_at = 0;
  bool waited = false;
  script = [&, ko = script] {
    ko();
    if (winner_status.get() == 3 && f_death.get() == 0) f_death.set(1);  // a move has started
    const u32 game = game_process();
    if (!moved_at && f_death.get() == 1 && test::waits_at(game, wait_grimtide_finish)) {
      waited = true;
      proc(game).pwake = finish_phase_exit.address();
      moved_at = fake_host.frames;
    }
    if (moved_at && !closed_at && round_zero_block().window == 0) {
      closed_at = fake_host.frames;
      stop = true;
    }
  };
  run(6000);
  ASSERT_TRUE(waited) << "the game process never slept at wait_grimtide_finish: "
                      << test::wake_name(game_process());
  ASSERT_TRUE(stop);
  EXPECT_LE(closed_at - moved_at, 1u);
  EXPECT_EQ(f_death.get(), 1);  // the move never reported its end: the wait was cut short
}

// Knocks out player 2's fighter 10 frames into every fight and notes each new pairing.
class Replacements : public GameFlow {
 protected:
  void knock_out_each_fighter(std::vector<std::pair<i16, i16>>& pairs) {
    script = [this, &pairs] {
      if (!fighting() || p1_bar.get() != kBarFull || p2_bar.get() != kBarFull) return;
      std::pair<i16, i16> now{p1_char.get(), p2_char.get()};
      if (pairs.empty() || pairs.back() != now || fought_ == 0) {
        if (pairs.empty() || pairs.back() != now) pairs.push_back(now);
        fought_ = 0;
      }
      if (++fought_ == 10) {
        p2_bar.set(0);
        fought_ = 0;
      }
    };
  }
};

TEST_F(Replacements, TwoOnTwoBringsInEachSidesReserveOncePerRound) {
  press_start(5);
  press_start(7, kPadStart2);
  std::vector<std::pair<i16, i16>> pairs;
  knock_out_each_fighter(pairs);
  std::vector<i16> wins;
  i16 team[4] = {-1, -1, -1, -1};  // the slots fighter select left: team one, then team two
  i16 last_slots[2] = {-1, -1};    // p1_char and p3_char before fighter select comes again
  script = [&, ko = script] {
    if (gstate.get() != kStateFighterSelect) {
      last_slots[0] = p1_char.get();
      last_slots[1] = p3_char.get();
    }
    if (gstate.get() == kStateModeSelect) mode_choice = kModeTwoOnTwo;
    if (gstate.get() == kStateVersus && team[0] < 0) {
      // The first round has already put each team's first fighter in: p2 holds team two's first.
      team[0] = p1_char.get();
      team[1] = p3_char.get();
      team[2] = p2_char.get();
      team[3] = p4_char.get();
    }
    ko();
    // (the match's end clears the count while the bonus phase still shows)
    if (gstate.get() == kStateBonus && p1_matchw.get() &&
        (wins.empty() || wins.back() != p1_matchw.get()))
      wins.push_back(p1_matchw.get());
    if (battle_num.get() == 2 && gstate.get() == kStateFighterSelect) stop = true;
  };
  run(20000);
  ASSERT_TRUE(stop);
  // Each side's reserve comes in once a round; the second round starts with the seconds.
  EXPECT_EQ(pairs,
            (std::vector<std::pair<i16, i16>>{
                {team[0], team[2]}, {team[0], team[3]}, {team[1], team[3]}, {team[1], team[2]}}));
  EXPECT_EQ(wins, (std::vector<i16>{1, 2}));
  // Each round started from the slots fighter select left.
  EXPECT_EQ(last_slots[0], team[0]);
  EXPECT_EQ(last_slots[1], team[2]);
}

TEST_F(Replacements, AnEnduranceGroupFollowsItsFirstFighterInTheSameRound) {
  const u32 at = mem.reserve("endurance ladder", 4);
  std::vector<std::pair<i16, i16>> pairs;
  knock_out_each_fighter(pairs);
  press_start(5);
  i16 chosen = -1;
  script = [&, ko = script] {
    if (gstate.get() == kStateModeSelect) {
      wr16(at, 0x80);  // endurance group 0: fighters 15 and 16
      wr16(at + 2, 0xFFFF);
      map_start.set(at);
    }
    if (gstate.get() == kStateRoundSetup && chosen < 0) chosen = p1_char.get();
    ko();
    // The ladder won, the treasure screen waits for its choice.
    for (u32 p = active.get(); p; p = proc(p).plink)
      if (code_name(proc(p).pwake).rfind("display_zipped_pic", 0) == 0) stop = true;
  };
  run(20000);
  ASSERT_TRUE(stop);
  EXPECT_EQ(pairs, (std::vector<std::pair<i16, i16>>{
                       {chosen, 15}, {chosen, 16}, {chosen, 15}, {chosen, 16}}));
  EXPECT_EQ(p1_rwon.get(), 2);
}

// ---- parts on their own ----

class FlowParts : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    pinit();
    oinit();
  }
};

TEST_F(FlowParts, TheBarsDecideTheRoundComparedSigned) {
  struct Case {
    i16 one, two;
    u32 result;
  } cases[] = {{166, 0, kP1Won},
               {0, 166, kP2Won},
               {40, 40, kDraw},
               {1, 0, kP1Won},
               // a bar driven below 0 never wins against an empty one
               {-5, 0, kP2Won},
               {0, -5, kP1Won},
               {-1, 166, kP2Won}};
  for (const Case& c : cases) {
    p1_bar.set(c.one);
    p2_bar.set(c.two);
    round_decision();
    EXPECT_EQ(rA11, c.result) << c.one << " vs " << c.two;
  }
}

TEST_F(FlowParts, DifficultyFollowsTheHumansResultsWithinItsBounds) {
  struct Case {
    i16 ladder_order, diff, perform;
    bool human_won;
    i16 want_diff, want_perform;
  } cases[] = {
      {0, 2, 0, true, 3, 1},   {1, 2, 0, true, 4, 1},      {3, 2, 0, true, 5, 1},
      {0, 2, 2, true, 9, 3},   {0, 2, 0, false, 1, 0 - 1}, {0, 4, -2, false, 0, -3},
      {3, 2, 0, false, 3, -1},  // raised to the ladder's minimum
      {7, 2, 0, true, 4, 1},    // ladder order 4 and above reads as 1
      {0, 9, 0, true, 9, 1},    // never above 9
  };
  for (const Case& c : cases) {
    p1_state.set(1);
    p2_state.set(0);
    ladder.set(c.ladder_order);
    diff.set(c.diff);
    perform.set(c.perform);
    winner_status.set(c.human_won ? 1 : 2);
    adjust_difficulty();
    EXPECT_EQ(diff.get(), c.want_diff) << "ladder " << c.ladder_order << " diff " << c.diff;
    EXPECT_EQ(perform.get(), c.want_perform);
  }
  // Two players leave the difficulty alone.
  p2_state.set(1);
  diff.set(6);
  adjust_difficulty();
  EXPECT_EQ(diff.get(), 6);
}

TEST_F(FlowParts, TheArenaRotationCoversArenasZeroToTwentyNine) {
  struct Case {
    i16 from;
    i32 by;
    i16 to;
  } cases[] = {{0, 1, 1}, {28, 1, 29}, {29, 1, 0}, {0, -1, 29}, {35, 1, 13}, {42, -1, 2}};
  for (const Case& c : cases) {
    curback.set(c.from);
    if (c.by > 0)
      advance_curback();
    else
      back_1_curback();
    EXPECT_EQ(curback.get(), c.to) << c.from << " by " << c.by;
  }
}

// A routine that runs one start press and notes what became of it.
VZ_ROUTINE(test_flow_idle) {
  VZ_BEGIN(test_flow_idle);
  for (;;) VZ_SLEEP(0x7FFF);
}

TEST_F(FlowParts, StartPressesDispatchOnTheGameState) {
  struct Case {
    i16 state;
    i16 p1_before;
    const char* outcome;  // "ignored", "mode select", "joined"
  } cases[] = {
      {0, 0, "ignored"},       {8, 0, "ignored"},     {9, 0, "ignored"},     {0x11, 0, "ignored"},
      {0x15, 0, "ignored"},    {0x16, 0, "ignored"},  {-1, 0, "ignored"},    {1, 0, "mode select"},
      {0xB, 0, "mode select"}, {2, 0, "mode select"}, {2, 1, "ignored"},     {5, 0, "mode select"},
      {7, 0, "mode select"},   {3, 0, "mode select"}, {4, 2, "mode select"}, {3, 1, "ignored"},
      {4, 4, "ignored"},       {0x14, 0, "joined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gstate " << c.state << " state " << c.p1_before);
    pinit();
    oinit();
    gstate.set(c.state);
    p1_state.set(c.p1_before);
    mode_of_play.set(0);
    rA13 = active.addr();
    rA1 = kStartButtonId;
    rA7 = a_p1_start_button;
    getprc();
    dispatch_checked();
    EXPECT_EQ(f_start_pressed.get(), 1);
    std::string outcome = "ignored";
    if (gstate.get() == kStateModeSelect && c.state != kStateModeSelect) outcome = "mode select";
    if (c.state == kStateModeSelect && p1_state.get() == 1) outcome = "joined";
    EXPECT_EQ(outcome, c.outcome);
    if (outcome == "mode select") {
      EXPECT_EQ(p1_state.get(), 1);
    }
    if (outcome == "ignored") {
      EXPECT_EQ(gstate.get(), c.state);
    }
    f_start_pressed.set(0);
  }
}

// A new game draws arenas of the rotation until one has a background file; with none it stops
// with the arena lock-up instead of drawing for ever, and the start-up check refuses such tables.
TEST_F(FlowParts, ANewGameDrawsOnlyArenasWithABackgroundFile) {
  struct Case {
    std::vector<u32> with_file;  // arenas of the rotation that keep their file
    const char* stop;
  } cases[] = {{{17}, ""}, {{3, 28}, ""}, {{}, "VZ LOCK - 7"}};
  rand_seed();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.with_file.size() << " arenas with a file");
    const std::vector<i16> saved = [] {
      std::vector<i16> v;
      for (u32 n = 0; n < kRotationArenas; ++n) v.push_back(bg_dat_table.get(n));
      return v;
    }();
    for (u32 n = 0; n < kRotationArenas; ++n)
      if (std::find(c.with_file.begin(), c.with_file.end(), n) == c.with_file.end())
        bg_dat_table.set(n, 0);
    EXPECT_EQ(
        test::fatal_message([] { check_arenas(); }),
        c.with_file.empty() ? "arena tables: no arena of the rotation has a background file" : "");
    for (int round = 0; round < 4; ++round) {
      pinit();
      oinit();
      gstate.set(1);
      p1_state.set(0);
      curback.set(-1);
      rA13 = active.addr();
      rA1 = kStartButtonId;
      rA7 = a_p1_start_button;
      getprc();
      EXPECT_EQ(test::fatal_message([] { dispatch_checked(); }), c.stop);
      if (*c.stop) break;
      EXPECT_NE(std::find(c.with_file.begin(), c.with_file.end(), u32(curback.get())),
                c.with_file.end())
          << curback.get();
      f_start_pressed.set(0);
    }
    for (u32 n = 0; n < kRotationArenas; ++n) bg_dat_table.set(n, saved[n]);
  }
}

TEST_F(FlowParts, RoundInitClearsTheResetListsAndTheRoundZeroBlock) {
  struct Case {
    i16 c_three, want;
  } cases[] = {{0, 1}, {1, 2}, {3, 1}};
  for (const Case& c : cases) {
    const GameVar<i16>* words[] = {&f_death, &winner_status, &tick,      &f_start,
                                   &f_novel, &f_thatsall,    &f_timeout, &f_norepell};
    for (const GameVar<i16>* w : words) w->set(7);
    p1_xvel.set(0x30000);
    l_hp.set(1, 99);
    round_zero_block().replaced[1] = 1;
    round_zero_block().endurance_in = 2;
    wr32(p2_bcq.addr() + 8, 0x12345);
    wr32(p2_bcq.addr(), p2_bcq.addr() + 12);
    p1_bar.set(3);
    round_num.set(2);
    c_three.set(c.c_three);
    round_init();
    for (const GameVar<i16>* w : words) EXPECT_EQ(w->get(), 0) << w->name();
    EXPECT_EQ(p1_xvel.get(), 0);
    EXPECT_EQ(l_hp.get(1), 0);
    EXPECT_EQ(round_zero_block().replaced[1], 0);
    EXPECT_EQ(round_zero_block().endurance_in, 0);
    EXPECT_EQ(rd32(p2_bcq.addr() + 8), 0u);
    EXPECT_EQ(rd32(p2_bcq.addr()), p2_bcq.addr() + 4);
    EXPECT_EQ(p1_bar.get(), kBarFull);
    EXPECT_EQ(round_num.get(), 3);
    EXPECT_EQ(c_three.get(), c.want);
    EXPECT_EQ(clk_tens.get() * 10 + clk_ones.get(), 99);
  }
}

TEST_F(FlowParts, WhoIsAloneStopsWhenBothPlay) {
  p1_state.set(0);
  p2_state.set(1);
  who_is_alone();
  EXPECT_EQ(rA0, 2u);
  p1_state.set(1);
  EXPECT_EQ(test::fatal_message([] { who_is_alone(); }), "VZ LOCK - 1");
}

// ---- hidden-mode codes ----

VZ_ROUTINE(test_run_codes) {
  VZ_BEGIN(test_run_codes);
  VZ_JSRP(a_check_round_codes);
  VZ_SUCIDE;
}

class HiddenCodes : public FlowParts {
 protected:
  void enter(const char* digits) {
    const GameVar<i16>* d[6] = {&combo_1, &combo_2, &combo_3, &combo_4, &combo_5, &combo_6};
    for (u32 i = 0; i < 6; ++i) d[i]->set(static_cast<i16>(digits[i] - '0'));
  }
  void run_codes() {
    rA13 = active.addr();
    rA1 = 0x77;
    rA7 = a_test_run_codes;
    getprc();
    dispatch_checked();
  }
};

TEST_F(HiddenCodes, TheTableHoldsTwentyTwoDistinctSixDigitCodesThenZero) {
  std::vector<u32> seen;
  for (u32 i = 0; i < kHiddenCodes; ++i) {
    u32 v = hidden_mode_code_table.get(i);
    EXPECT_NE(v, 0u) << i;
    EXPECT_EQ(v >> 24, 0u) << i;
    for (u32 n = 0; n < 6; ++n) EXPECT_LE((v >> (4 * n)) & 0xF, 9u) << i;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), v), seen.end()) << i;
    seen.push_back(v);
  }
  EXPECT_EQ(hidden_mode_code_table.get(kHiddenCodes), 0u);
}

TEST_F(HiddenCodes, TheFirstRoundLooksTheDigitsUpAndClearsThem) {
  struct Case {
    const char* digits;
    i16 round, state;
    i16 before, want;
  } cases[] = {
      {"000000", 1, 7, 5, -1},  // 0 matches nothing: it ends the table
      {kHiddenCodeDigits[0], 1, 7, -1, 0},
      {kHiddenCodeDigits[13], 1, 7, -1, 13},
      {kHiddenCodeDigits[21], 1, 7, -1, 21},
      {"999999", 1, 7, 4, -1},
      {kHiddenCodeDigits[5], 2, 7, 3, 3},  // later rounds keep the battle's code
      {kHiddenCodeDigits[5], 1, 1, 3, 3},  // attract mode applies nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.digits << " round " << c.round << " gstate " << c.state);
    enter(c.digits);
    round_num.set(c.round);
    gstate.set(c.state);
    kode_offset.set(c.before);
    run_codes();
    EXPECT_EQ(kode_offset.get(), c.want);
    bool cleared = combo_1.get() == 0 && combo_6.get() == 0 && combo_3.get() == 0;
    EXPECT_EQ(cleared, c.round == 1 && c.state != kStateAttract);
  }
}

// The blinker waits for both messages, then blinks only the side no human plays, 10 ticks
// hidden and 10 shown.
class PlayerMessages : public test::KernelTest {};

TEST_F(PlayerMessages, OnlyTheIdleSidesMessageBlinks) {
  p1_state.set(1);
  p2_state.set(0);
  p1_msg_obj.set(0);
  p2_msg_obj.set(0);
  start(0xA, a_flash_pmsg);
  for (int t = 0; t < 9; ++t) dispatch_checked();
  getobj();
  const u32 one = rA0;
  getobj();
  const u32 two = rA0;
  p1_msg_obj.set(one);
  p2_msg_obj.set(two);
  std::string seen;
  for (int t = 0; t < 45; ++t) {
    dispatch_checked();
    seen += (obj(two).oflags2 & kInviso) ? 'h' : 's';
    EXPECT_EQ(obj(one).oflags2 & kInviso, 0u) << "the playing side stays shown, tick " << t;
  }
  // It looks every 3 ticks, so it finds the messages within 3 ticks.
  const size_t first = seen.find('h');
  ASSERT_LE(first, 2u) << seen;
  EXPECT_EQ(seen.substr(first, 40), std::string(10, 'h') + std::string(10, 's') +
                                        std::string(10, 'h') + std::string(10, 's'))
      << seen;
}

}  // namespace
}  // namespace vz
