// What the standing special moves use of the throws and grabs of other move families: the
// thrown pause a grabbed victim waits in, the sub-boss's line-up of a grabbed victim, and the
// hold of a victim carried by a grab.
#pragma once

#include "source/machine/code.h"

namespace vz {

VZ_DECLARE(flipped_pause);              // the victim's side: he waits, thrown, for his grabber
VZ_DECLARE(xfer_him_to_flipped_pause);  // plain call: his process to flipped_pause, action 0x504
VZ_DECLARE(vorth_edge_of_world_lineup); // plain call: he hangs in front of the grabber
VZ_DECLARE(noogy_suspended);            // the victim's side of a carrying grab

}  // namespace vz
