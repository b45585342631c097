// Mode X on the emulated VGA against PACK8 in the same run: the solid rectangle and the
// whole-screen image of a 320x240 page. Compare each pair's bytes_per_second (the planar side
// hands the adapter whole runs of rows: a fill writes four pixels per byte, an image of whole
// 4-pixel groups is split into the four planes in one pass).
#include <benchmark/benchmark.h>

#include <vector>

#include "dov/dov.h"
#include "dov/drivers/vga/vgax.h"
#include "platform/pc/pc.h"

namespace {

namespace pc = vz::platform::pc;

constexpr int kW = 320, kH = 240;
constexpr int64_t kPixels = int64_t{kW} * kH;

std::vector<uint8_t> picture() {
  std::vector<uint8_t> p(static_cast<size_t>(kPixels));
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + i / kW);
  return p;
}

// A current context: PACK8 in memory, or mode 7 on the unchained adapter.
struct Context {
  DOVDC* dc = nullptr;
  dispBlock_t block{};
  explicit Context(bool modeX) {
    DOV_resetState();
    DOV_registerAllMemDrivers();
    DOV_initCommon_("");
    dc = DOV_createMemoryDC(kW, kH, 8, nullptr);
    DOV_makeCurrentDC(dc);
    if (!modeX) return;
    pc::reset();
    pc::Regs r{0x0013, 0, 0, 0, 0, 0, 0};
    pc::SRegs s{};
    pc::interrupt(0x10, r, s);
    EnterModeX(7);
    DOVDC& d = __DOV_dc;
    d.mi = VGAX_modes[7 - VGAX_FIRST_MODE];
    d.v = &block;
    d.originOffset = 0;
    VGAX_initInternal(&d);
    DOV_setWriteMode(DOV_REPLACE_MODE);  // the current rendering group from the new slots
  }
  ~Context() { DOV_resetState(); }
};

void fill(benchmark::State& state, bool modeX) {
  Context c(modeX);
  DOV_setColor(0x5A);
  for (auto _ : state) {
    __DOV_dc.r.fillRect(1, 0, kW - 1, kH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (kW - 2) * kH);
}

void image(benchmark::State& state, bool modeX) {
  Context c(modeX);
  const std::vector<uint8_t> p = picture();
  for (auto _ : state) {
    __DOV_dc.putImage(&__DOV_dc, 0, 0, kW, kH, 0, 0, 0, p.data(), kW);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPixels);
}

void BM_FillRect_pack8(benchmark::State& state) { fill(state, false); }
void BM_FillRect_vgax(benchmark::State& state) { fill(state, true); }
void BM_PutImage_pack8(benchmark::State& state) { image(state, false); }
void BM_PutImage_vgax(benchmark::State& state) { image(state, true); }
BENCHMARK(BM_FillRect_pack8);
BENCHMARK(BM_FillRect_vgax);
BENCHMARK(BM_PutImage_pack8);
BENCHMARK(BM_PutImage_vgax);

}  // namespace
