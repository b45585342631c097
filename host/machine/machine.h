// Bringing the emulated machine up, and back to its start state between tests and restarts.
#pragma once

#include "host/machine/types.h"

namespace vz {

// Allocates game memory, lays out the static image, runs its initialisers and clears the
// registers. Safe to call again: later calls act as machine_reset().
void machine_boot(u32 size = 0);
// Releases everything reserved above the image, re-initialises the image, clears the registers
// and forgets the faults already reported once.
void machine_reset();

}  // namespace vz
