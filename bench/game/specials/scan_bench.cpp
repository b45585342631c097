// Recognition cost: one switch change scanned through an eight-row list whose rows all hold
// six-code sequences (each row read to its last code, none matching), from the switch process's
// start to its end. Beside it, in the same run, the dispatcher's cost of resuming one process, so
// the figure reads as a number of resumes; and the heap allocations on the scan's path (none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "game/data/vars.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "game/specials/moves.h"
#include "host/machine/machine.h"
#include "host/machine/regs.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The pair of the counting operator new above: its memory comes from malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace vz {
namespace {

constexpr u32 kRows = 8;

VZ_ROUTINE(bench_ticker) {
  VZ_BEGIN(bench_ticker);
  for (;;) {
    ++rA10;
    VZ_SLEEP(1);
  }
  VZ_END;
}

struct Scene {
  u32 me = 0, him = 0, control = 0, list = 0;
};

// Two fighters, player 1's stick queue holding L, R, L, R, L, U (newest last), and a list of
// eight rows wanting R, L, R, L, R, L newest first: every row compares six entries and fails at
// the last.
Scene scene() {
  machine_boot();
  pinit();
  oinit();
  Scene s;
  getobj();
  s.me = rA0;
  getobj();
  s.him = rA0;
  p1_obj.set(s.me);
  p2_obj.set(s.him);
  set_obj_x(obj(s.me), 100);
  set_obj_x(obj(s.him), 200);
  rA13 = active.addr();
  rA1 = 1;
  rA7 = a_sucide;
  getprc();
  s.control = rA0;
  fighter(s.control).popp_obj = s.him;
  switch_word.set(0xFFFFFFFF);
  SwitchQueue& q = switch_queue(p1_jcq);
  const u32 codes[6] = {kUp, kLeft, kRight, kLeft, kRight, kLeft};  // newest first
  for (u32 i = 0; i < 6; ++i) q.ring[5 - i] = codes[i] << 16 | 100;
  q.next = p1_jcq.addr() + 4 + 4 * 6;
  tick.set(110);
  s.list = mem.reserve("bench rows", kRowSize * kRows + 4);
  for (u32 r = 0; r < kRows; ++r) {
    const u32 row = s.list + kRowSize * r;
    wr32(row + kRowP1Mask, 0x10);
    wr32(row + kRowP2Mask, 0x1000);
    wr16(row + kRowType, 0);
    wr32(row + kRowAction, a_do_axe_up.address());
    wr16(row + kRowWindow, 64);
    const i16 a[6] = {kRight, kLeft, kRight, kLeft, kRight, kLeft};
    for (u32 i = 0; i < 6; ++i) {
      wr16(row + kRowSeqA + 2 * i, static_cast<u16>(a[i]));
      wr16(row + kRowSeqB + 2 * i, static_cast<u16>(a[i] == kLeft ? kRight : kLeft));
    }
  }
  wr32(s.list + kRowSize * kRows, 0);
  return s;
}

// One switch change: its process made, the list scanned, the process ended.
void one_scan(const Scene& s) {
  rA13 = active.addr();
  rA1 = kSwitchProcP1;
  rA7 = a_sucide;
  getprc();
  rA13 = rA0;
  pdata<SwitchData>(rA13).pcontrol = s.control;
  pdata<SwitchData>(rA13).popp_obj = s.him;
  rA8 = s.me;
  rA14 = s.list;
  (void)run_code(a_scan_move_rows);
}

// Nanoseconds a resume of one process costs in a pass over a full pool.
double ns_per_resume() {
  machine_boot();
  pinit();
  for (u32 i = 0; i < kProcCount; ++i) {
    rA13 = active.addr();
    rA1 = i;
    rA7 = a_bench_ticker;
    getprc();
  }
  constexpr int kPasses = 2000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kPasses; ++i) {
    prcdsp();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
         (static_cast<double>(kPasses) * kProcCount);
}

void BM_ScanEightSixCodeRows(benchmark::State& state) {
  const double resume = ns_per_resume();
  const Scene s = scene();
  one_scan(s);  // the first run lists the code addresses
  const long before = g_allocations.load();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    one_scan(s);
    benchmark::ClobberMemory();
  }
  const double each =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
      static_cast<double>(state.iterations());
  state.counters["ns_per_scan"] = each;
  state.counters["ns_per_resume"] = resume;
  state.counters["vs_resume"] = each / resume;
  // The framework allocates a few times a run; the scan itself never does.
  state.counters["allocations_per_scan"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScanEightSixCodeRows);

}  // namespace
}  // namespace vz
