/*
 * Opens a fixed-size window and drains its messages without blocking; closing it makes the window
 * procedure post a quit message, which the drain reports as false.
 */
#include "tests/support/show_window.h"

#include "dov/dovwin/fullscreen.h"

namespace vz::test {

win32::LRESULT show_window_proc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  if (m == win32::WM_CLOSE) {
    win32::PostQuitMessage(0);
    return 0;
  }
  return win32::DefWindowProc(h, m, w, l);
}

win32::HWND open_show_window(int w, int h) {
  win32::WNDCLASSA wc{};
  wc.lpfnWndProc = show_window_proc;
  wc.lpszClassName = "VZ Quenary";
  wc.hbrBackground = win32::GetStockObject(win32::BLACK_BRUSH);
  win32::RegisterClass(&wc);
  const win32::DWORD style =
      win32::WS_CAPTION | win32::WS_SYSMENU | win32::WS_MINIMIZEBOX | win32::WS_VISIBLE;
  win32::RECT r{0, 0, w, h};
  // Grows the rectangle by the frame and caption, which can move its left and top below zero, so
  // the outer size is taken from differences.
  win32::AdjustWindowRect(&r, style, win32::FALSE);
  win32::HWND main = win32::CreateWindowEx(0, "VZ Quenary", "VZ Quenary", style, 40, 40,
                                           r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                           win32::GetModuleHandle(nullptr), nullptr);
  DOV_registerFullScreenWindow(main);
  return main;
}

bool take_show_messages() {
  win32::MSG m;
  while (win32::PeekMessage(&m, nullptr, 0, 0, win32::PM_REMOVE)) {
    // The quit message is removed as it is read, so the caller must stop at the first false.
    if (m.message == win32::WM_QUIT) return false;
    win32::TranslateMessage(&m);
    win32::DispatchMessage(&m);
  }
  return true;
}

}  // namespace vz::test
