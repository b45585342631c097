// Full-screen display through DirectDraw: the display object and its surfaces, the full-screen
// window (the application's own, converted, or one of the library's), its window procedures,
// leaving full screen, and what happens when the user switches away and back (the application
// is told, the library waits, the surfaces are restored).
#pragma once

#include <cstdint>

#include "dov/dov.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win32/win32.h"

inline constexpr int DD_MAX_SURFACES = 8;

// State of the full-screen side that lives outside DOV_state (reset with it).
struct DD_state_t {
  // DirectDraw objects.
  ddraw::IDirectDraw* lpDD;
  ddraw::DDCAPS ddCaps;
  ddraw::IDirectDrawSurface* lpPrimary;
  ddraw::IDirectDrawPalette* lpPalette;
  ddraw::IDirectDrawSurface* lpActive;                 // surface of the active page
  ddraw::IDirectDrawSurface* lpSurf[DD_MAX_SURFACES];  // one per page
  uint8_t* lpSurface[DD_MAX_SURFACES];  // memory of each page, learnt at the first lock
  int32_t numDDSurf;
  int32_t numBuffers;

  // Lock of the active surface: depth of nested brackets, the locked surface and its memory.
  int32_t lockDepth;
  ddraw::IDirectDrawSurface* lockedSurf;
  uint8_t* lockedAddr;

  // The full-screen window.
  int32_t waitActive;         // the library waits for the user to return
  int32_t inSuspendApp;       // between the support library's suspend and resume calls
  int32_t restoring;          // RestoreFullScreen is running
  int32_t mx, my;             // last position given to the pointer
  win32::WNDPROC oldWndProc;  // procedure of a converted application window
  win32::WNDPROC orgWinProc;  // procedure replaced by the subclass
  win32::LONG oldWndStyle, oldExWndStyle;
  win32::WINDOWPLACEMENT oldWndPlacement;
  int32_t cursorHidden;  // the full-screen window hid the system cursor

  // Surfaces are found again after a restore through the driver that made them.
  bool (*enumerateSurfaces)(DOVDC* dc);
};

extern DD_state_t DD_state;

inline ddraw::IDirectDraw*& __DOV_lpDD = DD_state.lpDD;
inline ddraw::DDCAPS& __DOV_ddCaps = DD_state.ddCaps;
inline ddraw::IDirectDrawSurface*& __DOV_lpPrimary = DD_state.lpPrimary;
inline ddraw::IDirectDrawPalette*& __DOV_lpPalette = DD_state.lpPalette;
inline ddraw::IDirectDrawSurface*& __DOV_lpActive = DD_state.lpActive;

// Puts the full-screen side in place, after DOVWIN_install: "ddraw.dll" in the system directory,
// the window procedure, suspend callback and DirectDraw object that start-up asks for, and the
// library's seams for leaving full screen, the pointer and the event queue.
void DOVWIN_installFullScreen();
// Creates the display object through the loaded DirectDrawCreate, reads its capabilities and
// sizes its display memory; false when there is none.
bool DD_createDirectDraw_(win32::FARPROC directDrawCreate);
// Releases the surfaces and the palette (unlocking what is locked), then with the second also
// the display object: every DirectDraw object the library holds.
void DD_releaseSurfaces_();
void DD_releaseAll_();

// Leaving full screen.
void DOVPC_destroyFullScreenMode();

// The full-screen window.
win32::HWND DD_convertUserWindow_(win32::HWND hwnd, int xRes, int yRes);
void DD_restoreUserWindow_(win32::HWND hwnd);
void DD_subClassWindow_(win32::HWND hwnd);
void DD_unsubClassWindow_(win32::HWND hwnd);
void DD_setMousePos_(int x, int y);
win32::LRESULT DD_winProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam,
                          win32::LPARAM lParam);
win32::LRESULT DD_subWinProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam,
                             win32::LPARAM lParam);

// Switching away and back.
int __DOV_suspendAppProc(int flags);
void DD_doSuspendApp_();
void DD_deactivate_();
void RestoreFullScreen();
void ClearMessageQueue();

// The first display context, or null.
DOVDC* DD_firstDisplayDC_();
