// Generated art for the renderer's tests and benchmarks: figures with a recognisable,
// asymmetric pattern (so flips and crops show), palettes, resident-page blocks and a floor
// texture, encoded with our own codec tools.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/codec/bank.h"
#include "tools/codec/image.h"

namespace vz::tools::testart {

// A w x h figure: an outlined body of colours first .. first + colours - 1 on a transparent
// ground, with a solid marker column at its left edge and a marker row at its top.
codec::Image figure(uint32_t w, uint32_t h, uint8_t first = 1, unsigned colours = 6);

// A palette of n 5:5:5 file colours (red low), entry 0 black, the rest distinct and bright.
std::vector<uint16_t> palette(unsigned n, unsigned seed);
// Palettes as a block: each a u16 count and its colours, then a count of 0.
std::vector<uint16_t> palette_block(const std::vector<std::vector<uint16_t>>& palettes);

// A resident-page block: u32 n8, u32 n4, u32 page-data offset, `header_bytes` of frame
// headers, then the pages. 8-bit page texel (x, y) = 1 + (x / 8 + y / 8) % 15 (0 on the
// page's top-left 8 x 8 corner); 4-bit pages hold the same pattern modulo 15, stored first
// texel low as the files do.
std::vector<uint8_t> resident_block(uint32_t n8, uint32_t n4, uint32_t header_bytes = 16);

// The floor: three bands of 320 x height 8-bit texels (band b, row r, texel t), each row a
// 320-texel run: 1 + (t / 16 + b * 5) % 15, with row r's first texel 0 (transparent).
std::vector<uint8_t> floor_texture(uint32_t height);

}  // namespace vz::tools::testart
