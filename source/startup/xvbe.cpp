#include "source/startup/xvbe.h"

namespace vz::shell {

int XV_install(const char*, int, int) { return 0; }
void XV_exit() {}

}  // namespace vz::shell
