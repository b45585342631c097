// The window of the look-at programs (not tests) that show a driver's picture on a display or
// under Xvfb: closing it ends the program's pumping.
#pragma once

#include <cstdint>

#include "platform/backend/clock.h"
#include "platform/win32/win32.h"

namespace vz::test {

// A window procedure that ends the pumping when the window is closed.
win32::LRESULT show_window_proc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l);

// A visible window with a client area of w x h, registered as the full-screen window.
win32::HWND open_show_window(int w, int h);

// Dispatches the waiting messages; false once the window was closed.
bool take_show_messages();

// For `ms` milliseconds: `each()`, the waiting messages, a sleep of `sleep_ms`; false once the
// window was closed.
template <class Each>
bool pump_show_window(uint32_t ms, uint32_t sleep_ms, Each each) {
  namespace clk = vz::platform::clock;
  const uint32_t start = clk::now_ms();
  do {
    each();
    if (!take_show_messages()) return false;
    win32::Sleep(sleep_ms);
  } while (clk::diff(clk::now_ms(), start) < static_cast<int32_t>(ms));
  return true;
}

inline bool pump_show_window(uint32_t ms, uint32_t sleep_ms) {
  return pump_show_window(ms, sleep_ms, [] {});
}

}  // namespace vz::test
