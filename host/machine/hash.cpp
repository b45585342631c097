/*
 * Computes a 64-bit hash of byte ranges and chains such hashes into one value for the game's
 * state. hash_with feeds the data in 64-byte stripes to eight accumulator lanes, scrambles them
 * after each full 1024-byte block, pads the last partial stripe with zeros and folds the lanes
 * together. The SSE2 and AVX2 routines must give exactly the sums of the plain loop, so a change
 * to one form has to be made in all of them. For the game state, the hash of the image seeds the
 * first registered region, each region seeds the next, and the kept registers come last.
 */
#include "host/machine/hash.h"

#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VZ_HASH_AVX2 1
#endif

#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"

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
  // Evaluated at compile time, so every build has the same keys; changing the seed or a step
  // changes every hash value.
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

// XORs both halves of the 128-bit product, so the high bits, which a 64-bit multiply would drop,
// still count.
u64 fold(u64 a, u64 b) {
  u128 m = static_cast<u128>(a) * b;
  return static_cast<u64>(m) ^ static_cast<u64>(m >> 64);
}

// Each step can be undone (the multiplier is odd), so two different inputs never end up equal
// here.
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

  void stripe(const u8* p, const u64* key, HashPath path) {
#ifdef __SSE2__
    // The same sums two lanes at a time; the results are identical to the plain form below.
    if (path != HashPath::Portable) {
      for (std::size_t i = 0; i < kLanes; i += 2) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * i));
        __m128i dk = _mm_xor_si128(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + i)));
        // The shuffle moves the high 32 bits of each lane to the low position, where _mm_mul_epu32
        // takes its factors; the result is low half times high half for both lanes.
        __m128i product = _mm_mul_epu32(dk, _mm_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1)));
        // Swaps the two 64-bit words, which matches acc[i ^ 1] += w in the plain loop.
        __m128i swapped = _mm_shuffle_epi32(w, _MM_SHUFFLE(1, 0, 3, 2));
        __m128i* a = reinterpret_cast<__m128i*>(acc + i);
        _mm_storeu_si128(a, _mm_add_epi64(_mm_add_epi64(_mm_loadu_si128(a), swapped), product));
      }
      return;
    }
#endif
    (void)path;
    for (std::size_t i = 0; i < kLanes; ++i) {
      u64 w = load64(p + 8 * i);
      u64 dk = w ^ key[i];
      // i ^ 1 pairs lanes 0 and 1, 2 and 3, and so on. The unkeyed word is added, not the keyed
      // one, and the vector forms do the same.
      acc[i ^ 1] += w;
      acc[i] += (dk & 0xFFFFFFFFull) * (dk >> 32);
    }
  }

  // Uses key words 16 to 23. The multiplier is odd, so the step loses nothing a lane holds.
  void scramble() {
    const u64* key = kKeys.k + kStripesPerBlock;
    for (std::size_t i = 0; i < kLanes; ++i)
      acc[i] = (acc[i] ^ (acc[i] >> 47) ^ key[i]) * kScramble;
  }

  u64 finish(u64 seed, std::size_t size) {
    // The size tells apart inputs that pad to the same tail: "abc" and "abc" plus a zero byte fill
    // the same last stripe, but start here from 3 and 4.
    u64 h = seed ^ (static_cast<u64>(size) * kP1);
    for (std::size_t i = 0; i < kLanes; i += 2)
      h += fold(acc[i] ^ kKeys.k[i], acc[i + 1] ^ kKeys.k[i + 1]);
    return avalanche(h);
  }
};

#ifdef __SSE2__
// Whole blocks with the lanes held in registers: the same sums as Accumulator::stripe and
// Accumulator::scramble, two lanes at a time.
void blocks_sse2(u64* acc, const u8* p, std::size_t blocks) {
  __m128i a[kLanes / 2];
  for (std::size_t i = 0; i < kLanes / 2; ++i)
    a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + 2 * i));
  const __m128i prime = _mm_set1_epi32(static_cast<int>(kScramble));
  const u64* scramble_key = kKeys.k + kStripesPerBlock;
  for (; blocks > 0; --blocks, p += kBlock) {
    for (std::size_t s = 0; s < kStripesPerBlock; ++s) {
      for (std::size_t i = 0; i < kLanes / 2; ++i) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + s * kStripe + 16 * i));
        __m128i dk = _mm_xor_si128(
            w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeys.k + s + 2 * i)));
        __m128i product = _mm_mul_epu32(dk, _mm_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1)));
        a[i] = _mm_add_epi64(_mm_add_epi64(a[i], _mm_shuffle_epi32(w, _MM_SHUFFLE(1, 0, 3, 2))),
                             product);
      }
    }
    for (std::size_t i = 0; i < kLanes / 2; ++i) {
      __m128i x = _mm_xor_si128(a[i], _mm_srli_epi64(a[i], 47));
      x = _mm_xor_si128(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(scramble_key + 2 * i)));
      // SSE2 has no 64-bit multiply, so it is built from two 32-bit ones: low * prime + ((high *
      // prime) << 32), modulo 2^64. This works only while kScramble fits in 32 bits.
      __m128i lo = _mm_mul_epu32(x, prime);
      __m128i hi = _mm_mul_epu32(_mm_srli_epi64(x, 32), prime);
      a[i] = _mm_add_epi64(lo, _mm_slli_epi64(hi, 32));
    }
  }
  for (std::size_t i = 0; i < kLanes / 2; ++i)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + 2 * i), a[i]);
}
#endif

#ifdef VZ_HASH_AVX2
// blocks_sse2 four lanes at a time, on processors that have the instructions.
__attribute__((target("avx2"))) void blocks_avx2(u64* acc, const u8* p, std::size_t blocks) {
  __m256i a[kLanes / 4];
  for (std::size_t i = 0; i < kLanes / 4; ++i)
    a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + 4 * i));
  const __m256i prime = _mm256_set1_epi32(static_cast<int>(kScramble));
  const u64* scramble_key = kKeys.k + kStripesPerBlock;
  for (; blocks > 0; --blocks, p += kBlock) {
    for (std::size_t s = 0; s < kStripesPerBlock; ++s) {
      for (std::size_t i = 0; i < kLanes / 4; ++i) {
        __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + s * kStripe + 32 * i));
        __m256i dk = _mm256_xor_si256(
            w, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeys.k + s + 4 * i)));
        // This shuffle works inside each 128-bit half, so words still change places only within
        // the pairs 0-1 and 2-3, as in the SSE2 form.
        __m256i product = _mm256_mul_epu32(dk, _mm256_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1)));
        a[i] = _mm256_add_epi64(
            _mm256_add_epi64(a[i], _mm256_shuffle_epi32(w, _MM_SHUFFLE(1, 0, 3, 2))), product);
      }
    }
    for (std::size_t i = 0; i < kLanes / 4; ++i) {
      __m256i x = _mm256_xor_si256(a[i], _mm256_srli_epi64(a[i], 47));
      x = _mm256_xor_si256(
          x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scramble_key + 4 * i)));
      __m256i lo = _mm256_mul_epu32(x, prime);
      __m256i hi = _mm256_mul_epu32(_mm256_srli_epi64(x, 32), prime);
      a[i] = _mm256_add_epi64(lo, _mm256_slli_epi64(hi, 32));
    }
  }
  for (std::size_t i = 0; i < kLanes / 4; ++i)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + 4 * i), a[i]);
}

const bool g_have_avx2 = __builtin_cpu_supports("avx2");
#endif

// A function-local static, because HashedRegion objects in other source files may register before
// this file's own globals are initialised.
std::vector<const HashedRegion*>& regions() {
  static std::vector<const HashedRegion*> r;
  return r;
}

// Registers that survive a sleep; the rest are scratch, which tests fill with poison on every
// resume, so they must not count.
u64 registers_hash(u64 seed) {
  // The order of this list is part of the hash value.
  const u32 kept[] = {rA0, rA1, rA7, rA8, rA9, rA10, rA11, rA12, rA13};
  return hash_bytes(kept, sizeof kept, seed);
}

u64 range_hash(u32 begin, u32 end, u64 seed) {
  // An empty range passes the seed through untouched, so a region that is not set up adds nothing.
  // Otherwise the start address is mixed in, so that where the bytes lie counts too.
  if (end <= begin) return seed;
  return hash_bytes(mem.read_at(begin, end - begin), end - begin, seed ^ begin);
}

}  // namespace

HashedRegion::HashedRegion(const char* name, Bounds bounds) : name_(name), bounds_(bounds) {
  // Keeps a bare pointer, so the region must live as long as anything is hashed.
  regions().push_back(this);
}

namespace {

u64 hash_with(const void* data, std::size_t size, u64 seed, HashPath path) {
  const u8* p = static_cast<const u8*>(data);
  Accumulator a;
  for (std::size_t i = 0; i < kLanes; ++i) a.acc[i] ^= seed;
  std::size_t left = size;
#ifdef __SSE2__
  if (path != HashPath::Portable) {
#ifdef VZ_HASH_AVX2
    if (path == HashPath::Avx2 && g_have_avx2)
      blocks_avx2(a.acc, p, left / kBlock);
    else
#endif
      blocks_sse2(a.acc, p, left / kBlock);
    // The vector routines took all whole blocks, so the block loop below runs only on the portable
    // path. For 2500 bytes, two blocks take 2048 and leave 452.
    p += left / kBlock * kBlock;
    left %= kBlock;
  }
#endif
  for (; left >= kBlock; left -= kBlock, p += kBlock) {
    for (std::size_t s = 0; s < kStripesPerBlock; ++s) a.stripe(p + s * kStripe, kKeys.k + s, path);
    a.scramble();
  }
  std::size_t s = 0;
  // The remaining stripes use keys from 0 up, as in a full block, but no scramble follows. Of 452
  // bytes, seven stripes take 448 and the last 4 go to the padded tail with s = 7.
  for (; left >= kStripe; left -= kStripe, p += kStripe) a.stripe(p, kKeys.k + s++, path);
  if (left > 0) {
    // The copy keeps the stripe from reading past the end of the data.
    u8 tail[kStripe] = {};
    std::memcpy(tail, p, left);
    a.stripe(tail, kKeys.k + s, path);
  }
  return a.finish(seed, size);
}

}  // namespace

u64 hash_bytes(const void* data, std::size_t size, u64 seed) {
  // Avx2 is the upper limit, not a demand: hash_with falls back to SSE2 or plain code where it
  // must.
  return hash_with(data, size, seed, HashPath::Avx2);
}
u64 hash_bytes_with(HashPath path, const void* data, std::size_t size, u64 seed) {
  return hash_with(data, size, seed, path);
}

u64 static_image_hash() { return range_hash(kMemBase, image_end(), 0); }

std::vector<std::pair<u32, u32>> hashed_ranges() {
  std::vector<std::pair<u32, u32>> out{{kMemBase, image_end()}};
  for (const HashedRegion* r : regions()) {
    auto [begin, end] = r->bounds();
    if (end > begin) out.push_back({begin, end});
  }
  return out;
}

u64 game_memory_hash() {
  u64 h = static_image_hash();
  for (const HashedRegion* r : regions()) {
    auto [begin, end] = r->bounds();
    // Each result seeds the next, so registration order changes the final value.
    h = range_hash(begin, end, h);
  }
  return registers_hash(h);
}

}  // namespace vz
