/*
 * Builds the versus art as 256 x 256 pages of 8-bit colour indices, the frame headers that locate
 * images on them, and the palettes that colour them. Headers and pages both walk the frame indices
 * and take each frame's rectangle from vc::place, so a header and its pixels agree without sharing
 * any state. A page is painted on a Canvas by draw, which picks the picture from the frame's index
 * range, and is then copied out as bytes. Inconsistent layout data stops the build of the data
 * with a logic_error.
 */
#include "tools/datagen/versus_art.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "content/manifest.h"
#include "content/versus_content.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/select_art.h"

namespace vz::tools::datagen {

namespace {

namespace vc = content::versus;
namespace mf = vz::data::manifest;

static_assert(mf::kVersusScreenArt.pages8 == vc::kPages &&
                  mf::kVersusScreenArt.frames == vc::kFrames &&
                  mf::kVersusScreenArt.palettes == vc::kPalettes,
              "the manifest's versus art and its content disagree");
static_assert(mf::resident_bank(data::kFileVersus) == int(vc::kSlot),
              "the versus art's bank is the slot the screens load it into");

// In the select screen's shared colours: 1 dark, 3 and 4 greys, the nearest to hue h shade s,
// 31 the ink.
constexpr uint8_t kBack = 1, kGrey = 3, kLight = 4, kInk = 31;
uint8_t hue(int h, int s) { return select_hue(h, s); }

// Draws both members whole on scratch canvases, then takes the middle half of each. With a width
// of 40, x = 0 reads column 10 of the first face and x = 20 reads column 10 of the second. The
// border and dividing line go on last, so the copied pixels can't cover them.
void paired_face(Canvas& c, int u, int v, int group) {
  Canvas a(vc::kPortraitW, vc::kPortraitH), b(vc::kPortraitW, vc::kPortraitH);
  draw_face(a, 0, 0, vc::kEnduranceMembers[size_t(group)][0]);
  draw_face(b, 0, 0, vc::kEnduranceMembers[size_t(group)][1]);
  for (int y = 0; y < vc::kPortraitH; ++y)
    for (int x = 0; x < vc::kPortraitW; ++x) {
      // Each member's half face, side by side: left from the first, right from the second.
      const int sx = x < vc::kPortraitW / 2 ? x + vc::kPortraitW / 4 : x - vc::kPortraitW / 4;
      c.rect(u + x, v + y, 1, 1, x < vc::kPortraitW / 2 ? a.at(sx, y) : b.at(sx, y));
    }
  c.frame(u, v, vc::kPortraitW, vc::kPortraitH, 1, kInk);
  c.rect(u + vc::kPortraitW / 2, v + 2, 1, vc::kPortraitH - 4, kInk);
}

// The versus screen's backdrop: a night of bands with a ring of stones, 320 x 240.
Canvas backdrop() {
  Canvas s(320, 240);
  // Bands are 40 rows high and cycle through three shades, so rows 0-39 and 120-159 share shade 0.
  for (int y = 0; y < 240; ++y) s.rect(0, y, 320, 1, hue(6, (y / 40) % 3));
  for (int k = 0; k < 12; ++k) {
    const double a = k * 30 * 3.14159265358979 / 180;
    s.disc(160 + int(140 * std::cos(a)), 110 + int(90 * std::sin(a)), 9, k % 2 ? kGrey : kLight);
  }
  // Painted after the stones, so it cuts off the lowest one: k = 3 is centred on row 200, below
  // the plate's top edge at 196.
  s.rect(0, 196, 320, 44, kBack);
  s.centred_text(160, 190, "ZELKOR", 1, kLight);
  return s;
}

// The tests run in rising frame order, each relying on the earlier ones to have taken the lower
// indices, so a new kind of frame needs its test in the matching position. The exception is the
// treasure symbols, tested ahead of the portraits, which are whatever remains.
void draw(Canvas& c, uint32_t f, const vc::Place& pl) {
  const int u = pl.u, v = pl.v, w = pl.w, h = pl.h;
  if (f < vc::kPanel) {
    const Canvas s = backdrop();
    // Each backdrop frame is one quarter of the 320 x 240 picture: frame 1 starts at (160, 0),
    // frame 2 at (0, 120).
    const int sx = f % 2 ? 160 : 0, sy = f / 2 ? 120 : 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) c.rect(u + x, v + y, 1, 1, s.at(sx + x, sy + y));
  } else if (f == vc::kPanel) {
    c.rect(u, v, w, h, kBack);
    c.frame(u, v, w, h, 2, kLight);
    // Five dividers, 20 pixels apart from u + 21 to u + 101, make six cells.
    for (int k = 1; k < 6; ++k) c.rect(u + 1 + 20 * k, v + 2, 1, h - 4, kGrey);
  } else if (f < vc::kFirstDigit) {
    // A symbol: its number on a plate, in the ink its palette colours.
    const int n = int(f - vc::kFirstSymbol);
    c.rect(u, v, w, h, kBack);
    c.frame(u, v, w, h, 1, kGrey);
    c.centred_text(u + w / 2, v + 5, std::to_string(n), 1, kInk);
  } else if (f < vc::kCounterLabel) {
    c.centred_text(u + w / 2, v + 1, std::to_string(f - vc::kFirstDigit), 2, kInk, kBack);
  } else if (f == vc::kCounterLabel) {
    c.centred_text(u + w / 2, v + 3, "BATTLE", 1, kInk, kBack);
  } else if (f < vc::kFirstLetterV) {
    // The emblem opens: a ring growing round a gem.
    const int k = int(f - vc::kFirstEmblem);
    c.ring(u + w / 2, v + h / 2, 8 + 5 * k, 4 + 5 * k, hue(1, 2));
    // Drawn over the ring because the two overlap at first: at k = 0 the ring's inner radius is 4
    // and the gem's is 6.
    c.disc(u + w / 2, v + h / 2, 6, hue(0, 2));
  } else if (f < vc::kRung) {
    const bool s = f >= vc::kFirstLetterS;
    const int k = int(f - (s ? vc::kFirstLetterS : vc::kFirstLetterV));
    // The letter brightens through shades 0 and 1 of hue 0, then turns to ink at k = 2.
    c.centred_text(u + w / 2, v + 4, s ? "S" : "V", 4, k == 2 ? kInk : hue(0, k), kBack);
  } else if (f == vc::kRung) {
    c.rect(u, v, w, h, hue(4, 0));
    c.frame(u, v, w, h, 3, kGrey);
    // Both windows are 4 larger than a portrait each way, leaving a 2-pixel margin that includes
    // the line itself.
    c.frame(u + 21, v + 15, vc::kPortraitW + 4, vc::kPortraitH + 4, 1, kLight);
    c.frame(u + 82, v + 15, vc::kPortraitW + 4, vc::kPortraitH + 4, 1, kLight);
    c.rect(u + 3, v + h - 12, w - 6, 2, kGrey);
  } else if (f < vc::kFirstTowerLabel) {
    // The badge spins: a disc seen edge-on and back.
    const int k = int(f - vc::kFirstBadge);
    // The half width follows the cosine in steps of 22.5 degrees: 11 at k = 0, 8 at k = 2 and 0 at
    // k = 4, where one column is left. The absolute value makes k = 3 and k = 5 equally wide, so
    // the spark below is what tells them apart.
    const int half = std::abs(int(std::lround(11 * std::cos(k * 3.14159265358979 / 8))));
    c.rect(u + w / 2 - half, v + 1, 2 * half + 1, h - 2, hue(2, 2));
    c.rect(u + w / 2 - half / 2, v + 6, half + 1, h - 12, kInk);
    c.ring(u + w / 2, v + h / 2, w / 2, w / 2 - 2, kGrey);
    // A spark runs round the rim: each frame differs from every other.
    const double a = k * 40 * 3.14159265358979 / 180;
    c.disc(u + w / 2 + int(std::lround(9 * std::cos(a))),
           v + h / 2 + int(std::lround(9 * std::sin(a))), 2, hue(0, 2));
  } else if (f < vc::kHighlight) {
    c.rect(u, v, w, h, kBack);
    c.centred_text(u + w / 2, v + 2, vc::kTowerLabels[f - vc::kFirstTowerLabel], 1, kInk);
  } else if (f == vc::kHighlight) {
    c.frame(u, v, w, h, 2, kInk);
  } else if (f >= vc::kFirstTreasureSymbol) {
    // A treasure symbol: a gem on a plate, ringed for the second.
    const int k = int(f - vc::kFirstTreasureSymbol);
    c.rect(u, v, w, h, kBack);
    c.frame(u, v, w, h, 1, kGrey);
    c.disc(u + w / 2, v + h / 2, 4, hue(3 + 2 * k, 2));
    if (k) c.ring(u + w / 2, v + h / 2, 7, 6, hue(1, 2));
  } else {
    const uint32_t k = f - vc::kFirstPortrait;
    if (k < vc::kFaces)
      draw_face(c, u, v, int(k));
    else
      paired_face(c, u, v, int(k - 36));
  }
}

}  // namespace

// The block must already hold exactly what precedes the first header, since offsets count from its
// start. A header takes 10 bytes, or 12 with a palette word, and the size check before each one
// catches drift at the frame where it appears.
void append_versus_headers(std::vector<uint8_t>& block, int bank) {
  for (uint32_t f = 0; f < vc::kFrames; ++f) {
    const vc::Place pl = vc::place(f);
    if (block.size() != vc::header_offset(f))
      throw std::logic_error("versus art: frame " + std::to_string(f) + " header out of place");
    // Packs bit 31, the bank, page, u and v into one word, stored low byte first. Bank 2, page 1,
    // u 16, v 32 gives 0x82011020, written as 20 10 01 82.
    const uint32_t osag = 0x80000000u | (uint32_t(bank) << 24) | (uint32_t(pl.page) << 16) |
                          (uint32_t(pl.u) << 8) | pl.v;
    for (int k = 0; k < 4; ++k) block.push_back(uint8_t(osag >> (8 * k)));
    block.push_back(pl.w);
    block.push_back(pl.h);
    for (int k = 0; k < 4; ++k) block.push_back(0);  // anchored at the top left
    if (vc::has_palette_word(f)) {
      const uint16_t pal = vc::symbol_palette(f - vc::kFirstSymbol);
      if (pal >= vc::kPalettes)
        throw std::logic_error("versus art: symbol " + std::to_string(f) +
                               " names a missing palette");
      block.push_back(uint8_t(pal));
      block.push_back(uint8_t(pal >> 8));
    }
  }
}

std::vector<uint8_t> versus_page(int p) {
  Canvas c(256, 256);
  for (uint32_t f = 0; f < vc::kFrames; ++f) {
    const vc::Place pl = vc::place(f);
    if (pl.page != p) continue;
    // Ending exactly on the edge is allowed: u = 200 with w = 56 passes, while w = 57 throws.
    if (int(pl.u) + pl.w > 256 || int(pl.v) + pl.h > 256)
      throw std::logic_error("versus art: frame " + std::to_string(f) + " leaves its page");
    draw(c, f, pl);
  }
  std::vector<uint8_t> page(65536);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) page[size_t(y) * 256 + size_t(x)] = c.at(x, y);
  return page;
}

std::vector<std::vector<uint16_t>> versus_palettes() {
  std::vector<std::vector<uint16_t>> out;
  for (uint32_t p = 0; p < vc::kPalettes; ++p) {
    std::vector<uint16_t> c = select_shared_palette();
    if (p) {
      // Symbol p - 1's ink: a hue of its own, bright.
      const std::vector<uint16_t>& base = c;
      // Only the ink entry changes, so a symbol's plate and border keep the shared colours.
      // Palette 1 takes hue 0, palette 2 hue 1, and so on.
      c[kInk] = base[hue(int(p - 1), 2)];
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace vz::tools::datagen
