// FAKE: stands in, under their real names, for what the animal finishing moves use of parts not
// built yet: the fall of a piece under its own gravity, and the animal script of every fighter
// whose own is not written (the blast, the fighter in other colours, his victim running off
// bleeding, the pose).
// Replaced as those parts land.
#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/finishing/feralux.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(gravity_ani_ysize);
VZ_DECLARE(feralux_unbuilt);

// jsrp: rA8 object, rA1 first y velocity, rA10 gravity a tick. Rises, then falls until the
// bottom of its picture reaches the ground line; stopped.
VZ_ROUTINE(gravity_ani_ysize) {
  VZ_BEGIN(gravity_ani_ysize);
  obj(rA8).oyvel = static_cast<i32>(rA1);
  for (;;) {
    VZ_SLEEP(1);
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, static_cast<i32>(rA10));
    if (obj(rA8).oyvel < 0) continue;
    lowest_mpart();
    if (static_cast<i32>(rA1) >= ground_y.get()) break;
  }
  stop_a8();
  VZ_RETS;
}

// The stand-in animal is the fighter in his frozen colours; the loser runs off bleeding.
VZ_ROUTINE(feralux_unbuilt) {
  VZ_BEGIN(feralux_unbuilt);
  VZ_JSRP(a_turn_into_animal);
  clear_inviso();
  call(a_player_froze_pal);
  rA7 = a_r_run_bleeding;
  takeover_him();
  VZ_SLEEP(64);
  VZ_JUMP(a_feralux_finish);
}

}  // namespace vz
