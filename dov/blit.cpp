// Blits between contexts, bitmaps and icons onto a context, and divots: clipping on both sides,
// viewport to device coordinates, the choice between a plain copy and a translation, and the
// hand-over to the contexts' driver entries.
#include "dov/blit.h"

#include <algorithm>
#include <cstring>

#include "dov/dov.h"
#include "dov/emulate/emu.h"
#include "dov/internal.h"
#include "dov/palette.h"

namespace {

// A source rectangle and its destination corner (or rectangle, for stretches).
struct Blt {
  int left, top, right, bottom;
  int dstLeft, dstTop, dstRight, dstBottom;
};

// Coordinates near the int limits: sums saturate rather than wrap, and a saturated value is far
// off every surface, where it is clipped away.
int sat(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool empty(const rect_t& r) { return r.left >= r.right || r.top >= r.bottom; }

rect_t intersect(const rect_t& a, const rect_t& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// What may be touched of a context, in its viewport coordinates: its clip rectangle while
// clipping is on, and never more than the device itself (so that a blit with clipping off
// cannot reach outside the surface).
rect_t limits(const DOVDC& d) {
  const rect_t device{d.size.left - d.a.viewPort.left, d.size.top - d.a.viewPort.top,
                      d.size.right - d.a.viewPort.left, d.size.bottom - d.a.viewPort.top};
  return d.a.clip ? intersect(device, d.a.clipRect) : device;
}

// Cuts the source rectangle to `lim`, moving the destination corner by what the left and top
// edges moved. False when nothing is left.
bool cutSource(Blt& b, const rect_t& lim) {
  const rect_t c = intersect({b.left, b.top, b.right, b.bottom}, lim);
  if (empty(c)) return false;
  b.dstLeft = sat(int64_t{b.dstLeft} + c.left - b.left);
  b.dstTop = sat(int64_t{b.dstTop} + c.top - b.top);
  b.left = c.left;
  b.top = c.top;
  b.right = c.right;
  b.bottom = c.bottom;
  return true;
}

bool clipSource(Blt& b, const DOVDC& src) { return cutSource(b, limits(src)); }

// Clips the destination rectangle of the source's size and moves the source edges alike.
bool clipDest(Blt& b, const DOVDC& dst) {
  const rect_t d{b.dstLeft, b.dstTop, sat(int64_t{b.dstLeft} + b.right - b.left),
                 sat(int64_t{b.dstTop} + b.bottom - b.top)};
  const rect_t c = intersect(d, limits(dst));
  if (empty(c)) return false;
  b.left = sat(int64_t{b.left} + c.left - d.left);
  b.top = sat(int64_t{b.top} + c.top - d.top);
  b.right = sat(int64_t{b.right} - d.right + c.right);
  b.bottom = sat(int64_t{b.bottom} - d.bottom + c.bottom);
  b.dstLeft = c.left;
  b.dstTop = c.top;
  return true;
}

void toDevice(Blt& b, const DOVDC& src, const DOVDC& dst) {
  b.left += src.a.viewPort.left;
  b.right += src.a.viewPort.left;
  b.top += src.a.viewPort.top;
  b.bottom += src.a.viewPort.top;
  b.dstLeft += dst.a.viewPort.left;
  b.dstRight += dst.a.viewPort.left;
  b.dstTop += dst.a.viewPort.top;
  b.dstBottom += dst.a.viewPort.top;
}

void refuse() { __DOV_result = grInvalidDevice; }

// Runs f with the clip rectangle of `dc` programmed into its driver, and the current
// context's programmed back afterwards, when `dc` is not the current context.
template <class F>
void withClip(DOVDC* dc, F f) {
  const bool current = DOV_isCurrentDC(dc) || dc == &__DOV_dc;
  if (!current) DOV_setClipModeDC(dc, dc->a.clip);
  f();
  if (!current && __DOV_dcPtr) DOV_setClipMode(__DOV_dc.a.clip);
}

// 16.16 scale of a destination size over a source size.
fix32_t scaleOf(int64_t dstSize, int64_t srcSize) {
  if (dstSize == srcSize) return 0x10000;
  if (dstSize == 2 * srcSize) return 0x20000;
  const int64_t s = dstSize * 65536 / srcSize;
  return static_cast<fix32_t>(std::min<int64_t>(s, INT32_MAX));
}

int64_t roundFix(int64_t v) { return (v + 0x8000) >> 16; }

// Destination clipping of a stretch: a cut destination edge moves the source edge by the cut
// divided by the scale; the source's right and bottom follow from the clipped destination size.
bool clipStretchDest(Blt& b, const DOVDC& dst, fix32_t xs, fix32_t ys) {
  const rect_t d{b.dstLeft, b.dstTop, b.dstRight, b.dstBottom};
  const rect_t c = intersect(d, limits(dst));
  if (empty(c)) return false;
  const int right = b.right, bottom = b.bottom;
  b.left = sat(b.left + (int64_t{c.left} - d.left) * 65536 / xs);
  b.top = sat(b.top + (int64_t{c.top} - d.top) * 65536 / ys);
  b.right = sat(b.left + (int64_t{c.right} - c.left) * 65536 / xs);
  b.bottom = sat(b.top + (int64_t{c.bottom} - c.top) * 65536 / ys);
  b.right = std::min(b.right, right);
  b.bottom = std::min(b.bottom, bottom);
  b.dstLeft = c.left;
  b.dstTop = c.top;
  b.dstRight = c.right;
  b.dstBottom = c.bottom;
  return b.left < b.right && b.top < b.bottom;
}

// Source clipping of a stretch: a cut source edge moves the destination edge by the cut times
// the scale.
bool clipStretchSource(Blt& b, const DOVDC& src, fix32_t xs, fix32_t ys) {
  const rect_t c = intersect({b.left, b.top, b.right, b.bottom}, limits(src));
  if (empty(c)) return false;
  b.dstLeft = sat(b.dstLeft + roundFix((int64_t{c.left} - b.left) * xs));
  b.dstTop = sat(b.dstTop + roundFix((int64_t{c.top} - b.top) * ys));
  b.dstRight = sat(b.dstRight - roundFix((int64_t{b.right} - c.right) * xs));
  b.dstBottom = sat(b.dstBottom - roundFix((int64_t{b.bottom} - c.bottom) * ys));
  b.left = c.left;
  b.top = c.top;
  b.right = c.right;
  b.bottom = c.bottom;
  return b.dstLeft < b.dstRight && b.dstTop < b.dstBottom;
}

// Hands a clipped stretch (device coordinates) to the destination's entries.
void dispatchStretch(DOVDC& dst, DOVDC& src, const Blt& b, fix32_t xs, fix32_t ys,
                     const palette_t* pal, int idPal) {
  if (src.mi.bitsPerPixel == dst.mi.bitsPerPixel && !DOV_sameFormat_(dst, src)) {
    // Same depth in another channel order or palette: the drivers' fast stretches copy pixels
    // unchanged, so the translating stretch converts each line instead.
    __EMU__stretchBlt(&dst, &src, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, xs, ys,
                      pal, idPal);
  } else if (xs == 0x10000 && ys == 0x20000) {
    dst.stretchBlt1x2(&dst, &src, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, pal,
                      idPal);
  } else if (xs == 0x20000 && ys == 0x20000) {
    dst.stretchBlt2x2(&dst, &src, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, pal,
                      idPal);
  } else {
    dst.stretchBlt(&dst, &src, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, xs, ys, pal,
                   idPal);
  }
}

bool paletteDepth(int bpp) { return bpp <= 8; }

// The standard format of a depth, for bitmaps that carry none.
const pixel_format_t& defaultFormat(int bpp) {
  switch (bpp) {
    case 15: return __DOV_pixelFormats[DOV_pf555];
    case 24: return __DOV_pixelFormats[DOV_pfRGB24];
    case 32: return __DOV_pixelFormats[DOV_pfARGB32];
    default: return __DOV_pixelFormats[DOV_pf565];
  }
}

const pixel_format_t& formatOf(const bitmap_t& bm) {
  return bm.pf ? *bm.pf : defaultFormat(bm.bitsPerPixel);
}

// A context record standing for a memory bitmap as a blit source.
void loadTempDC(DOVDC& t, const bitmap_t& bm) {
  t.surface = bm.surface;
  t.mi.xRes = bm.width - 1;
  t.mi.yRes = bm.height - 1;
  t.mi.bitsPerPixel = bm.bitsPerPixel;
  t.mi.bytesPerLine = bm.bytesPerLine;
  t.mi.numberOfPlanes = 1;
  t.mi.maxColor = bm.bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bm.bitsPerPixel) - 1;
  t.colorTab = bm.pal;
  if (!paletteDepth(bm.bitsPerPixel)) t.pf = formatOf(bm);
  t.size = {0, 0, bm.width, bm.height};
  t.deviceType = DOV_MEMORY_DC;
  t.a.clip = 0;
}

// Cuts a bitmap section to the bitmap and the destination to the context; false when empty.
bool clipBitmap(Blt& b, const bitmap_t& bm, const DOVDC& d) {
  return cutSource(b, {0, 0, bm.width, bm.height}) && clipDest(b, d);
}

// Draws a clipped section of a bitmap of 4 or more bits.
void putSection(DOVDC& d, Blt b, const bitmap_t& bm, int op) {
  b.dstLeft += d.a.viewPort.left;
  b.dstTop += d.a.viewPort.top;
  const int bpp = bm.bitsPerPixel;
  bool translate;
  const palette_t* pal = bm.pal;
  if (pal) {
    translate = bpp != d.mi.bitsPerPixel ||
                (paletteDepth(bpp) && paletteDepth(d.mi.bitsPerPixel) && __DOV_checkIdentityPal &&
                 !DOV_samePalette_(pal, d.colorTab, DOV_paletteSize_(&d)));
  } else {
    // Deep bitmaps carry no palette: copied unchanged at the context's depth, converted from
    // their format otherwise (a plain copy would read their rows at the wrong depth).
    translate = bpp != d.mi.bitsPerPixel ||
                (bm.pf && !paletteDepth(bpp) &&
                 (bm.pf->redPos != d.pf.redPos || bm.pf->greenPos != d.pf.greenPos ||
                  bm.pf->bluePos != d.pf.bluePos));
    if (translate && paletteDepth(bpp)) return;  // index colours without their palette
    pal = d.colorTab;  // required by the entry, not read for direct-colour images
  }
  if (translate)
    d.translateImage(&d, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, op, bm.surface,
                     bm.bytesPerLine, bpp, pal, &formatOf(bm));
  else
    d.putImage(&d, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, op, bm.surface,
               bm.bytesPerLine);
}

// Draws a 1-bit image in `color` with write mode `mode` at device point (x, y), restoring the
// context's colour and mode.
void monoImage(DOVDC& d, int x, int y, int byteWidth, int height, const uint8_t* image, int mode,
               color_t color) {
  const int oldMode = d.a.writeMode;
  const color_t oldColor = d.intColor;
  d.a.writeMode = mode;
  d.intColor = color;
  d.putMonoImage(&d, x, y, byteWidth, height, image);
  d.a.writeMode = oldMode;
  d.intColor = oldColor;
}

// A colour-keyed copy between contexts of one direct depth in different channel orders: each
// row is converted into the destination's order first. A source key is tested on the source's
// own pixels; where it matches, the converted row holds a value no converted pixel can take
// (a bit outside the destination's colour fields, or the converted key where the fields use
// every bit and the conversion is one to one), which the destination's entry then skips.
void keyedAcrossOrders(DOVDC& D, const DOVDC& S, const Blt& b, color_t transparent,
                       bool sourceTransparent) {
  const int bytes = DOV_bytesPerPixel_(S.mi.bitsPerPixel);
  const uint32_t all = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  const DOV_repack_t repack(S.pf, D.pf);
  const pixel_format_t& f = D.pf;
  const uint32_t fields =
      f.redMask << f.redPos | f.greenMask << f.greenPos | f.blueMask << f.bluePos;
  const uint32_t key = transparent & all;
  const uint32_t spare = all & ~fields;
  const uint32_t skip = spare ? spare : repack(key) & all;
  const int width = b.right - b.left;
  DOV_ScratchUse rowScratch(static_cast<size_t>(width) * bytes);
  uint8_t* row = rowScratch.data();
  D.beginPixel(&D);
  for (int y = b.top; y < b.bottom; ++y) {
    const uint8_t* in = DOV_rowPixel_(
        static_cast<const uint8_t*>(S.surface) + static_cast<ptrdiff_t>(y) * S.mi.bytesPerLine,
        b.left, S.mi.bitsPerPixel);
    uint8_t* out = row;
    for (int i = 0; i < width; ++i, in += bytes) {
      const uint32_t v = DOV_loadPixel_(in, bytes);
      out = DOV_storePixel_(out, sourceTransparent && v == key ? skip : repack(v) & all, bytes);
    }
    const int dy = b.dstTop + (y - b.top);
    if (sourceTransparent)
      D.putSrcTransparent(&D, dy, b.dstLeft, b.dstLeft + width, row, skip);
    else
      D.putDstTransparent(&D, dy, b.dstLeft, b.dstLeft + width, row, transparent);
  }
  D.endPixel(&D);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Blits between contexts.

void DOV_bitBltCoord(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
                     int dstTop, int op) {
  if (!dst || !src) return;
  DOVDC& D = DOV_live_(dst);
  DOVDC& S = DOV_live_(src);
  if (S.mi.bitsPerPixel == 1) return refuse();
  Blt b{left, top, right, bottom, dstLeft, dstTop, 0, 0};
  if (!clipSource(b, S) || !clipDest(b, D)) return;
  toDevice(b, S, D);
  if (&D == &S) {
    withClip(&D, [&] {
      D.bitBlt(&D, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, op, b.dstLeft <= b.left,
               b.dstTop <= b.top);
    });
    return;
  }
  if (S.deviceType == DOV_OFFSCREEN_DC && D.deviceType == DOV_DISPLAY_DC) {
    withClip(&D, [&] {
      S.bitBltOff(&D, &S, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, op);
    });
    return;
  }
  if (S.deviceType != DOV_MEMORY_DC) {
    // Read straight into a memory destination; its rows must have the source's depth.
    if (D.deviceType != DOV_MEMORY_DC || !D.surface || D.mi.bitsPerPixel != S.mi.bitsPerPixel)
      return refuse();
    S.getImage(&S, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, op, D.surface,
               D.mi.bytesPerLine);
    return;
  }
  if (DOV_sameFormat_(D, S))
    D.putImage(&D, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, op, S.surface,
               S.mi.bytesPerLine);
  else
    D.translateImage(&D, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, op, S.surface,
                     S.mi.bytesPerLine, S.mi.bitsPerPixel, S.colorTab, &S.pf);
}

void DOV_stretchBltCoord(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int dstRight, int dstBottom) {
  if (!dst || !src) return;
  DOVDC& D = DOV_live_(dst);
  DOVDC& S = DOV_live_(src);
  // The stretches read the source's rows straight from its surface.
  if (&D == &S || S.mi.bitsPerPixel < 8 || !S.surface) return refuse();
  if (right <= left || bottom <= top || dstRight <= dstLeft || dstBottom <= dstTop) return;
  const fix32_t xs = scaleOf(int64_t{dstRight} - dstLeft, int64_t{right} - left);
  const fix32_t ys = scaleOf(int64_t{dstBottom} - dstTop, int64_t{bottom} - top);
  if (xs == 0x10000 && ys == 0x10000) {
    DOV_bitBltCoord(dst, src, left, top, right, bottom, dstLeft, dstTop, DOV_REPLACE_MODE);
    return;
  }
  if (xs <= 0 || ys <= 0) return;
  Blt b{left, top, right, bottom, dstLeft, dstTop, dstRight, dstBottom};
  if (!clipStretchSource(b, S, xs, ys) || !clipStretchDest(b, D, xs, ys)) return;
  int idPal = 1;
  if (__DOV_checkIdentityPal && S.mi.bitsPerPixel == 8 && D.mi.bitsPerPixel == 8 &&
      !DOV_sameFormat_(D, S))
    idPal = 0;
  toDevice(b, S, D);
  dispatchStretch(D, S, b, xs, ys, S.colorTab, idPal);
}

void DOV_transBltCoord(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                       int dstLeft, int dstTop, color_t transparent, int sourceTransparent) {
  if (!dst || !src) return;
  DOVDC& D = DOV_live_(dst);
  DOVDC& S = DOV_live_(src);
  if (&D == &S || S.mi.bitsPerPixel < 8 || S.mi.bitsPerPixel != D.mi.bitsPerPixel) return refuse();
  Blt b{left, top, right, bottom, dstLeft, dstTop, 0, 0};
  if (!clipSource(b, S) || !clipDest(b, D)) return;
  toDevice(b, S, D);
  if (S.deviceType == DOV_OFFSCREEN_DC && D.deviceType == DOV_DISPLAY_DC) {
    withClip(&D, [&] {
      (sourceTransparent ? D.srcTransBltOff : D.dstTransBltOff)(
          &D, &S, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, transparent);
    });
    return;
  }
  // The colour-keyed copies read the source's rows from its surface.
  if (!S.surface) return refuse();
  if (S.mi.bitsPerPixel > 8 && !DOV_sameFormat_(D, S))
    return keyedAcrossOrders(D, S, b, transparent, sourceTransparent != 0);
  (sourceTransparent ? D.srcTransBlt : D.dstTransBlt)(
      &D, &S, b.left, b.top, b.right, b.bottom, b.dstLeft, b.dstTop, DOV_REPLACE_MODE, transparent);
}

void DOV_bitBltLinCoord(DOVDC* dst, DOVDC* src, int32_t srcOfs, int dstLeft, int dstTop,
                        int dstRight, int dstBottom, int op) {
  if (!dst || !src) return;
  DOVDC& D = DOV_live_(dst);
  DOVDC& S = DOV_live_(src);
  if (S.deviceType != DOV_LINOFFSCREEN_DC || D.deviceType != DOV_DISPLAY_DC) return refuse();
  const int x = D.a.viewPort.left, y = D.a.viewPort.top;
  withClip(&D, [&] {
    D.bitBltLin(&D, &S, srcOfs, sat(int64_t{dstLeft} + x), sat(int64_t{dstTop} + y),
                sat(int64_t{dstRight} + x), sat(int64_t{dstBottom} + y), op);
  });
}

void DOV_transBltLinCoord(DOVDC* dst, DOVDC* src, int32_t srcOfs, int dstLeft, int dstTop,
                          int dstRight, int dstBottom, color_t transparent, int sourceTransparent) {
  if (!dst || !src) return;
  DOVDC& D = DOV_live_(dst);
  DOVDC& S = DOV_live_(src);
  if (S.deviceType != DOV_LINOFFSCREEN_DC || D.deviceType != DOV_DISPLAY_DC) return refuse();
  const int x = D.a.viewPort.left, y = D.a.viewPort.top;
  withClip(&D, [&] {
    (sourceTransparent ? D.srcTransBltLin : D.dstTransBltLin)(
        &D, &S, srcOfs, sat(int64_t{dstLeft} + x), sat(int64_t{dstTop} + y),
        sat(int64_t{dstRight} + x), sat(int64_t{dstBottom} + y), transparent);
  });
}

// ---------------------------------------------------------------------------------------------
// Bitmaps and icons.

void DOV_putBitmap(DOVDC* dc, int x, int y, const bitmap_t* bitmap, int op) {
  if (!dc || !bitmap || !bitmap->surface) return;
  DOVDC& d = DOV_live_(dc);
  const bitmap_t& bm = *bitmap;
  Blt b{0, 0, bm.width, bm.height, x, y, 0, 0};
  if (bm.width <= 0 || bm.height <= 0 || !clipDest(b, d)) return;
  if (bm.bitsPerPixel == 1) {
    // The image goes at its own corner and the entry clips it, so a cut left or top edge
    // leaves the visible part in place.
    monoImage(d, sat(int64_t{x} + d.a.viewPort.left), sat(int64_t{y} + d.a.viewPort.top),
              bm.bytesPerLine, bm.height, bm.surface, op, d.intColor);
    return;
  }
  putSection(d, b, bm, op);
}

void DOV_putBitmapSection(DOVDC* dc, int left, int top, int right, int bottom, int x, int y,
                          const bitmap_t* bitmap, int op) {
  if (!dc || !bitmap || !bitmap->surface) return;
  DOVDC& d = DOV_live_(dc);
  if (bitmap->bitsPerPixel == 1) return refuse();
  Blt b{left, top, right, bottom, x, y, 0, 0};
  if (!clipBitmap(b, *bitmap, d)) return;
  putSection(d, b, *bitmap, op);
}

void DOV_putBitmapTransparentSection(DOVDC* dc, int left, int top, int right, int bottom, int x,
                                     int y, const bitmap_t* bitmap, color_t transparent,
                                     int sourceTransparent) {
  if (!dc || !bitmap || !bitmap->surface) return;
  DOVDC& d = DOV_live_(dc);
  if (bitmap->bitsPerPixel < 8 || bitmap->bitsPerPixel != d.mi.bitsPerPixel) return refuse();
  Blt b{left, top, right, bottom, x, y, 0, 0};
  if (!clipBitmap(b, *bitmap, d)) return;
  DOVDC temp{};
  loadTempDC(temp, *bitmap);
  const int dx = d.a.viewPort.left, dy = d.a.viewPort.top;
  (sourceTransparent ? d.srcTransBlt : d.dstTransBlt)(&d, &temp, b.left, b.top, b.right, b.bottom,
                                                      b.dstLeft + dx, b.dstTop + dy,
                                                      DOV_REPLACE_MODE, transparent);
}

void DOV_putBitmapTransparent(DOVDC* dc, int x, int y, const bitmap_t* bitmap, color_t transparent,
                              int sourceTransparent) {
  if (!bitmap) return;
  DOV_putBitmapTransparentSection(dc, 0, 0, bitmap->width, bitmap->height, x, y, bitmap,
                                  transparent, sourceTransparent);
}

void DOV_putBitmapMask(DOVDC* dc, int x, int y, const bitmap_t* mask, color_t color) {
  if (!dc || !mask || !mask->surface || mask->bitsPerPixel != 1) return;
  DOVDC& d = DOV_live_(dc);
  monoImage(d, sat(int64_t{x} + d.a.viewPort.left), sat(int64_t{y} + d.a.viewPort.top),
            mask->bytesPerLine, mask->height, mask->surface, DOV_REPLACE_MODE, color);
}

bitmap_t* DOV_buildMonoMask(const bitmap_t* bitmap, color_t transparent) {
  if (!bitmap || !bitmap->surface || bitmap->bitsPerPixel < 8 || bitmap->width <= 0 ||
      bitmap->height <= 0)
    return nullptr;
  const int bytes = DOV_bytesPerPixel_(bitmap->bitsPerPixel);
  const int rowBytes = (bitmap->width + 7) / 8;
  const size_t total = sizeof(bitmap_t) + static_cast<size_t>(rowBytes) * bitmap->height;
  auto* mask = static_cast<bitmap_t*>(DOV_calloc(1, total));
  if (!mask) return nullptr;
  mask->width = bitmap->width;
  mask->height = bitmap->height;
  mask->bitsPerPixel = 1;
  mask->bytesPerLine = rowBytes;
  mask->surface = reinterpret_cast<uint8_t*>(mask + 1);
  const uint32_t key = bytes == 4 ? transparent : transparent & ((1u << (8 * bytes)) - 1);
  for (int y = 0; y < bitmap->height; ++y) {
    const uint8_t* p = bitmap->surface + static_cast<ptrdiff_t>(y) * bitmap->bytesPerLine;
    uint8_t* out = mask->surface + static_cast<ptrdiff_t>(y) * rowBytes;
    for (int x = 0; x < bitmap->width; ++x, p += bytes) {
      uint32_t v = 0;
      for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
      if (v != key) out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
  }
  return mask;
}

void DOV_stretchBitmap(DOVDC* dc, int left, int top, int right, int bottom,
                       const bitmap_t* bitmap) {
  if (!dc || !bitmap || !bitmap->surface) return;
  DOVDC& d = DOV_live_(dc);
  const bitmap_t& bm = *bitmap;
  if (bm.bitsPerPixel < 8) return refuse();
  if (bm.width <= 0 || bm.height <= 0 || right <= left || bottom <= top) return;
  const fix32_t xs = scaleOf(int64_t{right} - left, bm.width);
  const fix32_t ys = scaleOf(int64_t{bottom} - top, bm.height);
  if (xs == 0x10000 && ys == 0x10000) {
    DOV_putBitmap(dc, left, top, bitmap, DOV_REPLACE_MODE);
    return;
  }
  if (xs <= 0 || ys <= 0) return;
  Blt b{0, 0, bm.width, bm.height, left, top, right, bottom};
  if (!clipStretchDest(b, d, xs, ys)) return;
  int idPal = 1;
  if (__DOV_checkIdentityPal && bm.pal && bm.bitsPerPixel == 8 && d.mi.bitsPerPixel == 8 &&
      !DOV_samePalette_(bm.pal, d.colorTab, 256))
    idPal = 0;
  DOVDC temp{};
  loadTempDC(temp, bm);
  b.dstLeft += d.a.viewPort.left;
  b.dstTop += d.a.viewPort.top;
  dispatchStretch(d, temp, b, xs, ys, bm.pal, idPal);
}

void DOV_putIcon(DOVDC* dc, int x, int y, const icon_t* icon) {
  if (!dc || !icon) return;
  DOVDC& d = DOV_live_(dc);
  if (icon->andMask)
    monoImage(d, sat(int64_t{x} + d.a.viewPort.left), sat(int64_t{y} + d.a.viewPort.top),
              icon->byteWidth, icon->bitmap.height, icon->andMask, DOV_REPLACE_MODE, 0);
  DOV_putBitmap(dc, x, y, &icon->bitmap, DOV_XOR_MODE);
}

void DOV_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* image) {
  if (!dc || !image) return;
  DOVDC& d = DOV_live_(dc);
  d.putMonoImage(&d, sat(int64_t{x} + d.a.viewPort.left), sat(int64_t{y} + d.a.viewPort.top),
                 byteWidth, height, image);
}

// ---------------------------------------------------------------------------------------------
// Divots.

namespace {

// The divot rectangle in device coordinates, clipped; false when empty.
bool divotRect(const DOVDC& d, int& left, int& top, int& right, int& bottom) {
  const rect_t c = intersect({left, top, right, bottom}, limits(d));
  if (empty(c)) return false;
  left = c.left + d.a.viewPort.left;
  right = c.right + d.a.viewPort.left;
  top = c.top + d.a.viewPort.top;
  bottom = c.bottom + d.a.viewPort.top;
  return true;
}

}  // namespace

int32_t DOV_divotSizeCoord(DOVDC* dc, int left, int top, int right, int bottom) {
  if (!dc) return 0;
  DOVDC& d = DOV_live_(dc);
  // Sized over the rectangle that getDivot will save: some drivers widen it by its device
  // position, so an unconverted size could fall short.
  if (!divotRect(d, left, top, right, bottom)) return 0;
  return d.divotSize(&d, left, top, right, bottom);
}

void DOV_getDivotCoord(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {
  if (!dc || !divot) return;
  DOVDC& d = DOV_live_(dc);
  if (!divotRect(d, left, top, right, bottom)) return;
  d.getDivot(&d, left, top, right, bottom, divot);
}

void DOV_putDivot(DOVDC* dc, const void* divot) {
  if (!dc || !divot) return;
  DOVDC& d = DOV_live_(dc);
  d.putDivot(&d, divot);
}

int DOV_bytesPerLine_(const DOVDC* dc, int left, int right) {
  const DOVDC& d = DOV_live_(dc);
  const int bits = (right - 1) / 8 + 1 - left / 8;
  switch (d.mi.bitsPerPixel) {
    case 1: return bits;
    case 4: return d.mi.numberOfPlanes == 4 ? 4 * bits : (right - 1) / 2 + 1 - left / 2;
    default: return DOV_bytesPerPixel_(d.mi.bitsPerPixel) * (right - left);
  }
}
