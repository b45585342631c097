// 15/16-bit packed-pixel drawing routines. A pixel is one 16-bit word; the routines move words
// and never look inside them, except the conversions from 24-bit sources.
#include <algorithm>
#include <cstring>

#include "dov/drivers/packed/packed.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/text.h"

namespace {

inline uint16_t* row16(const DOVDC& dc, int y) {
  return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(dc.surface) +
                                     static_cast<ptrdiff_t>(y) * dc.mi.bytesPerLine);
}

inline uint16_t* at16(const DOVDC& dc, int x, int y) { return row16(dc, y) + x; }

// Write modes: 0 replace, 2 OR, 3 XOR, anything else AND.
inline uint16_t rop(uint16_t dst, uint16_t c, int mode) {
  switch (mode) {
    case DOV_REPLACE_MODE: return c;
    case DOV_OR_MODE: return dst | c;
    case DOV_XOR_MODE: return dst ^ c;
    default: return dst & c;
  }
}

// Word fill: one 16-bit store to reach a 4-byte boundary, whole 32-bit words, one trailing word.
inline void fill16(uint16_t* p, int n, uint16_t c) { __DOV_memsetw(p, c, static_cast<size_t>(n)); }

void ropSpan(uint16_t* p, int n, uint16_t c, int mode) {
  switch (mode) {
    case DOV_REPLACE_MODE: fill16(p, n, c); break;
    case DOV_OR_MODE:
      for (int i = 0; i < n; ++i) p[i] |= c;
      break;
    case DOV_XOR_MODE:
      for (int i = 0; i < n; ++i) p[i] ^= c;
      break;
    default:
      for (int i = 0; i < n; ++i) p[i] &= c;
      break;
  }
}

inline bool solidReplace(const DOVDC& dc) {
  return dc.a.writeMode == DOV_REPLACE_MODE && dc.a.penStyle == DOV_BITMAP_SOLID;
}

inline uint8_t rol8(uint8_t b, int n) {
  n &= 7;
  return static_cast<uint8_t>((b << n) | (b >> ((8 - n) & 7)));
}

// Combines a run of pixels from `src` into `dst`: 0 copies, 3 XOR, 2 OR, others AND.
void combineRun(uint16_t* dst, const uint16_t* src, int n, int op) {
  switch (op) {
    case 0: std::memcpy(dst, src, static_cast<size_t>(n) * 2); break;
    case 3:
      for (int i = 0; i < n; ++i) dst[i] ^= src[i];
      break;
    case 2:
      for (int i = 0; i < n; ++i) dst[i] |= src[i];
      break;
    default:
      for (int i = 0; i < n; ++i) dst[i] &= src[i];
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pixels and scan lines.

color_t PACKED16_getPixel(int x, int y) { return *at16(__DOV_dc, x, y); }

void PACKED16_putPixel(int x, int y) {
  uint16_t* p = at16(__DOV_dc, x, y);
  *p = rop(*p, static_cast<uint16_t>(__DOV_dc.intColor), __DOV_dc.a.writeMode);
}

void PACKED16_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int, int op) {
  if (x2 <= x1) return;
  combineRun(static_cast<uint16_t*>(buffer), at16(*dc, x1, y), x2 - x1, op);
}

void PACKED16_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int, int op) {
  if (x2 <= x1) return;
  combineRun(at16(*dc, x1, y), static_cast<const uint16_t*>(buffer), x2 - x1, op);
}

void PACKED16_scanLine(int y, int x1, int x2) {
  if (x1 == x2) return;
  if (x2 < x1) std::swap(x1, x2);
  DOVDC& dc = __DOV_dc;
  const uint16_t c = static_cast<uint16_t>(dc.intColor);
  const int mode = dc.a.writeMode;
  uint16_t* p = at16(dc, x1, y);
  const int n = x2 - x1;
  switch (dc.a.penStyle) {
    case DOV_BITMAP_SOLID: ropSpan(p, n, c, mode); return;
    case DOV_BITMAP_PATTERN_TRANSPARENT:
    case DOV_BITMAP_PATTERN_OPAQUE: {
      const bool opaque = dc.a.penStyle == DOV_BITMAP_PATTERN_OPAQUE;
      const uint16_t back = static_cast<uint16_t>(dc.intBackColor);
      uint8_t b = rol8(dc.a.penPat.p[y & 7], x1 & 7);
      for (int i = 0; i < n; ++i) {
        const bool bit = b & 0x80;
        b = rol8(b, 1);
        if (bit)
          p[i] = rop(p[i], c, mode);
        else if (opaque)
          p[i] = rop(p[i], back, mode);
      }
      return;
    }
    default: DOV_state.emu.scanLine(y, x1, x2); return;
  }
}

void PACKED16_fillRect(int left, int top, int right, int bottom) {
  DOVDC& dc = __DOV_dc;
  if (solidReplace(dc)) {
    const uint16_t c = static_cast<uint16_t>(dc.intColor);
    const int n = right - left;
    for (int y = top; y < bottom; ++y) fill16(at16(dc, left, y), n, c);
    return;
  }
  for (int y = top; y < bottom; ++y) dc.r.scanLine(y, left, right);
}

void PACKED16_drawScanList(int y, int count, const int16_t* scans) {
  DOVDC& dc = __DOV_dc;
  const bool fast = solidReplace(dc);
  const uint16_t c = static_cast<uint16_t>(dc.intColor);
  for (int i = 0; i < count; ++i, ++y) {
    int a = static_cast<uint16_t>(scans[2 * i]);
    int b = static_cast<uint16_t>(scans[2 * i + 1]);
    if (a == b) continue;
    if (b < a) std::swap(a, b);
    if (fast)
      fill16(at16(dc, a, y), b - a, c);
    else
      dc.r.scanLine(y, a, b);
  }
}

void PACKED16_trap() {
  DOVDC& dc = __DOV_dc;
  trap_t& t = dc.tr;
  if (t.count == 0) return;
  int y = t.y;
  t.y += t.count;
  const uint16_t c = static_cast<uint16_t>(dc.intColor);
  fix32_t x1 = t.x1, x2 = t.x2;
  for (int i = 0; i < t.count; ++i, ++y) {
    int a = DOV_fixRound(x1), b = DOV_fixRound(x2);
    if (b < a) std::swap(a, b);
    if (a < b) fill16(at16(dc, a, y), b - a, c);
    x1 += t.slope1;
    x2 += t.slope2;
  }
  t.x1 = x1;
  t.x2 = x2;
}

// ---------------------------------------------------------------------------------------------
// Lines.

namespace {

struct LineSetup {
  bool xMajor;
  int s;          // row step: +1 down, -1 up
  int64_t d, incr1, incr2;
  int count;
  int x, y;
};

// Fixed-point Bresenham set-up with the sub-pixel start correction; `round` rounds the two
// correction products to nearest instead of flooring them.
LineSetup setupLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2, bool round) {
  LineSetup L{};
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t sdy = static_cast<int64_t>(y2) - y1;
  const int64_t dy = sdy < 0 ? -sdy : sdy;
  L.s = sdy < 0 ? -1 : 1;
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
  const int64_t corr = ((2 * dy * ex + half) >> 16) - L.s * ((2 * dx * ey + half) >> 16);
  L.d += L.xMajor ? corr : -corr;
  L.count = static_cast<int>(dMajor >> 16) + 1;
  return L;
}

template <int Mode>
void drawLine(LineSetup L, uint16_t c) {
  DOVDC& dc = __DOV_dc;
  const ptrdiff_t pitch = dc.mi.bytesPerLine / 2;
  uint16_t* p = at16(dc, L.x, L.y);
  const ptrdiff_t major = L.xMajor ? 1 : L.s * pitch;
  const ptrdiff_t minor = L.xMajor ? L.s * pitch : 1;
  for (int i = 0; i < L.count; ++i) {
    *p = rop(*p, c, Mode);
    p += major;
    // A tie stays on the line in replace mode and steps in the combining modes.
    if (Mode == DOV_REPLACE_MODE ? L.d > 0 : L.d >= 0) {
      L.d += L.incr2;
      p += minor;
    } else {
      L.d += L.incr1;
    }
  }
}

}  // namespace

void PACKED16_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  DOVDC& dc = __DOV_dc;
  const uint16_t c = static_cast<uint16_t>(dc.intColor);
  const int mode = dc.a.writeMode;
  if (x2 == x1) {
    const int a = DOV_fixRound(y1), b = DOV_fixRound(y2);
    const int top = std::min(a, b);
    const int n = std::abs(b - a) + 1;
    const ptrdiff_t pitch = dc.mi.bytesPerLine / 2;
    uint16_t* p = at16(dc, DOV_fixRound(x1), top);
    for (int i = 0; i < n; ++i, p += pitch) *p = rop(*p, c, mode);
    return;
  }
  const LineSetup L = setupLine(x1, y1, x2, y2, false);
  switch (mode) {
    case DOV_REPLACE_MODE: drawLine<DOV_REPLACE_MODE>(L, c); break;
    case DOV_OR_MODE: drawLine<DOV_OR_MODE>(L, c); break;
    case DOV_XOR_MODE: drawLine<DOV_XOR_MODE>(L, c); break;
    default: drawLine<DOV_AND_MODE>(L, c); break;
  }
}

void PACKED16_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  DOVDC& dc = __DOV_dc;
  LineSetup L = setupLine(x1, y1, x2, y2, true);
  const uint32_t stipple = dc.a.lineStipple & 0xFFFF;
  uint32_t work = stipple >> (dc.a.stippleCount & 15);
  dc.a.stippleCount += static_cast<uint32_t>(L.count);
  const uint16_t c = static_cast<uint16_t>(dc.intColor);
  const ptrdiff_t pitch = dc.mi.bytesPerLine / 2;
  uint16_t* p = at16(dc, L.x, L.y);
  const ptrdiff_t major = L.xMajor ? 1 : L.s * pitch;
  const ptrdiff_t minor = L.xMajor ? L.s * pitch : 1;
  for (int i = 0; i < L.count; ++i) {
    if (work & 1) *p = c;
    work >>= 1;
    if (work == 0) work = stipple;
    p += major;
    if (L.d > 0) {
      L.d += L.incr2;
      p += minor;
    } else {
      L.d += L.incr1;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Ellipse outline: integer midpoint stepping over both regions.

void PACKED16_ellipse(int left, int top, int A, int B, int clip) {
  DOVDC& dc = __DOV_dc;
  const uint16_t c = static_cast<uint16_t>(dc.intColor);
  const int mode = dc.a.writeMode;
  const rect_t cr = dc.clipRectDev;
  const bool testClip = clip & 1;
  auto plot = [&](int x, int y) {
    if (testClip && (x < cr.left || x >= cr.right || y < cr.top || y >= cr.bottom)) return;
    uint16_t* p = at16(dc, x, y);
    *p = rop(*p, c, mode);
  };
  const int64_t a2 = static_cast<int64_t>(A) * A;
  const int64_t b2 = static_cast<int64_t>(B) * B;
  int xl = left + A / 2;
  int xr = xl;
  int64_t s = 0;
  int64_t d = a2 - 2 * a2 * B + 4 * b2;
  if (A & 1) {
    xr = xl + 1;
    s = 4 * b2;
    d = a2 - 2 * a2 * B + 9 * b2;
  }
  int64_t t = 4 * a2 * B;
  int topY = top, botY = top + B;
  auto set4 = [&](bool stepX, bool stepY) {
    if (stepX) {
      --xl;
      ++xr;
    }
    if (stepY) {
      ++topY;
      --botY;
    }
    plot(xl, topY);
    plot(xr, topY);
    if (topY != botY) {
      plot(xl, botY);
      plot(xr, botY);
    }
  };
  bool stepX = false, stepY = false;
  while (s < t) {
    set4(stepX, stepY);
    stepX = true;
    stepY = d >= 0;
    if (stepY) {
      t -= 8 * a2;
      d -= t;
    }
    s += 8 * b2;
    d += 4 * b2 + s;
  }
  d += 3 * (a2 - b2) - (t + s) / 2;
  while (t >= 0) {
    set4(stepX, stepY);
    stepY = true;
    stepX = d < 0;
    if (stepX) {
      s += 8 * b2;
      d += s;
    }
    t -= 8 * a2;
    d += 4 * a2 - t;
  }
}

// ---------------------------------------------------------------------------------------------
// Monochrome and mouse images.

namespace {

void monoFast(DOVDC& dc, int x, int y, int byteWidth, int height, const uint8_t* image) {
  const uint16_t c = static_cast<uint16_t>(dc.intColor);
  for (int r = 0; r < height; ++r, image += byteWidth) {
    uint16_t* p = at16(dc, x, y + r);
    for (int i = 0; i < byteWidth; ++i, p += 8) {
      const uint8_t b = image[i];
      if (!b) continue;
      for (int bit = 0; bit < 8; ++bit)
        if (b & (0x80 >> bit)) p[bit] = c;
    }
  }
}

}  // namespace

void PACKED16_putMonoImage(DOVDC* dcp, int x, int y, int byteWidth, int height,
                           const uint8_t* image) {
  DOVDC& dc = *dcp;
  const rect_t cr = dc.clipRectDev;
  const int width = 8 * byteWidth;
  if (byteWidth <= 0 || height <= 0) return;
  if (y >= cr.top && y + height < cr.bottom && x >= cr.left && x + width < cr.right &&
      dc.a.writeMode == DOV_REPLACE_MODE) {
    monoFast(dc, x, y, byteWidth, height, image);
    return;
  }
  if (x >= cr.right || x + width <= cr.left || y >= cr.bottom || y + height <= cr.top) return;
  // Rows and whole bytes outside the clip go; the edge bytes are masked.
  int firstRow = 0, lastRow = height;
  if (y < cr.top) firstRow = cr.top - y;
  if (y + height > cr.bottom) lastRow = cr.bottom - y;
  int firstByte = 0, lastByte = byteWidth - 1;
  uint8_t firstMask = 0xFF, lastMask = 0xFF;
  if (x < cr.left) {
    firstByte = (cr.left - x) / 8;
    firstMask = static_cast<uint8_t>(0xFF >> ((cr.left - x) & 7));
  }
  if (x + width > cr.right) {
    lastByte = (cr.right - 1 - x) / 8;
    lastMask = static_cast<uint8_t>(0xFF << ((x + width - cr.right) & 7));
  }
  const uint16_t c = static_cast<uint16_t>(dc.intColor);
  const int mode = dc.a.writeMode;
  for (int r = firstRow; r < lastRow; ++r) {
    const uint8_t* row = image + static_cast<ptrdiff_t>(r) * byteWidth;
    uint16_t* p = at16(dc, x, y + r);
    for (int i = firstByte; i <= lastByte; ++i) {
      uint8_t b = row[i];
      if (i == firstByte) b &= firstMask;
      if (i == lastByte) b &= lastMask;
      for (int bit = 0; bit < 8; ++bit) {
        if (!(b & (0x80 >> bit))) continue;
        uint16_t* q = p + 8 * i + bit;
        *q = rop(*q, c, mode);
      }
    }
  }
}

void PACKED16_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                            const uint8_t* andMask, const uint8_t* xorMask, color_t color) {
  const color_t savedColor = dc->intColor;
  const int savedMode = dc->a.writeMode;
  const rect_t savedClip = dc->clipRectDev;
  dc->clipRectDev = {0, 0, dc->mi.xRes + 1, dc->mi.yRes + 1};
  dc->intColor = 0;
  dc->a.writeMode = DOV_REPLACE_MODE;
  PACKED16_putMonoImage(dc, x, y, byteWidth, height, andMask);
  dc->intColor = color;
  dc->a.writeMode = DOV_XOR_MODE;
  PACKED16_putMonoImage(dc, x, y, byteWidth, height, xorMask);
  dc->intColor = savedColor;
  dc->a.writeMode = savedMode;
  dc->clipRectDev = savedClip;
}

// ---------------------------------------------------------------------------------------------
// Images and divots.

void PACKED16_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                       int dstTop, int op, const void* source, int sourceBytesPerLine) {
  if (op != 0) {
    DOV_state.emu.putImage(dc, left, top, right, bottom, dstLeft, dstTop, op, source,
                           sourceBytesPerLine);
    return;
  }
  const size_t bytes = static_cast<size_t>(right - left) * 2;
  const auto* src = static_cast<const uint8_t*>(source) +
                    static_cast<ptrdiff_t>(top) * sourceBytesPerLine + left * 2;
  auto* dst = reinterpret_cast<uint8_t*>(at16(*dc, dstLeft, dstTop));
  for (int y = top; y < bottom; ++y) {
    std::memcpy(dst, src, bytes);
    src += sourceBytesPerLine;
    dst += dc->mi.bytesPerLine;
  }
}

namespace {

// Divot header: byte width of a row, number of rows, offset of the top-left pixel from the
// surface start (an offset rather than an address, so it fits 32 bits on any host).
struct DivotHeader {
  uint16_t byteWidth;
  uint16_t rows;
  uint32_t offset;
};

}  // namespace

int32_t PACKED16_divotSize(DOVDC*, int left, int top, int right, int bottom) {
  return (bottom - top) * (((right + 1) & ~1) - (left & ~1)) * 2 + 18;
}

void PACKED16_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {
  const int l = left & ~1;
  const int r = (right + 1) & ~1;
  DivotHeader h{static_cast<uint16_t>((r - l) * 2), static_cast<uint16_t>(bottom - top),
                static_cast<uint32_t>(top * dc->mi.bytesPerLine + l * 2)};
  auto* out = static_cast<uint8_t*>(divot);
  std::memcpy(out, &h, sizeof h);
  out += sizeof h;
  const auto* src = static_cast<const uint8_t*>(dc->surface) + h.offset;
  for (int y = top; y < bottom; ++y, out += h.byteWidth, src += dc->mi.bytesPerLine)
    std::memcpy(out, src, h.byteWidth);
}

void PACKED16_putDivot(DOVDC* dc, const void* divot) {
  DivotHeader h;
  const auto* in = static_cast<const uint8_t*>(divot);
  std::memcpy(&h, in, sizeof h);
  in += sizeof h;
  // A divot that does not fit this surface is not put back.
  const int64_t surfaceBytes = static_cast<int64_t>(dc->mi.bytesPerLine) * (dc->mi.yRes + 1);
  if (h.rows == 0) return;
  const int64_t end =
      static_cast<int64_t>(h.offset) + static_cast<int64_t>(h.rows - 1) * dc->mi.bytesPerLine +
      h.byteWidth;
  if (end > surfaceBytes || h.byteWidth > dc->mi.bytesPerLine) return;
  auto* dst = static_cast<uint8_t*>(dc->surface) + h.offset;
  for (int i = 0; i < h.rows; ++i, in += h.byteWidth, dst += dc->mi.bytesPerLine)
    std::memcpy(dst, in, h.byteWidth);
}

// ---------------------------------------------------------------------------------------------
// Colour-keyed copies.

void PACKED16_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int, color_t transparent) {
  const int n = right - left;
  for (int y = top; y < bottom; ++y) {
    const uint16_t* s = at16(*src, left, y);
    uint16_t* d = at16(*dst, dstLeft, dstTop + (y - top));
    if (transparent > 0xFFFF) {
      std::memcpy(d, s, static_cast<size_t>(n) * 2);
      continue;
    }
    const auto key = static_cast<uint16_t>(transparent);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      for (int k = 0; k < 8; ++k)
        if (s[i + k] != key) d[i + k] = s[i + k];
    }
    for (; i < n; ++i)
      if (s[i] != key) d[i] = s[i];
  }
}

void PACKED16_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int, color_t transparent) {
  const int n = right - left;
  const auto key = static_cast<uint16_t>(transparent);
  for (int y = top; y < bottom; ++y) {
    const uint16_t* s = at16(*src, left, y);
    uint16_t* d = at16(*dst, dstLeft, dstTop + (y - top));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      for (int k = 0; k < 8; ++k)
        if (d[i + k] == key) d[i + k] = s[i + k];
    }
    for (; i < n; ++i)
      if (d[i] == key) d[i] = s[i];
  }
}

void PACKED16_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent) {
  const auto* s = static_cast<const uint16_t*>(source);
  uint16_t* d = at16(*dc, x1, y);
  const auto key = static_cast<uint16_t>(transparent);
  for (int i = 0; i < x2 - x1; ++i)
    if (s[i] != key) d[i] = s[i];
}

void PACKED16_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent) {
  const auto* s = static_cast<const uint16_t*>(source);
  uint16_t* d = at16(*dc, x1, y);
  const auto key = static_cast<uint16_t>(transparent);
  for (int i = 0; i < x2 - x1; ++i)
    if (d[i] == key) d[i] = s[i];
}

// ---------------------------------------------------------------------------------------------
// Stretching.

void PACKED16_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
  const auto* s = static_cast<const uint16_t*>(source);
  uint16_t* d = at16(*dc, x, y);
  for (int i = 0; i < count; ++i) {
    d[2 * i] = s[i];
    d[2 * i + 1] = s[i];
  }
}

void PACKED16_stretchScan(uint16_t* dst, const uint16_t* src, int count, const uint32_t* repeats) {
  for (int i = 0; i < count; ++i) {
    const uint16_t v = src[i];
    for (uint32_t k = repeats[i]; k; --k) *dst++ = v;
  }
}

void PACKED15_stretchScan24(uint16_t* dst, const uint8_t* src, int count, const uint32_t* repeats) {
  for (int i = 0; i < count; ++i, src += 3) {
    const uint16_t v = PACKED_bgrTo555(src);
    for (uint32_t k = repeats[i]; k; --k) *dst++ = v;
  }
}

void PACKED16_stretchScan24(uint16_t* dst, const uint8_t* src, int count, const uint32_t* repeats) {
  for (int i = 0; i < count; ++i, src += 3) {
    const uint16_t v = PACKED_bgrTo565(src);
    for (uint32_t k = repeats[i]; k; --k) *dst++ = v;
  }
}

void PACKED16_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                              const uint32_t* repeats) {
  PACKED16_stretchScan(at16(*dc, x, y), static_cast<const uint16_t*>(source), count, repeats);
}

namespace {

bool sameDepth(const DOVDC* a, const DOVDC* b) {
  return a->mi.bitsPerPixel == b->mi.bitsPerPixel;
}

// A 24-bit source laid out blue, green, red in memory.
bool bgr24(int bitsPerPixel, const pixel_format_t* pf) {
  return bitsPerPixel == 24 && pf && pf->redPos != 0;
}

const uint8_t* srcRow(const DOVDC* src, int x, int y, int bytesPerPixel) {
  return static_cast<const uint8_t*>(src->surface) +
         static_cast<ptrdiff_t>(y) * src->mi.bytesPerLine + x * bytesPerPixel;
}

}  // namespace

void PACKED16_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (!sameDepth(dst, src)) {
    DOV_state.emu.stretchBlt1x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
    return;
  }
  const size_t bytes = static_cast<size_t>(right - left) * 2;
  for (int y = top; y < bottom; ++y) {
    const uint8_t* s = srcRow(src, left, y, 2);
    const int dy = dstTop + 2 * (y - top);
    DOV_memcpyVIRTDST(at16(*dst, dstLeft, dy), s, bytes);
    DOV_memcpyVIRTDST(at16(*dst, dstLeft, dy + 1), s, bytes);
  }
}

void PACKED16_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  const int n = right - left;
  if (sameDepth(dst, src)) {
    for (int y = top; y < bottom; ++y) {
      const auto* s = reinterpret_cast<const uint16_t*>(srcRow(src, left, y, 2));
      const int dy = dstTop + 2 * (y - top);
      PACKED16_stretchScanLine2x(dst, dy, dstLeft, n, s);
      std::memcpy(at16(*dst, dstLeft, dy + 1), at16(*dst, dstLeft, dy), static_cast<size_t>(n) * 4);
    }
    return;
  }
  if (bgr24(src->mi.bitsPerPixel, &src->pf)) {
    const bool to555 = dst->mi.bitsPerPixel == 15;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* s = srcRow(src, left, y, 3);
      const int dy = dstTop + 2 * (y - top);
      uint16_t* d0 = at16(*dst, dstLeft, dy);
      uint16_t* d1 = at16(*dst, dstLeft, dy + 1);
      for (int i = 0; i < n; ++i, s += 3) {
        const uint16_t v = to555 ? PACKED_bgrTo555(s) : PACKED_bgrTo565(s);
        d0[2 * i] = d0[2 * i + 1] = d1[2 * i] = d1[2 * i + 1] = v;
      }
    }
    return;
  }
  DOV_state.emu.stretchBlt2x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
}

void PACKED16_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal) {
  const int sbpp = src->mi.bitsPerPixel;
  const bool fromBgr = bgr24(sbpp, &src->pf);
  if (!(sbpp == 15 || sbpp == 16 || fromBgr) || (!fromBgr && !sameDepth(dst, src))) {
    DOV_state.emu.stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy,
                             pal, idPal);
    return;
  }
  const int n = right - left;
  if (n <= 0 || bottom <= top) return;
  auto* repeats = reinterpret_cast<uint32_t*>(DOV_scratch_(static_cast<size_t>(n) * 4));
  auto nearest = [](int64_t v) { return static_cast<int32_t>((v + 0x8000) >> 16); };
  for (int i = 0; i < n; ++i)
    repeats[i] = static_cast<uint32_t>(nearest(static_cast<int64_t>(i + 1) * zoomx) -
                                       nearest(static_cast<int64_t>(i) * zoomx));
  const bool to555 = dst->mi.bitsPerPixel == 15;
  for (int j = 0; j < bottom - top; ++j) {
    const int y0 = nearest(static_cast<int64_t>(j) * zoomy);
    const int rows = nearest(static_cast<int64_t>(j + 1) * zoomy) - y0;
    for (int k = 0; k < rows; ++k) {
      uint16_t* d = at16(*dst, dstLeft, dstTop + y0 + k);
      if (!fromBgr)
        PACKED16_stretchScan(d, reinterpret_cast<const uint16_t*>(srcRow(src, left, top + j, 2)), n,
                             repeats);
      else if (to555)
        PACKED15_stretchScan24(d, srcRow(src, left, top + j, 3), n, repeats);
      else
        PACKED16_stretchScan24(d, srcRow(src, left, top + j, 3), n, repeats);
    }
  }
}

void PACKED16_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf) {
  if (!bgr24(bitsPerPixel, pf)) {
    DOV_state.emu.translateImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface,
                                 bytesPerLine, bitsPerPixel, pal, pf);
    return;
  }
  const bool to555 = dc->mi.bitsPerPixel == 15;
  for (int y = top; y < bottom; ++y) {
    const uint8_t* s = static_cast<const uint8_t*>(surface) +
                       static_cast<ptrdiff_t>(y) * bytesPerLine + left * 3;
    uint16_t* d = at16(*dc, dstLeft, dstTop + (y - top));
    for (int x = left; x < right; ++x, s += 3) *d++ = to555 ? PACKED_bgrTo555(s) : PACKED_bgrTo565(s);
  }
}

// ---------------------------------------------------------------------------------------------
// Colour scans of the flood fills.

namespace {
int capacity(const DOVDC& dc) { return dc.mi.bytesPerLine / 2; }
}  // namespace

int PACKED16_scanLeftForColor(int x, int y, color_t color) {
  const uint16_t* row = row16(__DOV_dc, y);
  const auto c = static_cast<uint16_t>(color);
  for (int i = std::min(x, capacity(__DOV_dc) - 1); i >= 0; --i)
    if (row[i] == c) return i;
  return -1;
}

int PACKED16_scanLeftWhileColor(int x, int y, color_t color) {
  const uint16_t* row = row16(__DOV_dc, y);
  const auto c = static_cast<uint16_t>(color);
  for (int i = std::min(x, capacity(__DOV_dc) - 1); i >= 0; --i)
    if (row[i] != c) return i;
  return -1;
}

int PACKED16_scanRightForColor(int x, int y, color_t color) {
  const uint16_t* row = row16(__DOV_dc, y);
  const auto c = static_cast<uint16_t>(color);
  const int cap = capacity(__DOV_dc);
  for (int i = std::max(x, 0); i < cap; ++i)
    if (row[i] == c) return i;
  return cap;
}

int PACKED16_scanRightWhileColor(int x, int y, color_t color) {
  const uint16_t* row = row16(__DOV_dc, y);
  const auto c = static_cast<uint16_t>(color);
  const int cap = capacity(__DOV_dc);
  for (int i = std::max(x, 0); i < cap; ++i)
    if (row[i] != c) return i;
  return cap;
}

// ---------------------------------------------------------------------------------------------
// Slot installation.

void PACKED16_initInternal(DOVDC* dc) {
  dc->packedAccess = 1;
  dc->flags |= DOV_ACCESS_SYSTEM_MEMORY;
  dc->getPixel = PACKED16_getPixel;
  dc->putPixel = PACKED16_putPixel;
  dc->getScanLine = PACKED16_getScanLine;
  dc->putScanLine = PACKED16_putScanLine;
  dc->stretchScanLine2x = PACKED16_stretchScanLine2x;
  dc->stretchScanLine = PACKED16_stretchScanLine;
  dc->putSrcTransparent = PACKED16_putSrcTransparent;
  dc->putDstTransparent = PACKED16_putDstTransparent;
  dc->putMonoImage = PACKED16_putMonoImage;
  dc->putMouseImage = PACKED16_putMouseImage;
  dc->getImage = __EMU__getImage;
  dc->putImage = PACKED16_putImage;
  dc->divotSize = PACKED16_divotSize;
  dc->getDivot = PACKED16_getDivot;
  dc->putDivot = PACKED16_putDivot;
  dc->stretchBlt1x2 = PACKED16_stretchBlt1x2;
  dc->stretchBlt2x2 = PACKED16_stretchBlt2x2;
  dc->stretchBlt = PACKED16_stretchBlt;
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->dither}) g->line = PACKED16_line;
  for (rvecs_t* g : {&dc->patt, &dc->colorPatt, &dc->fatSolid, &dc->fatRopSolid, &dc->fatPatt,
                     &dc->fatColorPatt})
    g->line = __EMU__fatPenLine;
  DOV_setScanLineVecs_(dc, PACKED16_scanLine);
  DOV_setFillRectVecs_(dc, PACKED16_fillRect);
  DOV_setDrawScanListVecs_(dc, PACKED16_drawScanList);
  DOV_setTrapVecs_(dc, PACKED16_trap);
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->patt, &dc->colorPatt, &dc->dither})
    g->ellipse = PACKED16_ellipse;
  PACKED_missingRoutines_(dc);
  for (zvecs_t* z : {&dc->z16, &dc->z32}) {
    z->zDitherLine = DRV_stub;
    z->zDitherTrap = DRV_stub;
  }
  dc->stippleLine = PACKED16_stippleLine;
  dc->getArcCoords = __EMU__getArcCoords;
  dc->drawStrBitmap = __EMU__drawStrBitmap;
  dc->drawCharVec = __EMU__drawCharVec;
  dc->translateImage = PACKED16_translateImage;
  dc->bitBlt = __EMU__bitBlt;
  dc->srcTransBlt = PACKED16_srcTransBlt;
  dc->dstTransBlt = PACKED16_dstTransBlt;
  dc->scanRightForColor = PACKED16_scanRightForColor;
  dc->scanLeftForColor = PACKED16_scanLeftForColor;
  dc->scanRightWhileColor = PACKED16_scanRightWhileColor;
  dc->scanLeftWhileColor = PACKED16_scanLeftWhileColor;
}
