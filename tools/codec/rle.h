// Run-length encoder: opaque texels as fields of pixel_bits bits, transparent runs as a zero
// field followed by run fields (an all-zero run field adds 2^run_bits - 1 and continues).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/codec/image.h"

namespace vz::tools::codec {

struct RleParams {
  unsigned pixel_bits = 8;  // 1 to 8
  unsigned run_bits = 4;    // 1 to 16
};

// The field widths that give the smallest total for these images (they share one header).
RleParams choose_rle_params(std::span<const Image> images);
std::vector<uint8_t> rle_header(const RleParams& params);
// Throws std::invalid_argument when a texel needs more than pixel_bits bits.
std::vector<uint8_t> rle_encode(const Image& image, const RleParams& params);

}  // namespace vz::tools::codec
