// The ExtVBE driver installer that start-up calls. Ours reports a driver already resident (code
// 0): it never looks for, loads or runs a file (the driver it stood for was a file from the
// working directory, and its installer might run a program found there). Removing it does
// nothing until the emulated display hardware exists.
#pragma once

namespace vz::shell {

int XV_install(const char* dir, int ignoreVBE, int flags);
void XV_exit();

}  // namespace vz::shell
