// Grisk Helvane's alter ego (row 49) and ghost (row 48), the ghost formed again on a flashed
// victim, and Dido's projectile whose victim the thrower steers (row 50).
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// By the victim's character id: how far down the ghost sits on him.
extern const GameArray<i16, 37> ghost_y_offsets;

VZ_DECLARE(do_grisk_ghost);
VZ_DECLARE(do_grisk_ego);
VZ_DECLARE(grisk_ghost_reform);
VZ_DECLARE(do_dido_zap);

// rA8 the ghost, the process's opponent its victim: the ghost on him; rC = 1 while he is held.
void center_on_poor_shmuck();

// The steering of Dido's victim: one tick's move for the held stick bits (1 up, 2 down, 4 left,
// 8 right), the thrower at x `thrower_x`.
void steer_victim_step(u32 victim, u32 stick, i32 thrower_x);

}  // namespace vz
