// Shows mode 10 (320x200, 256 colours) through VGA8.DRV on the emulated PC: colour bars in the
// default palette, then a fade to black and back through the DAC with retrace waits. Then Mode X
// through VGAX.DRV: mode 7 (320x240) with two pages drawn differently and shown in turn through
// the CRT start, and mode 8 (320x400).
//
//   VZ_PC_DISPLAY=vga vga_show [milliseconds of the bars, default 2000]
//
// Needs a display (or Xvfb); prints what it showed at each phase.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/startup.h"
#include "dov/drivers/display.h"
#include "dov/drivers/vga/vga.h"
#include "dov/ellipse.h"
#include "dov/line.h"
#include "dov/text.h"
#include "platform/backend/backend.h"
#include "platform/backend/clock.h"
#include "platform/fsdir/fsdir.h"
#include "platform/pc/pc.h"
#include "platform/win32/win32.h"
#include "tests/support/show_window.h"

namespace {

// Sixteen bars of the standard colours over the grey ramp, a white border and a yellow cross.
void paint(DOVDC* dc) {
  for (int y = 0; y < 200; ++y) {
    uint8_t* row = static_cast<uint8_t*>(dc->surface) + y * dc->mi.bytesPerLine;
    for (int x = 0; x < 320; ++x) {
      uint8_t c = y < 100 ? static_cast<uint8_t>(x / 20) : static_cast<uint8_t>(16 + x / 20);
      if (y >= 150) c = static_cast<uint8_t>(32 + (x * 216) / 320);
      if (x == 160 || y == 100) c = 14;
      if (x < 2 || x >= 318 || y < 2 || y >= 198) c = 15;
      row[x] = c;
    }
  }
}

// Pumps messages for `ms` milliseconds; false when the window was closed.
bool pump(uint32_t ms) { return vz::test::pump_show_window(ms, 10); }

constexpr fix32_t I(int v) { return v * 65536; }

// A Mode X page through the library's drawing calls: a frame, bands in the pen styles and write
// modes, lines, ellipses and a polygon; `page` shifts the shapes so the two pages differ.
void paintModeX(DOVDC* dc, int page) {
  const int w = dc->mi.xRes + 1, h = dc->mi.yRes + 1;
  DOV_setColor(page ? 1 : 0);
  DOV_fillRectCoord(0, 0, w, h);
  DOV_setColor(15);
  DOV_rectCoord(0, 0, w, h);
  for (int i = 0; i < 16; ++i) {
    DOV_setColor(static_cast<color_t>(32 + i * 13));
    DOV_fillRectCoord(4 + i * 19, 4, 4 + i * 19 + 18, 24);  // groups cut at every edge
  }
  const pattern_t hatch = {{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};
  DOV_setPenBitmapPattern(&hatch);
  DOV_setBackColor(8);
  for (int style = 1; style <= 2; ++style) {
    DOV_setPenStyle(style);
    DOV_setColor(14);
    DOV_fillRectCoord(6, 30 + style * 22, 150, 48 + style * 22);
  }
  DOV_setPenStyle(DOV_BITMAP_SOLID);
  DOV_setWriteMode(DOV_XOR_MODE);
  DOV_setColor(0x2F);
  DOV_fillRectCoord(80, 40, 240, 110);
  DOV_setWriteMode(DOV_REPLACE_MODE);
  const int cx = page ? 230 : 90;
  DOV_setColor(12);
  DOV_fillEllipseCoord(cx, h / 2 + 20, 50, h / 6);
  DOV_setColor(11);
  DOV_ellipseCoord(cx, h / 2 + 20, 60, h / 5);
  DOV_setColor(10);
  const fxpoint_t tri[] = {{I(page ? 40 : 180), I(h - 10)},
                           {I(page ? 140 : 310), I(h - 70)},
                           {I(page ? 100 : 250), I(h - 10)}};
  __DOV_dc.polygon(3, tri, sizeof tri[0], 0, 0);
  for (int i = 0; i < 12; ++i) {
    DOV_setColor(static_cast<color_t>(40 + i * 5));
    DOV_lineCoord(page ? 319 - i * 8 : i * 8, 120, page ? 200 : 120, h - 2 - i * 3);
  }
}

// Mode `mode` on VGAX.DRV; null (with the reason printed) when it cannot be entered.
DOVDC* enterModeX(int mode) {
  if (!DOV_changeDisplayMode(mode)) {
    std::fprintf(stderr, "vga_show: mode %d: %s\n", mode, DOV_errorMsg(DOV_result()));
    return nullptr;
  }
  DOVDC* dc = DOV_createDisplayDC(1);
  if (!dc) {
    std::fprintf(stderr, "vga_show: mode %d: %s\n", mode, DOV_errorMsg(DOV_result()));
    return nullptr;
  }
  DOV_makeCurrentDC(dc);
  DOV_realizePalette(dc, 256, 0, 0);
  return dc;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t phase =
      argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 2000;
  if (vz::platform::select_backend(vz::platform::Backend::sdl2) != vz::platform::Backend::sdl2) {
    std::fprintf(stderr, "vga_show: no display for SDL2\n");
    return 1;
  }
  DOVWIN_install();
  DOVWIN_installFullScreen();
  if (vz::platform::fsdir::profile() != "vga") {
    std::fprintf(stderr, "vga_show: run it with VZ_PC_DISPLAY=vga\n");
    return 1;
  }
  DOV_setAppInstance(win32::GetModuleHandle(nullptr));
  DOV_registerAllDispDrivers(false, true, true);
  DOV_registerAllMemDrivers();
  int driver = -1, mode = 10;
  if (!DOV_init(&driver, &mode, ".")) {
    std::fprintf(stderr, "vga_show: %s\n", DOV_errorMsg(DOV_result()));
    return 1;
  }
  vz::test::open_show_window(320, 200);

  DOVDC* dc = DOV_createDisplayDC(1);
  if (!dc) {
    std::fprintf(stderr, "vga_show: no display context: %s\n", DOV_errorMsg(DOV_result()));
    return 1;
  }
  DOV_makeCurrentDC(dc);
  DOV_realizePalette(dc, 256, 0, 0);
  paint(dc);
  std::printf("vga_show: mode 10 on %s, colour bars in the default palette\n",
              DOV_modeDriverName(10));
  bool open = pump(phase);

  // The fade: the whole DAC each retrace, darker and then lighter again.
  palette_t pal[256];
  for (int step = 0; open && step <= 64; ++step) {
    const int level = step <= 32 ? 32 - step : step - 32;
    for (int i = 0; i < 256; ++i) {
      pal[i].red = static_cast<uint8_t>(__VGA8_defPal[i].red * level / 32);
      pal[i].green = static_cast<uint8_t>(__VGA8_defPal[i].green * level / 32);
      pal[i].blue = static_cast<uint8_t>(__VGA8_defPal[i].blue * level / 32);
      pal[i].alpha = 0;
    }
    VGA_realizePalette(dc, pal, 256, 0, 1);
    open = pump(phase / 64);
  }
  std::printf("vga_show: faded out and in through the DAC (%llu pictures)\n",
              static_cast<unsigned long long>(vz::platform::pc::presents()));
  if (open) pump(phase / 2);
  DOV_destroyDC(dc);

  // Mode X, mode 7: page 1 drawn while page 0 shows, then the two shown in turn.
  dc = open ? enterModeX(7) : nullptr;
  if (dc) {
    for (int page = 0; page < 2; ++page) {
      DOV_setActivePage(dc, page);
      paintModeX(dc, page);
    }
    std::printf("vga_show: mode 7 on %s, %d pages, two drawn\n", DOV_modeDriverName(7),
                DOV_maxPage(dc) + 1);
    for (int flip = 0; open && flip < 4; ++flip) {
      DOV_setVisualPage(dc, flip & 1, 1);
      std::printf("vga_show: showing page %d (CRT start %u)\n", flip & 1,
                  static_cast<unsigned>(vz::platform::pc::crt_start()));
      open = pump(phase / 2);
    }
    DOV_destroyDC(dc);
  }
  dc = open ? enterModeX(8) : nullptr;
  if (dc) {
    paintModeX(dc, 0);
    std::printf("vga_show: mode 8, 320x400\n");
    open = pump(phase);
    DOV_destroyDC(dc);
  }
  DOV_exit();
  std::printf("vga_show: back to text mode %d\n", vz::platform::pc::video_mode());
  return 0;
}
