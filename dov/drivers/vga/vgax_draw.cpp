// Mode X's drawing on the four planes. Pixel x of a row lies in plane x mod 4 at byte x / 4, so
// one byte written with the map mask on several planes fills up to four pixels of the same
// colour. The planes are reached only through the adapter: a byte goes through the latches and
// the map mask, and the graphics controller's function combines a written byte with the latches
// a read loaded, which is how the write modes other than replace are drawn. Plain fills and
// copies hand the adapter whole runs of rows, checked once a call.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "dov/block.h"
#include "dov/drivers/packed/depth.h"
#include "dov/drivers/vga/vga.h"
#include "dov/drivers/vga/vgax.h"
#include "dov/emulate/ellipse_walk.h"
#include "dov/emulate/lines.h"
#include "dov/palette.h"
#include "platform/pc/pc.h"

namespace pc = vz::platform::pc;

const uint8_t VGAX_leftMask[4] = {0x0F, 0x0E, 0x0C, 0x08};
const uint8_t VGAX_rightMask[4] = {0x01, 0x03, 0x07, 0x0F};

namespace {

constexpr int kMapMask = 0x3C5;  // the sequencer index rests on the map mask
constexpr int kGraphics = 0x3CE;

// What the graphics controller holds: the drawing program (with its function) or the plain one.
struct Program {
  bool drawing;
  int function;
  bool operator==(const Program&) const = default;
};
Program loaded{false, 0};

void gc(int index, int value) { XV_outpw(kGraphics, index | value << 8); }

void load(Program p) {
  if (p.drawing) {
    gc(3, p.function << 3);
    gc(5, 0x48);  // 256-colour shift, read mode 1
    gc(7, 0x00);  // every read compares nothing: it only loads the latches
  } else {
    gc(5, 0x40);
    gc(7, 0x0F);
    gc(3, 0x00);
  }
  loaded = p;
}

// The controller's function for a write mode or image op: 0 replace, 1 AND, 2 OR, 3 XOR; any
// other value combines as AND, as the packed drivers do.
int functionOf(int mode) { return mode >= 0 && mode <= 3 ? mode : DOV_AND_MODE; }

// Holds the program a routine needs (none: whatever is in) and puts the previous one back after.
class Holding {
 public:
  explicit Holding(std::optional<Program> want) : saved_(loaded) {
    if (want && !(loaded == *want)) load(*want);
  }
  ~Holding() {
    if (!(loaded == saved_)) load(saved_);
  }
  Holding(const Holding&) = delete;
  Holding& operator=(const Holding&) = delete;

 private:
  Program saved_;
};

// For a routine's writes: function `fn` (either program serves replace).
std::optional<Program> function(int fn) {
  if (fn == 0 && loaded.function == 0) return std::nullopt;
  return Program{true, fn};
}

// For pixel reads of one plane (read mode 0) and writes combined by the processor.
std::optional<Program> plain() {
  if (!loaded.drawing) return std::nullopt;
  return Program{false, 0};
}

void planes(int mask) { XV_outp(kMapMask, mask); }

uint8_t rd(int32_t offset) { return pc::vram_read(static_cast<uint32_t>(offset)); }
void wr(int32_t offset, uint8_t v) { pc::vram_write(static_cast<uint32_t>(offset), v); }

// A write through the current function: a combining function needs the latches loaded first.
void put(int32_t offset, uint8_t v, bool combine) {
  if (combine) (void)rd(offset);
  wr(offset, v);
}

uint8_t low(color_t c) { return static_cast<uint8_t>(c); }

// The active page is kept in the shared block (the current context's copy follows only its
// surface pointer).
int32_t rowOffset(const DOVDC& dc, int y) {
  return dc.v->activePage * dc.mi.pageSize + y * dc.mi.bytesPerLine;
}

// Rows top..bottom - 1 of the span x1..x2 - 1 (x1 < x2) in colour `c`: the left edge group, the
// whole groups in the middle (32-bit stores where the function is replace) and the right edge.
void fillRows(const DOVDC& dc, int top, int bottom, int x1, int x2, uint8_t c, bool combine) {
  const int32_t first = VGAX_pixelAddrESBX(&dc, x1, top).offset;
  const int middle = ((x2 - 1) - (x1 & ~3)) / 4;  // groups after the first
  const int pitch = dc.mi.bytesPerLine;
  uint8_t left = VGAX_leftMask[x1 & 3];
  const uint8_t right = VGAX_rightMask[(x2 - 1) & 3];
  if (middle == 0) left &= right;
  // Columns first + from .. first + from + count - 1 of every row.
  auto columns = [&](int32_t from, int count) {
    if (!combine)
      return pc::vram_fill({static_cast<uint32_t>(first + from), static_cast<uint32_t>(count),
                            static_cast<uint32_t>(bottom - top), static_cast<uint32_t>(pitch)},
                           c);
    for (int y = top; y < bottom; ++y)
      for (int32_t k = 0; k < count; ++k) put(first + (y - top) * pitch + from + k, c, true);
  };
  planes(left);
  columns(0, 1);
  if (middle == 0) return;
  if (middle > 1) {
    planes(0x0F);
    columns(1, middle - 1);
  }
  planes(right);
  columns(middle, 1);
}

// The pixels of one plane from `s` on, every fourth source byte, into n bytes from `offset`;
// `rows` such runs, row r from offset + r * pitch and s + r * sourcePitch.
void planeRows(int32_t offset, const uint8_t* s, int n, int rows = 1, int pitch = 0,
               ptrdiff_t sourcePitch = 0) {
  pc::vram_copy({static_cast<uint32_t>(offset), static_cast<uint32_t>(n),
                 static_cast<uint32_t>(rows), static_cast<uint32_t>(pitch)},
                s, 4, sourcePitch);
}

// The first pixel at or after x of plane p, and how many of x..end - 1 lie in that plane.
int firstOfPlane(int x, int p) { return x + ((p - x) & 3); }
int countOfPlane(int first, int end) { return first < end ? (end - first + 3) / 4 : 0; }

// Calls f(p, offset, index, n) for each plane p that holds pixels of x1..x2 - 1 of row y: the
// byte of its first such pixel, that pixel's index from x1, and how many there are (every fourth
// pixel from there).
template <class F>
void eachPlane(const DOVDC* dc, int y, int x1, int x2, F f) {
  for (int p = 0; p < 4; ++p) {
    const int first = firstOfPlane(x1, p);
    if (const int n = countOfPlane(first, x2))
      f(p, VGAX_pixelAddrESBX(dc, first, y).offset, first - x1, n);
  }
}

// Collects the pixels of one 4-pixel group into one map mask, written when the group changes.
class Groups {
 public:
  Groups(const DOVDC& dc, uint8_t c, bool combine) : dc_(dc), c_(c), combine_(combine) {}
  ~Groups() { flush(); }
  Groups(const Groups&) = delete;
  Groups& operator=(const Groups&) = delete;
  void plot(int x, int y) {
    const VGAX_address_t a = VGAX_pixelAddrESBX(&dc_, x, y);
    if (mask_ && a.offset != offset_) flush();
    offset_ = a.offset;
    mask_ |= 1 << a.plane;
  }
  void flush() {
    if (!mask_) return;
    planes(mask_);
    put(offset_, c_, combine_);
    mask_ = 0;
  }

 private:
  const DOVDC& dc_;
  uint8_t c_;
  bool combine_;
  int32_t offset_ = 0;
  int mask_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Addresses and the controller's programs.

VGAX_address_t VGAX_pixelAddrESBX(const DOVDC* dc, int x, int y) {
  return {rowOffset(*dc, y) + (x >> 2), x & 3};  // >> floors: x = -1 is byte -1, plane 3
}

VGAX_address_t VGAX_pixelAddr(int x, int y) { return VGAX_pixelAddrESBX(&__DOV_dc, x, y); }

void VGAX_beginDrawing() {
  if (++__DOV_dc.v->driverExtra == 1) load({true, functionOf(__DOV_dc.a.writeMode)});
}

void VGAX_endDrawing() {
  int32_t& count = __DOV_dc.v->driverExtra;
  if (count <= 0) return;  // an end without a begin leaves the count at rest
  if (--count == 0) load({false, 0});
}

void VGAX_beginPixel(DOVDC*) { load({false, 0}); }

void VGAX_restoreController(DOVDC* dc) {
  // A current context's attributes live in the current copy.
  const DOVDC& live = DOV_isCurrentDC(dc) ? __DOV_dc : *dc;
  if (live.v->driverExtra != 0)
    load({true, functionOf(live.a.writeMode)});
  else
    load({false, 0});
}

void VGAX_endPixel(DOVDC* dc) { VGAX_restoreController(dc); }

// ---------------------------------------------------------------------------------------------
// Pixels.

color_t VGAX_getPixel(int x, int y) {
  const VGAX_address_t a = VGAX_pixelAddr(x, y);
  Holding held(plain());
  gc(4, a.plane);
  return rd(a.offset);
}

void VGAX_putPixel(int x, int y) {
  const DOVDC& dc = __DOV_dc;
  const VGAX_address_t a = VGAX_pixelAddr(x, y);
  const uint8_t c = low(dc.intColor);
  Holding held(plain());
  planes(1 << a.plane);
  if (dc.a.writeMode == DOV_REPLACE_MODE) return wr(a.offset, c);
  gc(4, a.plane);
  wr(a.offset, packed::rop<uint8_t>(rd(a.offset), c, dc.a.writeMode));
}

// The halftone cell of (x, y) is entry 8 * (x mod 8) + (y mod 8).
void VGAX_ditherPixel(int x, int y) {
  DOVDC& dc = __DOV_dc;
  const color_t rgb = dc.intColor;
  const int d = __DOV_dither8x8[static_cast<size_t>(8 * (x & 7) + (y & 7))];
  dc.intColor =
      DOV_halfToneIndex_(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                         static_cast<int>(rgb & 0xFF), d);
  dc.putPixel(x, y);
  dc.intColor = rgb;
}

// ---------------------------------------------------------------------------------------------
// Scan lines.

void VGAX_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int, int op) {
  if (x2 <= x1) return;
  auto* out = static_cast<uint8_t*>(buffer);
  Holding held(plain());
  eachPlane(dc, y, x1, x2, [&](int p, int32_t o, int i, int n) {
    gc(4, p);
    for (int k = 0; k < n; ++k) {
      uint8_t& b = out[i + 4 * k];
      const uint8_t v = rd(o + k);
      b = op == 0 ? v : packed::rop<uint8_t>(b, v, functionOf(op));
    }
  });
}

void VGAX_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int, int op) {
  if (x2 <= x1) return;
  const auto* s = static_cast<const uint8_t*>(buffer);
  const int fn = functionOf(op);
  Holding held(function(fn));
  eachPlane(dc, y, x1, x2, [&](int p, int32_t o, int i, int n) {
    planes(1 << p);
    if (fn == 0) return planeRows(o, s + i, n);
    for (int k = 0; k < n; ++k) put(o + k, s[i + 4 * k], true);
  });
}

void VGAX_scanLine(int y, int x1, int x2) {
  if (x1 == x2) return;
  if (x2 < x1) std::swap(x1, x2);
  const DOVDC& dc = __DOV_dc;
  const int style = dc.a.penStyle;
  if (style == DOV_PIXMAP_PATTERN) return __EMU__scanLine(y, x1, x2);
  const bool combine = dc.a.writeMode != DOV_REPLACE_MODE;
  Holding held(function(functionOf(dc.a.writeMode)));
  const uint8_t fg = low(dc.intColor);
  if (style == DOV_BITMAP_SOLID) return fillRows(dc, y, y + 1, x1, x2, fg, combine);
  // The pattern row mirrored so that bit k is pixel x with x mod 8 = k: a group's planes are
  // one nibble of it. Each pixel gets one colour: the foreground where its bit is set and, with
  // an opaque pen, the background where it is clear.
  const uint8_t bits = __DOV_mirrorTable[dc.a.penPat.p[y & 7]];
  const bool opaque = style == DOV_BITMAP_PATTERN_OPAQUE;
  const uint8_t bg = low(dc.intBackColor);
  const int g1 = x1 >> 2, g2 = (x2 - 1) >> 2;
  const int32_t row = rowOffset(dc, y);
  for (int g = g1; g <= g2; ++g) {
    int edge = 0x0F;
    if (g == g1) edge &= VGAX_leftMask[x1 & 3];
    if (g == g2) edge &= VGAX_rightMask[(x2 - 1) & 3];
    const int nibble = (bits >> ((g & 1) * 4)) & 0x0F;
    if (opaque && (edge & ~nibble)) {
      planes(edge & ~nibble);
      put(row + g, bg, combine);
    }
    if (edge & nibble) {
      planes(edge & nibble);
      put(row + g, fg, combine);
    }
  }
}

void VGAX_fillRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  DOVDC& dc = __DOV_dc;
  if (!packed::solidReplace(dc)) {
    VGAX_beginDrawing();
    for (int y = top; y < bottom; ++y) dc.r.scanLine(y, left, right);
    VGAX_endDrawing();
    return;
  }
  Holding held(function(0));
  fillRows(dc, top, bottom, left, right, low(dc.intColor), false);
}

void VGAX_drawScanList(int y, int count, const int16_t* scans) {
  DOVDC& dc = __DOV_dc;
  auto each = [&](auto draw) {
    for (int i = 0; i < count; ++i) {
      int a = static_cast<uint16_t>(scans[2 * i]);
      int b = static_cast<uint16_t>(scans[2 * i + 1]);
      if (a == b) continue;
      if (b < a) std::swap(a, b);
      draw(y + i, a, b);
    }
  };
  if (!packed::solidReplace(dc))
    return each([&](int row, int a, int b) { dc.r.scanLine(row, a, b); });
  Holding held(function(0));
  each([&](int row, int a, int b) { fillRows(dc, row, row + 1, a, b, low(dc.intColor), false); });
}

// ---------------------------------------------------------------------------------------------
// Lines and the ellipse outline.

void VGAX_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  const DOVDC& dc = __DOV_dc;
  const int mode = dc.a.writeMode;
  Holding held(function(functionOf(mode)));
  Groups groups(dc, low(dc.intColor), mode != DOV_REPLACE_MODE);
  if (x1 == x2) {
    const int a = DOV_fixRound(y1), b = DOV_fixRound(y2);
    const int x = DOV_fixRound(x1);
    for (int y = std::min(a, b); y <= std::max(a, b); ++y) groups.plot(x, y);
    return;
  }
  packed::LineSetup L = packed::setupLine(x1, y1, x2, y2, false);
  int x = L.x, y = L.y;
  for (int i = 0; i < L.count; ++i) {
    groups.plot(x, y);
    if (L.xMajor)
      ++x;
    else
      y += L.s;
    // A tie stays on the line in replace mode and steps in the combining modes.
    if (mode == DOV_REPLACE_MODE ? L.d > 0 : L.d >= 0) {
      L.d += L.incr2;
      if (L.xMajor)
        y += L.s;
      else
        ++x;
    } else {
      L.d += L.incr1;
    }
  }
}

void VGAX_ellipse(int left, int top, int A, int B, int clip) {
  const DOVDC& dc = __DOV_dc;
  const int mode = dc.a.writeMode;
  const bool combine = mode != DOV_REPLACE_MODE;
  const uint8_t c = low(dc.intColor);
  const rect_t cr = dc.clipRectDev;
  const bool testClip = clip & 1;
  Holding held(function(functionOf(mode)));
  auto plot = [&](int x, int y) {
    if (testClip && (x < cr.left || x >= cr.right || y < cr.top || y >= cr.bottom)) return;
    const VGAX_address_t a = VGAX_pixelAddrESBX(&dc, x, y);
    planes(1 << a.plane);
    put(a.offset, c, combine);
  };
  dov_ellipse::walk(left, top, A, B, [&](const dov_ellipse::Walk& w, bool) {
    plot(w.xl, w.topY);
    plot(w.xr, w.topY);
    if (w.topY != w.botY) {
      plot(w.xl, w.botY);
      plot(w.xr, w.botY);
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Images.

// Set bits in the foreground colour under the write mode, inside the clip rectangle; the bits
// of one 4-pixel group go in one write.
void VGAX_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* image) {
  if (byteWidth <= 0 || height <= 0) return;
  const rect_t cr = dc->clipRectDev;
  const int64_t right = std::min<int64_t>(int64_t{x} + int64_t{8} * byteWidth, cr.right);
  const int64_t left = std::max<int64_t>(x, cr.left);
  const int64_t firstRow = std::max<int64_t>(int64_t{cr.top} - y, 0);
  const int64_t lastRow = std::min<int64_t>(int64_t{cr.bottom} - y, height);
  if (left >= right || firstRow >= lastRow) return;
  const int mode = dc->a.writeMode;
  Holding held(function(functionOf(mode)));
  Groups groups(*dc, low(dc->intColor), mode != DOV_REPLACE_MODE);
  for (int64_t r = firstRow; r < lastRow; ++r) {
    const uint8_t* row = image + r * byteWidth;
    for (int64_t px = left; px < right; ++px) {
      const int64_t i = px - x;
      if (row[i >> 3] & (0x80 >> (i & 7)))
        groups.plot(static_cast<int>(px), static_cast<int>(y + r));
    }
    groups.flush();
  }
}

void VGAX_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* andMask,
                        const uint8_t* xorMask, color_t color) {
  PACKED_putMouseImage_(dc, x, y, byteWidth, height, andMask, xorMask, color, VGAX_putMonoImage);
}

// A rectangle of a linear 8-bit image. A plain copy of whole 4-pixel groups goes to the four
// planes in one pass, any other plain copy plane by plane (one map mask per plane for the whole
// rectangle); a combining op row by row.
void VGAX_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                   int op, const void* image, int imageBytesPerLine) {
  if (right <= left || bottom <= top) return;
  const auto* src =
      static_cast<const uint8_t*>(image) + static_cast<ptrdiff_t>(top) * imageBytesPerLine + left;
  const int end = dstLeft + (right - left);
  if (op != 0) {
    for (int r = 0; r < bottom - top; ++r)
      VGAX_putScanLine(dc, dstTop + r, dstLeft, end,
                       src + static_cast<ptrdiff_t>(r) * imageBytesPerLine, 0, op);
    return;
  }
  Holding held(function(0));
  const int pitch = dc->mi.bytesPerLine;
  if (!(dstLeft & 3) && !(end & 3)) {  // whole groups: the four planes in one pass
    planes(0x0F);
    return pc::vram_copy_pixels(
        {static_cast<uint32_t>(VGAX_pixelAddrESBX(dc, dstLeft, dstTop).offset),
         static_cast<uint32_t>((end - dstLeft) / 4), static_cast<uint32_t>(bottom - top),
         static_cast<uint32_t>(pitch)},
        src, imageBytesPerLine);
  }
  for (int p = 0; p < 4; ++p) {
    const int first = firstOfPlane(dstLeft, p);
    const int n = countOfPlane(first, end);
    if (!n) continue;
    planes(1 << p);
    planeRows(VGAX_pixelAddrESBX(dc, first, dstTop).offset, src + (first - dstLeft), n,
              bottom - top, pitch, imageBytesPerLine);
  }
}

// A saved rectangle covers whole 4-pixel groups, behind an 18-byte header.
int32_t VGAX_divotSize(DOVDC*, int left, int top, int right, int bottom) {
  return (bottom - top) * (((right + 3) & ~3) - (left & ~3)) + 18;
}

// ---------------------------------------------------------------------------------------------
// Colour keys and stretches of the same depth.

void VGAX_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                            color_t transparent) {
  if (x2 <= x1) return;
  const auto* s = static_cast<const uint8_t*>(source);
  const uint8_t key = low(transparent);
  Holding held(function(0));
  eachPlane(dc, y, x1, x2, [&](int p, int32_t o, int i, int n) {
    planes(1 << p);
    for (int k = 0; k < n; ++k)
      if (const uint8_t v = s[i + 4 * k]; v != key) wr(o + k, v);
  });
}

void VGAX_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                            color_t transparent) {
  if (x2 <= x1) return;
  const auto* s = static_cast<const uint8_t*>(source);
  const uint8_t key = low(transparent);
  Holding held(plain());
  eachPlane(dc, y, x1, x2, [&](int p, int32_t o, int i, int n) {
    planes(1 << p);
    gc(4, p);
    for (int k = 0; k < n; ++k)
      if (rd(o + k) == key) wr(o + k, s[i + 4 * k]);
  });
}

namespace {

// A stretched row built in pieces and copied plane by plane.
class StretchRow {
 public:
  StretchRow(DOVDC* dc, int y, int x) : dc_(dc), y_(y), x_(x) {}
  ~StretchRow() { flush(); }
  StretchRow(const StretchRow&) = delete;
  StretchRow& operator=(const StretchRow&) = delete;
  void add(uint8_t v, uint32_t times) {
    for (; times; --times) {
      row_[n_++] = v;
      if (n_ == kPiece) flush();
    }
  }

 private:
  static constexpr int kPiece = 256;
  void flush() {
    if (!n_) return;
    VGAX_putScanLine(dc_, y_, x_, x_ + n_, row_, 0, 0);
    x_ += n_;
    n_ = 0;
  }
  DOVDC* dc_;
  int y_, x_;
  int n_ = 0;
  uint8_t row_[kPiece];
};

}  // namespace

void VGAX_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                          const uint32_t* repeats) {
  const auto* s = static_cast<const uint8_t*>(source);
  StretchRow row(dc, y, x);
  for (int i = 0; i < count; ++i) row.add(s[i], repeats[i]);
}

void VGAX_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
  const auto* s = static_cast<const uint8_t*>(source);
  StretchRow row(dc, y, x);
  for (int i = 0; i < count; ++i) row.add(s[i], 2);
}
