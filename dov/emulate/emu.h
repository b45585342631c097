// The software rasteriser's image operations: routines a driver installs in a context's slots
// where it has none of its own. They reach the surface only through the driver's pixel and
// scan-line slots, except the stretches, which read their source rows straight from the source
// context's surface. Coordinates are device coordinates, already clipped by the caller.
#pragma once

#include <cstddef>

#include "dov/dc.h"

// Bytes of one pixel at a depth (15 bits take 2).
inline int DOV_bytesPerPixel_(int bitsPerPixel) { return (bitsPerPixel + 7) / 8; }

// Address of pixel x in a row of a surface of the given depth (the byte holding it below 8 bits).
inline const uint8_t* DOV_rowPixel_(const void* row, int x, int bitsPerPixel) {
  return static_cast<const uint8_t*>(row) +
         (bitsPerPixel >= 8 ? static_cast<ptrdiff_t>(x) * DOV_bytesPerPixel_(bitsPerPixel)
                            : static_cast<ptrdiff_t>(x) * bitsPerPixel / 8);
}

// A pixel of 1 to 4 bytes, little-endian.
inline uint32_t DOV_loadPixel_(const uint8_t* p, int bytes) {
  switch (bytes) {
    case 1: return p[0];
    case 2: return static_cast<uint32_t>(p[0] | p[1] << 8);
    case 3: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    default: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | uint32_t{p[3]} << 24;
  }
}

// Stores a pixel of 1 to 4 bytes, little-endian; returns the address after it.
inline uint8_t* DOV_storePixel_(uint8_t* p, uint32_t v, int bytes) {
  switch (bytes) {
    case 4: p[3] = static_cast<uint8_t>(v >> 24); [[fallthrough]];
    case 3: p[2] = static_cast<uint8_t>(v >> 16); [[fallthrough]];
    case 2: p[1] = static_cast<uint8_t>(v >> 8); [[fallthrough]];
    default: p[0] = static_cast<uint8_t>(v);
  }
  return p + bytes;
}

// Converts pixel values between two direct-colour formats through 8-bit components: each
// component ((v >> pos) & mask) << adjust in the source format, kept to 8 bits, then packed
// ((c >> adjust) & mask) << pos in the destination's. Shifts and masks only move or drop bits,
// so the conversion of a value is the OR of the conversions of its bytes: one table per byte.
struct DOV_repack_t {
  uint32_t byte[4][256];

  DOV_repack_t(const pixel_format_t& src, const pixel_format_t& dst) {
    for (int k = 0; k < 4; ++k)
      for (uint32_t i = 0; i < 256; ++i) byte[k][i] = convert(src, dst, i << (8 * k));
  }

  static uint32_t convert(const pixel_format_t& s, const pixel_format_t& d, uint32_t v) {
    auto channel = [v](int sPos, uint32_t sMask, int sAdj, int dPos, uint32_t dMask, int dAdj) {
      const uint32_t c = (((v >> sPos) & sMask) << sAdj) & 0xFF;
      return ((c >> dAdj) & dMask) << dPos;
    };
    return channel(s.redPos, s.redMask, s.redAdjust, d.redPos, d.redMask, d.redAdjust) |
           channel(s.greenPos, s.greenMask, s.greenAdjust, d.greenPos, d.greenMask, d.greenAdjust) |
           channel(s.bluePos, s.blueMask, s.blueAdjust, d.bluePos, d.blueMask, d.blueAdjust);
  }

  uint32_t operator()(uint32_t v) const {
    return byte[0][v & 0xFF] | byte[1][(v >> 8) & 0xFF] | byte[2][(v >> 16) & 0xFF] |
           byte[3][v >> 24];
  }
};

// Repacks `count` source pixels of `srcBytes` bytes into destination pixels of `dstBytes`
// bytes (2 to 4 each), source pixel i written steps[i] times, or once when `steps` is null.
// Returns the end of the output.
uint8_t* DOV_repackRun_(const uint8_t* src, int srcBytes, uint8_t* dst, int dstBytes, int count,
                        const uint32_t* steps, const DOV_repack_t& repack);

// Image get/put between a context and a memory block of the context's own format.
void __EMU__getImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                     int op, void* dstSurface, int dstBytesPerLine);
void __EMU__putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                     int op, const void* source, int sourceBytesPerLine);

// Divots: an 18-byte header (left, top, right, bottom as i32, bytes per line as i16), then the
// saved lines.
inline constexpr int DOV_DIVOT_HEADER = 18;
int32_t __EMU__divotSize(DOVDC* dc, int left, int top, int right, int bottom);
void __EMU__getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot);
void __EMU__putDivot(DOVDC* dc, const void* divot);

// Stretches. The identity flag says that the source palette equals the destination's.
void __EMU__stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, const palette_t* pal, int idPal);
void __EMU__stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, const palette_t* pal, int idPal);
void __EMU__stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                       int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy, const palette_t* pal,
                       int idPal);
// True when a stretch or copy from src to dst needs no pixel translation: same depth and, at
// palette depths with the identity check on, equal colour tables; above 8 bits equal channel
// positions.
bool DOV_sameFormat_(const DOVDC& dst, const DOVDC& src);

// Copies within one context, line by line; yDir nonzero copies top down, zero bottom up.
void __EMU__bitBlt(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                   int op, int xDir, int yDir);

// Colour-keyed copies from a memory context.
void __EMU__srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                        int dstLeft, int dstTop, int op, color_t transparent);
void __EMU__dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                        int dstLeft, int dstTop, int op, color_t transparent);

// Monochrome images: set bits drawn in the context's colour and write mode, clipped to its
// device clip rectangle.
void __EMU__putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* image);
void __EMU__putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                          const uint8_t* andMask, const uint8_t* xorMask, color_t color);

// Direct-colour sources halftoned into an 8-bit context, row by row through the scratch
// buffer (threshold row from the destination line, column from the pixel's place in the row).
void __DOV_translateRGB15to8(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int srcBytesPerLine, const void* srcSurface, int op);
void __DOV_translateRGB16to8(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int srcBytesPerLine, const void* srcSurface, int op);
void __DOV_translateRGB24to8(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int srcBytesPerLine, const void* srcSurface, int op);
void __DOV_translateBGR24to8(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int srcBytesPerLine, const void* srcSurface, int op);
