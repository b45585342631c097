// The heaviest blood tick: a shower with screams (type 6, restarted whenever it has run out)
// while a shredding (type 13) keeps spawning drips, both pools nearly full. One tick is the
// dispatch pass and the display pass. Baseline in the same run: the memcpy of a 320x240 16-bit
// surface; `vs_memcpy` is a tick's time over the copy's (target: at most 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/effects/explode.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "host/machine/machine.h"

namespace vz {
namespace {

constexpr u32 kLeftFree = 24;

VZ_ROUTINE(bench_sleeper) {
  VZ_BEGIN(bench_sleeper);
  VZ_SLEEP_TO(1000, a_bench_sleeper);
}

u32 g_fighter = 0, g_shredder = 0;

void bleed(u32 type) {
  rA13 = active.addr();
  rA8 = g_fighter;
  rA10 = g_shredder;
  rA0 = type;
  call(a_create_blood_proc);
}

void setup() {
  machine_boot();
  pinit();
  oinit();
  declare_effect_kinds();
  declare_kind<BloodSprayData>(kBloodId);
  rand_seed();
  dlists.set(dlists_bogus.addr());
  ground_y.set(200);
  left_edge.set(0);
  right_edge.set(400);
  f_no_blood.set(0);
  for (u32 i = 0; i < 2; ++i) {
    const u32 o = obj_take();
    set_obj_x(obj(o), 160 + 60 * static_cast<i32>(i));
    set_obj_y(obj(o), 100);
    obj(o).ochar = static_cast<i16>(3 + i);
    obj_insert(objlst.addr(), o);
    (i ? p2_obj : p1_obj).set(o);
  }
  g_fighter = p1_obj.get();
  rA13 = active.addr();
  rA1 = 0x77;
  rA7 = a_bench_sleeper;
  getprc();
  g_shredder = rA0;
  anim_fields(g_shredder).paction = kActDrill;
  // Nearly full pools.
  u32 free_objs = 0;
  for (u32 o = ofree.get(); o; o = obj(o).olink) ++free_objs;
  while (free_objs-- > kLeftFree) obj_take();  // held, not shown
  u32 free_procs = 0;
  for (u32 p = free_list.get(); p; p = proc(p).plink) ++free_procs;
  while (free_procs-- > kLeftFree) {
    rA13 = active.addr();
    rA1 = 0x78;
    rA7 = a_bench_sleeper;
    getprc();
  }
  bleed(13);
}

bool shower_running() {
  for (u32 p = active.get(); p; p = proc(p).plink)
    if (static_cast<u16>(proc(p).procid) == kBloodSoundId) return true;
  return false;
}

void one_tick() {
  if (!shower_running()) bleed(6);
  dispatch_checked();
  display();
}

// Seconds per copy of a 320x240 16-bit surface.
double copy_seconds() {
  std::vector<u16> from(320 * 240, 0x1234), to(320 * 240);
  constexpr int kRounds = 20000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(u16));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRounds;
}

void BM_HeaviestBloodTick(benchmark::State& state) {
  const double copy = copy_seconds();
  setup();
  for (int i = 0; i < 60; ++i) one_tick();  // into the steady state
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    one_tick();
    benchmark::ClobberMemory();
  }
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  state.counters["vs_memcpy"] = each / copy;
}
BENCHMARK(BM_HeaviestBloodTick);

}  // namespace
}  // namespace vz
