// Playing a recording again: the program's own start-up, host services and game, headless (no
// window, the fake clock, no audio device), with the recorded pads and seed, and the game-state
// hash of every frame pass, as `vzquenary --hashes` writes them for the recorded run.
#pragma once

#include <cstdio>
#include <vector>

#include "app/recording.h"

namespace vz::app {

// Resets the host, runs the program's start-up and game on `r` and answers one hash per frame
// pass, taken once the frame's pads (and, in the first, the seed) are in. The frame pass after
// the last recorded frame ends the replay. The settings file is read as the program reads it,
// and not written.
std::vector<u64> replay(const Recording& r);

// The same with the program's command line, an input script played from the start (see
// platform/win32/script.h) and a call after each frame pass has presented its frame (tests).
struct ReplayOptions {
  const char* command_line = "";
  const char* input_script = "";
  void (*after_frame)(u32 frame, void* context) = nullptr;
  void* context = nullptr;
  // Each frame's line, as `vzquenary --hashes` writes it, the moment the hash is taken (a run
  // that stops early has written every frame it computed). A failed write ends the program.
  std::FILE* hash_lines = nullptr;
  // Whether to hash each frame's game state for the answer, empty without (a caller reading the game as it runs
  // may do without: the hash reads the whole game memory every frame pass).
  bool hash_frames = true;
  // Whether the replay goes on past the recording's last frame: for a caller that feeds the
  // pads itself (input::set_scripted_pads) and ends the run from after_frame (ReplayEnd).
  bool open_ended = false;
};
std::vector<u64> replay(const Recording& r, const ReplayOptions& options);

}  // namespace vz::app
