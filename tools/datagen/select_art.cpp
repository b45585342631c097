#include "tools/datagen/select_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "source/data/manifest.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/figure_art.h"
#include "tools/datagen/mode_content.h"
#include "tools/datagen/select_content.h"

namespace vz::tools::datagen {

namespace {

namespace sc = content::select;
namespace mf = vz::data::manifest;

static_assert(mf::kSelectArt.pages8 == sc::kPages && mf::kSelectArt.frames == sc::kFrames &&
                  mf::kSelectArt.palettes == sc::kPalettes,
              "the manifest's select art and its content disagree");
static_assert(sc::kTitleFirstFrame == content::modes::kFrames && sc::kTitleFirstPage == content::modes::kPages &&
                  mf::kLogoArt.frames == content::modes::kFrames + sc::kTitleQuarters &&
                  mf::kLogoArt.pages8 == content::modes::kPages + sc::kTitleQuarters / 2,
              "the title picture's quarters follow mode select's picture in file 107");

// The shared palette: 0 transparent, 1-4 greys, 5-31 nine hues in three shades; 31 is the
// cursors' colour, which the blink palettes change.
constexpr int kGreys = 4, kHues = 9, kShades = 3;
constexpr uint8_t kFaceBack = 1, kFrameColour = 4, kCursorColour = 31, kInk = 4;
constexpr unsigned kFigureColours = 48;
constexpr uint32_t kFigureW = 80, kFigureH = 112;

struct Rgb {
  int r, g, b;
};

Rgb hue_rgb(int h, int v) {
  const int x = 255 * (60 - std::abs(h % 120 - 60)) / 60;
  int r = 0, g = 0, b = 0;
  if (h < 120) r = 255 - x / 2, g = x;
  else if (h < 240) g = 255 - x / 2, b = x;
  else b = 255 - x / 2, r = x;
  return {r * v / 255, g * v / 255, b * v / 255};
}

std::array<Rgb, 32> shared_colours() {
  std::array<Rgb, 32> c{};
  for (int i = 0; i < kGreys; ++i) {
    const int v = 24 + i * 70;
    c[size_t(1 + i)] = {v, v, v};
  }
  for (int h = 0; h < kHues; ++h)
    for (int s = 0; s < kShades; ++s) {
      const size_t at = size_t(1 + kGreys + h * kShades + s);
      if (at < c.size()) c[at] = hue_rgb(h * 360 / kHues, 110 + s * 70);
    }
  c[kCursorColour] = {255, 255, 255};
  return c;
}

uint16_t file_rgb(Rgb c) {
  return uint16_t((c.r >> 3) | ((c.g >> 3) << 5) | ((c.b >> 3) << 10));
}

Rgb from_file(uint16_t w) { return {(w & 31) << 3, ((w >> 5) & 31) << 3, ((w >> 10) & 31) << 3}; }

// The nearest shared colour (not the cursors') to a file colour.
uint8_t nearest(uint16_t file) {
  static_assert(kCursorColour == 31);
  const Rgb want = from_file(file);
  const std::array<Rgb, 32> c = shared_colours();
  int best = 1, best_d = 1 << 30;
  for (int i = 1; i < kCursorColour; ++i) {
    const int d = (c[size_t(i)].r - want.r) * (c[size_t(i)].r - want.r) +
                  (c[size_t(i)].g - want.g) * (c[size_t(i)].g - want.g) +
                  (c[size_t(i)].b - want.b) * (c[size_t(i)].b - want.b);
    if (d < best_d) best = i, best_d = d;
  }
  return uint8_t(best);
}

}  // namespace

// A face: the head and shoulders of the character's own stance figure, halved, on a dark box.
void draw_face(Canvas& c, int u, int v, int ch) {
  c.rect(u, v, sc::kFaceW, sc::kFaceH, uint8_t(1 + kGreys + (ch % kHues) * kShades));
  const int bank = mf::kIdTable[size_t(ch)];
  const codec::Image fig = figure_frame(bank, Pose::stance, kFigureW, kFigureH, kFigureColours);
  const std::vector<uint16_t> pal = bank_palette(bank, 0, kFigureColours);
  int top = -1, left = int(fig.width), right = -1;
  for (uint32_t y = 0; y < fig.height && top < 0; ++y)
    for (uint32_t x = 0; x < fig.width; ++x)
      if (fig.texels[y * fig.width + x]) top = int(y);
  if (top < 0) throw std::logic_error("select art: character " + std::to_string(ch) + " has no figure to take a face from");
  for (uint32_t y = uint32_t(top); y < uint32_t(top) + 12 && y < fig.height; ++y)
    for (uint32_t x = 0; x < fig.width; ++x)
      if (fig.texels[y * fig.width + x]) left = std::min(left, int(x)), right = std::max(right, int(x));
  const int cx = (left + right) / 2, x0 = cx - sc::kFaceW, y0 = std::max(0, top - 4);
  for (int y = 0; y < sc::kFaceH; ++y)
    for (int x = 0; x < sc::kFaceW; ++x) {
      const int fx = x0 + 2 * x, fy = y0 + 2 * y;
      if (fx < 0 || fy < 0 || fx >= int(fig.width) || fy >= int(fig.height)) continue;
      const uint8_t t = fig.texels[size_t(fy) * fig.width + size_t(fx)];
      if (t) c.rect(u + x, v + y, 1, 1, nearest(pal[t]));
    }
  // Characters that share a figure (palette variants) tell apart by their number.
  c.text(u + 2, v + sc::kFaceH - 9, std::to_string(ch), 1, kCursorColour);
  c.frame(u, v, sc::kFaceW, sc::kFaceH, 1, kFrameColour);
}

namespace {

// The opening's pictures: title panels (a word each on a hue of its own), backdrops (bands of
// dark hues, a horizon of pillars) and the pedestals (stone steps).
void draw_opening(Canvas& c, uint32_t f, const sc::Place& pl) {
  if (f < sc::kFirstBackdrop) {
    const uint32_t k = f - sc::kFirstPanel;
    const uint8_t hue = uint8_t(1 + kGreys + (k * 2 + 1) * kShades);
    c.rect(pl.u, pl.v, pl.w, pl.h, hue);
    c.rect(pl.u + 6, pl.v + 6, pl.w - 12, pl.h - 12, uint8_t(hue + 1));
    c.frame(pl.u, pl.v, pl.w, pl.h, 3, kFrameColour);
    c.centred_text(pl.u + pl.w / 2, pl.v + pl.h / 2 - 8, sc::kPanelWords[k], 1, kCursorColour, kInk);
    return;
  }
  if (f < sc::kFirstPedestal) {
    const uint32_t k = f - sc::kFirstBackdrop;
    for (int y = 0; y < pl.h; ++y)
      c.rect(pl.u, pl.v + y, pl.w, 1, uint8_t(1 + kGreys + (6 + k % 3) * kShades + (y * kShades / pl.h) % kShades));
    for (int x = int(k) * 7 % 24; x < pl.w; x += 24) c.rect(pl.u + x, pl.v + pl.h / 3, 8, pl.h - pl.h / 3, kFaceBack);
    return;
  }
  const uint32_t k = f - sc::kFirstPedestal;
  for (int step = 0; step < 4; ++step) {
    const int inset = step * 8, y = pl.v + pl.h - 10 * (step + 1);
    c.rect(pl.u + (k ? 0 : inset), y, pl.w - inset, 10, uint8_t(2 + step % 3));
    c.frame(pl.u + (k ? 0 : inset), y, pl.w - inset, 10, 1, kFaceBack);
  }
}

}  // namespace

// The title picture: the game's name over a night sky inside a ring of lights, cut in
// four quarters on two 8-bit pages of file 107 (`p` the page).
std::vector<uint8_t> title_page(int p) {
  // In file 107's first palette: 1-24 the night ramp, 28 red, 29 ink, 30 gold, 31 white.
  Canvas screen(320, 240);
  screen.vertical_ramp(0, 240, 1, 24);
  for (int h = 0; h < 9; ++h) {
    const double a = h * 40 * 3.14159265358979 / 180;
    screen.disc(160 + int(110 * std::cos(a)), 130 + int(70 * std::sin(a)), 14, uint8_t(h % 2 ? 28 : 30));
  }
  screen.centred_text(160, 96, "VZ QUENARY", 3, 31, 29);
  screen.centred_text(160, 140, "THE ZELKOR TOURNAMENT", 1, 31, 29);
  Canvas c(256, 256);
  for (uint32_t q = 0; q < sc::kTitleQuarters; ++q) {
    const sc::Place pl = sc::title_place(q);
    if (pl.page != p) continue;
    const int sx = q % 2 ? 160 : 0, sy = q / 2 ? 120 : 0;
    for (int y = 0; y < pl.h; ++y)
      for (int x = 0; x < pl.w; ++x) c.rect(pl.u + x, pl.v + y, 1, 1, screen.at(sx + x, sy + y));
  }
  std::vector<uint8_t> page(65536);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) page[size_t(y) * 256 + size_t(x)] = c.at(x, y);
  return page;
}

void append_select_headers(std::vector<uint8_t>& block, int bank) {
  for (uint32_t f = 0; f < sc::kFrames; ++f) {
    const sc::Place pl = sc::place(f);
    if (block.size() != sc::header_offset(f)) throw std::logic_error("select art: frame " + std::to_string(f) + " header out of place");
    const uint32_t osag = 0x80000000u | (uint32_t(bank) << 24) | (uint32_t(pl.page) << 16) | (uint32_t(pl.u) << 8) | pl.v;
    for (int k = 0; k < 4; ++k) block.push_back(uint8_t(osag >> (8 * k)));
    block.push_back(pl.w);
    block.push_back(pl.h);
    for (int k = 0; k < 4; ++k) block.push_back(0);  // anchored at the top left: the screen's places are corners
  }
}

std::vector<uint8_t> select_page(int p) {
  Canvas c(256, 256);
  for (uint32_t f = 0; f < sc::kFrames; ++f) {
    const sc::Place pl = sc::place(f);
    if (pl.page != p) continue;
    if (int(pl.u) + pl.w > 256 || int(pl.v) + pl.h > 256) throw std::logic_error("select art: frame " + std::to_string(f) + " leaves its page");
    if (f < sc::kFaces) {
      draw_face(c, pl.u, pl.v, int(f));
    } else if (f < sc::kFirstCursor) {
      c.frame(pl.u, pl.v, pl.w, pl.h, 3, kFrameColour);
    } else if (f < sc::kRandomPicture) {
      // Cursors: a thick ring round a face, each pick's with its own number of corner marks.
      c.frame(pl.u, pl.v, pl.w, pl.h, 3, kCursorColour);
      const int marks = int(f - sc::kFirstCursor) / 2 + 1;
      for (int k = 0; k < marks; ++k) c.rect(pl.u + 5 + 6 * k, pl.v + pl.h - 6, 4, 3, kCursorColour);
    } else if (f == sc::kRandomPicture) {
      c.frame(pl.u, pl.v, pl.w, pl.h, 2, kCursorColour);
      c.centred_text(pl.u + pl.w / 2, pl.v + 8, "?", 2, kCursorColour, kInk);
    } else if (f == sc::kArenaPicture) {
      c.rect(pl.u, pl.v, pl.w, pl.h, kFaceBack);
      c.frame(pl.u, pl.v, pl.w, pl.h, 2, kFrameColour);
      c.centred_text(pl.u + pl.w / 2, pl.v + 6, "< ARENA >", 2, kCursorColour, kInk);
    } else {
      draw_opening(c, f, pl);
    }
  }
  std::vector<uint8_t> page(65536);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) page[size_t(y) * 256 + size_t(x)] = c.at(x, y);
  return page;
}

std::vector<uint16_t> select_shared_palette() {
  const std::array<Rgb, 32> base = shared_colours();
  std::vector<uint16_t> c(32, 0);
  for (size_t i = 1; i < 32; ++i) c[i] = file_rgb(base[i]);
  return c;
}

std::vector<std::vector<uint16_t>> select_palettes() {
  std::vector<std::vector<uint16_t>> out;
  for (uint32_t p = 0; p < sc::kPalettes; ++p) {
    std::vector<uint16_t> c = select_shared_palette();
    // Each blink number its own shade of the cursors' colour; even and odd differ in brightness.
    if (p) c[kCursorColour] = file_rgb(hue_rgb(int(p * 47 % 360), p % 2 ? 255 : 150));
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace vz::tools::datagen
