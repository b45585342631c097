// The standing special moves' own content: where a shocked victim hangs from the shock grabber
// (by the victim's character id), the looks the fade ninja takes on, and the colour of the
// waves and gusts a fighter's moves send out.
#pragma once

#include <array>
#include <cstdint>

#include "content/roster.h"

namespace content::stationary {

constexpr int kCharacters = vz::content::roster::kFighters;

// A victim hangs this far in front of the grabber (x, facing-relative) and below his y.
struct HangOffset {
  int16_t x, y;
};
inline constexpr std::array<HangOffset, kCharacters> kShockerOffsets = [] {
  std::array<HangOffset, kCharacters> t{};
  for (int ch = 0; ch < kCharacters; ++ch)
    t[ch] = {int16_t(52 + (ch % 3) * 2), int16_t(-8 - (ch % 4))};
  // The big ones hang farther out.
  for (int ch : {24, 25, 30, 32}) t[ch] = {72, -20};
  return t;
}();

constexpr uint32_t shocker_word(int ch) {
  return uint32_t(uint16_t(kShockerOffsets[ch].y)) << 16 | uint16_t(kShockerOffsets[ch].x);
}

// The seven ninja looks of the fade fighter.
inline constexpr std::array<int16_t, 7> kRarazeradIds = {18, 19, 20, 21, 22, 23, 26};

// Waves and gusts: one 15-bit colour per fighter, a hue that walks round the wheel.
constexpr uint16_t move_colour(int ch) {
  constexpr uint16_t kWheel[6] = {0x7C1F, 0x03FF, 0x7FE0, 0x03E0, 0x7C00, 0x001F};
  return kWheel[ch % 6];
}

}  // namespace content::stationary
