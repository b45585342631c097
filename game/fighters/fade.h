// The fade fighter's periodic change of form: a process of its own beside his control process.
#pragma once

#include "host/machine/code.h"
#include "host/machine/types.h"

namespace vz {

constexpr u16 kRarazeradFadeId = 0x2A;

// Process body: rA8 = the fighter's object, rA9 = his control process. Now and then fades him
// out, gives him another form and its palette, and fades him back in; ends once the round is
// decided.
VZ_DECLARE(do_rarazerad_fade);

// Its timing: the wait between fades (ticks, drawn from the minimum up), the brightness step and
// its period, the pause while he is dark.
constexpr u32 kFadeWaitMin = 180, kFadeWaitRange = 180;
constexpr i16 kFadeStep = 8, kFadeDark = -128;
constexpr u32 kFadeStepTicks = 2, kFadeDarkTicks = 3;

}  // namespace vz
