// Routines with mistakes that compile but must stop start-up. They are listed in a section of
// their own, which the program's listing never reads; the tests check that section alone.
#define VZ_CODE_SECTION "vz_code_trap"
#define VZ_WAKE_SECTION "vz_wake_trap"
#include "game/kernel/proc.h"
#include "host/machine/code.h"

namespace vz {

// Runs `fn` as a helper such as as_him does, with the opponent's registers in place.
template <typename F>
Flow with_other(F&& fn) {
  return fn();
}

// A sleep inside a lambda: its resume point would be a label of the lambda, not of the body.
VZ_ROUTINE(trap_sleeps_in_lambda) {
  VZ_BEGIN(trap_sleeps_in_lambda);
  return with_other([]() -> Flow {
    VZ_SLEEP(1);
    return Flow::yield();
  });
}

// A call made inside a lambda.
VZ_ROUTINE(trap_calls_in_lambda) {
  VZ_BEGIN(trap_calls_in_lambda);
  return with_other([]() -> Flow {
    VZ_JSRP(a_trap_sleeps_in_lambda);
    VZ_SUCIDE;
  });
}

// The same routine written right: no fault.
VZ_ROUTINE(trap_sleeps_in_body) {
  VZ_BEGIN(trap_sleeps_in_body);
  VZ_SLEEP(1);
  VZ_SUCIDE;
}

}  // namespace vz
