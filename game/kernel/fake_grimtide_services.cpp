// FAKE: stands in for services of other moves the finishing scripts of fighters 0 to 8 use,
// under their real names, until those land: Ferrox's chest opening and closing and Belvane's
// implosion return at once.
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(robo_open_chest);
VZ_DECLARE(robo_close_chest);

VZ_ROUTINE(robo_open_chest) {
  VZ_BEGIN(robo_open_chest);
  VZ_RETS;
}

VZ_ROUTINE(robo_close_chest) {
  VZ_BEGIN(robo_close_chest);
  VZ_RETS;
}

}  // namespace vz
