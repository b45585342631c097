// Blits between device contexts, bitmaps and icons drawn onto a context, and divots (saved
// screen rectangles). Coordinates are viewport coordinates of the context concerned; results
// are reported only through the library result code.
#pragma once

#include "dov/dc.h"

void DOV_bitBltCoord(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
                     int dstTop, int op);
void DOV_stretchBltCoord(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int dstRight, int dstBottom);
void DOV_transBltCoord(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                       int dstLeft, int dstTop, color_t transparent, int sourceTransparent);
void DOV_bitBltLinCoord(DOVDC* dst, DOVDC* src, int32_t srcOfs, int dstLeft, int dstTop,
                        int dstRight, int dstBottom, int op);
void DOV_transBltLinCoord(DOVDC* dst, DOVDC* src, int32_t srcOfs, int dstLeft, int dstTop,
                          int dstRight, int dstBottom, color_t transparent, int sourceTransparent);

void DOV_putBitmap(DOVDC* dc, int x, int y, const bitmap_t* bitmap, int op);
void DOV_putBitmapSection(DOVDC* dc, int left, int top, int right, int bottom, int x, int y,
                          const bitmap_t* bitmap, int op);
void DOV_putBitmapTransparent(DOVDC* dc, int x, int y, const bitmap_t* bitmap, color_t transparent,
                              int sourceTransparent);
void DOV_putBitmapTransparentSection(DOVDC* dc, int left, int top, int right, int bottom, int x,
                                     int y, const bitmap_t* bitmap, color_t transparent,
                                     int sourceTransparent);
void DOV_putBitmapMask(DOVDC* dc, int x, int y, const bitmap_t* mask, color_t color);
// A 1-bit mask of the pixels that differ from `transparent` (free it with DOV_free), or null.
bitmap_t* DOV_buildMonoMask(const bitmap_t* bitmap, color_t transparent);
void DOV_stretchBitmap(DOVDC* dc, int left, int top, int right, int bottom, const bitmap_t* bitmap);
void DOV_putIcon(DOVDC* dc, int x, int y, const icon_t* icon);
void DOV_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* image);

int32_t DOV_divotSizeCoord(DOVDC* dc, int left, int top, int right, int bottom);
void DOV_getDivotCoord(DOVDC* dc, int left, int top, int right, int bottom, void* divot);
void DOV_putDivot(DOVDC* dc, const void* divot);

// Bytes that the span left..right occupies in the context's layout.
int DOV_bytesPerLine_(const DOVDC* dc, int left, int right);
