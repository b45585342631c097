#include "source/machine/hash.h"

#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "source/machine/image.h"
#include "source/machine/memory.h"
#include "source/machine/regs.h"

namespace vz {
namespace {

__extension__ typedef unsigned __int128 u128;

constexpr u64 kP1 = 0x9E3779B185EBCA87ull;
constexpr u64 kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr u64 kP3 = 0x165667B19E3779F9ull;
constexpr u64 kScramble = 0x9E3779B1ull;

constexpr std::size_t kLanes = 8;
constexpr std::size_t kStripe = kLanes * 8;   // bytes taken per step
constexpr std::size_t kStripesPerBlock = 16;  // steps between two scrambles
constexpr std::size_t kBlock = kStripe * kStripesPerBlock;

// Key words: a fixed pseudo-random sequence. Stripe s of a block uses keys s .. s + 7, so equal
// stripes at different places of a block are taken differently.
struct Keys {
  u64 k[kLanes + kStripesPerBlock + kLanes];
  constexpr Keys() : k{} {
    u64 s = 0x5A17C0DEF00DBA5Eull;
    for (u64& x : k) {
      u64 z = (s += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      x = z ^ (z >> 31);
    }
  }
};
constexpr Keys kKeys;

u64 load64(const u8* p) {
  u64 v;
  std::memcpy(&v, p, 8);
  return v;
}

u64 fold(u64 a, u64 b) {
  u128 m = static_cast<u128>(a) * b;
  return static_cast<u64>(m) ^ static_cast<u64>(m >> 64);
}

u64 avalanche(u64 h) {
  h ^= h >> 37;
  h *= 0x165667919E3779F9ull;
  return h ^ (h >> 32);
}

// Eight 64-bit lanes, each adding the 32x32 product of its word mixed with a key; the plain
// word goes to the neighbouring lane so no input bit is lost when a product is 0. Lanes are
// scrambled after every block so their bits spread.
struct Accumulator {
  u64 acc[kLanes] = {kScramble, kP1, kP2, kP3, kP1 ^ kP2, kP2 ^ kP3, kP3 ^ kP1, kP1 + kP2};

  void stripe(const u8* p, const u64* key, bool portable) {
#ifdef __SSE2__
    // The same sums two lanes at a time; the results are identical to the plain form below.
    if (!portable) {
      for (std::size_t i = 0; i < kLanes; i += 2) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * i));
        __m128i dk = _mm_xor_si128(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + i)));
        __m128i product = _mm_mul_epu32(dk, _mm_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1)));
        __m128i swapped = _mm_shuffle_epi32(w, _MM_SHUFFLE(1, 0, 3, 2));
        __m128i* a = reinterpret_cast<__m128i*>(acc + i);
        _mm_storeu_si128(a, _mm_add_epi64(_mm_add_epi64(_mm_loadu_si128(a), swapped), product));
      }
      return;
    }
#endif
    (void)portable;
    for (std::size_t i = 0; i < kLanes; ++i) {
      u64 w = load64(p + 8 * i);
      u64 dk = w ^ key[i];
      acc[i ^ 1] += w;
      acc[i] += (dk & 0xFFFFFFFFull) * (dk >> 32);
    }
  }

  void scramble() {
    const u64* key = kKeys.k + kStripesPerBlock;
    for (std::size_t i = 0; i < kLanes; ++i) acc[i] = (acc[i] ^ (acc[i] >> 47) ^ key[i]) * kScramble;
  }

  u64 finish(u64 seed, std::size_t size) {
    u64 h = seed ^ (static_cast<u64>(size) * kP1);
    for (std::size_t i = 0; i < kLanes; i += 2) h += fold(acc[i] ^ kKeys.k[i], acc[i + 1] ^ kKeys.k[i + 1]);
    return avalanche(h);
  }
};

std::vector<const HashedRegion*>& regions() {
  static std::vector<const HashedRegion*> r;
  return r;
}

// Registers that survive a sleep; the rest are scratch, which tests fill with poison on every
// resume, so they must not count.
u64 registers_hash(u64 seed) {
  const u32 kept[] = {rA0, rA1, rA7, rA8, rA9, rA10, rA11, rA12, rA13};
  return hash_bytes(kept, sizeof kept, seed);
}

u64 range_hash(u32 begin, u32 end, u64 seed) {
  if (end <= begin) return seed;
  return hash_bytes(mem.at(begin, end - begin), end - begin, seed ^ begin);
}

}  // namespace

HashedRegion::HashedRegion(const char* name, Bounds bounds) : name_(name), bounds_(bounds) {
  regions().push_back(this);
}

namespace {

u64 hash_with(const void* data, std::size_t size, u64 seed, bool portable) {
  const u8* p = static_cast<const u8*>(data);
  Accumulator a;
  for (std::size_t i = 0; i < kLanes; ++i) a.acc[i] ^= seed;
  std::size_t left = size;
  for (; left >= kBlock; left -= kBlock, p += kBlock) {
    for (std::size_t s = 0; s < kStripesPerBlock; ++s) a.stripe(p + s * kStripe, kKeys.k + s, portable);
    a.scramble();
  }
  std::size_t s = 0;
  for (; left >= kStripe; left -= kStripe, p += kStripe) a.stripe(p, kKeys.k + s++, portable);
  if (left > 0) {
    u8 tail[kStripe] = {};
    std::memcpy(tail, p, left);
    a.stripe(tail, kKeys.k + s, portable);
  }
  return a.finish(seed, size);
}

}  // namespace

u64 hash_bytes(const void* data, std::size_t size, u64 seed) { return hash_with(data, size, seed, false); }
u64 hash_bytes_portable(const void* data, std::size_t size, u64 seed) { return hash_with(data, size, seed, true); }

u64 static_image_hash() { return range_hash(kMemBase, image_end(), 0); }

u64 game_memory_hash() {
  u64 h = static_image_hash();
  for (const HashedRegion* r : regions()) {
    auto [begin, end] = r->bounds();
    h = range_hash(begin, end, h);
  }
  return registers_hash(h);
}

}  // namespace vz
