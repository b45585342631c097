// Playing a recording again without a window: the game from its start-up with the recorded pads
// and seed, no drawing and no pacing, and the game-state hash of every frame pass.
#pragma once

#include <vector>

#include "source/app/recording.h"

namespace vz::app {

// Boots the machine afresh (the static image re-initialised, the heaps set up as the program has
// them), enters the game's start-up with `r` and answers one hash per frame pass, taken once the
// frame's pads (and, in the first, the seed) are in. The frame pass after the last recorded frame
// ends the replay. Fatal stops go through the installed fatal hook.
std::vector<u64> replay(const Recording& r);

}  // namespace vz::app
