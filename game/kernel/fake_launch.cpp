// FAKE: stands in for the launch stubs of move recognition that the buttons start, and for the
// move set-up every stationary row begins with, under the real names and code addresses. A stub
// puts its row in rA0 and goes to the dispatch. Replaced wholesale by move recognition.
#include "game/fighters/control.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/anim.h"
#include "source/machine/regs.h"

namespace vz {

#define VZ_STAND_IN_LAUNCH_STUB(name, row) \
  VZ_ROUTINE(name) {              \
    VZ_BEGIN(name);               \
    rA0 = row;                    \
    VZ_JUMP(a_do_stationary);     \
  }
VZ_STAND_IN_LAUNCH_STUB(do_hi_kick, 16)
VZ_STAND_IN_LAUNCH_STUB(do_lo_kick, 17)
VZ_STAND_IN_LAUNCH_STUB(do_sweep_kick, 18)
VZ_STAND_IN_LAUNCH_STUB(do_duck_punch, 19)
VZ_STAND_IN_LAUNCH_STUB(do_duck_kickh, 20)
VZ_STAND_IN_LAUNCH_STUB(do_duck_kickl, 21)
VZ_STAND_IN_LAUNCH_STUB(do_uppercut, 22)
VZ_STAND_IN_LAUNCH_STUB(do_roundhouse, 23)
#undef VZ_STAND_IN_LAUNCH_STUB


}  // namespace vz
