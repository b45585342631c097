// Software rasteriser: image get/put, divots, copies within a context, colour-keyed copies and
// monochrome images, all through the driver's scan-line and pixel slots.
#include <algorithm>
#include <cstring>

#include "dov/blit.h"
#include "dov/dov.h"
#include "dov/emulate/emu.h"
#include "dov/internal.h"

namespace {

uint8_t* rowOf(void* surface, int bytesPerLine, int y) {
  return static_cast<uint8_t*>(surface) + static_cast<ptrdiff_t>(y) * bytesPerLine;
}

const uint8_t* rowOf(const void* surface, int bytesPerLine, int y) {
  return static_cast<const uint8_t*>(surface) + static_cast<ptrdiff_t>(y) * bytesPerLine;
}

// A memory context's pixel run starting at (x, y).
const uint8_t* runOf(const DOVDC& d, int x, int y) {
  return DOV_rowPixel_(rowOf(d.surface, d.mi.bytesPerLine, y), x, d.mi.bitsPerPixel);
}

// Bytes a scan-line buffer needs for the span left..right (one spare byte below 8 bits, where
// a span may start inside a byte).
size_t lineBytes(const DOVDC& d, int left, int right) {
  return static_cast<size_t>(DOV_bytesPerLine_(&d, left, right)) + 1;
}

struct Header {
  int32_t left, top, right, bottom;
  int16_t bytesPerLine;
};

void writeHeader(void* divot, const Header& h) {
  auto* p = static_cast<uint8_t*>(divot);
  std::memcpy(p, &h.left, 4);
  std::memcpy(p + 4, &h.top, 4);
  std::memcpy(p + 8, &h.right, 4);
  std::memcpy(p + 12, &h.bottom, 4);
  std::memcpy(p + 16, &h.bytesPerLine, 2);
}

Header readHeader(const void* divot) {
  auto* p = static_cast<const uint8_t*>(divot);
  Header h;
  std::memcpy(&h.left, p, 4);
  std::memcpy(&h.top, p + 4, 4);
  std::memcpy(&h.right, p + 8, 4);
  std::memcpy(&h.bottom, p + 12, 4);
  std::memcpy(&h.bytesPerLine, p + 16, 2);
  return h;
}

}  // namespace

void __EMU__getImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                     int op, void* dstSurface, int dstBytesPerLine) {
  const int bpp = dc->mi.bitsPerPixel;
  dc->beginPixel(dc);
  for (int y = top; y < bottom; ++y) {
    // The run starts at dstLeft (at the byte holding it below 8 bits; the driver takes the
    // bit position from bufferX).
    auto* run = const_cast<uint8_t*>(
        DOV_rowPixel_(rowOf(dstSurface, dstBytesPerLine, dstTop + (y - top)), dstLeft, bpp));
    dc->getScanLine(dc, y, left, right, run, dstLeft, op);
  }
  dc->endPixel(dc);
}

void __EMU__putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                     int op, const void* source, int sourceBytesPerLine) {
  const int bpp = dc->mi.bitsPerPixel;
  const int width = right - left;
  dc->beginPixel(dc);
  for (int i = 0; i < bottom - top; ++i) {
    const uint8_t* run = DOV_rowPixel_(rowOf(source, sourceBytesPerLine, top + i), left, bpp);
    dc->putScanLine(dc, dstTop + i, dstLeft, dstLeft + width, run, left, op);
  }
  dc->endPixel(dc);
}

int32_t __EMU__divotSize(DOVDC* dc, int left, int top, int right, int bottom) {
  const int bpp = dc->mi.bitsPerPixel;
  int perLine;
  if (bpp >= 8)
    perLine = (right - left) * DOV_bytesPerPixel_(bpp);
  else if (bpp == 4 && dc->mi.numberOfPlanes <= 1)
    perLine = (right - 1) / 2 + 1 - left / 2;
  else
    perLine = ((right - 1) / 8 + 1 - left / 8) * bpp;
  return DOV_DIVOT_HEADER + (bottom - top) * perLine;
}

void __EMU__getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {
  const int perLine = DOV_bytesPerLine_(dc, left, right);
  writeHeader(divot, {left, top, right, bottom, static_cast<int16_t>(perLine)});
  uint8_t* line = static_cast<uint8_t*>(divot) + DOV_DIVOT_HEADER;
  dc->beginPixel(dc);
  for (int y = top; y < bottom; ++y, line += perLine)
    dc->getScanLine(dc, y, left, right, line, left, 0);
  dc->endPixel(dc);
}

void __EMU__putDivot(DOVDC* dc, const void* divot) {
  const Header h = readHeader(divot);
  const uint8_t* line = static_cast<const uint8_t*>(divot) + DOV_DIVOT_HEADER;
  dc->beginPixel(dc);
  for (int y = h.top; y < h.bottom; ++y, line += h.bytesPerLine)
    dc->putScanLine(dc, y, h.left, h.right, line, h.left, 0);
  dc->endPixel(dc);
}

void __EMU__bitBlt(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                   int op, int /*xDir*/, int yDir) {
  if (right <= left || bottom <= top) return;
  DOV_ScratchUse bufScratch(lineBytes(*dc, left, right));
  uint8_t* buf = bufScratch.data();
  const int width = right - left;
  const int height = bottom - top;
  dc->beginPixel(dc);
  for (int i = 0; i < height; ++i) {
    // Top down, or bottom up so that a copy moving down over itself reads before it writes.
    const int row = yDir ? i : height - 1 - i;
    dc->getScanLine(dc, top + row, left, right, buf, left, 0);
    dc->putScanLine(dc, dstTop + row, dstLeft, dstLeft + width, buf, left, op);
  }
  dc->endPixel(dc);
}

namespace {

void transBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
              int dstTop, color_t transparent, DOV_putSrcTransparent_t put) {
  if (!src->surface || right <= left) return;
  const int width = right - left;
  dst->beginPixel(dst);
  for (int i = 0; i < bottom - top; ++i)
    put(dst, dstTop + i, dstLeft, dstLeft + width, runOf(*src, left, top + i), transparent);
  dst->endPixel(dst);
}

}  // namespace

void __EMU__srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                        int dstLeft, int dstTop, int /*op*/, color_t transparent) {
  transBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, transparent,
           dst->putSrcTransparent);
}

void __EMU__dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                        int dstLeft, int dstTop, int /*op*/, color_t transparent) {
  transBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, transparent,
           dst->putDstTransparent);
}

void __EMU__putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* image) {
  if (byteWidth <= 0 || height <= 0) return;
  // Pixels are drawn through the current copy, so the context is current for the call.
  DOVDC* old = DOV_makeCurrentDC(dc);
  DOVDC& c = __DOV_dc;
  const rect_t clip = c.clipRectDev;
  // 64-bit edges, and only the part on the clip walked: an image near the int limits neither
  // wraps round onto the surface nor spends its time on pixels that are not drawn.
  const int64_t right = int64_t{x} + int64_t{8} * byteWidth;
  const int64_t bottom = int64_t{y} + height;
  if (x < clip.right && right > clip.left && y < clip.bottom && bottom > clip.top) {
    const int x0 = std::max(x, clip.left),
              x1 = static_cast<int>(std::min<int64_t>(right, clip.right));
    const int y0 = std::max(y, clip.top),
              y1 = static_cast<int>(std::min<int64_t>(bottom, clip.bottom));
    c.beginPixel(&c);
    for (int py = y0; py < y1; ++py) {
      const uint8_t* bits = image + static_cast<ptrdiff_t>(int64_t{py} - y) * byteWidth;
      for (int px = x0; px < x1; ++px) {
        const int64_t i = int64_t{px} - x;
        if (bits[i >> 3] & (0x80 >> (i & 7))) c.putPixel(px, py);
      }
    }
    c.endPixel(&c);
  }
  DOV_makeCurrentDC(old);
}

void __EMU__putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                          const uint8_t* andMask, const uint8_t* xorMask, color_t color) {
  // Current for the whole call, so that making it current again does not redo the clip.
  DOVDC* old = DOV_makeCurrentDC(dc);
  DOVDC& d = __DOV_dc;
  const rect_t clipRect = d.a.clipRect;
  const rect_t clipDev = d.clipRectDev;
  const int mode = d.a.writeMode;
  const color_t intColor = d.intColor;
  const rect_t whole{0, 0, d.mi.xRes + 1, d.mi.yRes + 1};
  d.a.clipRect = whole;
  d.clipRectDev = whole;
  d.a.writeMode = DOV_REPLACE_MODE;
  d.intColor = 0;
  __EMU__putMonoImage(&d, x, y, byteWidth, height, andMask);
  d.a.writeMode = DOV_XOR_MODE;
  d.intColor = color;
  __EMU__putMonoImage(&d, x, y, byteWidth, height, xorMask);
  d.a.clipRect = clipRect;
  d.clipRectDev = clipDev;
  d.a.writeMode = mode;
  d.intColor = intColor;
  DOV_makeCurrentDC(old);
}
