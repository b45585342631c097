// What the per-fighter move lists add to recognition: the bare sequences custom handlers test
// themselves, the custom handlers by fighter and switch, and the tests they share.
#pragma once

#include <initializer_list>
#include <string_view>

#include "game/kernel/proc.h"
#include "game/specials/moves.h"

namespace vz {

// The address of bare sequence `index` of the content (a window word, then A and B), or of the
// named one (the rows' own included, such as scom_axe_up); 0 for a name there is none of.
u32 bare_sequence(int index);
u32 bare_sequence_named(std::string_view name);

// The final boss's taunt stamps (player 1, then player 2).
extern const GameArray<i16, 2> l_vetra_taunt;

// Where fighter 8's air homing waits each tick; his low punch there starts the air slam.
VZ_DECLARE_WAKE(air_grab_sleep);

// The bosses' own attacks their presses start.
VZ_DECLARE(drelmo_joy_zap);
VZ_DECLARE(drelmo_tele);
VZ_DECLARE(drelmo_sweep);
VZ_DECLARE(drelmo_joy_kick);
VZ_DECLARE(drelmo_punch);
VZ_DECLARE(drelmo_joy_grab_punch);
VZ_DECLARE(vo_hammer);
VZ_DECLARE(vo_air_charge);
VZ_DECLARE(vo_charge);
VZ_DECLARE(vo_zap);
VZ_DECLARE(vo_punch);
VZ_DECLARE(vo_kick);
VZ_DECLARE(vo_laugh);
VZ_DECLARE(vo_taunt);
VZ_DECLARE(do_zv_spin);

// rA0 = process id, rA1 = mask -> rA0 = the active processes (the current one included) whose
// id matches rA0 under the mask. Keeps rA1 to rA4.
void how_many_rockets();

// The custom handler of fighter `ch` for switch `code` (a press, or a release), or 0.
u32 custom_handler(u32 ch, u32 code, bool release);
u32 boss_handler(u32 ch, u32 code, bool release);

// ---- shared by the custom handlers, inside the switch process ----

// Player 1's and player 2's masks of the buttons of switch codes `codes`.
u32 buttons1(std::initializer_list<u32> codes);
u32 buttons2(std::initializer_list<u32> codes);
// Whether bare sequence `index` matched, with `codes` the buttons that may be held.
bool bare_matches(int index, std::initializer_list<u32> codes);
// Ticks since this player's stamp in `stamp` (1920 when never stamped).
u32 ticks_since(const GameArray<i16, 2>& stamp);
// Asked as the fighter: x and y distance, height above the ground, the opponent's action.
u32 fighter_x_dist();
u32 fighter_y_dist();
i32 fighter_height();
i16 opponent_action();
bool opponent_is_boss();
bool opponent_airborne();
// The opponent's hits in the current combo.
u32 opponent_hits();
// The fighter is under the flash effect.
bool fighter_grisked();
// No process of this fighter's side with id `p1` (player 1) / `p2` (player 2).
bool no_process_of_side(u32 p1, u32 p2);
// The player holds exactly the buttons of `codes`.
bool holds_exactly(std::initializer_list<u32> codes);
// rA7 = `action`, then the gate of `type`.
Flow start_move(const CodePoint& action, u32 type);

}  // namespace vz
