// Image translation between pixel depths.
#include "dov/translate.h"

#include <cstring>

#include "dov/dov.h"
#include "dov/emulate/emu.h"
#include "dov/palette.h"

namespace {

// Converts a rectangle of an image from its own pixel depth to the destination's and writes it
// out. __EMU__translateImage checks the depths, picks a routine and brackets it with beginPixel
// and endPixel; the individual routines leave that bracket to their caller. Palette sources are
// mapped through a table built once per call, while direct-colour sources are repacked, matched to
// the nearest palette entry or halftoned. The routines defined here share eachRow, which converts
// one row at a time into scratch memory and passes it to putScanLine with the raster operation.
const uint8_t* sourceRow(const void* surface, int bytesPerLine, int y) {
  return static_cast<const uint8_t*>(surface) + static_cast<ptrdiff_t>(y) * bytesPerLine;
}

// Index of pixel x of a 4-bit row: the first pixel of a byte is its high nibble.
int nibble(const uint8_t* row, int x) {
  // Pixel 5 is the low nibble of byte 2; pixel 4 is its high nibble.
  const uint8_t b = row[x >> 1];
  return (x & 1) ? b & 0x0F : b >> 4;
}

// Bytes of a converted row: two pixels a byte at 4 bits, eight at 1 bit.
size_t rowBytes(int width, int dstBits) {
  // Partial bytes round up: 5 pixels at 4 bits need 3 bytes, and 9 pixels at 1 bit need 2.
  if (dstBits < 8) return (static_cast<size_t>(width) * dstBits + 7) / 8;
  return static_cast<size_t>(width) * DOV_bytesPerPixel_(dstBits);
}

// Stores pixel i of a row of 1 or 4-bit pixels, the first pixel of a byte in its most
// significant bits; the row is cleared at its first pixel.
void putSub(uint8_t* row, int i, int v, int bits, int width) {
  // Pixels are merged with OR, so bits left from the previous row would show through without this
  // clear. Callers must therefore start each row at pixel 0.
  if (i == 0) std::memset(row, 0, rowBytes(width, bits));
  const int per = 8 / bits;
  // The value is masked to its depth and shifted into place. At 4 bits, pixel 3 goes to byte 1
  // with shift 0; at 1 bit, pixel 2 goes to byte 0 with shift 5, that is mask 0x20.
  row[i / per] |= static_cast<uint8_t>((v & ((1 << bits) - 1)) << (8 - bits - (i % per) * bits));
}

// The common row loop: `convert(out, srcRow, y)` fills the scratch row for destination line y
// from the source row; the row goes out through putScanLine.
template <class Convert>
void eachRow(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop, int op,
             const void* surface, int bytesPerLine, int dstBits, Convert convert) {
  const int width = right - left;
  // An empty or inverted rectangle, or a null surface, draws nothing. The check must precede the
  // scratch request, whose size is computed from the width as an unsigned value.
  if (width <= 0 || bottom <= top || !surface) return;
  // The buffer holds a single converted row and is reused for each line, so convert must fill it
  // completely every time.
  DOV_ScratchUse bufScratch(rowBytes(width, dstBits));
  uint8_t* buf = bufScratch.data();
  for (int row = 0; row < bottom - top; ++row) {
    // Only the vertical source offset is applied here; the callback receives the start of the row
    // and must add left itself. It is given the destination line, which the halftone pattern
    // needs.
    convert(buf, sourceRow(surface, bytesPerLine, top + row), dstTop + row);
    dc->putScanLine(dc, dstTop + row, dstLeft, dstLeft + width, buf, 0, op);
  }
}

// Index i of a palette-source span starting at `left`.
template <int SrcBits>
int indexAt(const uint8_t* row, int left, int i) {
  // The pixel index is counted from the start of the row, so an odd left in a 4-bit image
  // correctly begins at a low nibble.
  if constexpr (SrcBits == 4)
    return nibble(row, left + i);
  else
    return row[left + i];
}

// Palette source into a palette destination through __DOV_translate (nearest colours).
template <int SrcBits>
void paletteToPalette(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                      int op, const void* surface, int bytesPerLine, const palette_t* pal) {
  const int dstBits = dc->mi.bitsPerPixel;
  const int srcEntries = SrcBits == 4 ? 16 : 256;
  // The number of colours the search may choose from: 2 at 1 bit, 16 at 4 bits and 256 at 8.
  const int dstEntries = dstBits < 8 ? 1 << dstBits : 256;
  // Both palettes are needed to match colours; without either one the call draws nothing.
  if (!pal || !dc->colorTab) return;
  // Each source entry is matched once, so the costly search runs 16 or 256 times rather than once
  // per pixel. The table is shared, and each call overwrites the entries it uses.
  for (int i = 0; i < srcEntries; ++i)
    __DOV_translate[i] = static_cast<uint8_t>(DOV_closestColor_(pal[i], dc->colorTab, dstEntries));
  const int width = right - left;
  eachRow(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, dstBits,
          [&](uint8_t* out, const uint8_t* row, int) {
            // Below 8 bits several pixels share a byte and need putSub; at 8 bits each index is
            // stored directly.
            if (dstBits < 8) {
              for (int i = 0; i < width; ++i)
                putSub(out, i, __DOV_translate[indexAt<SrcBits>(row, left, i)], dstBits, width);
            } else {
              for (int i = 0; i < width; ++i)
                out[i] = __DOV_translate[indexAt<SrcBits>(row, left, i)];
            }
          });
}

// Palette source into a direct-colour destination through a table of packed entries.
template <int SrcBits>
void paletteToDirect(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                     int op, const void* surface, int bytesPerLine, const palette_t* pal) {
  if (!pal) return;
  const int entries = SrcBits == 4 ? 16 : 256;
  // For 4-bit sources only the first 16 entries are set. That is enough, because a nibble cannot
  // index past 15.
  color_t packed[256];
  // Packing ahead of the loop reduces each pixel to a lookup and a store.
  for (int i = 0; i < entries; ++i)
    packed[i] = DOV_packColor(&dc->pf, pal[i].red, pal[i].green, pal[i].blue);
  const int bytes = DOV_bytesPerPixel_(dc->mi.bitsPerPixel);
  const int width = right - left;
  eachRow(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
          dc->mi.bitsPerPixel, [&](uint8_t* out, const uint8_t* row, int) {
            // The store returns the position for the next pixel, so out steps through the row by
            // the destination's pixel size.
            for (int i = 0; i < width; ++i)
              out = DOV_storePixel_(out, packed[indexAt<SrcBits>(row, left, i)], bytes);
          });
}

struct Rgb {
  int r, g, b;
};

// Each component is shifted down, masked, then moved up to the top of 8 bits. With position 10,
// mask 0x1F and adjust 3, the value 0x7C00 gives 31 and then 248; the low bits stay 0, so a full
// 5-bit component does not reach 255.
Rgb unpack(uint32_t v, const pixel_format_t& pf) {
  return {static_cast<uint8_t>(((v >> pf.redPos) & pf.redMask) << pf.redAdjust),
          static_cast<uint8_t>(((v >> pf.greenPos) & pf.greenMask) << pf.greenAdjust),
          static_cast<uint8_t>(((v >> pf.bluePos) & pf.blueMask) << pf.blueAdjust)};
}

// Direct-colour source: `emit(out, colour, i, y)` writes pixel i of the row for line y.
template <class Emit>
void fromDirect(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                int op, const void* surface, int bytesPerLine, int bytesPerPixel,
                const pixel_format_t* pf, Emit emit) {
  // The source format is required, since the components cannot be located without it.
  if (!pf || bytesPerPixel < 1 || bytesPerPixel > 4) return;
  const int width = right - left;
  eachRow(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
          dc->mi.bitsPerPixel, [&](uint8_t* out, const uint8_t* row, int y) {
            // The left offset is applied in bytes here, and the product is taken in pointer width
            // so that a wide offset does not overflow an int.
            const uint8_t* p = row + static_cast<ptrdiff_t>(left) * bytesPerPixel;
            // The callback returns where the next pixel goes, which lets one loop serve both
            // byte-stepping and bit-packed output.
            for (int i = 0; i < width; ++i, p += bytesPerPixel)
              out = emit(out, unpack(DOV_loadPixel_(p, bytesPerPixel), *pf), i, y);
          });
}

void rgbToDirect(DOV_TRANSLATE_RGB_ARGS_) {
  (void)pal;
  // One-byte pixels are refused here, although fromDirect accepts them.
  if (!pf || bytesPerPixel < 2 || bytesPerPixel > 4) return;
  // Built once from the source format and the destination's own, then used for every row.
  const DOV_repack_t repack(*pf, dc->pf);
  const int bytes = DOV_bytesPerPixel_(dc->mi.bitsPerPixel);
  const int width = right - left;
  eachRow(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
          dc->mi.bitsPerPixel, [&](uint8_t* out, const uint8_t* row, int) {
            // A whole row is converted in one call, without unpacking to separate components as
            // fromDirect does.
            DOV_repackRun_(row + static_cast<ptrdiff_t>(left) * bytesPerPixel, bytesPerPixel, out,
                           bytes, width, nullptr, repack);
          });
}

}  // namespace

// The template argument fixes only the source depth; the destination depth is read from the
// device. The five palette-to-palette entry points therefore differ only in their source depth,
// and calling one on a device of another depth follows the device.
void __DOV_translate4to8(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToPalette<4>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                      pal);
}
void __DOV_translate4to1(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToPalette<4>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                      pal);
}
void __DOV_translate8to1(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToPalette<8>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                      pal);
}
void __DOV_translate8to4(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToPalette<8>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                      pal);
}
void __DOV_translate8to8(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToPalette<8>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                      pal);
}
// The direct-colour entry points likewise take the pixel size and format from the device, so this
// one also serves 15-bit destinations.
void __DOV_translate4to16(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToDirect<4>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal);
}
void __DOV_translate4to24(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToDirect<4>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal);
}
void __DOV_translate4to32(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToDirect<4>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal);
}
void __DOV_translate8to16(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToDirect<8>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal);
}
void __DOV_translate8to24(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToDirect<8>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal);
}
void __DOV_translate8to32(DOV_TRANSLATE_PAL_ARGS_) {
  paletteToDirect<8>(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal);
}

namespace {

// Direct colour into 1 or 4 bits: the nearest entry of the destination's colour table.
void rgbToSub(DOV_TRANSLATE_RGB_ARGS_) {
  (void)pal;
  // The nearest-colour search needs a destination palette; without one nothing is drawn.
  if (!dc->colorTab) return;
  const palette_t* dstPal = dc->colorTab;
  const int bits = dc->mi.bitsPerPixel;
  const int width = right - left;
  fromDirect(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
             bytesPerPixel, pf, [&](uint8_t* row, Rgb c, int i, int) {
               // The fields are filled in the order blue, green, red, then a zero last byte.
               // Swapping them would match against the wrong colour without any error.
               const palette_t colour{static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g),
                                      static_cast<uint8_t>(c.r), 0};
               // The search runs for each pixel, among 2 or 16 entries, because direct colours are
               // too many for a table like the one used for palette sources.
               putSub(row, i, DOV_closestColor_(colour, dstPal, 1 << bits), bits, width);
               // The row pointer is returned unchanged because putSub finds the byte from the
               // index; stepping it as well would offset pixels twice.
               return row;
             });
}

}  // namespace

void __DOV_translateRGBto1(DOV_TRANSLATE_RGB_ARGS_) {
  rgbToSub(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal,
           bytesPerPixel, pf);
}

void __DOV_translateRGBto4(DOV_TRANSLATE_RGB_ARGS_) {
  rgbToSub(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal,
           bytesPerPixel, pf);
}

void __DOV_translateRGBto8(DOV_TRANSLATE_RGB_ARGS_) {
  (void)pal;
  // The dispatcher sends 32-bit sources here; the 15, 16 and 24-bit ones go to the rasteriser's
  // own routines.
  fromDirect(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
             bytesPerPixel, pf, [](uint8_t* out, Rgb c, int i, int y) {
               // The halftone pixel of the span index and the destination line.
               *out = DOV_halfTonePixel(i, y, c.r, c.g, c.b);
               // One byte per pixel at this depth.
               return out + 1;
             });
}

void __DOV_translateRGBto16(DOV_TRANSLATE_RGB_ARGS_) {
  rgbToDirect(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal,
              bytesPerPixel, pf);
}
void __DOV_translateRGBto24(DOV_TRANSLATE_RGB_ARGS_) {
  rgbToDirect(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal,
              bytesPerPixel, pf);
}
void __DOV_translateRGBto32(DOV_TRANSLATE_RGB_ARGS_) {
  rgbToDirect(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal,
              bytesPerPixel, pf);
}

void __EMU__translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                           int dstTop, int op, const void* surface, int bytesPerLine,
                           int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf) {
  // A palette is required even for direct-colour sources, whose routines do not read it.
  if (!pal) return;
  const int dstBits = dc->mi.bitsPerPixel;
  const bool toDirect = dstBits == 15 || dstBits == 16 || dstBits == 24 || dstBits == 32;
  // An unsupported destination depth returns without setting a result code, unlike the 4-bit onto
  // 4-bit case below.
  if (dstBits != 1 && dstBits != 4 && dstBits != 8 && !toDirect) return;
  // A request the library can refuse ends no program: 4 bits onto 4 bits is refused.
  if (bitsPerPixel == 4 && dstBits == 4) {
    __DOV_result = grError;
    return;
  }
  const bool fromPalette = bitsPerPixel == 4 || bitsPerPixel == 8;
  const bool direct =
      bitsPerPixel == 15 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
  if (!fromPalette && !direct) return;
  // Every refusal above returns before this point, so each beginPixel is matched by the endPixel
  // at the end.
  dc->beginPixel(dc);
  if (fromPalette) {
    const bool four = bitsPerPixel == 4;
    void (*fn)(DOV_TRANSLATE_PAL_ARGS_);
    switch (dstBits) {
      case 1: fn = four ? __DOV_translate4to1 : __DOV_translate8to1; break;
      // Only an 8-bit source can get here, since 4 bits onto 4 bits was refused above.
      case 4: fn = __DOV_translate8to4; break;
      case 8: fn = four ? __DOV_translate4to8 : __DOV_translate8to8; break;
      case 24: fn = four ? __DOV_translate4to24 : __DOV_translate8to24; break;
      case 32: fn = four ? __DOV_translate4to32 : __DOV_translate8to32; break;
      // The default covers 15 and 16 bits, the only depths left after the checks above.
      default: fn = four ? __DOV_translate4to16 : __DOV_translate8to16; break;
    }
    fn(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal);
  } else if (dstBits == 8 && bitsPerPixel != 32) {
    // The rasteriser's halftoning routines, by the source's layout.
    void (*fn)(DOVDC*, int, int, int, int, int, int, int, const void*, int);
    // The source format is consulted only for 24 bits, where red at position 0 selects the BGR
    // routine. With a null format the RGB one is used.
    if (bitsPerPixel == 15)
      fn = __DOV_translateRGB15to8;
    else if (bitsPerPixel == 16)
      fn = __DOV_translateRGB16to8;
    else
      fn = pf && pf->redPos == 0 ? __DOV_translateBGR24to8 : __DOV_translateRGB24to8;
    // These routines take the line length before the surface and the operation last, unlike the
    // other translators.
    fn(dc, left, top, right, bottom, dstLeft, dstTop, bytesPerLine, surface, op);
  } else {
    void (*fn)(DOV_TRANSLATE_RGB_ARGS_);
    switch (dstBits) {
      case 1: fn = __DOV_translateRGBto1; break;
      case 4: fn = __DOV_translateRGBto4; break;
      // Reached only with a 32-bit source, because the branch above takes the other direct-colour
      // depths.
      case 8: fn = __DOV_translateRGBto8; break;
      case 24: fn = __DOV_translateRGBto24; break;
      case 32: fn = __DOV_translateRGBto32; break;
      default: fn = __DOV_translateRGBto16; break;
    }
    // With a null source format the chosen routine returns without drawing, and control still
    // reaches endPixel.
    fn(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine, pal,
       DOV_bytesPerPixel_(bitsPerPixel), pf);
  }
  dc->endPixel(dc);
}
