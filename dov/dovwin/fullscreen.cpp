/*
 * Manages the DirectDraw objects, the full-screen window and the switch to the desktop and back.
 * The window procedure posts itself a private message when the window is minimised or comes back;
 * that leads to DD_deactivate_, which pumps messages while it waits, or to RestoreFullScreen,
 * which clears the wait. The support library takes a separate path through __DOV_suspendAppProc.
 * These paths share DD_state and the backInGDI flag, so the order in which flags are set around
 * the message loops matters.
 */
#include "dov/dovwin/fullscreen.h"

#include <cstring>

#include "dov/dovwin/cursor.h"
#include "dov/dovwin/events.h"
#include "dov/dovwin/fsdirect.h"
#include "dov/dovwin/libraries.h"
#include "dov/internal.h"
#include "platform/ddraw/control.h"

using namespace win32;

// The __DOV_ names in the header are references to fields of this object, so clearing it clears
// them as well.
DD_state_t DD_state{};

namespace {

constexpr UINT WM_DD_SWITCH = WM_USER;  // wParam 0: deactivate, 1: restore

void resetState() {
  // A full-screen window left behind goes back to the application first.
  DOVPC_destroyFullScreenMode();
  // Must follow the window's teardown, which still uses the display object, and precede the
  // clearing, which would lose the pointers unreleased.
  DD_releaseAll_();
  DD_state = DD_state_t{};
}

struct ResetHook {
  ResetHook() { DOV_addResetHook_(resetState); }
} resetHook;

// One display mode's share of display memory, as a card would need it.
ddraw::HRESULT SizeMemCallBack(ddraw::DDSURFACEDESC* desc, void*) {
  if (desc->ddsCaps.dwCaps & ddraw::DDSCAPS_MODEX) return ddraw::DDENUMRET_OK;
  uint32_t bytesPerPixel = 1;
  switch (desc->ddpfPixelFormat.dwRGBBitCount) {
    case 16: bytesPerPixel = 2; break;
    case 24: bytesPerPixel = 3; break;
    case 32: bytesPerPixel = 4; break;
    default: break;
  }
  // Computed in 64 bits, then rounded up to a card size: 1024 x 768 at 16 bits is 1,572,864 bytes
  // and counts as 2 MB, while 640 x 480 at 8 bits stays 307,200. Anything over 4 MB counts as 8
  // MB.
  uint64_t bytes = static_cast<uint64_t>(desc->dwWidth) * desc->dwHeight * bytesPerPixel;
  constexpr uint64_t MB = 1u << 20;
  if (bytes > 4 * MB)
    bytes = 8 * MB;
  else if (bytes > 2 * MB)
    bytes = 4 * MB;
  else if (bytes > MB)
    bytes = 2 * MB;
  else if (bytes > MB / 2)
    bytes = MB;
  // Only ever raises the total, so the result is the larger of the reported memory and the most
  // demanding mode.
  if (bytes > __DOV_ddCaps.dwVidMemTotal && bytes <= 0xFFFFFFFFu)
    __DOV_ddCaps.dwVidMemTotal = static_cast<ddraw::DWORD>(bytes);
  return ddraw::DDENUMRET_OK;
}

// Flag 1 announces leaving the screen and 2 the return; `otherwise` is the answer when the
// application has no callback.
int callSuspendApp(int flags, int otherwise) {
  if (!DOV_state.suspendApp) return otherwise;
  return DOV_state.suspendApp(DD_firstDisplayDC_(), flags);
}

HWND fullScreenWindow() { return static_cast<HWND>(DOV_state.hwndFullScreen); }

// At 8 bits per pixel the desktop gets its static colours while it has the screen, and the
// full-screen mode takes the whole system palette back.
void systemPaletteUse(UINT use) {
  DOVDC* dc = DD_firstDisplayDC_();
  if (!dc || DOV_live_(dc).mi.bitsPerPixel != 8) return;
  if (HDC screen = GetDC(nullptr)) {
    SetSystemPaletteUse(screen, use);
    ReleaseDC(nullptr, screen);
  }
}

bool haveWin95() {
  // The top bit is clear on the NT family; the low byte is the major version.
  DWORD v = GetVersion();
  return (v & 0x80000000u) && (v & 0xFF) >= 4;
}

// A converted window still has its application's own procedure, which comes first; a library
// window falls back to the registered event procedure.
LRESULT defaultHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (DD_state.oldWndProc) return CallWindowProc(DD_state.oldWndProc, hwnd, msg, wParam, lParam);
  if (DOV_state.userEventProc)
    return CallWindowProc(reinterpret_cast<WNDPROC>(DOV_state.userEventProc), hwnd, msg, wParam,
                          lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

DOVDC* DD_firstDisplayDC_() {
  return __DOV_dispDCList ? static_cast<DOVDC*>(LST_first_(__DOV_dispDCList)) : nullptr;
}

bool DD_createDirectDraw_(FARPROC directDrawCreate) {
  if (__DOV_lpDD) return true;
  auto create = reinterpret_cast<ddraw::DirectDrawCreate_t>(directDrawCreate);
  if (!create || create(nullptr, &__DOV_lpDD, nullptr) != ddraw::DD_OK) {
    // A failed call may not leave a pointer behind, as a non-null one means success to every later
    // call.
    __DOV_lpDD = nullptr;
    return false;
  }
  std::memset(&__DOV_ddCaps, 0, sizeof __DOV_ddCaps);
  // DirectDraw requires the size to be filled in before GetCaps.
  __DOV_ddCaps.dwSize = sizeof __DOV_ddCaps;
  __DOV_lpDD->GetCaps(&__DOV_ddCaps, nullptr);
  // Runs after GetCaps, since the callback raises the total that GetCaps reported. From 2 MB,
  // 2,088,960 bytes then remain.
  __DOV_lpDD->EnumDisplayModes(0, nullptr, nullptr, SizeMemCallBack);
  // Room kept back for the card's own use; a card smaller than that has none to give.
  __DOV_ddCaps.dwVidMemTotal =
      __DOV_ddCaps.dwVidMemTotal > 8192 ? __DOV_ddCaps.dwVidMemTotal - 8192 : 0;
  return true;
}

void DD_releaseSurfaces_() {
  DD_state_t& s = DD_state;
  // Unlocked while the surface still exists; releasing the primary first could free it.
  if (s.lockedSurf) s.lockedSurf->Unlock(nullptr);
  s.lockedSurf = nullptr;
  s.lockedAddr = nullptr;
  s.lockDepth = 0;
  if (s.lpPalette) s.lpPalette->Release();
  if (s.lpPrimary) s.lpPrimary->Release();
  s.lpPalette = nullptr;
  s.lpPrimary = nullptr;
  // The page surfaces are cleared without a Release, so these pointers must not own references of
  // their own.
  s.lpActive = nullptr;
  std::memset(s.lpSurf, 0, sizeof s.lpSurf);
  std::memset(s.lpSurface, 0, sizeof s.lpSurface);
  s.numDDSurf = 0;
}

void DD_releaseAll_() {
  DD_releaseSurfaces_();
  if (DD_state.lpDD) DD_state.lpDD->Release();
  DD_state.lpDD = nullptr;
}

namespace {
void setDefaultCursor() { MS_setCursor(DOV_getDefCursor_()); }
// Only adapts the seam's signature; the two sizes passed in are ignored.
void sizeScreen(int, int) { MS_sizeScreen_(); }
bool haveDirectDraw() { return __DOV_lpDD != nullptr; }
}  // namespace

void DOVWIN_installFullScreen() {
  vz::platform::ddraw::install_module();
  DOVPC_installServices();
  DOVWIN_fullScreenHooks_t& h = DOVWIN_state.hooks;
  h.ddWinProc = DD_winProc;
  h.suspendAppProc = __DOV_suspendAppProc;
  h.haveDirectDraw = haveDirectDraw;
  h.createDirectDraw = DD_createDirectDraw_;
  h.releaseDirectDraw = DD_releaseAll_;
  DOV_seams_t& s = DOV_state.seams;
  s.destroyFullScreenMode = DOVPC_destroyFullScreenMode;
  s.msSetDisplayDC = MS_setDisplayDC_;
  s.msSetDefaultCursor = setDefaultCursor;
  s.msSizeScreen = sizeScreen;
  s.msMoveTo = MS_moveTo;
  s.msPreChangeVisualPage = MS_preChangeVisualPage_;
  s.msPostChangeVisualPage = MS_postChangeVisualPage_;
  s.msDisplayStartChanged = MS_displayStartChanged_;
  s.evtFlush = EVT_flush;
}

// ---------------------------------------------------------------------------------------------
// Leaving full screen.

void DOVPC_destroyFullScreenMode() {
  HWND hwnd = fullScreenWindow();
  // Makes a second call harmless, as the handle is cleared at the end.
  if (!hwnd) return;
  if (DOV_state.fsDirectMode) {
    DOVPC_leaveFsDirect_();
  } else {
    // The subclass comes off first, so the procedure restored afterwards is the one that was there
    // before full screen.
    DD_unsubClassWindow_(hwnd);
    if (__DOV_lpDD) {
      __DOV_lpDD->SetCooperativeLevel(hwnd, ddraw::DDSCL_NORMAL);
      __DOV_lpDD->RestoreDisplayMode();
    }
    // A saved procedure marks the window as the application's: it is handed back, never destroyed.
    if (DD_state.oldWndProc)
      DD_restoreUserWindow_(hwnd);
    else
      DestroyWindow(hwnd);
    if (auto main = static_cast<HWND>(DOV_state.hwndMain); IsWindow(main)) {
      // Enabled before being activated, because a disabled window cannot take input.
      EnableWindow(main, TRUE);
      ShowWindow(main, SW_SHOW);
      SetActiveWindow(main);
      SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetForegroundWindow(main);
    }
    // The cursor comes back whether or not the application told the library its main window.
    if (DD_state.cursorHidden) {
      // ShowCursor keeps a count, so the flag makes sure that one hide is matched by one show.
      ShowCursor(TRUE);
      DD_state.cursorHidden = 0;
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  }
  DOV_state.seams.restoreAutoPlay();
  DOV_state.hwndFullScreen = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The full-screen window.

HWND DD_convertUserWindow_(HWND hwnd, int xRes, int yRes) {
  DD_state_t& s = DD_state;
  // The placement is read before any change below, or the full-screen position would be saved as
  // the old one.
  s.oldWndPlacement = WINDOWPLACEMENT{};
  s.oldWndPlacement.length = sizeof(WINDOWPLACEMENT);
  GetWindowPlacement(hwnd, &s.oldWndPlacement);
  s.oldWndStyle = SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_SYSMENU));
  s.oldExWndStyle = SetWindowLong(hwnd, GWL_EXSTYLE, static_cast<LONG>(WS_EX_APPWINDOW));
  ShowWindow(hwnd, SW_HIDE);
  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, xRes, yRes, 0);
  // Replaced last, so the messages caused by the changes above still reach the application's own
  // procedure. The window is left hidden here.
  s.oldWndProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DD_winProc)));
  return hwnd;
}

void DD_restoreUserWindow_(HWND hwnd) {
  DD_state_t& s = DD_state;
  ShowWindow(hwnd, SW_HIDE);
  // The application's procedure returns before styles and position do, so it sees those changes
  // itself.
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.oldWndProc));
  SetWindowLong(hwnd, GWL_EXSTYLE, s.oldExWndStyle);
  SetWindowLong(hwnd, GWL_STYLE, s.oldWndStyle);
  SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPlacement(hwnd, &s.oldWndPlacement);
  // From here on the window no longer counts as converted.
  s.oldWndProc = nullptr;
}

void DD_subClassWindow_(HWND hwnd) {
  auto old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DD_subWinProc)));
  // Subclassing twice returns DD_subWinProc itself; saving that would make the procedure call
  // itself without end.
  if (!DD_state.orgWinProc && old != DD_subWinProc) DD_state.orgWinProc = old;
}

void DD_unsubClassWindow_(HWND hwnd) {
  if (!DD_state.orgWinProc) return;
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DD_state.orgWinProc));
  DD_state.orgWinProc = nullptr;
}

namespace {
// Desktop to mode coordinates and back; a desktop not known yet maps one to one.
int scale(int v, int to, int from) { return from > 0 ? v * to / from : v; }
}  // namespace

void DD_setMousePos_(int x, int y) {
  // Scaled to the desktop and back, so the stored position equals what the resulting mouse message
  // will yield. With mode width 640 and desktop 1024, x 101 goes to 161 and returns as 100; the
  // move message for 161 also gives 100 and causes no second move.
  const int sx = scale(x, DOV_state.deskX, DOV_state.xRes);
  const int sy = scale(y, DOV_state.deskY, DOV_state.yRes);
  DD_state.mx = scale(sx, DOV_state.xRes, DOV_state.deskX);
  DD_state.my = scale(sy, DOV_state.yRes, DOV_state.deskY);
  __MS_moveCursor(DD_state.mx, DD_state.my);
  SetCursorPos(sx, sy);
}

LRESULT DD_winProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DD_state_t& s = DD_state;
  switch (msg) {
    case WM_SYSCOMMAND: {
      // The system uses the low four bits of the command itself, so they are masked off before
      // comparing.
      WPARAM cmd = wParam & 0xFFF0;
      if (cmd == SC_SCREENSAVE || cmd == SC_MONITORPOWER) return 0;
      break;
    }
    // Swallowed so that Alt with a letter does not reach the default menu handling.
    case WM_SYSCHAR: return 0;
    case WM_SIZE:
      // Posted rather than called, because both switches run loops of their own and the size
      // message should finish first.
      if (s.waitActive && DOV_state.backInGDI && wParam != SIZE_MINIMIZED)
        PostMessage(hwnd, WM_DD_SWITCH, 1, 0);
      else if (DOV_state.fullScreen && !s.waitActive && !DOV_state.backInGDI &&
               wParam == SIZE_MINIMIZED)
        PostMessage(hwnd, WM_DD_SWITCH, 0, 0);
      break;
    case WM_MOUSEMOVE: {
      int x = scale(LOWORD(static_cast<DWORD_PTR>(lParam)), DOV_state.xRes, DOV_state.deskX);
      int y = scale(HIWORD(static_cast<DWORD_PTR>(lParam)), DOV_state.yRes, DOV_state.deskY);
      // Windows also sends move messages when the pointer has not moved; those do not redraw it.
      if (x != s.mx || y != s.my) {
        s.mx = x;
        s.my = y;
        __MS_moveCursor(x, y);
      }
      break;
    }
    case WM_DD_SWITCH:
      if (wParam == 0) DD_deactivate_();
      if (wParam == 1) RestoreFullScreen();
      return 0;
    default: break;
  }
  return defaultHandling(hwnd, msg, wParam, lParam);
}

LRESULT DD_subWinProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
    const bool alt = (HIWORD(static_cast<DWORD_PTR>(lParam)) & KF_ALTDOWN) != 0;
    // Alt+Tab, Alt+Esc and Ctrl+Esc. The application can refuse the switch by answering 0, and the
    // key release then goes no further. This is asked only on the Windows 95 family.
    const bool taskSwitch = (alt && (wParam == VK_TAB || wParam == VK_ESCAPE)) ||
                            (wParam == VK_ESCAPE && GetKeyState(VK_CONTROL) < 0);
    if (taskSwitch && haveWin95() && DOV_state.suspendApp &&
        DOV_state.suspendApp(DD_firstDisplayDC_(), 1) == 0)
      return 0;
  }
  WNDPROC next = DD_state.orgWinProc ? DD_state.orgWinProc : DD_winProc;
  return CallWindowProc(next, hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Switching away and back.

void ClearMessageQueue() {
  MSG m;
  bool quit = false;
  int code = 0;
  // Dispatching can run the window procedure and with it RestoreFullScreen, so callers must
  // recheck their flags afterwards.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // Not ours to swallow: the application's own loop must still see it.
      quit = true;
      code = static_cast<int>(m.wParam);
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (quit) PostQuitMessage(code);
}

void DD_deactivate_() {
  if (DOV_state.backInGDI) return;
  // An answer of 2 means the application does its own waiting; any other, even 0, waits below.
  const int r = callSuspendApp(1, 1);
  MS_saveState_();
  systemPaletteUse(SYSPAL_STATIC);
  DOV_state.seams.restoreAutoPlay();
  // Both flags must be set before messages are pumped: the size handler posts the restore only
  // when it sees them.
  DOV_state.backInGDI = 1;
  DD_state.waitActive = 1;
  // waitActive stays set, so a later size message still brings the screen back.
  if (r == 2) return;
  while (DD_state.waitActive) {
    ClearMessageQueue();
    // Checked again to avoid a needless sleep once the restore has run.
    if (!DD_state.waitActive) break;
    Sleep(200);
  }
}

void DD_doSuspendApp_() {
  // When already switched away, only the restore is left to do. Unlike DD_deactivate_, this goes
  // straight into waiting for the window to become active.
  if (!DOV_state.backInGDI) {
    callSuspendApp(1, 1);
    MS_saveState_();
    systemPaletteUse(SYSPAL_STATIC);
    DOV_state.seams.restoreAutoPlay();
    DOV_state.backInGDI = 1;
  }
  RestoreFullScreen();
}

void RestoreFullScreen() {
  DD_state_t& s = DD_state;
  // The loop below dispatches messages, and another posted switch could enter here again.
  if (s.restoring) return;
  s.restoring = 1;
  for (;;) {
    ClearMessageQueue();
    bool restored = false;
    HWND fs = fullScreenWindow();
    if (fs && GetActiveWindow() == fs) {
      // Without a primary surface an active window is enough; otherwise Restore is retried every
      // 200 ms until it succeeds.
      restored = !__DOV_lpPrimary || __DOV_lpPrimary->Restore() == ddraw::DD_OK;
    }
    if (restored) break;
    Sleep(200);
  }
  systemPaletteUse(SYSPAL_NOSTATIC);
  if (DOVDC* dc = DD_firstDisplayDC_()) {
    // Both pages are noted before the surfaces are found again and are selected once more
    // afterwards.
    const int active = DOV_getActivePage(dc);
    const int visual = DOV_getVisualPage(dc);
    // The context that was current before is put back at the end of this sequence.
    DOVDC* old = DOV_makeCurrentDC(nullptr);
    DOV_makeCurrentDC(dc);
    DOV_makeCurrentDC(old);
    DOV_state.seams.realizePalette(dc, DOV_paletteSize_(dc), 0, 0);
    if (__DOV_lpPrimary && s.enumerateSurfaces) s.enumerateSurfaces(dc);
    DOV_setActivePage(dc, active);
    DOV_setVisualPage(dc, visual, 0);
  }
  // The application hears of the return only after palette and pages are back, so it can draw at
  // once.
  callSuspendApp(2, 1);
  MS_restoreState_();
  DOV_state.seams.disableAutoPlay();
  DOV_state.backInGDI = 0;
  // Ends the wait loop in DD_deactivate_, which may be further up the call stack.
  s.waitActive = 0;
  s.restoring = 0;
}

int __DOV_suspendAppProc(int flags) {
  DOVDC* dc = DD_firstDisplayDC_();
  if (flags == 1) {
    const int r = callSuspendApp(1, 1);
    // A refusal returns before anything has changed.
    if (r == 0) return 0;
    // Set before text mode returns: while it is on, DOVPC_startFullScreen and
    // DOVPC_disableFullScreen do nothing.
    DD_state.inSuspendApp = 1;
    MS_saveCursor_();
    if (dc && dc->v && dc->v->restoreTextMode) dc->v->restoreTextMode(dc);
    DOV_state.seams.restoreAutoPlay();
    return r;
  }
  if (flags == 2) {
    if (dc) {
      // Read before the graphics mode is restored, then applied again once the palette is in
      // place.
      const int active = DOV_getActivePage(dc);
      const int visual = DOV_getVisualPage(dc);
      if (dc->v && dc->v->restoreGraphMode) dc->v->restoreGraphMode(dc);
      DOVDC* old = DOV_makeCurrentDC(nullptr);
      DOV_makeCurrentDC(dc);
      DOV_makeCurrentDC(old);
      DOV_state.seams.realizePalette(dc, DOV_paletteSize_(dc), 0, 0);
      DOV_setActivePage(dc, active);
      DOV_setVisualPage(dc, visual, 0);
      DOV_live_(dc).restoreController(dc);
    }
    // Cleared only after the mode is restored, but before the application is told, so its callback
    // may change modes again.
    DD_state.inSuspendApp = 0;
    const int r = callSuspendApp(2, 1);
    MS_restoreCursor_();
    DOV_state.seams.disableAutoPlay();
    return r;
  }
  // Other flags change nothing and count as agreed.
  return 1;
}
