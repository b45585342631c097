// Bit output in the layout the decoders read: little-endian u32 words, filled from bit 31 down.
#pragma once

#include <cstdint>
#include <vector>

namespace vz::tools::codec {

class BitWriter {
 public:
  // Appends the low `bits` bits of v (0 to 32), most significant first.
  void put(uint32_t v, unsigned bits) {
    if (bits == 0) return;
    acc_ = (acc_ << bits) | (bits == 32 ? v : v & ((1u << bits) - 1));
    pending_ += bits;
    while (pending_ >= 32) {
      pending_ -= 32;
      push(uint32_t(acc_ >> pending_));
      acc_ &= (uint64_t(1) << pending_) - 1;
    }
    total_ += bits;
  }
  uint64_t bit_count() const { return total_; }
  // The stream, its last word padded with zero bits.
  std::vector<uint8_t> finish() {
    if (pending_ > 0) push(uint32_t(acc_ << (32 - pending_)));
    pending_ = 0;
    acc_ = 0;
    return std::move(out_);
  }

 private:
  void push(uint32_t w) {
    for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(w >> (8 * i)));
  }
  std::vector<uint8_t> out_;
  uint64_t acc_ = 0;
  unsigned pending_ = 0;
  uint64_t total_ = 0;
};

}  // namespace vz::tools::codec
