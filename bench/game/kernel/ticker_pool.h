// The dispatcher's reference load: a full pool of 168 processes that each wake, count and sleep
// one tick. Included by one source of each benchmark program that states a ratio to it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "game/kernel/proc.h"
#include "host/machine/machine.h"

namespace vz {
namespace {

VZ_ROUTINE(ticker) {
  VZ_BEGIN(ticker);
  for (;;) {
    ++rA10;
    VZ_SLEEP(1);
  }
  VZ_END;
}

// A booted machine whose pool is full of processes started at `at`.
void fill(u32 at) {
  machine_boot();
  pinit();
  for (u32 i = 0; i < kProcCount; ++i) {
    rA13 = active.addr();
    rA1 = i;
    rA7 = at;
    getprc();
  }
}

// Seconds per dispatch pass over the full pool of tickers, timed here so that another benchmark
// can state its time against it in the same run.
[[maybe_unused]] double ticker_pass_seconds() {
  fill(a_ticker);
  constexpr int kRounds = 20000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    prcdsp();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRounds;
}

}  // namespace
}  // namespace vz
