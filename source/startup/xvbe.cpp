/*
 * Installs nothing and answers 0; removal goes to the global XV_exit.
 */
#include "source/startup/xvbe.h"

#include "dov/dovwin/pmode.h"

namespace vz::shell {

int XV_install(const char*, int, int) { return 0; }
void XV_exit() { ::XV_exit(); }

}  // namespace vz::shell
