// What a network game that comes up in a later pass starts from: the state the first pass was
// given on a fresh start (game memory with the image and both heaps, the heaps' tops, the sound
// banks and voices, the pad history). A network game that began from what an earlier pass left
// behind would hold attract-mode counters, loaded art and played matches that the other machine,
// or a replay of its recording, never saw. A local pass goes on from where the game stood.
#pragma once

namespace vz::shell {

// Takes the copy; called once, as the first pass is about to start.
void keep_fresh_pass();
// Puts the copy back; false when none was taken (nothing changes then).
bool restore_fresh_pass();
// Forgets the copy (a new program start in the same process, tests).
void forget_fresh_pass();

}  // namespace vz::shell
