/*
 * Ends the game on a fatal lock-up code, taken from rB0 or, when rA13 is not 0 after a dispatch
 * pass, set by dispatch_checked.
 */
#include "game/kernel/lockup.h"

#include "game/kernel/proc.h"
#include "host/machine/fatal.h"

namespace vz {
namespace {
const GameString s_vzlock_fmt{"vzlock_fmt", "VZ LOCK - %d"};
}

void report_lockup() { report_lockup_code(rB0); }

void report_vzlock() {
  rB1 = s_vzlock_fmt.addr();
  vzfatal_error();
}

void dispatch_checked() {
  prcdsp();
  if (rA13 != 0) report_lockup_code(kLockProcessReturned, "its routine ended in a plain return");
}

}  // namespace vz
