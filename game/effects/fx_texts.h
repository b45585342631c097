// Effect texts: the combo counter, the throw praise, the mercy title, the finishing titles of the
// bonus screen, the corner peek after an uppercut and the warning label. Their pictures are
// no-scroll objects placed in screen pixels (growing title words: title_word.h).
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kComboId = 0x117, kPraiseId = 0x208, kUppercutSoundId = 0x116, kPeekId = 0x10F,
              kLabelLeftId = 0x16, kLabelRightId = 0x17;

// {string address, sound index} x 4.
extern const GameArray<u32, 8> throw_rating_table;
extern const GameArray<u32, 6> uppercut_sounds;

VZ_DECLARE(combo_line);   // rA9 0 hits / 1 damage, rA10 side (2: player 2), rA11 the number
VZ_DECLARE(halvik_peek);  // rA11 the sound: the peek unless in attract mode or a bar is empty

}  // namespace vz
