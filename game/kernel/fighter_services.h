// What the kernel uses of the fighter code: the button tables a press re-points the control
// process through, the per-fighter switch handlers, the boss tests, the player services the
// fighter-state library builds on and the per-character tables it reads.
#pragma once

#include "content/roster.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kSwitchCodes = 10;
constexpr u32 kCharacters = roster::kFighters;

// Button tables, in memory order: 10 routine addresses by switch code, 0 = nothing.
extern const GameArray<u32, kSwitchCodes> bt_null;
extern const GameArray<u32, kSwitchCodes> bt_flip;
extern const GameArray<u32, kSwitchCodes> bt_duck;
extern const GameArray<u32, kSwitchCodes> bt_stance;
extern const GameArray<u32, kSwitchCodes> bt_jump;

// By switch code: the address of 37 handler addresses by character id (0 = no handler).
extern const GameArray<u32, kSwitchCodes> switch_close_jumps;
extern const GameArray<u32, kSwitchCodes> switch_open_jumps;

// rC = 1 when the fighter of the object in rA8 is a boss.
VZ_DECLARE(q_am_i_a_boss);
// rC = 1 when the opponent of the running fighter process is a boss.
VZ_DECLARE(q_is_he_a_boss);

// Player services, plain calls on rA8 / rA13 unless said.
VZ_DECLARE(bar_reducer);      // rA10 energy off the bar of player rA6 (0: player 1, else 2) -> rC empty
VZ_DECLARE(player_normpal);   // the fighter's own palette (when swapped)
VZ_DECLARE(player_swpal);     // rA0 palette for the fighter of the process; flag 0x20
VZ_DECLARE(ochar_bank_bit);   // bank bit 0x200 from the character id (set from 11 up)
VZ_DECLARE(ground_ochar);     // y := the character's ground y
VZ_DECLARE(stance_setup);     // rA9 current script -> action word 0x303, rA9 the stance to play
// rA9 animation number -> rA9 the script of the object's character, from his first / second table.
VZ_DECLARE(get_char_ani);
VZ_DECLARE(get_char_ani2);
VZ_DECLARE(stuff_shad_adj);   // rA0 character, rA1 shadow-offset cell
VZ_DECLARE(stop_me);          // both velocities, gravity and the recorded x velocity to 0
VZ_DECLARE(set_x_vel);        // rA0 16.16: the recorded x velocity of the player whose object is rA8
VZ_DECLARE(disable_his_buttons);
VZ_DECLARE(check_block_bit);  // rC = the player's block button is held
VZ_DECLARE(is_stick_down);    // rC = the player's stick is held down
// The control processes' starts: a human's, the computer's.
VZ_DECLARE(joy_begin);
VZ_DECLARE(drone_begin);
// Where a finished move continues (the stance loop, or the computer opponent).
VZ_DECLARE(reaction_exit);
// What the control process continues at: the computer's loop and landing, the fall of a
// fighter still in the air, the round-end routines by winner_status.
VZ_DECLARE(drone_entry);
VZ_DECLARE(d_land);
VZ_DECLARE(fall_on_my_back);
VZ_DECLARE(player_1_wins);
VZ_DECLARE(player_2_wins);
VZ_DECLARE(endurance_trans);
VZ_DECLARE(q_am_i_an_ancient_char);  // rC = 1 for character ids 35 and 36
// The press routines of the stance buttons and the strikes the duck and air buttons start
// (entered with jsrp; return along the process stack).
VZ_DECLARE(joy_hi_punch);
VZ_DECLARE(joy_lo_punch);
VZ_DECLARE(joy_hi_kick);
VZ_DECLARE(joy_lo_kick);
VZ_DECLARE(do_uppercut);
VZ_DECLARE(do_duck_punch);
VZ_DECLARE(do_duck_kickh);
VZ_DECLARE(do_duck_kickl);
VZ_DECLARE(do_jumpup_punch);
VZ_DECLARE(do_jumpup_kick);
VZ_DECLARE(do_flip_punch);
VZ_DECLARE(do_flip_kick);
VZ_DECLARE(retract_strike);  // rA0 ticks a frame
// The standing attacks' dispatch: rA0 row 0..41, entered by jump with the continuation on the
// process stack. A move's set-up (stop, ground, face him, no block, in front, own palette).
VZ_DECLARE(do_stationary);
VZ_DECLARE(init_special);
// Launch stubs of the basic strikes the stance buttons start.
VZ_DECLARE(do_hi_kick);
VZ_DECLARE(do_lo_kick);
VZ_DECLARE(do_sweep_kick);
VZ_DECLARE(do_roundhouse);
// The ground throw (jsrp).
VZ_DECLARE(do_body_slam);
VZ_DECLARE(init_special_act); // rA1 action word: a special move starts
// A computer winner's victory pose, rA0 = 0 (a jump).
VZ_DECLARE(drone_long_jump);
// rA0 = another of the fade fighter's forms than the object's current one.
VZ_DECLARE(get_rarazerad_id);
// The fighter's own start-up calls at the beginning of his control process.
VZ_DECLARE(ochar_begin_calls);
// The scream special (launches stationary move 1); while it screams its process waits at
// scream_wake.
VZ_DECLARE(do_vae_scream);
VZ_DECLARE_WAKE(scream_wake);

// The strike check (plain calls; the attacker is rA8 / rA13, the victim his opponent): rA0 a
// strike number of his list, or a row address for strike_check -> rC = 1 on a connection, rB2 = 1
// when it was blocked; the test entry applies nothing.
VZ_DECLARE(strike_check_a0);
VZ_DECLARE(strike_check_a0_test);
VZ_DECLARE(strike_check);
VZ_DECLARE(strike_check_box);  // rA1 y offset : reach, rA2 height : width, rA0 the strike's words
VZ_DECLARE(get_char_stk);      // rA0 strike number -> rA0 its row
VZ_DECLARE(react_xfer_him);    // rA7 the reaction his process restarts at
// Strikes entered with jsrp: rA0 ticks a frame, rA1 action word, rA9 animation, rA10 ticks to
// test, rA11 strike number -> rC = 1 on a connection, rB2 = 1 when blocked.
VZ_DECLARE(striker);
VZ_DECLARE(behind_striker);
VZ_DECLARE(striker_2);
VZ_DECLARE(upcut_striker);
VZ_DECLARE(init_special);      // the common start of a special move (plain call)
// Each player's hit queue: the action words of the last six hits taken, newest first.
extern const GameArray<i16, 6> p1_hitq, p2_hitq;

// Per-character words by character id.
extern const GameArray<i16, kCharacters> character_blacks;   // all-black palette
extern const GameArray<i16, kCharacters> character_whites;   // all-white palette
// The fighter's normal and alternate palette numbers (the alternate one against his own double;
// object flag 0x40 of oflags2 says which he wears).
extern const GameArray<u32, kCharacters> character_palettes_1;
extern const GameArray<u32, kCharacters> character_palettes_2;
// The object's y is the ground line minus this.
extern const GameArray<i16, kCharacters> ochar_ground_offsets;
// The shadow y adjustment copied to p1_shadadj / p2_shadadj.
extern const GameArray<i16, kCharacters> ochar_shadow_adjusts;

}  // namespace vz
