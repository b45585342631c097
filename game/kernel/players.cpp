/*
 * Gives code one indexed way to reach either player's cells through references.
 */
#include "game/kernel/players.h"

namespace vz {

const Player& player(u32 i) {
  static const Player players[2] = {
      {p1_state, p1_obj, p1_button, p1_proc, p1_bar, p1_turbo, p1_dont_raise, p1_bcq, p1_jcq,
       p1_boq, p1_joq},
      {p2_state, p2_obj, p2_button, p2_proc, p2_bar, p2_turbo, p2_dont_raise, p2_bcq, p2_jcq,
       p2_boq, p2_joq},
  };
  // Only the low bit counts, so 2 gives player 1 again.
  return players[i & 1];
}

}  // namespace vz
