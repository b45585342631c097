// FAKE: the arenas' scenery routines return without making anything until the scenery itself is
// built; the arenas draw their still planes meanwhile.
#include "game/kernel/scenery.h"

namespace vz {

#define VZ_NO_SCENERY_YET(name) \
  VZ_ROUTINE(name) {            \
    VZ_BEGIN(name);             \
    VZ_END;                     \
  }
VZ_NO_SCENERY_YET(calla_subway)
VZ_NO_SCENERY_YET(street_scenery)
VZ_NO_SCENERY_YET(desert_scenery)
VZ_NO_SCENERY_YET(roof_scenery)
VZ_NO_SCENERY_YET(tower_scenery)
VZ_NO_SCENERY_YET(bridge_scenery)
VZ_NO_SCENERY_YET(soul_scenery)
VZ_NO_SCENERY_YET(temple_scenery)
VZ_NO_SCENERY_YET(grave_scenery)
VZ_NO_SCENERY_YET(water_scenery)
VZ_NO_SCENERY_YET(hell_scenery)
VZ_NO_SCENERY_YET(arm_scenery)
VZ_NO_SCENERY_YET(arena_scenery)
VZ_NO_SCENERY_YET(bat_scenery)
VZ_NO_SCENERY_YET(wood_scenery)
VZ_NO_SCENERY_YET(spiral_scenery)
VZ_NO_SCENERY_YET(tmod_scenery)
VZ_NO_SCENERY_YET(plane_scenery)
VZ_NO_SCENERY_YET(pool_scenery)
VZ_NO_SCENERY_YET(bridge2_scenery)
#undef VZ_NO_SCENERY_YET

// An arena without scenery.
VZ_ROUTINE(no_scenery) {
  VZ_BEGIN(no_scenery);
  VZ_END;
}

}  // namespace vz
