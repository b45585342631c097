// FAKE: stands in for the stationary rows of single fighters' special moves that do not exist
// yet (rows 1-15 and 24-40), under one routine: the move's set-up, a short pause, and the
// fighter back along the process stack. Replaced row by row by the special moves.
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_ROUTINE(stationary_row_unbuilt) {
  VZ_BEGIN(stationary_row_unbuilt);
  call(a_init_special);
  VZ_SLEEP(8);
  back_to_normal();
  VZ_RETS;
}

}  // namespace vz
