// A fingerprint of the game's state: every byte of the static image, the live part of each heap
// (from its base to its top) and the registers a sleep leaves alone. Two runs fed the same pads
// and seed must give the same value frame after frame; a network game or a replay compares them
// to find the first frame at which two runs part. Cheap enough to take every frame.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "host/machine/types.h"

namespace vz {

// The hash of the whole game state as described above.
u64 game_memory_hash();
// The static image alone, and any byte range (both used by the benchmark and the tests).
u64 static_image_hash();
// The game-address ranges game_memory_hash reads now, [begin, end): the image, then each heap's
// live part (for the benchmark's copy of the same bytes).
std::vector<std::pair<u32, u32>> hashed_ranges();
u64 hash_bytes(const void* data, std::size_t size, u64 seed);
// hash_bytes limited to plain code, to SSE2, or allowed AVX2 where the processor has it (as
// hash_bytes is). Every choice gives the same values, so every machine agrees.
enum class HashPath { Portable, Sse2, Avx2 };
u64 hash_bytes_with(HashPath path, const void* data, std::size_t size, u64 seed);

// A region above the image whose live part moves: a heap. `bounds` answers [begin, end) in game
// addresses, or an empty range while the region is not set up. Regions register themselves as
// namespace-scope objects, like game symbols, and are hashed in registration order.
class HashedRegion {
 public:
  using Bounds = std::pair<u32, u32> (*)();
  HashedRegion(const char* name, Bounds bounds);
  HashedRegion(const HashedRegion&) = delete;
  HashedRegion& operator=(const HashedRegion&) = delete;

  const char* name() const { return name_; }
  std::pair<u32, u32> bounds() const { return bounds_(); }

 private:
  const char* name_;
  Bounds bounds_;
};

}  // namespace vz
