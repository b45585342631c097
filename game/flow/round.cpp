#include "game/flow/round.h"

#include <cstring>
#include <string>
#include <utility>

#include "content/roster.h"
#include "game/arena/background.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/effects/trails.h"
#include "game/flow/game_flow.h"
#include "game/flow/hidden_codes.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

const GameVar<i16> clk_tens{"clk_tens"}, clk_ones{"clk_ones"};
const GameVar<i16> f_timeout{"f_timeout"}, f_final_act{"f_final_act"}, f_warnsound{"f_warnsound"},
    f_fade{"f_fade"}, f_dark{"f_dark"}, f_sans_throws{"f_sans_throws"};
const GameVar<i16> auto_flag{"auto_flag"};
const GameVar<i16> c_wep_dummy{"c_wep_dummy"};

namespace {
// The other boss counter that starts every round at 0 (c_wep_dummy is the first).
const GameVar<i16> boss_taunts{"boss_taunts"};
const GameString s_time_is_up{"s_time_is_up", "TIME IS UP"};
// "ROUND" and two blanks; the round digit is written into the seventh character.
const GameArray<u8, 8> round_caption{"round_caption", [](u32 a) { wr_string(a, "ROUND  "); }};

constexpr u32 kFxMercy = 29;
constexpr u32 kFxRoundStart = 11;
constexpr u32 kFxFinishHim = 0x11, kFxFinishHer = 0x12;
constexpr u32 kVzLockBadResult = 2;
constexpr u32 kWindowTicks1 = 120, kWindowTicks2 = 128, kFinishTicks = 512;
constexpr u32 kLoserAnimation = 0x25, kLoserAnimationRate = 5;
}  // namespace

const GameArray<i16, kHoldActions> hold_action_list{"hold_action_list", [](u32 a) {
                                                      const u16 list[kHoldActions] = {
                                                          0x112, 0x611, 0x204, 0x20D, 0x504, 0x638,
                                                          0x111, 0x123, 0x403, 0x21B, 0x1D,  0x11A};
                                                      for (u32 i = 0; i < kHoldActions; ++i)
                                                        wr16(a + 2 * i, list[i]);
                                                    }};

const GameArray<u32, 43> round_1_tunes{
    "round_1_tunes", [](u32 a) {
      const i8 tracks[43] = {0, 1,  2,  3,  4,  5,  6,  3,  7,  8,  4,  0, 4, 6, 2,
                             2, 9,  10, 12, 14, 11, 15, 10, 13, 16, 13, 3, 6, 4, 4,
                             4, -1, -1, -1, -1, 4,  6,  0,  1,  6,  4,  2, 3};
      for (u32 i = 0; i < 43; ++i)
        wr32(a + 4 * i, tracks[i] < 0 ? 0 : 0x80000000u + static_cast<u32>(tracks[i]));
    }};

const GameArray<u32, 32> round_reset_words{
    "round_reset_words", [](u32 a) {
      const GameVar<i16>* words[] = {
          &f_sans_throws, &f_sans_block, &f_shadows,     &f_fade,      &f_dark,     &f_norepell,
          nullptr,        &f_timeout,    &winner_status, &f_start,     &f_novel,    &f_death,
          &f_final_act,   &f_warnsound,  &f_thatsall,    &c_wep_dummy, &boss_taunts};
      u32 n = 0;
      for (const GameVar<i16>* w : words) wr32(a + 4 * n++, w ? w->addr() : tick.addr());
      wr32(a + 4 * n, 0);
    }};

const GameArray<u32, 24> round_reset_longs{
    "round_reset_longs", [](u32 a) {
      u32 n = 0;
      // Each hit queue is six words: three longs.
      for (u32 i = 0; i < 6; i += 2) wr32(a + 4 * n++, p1_hitq.addr_of(i));
      for (u32 i = 0; i < 6; i += 2) wr32(a + 4 * n++, p2_hitq.addr_of(i));
      wr32(a + 4 * n++, p1_xvel.addr());
      wr32(a + 4 * n++, p2_xvel.addr());
      for (const GameArray<i16, 2>* s : {&l_hp, &l_lp, &l_block, &l_hk, &l_lk})
        wr32(a + 4 * n++, s->addr());
      // A move that never released the shape-shifter's turn-back lock does not hold it past the round.
      wr32(a + 4 * n++, demorph_allowed.addr());
      wr32(a + 4 * n, 0);
    }};

const GameArray<u8, sizeof(RoundZero)> round_zero{"round_zero"};
RoundZero& round_zero_block() { return view<RoundZero>(round_zero.addr()); }

VZ_DECLARE(result_p1_won);
VZ_DECLARE(result_p2_won);
VZ_DECLARE(result_draw);
VZ_DECLARE(result_time_up);
const GameArray<u32, 4> round_result_table{"round_result_table", [](u32 a) {
                                             wr32(a, a_result_p1_won);
                                             wr32(a + 4, a_result_p2_won);
                                             wr32(a + 8, a_result_draw);
                                             wr32(a + 12, a_result_time_up);
                                           }};

namespace {

const GameVar<i16>& matchw(u32 side) { return side ? p2_matchw : p1_matchw; }
const GameVar<i16>& rwon(u32 side) { return side ? p2_rwon : p1_rwon; }
const GameVar<i16>& wiar(u32 side) { return side ? p2_wiar : p1_wiar; }

// Starts a process after the running one; rA8..rA11 are inherited.
void start_proc(u32 id, u32 at) {
  KeepRegs keep{rA0};
  new_process(id, at);
}

void print_text(u32 text, u32 y, u32 x) {
  rA8 = text;
  rA9 = y << 16 | x;
  rA4 = kTextId;
}

void delete_texts() {
  KeepRegs keep{rA0};
  remove_objects(kTextId);
}

void zero_list(const GameArray<u32, 32>& words) {
  for (u32 i = 0; i < words.count(); ++i) {
    u32 at = words.get(i);
    if (!at) break;
    wr16(at, 0);
  }
}

void zero_longs() {
  for (u32 i = 0; i < round_reset_longs.count(); ++i) {
    u32 at = round_reset_longs.get(i);
    if (!at) break;
    wr32(at, 0);
  }
}

// The match winner's run of wins: one more for a human, broken for the computer.
void update_streak() {
  u32 side = p1_matchw.get() >= 2 ? 0 : 1;
  const GameVar<i16>& w = wiar(side);
  w.set(player(side).state.get() == kPlayerIn ? static_cast<i16>(w.get() + 1) : 0);
}

bool q_may_finish() {
  for (u32 s = 0; s < 2; ++s) {
    if (is_boss_char((s ? p2_char : p1_char).get())) return false;
    u32 o = player(s).obj.get();
    if (o && is_boss_char(obj(o).ochar)) return false;
  }
  return clk_tens.get() + clk_ones.get() != 0;
}

}  // namespace

// ---- helpers ----

void round_init() {
  round_num.set(static_cast<i16>(round_num.get() + 1));
  i16 c = static_cast<i16>(c_three.get() + 1);
  c_three.set(c >= 4 ? 1 : c);
  for (u32 s = 0; s < 2; ++s) {
    const Player& pl = player(s);
    for (const QueueCell* q : {&pl.bcq, &pl.jcq, &pl.boq, &pl.joq}) {
      mem.clear(q->addr(), q->size());
      wr32(q->addr(), q->addr() + 4);
    }
  }
  call(a_recharge_bars);
  clk_tens.set(9);
  clk_ones.set(9);
  zero_list(round_reset_words);
  zero_longs();
  mem.clear(round_zero.addr(), round_zero.size());
}

// Signed: a bar driven below 0 is emptier than one at 0, never fuller.
void round_decision() {
  i16 one = p1_bar.get(), two = p2_bar.get();
  rA11 = one == two ? kDraw : one > two ? kP1Won : kP2Won;
}

void no_contest_check() {
  if (p1_bar.get() + p2_bar.get() == kBothBarsFull ||
      round_num.get() >= static_cast<i16>(kLastRound)) {
    rA12 = rA13 + kProcSize;
    jump(a_game_over);
  }
}

void check_ladder_finished() {
  call(a_update_knotches);
  i16 w = winner_status.get();
  if (w != 1 && w != 2) return;
  u32 side = static_cast<u32>(w - 1);
  if (matchw(side).get() != 2 || player(side).state.get() != kPlayerIn) return;
  if (player(side ^ 1).state.get() == kPlayerIn || !map_start.get()) return;
  u32 at = map_start.get() + 2 * static_cast<u32>(map_position.get());
  if (static_cast<i16>(rd16(at)) == kLadderEnd) return;  // already past the end
  if (static_cast<i16>(rd16(at + 2)) != kLadderEnd) return;
  reset_ladder();
  gstate.set(kStateGameOver);
  rA0 = kReplacementId;
  jump(a_vetra_orrug_death_fx);
}

void set_winner_from_bars() { winner_status.set(p1_bar.get() != 0 ? 1 : 2); }

void finish_phase_call() {
  u32 loser = p1_bar.get() == 0 ? p1_obj.get() : p2_obj.get();
  i16 ch = loser ? obj(loser).ochar : 0;
  bool her = ch == roster::quilla || ch == roster::vaelis || ch == roster::irrath ||
             ch == roster::nessara || ch == roster::zare || ch == roster::zophira;
  create_fx(her ? kFxFinishHer : kFxFinishHim);
}

void play_background_tune() {
  rA0 = 1;
  test_gameflag();
  if (!rZ) return;
  u32 arena = static_cast<u32>(curback.get());
  if (arena >= round_1_tunes.count()) return;
  send_request(round_1_tunes.get(arena));
}

void is_endurance_possible() {
  rC = 0;
  count_active_players();
  if (rA0 != 1 || !map_start.get()) return;
  i16 entry = static_cast<i16>(rd16(map_start.get() + 2 * static_cast<u32>(map_position.get())));
  u32 human = p1_state.get() == kPlayerIn ? 0 : 1;
  rA0 = static_cast<u32>(entry);
  rC = entry != kLadderEnd && (entry & kEnduranceBit) && rA11 == human;
}

void a0_next_endurance_guy() {
  u32 entry = rA0;
  u32 group = endurance_group(entry);
  u32 game = game_process();
  i16 n = 0;
  if (game) {
    GameProcData& g = pdata<GameProcData>(game);
    g.endurance = static_cast<i16>(g.endurance + 1);
    n = g.endurance;
  }
  rA0 = entry;
  i16 id = -1;
  // A member past the group's end marker is the end too.
  for (i16 i = 0; i <= n; ++i) {
    id = static_cast<i16>(rd16(group + 2 * static_cast<u32>(i)));
    if (id < 0) break;
  }
  rA0 = sext16(static_cast<u16>(id));
  rN = id < 0;
}

void one_button_finish() {
  u32 side = rA0 ? 1 : 0;
  u32 routine = rA7;
  rC = 0;
  u32 word = side ? switch2.get() : switch_word.get();
  if (word & rA1) return;  // active low: the button is up
  if (matchw(side).get() == 0) return;
  u32 me = player(side).proc.get(), my_obj = player(side).obj.get();
  u32 him = player(side ^ 1).proc.get(), his_obj = player(side ^ 1).obj.get();
  if (!me || !him || !my_obj || !his_obj) return;
  if (proc(him).pwake != dizzy_wake.address()) return;
  {
    u32 s8 = rA8, s13 = rA13;
    bool ready = true;
    for (auto [o, p] : {std::pair{my_obj, me}, std::pair{his_obj, him}}) {
      rA8 = o;
      rA13 = p;
      distance_off_ground();
      if (static_cast<i32>(rA0) > 0) ready = false;
      q_objs_active();
      if (rC) ready = false;
    }
    rA8 = s8;
    rA13 = s13;
    rC = 0;
    if (!ready) return;
  }
  transfer_process(me, routine);
  // The press that started the finish must not also start a strike over it: its switch process
  // is not started yet, and the routine may soon install buttons of its own (a flip's).
  drop_stacked_switches(side);
  player(side).button.set(bt_null.addr());
  // Nor may the button's release, read by his move rows while the routine walks him to his
  // distance: his process is a special move's from here, as the finish's own set-up makes it.
  pdata<FighterData>(me).pflags = static_cast<i16>(pdata<FighterData>(me).pflags | kFlagSpecial);
  rC = 1;
}

// ---- the round loop ----

VZ_DECLARE(play2_results);
VZ_DECLARE(match_point);

VZ_ROUTINE(round_loop) {
  VZ_BEGIN(round_loop);
  if (mode_of_play.get() == kModeTwoOnTwo) VZ_JUMP(a_two_on_two);
  if (mode_of_play.get() == kModeTournament) VZ_JUMP(a_tournament);
  VZ_JSRP(a_first_battle_round);
  VZ_JUMP(a_round_loop_fight);
}

// The normal round once the battle's fighters are loaded (a recycled match starts here).
VZ_ROUTINE(round_loop_fight) {
  VZ_BEGIN(round_loop_fight);
  f_recycle_reload.set(0);
  kilall(0, 0);
  count_active_players();
  if (rZ) VZ_JUMP(a_game_over);
  if (rA0 == 1) {
    clear_combo_ram();
    gstate.set(kStateRoundStart);
    set_drone_ochar();
    if (rC) VZ_JUMP(a_game_over);
  }
  VZ_JSRP(a_play_1_round);
  VZ_JUMP(a_play2);
}

VZ_ROUTINE(first_battle_round) {
  VZ_BEGIN(first_battle_round);
  if (round_num.get() != 0) VZ_RETS;
  VZ_JSRP(a_vs_or_ladder);  // the ladder screen forces a boss's arena once it chose him
  f_recycle_reload.set(0);
  load_fighter_data();
  VZ_RETS;
}

VZ_ROUTINE(play_1_round) {
  VZ_BEGIN(play_1_round);
  auto_flag.set(0);
  f_halvor_subway_kludge.set(0);
  Ignore_skip_cnt.set(0);  // an arena change cut short by the last round's end left it set
  nosounds();
  set_game_state(kStateRoundSetup);
  if (gstate.get() != kStateAttract) murder_myoinit();
  oinit();
  call(a_setup_score_ram);
  round_init();
  call(a_update_knotches);
  call(a_update_pmsg);
  call(a_update_win_counters);
  show_scores();
  VZ_JSRP(a_check_round_codes);
  rA11 = static_cast<u32>(curback.get());
  do_a11_background();
  VZ_SLEEP(1);
  start_proc(kRepellId, a_repell);
  start_proc(kScrollerId, a_scroller);
  start_proc(kRoundProcId, a_timer_proc);
  start_proc(kRoundProcId, a_powerbar1_proc);
  start_proc(kRoundProcId, a_powerbar2_proc);
  call(a_setup_players);
  start_shadows();
  set_game_state(kStateRoundStart);
  play_background_tune();
  victim_box_p1();
  attack_box_p1();
  victim_box_p2();
  attack_box_p2();
  start_proc(kRoundIntroId, a_round_intro_proc);
  VZ_SLEEP(kSetupPause);
  VZ_JUMP(a_post_sec_trash);
}

VZ_ROUTINE(round_intro_proc) {
  VZ_BEGIN(round_intro_proc);
  if (round_num.get() <= 4) {
    triple_sound(snd::kRound1 - 1 + static_cast<u32>(round_num.get()));
  }
  wr8(round_caption.addr_of(6), static_cast<u8>('0' + round_num.get() % 10));
  print_text(round_caption.addr(), 88, 160);
  VZ_JSRP(a_p15_centered_oid);
  VZ_SLEEP(64);
  delete_texts();
  create_fx(kFxRoundStart);
  VZ_SLEEP(16);
  triple_sound(snd::kFight);
  VZ_SLEEP(32);
  VZ_SUCIDE;
}

// The fighting phase: rA8 tens, rA9 ones, rA10 sleeps left in this clock unit.
VZ_ROUTINE(post_sec_trash) {
  VZ_BEGIN(post_sec_trash);
  f_start.set(1);
  if (gstate.get() == kStateAttract) VZ_SUCIDE;
  set_game_state(kStateFighting);
  rA8 = 9;
  rA9 = 9;
  for (;;) {
    if (f_timer.get()) {
      clk_ones.set(static_cast<i16>(rA9));
      clk_tens.set(static_cast<i16>(rA8));
      if (rA8 < 2) {
        triple_sound(snd::kClockWarning);
      }
      if (rA8 == 0 && rA9 == 0) break;
    }
    rA10 = mode_of_play.get() == kModeTwoOnTwo ? kClockUnit2on2 : kClockUnit;
    while (rA10) {
      VZ_SLEEP(3);
      if (p1_bar.get() == 0 || p2_bar.get() == 0) VZ_JUMP(a_round_is_over);
      --rA10;
    }
    if (f_timer.get()) {
      if (rA9 == 0) {
        rA9 = 9;
        --rA8;
      } else {
        --rA9;
      }
    }
  }
  clk_tens.set(0);
  clk_ones.set(0);
  VZ_SLEEP(1);
  f_novel.set(1);
  rA11 = kTimeUp;
  killfx();
  no_contest_check();
  VZ_RETS;
}

VZ_ROUTINE(round_is_over) {
  VZ_BEGIN(round_is_over);
  round_decision();
  killfx();
  no_contest_check();
  VZ_RETS;
}

VZ_ROUTINE(results_of_round) {
  VZ_BEGIN(results_of_round);
  if (rA11 >= round_result_table.count()) {
    rB0 = kVzLockBadResult;
    report_vzlock();
  }
  VZ_JUMP(round_result_table.get(rA11));
}

namespace {
// A round won by `side`: counted for the match and the screens; the ladder may end here.
void count_round_win(u32 side) {
  winner_status.set(static_cast<i16>(side + 1));
  matchw(side).set(static_cast<i16>(matchw(side).get() + 1));
  rwon(side).set(static_cast<i16>(rwon(side).get() + 1));
  check_ladder_finished();
}
}  // namespace

VZ_ROUTINE(result_p1_won) {
  VZ_BEGIN(result_p1_won);
  count_round_win(0);
  VZ_RETS;
}

VZ_ROUTINE(result_p2_won) {
  VZ_BEGIN(result_p2_won);
  count_round_win(1);
  VZ_RETS;
}

VZ_ROUTINE(result_draw) {
  VZ_BEGIN(result_draw);
  VZ_RETS;
}

// Time up: the caption, then the bars decide and the result is counted as that.
VZ_ROUTINE(result_time_up) {
  VZ_BEGIN(result_time_up);
  f_thatsall.set(1);
  VZ_JSRP(a_time_is_up);
  round_decision();
  killfx();
  no_contest_check();
  VZ_JUMP(round_result_table.get(rA11));
}

VZ_ROUTINE(time_is_up) {
  VZ_BEGIN(time_is_up);
  send_request(0);
  send_request(0x21B);
  f_novel.set(1);
  f_timeout.set(1);
  scrolly.set(0);
  stop_scrolling();
  // The fighters' processes end before they test their landing: one whose fall passed his ground
  // this tick stands on it for the round's end.
  lift_fighters_to_ground();
  murder();
  print_text(s_time_is_up.addr(), 56, 160);
  VZ_JSRP(a_p15_centered_oid);
  VZ_SLEEP(80);
  delete_texts();
  VZ_RETS;
}

// ---- after a round ----

// While the human beat a member of an endurance group, the next member resumes the round.
VZ_DECLARE(endurance_rounds);
VZ_ROUTINE(endurance_rounds) {
  VZ_BEGIN(endurance_rounds);
  for (;;) {
    is_endurance_possible();
    if (!rC) break;
    a0_next_endurance_guy();
    if (rN) break;
    VZ_JSRP(a_endurance_hand_over);
  }
  VZ_RETS;
}

VZ_ROUTINE(play2) {
  VZ_BEGIN(play2);
  VZ_JSRP(a_endurance_rounds);
  VZ_JUMP(a_play2_results);
}

// The result path of a normal round (mercy and two-on-two come back here).
VZ_ROUTINE(play2_results) {
  VZ_BEGIN(play2_results);
  VZ_JSRP(a_results_of_round);
  VZ_JSRP(a_match_point);
  if (mode_of_play.get() == kModeTwoOnTwo) {
    const GameProcData& g = pdata<GameProcData>(rA13);
    p1_char.set(g.saved_chars[0]);
    p2_char.set(g.saved_chars[1]);
    p3_char.set(g.saved_chars[2]);
    p4_char.set(g.saved_chars[3]);
    rA12 = rA13 + kProcSize;
  }
  if (p1_matchw.get() < 2 && p2_matchw.get() < 2) {
    morph_load_both();
    VZ_JUMP(a_round_loop);
  }
  VZ_JUMP(a_match_over);
}

// A match-deciding round: the streak, the finishing window; then the round-end messages.
VZ_ROUTINE(match_point) {
  VZ_BEGIN(match_point);
  if (p1_matchw.get() >= 2 || p2_matchw.get() >= 2) {
    update_streak();
    call(a_update_win_counters);
    if (clk_tens.get() + clk_ones.get() != 0) {
      VZ_JSRP(a_grimtide_window);
      set_winner_from_bars();
    }
  }
  f_thatsall.set(1);
  VZ_JSRP(a_bonus_count);
  VZ_RETS;
}

VZ_ROUTINE(play_1_match) {
  VZ_BEGIN(play_1_match);
  do {
    VZ_JSRP(a_play_1_round);
    VZ_JSRP(a_endurance_rounds);
    set_drone_ochar();
    pdata<GameProcData>(rA13).last_result = static_cast<i16>(rA11);
    VZ_JSRP(a_results_of_round);
    VZ_JSRP(a_match_point);
  } while (p1_matchw.get() < 2 && p2_matchw.get() < 2);
  rA11 = static_cast<u32>(pdata<GameProcData>(rA13).last_result);
  VZ_RETS;
}

// ---- the finishing-move window ----

VZ_DEFINE_WAKE(wait_grimtide_finish);
VZ_DEFINE_WAKE(finish_phase_exit);
VZ_ROUTINE(grimtide_window) {
  VZ_BEGIN(grimtide_window);
  if (!q_may_finish()) VZ_RETS;
  winner_status.set(3);
  round_zero_block().window = 1;
  finish_phase_call();
  rA11 = kWindowTicks1;
  VZ_JSRP(a_grimtide_wait);
  if (f_thatsall.get()) VZ_RETS;
  rA11 = kWindowTicks2;
  VZ_JSRP(a_grimtide_wait);
  if (rA11 == 0) VZ_RETS;
  // A finishing move under way: the flow waits at the named point, so the move can end the
  // wait at once by moving the game process's wake to finish_phase_exit.
  rA11 = kFinishTicks;
  VZ_WAKE(wait_grimtide_finish);
  if (rA11 && f_death.get() != -1) {
    --rA11;
    VZ_SLEEP_TO(1, wait_grimtide_finish);
  }
  VZ_WAKE(finish_phase_exit);
  round_zero_block().window = 0;
  VZ_RETS;
}

VZ_ROUTINE(grimtide_wait) {
  VZ_BEGIN(grimtide_wait);
  VZ_SLEEP(1);
  VZ_JUMP(a_grimtide_waiting);
}

namespace {
struct OneButtonRow {
  bool second;
  u32 mask;
  const CodePoint* routine;
};
const OneButtonRow kOneButtonRows[12] = {
    {false, 0x10, &a_drone_ravagix},      {true, 0x1000, &a_drone_ravagix},
    {false, 0x10000, &a_drone_tottlex},   {true, 0x100000, &a_drone_tottlex},
    {false, 0x20, &a_drone_amicade},      {true, 0x2000, &a_drone_amicade},
    {false, 0x40000, &a_drone_feralux},   {true, 0x400000, &a_drone_feralux},
    {false, 0x40, &a_drone_grimtide1},    {true, 0x4000, &a_drone_grimtide1},
    {false, 0x20000, &a_drone_grimtide2}, {true, 0x200000, &a_drone_grimtide2},
};
}  // namespace

VZ_DEFINE_WAKE(grimtide_wait_wake);
VZ_ROUTINE(grimtide_waiting) {
  VZ_BEGIN(grimtide_waiting);
  VZ_WAKE(grimtide_wait_wake);
  {
    if (f_1buttfat.get()) {
      for (const OneButtonRow& row : kOneButtonRows) {
        rA0 = row.second ? 1 : 0;
        rA1 = row.mask;
        rA7 = row.routine->address();
        one_button_finish();
        if (rC) VZ_RETS;
      }
    }
    if (f_death.get() != 0) VZ_RETS;
    if (f_thatsall.get()) {
      rA11 = 0;
      VZ_RETS;
    }
    if (--rA11 == 0) VZ_RETS;
    VZ_SLEEP_TO(1, grimtide_wait_wake);
  }
}

// ---- mercy ----

VZ_ROUTINE(master_proc_mercy) {
  VZ_BEGIN(master_proc_mercy);
  f_start.set(0);
  f_thatsall.set(0);
  {
    u32 winner = p1_bar.get() == 0 ? 1 : 0;
    const GameVar<i16>& w = wiar(winner);
    w.set(static_cast<i16>(w.get() > 0 ? w.get() - 1 : 0));
    for (u32 s = 0; s < 2; ++s)
      if (player(s).bar.get() == 0) {
        player(s).bar.set(kMercyBar);
        matchw(s ^ 1).set(1);
      }
    if (clk_tens.get() < 4) clk_tens.set(4);
    call(a_update_knotches);
    call(a_update_pmsg);
    call(a_update_win_counters);
    show_scores();
    rA10 = static_cast<u32>((winner ? p2_char : p1_char).get());
  }
  create_fx(kFxMercy);
  gstate.set(kStateRoundStart);
  VZ_SLEEP(64);
  for (u32 s = 0; s < 2; ++s) {
    transfer_process(player(s).proc.get(), a_mercy_start);
  }
  VZ_SLEEP(64);
  winner_status.set(0);
  rA12 = rA13 + kProcSize;
  push(a_play2_results);
  VZ_JUMP(a_post_sec_trash);
}

VZ_ROUTINE(mercy_start) {
  VZ_BEGIN(mercy_start);
  back_to_normal();
  face_opponent();
  p1_button.set(bt_null.addr());
  p2_button.set(bt_null.addr());
  VZ_JSRP(a_wait_for_start);
  VZ_JUMP(a_reaction_exit);
}

// ---- replacements ----

namespace {
bool holds_action(i16 action) {
  for (u32 i = 0; i < hold_action_list.count(); ++i) {
    i16 a = hold_action_list.get(i);
    if (a == 0) break;
    if (a == action) return true;
  }
  return false;
}

// Whether the winner's move (a throw, a hold) still has the loser of the replacement's side.
bool winner_holds(u32 side) { return holds_his_opponent(player(side ^ 1).proc.get()); }

// Whether the loser of the replacement's side is still in the air (or under the floor).
bool loser_airborne(u32 side) {
  const u32 loser = player(side).proc.get(), body = player(side).obj.get();
  if (!loser || !body) return false;
  const DispObj& o = obj(body);
  return o.oyvel != 0 || obj_y(o) != fighter(loser).pground;
}

// Ticks a loser let go in the air may take to come down before he is stood aside where he is.
constexpr u32 kLoserLandTicks = 128;

}  // namespace

bool holds_his_opponent(u32 fighter_proc) {
  return fighter_proc && holds_action(fighter(fighter_proc).paction);
}

void remove_outgoing(u32 loser_proc) {
  const u32 winner_proc = fighter(loser_proc).popp_proc;
  const u32 winner_obj = fighter(loser_proc).popp_obj;
  if (winner_proc) {
    rA13 = winner_proc;
    rA8 = winner_obj;
    takeover_him(a_r_ex2on2);
  } else {
    transfer_process(loser_proc, a_r_ex2on2);
  }
}

VZ_DECLARE(two_on_two_result);
VZ_DECLARE(bring_in_replacement);

VZ_ROUTINE(two_on_two) {
  VZ_BEGIN(two_on_two);
  {
    GameProcData& g = pdata<GameProcData>(rA13);
    i16 c1 = p1_char.get(), c2 = p2_char.get(), c3 = p3_char.get(), c4 = p4_char.get();
    g.saved_chars[0] = c1;
    g.saved_chars[1] = c2;
    g.saved_chars[2] = c3;
    g.saved_chars[3] = c4;
    if (round_num.get() == 1) {  // the second round: both teams' second fighters
      p1_char.set(c2);
      p2_char.set(c4);
      p3_char.set(c1);
      p4_char.set(c3);
    } else {
      p2_char.set(c3);
      p3_char.set(c2);
    }
  }
  VZ_JSRP(a_first_battle_round);
  kilall(0, 0);
  VZ_JSRP(a_play_1_round);
  host().InitPlayerVRAM();
  VZ_JUMP(a_two_on_two_result);
}

// A two-on-two round's result in rA11: a knocked-out first fighter is replaced by his side's
// reserve and the round goes on; the reserve's knock-out ends the round.
VZ_ROUTINE(two_on_two_result) {
  VZ_BEGIN(two_on_two_result);
  if (rA11 == kDraw) VZ_JUMP(a_game_over);
  if (rA11 == kTimeUp) {
    f_thatsall.set(1);
    VZ_JSRP(a_time_is_up);
    round_decision();
    killfx();
    no_contest_check();
    VZ_JUMP(a_play2_results);
  }
  {
    u32 loser = rA11 == kP1Won ? 1 : 0;
    u32 lp = player(loser).proc.get();
    if (!lp || (fighter(lp).pflags & 0x100)) VZ_JUMP(a_play2_results);
    GameProcData& g = pdata<GameProcData>(rA13);
    g.repl_side = static_cast<i16>(loser);
    g.repl_char = (loser ? p4_char : p3_char).get();
    g.repl_human = 1;
  }
  VZ_JSRP(a_bring_in_replacement);
  push(a_two_on_two_result);
  VZ_JUMP(a_post_sec_trash);
}

VZ_ROUTINE(endurance_hand_over) {
  VZ_BEGIN(endurance_hand_over);
  {
    GameProcData& g = pdata<GameProcData>(rA13);
    g.repl_side = p1_state.get() == kPlayerIn ? 1 : 0;  // the computer's side: the human won
    g.repl_char = static_cast<i16>(rA0);
    g.repl_human = 0;
    round_zero_block().endurance_in = static_cast<i16>(round_zero_block().endurance_in + 1);
  }
  VZ_JSRP(a_bring_in_replacement);
  VZ_JUMP(a_post_sec_trash);  // the round resumes; its end returns to play2
}

// Waits for the winner's move to let the loser go and for the loser to come down, so that a throw
// or fall under way finishes (the loser's stance stops him where he is); stands him aside, waits
// for his objects to settle, brings the replacement in and waits for his bar.
VZ_ROUTINE(bring_in_replacement) {
  VZ_BEGIN(bring_in_replacement);
  do {
    VZ_SLEEP(1);
  } while (winner_holds(static_cast<u32>(pdata<GameProcData>(rA13).repl_side)));
  // A tick for the routine the winner's move let him go into (its landing) to start.
  for (rA10 = kLoserLandTicks; rA10; --rA10) {
    VZ_SLEEP(1);
    if (!loser_airborne(static_cast<u32>(pdata<GameProcData>(rA13).repl_side))) break;
  }
  {
    const u32 side = static_cast<u32>(pdata<GameProcData>(rA13).repl_side);
    transfer_process(player(side).proc.get(), a_loser_stance);
  }
  do {
    VZ_SLEEP(1);
  } while (([] {
    const u32 side = static_cast<u32>(pdata<GameProcData>(rA13).repl_side);
    const u32 s8 = rA8;
    rA8 = player(side).obj.get();
    q_objs_active();
    rA8 = s8;
    return rC != 0 || winner_holds(side);
  })());
  {
    const GameProcData& g = pdata<GameProcData>(rA13);
    u32 side = static_cast<u32>(g.repl_side);
    rA8 = player(side).obj.get();
    rA9 = player(side).proc.get();
    rA0 = static_cast<u32>(g.repl_char);
    team_replacement();
    if (g.repl_human) fighter(rA0).pflags = static_cast<i16>(fighter(rA0).pflags | kFlagHuman);
    round_zero_block().replaced[side] = 1;
  }
  // The replacement takes the slot (and its bar) once the winner lets the beaten fighter go: the
  // ticks the winner still holds him are not counted.
  rA10 = 192;
  while (rA10 && player(static_cast<u32>(pdata<GameProcData>(rA13).repl_side)).bar.get() == 0) {
    VZ_SLEEP(1);
    if (!winner_holds(static_cast<u32>(pdata<GameProcData>(rA13).repl_side))) --rA10;
  }
  VZ_RETS;
}

// The knocked-out fighter of a replacement (rA8 his object) stands aside: his trails and their
// afterimages go, he stops, takes no more hits and plays his beaten animation while he stands.
VZ_ROUTINE(loser_stance) {
  VZ_BEGIN(loser_stance);
  {
    u32 s0 = rA0;
    for (void (*id)() : {get_agg_trail_pid, get_trail_pid, get_agg_shadows_pid, get_shadow_oid}) {
      id();
      dallprc();  // the afterimages' owner processes carry the afterimage id
    }
    get_shadow_oid();
    dallobj();
    rA0 = s0;
  }
  clear_shadow_bit();
  call(a_stop_me);
  set_nocol();
  get_char_ani(kLoserAnimation);
  init_anirate(kLoserAnimationRate);
  for (;;) {
    VZ_SLEEP(1);
    distance_off_ground();
    if (static_cast<i32>(rA0) <= 0) next_anirate();
  }
}

// rA8 the loser's object, rA9 his process, rA0 the new fighter -> rA0 the new process.
void team_replacement() {
  u32 loser_obj = rA8, loser_proc = rA9;
  u32 s13 = rA13;
  make_ochar_obj(0, rA0);
  u32 fresh = rA8;
  host().InitPlayerVRAM();
  const u32 winner_obj = fighter(loser_proc).popp_obj;
  remove_outgoing(loser_proc);
  rA13 = s13;
  i32 view_left = worldtlx.get() >> 16;
  DispObj& o = obj(fresh);
  bool from_right = winner_obj && obj_x(obj(winner_obj)) - view_left <= 199;
  set_obj_x(o, view_left + (from_right ? 399 : 0));
  if (from_right) o.oflags |= kFlipX;
  o.oxvel = from_right ? -0x28000 : 0x28000;
  o.oid = obj(loser_obj).oid;
  aggressbar(loser_obj == p1_obj.get() ? 0 : 1).set(0);
  rA8 = fresh;
  rA10 = loser_proc;
  rA11 = loser_obj;
  new_process(kReplacementId, a_tot_replacement_proc);
  u32 np = rA0;
  if (!np) {
    rB0 = kVzLockNoProcess;
    report_vzlock();
  }
  clear_p_ram();
  use_layout<FighterData>(np);  // a fighter under the replacement's id
  FighterData& n = fighter(np);
  const FighterData& old = fighter(loser_proc);
  n.pslave = 0;
  n.pflags = static_cast<i16>(n.pflags | 0x100);
  n.popp_obj = old.popp_obj;
  n.popp_proc = old.popp_proc;
  n.pswitch = old.pswitch;
  n.pswitch2 = old.pswitch2;
  fighter(loser_proc).pflags = static_cast<i16>(fighter(loser_proc).pflags | kFlagStayDown);
  rA0 = np;
}

}  // namespace vz
