// What layers below a routine's own folder start or read of the fighters and the special moves.
// The kernel's animation, motion, switches and fighter state, the frame loop and the round use
// the player services, the boss tests, the empty button table, the switch handlers, the hit
// queues and the per-character tables here. The fighters' control loop, strikes and computer
// opponent start the special moves' launch stubs, set-up and morph calls, and continue at the
// front end's round-end routines: those folders sit above fighters/, so these declarations meet
// here too. Everything else lives in its own folder's header.
#pragma once

#include "content/roster.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kSwitchCodes = 10;
constexpr u32 kCharacters = roster::kFighters;

// The empty button table (10 routine addresses by switch code, all 0): the game flow and the
// round install it while no press may start anything.
extern const GameArray<u32, kSwitchCodes> bt_null;

// By switch code: the address of 37 handler addresses by character id (0 = no handler).
extern const GameArray<u32, kSwitchCodes> switch_close_jumps;
extern const GameArray<u32, kSwitchCodes> switch_open_jumps;

// rC = 1 when the fighter of the object in rA8 is a boss.
VZ_DECLARE(q_am_i_a_boss);
// rC = 1 when the opponent of the running fighter process is a boss.
VZ_DECLARE(q_is_he_a_boss);

// Player services, plain calls on rA8 / rA13 unless said.
VZ_DECLARE(bar_reducer);  // rA10 energy off the bar of player rA6 (0: player 1, else 2) -> rC empty
inline void bar_reducer(u32 side, u32 energy) {
  rA6 = side;
  rA10 = energy;
  call(a_bar_reducer);
}
VZ_DECLARE(player_normpal);  // the fighter's own palette (when swapped)
VZ_DECLARE(player_swpal);    // rA0 palette for the fighter of the process; flag 0x20
inline void player_swpal(u32 palette) {
  rA0 = palette;
  call(a_player_swpal);
}
VZ_DECLARE(ochar_bank_bit);  // bank bit 0x200 from the character id (set from 11 up)
VZ_DECLARE(ground_ochar);    // y := the character's ground y
VZ_DECLARE(stance_setup);    // rA9 current script -> action word 0x303, rA9 the stance to play
// rA9 animation number -> rA9 the script of the object's character, from his first / second table.
VZ_DECLARE(get_char_ani);
VZ_DECLARE(get_char_ani2);
VZ_DECLARE(stuff_shad_adj);  // rA0 character, rA1 shadow-offset cell
inline void stuff_shad_adj(u32 character, u32 cell) {
  rA0 = character;
  rA1 = cell;
  call(a_stuff_shad_adj);
}
VZ_DECLARE(stop_me);    // both velocities, gravity and the recorded x velocity to 0
VZ_DECLARE(set_x_vel);  // rA0 16.16: the recorded x velocity of the player whose object is rA8
inline void set_x_vel(u32 velocity) {
  rA0 = velocity;
  call(a_set_x_vel);
}
VZ_DECLARE(disable_his_buttons);
VZ_DECLARE(check_block_bit);  // rC = the player's block button is held
VZ_DECLARE(is_stick_down);    // rC = the player's stick is held down
// Where a finished move continues (the stance loop, or the computer opponent).
VZ_DECLARE(reaction_exit);
// The round-end routines by winner_status the control process continues at (game/frontend).
VZ_DECLARE(player_1_wins);
VZ_DECLARE(player_2_wins);
VZ_DECLARE(endurance_trans);
// The strikes the duck buttons start (entered with jsrp; return along the process stack).
VZ_DECLARE(do_uppercut);
VZ_DECLARE(do_duck_punch);
VZ_DECLARE(do_duck_kickh);
VZ_DECLARE(do_duck_kickl);
// Launch stubs of the basic strikes the stance buttons start.
VZ_DECLARE(do_hi_kick);
VZ_DECLARE(do_lo_kick);
VZ_DECLARE(do_sweep_kick);
VZ_DECLARE(do_roundhouse);
// The ground throw (jsrp).
VZ_DECLARE(do_body_slam);
VZ_DECLARE(init_special_act);  // rA1 action word: a special move starts
inline void init_special_act(u32 action) {
  rA1 = action;
  call(a_init_special_act);
}
// rA0 = another of the fade fighter's forms than the object's current one.
VZ_DECLARE(get_rarazerad_id);
// The fighter's own start-up calls at the beginning of his control process.
VZ_DECLARE(ochar_begin_calls);
// The scream special (launches stationary move 1); while it screams its process waits at
// scream_wake.
VZ_DECLARE(do_vae_scream);
VZ_DECLARE_WAKE(scream_wake);
// A thrown or carried victim waits here, parked, until his holder's action word changes; the
// reactions stand him on his ground when his holder is struck.
VZ_DECLARE_WAKE(flipped_pause_wait);
VZ_DECLARE(init_special);  // the common start of a special move (plain call)
// Each player's hit queue: the action words of the last six hits taken, newest first.
extern const GameArray<i16, 6> p1_hitq, p2_hitq;

// Per-character words by character id.
extern const GameArray<i16, kCharacters> character_blacks;  // all-black palette
extern const GameArray<i16, kCharacters> character_whites;  // all-white palette
// The object's y is the ground line minus this.
extern const GameArray<i16, kCharacters> ochar_ground_offsets;

}  // namespace vz
