// FAKE: stands in for what the computer opponent calls that does not exist yet, under the real
// names: the bosses' branch tables send a boss's fight (16) to a walk up and a pause, its
// finish (17) to the victory pose and its collapse (18) to lying still. Replaced by the bosses
// as they land.
#include "game/fighters/drone.h"
#include "game/fighters/reactions.h"
#include "game/data/vars.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(boss_fights_on);
VZ_DECLARE(boss_strikes);

// A boss's own fight: he walks up to the opponent and stands a while (no strike: not every boss
// has the common strikes' rows).
VZ_ROUTINE(boss_fights_on) {
  VZ_BEGIN(boss_fights_on);
  rA10 = 96;
  rA11 = 64;
  return jsrp(a_d_stalk_a11, a_boss_strikes);
}

VZ_ROUTINE(boss_strikes) {
  VZ_BEGIN(boss_strikes);
  rA10 = 48;
  return jsrp(a_d_stance_pause, a_reaction_exit);
}

static_assert(kBossBranches == 19);

// Slots 16..18 of a boss's branch table.
void fill_boss_drone_slots(u32 a) {
  wr32(a + 4 * 16, a_boss_fights_on);
  wr32(a + 4 * 17, a_victory_animation);
  wr32(a + 4 * 18, a_wait_forever);
}

namespace {
void fill_boss_branches(u32 a) {
  for (u32 i = 0; i < kBossBranches; ++i) wr32(a + 4 * i, a_wait_forever);
  fill_boss_drone_slots(a);
}
}  // namespace

const GameArray<u32, kBossBranches> wepuru_branches{"wepuru_branches", fill_boss_branches};
const GameArray<u32, kBossBranches> vorth_branches{"vorth_branches", fill_boss_branches};

}  // namespace vz
