// One tick of the hidden shooter in full play: 101 stars, 44 aliens (some diving), every shot
// slot in flight and the bombs on their way, with every process dispatched and the display pass.
// Baseline in the same run: a dispatch pass over a full pool of 168 processes that wake, do a
// little work and sleep a tick; `vs_dispatch168` is the tick's time over the pass's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/game/kernel/ticker_pool.h"
#include "content/minigame_content.h"
#include "game/frontend/minigame.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "host/machine/host.h"
#include "host/machine/machine.h"
#include "host/machine/memory.h"
#include "tools/datagen/minigame_art.h"

namespace vz {
namespace {

VZ_ROUTINE(mg_bench_game) {
  VZ_BEGIN(mg_bench_game);
  VZ_JSRP(a_hidden_game);
  for (;;) VZ_SLEEP(1000);
  VZ_END;
}

void start(u32 id, u32 at) {
  rA13 = active.addr();
  rA1 = id;
  rA7 = at;
  getprc();
}

u32 tick_count = 0;

void play_tick() {
  // Both players tap fire every other tick: the shot slots stay full.
  const u32 word = ++tick_count % 2 ? ~0x1010u : 0xFFFFFFFFu;
  switch_word.set(word);
  switch2.set(word);
  prcdsp();
  display();
}

u32 count_ids(u16 id) {
  u32 n = 0;
  for (u32 o = objlst.get(); o; o = obj(o).olink) n += static_cast<u16>(obj(o).oid) == id;
  return n;
}

// The game in play with everything on screen; answers a copy of game memory to return to.
std::vector<u8> start_play() {
  machine_boot();
  pinit();
  oinit();
  rand_seed();
  // The pictures' headers (their sizes) where the misc art puts them.
  const std::vector<uint8_t> h = tools::datagen::minigame_headers();
  const u32 base =
      mem.reserve("misc headers", content::minigame::header_offset(content::minigame::kFrames), 4);
  for (u32 i = 0; i < h.size(); ++i) wr8(base + content::minigame::kFirstHeaderAt + i, h[i]);
  apVRAMIDBase.set(0, base);
  start(5, a_mg_bench_game);
  while (!mg_stars.get()) play_tick();
  mg_dive_chance.set(30);  // a busy sky from the start
  mg_bomb_chance.set(30);
  for (u32 t = 0; t < 120; ++t) play_tick();
  const u32 size = mem.mark() - kMemBase;
  std::vector<u8> copy(size);
  std::memcpy(copy.data(), mem.at(kMemBase, size), size);
  return copy;
}

void BM_MinigamePlayTick(benchmark::State& state) {
  const double pass = ticker_pass_seconds();
  const std::vector<u8> snapshot = start_play();
  state.counters["stars"] = count_ids(kMgStarId);
  state.counters["aliens"] = count_ids(kMgAlienId);
  state.counters["shots"] = count_ids(kMgShotId);
  state.counters["bombs"] = count_ids(kMgBombId);
  constexpr u32 kBatch = 32;  // ticks between returns to the snapshot
  u32 n = 0;
  double spent = 0;
  for (auto _ : state) {
    if (n++ % kBatch == 0) {
      state.PauseTiming();
      std::memcpy(mem.at(kMemBase, static_cast<u32>(snapshot.size())), snapshot.data(),
                  snapshot.size());
      tick_count = 0;
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    play_tick();
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::ClobberMemory();
  }
  state.counters["vs_dispatch168"] = spent / static_cast<double>(state.iterations()) / pass;
}
BENCHMARK(BM_MinigamePlayTick);

}  // namespace
}  // namespace vz
