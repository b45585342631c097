// Putting two fighters into the arena: their objects, control processes and palettes, linked to
// each other, and the waiting partners of the endurance and two-on-two modes.
#pragma once

#include "host/machine/code.h"
#include "host/machine/types.h"

namespace vz {

// The waiting partners' processes: outside the select screen they stand and leave; in it each is
// a control process of its own.
constexpr u16 kWings1Id = 0x24, kWings2Id = 0x25;
constexpr u16 kPartner1ControlId = 0x2B, kPartner2ControlId = 0x2C;
// Where the partners stand, from the world's left edge.
constexpr i32 kPartner1X = 0x30, kPartner2X = 0x15F;

VZ_DECLARE(setup_player_1);
VZ_DECLARE(setup_player_2);
VZ_DECLARE(make_player_1_obj);
VZ_DECLARE(make_player_2_obj);
VZ_DECLARE(make_player_obj);  // rA0 character -> rA8 a new fighter object; rA0, rA1, rA7 kept

}  // namespace vz
