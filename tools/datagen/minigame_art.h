// The hidden shooter's pictures inside the miscellaneous art file: the frames of
// minigame_content.h drawn onto the overlay's 4-bit page and their frame headers.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/canvas.h"

namespace vz::tools::datagen {

// A frame's picture, w x h colour indices (0 clear, 1..14 the ramp, 15 the outline).
Canvas draw_minigame_frame(uint32_t f);
// The frames' 12-byte headers, in frame order (they follow the overlay's).
std::vector<uint8_t> minigame_headers();
// Draws the frames into the overlay's packed 4-bit page (two texels a byte, left one low).
void add_minigame_art(std::vector<uint8_t>& packed_page);

}  // namespace vz::tools::datagen
