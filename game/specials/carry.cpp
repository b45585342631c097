// Carrying the victim of a move: the steps every carrying move shares.
#include "game/specials/carry.h"

#include "game/fighters/falls.h"
#include "game/fighters/reactions.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/specials/throw_common.h"
#include "host/machine/regs.h"

namespace vz {

void carry_mark_hit() {
  as_him([] { clear_inviso(); });
  inc_his_p_hit();
}

void carry_take(u32 continuation) {
  if (!is_active_process(his_process())) return;
  KeepRegs keep{rA7};
  takeover_him(continuation);
}

void carry_park(u32 action) {
  KeepRegs keep{rA0};
  xfer_him_to_flipped_pause(action);
  // Caught in a ball rolling under his stance, he is held from his ground, not drawn in it.
  lift_him_to_ground();
}

void carry_place(i32 dx, i32 dy) {
  KeepRegs keep{rA0, rA1};
  match_him_with_me_f();
  adjust_him_xy(dx, dy);
}

void carry_place_for(const GameArray<CarryOffset, kCharacters>& table) {
  KeepRegs keep{rA0};
  match_him_with_me_f();
  rA0 = table.addr();
  adjust_him_tbl();
  // A victim standing higher than the mover would hang in the floor at the mover's level.
  lift_him_to_ground();
}

void carry_glue(i32 dx, i32 dy) {
  sans_repell_3();
  carry_place(dx, dy);
}

void carry_lend() {
  sans_repell_3();
  carry_him();
}

void carry_release(u32 reaction) { carry_take(reaction); }

VZ_ROUTINE(bike_kicked) {
  VZ_BEGIN(bike_kicked);
  inc_p_hit();
  fighter(rA13).plasthit = kActBikeKick;
  VZ_JUMP(a_suspend_wait_action);
}

}  // namespace vz
