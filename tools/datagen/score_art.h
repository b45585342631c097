// The match overlay's art inside the miscellaneous art file: the pictures of score_content.h
// drawn onto misc's second 4-bit page, their frame headers and their palettes.
#pragma once

#include <cstdint>
#include <vector>

#include "content/score_content.h"
#include "tools/datagen/canvas.h"

namespace vz::tools::datagen {

// A frame's picture, w x h colour indices (0 clear, 1..30 dark to light, 31 outline).
Canvas draw_score_frame(uint32_t f);
// Appends the overlay frames' 12-byte headers to a misc block that ends with the effects'.
void append_score_headers(std::vector<uint8_t>& block);
// The overlay's 4-bit page, packed two texels a byte.
std::vector<uint8_t> score_page();
// Misc palettes content::score::kPalEnergy .. kPalettes - 1.
std::vector<std::vector<uint16_t>> score_palettes();

}  // namespace vz::tools::datagen
