// The one list of the game's stand-ins: every routine, wake point and table that a
// game/kernel/fake_*.cpp file defines under its real name until the code that owns it lands.
// The change that builds the real one deletes the stand-in and its line here; a test holds this
// list and the fake files to each other.
#pragma once

#include <span>

#include "source/machine/code.h"

namespace vz {

struct StandIn {
  const char* name;
  const char* file;         // under game/kernel/
  const char* replaced_by;  // the work that brings the real one
  const CodePoint* routine;  // routines: the linked entry
  const WakePoint* wake;     // wake points: the linked point
};

std::span<const StandIn> stand_ins();

}  // namespace vz
