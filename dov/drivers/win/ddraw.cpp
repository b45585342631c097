// The DirectDraw display drivers: detection and mode offers, the mode set and its surfaces,
// pages and flipping, the hardware palette and colour fills, and the lock brackets and stubs
// around the packed-pixel routines.
#include "dov/drivers/win/ddraw.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "dov/dovwin/events.h"
#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/dovwin/libraries.h"
#include "dov/dovwin/opengl.h"
#include "dov/drivers/packed/packed.h"
#include "dov/emulate/shaded.h"
#include "dov/internal.h"
#include "platform/win32/win32.h"

using ddraw::DD_OK;
using ddraw::DDSURFACEDESC;
using ddraw::HRESULT;
using ddraw::IDirectDrawSurface;

// Runs full-screen graphics through DirectDraw at 8, 15, 16, 24 and 32 bits per pixel. Detection
// reads the display modes once, then completes and offers the table entries that match one.
// Initialisation copies a table entry into the context, sets the mode, records the flip chain in
// DD_state and installs the packed routines. Only then are these saved in __PACKED_vecs and
// covered by stubs, because each stub locks the active surface and calls the saved copy. Page
// changes, fills and stubs share one lock, counted by DD_state.lockDepth.
DOVDC __PACKED_vecs{};

namespace {

// ---------------------------------------------------------------------------------------------
// Drivers and their mode tables.

constexpr int kFirstMode = 11;
// Mode numbers run through the resolutions of one depth before going on to the next: mode = 11 +
// group * 15 + resolution, so the 75 modes are 11 to 85.
constexpr int kGroupSize = 15;
constexpr int kGroups = 5;  // 8, 15, 16, 24 and 32 bits
constexpr int kGroupBits[kGroups] = {8, 15, 16, 24, 32};
constexpr color_t kGroupMaxColor[kGroups] = {255, 0x7FFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};
constexpr struct {
  int width, height;
} kResolutions[kGroupSize] = {{320, 200},  {320, 240},  {320, 400},  {320, 480},   {400, 300},
                              {512, 384},  {640, 350},  {640, 400},  {640, 480},   {800, 600},
                              {1024, 768}, {1152, 864}, {1280, 960}, {1280, 1024}, {1600, 1200}};

// The tables hold what the drivers offer, and modeList what DirectDraw reported. DD_useMode joins
// the two by size and depth.
struct DriverState {
  gmode_t tables[kGroups][kGroupSize];
  ddMode_t modeList[DD_MAX_MODES];
  int numModes;
  bool modesRead;
};

DriverState drv;

// Fills in what is known without a display. Pitch, page size, page count and colour masks stay
// zero until DD_useMode finds a matching display mode.
void initTables() {
  for (int g = 0; g < kGroups; ++g) {
    for (int r = 0; r < kGroupSize; ++r) {
      gmode_t& mi = drv.tables[g][r];
      mi = gmode_t{};
      // xRes and yRes are the last valid coordinates, not sizes: 320x200 is stored as 319 and 199,
      // hence the + 1 wherever a width or height is needed.
      mi.xRes = kResolutions[r].width - 1;
      mi.yRes = kResolutions[r].height - 1;
      mi.bitsPerPixel = kGroupBits[g];
      mi.numberOfPlanes = 1;
      mi.maxColor = kGroupMaxColor[g];
      mi.aspectRatio = 1000;
    }
  }
}

// Mode 30 gives i = 19, so group 1 and resolution 4: 15 bits at 400x300. There is no range check
// here; the mode must lie in 11 to 85, which initDriver ensures by testing the driver's own range
// first.
gmode_t& modeInfo(int mode) {
  const int i = mode - kFirstMode;
  return drv.tables[i / kGroupSize][i % kGroupSize];
}

void destroy8(DOVDC* dc);
void destroy16(DOVDC* dc);
void destroy24(DOVDC* dc);
void destroy32(DOVDC* dc);
void initInternal8(DOVDC* dc);
void initInternal16(DOVDC* dc);
void initInternal24(DOVDC* dc);
void initInternal32(DOVDC* dc);

// One DirectDraw driver: its table row, modes, record and the drawing routines of its depth.
struct Driver {
  int row;
  // Both ends are inclusive and must agree with the order of kGroupBits, because modeInfo derives
  // the depth from the number alone.
  int firstMode, lastMode;
  driverRecord_t* record;
  void (*destroy)(DOVDC*);
  void (*initInternal)(DOVDC*);
};

const Driver kDDraw8{DOV_ROW_DDRAW8, 11, 25, &DDRAW8_driver, destroy8, initInternal8};
// This range spans two groups: 26 to 40 are the 15-bit modes and 41 to 55 the 16-bit ones.
const Driver kDDraw16{DOV_ROW_DDRAW16, 26, 55, &DDRAW16_driver, destroy16, initInternal16};
const Driver kDDraw24{DOV_ROW_DDRAW24, 56, 70, &DDRAW24_driver, destroy24, initInternal24};
const Driver kDDraw32{DOV_ROW_DDRAW32, 71, 85, &DDRAW32_driver, destroy32, initInternal32};

// Clearing drv also clears modesRead, so the next detection enumerates the display modes again.
// The record ids are put back because DDRAW_detect may have overwritten them.
void resetState() {
  drv = DriverState{};
  initTables();
  for (driverRecord_t* r : {&DDRAW8_driver, &DDRAW16_driver, &DDRAW24_driver, &DDRAW32_driver})
    r->driverId = DOV_grDDRAW;
}

// Its constructor runs during static initialisation. It fills the tables but leaves the driver
// records alone, since they are defined further down and get their id from their own initialisers.
struct ResetHook {
  ResetHook() {
    initTables();
    DOV_addResetHook_(resetState);
  }
} resetHook;

// The mode-information words of each standard pixel format (mask size and position of red,
// green, blue and reserved).
struct FormatWords {
  int32_t w[8];
};

FormatWords formatWords(int index) {
  const pixel_format_t& pf = __DOV_pixelFormats[index];
  // A mask's size is its number of set bits, so a 5-bit channel gives 5. Without reserved bits the
  // position is reported as 0, whatever the format table holds.
  return {{std::popcount(pf.redMask), pf.redPos, std::popcount(pf.greenMask), pf.greenPos,
           std::popcount(pf.blueMask), pf.bluePos, std::popcount(pf.rsvdMask),
           pf.rsvdMask ? pf.rsvdPos : 0}};
}

void putFormatWords(gmode_t& mi, int index) {
  const FormatWords f = formatWords(index);
  mi.redMaskSize = f.w[0];
  mi.redFieldPosition = f.w[1];
  mi.greenMaskSize = f.w[2];
  mi.greenFieldPosition = f.w[3];
  mi.blueMaskSize = f.w[4];
  mi.blueFieldPosition = f.w[5];
  mi.rsvdMaskSize = f.w[6];
  mi.rsvdFieldPosition = f.w[7];
}

// Called by DirectDraw once for each display mode. Returning DDENUMRET_CANCEL when the list is
// full ends the enumeration, while a ModeX mode is skipped and the enumeration goes on.
HRESULT EnumCallBack(DDSURFACEDESC* desc, void*) {
  if (drv.numModes >= DD_MAX_MODES) return ddraw::DDENUMRET_CANCEL;
  if (desc->ddsCaps.dwCaps & ddraw::DDSCAPS_MODEX) return ddraw::DDENUMRET_OK;
  int bits = 0, index = 0;
  DD_getPixelFormat(&desc->ddpfPixelFormat, &bits, &index);
  // Rounding up to whole bytes makes a 15-bit pixel take 2: (15 + 7) / 8 = 2, so a row of 640
  // pixels needs 1280 bytes.
  const uint32_t rowBytes = desc->dwWidth * static_cast<uint32_t>((bits + 7) / 8);
  // The pitch grows by steps of the reported pitch until a row fits; a pitch of 0 would never
  // get there, so it stands for the row itself.
  const uint32_t step = desc->lPitch > 0 ? static_cast<uint32_t>(desc->lPitch) : rowBytes;
  // With a reported pitch of 1024 and a row of 2560 bytes, the loop stops at 3072. The test of
  // step ends it at once for a mode whose width or depth is 0.
  uint32_t pitch = step;
  while (step && pitch < rowBytes) pitch += step;
  ddMode_t& m = drv.modeList[drv.numModes++];
  m.width = desc->dwWidth;
  m.height = desc->dwHeight;
  m.bytesPerLine = pitch;
  m.bitsPerPixel = static_cast<uint8_t>(bits);
  m.formatIndex = static_cast<uint8_t>(index);
  return ddraw::DDENUMRET_OK;
}

// ---------------------------------------------------------------------------------------------
// Locks.

// Whether a lost surface is worth waiting for: not while the restore itself runs, and not
// once full screen was left (the surface will never come back).
bool mayWait() { return !DD_state.restoring && DOV_state.hwndFullScreen; }

// Locks a surface, waiting for the user to come back while it is lost.
bool lockSurface(IDirectDrawSurface* s, DDSURFACEDESC* d) {
  for (;;) {
    // The descriptor is prepared anew on each pass, since a failed attempt may have written to it,
    // and DirectDraw rejects one whose dwSize is not set.
    std::memset(d, 0, sizeof *d);
    d->dwSize = sizeof *d;
    const HRESULT hr = s->Lock(nullptr, d, ddraw::DDLOCK_WAIT, nullptr);
    if (hr == DD_OK) return true;
    // Only a lost surface leads to another try. Any other error, or a loss that mayWait rules out,
    // is handed to the caller as false.
    if (hr != ddraw::DDERR_SURFACELOST || !mayWait()) return false;
    DD_doSuspendApp_();
  }
}

void unlockSurface(IDirectDrawSurface* s) {
  if (s->Unlock(nullptr) == ddraw::DDERR_SURFACELOST && mayWait()) DD_doSuspendApp_();
}

// The memory of a surface, learnt through a lock.
uint8_t* surfaceMemory(IDirectDrawSurface* s, int32_t* pitch = nullptr) {
  // A surface already held by a bracket is not locked a second time; its recorded address is
  // returned. Otherwise a brief lock finds the address, and null means that the lock failed.
  if (DD_state.lockDepth > 0 && DD_state.lockedSurf == s) return DD_state.lockedAddr;
  DDSURFACEDESC d;
  if (!lockSurface(s, &d)) return nullptr;
  auto* p = static_cast<uint8_t*>(d.lpSurface);
  if (pitch) *pitch = d.lPitch;
  unlockSurface(s);
  return p;
}

// Locks __DOV_lpActive and records the surface and its address in DD_state. There is no return
// value: on failure lockedSurf stays null, and that is what Bracket tests.
void lockActive() {
  for (;;) {
    // Read again on each pass, because the wait below can end with another surface selected as the
    // active one.
    IDirectDrawSurface* s = __DOV_lpActive;
    if (!s) return;
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    const HRESULT hr = s->Lock(nullptr, &d, ddraw::DDLOCK_WAIT, nullptr);
    if (hr == DD_OK) {
      DD_state.lockedSurf = s;
      DD_state.lockedAddr = static_cast<uint8_t*>(d.lpSurface);
      return;
    }
    if (hr != ddraw::DDERR_SURFACELOST || !mayWait()) return;
    DD_doSuspendApp_();
  }
}

void unlockActive() {
  if (IDirectDrawSurface* s = DD_state.lockedSurf) {
    // The record is cleared before the unlock, which may itself wait for the user, so that code
    // running during the wait does not take the surface for a locked one.
    DD_state.lockedSurf = nullptr;
    DD_state.lockedAddr = nullptr;
    unlockSurface(s);
  }
}

// A lock of the active surface for the length of one call; `ok` is false when nothing could
// be locked, and the call must then leave the surface alone.
struct Bracket {
  bool ok;
  Bracket() {
    DDRAW_beginDirectAccess();
    // Inside an outer bracket this reports whether the outer one got its lock, since the nested
    // begin only raises the count.
    ok = DD_state.lockedSurf != nullptr;
  }
  // Runs even when ok is false: the begin has counted the bracket whether or not the lock
  // succeeded, and the count must come back down.
  ~Bracket() { DDRAW_endDirectAccess(); }
  Bracket(const Bracket&) = delete;
  Bracket& operator=(const Bracket&) = delete;
};

// Lock-call-unlock stubs around the packed routine saved for the same slot.
template <auto Slot, class F>
struct Stub;
// Each slot yields its own static function with the slot's exact signature, so its address fits in
// the context as a plain function pointer. Without a lock it returns R(), which is zero for a
// number or pointer and nothing for void.
template <auto Slot, class R, class... A>
struct Stub<Slot, R (*)(A...)> {
  static R call(A... a) {
    Bracket b;
    if (!b.ok) return R();
    // The target is looked up in __PACKED_vecs and not in the context, where the same slot now
    // holds this stub and the call would recurse without end.
    return (__PACKED_vecs.*Slot)(a...);
  }
};

template <auto Group, auto Slot, class F>
struct GroupStub;
// The same scheme for a slot inside a group, reached through two member pointers: first the group
// in the context, then the slot in the group.
template <auto Group, auto Slot, class R, class... A>
struct GroupStub<Group, Slot, R (*)(A...)> {
  static R call(A... a) {
    Bracket b;
    if (!b.ok) return R();
    return ((__PACKED_vecs.*Group).*Slot)(a...);
  }
};

// Puts the stub of each filled slot of one group (a rendering or a z group).
template <class Group, Group DOVDC::*G>
void wrapGroup(DOVDC* dc) {
// A slot that DRV_isStub recognises as empty is left as it is, so other code can still see that
// there is no routine behind it.
#define DD_WRAP_MEMBER_(ret, name, params) \
  if (!DRV_isStub((dc->*G).name)) (dc->*G).name = GroupStub<G, &Group::name, DOV_##name##_t>::call;
  if constexpr (std::is_same_v<Group, rvecs_t>) {
    DOV_SLOTS_RVECS(DD_WRAP_MEMBER_)
  } else {
    DOV_SLOTS_ZVECS(DD_WRAP_MEMBER_)
  }
#undef DD_WRAP_MEMBER_
}

// Puts a stub on every slot that touches pixels.
void wrapPixelSlots(DOVDC* dc) {
// The choice is made at compile time from the slot's name, so a renamed or new slot must be known
// to DOV_touchesPixels_ or it will draw without a lock.
#define DD_WRAP_SLOT_(ret, name, params)                                            \
  if constexpr (DOV_touchesPixels_(#name)) {                                        \
    if (!DRV_isStub(dc->name)) dc->name = Stub<&DOVDC::name, DOV_##name##_t>::call; \
  }
  DOV_SLOTS_BLOCK1(DD_WRAP_SLOT_)
  DOV_SLOTS_BLOCK3(DD_WRAP_SLOT_)
#undef DD_WRAP_SLOT_
  wrapGroup<rvecs_t, &DOVDC::r>(dc);
  wrapGroup<rvecs_t, &DOVDC::solid>(dc);
  wrapGroup<rvecs_t, &DOVDC::ropSolid>(dc);
  wrapGroup<rvecs_t, &DOVDC::patt>(dc);
  wrapGroup<rvecs_t, &DOVDC::colorPatt>(dc);
  wrapGroup<rvecs_t, &DOVDC::fatSolid>(dc);
  wrapGroup<rvecs_t, &DOVDC::fatRopSolid>(dc);
  wrapGroup<rvecs_t, &DOVDC::fatPatt>(dc);
  wrapGroup<rvecs_t, &DOVDC::fatColorPatt>(dc);
  wrapGroup<rvecs_t, &DOVDC::dither>(dc);
  wrapGroup<zvecs_t, &DOVDC::z>(dc);
  wrapGroup<zvecs_t, &DOVDC::z16>(dc);
  wrapGroup<zvecs_t, &DOVDC::z24>(dc);
  wrapGroup<zvecs_t, &DOVDC::z32>(dc);
}

// ---------------------------------------------------------------------------------------------
// Giving up the full-screen mode after a failure.

win32::HWND fullScreenWindow() { return static_cast<win32::HWND>(DOV_state.hwndFullScreen); }

// Undoes the mode set from any stage it reached, so each step checks that there is something to
// undo. The cooperative level is reset while the window still exists, and the window is unhooked
// before it is handed back or destroyed.
void abandonFullScreen() {
  win32::HWND hwnd = fullScreenWindow();
  if (__DOV_lpDD) __DOV_lpDD->RestoreDisplayMode();
  DD_releaseSurfaces_();
  if (__DOV_lpDD && hwnd) __DOV_lpDD->SetCooperativeLevel(hwnd, ddraw::DDSCL_NORMAL);
  if (hwnd) {
    DD_unsubClassWindow_(hwnd);
    // The application's own window is given back, never destroyed.
    if (DD_state.oldWndProc)
      DD_restoreUserWindow_(hwnd);
    else
      win32::DestroyWindow(hwnd);
  }
  // ShowCursor keeps a count, so one hide must be matched by exactly one show. The flag makes sure
  // of that when this runs more than once.
  if (DD_state.cursorHidden) {
    win32::ShowCursor(win32::TRUE);
    DD_state.cursorHidden = 0;
  }
  if (auto main = static_cast<win32::HWND>(DOV_state.hwndMain); win32::IsWindow(main)) {
    win32::EnableWindow(main, win32::TRUE);
    win32::ShowWindow(main, win32::SW_SHOW);
  }
  // With the handle cleared, mayWait answers false, so later lock attempts on a lost surface give
  // up and do not wait.
  DOV_state.hwndFullScreen = nullptr;
  __DOV_fullScreen = 0;
}

// The format must contain one %s, which takes the name of the error. The result is false, so the
// mode set can return the call directly.
bool failMode(const char* format, HRESULT hr) {
  char msg[160];
  std::snprintf(msg, sizeof msg, format, DDRAW_errMsg(hr));
  // Full screen is left before the message box opens; otherwise the box could be hidden behind the
  // topmost window.
  abandonFullScreen();
  win32::MessageBox(nullptr, msg, "DOV DirectDraw failure", win32::MB_ICONEXCLAMATION);
  return false;
}

HRESULT EnumBackBuffersCallBack(IDirectDrawSurface* surface, DDSURFACEDESC* desc, void*) {
  // While only the primary is recorded, an attached surface counts only if it is marked as the
  // back buffer. Further along the chain that mark is not required. Surfaces beyond
  // DD_MAX_SURFACES are dropped.
  if (DD_state.numDDSurf == 1 && !(desc->ddsCaps.dwCaps & ddraw::DDSCAPS_BACKBUFFER))
    return ddraw::DDENUMRET_OK;
  if (DD_state.numDDSurf < DD_MAX_SURFACES) DD_state.lpSurf[DD_state.numDDSurf++] = surface;
  return ddraw::DDENUMRET_OK;
}

// Flips, waiting for the user to come back while the surfaces are lost.
void flip(IDirectDrawSurface* target) {
  for (;;) {
    // A null target makes DirectDraw take the next surface in the chain; otherwise the given
    // surface is shown. DDFLIP_WAIT retries while an earlier flip is still pending.
    const HRESULT hr = __DOV_lpPrimary->Flip(target, ddraw::DDFLIP_WAIT);
    if (hr != ddraw::DDERR_SURFACELOST || !mayWait()) return;
    DD_doSuspendApp_();
  }
}

// ---------------------------------------------------------------------------------------------
// Driver entries.

int detectDriver(const Driver& d, int row, int forceDriver, int* driver,
                 modeEntry_t* availableModes) {
  if (!d.initInternal) return 0;
  // A forced driver number below DOV_grDDRAW asks for something else. The test comes first, so in
  // that case DirectDraw is not even initialised here.
  if (forceDriver < DOV_grDDRAW || !DDRAW_detect(driver, &d.record->driverId)) return 0;
  // Modes that the display does not report are passed over inside DD_useMode. The driver counts as
  // detected even if none of its modes is offered.
  for (int mode = d.firstMode; mode <= d.lastMode; ++mode)
    DDRAW_useMode(availableModes, mode, row, &modeInfo(mode));
  return 1;
}

void destroyDriver(DOVDC* dc, int row) {
  DOV_zRelease_(dc);
  FULLSCREEN_destroyHDC(dc);  // a shared buffer stays for its other users
  DOV_releaseDriverState_(dc, row);
}

void destroy8(DOVDC* dc) { destroyDriver(dc, DOV_ROW_DDRAW8); }
void destroy16(DOVDC* dc) { destroyDriver(dc, DOV_ROW_DDRAW16); }
void destroy24(DOVDC* dc) { destroyDriver(dc, DOV_ROW_DDRAW24); }
void destroy32(DOVDC* dc) { destroyDriver(dc, DOV_ROW_DDRAW32); }

// Runs first in each depth's initInternal, so whatever follows can replace the slots set here, as
// the 8-bit version does with its two colour setters.
void commonInternal(DOVDC* dc) {
  dc->getWinDC = FULLSCREEN_getWinDC;
  dc->getDefaultPalette = DDRAW_getDefaultPalette;
  DRV_useDefaultAttributeSlots(dc);
  DOV_computePF_(dc);
}

void initInternal8(DOVDC* dc) {
  commonInternal(dc);
  // The 8-bit routines store the colour four pixels at a time: it must be kept replicated.
  dc->setColor = PACKED8_setColor;
  dc->setBackColor = PACKED8_setBackColor;
  PACKED8_initInternal(dc);
}

void initInternal16(DOVDC* dc) {
  commonInternal(dc);
  PACKED16_initInternal(dc);
}

void initInternal24(DOVDC* dc) {
  commonInternal(dc);
  PACKED24_initInternal(dc);
}

void initInternal32(DOVDC* dc) {
  commonInternal(dc);
  PACKED32_initInternal(dc);
}

// Returns 1 on success and 0 on failure. On success the context holds a reference on the shared
// block in dc->v, which the destroy routine of the same depth later releases.
int initDriver(const Driver& d, DOVDC* dc, int driverId, int mode, void* hwnd, int virtualX,
               int virtualY, int numBuffers) {
  if (mode < d.firstMode || mode > d.lastMode || !d.initInternal) {
    __DOV_result = grInvalidMode;
    return 0;
  }
  // The context gets a copy, so the page count, depth and masks that the mode set corrects later
  // do not change the table that detection offers from.
  dc->mi = modeInfo(mode);
  if (!DOV_attachDriverState_(dc, d.row)) return 0;
  dispBlock_t* g = dc->v;
  g->hwnd = hwnd;
  g->driverId = driverId;
  g->modeId = mode;
  dc->deviceType = DOV_DISPLAY_DC;
  g->restoreTextMode = DDRAW_restoreTextMode;
  g->restoreGraphMode = DRV_stub;
  g->destroy = d.destroy;
  g->makeOffscreenDC = DDRAW_makeOffscreenDC;
  g->makeLinearOffscreenDC = nullptr;
  if (!DDRAW_setMode(dc, virtualX, numBuffers, virtualY)) {
    // The context is not kept: give back its reference on the shared block.
    DOV_releaseDriverState_(dc, d.row);
    dc->v = nullptr;
    return 0;
  }
  // The mode set has chosen the two low flag bits from the hardware's capabilities. They are
  // carried across initInternal, which may write the flags for its own purposes.
  const uint32_t access = dc->flags & 3;
  d.initInternal(dc);
  dc->flags = (dc->flags & ~3u) | access;
  // Comes last, since it saves the slots that initInternal has just filled and puts stubs over
  // them.
  DDRAW_setAccelVectors(dc);
  return 1;
}

}  // namespace

driverRecord_t DDRAW8_driver = DOV_makeDriverRecord("DDRAW8.DRV", "DirectDraw 8 bit display driver",
                                                    DOV_grDDRAW, DDRAW8_detect, DDRAW8_initDriver);
driverRecord_t DDRAW16_driver =
    DOV_makeDriverRecord("DDRAW16.DRV", "DirectDraw 15/16 bit display driver", DOV_grDDRAW,
                         DDRAW16_detect, DDRAW16_initDriver);
driverRecord_t DDRAW24_driver =
    DOV_makeDriverRecord("DDRAW24.DRV", "DirectDraw 24 bit display driver", DOV_grDDRAW,
                         DDRAW24_detect, DDRAW24_initDriver);
driverRecord_t DDRAW32_driver =
    DOV_makeDriverRecord("DDRAW32.DRV", "DirectDraw 32 bit display driver", DOV_grDDRAW,
                         DDRAW32_detect, DDRAW32_initDriver);

int DDRAW8_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detectDriver(kDDraw8, row, forceDriver, driver, modes);
}
int DDRAW16_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detectDriver(kDDraw16, row, forceDriver, driver, modes);
}
int DDRAW24_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detectDriver(kDDraw24, row, forceDriver, driver, modes);
}
int DDRAW32_detect(int row, int forceDriver, int* driver, int*, modeEntry_t* modes) {
  return detectDriver(kDDraw32, row, forceDriver, driver, modes);
}

int DDRAW8_initDriver(DOVDC* dc, int id, int mode, void* hwnd, int vx, int vy, int n) {
  return initDriver(kDDraw8, dc, id, mode, hwnd, vx, vy, n);
}
int DDRAW16_initDriver(DOVDC* dc, int id, int mode, void* hwnd, int vx, int vy, int n) {
  return initDriver(kDDraw16, dc, id, mode, hwnd, vx, vy, n);
}
int DDRAW24_initDriver(DOVDC* dc, int id, int mode, void* hwnd, int vx, int vy, int n) {
  return initDriver(kDDraw24, dc, id, mode, hwnd, vx, vy, n);
}
int DDRAW32_initDriver(DOVDC* dc, int id, int mode, void* hwnd, int vx, int vy, int n) {
  return initDriver(kDDraw32, dc, id, mode, hwnd, vx, vy, n);
}

// ---------------------------------------------------------------------------------------------
// Detection.

bool DDRAW_detect(int* driver, uint8_t* recordId) {
  // Must come before the test below, which depends on the DirectDraw object and capabilities being
  // set up.
  DOVPC_init();
  // DDCAPS_NOHARDWARE means that DirectDraw would only be emulated, and in that case no DirectDraw
  // driver is offered.
  if (!__DOV_lpDD || (__DOV_ddCaps.dwCaps & ddraw::DDCAPS_NOHARDWARE)) return false;
  DD_enumerateModes();
  const ddraw::DWORD caps = __DOV_ddCaps.dwCaps;
  // The richest capability decides: 3D comes before blitting, and plain DirectDraw is what
  // remains.
  const int id = (caps & ddraw::DDCAPS_3D)    ? DOV_grDDRAW3D
                 : (caps & ddraw::DDCAPS_BLT) ? DOV_grDDRAWACCEL
                                              : DOV_grDDRAW;
  // When the plain id is no improvement on the number already found, both the record and *driver
  // keep their values.
  if (id == DOV_grDDRAW && *driver >= DOV_grDDRAW) return true;
  *recordId = static_cast<uint8_t>(id);
  // The number is only ever raised here, so a higher one found by an earlier detection stands.
  if (*driver < id) *driver = id;
  return true;
}

// Fills the same mode list as the 2D drivers but offers nothing itself. With haveWin95 set, OpenGL
// must also come from the hardware.
bool DDOPENGL_detect() {
  DOVPC_init();
  if (!__DOV_lpDD || (__DOV_whichOpenGL != 0 && __DOV_whichOpenGL != 1)) return false;
  DetectOS();
  if (DOVWIN_state.haveWin95 && !DOV_glHaveHWOpenGL()) return false;
  DD_enumerateModes();
  return true;
}

// Reads the modes once until resetState clears the flag. Without a DirectDraw object the flag
// stays clear, so a later call can still do the work.
void DD_enumerateModes() {
  if (drv.modesRead || !__DOV_lpDD) return;
  drv.modesRead = true;
  drv.numModes = 0;
  __DOV_lpDD->EnumDisplayModes(0, nullptr, nullptr, EnumCallBack);
}

// The pointer leads into the module's own storage and must not be freed. A reset empties the list,
// and the count is 0 until the modes have been enumerated.
const ddMode_t* DD_modeList_(int* count) {
  *count = drv.numModes;
  return drv.modeList;
}

void DD_getPixelFormat(const ddraw::DDPIXELFORMAT* pf, int* bits, int* formatIndex) {
  // Tested before the bit count, because a palette mode is identified by this flag and its colour
  // masks carry no meaning.
  if (pf->dwFlags & ddraw::DDPF_PALETTEINDEXED8) {
    *bits = 8;
    *formatIndex = DOV_pfRGB24;
    return;
  }
  // DirectDraw reports 15-bit and 16-bit colour both as 16, so the red mask decides: 0xF800 is
  // 5-6-5, and any other mask, such as 0x7C00, is taken as 15 bits.
  switch (pf->dwRGBBitCount) {
    case 16:
      *bits = pf->dwRBitMask == 0xF800 ? 16 : 15;
      *formatIndex = pf->dwRBitMask == 0xF800 ? DOV_pf565 : DOV_pf555;
      return;
    // A red mask of 0xFF puts red in the lowest byte, which is the BGR order here.
    case 24:
      *bits = 24;
      *formatIndex = pf->dwRBitMask == 0xFF ? DOV_pfBGR24 : DOV_pfRGB24;
      return;
    default:
      *bits = static_cast<int>(pf->dwRGBBitCount);
      *formatIndex = pf->dwRBitMask == 0xFF         ? DOV_pfABGR32
                     : pf->dwRBitMask == 0xFF000000 ? DOV_pfRGBA32
                     : pf->dwRBitMask == 0xFF00     ? DOV_pfBGRA32
                                                    : DOV_pfARGB32;
      return;
  }
}

bool DDRAW_useMode(modeEntry_t* availableModes, int mode, int tableRow, gmode_t* mi) {
  return DD_useMode(availableModes, mode, tableRow, mi, true);
}

// Completes one table entry from the first display mode of the same size and depth, and offers it.
// False means that nothing was offered. With limitPages false the mode is offered with a single
// page.
bool DD_useMode(modeEntry_t* availableModes, int mode, int tableRow, gmode_t* mi, bool limitPages) {
  const ddMode_t* found = nullptr;
  for (int i = 0; i < drv.numModes; ++i) {
    const ddMode_t& m = drv.modeList[i];
    if (m.width == static_cast<uint32_t>(mi->xRes + 1) &&
        m.height == static_cast<uint32_t>(mi->yRes + 1) && m.bitsPerPixel == mi->bitsPerPixel) {
      found = &m;
      break;
    }
  }
  if (!found) return false;
  mi->bytesPerLine = static_cast<int32_t>(found->bytesPerLine);
  // Pages are rounded up to 64 KB. 640x480 at 8 bits with a pitch of 640 takes 307200 bytes and
  // becomes 327680; 4 MB of video memory then holds 12 such pages. The sums are done in 64 bits so
  // that large modes cannot overflow.
  const uint64_t page =
      (static_cast<uint64_t>(found->bytesPerLine) * found->height + 0xFFFF) & ~uint64_t{0xFFFF};
  mi->pageSize = static_cast<int32_t>(page);
  const int64_t pages = page ? static_cast<int64_t>(__DOV_ddCaps.dwVidMemTotal / page) : 0;
  int64_t maxPage = pages - 1;
  // Reached when the video memory does not hold even one page, or when the page size is 0.
  if (maxPage < 0) return false;
  // The last page number is capped at 7, so the 12 pages of the example above are offered as 8.
  maxPage = limitPages ? (maxPage > 7 ? 7 : maxPage) : 0;
  mi->maxPage = static_cast<int32_t>(maxPage);
  putFormatWords(*mi, found->formatIndex);
  // The last argument is a number of pages, one more than the highest page number.
  DOV_useMode_(availableModes, mode, tableRow, mi->maxPage + 1);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The mode set.

bool DDRAW_setMode(DOVDC* dc, int virtualX, int numBuffers, int virtualY) {
  gmode_t& mi = dc->mi;
  const int width = mi.xRes + 1, height = mi.yRes + 1;
  // A -1 in either virtual size means no particular wish. Otherwise the size must equal the mode,
  // because these drivers have no larger virtual screen.
  if (virtualX != -1 && virtualY != -1 && (virtualX != width || virtualY != height)) return false;
  if (!__DOV_lpDD) return false;
  DOV_state.deskX = DOV_state.xRes = width;
  DOV_state.deskY = DOV_state.yRes = height;
  if (auto main = static_cast<win32::HWND>(DOV_state.hwndMain); win32::IsWindow(main)) {
    win32::ShowWindow(main, win32::SW_HIDE);
    win32::EnableWindow(main, win32::FALSE);
  }
  if (DOV_state.fsDirectMode) DOVPC_destroyFullScreenMode();  // leave the support library's

  win32::HWND hwnd = fullScreenWindow();
  // An existing full-screen window is used again when the mode changes, so the cursor is not
  // hidden twice.
  if (!hwnd) {
    if (auto user = static_cast<win32::HWND>(DOV_state.hwndUser); win32::IsWindow(user)) {
      hwnd = DD_convertUserWindow_(user, width, height);
    } else {
      hwnd = win32::CreateWindowEx(
          win32::WS_EX_APPWINDOW, "DOVDirectDrawWindow", "DOV Fullscreen Application",
          win32::WS_POPUP | win32::WS_SYSMENU, 0, 0, width, height, nullptr, nullptr,
          static_cast<win32::HINSTANCE>(DOV_state.hInst), nullptr);
      if (!hwnd) return false;
    }
    DOV_state.hwndFullScreen = hwnd;
    if (!DD_state.cursorHidden) {
      win32::ShowCursor(win32::FALSE);
      DD_state.cursorHidden = 1;
    }
    win32::SetWindowPos(hwnd, win32::HWND_TOPMOST, 0, 0, 0, 0,
                        win32::SWP_NOMOVE | win32::SWP_NOSIZE);
    win32::ShowWindow(hwnd, win32::SW_SHOW);
  }

  win32::SetFocus(hwnd);
  win32::SetForegroundWindow(hwnd);
  // DirectDraw demands exclusive full-screen access for a flipping chain, and the window must
  // exist by now because the level is tied to it. From here on a failure has to undo what was
  // done, hence failMode.
  HRESULT hr =
      __DOV_lpDD->SetCooperativeLevel(hwnd, ddraw::DDSCL_EXCLUSIVE | ddraw::DDSCL_FULLSCREEN);
  if (hr != DD_OK) return failMode("SetCooperativeLevel failed (%s)!", hr);
  // DirectDraw knows no 15-bit mode as such. Both depths are requested as 16, and the surface
  // description read further down tells which one the display delivered.
  const int bits = mi.bitsPerPixel == 15 ? 16 : mi.bitsPerPixel;
  hr = __DOV_lpDD->SetDisplayMode(static_cast<ddraw::DWORD>(width),
                                  static_cast<ddraw::DWORD>(height),
                                  static_cast<ddraw::DWORD>(bits));
  if (hr != DD_OK) return failMode("SetDisplayMode failed (%s)!", hr);
  __DOV_fullScreen = 1;

  if (numBuffers > DD_MAX_SURFACES) numBuffers = DD_MAX_SURFACES;
  // With no buffers requested the mode is set but no surface is created, and the page, format and
  // palette steps are skipped.
  if (numBuffers >= 1) {
    DDSURFACEDESC want{};
    want.dwSize = sizeof want;
    want.dwFlags = ddraw::DDSD_CAPS;
    want.ddsCaps.dwCaps = ddraw::DDSCAPS_PRIMARYSURFACE;
    if (numBuffers > 1) {
      want.dwFlags |= ddraw::DDSD_BACKBUFFERCOUNT;
      // The primary is not counted as a back buffer: three buffers mean a primary and two back
      // buffers.
      want.dwBackBufferCount = static_cast<ddraw::DWORD>(numBuffers - 1);
      want.ddsCaps.dwCaps |=
          ddraw::DDSCAPS_FLIP | ddraw::DDSCAPS_COMPLEX | ddraw::DDSCAPS_VIDEOMEMORY;
    }
    // Replaces the page count estimated from video memory during detection, since each buffer is
    // now one page.
    mi.maxPage = numBuffers - 1;
    hr = __DOV_lpDD->CreateSurface(&want, &__DOV_lpPrimary, nullptr);
    if (hr != DD_OK) {
      // If the first attempt fails, the demand for video memory is dropped, which leaves
      // DirectDraw to decide where the chain goes.
      want.ddsCaps.dwCaps &= ~ddraw::DDSCAPS_VIDEOMEMORY;
      hr = __DOV_lpDD->CreateSurface(&want, &__DOV_lpPrimary, nullptr);
    }
    if (hr != DD_OK) {
      __DOV_lpPrimary = nullptr;
      return failMode("CreateSurface failed (%s)!", hr);
    }
    // Has to be set before the enumeration, which follows the chain until it has this many
    // surfaces.
    DD_state.numBuffers = numBuffers;
    DD_state.enumerateSurfaces = DD_enumerateSurfaces_;
    if (!DD_enumerateSurfaces_(dc)) return false;
    // A chain shorter than asked for offers the pages it has.
    if (DD_state.numDDSurf < numBuffers) mi.maxPage = DD_state.numDDSurf - 1;

    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    __DOV_lpPrimary->GetSurfaceDesc(&desc);
    int depth = 0, index = 0;
    DD_getPixelFormat(&desc.ddpfPixelFormat, &depth, &index);
    // The depth and masks of the real surface replace those of the table, so a mode requested as
    // 15 bits becomes a 16-bit one if the display works that way.
    mi.bitsPerPixel = depth;
    if (depth == 15) mi.maxColor = 0x7FFF;
    if (depth == 16) mi.maxColor = 0xFFFF;
    putFormatWords(mi, index);
    if (depth == 8) {
      // The palette starts out black, so nothing shows in stray colours before the first
      // realizePalette. DDPCAPS_ALLOW256 makes entries 0 and 255 settable as well.
      ddraw::PALETTEENTRY black[256]{};
      hr = __DOV_lpDD->CreatePalette(ddraw::DDPCAPS_8BIT | ddraw::DDPCAPS_ALLOW256, black,
                                     &__DOV_lpPalette, nullptr);
      if (hr == DD_OK)
        __DOV_lpPrimary->SetPalette(__DOV_lpPalette);
      else
        __DOV_lpPalette = nullptr;
      dc->v->haveWidePalette = 1;
    }
    dc->flags = (dc->flags & ~3u) |
                ((__DOV_ddCaps.dwCaps & ddraw::DDCAPS_BANKSWITCHED) ? DOV_ACCESS_VIDEO_MEMORY
                                                                    : DOV_ACCESS_SYSTEM_MEMORY);
  }
  EVT_init_(hwnd);
  DD_subClassWindow_(hwnd);
  return true;
}

// Rebuilds lpSurf and lpSurface, two parallel arrays holding the surface object and the memory
// address of each page. If a lock fails, full screen has already been given up by the time this
// returns false.
bool DD_enumerateSurfaces_(DOVDC* dc) {
  DD_state_t& s = DD_state;
  DDSURFACEDESC d;
  if (!lockSurface(__DOV_lpPrimary, &d)) {
    DDRAW_fatalError(
        "Cannot lock surface (real DirectDraw Drivers not installed)!\n\n"
        "Please contact your vendor for updated display drivers.");
    return false;
  }
  DOVDC& live = DOV_live_(dc);
  // The context passed in and the live one are both updated, so that they agree on address and
  // pitch.
  dc->surface = live.surface = d.lpSurface;
  dc->mi.bytesPerLine = live.mi.bytesPerLine = d.lPitch;
  unlockSurface(__DOV_lpPrimary);
  std::memset(s.lpSurf, 0, sizeof s.lpSurf);
  std::memset(s.lpSurface, 0, sizeof s.lpSurface);
  s.lpSurf[0] = __DOV_lpPrimary;
  s.lpSurface[0] = static_cast<uint8_t*>(d.lpSurface);
  s.numDDSurf = 1;
  while (s.numDDSurf < s.numBuffers) {
    const int before = s.numDDSurf;
    // Each back buffer hangs on the one before it, so the search starts from the newest surface,
    // not from the primary each time.
    s.lpSurf[s.numDDSurf - 1]->EnumAttachedSurfaces(nullptr, EnumBackBuffersCallBack);
    if (s.numDDSurf == before) break;  // the chain ends early
    IDirectDrawSurface* newest = s.lpSurf[s.numDDSurf - 1];
    if (!lockSurface(newest, &d)) {
      DDRAW_fatalError(
          "Cannot lock surface (real DirectDraw Drivers not installed)!\n\n"
          "Please contact your vendor for updated display drivers.");
      return false;
    }
    // The addresses recorded here stand for the pages themselves; after a flip,
    // DDRAW_setVisualPage finds the surface of each page by them.
    s.lpSurface[s.numDDSurf - 1] = static_cast<uint8_t*>(d.lpSurface);
    unlockSurface(newest);
  }
  return true;
}

void DDRAW_setAccelVectors(DOVDC* dc) {
  dc->v->setActivePage = DDRAW_setActivePage;
  dc->v->setVisualPage = DDRAW_setVisualPage;
  dc->realizePalette = DDRAW_realizePalette;
  // Must come after the packed routines are installed and before any stub is. A copy taken later
  // would contain the stubs, and they would call themselves.
  __PACKED_vecs = *dc;
  dc->beginDrawing = DDRAW_beginDrawing;
  dc->endDrawing = DDRAW_endDrawing;
  dc->beginDirectAccess = DDRAW_beginDirectAccess;
  dc->endDirectAccess = DDRAW_endDirectAccess;
  dc->beginPixel = DDRAW_beginPixel;
  dc->endPixel = DDRAW_endPixel;
  // The shaded and z brackets use the same pair of routines as direct access, so different kinds
  // can nest on a single count.
  dc->beginShadedDrawing = DDRAW_beginDirectAccess;
  dc->endShadedDrawing = DDRAW_endDirectAccess;
  dc->beginZDrawing = DDRAW_beginDirectAccess;
  dc->endZDrawing = DDRAW_endDirectAccess;
  dc->beginZShadedDrawing = DDRAW_beginDirectAccess;
  dc->endZShadedDrawing = DDRAW_endDirectAccess;
  wrapPixelSlots(dc);
  // Done after the wrapping, so the hardware fills replace the stubs. The packed fills remain in
  // __PACKED_vecs for use while the surface is locked.
  if (__DOV_ddCaps.dwCaps & ddraw::DDCAPS_BLTCOLORFILL) {
    dc->solid.fillRect = DDRAW_fillRect;
    dc->ropSolid.fillRect = DDRAW_ropFillRect;
    dc->flags |= 0x80;
  }
  // Set before the active page is chosen, because with two pages that choice compares against the
  // visual page.
  dc->v->visualPage = 0;
  DDRAW_setActivePage(dc, 0);
}

void DDRAW_restoreTextMode(DOVDC*) {
  __DOV_fullScreen = 0;
  DD_releaseSurfaces_();
}

// ---------------------------------------------------------------------------------------------
// Pages.

void DDRAW_setActivePage(DOVDC* dc, int page) {
  DOVDC& live = DOV_live_(dc);
  // An invalid page leaves the current selection as it was.
  if (page < 0 || page > live.mi.maxPage) return;
  IDirectDrawSurface* s;
  // With two buffers a flip exchanges the memory behind the surface objects, and the primary
  // remains the visible one. With page 1 on display, page 1 is therefore the primary and page 0
  // the back buffer.
  if (live.mi.maxPage == 1)
    s = page == dc->v->visualPage ? __DOV_lpPrimary : DD_state.lpSurf[1];
  else
    s = DD_state.lpSurf[page];
  if (!s) return;
  uint8_t* addr;
  if (DD_state.lockDepth > 0) {
    // Inside a bracket the new active surface takes over the lock.
    if (DD_state.lockedSurf != s) {
      unlockActive();
      __DOV_lpActive = s;
      lockActive();
    }
    addr = DD_state.lockedAddr;
  } else {
    addr = surfaceMemory(s);
  }
  if (!addr) return;
  __DOV_lpActive = s;
  dc->surface = live.surface = addr;
  // Pages are numbered as if they followed each other in one block: page 2 of a mode with
  // 327680-byte pages gets offset 655360.
  dc->originOffset = live.originOffset = page * live.mi.pageSize;
  dc->v->activePage = page;
  FULLSCREEN_setSurface_(dc, addr);
}

// Shows a page and then selects the active page again, since a flip changes which surface holds
// it. The last parameter is ignored.
void DDRAW_setVisualPage(DOVDC* dc, int page, int) {
  const gmode_t& mi = DOV_live_(dc).mi;
  dispBlock_t* v = dc->v;
  // Asking for the page already shown must do nothing; with two buffers another flip would bring
  // up the other page.
  if (page < 0 || page > mi.maxPage || page == v->visualPage || !__DOV_lpPrimary) return;
  // A flip needs every buffer unlocked; a bracket in progress takes its lock up again below.
  unlockActive();
  if (mi.maxPage == 1) {
    flip(nullptr);
  } else {
    // The flip moves memory between surface objects while lpSurface keeps the address of each
    // page. After going from page 0 to page 2 the primary holds page 2's memory, so it belongs in
    // entry 2 of lpSurf. The loops restore that match.
    flip(DD_state.lpSurf[page]);
    IDirectDrawSurface* arranged[DD_MAX_SURFACES] = {};
    int found = 0;
    for (int j = 0; j < DD_state.numDDSurf; ++j) {
      uint8_t* addr = surfaceMemory(DD_state.lpSurf[j]);
      for (int k = 0; k < DD_state.numDDSurf; ++k) {
        if (addr && DD_state.lpSurface[k] == addr && !arranged[k]) {
          arranged[k] = DD_state.lpSurf[j];
          ++found;
          break;
        }
      }
    }
    // The new order is taken over only when each page has found its surface. After a failed lock
    // or an unknown address the old order stays, without gaps.
    if (found == DD_state.numDDSurf) std::memcpy(DD_state.lpSurf, arranged, sizeof arranged);
  }
  // Must precede the call below, which with two pages picks the surface by comparing with
  // visualPage. Inside a bracket that call also takes the lock again.
  v->visualPage = page;
  DOV_setActivePage(dc, v->activePage);
}

// ---------------------------------------------------------------------------------------------
// Palette and fills.

void DDRAW_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT) {
  if (!__DOV_lpPalette || !pal) return;
  ddraw::PALETTEENTRY entries[256];
  // The whole palette is converted whatever the range asked for, so pal must have 256 entries, and
  // entry i of the array belongs to hardware colour i.
  for (int i = 0; i < 256; ++i) entries[i] = {pal[i].red, pal[i].green, pal[i].blue, 1};
  if (waitVRT && __DOV_lpDD) __DOV_lpDD->WaitForVerticalBlank(ddraw::DDWAITVB_BLOCKBEGIN, nullptr);
  if (index < 0 || index >= 256 || num <= 0) return;
  // A range running past the end is shortened: 10 colours from index 250 become 6.
  if (num > 256 - index) num = 256 - index;
  __DOV_lpPalette->SetEntries(0, static_cast<ddraw::DWORD>(index), static_cast<ddraw::DWORD>(num),
                              entries + index);
  FULLSCREEN_setColors_(dc, pal);
}

namespace {

// A colour fill by the hardware, or by the packed routine while a bracket holds the surface
// locked (the hardware cannot fill a locked surface).
void hardwareFill(int left, int top, int right, int bottom, bool rop, ddraw::DWORD code,
                  DOV_fillRect_t packed) {
  if (DD_state.lockDepth > 0 || !__DOV_lpActive) {
    Bracket b;
    if (b.ok) packed(left, top, right, bottom);
    return;
  }
  // Blt refuses a rectangle that extends beyond the surface, so it is clipped first. Right and
  // bottom are exclusive: on a 320-pixel screen with xRes 319, right may be at most 320.
  const gmode_t& mi = __DOV_dc.mi;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > mi.xRes + 1) right = mi.xRes + 1;
  if (bottom > mi.yRes + 1) bottom = mi.yRes + 1;
  // Rectangles that are empty, reversed or wholly off the screen end here.
  if (left >= right || top >= bottom) return;
  ddraw::DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = __DOV_dc.intColor;
  fx.dwROP = code;
  win32::RECT r{left, top, right, bottom};
  const ddraw::DWORD flags =
      ddraw::DDBLT_COLORFILL | ddraw::DDBLT_WAIT | (rop ? ddraw::DDBLT_ROP : 0);
  // If the surface is lost, the fill is repeated after the user has returned; other errors end it
  // without a report.
  for (;;) {
    const HRESULT hr = __DOV_lpActive->Blt(&r, nullptr, nullptr, flags, &fx);
    if (hr != ddraw::DDERR_SURFACELOST || !mayWait()) return;
    DD_doSuspendApp_();
  }
}

}  // namespace

// The packed fill comes from __PACKED_vecs because the context's own solid.fillRect slot may hold
// this very function.
void DDRAW_fillRect(int left, int top, int right, int bottom) {
  hardwareFill(left, top, right, bottom, false, 0, __PACKED_vecs.solid.fillRect);
}

void DDRAW_ropFillRect(int left, int top, int right, int bottom) {
  ddraw::DWORD code;
  switch (__DOV_dc.a.writeMode) {
    case DOV_XOR_MODE: code = ddraw::SRCINVERT; break;
    case DOV_OR_MODE: code = ddraw::SRCPAINT; break;
    // Every write mode other than XOR and OR is filled as AND.
    default: code = ddraw::SRCAND; break;
  }
  hardwareFill(left, top, right, bottom, true, code, __PACKED_vecs.ropSolid.fillRect);
}

palette_t* DDRAW_getDefaultPalette(DOVDC*) { return __VGA8_defPal; }
int DDRAW_makeOffscreenDC(DOVDC*) { return 0; }

// ---------------------------------------------------------------------------------------------
// Brackets.

void DDRAW_beginDirectAccess() {
  if (DD_state.lockDepth > 0) {
    // Only the outermost bracket locks; inner ones just count.
    ++DD_state.lockDepth;
    return;
  }
  // Locking may wait for the user's return, which re-selects the pages: count the bracket
  // only once the lock is held.
  lockActive();
  // Set even if no lock was obtained, so that the matching end stays balanced. A null lockedSurf
  // is the sign of failure.
  DD_state.lockDepth = 1;
}

void DDRAW_endDirectAccess() {
  // An end without a begin is ignored and cannot push the count below zero.
  if (DD_state.lockDepth <= 0) return;
  if (--DD_state.lockDepth == 0) unlockActive();
}

void DDRAW_beginDrawing() { DDRAW_beginDirectAccess(); }
void DDRAW_endDrawing() { DDRAW_endDirectAccess(); }
void DDRAW_beginPixel(DOVDC*) { DDRAW_beginDirectAccess(); }
void DDRAW_endPixel(DOVDC*) { DDRAW_endDirectAccess(); }

// ---------------------------------------------------------------------------------------------
// Errors.

const char* DDRAW_errMsg(HRESULT hr) {
  struct Name {
    HRESULT code;
    const char* text;
  };
  // The error list is expanded once for each name, giving both the code and its text, so the two
  // cannot drift apart.
  static const Name names[] = {
#define DD_ERROR_NAME_(n) {ddraw::DDERR_##n, "DDERR_" #n},
      DDRAW_ERROR_NAMES(DD_ERROR_NAME_)
#undef DD_ERROR_NAME_
  };
  // Stops the build if entries are added to or lost from the list without this count being changed
  // too.
  static_assert(sizeof names / sizeof names[0] == 100);
  // The texts are literals and static, so callers may keep the pointer and must not free it.
  for (const Name& n : names)
    if (n.code == hr) return n.text;
  return "Unknown error code";
}

// The result is 0 in each case, and full screen has been given up before the message appears.
// Callers must treat the surfaces as released.
int DDRAW_fatalError(const char* msg) {
  abandonFullScreen();
  win32::MessageBox(nullptr, msg, "DirectDraw Fatal Error!", win32::MB_ICONEXCLAMATION);
  return 0;
}
