// Dispatcher cost: one pass over a full pool of processes that wake, do a little work and sleep
// one tick; and a jsrp/rets round trip. Baseline: a walk over the same records that resumes
// nothing; `vs_walk` is a pass's time over the walk's, measured in the same run, so the figure
// holds on a busy machine.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/game/kernel/ticker_pool.h"
#include "game/kernel/proc.h"
#include "host/machine/machine.h"

namespace vz {
namespace {

VZ_ROUTINE(leaf) {
  VZ_BEGIN(leaf);
  ++rA11;
  VZ_RETS;
  VZ_END;
}

VZ_ROUTINE(caller) {
  VZ_BEGIN(caller);
  for (;;) {
    VZ_JSRP(a_leaf);
    VZ_SLEEP(1);
  }
  VZ_END;
}

// The baseline: touching each record's sleep count as the walk does.
void walk_only() {
  for (u32 p = active.get(); p; p = proc(p).plink) proc(p).ptime = 1;
}

// Seconds per walk over a full pool, timed here so a dispatch benchmark can state its ratio.
double walk_seconds() {
  fill(a_ticker);
  constexpr int kRounds = 20000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    walk_only();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRounds;
}

// Runs the dispatcher over the pool `fill` made, and states the pass's time against the walk's.
void dispatch_passes(benchmark::State& state, u32 routine) {
  const double walk = walk_seconds();
  fill(routine);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    prcdsp();
    benchmark::ClobberMemory();
  }
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  state.counters["vs_walk"] = each / walk;
}

void BM_DispatchPass168(benchmark::State& state) {
  dispatch_passes(state, a_ticker);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kProcCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DispatchPass168);

void BM_DispatchPass168WithJsrpRets(benchmark::State& state) { dispatch_passes(state, a_caller); }
BENCHMARK(BM_DispatchPass168WithJsrpRets);

// One jsrp/rets round trip inside a running process: a loop that calls a leaf routine through
// the process stack a thousand times before it sleeps.
VZ_ROUTINE(round_trips) {
  VZ_BEGIN(round_trips);
  for (;;) {
    for (rA9 = 0; rA9 < 1000; ++rA9) VZ_JSRP(a_leaf);
    VZ_SLEEP(1);
  }
  VZ_END;
}

void BM_JsrpRetsRoundTrip(benchmark::State& state) {
  machine_boot();
  pinit();
  rA13 = active.addr();
  rA1 = 1;
  rA7 = a_round_trips;
  getprc();
  for (auto _ : state) {
    prcdsp();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_round_trip"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JsrpRetsRoundTrip);

void BM_WalkOnly168(benchmark::State& state) {
  fill(a_ticker);
  for (auto _ : state) {
    walk_only();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WalkOnly168);

}  // namespace
}  // namespace vz
