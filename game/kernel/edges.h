// The arena limits the display pass holds the fighters in, for code that moves a fighter and
// must know how much of the move will stay.
#pragma once

#include "host/machine/types.h"

namespace vz {

// The limits object `o` is held in (false: held nowhere: not a fighter, no-edge, or the select
// screen).
bool edge_limits(u32 o, i32& left, i32& right);
// The part of a sideways move by `dx` that the display pass lets object `o` keep.
i32 dx_within_edges(u32 o, i32 dx);

}  // namespace vz
