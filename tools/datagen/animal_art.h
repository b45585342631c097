// The animals of a fighter bank, drawn from content/animal_content.h.
#pragma once

#include <cstdint>

#include "content/animal_content.h"
#include "tools/codec/image.h"

namespace vz::tools::datagen {

// Picture `frame` (animal_content.h's Frame) of `kind`, w x h texels facing right, standing on the
// bottom row, drawn on the shading ramps of a fighter palette of `colours` entries.
codec::Image animal_picture(content::animals::Kind kind, int frame, uint32_t w, uint32_t h,
                            unsigned colours);

// Animal frame `k` of bank `bank` (counted from the first animal frame of its body group): the
// picture of the animal in that slot; an empty slot repeats the bank's first animal (every frame
// holds something), a bank without animals shows a plain one.
codec::Image animal_frame(int bank, int k, uint32_t w, uint32_t h, unsigned colours);
bool bank_has_animals(int bank);

}  // namespace vz::tools::datagen
