// Each card is drawn on an indexed canvas: palette ramps for the gradients, a few solid colours
// above index 240, and lettering in the data set's own 8x8 glyphs at whole-pixel scales.
#include "tools/datagen/intro_pictures.h"

#include "tools/datagen/canvas.h"

namespace vz::tools::datagen {

namespace {

constexpr int W = 320, H = 240;

// Solid colours shared by the cards.
// clang-format off
enum : uint8_t { kBlack = 0, kWhite = 250, kGrey = 249, kDark = 248, kRed = 247, kGold = 246, kCyan = 245 };
// clang-format on

Canvas new_card() {
  Canvas c(W, H);
  c.set_colour(kBlack, 0x000000);
  c.set_colour(kWhite, 0xF4F4F4);
  c.set_colour(kGrey, 0x8C8C98);
  c.set_colour(kDark, 0x202028);
  c.set_colour(kRed, 0xD8283C);
  c.set_colour(kGold, 0xF0B830);
  c.set_colour(kCyan, 0x38D0E8);
  return c;
}

// A studio card: an emblem of rings around a diamond on a deep blue fall.
Canvas studio_card() {
  Canvas c = new_card();
  c.set_ramp(1, 64, 0x04081C, 0x18306C);
  c.vertical_ramp(0, H, 1, 64);
  const int cx = W / 2, cy = 100;
  c.ring(cx, cy, 62, 56, kGold);
  c.ring(cx, cy, 50, 48, kCyan);
  for (int i = 0; i <= 40; ++i) {
    const int half = 40 - i;
    c.rect(cx - half, cy - i, 2 * half + 1, 1, kRed);
    c.rect(cx - half, cy + i, 2 * half + 1, 1, kRed);
  }
  c.centred_text(cx, cy - 8, "VZ", 2, kWhite, kDark);
  c.centred_text(cx, 182, "VZ QUENARY PROJECT", 2, kWhite, kDark);
  c.rect(60, 206, 200, 2, kGold);
  return c;
}

// The game's logo: a large monogram over the name, on striped steel.
Canvas logo_card() {
  Canvas c = new_card();
  c.set_ramp(1, 32, 0x101018, 0x3C3C50);
  c.vertical_ramp(0, H, 1, 32);
  for (int y = 0; y < H; y += 8) c.rect(0, y, W, 1, kDark);
  c.centred_text(W / 2, 28, "VZ", 12, kRed, kWhite);
  c.rect(40, 136, 240, 4, kGold);
  c.centred_text(W / 2, 152, "QUENARY", 5, kWhite, kDark);
  return c;
}

// The presentation card: plain words on black.
Canvas presents_card() {
  Canvas c = new_card();
  c.fill(kBlack);
  c.centred_text(W / 2, 84, "THE VZ QUENARY PROJECT", 1, kGrey);
  c.rect(100, 104, 120, 1, kGold);
  c.centred_text(W / 2, 116, "PRESENTS", 3, kWhite);
  return c;
}

// The legal line.
Canvas legal_card() {
  Canvas c = new_card();
  c.fill(kBlack);
  c.frame(12, 12, W - 24, H - 24, 2, kGrey);
  c.centred_text(W / 2, 48, "VZ QUENARY", 3, kWhite);
  const char* lines[] = {
      "(C) THE VZ QUENARY AUTHORS.",      "ALL ART, SOUNDS AND TEXTS ARE",
      "MADE BY THE PROJECT'S OWN TOOLS.", "",
      "THIS IS FREE SOFTWARE AND COMES",  "WITH NO WARRANTY OF ANY KIND.",
  };
  int y = 104;
  for (const char* line : lines) {
    c.centred_text(W / 2, y, line, 1, kGrey);
    y += 14;
  }
  return c;
}

// The title: the name over a sunset and a receding floor grid.
Canvas title_card() {
  Canvas c = new_card();
  c.set_ramp(1, 48, 0x1A0830, 0xE8602C);
  c.vertical_ramp(0, 150, 1, 48);
  c.set_ramp(64, 8, 0x3A0C24, 0x100410);
  c.vertical_ramp(150, H, 64, 8);
  // The sun, cut by bands that widen towards the horizon.
  c.disc(W / 2, 150, 54, kGold);
  for (int i = 0; i < 6; ++i)
    c.rect(0, 112 + i * 7, W, 1 + i / 2, static_cast<uint8_t>(1 + 24 + i * 4));
  c.rect(0, 150, W, H - 150, 64);
  // The floor: rows closing up towards the horizon and rays from the vanishing point.
  for (int i = 1, y = 152; y < H; ++i, y += i * 2) c.rect(0, y, W, 1, kRed);
  for (int x = -W; x <= 2 * W; x += 40) c.line(W / 2, 150, x, H - 1, kRed);
  c.rect(0, 150, W, 1, kGold);
  c.centred_text(W / 2, 34, "VZ QUENARY", 3, kWhite, kRed);
  c.centred_text(W / 2, 70, "THE FIGHT BEGINS", 1, kGold);
  return c;
}

}  // namespace

std::vector<IntroPicture> make_intro_pictures() {
  return {
      {"intro/qelt32", studio_card().to_bmp()}, {"intro/qzlogo", logo_card().to_bmp()},
      {"intro/p", presents_card().to_bmp()},    {"intro/leg", legal_card().to_bmp()},
      {"intro/ttl", title_card().to_bmp()},
  };
}

}  // namespace vz::tools::datagen
