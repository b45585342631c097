/*
 * Appends the rA0 a process starts with to a list that outlives it, then ends the process.
 */
#include "tests/game/kernel/quiet_fx.h"

#include "game/kernel/proc.h"
#include "host/machine/regs.h"

namespace vz::test {

std::vector<u32>& effects_started() {
  static std::vector<u32> started;
  return started;
}

VZ_ROUTINE(test_quiet_fx) {
  VZ_BEGIN(test_quiet_fx);
  effects_started().push_back(rA0);
  VZ_SUCIDE;
}

}  // namespace vz::test
