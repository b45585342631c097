// Per-frame kernel cost of a full object pool: one depth-sort pass over the object lists plus the
// display pass (fighter clamp, scroll integration, motion of every listed object). Baselines in
// the same run: memcpy of the pool's bytes, and the same motion as a native loop over host structs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "host/machine/machine.h"

namespace vz {
namespace {

// 500 live objects: 460 in the main list, 40 in the second; every one moving, a few crossing
// each other each frame so the sort pass has swaps to do.
void fill_pool() {
  machine_boot();
  pinit();
  oinit();
  left_edge.set(0);
  right_edge.set(400);
  u32 seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (u32 i = 0; i < kObjCount; ++i) {
    u32 o = obj_take();
    DispObj& d = obj(o);
    d.ozval = static_cast<i32>(next() % 4);
    d.oyval = static_cast<i32>(next() % (240u << 16));
    d.oxval = static_cast<i32>(next() % (800u << 16));
    d.oxvel = static_cast<i32>(next() % 0x40000) - 0x20000;
    d.oyvel = static_cast<i32>(next() % 0x2000) - 0x1000;
    obj_insert(i < 460 ? objlst.addr() : objlst2.addr(), o);
  }
  p1_obj.set(objlst.get());
  p2_obj.set(obj(objlst.get()).olink);
  obj(p1_obj.get()).ograv = 0x8000;
  dlists.set(dlists_bogus.addr());
  scrollx.set(0x10000);
  scrollx3.set(0x8000);
}

void BM_SortAndDisplay500(benchmark::State& state) {
  fill_pool();
  for (auto _ : state) {
    yzsort();
    display();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SortAndDisplay500);

void BM_SortPass500(benchmark::State& state) {
  fill_pool();
  for (auto _ : state) {
    yzsort();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SortPass500);

void BM_DisplayPass500(benchmark::State& state) {
  fill_pool();
  for (auto _ : state) {
    display();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DisplayPass500);

// Baseline: copying the pool's bytes once.
void BM_MemcpyPool(benchmark::State& state) {
  std::vector<u8> a(kObjSize * kObjCount, 1), b(kObjSize * kObjCount);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyPool);

// Baseline: the motion step as a native linked walk over host records.
void BM_NativeMotion500(benchmark::State& state) {
  struct Rec {
    Rec* next;
    i32 xv, yv, x, y;
  };
  std::vector<Rec> recs(kObjCount);
  for (u32 i = 0; i < kObjCount; ++i)
    recs[i] = {i + 1 < kObjCount ? &recs[i + 1] : nullptr, 3, -2, 0, 0};
  for (auto _ : state) {
    for (Rec* r = recs.data(); r; r = r->next) {
      r->x += r->xv;
      r->y += r->yv;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NativeMotion500);

}  // namespace
}  // namespace vz
