// The round's effect that is not built yet (the mercy title) replaced by a test routine that
// notes its start and ends, so a whole-game run can pass through a mercy.
#pragma once

#include <vector>

#include "game/kernel/fx_table.h"
#include "host/machine/code.h"

namespace vz::test {

VZ_DECLARE(test_quiet_fx);
std::vector<u32>& effects_started();

inline void quiet_round_effects() {
  effects_started().clear();
  fx_table.set(29, a_test_quiet_fx);
}

}  // namespace vz::test
