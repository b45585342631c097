// What the effects use of the fighter and special-attack code: blood, the body-explosion splat
// palettes, ending a thing that owns a multi-part object, and a thrown thing's x velocity.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// rA0 = blood type 0..13, rA8 = the object it comes from: a blood process (id 0x201) unless
// blood is switched off. Plain call.
VZ_DECLARE(create_blood_proc);
// create_blood_proc of type `type` on rA8, registers kept.
inline void spray_blood(u32 type) {
  u32 s0 = rA0;
  rA0 = type;
  call(a_create_blood_proc);
  rA0 = s0;
}
// The palette of a fighter's body-explosion splats, by character id.
extern const GameArray<i16, kCharacters> ochar_bldxpld_palettes;
// Kills the owner process kept in the current object (its ograv cell), deletes the object from
// the main list and ends the current process. Jumped to; never returns.
VZ_DECLARE(delete_proj_and_die);
// rA0 = x velocity (16.16), negated when the object faces left; rA1 = animation rate. Plain call.
VZ_DECLARE(set_proj_vel);
// Start-up: the projectile processes' kinds keep a fighter's room (the strike check reads them).
void projectile_kinds();

}  // namespace vz
