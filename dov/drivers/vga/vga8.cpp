// "VGA8.DRV": 320x200 in 256 colours (BIOS mode 13h), drawn with the 8-bit packed routines
// straight into the A0000h window.
#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/drivers/display.h"
#include "dov/drivers/svga/linear.h"
#include "dov/drivers/vga/vga.h"
#include "dov/internal.h"

// Provides one display mode, number 10, whose numbers live in a single table entry. Detection
// registers that entry, and initialisation copies it into the context, attaches the shared state,
// fills the drawing slots and sets the BIOS mode last. The text mode found at that moment is kept
// in the shared state for the way back.
gmode_t VGA8_modes[1] = {[] {
  gmode_t m{};
  m.xRes = 319;
  m.yRes = 199;
  m.bitsPerPixel = 8;
  m.numberOfPlanes = 1;
  m.maxColor = 255;
  m.maxPage = 0;
  m.bytesPerLine = 320;
  m.aspectRatio = 1200;
  m.pageSize = 65536;
  m.scratch1 = 0x13;
  m.scratch2 = 0;
  return m;
}()};

driverRecord_t VGA8_driver = DOV_makeDriverRecord(
    "VGA8.DRV", "VGA 320x200 256 colour display driver", 1, VGA8_detect, VGA8_initDriver);

namespace {

constexpr int kMode = 10;

void destroyDC(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_VGA8); }

}  // namespace

int VGA8_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* availableModes) {
  if (forceDriver < 1 || !VGA_detect(driver)) return 0;
  VGA_useMode(availableModes, kMode, row, &VGA8_modes[0]);
  return 1;
}

int VGA8_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                    int) {
  if (virtualX != -1 || virtualY != -1) return 0;  // no virtual screen in this mode
  dc->mi = VGA8_modes[0];
  // Must come before any use of dc->v, which the mode set also writes through.
  if (!VGA_attachDC(dc, DOV_ROW_VGA8, driverId, modeId, p4, VGA8_restoreTextMode,
                    VGA8_restoreGraphMode, destroyDC))
    return 0;
  dispBlock_t* g = dc->v;
  // Runs before the mode set, so the surface, page and palette slots assigned there are the ones
  // that remain.
  LINEAR8_initInternal(dc);
  return VGA_setMode(dc, dc->mi.scratch1, dc->mi.scratch2, &g->savedMode, &g->textLines, nullptr);
}

palette_t* VGA8_getDefaultPalette(DOVDC*) { return __VGA8_defPal; }

int VGA8_restoreGraphMode(DOVDC* dc) {
  // Throwaway results: writing them to the shared state would replace the text mode that
  // VGA8_restoreTextMode needs.
  int16_t mode = 0;
  int32_t lines = 0;
  return VGA_setMode(dc, dc->mi.scratch1, dc->mi.scratch2, &mode, &lines, nullptr);
}

void VGA8_restoreTextMode(DOVDC* dc) {
  VGA_restoreMode(dc->v->savedMode, dc->v->textLines, nullptr);
}
