// Timing a pass that starts each time from the same saved game memory: the copy back is not
// timed. Included by the finishing benchmarks that state a peak tick against a baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "host/machine/machine.h"
#include "host/machine/memory.h"

namespace vz {

// Runs `pass` once an iteration from the game memory as it is now; answers the mean seconds.
template <typename Pass>
double time_from_saved_memory(benchmark::State& state, Pass pass) {
  const u32 used = mem.mark() - kMemBase;
  const u8* live = mem.at(kMemBase, used);
  const std::vector<u8> saved(live, live + used);
  double total = 0;
  for (auto _ : state) {
    std::memcpy(mem.at(kMemBase, used), saved.data(), used);
    const auto t0 = std::chrono::steady_clock::now();
    pass();
    benchmark::ClobberMemory();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    total += s;
  }
  return state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
}

}  // namespace vz
