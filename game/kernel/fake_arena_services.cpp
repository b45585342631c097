// FAKE: stands in for the stage finishers of the pool and the ceiling arenas, under their real
// names, until their arenas' falls are built: the victim lies still for a moment and the
// finishing move ends the way every one ends.
#include "game/fighters/arena_moves.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "source/machine/regs.h"

namespace vz {

VZ_ROUTINE(pool_stage_finisher) {
  VZ_BEGIN(pool_stage_finisher);
  stop_a8();
  VZ_SLEEP(30);
  call(a_death_blow_complete);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(ceiling_stage_finisher) {
  VZ_BEGIN(ceiling_stage_finisher);
  stop_a8();
  VZ_SLEEP(30);
  call(a_death_blow_complete);
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
