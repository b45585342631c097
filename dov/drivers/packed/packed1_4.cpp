// The 1 and 4 bits-per-pixel memory drivers. A row holds its pixels from the most significant
// end of each byte: at 1 bit pixel x is bit 7 - (x & 7) of byte x >> 3, at 4 bits the first
// pixel of a byte is its high nibble. Both draw nearly everything through the software
// rasteriser, which reaches the surface through the pixel and row routines here.
#include <algorithm>
#include <cstdint>

#include "dov/dov.h"
#include "dov/drivers/packed/packed.h"
#include "dov/ellipse.h"
#include "dov/emulate/ellipse.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/polygon.h"
#include "dov/emulate/shaded.h"
#include "dov/emulate/text.h"
#include "dov/internal.h"
#include "dov/translate.h"

const driverRecord_t PACKED1_driver = DOV_makeDriverRecord(
    "PACK1.DRV", "1 bit packed pixel memory driver", 0, nullptr, PACKED1_initDriver);
const driverRecord_t PACKED4_driver = DOV_makeDriverRecord(
    "PACK4.DRV", "4 bit packed pixel memory driver", 0, nullptr, PACKED4_initDriver);

namespace {

// Pixel access within rows of `Bits`-bit pixels.
template <int Bits>
struct Sub {
  static constexpr int kPerByte = 8 / Bits;
  static constexpr unsigned kMask = (1u << Bits) - 1;
  static int shift(int64_t x) { return 8 - Bits - static_cast<int>(x % kPerByte) * Bits; }
  static unsigned get(const uint8_t* row, int64_t x) {
    return (row[x / kPerByte] >> shift(x)) & kMask;
  }
  static void set(uint8_t* row, int64_t x, unsigned v) {
    uint8_t& b = row[x / kPerByte];
    const int s = shift(x);
    b = static_cast<uint8_t>((b & ~(kMask << s)) | (v & kMask) << s);
  }
  // Write modes: 0 replace, 1 AND, 2 OR, 3 XOR; any other leaves the pixel.
  static void combine(uint8_t* row, int64_t x, unsigned v, int op) {
    const unsigned d = get(row, x);
    switch (op) {
      case DOV_REPLACE_MODE: set(row, x, v); break;
      case DOV_AND_MODE: set(row, x, d & v); break;
      case DOV_OR_MODE: set(row, x, d | v); break;
      case DOV_XOR_MODE: set(row, x, d ^ v); break;
      default: break;
    }
  }
  static uint8_t* row(const DOVDC& dc, int y) {
    return static_cast<uint8_t*>(dc.surface) + static_cast<ptrdiff_t>(y) * dc.mi.bytesPerLine;
  }
  // Row copies combine as the deeper depths' do: any other operation is AND.
  static int rowOp(int op) { return op > DOV_XOR_MODE || op < 0 ? DOV_AND_MODE : op; }
  // The place of pixel bufferX in a run whose first byte holds it.
  static int first(int bufferX) { return bufferX & (kPerByte - 1); }

  static color_t getPixel(int x, int y) { return get(row(__DOV_dc, y), x); }
  static void putPixel(int x, int y) {
    combine(row(__DOV_dc, y), x, __DOV_dc.intColor, __DOV_dc.a.writeMode);
  }

  // Row reads and writes between the surface and a run: the run's first byte holds pixel
  // bufferX at its place within the byte. `op` combines as the write modes do.
  static void getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op) {
    const uint8_t* src = row(*dc, y);
    auto* dst = static_cast<uint8_t*>(buffer);
    const int p = first(bufferX);
    for (int i = 0; i < x2 - x1; ++i) {
      const unsigned v = get(src, x1 + i);
      combine(dst, p + i, v, rowOp(op));
    }
  }
  static void putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                          int op) {
    uint8_t* dst = row(*dc, y);
    const auto* src = static_cast<const uint8_t*>(buffer);
    const int p = first(bufferX);
    for (int i = 0; i < x2 - x1; ++i) combine(dst, x1 + i, get(src, p + i), rowOp(op));
  }
  // Runs of the stretches and colour-keyed copies start at the first pixel of their byte.
  static void stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                              const uint32_t* repeats) {
    uint8_t* dst = row(*dc, y);
    const auto* src = static_cast<const uint8_t*>(source);
    for (int i = 0; i < count; ++i) {
      const unsigned v = get(src, i);
      for (uint32_t r = repeats ? repeats[i] : 2; r; --r) set(dst, x++, v);
    }
  }
  static void stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
    stretchScanLine(dc, y, x, count, source, nullptr);
  }
  template <bool SourceKey>
  static void putTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                             color_t transparent) {
    uint8_t* dst = row(*dc, y);
    const auto* src = static_cast<const uint8_t*>(source);
    for (int i = 0; i < x2 - x1; ++i) {
      const unsigned v = get(src, i);
      const unsigned key = SourceKey ? v : get(dst, x1 + i);
      if ((key != transparent) == SourceKey) set(dst, x1 + i, v);
    }
  }
};

using S1 = Sub<1>;
using S4 = Sub<4>;

void destroy(DOVDC* dc, int module) {
  DOV_zRelease_(dc);  // a shared buffer stays for its other users
  DOV_releaseDriverState_(dc, module);
  DOV_free(dc->surface);
  dc->surface = nullptr;
}

void destroy1(DOVDC* dc) { destroy(dc, DOV_ROW_PACK1); }
void destroy4(DOVDC* dc) { destroy(dc, DOV_ROW_PACK4); }

// The slots both drivers fill; of the rest, the hooks a memory surface needs none of keep
// DRV_stub and the routines not built stop the program.
void installSlots(DOVDC* dc) {
  DOV_setCommonVectors_(dc);
  dc->getWinDC = DRV_getWinDC;
  dc->getDefaultPalette = DRV_getDefaultPalette;
  DRV_useDefaultAttributeSlots(dc);
  DOV_setLineVecs_(dc, __EMU__line);
  for (rvecs_t* g : {&dc->patt, &dc->colorPatt, &dc->fatSolid, &dc->fatRopSolid, &dc->fatPatt,
                     &dc->fatColorPatt})
    g->line = __EMU__fatPenLine;
  DOV_setScanLineVecs_(dc, __EMU__scanLine);
  DOV_setFillRectVecs_(dc, __EMU__fillRect);
  DOV_setDrawScanListVecs_(dc, __EMU__drawScanList);
  DOV_setTrapVecs_(dc, __EMU__trap);
  PACKED_missingRoutines_(dc);
  DOV_setEllipseVecs_(dc, __EMU__ellipse);  // the fat groups' come with the software shapes
  PACKED_softwareShapes_(dc);
  dc->putMonoImage = __EMU__putMonoImage;
  dc->putMouseImage = __EMU__putMouseImage;
  PACKED_softwareImages_(dc);
  dc->putImage = __EMU__putImage;
  dc->divotSize = __EMU__divotSize;
  // A z-buffer is refused below 8 bits: zBegin answers 0.
  dc->zBegin = __EMU__zBegin;
  // Neither dithering nor shading is built for 2 or 16 colours.
  dc->ditherPixel = DRV_missing;
  dc->cLine = DRV_missing;
  dc->rgbLine = DRV_missing;
  dc->cTri = DRV_missing;
  dc->rgbTri = DRV_missing;
  dc->cQuad = DRV_missing;
  dc->rgbQuad = DRV_missing;
  dc->cTrap = DRV_missing;
  dc->rgbTrap = DRV_missing;
}

template <class S>
void installRows(DOVDC* dc, DOV_getPixel_t getPixel, DOV_putPixel_t putPixel,
                 DOV_getScanLine_t getScanLine, DOV_putScanLine_t putScanLine) {
  dc->getPixel = getPixel;
  dc->putPixel = putPixel;
  dc->getScanLine = getScanLine;
  dc->putScanLine = putScanLine;
  dc->stretchScanLine = S::stretchScanLine;
  dc->stretchScanLine2x = S::stretchScanLine2x;
  dc->putSrcTransparent = S::template putTransparent<true>;
  dc->putDstTransparent = S::template putTransparent<false>;
}

int init(DOVDC* dc, int module, int bits, void (*destroyFn)(DOVDC*)) {
  if (!DOV_attachDriverState_(dc, module)) return 0;
  gmode_t& mi = dc->mi;
  mi.bitsPerPixel = bits;
  mi.numberOfPlanes = 1;
  mi.maxColor = bits == 1 ? 1 : 15;
  mi.maxPage = 0;
  mi.aspectRatio = 1000;
  mi.bytesPerLine = PACKED_bytesPerLine(bits, mi.xRes);
  dc->deviceType = DOV_MEMORY_DC;
  dc->packedAccess = 1;
  dc->flags |= DOV_ACCESS_SYSTEM_MEMORY;
  dc->v->destroy = destroyFn;
  // The driver keeps its own zeroed surface; a caller's block is not used.
  dc->surface = DOV_calloc(1, static_cast<size_t>(mi.yRes + 1) * mi.bytesPerLine);
  if (!dc->surface) {
    __DOV_result = grNoMem;
    DOV_releaseDriverState_(dc, module);
    dc->v = nullptr;
    return 0;
  }
  return 1;
}

}  // namespace

color_t PACKED1_getPixel(int x, int y) { return S1::getPixel(x, y); }
void PACKED1_putPixel(int x, int y) { S1::putPixel(x, y); }
color_t PACKED4_getPixel(int x, int y) { return S4::getPixel(x, y); }
void PACKED4_putPixel(int x, int y) { S4::putPixel(x, y); }

void PACKED1_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op) {
  S1::getScanLine(dc, y, x1, x2, buffer, bufferX, op);
}
void PACKED1_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                         int op) {
  S1::putScanLine(dc, y, x1, x2, buffer, bufferX, op);
}
void PACKED4_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op) {
  S4::getScanLine(dc, y, x1, x2, buffer, bufferX, op);
}
void PACKED4_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                         int op) {
  S4::putScanLine(dc, y, x1, x2, buffer, bufferX, op);
}

void PACKED1_scanLine(int y, int x1, int x2) {
  if (x1 == x2) return;
  if (x2 < x1) std::swap(x1, x2);
  DOVDC& dc = __DOV_dc;
  const int style = dc.a.penStyle;
  const int mode = dc.a.writeMode;
  uint8_t* row = S1::row(dc, y);
  const int firstByte = x1 >> 3, lastByte = (x2 - 1) >> 3;
  const auto maskOf = [&](int b) {
    uint8_t m = 0xFF;
    if (b == firstByte) m &= static_cast<uint8_t>(0xFF >> (x1 & 7));
    if (b == lastByte) m &= static_cast<uint8_t>(0xFF << (7 - ((x2 - 1) & 7)));
    return m;
  };
  // First pass: the span filled with the colour's bit (the background's for the opaque
  // pattern) under the write mode.
  if (style != DOV_BITMAP_PATTERN_TRANSPARENT) {
    const color_t c = style == DOV_BITMAP_PATTERN_OPAQUE ? dc.intBackColor : dc.intColor;
    const uint8_t fill = c & 1 ? 0xFF : 0x00;
    for (int b = firstByte; b <= lastByte; ++b) {
      const uint8_t m = maskOf(b);
      uint8_t& d = row[b];
      switch (mode) {
        case DOV_REPLACE_MODE: d = static_cast<uint8_t>((d & ~m) | (fill & m)); break;
        case DOV_AND_MODE: d = static_cast<uint8_t>(d & (fill | ~m)); break;
        case DOV_OR_MODE: d = static_cast<uint8_t>(d | (fill & m)); break;
        case DOV_XOR_MODE: d = static_cast<uint8_t>(d ^ (fill & m)); break;
        default: break;
      }
    }
  }
  if (style == DOV_BITMAP_SOLID) return;
  // Second pass: the pattern's set bits take the colour's bit (exclusive-or adds it).
  const uint8_t pat = dc.a.penPat.p[y & 7];
  const uint8_t fill = dc.intColor & 1 ? 0xFF : 0x00;
  for (int b = firstByte; b <= lastByte; ++b) {
    const uint8_t m = maskOf(b) & pat;
    uint8_t& d = row[b];
    if (mode == DOV_XOR_MODE)
      d = static_cast<uint8_t>(d ^ (fill & m));
    else
      d = static_cast<uint8_t>((d & ~m) | (fill & m));
  }
}

int PACKED1_initDriver(DOVDC* dc, int, int, void*, int, int, int) {
  if (!init(dc, DOV_ROW_PACK1, 1, destroy1)) return 0;
  dc->zbuffer = nullptr;
  installSlots(dc);
  installRows<S1>(dc, PACKED1_getPixel, PACKED1_putPixel, PACKED1_getScanLine, PACKED1_putScanLine);
  DOV_setScanLineVecs_(dc, PACKED1_scanLine);
  return 1;
}

int PACKED4_initDriver(DOVDC* dc, int, int, void*, int, int, int) {
  if (!init(dc, DOV_ROW_PACK4, 4, destroy4)) return 0;
  installSlots(dc);
  installRows<S4>(dc, PACKED4_getPixel, PACKED4_putPixel, PACKED4_getScanLine, PACKED4_putScanLine);
  return 1;
}
