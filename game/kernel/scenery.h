// The arenas' scenery routines: each arena module record names one, and building the record calls
// it once (a plain call through its code address) after the camera and limits are set. A routine
// makes the arena's moving scenery objects and starts the small processes that animate them; an
// arena without scenery names `no_scenery`, which returns at once.
#pragma once

#include "source/machine/code.h"

namespace vz {

VZ_DECLARE(no_scenery);
VZ_DECLARE(calla_subway);     // 0, 37
VZ_DECLARE(street_scenery);   // 1, 38
VZ_DECLARE(desert_scenery);   // 2, 14
VZ_DECLARE(roof_scenery);     // 3, 42
VZ_DECLARE(tower_scenery);    // 4, 40
VZ_DECLARE(bridge_scenery);   // 5
VZ_DECLARE(soul_scenery);     // 6, 39
VZ_DECLARE(temple_scenery);   // 8
VZ_DECLARE(grave_scenery);    // 9
VZ_DECLARE(water_scenery);    // 11
VZ_DECLARE(hell_scenery);     // 12, 35
VZ_DECLARE(arm_scenery);      // 17
VZ_DECLARE(arena_scenery);    // 18
VZ_DECLARE(bat_scenery);      // 19
VZ_DECLARE(wood_scenery);     // 20
VZ_DECLARE(spiral_scenery);   // 21
VZ_DECLARE(tmod_scenery);     // 22
VZ_DECLARE(plane_scenery);    // 23
VZ_DECLARE(pool_scenery);     // 24
VZ_DECLARE(bridge2_scenery);  // 25

}  // namespace vz
