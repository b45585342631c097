// Growing blasts, grenades, the puddle, the fire trail, the growing fireballs, skulls and fire
// columns: shared pieces the bomb and hat moves use as well.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// A process `id` at `routine` on the current registers, carrying the running process's opponent
// links as a projectile process does (rA0 = it; 0 when the pool is full).
u32 start_linked(u16 id, u32 routine);

// The column spawner's first column's distance and the step between columns.
constexpr i32 kColumnReach = 287, kColumnStep = 96;
// Process id of the column spawner, the columns and their ground shakes.
constexpr u16 kColumnId = 0x203;

VZ_DECLARE(shot_fly_off);

}  // namespace vz
