// Huffman encoder: an image becomes a sequence of values (opaque colour indices; 0 followed by
// the length of a transparent run, up to 255 texels), each sent as its difference from the
// previous value modulo 256 through a code shared by every image of the bank.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/codec/image.h"

namespace vz::tools::codec {

inline constexpr unsigned kHuffmanMaxLength = 15;

struct HuffmanCode {
  std::vector<uint8_t> header;
  std::array<uint8_t, 256> length{};  // code length of each delta symbol, 0 = unused
  std::array<uint32_t, 256> bits{};   // the codeword, length bits
};

// Builds the code from the symbol statistics of all images of a bank.
HuffmanCode build_huffman(std::span<const Image> images);
// Throws std::invalid_argument when the image needs a symbol the code lacks.
std::vector<uint8_t> huffman_encode(const Image& image, const HuffmanCode& code);

}  // namespace vz::tools::codec
