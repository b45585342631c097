// Grab and punch: the attacker grabs the opponent, holds him up in front of him, punches him
// while the low punch is tapped and knocks him away. One family of three standing-attack rows
// (fighter 2's, fighter 34's and the final boss's) with a table of what each does differently.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kRowGrabPunch = 6, kRowGrabPunch2 = 36, kRowVetraGrabPunch = 39;
constexpr u32 kGrabPunches = 5;
constexpr i16 kGrabPunchDamage = 7;
// A held victim this close to an edge is carried away from it first, at this speed for so long.
constexpr u32 kEdgeRoom = 64, kEdgeSlideTicks = 8;
constexpr i32 kEdgeSlideSpeed = 0x60000;
// The player has stopped tapping when the low punch was last pressed longer ago than this.
constexpr u32 kTapTicks = 7;
constexpr u16 kGrabShakeId = 0x100;

// Packed (y high, x low) offsets of a held victim by his character id.
extern const GameArray<u32, kCharacters> grab_offsets;
extern const GameArray<u32, kCharacters> vetra_grab_offsets;

// The rows (entered from do_stationary).
VZ_DECLARE(do_grab_n_punch);
VZ_DECLARE(do_grab_n_punch_2);
VZ_DECLARE(do_vetra_grab_n_punch);
// The held victim's process.
VZ_DECLARE(noogy_suspended);
// jsrp; rA10 a line-up routine (plain call): lines him up, carried off an edge first.
VZ_DECLARE(edge_of_world_lineup);
// Line-up routines: the victim matched to the attacker and moved by his offset.
VZ_DECLARE(grab_lineup);
VZ_DECLARE(vonoog_lineup_1);
VZ_DECLARE(grab_lineup_2);
// The shake of each punch (process id 0x100; rA8 the victim).
VZ_DECLARE(grab_shake_proc);

}  // namespace vz
