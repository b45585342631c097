// BMP files: uncompressed Windows bitmaps of 1, 4, 8, 16, 24 and 32 bits per pixel, read into
// memory bitmaps or straight into a context, and rectangles of a context captured and saved.
#pragma once

#include <cstdio>

#include "dov/types.h"

struct DOVDC;

// Picture sizes the reader accepts, in pixels.
inline constexpr int DOV_MAX_BITMAP_SIDE = 32767;
// Largest pixel data of a bitmap file read into memory.
inline constexpr int64_t DOV_MAX_BITMAP_BYTES = int64_t{1} << 28;

// Files are looked up on the "BITMAPS\" search path. Failures leave -23 (not found), -22
// (invalid file, including short reads) or -10 (no memory) in the result.
bool DOV_availableBitmap(const char* name);
// Width, height (always positive) and bits per pixel (15 for a 5:5:5 file); pf is filled for
// files deeper than 8 bits. Returns 1, or 0 on failure.
int DOV_getBitmapSize(const char* name, int* width, int* height, int* bitsPerPixel,
                      pixel_format_t* pf);
// A new bitmap (one allocation), or null. Without loadPalette a shallow bitmap has no palette.
bitmap_t* DOV_loadBitmap(const char* name, int loadPalette);
void DOV_unloadBitmap(bitmap_t* bitmap);
// Draws the picture with its top-left corner at (dstLeft, dstTop) of dc (viewport coordinates).
// Returns 1, or 0 when the file is refused, a row is missing, or the picture cannot be drawn
// (1-bit files: -16).
int DOV_loadBitmapIntoDC(DOVDC* dc, const char* name, int dstLeft, int dstTop, int loadPalette);
// A rectangle (viewport coordinates) of a context as a new bitmap, or null.
bitmap_t* DOV_getBitmapFromDC(DOVDC* dc, int left, int top, int right, int bottom, int savePalette);
// Writes a rectangle of a context to a BMP file under exactly that name; 1, or 0 when the file
// cannot be created or written.
int DOV_saveBitmapFromDC(DOVDC* dc, const char* name, int left, int top, int right, int bottom);

// ---------------------------------------------------------------------------------------------
// Internal.

// What the headers say, checked.
struct DOV_bitmapHeader_ {
  int width = 0, height = 0;  // height positive
  int bitsPerPixel = 0;       // 1, 4, 8, 15, 16, 24 or 32
  int bytesPerLine = 0;       // rows padded to 4 bytes
  bool topDown = false;
  int paletteEntries = 0;     // colour-table entries read (shallow files)
  pixel_format_t pf{};        // deep files
  size_t colourDataSize = 0;  // palette or pixel format bytes a loaded bitmap carries
};

// Bytes of a padded row.
int DOV_bitmapBytesPerLine_(int width, int bitsPerPixel);
// Opens and checks a file and reads its colour data (into pal, 256 entries zeroed first, when
// wantPalette); returns the file positioned at the first pixel row, or null with the result set.
FILE* DOV_readBitmapHeader_(const char* name, palette_t* pal, bool wantPalette,
                            DOV_bitmapHeader_* header);
