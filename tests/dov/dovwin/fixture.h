// The graphics library on the headless window layer: a fresh library and window system per
// test, fatal errors turned into exceptions that carry the box the user would have seen.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "dov/dov.h"
#include "dov/dovwin/libraries.h"
#include "dov/dovwin/startup.h"
#include "dov/dovwin/windowed.h"
#include "platform/registry/registry.h"
#include "platform/win32/headless.h"
#include "platform/win32/win32.h"

namespace wintest {

namespace headless = vz::platform::win32::headless;

struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "title|text|status" of the box a fatal error showed.
inline void throwFatal(int status) {
  const auto& boxes = headless::message_boxes();
  std::string box = boxes.empty() ? "" : boxes.back().caption + "|" + boxes.back().text;
  throw Fatal(box + "|" + std::to_string(status));
}

inline win32::LRESULT plainProc(win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  return win32::DefWindowProc(h, m, w, l);
}

class Win : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    headless::set_echo(false);
    vz::platform::registry::reset();
    DOV_resetState();
    DOVWIN_install();
    DOV_state.seams.terminate = throwFatal;
    DOV_setAppInstance(win32::GetModuleHandle(nullptr));
    win32::WNDCLASSA wc{};
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = "Plain";
    ASSERT_NE(win32::RegisterClass(&wc), 0);
  }

  void TearDown() override {
    // Contexts are destroyed with the seams that made them.
    try {
      DOV_exit();
    } catch (const Fatal&) {}
    DOV_resetState();
    DOVWIN_resetState();
  }

  static void screen(int bits, uint32_t r = 0, uint32_t g = 0, uint32_t b = 0) {
    headless::Screen s;
    s.bits_per_pixel = bits;
    s.red_mask = r, s.green_mask = g, s.blue_mask = b;
    headless::set_screen(s);
  }

  // A window whose client area is w x h.
  static win32::HWND window(int w, int h) {
    return win32::CreateWindowEx(0, "Plain", "T", win32::WS_POPUP | win32::WS_VISIBLE, 0, 0, w, h,
                                 nullptr, nullptr, win32::GetModuleHandle(nullptr), nullptr);
  }

  // Realises in the window a palette of 256 entries of one colour, each its own (reserved).
  static win32::HDC realiseFlat(win32::HWND w, win32::BYTE r, win32::BYTE g, win32::BYTE b) {
    win32::HDC wdc = win32::GetDC(w);
    win32::LOGPALETTE lp{};
    lp.palVersion = 0x300;
    lp.palNumEntries = 256;
    for (auto& e : lp.palPalEntry) e = {r, g, b, win32::PC_RESERVED};
    win32::SelectPalette(wdc, win32::CreatePalette(&lp), win32::FALSE);
    win32::RealizePalette(wdc);
    return wdc;
  }

  static std::string fatalOf(void (*f)()) {
    try {
      f();
    } catch (const Fatal& e) {
      return e.what();
    }
    return "";
  }
};

}  // namespace wintest
