// The final boss Vetra Orrug: his decision loop and his moves (projectile, hammer, punch, kick,
// ground and air charges, grab and throw picks, laugh, taunt). Every move runs in his fighter
// process and ends in reaction_exit; the human boss starts them from his button handlers.
#pragma once

#include "game/fighters/bosses.h"
#include "host/machine/code.h"

namespace vz {

VZ_DECLARE(vo_grab_pick);
VZ_DECLARE(vo_throw_pick);
// The loop's far stand of 16..31 ticks.
VZ_DECLARE(vo_far_stand);

// The charges' slowing step (8 of them when he faces his opponent): the speed keeps 3/4, then
// 7/8 of that; rA0 kept.
i32 vo_slowed(i32 xvel);

}  // namespace vz
