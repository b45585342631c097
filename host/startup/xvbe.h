// The ExtVBE driver installer that start-up calls. It never looks for, loads or runs a file (a
// driver file from the working directory, or a program its installer might run, is outside input
// no one checked): on the emulated banked SuperVGA card ("svga-banked") it installs the
// emulated resident layer in a real-mode block with int 10h pointed at it, keeping the old
// int 10h and 2Fh vectors for XV_exit; elsewhere it installs nothing. Code 0 (or 9 without
// real-mode memory).
#pragma once

namespace vz::shell {

int XV_install(const char* dir, int ignoreVBE, int flags);
void XV_exit();

}  // namespace vz::shell
