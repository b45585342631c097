// Hidden-mode codes: at the first round of a battle the six code digits of the versus screen
// become one number, looked up in the code table; its index stays in `kode_offset` for every
// round of the battle, and the round start applies the hidden option of that index.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

extern const GameVar<i16> combo_1, combo_2, combo_3, combo_4, combo_5, combo_6;
extern const GameVar<i16> kode_offset;  // -1: no code

// jsrp from play_1_round; ends by jumping to do_round_jsrps, which returns.
VZ_DECLARE(check_round_codes);
// The six digits packed, one per 4 bits, first digit highest.
u32 pack_combo_digits();

}  // namespace vz
