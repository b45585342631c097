// The default 256-colour palette of the display drivers: the sixteen standard colours, a
// sixteen-step grey ramp, nine rings of twenty-four hues (three intensities at three
// saturations each) and eight blacks.
#include "dov/drivers/display.h"

namespace {

constexpr uint8_t to8(int v6) { return static_cast<uint8_t>(v6 * 255 / 63); }

struct DefaultPalette {
  palette_t p[256];
  constexpr DefaultPalette() : p{} {
    constexpr int standard[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                     {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                     {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                     {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    constexpr int grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    int n = 0;
    for (const auto& c : standard) set(n++, c[0], c[1], c[2]);
    for (int g : grey) set(n++, g, g, g);
    // Each ring: (high, low) intensity; the hue walks blue, magenta, red, yellow, green, cyan.
    constexpr int rings[9][2] = {{63, 0},  {63, 31}, {63, 45}, {28, 0}, {28, 14},
                                 {28, 20}, {16, 0},  {16, 8},  {16, 11}};
    for (const auto& ring : rings) {
      const int hi = ring[0], lo = ring[1];
      const int s[5] = {lo, lo + (hi - lo) / 4, lo + (hi - lo) / 2, lo + 3 * (hi - lo) / 4, hi};
      for (int i = 0; i < 4; ++i) set(n++, s[i], lo, hi);  // blue to magenta
      for (int i = 4; i > 0; --i) set(n++, hi, lo, s[i]);  // magenta to red
      for (int i = 0; i < 4; ++i) set(n++, hi, s[i], lo);  // red to yellow
      for (int i = 4; i > 0; --i) set(n++, s[i], hi, lo);  // yellow to green
      for (int i = 0; i < 4; ++i) set(n++, lo, hi, s[i]);  // green to cyan
      for (int i = 4; i > 0; --i) set(n++, lo, s[i], hi);  // cyan to blue
    }
    while (n < 256) set(n++, 0, 0, 0);
  }
  constexpr void set(int i, int r, int g, int b) { p[i] = {to8(b), to8(g), to8(r), 0}; }
};

constexpr DefaultPalette kDefault{};

}  // namespace

palette_t __VGA8_defPal[256] = {};

namespace {
struct Fill {
  Fill() {
    for (int i = 0; i < 256; ++i) __VGA8_defPal[i] = kDefault.p[i];
  }
} fill;
}  // namespace
