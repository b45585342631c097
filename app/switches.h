// The program's developer switches, taken out of the command line before the rest of it goes to
// WinMain (each is described where main.cpp lists them).
#pragma once

#include <string>

namespace vz::app {

// What the program runs where the game would run.
enum class RunMode {
  game,
  test_card,     // --test-card
  arena_view,    // --arena=N
  arena_hashes,  // --arena-hashes[=DIR]
  data_check,    // --check-data[=N]
};

// The run and what it needs.
struct RunChoice {
  RunMode mode = RunMode::game;
  int check_hold = 1;          // data_check: frames each screen is held
  int arena = 0;               // arena_view: the arena shown
  std::string arena_pictures;  // arena_hashes: the folder each frame is written to ("": none)
};

struct ProgramOptions {
  RunChoice run;
  bool trace_flow = false;
  bool trace_fighters = false;
  std::string record_path, pads_path, hashes_path;  // "": not asked for
  std::string command_line;  // every other argument, blank-separated, for WinMain
  std::string error;         // a switch with a bad value: what to say before exiting with 2
};

inline constexpr int kBadSwitchExit = 2;

// Reads argv[1..argc-1]. A switch given twice keeps its last value. Of the runs asked for, the
// test card comes first, then the arena view or hashes (the later switch of the two), then the
// data check. A switch named with an empty value (--pads=) is not one of these and goes to WinMain.
ProgramOptions parse_program_switches(int argc, const char* const* argv);

}  // namespace vz::app
