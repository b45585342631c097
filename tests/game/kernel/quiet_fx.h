// The round's effects whose art is not built yet (the round-start word, the two finish
// captions, the mercy caption) replaced by a test routine that notes its effect number and
// ends, so a whole-game run can pass through rounds.
#pragma once

#include <vector>

#include "game/kernel/fx_table.h"
#include "source/machine/code.h"

namespace vz::test {

VZ_DECLARE(test_quiet_fx);
std::vector<u32>& effects_started();

inline void quiet_round_effects() {
  effects_started().clear();
  for (u32 row : {11u, 0x11u, 0x12u, 29u}) fx_table.set(row, a_test_quiet_fx);
}

}  // namespace vz::test
