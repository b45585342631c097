// Helpers of the routines shared by the 15/16, 24 and 32-bit drivers.
#include "dov/drivers/packed/depth.h"

namespace packed {

// Source and destination must not overlap when op is 0, because that case is a memcpy. The codes
// match the write modes of rop, so the two switches have to change together.
void combineBytes(uint8_t* dst, const uint8_t* src, size_t n, int op) {
  switch (op) {
    case 0: std::memcpy(dst, src, n); break;
    case 3:
      for (size_t i = 0; i < n; ++i) dst[i] ^= src[i];
      break;
    case 2:
      for (size_t i = 0; i < n; ++i) dst[i] |= src[i];
      break;
    default:
      for (size_t i = 0; i < n; ++i) dst[i] &= src[i];
      break;
  }
}

LineSetup setupLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2, bool round) {
  LineSetup L{};
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t sdy = static_cast<int64_t>(y2) - y1;
  const int64_t dy = sdy < 0 ? -sdy : sdy;
  L.s = sdy < 0 ? -1 : 1;
  // A 45-degree line counts as x-major. No sign is kept for dx, so the caller must pass x1 <= x2.
  L.xMajor = dy <= dx;
  const int64_t dMajor = L.xMajor ? dx : dy;
  const int64_t dMinor = L.xMajor ? dy : dx;
  L.incr1 = 2 * dMinor;
  L.d = 2 * dMinor - dMajor;
  L.incr2 = 2 * dMinor - 2 * dMajor;
  L.x = DOV_fixRound(x1);
  L.y = DOV_fixRound(y1);
  const int64_t ex = static_cast<int64_t>(L.x) * 65536 - x1;
  const int64_t ey = static_cast<int64_t>(L.y) * 65536 - y1;
  const int64_t half = round ? 0x8000 : 0;
  // ex and ey measure how far the rounded first pixel lies from the exact start. Shifting the
  // error term by them keeps a line with a fractional start on its true path.
  const int64_t corr = ((2 * dy * ex + half) >> 16) - L.s * ((2 * dx * ey + half) >> 16);
  L.d += L.xMajor ? corr : -corr;
  L.count = static_cast<int>(dMajor >> 16) + 1;
  return L;
}

void stretchRepeats(uint32_t* repeats, int count, fix32_t zoom) {
  for (int i = 0; i < count; ++i)
    repeats[i] = static_cast<uint32_t>(stretchRow(i + 1, zoom) - stretchRow(i, zoom));
}

}  // namespace packed
