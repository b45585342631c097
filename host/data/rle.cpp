#include <bit>
#include <cstring>

#include "host/data/bit_reader.h"
#include "host/data/codec.h"

namespace vz::data {
namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

inline uint32_t word_at(const uint8_t* p) { return load_le32(p); }

// The 64 stream bits from bit position pos; the three words from pos's word on must exist.
inline uint64_t peek64(const uint8_t* words, uint64_t pos) {
  const uint8_t* p = words + (pos >> 5) * 4;
  const unsigned s = unsigned(pos & 31);
  const uint64_t hi = (uint64_t(word_at(p)) << 32) | word_at(p + 4);
  return (hi << s) | ((uint64_t(word_at(p + 8)) << s) >> 32);
}

// The next 8 fields of `bits` bits (1-8) from the window as 8 texels, the first in byte 0.
inline uint64_t spread(uint64_t window, unsigned bits) {
  if (bits == 8) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(window);
    return window;
  }
  const uint64_t mask = (1u << bits) - 1;
  uint64_t t = 0;
  for (unsigned j = 0; j < 8; ++j) t |= ((window >> (64 - bits * (j + 1))) & mask) << (8 * j);
  if constexpr (std::endian::native == std::endian::big) t = __builtin_bswap64(t);
  return t;
}

// Bit mask with the top bit of the first zero byte (in memory order) lowest among its bits.
inline uint64_t zero_bytes(uint64_t t) { return (t - kOnes) & ~t & kHighs; }

}  // namespace

DecodeResult RLEDecode(Bytes header, Bytes data, uint32_t dims, Pixels dest) {
  if (header.size() < kRleHeaderSize) return DecodeResult::bad_header;
  const unsigned pixel_bits = load_le16(header.data());
  const unsigned run_bits = load_le16(header.data() + 2);
  // A field of no bits would never advance the stream.
  if (pixel_bits < 1 || pixel_bits > 32 || run_bits < 1 || run_bits > 32) {
    return DecodeResult::bad_header;
  }
  const size_t total = size_t(dims_width(dims)) * dims_height(dims);
  if (dest.size() < total) return DecodeResult::no_room;

  uint8_t* out = dest.data();
  size_t remaining = total;
  const uint64_t step = (uint64_t(1) << run_bits) - 1;  // what each all-zero run field adds
  const uint8_t* words = data.data();
  const uint64_t stream_bits = uint64_t(data.size() / 4) * 32;
  // While 96 bits remain from pos's word on, windows of 64 bits can be read unchecked.
  const uint64_t fast_end = stream_bits >= 96 ? stream_bits - 95 : 0;
  const bool byte_fields = pixel_bits <= 8;  // eight fields fit one 64-bit window
  uint64_t pos = 0;

  // Reads a field of n bits (1 to 32) at pos; false at the end of the stream.
  auto read = [&](unsigned n, uint32_t& v) {
    if (pos + n > stream_bits) return false;
    if (pos < fast_end) {
      v = uint32_t(peek64(words, pos) >> (64 - n));
    } else {
      BitReader tail(data.subspan((pos >> 5) * 4));
      uint32_t skip;
      tail.read(unsigned(pos & 31), skip);
      tail.read(n, v);
    }
    pos += n;
    return true;
  };

  while (remaining > 0) {
    if (byte_fields && remaining >= 8 && pos < fast_end) {
      // Eight opaque texels at once, or as many as come before the first zero field.
      const uint64_t texels = spread(peek64(words, pos), pixel_bits);
      const uint64_t zeros = zero_bytes(texels);
      std::memcpy(out, &texels, 8);
      if (zeros == 0) {
        out += 8;
        remaining -= 8;
        pos += 8 * pixel_bits;
        continue;
      }
      const unsigned opaque = unsigned(std::countr_zero(zeros)) / 8;
      out += opaque;
      remaining -= opaque;
      pos += opaque * pixel_bits + pixel_bits;
    } else {
      uint32_t v = 0;
      if (!read(pixel_bits, v)) return DecodeResult::truncated;
      if (v != 0) {
        *out++ = uint8_t(v);
        --remaining;
        continue;
      }
    }
    // A transparent run: zero fields add `step` each, the first non-zero field ends it.
    uint64_t run = 0;
    uint32_t r;
    for (;;) {
      if (!read(run_bits, r)) return DecodeResult::truncated;
      if (r != 0) break;
      run += step;
      if (run >= remaining) return DecodeResult::bad_run;
    }
    run += r;
    if (run > remaining) return DecodeResult::bad_run;
    if (run <= 16 && remaining >= 16) {
      std::memset(out, 0, 16);  // a fixed-size store; the texels past the run come later
    } else {
      std::memset(out, 0, run);
    }
    out += run;
    remaining -= run;
  }
  return DecodeResult::ok;
}

}  // namespace vz::data
