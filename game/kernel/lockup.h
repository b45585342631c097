// The fatal lock-up reports of the game: "SYSTEM LOCK UP - %d" and "VZ LOCK - %d", code in rB0.
#pragma once

namespace vz {
[[noreturn]] void report_lockup();
[[noreturn]] void report_vzlock();
// One dispatch pass, then lock-up 11 if a process returned to the frame loop instead of
// sleeping or ending.
void dispatch_checked();
}  // namespace vz
