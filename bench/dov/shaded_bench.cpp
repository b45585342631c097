// Shaded and z-buffered trapezoids filling a 320x240 context. Each has a baseline that stores
// the same bytes with the C library's memset in the same run; compare their bytes_per_second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dov/dov.h"

namespace {

constexpr int kW = 320, kH = 240;

struct Surface {
  DOVDC* dc = nullptr;
  Surface(int bits, int format, int zbits) {
    DOV_resetState();
    DOV_registerAllMemDrivers();
    DOV_initCommon_("");
    dc = DOV_createMemoryDC(kW, kH, bits, &__DOV_pixelFormats[format]);
    DOV_makeCurrentDC(dc);
    if (zbits) DOV_zBegin(dc, zbits);
  }
  ~Surface() { DOV_resetState(); }
};

// The whole surface as one trapezoid, shaded left to right and top to bottom.
void block() {
  trap_t& t = __DOV_dc.tr;
  t = trap_t{};
  t.y = 0, t.count = kH, t.x1 = 0, t.x2 = kW << 16;
  t.c1 = 16 << 16, t.c2 = 200 << 16, t.dc1 = 1 << 12;
  t.r1 = 0, t.r2 = 255 << 16, t.g1 = 40 << 16, t.g2 = 90 << 16, t.b1 = 200 << 16, t.b2 = 0;
  t.z = 0x100000, t.dzRow = 0x8000;
}

void baseline(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> buf(bytes);
  for (auto _ : state) {
    std::memset(buf.data(), 0x5A, bytes);
    benchmark::DoNotOptimize(buf.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

constexpr size_t kPixels = static_cast<size_t>(kW) * kH;

void BM_Shade8_memset(benchmark::State& state) { baseline(state, kPixels); }
BENCHMARK(BM_Shade8_memset);

void BM_Shade8_cTrap(benchmark::State& state) {
  Surface s(8, DOV_pf565, 0);
  for (auto _ : state) {
    block();
    __DOV_dc.cTrap();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPixels));
}
BENCHMARK(BM_Shade8_cTrap);

// Pixels and 16-bit z cells: the z-buffer is cleared each time so that every pixel passes.
void BM_Shade16z_memset(benchmark::State& state) { baseline(state, kPixels * 4); }
BENCHMARK(BM_Shade16z_memset);

void BM_Shade16z_zClearAndCzTrap(benchmark::State& state) {
  Surface s(16, DOV_pf565, 16);
  for (auto _ : state) {
    __DOV_dc.z.zClear(0, 0, kW, kH, 0);
    block();
    __DOV_dc.z.czTrap();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_Shade16z_zClearAndCzTrap);

void BM_Shade32_memset(benchmark::State& state) { baseline(state, kPixels * 4); }
BENCHMARK(BM_Shade32_memset);

void BM_Shade32_rgbTrap(benchmark::State& state) {
  Surface s(32, DOV_pfARGB32, 0);
  for (auto _ : state) {
    block();
    __DOV_dc.rgbTrap();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_Shade32_rgbTrap);

}  // namespace
