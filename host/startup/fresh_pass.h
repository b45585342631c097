// What every pass of the game after the first starts from: the state the first pass was given
// on a fresh start (game memory with the image and both heaps, the heaps' tops, the sound banks
// and voices, the pad history). A pass that began from what an earlier pass left behind would
// hold attract-mode counters, loaded art and played matches that the other machine of a network
// game, or a replay, never saw.
#pragma once

namespace vz::shell {

// Takes the copy; called once, as the first pass is about to start.
void keep_fresh_pass();
// Puts the copy back; false when none was taken (nothing changes then).
bool restore_fresh_pass();
// Forgets the copy (a new program start in the same process, tests).
void forget_fresh_pass();

}  // namespace vz::shell
