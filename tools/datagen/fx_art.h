// The effects' art inside the miscellaneous art file: the pictures of fx_content.h drawn onto
// misc's 8-bit page, their frame headers and their palettes.
#pragma once

#include <cstdint>
#include <vector>

#include "content/fx_content.h"
#include "tools/datagen/canvas.h"

namespace vz::tools::datagen {

// A frame's picture, w x h colour indices (0 clear, 1..30 dark to light, 31 outline).
Canvas draw_fx_frame(content::fx::Frame f);
// Appends the effect frames' 12-byte headers to a misc block that holds its own first header.
void append_fx_headers(std::vector<uint8_t>& block);
// 8-bit page `page` (content::fx::kFirstPage ..) of misc art with its effect pictures.
std::vector<uint8_t> fx_page(int page);
// A palette of `size` file colours (red low): clear, a ramp from dark to light, the ink last.
std::vector<uint16_t> ramp_palette(const content::fx::PaletteRamp& r, int size);
// Misc palettes 1 .. kPalettes - 1 (32 file colours each, red low).
std::vector<std::vector<uint16_t>> fx_palettes();
// The blood palettes, numbered after the overlay palettes (content::fx::BloodPalette).
std::vector<std::vector<uint16_t>> blood_palettes();

}  // namespace vz::tools::datagen
