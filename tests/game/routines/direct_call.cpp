// Compiled by the test suite, not built: calling a routine as a C++ function, or keeping a C++
// local across a sleep, must not compile.
#include "game/kernel/proc.h"
#include "source/machine/code.h"

namespace vz {

VZ_ROUTINE(target) {
  VZ_BEGIN(target);
  VZ_END;
}

#ifdef VZ_CALL_THROUGH_ADDRESS
void ok() { call(a_target); }
#endif
#ifdef VZ_CALL_BODY
VZ_ROUTINE(caller) {
  VZ_BEGIN(caller);
  return vz_body_target(vz_resume);  // the hidden argument cannot be copied
}
#endif
#ifdef VZ_LOCAL_ACROSS_SLEEP
VZ_ROUTINE(forgetful) {
  VZ_BEGIN(forgetful);
  u32 count = rA10;  // lost at the sleep
  VZ_SLEEP(1);
  rA10 = count + 1;
  VZ_END;
}
#endif
#ifdef VZ_CALL_BY_NAME
void by_name() { target(); }
#endif

}  // namespace vz
