// The game's present path: its 320x240 16-bit frame copied one to one to a context of the
// same format, or stretched to 640x480 ("Screen 2X"), through the library's blit calls. Each
// has a baseline that writes the same destination bytes with memcpy in the same run; compare
// their bytes_per_second (the blits count destination bytes too).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dov/dov.h"
#include "dov/emulate/emu.h"

namespace {

constexpr int kW = 320, kH = 240;
constexpr size_t kFrameBytes = static_cast<size_t>(kW) * kH * 2;
constexpr size_t kDoubleBytes = kFrameBytes * 4;

// The frame's memory context and a destination of w x h in the same 5:6:5 format.
struct Present {
  DOVDC* frame = nullptr;
  DOVDC* screen = nullptr;
  Present(int w, int h) {
    DOV_resetState();
    DOV_registerAllMemDrivers();
    DOV_initCommon_("");
    frame = DOV_createMemoryDC(kW, kH, 16, &__DOV_pixelFormats[DOV_pf565]);
    screen = DOV_createMemoryDC(w, h, 16, &__DOV_pixelFormats[DOV_pf565]);
    auto* p = static_cast<uint16_t*>(frame->surface);
    for (int i = 0; i < kW * kH; ++i) p[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    DOV_makeCurrentDC(frame);
  }
  ~Present() { DOV_resetState(); }
};

void memcpyBaseline(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> src(bytes, 0x5A), dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Copy_memcpy(benchmark::State& state) { memcpyBaseline(state, kFrameBytes); }
BENCHMARK(BM_Copy_memcpy);

void BM_Copy_bitBlt(benchmark::State& state) {
  Present p(kW, kH);
  for (auto _ : state) {
    DOV_bitBltCoord(p.screen, p.frame, 0, 0, kW, kH, 0, 0, DOV_REPLACE_MODE);
    benchmark::DoNotOptimize(p.screen->surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_Copy_bitBlt);

void BM_Stretch2x_memcpy(benchmark::State& state) { memcpyBaseline(state, kDoubleBytes); }
BENCHMARK(BM_Stretch2x_memcpy);

void BM_Stretch2x_stretchBlt(benchmark::State& state) {
  Present p(2 * kW, 2 * kH);
  for (auto _ : state) {
    DOV_stretchBltCoord(p.screen, p.frame, 0, 0, kW, kH, 0, 0, 2 * kW, 2 * kH);
    benchmark::DoNotOptimize(p.screen->surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDoubleBytes));
}
BENCHMARK(BM_Stretch2x_stretchBlt);

// The frame copied one to one onto a 32-bit context (a 32-bit desktop's present without the
// doubling): every pixel converted from 5:6:5. Its baseline writes the same 32-bit bytes.
constexpr size_t kFrameBytes32 = kFrameBytes * 2;
void BM_Copy_memcpy32(benchmark::State& state) { memcpyBaseline(state, kFrameBytes32); }
BENCHMARK(BM_Copy_memcpy32);

void BM_Copy_to32(benchmark::State& state) {
  Present p(8, 8);
  DOVDC* screen = DOV_createMemoryDC(kW, kH, 32, &__DOV_pixelFormats[DOV_pfARGB32]);
  for (auto _ : state) {
    DOV_bitBltCoord(screen, p.frame, 0, 0, kW, kH, 0, 0, DOV_REPLACE_MODE);
    benchmark::DoNotOptimize(screen->surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes32));
}
BENCHMARK(BM_Copy_to32);

// A colour-keyed copy of the frame (a sprite sheet's key colour skipped, here one pixel in
// eight), against memcpy of the same bytes.
void BM_Keyed_memcpy(benchmark::State& state) { memcpyBaseline(state, kFrameBytes); }
BENCHMARK(BM_Keyed_memcpy);

void BM_Keyed_transBlt(benchmark::State& state) {
  Present p(kW, kH);
  auto* px = static_cast<uint16_t*>(p.frame->surface);
  for (int i = 0; i < kW * kH; i += 8) px[i] = 0xF81F;
  for (auto _ : state) {
    DOV_transBltCoord(p.screen, p.frame, 0, 0, kW, kH, 0, 0, 0xF81F, 1);
    benchmark::DoNotOptimize(p.screen->surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_Keyed_transBlt);

// For comparison: a stretch to 640x480 that is not the fixed 2x one (the general stretch with
// its step table), here 2 x 2 through the general entry.
void BM_Stretch2x_general(benchmark::State& state) {
  Present p(2 * kW, 2 * kH);
  for (auto _ : state) {
    p.screen->stretchBlt(p.screen, p.frame, 0, 0, kW, kH, 0, 0, 0x20000, 0x20000, p.frame->colorTab,
                         1);
    benchmark::DoNotOptimize(p.screen->surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDoubleBytes));
}
BENCHMARK(BM_Stretch2x_general);

// On a 32-bit desktop the frame stays 5:6:5 and every present converts it. A 32-bit context
// here has only a row writer, so the stretch is the software rasteriser's translating one.
void putRow32(DOVDC* dc, int y, int x1, int x2, const void* buffer, int, int) {
  std::memcpy(
      static_cast<uint8_t*>(dc->surface) + static_cast<ptrdiff_t>(y) * dc->mi.bytesPerLine + x1 * 4,
      buffer, static_cast<size_t>(x2 - x1) * 4);
}
void noBracket(DOVDC*) {}

void BM_Stretch2x_memcpy32(benchmark::State& state) { memcpyBaseline(state, kDoubleBytes * 2); }
BENCHMARK(BM_Stretch2x_memcpy32);

void BM_Stretch2x_to32(benchmark::State& state) {
  Present p(kW, kH);
  std::vector<uint8_t> pixels(kDoubleBytes * 2);
  DOVDC screen{};
  DOV_setCommonVectors_(&screen);
  screen.mi.xRes = 2 * kW - 1;
  screen.mi.yRes = 2 * kH - 1;
  screen.mi.bitsPerPixel = 32;
  screen.mi.maxColor = 0xFFFFFFFFu;
  screen.mi.bytesPerLine = 2 * kW * 4;
  screen.pf = __DOV_pixelFormats[DOV_pfARGB32];
  screen.surface = pixels.data();
  screen.colorTab = p.frame->colorTab;
  screen.size = {0, 0, 2 * kW, 2 * kH};
  screen.a.viewPort = screen.a.clipRect = screen.size;
  screen.a.clip = 1;
  screen.deviceType = DOV_MEMORY_DC;
  screen.putScanLine = putRow32;
  screen.beginPixel = screen.endPixel = noBracket;
  screen.stretchBlt2x2 = __EMU__stretchBlt2x2;
  for (auto _ : state) {
    DOV_stretchBltCoord(&screen, p.frame, 0, 0, kW, kH, 0, 0, 2 * kW, 2 * kH);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDoubleBytes * 2));
}
BENCHMARK(BM_Stretch2x_to32);

}  // namespace
