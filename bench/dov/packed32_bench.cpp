// The window's present path on 24- and 32-bit desktops: the 320x240 frame copied into a 32-bit
// memory context and stretched twice its size. Each benchmark's baseline moves the same bytes
// with memcpy in the same run; compare their bytes_per_second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dov/dov.h"

namespace {

constexpr int kW = 320, kH = 240;

struct Contexts {
  DOVDC* frame16 = nullptr;  // the game's 5:6:5 frame
  DOVDC* src32 = nullptr;    // a frame already in the display's format
  DOVDC* dst32 = nullptr;    // 320x240
  DOVDC* big32 = nullptr;    // 640x480
  Contexts() {
    DOV_resetState();
    DOV_registerAllMemDrivers();
    DOV_initCommon_("");
    frame16 = DOV_createMemoryDC(kW, kH, 16, &__DOV_pixelFormats[DOV_pf565]);
    src32 = DOV_createMemoryDC(kW, kH, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
    dst32 = DOV_createMemoryDC(kW, kH, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
    big32 = DOV_createMemoryDC(2 * kW, 2 * kH, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
    auto* f = static_cast<uint16_t*>(frame16->surface);
    auto* s = static_cast<uint32_t*>(src32->surface);
    for (int i = 0; i < kW * kH; ++i) {
      f[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
      s[i] = i * 2654435761u;
    }
  }
  ~Contexts() { DOV_resetState(); }
};

void memcpyBaseline(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

constexpr size_t kCopyBytes = static_cast<size_t>(kW) * kH * 4;
constexpr size_t kStretchBytes = kCopyBytes * 4;

void BM_Copy32_memcpy(benchmark::State& state) { memcpyBaseline(state, kCopyBytes); }
BENCHMARK(BM_Copy32_memcpy);

// Runs `step` over fresh contexts, counting `bytes` written per iteration.
template <class Step>
void run(benchmark::State& state, size_t bytes, Step step) {
  Contexts c;
  for (auto _ : state) {
    step(c);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Copy32_bitBlt(benchmark::State& state) {
  run(state, kCopyBytes,
      [](Contexts& c) { DOV_bitBltCoord(c.dst32, c.src32, 0, 0, kW, kH, 0, 0, 0); });
}
BENCHMARK(BM_Copy32_bitBlt);

void BM_Copy32_from16bitFrame(benchmark::State& state) {
  run(state, kCopyBytes,
      [](Contexts& c) { DOV_bitBltCoord(c.dst32, c.frame16, 0, 0, kW, kH, 0, 0, 0); });
}
BENCHMARK(BM_Copy32_from16bitFrame);

void BM_Stretch2x32_memcpy(benchmark::State& state) { memcpyBaseline(state, kStretchBytes); }
BENCHMARK(BM_Stretch2x32_memcpy);

void BM_Stretch2x32_stretchBlt(benchmark::State& state) {
  run(state, kStretchBytes, [](Contexts& c) {
    DOV_stretchBltCoord(c.big32, c.src32, 0, 0, kW, kH, 0, 0, 2 * kW, 2 * kH);
  });
}
BENCHMARK(BM_Stretch2x32_stretchBlt);

void BM_Stretch2x32_from16bitFrame(benchmark::State& state) {
  run(state, kStretchBytes, [](Contexts& c) {
    DOV_stretchBltCoord(c.big32, c.frame16, 0, 0, kW, kH, 0, 0, 2 * kW, 2 * kH);
  });
}
BENCHMARK(BM_Stretch2x32_from16bitFrame);

}  // namespace
