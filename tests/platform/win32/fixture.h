// A headless window layer with one recording window class per test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/clock.h"
#include "platform/win32/headless.h"
#include "platform/win32/win32.h"

namespace wintest {

using namespace win32;

// One message as the window procedure received it, with its parameters unchanged.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM w;
  LPARAM l;
};

// The static inside an inline function gives all files that include this header one shared list.
// It outlives each test, so SetUp must clear it.
inline std::vector<Seen>& seen() {
  static std::vector<Seen> s;
  return s;
}

// Records every message and leaves it to the default handling.
inline LRESULT recording_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  seen().push_back({h, m, w, l});
  return DefWindowProc(h, m, w, l);
}

inline std::vector<UINT> messages_of(HWND h) {
  std::vector<UINT> out;
  for (const Seen& s : seen())
    if (s.hwnd == h) out.push_back(s.msg);
  return out;
}

// Counts over all windows; use messages_of() to look at one window in order of arrival.
inline int count(UINT msg) {
  int n = 0;
  for (const Seen& s : seen()) n += s.msg == msg;
  return n;
}

class Win32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the class is registered, so that each test registers "Recorder"
    // afresh.
    vz::platform::win32::headless::reset();
    vz::platform::win32::headless::set_echo(false);
    seen().clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "Recorder";
    ASSERT_NE(RegisterClass(&wc), 0);
  }

  HWND make_window(DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, int x = 10,
                   int y = 20, int w = 326, int h = 265) {
    return CreateWindowEx(0, "Recorder", "Test", style, x, y, w, h, nullptr, nullptr,
                          GetModuleHandle(nullptr), nullptr);
  }

  // Dispatches everything waiting; returns how many messages were handled.
  static int pump() {
    // Handlers may post further messages; the loop takes those as well and ends only when the
    // queue is empty. Messages sent directly to a window procedure are recorded but not counted
    // here.
    int n = 0;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
      ++n;
    }
    return n;
  }
  static std::uint32_t now() { return vz::platform::clock::now_ms(); }
};

}  // namespace wintest
