// Glyph and 1-bit image rotation, polygon edge slopes, span pre-rendering and the block fill
// and copy routines.
#pragma once

#include "dov/types.h"

extern const uint8_t __DOV_mirrorTable[256];
extern const uint32_t __DOV_rotTable[8][16];

// Glyphs of a bitmap font; images are rows of whole bytes, bit 7 the leftmost pixel.
void DOV_drawGlyph(const font_t* font, int x, int y, int ch);
int DOV_getGlyphWidth(const font_t* font, int ch);
int DOV_getGlyphHeight(const font_t* font);
void DOV_mirrorGlyph(uint8_t* dst, const uint8_t* src, int byteWidth, int height);
// rotation 0: half a turn; 1: a quarter anticlockwise; 3: a quarter clockwise; 2: nothing.
// Quarter turns exchange the outputs: byte width = (height + 7) / 8, height = 8 x byte width.
void DOV_rotateGlyph(uint8_t* dst, const uint8_t* src, int* byteWidth, int* height, int rotation);
void __DOV_rotateFull8x8AClockwise(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride);
void __DOV_rotatePartial8x8AClockwise(uint8_t* dst, int dstStride, const uint8_t* src,
                                      int srcStride, int bits);
void __DOV_rotateFull8x8Clockwise(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride);
void __DOV_rotatePartial8x8Clockwise(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                                     int bits);
void __DOV_rotateBitmap180(uint8_t* dst, const uint8_t* src, int byteWidth, int height);

// Vertex forms read by the slope routines (16.16).
struct cvertex_t {
  fix32_t x, c, y;
};
struct rgbvertex_t {
  fix32_t x, r, g, b, y;
};
struct zvertex_t {
  fix32_t x, z, y;
};

// 1 for an edge going down (with the x step per line), -1 going up, 0 horizontal.
int __DOV_computeSlope(const fxpoint_t* p1, const fxpoint_t* p2, fix32_t* slope);
int __DOV_cComputeSlope(const cvertex_t* p1, const cvertex_t* p2, fix32_t* cSlope, fix32_t* xSlope);
int __DOV_rgbComputeSlope(const rgbvertex_t* p1, const rgbvertex_t* p2, fix32_t* rSlope,
                          fix32_t* gSlope, fix32_t* bSlope, fix32_t* xSlope);
int __DOV_zComputeSlope(const zvertex_t* p1, const zvertex_t* p2, fix32_t* zSlope, fix32_t* xSlope);

// Fill entries x1 .. x2 - 1 of the current context's z offset table from base column x0.
void __DOV_preRenderScanLine16(int x0, int x1, int x2);
void __DOV_preRenderScanLine32(int x0, int x1, int x2);

// Block routines.
void __DOV_memset(void* dst, int value, size_t count);
void __DOV_memsetw(void* dst, uint16_t value, size_t count);
void __DOV_memsetl(void* dst, uint32_t value, size_t count);
void DOV_memcpy(void* dst, const void* src, size_t count);
void DOV_memcpyVIRTSRC(void* dst, const void* src, size_t count);
void DOV_memcpyVIRTDST(void* dst, const void* src, size_t count);
