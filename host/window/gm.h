// The window framework: one main window, shown either as a window (the frame one to one or
// doubled) or as a full-screen display mode, with the display context it presents to and the
// 320x240 memory context the game draws into. The application drives it through callbacks. What
// it keeps between calls is the window part of the shell state (window_state.h).
#pragma once

#include <cstdint>

#include "dov/dov.h"
#include "host/window/window_state.h"
#include "platform/win32/win32.h"

namespace vz::window {

// Null when the callback is missing.
GMDC* GM_init(const char* title, RegisterDriversFunc registerDrivers);
void GM_setSwitchToFullscreenFunc(SwitchFunc f);
void GM_setSwitchToWindowedFunc(SwitchFunc f);
void GM_setAppActivate(ActivateFunc f);
void GM_setSuspendAppCallback(SuspendAppFunc f);
void GM_registerEventProc(win32::WNDPROC proc);

// 1 on success, 0 on a library failure (its result code says which).
int GM_setWindowedMode(int width, int height, int stretch, int force8);
int GM_setFullScreenMode(int mode, int pages, int stretch);
void GM_centerWindow(win32::HWND hwnd, win32::HWND parent, bool repaint);
void GM_exit();

win32::LRESULT GM_windowProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam,
                             win32::LPARAM lParam);
int GM_suspendAppProc(DOVDC* dc, int flags);

// Whether `mode` is in the library's list of available modes.
bool ModeIsAvail(int mode);
int createMainWindow();
int createRenderDC(DOVDC* display, bool forceSysMem, bool force8);

// The application's callbacks and its graphics start-up: drivers, the 320x240 window, the
// memory context and the 8x8 font. `eventProc` receives what the framework does not handle.
void switchFullscreen();
void switchWindowed();
void activate(bool active);
int suspendApp(DOVDC* dc, int flags);
void registerDrivers();
void InitDOVW(win32::WNDPROC eventProc);

// Everything back to the start (tests; the program starts once).
void GM_resetState();

}  // namespace vz::window
