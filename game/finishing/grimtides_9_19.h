// The Grimtides of Dorin Vey, Skarn, Irrath, Xerin Morl, Wendo Pello, Derod, Nessara, Zare and
// Zavivar, with the victim routines and helper processes they hand out.
#pragma once

#include "host/machine/code.h"
#include "host/machine/types.h"

namespace vz {

// The address of the first (table 1) or second (table 2) script of fighter ch, or 0 when that
// script is not written in this file.
u32 grimtide_9_19_script(u32 table, u32 ch);

}  // namespace vz
