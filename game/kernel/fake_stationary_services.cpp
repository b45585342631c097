// FAKE: stands in for the throws' and grabs' services the standing special moves use, under the
// real names: the thrown pause (the victim waits, thrown, until his grabber moves him on), the
// sub-boss's line-up (he is put on the grabber's point). Replaced by the propelled moves and the
// throws.
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/stationary_services.h"
#include "source/machine/regs.h"

namespace vz {

VZ_ROUTINE(flipped_pause) {
  VZ_BEGIN(flipped_pause);
  fighter(rA13).paction = 0x504;
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(xfer_him_to_flipped_pause) {
  VZ_BEGIN(xfer_him_to_flipped_pause);
  {
    const u32 s7 = rA7;
    rA7 = a_flipped_pause;
    takeover_him();
    rA7 = s7;
  }
  VZ_END;
}

VZ_ROUTINE(vorth_edge_of_world_lineup) {
  VZ_BEGIN(vorth_edge_of_world_lineup);
  match_him_with_me_f();
  VZ_END;
}

}  // namespace vz
