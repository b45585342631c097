// Bytes that stand for protected-mode code of the emulated card: the emulated processor knows a
// routine by them, so every writer and checker of such code takes them from here.
#pragma once

#include <array>
#include <cstdint>

namespace vz::platform::pc {

// The window-control routine of the card's protected-mode table, up to its return.
inline constexpr std::array<std::uint8_t, 10> kWindowBody = {0x50, 0x52, 0x66, 0xB8, 0x05,
                                                             0x4F, 0x89, 0xD0, 0x5A, 0x58};

}  // namespace vz::platform::pc
