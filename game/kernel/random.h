// The game's one random generator: a 64-bit state (`rand` and the word after it) advanced once
// per frame by the frame loop and once per draw, so two machines fed the same pads agree.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

extern const GameArray<u32, 2> rand_state;  // `rand`: first word A, then B

constexpr u32 kRandSeedA = 0x81261A8C;
constexpr u32 kRandSeedB = 0x7ED9E573;
// A = kRandSeedA, B = its complement.
void rand_seed();

void random();  // rA0 = new first word
void randu();   // rA0 = n -> 1..n
inline u32 randu(u32 n) {
  rA0 = n;
  randu();
  return rA0;
}
// randu for C++ callers: 1..n, rA0 kept.
u32 randu_of(u32 n);
void srand();  // rA0 = n -> 1-n..n
inline u32 srand(u32 n) {
  rA0 = n;
  srand();
  return rA0;
}
void randper();  // rA0 = p per mille -> rC, rA0 = drawn 0..999
// randper with rA0 loaded: answers rC, the roll's outcome.
inline u32 randper(u32 per_mille) {
  rA0 = per_mille;
  randper();
  return rC;
}

// Tests only: the words random() answers next, first to last, before the generator runs again
// (it does not move for them). A forced 0 makes randper say yes and randu answer 1. The game
// never sets it; a test holds a ForcedRandomWords for as long as it wants them.
struct ForcedRandom {
  std::array<u32, 16> words{};
  u32 count = 0, next = 0;
};
inline ForcedRandom forced_random;

class ForcedRandomWords {
 public:
  ForcedRandomWords(std::initializer_list<u32> words)
      : ForcedRandomWords(words.begin(), words.size()) {}
  ForcedRandomWords(const u32* words, std::size_t n);
  ~ForcedRandomWords() { forced_random = {}; }
  ForcedRandomWords(const ForcedRandomWords&) = delete;
  ForcedRandomWords& operator=(const ForcedRandomWords&) = delete;
  // Words not answered yet.
  static u32 left() { return forced_random.count - forced_random.next; }
};

// For the host's network layer.
u32 FetchRand();
u32 FetchRand2();
void SetRand(u32 value);
void SetRand2(u32 value);

}  // namespace vz
