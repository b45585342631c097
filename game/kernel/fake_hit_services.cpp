// FAKE: stands in for what the hit reactions continue at in parts not built yet, under their
// real names: the blocked escape, the computer opponent's watches and its duck-hit answer, the
// stage finisher and the arena change (both the ordinary uppercut flight). Replaced as they land.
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

VZ_ROUTINE(drone_post_duck_hit) {
  VZ_BEGIN(drone_post_duck_hit);
  VZ_JUMP(a_reaction_exit);
}

// Watching for attacks is only the frames and the ticks.
VZ_ROUTINE(d_beware_mframew) {
  VZ_BEGIN(d_beware_mframew);
  VZ_JUMP(a_mframew);
}

VZ_ROUTINE(d_beware) {
  VZ_BEGIN(d_beware);
  VZ_SLEEP(1);
  VZ_RETS;
}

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
