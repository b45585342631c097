// A memory context on a caller's buffer with guard bytes around it: a known pattern before the
// first row, after the last, and in every row's padding past its pixels, so that a test or a
// fuzz target can tell whether a drawing call wrote anywhere outside the surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dov/dov.h"

namespace dovtest {

class Guarded {
 public:
  static constexpr size_t kGuard = 256;
  static constexpr uint8_t kPattern = 0xA5;

  // pitch 0: the row's bytes rounded up to 4, plus 4 bytes of padding to watch.
  Guarded(int width, int height, int bitsPerPixel, const pixel_format_t* pf, int pitch = 0)
      : width_(width), height_(height), bits_(bitsPerPixel) {
    rowBytes_ = (width * (bitsPerPixel == 15 ? 16 : bitsPerPixel) + 7) / 8;
    pitch_ = pitch > 0 ? pitch : ((rowBytes_ + 3) & ~3) + 4;
    mem_.assign(2 * kGuard + static_cast<size_t>(pitch_) * height, kPattern);
    for (int y = 0; y < height; ++y)
      for (int i = 0; i < rowBytes_; ++i) mem_[kGuard + static_cast<size_t>(y) * pitch_ + i] = 0;
    dc_ = DOV_createCustomDC(width, height, bitsPerPixel, pf, pitch_, surface());
  }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;
  ~Guarded() {
    if (dc_) DOV_destroyDC(dc_);
  }

  DOVDC* dc() const { return dc_; }
  // After the library shut down (its contexts gone with it): the buffer alone is left.
  void forget() { dc_ = nullptr; }
  uint8_t* surface() { return mem_.data() + kGuard; }
  int pitch() const { return pitch_; }

  // True while every byte outside the pixels still holds the pattern. Below 8 bits the unused
  // low bits of a row's last byte belong to the row and are not watched.
  bool intact() const {
    for (size_t i = 0; i < mem_.size(); ++i) {
      if (mem_[i] == kPattern) continue;
      if (i < kGuard || i >= mem_.size() - kGuard) return false;
      const size_t inRow = (i - kGuard) % static_cast<size_t>(pitch_);
      if (inRow >= static_cast<size_t>(rowBytes_)) return false;
    }
    return true;
  }

  // The raw value of pixel (x, y) (1, 4 and 8-bit indexes, or the packed colour). The 1 and
  // 4-bit drivers keep a surface of their own (left to the sanitizer to watch): read where the
  // context draws.
  uint32_t pixel(int x, int y) const {
    const auto* base = static_cast<const uint8_t*>(dc_->surface);
    const uint8_t* row = base + static_cast<size_t>(y) * static_cast<size_t>(dc_->mi.bytesPerLine);
    switch (bits_) {
      case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
      case 4: return x & 1 ? row[x >> 1] & 15 : row[x >> 1] >> 4;
      default: {
        const int n = (bits_ + 7) / 8;
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(row[x * n + i]) << (8 * i);
        return v;
      }
    }
  }

  // Pixels that are not 0.
  int drawn() const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += pixel(x, y) != 0;
    return n;
  }

 private:
  int width_, height_, bits_;
  int rowBytes_ = 0, pitch_ = 0;
  std::vector<uint8_t> mem_;
  DOVDC* dc_ = nullptr;
};

}  // namespace dovtest

namespace dovtest {

// A 90-byte BMP whose header claims 25,603 x 30,722 pixels at 32 bits (3.1 GB of rows).
inline std::vector<uint8_t> hugeClaimBmp() {
  std::vector<uint8_t> b(90, 0);
  const auto put32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 90);
  put32(10, 54);
  put32(14, 40);
  put32(18, 25603);
  put32(22, 30722);
  b[26] = 1;   // planes
  b[28] = 32;  // bits per pixel
  return b;
}

}  // namespace dovtest
