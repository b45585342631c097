// One more routine, linked into the second code table only.
#include "game/kernel/proc.h"

namespace vz {

VZ_DEFINE_WAKE(a_extra_idle);

VZ_ROUTINE(extra_routine) {
  VZ_BEGIN(extra_routine);
  VZ_SLEEP(1);
  VZ_WAKE(a_extra_idle);
  VZ_SLEEP_TO(2, a_extra_idle);
}

}  // namespace vz
