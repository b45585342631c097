// The versus screen's and the opponent ladder's resident art (data file 106;
// content/versus_content.h): frame headers, four 8-bit pages and palettes.
#pragma once

#include <cstdint>
#include <vector>

namespace vz::tools::datagen {

// The frame headers (a symbol's followed by its palette word), appended to a resident block.
void append_versus_headers(std::vector<uint8_t>& block, int bank);
std::vector<uint8_t> versus_page(int p);
// Palette 0 for the screens; palettes 1-10 give the symbols' ink (colour 31) each its own hue.
std::vector<std::vector<uint16_t>> versus_palettes();

}  // namespace vz::tools::datagen
