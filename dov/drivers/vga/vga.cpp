// Standard VGA support: detection through the display combination code, the mode set and the
// way back to the text screen through the video BIOS, pages, the CRT start address, the retrace
// wait and the DAC palette.
#include <cstring>

#include "dov/dovwin/fsdirect.h"
#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/dovwin/libraries.h"
#include "dov/dovwin/pmode.h"
#include "dov/drivers/vga/vga.h"
#include "dov/internal.h"

namespace pc = vz::platform::pc;

namespace {

// The A0000h window, mapped by the first mode set and kept for the run.
uint8_t* videoMemory = nullptr;

constexpr int kStatus = 0x3DA;
constexpr int kDisplayOff = 0x01;  // bit 0: the beam is not drawing (blanking)
constexpr int kRetrace = 0x08;     // bit 3: vertical retrace

RMREGS int10(uint32_t ax, uint32_t bx = 0, uint32_t cx = 0) {
  RMREGS r{};
  r.eax = ax;
  r.ebx = bx;
  r.ecx = cx;
  PM_int86(0x10, &r, &r);
  return r;
}

unsigned biosSel() { return DOVWIN_state.biosSel; }

void waitWhile(int bits) {
  while (XV_inp(kStatus) & bits) {}
}
void waitUntil(int bits) {
  while (!(XV_inp(kStatus) & bits)) {}
}

// The start of a fresh retrace.
void nextRetrace() {
  waitWhile(kRetrace);
  waitUntil(kRetrace);
}

}  // namespace

int VGA_detect(int* driver) {
  DOVPC_init();
  if (!__DOV_haveFsDirect) return 0;
  const RMREGS r = int10(0x1A00);
  const uint8_t active = pc::lo8(r.ebx), alternate = pc::hi8(r.ebx);
  auto vga = [](uint8_t code) { return code == 7 || code == 8; };
  if (pc::lo8(r.eax) != 0x1A || !(vga(active) || vga(alternate))) return 0;
  if (*driver < 1) *driver = 1;
  return 1;
}

void VGA_useMode(modeEntry_t* availableModes, int modeNumber, int row, gmode_t* mi) {
  mi->redMaskSize = mi->greenMaskSize = mi->blueMaskSize = 8;
  mi->redFieldPosition = 16;
  mi->greenFieldPosition = 8;
  mi->blueFieldPosition = 0;
  mi->rsvdMaskSize = mi->rsvdFieldPosition = 0;
  DOV_useMode_(availableModes, modeNumber, row, mi->maxPage + 1);
}

int VGA_setMode(DOVDC* dc, int biosMode, int vesaMode, int16_t* oldMode, int32_t* textLines,
                VGA_saveMemory_t saveMemory) {
  DOVPC_init();
  if (dc) DOVPC_startFullScreen(dc->mi.xRes + 1, dc->mi.yRes + 1);
  *oldMode = static_cast<int16_t>(pc::lo8(int10(0x0F00).eax) & 0x7F);
  *textLines = 0;
  if (*oldMode == 3) {
    const uint8_t lastRow = pc::lo8(int10(0x1130).edx);
    *textLines = lastRow == 42 || lastRow == 49;
  }
  int10(0x0083);  // text mode without clearing display memory
  PM_setByte(biosSel(), 0x10, static_cast<uint8_t>((PM_getByte(biosSel(), 0x10) & ~0x30) | 0x20));
  // A negative BIOS mode: the caller's own hardware sets the mode once the text screen is left.
  const bool leaveOnly = biosMode < 0;
  if (leaveOnly) PM_setByte(biosSel(), 0x49, 0x10);
  if (saveMemory) saveMemory(vesaMode);
  if (!leaveOnly) {
    PM_setByte(biosSel(), 0x49, 0x10);
    int10(static_cast<uint32_t>(biosMode), static_cast<uint32_t>(vesaMode));
  }
  if (!videoMemory) {
    videoMemory = static_cast<uint8_t*>(PM_mapPhysicalAddr(0xA0000, 0xFFFF));
    if (!videoMemory) {
      DOVPC_disableFullScreen();
      DOV_fatalError("Unable to obtain video memory pointer!\n");
    }
  }
  if (dc) {
    dc->surface = videoMemory;
    dc->originOffset = 0;
    dc->v->setActivePage = VGA_setActivePage;
    dc->v->setVisualPage = VGA_setVisualPage;
    dc->v->setDisplayStart = DRV_stub;
    dc->v->vSync = VGA_vSync;
    dc->realizePalette = VGA_realizePalette;
    dc->beginDirectAccess = DRV_stub;
    dc->endDirectAccess = DRV_stub;
  }
  return 1;
}

void VGA_restoreMode(int oldMode, int textLines, VGA_restoreMemory_t restoreMemory) {
  VGA_setCRTStart(0, 0, 0);
  if (restoreMemory) restoreMemory();
  if (oldMode == 7)
    PM_setByte(biosSel(), 0x10, static_cast<uint8_t>(PM_getByte(biosSel(), 0x10) | 0x30));
  int10(static_cast<uint32_t>(oldMode & 0xFF));
  if (textLines) {
    int10(0x1112);  // the 8x8 font: 43 or 50 lines
    if (pc::lo8(int10(0x1130).edx) == 42) {
      // 43 lines: the BIOS's cursor emulation off and the cursor on scan lines 6 and 7.
      PM_setByte(biosSel(), 0x87, static_cast<uint8_t>(PM_getByte(biosSel(), 0x87) | 1));
      int10(0x0100, 0, 0x0607);
    }
  }
  DOVPC_disableFullScreen();
}

void VGA_setActivePage(DOVDC* dc, int page) {
  if (page < 0 || page > dc->mi.maxPage) return;
  dc->v->activePage = page;
  const int32_t offset = dc->mi.pageSize * page;
  dc->surface = videoMemory + offset;
  dc->originOffset = offset;
  FULLSCREEN_setSurface_(dc, dc->surface);  // Escape 42 to the context's GDI device
}

void VGA_setVisualPage(DOVDC* dc, int page, int waitVRT) {
  if (page < 0 || page > dc->mi.maxPage) return;
  dc->v->visualPage = page;
  VGA_setCRTStart(dc->mi.pageSize * page, 0, waitVRT);
}

void VGA_setCRTStart(int offset, int, int waitVRT) {
  if (waitVRT) waitWhile(kDisplayOff);
  XV_outpw(0x3D4, 0x0C | (offset & 0xFF00));
  XV_outpw(0x3D4, 0x0D | (offset & 0xFF) << 8);
  if (waitVRT) waitUntil(kRetrace);
}

void VGA_vSync(DOVDC*) {
  waitWhile(kDisplayOff);
  waitUntil(kRetrace);
}

void VGA_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT) {
  palette_t narrow[256];
  const palette_t* table = pal;
  if (!dc->v->haveWidePalette) {
    for (int i = index; i < index + num && i < 256; ++i)
      narrow[i] = {static_cast<uint8_t>(pal[i].blue >> 2), static_cast<uint8_t>(pal[i].green >> 2),
                   static_cast<uint8_t>(pal[i].red >> 2), pal[i].alpha};
    table = narrow;
  }
  VGA_blastPalette(table + index, num, index, dc->v->snowLevel, waitVRT);
  FULLSCREEN_setColors_(dc, dc->colorTab);  // Escape 43 to the context's GDI device
}

void VGA_blastPalette(const palette_t* pal, int num, int index, int maxProg, int waitVRT) {
  XV_outp(0x3C8, index);
  // A level of 0 (or less) would never end: all entries go in one retrace.
  const int chunk = waitVRT && maxProg > 0 ? maxProg : num;
  for (int done = 0; done < num; done += chunk) {
    // Each chunk in a retrace of its own, so no more than `maxProg` entries share one.
    if (waitVRT) nextRetrace();
    for (int i = done; i < num && i < done + chunk; ++i) {
      XV_outp(0x3C9, pal[i].red);
      XV_outp(0x3C9, pal[i].green);
      XV_outp(0x3C9, pal[i].blue);
    }
  }
}

void VGA_destroyDC(DOVDC* dc, int row) {
  FULLSCREEN_destroyHDC(dc);
  if (dc->zbuffer && !(dc->flags & DOV_ZBUFFER_BORROWED)) {
    DOV_free(dc->zbuffer);
    dc->zbuffer = nullptr;
  }
  DOV_releaseDriverState_(dc, row);
}

bool VGA_attachDC(DOVDC* dc, int row, int driverId, int modeId, void* p4,
                  void (*restoreTextMode)(DOVDC*), int (*restoreGraphMode)(DOVDC*),
                  void (*destroy)(DOVDC*)) {
  if (!DOV_attachDriverState_(dc, row)) return false;
  dispBlock_t* g = dc->v;
  g->hwnd = p4;
  g->driverId = driverId;
  g->modeId = modeId;
  dc->deviceType = DOV_DISPLAY_DC;
  g->restoreTextMode = restoreTextMode;
  g->restoreGraphMode = restoreGraphMode;
  g->destroy = destroy;
  g->makeOffscreenDC = nullptr;
  g->makeLinearOffscreenDC = nullptr;
  return true;
}
