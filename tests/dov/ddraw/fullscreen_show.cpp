// Shows the game's 320x240 frame in full screen through the DirectDraw driver (mode 42, two
// pages, the picture scaled to fit the desktop with its aspect kept), then back in the
// application's window through a windowed context, as the window framework switches them.
// The picture: eight colour bars over a grey ramp, a white border and a yellow cross. A second
// full-screen phase copies a checkered badge into the page after every flip through the display
// context's GDI context.
//
//   fullscreen_show [milliseconds of each phase, default 2000] [8]
//
// With "8" the full-screen phase uses the 8-bit mode 12 instead: the frame halftoned onto the
// halftone palette, with the mouse pointer shown at the screen's centre.
//
// Needs a display (or Xvfb); prints what it showed at each phase.
#include <cstdio>
#include <cstdlib>

#include "dov/blit.h"
#include "dov/dovwin/cursor.h"
#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/startup.h"
#include "platform/backend/backend.h"
#include "platform/backend/clock.h"
#include "platform/ddraw/control.h"
#include "platform/win32/win32.h"
#include "tests/support/show_window.h"

namespace {

void paint(DOVDC* dc) {
  const int bars[8][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 255, 0},
                          {0, 255, 255}, {0, 0, 255},   {255, 0, 255}, {128, 128, 128}};
  for (int y = 0; y < 240; ++y) {
    auto* row =
        reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(dc->surface) + y * dc->mi.bytesPerLine);
    for (int x = 0; x < 320; ++x) {
      int r, g, b;
      if (y < 120) {
        r = bars[x / 40][0], g = bars[x / 40][1], b = bars[x / 40][2];
      } else {
        r = g = b = x * 255 / 319;
      }
      if (x == 160 || y == 120) r = 255, g = 255, b = 0;
      if (x < 3 || x >= 317 || y < 3 || y >= 237) r = g = b = 255;
      row[x] = static_cast<uint16_t>(DOV_packColor(&dc->pf, r, g, b));
    }
  }
}

// A 96x64 checkerboard of magenta and cyan 8-pixel squares in a 32-bit section, selected into a
// memory context.
win32::HDC badge() {
  win32::BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(win32::BITMAPINFOHEADER), 96, -64, 1, 32, win32::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  win32::HDC dc = win32::CreateCompatibleDC(nullptr);
  win32::HBITMAP bm = win32::CreateDIBSection(dc, &bi, win32::DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bm) return dc;
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) px[y * 96 + x] = ((x / 8 + y / 8) & 1) ? 0xFF00FFu : 0x00FFFFu;
  win32::SelectObject(dc, bm);
  return dc;
}

// Presents the frame for `ms` milliseconds; false when the window was closed.
template <class Present>
bool run(uint32_t ms, Present present) {
  return vz::test::pump_show_window(ms, 16, present);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t phase =
      argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 2000;
  if (vz::platform::select_backend(vz::platform::Backend::sdl2) != vz::platform::Backend::sdl2) {
    std::fprintf(stderr, "fullscreen_show: no display for SDL2\n");
    return 1;
  }
  DOVWIN_install();
  DOVWIN_installFullScreen();
  DOV_setAppInstance(win32::GetModuleHandle(nullptr));
  DOV_registerAllDispDrivers(false, true, false);
  DOV_registerAllMemDrivers();
  const bool eightBits = argc > 2 && std::strtoul(argv[2], nullptr, 10) == 8;
  int driver = -1, mode = eightBits ? 12 : 42;
  if (!DOV_init(&driver, &mode, ".")) {
    std::fprintf(stderr, "fullscreen_show: %s\n", DOV_errorMsg(DOV_result()));
    return 1;
  }

  win32::HWND main = vz::test::open_show_window(320, 240);

  DOVDC* frame = DOV_createMemoryDC(320, 240, 16, &__DOV_pixelFormats[DOV_pf565]);
  if (!frame) return 1;
  paint(frame);

  // Full screen.
  DOVDC* disp = DOV_createDisplayDC(2);
  if (!disp) {
    std::fprintf(stderr, "fullscreen_show: no display context: %s\n", DOV_errorMsg(DOV_result()));
    return 1;
  }
  DOV_doubleBuffer(disp);
  if (eightBits) {
    palette_t halftone[256];
    DOV_getHalfTonePalette(halftone);
    DOV_setPalette(disp, halftone, 256, 0);
    DOV_realizePalette(disp, 256, 0, 0);
    MS_setCursorColor(DOV_realColor(disp, 235));
    __MS_moveCursor(160, 120);
    MS_show();
  }
  std::printf("full screen: %s through %s, %d pages, window over the desktop: %s\n",
              DOV_modeName(mode), DOV_modeDriverName(mode), DOV_maxPage(disp) + 1,
              vz::platform::win32::IsFullScreenClient(main) ? "yes" : "no");
  std::fflush(stdout);
  bool open = run(phase, [&] {
    DOV_bitBltCoord(disp, frame, 0, 0, 320, 240, 0, 0, DOV_REPLACE_MODE);
    DOV_swapBuffers(disp, 0);
  });
  // The badge through the GDI context, onto whichever page is active after each flip.
  win32::HDC gdi = static_cast<win32::HDC>(DOV_getWinDC(disp));
  win32::HDC picture = badge();
  std::printf("full screen with GDI: %s\n",
              gdi ? "a badge copied into the active page after each flip" : "no GDI context");
  std::fflush(stdout);
  if (open && gdi) {
    open = run(phase, [&] {
      DOV_bitBltCoord(disp, frame, 0, 0, 320, 240, 0, 0, DOV_REPLACE_MODE);
      DOV_makeCurrentDC(disp);
      DOV_beginDirectAccess();
      win32::BitBlt(gdi, 112, 88, 96, 64, picture, 0, 0, win32::SRCCOPY);
      DOV_endDirectAccess();
      DOV_swapBuffers(disp, 0);
    });
  }
  const uint64_t fullScreenPictures = vz::platform::ddraw::presents();

  // Back in the window, as the framework does it: contexts gone, windowed mode, the window
  // sized and shown, a windowed context.
  DOV_destroyDC(disp);
  DOV_changeDisplayMode(DOV_WINDOWED_MODE);
  win32::ShowWindow(main, win32::SW_SHOW);
  win32::SetActiveWindow(main);
  DOVDC* win = DOV_createWindowedDC(main);
  if (!win) {
    std::fprintf(stderr, "fullscreen_show: no windowed context: %s\n", DOV_errorMsg(DOV_result()));
    return 1;
  }
  win32::RECT client;
  win32::GetClientRect(main, &client);
  std::printf("window: client %ldx%ld, over the desktop: %s\n", static_cast<long>(client.right),
              static_cast<long>(client.bottom),
              vz::platform::win32::IsFullScreenClient(main) ? "yes" : "no");
  std::fflush(stdout);
  if (open)
    run(phase, [&] { DOV_bitBltCoord(win, frame, 0, 0, 320, 240, 0, 0, DOV_REPLACE_MODE); });
  std::printf("presented %llu full-screen pictures, then the window\n",
              static_cast<unsigned long long>(fullScreenPictures));
  DOV_exit();
  return 0;
}
