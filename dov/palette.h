// Palettes of device contexts, colour lookup and the halftone palette with its ordered-dither
// tables.
#pragma once

#include <array>

#include "dov/dc.h"

// ---------------------------------------------------------------------------------------------
// Halftone palette and dither tables. Cube index 20 + r + 6g + 36b, levels 0 to 5.

namespace dov_detail {

constexpr palette_t rgb(int r, int g, int b) {
  return palette_t{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
}

constexpr std::array<palette_t, 256> makeHalftonePal() {
  std::array<palette_t, 256> p{};
  constexpr palette_t low[20] = {
      rgb(0, 0, 0),     rgb(0, 0, 168),    rgb(0, 168, 0),    rgb(0, 168, 168),
      rgb(168, 0, 0),   rgb(168, 0, 168),  rgb(168, 84, 0),   rgb(168, 168, 168),
      rgb(84, 84, 84),  rgb(84, 84, 252),  rgb(84, 252, 84),  rgb(84, 252, 252),
      rgb(252, 84, 84), rgb(252, 84, 252), rgb(252, 252, 84), rgb(252, 252, 252),
      rgb(0, 0, 0),     rgb(20, 20, 20),   rgb(32, 32, 32),   rgb(44, 44, 44)};
  constexpr palette_t high[20] = {
      rgb(64, 64, 44),  rgb(60, 64, 44),   rgb(52, 64, 44),   rgb(48, 64, 44),
      rgb(44, 64, 44),  rgb(44, 64, 48),   rgb(44, 64, 52),   rgb(44, 64, 60),
      rgb(44, 64, 64),  rgb(44, 60, 64),   rgb(44, 52, 64),   rgb(44, 48, 64),
      rgb(84, 84, 84),  rgb(84, 84, 252),  rgb(84, 252, 84),  rgb(84, 252, 252),
      rgb(252, 84, 84), rgb(252, 84, 252), rgb(252, 252, 84), rgb(252, 252, 252)};
  for (int i = 0; i < 20; ++i) {
    p[i] = low[i];
    p[236 + i] = high[i];
  }
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) p[20 + r + 6 * g + 36 * b] = rgb(51 * r, 51 * g, 51 * b);
  // Four cube cells carry pure green and pure blue instead.
  p[51] = p[86] = rgb(0, 255, 0);
  p[201] = p[206] = rgb(0, 0, 255);
  return p;
}

// v / divisor and v mod divisor for v = 0..255; the remainder is 0 from `flatFrom` on, so that
// the dithered level of full intensity stays in range.
constexpr std::array<uint8_t, 256> makeDiv(int divisor) {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(v / divisor);
  return t;
}

constexpr std::array<uint8_t, 256> makeMod(int divisor, int flatFrom) {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(v >= flatFrom ? 0 : v % divisor);
  return t;
}

}  // namespace dov_detail

inline constexpr std::array<palette_t, 256> __DOV_halftonePal = dov_detail::makeHalftonePal();
inline constexpr std::array<uint8_t, 256> __DOV_div51 = dov_detail::makeDiv(51);
inline constexpr std::array<uint8_t, 256> __DOV_mod51 = dov_detail::makeMod(51, 256);
inline constexpr std::array<uint8_t, 6> __DOV_mul6 = {0, 6, 12, 18, 24, 30};
inline constexpr std::array<uint8_t, 6> __DOV_mul36 = {0, 36, 72, 108, 144, 180};
inline constexpr std::array<uint8_t, 256> __DOV_div8 = dov_detail::makeDiv(8);
inline constexpr std::array<uint8_t, 256> __DOV_mod8 = dov_detail::makeMod(8, 249);
inline constexpr std::array<uint8_t, 256> __DOV_div4 = dov_detail::makeDiv(4);
inline constexpr std::array<uint8_t, 256> __DOV_mod4 = dov_detail::makeMod(4, 253);

// Ordered-dither thresholds, rows of 8 (values 0 to 50) and rows of 4 (values 0 to 7).
inline constexpr std::array<uint8_t, 64> __DOV_dither8x8 = {0,  38, 9,  47, 2,  40, 11, 50,  //
                                                            25, 12, 35, 22, 27, 15, 37, 24,  //
                                                            6,  44, 3,  41, 8,  47, 5,  43,  //
                                                            31, 19, 28, 15, 34, 21, 31, 18,  //
                                                            1,  39, 11, 49, 0,  39, 10, 48,  //
                                                            27, 14, 36, 23, 26, 13, 35, 23,  //
                                                            7,  46, 4,  43, 7,  45, 3,  42,  //
                                                            33, 20, 30, 17, 32, 19, 29, 16};
inline constexpr std::array<uint8_t, 16> __DOV_dither4x4 = {0, 4, 1, 5,  //
                                                            6, 2, 7, 3,  //
                                                            1, 5, 0, 4,  //
                                                            7, 3, 6, 2};

inline constexpr int DOV_HALFTONE_BASE = 20;

// Cube level of one 8-bit component against a threshold of the 8x8 matrix.
inline int DOV_level51_(int c, int threshold) {
  return __DOV_div51[c] + (__DOV_mod51[c] > threshold ? 1 : 0);
}

// Halftone index of a colour against one threshold.
inline uint8_t DOV_halfToneIndex_(int red, int green, int blue, int threshold) {
  return static_cast<uint8_t>(DOV_HALFTONE_BASE + DOV_level51_(red, threshold) +
                              __DOV_mul6[DOV_level51_(green, threshold)] +
                              __DOV_mul36[DOV_level51_(blue, threshold)]);
}

// ---------------------------------------------------------------------------------------------
// Colour lookup and palettes.

color_t DOV_realColor(const DOVDC* dc, int color);
color_t DOV_rgbColor(const DOVDC* dc, int red, int green, int blue);
void DOV_setColorRGB(int red, int green, int blue);
void DOV_setColorCI(int index);
void DOV_setPaletteEntry(DOVDC* dc, int entry, int red, int green, int blue);
void DOV_getPaletteEntry(const DOVDC* dc, int entry, uint8_t* red, uint8_t* green, uint8_t* blue);
void DOV_setPalette(DOVDC* dc, const palette_t* pal, int numColors, int startIndex);
void DOV_getPalette(const DOVDC* dc, palette_t* pal, int numColors, int startIndex);
int DOV_getPaletteSize(const DOVDC* dc);
void DOV_getDefaultPalette(DOVDC* dc, palette_t* pal);
void DOV_setDefaultPalette(DOVDC* dc);
void DOV_realizePalette(DOVDC* dc, int numColors, int startIndex, int waitVRT);
void DOV_mapToPalette(DOVDC* dc, const palette_t* pal);
int DOV_closestColor_(palette_t color, const palette_t* pal, int n);
void DOV_getHalfTonePalette(palette_t* pal);
uint8_t DOV_halfTonePixel(int x, int y, int red, int green, int blue);
uint16_t DOV_halfTonePixel555(int x, int y, int red, int green, int blue);
uint16_t DOV_halfTonePixel565(int x, int y, int red, int green, int blue);

// True when the first n entries of two colour tables are byte-for-byte equal.
bool DOV_samePalette_(const palette_t* a, const palette_t* b, int n);
