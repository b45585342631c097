/*
 * Drives a display card through a VBE/AF driver: detection loads or borrows that driver and
 * matches its modes to the library's mode numbers, and a mode set maps video memory and fills the
 * context's vectors. With 2-D acceleration the packed routines are first copied to
 * ACCEL_packedVecs, then wrapped in stubs that synchronise with the accelerator, and finally
 * replaced wherever the driver has an entry of its own. The order matters: detection, then the
 * depth's packed routines, then ACCEL_setMode. The driver pointer, the mode tables, the packed
 * copy and the state S are shared by all contexts.
 */
#include "dov/drivers/accel/accel.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>

#include "dov/dovwin/fsdirect.h"
#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/dovwin/libraries.h"
#include "dov/dovwin/pmode.h"
#include "dov/drivers/display.h"
#include "dov/drivers/svga/linear.h"
#include "dov/drivers/svga/svga.h"
#include "dov/drivers/vga/vga.h"
#include "dov/internal.h"

namespace af = vz::platform::pc::af;

// Null until ACCEL_detect has loaded or borrowed a driver. The routines below use it unchecked;
// initDriver is where a missing one is turned away.
AF_devCtx* __DOV_afPtr = nullptr;
// The context as it stood before stubs and accelerated vectors went in. There is one copy for the
// whole program, and the stubs look their routine up in it at each call.
DOVDC ACCEL_packedVecs{};

// Fifteen resolutions for each depth, in mode order. ACCEL_useMode stores the card's mode number
// in scratch1, with the linear flag, and its attributes in scratch2; ACCEL_setMode and
// installAccelerated read them from the context's copy.
gmode_t ACCEL8_modes[15];
gmode_t ACCEL15_modes[15];
gmode_t ACCEL16_modes[15];
gmode_t ACCEL24_modes[15];
gmode_t ACCEL32_modes[15];

namespace {

struct AccelState {
  // -1 before detection has run, then 0 or 1; the answer is kept because each of the four drivers
  // asks.
  int32_t detected = -1;
  // 1 when the card has no linear frame buffer but its bank switching can be hidden behind a
  // virtual one. Banked modes are offered only then.
  int32_t useVFlat = 0;
  bool loadedHere = false;  // the image is ours to unload (not the support library's)
  // What the last successful mode set was asked for, so that ACCEL_restoreGraphMode can repeat it;
  // -1 stands for no virtual screen.
  int32_t virtualX = -1, virtualY = -1, numBuffers = 0;
};
AccelState S;

// Tells whether the loaded driver fills the named entry; the answer decides between an accelerated
// routine and the packed one.
bool has(const char* entry) { return AF_hasEntry(__DOV_afPtr, af::slot_of(entry)); }
bool version20() { return AF_field(__DOV_afPtr, af::kVersion) >= af::kVersion20; }
// First scan line of off-screen memory, read from the driver at each use.
int32_t offY() { return static_cast<int32_t>(AF_field(__DOV_afPtr, af::kOffscreenStartY)); }

// Unloads the driver only if it was loaded here; a borrowed one belongs to the support library.
// With S back at its defaults the next ACCEL_detect starts afresh.
void resetAccel() {
  if (S.loadedHere && __DOV_afPtr) AF_unloadDriver(__DOV_afPtr);
  __DOV_afPtr = nullptr;
  S = AccelState{};
}

// Constructed at program start, which is what puts resetAccel among the library's reset hooks.
struct AccelResetHook {
  AccelResetHook() { DOV_addResetHook_(resetAccel); }
} accelResetHook;

// The resolutions, depths, maxColor and aspect ratios of the linear tables; the rest is filled at
// detection.
void copyTables() {
  // The two lists run in step: entry t of one is copied to entry t of the other.
  const gmode_t* from[5] = {LINEAR8_modes, LINEAR15_modes, LINEAR16_modes, LINEAR24_modes,
                            LINEAR32_modes};
  gmode_t* to[5] = {ACCEL8_modes, ACCEL15_modes, ACCEL16_modes, ACCEL24_modes, ACCEL32_modes};
  for (int t = 0; t < 5; ++t)
    for (int i = 0; i < 15; ++i) {
      // Starting from zeros drops the mode numbers, masks and page counts of an earlier detection.
      gmode_t m{};
      m.xRes = from[t][i].xRes, m.yRes = from[t][i].yRes;
      m.bitsPerPixel = from[t][i].bitsPerPixel;
      m.numberOfPlanes = 1;
      m.maxColor = from[t][i].maxColor;
      m.aspectRatio = from[t][i].aspectRatio;
      to[t][i] = m;
    }
}

// Finds the table entry of a mode from 11 to 85, or null outside that range. Mode 30 is entry 4 of
// the 15-bit table.
gmode_t* tableFor(int mode) {
  if (mode >= 11 && mode <= 25) return &ACCEL8_modes[mode - 11];
  if (mode >= 26 && mode <= 40) return &ACCEL15_modes[mode - 26];
  if (mode >= 41 && mode <= 55) return &ACCEL16_modes[mode - 41];
  if (mode >= 56 && mode <= 70) return &ACCEL24_modes[mode - 56];
  if (mode >= 71 && mode <= 85) return &ACCEL32_modes[mode - 71];
  return nullptr;
}

// The mix the accelerator draws the context's pen with: the background too only for an opaque
// bitmap pattern.
void setMixFor(const DOVDC& dc) {
  // Has to run after writeMode or penStyle changes, as it reads both from the context.
  const int mode = dc.a.writeMode;
  AF_setMix(__DOV_afPtr, mode, dc.a.penStyle == DOV_BITMAP_PATTERN_OPAQUE ? mode : 4);
}

// The context's clip rectangle on the device, the accelerator's way (inclusive), y moved by `dy`.
void sendClip(const DOVDC& dc, int dy) {
  // The context's rectangle is relative to its viewport and excludes its right and bottom edges.
  // With the viewport at 100, a clip from 0 to 50 goes out as 100 to 149.
  const int x = dc.a.viewPort.left, y = dc.a.viewPort.top + dy;
  AF_setClipRect(__DOV_afPtr, dc.a.clipRect.left + x, dc.a.clipRect.top + y,
                 dc.a.clipRect.right + x - 1, dc.a.clipRect.bottom + y - 1);
}

}  // namespace

AF_devCtx* DOV_getAFDC_() { return __DOV_afPtr; }

// ---------------------------------------------------------------------------------------------
// Detection.

void FindDriver(int* driver, uint8_t* driverId) {
  // A card without 2-D acceleration still serves as a plain SuperVGA, under the lower id.
  const uint8_t id =
      (AF_field(__DOV_afPtr, af::kAttributes) & af::kHaveAccel2D) ? DOV_grACCEL : DOV_grSVGA;
  // This is written into the driver's own record, which is why the records are not constant.
  if (driverId) *driverId = id;
  // Only ever raised, so a better driver found earlier keeps its place: -1 becomes 4, while 5
  // stays 5.
  if (*driver < id) *driver = id;
}

// Finds the VBE/AF driver once and remembers the answer. A linear frame buffer is enough; without
// one the driver needs a 32-bit bank switch and the system needs virtual frame buffer support.
int ACCEL_detect(int* driver, uint8_t* driverId) {
  // The search is not repeated, but the caller's id still has to be filled in, since each of the
  // four drivers passes its own record.
  if (S.detected != -1) {
    if (S.detected == 1) FindDriver(driver, driverId);
    return S.detected;
  }
  DOVPC_init();
  // Set before the checks, so that an early return is remembered as not found.
  S.detected = 0;
  if (!__DOV_haveFsDirect) return 0;
  // The tables must hold their resolutions and depths before ACCEL_useMode compares the card's
  // modes with them.
  copyTables();
  __DOV_afPtr = AF_loadDriver(".");
  S.loadedHere = __DOV_afPtr != nullptr;
  if (!__DOV_afPtr) {
    // A driver that is there but unusable ends the program; other causes, such as no driver at
    // all, go on to the support library's. The cases need no break because DOV_fatalError does not
    // return.
    switch (AF_status()) {
      case afCorruptDriver: DOV_fatalError("ACCEL.DRV driver file is corrupted!\n");
      case afLoadMem: DOV_fatalError("Not enough memory to load ACCEL.DRV file!\n");
      case afOldVersion: DOV_fatalError("ACCEL.DRV file is an older version!\n");
      case afMemMapError: DOV_fatalError("Could not map physical memory for ACCEL.DRV!\n");
      default: break;
    }
    // The borrowed driver leaves loadedHere false, so resetAccel will not unload it.
    if (!DOV_state.wdDriver) return 0;
    __DOV_afPtr = static_cast<AF_devCtx*>(DOV_state.wdDriver);
  }
  // In the banked case both flags get the same value, so useVFlat is 1 exactly when detection
  // succeeded without a linear buffer.
  if (AF_field(__DOV_afPtr, af::kLinearBasePtr) != 0)
    S.detected = 1;
  else if (VF_available())
    S.useVFlat = S.detected = AF_field(__DOV_afPtr, af::kSetBank32) != 0;
  if (S.detected == 1) FindDriver(driver, driverId);
  return S.detected;
}

// Searches the driver's mode list for the table entry's resolution and depth, fills the entry in
// from the card's description and offers the mode. An entry with no match stays as copyTables left
// it and is not offered.
void ACCEL_useMode(modeEntry_t* availableModes, int mode, int row, gmode_t* mi) {
  const uint8_t* img = AF_image(__DOV_afPtr);
  const uint32_t list = AF_field(__DOV_afPtr, af::kAvailableModes);
  AF_modeInfo info{};
  int found = -1;
  // The list is an offset into the driver's image, holding 16-bit numbers closed by 0xFFFF. The
  // limit of 256 bounds a list without that mark, and offset 0 means there is none.
  for (uint32_t i = 0; i < 256 && list; ++i) {
    const int n = af::get16(img, list + 2 * i);
    if (n == 0xFFFF) break;
    if (AF_getVideoModeInfo(__DOV_afPtr, n, &info) != 0) continue;
    // xRes and yRes are the highest coordinates, so 639 by 479 matches a mode of 640 by 480.
    if (info.XResolution == mi->xRes + 1 && info.YResolution == mi->yRes + 1 &&
        info.BitsPerPixel == mi->bitsPerPixel) {
      found = n;
      break;
    }
  }
  if (found < 0) return;
  mi->scratch1 = found;
  mi->scratch2 = info.Attributes;
  const bool linear = info.Attributes & af::kModeLinear;
  // The separate linear fields count only if the driver filled them in; a zero line length means
  // the general fields serve for both kinds of access.
  const bool linFields = info.LinBytesPerScanLine != 0 && linear;
  mi->bytesPerLine = linFields ? info.LinBytesPerScanLine : info.BytesPerScanLine;
  // Palette modes have no colour fields in the pixel. These values describe an 8-bit-a-component
  // colour with red highest and blue lowest.
  if (mi->bitsPerPixel <= 8) {
    mi->redMaskSize = mi->greenMaskSize = mi->blueMaskSize = 8;
    mi->redFieldPosition = 16, mi->greenFieldPosition = 8, mi->blueFieldPosition = 0;
    mi->rsvdMaskSize = mi->rsvdFieldPosition = 0;
  } else {
    // Reads eight consecutive bytes, size then position for red, green, blue and reserved. This
    // relies on the order of the fields in AF_modeInfo, which is the same in both groups.
    const uint8_t* f = linFields ? &info.LinRedMaskSize : &info.RedMaskSize;
    mi->redMaskSize = f[0], mi->redFieldPosition = f[1], mi->greenMaskSize = f[2],
    mi->greenFieldPosition = f[3];
    mi->blueMaskSize = f[4], mi->blueFieldPosition = f[5], mi->rsvdMaskSize = f[6],
    mi->rsvdFieldPosition = f[7];
  }
  // maxPage is the highest page number, not a count: three buffers give maxPage 2, and the mode is
  // offered with 3 pages. A mode without the multi-buffer attribute has page 0 alone.
  int buffers = 1;
  if (info.Attributes & af::kModeMultiBuffer)
    buffers = info.LinBytesPerScanLine ? (linear ? info.LinMaxBuffers : info.BnkMaxBuffers)
                                       : info.MaxBuffers;
  mi->maxPage = buffers > 1 ? buffers - 1 : 0;
  mi->pageSize = mi->bytesPerLine * (mi->yRes + 1);
  // The flag travels in scratch1 with the mode number and later tells ACCEL_setMode how to reach
  // video memory. A banked mode is offered only when a virtual linear buffer can cover it.
  if (linear)
    mi->scratch1 |= ACCEL_LINEAR_FLAG;
  else if (!S.useVFlat)
    return;
  DOV_useMode_(availableModes, mode, row, mi->maxPage + 1);
}

// ---------------------------------------------------------------------------------------------
// Mode set, pages and palette.

namespace {

// Hardware-cursor, page and palette entries, and with 2-D acceleration the accelerated routines.
void installAccelerated(DOVDC* dc);

}  // namespace

// Sets the card's mode and makes the context draw into it; returns 0 when the request does not fit
// or the driver refuses. On success it ends with page 0 both active and visible. The context's
// mode data is altered to what was really set, while the mode tables stay as detected.
int ACCEL_setMode(DOVDC* dc, int afMode, int16_t* oldMode, int32_t* textLines, int virtualX,
                  int virtualY, int numBuffers) {
  const bool virtualScreen = virtualX != -1 && virtualY != -1;
  // xRes is the highest coordinate, so a 640-wide mode refuses a virtual width of 639 and takes
  // 640. Both directions have to pass.
  if (virtualScreen && (virtualX <= dc->mi.xRes || virtualY <= dc->mi.yRes)) return 0;
  int mode = afMode & 0xFFFF & ~static_cast<int>(ACCEL_MULTIBUFFER_FLAG);
  // With maxPage 2, a request for 2 buffers turns multi-buffering on and lowers maxPage to 1. A
  // request for 0 buffers, or for more than the mode has, leaves a single page.
  if (numBuffers != 0 && numBuffers - 1 <= dc->mi.maxPage && dc->mi.maxPage > 0) {
    mode |= ACCEL_MULTIBUFFER_FLAG;
    dc->mi.maxPage = numBuffers - 1;
  } else {
    dc->mi.maxPage = 0;
  }
  // Done before the card changes mode: the old mode and text lines go to the caller, and the hook
  // gives ACCEL_saveVideoMemory its chance to put video memory on file.
  if (!VGA_setMode(dc, -1, mode, oldMode, textLines, ACCEL_saveVideoMemory)) return 0;
  int32_t bytesPerLine = dc->mi.bytesPerLine;
  const int failed = virtualScreen ? AF_setVirtualVideoMode(__DOV_afPtr, mode, virtualX, virtualY,
                                                            &bytesPerLine, numBuffers)
                                   : AF_setVideoMode(__DOV_afPtr, mode, &bytesPerLine, numBuffers);
  // The driver reports failure with a nonzero value. The screen is then put back with what
  // VGA_setMode just stored.
  if (failed) {
    VGA_restoreMode(*oldMode, *textLines, ACCEL_restoreVideoMemory);
    return 0;
  }
  // The driver may choose a longer line than the table's, notably for a virtual screen, so its
  // answer replaces the detected value.
  dc->mi.bytesPerLine = bytesPerLine;
  // From here the context's extent is the virtual one, again as highest coordinates, shown from
  // its top left corner.
  if (virtualScreen) {
    dc->mi.xRes = virtualX - 1;
    dc->mi.yRes = virtualY - 1;
    dc->displayStartX = dc->displayStartY = 0;
  }
  // Worked out again, now that both the line length and the height may have changed.
  dc->mi.pageSize = bytesPerLine * (dc->mi.yRes + 1);
  S.virtualX = virtualScreen ? virtualX : -1;
  S.virtualY = virtualScreen ? virtualY : -1;
  S.numBuffers = numBuffers;
  uint8_t* base = nullptr;
  if (mode & ACCEL_LINEAR_FLAG) {
    base = static_cast<uint8_t*>(AF_linearMem(__DOV_afPtr));
    dc->flags |= 2;
  } else {
    int32_t len = 0;
    void* code = nullptr;
    // Banked memory: the driver hands over its bank switching code, and VF_init builds a linear
    // range that runs it as needed. VF_exit first takes down the range of an earlier mode.
    AF_getBankFunc32(__DOV_afPtr, &len, &code);
    VF_exit();
    base = static_cast<uint8_t*>(VF_init(AF_field(__DOV_afPtr, af::kBankedBasePtr),
                                         static_cast<int>(AF_field(__DOV_afPtr, af::kBankSize)),
                                         len, code));
    if (!base) DOV_fatalError("Unable to initialise virtual linear framebuffer!");
    dc->flags = (dc->flags & ~3u) | 1u;
  }
  // driverData keeps the start of video memory while surface moves with the active page;
  // ACCEL_setActivePage and MakeOffscreenDC add their offsets to driverData.
  dc->surface = dc->driverData = base;
  // Comes before the two page calls, which go through entries it installs in the shared block.
  installAccelerated(dc);
  dc->v->setActivePage(dc, 0);
  dc->v->setVisualPage(dc, 0, 0);
  return 1;
}

// Turns drawing to another buffer; a page the mode does not have is ignored. The origin is read
// after the switch, since it is the offset of the buffer now active, and both the surface and the
// full-screen emulation follow it.
void ACCEL_setActivePage(DOVDC* dc, int page) {
  if (page < 0 || page > dc->mi.maxPage) return;
  dc->v->activePage = page;
  AF_setActiveBuffer(__DOV_afPtr, page);
  const int32_t origin = static_cast<int32_t>(AF_field(__DOV_afPtr, af::kOriginOffset));
  dc->surface = static_cast<uint8_t*>(dc->driverData) + origin;
  dc->originOffset = origin;
  FULLSCREEN_setSurface_(dc, dc->surface);
  // The clip is sent again for the new buffer, if the driver does the clipping.
  if (dc->flags & ACCEL_CLIP_FLAG) sendClip(DOV_live_(dc), 0);
}

void ACCEL_setVisualPage(DOVDC* dc, int page, int waitVRT) {
  if (page < 0 || page > dc->mi.maxPage) return;
  dc->v->visualPage = page;
  AF_setVisibleBuffer(__DOV_afPtr, page, waitVRT);
}

// Does nothing without a virtual screen, as there is no larger area to move about in.
void ACCEL_setDisplayStart(DOVDC* dc, int x, int y, int waitVRT) {
  if (S.virtualX == -1) return;
  dc->displayStartX = x;
  dc->displayStartY = y;
  AF_setDisplayStart(__DOV_afPtr, x, y, waitVRT);
}

// Sends the palette in pieces when waiting for the retrace, so that each wait covers no more than
// maxProg entries. 256 entries at 100 a time go out as 100, 100 and 56.
void ACCEL_blastPalette(const palette_t* pal, int num, int index, int maxProg, int waitVRT) {
  // A snow level of 0 would never end: all entries in one chunk.
  const int chunk = waitVRT && maxProg > 0 ? maxProg : num;
  for (int done = 0; done < num; done += chunk)
    AF_setPaletteData(__DOV_afPtr, pal + done, num - done < chunk ? num - done : chunk,
                      index + done, waitVRT);
}

// pal is the full palette, indexed like the card's: entry index + i goes to register index + i. A
// range past the end is cut, so 10 entries from 250 become 6.
void ACCEL_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT) {
  if (index < 0 || index >= 256 || num <= 0) return;
  if (num > 256 - index) num = 256 - index;
  // Scaled in a copy, so the caller's palette keeps its 8-bit components; 255 goes to a 6-bit DAC
  // as 63.
  palette_t table[256];
  for (int i = 0; i < num; ++i) {
    table[i] = pal[index + i];
    // The emulated card's DAC takes 6 bits a component unless it was switched to 8.
    if (!dc->v->haveWidePalette)
      table[i] = {static_cast<uint8_t>(table[i].blue >> 2),
                  static_cast<uint8_t>(table[i].green >> 2),
                  static_cast<uint8_t>(table[i].red >> 2), table[i].alpha};
  }
  ACCEL_blastPalette(table, num, index, dc->v->snowLevel, waitVRT);
  FULLSCREEN_setColors_(dc, dc->colorTab);
}

// The accelerator leaves graphics first, then the saved text mode comes back with the kept video
// memory, and the virtual buffer goes last.
void ACCEL_restoreTextMode(DOVDC* dc) {
  AF_restoreTextMode(__DOV_afPtr);
  VGA_restoreMode(dc->v->savedMode, dc->v->textLines, ACCEL_restoreVideoMemory);
  VF_exit();
}

int ACCEL_restoreGraphMode(DOVDC* dc) {
  // Locals take the mode found on the way in. The shared block's savedMode and textLines must go
  // on naming the text screen to return to at the end.
  int16_t mode = 0;
  int32_t lines = 0;
  // The mode table's page count, not the one the last set kept.
  if (const gmode_t* t = tableFor(dc->v->modeId)) dc->mi.maxPage = t->maxPage;
  // Repeats the last set with its virtual size and buffer count. ACCEL_setMode writes those same
  // fields of S, but the arguments are passed by value.
  return ACCEL_setMode(dc, dc->mi.scratch1 & 0xFFFF, &mode, &lines, S.virtualX, S.virtualY,
                       S.numBuffers);
}

// Video memory kept across the way back to the text screen: in the SuperVGA support's file, so
// the two never write it twice.
namespace {

// Without the entry the answer is 0, and video memory is not saved.
int fsSafeMode() {
  auto f = DOV_fsDirectEntry<int (*)()>(DOV_fs_FD_isSafeMode);
  return f ? f() : 0;
}

// Sets the mode video memory is moved in, the palette blanked.
bool setSaveMode() {
  // The line length is required by the call but not used: transfer moves memory as one run of
  // bytes, whatever its layout.
  int32_t bpl = 0;
  if (AF_setVideoMode(__DOV_afPtr, SVGA_state.saveMode, &bpl, 1) != 0) return false;
  // The palette is black so that the bytes passing through the frame buffer are not seen.
  static const palette_t black[256] = {};
  AF_setPaletteData(__DOV_afPtr, black, 256, 0, 0);
  return true;
}

// Moves all video memory to or from the file, in the way saveMode allows; a short read or write
// gives false. The driver states the size in kilobytes, so 4096 is 4194304 bytes.
bool transfer(std::FILE* f, bool save) {
  const size_t total = static_cast<size_t>(AF_field(__DOV_afPtr, af::kLinearSize)) * 1024;
  if (SVGA_state.saveMode & ACCEL_LINEAR_FLAG) {
    auto* p = static_cast<uint8_t*>(AF_linearMem(__DOV_afPtr));
    if (!p) return false;
    return save ? std::fwrite(p, 1, total, f) == total : std::fread(p, 1, total, f) == total;
  }
  auto* w = static_cast<uint8_t*>(AF_bankedMem(__DOV_afPtr));
  if (!w) return false;
  // Banks are 64 KB, moved in halves of 32 KB: step 5 selects bank 2 and takes its upper half, at
  // offset 0x8000.
  for (size_t i = 0; i < total / 0x8000; ++i) {
    AF_setBank(__DOV_afPtr, static_cast<int32_t>(i / 2));
    uint8_t* half = w + (i & 1) * 0x8000;
    const bool ok =
        save ? std::fwrite(half, 1, 0x8000, f) == 0x8000 : std::fread(half, 1, 0x8000, f) == 0x8000;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// A save name already present means the memory was saved before, perhaps by the SuperVGA support,
// and must not be overwritten with graphics contents.
void ACCEL_saveVideoMemory(int afMode) {
  if (!SVGA_state.saveName.empty() || !fsSafeMode()) return;
  // The linear flag of the mode about to be set is carried over, and transfer later chooses linear
  // or banked access by it.
  SVGA_state.saveMode = (afMode & ACCEL_LINEAR_FLAG) | 0x8101;
  if (!setSaveMode()) return;
  SVGA_writeSaveFile_([](std::FILE* f) { return transfer(f, true); });
}

// Both steps are passed as functions: setSaveMode brings back the mode the memory was read in, and
// transfer then writes it in the same order.
void ACCEL_restoreVideoMemory() {
  SVGA_readSaveFile_(setSaveMode, [](std::FILE* f) { return transfer(f, false); });
}

// ---------------------------------------------------------------------------------------------
// Hardware cursor.

void ACCEL_setCursor(DOVDC*, const cursor_t* cursor) {
  AF_cursor c{};
  // Each row is 32 pixels in four bytes, the first byte holding the leftmost eight. They are
  // joined with that byte on top, so 80 00 00 00 becomes 0x80000000, the leftmost pixel alone.
  for (int row = 0; row < 32; ++row) {
    const uint8_t* x = cursor->xorMask + 4 * row;
    const uint8_t* a = cursor->andMask + 4 * row;
    c.xorMask[row] = static_cast<uint32_t>(x[0]) << 24 | x[1] << 16 | x[2] << 8 | x[3];
    // Our AND mask marks opaque pixels; the card's marks those that keep the screen.
    c.andMask[row] = ~(static_cast<uint32_t>(a[0]) << 24 | a[1] << 16 | a[2] << 8 | a[3]);
  }
  c.hotx = static_cast<uint8_t>(cursor->xHotSpot);
  c.hoty = static_cast<uint8_t>(cursor->yHotSpot);
  AF_setCursor(__DOV_afPtr, &c);
}

void ACCEL_setCursorPos(DOVDC*, int x, int y) { AF_setCursorPos(__DOV_afPtr, x, y); }
void ACCEL_showCursor(DOVDC*, int visible) { AF_showCursor(__DOV_afPtr, visible); }

void ACCEL_setCursorColor(DOVDC* dc, color_t color) {
  const DOVDC& d = DOV_live_(dc);
  // In palette modes the colour is an index and goes in the first component; the other two are 0.
  if (d.mi.bitsPerPixel <= 8) {
    AF_setCursorColor(__DOV_afPtr, static_cast<uint8_t>(color), 0, 0);
    return;
  }
  const pixel_format_t& pf = d.pf;
  // Takes one component out of a packed colour and widens it to 8 bits. With mask 0x1F, position
  // 11 and adjust 3, colour 0xF800 gives 31 << 3, which is 248.
  auto part = [&](uint32_t mask, int pos, int adjust) {
    return static_cast<uint8_t>(((color >> pos) & mask) << adjust);
  };
  AF_setCursorColor(__DOV_afPtr, part(pf.redMask, pf.redPos, pf.redAdjust),
                    part(pf.greenMask, pf.greenPos, pf.greenAdjust),
                    part(pf.blueMask, pf.bluePos, pf.blueAdjust));
}

// ---------------------------------------------------------------------------------------------
// Attribute vectors and the direct-access brackets.

void ACCEL_setWriteMode(int mode) {
  // The attribute goes first because setMixFor reads it. The rendering vectors are chosen last,
  // since a different write mode can need a different group of routines.
  __DOV_dc.a.writeMode = mode;
  setMixFor(__DOV_dc);
  __DOV_setRenderingVectors();
}

void ACCEL_setPenStyle(int style) {
  // The style takes part in the mix as well: an opaque bitmap pattern is the one case where the
  // background is mixed like the foreground.
  __DOV_dc.a.penStyle = style;
  setMixFor(__DOV_dc);
  __DOV_setRenderingVectors();
}

void ACCEL_setPenBitmapPattern(const pattern_t* pat) {
  const pattern_t p = *pat;
  __DOV_dc.a.penPat = p;
  // Without the entry the pattern lives in the context alone, where the packed routines find it.
  if (has("Set8x8MonoPattern")) AF_set8x8MonoPattern(__DOV_afPtr, p.p);
}

void ACCEL_setPenPixmapPattern(const pixpattern_t* pat) {
  const pixpattern_t p = *pat;
  __DOV_dc.a.penPixPat = p;
  // The pattern goes to the driver as 64 consecutive 32-bit values, so the array must have no
  // other size or element type.
  static_assert(sizeof p.p == 64 * sizeof(uint32_t));
  if (has("Set8x8ColorPattern")) AF_set8x8ColorPattern(__DOV_afPtr, 0, &p.p[0][0]);
}

void ACCEL_setLineStipple(uint32_t stipple) {
  // The pattern is 16 bits wide; higher bits are dropped in the context and on the card alike.
  __DOV_dc.a.lineStipple = stipple & 0xFFFF;
  AF_setLineStipple(__DOV_afPtr, static_cast<uint16_t>(stipple));
}

// Kept and sent (a count set must not be lost).
void ACCEL_setLineStippleCount(uint32_t count) {
  __DOV_dc.a.stippleCount = count;
  AF_setLineStippleCount(__DOV_afPtr, count);
}

// Plain bracket: waiting for the accelerator to finish is all that is needed before the processor
// touches video memory, so the matching end is empty.
void ACCEL_beginDirectAccess() { AF_waitTillIdle(__DOV_afPtr); }
void ACCEL_endDirectAccess() {}
void ACCEL_beginPixel(DOVDC*) { AF_waitTillIdle(__DOV_afPtr); }
void ACCEL_endPixel(DOVDC*) {}
// Bracket for drivers with EnableDirectAccess. Here the end does real work: each begin must be
// matched, or the accelerator is not given its memory back.
void ACCEL_beginDirectAccessSLOW() { AF_enableDirectAccess(__DOV_afPtr); }
void ACCEL_endDirectAccessSLOW() { AF_disableDirectAccess(__DOV_afPtr); }
void ACCEL_beginPixelSLOW(DOVDC*) { AF_enableDirectAccess(__DOV_afPtr); }
void ACCEL_endPixelSLOW(DOVDC*) { AF_disableDirectAccess(__DOV_afPtr); }

// ---------------------------------------------------------------------------------------------
// Clipping.

void ACCEL_setClipRect(DOVDC* dc, int left, int top, int right, int bottom) {
  // The context's own rectangle is updated first, because sendClip reads it from there. The driver
  // gets it only if ACCEL_CLIP_FLAG says that it clips.
  DRV_setClipRect(dc, left, top, right, bottom);
  if (dc->flags & ACCEL_CLIP_FLAG) sendClip(*dc, 0);
}

void ACCEL_OFF_setClipRect(DOVDC* dc, int left, int top, int right, int bottom) {
  DRV_setClipRect(dc, left, top, right, bottom);
  // Same as on screen, with the rectangle moved down to where off-screen memory starts on the
  // card.
  if (dc->flags & ACCEL_CLIP_FLAG) sendClip(*dc, offY());
}

// ---------------------------------------------------------------------------------------------
// Drawing vectors: the current context's packed colours, the accelerator's registers. The
// off-screen twins move every y by the driver's OffscreenStartY.

namespace {

// The choice is made at compile time, so on-screen routines never read the driver's field.
template <bool Off>
int32_t dy() {
  return Off ? offY() : 0;
}

template <bool Off>
void scanLineT(int y, int x1, int x2) {
  AF_drawScan(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor), y + dy<Off>(), x1, x2);
}
template <bool Off>
void pattScanLineT(int y, int x1, int x2) {
  AF_drawPattScan(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor),
                  static_cast<int32_t>(__DOV_dc.intBackColor), y + dy<Off>(), x1, x2);
}
template <bool Off>
void colorPattScanLineT(int y, int x1, int x2) {
  AF_drawColorPattScan(__DOV_afPtr, y + dy<Off>(), x1, x2);
}
template <bool Off>
void fillRectT(int left, int top, int right, int bottom) {
  // Rectangles arrive with exclusive right and bottom edges and go out as sizes: 10, 20, 30, 25 is
  // 20 wide and 5 high.
  AF_drawRect(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor), left, top + dy<Off>(),
              right - left, bottom - top);
}
template <bool Off>
void fillPattRectT(int left, int top, int right, int bottom) {
  AF_drawPattRect(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor),
                  static_cast<int32_t>(__DOV_dc.intBackColor), left, top + dy<Off>(), right - left,
                  bottom - top);
}
template <bool Off>
void fillColorPattRectT(int left, int top, int right, int bottom) {
  AF_drawColorPattRect(__DOV_afPtr, left, top + dy<Off>(), right - left, bottom - top);
}
template <bool Off>
void drawScanListT(int y, int count, const int16_t* scans) {
  // The offset moves the starting line only; the scan pairs hold x values and pass unchanged.
  AF_drawScanList(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor), y + dy<Off>(), count,
                  scans);
}
template <bool Off>
void drawPattScanListT(int y, int count, const int16_t* scans) {
  AF_drawPattScanList(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor),
                      static_cast<int32_t>(__DOV_dc.intBackColor), y + dy<Off>(), count, scans);
}
template <bool Off>
void drawColorPattScanListT(int y, int count, const int16_t* scans) {
  AF_drawColorPattScanList(__DOV_afPtr, y + dy<Off>(), count, scans);
}
template <bool Off>
void lineT(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  // Line coordinates are 16.16 fixed point, so the offset is shifted up: 480 lines become 480 <<
  // 16. Both ends move alike and the slope is kept. The shift is done unsigned to avoid
  // overflowing a signed value.
  const fix32_t d = static_cast<fix32_t>(static_cast<uint32_t>(dy<Off>()) << 16);
  AF_drawLine(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor), x1, y1 + d, x2, y2 + d);
}
template <bool Off>
void stippleLineT(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  const fix32_t d = static_cast<fix32_t>(static_cast<uint32_t>(dy<Off>()) << 16);
  AF_drawStippleLine(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor),
                     static_cast<int32_t>(__DOV_dc.intBackColor), x1, y1 + d, x2, y2 + d);
}
template <bool Off>
void trapT() {
  // The accelerator's trapezoid block is the head of the context's: y, count, x1, x2, slopes.
  trap_t& t = __DOV_dc.tr;
  // The block is moved in place and moved back by subtraction, so anything AF_drawTrap changes in
  // it is kept while the context's y stays in its own coordinates.
  t.y += dy<Off>();
  AF_drawTrap(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor), &t);
  t.y -= dy<Off>();
}
template <bool Off>
void triT(const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, fix32_t xOffset,
          fix32_t yOffset) {
  // The driver takes the corners as an array of pointers. They belong to the caller and are
  // constant, so the off-screen shift goes into yOffset, in 16.16.
  const fxpoint_t* v[3] = {v1, v2, v3};
  AF_drawTri(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor), v, xOffset,
             yOffset + static_cast<fix32_t>(static_cast<uint32_t>(dy<Off>()) << 16));
}
template <bool Off>
void quadT(const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, const fxpoint_t* v4,
           fix32_t xOffset, fix32_t yOffset) {
  const fxpoint_t* v[4] = {v1, v2, v3, v4};
  AF_drawQuad(__DOV_afPtr, static_cast<int32_t>(__DOV_dc.intColor), v, xOffset,
              yOffset + static_cast<fix32_t>(static_cast<uint32_t>(dy<Off>()) << 16));
}
// The image goes with the context's own colour, write mode and device clip (the mouse image
// changes them for the length of a call).
template <bool Off>
void putMonoImageT(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* image) {
  // Taken from the context passed in, which need not be the current one. Its clip is already in
  // device coordinates and only has to be made inclusive.
  const DOVDC& d = DOV_live_(dc);
  const rect_t& c = d.clipRectDev;
  AF_setMix(__DOV_afPtr, d.a.writeMode, 4);
  AF_setClipRect(__DOV_afPtr, c.left, c.top + dy<Off>(), c.right - 1, c.bottom - 1 + dy<Off>());
  AF_putMonoImage(__DOV_afPtr, static_cast<int32_t>(d.intColor),
                  static_cast<int32_t>(d.intBackColor), x, y + dy<Off>(), byteWidth, height, image);
  // The mix goes back to what the current context's pen needs, since later drawing does not send
  // it again.
  setMixFor(__DOV_dc);
}
template <bool Off>
void bitBltT(DOVDC*, int left, int top, int right, int bottom, int dstLeft, int dstTop, int op, int,
             int) {
  // Source and destination lie in the same memory here, so both are moved. The context and the
  // last two arguments are not needed.
  AF_bitBlt(__DOV_afPtr, left, top + dy<Off>(), right - left, bottom - top, dstLeft,
            dstTop + dy<Off>(), op);
}

}  // namespace

// Each named vector is its template's instance.
void ACCEL_scanLine(int y, int x1, int x2) { scanLineT<false>(y, x1, x2); }
void ACCEL_OFF_scanLine(int y, int x1, int x2) { scanLineT<true>(y, x1, x2); }
void ACCEL_pattScanLine(int y, int x1, int x2) { pattScanLineT<false>(y, x1, x2); }
void ACCEL_OFF_pattScanLine(int y, int x1, int x2) { pattScanLineT<true>(y, x1, x2); }
void ACCEL_colorPattScanLine(int y, int x1, int x2) { colorPattScanLineT<false>(y, x1, x2); }
void ACCEL_OFF_colorPattScanLine(int y, int x1, int x2) { colorPattScanLineT<true>(y, x1, x2); }
void ACCEL_fillRect(int l, int t, int r, int b) { fillRectT<false>(l, t, r, b); }
void ACCEL_OFF_fillRect(int l, int t, int r, int b) { fillRectT<true>(l, t, r, b); }
void ACCEL_fillPattRect(int l, int t, int r, int b) { fillPattRectT<false>(l, t, r, b); }
void ACCEL_OFF_fillPattRect(int l, int t, int r, int b) { fillPattRectT<true>(l, t, r, b); }
void ACCEL_fillColorPattRect(int l, int t, int r, int b) { fillColorPattRectT<false>(l, t, r, b); }
void ACCEL_OFF_fillColorPattRect(int l, int t, int r, int b) {
  fillColorPattRectT<true>(l, t, r, b);
}
void ACCEL_drawScanList(int y, int n, const int16_t* s) { drawScanListT<false>(y, n, s); }
void ACCEL_OFF_drawScanList(int y, int n, const int16_t* s) { drawScanListT<true>(y, n, s); }
void ACCEL_drawPattScanList(int y, int n, const int16_t* s) { drawPattScanListT<false>(y, n, s); }
void ACCEL_OFF_drawPattScanList(int y, int n, const int16_t* s) {
  drawPattScanListT<true>(y, n, s);
}
void ACCEL_drawColorPattScanList(int y, int n, const int16_t* s) {
  drawColorPattScanListT<false>(y, n, s);
}
void ACCEL_OFF_drawColorPattScanList(int y, int n, const int16_t* s) {
  drawColorPattScanListT<true>(y, n, s);
}
void ACCEL_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) { lineT<false>(x1, y1, x2, y2); }
void ACCEL_OFF_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) { lineT<true>(x1, y1, x2, y2); }
void ACCEL_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  stippleLineT<false>(x1, y1, x2, y2);
}
void ACCEL_OFF_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  stippleLineT<true>(x1, y1, x2, y2);
}
void ACCEL_trap() { trapT<false>(); }
void ACCEL_OFF_trap() { trapT<true>(); }
void ACCEL_tri(const fxpoint_t* a, const fxpoint_t* b, const fxpoint_t* c, fix32_t x, fix32_t y) {
  triT<false>(a, b, c, x, y);
}
void ACCEL_OFF_tri(const fxpoint_t* a, const fxpoint_t* b, const fxpoint_t* c, fix32_t x,
                   fix32_t y) {
  triT<true>(a, b, c, x, y);
}
void ACCEL_quad(const fxpoint_t* a, const fxpoint_t* b, const fxpoint_t* c, const fxpoint_t* d,
                fix32_t x, fix32_t y) {
  quadT<false>(a, b, c, d, x, y);
}
void ACCEL_OFF_quad(const fxpoint_t* a, const fxpoint_t* b, const fxpoint_t* c, const fxpoint_t* d,
                    fix32_t x, fix32_t y) {
  quadT<true>(a, b, c, d, x, y);
}
void ACCEL_putMonoImage(DOVDC* dc, int x, int y, int bw, int h, const uint8_t* image) {
  putMonoImageT<false>(dc, x, y, bw, h, image);
}
void ACCEL_OFF_putMonoImage(DOVDC* dc, int x, int y, int bw, int h, const uint8_t* image) {
  putMonoImageT<true>(dc, x, y, bw, h, image);
}
void ACCEL_bitBlt(DOVDC* dc, int l, int t, int r, int b, int dl, int dt, int op, int xd, int yd) {
  bitBltT<false>(dc, l, t, r, b, dl, dt, op, xd, yd);
}
void ACCEL_OFF_bitBlt(DOVDC* dc, int l, int t, int r, int b, int dl, int dt, int op, int xd,
                      int yd) {
  bitBltT<true>(dc, l, t, r, b, dl, dt, op, xd, yd);
}

void ACCEL_bitBltOff(DOVDC*, DOVDC*, int left, int top, int right, int bottom, int dstLeft,
                     int dstTop, int op) {
  // Copies from off-screen memory to the screen, so the source alone is moved by offY(). Both lie
  // on the one card, and neither context is consulted.
  AF_bitBlt(__DOV_afPtr, left, top + offY(), right - left, bottom - top, dstLeft, dstTop, op);
}
void ACCEL_srcTransBltOff(DOVDC*, DOVDC*, int left, int top, int right, int bottom, int dstLeft,
                          int dstTop, color_t transparent) {
  // Same addressing as ACCEL_bitBltOff. The driver leaves out source pixels of the transparent
  // colour, and the copy is a plain replace.
  AF_srcTransBlt(__DOV_afPtr, left, top + offY(), right - left, bottom - top, dstLeft, dstTop,
                 DOV_REPLACE_MODE, transparent);
}
void ACCEL_dstTransBltOff(DOVDC*, DOVDC*, int left, int top, int right, int bottom, int dstLeft,
                          int dstTop, color_t transparent) {
  // Here the transparent colour is looked for in the destination instead of the source.
  AF_dstTransBlt(__DOV_afPtr, left, top + offY(), right - left, bottom - top, dstLeft, dstTop,
                 DOV_REPLACE_MODE, transparent);
}
namespace {
// Byte offset of off-screen memory, for the linear copies; offY() is the same start counted in
// lines.
int32_t offOfs() { return static_cast<int32_t>(AF_field(__DOV_afPtr, af::kOffscreenOffset)); }
}  // namespace
void ACCEL_bitBltLin(DOVDC*, DOVDC*, int32_t srcOfs, int dstLeft, int dstTop, int dstRight,
                     int dstBottom, int op) {
  // The source is a byte offset from the start of off-screen memory, not a rectangle; the
  // destination gives the size, its right and bottom edges excluded.
  AF_bitBltLin(__DOV_afPtr, srcOfs + offOfs(), dstLeft, dstTop, dstRight - dstLeft,
               dstBottom - dstTop, op);
}
void ACCEL_srcTransBltLin(DOVDC*, DOVDC*, int32_t srcOfs, int dstLeft, int dstTop, int dstRight,
                          int dstBottom, color_t transparent) {
  AF_srcTransBltLin(__DOV_afPtr, srcOfs + offOfs(), dstLeft, dstTop, dstRight - dstLeft,
                    dstBottom - dstTop, DOV_REPLACE_MODE, transparent);
}
void ACCEL_dstTransBltLin(DOVDC*, DOVDC*, int32_t srcOfs, int dstLeft, int dstTop, int dstRight,
                          int dstBottom, color_t transparent) {
  AF_dstTransBltLin(__DOV_afPtr, srcOfs + offOfs(), dstLeft, dstTop, dstRight - dstLeft,
                    dstBottom - dstTop, DOV_REPLACE_MODE, transparent);
}

// ---------------------------------------------------------------------------------------------
// Stubs: the packed routine kept for the same slot, after WaitTillIdle (plain) or between
// EnableDirectAccess and DisableDirectAccess (SLOW).

namespace {

// Runs a packed routine while the accelerator keeps off video memory.
template <bool Slow, class Call>
auto bracketed(Call&& call) {
  if constexpr (Slow) {
    AF_enableDirectAccess(__DOV_afPtr);
    // The destructor runs after the call has finished and its result is ready, so one form serves
    // routines that return a value and those that return nothing.
    struct End {
      ~End() { AF_disableDirectAccess(__DOV_afPtr); }
    } end;
    return call();
  } else {
    AF_waitTillIdle(__DOV_afPtr);
    return call();
  }
}

template <bool Slow, auto Slot, class F>
struct Stub;
template <bool Slow, auto Slot, class R, class... A>
struct Stub<Slow, Slot, R (*)(A...)> {
  // A static function with exactly the slot's signature, so its address can stand in the slot. The
  // routine behind it is fetched from ACCEL_packedVecs at each call.
  static R call(A... a) {
    return bracketed<Slow>([&] { return (ACCEL_packedVecs.*Slot)(a...); });
  }
};

template <bool Slow, auto Group, auto Slot, class F>
struct GroupStub;
template <bool Slow, auto Group, auto Slot, class R, class... A>
struct GroupStub<Slow, Group, Slot, R (*)(A...)> {
  // As Stub, but for a routine inside one of the context's groups, reached through two member
  // pointers: first the group, then the slot.
  static R call(A... a) {
    return bracketed<Slow>([&] { return ((ACCEL_packedVecs.*Group).*Slot)(a...); });
  }
};

template <class G>
constexpr bool wrappable(G f) {
  // Placeholder entries stay as they are: once wrapped, they would no longer be recognised as such
  // by DRV_isStub and DRV_isMissing.
  return !DRV_isStub(f) && !DRV_isMissing(f);
}

template <bool Slow, class Group, Group DOVDC::*G>
void stubGroup(DOVDC* dc) {
// Expanded once for each slot of the group, so a slot added to the list gets its stub without a
// change here.
#define ACCEL_STUB_MEMBER_(ret, name, params) \
  if (wrappable((dc->*G).name))               \
    (dc->*G).name = GroupStub<Slow, G, &Group::name, DOV_##name##_t>::call;
  // The two kinds of group have different slot lists, and only the matching one may be compiled
  // against the group's type.
  if constexpr (std::is_same_v<Group, rvecs_t>) {
    DOV_SLOTS_RVECS(ACCEL_STUB_MEMBER_)
  } else {
    DOV_SLOTS_ZVECS(ACCEL_STUB_MEMBER_)
  }
#undef ACCEL_STUB_MEMBER_
}

// Every slot that touches pixels gets its stub: a packed routine left unbracketed would write
// video memory while the accelerator still draws.
template <bool Slow>
void installStubs(DOVDC* dc) {
// The test on the slot's name is made at compile time; slots that do not touch pixels are left
// without a bracket.
#define ACCEL_STUB_SLOT_(ret, name, params)                                             \
  if constexpr (DOV_touchesPixels_(#name)) {                                            \
    if (wrappable(dc->name)) dc->name = Stub<Slow, &DOVDC::name, DOV_##name##_t>::call; \
  }
  DOV_SLOTS_BLOCK1(ACCEL_STUB_SLOT_)
  DOV_SLOTS_BLOCK3(ACCEL_STUB_SLOT_)
#undef ACCEL_STUB_SLOT_
  stubGroup<Slow, rvecs_t, &DOVDC::r>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::solid>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::ropSolid>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::patt>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::colorPatt>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::fatSolid>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::fatRopSolid>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::fatPatt>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::fatColorPatt>(dc);
  stubGroup<Slow, rvecs_t, &DOVDC::dither>(dc);
  stubGroup<Slow, zvecs_t, &DOVDC::z>(dc);
  stubGroup<Slow, zvecs_t, &DOVDC::z16>(dc);
  stubGroup<Slow, zvecs_t, &DOVDC::z24>(dc);
  stubGroup<Slow, zvecs_t, &DOVDC::z32>(dc);
  // Code that writes pixels outside the stubs uses these entries of the context, so they must be
  // of the same kind as the stubs.
  if (Slow) {
    dc->beginDirectAccess = ACCEL_beginDirectAccessSLOW;
    dc->endDirectAccess = ACCEL_endDirectAccessSLOW;
    dc->beginPixel = ACCEL_beginPixelSLOW;
    dc->endPixel = ACCEL_endPixelSLOW;
  } else {
    dc->beginDirectAccess = ACCEL_beginDirectAccess;
    dc->endDirectAccess = ACCEL_endDirectAccess;
    dc->beginPixel = ACCEL_beginPixel;
    dc->endPixel = ACCEL_endPixel;
  }
  // Shaded and depth-buffered drawing is done by the processor too, so it takes the same bracket.
  // This follows the choice above because it copies its result.
  dc->beginShadedDrawing = dc->beginZDrawing = dc->beginZShadedDrawing = dc->beginDirectAccess;
  dc->endShadedDrawing = dc->endZDrawing = dc->endZShadedDrawing = dc->endDirectAccess;
}

// The vectors of one kind, on screen or off it.
struct VectorSet {
  DOV_scanLine_t scanLine, pattScanLine, colorPattScanLine;
  DOV_fillRect_t fillRect, fillPattRect, fillColorPattRect;
  DOV_drawScanList_t drawScanList, drawPattScanList, drawColorPattScanList;
  DOV_line_t line;
  DOV_stippleLine_t stippleLine;
  DOV_trap_t trap;
  DOV_tri_t tri;
  DOV_quad_t quad;
  DOV_putMonoImage_t putMonoImage;
  DOV_bitBlt_t bitBlt;
  DOV_setClipRect_t setClipRect;
};
// Filled by position, so the order must match the fields of VectorSet. Neighbours such as scanLine
// and pattScanLine share a type, and swapping them would still compile.
const VectorSet kOnScreen{ACCEL_scanLine,
                          ACCEL_pattScanLine,
                          ACCEL_colorPattScanLine,
                          ACCEL_fillRect,
                          ACCEL_fillPattRect,
                          ACCEL_fillColorPattRect,
                          ACCEL_drawScanList,
                          ACCEL_drawPattScanList,
                          ACCEL_drawColorPattScanList,
                          ACCEL_line,
                          ACCEL_stippleLine,
                          ACCEL_trap,
                          ACCEL_tri,
                          ACCEL_quad,
                          ACCEL_putMonoImage,
                          ACCEL_bitBlt,
                          ACCEL_setClipRect};
// Same order as kOnScreen, each entry being the twin that adds the off-screen offset.
const VectorSet kOffScreen{ACCEL_OFF_scanLine,
                           ACCEL_OFF_pattScanLine,
                           ACCEL_OFF_colorPattScanLine,
                           ACCEL_OFF_fillRect,
                           ACCEL_OFF_fillPattRect,
                           ACCEL_OFF_fillColorPattRect,
                           ACCEL_OFF_drawScanList,
                           ACCEL_OFF_drawPattScanList,
                           ACCEL_OFF_drawColorPattScanList,
                           ACCEL_OFF_line,
                           ACCEL_OFF_stippleLine,
                           ACCEL_OFF_trap,
                           ACCEL_OFF_tri,
                           ACCEL_OFF_quad,
                           ACCEL_OFF_putMonoImage,
                           ACCEL_OFF_bitBlt,
                           ACCEL_OFF_setClipRect};

// Entry by entry of the driver: an entry it lacks leaves the stub or packed routine in place.
void installVectors(DOVDC* dc, const VectorSet& v, bool onScreen) {
  // The flag tells ACCEL_setClipRect, its off-screen twin and ACCEL_setActivePage that the driver
  // wants the rectangle sent.
  if (has("SetClipRect")) {
    dc->setClipRect = v.setClipRect;
    dc->flags |= ACCEL_CLIP_FLAG;
  }
  // One routine serves both groups, because the write mode reaches the card through the mix rather
  // than through the routine.
  if (has("DrawScan")) dc->solid.scanLine = dc->ropSolid.scanLine = v.scanLine;
  if (has("DrawRect")) dc->solid.fillRect = dc->ropSolid.fillRect = v.fillRect;
  if (has("DrawLine")) dc->solid.line = v.line;
  if (has("PutMonoImage")) dc->putMonoImage = v.putMonoImage;
  if (has("DrawPattScan")) dc->patt.scanLine = v.pattScanLine;
  if (has("DrawColorPattScan")) dc->colorPatt.scanLine = v.colorPattScanLine;
  if (has("DrawPattRect")) {
    dc->patt.fillRect = v.fillPattRect;
    dc->colorPatt.fillRect = v.fillColorPattRect;
  }
  if (has("DrawScanList")) dc->solid.drawScanList = dc->ropSolid.drawScanList = v.drawScanList;
  // These entries are looked at only in a driver of version 2.0 or later.
  if (version20()) {
    if (has("DrawPattScanList")) dc->patt.drawScanList = v.drawPattScanList;
    if (has("DrawColorPattScanList")) dc->colorPatt.drawScanList = v.drawColorPattScanList;
  }
  if (has("DrawTrap")) dc->solid.trap = dc->ropSolid.trap = v.trap;
  if (has("DrawStippleLine")) {
    dc->stippleLine = v.stippleLine;
    // The setters load the card's stipple registers and are given to the display context alone.
    if (onScreen) {
      dc->setLineStipple = ACCEL_setLineStipple;
      if (version20()) dc->setLineStippleCount = ACCEL_setLineStippleCount;
    }
  }
  // bitBltOff copies from off-screen memory to the screen, so it belongs to the context that is
  // the destination.
  if (has("BitBlt")) {
    dc->bitBlt = v.bitBlt;
    if (onScreen) dc->bitBltOff = ACCEL_bitBltOff;
  }
  // These copies also have the screen as their destination and take their source from off-screen
  // memory.
  if (onScreen) {
    if (has("BitBltLin")) dc->bitBltLin = ACCEL_bitBltLin;
    if (has("SrcTransBlt")) dc->srcTransBltOff = ACCEL_srcTransBltOff;
    if (has("DstTransBlt")) dc->dstTransBltOff = ACCEL_dstTransBltOff;
    if (has("SrcTransBltLin")) dc->srcTransBltLin = ACCEL_srcTransBltLin;
    if (has("DstTransBltLin")) dc->dstTransBltLin = ACCEL_dstTransBltLin;
  }
  if (has("DrawTri")) dc->tri = v.tri;
  if (has("DrawQuad")) dc->quad = v.quad;
  // The current group follows its stored one (the context's attributes are the defaults here).
  dc->r = dc->a.writeMode ? dc->ropSolid : dc->solid;
}

// Called by ACCEL_setMode once the surface is known. Cursor, page and palette entries depend on
// the mode's attributes; without 2-D acceleration it stops there, and the packed routines work
// directly, as no accelerator competes for the memory.
void installAccelerated(DOVDC* dc) {
  dispBlock_t* g = dc->v;
  const uint32_t attributes = static_cast<uint32_t>(dc->mi.scratch2);
  if (attributes & af::kModeHWCursor) {
    g->setCursor = ACCEL_setCursor;
    g->setCursorPos = ACCEL_setCursorPos;
    g->showCursor = ACCEL_showCursor;
    g->setCursorColor = ACCEL_setCursorColor;
  }
  // ACCEL_realizePalette reads this to decide whether components are cut to 6 bits.
  g->haveWidePalette = (attributes & af::kMode8BitDAC) ? 1 : 0;
  g->setActivePage = ACCEL_setActivePage;
  g->setVisualPage = ACCEL_setVisualPage;
  g->setDisplayStart = ACCEL_setDisplayStart;
  g->vSync = VGA_vSync;
  dc->realizePalette = ACCEL_realizePalette;
  if (!(attributes & af::kModeAccel2D)) return;
  g->makeOffscreenDC = ACCEL_makeOffscreenDC;
  // Null when the driver cannot copy from a linear source, which is what such a context would be
  // used for.
  g->makeLinearOffscreenDC = has("BitBltLin") ? ACCEL_makeLinearOffscreenDC : nullptr;
  dc->setWriteMode = ACCEL_setWriteMode;
  dc->setPenStyle = ACCEL_setPenStyle;
  dc->setPenBitmapPattern = ACCEL_setPenBitmapPattern;
  dc->setPenPixmapPattern = ACCEL_setPenPixmapPattern;
  // Has to come before the stubs: they call through this copy, and if it held the stubs themselves
  // a call would never end.
  ACCEL_packedVecs = *dc;
  // A driver that has the entry wants direct access switched on and off around each use; for the
  // others waiting is enough.
  if (has("EnableDirectAccess"))
    installStubs<true>(dc);
  else
    installStubs<false>(dc);
  // Goes last, so that accelerated routines replace the stubs where the driver has them.
  installVectors(dc, kOnScreen, true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Off-screen contexts.

int MakeOffscreenDC(DOVDC* dc) {
  dc->mi.xRes = static_cast<int32_t>(AF_field(__DOV_afPtr, af::kBufferEndX));
  dc->mi.yRes = static_cast<int32_t>(AF_field(__DOV_afPtr, af::kOffscreenEndY) -
                                     AF_field(__DOV_afPtr, af::kOffscreenStartY));
  dc->mi.maxPage = 0;
  // Counted from the start of video memory, whatever page is active.
  dc->surface = static_cast<uint8_t*>(dc->driverData) + AF_field(__DOV_afPtr, af::kOffscreenOffset);
  dc->size = {0, 0, dc->mi.xRes + 1, dc->mi.yRes + 1};
  dc->a.clipRect = dc->size;
  // The display context's window-system device and z-buffer stay its own.
  dc->hdc = nullptr;
  dc->zbuffer = nullptr;
  // The clip flag is cleared here and comes back in installVectors if the driver clips.
  dc->flags &= ~(DOV_HAVE_ZBUFFER | ACCEL_CLIP_FLAG);
  installVectors(dc, kOffScreen, false);
  return 1;
}

int ACCEL_makeOffscreenDC(DOVDC* dc) {
  if (!MakeOffscreenDC(dc)) return 0;
  // Set only after the context has been converted; a linear context differs from this one in
  // nothing but its type.
  dc->deviceType = DOV_OFFSCREEN_DC;
  return 1;
}

int ACCEL_makeLinearOffscreenDC(DOVDC* dc) {
  if (!MakeOffscreenDC(dc)) return 0;
  dc->deviceType = DOV_LINOFFSCREEN_DC;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The drivers.

void ACCEL8_initInternal(DOVDC* dc) { LINEAR8_initInternal(dc); }
void ACCEL16_initInternal(DOVDC* dc) { LINEAR16_initInternal(dc); }
void ACCEL24_initInternal(DOVDC* dc) { LINEAR24_initInternal(dc); }
void ACCEL32_initInternal(DOVDC* dc) { LINEAR32_initInternal(dc); }

namespace {

// What sets the four drivers apart. The mode range has to agree with tableFor, and the 16-bit
// driver covers both 15 and 16 bits, modes 26 to 55.
struct Accel {
  int row;
  int firstMode, lastMode;
  // Not constant, because detection writes the driver id into it.
  driverRecord_t* record;
  void (*initInternal)(DOVDC*);
  void (*destroy)(DOVDC*);
};

// The destroy entry takes just the context, so each depth has a function that supplies its row, by
// which the shared block is found.
void destroy8(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_ACCEL8); }
void destroy16(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_ACCEL16); }
void destroy24(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_ACCEL24); }
void destroy32(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_ACCEL32); }

const Accel kAccel8{DOV_ROW_ACCEL8, 11, 25, &ACCEL8_driver, ACCEL8_initInternal, destroy8};
const Accel kAccel16{DOV_ROW_ACCEL16, 26, 55, &ACCEL16_driver, ACCEL16_initInternal, destroy16};
const Accel kAccel24{DOV_ROW_ACCEL24, 56, 70, &ACCEL24_driver, ACCEL24_initInternal, destroy24};
const Accel kAccel32{DOV_ROW_ACCEL32, 71, 85, &ACCEL32_driver, ACCEL32_initInternal, destroy32};

int detect(const Accel& d, int row, int forceDriver, int* driver, modeEntry_t* availableModes) {
  // Ids below DOV_grSVGA ask for something simpler than this card. Automatic detection is 255 and
  // passes.
  if (forceDriver < DOV_grSVGA || !ACCEL_detect(driver, &d.record->driverId)) return 0;
  // The driver counts as found even if none of these modes matches.
  for (int mode = d.firstMode; mode <= d.lastMode; ++mode)
    ACCEL_useMode(availableModes, mode, row, tableFor(mode));
  return 1;
}

// Builds a display context for one of the driver's modes. The packed routines of the depth go in
// before the mode is set, because the mode set copies, wraps and partly replaces them.
int initDriver(const Accel& d, DOVDC* dc, int driverId, int modeId, void* p4, int virtualX,
               int virtualY, int numBuffers) {
  gmode_t* table = tableFor(modeId);
  // A null driver pointer means detection has not run or found nothing; it is reported as an
  // invalid mode.
  if (modeId < d.firstMode || modeId > d.lastMode || !table || !__DOV_afPtr) {
    __DOV_result = grInvalidMode;
    return 0;
  }
  // A copy, so that page count, line length and virtual size can change for this context without
  // touching the table.
  dc->mi = *table;
  if (!VGA_attachDC(dc, d.row, driverId, modeId, p4, ACCEL_restoreTextMode, ACCEL_restoreGraphMode,
                    d.destroy))
    return 0;
  d.initInternal(dc);
  dispBlock_t* g = dc->v;
  // The text mode and its line count go to the shared block, where ACCEL_restoreTextMode looks for
  // them.
  if (ACCEL_setMode(dc, dc->mi.scratch1 & 0xFFFF, &g->savedMode, &g->textLines, virtualX, virtualY,
                    numBuffers))
    return 1;
  // The context is not kept: give back its reference on the shared block.
  DOV_releaseDriverState_(dc, d.row);
  // Cleared after the release, which still needs it, so the context does not keep a pointer to a
  // block that may be gone.
  dc->v = nullptr;
  return 0;
}

}  // namespace

// The unnamed argument is the suggested mode; these drivers make no suggestion.
int ACCEL8_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detect(kAccel8, row, forceDriver, driver, modes);
}
int ACCEL16_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detect(kAccel16, row, forceDriver, driver, modes);
}
int ACCEL24_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detect(kAccel24, row, forceDriver, driver, modes);
}
int ACCEL32_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detect(kAccel32, row, forceDriver, driver, modes);
}
int ACCEL8_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int vx, int vy, int nb) {
  return initDriver(kAccel8, dc, driverId, modeId, p4, vx, vy, nb);
}
int ACCEL16_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int vx, int vy, int nb) {
  return initDriver(kAccel16, dc, driverId, modeId, p4, vx, vy, nb);
}
int ACCEL24_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int vx, int vy, int nb) {
  return initDriver(kAccel24, dc, driverId, modeId, p4, vx, vy, nb);
}
int ACCEL32_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int vx, int vy, int nb) {
  return initDriver(kAccel32, dc, driverId, modeId, p4, vx, vy, nb);
}

// Starts with the accelerated id; detection lowers it to DOV_grSVGA when the card has no 2-D
// acceleration.
driverRecord_t ACCEL8_driver =
    DOV_makeDriverRecord("ACCEL8.DRV", "VBE/AF accelerated 8 bit display driver", DOV_grACCEL,
                         ACCEL8_detect, ACCEL8_initDriver);
driverRecord_t ACCEL16_driver =
    DOV_makeDriverRecord("ACCEL16.DRV", "VBE/AF accelerated 15/16 bit display driver", DOV_grACCEL,
                         ACCEL16_detect, ACCEL16_initDriver);
driverRecord_t ACCEL24_driver =
    DOV_makeDriverRecord("ACCEL24.DRV", "VBE/AF accelerated 24 bit display driver", DOV_grACCEL,
                         ACCEL24_detect, ACCEL24_initDriver);
driverRecord_t ACCEL32_driver =
    DOV_makeDriverRecord("ACCEL32.DRV", "VBE/AF accelerated 32 bit display driver", DOV_grACCEL,
                         ACCEL32_detect, ACCEL32_initDriver);
