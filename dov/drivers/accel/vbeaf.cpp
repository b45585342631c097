// The accelerator driver loader, the call interface and the callbacks the driver gets.
#include "dov/drivers/accel/vbeaf.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dov/dovwin/pmode.h"
#include "dov/memory.h"
#include "dov/state.h"

namespace af = vz::platform::pc::af;

namespace {

// The slots in file order (af::kSlotNames).
enum Slot : size_t {
  // The value of each name indexes af::kSlotNames, the present flags and Side::entries alike.
  // Inserting or reordering a name in the middle shifts the ones after it, so a call would reach
  // the entry bound for a different function name.
  sGetVideoModeInfo,
  sSetVideoMode,
  sRestoreTextMode,
  sSetBank,
  sSetDisplayStart,
  sSetActiveBuffer,
  sSetVisibleBuffer,
  sSetPaletteData,
  sSetGammaCorrectData,
  sWaitTillIdle,
  sEnableDirectAccess,
  sDisableDirectAccess,
  sSetCursor,
  sSetCursorPos,
  sSetCursorColor,
  sShowCursor,
  sSetMix,
  sSet8x8MonoPattern,
  sSet8x8ColorPattern,
  sSetLineStipple,
  sSetClipRect,
  sDrawScan,
  sDrawPattScan,
  sDrawColorPattScan,
  sDrawScanList,
  sDrawRect,
  sDrawPattRect,
  sDrawColorPattRect,
  sDrawLine,
  sDrawStippleLine,
  sDrawTrap,
  sDrawTri,
  sDrawQuad,
  sPutMonoImage,
  sBitBlt,
  sBitBltLin,
  sSrcTransBlt,
  sSrcTransBltLin,
  sDstTransBlt,
  sDstTransBltLin,
  sPlugAndPlayInit,
  sOemExt,
  sSupplementalExt,
  sHardwareState,
  sReserved1,
  sReserved2,
  sSet8x8ColorPatternExt,
  sUse8x8ColorPatternExt,
  sSetLineStippleCount,
  sDrawPattScanList,
  sDrawColorPattScanList,
  sPutMonoImageExt,
  sPutMonoImageLin,
  sPutMonoImageBM,
  sBitBltLinExt,
  sBitBltBM,
  sSrcTransBltLinExt,
  sSrcTransBltBM,
  sDstTransBltLinExt,
  sDstTransBltBM,
  sStretchBlt,
  sStretchBltLin,
  sStretchBltBM,
  sSetVideoOutput,
  sSetVideoInput,
  sStartVideoFrame,
  sEndVideoFrame
};
// Catches a slot added or dropped on one side only. Two names swapped keep the count the same and
// pass, so the order itself has to be compared with af::kSlotNames by hand.
static_assert(sEndVideoFrame + 1 == af::kSlotCount);

// What lives beside an image: its size, the resolved entries and the native mappings.
struct Side {
  // Bytes of the image as read from the file. It is the bound for AF_field and for the header
  // check, and leaves out the sixteen zero bytes that follow the image.
  size_t size;
  // A null entry means that the file does not offer the function. run() reports a call to it and
  // AF_hasEntry() answers false for it.
  AF_entry entries[af::kSlotCount];
  // InitDriver has no slot in the table, so it is looked up by its own name and kept apart from
  // the entries.
  AF_entry init;
  // Native pointers for the four I/O areas; an area whose base in the header is zero stays null.
  void* io[4];
  void* banked;
  void* linear;
  uint32_t selectors[5];
};
// Rounds the size up to a multiple of 16, so that the image behind the Side has the same 16-byte
// alignment as the allocated block. A Side of 1000 bytes would take 1008: 1015 with its low four
// bits cleared.
constexpr size_t kSideBytes = (sizeof(Side) + 15) & ~size_t{15};

// A mapping made once per run and shared by every load.
struct Mapping {
  // Set only once a mapping has succeeded, so a failed attempt is tried again at the next load.
  bool made;
  uint32_t base;
  void* p;
};

// State that outlives a single image: the status of the last load, the mappings and selectors
// reused by later loads, and the buffer in which AF_getBankFunc32 builds its code.
struct Loader {
  int32_t status;
  Mapping io[4];
  Mapping banked, linear;
  bool haveSelectors;
  uint32_t selectors[5];
  uint8_t bankFunc[256];
};

// A function-local static, built at the first use, so the loader needs no set-up call and does not
// depend on the order in which static objects are initialised.
Loader& st() {
  static Loader l{};
  return l;
}

// Steps back from the image to the Side placed in front of it. This holds only for pointers that
// came from AF_loadDriver; an image allocated in another way has no Side there. The const is cast
// away so that const accessors and writers can share the one helper.
Side* side(const AF_devCtx* d) {
  return reinterpret_cast<Side*>(const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(d)) -
                                 kSideBytes);
}
uint8_t* img(AF_devCtx* d) { return reinterpret_cast<uint8_t*>(d); }
const uint8_t* img(const AF_devCtx* d) { return reinterpret_cast<const uint8_t*>(d); }
uintptr_t ptr(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// Goes through uint32_t so that a negative value is not sign-extended where a pointer is wider
// than 32 bits: -1 becomes 0xFFFFFFFF, which is what a 32-bit register would hold.
uintptr_t val(int32_t v) { return static_cast<uint32_t>(v); }

// Calls the entry of `slot` with the image in EBX; an entry the driver does not have runs
// nothing, says so, and answers -1 in EAX.
AF_regs run(AF_devCtx* d, Slot slot, AF_regs r, bool imageInEbx = true) {
  // The extension calls pass false here, because their subfunction is already in EBX and would be
  // overwritten by the image address.
  if (imageInEbx) r.ebx = ptr(d);
  const AF_entry e = side(d)->entries[slot];
  if (!e) {
    // The name is copied into a std::string to give %s a terminated string.
    std::fprintf(stderr, "VBEAF.DRV: %s called, which the driver does not have\n",
                 std::string(af::kSlotNames[slot]).c_str());
    r.eax = 0xFFFFFFFFu;
    return r;
  }
  // The entry works on r in place, so the registers returned to the caller are those the entry
  // left behind.
  __AF_callFuncASM(&r, e);
  return r;
}

// Entries of four or more scalars: ESI at them, a pointer argument in EDI.
template <size_t N>
void runBlock(AF_devCtx* d, Slot slot, const std::array<int32_t, N>& args,
              const void* edi = nullptr) {
  // The array belongs to the caller's full expression and lives only until the call returns, so an
  // entry has to read its arguments during the call. The order of the elements is the order in
  // which the entry finds them at ESI, and the resulting registers are dropped.
  AF_regs r{};
  r.esi = ptr(args.data());
  r.edi = ptr(edi);
  run(d, slot, r);
}

// The short form for up to three scalars, in EAX, ECX and EDX in that order, with an optional
// pointer in ESI. Registers that are not named go in as zero, and nothing comes back, so calls
// with a result fill AF_regs themselves.
void runScalars(AF_devCtx* d, Slot slot, int32_t eax = 0, int32_t ecx = 0, int32_t edx = 0,
                const void* esi = nullptr) {
  AF_regs r{};
  r.eax = val(eax), r.ecx = val(ecx), r.edx = val(edx), r.esi = ptr(esi);
  run(d, slot, r);
}

// Records the code for AF_status() and hands it back, so a caller can fail in a single return
// statement. The field is given only when the contents of the file are at fault; for a missing
// file, memory, hardware or a mapping it is null and nothing is printed.
int32_t fail(int32_t code, const char* field) {
  st().status = code;
  if (field) std::fprintf(stderr, "VBEAF.DRV: not a driver file: %s is not valid\n", field);
  return code;
}

FILE* openDriver(const char* dir) {
  std::string p = dir;
  // Adds a separator only where one is missing: C:\DOS becomes C:\DOS\VBEAF.DRV, while an empty
  // directory gives the bare file name and so means the current directory.
  if (!p.empty() && p.back() != '\\' && p.back() != '/') p += '\\';
  p += "VBEAF.DRV";
  return DOV_state.fileio.fopen(p.c_str(), "rb");
}

// The first call that succeeds fixes the base and the pointer until the loader is reset. Later
// calls return true without looking at their arguments, and the caller takes both values from the
// Mapping.
bool mapOnce(Mapping& m, uint32_t base, uint32_t limit) {
  if (m.made) return true;
  void* p = PM_mapPhysicalAddr(base, limit);
  if (!p) return false;
  m = {true, base, p};
  return true;
}

// The flag is kept outside Loader on purpose: AF_resetLoader_ clears the whole Loader, and a flag
// in there would let the same hook be added again at the next load.
void registerReset() {
  static bool done = false;
  if (!done) DOV_addResetHook_(AF_resetLoader_);
  done = true;
}

}  // namespace

// Forgets the mappings and selectors without releasing them, so the next load makes new ones.
// Images already loaded keep the copies in their own Side.
void AF_resetLoader_() { st() = Loader{}; }

uint8_t* AF_image(AF_devCtx* driver) { return img(driver); }
uint32_t AF_field(const AF_devCtx* driver, size_t offset) {
  // The four bytes have to lie wholly inside the image. With a size of 100 the last offset that is
  // read is 96; 97 answers 0, which a caller cannot tell from a field that holds zero.
  return offset + 4 <= side(driver)->size ? af::get32(img(driver), offset) : 0;
}
bool AF_hasEntry(const AF_devCtx* driver, size_t slot) {
  // The range is tested first, so an outside index gives false instead of reading past the table.
  return slot < af::kSlotCount && side(driver)->entries[slot];
}
void* AF_linearMem(const AF_devCtx* driver) { return side(driver)->linear; }
void* AF_bankedMem(const AF_devCtx* driver) { return side(driver)->banked; }
void* AF_ioMem(const AF_devCtx* driver, int area) {
  return area >= 0 && area < 4 ? side(driver)->io[area] : nullptr;
}
uint32_t AF_selector(const AF_devCtx* driver, int which) {
  return which >= 0 && which < 5 ? side(driver)->selectors[which] : 0;
}

void AF_setEntry_(AF_devCtx* driver, size_t slot, AF_entry entry) {
  // Replaces what the load has bound, and a null entry makes the function count as absent. An
  // index outside the table is ignored.
  if (slot < af::kSlotCount) side(driver)->entries[slot] = entry;
}

// Finds the file, reads it behind a zeroed Side, has it checked, binds the entries, and then runs
// the two initialisation steps. Each failure after the allocation frees the block, and each
// failure leaves its reason in AF_status(). The caller owns the result and gives it back with
// AF_unloadDriver.
AF_devCtx* AF_loadDriver(const char* path) {
  registerReset();
  st().status = afOK;
  // Which file is loaded may come from the environment and the working directory: that is safe
  // only because the file is data, checked whole before anything in it is used.
  FILE* f = DOV_state.fileio.fopen("c:\\VBEAF.DRV", "rb");
  // The search order is the root of drive C, then the directory in VBEAF_PATH, then the path
  // argument. A directory in the variable that has no such file does not end the search; the
  // argument is still tried.
  if (!f) {
    if (const char* env = std::getenv("VBEAF_PATH")) f = openDriver(env);
  }
  if (!f && path) f = openDriver(path);
  if (!f) {
    fail(afDriverNotFound, nullptr);
    return nullptr;
  }
  const long size = DOV_fileSize_(f);
  // A negative size is tested before the cast, which would turn it into a huge number. The upper
  // bound also keeps the sum in the allocation below from overflowing.
  if (size < 0 || static_cast<unsigned long>(size) > af::kMaxFileSize) {
    DOV_state.fileio.fclose(f);
    fail(afCorruptDriver, "file size");
    return nullptr;
  }
  auto* block = static_cast<uint8_t*>(DOV_malloc(kSideBytes + static_cast<size_t>(size) + 16));
  if (!block) {
    DOV_state.fileio.fclose(f);
    fail(afLoadMem, nullptr);
    return nullptr;
  }
  // Zeroing matters beyond the tail: it makes every entry, mapping pointer and selector in the
  // Side start as absent, and the steps below fill in only what the driver has.
  std::memset(block, 0, kSideBytes + static_cast<size_t>(size) + 16);
  auto* d = reinterpret_cast<AF_devCtx*>(block + kSideBytes);
  const size_t got = DOV_state.fileio.fread(img(d), 1, static_cast<size_t>(size), f);
  DOV_state.fileio.fclose(f);
  Side* s = side(d);
  s->size = static_cast<size_t>(size);
  std::array<bool, af::kSlotCount> present{};
  // A short read is reported as a bad file size and the image is not examined at all. Otherwise
  // check_image fills the present flags, and an empty result means that the image was accepted.
  const std::string bad =
      got == static_cast<size_t>(size) ? af::check_image(img(d), s->size, &present) : "file size";
  if (!bad.empty()) {
    DOV_free(block);
    fail(afCorruptDriver, bad.c_str());
    return nullptr;
  }
  // The file decides only which functions exist. The code that runs is the built-in of the same
  // name, so no code from the image is bound here.
  for (size_t slot = 0; slot < af::kSlotCount; ++slot)
    if (present[slot]) s->entries[slot] = vz::platform::pc::af_builtin(af::kSlotNames[slot]);
  s->init = vz::platform::pc::af_builtin("InitDriver");
  // Has to come before InitDriver, which receives the image and can then find the mapped memory,
  // the selectors and the callbacks already in its header. The status is set inside on failure.
  if (AF_initInternal(d) != 0) {
    DOV_free(block);
    return nullptr;
  }
  // An answer other than zero, including the 1 given when there is no InitDriver, is treated as
  // hardware that was not found.
  if (__AF_initDriver(d) != 0) {
    st().status = afNotDetected;
    DOV_free(block);
    return nullptr;
  }
  return d;
}

void AF_unloadDriver(AF_devCtx* driver) {
  // The allocation starts at the Side, not at the image, so the pointer is moved back before it is
  // freed. The mappings stay, since other images and later loads share them. Null is accepted.
  if (driver) DOV_free(reinterpret_cast<uint8_t*>(driver) - kSideBytes);
}

int32_t AF_status() { return st().status; }

// The messages are indexed by status code and have to stay in the order of the af codes, with
// afMemMapError last. A code outside that range gets a fixed text. The strings are static and must
// not be freed.
const char* AF_errorMsg(int32_t code) {
  static const char* const kMessages[] = {"No error",
                                          "Graphics hardware not detected",
                                          "Driver file not found",
                                          "File loaded was not a driver file",
                                          "Not enough memory to load driver",
                                          "Driver file is an older version",
                                          "Could not map physical memory areas"};
  if (code < 0 || code > afMemMapError) return "Unknown error!";
  return kMessages[code];
}

// Fills in what the image needs from the host: mapped memory, selectors and callback handles.
// Returns 0, or the failure code that it has also stored as the status.
int32_t AF_initInternal(AF_devCtx* driver) {
  Loader& l = st();
  uint8_t* p = img(driver);
  Side* s = side(driver);
  // The size is tested first, so the fields read below lie inside the image. Ten bytes are
  // compared for a name of nine characters, which makes the terminating zero part of the
  // signature.
  if (s->size < af::kHeaderSize || std::memcmp(p, "VBEAF.DRV", 10) != 0)
    return fail(afCorruptDriver, "Signature");
  // Runs before any base address is read from the header, so a base that this call changes is the
  // one that gets mapped.
  if (af::get32(p, af::kVersion) >= af::kVersion20 && __AF_plugAndPlayInit(driver) != 0)
    return fail(afNotDetected, nullptr);
  // The mappings are made once and kept (a failure keeps those made before it); every image gets
  // them, as handles in its header and native pointers beside it.
  for (size_t i = 0; i < 4; ++i) {
    const uint32_t base = af::get32(p, af::kIOMemoryBase + 4 * i);
    s->io[i] = nullptr;
    af::put32(p, af::kIOMemMaps + 4 * i, 0);
    if (!base) continue;
    // The second argument is a limit, the last valid offset, hence the minus one: a length of
    // 0x10000 gives 0xFFFF.
    if (!mapOnce(l.io[i], base, af::get32(p, af::kIOMemoryLen + 4 * i) - 1))
      return fail(afMemMapError, nullptr);
    s->io[i] = l.io[i].p;
    af::put32(p, af::kIOMemMaps + 4 * i, l.io[i].base);
  }
  if (const uint32_t base = af::get32(p, af::kBankedBasePtr)) {
    if (!mapOnce(l.banked, base, 0xFFFF)) return fail(afMemMapError, nullptr);
    s->banked = l.banked.p;
    af::put32(p, af::kBankedMem, l.banked.base);
  }
  if (const uint32_t base = af::get32(p, af::kLinearBasePtr)) {
    // The linear size is held in kilobytes. A value of 4096 gives 4096 * 1024 - 1 = 0x3FFFFF, the
    // last offset of 4 MB.
    if (!mapOnce(l.linear, base, af::get32(p, af::kLinearSize) * 1024 - 1))
      return fail(afMemMapError, nullptr);
    s->linear = l.linear.p;
    af::put32(p, af::kLinearMem, l.linear.base);
  }
  if (!l.haveSelectors) {
    // Pairs of base and limit. The first covers the whole first megabyte, the others 64 KB from
    // their base. The order is the index taken by AF_selector and the order in the header.
    static const uint32_t kAreas[5][2] = {
        {0, 0xFFFFF}, {0x400, 0xFFFF}, {0xA0000, 0xFFFF}, {0xB0000, 0xFFFF}, {0xC0000, 0xFFFF}};
    for (int i = 0; i < 5; ++i) {
      l.selectors[i] = PM_createSelector(kAreas[i][0], kAreas[i][1]);
      if (!l.selectors[i]) return fail(afMemMapError, nullptr);
    }
    // Set only after all five exist. If one fails, the next load starts again from the first
    // instead of handing out a zero selector.
    l.haveSelectors = true;
  }
  for (size_t i = 0; i < 5; ++i) {
    s->selectors[i] = l.selectors[i];
    af::put32(p, af::kSelectors + 4 * i, l.selectors[i]);
  }
  // The image holds handles in place of addresses. Through them a driver entry reaches the
  // real-mode services of the host.
  af::put32(p, af::kInt86, vz::platform::pc::af_callback_handle(__AF_int86));
  af::put32(p, af::kCallRealMode, vz::platform::pc::af_callback_handle(__AF_callRealMode));
  return 0;
}

// Builds a bank-switch fragment that can be placed inline: the driver's code between a prologue
// and an epilogue that keep EBX and ECX. It returns 0 and leaves both outputs alone when there is
// no usable code. The result lies in the shared loader buffer, so the next call overwrites it and
// it must not be freed.
int32_t AF_getBankFunc32(AF_devCtx* driver, int32_t* codeLen, void** code) {
  const uint8_t* p = img(driver);
  const uint32_t at = af::get32(p, af::kSetBank32), len = af::get32(p, af::kSetBank32Len);
  Loader& l = st();
  // Checked at load: inside the image and ending in its return.
  if (!at || len < 2 || 4 + (len - 1) + 2 > sizeof l.bankFunc) return 0;
  static const uint8_t kPrologue[4] = {0x53, 0x51, 0x89, 0xC2};  // push ebx; push ecx; mov edx, eax
  static const uint8_t kEpilogue[2] = {0x59, 0x5B};              // pop ecx; pop ebx
  std::memcpy(l.bankFunc, kPrologue, 4);
  // Leaves out the last byte, the return, so that execution runs on into the two pops. Code of 20
  // bytes gives 4 + 19 + 2 = 25. The longest that fits the 256-byte buffer is 251.
  std::memcpy(l.bankFunc + 4, p + at, len - 1);
  std::memcpy(l.bankFunc + 4 + len - 1, kEpilogue, 2);
  *codeLen = static_cast<int32_t>(4 + (len - 1) + 2);
  *code = l.bankFunc;
  return 1;
}

namespace {
// The state calls and the extension entries are used only from this version on; the callers skip
// them for older drivers.
bool is20(const AF_devCtx* d) { return af::get32(img(d), af::kVersion) >= af::kVersion20; }

// The subfunction goes in EAX: 0 saves, 1 restores and 2 asks for the buffer size. The buffer is
// passed in ESI and may be null for the size query.
AF_regs state(AF_devCtx* d, uint32_t sub, void* buffer) {
  AF_regs r{};
  r.eax = sub;
  r.esi = ptr(buffer);
  return run(d, sHardwareState, r);
}

// OemExt and SupplementalExt take the image in ECX (BL and BH carry subfunctions).
void runExt(AF_devCtx* d, Slot slot, AF_regs* regs) {
  if (!is20(d)) return;
  // Overwrites whatever the caller had in ECX, so that register cannot carry an argument to these
  // two entries. For an older driver the registers come back untouched.
  regs->ecx = ptr(d);
  *regs = run(d, slot, *regs, false);
}

AF_regs vbe(AF_devCtx* d, uint32_t ax, uint32_t bl, uint32_t bh = 0) {
  AF_regs r{};
  r.eax = ax;
  // Packs the two byte registers into EBX: a BL of 1 and a BH of 4 give 0x0401.
  r.ebx = bl | bh << 8;
  AF_SupplementalExt(d, &r);
  return r;
}
// The VBE convention for success is 0x004F in AX. A driver too old for the call leaves the
// function number there, and an absent entry leaves 0xFFFF, so both count as failure without a
// test of their own.
bool vbeOk(const AF_regs& r) { return (r.eax & 0xFFFF) == 0x004F; }
}  // namespace

int32_t AF_getStateBufferSize(AF_devCtx* driver) {
  // The entry is tested here because run() answers -1 for an absent one, which would otherwise be
  // returned as a size.
  if (!is20(driver) || !AF_hasEntry(driver, sHardwareState)) return 0;
  return static_cast<int32_t>(state(driver, 2, nullptr).eax);
}
void AF_saveHardwareState(AF_devCtx* driver, void* buffer) {
  if (is20(driver)) state(driver, 0, buffer);
}
void AF_restoreHardwareState(AF_devCtx* driver, void* buffer) {
  if (is20(driver)) state(driver, 1, buffer);
}
void AF_OEMExt(AF_devCtx* driver, AF_regs* regs) { runExt(driver, sOemExt, regs); }
void AF_SupplementalExt(AF_devCtx* driver, AF_regs* regs) {
  runExt(driver, sSupplementalExt, regs);
}

// VBE/PM subfunction 0. The version is returned from BL and the mask of supported power states is
// stored from BH. On failure the result is 0 and states is left unwritten.
int32_t AF_PMdetect(AF_devCtx* driver, int32_t* states) {
  const AF_regs r = vbe(driver, 0x4F10, 0);
  if (!vbeOk(r)) return 0;
  if (states) *states = static_cast<int32_t>((r.ebx >> 8) & 0xFF);
  return static_cast<int32_t>(r.ebx & 0xFF);
}
void AF_PMsetState(AF_devCtx* driver, int32_t state) {
  vbe(driver, 0x4F10, 1, static_cast<uint32_t>(state) & 0xFF);
}
// Failure also gives 0, the same value as the fully-on state, so a caller that needs to tell them
// apart has to use AF_PMdetect first.
int32_t AF_PMgetState(AF_devCtx* driver) {
  const AF_regs r = vbe(driver, 0x4F10, 2);
  return vbeOk(r) ? static_cast<int32_t>((r.ebx >> 8) & 0xFF) : 0;
}
// VBE/DDC subfunction 0. BH holds the approximate seconds needed to transfer one block and BL the
// supported levels. Either output may be null, and neither is written on failure.
int32_t AF_DDCdetect(AF_devCtx* driver, int32_t* time, int32_t* caps) {
  const AF_regs r = vbe(driver, 0x4F15, 0);
  if (!vbeOk(r)) return 0;
  if (time) *time = static_cast<int32_t>((r.ebx >> 8) & 0xFF);
  if (caps) *caps = static_cast<int32_t>(r.ebx & 0xFF);
  return 1;
}
namespace {
// Fills the registers itself because vbe() has no room for the block number in EDX and the buffer
// in EDI. The caller supplies the buffer, which has to hold a whole block, 128 bytes for EDID.
int32_t ddcRead(AF_devCtx* d, uint32_t bl, void* buffer, int32_t block) {
  AF_regs r{};
  r.eax = 0x4F15;
  r.ebx = bl;
  r.edx = val(block);
  r.edi = ptr(buffer);
  AF_SupplementalExt(d, &r);
  return vbeOk(r) ? 1 : 0;
}
}  // namespace
int32_t AF_DDCreadEDID(AF_devCtx* driver, void* buffer, int32_t block) {
  return ddcRead(driver, 1, buffer, block);
}
int32_t AF_DDCreadVDIF(AF_devCtx* driver, void* buffer, int32_t block) {
  return ddcRead(driver, 2, buffer, block);
}

int32_t __AF_initDriver(AF_devCtx* driver) {
  if (!side(driver)->init) return 1;
  AF_regs r{};
  // InitDriver is not in the slot table, so run() cannot be used and EBX is set to the image by
  // hand.
  r.ebx = ptr(driver);
  __AF_callFuncASM(&r, side(driver)->init);
  return static_cast<int32_t>(r.eax);
}

int32_t __AF_plugAndPlayInit(AF_devCtx* driver) {
  return static_cast<int32_t>(run(driver, sPlugAndPlayInit, AF_regs{}).eax);
}

void __AF_callFuncASM(AF_regs* regs, AF_entry entry) {
  if (entry) entry(*regs);
}

namespace {
void toRM(const AF_RMRegs& b, RMREGS& r, RMSREGS& s) {
  // Only the carry flag, bit 0, is handed over; the other flag bits do not reach the call.
  r = RMREGS{b.eax, b.ebx, b.ecx, b.edx, b.esi, b.edi, static_cast<uint32_t>(b.flags & 1)};
  s = RMSREGS{b.es, b.cs, b.ss, b.ds};
}
void fromRM(AF_RMRegs& b, const RMREGS& r, const RMSREGS& s) {
  b.eax = r.eax, b.ebx = r.ebx, b.ecx = r.ecx, b.edx = r.edx, b.esi = r.esi, b.edi = r.edi;
  // Replaces the carry bit and keeps the rest: flags of 0x0246 with a carry of 1 become 0x0247. Of
  // the segment registers only ES and DS are copied back, so CS and SS in the block keep the
  // caller's values.
  b.flags = static_cast<uint16_t>((b.flags & ~1u) | (r.cflag & 1));
  b.es = s.es, b.ds = s.ds;
}
}  // namespace

int32_t __AF_int86_C(int intno, AF_RMRegs* regs) {
  RMREGS r{};
  RMSREGS s{};
  toRM(*regs, r, s);
  // The same block serves as input and output, so the registers are updated in place before fromRM
  // copies them back.
  const int32_t ax = PM_int86x(intno, &r, &r, &s);
  fromRM(*regs, r, s);
  return ax;
}

void __AF_callRealMode_C(AF_RMRegs* regs) {
  RMREGS r{};
  RMSREGS s{};
  toRM(*regs, r, s);
  // The target address comes from CS:IP in the block, so the caller has to set both. There is no
  // return value; results are found in the block.
  PM_callRealMode(regs->cs, regs->ip, &r, &s);
  fromRM(*regs, r, s);
}

// The form that driver code calls: the interrupt number in the low byte of EBX and the register
// block at EDI. A null block is ignored. The returned AX is dropped, since the block already holds
// it.
void __AF_int86(AF_regs& regs) {
  if (regs.edi)
    __AF_int86_C(static_cast<int>(regs.ebx & 0xFF), reinterpret_cast<AF_RMRegs*>(regs.edi));
}
void __AF_callRealMode(AF_regs& regs) {
  if (regs.edi) __AF_callRealMode_C(reinterpret_cast<AF_RMRegs*>(regs.edi));
}

// ---------------------------------------------------------------------------------------------
// Thunks.

int32_t AF_getVideoModeInfo(AF_devCtx* d, int32_t mode, AF_modeInfo* info) {
  AF_regs r{};
  r.eax = val(mode) & 0xFFFF;
  r.edi = ptr(info);
  return static_cast<int32_t>(run(d, sGetVideoModeInfo, r).eax);
}

namespace {
// All four mode-setting calls end here, and the plain ones pass a virtual size of 0 by 0 and no
// CRTC data. The line length travels both ways in ECX: the value behind the pointer is a request,
// and what the driver leaves replaces it. If the entry is absent the value stays as it was and the
// result is -1.
int32_t setMode(AF_devCtx* d, int32_t mode, int32_t vx, int32_t vy, int32_t* bytesPerLine,
                int32_t buffers, void* crtc) {
  AF_regs r{};
  r.eax = val(mode) & 0xFFFF;
  r.ecx = bytesPerLine ? val(*bytesPerLine) : 0;
  r.edx = val(vx);
  r.esi = val(vy);
  r.ebp = val(buffers);
  r.edi = ptr(crtc);
  r = run(d, sSetVideoMode, r);
  if (bytesPerLine) *bytesPerLine = static_cast<int32_t>(r.ecx);
  return static_cast<int32_t>(r.eax);
}
}  // namespace

int32_t AF_setVideoMode(AF_devCtx* d, int32_t mode, int32_t* bytesPerLine, int32_t numBuffers) {
  return setMode(d, mode, 0, 0, bytesPerLine, numBuffers, nullptr);
}
int32_t AF_setVirtualVideoMode(AF_devCtx* d, int32_t mode, int32_t virtualX, int32_t virtualY,
                               int32_t* bytesPerLine, int32_t numBuffers) {
  return setMode(d, mode, virtualX, virtualY, bytesPerLine, numBuffers, nullptr);
}
int32_t AF_setVideoModeExt(AF_devCtx* d, int32_t mode, int32_t* bytesPerLine, int32_t numBuffers,
                           void* crtc) {
  return setMode(d, mode, 0, 0, bytesPerLine, numBuffers, crtc);
}
int32_t AF_setVirtualVideoModeExt(AF_devCtx* d, int32_t mode, int32_t virtualX, int32_t virtualY,
                                  int32_t* bytesPerLine, int32_t numBuffers, void* crtc) {
  return setMode(d, mode, virtualX, virtualY, bytesPerLine, numBuffers, crtc);
}

void AF_restoreTextMode(AF_devCtx* d) { runScalars(d, sRestoreTextMode); }
void AF_setBank(AF_devCtx* d, int32_t bank) { runScalars(d, sSetBank, bank); }
void AF_waitTillIdle(AF_devCtx* d) { runScalars(d, sWaitTillIdle); }
void AF_enableDirectAccess(AF_devCtx* d) { runScalars(d, sEnableDirectAccess); }
void AF_disableDirectAccess(AF_devCtx* d) { runScalars(d, sDisableDirectAccess); }
void AF_setDisplayStart(AF_devCtx* d, int32_t x, int32_t y, int32_t waitVRT) {
  runScalars(d, sSetDisplayStart, x, y, waitVRT);
}
void AF_setActiveBuffer(AF_devCtx* d, int32_t index) { runScalars(d, sSetActiveBuffer, index); }
void AF_setVisibleBuffer(AF_devCtx* d, int32_t index, int32_t waitVRT) {
  runScalars(d, sSetVisibleBuffer, index, waitVRT);
}
void AF_setPaletteData(AF_devCtx* d, const void* pal, int32_t num, int32_t index, int32_t waitVRT) {
  // The count goes first and the starting index second, here and in the gamma call, which passes 0
  // where this one has the wait flag.
  runScalars(d, sSetPaletteData, num, index, waitVRT, pal);
}
void AF_setGammaCorrectData(AF_devCtx* d, const void* pal, int32_t num, int32_t index) {
  runScalars(d, sSetGammaCorrectData, num, index, 0, pal);
}
void AF_setCursor(AF_devCtx* d, const AF_cursor* cursor) {
  runScalars(d, sSetCursor, 0, 0, 0, cursor);
}
void AF_setCursorPos(AF_devCtx* d, int32_t x, int32_t y) { runScalars(d, sSetCursorPos, x, y); }
void AF_setCursorColor(AF_devCtx* d, uint8_t red, uint8_t green, uint8_t blue) {
  // Two components share a register: red in the low byte of EAX and green in the next, with blue
  // alone in ECX. Red 0x10 and green 0x20 give 0x2010.
  runScalars(d, sSetCursorColor, red | green << 8, blue);
}
void AF_showCursor(AF_devCtx* d, int32_t visible) { runScalars(d, sShowCursor, visible); }
void AF_setMix(AF_devCtx* d, int32_t foreMix, int32_t backMix) {
  runScalars(d, sSetMix, foreMix, backMix);
}
void AF_set8x8MonoPattern(AF_devCtx* d, const uint8_t* pattern) {
  runScalars(d, sSet8x8MonoPattern, 0, 0, 0, pattern);
}
void AF_set8x8ColorPattern(AF_devCtx* d, int32_t index, const uint32_t* pattern) {
  runScalars(d, sSet8x8ColorPattern, index, 0, 0, pattern);
}
void AF_set8x8ColorPatternExt(AF_devCtx* d, int32_t index, const uint32_t* pattern) {
  runScalars(d, sSet8x8ColorPatternExt, index, 0, 0, pattern);
}
void AF_use8x8ColorPatternExt(AF_devCtx* d, int32_t index) {
  runScalars(d, sUse8x8ColorPatternExt, index);
}
void AF_setLineStipple(AF_devCtx* d, uint16_t stipple) { runScalars(d, sSetLineStipple, stipple); }
void AF_setLineStippleCount(AF_devCtx* d, uint32_t count) {
  runScalars(d, sSetLineStippleCount, static_cast<int32_t>(count));
}
void AF_setClipRect(AF_devCtx* d, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  runBlock(d, sSetClipRect, std::array<int32_t, 4>{minX, minY, maxX, maxY});
}
void AF_drawScan(AF_devCtx* d, int32_t color, int32_t y, int32_t x1, int32_t x2) {
  runBlock(d, sDrawScan, std::array<int32_t, 4>{color, y, x1, x2});
}
void AF_drawPattScan(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t y, int32_t x1,
                     int32_t x2) {
  runBlock(d, sDrawPattScan, std::array<int32_t, 5>{foreColor, backColor, y, x1, x2});
}
void AF_drawColorPattScan(AF_devCtx* d, int32_t y, int32_t x1, int32_t x2) {
  runScalars(d, sDrawColorPattScan, y, x1, x2);
}
void AF_drawScanList(AF_devCtx* d, int32_t color, int32_t y, int32_t length, const int16_t* scans) {
  AF_regs r{};
  // Does not go through a block, because ESI is taken by the scan list. The color is in EDX, and
  // EAX and ECX hold the row and the length.
  r.edx = val(color), r.eax = val(y), r.ecx = val(length), r.esi = ptr(scans);
  run(d, sDrawScanList, r);
}
void AF_drawPattScanList(AF_devCtx* d, int32_t color, int32_t backColor, int32_t y, int32_t length,
                         const int16_t* scans) {
  AF_regs r{};
  // The background color travels in EDI, which elsewhere carries a pointer. EDI is the register
  // left over once the list has taken ESI.
  r.edx = val(color), r.edi = val(backColor), r.eax = val(y), r.ecx = val(length),
  r.esi = ptr(scans);
  run(d, sDrawPattScanList, r);
}
void AF_drawColorPattScanList(AF_devCtx* d, int32_t y, int32_t length, const int16_t* scans) {
  AF_regs r{};
  r.eax = val(y), r.ecx = val(length), r.esi = ptr(scans);
  run(d, sDrawColorPattScanList, r);
}
void AF_drawRect(AF_devCtx* d, int32_t color, int32_t left, int32_t top, int32_t width,
                 int32_t height) {
  // The entries for rectangles take a width and a height, not a right and bottom edge, so a caller
  // that works with edges has to convert them first.
  runBlock(d, sDrawRect, std::array<int32_t, 5>{color, left, top, width, height});
}
void AF_drawPattRect(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t left, int32_t top,
                     int32_t width, int32_t height) {
  runBlock(d, sDrawPattRect,
           std::array<int32_t, 6>{foreColor, backColor, left, top, width, height});
}
void AF_drawColorPattRect(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height) {
  runBlock(d, sDrawColorPattRect, std::array<int32_t, 4>{left, top, width, height});
}
void AF_drawLine(AF_devCtx* d, int32_t color, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  runBlock(d, sDrawLine, std::array<int32_t, 5>{color, x1, y1, x2, y2});
}
void AF_drawStippleLine(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2) {
  runBlock(d, sDrawStippleLine, std::array<int32_t, 6>{foreColor, backColor, x1, y1, x2, y2});
}
void AF_drawTrap(AF_devCtx* d, int32_t color, const void* trap) {
  runScalars(d, sDrawTrap, color, 0, 0, trap);
}
void AF_drawTri(AF_devCtx* d, int32_t color, const void* vertices, int32_t xOffset,
                int32_t yOffset) {
  runScalars(d, sDrawTri, color, xOffset, yOffset, vertices);
}
void AF_drawQuad(AF_devCtx* d, int32_t color, const void* vertices, int32_t xOffset,
                 int32_t yOffset) {
  runScalars(d, sDrawQuad, color, xOffset, yOffset, vertices);
}
void AF_putMonoImage(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x, int32_t y,
                     int32_t byteWidth, int32_t height, const uint8_t* image) {
  runBlock(d, sPutMonoImage, std::array<int32_t, 6>{foreColor, backColor, x, y, byteWidth, height},
           image);
}
void AF_putMonoImageExt(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x, int32_t y,
                        int32_t byteWidth, int32_t srcX, int32_t srcY, int32_t width,
                        int32_t height, const uint8_t* image) {
  // Beyond the basic call this takes a source position and a width in addition to the byte width,
  // so that part of a larger image can be drawn. AF_putMonoImageBM sends the same block to a
  // different slot.
  runBlock(d, sPutMonoImageExt,
           std::array<int32_t, 9>{foreColor, backColor, x, y, byteWidth, srcX, srcY, width, height},
           image);
}
void AF_putMonoImageLin(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x, int32_t y,
                        int32_t byteWidth, int32_t srcX, int32_t srcY, int32_t width,
                        int32_t height, int32_t imageOfs) {
  // The image is given by an offset, passed as the tenth scalar, so EDI stays null.
  runBlock(d, sPutMonoImageLin,
           std::array<int32_t, 10>{foreColor, backColor, x, y, byteWidth, srcX, srcY, width, height,
                                   imageOfs});
}
void AF_putMonoImageBM(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x, int32_t y,
                       int32_t byteWidth, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                       const uint8_t* image) {
  runBlock(d, sPutMonoImageBM,
           std::array<int32_t, 9>{foreColor, backColor, x, y, byteWidth, srcX, srcY, width, height},
           image);
}
void AF_bitBlt(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height,
               int32_t dstLeft, int32_t dstTop, int32_t op) {
  // The source position and size come before the destination here, while the Lin form has its
  // offset and destination before the size. The two blocks are not interchangeable.
  runBlock(d, sBitBlt, std::array<int32_t, 7>{left, top, width, height, dstLeft, dstTop, op});
}
void AF_bitBltLin(AF_devCtx* d, int32_t srcOfs, int32_t dstLeft, int32_t dstTop, int32_t width,
                  int32_t height, int32_t op) {
  runBlock(d, sBitBltLin, std::array<int32_t, 6>{srcOfs, dstLeft, dstTop, width, height, op});
}
void AF_bitBltLinExt(AF_devCtx* d, int32_t srcOfs, int32_t srcLeft, int32_t srcTop, int32_t width,
                     int32_t height, int32_t dstLeft, int32_t dstTop, int32_t op) {
  runBlock(d, sBitBltLinExt,
           std::array<int32_t, 8>{srcOfs, srcLeft, srcTop, width, height, dstLeft, dstTop, op});
}
void AF_bitBltBM(AF_devCtx* d, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                 int32_t srcTop, int32_t width, int32_t height, int32_t dstLeft, int32_t dstTop,
                 int32_t op) {
  runBlock(d, sBitBltBM,
           std::array<int32_t, 8>{srcPitch, srcLeft, srcTop, width, height, dstLeft, dstTop, op},
           srcAddr);
}
namespace {
// The source- and destination-transparent copies differ only in their entry.
void transBlt(AF_devCtx* d, Slot slot, int32_t left, int32_t top, int32_t width, int32_t height,
              int32_t dstLeft, int32_t dstTop, int32_t op, uint32_t transparent) {
  // The transparent color is cast for the sake of the array type only. Its bits do not change:
  // 0xFFFFFFFF is stored as -1 and read back as the same pattern.
  runBlock(d, slot,
           std::array<int32_t, 8>{left, top, width, height, dstLeft, dstTop, op,
                                  static_cast<int32_t>(transparent)});
}
void transBltLin(AF_devCtx* d, Slot slot, int32_t srcOfs, int32_t dstLeft, int32_t dstTop,
                 int32_t width, int32_t height, int32_t op, uint32_t transparent) {
  runBlock(d, slot,
           std::array<int32_t, 7>{srcOfs, dstLeft, dstTop, width, height, op,
                                  static_cast<int32_t>(transparent)});
}
void transBltLinExt(AF_devCtx* d, Slot slot, int32_t srcOfs, int32_t srcLeft, int32_t srcTop,
                    int32_t width, int32_t height, int32_t dstLeft, int32_t dstTop, int32_t op,
                    uint32_t transparent) {
  runBlock(d, slot,
           std::array<int32_t, 9>{srcOfs, srcLeft, srcTop, width, height, dstLeft, dstTop, op,
                                  static_cast<int32_t>(transparent)});
}
void transBltBM(AF_devCtx* d, Slot slot, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                int32_t srcTop, int32_t width, int32_t height, int32_t dstLeft, int32_t dstTop,
                int32_t op, uint32_t transparent) {
  // The source address goes in EDI and its pitch leads the block, in the place where the LinExt
  // form has the source offset. The rest of the two blocks is the same.
  runBlock(d, slot,
           std::array<int32_t, 9>{srcPitch, srcLeft, srcTop, width, height, dstLeft, dstTop, op,
                                  static_cast<int32_t>(transparent)},
           srcAddr);
}
}  // namespace

void AF_srcTransBlt(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height,
                    int32_t dstLeft, int32_t dstTop, int32_t op, uint32_t transparent) {
  transBlt(d, sSrcTransBlt, left, top, width, height, dstLeft, dstTop, op, transparent);
}
void AF_dstTransBlt(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height,
                    int32_t dstLeft, int32_t dstTop, int32_t op, uint32_t transparent) {
  transBlt(d, sDstTransBlt, left, top, width, height, dstLeft, dstTop, op, transparent);
}
void AF_srcTransBltLin(AF_devCtx* d, int32_t srcOfs, int32_t dstLeft, int32_t dstTop, int32_t width,
                       int32_t height, int32_t op, uint32_t transparent) {
  transBltLin(d, sSrcTransBltLin, srcOfs, dstLeft, dstTop, width, height, op, transparent);
}
void AF_dstTransBltLin(AF_devCtx* d, int32_t srcOfs, int32_t dstLeft, int32_t dstTop, int32_t width,
                       int32_t height, int32_t op, uint32_t transparent) {
  transBltLin(d, sDstTransBltLin, srcOfs, dstLeft, dstTop, width, height, op, transparent);
}
void AF_srcTransBltLinExt(AF_devCtx* d, int32_t srcOfs, int32_t srcLeft, int32_t srcTop,
                          int32_t width, int32_t height, int32_t dstLeft, int32_t dstTop,
                          int32_t op, uint32_t transparent) {
  transBltLinExt(d, sSrcTransBltLinExt, srcOfs, srcLeft, srcTop, width, height, dstLeft, dstTop, op,
                 transparent);
}
void AF_dstTransBltLinExt(AF_devCtx* d, int32_t srcOfs, int32_t srcLeft, int32_t srcTop,
                          int32_t width, int32_t height, int32_t dstLeft, int32_t dstTop,
                          int32_t op, uint32_t transparent) {
  transBltLinExt(d, sDstTransBltLinExt, srcOfs, srcLeft, srcTop, width, height, dstLeft, dstTop, op,
                 transparent);
}
void AF_srcTransBltBM(AF_devCtx* d, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                      int32_t srcTop, int32_t width, int32_t height, int32_t dstLeft,
                      int32_t dstTop, int32_t op, uint32_t transparent) {
  transBltBM(d, sSrcTransBltBM, srcAddr, srcPitch, srcLeft, srcTop, width, height, dstLeft, dstTop,
             op, transparent);
}
void AF_dstTransBltBM(AF_devCtx* d, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                      int32_t srcTop, int32_t width, int32_t height, int32_t dstLeft,
                      int32_t dstTop, int32_t op, uint32_t transparent) {
  transBltBM(d, sDstTransBltBM, srcAddr, srcPitch, srcLeft, srcTop, width, height, dstLeft, dstTop,
             op, transparent);
}
void AF_stretchBlt(AF_devCtx* d, int32_t srcLeft, int32_t srcTop, int32_t srcWidth,
                   int32_t srcHeight, int32_t dstLeft, int32_t dstTop, int32_t dstWidth,
                   int32_t dstHeight, int32_t flags, int32_t op) {
  // Source and destination each have their own width and height, and the flags come before the mix
  // operation at the end of the block.
  runBlock(d, sStretchBlt,
           std::array<int32_t, 10>{srcLeft, srcTop, srcWidth, srcHeight, dstLeft, dstTop, dstWidth,
                                   dstHeight, flags, op});
}
void AF_stretchBltLin(AF_devCtx* d, int32_t srcOfs, int32_t srcLeft, int32_t srcTop,
                      int32_t srcWidth, int32_t srcHeight, int32_t dstLeft, int32_t dstTop,
                      int32_t dstWidth, int32_t dstHeight, int32_t flags, int32_t op) {
  runBlock(d, sStretchBltLin,
           std::array<int32_t, 11>{srcOfs, srcLeft, srcTop, srcWidth, srcHeight, dstLeft, dstTop,
                                   dstWidth, dstHeight, flags, op});
}
void AF_stretchBltBM(AF_devCtx* d, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                     int32_t srcTop, int32_t srcWidth, int32_t srcHeight, int32_t dstLeft,
                     int32_t dstTop, int32_t dstWidth, int32_t dstHeight, int32_t flags,
                     int32_t op) {
  runBlock(d, sStretchBltBM,
           std::array<int32_t, 11>{srcPitch, srcLeft, srcTop, srcWidth, srcHeight, dstLeft, dstTop,
                                   dstWidth, dstHeight, flags, op},
           srcAddr);
}
void AF_setVideoInput(AF_devCtx* d, int32_t width, int32_t height, int32_t format) {
  runScalars(d, sSetVideoInput, width, height, format);
}
void* AF_setVideoOutput(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height) {
  AF_regs r{};
  // A named array keeps the arguments alive across the call. runBlock is not used because it drops
  // the registers, and the result is needed here.
  const std::array<int32_t, 4> args{left, top, width, height};
  r.esi = ptr(args.data());
  r = run(d, sSetVideoOutput, r);
  // An absent entry answers 0xFFFFFFFF, which is turned into null so that callers have one failure
  // value to test. A zero in EAX comes out as null as well.
  return r.eax == 0xFFFFFFFFu ? nullptr : reinterpret_cast<void*>(r.eax);
}
void AF_startVideoFrame(AF_devCtx* d) { runScalars(d, sStartVideoFrame); }
void AF_endVideoFrame(AF_devCtx* d) { runScalars(d, sEndVideoFrame); }
