// The inside of a battle: the round loop, one round's set-up, the clock and its end conditions,
// the decision from the bars, the round-result table, the finishing-move window, mercy, and the
// replacements of two-on-two teams and endurance groups. The game process runs all of it.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// Round results, as round_is_over answers them in rA11.
enum RoundResult : u32 { kP1Won = 0, kP2Won = 1, kDraw = 2, kTimeUp = 3 };

constexpr u16 kRoundIntroId = 0x100;
constexpr u16 kRepellId = 9;
constexpr u16 kScrollerId = 6;
constexpr u16 kRoundProcId = 0;
constexpr u32 kClockUnit = 11;  // sleeps of 3 ticks per clock digit
constexpr u32 kClockUnit2on2 = 22;
constexpr u32 kSetupPause = 96;
constexpr i16 kBothBarsFull = 332;
constexpr u32 kLastRound = 5;
constexpr i16 kMercyBar = 5;
constexpr u32 kHoldActions = 12;

// Round cells.
extern const GameVar<i16> clk_tens, clk_ones;
extern const GameVar<i16> f_timeout, f_final_act, f_warnsound, f_fade, f_dark, f_sans_throws;
extern const GameVar<i16> auto_flag;
extern const GameVar<i16> c_wep_dummy;  // a boss's counter of the round, cleared at its start
extern const GameArray<u32, 4> round_result_table;
extern const GameArray<i16, kHoldActions> hold_action_list;
extern const GameArray<u32, 43> round_1_tunes;
extern const GameArray<u32, 32> round_reset_words;
extern const GameArray<u32, 24> round_reset_longs;

// The round_zero block: every word of it is cleared at round start. Its members, in order:
#pragma pack(push, 1)
struct RoundZero {
  i16 replaced[2];   // two-on-two: the side's reserve has come in this round
  i16 window;        // the finishing-move window is open
  i16 endurance_in;  // endurance members brought in this round
};
#pragma pack(pop)
extern const GameArray<u8, sizeof(RoundZero)> round_zero;  // round_zero .. round_zero_end
RoundZero& round_zero_block();

VZ_DECLARE(round_loop);
VZ_DECLARE(round_loop_fight);  // the normal round once the battle is loaded
VZ_DECLARE(first_battle_round);
VZ_DECLARE(play_1_round);
VZ_DECLARE(post_sec_trash);
VZ_DECLARE(round_is_over);
VZ_DECLARE(results_of_round);
VZ_DECLARE(play2);
VZ_DECLARE(play_1_match);
VZ_DECLARE(two_on_two);
VZ_DECLARE(round_intro_proc);
VZ_DECLARE(time_is_up);
VZ_DECLARE(grimtide_window);
VZ_DECLARE(grimtide_wait);  // rA11 ticks -> rA11, 0 when no finishing move started
VZ_DECLARE(grimtide_waiting);
// Where the round master sleeps while the finishing-move window is open.
VZ_DECLARE_WAKE(grimtide_wait_wake);
VZ_DECLARE_WAKE(wait_grimtide_finish);
VZ_DECLARE_WAKE(finish_phase_exit);
VZ_DECLARE(master_proc_mercy);
VZ_DECLARE(mercy_start);
VZ_DECLARE(loser_stance);
VZ_DECLARE(endurance_hand_over);  // rA0 the next fighter id

void round_init();
// Whether fighter process `fighter_proc`'s move still has his opponent (an action of the hold
// list: a throw, a grab).
bool holds_his_opponent(u32 fighter_proc);
// The fighter going out of a replacement (process `loser_proc`) is taken over by his opponent
// into the two-on-two removal (r_ex2on2): hidden, without his shadow, stood on his ground. Leaves
// rA8 and rA13 on the opponent's object and process when there is one.
void remove_outgoing(u32 loser_proc);
void round_decision();  // rA11 := 0, 1 or 2 from the bars (compared signed)
void no_contest_check();
void check_ladder_finished();
void set_winner_from_bars();
void finish_phase_call();
void play_background_tune();
void is_endurance_possible();  // rA11 result -> rC, rA0 ladder entry
inline void is_endurance_possible(u32 result) {
  rA11 = result;
  is_endurance_possible();
}
void a0_next_endurance_guy();  // rA0 ladder entry -> rA0 fighter, rN
void team_replacement();       // rA8 loser object, rA9 loser process, rA0 new fighter id
inline void team_replacement(u32 fighter_id, u32 loser_obj, u32 loser_proc) {
  rA0 = fighter_id, rA8 = loser_obj, rA9 = loser_proc;
  team_replacement();
}
void one_button_finish();      // rA0 switch word, rA1 mask, rA7 routine -> rC
inline void one_button_finish(u32 word, u32 mask, u32 routine) {
  rA0 = word, rA1 = mask, rA7 = routine;
  one_button_finish();
}

}  // namespace vz
