// The game-data checkers' fuzz targets: the input's bytes are copied into game memory at a
// fixed area and handed to a checker as the data it checks, with the area's bounds as limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/machine/machine.h"
#include "host/machine/memory.h"

namespace vz::fuzz {

inline constexpr u32 kAreaSize = 1 << 16;

// The input in game memory; answers its address and sets `size` to the bytes copied.
inline u32 load(const uint8_t* bytes, size_t& size) {
  static u32 area = [] {
    machine_boot();
    return mem.reserve("fuzz input", kAreaSize);
  }();
  if (size > kAreaSize) size = kAreaSize;
  // In one piece: a byte at a time, the copy was most of a run's time.
  u8* at = mem.at(area, kAreaSize);
  if (size) std::memcpy(at, bytes, size);
  std::memset(at + size, 0, kAreaSize - size);
  return area;
}

}  // namespace vz::fuzz
