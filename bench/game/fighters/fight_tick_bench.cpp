// One tick of a fight between two computer opponents: every process dispatched and the display
// pass, no drawing. Baseline in the same run: copying a 320x240 16-bit surface once. The tick
// should stay within a few such copies, a small part of a frame's budget.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/kernel/players.h"
#include "tests/game/fighters/computer_fight.h"

namespace vz {

namespace {

// Two computer fighters, a thousand ticks into their fight.
void start_fight() {
  test::start_computer_fight(0, 5, 9, kRandSeedA);
  for (u32 k = 0; k < 1000; ++k) test::computer_fight_tick();
}

void BM_ComputerFightTick(benchmark::State& state) {
  start_fight();
  for (auto _ : state) {
    for (u32 i = 0; i < 2; ++i) player(i).bar.set(kBarFull);  // nobody wins: the fight goes on
    test::computer_fight_tick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputerFightTick);

// Baseline: copying the 320x240 16-bit surface once.
void BM_MemcpySurface(benchmark::State& state) {
  std::vector<u16> a(320 * 240, 1), b(320 * 240);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(u16));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpySurface);

}  // namespace
}  // namespace vz
