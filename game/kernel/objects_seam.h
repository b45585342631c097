// SEAM: stand-ins for four routines of the object utilities and the text printer that the
// frame loop and the pause screen call, until those land. Each takes and answers the registers
// of the routine it stands for; swapping in the real one is a rename. The printer makes one
// object per string (its image reference is the text's address) instead of one per letter.
#pragma once

#include "source/machine/code.h"

namespace vz {

// `p15_centered_oid` (jsrp): rA8 = text, rA9 = y << 16 | x, rA4 = object id; objlst2.
VZ_DECLARE(seam_p15_centered_oid);
// `make_solid_object`: rA0 = colour, rA3 = height << 16 | width -> rA8, rZ.
void seam_make_solid_object();
// `dallobj`: rA0 = id; every object with exactly that id leaves the three object lists.
void seam_dallobj();
// `color_oid`: rA1 = id, rA5 = palette, on every object of objlst2 with that id.
void seam_color_oid();

}  // namespace vz
