// FAKE: stands in for the front-end screens and the one-button finishing moves that the game
// flow runs, under their real names and code addresses, until those layers exist. Each screen
// takes a few ticks and makes the plainest choice. A one-button
// finishing move takes 30 ticks. Replaced wholesale by those layers.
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

VZ_ROUTINE(tournament_tree) {
  VZ_BEGIN(tournament_tree);
  VZ_SLEEP(1);
  VZ_RETS;
}

VZ_ROUTINE(gover_amode_entry) {
  VZ_BEGIN(gover_amode_entry);
  proc(rA13).procid = kAttractProcId;
  gstate.set(kStateAttract);
  VZ_JUMP(a_amode);
}

// ---- fighters (the stand-in fighters themselves are in fake_fighter.cpp) ----

// The finishing moves of a fighter's own process not built yet: each enters the common frame
// with its kind, the victim falls, and after 64 ticks the move completes and the winner poses.
#define VZ_FAKE_FINISHING_MOVE(name, kind) \
  VZ_ROUTINE(name) {                       \
    VZ_BEGIN(name);                        \
    rA1 = (kind);                          \
    call(a_init_death_blow);               \
    if (rC) VZ_JUMP(a_wait_forever);       \
    rA7 = a_collapse_on_ground;            \
    takeover_him();                        \
    VZ_SLEEP(64);                          \
    call(a_death_blow_complete);           \
    VZ_JUMP(a_victory_animation);          \
  }
VZ_FAKE_FINISHING_MOVE(do_amicade, kFinishAmicade)
VZ_FAKE_FINISHING_MOVE(do_tottlex, kFinishTottlex)
#undef VZ_FAKE_FINISHING_MOVE

}  // namespace vz
