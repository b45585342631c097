// The check a winning-streak table passes before the game is given it, from the file or from a
// recording; apart from the file code so that the recording reader needs nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/streak_content.h"

namespace vz::settings {

// Why `size` bytes cannot be a table the game wrote ("is 12 bytes, not 137", "rows out of
// order", ...), or empty when they can.
std::string streak_damage(const std::uint8_t* bytes, std::size_t size);

}  // namespace vz::settings
