// Compiled by the test suite, not built: each VZ_<variant> is a mistake in a routine that must
// not compile (VZ_CALL_THROUGH_ADDRESS is the one that must).
#include "game/kernel/proc.h"
#include "host/machine/code.h"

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
  return vz_body_target(vz_resume_caller);  // the hidden argument cannot be copied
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
#ifdef VZ_BEGIN_NAMES_ANOTHER
// A copy of `target` whose VZ_BEGIN still names the routine it was copied from.
VZ_ROUTINE(target_copy) {
  VZ_BEGIN(target);
  VZ_END;
}
#endif
#ifdef VZ_FLOW_DROPPED
VZ_ROUTINE(ends_twice) {
  VZ_BEGIN(ends_twice);
  sucide();  // without return the body runs on
  VZ_SLEEP(1);
  VZ_END;
}
#endif
#ifdef VZ_INVOKE_IN_BODY
VZ_ROUTINE(invoker) {
  VZ_BEGIN(invoker);
  if (invoke(a_target).is_yield()) VZ_SUCIDE;
  VZ_END;
}
#endif
#ifdef VZ_RUN_CODE_IN_BODY
VZ_ROUTINE(runner) {
  VZ_BEGIN(runner);
  if (run_code(a_target).is_yield()) VZ_SUCIDE;
  VZ_END;
}
#endif

}  // namespace vz
