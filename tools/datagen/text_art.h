// The font art of the on-screen text, in its two files: the glyph images are the text bank
// ("text.dat", bank 30: u32 image-area length, the bq-coded image area, u32 palette-block length,
// the palettes), and their frame headers lie in the misc art's resident block (slot 0 of the
// resident frame headers) where the game's font tables point (kernel_content.h).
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

// The text bank's image area: the bank's header offset, the glyphs' bq images and the bq header,
// with the image reference of each glyph (by glyph ordinal) as the area is loaded as bank 30.
struct TextBank {
  std::vector<uint8_t> area;
  std::vector<uint32_t> image_refs;
};
const TextBank& text_bank();

// The glyphs' frame headers, glyph after glyph, as they lie from content::kGlyphHeadersAt.
std::vector<uint8_t> glyph_headers();

// The whole text file.
std::vector<uint8_t> make_text_art();

}  // namespace vz::tools::datagen
