// The body-propelled moves in which the fighter leaves the ground to strike: flying and diving
// attacks, attacks from above the screen, the quake stomp, the air homing, and the moves that carry
// their victim after a clean hit (the rising grab, the bike kick, the running tackle, the dive).
// Each is a row of propell_table, running in the fighter's own process and returning along its
// process stack.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// The rows' moves.
VZ_DECLARE(quilla_rising_grab);  // row 1
VZ_DECLARE(vey_dive_attack);     // row 7
VZ_DECLARE(air_homing);          // row 9
VZ_DECLARE(rising_fly_attack);   // row 12
VZ_DECLARE(bike_kick);           // row 13
VZ_DECLARE(aimed_fly_attack);    // row 14
VZ_DECLARE(irrath_pounce);       // row 15
VZ_DECLARE(dunvar_tackle);       // row 17
VZ_DECLARE(quake_stomp);         // row 20
VZ_DECLARE(do_zorrin_dive);      // row 29
VZ_DECLARE(do_wep_stomp);        // row 31
VZ_DECLARE(zavo_trail_rise);     // row 35
VZ_DECLARE(bike_kick_long);      // row 39
VZ_DECLARE(do_zorrin_dive_2);    // row 42

// The homing waits each tick at air_grab_sleep (move_lists.h: the air throw starts only while
// the fighter sleeps there); the dive drags at zorrin_dragging (special_reactions.h: its victim
// waits while the diver sleeps there).

// Per-mille chances, by difficulty 0..9, that the computer's stomper roars after a stomp that
// crushed nobody.
extern const GameArray<i16, 10> diff_psycho_chances;

// The homing speed towards (dx, dy) pixels: 12 pixels a tick straight at the point in 16.16,
// over the rough length (larger plus half the smaller). False, and nothing written, at length 0.
bool homing_velocity(i32 dx, i32 dy, i32& xvel, i32& yvel);
// The aimed flying attack's flight: ticks for a horizontal distance (at least 1) and the rising
// y velocity in 16.16, at most 4 pixels a tick.
u32 aimed_flight_ticks(i32 distance);
i32 aimed_rise(u32 ticks);

}  // namespace vz
