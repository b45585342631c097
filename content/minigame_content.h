// The hidden shooter's content, the one place it is written down: the pictures of the ships,
// the aliens and the explosions (their sizes are what the game's overlap test measures), the
// intro's message and its gradient palette. The pictures are 4-bit, drawn as pixel rows, and
// lie on the miscellaneous art's overlay page below the overlay's own frames, with 12-byte
// headers after the overlay's; their palettes are the overlay's. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "content/kernel_content.h"
#include "content/score_content.h"

namespace vz::content::minigame {

namespace sc = content::score;

enum Frame : uint32_t {
  kShip1 = 0,
  kShip2,
  kAlien0,  // two wing beats
  kAlien1,
  kShipBoom0,  // a ship's explosion: a burst and its cloud
  kShipBoom1,
  kAlienBoom0,
  kAlienBoom1,
  kFrames,
};

// Sizes in pixels: the overlap test of the game uses these.
constexpr uint8_t kShipW = 10, kShipH = 10;
constexpr uint8_t kAlienW = 10, kAlienH = 8;
constexpr uint8_t kBoomW = 12, kBoomH = 12;

struct FrameArt {
  std::string_view name;
  uint8_t w, h;
  uint8_t palette;  // an overlay palette
  // Rows of the picture: '.' clear, '1'-'9' and 'A'-'E' the ramp (1..14), '#' the outline.
  std::array<std::string_view, 12> rows;
};

// The two ships are one picture in two palettes.
inline constexpr std::array<std::string_view, 12> kShipRows = {
    "....##....", "...#EE#...", "...#BB#...", "..#EBBE#..", "..#E99E#..", ".#EB99BE#.",
    "#EB9999BE#", "#B955559B#", "#95.##.59#", ".#..##..#.", "",           ""};

// clang-format off
inline constexpr std::array<FrameArt, kFrames> kArt = {{
    {"ship 1", kShipW, kShipH, sc::kPalRun, kShipRows},
    {"ship 2", kShipW, kShipH, sc::kPalEnergy, kShipRows},
    {"alien", kAlienW, kAlienH, sc::kPalColour0 + 3,
     {"..#....#..", "...#..#...", "..#EEEE#..", ".#E#EE#E#.", "#EEEEEEEE#", "#.#EEEE#.#", "#.#....#.#",
      "...#..#...", "", "", "", ""}},
    {"alien, wings up", kAlienW, kAlienH, sc::kPalColour0 + 3,
     {"..#....#..", "#..#..#..#", "#.#EEEE#.#", "##E#EE#E##", ".#EEEEEE#.", "..#EEEE#..", "..#....#..",
      ".#......#.", "", "", "", ""}},
    {"ship explosion", kBoomW, kBoomH, sc::kPalClock,
     {".....#......", "..#..E..#...", "...#.E.#....", "....EEE.....", ".#.EEEEE..#.", "#EEEEEEEEEE#",
      ".#.EEEEE..#.", "....EEE.....", "...#.E.#....", "..#..E..#...", ".....#......", "............"}},
    {"ship explosion, cloud", kBoomW, kBoomH, sc::kPalClock,
     {"...9....9...", ".9..5..5..9.", "..5.9..9.5..", "....5995....", ".5.9.55.9.5.", "9.5.5..5.5.9",
      ".5.9.55.9.5.", "....5995....", "..5.9..9.5..", ".9..5..5..9.", "...9....9...", "............"}},
    {"alien explosion", kBoomW, kBoomH, sc::kPalMedal,
     {"............", "....#..#....", ".#..E..E..#.", "..#.EEEE.#..", "...EEEEEE...", ".#EEEEEEEE#.",
      ".#EEEEEEEE#.", "...EEEEEE...", "..#.EEEE.#..", ".#..E..E..#.", "....#..#....", "............"}},
    {"alien explosion, sparks", kBoomW, kBoomH, sc::kPalMedal,
     {"E..........E", "..E......E..", "....9..9....", "............", "..9......9..", ".....EE.....",
      ".....EE.....", "..9......9..", "............", "....9..9....", "..E......E..", "E..........E"}},
}};
// clang-format on

// Colour index of a picture's character (0 clear).
constexpr uint8_t colour_of(char c) {
  if (c >= '1' && c <= '9') return uint8_t(c - '0');
  if (c >= 'A' && c <= 'E') return uint8_t(10 + c - 'A');
  if (c == '#') return 15;
  return 0;
}

// Headers after the overlay's; places on its page in rows below the overlay's lowest frame.
constexpr uint32_t kFirstHeaderAt = sc::header_offset(sc::kFrames);
constexpr uint32_t header_offset(uint32_t f) { return kFirstHeaderAt + sc::kHeaderBytes * f; }
constexpr uint32_t kFirstRow = [] {
  uint32_t low = 0;
  for (uint32_t f = 0; f < sc::kFrames; ++f)
    if (sc::kPlaces[f].v + sc::kArt[f].h > low) low = sc::kPlaces[f].v + sc::kArt[f].h;
  return low;
}();
inline constexpr std::array<sc::Place, kFrames> kPlaces = [] {
  std::array<sc::Place, kFrames> out{};
  uint32_t x = 0;
  for (uint32_t f = 0; f < kFrames; ++f) {
    out[f] = {uint8_t(sc::kPage), uint8_t(x), uint8_t(kFirstRow)};
    x += (kArt[f].w + sc::kPlaceAlign - 1) / sc::kPlaceAlign * sc::kPlaceAlign;
  }
  return out;
}();
static_assert(kFirstRow + kBoomH <= sc::kPageSide,
              "the shooter's pictures leave the overlay's page");
static_assert(kPlaces[kFrames - 1].u + kBoomW <= sc::kPageSide,
              "the shooter's pictures leave the overlay's page");
static_assert(header_offset(kFrames) <= content::kGlyphHeadersAt,
              "the shooter's headers must stay ahead of the font headers");

constexpr uint32_t image_ref(uint32_t f) {
  const sc::Place p = kPlaces[f];
  return 0xC0000000u | fx::kMiscBank << 24 | uint32_t(p.page) << 16 | uint32_t(p.u) << 8 | p.v;
}
// The game's frame reference to a frame (slot 0 of the resident header table).
constexpr uint32_t frame_ref(uint32_t f) {
  return 0x40000000u | fx::kMiscBank << 24 | header_offset(f);
}

constexpr bool palettes_are_the_overlays() {
  for (const FrameArt& a : kArt)
    if (a.palette < sc::kPalEnergy || a.palette >= sc::kPalettes) return false;
  return true;
}
static_assert(palettes_are_the_overlays(), "a picture names no overlay palette");

// Every picture's rows are its size, in its 16 colours.
constexpr bool pictures_fit() {
  for (const FrameArt& a : kArt) {
    for (uint32_t y = 0; y < a.rows.size(); ++y) {
      const size_t want = y < a.h ? a.w : 0;
      if (a.rows[y].size() != want) return false;
    }
  }
  return true;
}
static_assert(pictures_fit(), "a picture's rows do not match its size");

// The intro's message: four paragraphs in the small font, a line each, centred under one
// another from (200, 80); an empty line parts two paragraphs.
inline constexpr std::array<std::string_view, 11> kIntroLines = {
    "ONE HUNDRED BATTLES FOUGHT!",   "EVEN ORRUG HIDES IN HIS THRONE ROOM.", "",
    "BUT A FLEET OF STAR RAIDERS",   "IS DIVING OUT OF THE NIGHT SKY.",      "",
    "COMMANDER IDRA VOSK GIVES YOU", "HER LAST TWO FIGHTER SHIPS.",          "",
    "SHOOT THEM DOWN TOGETHER.",     "THREE SHIPS EACH. NO SCORE.",
};
constexpr uint32_t kIntroLineStep = 10;
constexpr uint32_t kIntroBytes = [] {
  uint32_t n = 0;
  for (std::string_view l : kIntroLines) n += uint32_t(l.size()) + 1;
  return n;
}();

// The intro's gradient palette: 32 colours (5:5:5) from black up to a light green.
inline constexpr std::array<uint16_t, 32> kGreenGrad = [] {
  std::array<uint16_t, 32> p{};
  for (uint32_t i = 0; i < 32; ++i) {
    const uint32_t g = i, r = i / 4, b = i / 3;
    p[i] = uint16_t(r | g << 5 | b << 10);
  }
  return p;
}();

}  // namespace vz::content::minigame
