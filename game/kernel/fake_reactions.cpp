// FAKE: stands in for the hit and block reactions of the fighter code's other half, under their
// real names. Every such hit draws blood and knocks the
// victim down (he flies, lands on his back and gets up); a block rocks the block pose and goes
// back to blocking. Replaced by the reactions as they land.
#include "game/data/vars.h"
#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/reactions.h"
#include "game/kernel/anim.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

// The knock-down every stand-in reaction runs: the start with no variant and no boss slot, then
// the medium knock-back flight onto the back.
VZ_ROUTINE(first_share_reaction) {
  VZ_BEGIN(first_share_reaction);
  rA5 = rA6 = rA7 = 0;
  call(a_begin_reaction);
  spray_blood(1);
  VZ_JUMP(a_air_med_fall);
}

VZ_ROUTINE(unused_reaction) {
  VZ_BEGIN(unused_reaction);
  VZ_JUMP(a_wait_forever);
}

// A block: the start, the block pose rocked a few ticks, then blocking again.
VZ_ROUTINE(first_share_block) {
  VZ_BEGIN(first_share_block);
  rA5 = rA6 = rA7 = 0;
  call(a_reaction_dispatch_tail);
  rA0 = 0x20000;
  away_x_vel();
  VZ_SLEEP(8);
  call(a_stop_me);
  zero_my_p_hit();
  fighter(rA13).preactn = 0;
  back_to_normal();
  if (!(fighter(rA13).pflags & kFlagHuman)) VZ_JUMP(a_drone_entry);
  am_i_short();
  VZ_JUMP(rC ? a_joy_duck_block_loop : a_joy_block_loop);
}

}  // namespace vz
