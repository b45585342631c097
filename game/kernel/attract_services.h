// What attract mode uses of the endings' screens: the player of staged scenes with its first
// table, and the ending selection the treasure option starts with.
#pragma once

#include "source/machine/code.h"
#include "source/machine/image.h"

namespace vz {

// jsrp, rA11 the first scene row, rA2 the table of art files to load: plays the rows in turn.
VZ_DECLARE(setup_scenerio);
// The attract scenes' rows (an i16 below 0 ends the table).
extern const GameArray<i16, 1> tbl_scenerio1;
// jsrp: the ending selection of the treasure option.
VZ_DECLARE(select_yer_ending);

}  // namespace vz
