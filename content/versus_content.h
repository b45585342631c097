// What the versus screen and the opponent ladder show, the one place it is written down: the
// art of data file 106 (loaded into resident slot 29 by both screens) and where each picture
// lies on its pages. The generator draws the pictures and writes their frame headers from this
// table (a symbol's header is followed by its palette word); the game builds its image
// references from it. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "content/roster.h"

namespace vz::content::versus {

constexpr uint32_t kSlot = 29;       // not the backgrounds' (31): the ladder shows both
constexpr uint32_t kHeadersAt = 12;  // after the resident block's three words
constexpr uint32_t kHeaderBytes = 10;

// Frames in file order.
constexpr uint32_t kQuarters = 4, kSymbols = 10, kDigits = 10, kEmblemFrames = 4, kLetterFrames = 3;
constexpr uint32_t kPortraits = 56, kBadgeFrames = 9, kTowers = 4;
constexpr uint32_t kFirstQuarter = 0;
constexpr uint32_t kPanel = kFirstQuarter + kQuarters;
constexpr uint32_t kFirstSymbol = kPanel + 1;
constexpr uint32_t kFirstDigit = kFirstSymbol + kSymbols;
constexpr uint32_t kCounterLabel = kFirstDigit + kDigits;
constexpr uint32_t kFirstEmblem = kCounterLabel + 1;
constexpr uint32_t kFirstLetterV = kFirstEmblem + kEmblemFrames;
constexpr uint32_t kFirstLetterS = kFirstLetterV + kLetterFrames;
constexpr uint32_t kRung = kFirstLetterS + kLetterFrames;
constexpr uint32_t kFirstBadge = kRung + 1;
constexpr uint32_t kFirstTowerLabel = kFirstBadge + kBadgeFrames;
constexpr uint32_t kHighlight = kFirstTowerLabel + kTowers;
constexpr uint32_t kFirstPortrait = kHighlight + 1;
// The treasure screen's last two boxes: symbols of the code symbols' size that the code boxes
// never turn to.
constexpr uint32_t kTreasureSymbols = 2;
constexpr uint32_t kFirstTreasureSymbol = kFirstPortrait + kPortraits;
constexpr uint32_t kFrames = kFirstTreasureSymbol + kTreasureSymbols;
constexpr uint32_t kPages = 4;

constexpr uint8_t kQuarterW = 160, kQuarterH = 120;
constexpr uint8_t kPanelW = 124, kPanelH = 22, kSymbolW = 16, kSymbolH = 18;
constexpr uint8_t kDigitW = 16, kDigitH = 18, kLabelW = 144, kLabelH = 14;
constexpr uint8_t kEmblemW = 64, kEmblemH = 48, kLetterW = 32, kLetterH = 40;
constexpr uint8_t kRungW = 150, kRungH = 77, kBadgeW = 24, kBadgeH = 24, kTowerLabelW = 64,
                  kTowerLabelH = 12;
constexpr uint8_t kPortraitW = 32, kPortraitH = 36, kHighlightW = kPortraitW + 4,
                  kHighlightH = kPortraitH + 4;

struct Place {
  uint8_t page, u, v, w, h;
};

constexpr Place place(uint32_t f) {
  // The quarters fill the left 160 columns of pages 0 and 1; the tower labels and the highlight
  // take the columns beside them, and the rung and the badge the rows under the screen's small
  // pictures on page 2, so that the whole art leaves room for the ladder's backdrop beside misc art.
  if (f < kPanel) return {uint8_t(f / 2), 0, uint8_t(f % 2 * kQuarterH), kQuarterW, kQuarterH};
  if (f == kPanel) return {2, 0, 0, kPanelW, kPanelH};
  if (f < kFirstDigit) return {2, uint8_t((f - kFirstSymbol) * kSymbolW), 24, kSymbolW, kSymbolH};
  if (f < kCounterLabel) return {2, uint8_t((f - kFirstDigit) * kDigitW), 44, kDigitW, kDigitH};
  if (f == kCounterLabel) return {2, 0, 64, kLabelW, kLabelH};
  if (f < kFirstLetterV) return {2, uint8_t((f - kFirstEmblem) * kEmblemW), 80, kEmblemW, kEmblemH};
  if (f < kRung) return {2, uint8_t((f - kFirstLetterV) * kLetterW), 130, kLetterW, kLetterH};
  if (f == kRung) return {2, 0, 172, kRungW, kRungH};
  if (f < kFirstTowerLabel) {
    const uint32_t k = f - kFirstBadge;
    return {2, uint8_t(152 + k % 4 * kBadgeW), uint8_t(172 + k / 4 * kBadgeH), kBadgeW, kBadgeH};
  }
  if (f < kHighlight)
    return {0, kQuarterW, uint8_t((f - kFirstTowerLabel) * kTowerLabelH), kTowerLabelW,
            kTowerLabelH};
  if (f == kHighlight) return {1, kQuarterW, 0, kHighlightW, kHighlightH};
  if (f >= kFirstTreasureSymbol)
    return {2, uint8_t(kSymbols * kSymbolW + (f - kFirstTreasureSymbol) * kSymbolW), 24, kSymbolW,
            kSymbolH};
  const uint32_t k = f - kFirstPortrait;
  return {3, uint8_t(k % 8 * kPortraitW), uint8_t(k / 8 * kPortraitH), kPortraitW, kPortraitH};
}

// Anchors: most pictures from their top left; the rung and the portraits too (the ladder
// places them by their corners).
constexpr uint32_t header_offset(uint32_t f) {
  return kHeadersAt + kHeaderBytes * f +
         2 * (f > kFirstSymbol ? (f < kFirstDigit ? f - kFirstSymbol : kSymbols) : 0);
}
constexpr uint32_t frame_ref(uint32_t f) { return 0x40000000u | kSlot << 24 | header_offset(f); }
constexpr bool has_palette_word(uint32_t f) { return f >= kFirstSymbol && f < kFirstDigit; }

// Palettes: 0 the screen's, 1 to 10 one per symbol (its own colour for the symbol's ink).
constexpr uint32_t kPalettes = 1 + kSymbols;
constexpr uint16_t symbol_palette(uint32_t v) { return uint16_t(1 + v); }

// The portraits: 0-36 a face per character id, 37-55 the endurance groups' paired faces
// (entry 36 + group, groups 1 to 19).
constexpr uint32_t kFaces = roster::kFighters;
inline constexpr std::array<std::string_view, kTowers> kTowerLabels = {"NOVICE", "WARRIOR",
                                                                       "MASTER", "CHAMPION"};
constexpr std::string_view kHeading = "CHOOSE YOUR PATH";

constexpr uint32_t kEnduranceGroups = 25;
// The endurance groups of the ladders, in order, each ended by -1.
// clang-format off
inline constexpr std::array<std::array<int16_t, 9>, kEnduranceGroups> kEnduranceMembers = {{
    {15, 16, -1},                     {32, 30, -1},         {6, 36, -1},          {23, 20, -1},
    {23, 30, -1},                     {31, 29, -1},         {18, 20, 26, -1},     {19, 3, 26, -1},
    {26, 5, 20, -1},                  {20, 17, 21, -1},     {7, 19, 26, 8, 23, -1}, {29, 36, -1},
    {33, 9, -1},                      {34, 2, -1},          {4, 23, 26, -1},      {31, 28, -1},
    {29, 24, -1},                     {32, 30, -1},         {20, 30, 19, -1},     {30, 24, -1},
    {36, 35, -1},                     {34, 33, -1},         {32, 30, -1},
    {23, 26, 19, 18, 21, 20, 22, 27, -1}, {17, 14, 15, 7, 16, 8, -1},
}};
// clang-format on

}  // namespace vz::content::versus
