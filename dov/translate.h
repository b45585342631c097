// Translation of images between pixel depths, pixel formats and palettes: the software
// translateImage entry and its per-depth family. Each converts the source rectangle row by
// row into the destination's format in the scratch buffer and writes the row through the
// destination's putScanLine entry. Rectangles are in the source's device coordinates, the
// destination corner in the destination's.
#pragma once

#include "dov/dc.h"

// A 4-bit source onto a 4-bit destination draws nothing and leaves grError as the result.
void __EMU__translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                           int dstTop, int op, const void* surface, int bytesPerLine,
                           int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf);

// Palette sources (4 bits: two pixels a byte, the first in the high nibble). Destinations of
// 1 and 4 bits take the nearest entries of their colour table.
#define DOV_TRANSLATE_PAL_ARGS_                                                         \
  DOVDC *dc, int left, int top, int right, int bottom, int dstLeft, int dstTop, int op, \
      const void *surface, int bytesPerLine, const palette_t *pal
void __DOV_translate4to8(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate4to16(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate4to24(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate4to32(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate4to1(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate8to1(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate8to4(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate8to8(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate8to16(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate8to24(DOV_TRANSLATE_PAL_ARGS_);
void __DOV_translate8to32(DOV_TRANSLATE_PAL_ARGS_);

// Direct-colour sources of 2, 3 or 4 bytes a pixel in the format `pf`.
#define DOV_TRANSLATE_RGB_ARGS_ DOV_TRANSLATE_PAL_ARGS_, int bytesPerPixel, const pixel_format_t *pf
void __DOV_translateRGBto1(DOV_TRANSLATE_RGB_ARGS_);
void __DOV_translateRGBto4(DOV_TRANSLATE_RGB_ARGS_);
void __DOV_translateRGBto8(DOV_TRANSLATE_RGB_ARGS_);
void __DOV_translateRGBto16(DOV_TRANSLATE_RGB_ARGS_);
void __DOV_translateRGBto24(DOV_TRANSLATE_RGB_ARGS_);
void __DOV_translateRGBto32(DOV_TRANSLATE_RGB_ARGS_);
