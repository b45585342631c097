// SEAM: a stand-in for the text printer `p15_centered_oid` that the pause screen and the
// message process call, until the on-screen text routines exist. It takes the registers of the
// routine it stands for, so swapping in the real one is a rename; it makes one object per string
// in the second list (its image reference is the text's address) instead of one per letter.
#pragma once

#include "source/machine/code.h"

namespace vz {

// jsrp: rA8 = text, rA9 = y << 16 | x, rA4 = object id.
VZ_DECLARE(seam_p15_centered_oid);

}  // namespace vz
