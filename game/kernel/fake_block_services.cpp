// FAKE: stands in for the computer opponent's post-block decision, under its real name, until
// it lands: the computer simply goes on with its loop.
#include "game/fighters/block_reactions.h"
#include "game/fighters/reactions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_ROUTINE(d_post_block) {
  VZ_BEGIN(d_post_block);
  VZ_JUMP(a_reaction_exit);
}

}  // namespace vz
