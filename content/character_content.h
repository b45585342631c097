// The 37 fighters' own constants, the one place they are written down: names, how far the
// object stands above the ground line, shadow adjustment, stance and walk speeds and palette
// numbers. The game builds its per-character tables from this header and the generator checks
// it. Header-only constant data.
//
// Palette numbers are indexes into the fighter bank's palettes. The frozen, black, white, rip,
// head, scared, red-transparent and cut-up palettes are ours (the fighters' data leaves them
// open): one frozen, one all-black and one all-white palette for all, the normal palette for the
// rest, and no separate head palette (-1).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "content/manifest.h"
#include "content/roster.h"

namespace vz::content::characters {

inline constexpr int kCharacters = roster::kFighters;

struct Character {
  std::string_view name;         // upper case, as the name table shows it
  int16_t ground;                // the object's y is the ground line minus this
  int16_t shadow;                // shadow y adjustment
  int16_t stance_rate;           // ticks a frame of the stance
  int16_t walk_f, walk_f_rate;   // forward walk: 1/4096 pixel a tick, ticks a frame
  int16_t walk_b, walk_b_rate;   // backward walk
  int16_t palette_1, palette_2;  // normal and alternate palette numbers
};

constexpr int16_t px(double pixels) { return int16_t(pixels * 4096); }

inline constexpr std::array<Character, kCharacters> kTable = {{
    {"TAVRO", 144, -4, 6, px(3.5), 5, px(2.25), 5, 1, 0},
    {"QUILLA", 144, -4, 6, px(3), 5, px(2.25), 5, 4, 3},
    {"MORV", 158, -5, 6, px(3), 5, px(2.25), 5, 6, 0},
    {"ASHTEL", 142, -4, 6, px(3.25), 5, px(2.25), 5, 1, 4},
    {"HALVOR", 141, -4, 6, px(3.25), 5, px(2.25), 5, 3, 2},
    {"DUNVAR", 146, -5, 6, px(3), 5, px(2.25), 5, 5, 11},
    {"VAELIS", 143, -4, 6, px(3.5), 5, px(2.25), 5, 4, 6},
    {"FERROX", 147, -4, 6, px(3.25), 5, px(2.25), 5, 5, 18},
    {"BELVANE", 147, -4, 6, px(3.25), 5, px(2.25), 5, 0, 19},
    {"DORIN VEY", 137, -4, 6, px(3.25), 5, px(2.25), 5, 3, 4},
    {"SKARN", 147, -5, 6, px(3), 5, px(2.25), 5, 1, 0},
    {"IRRATH", 158, -4, 6, px(3), 5, px(2.25), 5, 5, 4},
    {"XERIN", 134, -4, 6, px(3.125), 5, px(2.25), 5, 5, 4},
    {"WENDO PELLO", 139, -4, 4, px(3.125), 5, px(2.25), 5, 4, 3},
    {"RODAV", 147, -4, 6, px(3.25), 5, px(2.25), 5, 4, 20},
    {"NESSARA", 140, -4, 6, px(3.25), 5, px(2.25), 5, 14, 18},
    {"ZARE", 140, -4, 6, px(3.5), 5, px(2.25), 5, 8, 15},
    {"ZOPHIRA", 140, -4, 6, px(3.25), 5, px(2.25), 5, 10, 16},
    {"REDAZAZE", 139, -4, 6, px(3.25), 5, px(2.25), 5, 10, 0},
    {"ROZUVIV", 139, -4, 6, px(3.25), 5, px(2.25), 5, 15, 1},
    {"TULVEK", 139, -4, 6, px(3.25), 5, px(2.25), 5, 2, 4},
    {"HALVOR", 139, -4, 6, px(3.25), 5, px(2.25), 5, 5, 6},
    {"RODAV", 139, -4, 6, px(4), 5, px(2.5), 5, 14, 8},
    {"GRISK", 139, -4, 6, px(4.5), 5, px(3), 5, 3, 13},
    {"DRELMO", 176, -5, 6, px(4.125), 4, px(4), 4, 4, 0},
    {"ORRUG", 173, -4, 8, px(5), 3, px(4), 4, 4, 0},
    {"VEZI", 139, -4, 7, px(4.125), 5, px(2.5625), 5, 7, 9},
    {"RARAZERAD", 139, -4, 6, px(3.25), 5, px(2.25), 5, 0, 0},
    {"ZORRIN", 147, -5, 5, px(3.125), 5, px(2.25), 5, 4, 6},
    {"TYVASK", 147, -5, 5, px(3.25), 5, px(2.25), 5, 6, 3},
    {"WEPURU", 158, -7, 6, px(3), 4, px(2.25), 5, 4, 0},
    {"ZAVO", 147, -4, 6, px(3.5), 5, px(2.25), 5, 1, 3},
    {"VORTH", 178, -6, 7, px(3.5), 5, px(2.25), 5, 4, 0},
    {"DORIN VEY", 144, -4, 6, px(3.25), 5, px(2.25), 5, 0, 1},
    {"MORV", 146, -4, 6, px(3), 5, px(2.25), 5, 5, 1},
    {"ZORRIN", 149, -4, 6, px(3), 5, px(2.25), 5, 3, 0},
    {"TAVRO", 148, -4, 6, px(3), 5, px(2.25), 5, 6, 1},
}};

// Palette numbers of the fighter banks: the table's own (0 .. 20), the flicker palette of the
// 7/8/14 family's scripts, the frozen look, the all-black and all-white flashes, and the disguise
// one attract scene dresses its fighter in.
inline constexpr int16_t kFlickerPalette = 0x1A;
inline constexpr int16_t kFrozenPalette = 0x1B;
inline constexpr int16_t kBlackPalette = 0x1C;
inline constexpr int16_t kWhitePalette = 0x1D;
inline constexpr int16_t kDisguisePalette = 0x1E;
inline constexpr int kFighterPalettes = 0x1F;
static_assert(vz::data::manifest::kFighterArt.palettes == kFighterPalettes);

// The walk word: 1/4096 pixel a tick in the high half, ticks a frame in the low half.
constexpr uint32_t walk_word(int16_t speed, int16_t rate) {
  return uint32_t(uint16_t(speed)) << 16 | uint16_t(rate);
}

// The palette-number tables other code reads by character id.
// clang-format off
enum class PalTable : int { froze, black, white, rip, head, scared, red_trans, cutup, cutup_mirror };
// clang-format on
inline constexpr int kPalTables = 9;

constexpr int16_t pal_entry(PalTable t, int ch) {
  const Character& c = kTable[size_t(ch)];
  switch (t) {
    case PalTable::froze: return kFrozenPalette;
    case PalTable::black: return kBlackPalette;
    case PalTable::white: return kWhitePalette;
    case PalTable::head: return -1;
    case PalTable::rip:
    case PalTable::scared:
    case PalTable::red_trans:
    case PalTable::cutup: return c.palette_1;
    // Pieces of a loser who wears his alternate palette (the mirror match's second fighter).
    case PalTable::cutup_mirror: return c.palette_2;
  }
  return 0;
}

// The ground offset the frames of art bank `bank` are drawn for: that of the first character
// that uses the bank (characters sharing a bank share it), 0 for a bank no fighter uses.
constexpr int bank_ground(int bank) {
  for (int ch = 0; ch < kCharacters; ++ch)
    if (vz::data::manifest::kIdTable[size_t(ch)] == bank) return kTable[size_t(ch)].ground;
  return 0;
}

constexpr bool banks_share_ground() {
  for (int ch = 0; ch < kCharacters; ++ch)
    if (kTable[size_t(ch)].ground != bank_ground(vz::data::manifest::kIdTable[size_t(ch)]))
      return false;
  return true;
}
static_assert(banks_share_ground(), "fighters who share an art bank must share a ground offset");

// What the generator refuses: a row out of its ranges. Empty when the table is sound, else the
// first fault, naming the fighter and the column.
struct Fault {
  int ch = -1;
  std::string_view column;
  constexpr bool ok() const { return ch < 0; }
};

constexpr Fault check_table() {
  for (int ch = 0; ch < kCharacters; ++ch) {
    const Character& c = kTable[size_t(ch)];
    if (c.name.empty()) return {ch, "name"};
    if (c.ground < 100 || c.ground > 200) return {ch, "ground offset"};
    if (c.stance_rate <= 0) return {ch, "stance rate"};
    if (c.walk_f <= 0 || c.walk_f_rate <= 0) return {ch, "walk forward"};
    if (c.walk_b <= 0 || c.walk_b_rate <= 0) return {ch, "walk backward"};
    if (c.palette_1 < 0 || c.palette_1 >= kFighterPalettes) return {ch, "palette 1"};
    if (c.palette_2 < 0 || c.palette_2 >= kFighterPalettes) return {ch, "palette 2"};
  }
  return {};
}
static_assert(check_table().ok(), "the character table holds a value out of range");

}  // namespace vz::content::characters
