// The game's fatal stop. Game code reports with `vzfatal_error` (format address in rB1, value in
// rB0); machine faults report with `machine_fault`. Both end in the terminate hook: the product
// shows the message and exits with status 255, tests install a hook that throws `FatalStop`.
#pragma once

#include <stdexcept>
#include <string>

#include "source/machine/types.h"

namespace vz {

// Thrown by the test hook so a test can see what stopped the game.
struct FatalStop : std::runtime_error {
  explicit FatalStop(const std::string& m) : std::runtime_error(m) {}
};

using FatalHook = void (*)(const std::string& message);

// Installs the hook and returns the previous one. The hook must not return; if it does, the
// program exits with status 255 anyway.
FatalHook set_fatal_hook(FatalHook hook);

// A hook that throws FatalStop, for tests.
void throwing_fatal_hook(const std::string& message);

// Ends the program through the hook with an already formatted message.
[[noreturn]] void fatal_stop(const std::string& message);

// A data file that is missing or cannot be read: the host shows its own box for these. Without a
// file-error hook they go through the fatal hook like any other stop.
FatalHook set_file_error_hook(FatalHook hook);
[[noreturn]] void file_error_stop(const std::string& message);

// The game's fatal report: formats the NUL-terminated string at game address rB1 with rB0 (one
// integer conversion: %d %i %u %x %X, and %%), keeps at most 80 characters, and stops.
[[noreturn]] void vzfatal_error();

// Formats like vzfatal_error; exposed for tests and for the host's own reports.
std::string format_game_message(const std::string& format, u32 value);

// Lock-up codes the machine itself raises ("SYSTEM LOCK UP - %d"). The game's own codes are
// 5 and 11; these stay clear of them.
enum LockupCode : u32 {
  kLockKillNotActive = 5,
  kLockProcessReturned = 11,
  kLockStackOverflow = 12,
  kLockStackUnderflow = 13,
  kLockBadAddress = 14,
  kLockBadCodeAddress = 15,
  kLockSleepInPlainCall = 16,
  kLockCodeZero = 17,     // a jump, return, transfer or wake at code address 0
  kLockJumpNowhere = 18,  // a non-local jump with no process to land in
};

// "SYSTEM LOCK UP - %d" with `code`, through vzfatal_error (rB0/rB1 are set as the game does).
[[noreturn]] void report_lockup_code(u32 code);

// Game address of the "SYSTEM LOCK UP - %d" format string.
u32 lockup_format_address();

}  // namespace vz
