#include "game/kernel/stand_ins.h"

namespace vz {

// Empty: every routine the fake files stood in for is built. A new stand-in gets its fake file
// and its line in a table here.
std::span<const StandIn> stand_ins() { return {}; }

}  // namespace vz
