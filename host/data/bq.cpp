/*
 * Rebuilds an image from blocks of 4x2 texels whose patterns are stored in the header. One group,
 * picked by the first bits of the data, fixes the texel depth and field widths for the whole
 * image. After checking header, destination and group, the loop reads a class per block: it either
 * clears a run of blocks or looks up one vector, which put_vector unpacks. Both wrappers share
 * this body and differ only in row spacing.
 */
#include <cstring>

#include "host/data/bit_reader.h"
#include "host/data/codec.h"

namespace vz::data {
namespace {

// Index and run fields longer than this cannot name anything a u16-counted table holds.
constexpr unsigned kMaxFieldBits = 32;

// Writes the 8 texels of a vector (sBPP bits each, most significant first) as two rows of 4.
inline void put_vector(const uint8_t* vec, unsigned bpp, uint8_t* row0, uint8_t* row1) {
  if (bpp == 8) {
    std::memcpy(row0, vec, 4);
    std::memcpy(row1, vec + 4, 4);
    return;
  }
  // The bytes are joined most significant first, so texel 0 ends up in the top bits. At bpp 4,
  // bytes 12 34 56 78 (hex) give row0 = 1 2 3 4 and row1 = 5 6 7 8.
  uint64_t bits = 0;
  for (unsigned i = 0; i < bpp; ++i) bits = (bits << 8) | vec[i];  // 8 * bpp bits
  const unsigned mask = (1u << bpp) - 1;
  for (int j = 0; j < 4; ++j) row0[j] = uint8_t((bits >> (bpp * (7 - j))) & mask);
  for (int j = 0; j < 4; ++j) row1[j] = uint8_t((bits >> (bpp * (3 - j))) & mask);
}

}  // namespace

DecodeResult bq_decode(Bytes header, Bytes data, uint32_t dims, Pixels dest, size_t stride) {
  if (header.size() < kBQHeaderSize) return DecodeResult::bad_header;
  const unsigned y_size = load_le16(header.data());
  const unsigned groups = load_le16(header.data() + 2);
  // Blocks are written two rows high and block rows are y_size rows apart: fewer than 2 would
  // write below the image.
  if (y_size < 2) return DecodeResult::bad_header;
  const size_t records_end = kBQHeaderSize + kBQGroupSize * size_t(groups);
  if (header.size() < records_end) return DecodeResult::bad_header;

  const size_t w = dims_width(dims);
  const size_t h = dims_height(dims);
  // The last row needs only w bytes, not a full stride, so an image may end flush with dest.
  if (w > 0 && h > 0 && (stride < w || dest.size() < (h - 1) * stride + w)) {
    return DecodeResult::no_room;
  }
  const size_t blocks_per_row = w / 4;
  // Both divisions round down: with w = 10 a row has 2 blocks, and columns 8 and 9 stay unwritten.
  size_t blocks = blocks_per_row * (h / y_size);

  BitReader in(data);
  uint32_t g;
  if (!in.read(kBQGroupBits, g)) return DecodeResult::truncated;
  if (g >= groups) return DecodeResult::bad_code;
  const BQGroupHeaderDef grp = load_bq_group(header.data() + kBQHeaderSize + kBQGroupSize * g);
  const unsigned bpp = grp.sBPP;
  if (bpp < 1 || bpp > 8) return DecodeResult::bad_header;
  for (int c = 0; c < kBQCodeClasses; ++c) {
    // BitReader::read returns 32 bits at most, so a wider field would lose its high bits.
    if (grp.asCodeBits[c] > kMaxFieldBits) return DecodeResult::bad_header;
  }
  if (grp.asRunBits[0] > kMaxFieldBits || grp.asRunBits[1] > kMaxFieldBits) {
    return DecodeResult::bad_header;
  }
  const size_t vec_size = bq_vector_size(y_size, bpp);
  const uint64_t table = uint64_t(records_end) + grp.lVectorOffset;
  // Vectors 0 .. vectors-1 lie wholly inside the header span (8 texels take bpp bytes).
  const uint64_t vectors =
      header.size() >= table + bpp ? (header.size() - table - bpp) / vec_size + 1 : 0;

  uint8_t* row = dest.data();
  size_t col = 0;
  auto next_block = [&] {
    col += 4;
    if (col == blocks_per_row * 4) {
      col = 0;
      row += stride * y_size;
    }
  };
  while (blocks > 0) {
    uint32_t c;
    if (!in.read(3, c)) return DecodeResult::truncated;
    if (c == kBQEmptyRun) {
      uint32_t z, n;
      if (!in.read(1, z) || !in.read(grp.asRunBits[z], n)) return DecodeResult::truncated;
      // The stream stores the run length less one. Adding in 64 bits keeps n = 0xFFFFFFFF from
      // wrapping to an empty run.
      const uint64_t count = uint64_t(n) + 1;
      if (count > blocks) return DecodeResult::bad_run;
      for (uint64_t i = 0; i < count; ++i) {
        std::memset(row + col, 0, 4);
        std::memset(row + col + stride, 0, 4);
        next_block();
      }
      blocks -= count;
    } else {
      uint32_t i;
      if (!in.read(grp.asCodeBits[c], i)) return DecodeResult::truncated;
      // Summed in 64 bits, so a large offset cannot wrap round to a small number that passes the
      // check.
      const uint64_t number = uint64_t(i) + grp.asCodeOffset[c];
      if (number >= vectors) return DecodeResult::bad_code;
      put_vector(header.data() + table + number * vec_size, bpp, row + col, row + col + stride);
      next_block();
      --blocks;
    }
  }
  return DecodeResult::ok;
}

DecodeResult BQDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest) {
  return bq_decode(header, data, dims, dest, dims_width(dims));
}

DecodeResult QDVBQDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest) {
  return bq_decode(header, data, dims, dest, kVramStride);
}

}  // namespace vz::data
