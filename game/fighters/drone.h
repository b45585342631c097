// The computer opponent: a control process that decides by distance, difficulty and chance, the
// walks and waits it fights with, and the small tests it asks about the two fighters.
#pragma once

#include <initializer_list>

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// Per-mille chances by difficulty 0..9.
constexpr u32 kDiffLevels = 10;
extern const GameArray<i16, kDiffLevels> drone_corner_chances;
extern const GameArray<i16, kDiffLevels> drone_antiair_chances;
extern const GameArray<i16, kDiffLevels> drone_lowkick_chances;
// The projectile row and the body-propelled row of each fighter (-1: none).
extern const GameArray<i16, kCharacters> drone_zap_rows;
extern const GameArray<i16, kCharacters> drone_propell_rows;

// rA0 = a ten-word chance table -> rC = the roll at the current difficulty said yes.
void ask_mr_diff();
inline void ask_mr_diff(u32 table) {
  rA0 = table;
  ask_mr_diff();
}
// rA0 = a ten-word table -> rA0 = its entry for the current difficulty.
void get_diff_word();
inline void get_diff_word(u32 table) {
  rA0 = table;
  get_diff_word();
}
u32 diff_word(u32 table);  // get_diff_word's answer, rA0 kept

// Predicates: rC = 1 for yes. Each is a routine so the wait loops can take it in rA11.
VZ_DECLARE(q_is_he_drelmo);
VZ_DECLARE(q_is_he_airborn);
VZ_DECLARE(q_is_he_reacting);
VZ_DECLARE(q_is_he_spinning);
VZ_DECLARE(q_is_he_dizzy);
VZ_DECLARE(q_is_he_attacking);
VZ_DECLARE(q_is_he_travelling);
VZ_DECLARE(is_towards_me);
VZ_DECLARE(q_will_he_reach_me);
VZ_DECLARE(q_am_i_cornered);
VZ_DECLARE(q_is_he_cornered);
VZ_DECLARE(q_not_facing_him);
VZ_DECLARE(q_is_he_falling);
VZ_DECLARE(q_is_he_landing);
VZ_DECLARE(q_is_he_below_ground);
// rC = 1 while no projectile of the opponent is out.
VZ_DECLARE(q_his_proj_gone);

// The process and its decision.
VZ_DECLARE(drone_proc);
VZ_DECLARE(drone_fights_on);  // the decision past the bosses' branch
VZ_DECLARE(drone_entry_6);    // the decision from the corner test on
VZ_DECLARE(drone_cornered_choice);
VZ_DECLARE(drone_far);
VZ_DECLARE(drone_far_middle);
VZ_DECLARE(drone_middle);
VZ_DECLARE(drone_close);

// The choices.
VZ_DECLARE(d_keep_away);
VZ_DECLARE(d_walk_in);
VZ_DECLARE(d_approach);
VZ_DECLARE(d_close_in);
VZ_DECLARE(d_jump_in);
VZ_DECLARE(d_flip_in);
VZ_DECLARE(d_flip_punch_in);
VZ_DECLARE(d_flip_kick_in);
VZ_DECLARE(d_flip_out);
VZ_DECLARE(d_jump_kick_up);
VZ_DECLARE(d_walk_flip_over);
VZ_DECLARE(d_walk_flip_over_flip);
VZ_DECLARE(d_step_strike);
VZ_DECLARE(d_close_strike);
VZ_DECLARE(d_knee);
VZ_DECLARE(d_throw_try);
VZ_DECLARE(d_sweep);
VZ_DECLARE(d_lo_kick);
VZ_DECLARE(d_after_sweep);
VZ_DECLARE(d_escape_side);
VZ_DECLARE(d_propell);
VZ_DECLARE(d_zap);
VZ_DECLARE(d_short_range);
VZ_DECLARE(d_flurry_high);  // the flurry of animation 14, strike 2
VZ_DECLARE(d_flurry_low);   // the flurry of animation 15, strike 3

// Walks and waits (process-stack calls): rA10 the tick budget, rA11 the distance or predicate.
VZ_DECLARE(d_stalk_a11);
VZ_DECLARE(d_stalk_a11_long);  // the same with a budget of 0x7D00 ticks
VZ_DECLARE(d_run_a11);
VZ_DECLARE(d_run_until);
VZ_DECLARE(d_retreat_a11);
VZ_DECLARE(d_walk_until);
VZ_DECLARE(d_retreat_until);
VZ_DECLARE(stance_wait_yes);
VZ_DECLARE(stance_wait_no);
VZ_DECLARE(d_hold_until);
VZ_DECLARE(d_stance_pause);
VZ_DECLARE(d_wait_nonattack);
VZ_DECLARE(d_beware_mframew);  // rA9 script, rA0 ticks a frame
VZ_DECLARE(d_strike_flurry);   // rA0 animation, rA1 strike number
VZ_DECLARE(d_rise);            // up out of a crouch, three frames

// Blocks and recoveries, entered from the reactions and the watch.
VZ_DECLARE(d_block);
VZ_DECLARE(d_block_low);
VZ_DECLARE(d_block_proj);
VZ_DECLARE(d_post_block);
VZ_DECLARE(drone_post_duck_hit);
VZ_DECLARE(d_turnaround);
VZ_DECLARE(d_getup);
VZ_DECLARE(d_duck_hold);

// The watch on the opponent each loop calls once a tick (a process-stack call: its return point
// is where an interrupted loop goes on).
VZ_DECLARE(d_beware);
// The bosses' own tables of branches (index 16: their fighting loop, 17: their finish, 18: their
// collapse), beside the two the reactions share.
extern const GameArray<u32, 19> wepuru_branches;
extern const GameArray<u32, 19> vorth_branches;

// Helpers the watch and the bosses share.
void drone_reset();
void d_room_behind();  // -> rA5
void d_room_near();    // -> rA5
void d_front_me_a5();  // get_my_dfe with rA5 and rA6 exchanged
void d_walkf_setup();
void d_walkb_setup();
void d_stance_keep();
// Picks one of `routines` with randu and continues there, returning to reaction_exit.
Flow random_do(std::initializer_list<u32> routines);
// When the strike (0, 4 or 8) would land now: the high kick, the sweep or the uppercut.
bool d_strike_if_hits(u32 strike, Flow& to);

// The questions and starts the watch and the finish share with the decision (registers kept).
u32 drone_dist();
u32 drone_room_near();
bool drone_chance(const GameArray<i16, kDiffLevels>& table);
bool drone_roll(u32 per_mille);
bool drone_asks(u32 predicate);
bool drone_lowkick_punish();
// A walk or wait: rA10 the budget, rA11 the distance or predicate, then `ret`.
Flow drone_loop(u32 routine, u32 budget, u32 arg, u32 ret);
// The flip towards him (backward: away) with its in-flight routine, then `ret`.
Flow drone_flip(bool forward, u32 in_flight, u32 ret);
// An in-flight routine fires: the flight is dropped for `attack` (rA0 its argument).
[[noreturn]] void drone_air_attack(u32 attack);
// Writes a table of i16 words at `a`.
void drone_fill_words(u32 a, std::initializer_list<i16> words);
// A boss leaves through slot `index` of his branch table; anyone else returns.
void drone_boss_branch(u32 index);

// The start of the computer's control process, and where its loop continues.
VZ_DECLARE(drone_begin);
VZ_DECLARE(drone_entry);
// The computer's landing (game/fighters/drone_loops.cpp).
VZ_DECLARE(d_land);
VZ_DECLARE(q_am_i_an_ancient_char);  // rC = 1 for character ids 35 and 36

}  // namespace vz

// The walks and waits with the tick budget (rA10) and the distance or predicate (rA11) loaded.
#define VZ_D_STALK_A11(budget, distance) \
  VZ_JSRP_WITH(::vz::a_d_stalk_a11, ::vz::rA10 = (budget), ::vz::rA11 = (distance))
#define VZ_STANCE_WAIT_YES(budget, predicate) \
  VZ_JSRP_WITH(::vz::a_stance_wait_yes, ::vz::rA10 = (budget), ::vz::rA11 = (predicate))
#define VZ_STANCE_WAIT_NO(budget, predicate) \
  VZ_JSRP_WITH(::vz::a_stance_wait_no, ::vz::rA10 = (budget), ::vz::rA11 = (predicate))
#define VZ_D_HOLD_UNTIL(budget, predicate) \
  VZ_JSRP_WITH(::vz::a_d_hold_until, ::vz::rA10 = (budget), ::vz::rA11 = (predicate))
#define VZ_D_WAIT_NONATTACK(budget) VZ_JSRP_WITH(::vz::a_d_wait_nonattack, ::vz::rA10 = (budget))
#define VZ_D_RUN_A11(budget, distance) \
  VZ_JSRP_WITH(::vz::a_d_run_a11, ::vz::rA10 = (budget), ::vz::rA11 = (distance))
