// Scripted input: events that arrive at given times as if a user caused them. Both backends
// play a script (the headless one on its fake clock, SDL2 on the real one); the environment
// variable VZ_INPUT_SCRIPT gives one at start-up. Text form: items separated by ';' or new
// lines, each "<ms> <command> [arguments]", times counted from when the script was loaded:
//   key <vk> [down|up]   a key press (down, then up 100 ms later) or one edge; <vk> is a
//                        number (0x1B, 27) or a name (ESCAPE, RETURN, LEFT, F4, A, NUMPAD4 ...)
//   close                the close box of the main window
//   terminate            a termination signal (SIGTERM) to the program itself
//   syscommand <minimize|maximize|restore|close>
//   activate | deactivate
//   display <bits> [<width> <height>]   the desktop changes depth or size
//   mouse <x> <y> | mousedown [right] | mouseup [right]
//   menu <id> | click <id> | pick <id> <index>
//   dblclick <id> <index>  a double click on entry <index> of list box <id>
//   type <id> <text>       the text of edit box <id> becomes <text> (words joined by one blank)
//   answer <ok|cancel|yes|no|abort|retry|ignore>   the answer to a coming message box
//   await <id>             the items after it wait until control <id> is in the open dialog
//                          (looked for from this item's time on); their times then count from
//                          the moment it showed, as a user waits for a slow dialog
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

namespace vz::platform::win32 {

struct InputEvent {
  // clang-format off
  enum class Kind {
    key_down, key_up, close, syscommand, activate, deactivate, display, mouse_move,
    mouse_down, mouse_up, menu, click, pick, double_pick, type, answer,
    terminate  // a termination signal to the program itself, as `kill` sends it
  };
  // clang-format on
  Kind kind;
  int a = 0, b = 0, c = 0;
  std::string text = {};  // what `type` types
};

// Queues an event for absolute clock time `at_ms`.
void schedule_input(std::uint32_t at_ms, InputEvent event);
// Parses a script; times are relative to now. On a bad item nothing is queued and `error` says
// which item and why.
bool load_script(std::string_view text, std::string* error);
// No scheduled input is left.
bool input_exhausted();
void clear_input();

// A virtual-key code from a name or number, or -1.
int parse_virtual_key(std::string_view name);

}  // namespace vz::platform::win32
