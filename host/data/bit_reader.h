// Bit input of the image streams: little-endian u32 words, read from bit 31 of each word down.
// The reader never looks past the end of its span; a read that needs bits the span does not hold
// fails instead.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vz::data {

class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> data)
      : next_(data.data()), words_left_(data.size() / 4) {}

  // Reads n bits (0 to 32) into v; false when the stream ends first.
  bool read(unsigned n, uint32_t& v) {
    if (count_ < n) {
      refill();
      if (count_ < n) return false;
    }
    v = n ? uint32_t(buf_ >> (64 - n)) : 0;
    buf_ = n ? buf_ << n : buf_;
    count_ -= n;
    return true;
  }

  // Makes up to 64 bits available at the top of the window (fewer at the end of the stream).
  void fill() {
    while (count_ <= 32 && words_left_) push_word();
  }
  // The next bits, left-aligned; only the first available() are meaningful.
  uint64_t window() const { return buf_; }
  unsigned available() const { return count_; }
  // Drops n bits, n <= available().
  void skip(unsigned n) {
    buf_ = n < 64 ? buf_ << n : 0;
    count_ -= n;
  }

 private:
  void refill() {
    if (count_ <= 32 && words_left_) push_word();
  }
  void push_word() {
    uint32_t w;
    std::memcpy(&w, next_, 4);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
    buf_ |= uint64_t(w) << (32 - count_);
    next_ += 4;
    --words_left_;
    count_ += 32;
  }

  const uint8_t* next_;
  size_t words_left_;
  uint64_t buf_ = 0;  // the next bits, left-aligned; bits below the first count_ are zero
  unsigned count_ = 0;
};

}  // namespace vz::data
