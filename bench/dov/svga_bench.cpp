// The emulated SuperVGA card's picture of a 320x240 16-bit page (scan-out and presentation into
// its window) against the presentation the DirectDraw stand-in makes of a 16-bit primary surface
// (the page handed to the window in its own format), in the same run. Compare the two times.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/pc/pc.h"
#include "platform/win32/extras.h"
#include "platform/win32/headless.h"
#include "platform/win32/win32.h"

namespace {

namespace pc = vz::platform::pc;

constexpr int kW = 320, kH = 240;

::win32::HWND window() {
  static ::win32::HWND w = [] {
    vz::platform::win32::headless::reset();
    vz::platform::win32::headless::set_echo(false);
    ::win32::WNDCLASSA wc{};
    wc.lpfnWndProc = ::win32::DefWindowProc;
    wc.lpszClassName = "bench";
    ::win32::RegisterClass(&wc);
    return ::win32::CreateWindowEx(0, "bench", "bench", ::win32::WS_POPUP | ::win32::WS_VISIBLE, 0,
                                   0, kW, kH, nullptr, nullptr, nullptr, nullptr);
  }();
  return w;
}

void fillPage(uint8_t* p, int pitch) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const auto v = static_cast<uint16_t>(x * 37 + y * 91);
      p[y * pitch + 2 * x] = static_cast<uint8_t>(v);
      p[y * pitch + 2 * x + 1] = static_cast<uint8_t>(v >> 8);
    }
}

void BM_Present_svgaCard(benchmark::State& state) {
  ::win32::HWND w = window();
  pc::reset();
  pc::install_card(pc::Card{});
  pc::Regs r{0x4F02, 0x4131, 0, 0, 0, 0, 0};
  pc::SRegs s{};
  pc::interrupt(0x10, r, s);
  fillPage(pc::linear_memory(), kW * 2);
  pc::set_screen_window(w);
  for (auto _ : state) {
    pc::refresh();
    benchmark::ClobberMemory();
  }
  pc::set_screen_window(nullptr);
  pc::reset();
}

void BM_Present_directDraw(benchmark::State& state) {
  ::win32::HWND w = window();
  std::vector<uint8_t> page(static_cast<size_t>(kW) * kH * 2);
  fillPage(page.data(), kW * 2);
  for (auto _ : state) {
    vz::platform::win32::PresentClient(w, page.data(), kW, kH, kW * 2,
                                       vz::platform::win32::kFormat565);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Present_svgaCard);
BENCHMARK(BM_Present_directDraw);

}  // namespace
