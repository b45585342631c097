// 8-bit packed-pixel drawing routines: one palette index per pixel. Spans, rectangles and
// trapezoids have one routine per rendering group, so that the group chosen for the pen and
// write mode decides what runs and the inner loops carry no mode tests. RGB colours are
// dithered onto the 6x6x6 cube of the halftone palette.
#include <algorithm>
#include <cstring>

#include "dov/drivers/packed/packed.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/text.h"
#include "dov/palette.h"

namespace {

inline uint8_t* row8(const DOVDC& dc, int y) {
  return static_cast<uint8_t*>(dc.surface) + static_cast<ptrdiff_t>(y) * dc.mi.bytesPerLine;
}

inline uint8_t* at8(const DOVDC& dc, int x, int y) { return row8(dc, y) + x; }

// Write modes: 0 replace, 2 OR, 3 XOR, anything else AND.
inline uint8_t rop(uint8_t dst, uint8_t c, int mode) {
  switch (mode) {
    case DOV_REPLACE_MODE: return c;
    case DOV_OR_MODE: return dst | c;
    case DOV_XOR_MODE: return dst ^ c;
    default: return dst & c;
  }
}

// Byte fill of the index (the low byte of the replicated colour word): every byte is the same,
// so the library's block fill stores it, aligned words in the middle.
void fill8(uint8_t* p, int n, uint32_t word) {
  if (n > 0) std::memset(p, static_cast<uint8_t>(word), static_cast<size_t>(n));
}

// Combines a run from `src` into `dst`: 0 copies, 3 XOR, 2 OR, others AND.
void combineRun(uint8_t* dst, const uint8_t* src, int n, int op) {
  switch (op) {
    case 0: std::memcpy(dst, src, static_cast<size_t>(n)); break;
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

inline uint8_t rol8(uint8_t b, int n) {
  n &= 7;
  return static_cast<uint8_t>((b << n) | (b >> ((8 - n) & 7)));
}

// Orders a span; false when it is empty.
inline bool order(int& x1, int& x2) {
  if (x1 == x2) return false;
  if (x2 < x1) std::swap(x1, x2);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Dithering onto the halftone cube.

// The cube levels of an RGB colour (red in bits 16-23), worked out once: each channel is its
// quotient by 51 plus one where its remainder passes the threshold.
struct Levels {
  uint8_t div[3], mod[3];

  explicit Levels(color_t rgb) {
    const int c[3] = {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF)};
    for (int i = 0; i < 3; ++i) {
      div[i] = __DOV_div51[c[i]];
      mod[i] = __DOV_mod51[c[i]];
    }
  }
  Levels(int r, int g, int b) : Levels(static_cast<color_t>(r << 16 | g << 8 | b)) {}

  uint8_t index(int t) const {
    const int r = div[0] + (mod[0] > t);
    const int g = div[1] + (mod[1] > t);
    const int b = div[2] + (mod[2] > t);
    return static_cast<uint8_t>(DOV_HALFTONE_BASE + r + __DOV_mul6[g] + __DOV_mul36[b]);
  }
};

inline int addr7(const void* p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p) & 7); }
inline int cell(int row, int column) { return __DOV_dither8x8[(row & 7) * 8 + (column & 7)]; }

// The dithered spans: row y & 7, column from the pixel's address. The row's eight indices are
// worked out once.
void ditherSpan(uint8_t* p, int n, int y, const Levels& lv) {
  uint8_t row[8];
  for (int c = 0; c < 8; ++c) row[c] = lv.index(cell(y, c));
  for (int i = 0; i < n; ++i, ++p) *p = row[addr7(p)];
}

// 24-bit sources, bytes blue, green, red: the shaded and stretched rule, row from the pixel's
// address and column from y.
inline uint8_t ditherBgr(const uint8_t* s, const uint8_t* p, int y) {
  return Levels(s[2], s[1], s[0]).index(cell(addr7(p), y));
}

bool bgr24(int bitsPerPixel, const pixel_format_t* pf) {
  return bitsPerPixel == 24 && pf && pf->redPos != 0;
}

const uint8_t* srcRow(const DOVDC* src, int x, int y, int bytesPerPixel) {
  return static_cast<const uint8_t*>(src->surface) +
         static_cast<ptrdiff_t>(y) * src->mi.bytesPerLine + x * bytesPerPixel;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pixels and scan lines.

color_t PACKED8_getPixel(int x, int y) { return *at8(__DOV_dc, x, y); }

void PACKED8_putPixel(int x, int y) {
  uint8_t* p = at8(__DOV_dc, x, y);
  *p = rop(*p, static_cast<uint8_t>(__DOV_dc.intColor), __DOV_dc.a.writeMode);
}

void PACKED8_ditherPixel(int x, int y) {
  *at8(__DOV_dc, x, y) = Levels(__DOV_dc.intColor).index(cell(y, x));
}

void PACKED8_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int, int op) {
  if (x2 <= x1) return;
  combineRun(static_cast<uint8_t*>(buffer), at8(*dc, x1, y), x2 - x1, op);
}

void PACKED8_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int, int op) {
  if (x2 <= x1) return;
  combineRun(at8(*dc, x1, y), static_cast<const uint8_t*>(buffer), x2 - x1, op);
}

void PACKED8_solidScanLine(int y, int x1, int x2) {
  if (!order(x1, x2)) return;
  fill8(at8(__DOV_dc, x1, y), x2 - x1, __DOV_dc.intColor);
}

void PACKED8_ropSolidScanLine(int y, int x1, int x2) {
  if (!order(x1, x2)) return;
  const DOVDC& dc = __DOV_dc;
  uint8_t* p = at8(dc, x1, y);
  const auto c = static_cast<uint8_t>(dc.intColor);
  const int n = x2 - x1;
  // This group never stores plainly: replace acts as AND.
  switch (dc.a.writeMode) {
    case DOV_XOR_MODE:
      for (int i = 0; i < n; ++i) p[i] ^= c;
      break;
    case DOV_OR_MODE:
      for (int i = 0; i < n; ++i) p[i] |= c;
      break;
    default:
      for (int i = 0; i < n; ++i) p[i] &= c;
      break;
  }
}

void PACKED8_pattScanLine(int y, int x1, int x2) {
  if (!order(x1, x2)) return;
  const DOVDC& dc = __DOV_dc;
  const bool opaque = dc.a.penStyle != DOV_BITMAP_PATTERN_TRANSPARENT;
  const auto c = static_cast<uint8_t>(dc.intColor);
  const auto back = static_cast<uint8_t>(dc.intBackColor);
  const int mode = dc.a.writeMode;
  uint8_t* p = at8(dc, x1, y);
  uint8_t b = rol8(dc.a.penPat.p[y & 7], x1 & 7);
  for (int i = 0; i < x2 - x1; ++i) {
    const bool bit = b & 0x80;
    b = rol8(b, 1);
    if (bit)
      p[i] = rop(p[i], c, mode);
    else if (opaque)
      p[i] = rop(p[i], back, mode);
  }
}

// Ends given right to left are ordered, as in every other group's span, so that a scan list
// covers the same pixels whatever the pen.
void PACKED8_colorPattScanLine(int y, int x1, int x2) {
  if (!order(x1, x2)) return;
  const DOVDC& dc = __DOV_dc;
  const color_t* pat = dc.a.penPixPat.p[y & 7];
  uint8_t* p = at8(dc, 0, y);
  for (int x = x1; x < x2; ++x) p[x] = static_cast<uint8_t>(pat[x & 7]);
}

void PACKED8_ditherScanLine(int y, int x1, int x2) {
  if (!order(x1, x2)) return;
  ditherSpan(at8(__DOV_dc, x1, y), x2 - x1, y, Levels(__DOV_dc.intColor));
}

void PACKED8_solidFillRect(int left, int top, int right, int bottom) {
  const DOVDC& dc = __DOV_dc;
  for (int y = top; y < bottom; ++y) fill8(at8(dc, left, y), right - left, dc.intColor);
}

void PACKED8_solidDrawScanList(int y, int count, const int16_t* scans) {
  for (int i = 0; i < count; ++i)
    PACKED8_solidScanLine(y + i, static_cast<uint16_t>(scans[2 * i]),
                          static_cast<uint16_t>(scans[2 * i + 1]));
}

void PACKED8_solidTrap() {
  DOVDC& dc = __DOV_dc;
  trap_t& t = dc.tr;
  if (t.count == 0) return;
  int y = t.y;
  t.y += t.count;
  fix32_t x1 = t.x1, x2 = t.x2;
  for (int i = 0; i < t.count; ++i, ++y) {
    int a = DOV_fixRound(x1), b = DOV_fixRound(x2);
    if (b < a) std::swap(a, b);
    if (a < b) fill8(at8(dc, a, y), b - a, dc.intColor);
    x1 += t.slope1;
    x2 += t.slope2;
  }
  t.x1 = x1;
  t.x2 = x2;
}

void PACKED8_ditherTrap() {
  DOVDC& dc = __DOV_dc;
  trap_t& t = dc.tr;
  const Levels lv(dc.intColor);
  // The block is consumed a row at a time: y moves on and the count runs down to 0.
  for (; t.count > 0; --t.count, ++t.y) {
    int a = DOV_fixRound(t.x1), b = DOV_fixRound(t.x2);
    if (b < a) std::swap(a, b);
    if (a < b) ditherSpan(at8(dc, a, t.y), b - a, t.y, lv);
    t.x1 += t.slope1;
    t.x2 += t.slope2;
  }
}

// ---------------------------------------------------------------------------------------------
// Lines.

namespace {

struct LineSetup {
  bool xMajor;
  int s;  // row step: +1 down, -1 up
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

// Walks the line's pixels; `tieSteps` takes the minor step when the error term is exactly 0.
template <class Plot>
void walkLine(LineSetup L, bool tieSteps, Plot plot) {
  const DOVDC& dc = __DOV_dc;
  const ptrdiff_t pitch = dc.mi.bytesPerLine;
  uint8_t* p = at8(dc, L.x, L.y);
  int y = L.y;
  const ptrdiff_t major = L.xMajor ? 1 : L.s * pitch;
  const ptrdiff_t minor = L.xMajor ? L.s * pitch : 1;
  const int majorRows = L.xMajor ? 0 : L.s, minorRows = L.xMajor ? L.s : 0;
  for (int i = 0; i < L.count; ++i) {
    plot(p, y);
    p += major;
    y += majorRows;
    if (tieSteps ? L.d >= 0 : L.d > 0) {
      L.d += L.incr2;
      p += minor;
      y += minorRows;
    } else {
      L.d += L.incr1;
    }
  }
}

}  // namespace

void PACKED8_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  const DOVDC& dc = __DOV_dc;
  const auto c = static_cast<uint8_t>(dc.intColor);
  const int mode = dc.a.writeMode;
  if (x2 == x1) {
    const int a = DOV_fixRound(y1), b = DOV_fixRound(y2);
    uint8_t* p = at8(dc, DOV_fixRound(x1), std::min(a, b));
    for (int i = 0; i <= std::abs(b - a); ++i, p += dc.mi.bytesPerLine) *p = rop(*p, c, mode);
    return;
  }
  const LineSetup L = setupLine(x1, y1, x2, y2, false);
  // A tie stays on the line in replace mode and steps in the combining modes.
  if (mode == DOV_REPLACE_MODE)
    walkLine(L, false, [c](uint8_t* p, int) { *p = c; });
  else
    walkLine(L, true, [c, mode](uint8_t* p, int) { *p = rop(*p, c, mode); });
}

void PACKED8_ditherLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  const Levels lv(__DOV_dc.intColor);
  walkLine(setupLine(x1, y1, x2, y2, false), false,
           [&lv](uint8_t* p, int y) { *p = lv.index(cell(y, addr7(p))); });
}

void PACKED8_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  DOVDC& dc = __DOV_dc;
  const LineSetup L = setupLine(x1, y1, x2, y2, true);
  const uint32_t stipple = dc.a.lineStipple & 0xFFFF;
  uint32_t work = stipple >> (dc.a.stippleCount & 15);
  dc.a.stippleCount += static_cast<uint32_t>(L.count);
  const auto c = static_cast<uint8_t>(dc.intColor);
  walkLine(L, false, [&](uint8_t* p, int) {
    if (work & 1) *p = c;
    work >>= 1;
    if (work == 0) work = stipple;
  });
}

// ---------------------------------------------------------------------------------------------
// Ellipse outline: integer midpoint stepping over both regions.

void PACKED8_ellipse(int left, int top, int A, int B, int clip) {
  const DOVDC& dc = __DOV_dc;
  const auto c = static_cast<uint8_t>(dc.intColor);
  const int mode = dc.a.writeMode;
  const rect_t cr = dc.clipRectDev;
  const bool testClip = clip & 1;
  auto plot = [&](int x, int y) {
    if (testClip && (x < cr.left || x >= cr.right || y < cr.top || y >= cr.bottom)) return;
    uint8_t* p = at8(dc, x, y);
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

void PACKED8_putMonoImage(DOVDC* dcp, int x, int y, int byteWidth, int height,
                          const uint8_t* image) {
  DOVDC& dc = *dcp;
  const rect_t cr = dc.clipRectDev;
  const int width = 8 * byteWidth;
  if (byteWidth <= 0 || height <= 0) return;
  const auto c = static_cast<uint8_t>(dc.intColor);
  if (y >= cr.top && y + height < cr.bottom && x >= cr.left && x + width < cr.right &&
      dc.a.writeMode == DOV_REPLACE_MODE) {
    for (int r = 0; r < height; ++r, image += byteWidth) {
      uint8_t* p = at8(dc, x, y + r);
      for (int i = 0; i < byteWidth; ++i, p += 8)
        for (int bit = 0; bit < 8; ++bit)
          if (image[i] & (0x80 >> bit)) p[bit] = c;
    }
    return;
  }
  if (x >= cr.right || x + width <= cr.left || y >= cr.bottom || y + height <= cr.top) return;
  // Rows and whole bytes outside the clip go; the edge bytes are masked.
  const int firstRow = y < cr.top ? cr.top - y : 0;
  const int lastRow = y + height > cr.bottom ? cr.bottom - y : height;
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
  const int mode = dc.a.writeMode;
  for (int r = firstRow; r < lastRow; ++r) {
    const uint8_t* bits = image + static_cast<ptrdiff_t>(r) * byteWidth;
    uint8_t* p = at8(dc, x, y + r);
    for (int i = firstByte; i <= lastByte; ++i) {
      uint8_t b = bits[i];
      if (i == firstByte) b &= firstMask;
      if (i == lastByte) b &= lastMask;
      for (int bit = 0; bit < 8; ++bit) {
        if (!(b & (0x80 >> bit))) continue;
        uint8_t* q = p + 8 * i + bit;
        *q = rop(*q, c, mode);
      }
    }
  }
}

void PACKED8_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* andMask, const uint8_t* xorMask, color_t color) {
  const color_t savedColor = dc->intColor;
  const int savedMode = dc->a.writeMode;
  const rect_t savedClip = dc->clipRectDev;
  dc->clipRectDev = {0, 0, dc->mi.xRes + 1, dc->mi.yRes + 1};
  dc->intColor = 0;
  dc->a.writeMode = DOV_REPLACE_MODE;
  PACKED8_putMonoImage(dc, x, y, byteWidth, height, andMask);
  dc->intColor = color;
  dc->a.writeMode = DOV_XOR_MODE;
  PACKED8_putMonoImage(dc, x, y, byteWidth, height, xorMask);
  dc->intColor = savedColor;
  dc->a.writeMode = savedMode;
  dc->clipRectDev = savedClip;
}

// ---------------------------------------------------------------------------------------------
// Images and divots.

void PACKED8_getImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                      int dstTop, int op, void* buffer, int bufferPitch) {
  auto* dst = static_cast<uint8_t*>(buffer) + static_cast<ptrdiff_t>(dstTop) * bufferPitch + dstLeft;
  for (int y = top; y < bottom; ++y, dst += bufferPitch)
    combineRun(dst, at8(*dc, left, y), right - left, op);
}

void PACKED8_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                      int dstTop, int op, const void* source, int sourceBytesPerLine) {
  if (op != 0) {
    DOV_state.emu.putImage(dc, left, top, right, bottom, dstLeft, dstTop, op, source,
                           sourceBytesPerLine);
    return;
  }
  const auto* src = static_cast<const uint8_t*>(source) +
                    static_cast<ptrdiff_t>(top) * sourceBytesPerLine + left;
  uint8_t* dst = at8(*dc, dstLeft, dstTop);
  for (int y = top; y < bottom; ++y, src += sourceBytesPerLine, dst += dc->mi.bytesPerLine)
    std::memcpy(dst, src, static_cast<size_t>(right - left));
}

namespace {

// Divot header: byte width of a row, number of rows, offset of the top-left pixel from the
// surface start.
struct DivotHeader {
  uint16_t byteWidth;
  uint16_t rows;
  uint32_t offset;
};

}  // namespace

// The area is widened to whole 32-bit words: left down and right up to a multiple of 4.
int32_t PACKED8_divotSize(DOVDC*, int left, int top, int right, int bottom) {
  return (bottom - top) * (((right + 3) & ~3) - (left & ~3)) + 18;
}

void PACKED8_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {
  const int l = left & ~3;
  const int r = (right + 3) & ~3;
  const DivotHeader h{static_cast<uint16_t>(r - l), static_cast<uint16_t>(bottom - top),
                      static_cast<uint32_t>(top * dc->mi.bytesPerLine + l)};
  auto* out = static_cast<uint8_t*>(divot);
  std::memcpy(out, &h, sizeof h);
  out += 18;
  const auto* src = static_cast<const uint8_t*>(dc->surface) + h.offset;
  for (int y = top; y < bottom; ++y, out += h.byteWidth, src += dc->mi.bytesPerLine)
    std::memcpy(out, src, h.byteWidth);
}

void PACKED8_putDivot(DOVDC* dc, const void* divot) {
  DivotHeader h;
  const auto* in = static_cast<const uint8_t*>(divot);
  std::memcpy(&h, in, sizeof h);
  in += 18;
  if (h.rows == 0) return;
  // A divot that does not fit this surface is not put back.
  const int64_t surfaceBytes = static_cast<int64_t>(dc->mi.bytesPerLine) * (dc->mi.yRes + 1);
  const int64_t end = static_cast<int64_t>(h.offset) +
                      static_cast<int64_t>(h.rows - 1) * dc->mi.bytesPerLine + h.byteWidth;
  if (end > surfaceBytes || h.byteWidth > dc->mi.bytesPerLine) return;
  auto* dst = static_cast<uint8_t*>(dc->surface) + h.offset;
  for (int i = 0; i < h.rows; ++i, in += h.byteWidth, dst += dc->mi.bytesPerLine)
    std::memcpy(dst, in, h.byteWidth);
}

// ---------------------------------------------------------------------------------------------
// Colour-keyed copies: the key is the low byte of the transparent value.

void PACKED8_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int, color_t transparent) {
  for (int y = top; y < bottom; ++y)
    PACKED8_putSrcTransparent(dst, dstTop + (y - top), dstLeft, dstLeft + (right - left),
                              at8(*src, left, y), transparent);
}

void PACKED8_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int, color_t transparent) {
  for (int y = top; y < bottom; ++y)
    PACKED8_putDstTransparent(dst, dstTop + (y - top), dstLeft, dstLeft + (right - left),
                              at8(*src, left, y), transparent);
}

void PACKED8_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                               color_t transparent) {
  const auto* s = static_cast<const uint8_t*>(source);
  uint8_t* d = at8(*dc, x1, y);
  const auto key = static_cast<uint8_t>(transparent);
  for (int i = 0; i < x2 - x1; ++i)
    if (s[i] != key) d[i] = s[i];
}

void PACKED8_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                               color_t transparent) {
  const auto* s = static_cast<const uint8_t*>(source);
  uint8_t* d = at8(*dc, x1, y);
  const auto key = static_cast<uint8_t>(transparent);
  for (int i = 0; i < x2 - x1; ++i)
    if (d[i] == key) d[i] = s[i];
}

// ---------------------------------------------------------------------------------------------
// Stretching.

void PACKED8_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
  const auto* s = static_cast<const uint8_t*>(source);
  uint8_t* d = at8(*dc, x, y);
  for (int i = 0; i < count; ++i) d[2 * i] = d[2 * i + 1] = s[i];
}

void PACKED8_stretchScan(uint8_t* dst, const uint8_t* src, int count, const uint32_t* repeats) {
  for (int i = 0; i < count; ++i)
    for (uint32_t k = repeats[i]; k; --k) *dst++ = src[i];
}

void PACKED8_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                             const uint32_t* repeats) {
  PACKED8_stretchScan(at8(*dc, x, y), static_cast<const uint8_t*>(source), count, repeats);
}

namespace {

// Each source row into two destination rows, each source pixel `copies` times across; every
// destination pixel is dithered with its own cell.
void stretch24(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
               int dstTop, int copies) {
  for (int y = top; y < bottom; ++y) {
    for (int k = 0; k < 2; ++k) {
      const int dy = dstTop + 2 * (y - top) + k;
      const uint8_t* s = srcRow(src, left, y, 3);
      uint8_t* d = at8(*dst, dstLeft, dy);
      for (int x = left; x < right; ++x, s += 3)
        for (int c = 0; c < copies; ++c, ++d) *d = ditherBgr(s, d, dy);
    }
  }
}

}  // namespace

void PACKED8_stretchBlt1x2_24(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                              int dstLeft, int dstTop) {
  stretch24(dst, src, left, top, right, bottom, dstLeft, dstTop, 1);
}

void PACKED8_stretchBlt2x2_24(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                              int dstLeft, int dstTop) {
  stretch24(dst, src, left, top, right, bottom, dstLeft, dstTop, 2);
}

void PACKED8_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                           int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (src->mi.bitsPerPixel == 8) {
    const size_t bytes = static_cast<size_t>(right - left);
    for (int y = top; y < bottom; ++y) {
      const uint8_t* s = srcRow(src, left, y, 1);
      const int dy = dstTop + 2 * (y - top);
      DOV_memcpyVIRTDST(at8(*dst, dstLeft, dy), s, bytes);
      DOV_memcpyVIRTDST(at8(*dst, dstLeft, dy + 1), s, bytes);
    }
  } else if (bgr24(src->mi.bitsPerPixel, &src->pf)) {
    PACKED8_stretchBlt1x2_24(dst, src, left, top, right, bottom, dstLeft, dstTop);
  } else {
    DOV_state.emu.stretchBlt1x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
  }
}

void PACKED8_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                           int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (src->mi.bitsPerPixel == 8) {
    const int n = right - left;
    for (int y = top; y < bottom; ++y) {
      const int dy = dstTop + 2 * (y - top);
      PACKED8_stretchScanLine2x(dst, dy, dstLeft, n, srcRow(src, left, y, 1));
      std::memcpy(at8(*dst, dstLeft, dy + 1), at8(*dst, dstLeft, dy), static_cast<size_t>(n) * 2);
    }
  } else if (bgr24(src->mi.bitsPerPixel, &src->pf)) {
    PACKED8_stretchBlt2x2_24(dst, src, left, top, right, bottom, dstLeft, dstTop);
  } else {
    DOV_state.emu.stretchBlt2x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
  }
}

void PACKED8_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                        int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                        const palette_t* pal, int idPal) {
  const bool fromBgr = bgr24(src->mi.bitsPerPixel, &src->pf);
  if (src->mi.bitsPerPixel != 8 && !fromBgr) {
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
  for (int j = 0; j < bottom - top; ++j) {
    const int y0 = nearest(static_cast<int64_t>(j) * zoomy);
    const int rows = nearest(static_cast<int64_t>(j + 1) * zoomy) - y0;
    for (int k = 0; k < rows; ++k) {
      const int dy = dstTop + y0 + k;
      uint8_t* d = at8(*dst, dstLeft, dy);
      if (!fromBgr) {
        PACKED8_stretchScan(d, srcRow(src, left, top + j, 1), n, repeats);
        continue;
      }
      const uint8_t* s = srcRow(src, left, top + j, 3);
      for (int i = 0; i < n; ++i, s += 3)
        for (uint32_t r = repeats[i]; r; --r, ++d) *d = ditherBgr(s, d, dy);
    }
  }
}

void PACKED8_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                            int dstTop, int op, const void* surface, int bytesPerLine,
                            int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf) {
  if (!bgr24(bitsPerPixel, pf)) {
    DOV_state.emu.translateImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface,
                                 bytesPerLine, bitsPerPixel, pal, pf);
    return;
  }
  for (int y = top; y < bottom; ++y) {
    const int dy = dstTop + (y - top);
    const uint8_t* s = static_cast<const uint8_t*>(surface) +
                       static_cast<ptrdiff_t>(y) * bytesPerLine + left * 3;
    uint8_t* d = at8(*dc, dstLeft, dy);
    // The dithered spans' rule: row from y, column from the pixel's address.
    for (int x = left; x < right; ++x, s += 3, ++d)
      *d = Levels(s[2], s[1], s[0]).index(cell(dy, addr7(d)));
  }
}

// ---------------------------------------------------------------------------------------------
// Colour scans of the flood fills: rightward scans cover the row's pitch.

namespace {

template <bool Right, bool Equal>
int scan8(int x, int y, color_t color) {
  const uint8_t* row = row8(__DOV_dc, y);
  const auto c = static_cast<uint8_t>(color);
  const int cap = __DOV_dc.mi.bytesPerLine;
  if (Right) {
    for (int i = std::max(x, 0); i < cap; ++i)
      if ((row[i] == c) == Equal) return i;
    return cap;
  }
  for (int i = std::min(x, cap - 1); i >= 0; --i)
    if ((row[i] == c) == Equal) return i;
  return -1;
}

}  // namespace

int PACKED8_scanRightForColor(int x, int y, color_t color) { return scan8<true, true>(x, y, color); }
int PACKED8_scanLeftForColor(int x, int y, color_t color) { return scan8<false, true>(x, y, color); }
int PACKED8_scanRightWhileColor(int x, int y, color_t color) {
  return scan8<true, false>(x, y, color);
}
int PACKED8_scanLeftWhileColor(int x, int y, color_t color) {
  return scan8<false, false>(x, y, color);
}

// ---------------------------------------------------------------------------------------------
// Slot installation.

void PACKED8_initInternal(DOVDC* dc) {
  dc->packedAccess = 1;
  dc->flags |= DOV_ACCESS_SYSTEM_MEMORY;
  dc->getPixel = PACKED8_getPixel;
  dc->putPixel = PACKED8_putPixel;
  dc->getScanLine = PACKED8_getScanLine;
  dc->putScanLine = PACKED8_putScanLine;
  dc->stretchScanLine2x = PACKED8_stretchScanLine2x;
  dc->stretchScanLine = PACKED8_stretchScanLine;
  dc->ditherPixel = PACKED8_ditherPixel;
  dc->putSrcTransparent = PACKED8_putSrcTransparent;
  dc->putDstTransparent = PACKED8_putDstTransparent;
  dc->putMonoImage = PACKED8_putMonoImage;
  dc->putMouseImage = PACKED8_putMouseImage;
  dc->getImage = PACKED8_getImage;
  dc->putImage = PACKED8_putImage;
  dc->divotSize = PACKED8_divotSize;
  dc->getDivot = PACKED8_getDivot;
  dc->putDivot = PACKED8_putDivot;
  dc->stretchBlt1x2 = PACKED8_stretchBlt1x2;
  dc->stretchBlt2x2 = PACKED8_stretchBlt2x2;
  dc->stretchBlt = PACKED8_stretchBlt;

  for (rvecs_t* g : {&dc->solid, &dc->ropSolid}) g->line = PACKED8_line;
  for (rvecs_t* g : {&dc->patt, &dc->colorPatt, &dc->fatSolid, &dc->fatRopSolid, &dc->fatPatt,
                     &dc->fatColorPatt})
    g->line = __EMU__fatPenLine;
  dc->dither.line = PACKED8_ditherLine;

  dc->solid.scanLine = dc->fatSolid.scanLine = PACKED8_solidScanLine;
  dc->ropSolid.scanLine = dc->fatRopSolid.scanLine = PACKED8_ropSolidScanLine;
  dc->patt.scanLine = dc->fatPatt.scanLine = PACKED8_pattScanLine;
  dc->colorPatt.scanLine = dc->fatColorPatt.scanLine = PACKED8_colorPattScanLine;
  dc->dither.scanLine = PACKED8_ditherScanLine;

  DOV_setFillRectVecs_(dc, __EMU__fillRect);
  dc->solid.fillRect = PACKED8_solidFillRect;
  DOV_setDrawScanListVecs_(dc, __EMU__drawScanList);
  dc->solid.drawScanList = PACKED8_solidDrawScanList;
  DOV_setTrapVecs_(dc, __EMU__trap);
  dc->solid.trap = PACKED8_solidTrap;
  dc->dither.trap = PACKED8_ditherTrap;
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->patt, &dc->colorPatt})
    g->ellipse = PACKED8_ellipse;

  PACKED_missingRoutines_(dc);
  dc->dither.ellipse = DRV_missing;

  dc->stippleLine = PACKED8_stippleLine;
  dc->getArcCoords = __EMU__getArcCoords;
  dc->drawStrBitmap = __EMU__drawStrBitmap;
  dc->drawCharVec = __EMU__drawCharVec;
  dc->translateImage = PACKED8_translateImage;
  dc->bitBlt = __EMU__bitBlt;
  dc->srcTransBlt = PACKED8_srcTransBlt;
  dc->dstTransBlt = PACKED8_dstTransBlt;
  dc->scanRightForColor = PACKED8_scanRightForColor;
  dc->scanLeftForColor = PACKED8_scanLeftForColor;
  dc->scanRightWhileColor = PACKED8_scanRightWhileColor;
  dc->scanLeftWhileColor = PACKED8_scanLeftWhileColor;
}
