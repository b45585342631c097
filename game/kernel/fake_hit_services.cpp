// FAKE: stands in for what the hit reactions continue at in parts not built yet, under their
// real names: the stage finisher and the arena change (both the ordinary uppercut flight).
// Replaced as they land.
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/hit_reactions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

// The uppercut's flight, without its effect.
VZ_DECLARE(stand_in_uppercut_flight);
VZ_ROUTINE(stand_in_uppercut_flight) {
  VZ_BEGIN(stand_in_uppercut_flight);
  rA0 = 0x20000, rA1 = static_cast<u32>(-0xC0000), rA2 = 0x6000, rA3 = 5, rA9 = kAniKnockdown;
  VZ_JSRP(a_flight);
  VZ_JUMP(a_reaction_land);
}

VZ_ROUTINE(stage_finisher) {
  VZ_BEGIN(stage_finisher);
  VZ_JUMP(a_stand_in_uppercut_flight);
}

VZ_ROUTINE(arena_change) {
  VZ_BEGIN(arena_change);
  VZ_JUMP(a_stand_in_uppercut_flight);
}

}  // namespace vz
