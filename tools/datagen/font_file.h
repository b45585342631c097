// Font files of the graphics library: its own bitmap and vector format, and Windows 2.x raster
// fonts (the data set ships only the own format; the Windows writer makes test fixtures).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz::tools::datagen {

// A bitmap glyph: `rows` holds fontHeight rows of (bitmap_width / 8) bytes, top row first, most
// significant bit leftmost.
struct BitmapGlyph {
  int width = 0;         // advance
  int bitmap_width = 0;  // a multiple of 8
  int left_offset = 0;
  std::vector<uint8_t> rows;
};

struct BitmapFont {
  std::string name;
  bool proportional = false;
  int max_width = 0, max_kern = 0, font_width = 0, font_height = 0;
  int ascent = 0, descent = 0, leading = 0;
  std::array<std::optional<BitmapGlyph>, 256> glyphs;  // empty: missing character
};

// A vector glyph: points in font units, y up from the baseline; `move` only moves the pen.
struct Stroke {
  int x = 0, y = 0;
  bool move = false;
};

struct VectorGlyph {
  int width = 0;
  std::vector<Stroke> strokes;
};

struct VectorFont {
  std::string name;
  int max_width = 0, max_kern = 0, font_height = 0;
  int ascent = 0, descent = 0, leading = 0;
  std::array<std::optional<VectorGlyph>, 256> glyphs;
};

// Own-format font files. Throw std::invalid_argument for fonts the format cannot hold (glyph
// data past 16-bit offsets, coordinates outside 7 bits, widths above 255).
std::vector<uint8_t> encode_font(const BitmapFont& font);
std::vector<uint8_t> encode_font(const VectorFont& font);

// Fields of a Windows 2.x font header that fixtures set on purpose.
struct Win2Options {
  uint16_t version = 0x200;
  int first_char = -1;  // -1: the first and last glyph present
  int last_char = -1;
  int default_char = 0;  // relative to the first character
  uint16_t type = 0;     // 0 raster
};

// A Windows 2.x raster font file of the font's glyphs first_char .. last_char (a missing glyph in
// that range is stored empty). Bits are stored column by column.
std::vector<uint8_t> encode_win2_font(const BitmapFont& font, const Win2Options& options = {});

// A glyph drawn as rows of '#' (set) and any other character (clear), all of one length; the
// bitmap width is that length rounded up to whole bytes.
BitmapGlyph glyph_from_rows(const std::vector<std::string>& rows, int advance);

// The 8x8 font of the data set, "pc8x8.fnt": glyphs of our own design for the printable ASCII
// characters, and a hollow box as character 0, which stands for every missing character.
BitmapFont make_font_8x8();

}  // namespace vz::tools::datagen
