/*
 * Draws, mirrors and rotates 1-bit glyph bitmaps, computes edge slopes in 16.16 fixed point, fills
 * tables of z increments, and sets or copies memory. The bit work rests on two constant tables:
 * one reverses the bits of a byte, the other spreads a nibble over four bytes. DOV_rotateGlyph
 * cuts a glyph into 8x8 blocks, turns each through rotateBlock and storeRows, and hands the new
 * dimensions back through its pointers. Glyph drawing and the z tables work on the current context
 * __DOV_dc; the other routines use only their arguments and the constant tables.
 */
#include "dov/block.h"

#include <cstring>
#include <cwchar>

#include "dov/dov.h"

#if defined(__SANITIZE_ADDRESS__)
#define DOV_CHECKED_STORES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The test is nested because a preprocessor
// without that operator could not parse the call in a combined condition.
#define DOV_CHECKED_STORES 1
#endif
#endif

namespace {

// Fills of 32-bit words. The sanitizer does not intercept wmemset, so its builds store word by
// word where it sees every store; release builds keep the library fill.
void fillWords(uint8_t* d, uint32_t value, size_t count) {
#ifdef DOV_CHECKED_STORES
  auto* w = reinterpret_cast<uint32_t*>(d);
  for (size_t i = 0; i < count; ++i) w[i] = value;
#else
  // wmemset writes whole wchar_t units, so a platform with a 2-byte wchar_t must fail to compile
  // here rather than fill half the range. The caller guarantees that d is 4-byte aligned.
  static_assert(sizeof(wchar_t) == 4);
  std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(value), count);
#endif
}

constexpr uint8_t reverseBits(uint8_t v) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (v & (1 << i)) r |= static_cast<uint8_t>(0x80 >> i);
  return r;
}

// t[k][n] moves bit j of the nibble n to bit k of byte j. For example t[3][5] has bits 0 and 2 of
// the nibble set, which gives 0x00080008.
struct RotTable {
  uint32_t t[8][16];
  constexpr RotTable() : t{} {
    for (int k = 0; k < 8; ++k)
      for (int n = 0; n < 16; ++n) {
        uint32_t w = 0;
        for (int j = 0; j < 4; ++j)
          if (n & (1 << j)) w |= 1u << (8 * j + k);
        t[k][n] = w;
      }
  }
};

constexpr RotTable kRot;

}  // namespace

// The macros expand to reverseBits(0) through reverseBits(255). All are constant expressions, so
// the table is filled before any dynamic initializer runs.
const uint8_t __DOV_mirrorTable[256] = {
#define M(i) reverseBits(i)
#define M4(i) M(i), M(i + 1), M(i + 2), M(i + 3)
#define M16(i) M4(i), M4(i + 4), M4(i + 8), M4(i + 12)
#define M64(i) M16(i), M16(i + 16), M16(i + 32), M16(i + 48)
    M64(0), M64(64), M64(128), M64(192)
#undef M64
#undef M16
#undef M4
#undef M
};

const uint32_t __DOV_rotTable[8][16] = {
#define R(k, n) kRot.t[k][n]
#define ROW(k)                                                                                \
  {                                                                                           \
    R(k, 0), R(k, 1), R(k, 2), R(k, 3), R(k, 4), R(k, 5), R(k, 6), R(k, 7), R(k, 8), R(k, 9), \
        R(k, 10), R(k, 11), R(k, 12), R(k, 13), R(k, 14), R(k, 15)                            \
  }
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4),
    ROW(5), ROW(6), ROW(7)
#undef ROW
#undef R
};

// ---------------------------------------------------------------------------------------------
// Glyphs.

void DOV_drawGlyph(const font_t* font, int x, int y, int ch) {
  ch &= 0xFF;
  // A character without a glyph is drawn as character 0; if that has no glyph either, the negative
  // offset test below ends the call.
  if (font->offset[ch] == -1) ch = 0;
  const int width = font->bitmapWidth()[ch];
  if (width == 0 || font->offset[ch] < 0) return;
  const rect_t& vp = __DOV_dc.a.viewPort;
  // The sum is formed in 64 bits so that a coordinate near the int limits cannot wrap round to a
  // visible position.
  const int64_t dx = int64_t{x} + vp.left, dy = int64_t{y} + vp.top;
  if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX)
    return;  // off every surface
  __DOV_dc.putMonoImage(&__DOV_dc, static_cast<int>(dx), static_cast<int>(dy), (width + 7) / 8,
                        font->fontHeight, font->glyphBits() + font->offset[ch]);
}

int DOV_getGlyphWidth(const font_t* font, int ch) { return font->bitmapWidth()[ch & 0xFF]; }
int DOV_getGlyphHeight(const font_t* font) { return font->fontHeight; }

// Reverses the byte order of each row as well as the bits in each byte, so the full byte width is
// mirrored: a 5-pixel glyph held in bits 7 to 3 ends up in bits 4 to 0. The buffers must not
// overlap, since later steps read source bytes from positions already written.
void DOV_mirrorGlyph(uint8_t* dst, const uint8_t* src, int byteWidth, int height) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = src + y * byteWidth;
    uint8_t* d = dst + y * byteWidth;
    for (int i = 0; i < byteWidth; ++i) d[i] = __DOV_mirrorTable[s[byteWidth - 1 - i]];
  }
}

void __DOV_rotateBitmap180(uint8_t* dst, const uint8_t* src, int byteWidth, int height) {
  const int n = byteWidth * height;
  // Walking the whole bitmap backwards reverses rows and columns at once: the last byte, with its
  // bits reversed, becomes the first. The buffers must not overlap.
  for (int i = 0; i < n; ++i) dst[i] = __DOV_mirrorTable[src[n - 1 - i]];
}

namespace {

// The eight output bytes of one block: byte m holds, at bit (7 - i) or bit i, bit m of source
// row i.
uint64_t rotateBlock(const uint8_t* src, int srcStride, bool anticlockwise, uint8_t mask) {
  uint32_t lo = 0, hi = 0;
  for (int i = 0; i < 8; ++i) {
    const uint8_t b = src[i * srcStride] & mask;
    // The row number selects the output bit. Anticlockwise the top row goes to bit 7, the leftmost
    // column; clockwise it goes to bit 0, the rightmost. A top-left pixel (0x80 in row 0) thus
    // becomes 0x80 in byte 7 anticlockwise, which storeRows puts in the bottom row.
    const uint32_t* t = __DOV_rotTable[anticlockwise ? 7 - i : i];
    lo |= t[b & 0xF];
    hi |= t[b >> 4];
  }
  return static_cast<uint64_t>(hi) << 32 | lo;
}

void storeRows(uint8_t* dst, int dstStride, uint64_t bytes, bool fromTop) {
  for (int m = 0; m < 8; ++m) {
    // Anticlockwise the lowest byte is the top row; clockwise it is the bottom row.
    dst[(fromTop ? m : 7 - m) * dstStride] = static_cast<uint8_t>(bytes >> (8 * m));
  }
}

// Mask of the leftmost `bits` pixels, for 0 to 8: with 3, 0xFF00 >> 3 is 0x1FE0, cut to 0xE0.
uint8_t leftBits(int bits) { return static_cast<uint8_t>(0xFF00 >> bits); }

}  // namespace

void __DOV_rotateFull8x8AClockwise(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride) {
  storeRows(dst, dstStride, rotateBlock(src, srcStride, true, 0xFF), true);
}

// Source pixels beyond the first `bits` count as blank, but all eight destination rows are still
// written.
void __DOV_rotatePartial8x8AClockwise(uint8_t* dst, int dstStride, const uint8_t* src,
                                      int srcStride, int bits) {
  storeRows(dst, dstStride, rotateBlock(src, srcStride, true, leftBits(bits)), true);
}

void __DOV_rotateFull8x8Clockwise(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride) {
  storeRows(dst, dstStride, rotateBlock(src, srcStride, false, 0xFF), false);
}

void __DOV_rotatePartial8x8Clockwise(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                                     int bits) {
  storeRows(dst, dstStride, rotateBlock(src, srcStride, false, leftBits(bits)), false);
}

// Rotation 0 turns by 180 degrees, 1 anticlockwise and 3 clockwise; other values leave the output
// and the dimensions untouched. dst must be separate from src and hold newBw * newH bytes, which
// can exceed the source size: 2 bytes by 12 rows (24 bytes) becomes 2 by 16 (32 bytes).
void DOV_rotateGlyph(uint8_t* dst, const uint8_t* src, int* byteWidth, int* height, int rotation) {
  const int bw = *byteWidth;
  const int h = *height;
  if (rotation == 0) {
    __DOV_rotateBitmap180(dst, src, bw, h);
    return;
  }
  if (rotation != 1 && rotation != 3) return;
  const int newBw = (h + 7) / 8;  // source rows become destination columns
  const int newH = 8 * bw;
  std::memset(dst, 0, static_cast<size_t>(newBw) * newH);
  const bool acw = rotation == 1;
  for (int rb = 0; rb < newBw; ++rb) {
    // Eight source rows, the missing ones of the last block read as blank.
    const int rows = h - 8 * rb < 8 ? h - 8 * rb : 8;
    for (int cb = 0; cb < bw; ++cb) {
      // Gathering the column into a zeroed buffer lets the full 8x8 routines run with stride 1
      // without reading past the last source row.
      uint8_t column[8] = {};
      for (int i = 0; i < rows; ++i) column[i] = src[(8 * rb + i) * bw + cb];
      // Anticlockwise: source row block rb is destination byte column rb, source byte column
      // cb lands in the rows counted from the bottom; clockwise the other way round.
      const int dstCol = acw ? rb : newBw - 1 - rb;
      const int dstRow = acw ? newH - 8 - 8 * cb : 8 * cb;
      uint8_t* d = dst + dstRow * newBw + dstCol;
      if (acw)
        __DOV_rotateFull8x8AClockwise(d, newBw, column, 1);
      else
        __DOV_rotateFull8x8Clockwise(d, newBw, column, 1);
    }
  }
  *byteWidth = newBw;
  *height = newH;
}

// ---------------------------------------------------------------------------------------------
// Slopes.

namespace {
// Step of a value per line along an edge of height dy (16.16, dy > 0).
fix32_t perLine(fix32_t from, fix32_t to, fix32_t dy) {
  // The 64-bit difference leaves room for the shift by 16 below. A rise of 0x30000 over a dy of
  // 0x20000 gives 0x18000, or 1.5 per line.
  const int64_t diff = static_cast<int64_t>(to) - from;
  // An edge no taller than one line gets the whole difference as its step, because dividing by a
  // small fraction would inflate the slope far beyond the edge's own extent.
  if (dy <= 0x10000) return static_cast<fix32_t>(diff);
  return static_cast<fix32_t>((diff << 16) / dy);
}
int direction(fix32_t dy) { return dy > 0 ? 1 : (dy < 0 ? -1 : 0); }
}  // namespace

// Returns the sign of the y difference. The slope is written only when p2 lies below p1, so the
// caller must check for 1 before using it; the variants below follow the same rule.
int __DOV_computeSlope(const fxpoint_t* p1, const fxpoint_t* p2, fix32_t* slope) {
  const fix32_t dy = p2->y - p1->y;
  if (dy > 0) *slope = perLine(p1->x, p2->x, dy);
  return direction(dy);
}

int __DOV_cComputeSlope(const cvertex_t* p1, const cvertex_t* p2, fix32_t* cSlope,
                        fix32_t* xSlope) {
  const fix32_t dy = p2->y - p1->y;
  if (dy > 0) {
    *xSlope = perLine(p1->x, p2->x, dy);
    *cSlope = perLine(p1->c, p2->c, dy);
  }
  return direction(dy);
}

int __DOV_rgbComputeSlope(const rgbvertex_t* p1, const rgbvertex_t* p2, fix32_t* rSlope,
                          fix32_t* gSlope, fix32_t* bSlope, fix32_t* xSlope) {
  const fix32_t dy = p2->y - p1->y;
  if (dy > 0) {
    *xSlope = perLine(p1->x, p2->x, dy);
    *rSlope = perLine(p1->r, p2->r, dy);
    *gSlope = perLine(p1->g, p2->g, dy);
    *bSlope = perLine(p1->b, p2->b, dy);
  }
  return direction(dy);
}

int __DOV_zComputeSlope(const zvertex_t* p1, const zvertex_t* p2, fix32_t* zSlope,
                        fix32_t* xSlope) {
  const fix32_t dy = p2->y - p1->y;
  if (dy > 0) {
    *xSlope = perLine(p1->x, p2->x, dy);
    *zSlope = perLine(p1->z, p2->z, dy);
  }
  return direction(dy);
}

void __DOV_preRenderScanLine16(int x0, int x1, int x2) {
  if (x2 <= x1 || !__DOV_dc.zShare) return;
  auto* table = static_cast<uint16_t*>(__DOV_dc.zShare);
  const int64_t step = __DOV_dc.tr.dzdx;
  int64_t v = static_cast<int64_t>(x1 - x0) * step;
  // Entries are indexed by absolute x but hold the increment since x0, without a starting z. With
  // a step of 0x10000, the entry three pixels from x0 is 0x30000 >> 15 = 6.
  for (int x = x1; x < x2; ++x, v += step) table[x] = static_cast<uint16_t>(v >> 15);
}

void __DOV_preRenderScanLine32(int x0, int x1, int x2) {
  if (x2 <= x1 || !__DOV_dc.zShare) return;
  auto* table = static_cast<int32_t*>(__DOV_dc.zShare);
  const int64_t step = __DOV_dc.tr.dzdx;
  int64_t v = static_cast<int64_t>(x1 - x0) * step;
  // Unlike the 16-bit table, this keeps the increment unshifted, reduced to its low 32 bits.
  for (int x = x1; x < x2; ++x, v += step) table[x] = static_cast<int32_t>(v);
}

// ---------------------------------------------------------------------------------------------
// Block routines: single stores up to a 4-byte boundary, then whole words, then the rest.

void __DOV_memset(void* dst, int value, size_t count) {
  auto* d = static_cast<uint8_t*>(dst);
  const auto b = static_cast<uint8_t>(value);
  while (count && (reinterpret_cast<uintptr_t>(d) & 3)) {
    *d++ = b;
    --count;
  }
  const size_t words = count / 4;
  std::memset(d, b, words * 4);
  d += words * 4;
  for (size_t i = 0; i < (count & 3); ++i) d[i] = b;
}

void __DOV_memsetw(void* dst, uint16_t value, size_t count) {
  auto* d = static_cast<uint8_t*>(dst);
  // Must come before the alignment step, where decrementing a zero count would wrap to a huge
  // value.
  if (count == 0) return;
  if (reinterpret_cast<uintptr_t>(d) & 1) {
    // Not even 2-byte aligned: no word stores can be aligned, store value by value.
    for (size_t i = 0; i < count; ++i) std::memcpy(d + 2 * i, &value, 2);
    return;
  }
  if (reinterpret_cast<uintptr_t>(d) & 2) {
    std::memcpy(d, &value, 2);
    d += 2;
    --count;
  }
  // Both halves are equal, so the byte order of the machine does not matter. Six values starting
  // at an address that is 2 past a word boundary are stored as one single, two pairs and one
  // single.
  const uint32_t pair = value | static_cast<uint32_t>(value) << 16;
  const size_t pairs = count / 2;
  fillWords(d, pair, pairs);
  if (count & 1) std::memcpy(d + pairs * 4, &value, 2);
}

void __DOV_memsetl(void* dst, uint32_t value, size_t count) {
  auto* d = static_cast<uint8_t*>(dst);
  if ((reinterpret_cast<uintptr_t>(d) & 3) == 0) {
    fillWords(d, value, count);
    return;
  }
  // memcpy stores each value without assuming alignment, which fillWords would require.
  for (size_t i = 0; i < count; ++i) std::memcpy(d + 4 * i, &value, 4);
}

void DOV_memcpy(void* dst, const void* src, size_t count) { std::memcpy(dst, src, count); }
void DOV_memcpyVIRTSRC(void* dst, const void* src, size_t count) { std::memcpy(dst, src, count); }
void DOV_memcpyVIRTDST(void* dst, const void* src, size_t count) { std::memcpy(dst, src, count); }
