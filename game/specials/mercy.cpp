// Mercy: in the deciding round the winner holds run, presses down twice and lets run go while
// the loser stands dizzy; the round then takes the game flow's mercy path, and Feralux finishes
// become possible for the rest of the match.
#include "game/fighters/control.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
constexpr u16 kRoundMasterId = 5;
constexpr u32 kMercyDistance = 160;
constexpr u32 kMercyHoldTicks = 48;
}  // namespace

void q_loser_waiting() {
  existp(kRoundMasterId, 0xFFFF);
  rC = (!rZ && proc(rA0).pwake == grimtide_wait_wake.address()) ? 1 : 0;
}

VZ_ROUTINE(q_mercy_req) {
  VZ_BEGIN(q_mercy_req);
  rC = 0;
  q_loser_waiting();
  if (!rC) VZ_END;
  rC = 0;
  if (f_mercy.get() != 0 || f_nomercy.get() == 1) VZ_END;
  get_x_dist();
  if (rA3 < kMercyDistance) VZ_END;
  if (p1_matchw.get() == 0 || p2_matchw.get() == 0) VZ_END;
  get_tsl(l_run.addr());
  if (rA1 < kMercyHoldTicks) VZ_END;
  call(a_q_finish_state);
  VZ_END;
}

VZ_ROUTINE(do_mercy) {
  VZ_BEGIN(do_mercy);
  q_loser_waiting();
  if (!rC) VZ_JUMP(a_victory_animation);
  rA7 = a_master_proc_mercy;
  fastxfer();
  winner_status.set(3);
  f_mercy.set(1);
  VZ_JUMP(a_mercy_start);
}

}  // namespace vz
