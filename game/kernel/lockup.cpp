#include "game/kernel/lockup.h"

#include "game/kernel/proc.h"
#include "source/machine/fatal.h"

namespace vz {
namespace {
const GameString s_vzlock_fmt{"vzlock_fmt", "VZ LOCK - %d"};
}

void report_lockup() {
  rB1 = lockup_format_address();
  vzfatal_error();
}

void report_vzlock() {
  rB1 = s_vzlock_fmt.addr();
  vzfatal_error();
}

void dispatch_checked() {
  prcdsp();
  if (rA13 != 0) {
    rB0 = kLockProcessReturned;
    report_lockup();
  }
}

}  // namespace vz
