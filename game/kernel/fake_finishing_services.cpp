// FAKE: stands in for the finishing scripts not written yet, under their real names, until
// those land. A fighter without a script finishes by
// the common frame: the prologue, the victim falls, 64 ticks, the completion and the pose.
#include "game/finishing/finishing.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "source/machine/regs.h"

namespace vz {

namespace {
constexpr u32 kUnbuiltScriptTicks = 64;
}  // namespace

VZ_ROUTINE(grimtide_unbuilt) {
  VZ_BEGIN(grimtide_unbuilt);
  VZ_JSRP(a_grimtide_start);
  rA7 = a_collapse_on_ground;
  takeover_him();
  VZ_SLEEP(kUnbuiltScriptTicks);
  call(a_death_blow_complete);
  VZ_JUMP(a_victory_animation);
}

}  // namespace vz
