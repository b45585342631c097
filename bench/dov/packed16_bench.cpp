// The game's frame surface: a 320x240 16-bit memory context. Each drawing benchmark has a
// baseline that moves the same bytes with the C library's memset or memcpy in the same run;
// compare their bytes_per_second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dov/dov.h"

namespace {

constexpr int kW = 320, kH = 240;
// Two bytes per pixel, so 320 * 240 * 2 = 153600 bytes for a whole frame.
constexpr size_t kBytes = static_cast<size_t>(kW) * kH * 2;

// Makes a fresh context current, so the benchmarks can draw through the global __DOV_dc. Both
// constructor and destructor reset the library's global state, so two of these must not be alive
// at once.
struct Surface {
  DOVDC* dc = nullptr;
  Surface() {
    DOV_resetState();
    DOV_registerAllMemDrivers();
    DOV_initCommon_("");
    dc = DOV_createMemoryDC(kW, kH, 16, &__DOV_pixelFormats[DOV_pf565]);
    DOV_makeCurrentDC(dc);
  }
  ~Surface() { DOV_resetState(); }
};

// Rectangles of the fill benchmark: 48 boxes of assorted sizes and column parities, like the
// game's filled boxes and power bars.
struct Box {
  int l, t, r, b;
};
// Computed from the index alone, so every run and both box benchmarks get the same list. Widths
// stay within 8 to 127 and heights within 4 to 63, which keeps both moduli positive and every box
// inside the frame. Box 1 is 45 x 27 at (53, 29), giving {53, 29, 98, 56}.
std::vector<Box> boxes() {
  std::vector<Box> v;
  for (int i = 0; i < 48; ++i) {
    const int w = 8 + (i * 37) % 120, h = 4 + (i * 23) % 60;
    const int l = (i * 53) % (kW - w), t = (i * 29) % (kH - h);
    v.push_back({l, t, l + w, t + h});
  }
  return v;
}

// Right and bottom edges are exclusive. Overlapping boxes count in full, since each one is written
// again.
size_t boxBytes(const std::vector<Box>& v) {
  size_t n = 0;
  for (const Box& b : v) n += static_cast<size_t>(b.r - b.l) * (b.b - b.t) * 2;
  return n;
}

void BM_Clear_memset(benchmark::State& state) {
  std::vector<uint8_t> buf(kBytes);
  for (auto _ : state) {
    std::memset(buf.data(), 0x5A, kBytes);
    // Lets the buffer's address escape, so that the clobber below counts as a read of it. Without
    // the pair the compiler could drop the memset as a dead store.
    benchmark::DoNotOptimize(buf.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Clear_memset);

void BM_Clear_fillRect(benchmark::State& state) {
  Surface s;
  // Both bytes of the pixel are 0x5A, so the fill stores the same pattern as the memset baseline.
  DOV_setColor(0x5A5A);
  for (auto _ : state) {
    __DOV_dc.r.fillRect(0, 0, kW, kH);
    benchmark::DoNotOptimize(__DOV_dc.surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Clear_fillRect);

void BM_Clear_clearDevice(benchmark::State& state) {
  Surface s;
  DOV_setBackColor(0x5A5A);
  for (auto _ : state) {
    DOV_clearDevice();
    benchmark::DoNotOptimize(__DOV_dc.surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Clear_clearDevice);

void BM_Boxes_memset(benchmark::State& state) {
  const auto v = boxes();
  std::vector<uint8_t> buf(kBytes);
  for (auto _ : state) {
    // One memset per row, at two bytes per pixel: box 1 starts at 29 * 640 + 53 * 2 = 18666 and
    // sets 90 bytes in each of its 27 rows.
    for (const Box& b : v)
      for (int y = b.t; y < b.b; ++y)
        std::memset(buf.data() + y * kW * 2 + b.l * 2, 0x5A, static_cast<size_t>(b.r - b.l) * 2);
    benchmark::DoNotOptimize(buf.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * boxBytes(v)));
}
BENCHMARK(BM_Boxes_memset);

void BM_Boxes_fillRect(benchmark::State& state) {
  Surface s;
  const auto v = boxes();
  DOV_setColor(0x5A5A);
  for (auto _ : state) {
    for (const Box& b : v) __DOV_dc.r.fillRect(b.l, b.t, b.r, b.b);
    benchmark::DoNotOptimize(__DOV_dc.surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * boxBytes(v)));
}
BENCHMARK(BM_Boxes_fillRect);

void BM_Copy_memcpy(benchmark::State& state) {
  std::vector<uint8_t> src(kBytes, 7), dst(kBytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kBytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Copy_memcpy);

void BM_Copy_putImage(benchmark::State& state) {
  Surface s;
  std::vector<uint16_t> src(static_cast<size_t>(kW) * kH, 7);
  for (auto _ : state) {
    // The last argument is the source's row pitch in bytes, 640, not in pixels.
    __DOV_dc.putImage(&__DOV_dc, 0, 0, kW, kH, 0, 0, 0, src.data(), kW * 2);
    benchmark::DoNotOptimize(__DOV_dc.surface);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Copy_putImage);

// Lines in every direction across the frame (the clipping front end and the driver's walk):
// items are pixels drawn, so items_per_second is the line rate in pixels per second.
void BM_Lines(benchmark::State& state) {
  Surface s;
  DOV_setColor(0x5A5A);
  struct L {
    int x1, y1, x2, y2;
  };
  std::vector<L> lines;
  int64_t pixels = 0;
  for (int i = 0; i < 64; ++i) {
    const L l{(i * 53) % kW, (i * 29) % kH, (i * 97 + 11) % kW, (i * 71 + 5) % kH};
    lines.push_back(l);
    // A line counts one pixel per step along its longer axis, plus one for the starting point: the
    // first, (0,0) to (11,5), counts 12. The endpoints all lie inside the frame, so clipping takes
    // nothing off this total.
    pixels += std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1;
  }
  for (auto _ : state) {
    for (const L& l : lines) DOV_lineCoord(l.x1, l.y1, l.x2, l.y2);
    benchmark::DoNotOptimize(__DOV_dc.surface);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_Lines);

}  // namespace
