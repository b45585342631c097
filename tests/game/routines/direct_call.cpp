// Compiled by the test suite, not built: calling a routine as a C++ function must not compile.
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
#ifdef VZ_CALL_BY_NAME
void by_name() { target(); }
#endif

}  // namespace vz
