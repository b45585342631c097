// FAKE: stands in, under its real name, for what the animal finishing moves use of a part not
// built yet: the animal script of every fighter whose own is not written (the blast, the fighter
// in other colours, his victim running off bleeding, the pose). Replaced as the scripts land.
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

VZ_DECLARE(feralux_unbuilt);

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
