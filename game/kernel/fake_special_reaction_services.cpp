// FAKE: stands in, under their real names, for what the special-attack reactions use of parts
// not built yet: the flashed attacker's shadow clone and the dive that drags its victim (the diver stops and holds
// the drag's wake point a moment). Replaced as those parts land.
#include "game/data/vars.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(do_zorrin_dive);

// The clone ends at once.
VZ_ROUTINE(grisk_ghost_reform) {
  VZ_BEGIN(grisk_ghost_reform);
  VZ_SUCIDE;
}

// The dive that a combo link jumps to: the diver stops and holds the drag a moment, then goes
// back to the combo's starter.
VZ_ROUTINE(do_zorrin_dive) {
  VZ_BEGIN(do_zorrin_dive);
  call(a_stop_me);
  rA10 = 12;
  VZ_WAKE(zorrin_dragging);
  if (rA10--) VZ_SLEEP_TO(1, zorrin_dragging);
  VZ_RETS;
}

}  // namespace vz
