// Shows the game's frame path in real windows: a 320x240 16-bit memory context with a test
// picture, copied one to one into a 320x240 window and stretched to twice its size into a
// 640x480 window, through the library's windowed contexts. Both windows must show the same
// picture (colour bars over a red-to-blue ramp, a white frame, a yellow diagonal).
//
//   windowed_show [milliseconds to keep the windows open, default 3000]
//
// Needs a display (or Xvfb); prints what it showed.
#include <cstdio>
#include <cstdlib>

#include "dov/blit.h"
#include "dov/dovwin/startup.h"
#include "dov/dovwin/windowed.h"
#include "platform/backend/backend.h"
#include "platform/backend/clock.h"
#include "platform/win32/win32.h"
#include "tests/support/show_window.h"

namespace {

win32::HWND open(const char* title, int x, int width, int height) {
  const win32::DWORD style =
      win32::WS_OVERLAPPED | win32::WS_CAPTION | win32::WS_SYSMENU | win32::WS_VISIBLE;
  win32::RECT r{0, 0, width, height};
  win32::AdjustWindowRect(&r, style, win32::FALSE);
  return win32::CreateWindowEx(0, "VZ Show", title, style, x, 20, r.right - r.left,
                               r.bottom - r.top, nullptr, nullptr, win32::GetModuleHandle(nullptr),
                               nullptr);
}

// Colour bars over a ramp, framed in white, crossed by a yellow diagonal.
void paint(DOVDC* dc) {
  const pixel_format_t* pf = &dc->pf;
  const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                          {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
  for (int y = 0; y < 240; ++y) {
    auto* row =
        reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(dc->surface) + y * dc->mi.bytesPerLine);
    for (int x = 0; x < 320; ++x) {
      int r, g, b;
      if (y < 160) {
        const int* c = bars[x / 40];
        r = c[0], g = c[1], b = c[2];
      } else {
        r = 255 - x * 255 / 319, g = 0, b = x * 255 / 319;
      }
      if (x < 4 || x >= 316 || y < 4 || y >= 236) r = g = b = 255;
      if (y == x * 3 / 4) r = 255, g = 255, b = 0;
      row[x] = static_cast<uint16_t>(DOV_packColor(pf, r, g, b));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long keep = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
  if (vz::platform::select_backend(vz::platform::Backend::sdl2) != vz::platform::Backend::sdl2) {
    std::fprintf(stderr, "windowed_show: no display for SDL2\n");
    return 1;
  }
  DOVWIN_install();
  DOV_setAppInstance(win32::GetModuleHandle(nullptr));
  DOV_registerAllMemDrivers();
  if (!DOV_initWindowed(".")) return 1;
  win32::WNDCLASSA wc{};
  wc.lpfnWndProc = vz::test::show_window_proc;
  wc.lpszClassName = "VZ Show";
  wc.hbrBackground = win32::GetStockObject(win32::BLACK_BRUSH);
  win32::RegisterClass(&wc);
  win32::HWND small = open("one to one", 20, 320, 240);
  win32::HWND large = open("doubled", 380, 640, 480);
  DOVDC* one = DOV_createWindowedDC(small);
  DOVDC* two = DOV_createWindowedDC(large);
  if (!one || !two) {
    std::fprintf(stderr, "windowed_show: no windowed context: %s\n", DOV_errorMsg(DOV_result()));
    return 1;
  }
  // As the game does: the screen's own 16-bit format, else 5:6:5.
  const int screenBits = DOV_getBitsPerPixel(one);
  const bool own = screenBits == 15 || screenBits == 16;
  DOVDC* frame = DOV_createMemoryDC(320, 240, own ? screenBits : 16,
                                    own ? &one->pf : &__DOV_pixelFormats[DOV_pf565]);
  if (!frame) return 1;
  paint(frame);
  std::printf("screen %d bits per pixel, frame %d bits, %s\n", screenBits, frame->mi.bitsPerPixel,
              own ? "copied as it is" : "converted by GDI");

  const uint32_t start = vz::platform::clock::now_ms();
  int shown = 0;
  bool quit = false;
  while (!quit && vz::platform::clock::diff(vz::platform::clock::now_ms(), start) < keep) {
    DOV_bitBltCoord(one, frame, 0, 0, 320, 240, 0, 0, DOV_REPLACE_MODE);
    DOV_stretchBltCoord(two, frame, 0, 0, 320, 240, 0, 0, 640, 480);
    ++shown;
    win32::MSG m;
    while (win32::PeekMessage(&m, nullptr, 0, 0, win32::PM_REMOVE)) {
      if (m.message == win32::WM_QUIT) quit = true;
      win32::TranslateMessage(&m);
      win32::DispatchMessage(&m);
    }
    win32::Sleep(50);
  }
  std::printf("presented %d frames in each window\n", shown);
  DOV_exit();
  return 0;
}
