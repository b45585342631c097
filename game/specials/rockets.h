// The robot's chest plate, his straight rockets and the homing missile.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// Process ids of the robot's rockets by the firing side (player 1 in the high half, as p1p2_pick
// takes them): the launch gates look for these, and the rockets take them.
constexpr u32 kRocketIds = 0x08040704, kHomingIds = 0x08050705;
constexpr u32 rocket_id(bool player1) { return player1 ? kRocketIds >> 16 : kRocketIds & 0xFFFF; }
constexpr u32 homing_id(bool player1) { return player1 ? kHomingIds >> 16 : kHomingIds & 0xFFFF; }

// The chest plate: opened forward or closed backwards at 4 ticks a frame (entered with jsrp).
VZ_DECLARE(robo_open_chest);
VZ_DECLARE(robo_close_chest);

// The missile's picture index by its speed: 0..3 from steep to level, plus 4 when falling.
u32 homing_direction(i32 xvel, i32 yvel);

}  // namespace vz
