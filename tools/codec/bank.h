// Art banks: a u32 offset of the bank's decoder header, the compressed images (each starting on
// a 4-byte boundary), then the header that all of them share.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/codec/image.h"

namespace vz::tools::codec {

enum class Codec { rle, huffman, bq };

struct Bank {
  Codec codec = Codec::rle;
  std::vector<uint8_t> bytes;
  uint32_t header_offset = 0;
  std::vector<uint32_t> image_offsets;  // byte offset of each image in `bytes`
};

// Encodes the images into one bank. `bq_groups` as for bq_encode. Throws std::invalid_argument
// for images the codec cannot hold, or a bank past the 16 MB an image reference can address.
Bank build_bank(Codec codec, std::span<const Image> images,
                std::span<const unsigned> bq_groups = {});

// The image reference word of image `index` of a bank loaded as art bank `bank_number` (0-31).
uint32_t image_ref(const Bank& bank, size_t index, unsigned bank_number);

}  // namespace vz::tools::codec
