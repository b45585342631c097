// One tick of a fight between two computer opponents: every process dispatched and the display
// pass, no drawing. Baseline in the same run: copying a 320x240 16-bit surface once. The tick
// should stay within a few such copies, a small part of a frame's budget.
#include <benchmark/benchmark.h>

#include <cstring>
#include <set>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round.h"
#include "game/kernel/switches.h"
#include "source/machine/machine.h"
#include "tests/game/kernel/generated_bank.h"

namespace vz {

VZ_DECLARE(setup_players);

namespace {

constexpr i16 kBenchGround = 200;

// Two computer fighters in a started round, a thousand ticks into their fight.
void start_fight() {
  machine_boot();
  clear_stack_floors();
  declare_kind<FighterData>(1);
  declare_kind<FighterData>(2);
  declare_kind<GameProcData>(kGameProcId);
  pinit();
  oinit();
  dlists.set(dlists_bogus.addr());
  ground_y.set(kBenchGround);
  left_edge.set(0);
  right_edge.set(400);
  gstate.set(kStateFighting);
  p1_char.set(0), p2_char.set(5);
  p1_state.set(0), p2_state.set(0);
  mode_of_play.set(2);
  diff.set(9);
  rand_seed();
  std::set<int> banks{id_table.get(0), id_table.get(5)};
  for (int b : banks) test::load_generated_bank(b);
  rA13 = active.addr();
  rA1 = kGameProcId;
  rA7 = a_wait_forever;
  rA8 = rA9 = rA10 = rA11 = 0;
  getprc();
  rA13 = rA0;
  call(a_setup_players);
  for (u32 i = 0; i < 2; ++i) player(i).bar.set(kBarFull);
  switch_word.set(~0u);
  switch2.set(~0u);
  f_start.set(1);
  for (u32 k = 0; k < 1000; ++k) {
    dispatch_checked();
    display();
  }
}

void BM_ComputerFightTick(benchmark::State& state) {
  start_fight();
  for (auto _ : state) {
    for (u32 i = 0; i < 2; ++i) player(i).bar.set(kBarFull);  // nobody wins: the fight goes on
    dispatch_checked();
    display();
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
