// FAKE: stands in for the projectile services of the special-attack code until they exist, under
// their real names. Replaced by the special-attack code.
#include "game/kernel/proc_data.h"
#include "game/data/vars.h"
#include "game/kernel/anim.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/explode.h"
#include "game/kernel/fx_art.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"

namespace vz {

VZ_ROUTINE(delete_proj_and_die) {
  VZ_BEGIN(delete_proj_and_die);
  if (rA8) {
    const u32 owner = static_cast<u32>(obj(rA8).ograv);
    if (owner != rA13 && is_active_process(owner)) {
      rA0 = owner;
      kill();
    }
    rA0 = rA8;
    delobj();
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(set_proj_vel) {
  VZ_BEGIN(set_proj_vel);
  if (rA8) obj(rA8).oxvel = static_cast<i32>(obj(rA8).oflags & kFlipX ? -rA0 : rA0);
  if (u32 p = current_process()) anim_fields(p).panirate = static_cast<i16>(rA1);
  VZ_END;
}

}  // namespace vz
