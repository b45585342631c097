#include "host/settings/streak_check.h"

namespace vz::settings {

namespace sc = content::streaks;

std::string streak_damage(const std::uint8_t* bytes, std::size_t size) {
  if (size != sc::kStoredBytes)
    return "is " + std::to_string(size) + " bytes, not " + std::to_string(sc::kStoredBytes);
  if (sc::checksum(bytes) != sc::stored_checksum(bytes)) return "fails its checksum";
  // Rows the game stores are never empty once the factory rows are in, stay in order of wins
  // and hold initials A-Z: anything else was not written by the game.
  for (std::uint32_t r = 0; r < sc::kRows; ++r) {
    if (sc::row_empty(bytes, r)) return "has an empty row " + std::to_string(r + 1);
    if (r > 0 && sc::wins_of(bytes, r) > sc::wins_of(bytes, r - 1))
      return "has rows out of order at row " + std::to_string(r + 1);
    for (std::uint32_t i = 0; i < sc::kInitials; ++i)
      if (bytes[r * sc::kRowBytes + i] >= sc::kLetters)
        return "has an initial outside A-Z in row " + std::to_string(r + 1);
  }
  return {};
}

}  // namespace vz::settings
