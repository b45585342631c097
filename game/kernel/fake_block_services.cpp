// FAKE: stands in for the corner rule's hook and push-out of the hit reactions and for the
// computer opponent's post-block decision, under their real names, until they land. The hook
// runs the corner rule with threshold 0; the push-out slides the attacker away and hands him
// back; the computer simply goes on with its loop.
#include "game/fighters/block_reactions.h"
#include "game/fighters/reactions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_ROUTINE(corner_hook_0) {
  VZ_BEGIN(corner_hook_0);
  rA1 = 0;
  call(a_avoid_corner_trap);
  VZ_END;
}

VZ_DECLARE(push_attacker_away);
// The attacker slides away from the cornered victim at 7 px a tick and stops.
VZ_ROUTINE(push_attacker_away) {
  VZ_BEGIN(push_attacker_away);
  rA0 = 0x70000;
  away_x_vel();
  VZ_SLEEP(10);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(d_post_block) {
  VZ_BEGIN(d_post_block);
  VZ_JUMP(a_reaction_exit);
}

}  // namespace vz
