// The window present as the program runs it: its 320x240 16-bit (5:6:5) frame copied onto a
// true-colour window's client area at 1x and stretched to 2x, through our Win32 layer to the
// headless backend's buffer. Every frame differs from the one before in every pixel (a fight
// that scrolls), or is the same again. The counter "of_memcpy" is the present's speed as a share
// of memcpy of the window's bytes (320x240 or 640x480, 4 bytes a pixel), a copy run after each
// present in the same loop; "present_us" the present's own time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/win32/headless.h"
#include "platform/win32/win32.h"

namespace {

using namespace win32;

constexpr int kWidth = 320, kHeight = 240;

LRESULT plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// A 16-bit 5:6:5 frame in a memory context, as the program draws into.
struct Frame {
  HDC dc = nullptr;
  HBITMAP bm = nullptr;
  explicit Frame(std::uint16_t seed) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
    const std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(bi.bmiColors, masks, sizeof masks);
    void* bits = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bm) return;
    SelectObject(dc, bm);
    auto* p = static_cast<std::uint16_t*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i)
      p[i] = static_cast<std::uint16_t>((i * 40503u) ^ seed);
  }
};

// Bytes that start on a cache line.
struct LineFree {
  void operator()(std::uint8_t* p) const { ::operator delete[](p, std::align_val_t{64}); }
};
using LineBuffer = std::unique_ptr<std::uint8_t[], LineFree>;
LineBuffer line_buffer(std::size_t bytes, std::uint8_t fill) {
  LineBuffer b(static_cast<std::uint8_t*>(::operator new[](bytes, std::align_val_t{64})));
  std::memset(b.get(), fill, bytes);
  return b;
}

void present(benchmark::State& state, int scale, bool changing) {
  namespace headless = vz::platform::win32::headless;
  headless::reset();
  headless::set_echo(false);
  WNDCLASSA wc{};
  wc.lpfnWndProc = plain_proc;
  wc.lpszClassName = "Bench";
  RegisterClass(&wc);
  const int w = kWidth * scale, h = kHeight * scale;
  HWND window = CreateWindowEx(0, "Bench", "B", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                               GetModuleHandle(nullptr), nullptr);
  HDC wdc = GetDC(window);
  Frame frames[2] = {Frame(0), Frame(0xFFFF)};
  if (!window || !wdc || !frames[0].bm || !frames[1].bm) {
    state.SkipWithError("no window or frame");
    return;
  }
  auto show = [&](const Frame& f) {
    if (scale == 1)
      BitBlt(wdc, 0, 0, w, h, f.dc, 0, 0, SRCCOPY);
    else
      StretchBlt(wdc, 0, 0, w, h, f.dc, 0, 0, kWidth, kHeight, SRCCOPY);
  };
  show(frames[1]);
  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  // The yardstick takes turns with the present, a copy after each, so that neither finds its
  // memory in the cache because it ran alone: as in the program, where the game runs between two
  // presents.
  // Its buffers start on cache lines, as a copy at its best, wherever the heap puts vectors.
  const LineBuffer copy_from = line_buffer(bytes, 0x5A), copy_to = line_buffer(bytes, 0);
  using Clock = std::chrono::steady_clock;
  Clock::duration presenting{}, copying{};
  std::size_t n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    show(frames[changing ? n++ & 1 : 0]);
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(copy_to.get(), copy_from.get(), bytes);
    benchmark::DoNotOptimize(copy_to.get());
    benchmark::ClobberMemory();
    presenting += t1 - t0, copying += Clock::now() - t1;
  }
  const double each = std::chrono::duration<double>(presenting).count();
  const double copy = std::chrono::duration<double>(copying).count();
  const headless::Frame* shown = headless::last_frame(window);
  if (!shown || shown->width != w) state.SkipWithError("nothing presented");
  state.counters["of_memcpy"] = copy / each;
  state.counters["present_us"] = each * 1e6 / double(state.iterations());
  state.counters["memcpy_us"] = copy * 1e6 / double(state.iterations());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
  ReleaseDC(window, wdc);
  DestroyWindow(window);
}

void BM_Present_1x_changing(benchmark::State& s) { present(s, 1, true); }
void BM_Present_2x_changing(benchmark::State& s) { present(s, 2, true); }
void BM_Present_1x_same(benchmark::State& s) { present(s, 1, false); }
void BM_Present_2x_same(benchmark::State& s) { present(s, 2, false); }
BENCHMARK(BM_Present_1x_changing);
BENCHMARK(BM_Present_2x_changing);
BENCHMARK(BM_Present_1x_same);
BENCHMARK(BM_Present_2x_same);

void BM_Window_memcpy(benchmark::State& state) {
  const std::size_t bytes = std::size_t(kWidth * kHeight * 4) * std::size_t(state.range(0));
  std::vector<std::uint8_t> src(bytes, 0x5A), dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_Window_memcpy)->Arg(1)->Arg(4);

}  // namespace
