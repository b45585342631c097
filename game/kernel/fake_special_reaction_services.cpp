// FAKE: stands in, under its real name, for what the special-attack reactions use of a part not
// built yet: the flashed attacker's shadow clone. Replaced as that part lands.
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

// The clone ends at once.
VZ_ROUTINE(grisk_ghost_reform) {
  VZ_BEGIN(grisk_ghost_reform);
  VZ_SUCIDE;
}

}  // namespace vz
