// The game frame's copy onto the accelerated 16-bit display (the packed copy behind the stub's
// wait) and a full-page fill (the accelerator's DrawRect), each against the same call on the
// linear 16-bit display of the same card in the same run. Compare the times pairwise.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dov/dov.h"
#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/libraries.h"
#include "dov/dovwin/startup.h"
#include "dov/drivers/accel/vbeaf.h"
#include "platform/ddraw/control.h"
#include "platform/fs/path.h"
#include "platform/fsdir/fsdir.h"
#include "platform/guard/guard.h"
#include "platform/pc/af_file.h"
#include "platform/pc/pc.h"
#include "platform/win32/headless.h"
#include "platform/win32/kernel.h"
#include "platform/win32/win32.h"
#include "tests/support/temp_folder.h"

namespace {

namespace pc = vz::platform::pc;
namespace fsd = vz::platform::fsdir;

constexpr int kW = 320, kH = 240;

// A fresh window layer and the application's window.
::win32::HWND window() {
  vz::platform::win32::headless::reset();
  vz::platform::win32::headless::set_echo(false);
  vz::platform::ddraw::reset();
  ::win32::WNDCLASSA wc{};
  wc.lpfnWndProc = ::win32::DefWindowProc;
  wc.lpszClassName = "accel bench";
  ::win32::RegisterClass(&wc);
  return ::win32::CreateWindowEx(0, "accel bench", "accel bench",
                                 ::win32::WS_POPUP | ::win32::WS_VISIBLE, 0, 0, kW, kH, nullptr,
                                 nullptr, nullptr, nullptr);
}

// Mode 42 on the accelerated card, through ACCEL16.DRV or (accelerator unticked) LINEAR16.DRV,
// and the game's frame in a memory context.
struct Screen {
  DOVDC* display = nullptr;
  DOVDC* frame = nullptr;
  vz::test::TempFolder temp{"vz_accel_bench-"};
  std::filesystem::path dir = temp.path();

  explicit Screen(bool accel) {
    ::win32::HWND w = window();
    ::win32::SetActiveWindow(w);
    // As in the program: no checker closing video memory while the accelerator draws.
    vz::platform::guard::set_checking(false);
    DOV_resetState();
    DOVWIN_resetState();
    vz::platform::win32::set_system_version(4, 0, false);
    pc::configure(pc::Config{});
    fsd::reset();
    fsd::install_module();
    pc::install_card(fsd::card_of("accel"));
    pc::install_accelerator();
    AF_resetLoader_();
    const std::vector<uint8_t> file = pc::af::write_file(pc::af::accelerator());
    std::ofstream(dir / "VBEAF.DRV", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    vz::fs::set_drive_root(dir.string());
    // Start-up registers the library's window class again.
    ::win32::UnregisterClass("DOVDirectDrawWindow", ::win32::GetModuleHandle(nullptr));
    DOVWIN_install();
    DOVWIN_installFullScreen();
    DOV_setAppInstance(::win32::GetModuleHandle(nullptr));
    DOV_registerAllDispDriversExt(true, true, true, true, accel);
    DOV_registerAllMemDrivers();
    int driver = -1, mode = 42;
    if (!DOV_init(&driver, &mode, "")) return;
    DOV_registerFullScreenWindow(w);
    display = DOV_createDisplayDC(1);
    if (!display) return;
    frame = DOV_createMemoryDC(kW, kH, 16, &display->pf);
    auto* p = static_cast<uint16_t*>(frame->surface);
    for (int i = 0; i < kW * kH; ++i) p[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    DOV_makeCurrentDC(display);
  }
  ~Screen() {
    DOV_exit();  // with the window system's seams, which made the contexts
    DOV_resetState();
    DOVWIN_resetState();
    vz::fs::set_drive_root("");
    vz::platform::ddraw::reset();
    vz::platform::win32::headless::reset();
  }
};

void copy(benchmark::State& state, bool accel) {
  Screen s(accel);
  if (!s.frame) return state.SkipWithError("no display");
  for (auto _ : state) {
    DOV_bitBltCoord(s.display, s.frame, 0, 0, kW, kH, 0, 0, DOV_REPLACE_MODE);
    benchmark::ClobberMemory();
  }
}

void fill(benchmark::State& state, bool accel) {
  Screen s(accel);
  if (!s.frame) return state.SkipWithError("no display");
  color_t c = 0;
  for (auto _ : state) {
    DOV_setColor(c++);
    DOV_fillRectCoord(0, 0, kW, kH);
    s.display->beginDirectAccess();  // the fill is done
    benchmark::ClobberMemory();
  }
}

void BM_FrameCopy_accel16(benchmark::State& state) { copy(state, true); }
void BM_FrameCopy_linear16(benchmark::State& state) { copy(state, false); }
void BM_PageFill_accel16(benchmark::State& state) { fill(state, true); }
void BM_PageFill_linear16(benchmark::State& state) { fill(state, false); }

BENCHMARK(BM_FrameCopy_linear16);
BENCHMARK(BM_FrameCopy_accel16);
BENCHMARK(BM_PageFill_linear16);
BENCHMARK(BM_PageFill_accel16);

}  // namespace
