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
VZ_STAND_IN_PROPELL(propell_row_0, 0x20B)
VZ_STAND_IN_PROPELL(propell_row_2, 0x214)
VZ_STAND_IN_PROPELL(propell_row_3, 0x205)
VZ_STAND_IN_PROPELL(propell_row_4, 0x202)
VZ_STAND_IN_PROPELL(propell_row_5, 0x203)
VZ_STAND_IN_PROPELL(propell_row_6, 0x206)
VZ_STAND_IN_PROPELL(propell_row_8, 0x208)
VZ_STAND_IN_PROPELL(propell_row_10, 0x20A)
VZ_STAND_IN_PROPELL(propell_row_11, 0x203)
VZ_STAND_IN_PROPELL(propell_row_16, 0x210)
VZ_STAND_IN_PROPELL(propell_row_18, 0x212)
VZ_STAND_IN_PROPELL(propell_row_19, 0x213)
VZ_STAND_IN_PROPELL(propell_row_21, 0x210)
VZ_STAND_IN_PROPELL(propell_row_22, 0x215)
VZ_STAND_IN_PROPELL(propell_row_23, 0x216)
VZ_STAND_IN_PROPELL(propell_row_24, 0x217)
VZ_STAND_IN_PROPELL(propell_row_25, 0x218)
VZ_STAND_IN_PROPELL(propell_row_26, 0x219)
VZ_STAND_IN_PROPELL(propell_row_27, 0x215)
VZ_STAND_IN_PROPELL(propell_row_28, 0x21A)
VZ_STAND_IN_PROPELL(do_zorrin_melt, 0x30D)
VZ_STAND_IN_PROPELL(propell_row_33, 0x21E)
VZ_STAND_IN_PROPELL(propell_row_34, 0x21C)
VZ_STAND_IN_PROPELL(do_hathead_tele, 0x206)
VZ_STAND_IN_PROPELL(propell_row_37, 0x214)
VZ_STAND_IN_PROPELL(propell_row_38, 0x21C)
VZ_STAND_IN_PROPELL(propell_row_40, 0x206)
VZ_STAND_IN_PROPELL(propell_row_41, 0x215)
VZ_STAND_IN_PROPELL(propell_row_43, 0x20B)
VZ_STAND_IN_PROPELL(propell_row_44, 0x21A)
#undef VZ_STAND_IN_PROPELL

}  // namespace vz
