// Vaelis's float (body-propelled rows 5 and 11) and Halvor's frozen decoy (row 4).
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"

namespace vz {

constexpr i16 kFloatAction = 0x203, kDecoyAction = 0x202;
// The float rises to this height over the floor, settles under the ceiling of its band, and
// holds between the band's edges (in the band the vertical speed is left alone).
constexpr i32 kFloatHeight = 192, kFloatCeilingBand = 224, kFloatBandLow = 213,
              kFloatBandHigh = 216;
// The decoy process, by Halvor's side (player 1 high half); no copy with less room than this.
constexpr u32 kDecoyIds = 0x02040205;
constexpr u16 kDecoyIdP1 = 0x204, kDecoyIdP2 = 0x205;
constexpr i32 kDecoyLeastRoom = 80;

VZ_DECLARE(vaelis_float);         // row 5
VZ_DECLARE(vaelis_float_resume);  // row 11
VZ_DECLARE(frozen_decoy);         // row 4
VZ_DECLARE(decoy_proc);

// Plain call in the decoy process: a touch of his (not blocking, not protected) body on the middle
// of the copy freezes him -> true, rC = 1.
bool decoy_touch_test();

}  // namespace vz
