/*
 * Packs encoded images and their shared decoder header into one byte vector, and builds the words
 * that refer to the images. build_bank runs the chosen codec, then records where each stream
 * starts. image_ref later joins such an offset with a bank number and codec bit.
 */
#include "tools/codec/bank.h"

#include <stdexcept>

#include "tools/codec/bq.h"
#include "tools/codec/huffman.h"
#include "tools/codec/rle.h"

namespace vz::tools::codec {
namespace {

// Rounds the total size up, not the part's own: 4 bytes plus a 5-byte part make 9, padded to 12.
void append_aligned(std::vector<uint8_t>& out, const std::vector<uint8_t>& part) {
  out.insert(out.end(), part.begin(), part.end());
  out.resize((out.size() + 3) & ~size_t(3), 0);
}

}  // namespace

Bank build_bank(Codec codec, std::span<const Image> images, std::span<const unsigned> bq_groups) {
  std::vector<uint8_t> header;
  std::vector<std::vector<uint8_t>> streams;
  switch (codec) {
    case Codec::rle: {
      const RleParams params = choose_rle_params(images);
      header = rle_header(params);
      for (const Image& image : images) streams.push_back(rle_encode(image, params));
      break;
    }
    case Codec::huffman: {
      const HuffmanCode code = build_huffman(images);
      header = code.header;
      for (const Image& image : images) streams.push_back(huffman_encode(image, code));
      break;
    }
    case Codec::bq: {
      BqBank bq = bq_encode(images, bq_groups);
      header = std::move(bq.header);
      streams = std::move(bq.images);
      break;
    }
  }
  Bank bank;
  bank.codec = codec;
  // Reserves the first word, which is filled last because the header's offset depends on the
  // streams.
  bank.bytes.assign(4, 0);
  for (const auto& stream : streams) {
    bank.image_offsets.push_back(uint32_t(bank.bytes.size()));
    append_aligned(bank.bytes, stream);
  }
  bank.header_offset = uint32_t(bank.bytes.size());
  append_aligned(bank.bytes, header);
  if (bank.bytes.size() > vz::data::kImageOffsetMask + 1) {
    throw std::invalid_argument("art bank larger than an image reference can address");
  }
  vz::data::store_le32(bank.bytes.data(), bank.header_offset);
  return bank;
}

// Huffman sets neither codec bit. Bank numbers wrap at 32, so 33 becomes 1; a bad index throws
// std::out_of_range.
uint32_t image_ref(const Bank& bank, size_t index, unsigned bank_number) {
  uint32_t kind = 0;
  if (bank.codec == Codec::rle) kind = vz::data::kImageRleBit;
  if (bank.codec == Codec::bq) kind = vz::data::kImageBqBit;
  return kind | ((bank_number & 31u) << 24) | bank.image_offsets.at(index);
}

}  // namespace vz::tools::codec
