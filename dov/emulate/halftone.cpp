// Software rasteriser: direct-colour images halftoned into an 8-bit context.
#include "dov/dov.h"
#include "dov/emulate/emu.h"
#include "dov/palette.h"

namespace {

// Components on a 0 to 255 scale, the form in which every reader below hands a pixel to the
// halftoning.
struct Rgb {
  int r, g, b;
};

// Takes five bits per component and ignores bit 15. The shift leaves the low three bits zero, so
// 0x7FFF reads as 248, 248, 248 rather than 255.
Rgb from15(const uint8_t* p) {
  const int v = p[0] | p[1] << 8;
  return {((v >> 10) & 0x1F) << 3, ((v >> 5) & 0x1F) << 3, (v & 0x1F) << 3};
}

// Green has six bits here and is shifted by two only: 0xFFFF reads as 248, 252, 248.
Rgb from16(const uint8_t* p) {
  const int v = p[0] | p[1] << 8;
  return {((v >> 11) & 0x1F) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3};
}

// Bytes blue, green, red: red in the high byte of the pixel.
Rgb fromRGB24(const uint8_t* p) { return {p[2], p[1], p[0]}; }
// Bytes red, green, blue: red in the low byte.
Rgb fromBGR24(const uint8_t* p) { return {p[0], p[1], p[2]}; }

// Bytes must equal the number of bytes Read consumes, as it is both the pixel step and the scale
// of the left offset.
template <Rgb (*Read)(const uint8_t*), int Bytes>
void toHalftone(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                int srcBytesPerLine, const void* srcSurface, int op) {
  const int width = right - left;
  // Must come before the buffer is sized: a negative width cast to size_t would ask for a huge
  // one.
  if (width <= 0 || !srcSurface) return;
  DOV_ScratchUse bufScratch(static_cast<size_t>(width));
  uint8_t* buf = bufScratch.data();
  for (int line = 0; line < bottom - top; ++line) {
    const int y = dstTop + line;
    const uint8_t* p = static_cast<const uint8_t*>(srcSurface) +
                       static_cast<ptrdiff_t>(top + line) * srcBytesPerLine +
                       static_cast<ptrdiff_t>(left) * Bytes;
    // Threshold row from the destination line, column from the offset in the buffer.
    const uint8_t* row = &__DOV_dither8x8[(y & 7) * 8];
    for (int k = 0; k < width; ++k, p += Bytes) {
      const Rgb c = Read(p);
      buf[k] = DOV_halfToneIndex_(c.r, c.g, c.b, row[k & 7]);
    }
    // The buffer starts at the span's first pixel, hence offset 0 whatever dstLeft is.
    dst->putScanLine(dst, y, dstLeft, dstLeft + width, buf, 0, op);
  }
}

}  // namespace

void __DOV_translateRGB15to8(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int srcBytesPerLine, const void* srcSurface, int op) {
  toHalftone<from15, 2>(dst, left, top, right, bottom, dstLeft, dstTop, srcBytesPerLine, srcSurface,
                        op);
}

void __DOV_translateRGB16to8(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int srcBytesPerLine, const void* srcSurface, int op) {
  toHalftone<from16, 2>(dst, left, top, right, bottom, dstLeft, dstTop, srcBytesPerLine, srcSurface,
                        op);
}

void __DOV_translateRGB24to8(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int srcBytesPerLine, const void* srcSurface, int op) {
  toHalftone<fromRGB24, 3>(dst, left, top, right, bottom, dstLeft, dstTop, srcBytesPerLine,
                           srcSurface, op);
}

// Shares the 24-bit loop and step with the RGB variant; only the reader's component order differs.
void __DOV_translateBGR24to8(DOVDC* dst, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int srcBytesPerLine, const void* srcSurface, int op) {
  toHalftone<fromBGR24, 3>(dst, left, top, right, bottom, dstLeft, dstTop, srcBytesPerLine,
                           srcSurface, op);
}
