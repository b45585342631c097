// Body-propelled moves: the fighter's own body is the weapon (charges, slides, rolls, dives,
// grabs in the air, stomps, teleports, the float). A launch stub puts the move number in rA0 and
// continues at do_body_propell with reaction_exit under it; the move runs in the fighter's own
// process and ends by returning along the process stack (or in a landing that ends the same way).
//
// This file holds the dispatch, the move table, the per-player tick stamps and per-character
// tables the moves read, and the steps every such move shares: the once-only hit test, leaving a
// flight early, the blocked bounce, the cannot-block pause, the miss and carrying the victim.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kPropellRows = 45;

// By move number: the address of the row's move, found by name at start-up.
extern const GameArray<u32, kPropellRows> propell_table;
const char* propell_row_name(u32 row);
// Writes `rows` code addresses at `a`, row i the routine named name(i); a name that resolves to
// nothing stops the program, naming `table` and the row.
void fill_routine_table(u32 a, u32 rows, const char* table, const char* (*name)(u32));

// rA0 move number: continues at its row's move as the fighter's process (never returns to the
// caller directly). A number above 44 (taken unsigned) continues at reaction_exit.
VZ_DECLARE(do_body_propell);

// Per-player tick stamps (player 1 then player 2) the moves stamp when they start or end: the
// slide's here, l_warp, l_grisk_tele, l_decoy, l_decoy_forward, l_hv_decoy and l_zophira_roll
// with the move conditions that read them (conditions.h).
extern const GameArray<i16, 2> l_slide;

// Per-victim tables of the carries and the small tables of single moves.
struct CarryOffset {
  i16 x, y;
};
struct LimbVelocity {
  i32 x, y;
};
extern const GameArray<CarryOffset, kCharacters> dive_carry_offsets;
extern const GameArray<i16, kCharacters> dive_victim_frames;
extern const GameArray<CarryOffset, kCharacters> tackle_carry_offsets;
extern const GameArray<LimbVelocity, 7> limb_velocities;
extern const GameArray<u16, 5> float_rates;

// ---- the steps the moves share ----

// Where the already-hit flag of a move that strikes once lives: move cell 1.
constexpr u32 kPropellHitFlag = 1;
// The blocked bounce's frame: the jump's second frame.
constexpr u32 kAniBounce = 26;

// rA0 strike number: the once-only hit test. rC = 1 on a new contact (rB2 = 1 when blocked);
// after a contact the move's flag answers rC = 0 without testing again.
void propell_hit_once();
// Clears the already-hit flag (a move's start).
void propell_hit_reset();
// From a flight_call tick routine: forget the flight (and everything under it on the process
// stack) and continue at `then` with reaction_exit as its return.
[[noreturn]] void leave_flight(u32 then);
// Copies my velocities and gravity into the victim's object.
void carry_him();

// Jumped to. The blocked bounce: against the opponent, facing him, the jump's second frame, then
// a flight with rA0 x speed away, rA1 y velocity and rA2 gravity; lands and returns along the
// process stack.
VZ_DECLARE(propell_bounce);
// Jumped to. rA0 ticks, rA1 recovery action word: stopped on the ground, unable to block, then
// returns along the process stack.
VZ_DECLARE(propell_no_block_pause);
// Jumped to. rA9 animation, rA0 ticks: stopped, its second part at 3 ticks a frame, the pause,
// then returns along the process stack.
VZ_DECLARE(propell_miss);

}  // namespace vz
