#include "game/kernel/random.h"

#include <stdexcept>

#include "host/machine/regs.h"

namespace vz {

const GameArray<u32, 2> rand_state{"rand"};

void rand_seed() {
  rand_state.set(0, kRandSeedA);
  rand_state.set(1, kRandSeedB);
}

ForcedRandomWords::ForcedRandomWords(const u32* words, std::size_t n) {
  if (n > forced_random.words.size()) throw std::length_error("too many forced random words");
  forced_random = {};
  for (std::size_t i = 0; i < n; ++i) forced_random.words[forced_random.count++] = words[i];
}

void random() {
  if (forced_random.next < forced_random.count) {
    rA0 = forced_random.words[forced_random.next++];
    return;
  }
  u32 a = rand_state.get(0), b = rand_state.get(1);
  // Both words 0 is the one state the generator never leaves (every draw 0): a seed from outside
  // may carry it, so it goes on from the start-up seed instead.
  if ((a | b) == 0) a = kRandSeedA, b = kRandSeedB;
  u32 feedback = ((b ^ (b >> 3)) >> 4) & 0xFFFF;
  b = (b << 16) | (a >> 16);
  a = (a << 16) | feedback;
  rand_state.set(0, a);
  rand_state.set(1, b);
  rA0 = a;
}

namespace {
// High word of random() x n, with the product left in MACH/MACL.
u32 scaled(u32 n) {
  random();
  u64 product = static_cast<u64>(rA0) * n;
  MACL = static_cast<u32>(product);
  MACH = static_cast<u32>(product >> 32);
  return MACH;
}
}  // namespace

void randu() { rA0 = scaled(rA0) + 1; }

u32 randu_of(u32 n) {
  KeepRegs keep{rA0};
  randu(n);
  const u32 v = rA0;
  return v;
}

void srand() {
  u32 n = rA0;
  randu(2 * n);
  rA0 -= n;
}

void randper() {
  u32 p = rA0;
  rA0 = scaled(1000);
  rC = rA0 < p ? 1 : 0;
}

u32 FetchRand() { return rand_state.get(0); }
u32 FetchRand2() { return rand_state.get(1); }
void SetRand(u32 value) { rand_state.set(0, value); }
void SetRand2(u32 value) { rand_state.set(1, value); }

}  // namespace vz
