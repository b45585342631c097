// What the standing special moves use of the throws of other move families: the thrown pause a
// grabbed victim waits in and the sub-boss's line-up of a grabbed victim.
#pragma once

#include "host/machine/code.h"

namespace vz {

VZ_DECLARE(flipped_pause);              // the victim's side: he waits, thrown, for his grabber
VZ_DECLARE(vorth_edge_of_world_lineup); // jsrp, the hold routine in move cell 8 (boss_throws.h)

}  // namespace vz
