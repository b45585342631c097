// The text and font art ("text.dat"): the three fonts of the on-screen text as one resident
// 4-bit page of the text bank, with a frame header per glyph where the game's font tables point
// (the layout is the content manifest's, kernel_content.h).
#pragma once

#include <cstdint>
#include <vector>

namespace vz::tools::datagen {

struct GlyphArt {
  uint8_t width = 0, height = 0;
  std::vector<uint8_t> texels;  // width x height colour indices, row by row
};

// The picture of one glyph of font `font` (an index of content::kFonts).
GlyphArt draw_glyph(uint32_t font, uint32_t code);

// The resident-page block alone (page counts, page-data offset, frame headers, the page).
std::vector<uint8_t> make_text_block();
// The whole file: u32 block length, the block, u32 palette-block length, the palette block.
std::vector<uint8_t> make_text_art();

}  // namespace vz::tools::datagen
