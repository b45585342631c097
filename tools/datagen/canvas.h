// An 8-bit indexed drawing surface for the generated pictures: fills, gradients, discs, rings,
// lines and text in the data set's own 8x8 glyphs, scaled up by whole pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/datagen/bmp_file.h"
#include "tools/datagen/font_file.h"

namespace vz::tools::datagen {

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Palette entries are 0xRRGGBB.
  void set_colour(int index, uint32_t rgb) { palette_.at(static_cast<size_t>(index)) = rgb; }
  // Entries first .. first + count - 1 running evenly from one colour to the other.
  void set_ramp(int first, int count, uint32_t from, uint32_t to);

  void fill(uint8_t c);
  void rect(int x, int y, int w, int h, uint8_t c);  // clipped to the surface
  void frame(int x, int y, int w, int h, int thickness, uint8_t c);
  // Rows y0 .. y1 - 1 stepping through ramp entries first .. first + count - 1.
  void vertical_ramp(int y0, int y1, int first, int count);
  void disc(int cx, int cy, int r, uint8_t c);
  void ring(int cx, int cy, int outer, int inner, uint8_t c);
  // Filled, radii rx across and ry down (at least 1).
  void ellipse(int cx, int cy, int rx, int ry, uint8_t c);
  void line(int x0, int y0, int x1, int y1, uint8_t c);

  // Text in the font's glyphs, each pixel a scale x scale block.
  int text_width(std::string_view s, int scale) const;
  void text(int x, int y, std::string_view s, int scale, uint8_t c);
  // Centred on x, with a one-block outline in another colour when `outline` is not 0.
  void centred_text(int cx, int y, std::string_view s, int scale, uint8_t c, uint8_t outline = 0);

  // An 8-bit picture with the whole palette.
  BmpImage to_bmp() const;

 private:
  void plot(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
      pixels_[static_cast<size_t>(y) * width_ + x] = c;
  }

  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::array<uint32_t, 256> palette_{};
  BitmapFont font_;
};

}  // namespace vz::tools::datagen
