// Test fixture of the library in full screen: a headless window layer with the application's
// main window, the DirectDraw stand-in with its lock checker on, and a fresh library.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dov/dov.h"
#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/libraries.h"
#include "dov/dovwin/startup.h"
#include "platform/backend/clock.h"
#include "platform/ddraw/control.h"
#include "platform/win32/headless.h"
#include "platform/win32/win32.h"
#include "tests/dov/fixture.h"

namespace fstest {

using namespace win32;

struct Seen {
  UINT msg;
  WPARAM w;
  LPARAM l;
};

inline std::vector<Seen>& seen() {
  static std::vector<Seen> s;
  return s;
}

// The application's window procedure: records what reaches it.
inline LRESULT appProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  seen().push_back({m, w, l});
  return DefWindowProc(h, m, w, l);
}

inline int seenCount(UINT msg) {
  int n = 0;
  for (const Seen& s : seen()) n += s.msg == msg;
  return n;
}

// Calls of the suspend callback and the answer it gives.
struct Suspend {
  std::vector<int> flags;
  int answer = 1;
};

inline Suspend& suspend() {
  static Suspend s;
  return s;
}

inline int suspendCallback(DOVDC*, int flags) {
  suspend().flags.push_back(flags);
  return suspend().answer;
}

class FullScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    vz::platform::win32::headless::reset();
    vz::platform::win32::headless::set_echo(false);
    vz::platform::ddraw::reset();
    vz::platform::ddraw::set_lock_checking(true);
    seen().clear();
    suspend() = Suspend{};
    WNDCLASSA wc{};
    wc.lpfnWndProc = appProc;
    wc.lpszClassName = "VZ Quenary";
    ASSERT_NE(RegisterClass(&wc), 0);
    main = CreateWindowEx(0, "VZ Quenary", "VZ Quenary",
                          WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 700, 0, 326, 265,
                          nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(main, nullptr);
    SetActiveWindow(main);
    freshLibrary();
  }

  // A fresh library on the window system, as the program sets it up, with fatal errors turned
  // into exceptions; the main window registered as the full-screen window.
  void freshLibrary() {
    dovtest::freshLibrary();
    // The class of the library's own full-screen windows is registered again by start-up.
    UnregisterClass("DOVDirectDrawWindow", GetModuleHandle(nullptr));
    DOVWIN_install();
    DOVWIN_installFullScreen();
    DOV_state.seams.terminate = dovtest::throwOnTerminate;
    DOV_setAppInstance(GetModuleHandle(nullptr));
  }

  void TearDown() override {
    // Contexts go with the seams that made them (bitmap sections, the full-screen window).
    try {
      DOV_exit();
    } catch (const dovtest::FatalError&) {}
    DOV_resetState();
    DOVWIN_resetState();
    EXPECT_EQ(vz::platform::ddraw::live_objects(), 0);
    EXPECT_EQ(vz::platform::ddraw::lock_violations(), 0u)
        << vz::platform::ddraw::lock_violation_report();
    vz::platform::ddraw::reset();
  }

  static void configure(const std::vector<vz::platform::ddraw::DisplayMode>& modes,
                        uint32_t videoMemory = 64u << 20) {
    vz::platform::ddraw::Config c = vz::platform::ddraw::default_config();
    c.modes = modes;
    c.video_memory = videoMemory;
    vz::platform::ddraw::configure(c);
  }

  // Registers the drivers and starts the library in `mode`; then, as the program does once its
  // window exists, registers the main window as the full-screen window (start-up's clean slate
  // would destroy a window registered before).
  bool start(int mode) {
    DOV_registerAllDispDrivers(false, true, false);
    DOV_registerAllMemDrivers();
    int driver = -1, m = mode;
    const bool ok = DOV_init(&driver, &m, "");
    if (useMainWindow) DOV_registerFullScreenWindow(main);
    return ok;
  }

  // A current display context of `mode` with `buffers` pages, or null.
  DOVDC* display(int mode, int buffers) {
    if (!start(mode)) return nullptr;
    DOVDC* dc = DOV_createDisplayDC(buffers);
    if (dc) DOV_makeCurrentDC(dc);
    return dc;
  }

  // The picture last shown in the full-screen window, 0x00RRGGBB.
  uint32_t shown(int x, int y) const {
    const auto* f = vz::platform::win32::headless::last_frame(main);
    if (!f || x < 0 || y < 0 || x >= f->width || y >= f->height) return 0xDEADBEEF;
    return f->xrgb[static_cast<size_t>(y) * static_cast<size_t>(f->width) + static_cast<size_t>(x)];
  }

  // A pixel of the current context's active page, read inside a lock.
  static uint32_t pixel(int x, int y) {
    DOV_beginDirectAccess();
    const DOVDC& c = __DOV_dc;
    const int bytes = (c.mi.bitsPerPixel + 7) / 8;
    uint32_t v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(c.surface) + y * c.mi.bytesPerLine + x * bytes,
                static_cast<size_t>(bytes));
    DOV_endDirectAccess();
    return v;
  }

  static void fill(color_t color, int l, int t, int r, int b) {
    DOV_setColor(color);
    __DOV_dc.r.fillRect(l, t, r, b);
  }

  HWND main = nullptr;
  bool useMainWindow = true;
};

}  // namespace fstest
