/*
 * Wraps the VESA BIOS calls behind plain functions that load registers, raise interrupt 10h and
 * turn the status into a result. Calls that exchange a block go through VBE_callESDI and the
 * real-mode buffer recorded by VBE_init, so one of the init functions has to run first. Detection
 * then stores the version and memory size in VBE_state, and mode queries, mode setting, the linear
 * mapping and the protected-mode table depend on those values. The bank, display-start and palette
 * routines at the end choose between BIOS calls, support library calls and entries inside the
 * copied protected-mode table, according to what VBE_state holds.
 */
#include "dov/drivers/svga/vesavbe.h"

#include <cstdlib>
#include <cstring>

#include "dov/dovwin/libraries.h"
#include "dov/drivers/vga/vga.h"
#include "dov/internal.h"
#include "platform/pc/pc.h"

namespace pc = vz::platform::pc;

VBE_state_t VBE_state{};

namespace {

// The table copy is owned by VBE_state, so it is freed before the struct is overwritten. The bank
// becomes -1 because 0 is a real bank and would read as already selected.
void resetVBE() {
  std::free(VBE_state.pmInfo);
  VBE_state = VBE_state_t{};
  VBE_state.curBank = -1;
}

// The constructor registers the reset during static initialisation, so no caller has to do it.
struct VBEResetHook {
  VBEResetHook() { DOV_addResetHook_(resetVBE); }
} vbeResetHook;

// The exit call keeps the noreturn promise when the replaceable terminate hook comes back.
[[noreturn]] void vbeFatal(const char* msg) {
  DOV_state.seams.messageBox(msg, "VESAVBE Fatal Error!");
  DOV_state.seams.terminate(1);
  std::exit(1);
}

RMREGS regsAX(uint32_t ax, uint32_t bx = 0, uint32_t cx = 0, uint32_t dx = 0) {
  RMREGS r{};
  r.eax = ax, r.ebx = bx, r.ecx = cx, r.edx = dx;
  return r;
}

// AL = 4Fh says the function exists and AH = 0 that it succeeded, so both are tested at once. The
// upper half of EAX is masked off because the BIOS answers in AX.
bool vbeOK(const RMREGS& r) { return (r.eax & 0xFFFF) == 0x004F; }

RMREGS int10(RMREGS r) {
  PM_int86(0x10, &r, &r);
  return r;
}

// Copies from the real-mode far pointer into the local area at `*at`: a string up to its NUL,
// or 16-bit numbers up to FFFFh. Bounded by the area and the real-mode segment: a string that
// does not end is cut and terminated, a list ended. Answers the copy's offset.
uint32_t copyToLocal(uint32_t farPtr, int* at, bool words) {
  VBE_state_t& s = VBE_state;
  const int start = *at;
  const int unit = words ? 2 : 1;
  unsigned sel = 0, off = 0;
  PM_mapRealPointer(&sel, &off, farPtr >> 16, farPtr & 0xFFFF);
  const int room = (vbeLocalSize - start) / unit - 1;  // keeps a place for the end
  // Counts the units left before offset 10000h, so the copy never reads past the end of the 64 KB
  // segment.
  const int reach = static_cast<int>((0x10000u - off) / static_cast<unsigned>(unit));
  int i = 0;
  for (; i < room && i < reach; ++i) {
    const uint16_t v = words ? PM_getWord(sel, off + static_cast<unsigned>(2 * i))
                             : PM_getByte(sel, off + static_cast<unsigned>(i));
    if (words)
      std::memcpy(s.local + start + 2 * i, &v, 2);
    else
      s.local[start + i] = static_cast<char>(v);
    // Leaving here keeps i on the terminator just copied, so the i + 1 below counts it: "ABC"
    // copied to offset 0 stops with i = 3, and the next copy starts at 4.
    if (words ? v == 0xFFFF : v == 0) break;
  }
  if (i >= room || i >= reach) {
    const uint16_t end = 0xFFFF;
    if (words)
      std::memcpy(s.local + start + 2 * i, &end, 2);
    else
      s.local[start + i] = 0;
  }
  PM_freeSelector(sel);
  *at = start + (i + 1) * unit;
  return static_cast<uint32_t>(start);
}

// Protected-mode code of the table runs as the emulated processor runs it.
void callPM(void* entry, RMREGS r, const void* data = nullptr) {
  pc::call_protected(entry, r, data);
}

int bitsIndex(int bits) {
  switch (bits) {
    case 8: return 0;
    case 15: return 1;
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return -1;
  }
}

constexpr int kBankFuncMax = 256;
uint8_t bankFunc[kBankFuncMax];

}  // namespace

void VBE_init(int rbufLen, unsigned rbufSel, unsigned rbufOff, unsigned rbufSeg,
              unsigned rbufRoff) {
  // A mode block takes 256 bytes of this buffer, an information block 512 and a full palette 256 *
  // 4 = 1024, which is the largest exchange made here.
  if (rbufLen < 1024) vbeFatal("Real mode block must be at least 1024 bytes in length!");
  VBE_state.bufLen = rbufLen;
  VBE_state.bufSel = rbufSel, VBE_state.bufOff = rbufOff;
  VBE_state.bufRseg = rbufSeg, VBE_state.bufRoff = rbufRoff;
}

void VBE_initRMBuf() {
  const DOVWinState& w = DOVWIN_state;
  VBE_init(w.rbufLen, w.rbufSel, w.rbufOff, w.rbufSeg, w.rbufRmOff);
}

// Sends the caller's block down to the real-mode buffer, makes the call with ES:DI pointing there,
// and copies the block back over the caller's. Input fields such as a signature therefore reach
// the BIOS, and `buffer` must be writable. A length beyond the buffer is cut, leaving the rest of
// the block untouched. The registers are updated in place for the caller to check.
void VBE_callESDI(RMREGS* regs, void* buffer, int length) {
  VBE_state_t& s = VBE_state;
  if (!s.bufLen) vbeFatal("You *MUST* call VBE_init() before you can call the VESAVBE module!");
  if (length > s.bufLen) length = s.bufLen;
  PM_memcpyfn(s.bufSel, s.bufOff, buffer, static_cast<unsigned>(length));
  RMSREGS sr{};
  sr.es = static_cast<uint16_t>(s.bufRseg);
  regs->edi = s.bufRoff;
  PM_int86x(0x10, regs, regs, &sr);
  PM_memcpynf(buffer, s.bufSel, s.bufOff, static_cast<unsigned>(length));
}

const char* VBE_localString(uint32_t ptr) {
  return ptr < vbeLocalSize ? VBE_state.local + ptr : "";
}
// An offset outside the local area yields an empty list, so a caller walking up to FFFFh still
// stops.
const uint16_t* VBE_localModes(uint32_t ptr) {
  static const uint16_t none = 0xFFFF;
  return ptr + 2 <= vbeLocalSize ? reinterpret_cast<const uint16_t*>(VBE_state.local + ptr) : &none;
}

int VBE_detectEXT(VBE_vgaInfo* info, int forExtVBE) {
  RMREGS r = regsAX(0x4F00, forExtVBE ? 0x1234 : 0, forExtVBE ? 0x4321 : 0);
  // This signature on entry asks the BIOS for the VBE 2.0 form of the block; a successful answer
  // replaces it with "VESA".
  std::memcpy(info->VESASignature, "VBE2", 4);
  VBE_callESDI(&r, info, sizeof *info);
  if (!vbeOK(r) || std::memcmp(info->VESASignature, "VESA", 4) != 0) return 0;
  // A BIOS claiming 2.0 without a vendor name is treated as 1.2. The lowered version skips the
  // three OEM strings below and, once stored, keeps the other functions off their 2.0 paths.
  if (info->VESAVersion >= 0x200 && info->OemVendorNamePtr == 0) info->VESAVersion = 0x102;
  int at = 0;
  // The strings and list are copied out at once, because they may lie in the transfer buffer that
  // the next block call overwrites.
  info->OemStringPtr = copyToLocal(info->OemStringPtr, &at, false);
  if (info->VESAVersion < 0x200) {
    // The mode list is read back as 16-bit numbers, so it has to start at an even offset; a string
    // may have ended on an odd one.
    if (at & 1) ++at;
    info->VideoModePtr = copyToLocal(info->VideoModePtr, &at, true);
  } else {
    info->OemVendorNamePtr = copyToLocal(info->OemVendorNamePtr, &at, false);
    info->OemProductNamePtr = copyToLocal(info->OemProductNamePtr, &at, false);
    info->OemProductRevPtr = copyToLocal(info->OemProductRevPtr, &at, false);
    if (at & 1) ++at;
    info->VideoModePtr = copyToLocal(info->VideoModePtr, &at, true);
  }
  VBE_state.memoryKB = info->TotalMemory * 64;
  VBE_state.version = info->VESAVersion;
  return VBE_state.version;
}

int VBE_detect(VBE_vgaInfo* info) { return VBE_detectEXT(info, 0); }

// Answers 0 when the call fails or attribute bit 0 says the hardware cannot show the mode.
// Otherwise it repairs the block in place. The page count repair uses the version and memory size
// from detection, so VBE_detect has to come first.
int VBE_getModeInfo(int mode, VBE_modeInfo* info) {
  RMREGS r = regsAX(0x4F01, 0, static_cast<uint32_t>(mode));
  VBE_callESDI(&r, info, sizeof *info);
  if (!vbeOK(r) || !(info->ModeAttributes & 1)) return 0;
  // Packed pixels deeper than 8 bits hold colour directly, so the model is changed and the usual
  // field layout filled in. For 32 bits the BIOS's own fields stay.
  if (info->MemoryModel == vbeMemPK && info->BitsPerPixel > 8) {
    info->MemoryModel = vbeMemRGB;
    auto fields = [&](uint8_t rs, uint8_t rp, uint8_t gs, uint8_t gp, uint8_t bs, uint8_t bp,
                      uint8_t xs, uint8_t xp) {
      info->RedMaskSize = rs, info->RedFieldPosition = rp, info->GreenMaskSize = gs,
      info->GreenFieldPosition = gp;
      info->BlueMaskSize = bs, info->BlueFieldPosition = bp, info->RsvdMaskSize = xs,
      info->RsvdFieldPosition = xp;
    };
    switch (info->BitsPerPixel) {
      case 15: fields(5, 10, 5, 5, 5, 0, 1, 15); break;
      case 16: fields(5, 11, 6, 5, 5, 0, 0, 0); break;
      case 24: fields(8, 16, 8, 8, 8, 0, 0, 0); break;
      default: break;
    }
  }
  // Five bits for each colour plus one spare is really a 15-bit mode, and callers choose drivers
  // and mappings by this depth.
  if (info->BitsPerPixel == 16 && info->RsvdMaskSize == 1) info->BitsPerPixel = 15;
  if (VBE_state.version < 0x200 && info->NumberOfImagePages == 0 && info->XResolution >= 1 &&
      info->YResolution >= 1) {
    int32_t memory = VBE_state.memoryKB * 1024;
    // Four planes share the same addresses, so a 4-bit mode can address a quarter of the memory
    // for its pages.
    if (info->BitsPerPixel == 4) memory /= 4;
    const int32_t page = VBE_getPageSize(info);
    // The field holds the pages beyond the first. With 1024 KB, 640x480 in 8 bits takes 307200
    // bytes, rounded to 327680; 1048576 / 327680 is 3, so 2 is stored. A zero line length gives a
    // page size of 0, which must not be divided by.
    info->NumberOfImagePages = static_cast<uint8_t>(page ? memory / page - 1 : 0);
  }
  return 1;
}

// Rounds a screen up to the step at which pages are laid out. Small packed-pixel screens get 8, 16
// or 32 KB when that is the first unit they fit: 16000 bytes give 16384. Other sizes and models go
// to a multiple of 64 KB, so 64000 bytes give 65536.
int32_t VBE_getPageSize(const VBE_modeInfo* info) {
  const int32_t size = info->BytesPerScanLine * info->YResolution;
  auto up = [&](int32_t unit) { return (size + unit - 1) / unit * unit; };
  if (info->MemoryModel == vbeMemPK) {
    for (int32_t unit : {8 * 1024, 16 * 1024, 32 * 1024})
      if (up(unit) == unit) return unit;
  }
  return up(64 * 1024);
}

int VBE_setVideoMode(int mode) {
  // Standard VGA modes go through the plain BIOS mode call on older versions. That call returns no
  // VBE status, so success is assumed.
  if (VBE_state.version < 0x200 && mode < 0x100) {
    int10(regsAX(static_cast<uint32_t>(mode & 0xFF)));
    return 1;
  }
  return vbeOK(int10(regsAX(0x4F02, static_cast<uint32_t>(mode))));
}

int VBE_getVideoMode() {
  const RMREGS r = int10(regsAX(0x4F03));
  return vbeOK(r) ? static_cast<int>(r.ebx & 0xFFFF) : -1;
}

// `bank` is passed on as a position in the window's granularity units, not in 64 KB steps; the
// bank routines further down do that conversion.
int VBE_setBank(int window, int bank) {
  return vbeOK(
      int10(regsAX(0x4F05, static_cast<uint32_t>(window & 0xFF), 0, static_cast<uint32_t>(bank))));
}

int VBE_getBank(int window) {
  const RMREGS r = int10(regsAX(0x4F05, 0x100 | static_cast<uint32_t>(window & 0xFF)));
  return vbeOK(r) ? static_cast<int>(r.edx & 0xFFFF) : -1;
}

namespace {
// The four public line-length functions share this call: bl 0 sets the length in pixels, 2 sets it
// in bytes, 1 reads it and 3 reads the maximum. Null outputs are skipped, and on failure none is
// written.
int scanline(int bl, int value, int* bytesPerLine, int* pixelsPerLine, int* maxScanlines) {
  const RMREGS r = int10(regsAX(0x4F06, static_cast<uint32_t>(bl), static_cast<uint32_t>(value)));
  if (!vbeOK(r)) return 0;
  if (bytesPerLine) *bytesPerLine = static_cast<int>(r.ebx & 0xFFFF);
  if (pixelsPerLine) *pixelsPerLine = static_cast<int>(r.ecx & 0xFFFF);
  if (maxScanlines) *maxScanlines = static_cast<int>(r.edx & 0xFFFF);
  return 1;
}
}  // namespace

int VBE_setPixelsPerLine(int pixels, int* bytesPerLine, int* pixelsPerLine, int* maxScanlines) {
  return scanline(0, pixels, bytesPerLine, pixelsPerLine, maxScanlines);
}
int VBE_setBytesPerLine(int bytes, int* bytesPerLine, int* pixelsPerLine, int* maxScanlines) {
  return scanline(2, bytes, bytesPerLine, pixelsPerLine, maxScanlines);
}
int VBE_getScanlineLength(int* bytesPerLine, int* pixelsPerLine, int* maxScanlines) {
  return scanline(1, 0, bytesPerLine, pixelsPerLine, maxScanlines);
}
int VBE_getMaxScanlineLength(int* bytesPerLine, int* pixelsPerLine) {
  return scanline(3, 0, bytesPerLine, pixelsPerLine, nullptr);
}

int VBE_setDisplayStart(int x, int y, int waitVRT) {
  return vbeOK(int10(
      regsAX(0x4F07, waitVRT ? 0x80 : 0, static_cast<uint32_t>(x), static_cast<uint32_t>(y))));
}

int VBE_getDisplayStart(int* x, int* y) {
  const RMREGS r = int10(regsAX(0x4F07, 1));
  if (!vbeOK(r)) return 0;
  *x = static_cast<int>(r.ecx & 0xFFFF);
  *y = static_cast<int>(r.edx & 0xFFFF);
  return 1;
}

int VBE_setDACWidth(int bits) {
  return vbeOK(int10(regsAX(0x4F08, static_cast<uint32_t>(bits) << 8)));
}

int VBE_getDACWidth() {
  const RMREGS r = int10(regsAX(0x4F08, 1));
  return vbeOK(r) ? static_cast<int>((r.ebx >> 8) & 0xFF) : -1;
}

int VBE_setPalette(int start, int num, const void* pal, int waitVRT) {
  RMREGS r =
      regsAX(0x4F09, waitVRT ? 0x80 : 0, static_cast<uint32_t>(num), static_cast<uint32_t>(start));
  // VBE_callESDI writes the block back after the call, so a local copy keeps the caller's const
  // palette unchanged.
  uint8_t table[256 * 4];
  const int n = num < 0 ? 0 : (num > 256 ? 256 : num);
  std::memcpy(table, pal, static_cast<size_t>(n) * 4);
  VBE_callESDI(&r, table, n * 4);
  return vbeOK(r);
}

// Maps the frame buffer on first use for a depth and returns that same mapping until the library
// resets. The mapped size comes from the detected memory, so detection must have run. A depth
// without a slot gives null, and a mapping that failed is tried again next time.
void* VBE_getLinearPointer(const VBE_modeInfo* info) {
  const int i = bitsIndex(info->BitsPerPixel);
  if (i < 0) return nullptr;
  if (!VBE_state.linear[i])
    VBE_state.linear[i] =
        PM_mapPhysicalAddr(info->PhysBasePtr, static_cast<uint32_t>(VBE_state.memoryKB) * 1024 - 1);
  return VBE_state.linear[i];
}

void* VBE_getBankedPointer(const VBE_modeInfo* info) {
  if (!info->WinASegment) return nullptr;
  // A real-mode segment times 16 is its physical address: A000h becomes A0000h. The limit of FFFFh
  // covers a 64 KB window.
  return PM_mapPhysicalAddr(static_cast<uint32_t>(info->WinASegment) << 4, 0xFFFF);
}

// Loads the VBE 2.0 protected-mode table once and makes a selector for the first memory range it
// lists. A failed call leaves pmInfo null, so a later call tries again.
void InitPMCode() {
  VBE_state_t& s = VBE_state;
  if (s.pmInfo || s.version < 0x200) return;
  RMREGS r = regsAX(0x4F0A);
  RMSREGS sr{};
  PM_int86x(0x10, &r, &r, &sr);
  if (!vbeOK(r)) return;
  const unsigned length = r.ecx & 0xFFFF;
  // The table opens with four 16-bit offsets: set bank, display start, palette and the port and
  // memory list.
  if (length < 8) return;
  s.pmInfo = static_cast<uint8_t*>(std::malloc(length));
  if (!s.pmInfo) return;
  s.pmLength = static_cast<uint16_t>(length);
  unsigned sel = 0, off = 0;
  PM_mapRealPointer(&sel, &off, sr.es, r.edi & 0xFFFF);
  PM_memcpynf(s.pmInfo, sel, off, length);
  PM_freeSelector(sel);
  uint16_t words[4];
  std::memcpy(words, s.pmInfo, 8);
  if (words[3] == 0 || s.mmioSel) return;
  // The port list, then the memory list; both walked within the table.
  unsigned at = words[3];
  auto word = [&](unsigned o) {
    uint16_t v = 0xFFFF;
    // A read past the table answers FFFFh, the lists' own end mark, so a damaged table ends the
    // walk.
    if (o + 2 <= length) std::memcpy(&v, s.pmInfo + o, 2);
    return v;
  };
  while (at + 2 <= length && word(at) != 0xFFFF) at += 2;
  // Steps over the end mark of the port list. With the list at 20h, ports at 20h and 22h and the
  // mark at 24h, the memory entry starts at 26h: a 4-byte base, then a 2-byte length.
  at += 2;
  if (at + 6 <= length && word(at) != 0xFFFF) {
    uint32_t base = 0;
    std::memcpy(&base, s.pmInfo + at, 4);
    const uint16_t len = word(at + 4);
    if (len) s.mmioSel = PM_createSelector(base, len - 1u);
  }
}

namespace {
// Loads the table on demand and turns one of its leading offsets into a pointer within the copy.
// Null means there is no such routine, or its offset lies outside the table.
void* entryAt(int word) {
  InitPMCode();
  const VBE_state_t& s = VBE_state;
  if (s.version < 0x200 || !s.pmInfo) return nullptr;
  uint16_t off = 0;
  std::memcpy(&off, s.pmInfo + 2 * word, 2);
  if (off == 0 || off >= s.pmLength) return nullptr;
  return s.pmInfo + off;
}
}  // namespace

void* VBE_getSetBank() { return entryAt(0); }
void* VBE_getSetDisplayStart() { return entryAt(1); }
void* VBE_getSetPalette() { return entryAt(2); }

// Entry pointers handed out earlier point into this block and must not be used afterwards. The
// next entry lookup loads the table again.
void VBE_freePMCode() {
  std::free(VBE_state.pmInfo);
  VBE_state.pmInfo = nullptr;
  VBE_state.pmLength = 0;
}

int VBE_getBankFunc32(int* codeLen, void** code, int, int bankShift) {
  const VBE_state_t& s = VBE_state;
  uint8_t* body = static_cast<uint8_t*>(VBE_getSetBank());
  // A routine that needs the memory-mapped registers is refused, since the copy built here has no
  // provision for their selector.
  if (!body || s.mmioSel) return 0;
  const uint8_t* end = s.pmInfo + s.pmLength;
  long length = 0;
  uint32_t marker = 0;
  std::memcpy(&marker, s.pmInfo + 8, s.pmLength >= 12 ? 4 : 0);
  // With the marker present, the table states the routine's length. One byte is left off, just as
  // the search below stops before the return: a stated 33 copies 32 bytes and reports 32 + 12 =
  // 44.
  if (s.pmLength >= 16 && marker == 0xFBADFBADu) {
    uint32_t stated = 0;
    std::memcpy(&stated, s.pmInfo + 12, 4);
    length = static_cast<long>(stated) - 1;
    if (length < 0 || body + length > end) return 0;
  } else {
    const uint8_t* ret =
        static_cast<const uint8_t*>(std::memchr(body, 0xC3, static_cast<size_t>(end - body)));
    if (!ret) return 0;  // no return within the table
    length = ret - body;
  }
  static constexpr uint8_t kHead[10] = {0x53, 0x51, 0x89, 0xC2, 0x31, 0xDB, 0xB1, 0x00, 0xD2, 0xE2};
  static constexpr uint8_t kTail[2] = {0x59, 0x5B};
  if (length + 12 > kBankFuncMax) return 0;
  // The result lives in one static buffer, so the next successful call overwrites code handed out
  // before.
  std::memcpy(bankFunc, kHead, 10);
  bankFunc[7] = static_cast<uint8_t>(bankShift);
  std::memcpy(bankFunc + 10, body, static_cast<size_t>(length));
  std::memcpy(bankFunc + 10 + length, kTail, 2);
  *codeLen = static_cast<int>(length + 12);
  *code = bankFunc;
  return 1;
}

void VBE_setBankA(int bank) {
  // Converts 64 KB steps to granularity units. With 16 KB granularity the shift is 2, so bank 3
  // becomes position 12, which is 192 KB.
  const int position = bank << VBE_state.bankShift;
  if (VBE_state.bankSwitch) {
    // The 32-bit routine serves the virtual buffer; here the BIOS call it stands for.
    VBE_setBank(0, position);
    return;
  }
  PM_setBankA(position);
}

// Moves both windows to the same place, for cards that read through one and write through the
// other.
void VBE_setBankAB(int bank) {
  const int position = bank << VBE_state.bankShift;
  if (VBE_state.bankSwitch) {
    VBE_setBank(0, position);
    VBE_setBank(1, position);
    return;
  }
  PM_setBankAB(position);
}

// The table's routine takes the window in BX and the position in DX, as the BIOS function does;
// setBank20 must already hold its entry.
void VBE20_setBankA(int bank) {
  callPM(VBE_state.setBank20, regsAX(0, 0, 0, static_cast<uint32_t>(bank << VBE_state.bankShift)));
}
void VBE20_setBankAB(int bank) {
  VBE20_setBankA(bank);
  callPM(VBE_state.setBank20, regsAX(0, 1, 0, static_cast<uint32_t>(bank << VBE_state.bankShift)));
}
// ES holds the memory-mapped registers' selector around the call; the emulated routine needs
// nothing more.
void VBE20_setBankA_ES(int bank) { VBE20_setBankA(bank); }
void VBE20_setBankAB_ES(int bank) { VBE20_setBankAB(bank); }

void SVGA_setBank(int bank) {
  // Just the low 8 bits are recorded, which can never look like the -1 for no bank, while the
  // routine receives the full number. Without a routine the number is still recorded.
  VBE_state.curBank = static_cast<int16_t>(bank & 0xFF);
  if (VBE_state.setBankVec) VBE_state.setBankVec(bank);
}
void SVGA_setBankC(int bank) { SVGA_setBank(bank); }
void SV_setBank(int bank) { SVGA_setBank(bank); }
void SV_setBankASM(int bank) { SVGA_setBank(bank); }

// Shows the screen from a byte offset by the best route available: the table's routine, the
// support library for 2.0, or the BIOS with the retrace polled here.
void VBE_setCRTStart(int offset, int bitsPerPixel, int bytesPerLine, int waitVRT) {
  const VBE_state_t& s = VBE_state;
  if (s.setCRT20) {
    // The 2.0 routine counts in 4-byte units except in 4-bit modes, and takes the number split
    // over CX and DX. Offset 307200 in 8 bits gives 76800 = 12C00h, so CX is 2C00h and DX is 1.
    const uint32_t units =
        bitsPerPixel == 4 ? static_cast<uint32_t>(offset) : static_cast<uint32_t>(offset) / 4;
    callPM(s.setCRT20, regsAX(0, waitVRT ? 0x80 : 0, units & 0xFFFF, units >> 16));
    return;
  }
  if (bytesPerLine <= 0) return;
  const int y = offset / bytesPerLine, r = offset % bytesPerLine;
  int x = r;
  switch (bitsPerPixel) {
    case 4: x = r * 8; break;
    case 8: x = r; break;
    case 24: x = r / 3; break;
    case 32: x = r / 4; break;
    default: x = r / 2; break;
  }
  if (s.version >= 0x200) {
    PM_setCRTStart(x, y, waitVRT);
    return;
  }
  if (waitVRT) {
    // Waits for active display before changing the start, then below for the vertical retrace,
    // when the new start takes effect. Setting it during a retrace could let that second wait end
    // too early.
    while (XV_inp(0x3DA) & 1) {}
  }
  int10(regsAX(0x4F07, 0, static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
  if (waitVRT) {
    while (!(XV_inp(0x3DA) & 8)) {}
  }
}

void VBE20_blastPalette(const void* pal, int num, int index, int maxProg, int waitVRT) {
  const auto* p = static_cast<const uint8_t*>(pal);
  // A snow level of 0 would never end: all entries in one chunk.
  const int chunk = waitVRT && maxProg > 0 ? maxProg : num;
  // Splits the upload so that no more than maxProg entries are written per retrace: 256 entries at
  // 100 go as 100, 100 and 56. The first index and the data pointer advance together, at 4 bytes
  // an entry.
  for (int done = 0; done < num; done += chunk) {
    const int n = num - done < chunk ? num - done : chunk;
    callPM(VBE_state.setPal20,
           regsAX(0, waitVRT ? 0x80 : 0, static_cast<uint32_t>(n),
                  static_cast<uint32_t>(index + done)),
           p + 4 * done);
  }
}

// Granularities that are not a power of two from 1 to 64 KB have no shift: 64 gives 0 and 1 gives
// 6, but 48 gives -1.
int VBE_shiftFor(int granularityKB) {
  for (int n = 0; n <= 6; ++n)
    if ((64 >> n) == granularityKB) return n;
  return -1;
}
