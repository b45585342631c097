// One dispatch pass at the peak of Zophira's knives: her finishing move has thrown most of its
// knives and they fill the pool beside the fighters' own processes. Baseline in
// the same run: the kernel's dispatch pass over 168 processes that wake, count and sleep;
// `vs_pass168` is the knives' pass over it. Each timed pass starts from the same saved game
// memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/game/finishing/saved_memory.h"
#include "bench/game/kernel/ticker_pool.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_17_36.h"
#include "tests/game/fighters/computer_fight.h"

namespace vz {
namespace {

constexpr i16 kZophira = 17;

u32 count_processes(u16 id, bool all) {
  u32 n = 0;
  for (u32 q = active.get(); q; q = proc(q).plink)
    n += all || static_cast<u16>(proc(q).procid) == id;
  return n;
}

// Zophira's first Grimtide on Dunvar, played to the tick with the most processes of the knives'
// id (the knives in flight and in the victim, the thrower, the bleeder).
struct Peak {
  u32 tick = 0, knives = 0, processes = 0;
};
Peak to_knives_peak() {
  Peak peak;
  for (int pass = 0; pass < 2; ++pass) {
    test::start_computer_fight(kZophira, 5, 9, kRandSeedA);
    repoint(player(0).proc.get(), grimtide_1_table.get(kZophira));
    for (u32 k = 1; k <= 600; ++k) {
      test::computer_fight_tick();
      const u32 knives = count_processes(kLateKnifeId, false);
      if (pass == 0 && knives > peak.knives) peak = {k, knives, count_processes(0, true)};
      if (pass == 1 && k == peak.tick) return peak;
    }
  }
  return peak;
}

void BM_DispatchPassAtKnivesPeak(benchmark::State& state) {
  const double pass168 = ticker_pass_seconds();
  const Peak peak = to_knives_peak();
  const double pass = time_from_saved_memory(state, [] { prcdsp(); });
  state.counters["knife_processes"] = peak.knives;
  state.counters["processes"] = peak.processes;
  state.counters["vs_pass168"] = pass / pass168;
}
BENCHMARK(BM_DispatchPassAtKnivesPeak)->UseManualTime();

}  // namespace
}  // namespace vz
