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
VZ_STAND_IN_ZAP(zap_row_13, 0x0B)
#undef VZ_STAND_IN_ZAP

}  // namespace vz
