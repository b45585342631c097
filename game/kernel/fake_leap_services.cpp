// FAKE: stands in, under its real name, for what the leaps, dives and carries use of a part
// being built beside them: the blocked ending of the teleports that the tackle shares (the
// blocked bounce away from the opponent, landing and returning to normal). Replaced by the
// teleports.
#include "game/kernel/fighter_services.h"
#include "game/kernel/proc.h"
#include "game/specials/move_lists.h"
#include "game/specials/propelled.h"
#include "source/machine/regs.h"

namespace vz {

namespace {
constexpr u32 kBlockedAway = 0x20000, kBlockedRise = static_cast<u32>(-0x60000), kBlockedGravity = 0x6000;
}  // namespace

VZ_DECLARE(grisk_tele_blocked);
VZ_ROUTINE(grisk_tele_blocked) {
  VZ_BEGIN(grisk_tele_blocked);
  rA0 = kBlockedAway;
  rA1 = kBlockedRise;
  rA2 = kBlockedGravity;
  VZ_JUMP(a_propell_bounce);
}

}  // namespace vz
