// Headless GDI tests: a chosen screen, a popup window whose client area is its whole rectangle,
// and helpers to make bitmap sections and read captured frames.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win32/headless.h"
#include "platform/win32/win32.h"

namespace gditest {

using namespace win32;

inline LRESULT plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

class Gdi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the class registration, so a test starts from the layer's default
    // state and "Plain" is registered afresh; a failed registration ends the set-up there.
    vz::platform::win32::headless::reset();
    vz::platform::win32::headless::set_echo(false);
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "Plain";
    ASSERT_NE(RegisterClass(&wc), 0);
  }

  static void screen(int bits, std::uint32_t r = 0, std::uint32_t g = 0, std::uint32_t b = 0) {
    vz::platform::win32::headless::Screen s;
    s.width = 800;
    s.height = 600;
    s.bits_per_pixel = bits;
    s.red_mask = r, s.green_mask = g, s.blue_mask = b;
    vz::platform::win32::headless::set_screen(s);
  }

  static HWND window(int w, int h) {
    return CreateWindowEx(0, "Plain", "T", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                          GetModuleHandle(nullptr), nullptr);
  }

  // A bitmap section selected into a new memory context.
  struct Dib {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    std::uint8_t* bits = nullptr;
    int pitch = 0;
  };
  static Dib dib(int w, int h, int bpp, DWORD compression = BI_RGB,
                 std::vector<std::uint32_t> masks = {}, const RGBQUAD* colors = nullptr) {
    BITMAPINFO bi{};
    // A negative height makes the rows run top-down, so bits[0] belongs to the top left pixel.
    bi.bmiHeader = {
        sizeof(BITMAPINFOHEADER), w, -h, 1, static_cast<WORD>(bpp), compression, 0, 0, 0, 0, 0};
    // Three masks of four bytes are read, so a non-empty vector must hold at least three; a colour
    // table given as well overwrites them.
    if (!masks.empty()) std::memcpy(bi.bmiColors, masks.data(), 12);
    if (colors) std::memcpy(bi.bmiColors, colors, sizeof bi.bmiColors);
    Dib d;
    void* p = nullptr;
    d.dc = CreateCompatibleDC(nullptr);
    d.bm = CreateDIBSection(d.dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    d.bits = static_cast<std::uint8_t*>(p);
    // Rows are padded to whole 32-bit units: 5 pixels of 8 bits give (40 + 31) / 32 = 2 units, or
    // 8 bytes.
    d.pitch = ((w * bpp + 31) / 32) * 4;
    if (d.bm) SelectObject(d.dc, d.bm);
    return d;
  }

  // Frame rows follow one another without padding, so pixel (1, 2) of a frame 4 wide is element 9;
  // f must not be null and the point must lie inside the frame.
  static std::uint32_t at(const vz::platform::win32::headless::Frame* f, int x, int y) {
    return f->xrgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(f->width) +
                   static_cast<std::size_t>(x)];
  }
};

}  // namespace gditest
