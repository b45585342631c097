// 8-bit fills of a 320x240 context: the solid rectangle (bytes to a word boundary, then whole
// words of the replicated index) and the dithered span, each against memset of the same bytes
// in the same run; compare their bytes_per_second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dov/dov.h"

namespace {

constexpr int kW = 320, kH = 240;
constexpr size_t kBytes = static_cast<size_t>(kW) * kH;

struct Surface {
  DOVDC* dc = nullptr;
  Surface() {
    DOV_resetState();
    DOV_registerAllMemDrivers();
    DOV_initCommon_("");
    dc = DOV_createMemoryDC(kW, kH, 8, nullptr);
    DOV_makeCurrentDC(dc);
  }
  ~Surface() { DOV_resetState(); }
};

void BM_Fill8_memset(benchmark::State& state) {
  std::vector<uint8_t> dst(kBytes);
  for (auto _ : state) {
    std::memset(dst.data(), 0x5A, kBytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Fill8_memset);

// Odd edges, so that every row has leading and trailing single bytes.
void BM_Fill8_solidRect(benchmark::State& state) {
  Surface s;
  DOV_setColor(0x5A);
  for (auto _ : state) {
    __DOV_dc.r.fillRect(1, 0, kW - 1, kH);
    benchmark::DoNotOptimize(__DOV_dc.surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (kW - 2) * kH));
}
BENCHMARK(BM_Fill8_solidRect);

void BM_Fill8_ditherSpans(benchmark::State& state) {
  Surface s;
  DOV_setColorMapMode(1);
  DOV_setColor(0x808080);
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) __DOV_dc.r.scanLine(y, 0, kW);
    benchmark::DoNotOptimize(__DOV_dc.surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Fill8_ditherSpans);

}  // namespace
