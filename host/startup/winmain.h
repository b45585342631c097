// The program's entry and shutdown: one running copy, the colour-depth check, the command line,
// the start of the graphics library, input, heaps, sound and CD music, the five intro pictures,
// and the outer loop that runs the game as often as the user asks for a new network game. The
// flags they set (true colour, the network game, exit allowed, the display choices, the ExtVBE
// driver) are fields of the shell state (shell_state.h).
#pragma once

#include <string>

#include "host/machine/types.h"
#include "host/startup/app_name.h"
#include "host/startup/shell_state.h"
#include "host/startup/subsystems.h"
#include "platform/win32/types.h"

namespace vz::shell {

// Returns the program's exit code: 0 when it stops before the game starts, else the code the
// quit message carried.
int WinMain(win32::HINSTANCE instance, win32::HINSTANCE previous, char* command_line, int show);

u32 DetectTrueColor();
int reset_tools();
int startup_DOV();
int startup_input();
void init_game();
void ShowBMPScreen(const char* name, u32 ticks, int sound_index);
// Plays entry `index` of the game's common sound table (`triple_sndtab` in game memory).
void PlayCommonSound(int index);
// A new memory context holding the picture; its size in *w, *h when given. A picture that cannot
// be loaded ends the program as a failure to start, its box over the game window.
DC loadBitmapIntoMemDC(DC dc, const char* name, int* w = nullptr, int* h = nullptr);
void InitDCs();
void Init_XVBE();
// A start-up failure: the text on standard output and in a box, then exit code 1.
[[noreturn]] void fatalError(const std::string& text);
void WinClose();
// Says in the program's box the saves whose last try failed (the settings, the winning streaks),
// on a desktop: standard error has each already, and a player started from a desktop never sees
// it.
void say_save_failures();

// The host's end of a game fatal error (the lock-up report): the text in a box "DOV Fatal Error!"
// over the game window, then the current context cleared, the graphics library shut down and exit
// with status 255.
[[noreturn]] void host_fatal(const std::string& message);
// A missing or unreadable data file: the game's own box, over the game window and naming the data
// directory, then the graphics library's shutdown and exit with status 255.
[[noreturn]] void host_file_error(const std::string& message);

// The five intro pictures and the common sounds played with them.
struct IntroPicture {
  const char* file;
  int sound;
};
inline constexpr IntroPicture kIntroPictures[5] = {{"intro\\qelt32", 124},
                                                   {"intro\\qzlogo", 116},
                                                   {"intro\\p", 117},
                                                   {"intro\\leg", 11},
                                                   {"intro\\ttl", 123}};
inline constexpr u32 kIntroTicks = 300;

inline constexpr const char* kDepthRefusal =
    "VZ Quenary requires at least 32K colors\nIt will not run correctly with the current display "
    "settings.\n";
inline constexpr const char* kDepthAdvice =
    "VZ Quenary works best in a 15 or 16 bit pixel depth.\nIf you continue, performance will not "
    "be optimal.\n";

// Every host flag of start-up, pacing and the command line back to its start value (tests).
void reset_host_state();

}  // namespace vz::shell
