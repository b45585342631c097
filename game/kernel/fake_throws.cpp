// FAKE: stands in for the ground throw until the throws exist, under its real name and code
// address: he takes a fixed amount off his bar and is knocked down; the thrower waits, then goes on.
#include "game/data/vars.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(first_share_reaction);

namespace {
constexpr i16 kStandInDamage = 8;
constexpr u32 kSlamTicks = 20;
}  // namespace

VZ_ROUTINE(do_body_slam) {
  VZ_BEGIN(do_body_slam);
  call(a_stop_me);
  rA0 = kStandInDamage;
  damage_to_him_no_aggr();
  rA7 = a_first_share_reaction;
  call(a_react_xfer_him);
  VZ_SLEEP(kSlamTicks);
  VZ_RETS;
}

}  // namespace vz
