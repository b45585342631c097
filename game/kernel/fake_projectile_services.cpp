// FAKE: stands in for the projectile moves not built yet, one routine per zap row under the row's
// name (its routine's, or its number's where it has none). Each takes the row's action word,
// shows the first frames of the throw (animation 0x24), recovers 0x18 ticks and returns along the
// process stack without a projectile. Replaced row by row by the projectile moves.
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/proc.h"
#include "game/specials/projectiles.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(zap_row_unbuilt);

// rA1 = the row's action word.
VZ_ROUTINE(zap_row_unbuilt) {
  VZ_BEGIN(zap_row_unbuilt);
  call(a_init_special_act);
  rA9 = 0x24;
  get_char_ani();
  rA0 = 3u << 16 | 4;  // a looping throw animation stops after four frames
  VZ_JSRP(a_animate_a0_frames);
  rA1 = 0x18;
  VZ_JUMP(a_zap_recover_a1);
}

#define VZ_STAND_IN_ZAP(name, action) \
  VZ_ROUTINE(name) {                  \
    VZ_BEGIN(name);                   \
    rA1 = (action);                   \
    VZ_JUMP(a_zap_row_unbuilt);       \
  }
VZ_STAND_IN_ZAP(zap_row_8, 0x07)
VZ_STAND_IN_ZAP(zap_row_9, 0x09)
VZ_STAND_IN_ZAP(zap_row_10, 0x08)
VZ_STAND_IN_ZAP(zap_row_11, 0x0A)
VZ_STAND_IN_ZAP(zap_row_12, 0x1A)
VZ_STAND_IN_ZAP(zap_row_14, 0x0C)
VZ_STAND_IN_ZAP(zap_row_15, 0x0D)
VZ_STAND_IN_ZAP(zap_row_16, 0x0D)
VZ_STAND_IN_ZAP(zap_row_18, 0x0F)
VZ_STAND_IN_ZAP(zap_row_19, 0x10)
VZ_STAND_IN_ZAP(zap_row_20, 0x11)
VZ_STAND_IN_ZAP(zap_row_21, 0x12)
VZ_STAND_IN_ZAP(zap_row_22, 0x13)
VZ_STAND_IN_ZAP(zap_row_23, 0x14)
VZ_STAND_IN_ZAP(zap_row_24, 0x17)
VZ_STAND_IN_ZAP(zap_row_25, 0x18)
VZ_STAND_IN_ZAP(zap_row_26, 0x19)
VZ_STAND_IN_ZAP(zap_row_30, 0x1D)
VZ_STAND_IN_ZAP(zap_row_36, 0x1D)
VZ_STAND_IN_ZAP(zap_row_42, 0x1A)
VZ_STAND_IN_ZAP(zap_row_43, 0x26)
VZ_STAND_IN_ZAP(zap_row_45, 0x28)
VZ_STAND_IN_ZAP(zap_row_48, 0x2E)
VZ_STAND_IN_ZAP(zap_row_49, 0x29)
VZ_STAND_IN_ZAP(zap_row_50, 0x638)
VZ_STAND_IN_ZAP(do_bk_zaplo, 0x2B)
VZ_STAND_IN_ZAP(zap_row_52, 0x2C)
VZ_STAND_IN_ZAP(zap_row_53, 0x2F)
VZ_STAND_IN_ZAP(zap_row_54, 0x03)
VZ_STAND_IN_ZAP(do_oldzorr_zap, 0x30)
VZ_STAND_IN_ZAP(zap_row_57, 0x09)
VZ_STAND_IN_ZAP(zap_row_58, 0x28)
VZ_STAND_IN_ZAP(zap_row_59, 0x25)
VZ_STAND_IN_ZAP(zap_row_61, 0x18)
VZ_STAND_IN_ZAP(zap_row_62, 0x18)
#undef VZ_STAND_IN_ZAP

}  // namespace vz
