// FAKE: stands in for the body-propelled rows until they are built, under their real names (or
// their row numbers). A body-propelled row shows the stand-in move with the row's action word and
// returns along the process stack. Replaced by the body-propelled families.
#include "game/data/vars.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/specials/projectiles.h"
#include "game/specials/throw_common.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(stand_in_move);

// ---- body-propelled rows ----

#define VZ_STAND_IN_PROPELL(name, action) \
  VZ_ROUTINE(name) {                      \
    VZ_BEGIN(name);                       \
    rA1 = (action);                       \
    VZ_JUMP(a_stand_in_move);             \
  }
VZ_STAND_IN_PROPELL(propell_row_4, 0x202)
VZ_STAND_IN_PROPELL(propell_row_5, 0x203)
VZ_STAND_IN_PROPELL(propell_row_11, 0x203)
#undef VZ_STAND_IN_PROPELL

}  // namespace vz
