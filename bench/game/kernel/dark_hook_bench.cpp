// The dark arena's per-frame cost: with the lights off the dark hook moves every object of the
// saved display lists itself. One hook pass over a full arena's lists (43 objects, the most a
// landed arena lists) and over the whole pool (500), each stated against the dispatcher's pass
// over 168 sleeping-and-waking processes timed in the same run (`vs_dispatch`).
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/data/vars.h"
#include "game/frontend/round_codes.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "host/machine/code.h"
#include "host/machine/machine.h"

namespace vz {

VZ_ROUTINE(dark_bench_ticker) {
  VZ_BEGIN(dark_bench_ticker);
  for (;;) {
    ++rA10;
    VZ_SLEEP(1);
  }
  VZ_END;
}

namespace {

// Seconds per dispatch pass over a full pool of processes that wake and sleep a tick.
double dispatch_seconds() {
  machine_boot();
  pinit();
  for (u32 i = 0; i < kProcCount; ++i) {
    rA13 = active.addr();
    rA1 = i;
    rA7 = a_dark_bench_ticker;
    getprc();
  }
  constexpr int kRounds = 5000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    prcdsp();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRounds;
}

// `n` moving objects spread over the arena's lists: the eight planes, then the two object lists.
void fill_lists(u32 n) {
  machine_boot();
  pinit();
  oinit();
  u32 seed = 4321;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (u32 i = 0; i < n; ++i) {
    const u32 o = obj_take();
    DispObj& d = obj(o);
    d.oxval = static_cast<i32>(next() % (800u << 16));
    d.oyval = static_cast<i32>(next() % (240u << 16));
    d.oxvel = static_cast<i32>(next() % 0x40000) - 0x20000;
    d.oyvel = static_cast<i32>(next() % 0x2000) - 0x1000;
    const u32 list = i % 10;
    obj_insert(list < 8 ? baklst_addr(list + 1) : list == 8 ? objlst.addr() : objlst2.addr(), o);
  }
  dark_dlist.set(dlists_bogus.addr());
  dlists.set(0);
}

void dark_passes(benchmark::State& state) {
  const double dispatch = dispatch_seconds();
  fill_lists(static_cast<u32>(state.range(0)));
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    call(a_dark_hook);
    benchmark::ClobberMemory();
  }
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  state.counters["vs_dispatch"] = each / dispatch;
}
BENCHMARK(dark_passes)->Name("BM_DarkHookPass")->Arg(43)->Arg(500);

}  // namespace
}  // namespace vz
