// What the post-game code entry asks for and says, the one place it is written down: the three
// ten-symbol codes that unlock the hidden fighters (in the order of the screen's rows) and the
// screen's texts. Content breaking the rules below does not compile. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vz::content::code_entry {

constexpr uint32_t kCodeLength = 10, kHiddenFighters = 3;

// The rows: Zophira, Tulvek, the classic Halvor (character ids).
inline constexpr std::array<int16_t, kHiddenFighters> kFighters = {17, 20, 21};
// Each code's symbol values (0 to 9), first box first.
inline constexpr std::array<std::array<uint8_t, kCodeLength>, kHiddenFighters> kCodes = {{
    {6, 4, 2, 9, 1, 7, 3, 3, 8, 0},
    {0, 5, 5, 1, 8, 2, 9, 4, 6, 7},
    {9, 0, 3, 6, 6, 2, 8, 1, 4, 5},
}};

// The 15-point title, in two lines (one would be wider than the screen), then the small-font
// texts.
inline constexpr std::array<std::string_view, 2> kTitle = {"ENTER AN ULTIMATE", "ZELKOR KODE"};
inline constexpr std::string_view kGameOver = "GAME OVER";
inline constexpr std::string_view kUnlockFirst = "FROM THIS POINT ON....";
inline constexpr std::string_view kUnlockSecond = "I AM AT YOUR CONTROL";
inline constexpr std::string_view kIncorrect = "- INCORRECT CODE -";

constexpr bool codes_valid() {
  for (const auto& c : kCodes)
    for (uint8_t v : c)
      if (v > 9) return false;
  // No two rows share a code: each code unlocks its own fighter.
  for (uint32_t a = 0; a < kHiddenFighters; ++a)
    for (uint32_t b = a + 1; b < kHiddenFighters; ++b)
      if (kCodes[a] == kCodes[b]) return false;
  return true;
}
static_assert(codes_valid(), "a code symbol outside 0..9, or two rows with one code");

}  // namespace vz::content::code_entry
