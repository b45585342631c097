#include "tools/datagen/select_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "content/character_content.h"
#include "content/look_content.h"
#include "content/manifest.h"
#include "content/mode_content.h"
#include "content/select_content.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/figure_art.h"
#include "tools/datagen/figure_draw.h"

namespace vz::tools::datagen {

namespace {

namespace sc = content::select;
namespace mf = vz::data::manifest;

static_assert(mf::kSelectArt.pages8 == sc::kPages && mf::kSelectArt.frames == sc::kFrames &&
                  mf::kSelectArt.palettes == sc::kPalettes,
              "the manifest's select art and its content disagree");
static_assert(sc::kTitleFirstFrame == content::modes::kFrames &&
                  sc::kTitleFirstPage == content::modes::kPages &&
                  mf::kLogoArt.frames == content::modes::kFrames + sc::kTitleQuarters &&
                  mf::kLogoArt.pages8 == content::modes::kPages + sc::kTitleQuarters / 2,
              "the title picture's quarters follow mode select's picture in file 107");

// Palette 0, shared by the faces, the box frames and the opening's pictures: 0 transparent,
// 1 the boxes' dark, 2 the figures' outline, 3 and 4 greys (4 the frames), 5-30 the faces'
// colours, 31 the cursors' colour, which the blink palettes change.
constexpr int kFaceColours = 26, kFirstFaceColour = 5;
constexpr uint8_t kFaceBack = 1, kOutline = 2, kGrey = 3, kFrameColour = 4, kCursorColour = 31,
                  kInk = 4;
constexpr unsigned kFigureColours = 48;
constexpr int kBustW = sc::kFaceW - 2, kBustH = sc::kFaceH - 2;

struct Rgb {
  int r, g, b;
};

Rgb from_file(uint16_t w) { return {(w & 31) << 3, ((w >> 5) & 31) << 3, ((w >> 10) & 31) << 3}; }
uint16_t file_rgb(Rgb c) { return uint16_t((c.r >> 3) | ((c.g >> 3) << 5) | ((c.b >> 3) << 10)); }
int distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// A character's bust in his own palette: the texels in his look's colour entries, and that
// palette's file colours.
struct Bust {
  std::vector<uint8_t> texels;
  std::vector<uint16_t> palette;
};
Bust bust_of(int ch) {
  const int bank = mf::kIdTable[size_t(ch)];
  const content::looks::Look* look = content::looks::look_of(bank);
  if (!look) throw std::logic_error("select art: character " + std::to_string(ch) + " has no look");
  const int pal = content::characters::kTable[size_t(ch)].palette_1;
  return {draw_bust(*look, kBustW, kBustH, kFigureColours),
          figure_palette(*look, pal, pal == own_palette(bank), kFigureColours)};
}

// The 26 colours that serve the faces best: every colour the 37 busts use (but the outline),
// weighed by its texels; the heaviest first, then each time the one whose weight times its
// distance from those chosen is greatest.
std::array<Rgb, 32> make_colours() {
  std::array<Rgb, 32> c{};
  c[kFaceBack] = {28, 30, 44};
  c[kOutline] = {10, 10, 14};
  c[kGrey] = {110, 112, 124};
  c[kFrameColour] = {200, 200, 210};
  std::map<uint16_t, long> weight;
  for (int ch = 0; ch < int(sc::kFaces); ++ch) {
    const Bust b = bust_of(ch);
    for (uint8_t t : b.texels)
      if (t && t != kFigureColours - 1) ++weight[b.palette[t]];
  }
  std::vector<Rgb> chosen;
  while (int(chosen.size()) < kFaceColours && !weight.empty()) {
    long best = -1;
    uint16_t pick = 0;
    for (const auto& [colour, n] : weight) {
      long d = 1L << 20;
      for (const Rgb& q : chosen) d = std::min<long>(d, distance(q, from_file(colour)));
      if (n * d > best) best = n * d, pick = colour;
    }
    chosen.push_back(from_file(pick));
    weight.erase(pick);
  }
  for (size_t i = 0; i < chosen.size(); ++i) c[kFirstFaceColour + i] = chosen[i];
  c[kCursorColour] = {255, 255, 255};
  return c;
}

// A blink shade: hue h (degrees), brightness v.
Rgb blink_rgb(int h, int v) {
  const int x = 255 * (60 - std::abs(h % 120 - 60)) / 60;
  int r = 0, g = 0, b = 0;
  if (h < 120)
    r = 255 - x / 2, g = x;
  else if (h < 240)
    g = 255 - x / 2, b = x;
  else
    b = 255 - x / 2, r = x;
  return {r * v / 255, g * v / 255, b * v / 255};
}

const std::array<Rgb, 32>& shared_colours() {
  static const std::array<Rgb, 32> c = make_colours();
  return c;
}

// The nearest colour of palette 0 to `want` among entries from..to.
uint8_t nearest(Rgb want, int from = kGrey, int to = kCursorColour - 1) {
  const std::array<Rgb, 32>& c = shared_colours();
  int best = from, best_d = 1 << 30;
  for (int i = from; i <= to; ++i)
    if (const int d = distance(c[size_t(i)], want); d < best_d) best = i, best_d = d;
  return uint8_t(best);
}

}  // namespace

uint8_t select_hue(int h, int shade) { return nearest(blink_rgb(h % 9 * 40, 110 + shade * 70)); }

// A face: the character's head and shoulders in his own colours, on a dark box in a frame.
void draw_face(Canvas& c, int u, int v, int ch) {
  c.rect(u, v, sc::kFaceW, sc::kFaceH, kFaceBack);
  const Bust b = bust_of(ch);
  for (int y = 0; y < kBustH; ++y)
    for (int x = 0; x < kBustW; ++x) {
      const uint8_t t = b.texels[size_t(y) * kBustW + size_t(x)];
      if (t)
        c.rect(u + 1 + x, v + 1 + y, 1, 1,
               t == kFigureColours - 1 ? kOutline : nearest(from_file(b.palette[t])));
    }
  c.frame(u, v, sc::kFaceW, sc::kFaceH, 1, kFrameColour);
}

namespace {

// The opening's pictures: title panels (a word each on a panel of its own colour), backdrops
// (a hall at dusk: a sky darkening upwards, stone pillars, a paved floor) and the pedestals
// (stone steps).
void draw_opening(Canvas& c, uint32_t f, const sc::Place& pl) {
  if (f < sc::kFirstBackdrop) {
    const uint32_t k = f - sc::kFirstPanel;
    static constexpr Rgb kPanel[] = {{150, 40, 36}, {40, 70, 150}, {40, 120, 60}, {150, 110, 30}};
    const Rgb p = kPanel[k % 4];
    c.rect(pl.u, pl.v, pl.w, pl.h, nearest({p.r / 2, p.g / 2, p.b / 2}));
    c.rect(pl.u + 6, pl.v + 6, pl.w - 12, pl.h - 12, nearest(p));
    c.frame(pl.u, pl.v, pl.w, pl.h, 3, kFrameColour);
    c.centred_text(pl.u + pl.w / 2, pl.v + pl.h / 2 - 8, sc::kPanelWords[k], 1, kCursorColour,
                   kOutline);
    return;
  }
  if (f < sc::kFirstPedestal) {
    const uint32_t k = f - sc::kFirstBackdrop;
    const int floor = pl.h * 3 / 4;
    for (int y = 0; y < floor; ++y) {
      const int t = 255 * y / floor;
      c.rect(pl.u, pl.v + y, pl.w, 1,
             y < floor / 4 ? kFaceBack : nearest({20 + t / 4, 22 + t / 6, 50 + t / 5}, kFaceBack));
    }
    for (int y = floor; y < pl.h; ++y)
      c.rect(pl.u, pl.v + y, pl.w, 1, (y - floor) % 6 ? kGrey : kOutline);
    for (int x = int(k) * 11 % 40 - 12; x < pl.w; x += 40) {
      const int x0 = std::max(0, x), x1 = std::min(int(pl.w), x + 14);
      if (x1 <= x0) continue;
      c.rect(pl.u + x0, pl.v + 4, x1 - x0, floor - 4, kGrey);
      c.rect(pl.u + x0, pl.v + 4, std::min(3, x1 - x0), floor - 4, kFrameColour);
      c.rect(pl.u + x0, pl.v + floor - 6, x1 - x0, 6, kOutline);
    }
    return;
  }
  const uint32_t k = f - sc::kFirstPedestal;
  for (int step = 0; step < 4; ++step) {
    const int inset = step * 8, y = pl.v + pl.h - 10 * (step + 1);
    c.rect(pl.u + (k ? 0 : inset), y, pl.w - inset, 10, step % 2 ? kGrey : kFrameColour);
    c.frame(pl.u + (k ? 0 : inset), y, pl.w - inset, 10, 1, kOutline);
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
    screen.disc(160 + int(110 * std::cos(a)), 130 + int(70 * std::sin(a)), 14,
                uint8_t(h % 2 ? 28 : 30));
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
    if (block.size() != sc::header_offset(f))
      throw std::logic_error("select art: frame " + std::to_string(f) + " header out of place");
    const uint32_t osag = 0x80000000u | (uint32_t(bank) << 24) | (uint32_t(pl.page) << 16) |
                          (uint32_t(pl.u) << 8) | pl.v;
    for (int k = 0; k < 4; ++k) block.push_back(uint8_t(osag >> (8 * k)));
    block.push_back(pl.w);
    block.push_back(pl.h);
    for (int k = 0; k < 4; ++k)
      block.push_back(0);  // anchored at the top left: the screen's places are corners
  }
}

std::vector<uint8_t> select_page(int p) {
  Canvas c(256, 256);
  for (uint32_t f = 0; f < sc::kFrames; ++f) {
    const sc::Place pl = sc::place(f);
    if (pl.page != p) continue;
    if (int(pl.u) + pl.w > 256 || int(pl.v) + pl.h > 256)
      throw std::logic_error("select art: frame " + std::to_string(f) + " leaves its page");
    if (f < sc::kFaces) {
      draw_face(c, pl.u, pl.v, int(f));
    } else if (f < sc::kFirstCursor) {
      c.frame(pl.u, pl.v, pl.w, pl.h, 3, kFrameColour);
    } else if (f < sc::kRandomPicture) {
      // Cursors: a thick ring round a face, each pick's with its own number of corner marks.
      c.frame(pl.u, pl.v, pl.w, pl.h, 3, kCursorColour);
      const int marks = int(f - sc::kFirstCursor) / 2 + 1;
      for (int k = 0; k < marks; ++k)
        c.rect(pl.u + 5 + 6 * k, pl.v + pl.h - 6, 4, 3, kCursorColour);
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
    if (p) c[kCursorColour] = file_rgb(blink_rgb(int(p * 47 % 360), p % 2 ? 255 : 150));
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace vz::tools::datagen
