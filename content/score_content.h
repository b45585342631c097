// The match overlay's art, the one place it is written down: the clock and wins digits, the
// energy, run and aggressor bars, the bar frames, the medal, the wins label, the not-playing
// message, the aggressor colour frames and the fighters' name plates, with their sizes,
// anchors and palettes, on the second 8-bit page of the miscellaneous art (bank 0). The
// generator draws the pictures and writes their frame headers from this table, the game builds
// its image tables from it, and the validator checks the written headers against it.
// The pictures are 4-bit (colours 1..14 a ramp, 15 the outline), on misc's second 4-bit page:
// a fight screen's texture pages hold misc and a floored arena with no room for another 8-bit
// page. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/fx_content.h"
#include "content/roster.h"

namespace vz::content::score {

// The overlay's headers follow the effects' (12 bytes: the palette word after the 10); its
// pictures lie on misc's second 4-bit page (the first takes the text's glyphs).
constexpr uint32_t kPage = 1;
constexpr uint32_t kPages4 = 2;
constexpr uint32_t kColoursPerPalette = 16;
constexpr uint32_t kFirstHeaderAt = fx::header_offset(fx::Frame(fx::kFrames));
constexpr uint32_t kHeaderBytes = 12;
constexpr uint32_t kPageSide = 256;

constexpr uint32_t kFighters = roster::kFighters;
constexpr uint32_t kColours = 6;

// Palettes of bank 0 after the effects'.
enum Palette : uint8_t {
  kPalEnergy = fx::kPalettes,
  kPalRun,
  kPalAggress,
  kPalFrame,
  kPalClock,
  kPalDigits,
  kPalPlate,
  kPalMedal,
  kPalLabel,
  kPalColour0,  // six: the flashing aggressor meter's colours
  kPalettes = kPalColour0 + kColours,
};
inline constexpr fx::PaletteRamp kRamps[kPalettes - kPalEnergy] = {
    {0x806000, 0xFFFF40, 0x202000},  // energy: yellow
    {0x003080, 0x40C0FF, 0x000820},  // run meter: blue
    {0x600000, 0xFF6020, 0x200000},  // aggressor meter: red
    {0x101018, 0x707088, 0xC0C0D0},  // bar frame: dark, with a light rim
    {0x806000, 0xFFF0A0, 0x201000},  // clock: gold
    {0x808080, 0xFFFFFF, 0x202020},  // wins digits
    {0x000000, 0xFFFFFF, 0x000000},  // name plates: white letters, black outline
    {0x805000, 0xFFE040, 0x301000},  // medal
    {0x604000, 0xFFC040, 0x100800},  // wins label and the not-playing message
    {0x800000, 0xFF4040, 0xFFFFFF},  // the six aggressor colours
    {0x804000, 0xFFA020, 0xFFFFFF}, {0x808000, 0xFFFF40, 0xFFFFFF}, {0x008000, 0x40FF40, 0xFFFFFF},
    {0x006080, 0x40FFFF, 0xFFFFFF}, {0x600080, 0xFF40FF, 0xFFFFFF},
};

enum class Look : uint8_t { clock_digit, small_digit, bar, frame, medal, label, colour, plate };

struct FrameArt {
  std::string_view name;
  uint8_t w, h;
  int16_t ax, ay;  // anchor from the top-left corner
  uint8_t palette;
  Look look;
  std::string_view text;  // labels and plates
  uint8_t variant;        // the digit shown
};

// Fighter names by fighter id.
inline constexpr std::array<std::string_view, kFighters> kNames = {
    "TAVRO",   "QUILLA",    "MORV",     "ASHTEL",    "HALVOR", "DUNVAR",      "VAELIS", "FERROX",
    "BELVANE", "DORIN VEY", "SKARN",    "IRRATH",    "XERIN",  "WENDO PELLO", "RODAV",  "NESSARA",
    "ZARE",    "ZOPHIRA",   "REDAZAZE", "ROZUVIV",   "TULVEK", "HALVOR",      "RODAV",  "GRISK",
    "DRELMO",  "ORRUG",     "VEZI",     "RARAZERAD", "ZORRIN", "TYVASK",      "WEPURU", "ZAVO",
    "VORTH",   "DORIN VEY", "MORV",     "ZORRIN",    "TAVRO"};

// Player 2's plate x by fighter id: each plate ends at x 306, so a plate is 306 - x wide.
constexpr int16_t kPlateRight = 306;
inline constexpr std::array<int16_t, kFighters> kP2PlateX = {
    277, 273, 284, 251, 260, 264, 273, 269, 272, 257, 275, 270, 239, 261, 272, 270, 279, 263, 258,
    269, 272, 260, 272, 242, 264, 250, 281, 249, 269, 266, 264, 240, 279, 257, 284, 269, 277};
constexpr int16_t kP1PlateX = 14, kPlateY = 33;

// Fighters without a plate of their own show another's.
constexpr uint32_t plate_owner(uint32_t id) {
  switch (id) {
    case 21: return 4;
    case 22: return 14;
    case 33: return 9;
    case 34: return 2;
    case 35: return 28;
    case 36: return 0;
    default: return id;
  }
}
constexpr bool owns_plate(uint32_t id) { return plate_owner(id) == id; }
constexpr uint32_t kPlates = [] {
  uint32_t n = 0;
  for (uint32_t id = 0; id < kFighters; ++id) n += owns_plate(id) ? 1 : 0;
  return n;
}();

// Frame numbers of the overlay art.
enum Frame : uint32_t {
  kClock0 = 0,   // ten large digits
  kSmall0 = 10,  // ten small digits of their own widths
  kEnergyBar = 20,
  kRunBar = 21,
  kAggressBar = 22,
  kFrameP1 = 23,
  kFrameP2 = 24,
  kMedal = 25,
  kWinsLabel = 26,
  kNotPlaying = 27,
  kColour0 = 28,                  // six colour frames
  kPlate0 = kColour0 + kColours,  // one plate per plate owner, by fighter id
  kFrames = kPlate0 + kPlates,
};

// Full bar widths: the shown length is cut from these.
constexpr uint8_t kEnergyWidth = 138, kRunWidth = 38, kAggressWidth = 102;

constexpr uint32_t plate_frame(uint32_t id) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < plate_owner(id) && i < kFighters; ++i) n += owns_plate(i) ? 1 : 0;
  return kPlate0 + n;
}
constexpr uint32_t plate_fighter(uint32_t frame) {
  uint32_t n = frame - kPlate0;
  for (uint32_t id = 0; id < kFighters; ++id)
    if (owns_plate(id) && n-- == 0) return id;
  return kFighters;
}
constexpr uint8_t plate_width(uint32_t id) {
  return uint8_t(kPlateRight - kP2PlateX[plate_owner(id)]);
}

namespace detail {
constexpr uint8_t kSmallWidths[10] = {6, 4, 6, 6, 7, 6, 6, 6, 6, 6};
constexpr FrameArt make(uint32_t f) {
  using L = Look;
  if (f < kSmall0)
    return {"clock digit", 11, 16, 0, 0, kPalClock, L::clock_digit, "", uint8_t(f - kClock0)};
  if (f < kEnergyBar)
    return {"wins digit", kSmallWidths[f - kSmall0], 8, 0, 0, kPalDigits, L::small_digit,
            "",           uint8_t(f - kSmall0)};
  switch (f) {
    // Player 2 mirrors the energy and run bars: their anchors put the two bars' outer ends at
    // x 13 and 306, and 12 and 307.
    case kEnergyBar: return {"energy bar", kEnergyWidth, 8, 65, 0, kPalEnergy, L::bar, "", 0};
    case kRunBar: return {"run meter", kRunWidth, 4, 0, 0, kPalRun, L::bar, "", 0};
    case kAggressBar:
      return {"aggressor meter", kAggressWidth, 6, 51, 0, kPalAggress, L::bar, "", 0};
    case kFrameP1: return {"bar frame 1", 142, 15, 0, 0, kPalFrame, L::frame, "", 0};
    case kFrameP2: return {"bar frame 2", 142, 15, 167, 0, kPalFrame, L::frame, "", 1};
    case kMedal: return {"medal", 10, 10, 0, 0, kPalMedal, L::medal, "", 0};
    case kWinsLabel: return {"wins label", 36, 8, 0, 0, kPalLabel, L::label, "WINS", 0};
    case kNotPlaying: return {"not playing", 84, 8, 0, 0, kPalLabel, L::label, "PUSH START", 0};
    default: break;
  }
  if (f < kPlate0)
    return {"aggressor colour",   4, 4, 0, 0, uint8_t(kPalColour0 + f - kColour0), L::colour, "",
            uint8_t(f - kColour0)};
  const uint32_t id = plate_fighter(f);
  return {"name plate", plate_width(id), 8, 0, 0, kPalPlate, L::plate, kNames[id], 0};
}
}  // namespace detail

inline constexpr std::array<FrameArt, kFrames> kArt = [] {
  std::array<FrameArt, kFrames> a{};
  for (uint32_t f = 0; f < kFrames; ++f) a[f] = detail::make(f);
  return a;
}();

// Where each frame lies on the page: rows of frames left to right, a new row when one is full.
// Each starts on a 16-bit unit of the page (u a multiple of 4), where the renderer's texel
// count for a 4-bit picture begins.
constexpr uint32_t kPlaceAlign = 4;
struct Place {
  uint8_t page, u, v;
};
constexpr std::array<Place, kFrames> make_places(std::span<const FrameArt, kFrames> art) {
  std::array<Place, kFrames> out{};
  uint32_t x = 0, y = 0, row = 0;
  for (uint32_t f = 0; f < kFrames; ++f) {
    const uint32_t w = art[f].w, h = art[f].h;
    x = (x + kPlaceAlign - 1) / kPlaceAlign * kPlaceAlign;
    if (x + w > kPageSide) x = 0, y += row, row = 0;
    // A frame past the page's foot lands on the next page, which the checks refuse.
    out[f] = y + h > kPageSide ? Place{uint8_t(kPage + 1), 0, 0}
                               : Place{uint8_t(kPage), uint8_t(x), uint8_t(y)};
    x += w;
    row = h > row ? h : row;
  }
  return out;
}
inline constexpr std::array<Place, kFrames> kPlaces = make_places(kArt);
constexpr bool places_fit() {
  for (const Place& p : kPlaces)
    if (p.page != kPage) return false;
  return true;
}
static_assert(places_fit(), "the overlay art does not fit its page");

// The resident image reference of a frame (bank 0, the overlay's 4-bit page).
constexpr uint32_t image_ref(uint32_t f) {
  const Place p = kPlaces[f];
  return 0xC0000000u | fx::kMiscBank << 24 | uint32_t(p.page) << 16 | uint32_t(p.u) << 8 | p.v;
}
constexpr uint32_t header_offset(uint32_t f) { return kFirstHeaderAt + kHeaderBytes * f; }
// The game's frame reference to a frame (slot 0 of the resident header table).
constexpr uint32_t frame_ref(uint32_t f) {
  return 0x40000000u | fx::kMiscBank << 24 | header_offset(f);
}

// What is wrong with an overlay art table, one line per problem naming the frame: a missing
// frame, a plate whose width does not end it at x 306, a colour frame without its own palette,
// a picture that leaves the page.
inline std::vector<std::string> content_problems(std::span<const FrameArt, kFrames> art) {
  std::vector<std::string> out;
  const std::array<Place, kFrames> places = make_places(art);
  for (uint32_t f = 0; f < kFrames; ++f) {
    const FrameArt& a = art[f];
    const std::string which =
        "frame " + std::to_string(f) + " (" + std::string(a.name.empty() ? "?" : a.name) + ")";
    if (a.name.empty() || a.w == 0 || a.h == 0) {
      out.push_back(which + " is missing");
      continue;
    }
    if (places[f].page != kPage) out.push_back(which + " does not fit the overlay's page");
    if (f >= kPlate0 && a.w != plate_width(plate_fighter(f)))
      out.push_back(which + " is " + std::to_string(a.w) + " wide, not " +
                    std::to_string(plate_width(plate_fighter(f))));
    if (f >= kColour0 && f < kPlate0 && a.palette != kPalColour0 + (f - kColour0))
      out.push_back(which + " has no palette of its own");
    if (a.palette < kPalEnergy || a.palette >= kPalettes)
      out.push_back(which + " names no overlay palette");
  }
  return out;
}

static_assert(header_offset(kFrames) < 0xC3C,
              "the overlay's headers must stay ahead of the font headers");

}  // namespace vz::content::score
