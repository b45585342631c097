// Authored per-fighter timings the fighter code reads, by character id: the one place they are
// written down. Header-only constant data: nothing here runs.
#pragma once

#include <array>
#include <cstdint>

#include "content/roster.h"

namespace vz::content::timing {

inline constexpr int kCharacters = roster::kFighters;

// A turn-around's pace: ticks a frame of the turn animation in the low half, ticks to stand
// after it in the high half (0: none).
constexpr uint32_t turn_around(uint16_t ticks_a_frame, uint16_t then_wait) {
  return uint32_t{then_wait} << 16 | ticks_a_frame;
}

// Every fighter turns at 2 ticks a frame and goes straight on.
constexpr std::array<uint32_t, kCharacters> turn_around_speeds() {
  std::array<uint32_t, kCharacters> t{};
  for (uint32_t& v : t) v = turn_around(2, 0);
  return t;
}

}  // namespace vz::content::timing
