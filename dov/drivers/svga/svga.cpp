/*
 * Drives VESA display modes. Detection reads the BIOS's mode list into one shared state, matches
 * the fixed mode tables against it and fills in stride, pages and colour layout. Initialising a
 * driver copies the matched entry into the context, then sets the mode and installs the page,
 * palette and sync slots. Detection has to come first, since an entry that was not matched has no
 * mode number or stride. Video memory can be saved to a temporary file before the mode changes and
 * is put back on the return to text. Flags kept with the mode number choose linear, virtual linear
 * or banked access.
 */
#include "dov/drivers/svga/svga.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "dov/dovwin/fsdirect.h"
#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/dovwin/libraries.h"
#include "dov/drivers/display.h"
#include "dov/drivers/svga/linear.h"
#include "dov/drivers/vga/vga.h"
#include "dov/internal.h"

SVGA_state_t SVGA_state{};

namespace {

constexpr const char* kExtVBE = "Extended VESA VBE";

struct Res {
  int w, h, aspect;
};
// The aspect is pixel height over width on a 4:3 screen, times 1000: 320x200 gives 1000 * 3 * 320
// / (4 * 200) = 1200. Row order matters, because tableFor turns a mode number into an index here.
constexpr Res kRes[15] = {
    {320, 200, 1200},  {320, 240, 1000},  {320, 400, 600},   {320, 480, 500},   {400, 300, 1000},
    {512, 384, 1000},  {640, 350, 1371},  {640, 400, 1200},  {640, 480, 1000},  {800, 600, 1000},
    {1024, 768, 1000}, {1152, 864, 1000}, {1280, 960, 1000}, {1280, 1024, 938}, {1600, 1200, 1000}};

// Resolutions are kept as the highest coordinate, so 640x480 is stored as 639 and 479. Stride,
// page and channel fields stay zero until findMode matches the entry with a BIOS mode.
void makeTable(gmode_t* t, int bits, color_t maxColor) {
  for (int i = 0; i < 15; ++i) {
    gmode_t m{};
    m.xRes = kRes[i].w - 1;
    m.yRes = kRes[i].h - 1;
    m.bitsPerPixel = bits;
    m.numberOfPlanes = 1;
    m.maxColor = maxColor;
    m.aspectRatio = kRes[i].aspect;
    m.scratch1 = 0x4F02;
    t[i] = m;
  }
}

// The save file goes first, because its name lives in the state cleared next. A detected value of
// -1 means not probed yet, and a mode of -1 ends the list.
void resetSVGA() {
  SVGA_removeSaveFile_();
  SVGA_state = SVGA_state_t{};
  SVGA_state.detected = -1;
  SVGA_state.modeList[0].mode = -1;
}

// A save file left by a stop that skipped the way back is removed on the way out.
void removeAtExit() { SVGA_removeSaveFile_(); }

// Must stay below SVGA_state: the state is then constructed before this reset touches it, and the
// exit handler registered here runs before the state's strings are destroyed.
struct SVGAResetHook {
  SVGAResetHook() {
    DOV_addResetHook_(resetSVGA);
    resetSVGA();
    std::atexit(removeAtExit);
  }
} svgaResetHook;

// The length plus one takes in the closing zero, so a longer name that merely begins with this
// text does not match.
bool isExtVBE() { return std::memcmp(SVGA_state.oem, kExtVBE, std::strlen(kExtVBE) + 1) == 0; }

int fsSafeMode() {
  auto f = DOV_fsDirectEntry<int (*)()>(DOV_fs_FD_isSafeMode);
  return f ? f() : 0;
}

// The DAC moves on to the next entry after three data writes, so one index write followed by 768
// zeros blacks out all 256 entries.
void blankPalette() {
  XV_outp(0x3C8, 0);
  for (int i = 0; i < 256 * 3; ++i) XV_outp(0x3C9, 0);
}

uint8_t* saveWindow() {
  auto* w = static_cast<uint8_t*>(PM_mapPhysicalAddr(0xA0000, 0xFFFF));
  if (!w) {
    SVGA_removeSaveFile_();
    DOV_fatalError("Unable to obtain video memory pointer!\n");
  }
  return w;
}

// Sets the mode video memory is saved in; false when the BIOS refuses it.
bool setSaveMode(VBE_modeInfo* info) {
  // The mask leaves the bare mode number for the query (0x8101 becomes 0x101), while the set call
  // below needs the flag bits as well.
  if (!VBE_getModeInfo(SVGA_state.saveMode & 0x1FF, info)) return false;
  if (!VBE_setVideoMode(SVGA_state.saveMode)) return false;
  blankPalette();
  return true;
}

// Moves the whole of video memory between the file and the card: through the linear buffer,
// or 32 KB at a time through the two halves of the bank window.
bool transfer(std::FILE* f, const VBE_modeInfo& info, bool save) {
  const size_t total = static_cast<size_t>(SVGA_state.memoryKB) * 1024;
  if (SVGA_state.saveMode & SVGA_LINEAR_FLAG) {
    auto* p = static_cast<uint8_t*>(VBE_getLinearPointer(&info));
    if (!p) {
      SVGA_removeSaveFile_();
      DOV_fatalError("Unable to obtain pointer to linear framebuffer!");
    }
    return save ? std::fwrite(p, 1, total, f) == total : std::fread(p, 1, total, f) == total;
  }
  uint8_t* w = saveWindow();
  const int shift = VBE_shiftFor(info.WinGranularity);
  if (shift < 0) return false;
  // Step i covers 32 KB, bank i / 2 is a 64 KB unit and odd steps use the upper half. Step 5 is
  // bank 2, upper half, from byte 163840. The memory size is a multiple of 64 KB, so no tail is
  // left over.
  for (size_t i = 0; i < total / 0x8000; ++i) {
    VBE_setBank(0, static_cast<int>(i / 2) << shift);
    // Both windows are moved together, because a card may read through one and write through the
    // other, and this loop serves both directions.
    VBE_setBank(1, static_cast<int>(i / 2) << shift);
    uint8_t* half = w + (i & 1) * 0x8000;
    const bool ok =
        save ? std::fwrite(half, 1, 0x8000, f) == 0x8000 : std::fread(half, 1, 0x8000, f) == 0x8000;
    if (!ok) return false;
  }
  return true;
}

// Where save directories are made: TEMP, else TMP, else the system's temporary folder.
std::string tempDirectory() {
  for (const char* var : {"TEMP", "TMP"})
    if (const char* v = std::getenv(var); v && *v) return v;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : p.string();
}

// Five runs of fifteen modes, one run per depth: mode 34 is LINEAR15_modes[8], 640x480 at 15 bits,
// and mode 49 is the same size at 16 bits. The result points at the shared entry, so what
// detection writes through it is what initDriver copies later.
gmode_t* tableFor(int mode) {
  if (mode >= 11 && mode <= 25) return &LINEAR8_modes[mode - 11];
  if (mode >= 26 && mode <= 40) return &LINEAR15_modes[mode - 26];
  if (mode >= 41 && mode <= 55) return &LINEAR16_modes[mode - 41];
  if (mode >= 56 && mode <= 70) return &LINEAR24_modes[mode - 56];
  if (mode >= 71 && mode <= 85) return &LINEAR32_modes[mode - 71];
  return nullptr;
}

}  // namespace

gmode_t LINEAR8_modes[15];
gmode_t LINEAR15_modes[15];
gmode_t LINEAR16_modes[15];
gmode_t LINEAR24_modes[15];
gmode_t LINEAR32_modes[15];

namespace {
struct Tables {
  Tables() {
    makeTable(LINEAR8_modes, 8, 255);
    makeTable(LINEAR15_modes, 15, 0x7FFF);
    makeTable(LINEAR16_modes, 16, 0xFFFF);
    makeTable(LINEAR24_modes, 24, 0xFFFFFF);
    makeTable(LINEAR32_modes, 32, 0xFFFFFFFFu);
  }
} tables;
}  // namespace

// The four linear drivers share this probe, and its answer is cached. The state is marked 0 before
// the BIOS is asked, so an early return is remembered as a failure. On success the caller's driver
// number is raised to at least 2.
int SVGA_detect(int* driver) {
  SVGA_state_t& s = SVGA_state;
  if (s.detected != -1) {
    if (s.detected == 1 && *driver < 2) *driver = 2;
    return s.detected;
  }
  DOVPC_init();
  s.detected = 0;
  if (!__DOV_haveFsDirect) return 0;
  VBE_initRMBuf();
  VBE_vgaInfo info{};
  s.version = VBE_detect(&info);
  if (!s.version) return 0;
  // The BIOS counts memory in 64 KB blocks: 64 blocks are 4096 KB.
  s.memoryKB = info.TotalMemory * 64;
  std::snprintf(s.oem, sizeof s.oem, "%s", VBE_localString(info.OemStringPtr));
  // The BIOS's list (already ended within the local area), the VGA modes left out.
  const uint16_t* list = VBE_localModes(info.VideoModePtr);
  // The local area is measured in bytes and a mode number takes two, so this bounds the walk even
  // when no 0xFFFF turns up.
  const int listMax = vbeLocalSize / 2;
  int n = 0;
  for (int i = 0; i < listMax && list[i] != 0xFFFF && n < SVGA_MAX_MODES; ++i) {
    if (list[i] < 0x100) continue;
    VBE_modeInfo mi{};
    // Attribute bit 0x10 marks a graphics mode, so text modes drop out here. The sizes are stored
    // less one to compare directly with the mode tables.
    if (!VBE_getModeInfo(list[i], &mi) || !(mi.ModeAttributes & 0x10)) continue;
    s.modeList[n++] = {list[i], mi.XResolution - 1, mi.YResolution - 1, mi.BitsPerPixel};
  }
  // n can equal SVGA_MAX_MODES here, so the list needs room for one row more than that.
  s.modeList[n].mode = -1;
  s.useVFlat = 0;
  if (VF_available() && isExtVBE()) {
    int len = 0;
    void* code = nullptr;
    s.useVFlat = VBE_getBankFunc32(&len, &code, 0, 0);
  }
  if (*driver < 2) *driver = 2;
  s.detected = 1;
  return 1;
}

// Matches a table entry by size and depth with the BIOS list, then fills in its stride, pages and
// channel layout. Returns 0 with the entry unchanged when the mode is missing or unusable; info
// may have been filled by then.
int findMode(gmode_t* mi, VBE_modeInfo* info, int linear) {
  const SVGA_modeRow* row = nullptr;
  for (const SVGA_modeRow* r = SVGA_state.modeList; r->mode != -1; ++r)
    if (r->xRes == mi->xRes && r->yRes == mi->yRes && r->bits == mi->bitsPerPixel) {
      row = r;
      break;
    }
  if (!row || !VBE_getModeInfo(row->mode, info)) return 0;
  // Attribute bit 0x80 says the mode has a linear buffer. Without it a linear request can still go
  // on as a banked one, provided virtual linear addressing works on this machine.
  if (linear && !(info->ModeAttributes & 0x80)) {
    if (!SVGA_state.useVFlat) return 0;
    linear = 0;
  }
  // Bit 0x40 means the mode has no bank window, which leaves banked access nothing to go through.
  if (!linear && (info->ModeAttributes & 0x40)) return 0;
  // A BIOS that reports no separate linear stride leaves that field zero, and the common stride
  // and channel fields then apply to linear access too.
  const bool lin = linear && info->LinBytesPerScanLine;
  const int bytesPerLine = lin ? info->LinBytesPerScanLine : info->BytesPerScanLine;
  // The card's fields are checked, not trusted: a mode whose drawing would leave video memory is
  // not entered.
  const int64_t rowBytes = static_cast<int64_t>(mi->xRes + 1) * ((mi->bitsPerPixel + 7) / 8);
  // The BIOS gives the number of image pages less one, hence the addition at the end.
  const int pages = (linear ? info->LinNumberOfImagePages
                            : (info->LinBytesPerScanLine ? info->BnkNumberOfImagePages
                                                         : info->NumberOfImagePages)) +
                    1;
  // The page size has to follow the stride chosen above. A copy is changed so that the caller
  // still gets the BIOS's own values in info.
  VBE_modeInfo sized = *info;
  sized.BytesPerScanLine = static_cast<uint16_t>(bytesPerLine);
  const int64_t pageSize = VBE_getPageSize(&sized);
  // Only the visible rows of the last page count. For 640x480 at 8 bits with four pages of 327680
  // bytes, the end is 3 * 327680 + 640 * 480 = 1290240.
  const int64_t lastByte =
      pageSize * (pages - 1) + static_cast<int64_t>(bytesPerLine) * (mi->yRes + 1);
  if (bytesPerLine < rowBytes || lastByte > static_cast<int64_t>(SVGA_state.memoryKB) * 1024) {
    std::fprintf(stderr,
                 "svga: mode %Xh (%dx%d, %d bits) would reach past video memory; not used\n",
                 row->mode, mi->xRes + 1, mi->yRes + 1, mi->bitsPerPixel);
    return 0;
  }
  if (VBE_shiftFor(info->WinGranularity) < 0) {
    std::fprintf(stderr, "svga: mode %Xh has a window granularity of %u KB; not used\n", row->mode,
                 info->WinGranularity);
    return 0;
  }
  // This overwrites flags left by an earlier match; SVGALIN_useMode adds the linear or virtual
  // flag afterwards.
  mi->scratch2 = row->mode;
  mi->bytesPerLine = bytesPerLine;
  // Pixels here are palette indexes, so the masks describe 8-bit channels of a colour and not bits
  // of a pixel.
  if (mi->bitsPerPixel <= 8) {
    mi->redMaskSize = mi->greenMaskSize = mi->blueMaskSize = 8;
    mi->redFieldPosition = 16, mi->greenFieldPosition = 8, mi->blueFieldPosition = 0;
    mi->rsvdMaskSize = mi->rsvdFieldPosition = 0;
  } else if (lin) {
    mi->redMaskSize = info->LinRedMaskSize, mi->redFieldPosition = info->LinRedFieldPosition;
    mi->greenMaskSize = info->LinGreenMaskSize,
    mi->greenFieldPosition = info->LinGreenFieldPosition;
    mi->blueMaskSize = info->LinBlueMaskSize, mi->blueFieldPosition = info->LinBlueFieldPosition;
    mi->rsvdMaskSize = info->LinRsvdMaskSize, mi->rsvdFieldPosition = info->LinRsvdFieldPosition;
  } else {
    mi->redMaskSize = info->RedMaskSize, mi->redFieldPosition = info->RedFieldPosition;
    mi->greenMaskSize = info->GreenMaskSize, mi->greenFieldPosition = info->GreenFieldPosition;
    mi->blueMaskSize = info->BlueMaskSize, mi->blueFieldPosition = info->BlueFieldPosition;
    mi->rsvdMaskSize = info->RsvdMaskSize, mi->rsvdFieldPosition = info->RsvdFieldPosition;
  }
  mi->maxPage = pages - 1;
  mi->pageSize = static_cast<int32_t>(pageSize);
  return 1;
}

// Offers the mode in banked form: scratch2 keeps no flag, so SVGA_setMode maps neither a linear
// nor a virtual buffer for it.
void SVGA_useMode(modeEntry_t* availableModes, int mode, int row, gmode_t* mi) {
  VBE_modeInfo info{};
  if (findMode(mi, &info, 0)) DOV_useMode_(availableModes, mode, row, mi->maxPage + 1);
}

void SVGALIN_useMode(modeEntry_t* availableModes, int mode, int row, gmode_t* mi,
                     int allowVirtual) {
  VBE_modeInfo info{};
  if (!findMode(mi, &info, 1)) return;
  if (info.ModeAttributes & 0x80)
    mi->scratch2 |= SVGA_LINEAR_FLAG;
  else if (allowVirtual && SVGA_state.useVFlat)
    mi->scratch2 |= SVGA_VIRTUAL_FLAG;
  else
    return;
  DOV_useMode_(availableModes, mode, row, mi->maxPage + 1);
}

// The width is read back, because the DAC may settle on another one. A result of 0 makes
// SVGA_realizePalette scale colours down to 6 bits.
int SVGA_set8BitPalette() {
  if (!VBE_setDACWidth(8)) return 0;
  return VBE_getDACWidth() == 8;
}

// Sets the mode and readies the context, returning 1, or returns 0 when the mode or virtual size
// is refused. A virtual size of -1 in either direction means no virtual screen. The context's mode
// entry must already be filled, since its flags choose the kind of access.
int SVGA_setMode(DOVDC* dc, int biosMode, int vesaMode, int16_t* oldMode, int32_t* textLines,
                 int virtualX, int virtualY) {
  SVGA_state_t& s = SVGA_state;
  VBE_state_t& v = VBE_state;
  const bool virtualScreen = virtualX != -1 && virtualY != -1;
  // xRes and yRes are highest coordinates: on a 640-wide mode a virtual width of 640 passes and
  // 639 is refused.
  if (virtualScreen && (virtualX <= dc->mi.xRes || virtualY <= dc->mi.yRes)) return 0;
  VBE_modeInfo info{};
  if (!VBE_getModeInfo(vesaMode & ~SVGA_LINEAR_FLAG, &info)) return 0;
  // Worked out before the mode changes, so a refusal here leaves the screen as it was.
  const int shift = VBE_shiftFor(info.WinGranularity);
  if (shift < 0) return 0;  // no bank step reaches this granularity
  if (!VGA_setMode(dc, biosMode, vesaMode, oldMode, textLines, SVGA_saveVideoMemory)) return 0;
  // The mask compares the mode number and the linear bit, ignoring other bits the BIOS may report.
  if ((VBE_getVideoMode() & 0x41FF) != (vesaMode & 0x41FF)) {
    // The BIOS refused the mode.
    VGA_restoreMode(*oldMode, *textLines, SVGA_restoreVideoMemory);
    return 0;
  }
  dispBlock_t* g = dc->v;
  if (dc->mi.bitsPerPixel <= 8) g->haveWidePalette = SVGA_set8BitPalette();
  g->setActivePage = SVGA_setActivePage;
  g->setVisualPage = SVGA_setVisualPage;
  g->setDisplayStart = SVGA_setDisplayStart;
  g->vSync = SVGA_vSync;
  dc->realizePalette = SVGA_realizePalette;
  v.bankShift = shift;
  v.curBank = -1;
  s.isNonVGA = (info.ModeAttributes & 0x20) != 0;
  // A value of 7 means window A exists and can be both read and written, so moving it alone is
  // enough. Otherwise both windows are switched.
  s.dualBanks = info.WinAAttributes != 7;
  VBE_freePMCode();
  // These stay null unless the branch below fills them, and null is what later selects the plain
  // BIOS calls.
  v.setBank20 = v.setCRT20 = v.setPal20 = nullptr;
  if (isExtVBE()) {
    v.setBank20 = VBE_getSetBank();
    v.setCRT20 = VBE_getSetDisplayStart();
    v.setPal20 = VBE_getSetPalette();
  }
  v.bankSwitch = nullptr;
  uint8_t* base = nullptr;
  if (dc->mi.scratch2 & SVGA_LINEAR_FLAG) {
    base = static_cast<uint8_t*>(VBE_getLinearPointer(&info));
    if (!base) DOV_fatalError("Unable to obtain pointer to linear framebuffer!");
    dc->flags |= 2;
    g->setActivePage = SVGALIN_setActivePage;
  } else if (dc->mi.bitsPerPixel > 4 && (dc->mi.scratch2 & SVGA_VIRTUAL_FLAG)) {
    // The bank code is built for this mode's window layout, so dualBanks and shift must be known
    // by now. An earlier virtual buffer is closed before the new one opens. The segment becomes an
    // address by shifting: 0xA000 gives 0xA0000.
    int len = 0;
    void* code = nullptr;
    VBE_getBankFunc32(&len, &code, s.dualBanks, shift);
    VF_exit();
    base = static_cast<uint8_t*>(
        VF_init(static_cast<uint32_t>(info.WinASegment) << 4, info.WinSize, len, code));
    if (!base) DOV_fatalError("Unable to initialise virtual linear framebuffer!");
    dc->flags = (dc->flags & ~3u) | 1u;
    g->setActivePage = SVGALIN_setActivePage;
  }
  if (base) dc->surface = base;
  // The bank routine.
  const bool es = VBE_state.mmioSel != 0;
  if (s.dualBanks)
    v.setBankVec = v.setBank20 ? (es ? VBE20_setBankAB_ES : VBE20_setBankAB) : VBE_setBankAB;
  else
    v.setBankVec = v.setBank20 ? (es ? VBE20_setBankA_ES : VBE20_setBankA) : VBE_setBankA;
  // While this is null SVGA_setVirtualValues does nothing, so the sizes set below are not
  // disturbed.
  s.dispDC = nullptr;
  // The page routines add their offsets to this pointer and move dc->surface, so it must be in
  // place before the first setActivePage call.
  dc->driverData = base ? base : dc->surface;  // the start of video memory
  if (virtualScreen) {
    int bytesPerLine = 0, pixelsPerLine = 0, maxLines = 0;
    if (!VBE_setPixelsPerLine(virtualX, &bytesPerLine, &pixelsPerLine, &maxLines)) {
      SVGA_restoreTextMode(dc);
      return 0;
    }
    dc->mi.bytesPerLine = bytesPerLine;
    // The BIOS may choose a wider line than asked for, so its answer replaces the requested width
    // from here on.
    virtualX = pixelsPerLine;
    dc->displayStartX = dc->displayStartY = 0;
    dc->mi.xRes = virtualX - 1;
    dc->mi.yRes = virtualY - 1;
    // maxLines / virtualY whole pages fit in video memory, numbered from 0.
    dc->mi.maxPage = maxLines / virtualY - 1 < 0 ? 0 : maxLines / virtualY - 1;
    VBE_modeInfo sized = info;
    sized.BytesPerScanLine = static_cast<uint16_t>(bytesPerLine);
    sized.YResolution = static_cast<uint16_t>(virtualY);
    dc->mi.pageSize = VBE_getPageSize(&sized);
    dc->displayOffset = 0;
  }
  // Recorded before the pages are set, because SVGA_setVisualPage looks at virtualX to choose its
  // path.
  s.virtualX = virtualScreen ? virtualX : -1;
  s.virtualY = virtualScreen ? virtualY : -1;
  s.dispDC = dc;
  g->setActivePage(dc, 0);
  g->setVisualPage(dc, 0, 0);
  return 1;
}

// Splits the page's offset into a 64 KB bank and the rest: page 1 of 307200 bytes starts in bank 4
// at 45056. A page out of range is ignored.
void SVGA_setActivePage(DOVDC* dc, int page) {
  if (page < 0 || page > dc->mi.maxPage) return;
  const int32_t offset = dc->mi.pageSize * page;
  dc->originOffset = offset % 65536;
  dc->bankOffset = offset / 65536;
  dc->surface = static_cast<uint8_t*>(dc->driverData) + offset % 65536;
  SVGA_setBankC(dc->bankOffset);
  dc->v->activePage = page;
}

// The buffer is contiguous here, so the whole offset goes into the surface pointer with no bank,
// and the window layer is told of the new surface.
void SVGALIN_setActivePage(DOVDC* dc, int page) {
  if (page < 0 || page > dc->mi.maxPage) return;
  const int32_t offset = dc->mi.pageSize * page;
  dc->surface = static_cast<uint8_t*>(dc->driverData) + offset;
  dc->originOffset = offset;
  dc->v->activePage = page;
  FULLSCREEN_setSurface_(dc, dc->surface);
}

void SVGA_setVisualPage(DOVDC* dc, int page, int waitVRT) {
  if (page < 0 || page > dc->mi.maxPage) return;
  dc->v->visualPage = page;
  // On a virtual screen the page offset is kept apart, so that later scrolling with
  // SVGA_setDisplayStart stays on the shown page.
  if (SVGA_state.virtualX != -1) {
    dc->displayOffset = dc->mi.pageSize * page;
    dc->v->setDisplayStart(dc, dc->displayStartX, dc->displayStartY, waitVRT);
    return;
  }
  VBE_setCRTStart(dc->mi.pageSize * page, dc->mi.bitsPerPixel, dc->mi.bytesPerLine, waitVRT);
}

void SVGA_setDisplayStart(DOVDC* dc, int x, int y, int waitVRT) {
  if (SVGA_state.virtualX == -1) return;
  dc->displayStartX = x;
  dc->displayStartY = y;
  // A wait value of -1 only records the position; the next call with another value moves the
  // display.
  if (waitVRT == -1) return;
  // Starts with the 32-bit case, four bytes a pixel. At 4 bits a byte of each plane holds eight
  // pixels, hence x / 8 below.
  int bytes = 4 * x;
  switch (dc->mi.bitsPerPixel) {
    case 4: bytes = x / 8; break;
    case 8: bytes = x; break;
    case 15:
    case 16: bytes = 2 * x; break;
    case 24: bytes = 3 * x; break;
    default: break;
  }
  VBE_setCRTStart(y * dc->mi.bytesPerLine + dc->displayOffset + bytes, dc->mi.bitsPerPixel,
                  dc->mi.bytesPerLine, waitVRT);
}

void SVGA_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT) {
  if (!SVGA_state.isNonVGA) {
    VGA_realizePalette(dc, pal, num, index, waitVRT);
    return;
  }
  palette_t table[256];
  for (int i = 0; i < num && index + i < 256; ++i) {
    table[i] = pal[index + i];
    // A 6-bit DAC takes channels from 0 to 63, so 255 becomes 63. The scaling is done on a copy
    // and leaves the caller's palette alone.
    if (!dc->v->haveWidePalette)
      table[i] = {static_cast<uint8_t>(table[i].blue >> 2),
                  static_cast<uint8_t>(table[i].green >> 2),
                  static_cast<uint8_t>(table[i].red >> 2), table[i].alpha};
  }
  const int snow = dc->v->snowLevel;
  if (VBE_state.setPal20) {
    VBE20_blastPalette(table, num, index, snow, waitVRT);
  } else {
    // A snow level of 0 would never end: all entries in one chunk.
    const int chunk = waitVRT && snow > 0 ? snow : num;
    // With 256 entries and a snow level of 100, the chunks are 100, 100 and 56.
    for (int done = 0; done < num; done += chunk)
      VBE_setPalette(index + done, num - done < chunk ? num - done : chunk, table + done, waitVRT);
  }
  FULLSCREEN_setColors_(dc, dc->colorTab);
}

void SVGA_vSync(DOVDC* dc) {
  // From VBE 2.0 on, showing the current page again with the wait flag serves as the wait for
  // retrace.
  if (SVGA_state.version >= 0x200)
    DOV_setVisualPage(dc, dc->v->visualPage, 1);
  else
    VGA_vSync(dc);
}

// The display start goes back to 0 while the graphics mode is still set, since the call needs that
// mode's depth and stride. The virtual buffer is closed after the mode has been left.
void SVGA_restoreTextMode(DOVDC* dc) {
  VBE_setCRTStart(0, dc->mi.bitsPerPixel, dc->mi.bytesPerLine, 0);
  VGA_restoreMode(dc->v->savedMode, dc->v->textLines, SVGA_restoreVideoMemory);
  VF_exit();
  VBE_freePMCode();
}

// The previous mode and line count go into locals that are dropped, so the text mode remembered in
// the shared block survives. The virtual flag is masked from the BIOS's number only; SVGA_setMode
// still finds it in dc->mi.
int SVGA_restoreGraphMode(DOVDC* dc) {
  int16_t mode = 0;
  int32_t lines = 0;
  return SVGA_setMode(dc, dc->mi.scratch1, dc->mi.scratch2 & ~SVGA_VIRTUAL_FLAG, &mode, &lines,
                      SVGA_state.virtualX, SVGA_state.virtualY);
}

void SVGA_setVirtualValues(int bytesPerLine, int width, int height) {
  DOVDC* dc = SVGA_state.dispDC;
  if (!dc) return;
  dc->mi.bytesPerLine = bytesPerLine;
  dc->mi.xRes = width - 1;
  dc->mi.yRes = height - 1;
  dc->displayStartX = dc->displayStartY = 0;
  dc->mi.maxPage = 0;
  SVGA_state.virtualX = width;
  SVGA_state.virtualY = height;
  DOV_makeSubDC(dc, 0, 0, width, height);
}

void SVGA_saveVideoMemory(int vesaMode) {
  SVGA_state_t& s = SVGA_state;
  // A save already held is kept, so a second mode change does not replace the first contents with
  // later ones.
  if (!s.saveName.empty() || !fsSafeMode()) return;
  // Bit 0x8000 asks the BIOS not to clear video memory on the mode change; without it there would
  // be nothing left to save.
  s.saveMode = (vesaMode & SVGA_LINEAR_FLAG) | 0x8101;
  VBE_modeInfo info{};
  if (!setSaveMode(&info)) return;
  SVGA_writeSaveFile_([&](std::FILE* f) { return transfer(f, info, true); });
}

void SVGA_restoreVideoMemory() {
  VBE_modeInfo info{};
  // The first callback fills info and the second uses it, which works because the mode is set
  // before the file is read.
  SVGA_readSaveFile_([&] { return setSaveMode(&info); },
                     [&](std::FILE* f) { return transfer(f, info, false); });
}

void SVGA_writeSaveFile_(const std::function<bool(std::FILE*)>& write) {
  SVGA_state_t& s = SVGA_state;
  SVGA_removeSaveFile_();
  // A directory of our own (made exclusively, ours only), so nobody can put a file in our way.
  std::string dir = tempDirectory() + "/vzq-vram-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs the string's own buffer. The directory is
  // recorded before the file is opened, so a failure below can still remove it.
  if (!::mkdtemp(dir.data())) return;
  s.saveDir = dir;
  s.saveName = dir + "/vram";
  const int fd = ::open(s.saveName.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!f) {
    if (fd >= 0) ::close(fd);
    SVGA_removeSaveFile_();
    return;
  }
  const bool ok = write(f);
  // Closing flushes the last buffered bytes, so a full disk may show only here. The close comes
  // first in the test so that it also happens after a failed write.
  if (std::fclose(f) != 0 || !ok) SVGA_removeSaveFile_();
}

void SVGA_readSaveFile_(const std::function<bool()>& setMode,
                        const std::function<bool(std::FILE*)>& read) {
  if (SVGA_state.saveName.empty()) return;
  if (setMode()) {
    if (std::FILE* f = std::fopen(SVGA_state.saveName.c_str(), "rb")) {
      read(f);
      std::fclose(f);
    }
  }
  // The save is good for one attempt: it is removed even when the mode could not be set or the
  // read fell short.
  SVGA_removeSaveFile_();
}

// The file goes before its directory, because rmdir takes only an empty one. Clearing the names
// makes a repeated call harmless.
void SVGA_removeSaveFile_() {
  SVGA_state_t& s = SVGA_state;
  if (!s.saveName.empty()) ::unlink(s.saveName.c_str());
  if (!s.saveDir.empty()) ::rmdir(s.saveDir.c_str());
  s.saveName.clear();
  s.saveDir.clear();
}

// The drivers.

namespace {

// What distinguishes one depth's driver from another. The mode range includes both ends and must
// fit tableFor's runs; the 16-bit driver spans two of them, 26 to 55.
struct Linear {
  int row;
  int firstMode, lastMode;
  void (*initInternal)(DOVDC*);
  void (*destroy)(DOVDC*);
};

// The context's destroy callback takes no row, so each row has its own small function.
void destroy8(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_LINEAR8); }
void destroy16(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_LINEAR16); }
void destroy24(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_LINEAR24); }
void destroy32(DOVDC* dc) { VGA_destroyDC(dc, DOV_ROW_LINEAR32); }

const Linear kLinear8{DOV_ROW_LINEAR8, 11, 25, LINEAR8_initInternal, destroy8};
const Linear kLinear16{DOV_ROW_LINEAR16, 26, 55, LINEAR16_initInternal, destroy16};
const Linear kLinear24{DOV_ROW_LINEAR24, 56, 70, LINEAR24_initInternal, destroy24};
const Linear kLinear32{DOV_ROW_LINEAR32, 71, 85, LINEAR32_initInternal, destroy32};

int detect(const Linear& d, int row, int forceDriver, int* driver, modeEntry_t* availableModes) {
  // A forced driver id below DOV_grVESA keeps these drivers out before the BIOS is probed.
  if (forceDriver < DOV_grVESA || !SVGA_detect(driver)) return 0;
  for (int mode = d.firstMode; mode <= d.lastMode; ++mode)
    SVGALIN_useMode(availableModes, mode, row, tableFor(mode), 1);
  return 1;
}

int initDriver(const Linear& d, DOVDC* dc, int driverId, int modeId, void* p4, int virtualX,
               int virtualY, int numBuffers) {
  gmode_t* table = tableFor(modeId);
  if (modeId < d.firstMode || modeId > d.lastMode || !table) {
    __DOV_result = grInvalidMode;
    return 0;
  }
  dc->mi = *table;
  // Only the pages asked for, as the accelerated drivers give them: one is drawn where it shows.
  if (numBuffers >= 1 && dc->mi.maxPage > numBuffers - 1) dc->mi.maxPage = numBuffers - 1;
  if (!VGA_attachDC(dc, d.row, driverId, modeId, p4, SVGA_restoreTextMode, SVGA_restoreGraphMode,
                    d.destroy))
    return 0;
  // Runs before the mode is set, so the page and palette slots that SVGA_setMode installs are the
  // ones that remain.
  d.initInternal(dc);
  dispBlock_t* g = dc->v;
  if (SVGA_setMode(dc, dc->mi.scratch1, dc->mi.scratch2 & ~SVGA_VIRTUAL_FLAG, &g->savedMode,
                   &g->textLines, virtualX, virtualY))
    return 1;
  // The context is not kept: give back its reference on the shared block.
  DOV_releaseDriverState_(dc, d.row);
  dc->v = nullptr;
  return 0;
}

}  // namespace

int LINEAR8_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detect(kLinear8, row, forceDriver, driver, modes);
}
int LINEAR16_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detect(kLinear16, row, forceDriver, driver, modes);
}
int LINEAR24_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detect(kLinear24, row, forceDriver, driver, modes);
}
int LINEAR32_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detect(kLinear32, row, forceDriver, driver, modes);
}
int LINEAR8_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                       int numBuffers) {
  return initDriver(kLinear8, dc, driverId, modeId, p4, virtualX, virtualY, numBuffers);
}
int LINEAR16_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                        int numBuffers) {
  return initDriver(kLinear16, dc, driverId, modeId, p4, virtualX, virtualY, numBuffers);
}
int LINEAR24_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                        int numBuffers) {
  return initDriver(kLinear24, dc, driverId, modeId, p4, virtualX, virtualY, numBuffers);
}
int LINEAR32_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                        int numBuffers) {
  return initDriver(kLinear32, dc, driverId, modeId, p4, virtualX, virtualY, numBuffers);
}

driverRecord_t LINEAR8_driver =
    DOV_makeDriverRecord("LINEAR8.DRV", "VESA linear 8 bit display driver", DOV_grVESA,
                         LINEAR8_detect, LINEAR8_initDriver);
driverRecord_t LINEAR16_driver =
    DOV_makeDriverRecord("LINEAR16.DRV", "VESA linear 15/16 bit display driver", DOV_grVESA,
                         LINEAR16_detect, LINEAR16_initDriver);
driverRecord_t LINEAR24_driver =
    DOV_makeDriverRecord("LINEAR24.DRV", "VESA linear 24 bit display driver", DOV_grVESA,
                         LINEAR24_detect, LINEAR24_initDriver);
driverRecord_t LINEAR32_driver =
    DOV_makeDriverRecord("LINEAR32.DRV", "VESA linear 32 bit display driver", DOV_grVESA,
                         LINEAR32_detect, LINEAR32_initDriver);
