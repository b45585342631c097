/*
 * Decodes Huffman-coded images into 8-bit texels. HuffmanDecode checks the header once, points a
 * Tables view into its bytes, then draws symbols through decode_symbol until the image is full.
 * Each symbol is a difference from the previous value, taken modulo m, and a value of 0 makes the
 * next value a count of zero texels instead of a texel. Bad codes or a short stream end the decode
 * with an error, and texels already written stay in dest.
 */
#include <cstring>

#include "host/data/bit_reader.h"
#include "host/data/codec.h"

namespace vz::data {
namespace {

// Code lengths stop here; the u16 LIMIT entries already end every search by 16 bits plus one
// extension.
constexpr unsigned kMaxCodeLength = 31;

struct Tables {
  const uint8_t* limit;
  const uint8_t* base;
  const uint8_t* symbol;
  const uint8_t* extend;
  unsigned n0, n1, n3;
  size_t extend_size;
  uint16_t at(const uint8_t* table, size_t i) const { return load_le16(table + 2 * i); }
};

// Decodes one symbol into s; the table arithmetic is 16-bit like its entries.
inline DecodeResult decode_symbol(const Tables& t, BitReader& in, unsigned first_length,
                                  uint32_t& s) {
  uint32_t b;
  unsigned length = first_length;
  uint32_t index;
  in.fill();
  // A leading 1 read as a one-bit code gives (1 << 1) | 1 = 3, so the symbol number is BASE[1] + 3
  // without a search.
  if (first_length == 1 && in.available() >= 1 && (in.window() >> 63) != 0) {
    in.skip(1);
    index = uint16_t(t.at(t.base, 1) + 3);
  } else {
    if (!in.read(length, b)) return DecodeResult::truncated;
    // The 1 above the code bits keeps codes of different lengths apart: 01 becomes 5, 001 becomes
    // 9.
    uint64_t code = (uint64_t(1) << length) | b;
    while (t.at(t.limit, length) > code) {
      const size_t slot = size_t(t.n3) + length;
      if (slot >= t.extend_size) return DecodeResult::bad_code;
      // The sum wraps at 16 bits, so an entry can act as a negative offset: 0xFFFE plus code 5
      // gives entry 3.
      const size_t k = uint16_t(t.at(t.extend, slot) + code);
      if (k >= t.extend_size) return DecodeResult::bad_code;
      const unsigned extra = t.at(t.extend, k);
      // An extension of no bits would repeat this step forever; a length of n0 or more would index
      // past LIMIT and BASE.
      if (extra == 0 || length + extra >= t.n0 || length + extra > kMaxCodeLength) {
        return DecodeResult::bad_code;
      }
      if (!in.read(extra, b)) return DecodeResult::truncated;
      length += extra;
      code = (code << extra) | b;
    }
    index = uint16_t(t.at(t.base, length) + code);
  }
  if (index >= t.n1) return DecodeResult::bad_code;
  s = t.at(t.symbol, index) & 0xFF;
  return DecodeResult::ok;
}

}  // namespace

DecodeResult HuffmanDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest) {
  if (header.size() < kHuffmanCountsSize) return DecodeResult::bad_header;
  const uint8_t* h = header.data();
  Tables t{};
  t.n0 = load_le16(h);
  t.n1 = load_le16(h + 2);
  const unsigned m = load_le16(h + 4);
  t.n3 = load_le16(h + 6);
  // EXTEND has n3 + n0 - 1 entries and needs at least one, since entry 0 is the first code length.
  if (t.n0 < 1 || t.n3 + t.n0 < 2 || m < 1) return DecodeResult::bad_header;
  const HuffmanCounts counts{uint16_t(t.n0), uint16_t(t.n1), uint16_t(m), uint16_t(t.n3)};
  if (header.size() < huffman_header_size(counts)) return DecodeResult::bad_header;
  t.limit = h + kHuffmanCountsSize;
  t.base = t.limit + 2 * t.n0;
  t.symbol = t.base + 2 * t.n0;
  t.extend = t.symbol + 2 * t.n1;
  t.extend_size = size_t(t.n3) + t.n0 - 1;
  const unsigned first_length = t.at(t.extend, 0);
  if (first_length >= t.n0 || first_length > kMaxCodeLength) return DecodeResult::bad_header;
  // A code of no bits would decode forever without reading the stream.
  if (first_length == 0 && t.at(t.limit, 0) <= 1) return DecodeResult::bad_header;

  const size_t total = size_t(dims_width(dims)) * dims_height(dims);
  if (dest.size() < total) return DecodeResult::no_room;

  uint8_t* out = dest.data();
  size_t remaining = total;
  const int64_t half = m / 2;
  int64_t previous = 0;
  bool run_next = false;
  BitReader in(data);
  while (remaining > 0) {
    uint32_t s;
    if (DecodeResult r = decode_symbol(t, in, first_length, s); r != DecodeResult::ok) return r;
    // With m = 256, half is 128: after 1, symbol 131 gives 1 - 3 = -2, which wraps to 254.
    int64_t value = previous - (int64_t(s) - half);
    if (value < 0) {
      value += m;
    } else if (value >= int64_t(m)) {
      value -= m;
    }
    // One wrap is not enough for a symbol far outside a small m: with m = 16, symbol 255 after 0
    // gives -247, then -231.
    if (value < 0 || value >= int64_t(m)) return DecodeResult::bad_code;
    previous = value;
    if (run_next) {
      run_next = false;
      if (size_t(value) > remaining) return DecodeResult::bad_run;
      std::memset(out, 0, size_t(value));
      out += value;
      remaining -= size_t(value);
    } else if (value == 0) {
      run_next = true;
    } else {
      *out++ = uint8_t(value);
      --remaining;
    }
  }
  return DecodeResult::ok;
}

}  // namespace vz::data
