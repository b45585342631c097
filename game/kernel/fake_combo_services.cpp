// FAKE: stands in for the finishing-move prologue of the Ravagix replay and for the dive a combo
// link jumps to, until the finishing frame and the dives exist, under their real names and code
// addresses.
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(ravagix_start_pause);
VZ_DECLARE(do_zorrin_dive);

namespace {
constexpr u32 kStandInPause = 40, kStandInDive = 12;
}  // namespace

// The finishing move's kind stays marked; a pause before the replay.
VZ_ROUTINE(ravagix_start_pause) {
  VZ_BEGIN(ravagix_start_pause);
  f_death.set(kDeathRavagix);
  VZ_SLEEP(kStandInPause);
  VZ_RETS;
}

// The dive: the fighter holds a moment and goes back to the combo's starter.
VZ_ROUTINE(do_zorrin_dive) {
  VZ_BEGIN(do_zorrin_dive);
  call(a_stop_me);
  VZ_SLEEP(kStandInDive);
  VZ_RETS;
}

}  // namespace vz
