// Playing a recording again: the program's own start-up, host services and game, headless (no
// window, the fake clock, no audio device), with the recorded pads and seed, and the game-state
// hash of every frame pass, as `vzquenary --hashes` writes them for the recorded run.
#pragma once

#include <vector>

#include "source/app/recording.h"

namespace vz::app {

// Resets the host, runs the program's start-up and game on `r` and answers one hash per frame
// pass, taken once the frame's pads (and, in the first, the seed) are in. The frame pass after
// the last recorded frame ends the replay. The settings file is read as the program reads it,
// and not written.
std::vector<u64> replay(const Recording& r);

}  // namespace vz::app
