// Windows BMP files (uncompressed, 1 to 32 bits per pixel), as the intro pictures are stored and
// as the tests need them, including deliberately odd and broken ones.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vz::tools::datagen {

struct BmpImage {
  int width = 0, height = 0;
  int bits_per_pixel = 8;         // 1, 4, 8, 16, 24 or 32
  std::vector<uint32_t> palette;  // 0xRRGGBB entries, depths up to 8
  std::vector<uint8_t> pixels;    // rows top first, each packed_row_bytes() long, MSB first

  int packed_row_bytes() const { return (width * bits_per_pixel + 7) / 8; }
};

struct BmpOptions {
  bool top_down = false;                         // negative height, rows stored top first
  std::optional<std::array<uint32_t, 3>> masks;  // red, green, blue: compression 3
  std::optional<uint32_t> colors_used;           // the field's value, else the palette size
  uint32_t info_size = 40;
  uint16_t planes = 1;
  std::optional<uint32_t> compression;  // overrides 0 / 3
  std::optional<uint16_t> bit_count;    // overrides the image's depth in the header
  char signature[2] = {'B', 'M'};
  size_t cut = 0;  // bytes dropped from the end of the file
};

// Rows padded to 4 bytes, bottom row first unless top_down.
std::vector<uint8_t> encode_bmp(const BmpImage& image, const BmpOptions& options = {});

}  // namespace vz::tools::datagen
