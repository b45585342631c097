// Layouts shared by the image decoders and the tools that write art banks. Header-only, so the
// data tools can include it without linking the host.
//
// An art bank starts with a u32 byte offset (from the bank start) of its decoder header; every
// image of the bank is decoded with that header. All multi-byte fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vz::data {

// Codec bits of an image reference word (bits 0-23 offset in the bank, 24-28 bank).
inline constexpr uint32_t kImageRleBit = 0x20000000;  // set: run-length codec
// With the RLE bit clear: set selects the bq codec, clear the Huffman codec.
inline constexpr uint32_t kImageBqBit = 0x40000000;
inline constexpr uint32_t kImageResidentBit = 0x80000000;
inline constexpr uint32_t kImageOffsetMask = 0x00FFFFFF;
inline constexpr uint32_t kBoxImage = 0xA5A5A5A5;

// The dims argument of the decoders: height in the high half, rounded width in the low half.
constexpr uint32_t pack_dims(uint32_t width, uint32_t height) {
  return (height << 16) | (width & 0xFFFFu);
}
constexpr uint32_t dims_width(uint32_t dims) { return dims & 0xFFFFu; }
constexpr uint32_t dims_height(uint32_t dims) { return dims >> 16; }
// Images are stored in whole rows of a width rounded up to a multiple of 4.
constexpr uint32_t round_width(uint32_t width) { return (width + 3) & ~3u; }

inline uint16_t load_le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t load_le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void store_le16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void store_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Run-length header (4 bytes): bits of an opaque texel field, bits of a run-length field.
struct RleImage {
  uint16_t pixel_bits;
  uint16_t run_bits;
};
inline constexpr size_t kRleHeaderSize = 4;

// Huffman header: four u16 counts, then 3 * n0 - 1 + n1 + n3 u16 entries laid out as
// LIMIT[n0], BASE[n0], SYMBOL[n1], EXTEND[n3 + n0 - 1]. EXTEND[0] is the first code length read;
// EXTEND[n3 + L] is the per-length offset into EXTEND of the extension-bit counts.
struct HuffmanCounts {
  uint16_t n0;  // code lengths
  uint16_t n1;  // symbols
  uint16_t m;   // value range of the delta coding
  uint16_t n3;  // extension entries
};
inline constexpr size_t kHuffmanCountsSize = 8;
constexpr size_t huffman_header_size(const HuffmanCounts& c) {
  return kHuffmanCountsSize + 2 * (size_t(c.n0) * 3 + c.n1 + c.n3 - 1);
}

// bq header: u16 sYSize, u16 sGroups, then sGroups group records of 40 bytes; a group's vector
// table starts lVectorOffset bytes after the last group record.
struct BQHeaderDef {
  uint16_t sYSize;  // block height in rows; blocks are decoded as two rows of four texels
  uint16_t sGroups;
};
inline constexpr size_t kBQHeaderSize = 4;
inline constexpr int kBQCodeClasses = 7;
inline constexpr uint32_t kBQEmptyRun = 7;  // the block code of a run of empty blocks
inline constexpr unsigned kBQGroupBits = 6;

struct BQGroupHeaderDef {
  uint32_t lVectorOffset;
  uint16_t sBPP;                          // bits per texel in the vectors, 1 to 8
  uint16_t asCodeBits[kBQCodeClasses];    // index length of each code class
  uint16_t asCodeOffset[kBQCodeClasses];  // first vector number of each code class
  uint16_t asRunBits[2];                  // run-count field length, chosen by a one-bit selector
  uint16_t sFiller;
};
inline constexpr size_t kBQGroupSize = 40;

inline BQGroupHeaderDef load_bq_group(const uint8_t* p) {
  BQGroupHeaderDef g{};
  g.lVectorOffset = load_le32(p);
  g.sBPP = load_le16(p + 4);
  for (int c = 0; c < kBQCodeClasses; ++c) {
    g.asCodeBits[c] = load_le16(p + 6 + 2 * c);
    g.asCodeOffset[c] = load_le16(p + 20 + 2 * c);
  }
  g.asRunBits[0] = load_le16(p + 34);
  g.asRunBits[1] = load_le16(p + 36);
  g.sFiller = load_le16(p + 38);
  return g;
}

inline void store_bq_group(uint8_t* p, const BQGroupHeaderDef& g) {
  store_le32(p, g.lVectorOffset);
  store_le16(p + 4, g.sBPP);
  for (int c = 0; c < kBQCodeClasses; ++c) {
    store_le16(p + 6 + 2 * c, g.asCodeBits[c]);
    store_le16(p + 20 + 2 * c, g.asCodeOffset[c]);
  }
  store_le16(p + 34, g.asRunBits[0]);
  store_le16(p + 36, g.asRunBits[1]);
  store_le16(p + 38, g.sFiller);
}

// Bytes of one vector: sYSize rows of four texels of sBPP bits.
constexpr size_t bq_vector_size(uint32_t y_size, uint32_t bpp) {
  return size_t(y_size) * 4 * bpp / 8;
}

// Rows of the emulated video memory are this many bytes apart.
inline constexpr size_t kVramStride = 2048;

}  // namespace vz::data
