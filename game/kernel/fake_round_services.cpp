// FAKE: stands in for the front-end screens that the game flow runs, under their real names and
// code addresses, until those layers exist. Each screen takes a few ticks and makes the plainest
// choice. Replaced wholesale by those layers.
#include <string>

#include "game/data/vars.h"
#include "game/finishing/finishing.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round.h"
#include "game/kernel/round_services.h"
#include "game/kernel/objutil.h"
#include "game/kernel/switches.h"
#include "source/machine/host.h"
#include "source/machine/regs.h"

namespace vz {

// ---- front-end screens ----

VZ_ROUTINE(end_of_tournament) {
  VZ_BEGIN(end_of_tournament);
  VZ_JUMP(a_game_over);
}

VZ_ROUTINE(vetra_orrug_death_fx) {
  VZ_BEGIN(vetra_orrug_death_fx);
  VZ_SLEEP(2);
  p1_state.set(0);
  p2_state.set(0);
  VZ_JUMP(a_gover_amode_entry);
}

}  // namespace vz
