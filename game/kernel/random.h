// The game's one random generator: a 64-bit state (`rand` and the word after it) advanced once
// per frame by the frame loop and once per draw, so two machines fed the same pads agree.
#pragma once

#include "source/machine/image.h"

namespace vz {

extern const GameArray<u32, 2> rand_state;  // `rand`: first word A, then B

constexpr u32 kRandSeedA = 0x81261A8C;
constexpr u32 kRandSeedB = 0x7ED9E573;
// A = kRandSeedA, B = its complement.
void rand_seed();

void random();   // rA0 = new first word
void randu();    // rA0 = n -> 1..n
// randu for C++ callers: 1..n, rA0 kept.
u32 randu_of(u32 n);
void srand();    // rA0 = n -> 1-n..n
void randper();  // rA0 = p per mille -> rC, rA0 = drawn 0..999

// For the host's network layer.
u32 FetchRand();
u32 FetchRand2();
void SetRand(u32 value);
void SetRand2(u32 value);

}  // namespace vz
