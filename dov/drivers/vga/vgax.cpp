// Mode X's mode table, register program and driver frame: detection, the mode set, the way back
// and the operation slots.
#include "dov/drivers/vga/vgax.h"

#include "dov/drivers/display.h"
#include "dov/drivers/packed/packed.h"
#include "dov/drivers/vga/vga.h"
#include "dov/emulate/ellipse.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/polygon.h"
#include "dov/emulate/shaded.h"
#include "dov/emulate/text.h"
#include "dov/internal.h"
#include "dov/translate.h"

namespace {

// Runs four planar modes, numbers 6 to 9, on top of BIOS mode 13h. Two tables share one order,
// geometry in VGAX_modes and register values in kTweaks, and both are indexed by the mode number
// less VGAX_FIRST_MODE. Every entry into graphics takes two steps, VGA_setMode and then
// EnterModeX, because the BIOS call alone leaves the chained layout. VGAX_initInternal fills the
// context's slots with planar routines where they exist and emulated ones elsewhere.
gmode_t mode(int yRes, int maxPage, int aspectRatio, int pageSize) {
  gmode_t m{};
  m.xRes = 319;
  m.yRes = yRes;
  m.bitsPerPixel = 8;
  m.numberOfPlanes = 1;
  m.maxColor = 255;
  m.maxPage = maxPage;
  m.bytesPerLine = 80;
  m.aspectRatio = aspectRatio;
  m.pageSize = pageSize;
  m.scratch1 = 0x13;
  m.scratch2 = 0;
  return m;
}

constexpr uint8_t k200[][2] = {{0x14, 0x00}, {0x17, 0xE3}};
// Order matters: registers 06h and 07h are writable only while bit 7 of 11h is clear, and the
// value for 11h here (ACh) sets that bit again.
constexpr uint8_t k240[][2] = {{0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x41}, {0x10, 0xEA},
                               {0x11, 0xAC}, {0x12, 0xDF}, {0x14, 0x00}, {0x15, 0xE7},
                               {0x16, 0x06}, {0x17, 0xE3}};
constexpr uint8_t k400[][2] = {{0x09, 0x40}, {0x14, 0x00}, {0x17, 0xE3}};
constexpr uint8_t k480[][2] = {{0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x40}, {0x10, 0xEA},
                               {0x11, 0xAC}, {0x12, 0xDF}, {0x14, 0x00}, {0x15, 0xE7},
                               {0x16, 0x06}, {0x17, 0xE3}};

// N is deduced from the array, so count always matches the table. Only a pointer is kept, so the
// array must outlive the result, as the constants above do.
template <int N>
constexpr VGAX_tweak_t tweak(uint8_t misc, const uint8_t (&regs)[N][2]) {
  return {misc, N, regs};
}
const VGAX_tweak_t kTweaks[VGAX_MODE_COUNT] = {tweak(0x63, k200), tweak(0xE3, k240),
                                               tweak(0x63, k400), tweak(0xE3, k480)};

}  // namespace

// All pages of a mode must fit in the 64K window: 4 * 16000 = 64000, 3 * 19200 = 57600, 2 * 32000
// = 64000, while a second page of 38400 would not fit. A page is 80 bytes times the row count, and
// yRes is the last row, not the number of rows.
gmode_t VGAX_modes[VGAX_MODE_COUNT] = {mode(199, 3, 1200, 16000), mode(239, 2, 1000, 19200),
                                       mode(399, 1, 600, 32000), mode(479, 0, 500, 38400)};

const VGAX_tweak_t* VGAX_tweaks(int mode) {
  // Mode 6 gives index 0 and mode 9 index 3; 5 and 10 fall outside and give null.
  const int i = mode - VGAX_FIRST_MODE;
  return i >= 0 && i < VGAX_MODE_COUNT ? &kTweaks[i] : nullptr;
}

bool EnterModeX(int mode) {
  const VGAX_tweak_t* t = VGAX_tweaks(mode);
  if (!t) return false;
  // A word write puts the low byte in the index register and the high byte in the data register at
  // port + 1, so 0604h stores 06h in register 4.
  XV_outpw(0x3C4, 0x0604);  // memory mode: chain-4 and odd/even off
  XV_outpw(0x3C4, 0x0100);  // synchronous reset while the clock may change
  XV_outp(0x3C2, t->misc);
  // Ends the reset begun above, now that the clock is chosen; the sequencer stays halted until
  // then.
  XV_outpw(0x3C4, 0x0300);
  XV_clrinx(0x3D4, 0x11, 0x80);  // unlock CRTC 0-7
  // The pair {06h, 0Dh} goes out as the word 0D06h. Registers not in the table keep what BIOS mode
  // 13h gave them.
  for (int i = 0; i < t->count; ++i) XV_outpw(0x3D4, t->regs[i][0] | t->regs[i][1] << 8);
  XV_outp(0x3C4, 0x02);
  return true;
}

driverRecord_t VGAX_driver = DOV_makeDriverRecord(
    "VGAX.DRV", "VGA unchained 256 colour display driver", 1, VGAX_detect, VGAX_initDriver);

namespace {

void destroyModeX(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_VGAX); }

}  // namespace

// Each mode is registered under VGAX_FIRST_MODE + i, the same offset that VGAX_initDriver takes
// off again to find its entry.
int VGAX_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* availableModes) {
  if (forceDriver < 1 || !VGA_detect(driver)) return 0;
  for (int i = 0; i < VGAX_MODE_COUNT; ++i)
    VGA_useMode(availableModes, VGAX_FIRST_MODE + i, row, &VGAX_modes[i]);
  return 1;
}

int VGAX_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                    int) {
  if (virtualX != -1 || virtualY != -1) return 0;  // the planes hold pages, not a virtual screen
  const int i = modeId - VGAX_FIRST_MODE;
  // Checked before the table is read and before any state is attached, so a refused mode leaves
  // the context untouched.
  if (i < 0 || i >= VGAX_MODE_COUNT) return 0;
  dc->mi = VGAX_modes[i];
  if (!VGA_attachDC(dc, DOV_ROW_VGAX, driverId, modeId, p4, VGAX_restoreTextMode,
                    VGAX_restoreGraphMode, destroyModeX))
    return 0;
  dispBlock_t* g = dc->v;
  DOV_computePF_(dc);
  // Fills the slots before the mode set, which then assigns the page, retrace and direct-access
  // slots itself.
  VGAX_initInternal(dc);
  if (!VGA_setMode(dc, dc->mi.scratch1, dc->mi.scratch2, &g->savedMode, &g->textLines, nullptr))
    return 0;
  // The result can be ignored: modeId was range-checked above, and that is the only reason for a
  // refusal.
  EnterModeX(modeId);
  return 1;
}

int VGAX_restoreGraphMode(DOVDC* dc) {
  // The mode found now goes to locals, so savedMode and textLines still describe the text screen
  // met at initialisation.
  int16_t mode = 0;
  int32_t lines = 0;
  // The BIOS mode set chains the adapter again.
  if (!VGA_setMode(dc, dc->mi.scratch1, dc->mi.scratch2, &mode, &lines, nullptr)) return 0;
  // VGA_attachDC stored modeId in the shared state, which is how the right register table is found
  // again.
  EnterModeX(dc->v->modeId);
  return 1;
}

void VGAX_restoreTextMode(DOVDC* dc) {
  VGA_restoreMode(dc->v->savedMode, dc->v->textLines, nullptr);
}

palette_t* VGAX_getDefaultPalette(DOVDC*) { return __VGA8_defPal; }

void VGAX_initInternal(DOVDC* dc) {
  // VGA_realizePalette passes this on as the most entries per retrace, so even a full 256-entry
  // palette is written in one.
  dc->v->snowLevel = 256;
  dc->ellipseXor = 1;
  dc->packedAccess = 0;  // the planes are reached only through the adapter
  dc->flags |= DOV_ACCESS_VIDEO_MEMORY;
  dc->getWinDC = DRV_getWinDC;
  dc->getDefaultPalette = VGAX_getDefaultPalette;
  dc->realizePalette = VGA_realizePalette;
  DRV_useDefaultAttributeSlots(dc);
  dc->beginDrawing = VGAX_beginDrawing;
  dc->endDrawing = VGAX_endDrawing;
  dc->restoreController = VGAX_restoreController;
  dc->beginPixel = VGAX_beginPixel;
  dc->getPixel = VGAX_getPixel;
  dc->putPixel = VGAX_putPixel;
  dc->endPixel = VGAX_endPixel;
  dc->getScanLine = VGAX_getScanLine;
  dc->putScanLine = VGAX_putScanLine;
  dc->stretchScanLine2x = VGAX_stretchScanLine2x;
  dc->stretchScanLine = VGAX_stretchScanLine;
  dc->putSrcTransparent = VGAX_putSrcTransparent;
  dc->putDstTransparent = VGAX_putDstTransparent;
  dc->ditherPixel = VGAX_ditherPixel;
  dc->beginShadedDrawing = dc->beginZDrawing = dc->beginZShadedDrawing = DOV_beginPixel;
  dc->endShadedDrawing = dc->endZDrawing = dc->endZShadedDrawing = DOV_endPixel;

  DOV_setLineVecs_(dc, VGAX_line);
  DOV_setScanLineVecs_(dc, VGAX_scanLine);
  DOV_setFillRectVecs_(dc, VGAX_fillRect);
  for (rvecs_t* g : {&dc->patt, &dc->colorPatt, &dc->fatSolid, &dc->fatRopSolid, &dc->fatPatt,
                     &dc->fatColorPatt})
    g->line = __EMU__fatPenLine;
  DOV_setTrapVecs_(dc, __EMU__trap);
  DOV_setDrawScanListVecs_(dc, VGAX_drawScanList);
  PACKED_missingRoutines_(dc);  // regions and the copies of a hardware blitter: not built
  DOV_setEllipseVecs_(dc, VGAX_ellipse);
  PACKED_softwareShapes_(dc);  // ellipse fills and arcs, fat-pen ellipses, polygons
  // Dithered colours: the halftone through the pixel routine. A fill in this group goes the
  // same way: the planar fill would store the colour's low byte, not its halftone.
  dc->dither.line = __EMU__line;
  dc->dither.scanLine = __EMU__scanLine;
  dc->dither.drawScanList = __EMU__drawScanList;
  dc->dither.ellipse = __EMU__ellipse;
  dc->dither.fillRect = __EMU__fillRect;

  dc->putMonoImage = VGAX_putMonoImage;
  dc->putMouseImage = VGAX_putMouseImage;
  PACKED_softwareImages_(dc);
  // Assigned after the call above, so the planar copy holds the slot whatever that call put there.
  dc->putImage = VGAX_putImage;
  // Sizes are rounded out to whole groups: columns 5 to 9 of two rows (left 5, right 10) take 2 *
  // (12 - 4) + 18 = 34 bytes.
  dc->divotSize = VGAX_divotSize;
  dc->rgbLine = __EMU__rgbLine;
  dc->cTri = __EMU__cTri;
  dc->rgbTri = __EMU__rgbTri;
  dc->cQuad = __EMU__cQuad;
  dc->rgbQuad = __EMU__rgbQuad;
  dc->cTrap = __EMU__cTrap;
  dc->rgbTrap = __EMU__rgbTrap;
  dc->zBegin = __EMU__zBegin;
}
