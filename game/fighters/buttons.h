// Which button table a fighter's presses go through (p1_button / p2_button): a press re-points
// the control process at the routine its slot names, so installing a table is how a fighter's
// loop says what a press may start. Plain calls on rA8 (the fighter's object).
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/image.h"

namespace vz {

// The tables after bt_null (game/kernel/fighter_services.h), in memory order: 10 routine addresses
// by switch code, 0 = nothing.
extern const GameArray<u32, kSwitchCodes> bt_flip;
extern const GameArray<u32, kSwitchCodes> bt_duck;
extern const GameArray<u32, kSwitchCodes> bt_stance;
extern const GameArray<u32, kSwitchCodes> bt_jump;

void stuff_buttons();  // rA0 table: the player's table when rA8 is p1_obj, else p2's; keeps rA0
void disable_all_buttons();  // the empty table: no press starts anything
void enable_all_buttons();   // the stance table

}  // namespace vz
