/*
 * Draws into a buffer of palette indices, one byte a pixel, and hands it over with its palette as
 * a BmpImage. The shapes end in plot, which drops points off the surface, and text goes through
 * rect block by block. Colours are looked up only by whoever reads the result, so palette entries
 * may be set before or after drawing.
 */
#include "tools/datagen/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace vz::tools::datagen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height),
      font_(make_font_8x8()) {}

void Canvas::set_ramp(int first, int count, uint32_t from, uint32_t to) {
  for (int i = 0; i < count; ++i) {
    uint32_t rgb = 0;
    for (int shift : {16, 8, 0}) {
      const int a = (from >> shift) & 255, b = (to >> shift) & 255;
      // Both ends are exact and the steps between are truncated: 0 to 255 over 3 entries gives 0,
      // 127, 255. A single entry takes the first colour and avoids dividing by zero.
      const int v = count > 1 ? a + (b - a) * i / (count - 1) : a;
      rgb |= static_cast<uint32_t>(v) << shift;
    }
    set_colour(first + i, rgb);
  }
}

void Canvas::fill(uint8_t c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Canvas::rect(int x, int y, int w, int h, uint8_t c) {
  for (int j = std::max(y, 0); j < std::min(y + h, height_); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, width_); ++i) plot(i, j, c);
}

void Canvas::frame(int x, int y, int w, int h, int t, uint8_t c) {
  rect(x, y, w, t, c);
  rect(x, y + h - t, w, t, c);
  rect(x, y, t, h, c);
  rect(x + w - t, y, t, h, c);
}

void Canvas::vertical_ramp(int y0, int y1, int first, int count) {
  for (int y = y0; y < y1; ++y) {
    // The last row lands on the last entry: 4 rows over 2 entries give steps 0, 0, 0, 1.
    const int step = y1 - y0 > 1 ? (y - y0) * (count - 1) / (y1 - y0 - 1) : 0;
    rect(0, y, width_, 1, static_cast<uint8_t>(first + step));
  }
}

// The negative inner radius means no hole; an inner radius of 0 would leave out the centre pixel.
void Canvas::disc(int cx, int cy, int r, uint8_t c) { ring(cx, cy, r, -1, c); }

void Canvas::ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
  rx = rx < 1 ? 1 : rx, ry = ry < 1 ? 1 : ry;
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x)
      if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) plot(cx + x, cy + y, c);
}

void Canvas::ring(int cx, int cy, int outer, int inner, uint8_t c) {
  for (int y = -outer; y <= outer; ++y)
    for (int x = -outer; x <= outer; ++x) {
      const int d = x * x + y * y;
      if (d <= outer * outer && (inner < 0 || d > inner * inner)) plot(cx + x, cy + y, c);
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's error term, kept in integers for all directions; both tests below use the same e2,
  // so a diagonal step moves x and y together.
  int err = dx + dy;
  for (;;) {
    plot(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

int Canvas::text_width(std::string_view s, int scale) const {
  return static_cast<int>(s.size()) * font_.font_width * scale;
}

void Canvas::text(int x, int y, std::string_view s, int scale, uint8_t c) {
  for (unsigned char ch : s) {
    // A character without a glyph is drawn as glyph 0.
    const auto& g = font_.glyphs[ch] ? font_.glyphs[ch] : font_.glyphs[0];
    for (int row = 0; row < font_.font_height; ++row)
      for (int col = 0; col < 8; ++col)
        if (g->rows[static_cast<size_t>(row)] & (0x80 >> col))
          rect(x + col * scale, y + row * scale, scale, scale, c);
    x += font_.font_width * scale;
  }
}

void Canvas::centred_text(int cx, int y, std::string_view s, int scale, uint8_t c,
                          uint8_t outline) {
  const int x = cx - text_width(s, scale) / 2;
  // The outline is the text drawn in the eight neighbouring positions, before the text itself so
  // that the real glyphs end up on top.
  if (outline) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) text(x + dx * scale, y + dy * scale, s, scale, outline);
  }
  text(x, y, s, scale, c);
}

BmpImage Canvas::to_bmp() const {
  BmpImage b;
  b.width = width_;
  b.height = height_;
  b.bits_per_pixel = 8;
  b.palette.assign(palette_.begin(), palette_.end());
  b.pixels = pixels_;
  return b;
}

}  // namespace vz::tools::datagen
