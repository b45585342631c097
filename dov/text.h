// Text: measuring and drawing strings with the current font in four directions with every
// justification, the vector-font engine, and rectangles.
#pragma once

#include "dov/types.h"

// Seven values in this order.
struct metrics_t {
  int32_t maxWidth;
  int32_t charWidth;
  int32_t height;
  int32_t ascent;
  int32_t descent;
  int32_t leading;
  int32_t kern;
};

// Text settings values.
enum DOV_textJustify : int32_t {
  DOV_LEFT_TEXT = 0,
  DOV_CENTER_TEXT = 1,
  DOV_RIGHT_TEXT = 2,
  DOV_TOP_TEXT = 0,
  DOV_BOTTOM_TEXT = 2,
  DOV_BASELINE_TEXT = 3,
};
enum DOV_textDirection : int32_t {
  DOV_LEFT_DIR = 0,
  DOV_UP_DIR = 1,
  DOV_RIGHT_DIR = 2,
  DOV_DOWN_DIR = 3,
};

// Measuring, with the current font and text settings (0 without a font).
int DOV_textHeight();
int DOV_charWidth(int ch);
int DOV_textWidth(const char* str);
int DOV_maxCharWidth();
void DOV_getFontMetrics(metrics_t* metrics);
void DOV_getCharMetrics(int ch, metrics_t* metrics);
// The rectangle (viewport coordinates) the string covers when drawn at (x, y).
void DOV_textBounds(int x, int y, const char* str, rect_t* bounds);
// Moves (x, y) to where an underscore for the string drawn at (x, y) goes.
void DOV_underScoreLocation(int* x, int* y, const char* str);

// Drawing in viewport coordinates. DOV_drawStr draws at the current position and, with left
// justification, moves it past the string.
void DOV_drawStrXY(int x, int y, const char* str);
void DOV_drawStr(const char* str);

// Walks the glyphs of the current vector font, calling move or draw for each point. Returns 0
// when the current font is not a vector font.
int DOV_vecFontEngine(int x, int y, const char* str, void (*move)(int x, int y),
                      void (*draw)(int x, int y));

// Rectangles in viewport coordinates, right and bottom exclusive.
void DOV_fillRectCoord(int left, int top, int right, int bottom);
void DOV_rectCoord(int left, int top, int right, int bottom);

// ---------------------------------------------------------------------------------------------
// Internal.

// The glyph a character is drawn with: its own, or character 0's when it has none.
int DOV_glyphOf_(const font_t* font, int ch);

// v x num / den (64-bit product); a zero denominator leaves v unscaled.
// Text farther than this from the origin is never drawn; a scaled size is kept within it, so
// that sums of sizes and positions cannot wrap.
inline constexpr int DOV_TEXT_FAR = 1 << 20;

inline int DOV_scaleText_(int v, int num, int den) {
  if (!den) return v;
  const int64_t s = static_cast<int64_t>(v) * num / den;
  return static_cast<int>(s < -DOV_TEXT_FAR ? -DOV_TEXT_FAR : s > DOV_TEXT_FAR ? DOV_TEXT_FAR : s);
}

// A vector glyph's stroke word: signed 7-bit x in bits 1-7 and y in bits 9-15, bit 8 set when
// the pen only moves; a word with bit 0 clear ends the glyph.
struct DOV_stroke_t {
  int x, y;
  bool move;
};
inline DOV_stroke_t DOV_decodeStroke_(const uint8_t* p) {
  const int w = p[0] | p[1] << 8;
  const auto s7 = [](int v) { return v & 0x40 ? v - 0x80 : v; };
  return {s7((w >> 1) & 0x7F), s7((w >> 9) & 0x7F), (w & 0x100) != 0};
}

// Moves a point against the writing direction `dir` by `along` and across it, towards the
// glyphs' feet, by `across`.
void DOV_textMove_(int dir, int along, int across, int* x, int* y);
// Moves a point along the writing direction.
void DOV_textAdvance_(int dir, int by, int* x, int* y);
// The offset across the text from the drawing point to the top of a bitmap font's cell, by the
// vertical justification.
int DOV_bitmapCellOffset_(const font_t* font, int vertJust);
// A vector glyph drawn point by point through the clipped line front end (viewport
// coordinates).
void __DOV_drawCharVecSlow(int x, int y, const uint8_t* strokes, int szNumerx, int szNumery,
                           int szDenomx, int szDenomy);
// Copies a stroke list turned for a text direction (0: half a turn, 1: a quarter anticlockwise,
// 3: a quarter clockwise, 2: unturned) into dst, which holds `capacity` bytes; returns false when
// it does not fit.
bool __DOV_rotateVector(uint8_t* dst, size_t capacity, const uint8_t* src, int dir);
