// The projectile frames of a fighter bank, drawn from content/projectile_content.h.
#pragma once

#include <cstdint>

#include "tools/codec/image.h"

namespace vz::tools::datagen {

class Canvas;
// The picture on `c` as an image of a palette of `colours` entries (entries beyond it transparent).
codec::Image palette_image(const Canvas& c, unsigned colours);

// Frame `index` (projectile_content.h's Frame) of bank `bank`'s projectile, w x h texels on the
// bank's palette of `colours` entries; it faces right.
codec::Image projectile_frame(int bank, int index, uint32_t w, uint32_t h, unsigned colours);

}  // namespace vz::tools::datagen
