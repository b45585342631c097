// Shows mode 10 (320x200, 256 colours) through VGA8.DRV on the emulated PC: colour bars in the
// default palette, then a fade to black and back through the DAC with retrace waits.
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

}  // namespace

int main(int argc, char** argv) {
  const uint32_t phase = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 2000;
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
  DOV_exit();
  std::printf("vga_show: back to text mode %d\n", vz::platform::pc::video_mode());
  return 0;
}
