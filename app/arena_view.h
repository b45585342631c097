// The arena view (the program's --arena=N switch): builds arena N as a round would (its
// background file through the loader, its record and planes through the game's own routines)
// and sweeps the camera across it from edge to edge, drawn and presented by the frame pass,
// until the window closes. --arena-hashes[=DIR] instead draws the first frame of every arena and
// prints one line per arena with a hash of its pixels (the golden table of the arena frames).
#pragma once

#include <cstdint>
#include <string>

namespace vz::app {

void run_arena_view(int arena);
// Prints "arena N HASH" for arenas 0..43 (and, given a directory, writes each frame there as
// arenaN.ppm); answers 0, or 1 (with a message) when the program was asked to exit before every
// arena was hashed.
int run_arena_hashes(const std::string& pictures);
// FNV-1a of the frame surface's pixels.
std::uint64_t frame_hash();

}  // namespace vz::app
