// Tables of the emulated SuperVGA card shared by its BIOS, its accelerator and the accelerator's
// driver file: the resolutions and depths of its modes, and the bytes that stand for its
// protected-mode code (the emulated processor knows a routine by them).
#pragma once

#include <array>
#include <cstdint>

namespace vz::platform::pc {

constexpr int kCardDepths[] = {8, 15, 16, 24, 32};
struct CardResolution {
  int w, h;
};
constexpr CardResolution kCardResolutions[] = {{320, 200},  {320, 240},   {320, 400},  {320, 480},
                                               {400, 300},  {512, 384},   {640, 350},  {640, 400},
                                               {640, 480},  {800, 600},   {1024, 768}, {1152, 864},
                                               {1280, 960}, {1280, 1024}, {1600, 1200}};

// The window-control routine of the card's protected-mode table, up to its return.
inline constexpr std::array<std::uint8_t, 10> kWindowBody = {0x50, 0x52, 0x66, 0xB8, 0x05,
                                                             0x4F, 0x89, 0xD0, 0x5A, 0x58};

}  // namespace vz::platform::pc
