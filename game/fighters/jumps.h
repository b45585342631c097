// The straight jump and the landings that bring a fighter from the air back to the stance; the
// special moves that end in the air land through them.
#pragma once

#include "host/machine/code.h"

namespace vz {

// jsrp: lands from a straight jump (the computer continues at its own landing), then returns.
VZ_DECLARE(jump_up_land_jsrp);
// jump: the same landing, then reaction_exit.
VZ_DECLARE(jump_up_land_jump);
// jump: straight down from where he is (no speed, the animation held), then the landing.
VZ_DECLARE(land_on_yer_feet);

}  // namespace vz
