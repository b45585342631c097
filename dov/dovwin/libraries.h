// The window-system libraries the graphics library loads at run time: the bitmap sections of
// GDI or WinG for windowed output, DirectDraw and the full-screen support library FSDIR32.DLL
// for full screen. Every one is found in the system directory and loaded from there, never by
// a bare name through the search order.
#pragma once

#include <cstdint>

#include "dov/dov.h"
#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/win32/wing.h"

// Entry points of the full-screen support library, in the order they are resolved.
// clang-format off
#define DOV_FSDIRECT_ENTRIES(X)                                                                    \
  X(FD_startFullScreen) X(FD_changeResolution) X(FD_restoreGDI) X(FD_setSuspendAppCallback)        \
  X(FD_getEvent) X(FD_peekEvent) X(FD_postEvent) X(FD_flushEvent) X(FD_haltEvent)                  \
  X(FD_setTimerTick) X(FD_isSafeMode) X(_FD_doSuspendApp) X(FD_registerEventProc)                  \
  X(FD_registerFullScreenWindow) X(FD_setAppInstance) X(FD_getMousePos) X(FD_setMousePos)          \
  X(FD_setMouseCallback) X(PM_getByte) X(PM_getWord) X(PM_getLong) X(PM_setByte) X(PM_setWord)     \
  X(PM_setLong) X(PM_memcpynf) X(PM_memcpyfn) X(PM_getBIOSSelector) X(PM_createSelector)           \
  X(PM_freeSelector) X(PM_mapPhysicalAddr) X(PM_mapRealPointer) X(PM_allocRealSeg)                 \
  X(PM_freeRealSeg) X(PM_callRealMode) X(PM_int86) X(PM_int86x) X(PM_availableMemory)              \
  X(VF_available) X(VF_init) X(VF_exit) X(PM_saveDS) X(PM_setBankA) X(PM_setBankAB)                \
  X(PM_setCRTStart) X(_PM_getRMvect) X(_PM_setRMvect)
// clang-format on

enum DOV_fsDirectEntry : int {
#define DOV_FSDIRECT_INDEX_(n) DOV_fs_##n,
  DOV_FSDIRECT_ENTRIES(DOV_FSDIRECT_INDEX_)
#undef DOV_FSDIRECT_INDEX_
      DOV_FSDIRECT_COUNT
};

// Exported names ("_FD_startFullScreen", ...), indexed by DOV_fsDirectEntry.
extern const char* const DOV_fsDirectNames[DOV_FSDIRECT_COUNT];

// Signatures of the support library's entries that start-up calls.
using FD_setSuspendAppCallback_t = void (*)(int (*proc)(int flags));
using PM_getBIOSSelector_t = unsigned (*)();
using PM_allocRealSeg_t = int (*)(unsigned size, unsigned* sel, unsigned* off, unsigned* rseg,
                                  unsigned* roff);
using PM_saveDS_t = void (*)();

// What the full-screen side of the library hands to start-up: the window procedure of the
// library's full-screen window class, the suspend callback for the support library, and the
// DirectDraw display object (made from the resolved DirectDrawCreate, with its capabilities and
// the display memory its modes need). The defaults stand for "no full-screen side".
struct DOVWIN_fullScreenHooks_t {
  win32::WNDPROC ddWinProc;
  int (*suspendAppProc)(int flags);
  bool (*haveDirectDraw)();
  bool (*createDirectDraw)(win32::FARPROC directDrawCreate);
  void (*releaseDirectDraw)();
};

// The state of the window-system side, reset by DOVWIN_install.
struct DOVWinState {
  int32_t haveWin31, haveWin95, haveWinNT;
  win32::HMODULE hInstWinG, hGDI, hInstWinD, hInstDD;
  int32_t haveFsDirect;
  bool loadedWinG, loadedDIBSection, loadedDirectDraw;

  // Resolved entry points.
  decltype(&win32::CreateDIBSection) pCreateDIBSection;
  decltype(&win32::SetDIBColorTable) pSetDIBColorTable;
  win32::WinGCreateDC_t pWinGCreateDC;
  win32::WinGCreateBitmap_t pWinGCreateBitmap;
  win32::WinGSetDIBColorTable_t pWinGSetDIBColorTable;
  win32::WinGBitBlt_t pWinGBitBlt;
  win32::WinGStretchBlt_t pWinGStretchBlt;
  win32::FARPROC pDirectDrawCreate, pDirectDrawCreateClipper;
  win32::FARPROC fsDirect[DOV_FSDIRECT_COUNT];

  // Protected-mode services set up once by DOVPC_init.
  bool pmReady;
  unsigned biosSel;
  unsigned rbufSel, rbufOff, rbufSeg, rbufRmOff;
  int32_t rbufLen;

  // The AutoPlay value as it was before the library switched AutoPlay off.
  bool autoPlaySaved;
  win32::DWORD autoPlayType;
  win32::DWORD autoPlaySize;
  win32::BYTE autoPlayData[4];

  DOVWIN_fullScreenHooks_t hooks;
};

extern DOVWinState DOVWIN_state;

inline int32_t& __DOV_haveWin31 = DOVWIN_state.haveWin31;
inline int32_t& __DOV_haveWin95 = DOVWIN_state.haveWin95;
inline int32_t& __DOV_haveWinNT = DOVWIN_state.haveWinNT;
inline int32_t& __DOV_haveFsDirect = DOVWIN_state.haveFsDirect;
inline int32_t& __DOV_rbufLen = DOVWIN_state.rbufLen;

// Returns the window-system state to its start (no library loaded, no hooks).
void DOVWIN_resetState();

// An entry of the support library as a typed pointer (null before it is loaded).
template <class F>
F DOV_fsDirectEntry(DOV_fsDirectEntry which) {
  return reinterpret_cast<F>(DOVWIN_state.fsDirect[which]);
}

void DetectOS();
bool LoadWinG();
bool LoadCreateDIBSection();
// Loads the support library once: false on the NT family or when it is not installed (a
// broken one, without an entry, is fatal). LoadFsDirect stops with "Cannot load FSDIRxxF.DLL!"
// where it is missing on a system that has one.
bool TryLoadFsDirect();
void LoadFsDirect();
bool LoadDirectDraw();
win32::HMODULE SafeLoadLibrary(const char* name);
win32::FARPROC SafeProcAddress(win32::HMODULE module, const char* name);
void DOVPC_init();
// Loads the windowed-output support the system version calls for; false when none loads.
bool DOVWIN_loadWindowedSupport();
