// One tick of Derod's star field: his first finishing move has thrown its twenty projectiles,
// cleared the arena but for the round flow and filled it with seventy stars and the earth. The
// tick is one dispatch pass and one display pass. Baseline in the same run: the kernel's dispatch
// pass over 168 processes that wake, count and sleep; `vs_pass168` is the tick over it. Each
// timed tick starts from the same saved game memory.
#include <benchmark/benchmark.h>

#include "bench/game/finishing/saved_memory.h"
#include "bench/game/kernel/ticker_pool.h"
#include "game/finishing/finishing.h"
#include "tests/game/fighters/computer_fight.h"

namespace vz {
namespace {

constexpr i16 kDerod = 14;
constexpr u16 kStarColour = 0x7BDE;
// Ticks into the star field: the earth is shaking and the stars stand still.
constexpr u32 kIntoStarField = 12;

u32 count_stars() {
  u32 n = 0;
  for (u32 o = objlst.get(); o; o = obj(o).olink)
    n += obj(o).oconst == kStarColour && obj(o).osizex == 2;
  return n;
}
u32 count_all(u32 list) {
  u32 n = 0;
  for (u32 o = list; o; o = obj(o).olink) ++n;
  return n;
}

// Derod's first Grimtide on Dunvar, played into its star field; false if the field never came.
bool to_star_field() {
  test::start_computer_fight(kDerod, 5, 9, kRandSeedA);
  repoint(player(0).proc.get(), grimtide_1_table.get(kDerod));
  u32 since = 0;
  for (u32 k = 1; k <= 900; ++k) {
    test::computer_fight_tick();
    if (since || count_stars() > 0) ++since;
    if (since == kIntoStarField) return true;
  }
  return false;
}

void BM_StarFieldTick(benchmark::State& state) {
  const double pass168 = ticker_pass_seconds();
  if (!to_star_field()) {
    state.SkipWithError("the star field never came");
    return;
  }
  const u32 stars = count_stars(), objects = count_all(objlst.get());
  u32 processes = 0;
  for (u32 q = active.get(); q; q = proc(q).plink) ++processes;
  const double tick = time_from_saved_memory(state, [] {
    prcdsp();
    display();
  });
  state.counters["stars"] = stars;
  state.counters["objects"] = objects;
  state.counters["processes"] = processes;
  state.counters["vs_pass168"] = tick / pass168;
}
BENCHMARK(BM_StarFieldTick)->UseManualTime();

}  // namespace
}  // namespace vz
