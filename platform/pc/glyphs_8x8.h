// The 8x8 glyph set drawn for this system: bold two-pixel stems, one-pixel bars, capitals and
// digits on rows 0-6 with row 6 on the baseline, descenders on row 7, and a two-pixel gap between
// letters. Plain data shared by the data generator's font file and the emulated adapter's text
// screen. Each glyph is eight rows of eight pixels, '#' set.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vz::platform::pc {

struct Glyph8x8 {
  unsigned char code;
  const char* rows[8];
};

// Every design, character 0 first: it stands in for every missing character.
std::span<const Glyph8x8> glyphs_8x8();

// The rows of `code` as bits, the leftmost pixel in bit 7; character 0's for a code without one.
std::array<std::uint8_t, 8> glyph_bits_8x8(unsigned char code);

}  // namespace vz::platform::pc
