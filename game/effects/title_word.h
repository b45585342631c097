// Growing title words (effects 11, 17 and 18: the round-start word and the two finish captions):
// a no-scroll picture that grows from 0x30/0x100 of its size to full size, centred in its
// full-size box at x 160, y 80, flashes, plays its script and goes.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kTitleWordId = 0x209;
constexpr u32 kScaledBit = 0x2000;  // oflags2: drawn scaled
constexpr u32 kTitleWords = 3;

// By title word (effect 11, 17, 18): the frame reference of its picture (the effects' art) and
// its closing script, played after its flashes.
extern const GameArray<u32, kTitleWords> title_word_pictures;
extern const GameArray<u32, kTitleWords> title_word_scripts;

VZ_DECLARE(title_word);  // rA9 = title word 0..2
// Full-size box at (x, y) of size w x h; `scale` 8.8 per axis -> the scaled picture's top left.
i32 center_scaled(i32 at, i32 size, u32 scale);

}  // namespace vz
