// The great mouth of a finishing move, drawn from content/mouth_content.h.
#pragma once

#include <cstdint>

#include "tools/codec/image.h"

namespace vz::tools::datagen {

// Picture `k` (mouth_content.h's Frame) of the mouth, w x h texels, its jaws closing on the
// middle column (the object that shows it lays it ahead of its anchor), its floor the bottom row,
// drawn on the shading ramps and inks of a fighter palette of `colours` entries: a hide of the
// costume's colours, gums of the skin's, teeth and bones of the bone ink.
codec::Image mouth_frame(int k, uint32_t w, uint32_t h, unsigned colours);

}  // namespace vz::tools::datagen
