/*
 * Runs full screen through entry points looked up in the support library. Starting registers the
 * application's window, event procedure and instance, then opens the full-screen window or resizes
 * the one already there, and records the sizes used to scale the mouse. Disabling only gives up
 * the event procedure and clears the flag; the window remains until DOVPC_destroyFullScreenMode
 * calls the leaving half.
 */
#include "dov/dovwin/fsdirect.h"

#include "dov/dovwin/events.h"
#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/libraries.h"
#include "dov/dovwin/pmode.h"
#include "dov/internal.h"

namespace {

// F is the entry's function pointer type; a missing entry is a fatal error.
template <class F>
F fd(enum DOV_fsDirectEntry which) {
  auto f = DOV_fsDirectEntry<F>(which);
  if (!f) DOV_fatalError("Cannot load FSDIRxxF.DLL!");
  return f;
}

void registerWithLibrary(win32::HWND hwnd) {
  fd<decltype(&fsdir::FD_registerFullScreenWindow)>(DOV_fs_FD_registerFullScreenWindow)(hwnd);
}

bool servicesMemory(uint32_t* physical, uint32_t* total) {
  // Without the support library the outputs are left untouched.
  if (!__DOV_haveFsDirect) return false;
  PM_availableMemory(physical, total);
  return true;
}

}  // namespace

void DOVPC_startFullScreen(int xRes, int yRes) {
  // The suspend callback restores text and graphics modes with this flag set, so window and state
  // stay as they are.
  if (DD_state.inSuspendApp) return;
  LoadFsDirect();
  registerWithLibrary(static_cast<win32::HWND>(DOV_state.hwndUser));
  fd<decltype(&fsdir::FD_registerEventProc)>(DOV_fs_FD_registerEventProc)(
      reinterpret_cast<win32::WNDPROC>(DOV_state.userEventProc));
  fd<decltype(&fsdir::FD_setAppInstance)>(DOV_fs_FD_setAppInstance)(
      static_cast<win32::HINSTANCE>(DOV_state.hInst));
  // A DirectDraw full screen is left first.
  if (!DOV_state.fsDirectMode && DOV_state.hwndFullScreen) DOVPC_destroyFullScreenMode();
  // Also true after the DirectDraw window was just destroyed above, since that clears the handle.
  if (!DOV_state.hwndFullScreen) {
    DOV_state.hwndFullScreen = fd<decltype(&fsdir::FD_startFullScreen)>(DOV_fs_FD_startFullScreen)(
        static_cast<win32::HWND>(DOV_state.hwndMain), xRes, yRes);
    DOV_state.fsDirectMode = 1;
  } else {
    fd<decltype(&fsdir::FD_changeResolution)>(DOV_fs_FD_changeResolution)(xRes, yRes);
  }
  auto hwnd = static_cast<win32::HWND>(DOV_state.hwndFullScreen);
  win32::SetForegroundWindow(hwnd);
  // Discards events queued before the mode change.
  EVT_init_(hwnd);
  win32::HDC screen = win32::GetDC(nullptr);
  // Read after the mode change, because mouse positions are divided by these sizes.
  DOV_state.deskX = win32::GetDeviceCaps(screen, win32::HORZRES);
  DOV_state.deskY = win32::GetDeviceCaps(screen, win32::VERTRES);
  win32::ReleaseDC(nullptr, screen);
  DOV_state.xRes = xRes;
  DOV_state.yRes = yRes;
  DOV_state.fullScreen = 1;
}

void DOVPC_disableFullScreen() {
  if (DD_state.inSuspendApp) return;
  if (__DOV_haveFsDirect)
    fd<decltype(&fsdir::FD_registerEventProc)>(DOV_fs_FD_registerEventProc)(nullptr);
  DOV_state.fullScreen = 0;
}

void DOVPC_leaveFsDirect_() {
  fd<decltype(&fsdir::FD_restoreGDI)>(DOV_fs_FD_restoreGDI)();
  registerWithLibrary(nullptr);
  DOV_state.fsDirectMode = 0;
}

void DOVPC_installServices() {
  vz::platform::fsdir::install_for_profile();
  DOV_state.seams.pmAvailableMemory = servicesMemory;
}
