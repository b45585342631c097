#include "tools/datagen/score_art.h"

#include <stdexcept>
#include <string>

#include "tools/datagen/fx_art.h"

namespace vz::tools::datagen {

namespace sc = content::score;

namespace {

constexpr uint8_t kDark = 2, kMid = 8, kLight = 14, kInk = 15;

// A digit in seven segments of `t` pixels, filling the picture.
void segments(Canvas& c, int digit, int t, uint8_t colour) {
  // Segments a..g, as bits of each digit.
  static constexpr uint8_t kOn[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const int w = c.width(), h = c.height(), mid = (h - t) / 2;
  const uint8_t on = kOn[digit % 10];
  if (on & 0x01) c.rect(0, 0, w, t, colour);              // a: top
  if (on & 0x02) c.rect(w - t, 0, t, mid + t, colour);    // b: upper right
  if (on & 0x04) c.rect(w - t, mid, t, h - mid, colour);  // c: lower right
  if (on & 0x08) c.rect(0, h - t, w, t, colour);          // d: foot
  if (on & 0x10) c.rect(0, mid, t, h - mid, colour);      // e: lower left
  if (on & 0x20) c.rect(0, 0, t, mid + t, colour);        // f: upper left
  if (on & 0x40) c.rect(0, mid, w, t, colour);            // g: middle
}

// Text squeezed (nearest column) into the picture less a column each side, in `colour` with a
// shadow of ink.
void squeezed_text(Canvas& c, std::string_view text, uint8_t colour) {
  Canvas wide(c.width() > 8 * int(text.size()) ? c.width() : 8 * int(text.size()), 8);
  wide.text(0, 0, text, 1, colour);
  int used = 0;
  for (int x = 0; x < wide.width(); ++x)
    for (int y = 0; y < 8; ++y)
      if (wide.at(x, y)) used = x + 1;
  const int room = c.width() - 2;
  if (used == 0 || room < 1)
    throw std::logic_error("overlay art: \"" + std::string(text) + "\" has no room");
  const int span = used > room ? room : used, left = (c.width() - span) / 2;
  Canvas letters(c.width(), c.height());
  for (int x = 0; x < span; ++x) {
    const int from = used > room ? x * used / room : x;
    for (int y = 0; y < 8 && y < c.height(); ++y)
      if (wide.at(from, y)) letters.rect(left + x, y, 1, 1, colour);
  }
  // A shadow below and to the right, so that what lies under the picture shows between letters.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (letters.at(x, y)) c.rect(x + 1, y + 1, 1, 1, kInk);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (letters.at(x, y)) c.rect(x, y, 1, 1, colour);
}

}  // namespace

Canvas draw_score_frame(uint32_t f) {
  if (f >= sc::kFrames)
    throw std::logic_error("overlay art: frame " + std::to_string(f) + " does not exist");
  const sc::FrameArt& a = sc::kArt[f];
  Canvas c(a.w, a.h);
  const int w = a.w, h = a.h;
  switch (a.look) {
    case sc::Look::clock_digit:
      // Lit from the top down, on an outline.
      segments(c, a.variant, 2, kInk);
      {
        Canvas lit(w - 2, h - 2);
        segments(lit, a.variant, 2, kLight);
        for (int y = 0; y < h - 2; ++y)
          for (int x = 0; x < w - 2; ++x)
            if (lit.at(x, y)) c.rect(x + 1, y + 1, 1, 1, uint8_t(kLight - y / 2));
      }
      break;
    case sc::Look::small_digit: {
      // The glyph with a clear column on the right: the next digit starts after it.
      Canvas d(w - 1, h);
      segments(d, a.variant, 1, kLight);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w - 1; ++x)
          if (d.at(x, y)) c.rect(x, y, 1, 1, d.at(x, y));
      break;
    }
    case sc::Look::bar:
      // A strip lit along its top, darker below, with a dark last row.
      for (int y = 0; y < h; ++y)
        c.rect(0, y, w, 1, uint8_t(y == h - 1 ? kDark : kLight - y * 8 / h));
      for (int x = 0; x < w; x += 8) c.rect(x, 0, 1, h - 1, kMid);
      break;
    case sc::Look::frame:
      c.rect(0, 0, w, h, kDark);
      c.frame(0, 0, w, h, 1, kInk);
      break;
    case sc::Look::medal:
      c.disc(w / 2, h / 2, w / 2 - 1, kLight);
      c.ring(w / 2, h / 2, w / 2, w / 2 - 1, kInk);
      c.disc(w / 2, h / 2, 1, kMid);
      break;
    case sc::Look::label:
    case sc::Look::plate: squeezed_text(c, a.text, kLight); break;
    case sc::Look::colour: c.rect(0, 0, w, h, kMid); break;
  }
  return c;
}

void append_score_headers(std::vector<uint8_t>& block) {
  if (block.size() != sc::kFirstHeaderAt)
    throw std::logic_error("misc art: overlay headers out of place");
  for (uint32_t f = 0; f < sc::kFrames; ++f) {
    const sc::FrameArt& a = sc::kArt[f];
    const uint32_t ref = sc::image_ref(f);
    for (int b = 0; b < 4; ++b) block.push_back(uint8_t(ref >> (8 * b)));
    block.push_back(a.w);
    block.push_back(a.h);
    for (const int16_t s : {a.ax, a.ay, int16_t(a.palette)}) {
      block.push_back(uint8_t(s));
      block.push_back(uint8_t(uint16_t(s) >> 8));
    }
  }
}

std::vector<uint8_t> score_page() {
  std::vector<uint8_t> texels(size_t(sc::kPageSide) * sc::kPageSide, 0);
  for (uint32_t f = 0; f < sc::kFrames; ++f) {
    const sc::Place p = sc::kPlaces[f];
    const Canvas c = draw_score_frame(f);
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        if (c.at(x, y) >= sc::kColoursPerPalette)
          throw std::logic_error("overlay art: frame " + std::to_string(f) +
                                 " leaves its 16 colours");
        texels[size_t(p.v + y) * sc::kPageSide + size_t(p.u + x)] = c.at(x, y);
      }
  }
  // Two texels a byte, the left one in the low half (as the renderer reads a 4-bit page).
  std::vector<uint8_t> out(texels.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(texels[2 * i] | texels[2 * i + 1] << 4);
  return out;
}

std::vector<std::vector<uint16_t>> score_palettes() {
  std::vector<std::vector<uint16_t>> out;
  for (const content::fx::PaletteRamp& r : sc::kRamps)
    out.push_back(ramp_palette(r, int(sc::kColoursPerPalette)));
  return out;
}

}  // namespace vz::tools::datagen
