// What the effects and the frame loop use of the projectile code (specials/projectiles.cpp):
// ending a thing that owns a multi-part object, a thrown thing's x velocity, and the start-up
// declaration of the projectile processes' kinds. The callers sit below specials/, so the
// declarations meet here.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// Kills the owner process kept in the current object (its ograv cell), deletes the object from
// the main list and ends the current process. Jumped to; never returns.
VZ_DECLARE(delete_proj_and_die);
// rA0 = x velocity (16.16), negated when the object faces left; rA1 = animation rate. Plain call.
VZ_DECLARE(set_proj_vel);
inline void set_proj_vel(u32 speed, u32 rate) {
  rA0 = speed;
  rA1 = rate;
  call(a_set_proj_vel);
}
// Start-up: the projectile processes' kinds keep a fighter's room (the strike check reads them).
void projectile_kinds();

}  // namespace vz
