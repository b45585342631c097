// The game's fatal stop. Game code reports with `vzfatal_error` (format address in rB1, value in
// rB0); machine faults report with `machine_fault`. Both end in the terminate hook: the product
// shows the message and exits with status 255, tests install a hook that throws `FatalStop`.
#pragma once

#include <stdexcept>
#include <string>

#include "host/machine/types.h"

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

// Every lock-up code, in one place. "SYSTEM LOCK UP - %d" (report_lockup_code, and the game's
// report_lockup with rB0):
enum LockupCode : u32 {
  kLockKillNotActive = 5,     // kill or sucide of a record not on the active list
  kLockProcessReturned = 11,  // a process returned to the frame loop instead of sleeping or ending
  kLockStackOverflow = 12,  // a process stack grew into its kind's process data (or off the record)
  kLockStackUnderflow = 13,    // a pop, or a read of a stack word, below an empty or short stack
  kLockBadAddress = 14,        // game memory read or written outside what is backed
  kLockBadCodeAddress = 15,    // a jump or wake to a value that is no listed code address
  kLockSleepInPlainCall = 16,  // a routine reached by a plain call slept
  kLockCodeZero = 17,          // a jump, return, transfer or wake at code address 0
  kLockJumpNowhere = 18,       // a non-local jump with no process to land in
  kLockRunawayScript = 19,     // an animation script ran on without showing a frame
  kLockDataTooBig = 20,        // a process data layout larger than its kind's room below the stack
  kLockRunInsideBody = 21,  // invoke or run_code inside a routine body (its sleeps would be lost)
  kLockBadTableEntry = 22,  // a strike or reaction number beyond its table, or an empty slot
  kLockDispatchRow = 23,    // a numbered dispatch given a row past the end of its table
  kLockBadMoveType = 24,    // a move row's action type outside the gate table
  kLockBadComboLink =
      25,  // a combo link or chain step with a strike, stick test or routine past its table
  kLockRunawayProcess = 26,  // a process ran past the dispatcher's step bound without sleeping
};
// "VZ LOCK - %d" (the game's report_vzlock, code in rB0): 1 both players playing where one was
// expected, 2 an impossible round result, 3 an object that must exist is missing, 4 a process
// that must exist is missing, 5 the object pool is empty in gbo_dmawnz, 6 ... in object_setup,
// 7 no arena for the stage, 8 no fighter group for the stage.

// What a code means, as listed above ("" for a code not in use).
const char* lockup_meaning(u32 code);

// Says which process was running for a lock-up report ("" when none). The process scheduler
// installs it; the machine knows nothing of processes.
using LockupContext = std::string (*)();
void set_lockup_context(LockupContext context);

// "SYSTEM LOCK UP - %d" with `code`, through vzfatal_error (rB0/rB1 are set as the game does).
// First writes to the error stream what a developer needs: the code's meaning, the cause, the
// routine last entered and the running process with its wake point (kept: last_code_fault()).
[[noreturn]] void report_lockup_code(u32 code, const std::string& cause = "");

// Game address of the "SYSTEM LOCK UP - %d" format string.
u32 lockup_format_address();

}  // namespace vz
