// Whether a process sleeps at a named wake point: the comparison other routines make by name.
#pragma once

#include <string>

#include "game/kernel/proc.h"
#include "host/machine/code.h"

namespace vz::test {

inline bool waits_at(u32 process, const WakePoint& wake) {
  return process && proc(process).pwake == wake.address();
}
inline bool waits_at(u32 process, const CodePoint& wake) {
  return process && proc(process).pwake == wake.address();
}

// Where a process sleeps, by name, for failure messages.
inline std::string wake_name(u32 process) {
  return process ? code_name(proc(process).pwake) : "(none)";
}

}  // namespace vz::test
