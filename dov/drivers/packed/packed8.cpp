// 8-bit packed-pixel drawing routines: one palette index per pixel. Spans, rectangles and
// trapezoids have one routine per rendering group, so that the group chosen for the pen and
// write mode decides what runs and the inner loops carry no mode tests. RGB colours are
// dithered onto the 6x6x6 cube of the halftone palette.
//
// What the 8-bit routines share with the other depths (pixels, lines, images, divots, colour
// keys, stretches of its own depth) runs the bodies of depth.h over one-byte pixels.
#include <algorithm>
#include <cstring>

#include "dov/drivers/packed/depth.h"
#include "dov/drivers/packed/packed.h"
#include "dov/drivers/packed/shaded.h"
#include "dov/emulate/ellipse.h"
#include "dov/palette.h"

namespace {

using D8 = packed::Depth<packed::Pix8>;

inline uint8_t* row8(const DOVDC& dc, int y) {
  return static_cast<uint8_t*>(dc.surface) + static_cast<ptrdiff_t>(y) * dc.mi.bytesPerLine;
}

inline uint8_t* at8(const DOVDC& dc, int x, int y) { return row8(dc, y) + x; }

inline void fill8(uint8_t* p, int n, color_t colour) {
  packed::Pix8::fill(p, n, static_cast<uint8_t>(colour));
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

color_t PACKED8_getPixel(int x, int y) { return D8::getPixel(x, y); }
void PACKED8_putPixel(int x, int y) { D8::putPixel(x, y); }

void PACKED8_ditherPixel(int x, int y) {
  *at8(__DOV_dc, x, y) = Levels(__DOV_dc.intColor).index(cell(y, x));
}

void PACKED8_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op) {
  D8::getScanLine(dc, y, x1, x2, buffer, bufferX, op);
}

void PACKED8_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                         int op) {
  D8::putScanLine(dc, y, x1, x2, buffer, bufferX, op);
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

// Pen style 2 is transparent, any other opaque (the group is chosen for bitmap pens only).
void PACKED8_pattScanLine(int y, int x1, int x2) {
  DOVDC& dc = __DOV_dc;
  const int style = dc.a.penStyle;
  if (style != DOV_BITMAP_PATTERN_TRANSPARENT) dc.a.penStyle = DOV_BITMAP_PATTERN_OPAQUE;
  D8::scanLine(y, x1, x2);
  dc.a.penStyle = style;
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

// Always the solid colour in replace mode, as the shared trapezoid fills.
void PACKED8_solidTrap() { D8::trap(); }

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
// Lines and the ellipse outline.

void PACKED8_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) { D8::line(x1, y1, x2, y2); }

void PACKED8_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  D8::stippleLine(x1, y1, x2, y2);
}

void PACKED8_ellipse(int left, int top, int A, int B, int clip) {
  D8::ellipse(left, top, A, B, clip);
}

// Steps as the plain line (no vertical special case, minor step when the error term is above
// 0) and stores the dithered index in replace mode.
void PACKED8_ditherLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  const Levels lv(__DOV_dc.intColor);
  packed::LineSetup L = packed::setupLine(x1, y1, x2, y2, false);
  const DOVDC& dc = __DOV_dc;
  uint8_t* p = at8(dc, L.x, L.y);
  int y = L.y;
  const ptrdiff_t major = L.xMajor ? 1 : L.s * dc.mi.bytesPerLine;
  const ptrdiff_t minor = L.xMajor ? L.s * dc.mi.bytesPerLine : 1;
  const int majorRows = L.xMajor ? 0 : L.s, minorRows = L.xMajor ? L.s : 0;
  for (int i = 0; i < L.count; ++i) {
    *p = lv.index(cell(y, addr7(p)));
    p += major;
    y += majorRows;
    if (L.d > 0) {
      L.d += L.incr2;
      p += minor;
      y += minorRows;
    } else {
      L.d += L.incr1;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Monochrome and mouse images, images and divots.

void PACKED8_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                          const uint8_t* image) {
  D8::putMonoImage(dc, x, y, byteWidth, height, image);
}

void PACKED8_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* andMask, const uint8_t* xorMask, color_t color) {
  D8::putMouseImage(dc, x, y, byteWidth, height, andMask, xorMask, color);
}

void PACKED8_getImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                      int op, void* buffer, int bufferPitch) {
  auto* dst =
      static_cast<uint8_t*>(buffer) + static_cast<ptrdiff_t>(dstTop) * bufferPitch + dstLeft;
  for (int y = top; y < bottom; ++y, dst += bufferPitch)
    packed::combineBytes(dst, at8(*dc, left, y), static_cast<size_t>(right - left), op);
}

void PACKED8_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                      int op, const void* source, int sourceBytesPerLine) {
  D8::putImage(dc, left, top, right, bottom, dstLeft, dstTop, op, source, sourceBytesPerLine);
}

// The area widens to whole 32-bit words: left down and right up to a multiple of 4.
int32_t PACKED8_divotSize(DOVDC* dc, int left, int top, int right, int bottom) {
  return D8::divotSize(dc, left, top, right, bottom);
}

void PACKED8_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {
  D8::getDivot(dc, left, top, right, bottom, divot);
}

void PACKED8_putDivot(DOVDC* dc, const void* divot) { D8::putDivot(dc, divot); }

// ---------------------------------------------------------------------------------------------
// Colour-keyed copies: the key is the low byte of the transparent value.

void PACKED8_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int op, color_t transparent) {
  D8::srcTransBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, op, transparent);
}

void PACKED8_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int op, color_t transparent) {
  D8::dstTransBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, op, transparent);
}

void PACKED8_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                               color_t transparent) {
  D8::putSrcTransparent(dc, y, x1, x2, source, transparent);
}

void PACKED8_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                               color_t transparent) {
  D8::putDstTransparent(dc, y, x1, x2, source, transparent);
}

// ---------------------------------------------------------------------------------------------
// Stretching.

void PACKED8_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
  D8::stretchScanLine2x(dc, y, x, count, source);
}

void PACKED8_stretchScan(uint8_t* dst, const uint8_t* src, int count, const uint32_t* repeats) {
  D8::stretchScan(dst, src, 1, count, repeats, D8::same);
}

void PACKED8_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                             const uint32_t* repeats) {
  D8::stretchScanLine(dc, y, x, count, source, repeats);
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
  if (src->mi.bitsPerPixel == 8)
    D8::copyTwoRows(dst, src, left, top, right, bottom, dstLeft, dstTop);
  else if (bgr24(src->mi.bitsPerPixel, &src->pf))
    PACKED8_stretchBlt1x2_24(dst, src, left, top, right, bottom, dstLeft, dstTop);
  else
    __EMU__stretchBlt1x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
}

void PACKED8_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                           int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (src->mi.bitsPerPixel == 8)
    D8::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 1, D8::same);
  else if (bgr24(src->mi.bitsPerPixel, &src->pf))
    PACKED8_stretchBlt2x2_24(dst, src, left, top, right, bottom, dstLeft, dstTop);
  else
    __EMU__stretchBlt2x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
}

void PACKED8_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                        int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy, const palette_t* pal,
                        int idPal) {
  if (src->mi.bitsPerPixel == 8) {
    D8::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 1, D8::same);
    return;
  }
  if (!bgr24(src->mi.bitsPerPixel, &src->pf)) {
    __EMU__stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, pal,
                      idPal);
    return;
  }
  // 24-bit sources dithered pixel by pixel: row from the address, column from y.
  const int n = right - left;
  if (n <= 0 || bottom <= top) return;
  DOV_ScratchUse scratch(static_cast<size_t>(n) * 4);
  auto* repeats = reinterpret_cast<uint32_t*>(scratch.data());
  packed::stretchRepeats(repeats, n, zoomx);
  for (int j = 0; j < bottom - top; ++j) {
    const int y0 = packed::stretchRow(j, zoomy);
    const int rows = packed::stretchRow(j + 1, zoomy) - y0;
    for (int k = 0; k < rows; ++k) {
      const int dy = dstTop + y0 + k;
      uint8_t* d = at8(*dst, dstLeft, dy);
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
    __EMU__translateImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                          bitsPerPixel, pal, pf);
    return;
  }
  for (int y = top; y < bottom; ++y) {
    const int dy = dstTop + (y - top);
    const uint8_t* s =
        static_cast<const uint8_t*>(surface) + static_cast<ptrdiff_t>(y) * bytesPerLine + left * 3;
    uint8_t* d = at8(*dc, dstLeft, dy);
    // The dithered spans' rule: row from y, column from the pixel's address.
    for (int x = left; x < right; ++x, s += 3, ++d)
      *d = Levels(s[2], s[1], s[0]).index(cell(dy, addr7(d)));
  }
}

// ---------------------------------------------------------------------------------------------
// Colour scans of the flood fills: rightward scans cover the row's pitch.

int PACKED8_scanRightForColor(int x, int y, color_t c) { return D8::scanRight<true>(x, y, c); }
int PACKED8_scanLeftForColor(int x, int y, color_t c) { return D8::scanLeft<true>(x, y, c); }
int PACKED8_scanRightWhileColor(int x, int y, color_t c) { return D8::scanRight<false>(x, y, c); }
int PACKED8_scanLeftWhileColor(int x, int y, color_t c) { return D8::scanLeft<false>(x, y, c); }

// ---------------------------------------------------------------------------------------------
// Slot installation.

void PACKED8_initInternal(DOVDC* dc) {
  D8::installCommon(dc);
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
  PACKED_softwareShapes_(dc);
  PACKED8_installShaded(dc);
  dc->dither.ellipse = __EMU__ellipse;

  dc->stippleLine = PACKED8_stippleLine;
  dc->translateImage = PACKED8_translateImage;
  dc->srcTransBlt = PACKED8_srcTransBlt;
  dc->dstTransBlt = PACKED8_dstTransBlt;
  dc->scanRightForColor = PACKED8_scanRightForColor;
  dc->scanLeftForColor = PACKED8_scanLeftForColor;
  dc->scanRightWhileColor = PACKED8_scanRightWhileColor;
  dc->scanLeftWhileColor = PACKED8_scanLeftWhileColor;
}
