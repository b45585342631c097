// The window framework's state: the main window's contexts and sizes, the full-screen modes
// wanted, the application's contexts and callbacks. One part of the shell state
// (host/startup/shell_state.h); gm.h says what each field does.
#pragma once

#include <cstdint>

#include "dov/dov.h"
#include "platform/win32/win32.h"

namespace vz::window {

struct GMDC {
  DOVDC* dc;        // the context the game draws into
  DOVDC* dispdc;    // the windowed or full-screen display context
  DOVDC* memdc;     // the 320x240 memory context, or null
  int forceSysMem;  // always draw into a memory context
  win32::HWND mainWindow;
};

using RegisterDriversFunc = void (*)();
using SwitchFunc = void (*)();
using ActivateFunc = void (*)(bool active);
using SuspendAppFunc = int (*)(DOVDC* dc, int flags);

// Full-screen modes wanted, best first, each marked when the display offers it.
struct DesiredMode {
  int mode;
  bool available;
};
inline constexpr int kNumDesiredModes = 6;

struct WindowState {
  GMDC GM_dc{};
  char GM_winTitle[81] = {};
  int GM_fullScreen = 0, GM_inModeSet = 0, GM_active = 0, GM_minimized = 0, GM_doDraw = 1,
      GM_detected = 0, GM_classRegistered = 0;
  int GM_sysPalNoStatic = 0, GM_exitMainLoop = 0;
  int GM_sizeX = 0, GM_sizeY = 0, GM_winSizeX = 0, GM_winSizeY = 0, GM_winStretch = 0;
  int GM_haveWin31 = 0, GM_haveWin95 = 0, GM_haveWinNT = 0;
  char GM_path[260] = {};
  DesiredMode DesiredModes[kNumDesiredModes] = {{42, false}, {27, false}, {44, false},
                                                {29, false}, {49, false}, {34, false}};

  // The application's side: the contexts, the chosen full-screen mode and the frame's depth.
  DOVDC* gDC = nullptr;
  DOVDC* SysMemDC = nullptr;
  int gModeNum = 0;
  int IsFullScreen = 0;
  std::int16_t ActualBPP = 0;
  pixel_format_t gpf{};
  font_t* defFontW = nullptr;
  GMDC* gGM = nullptr;

  // The application's callbacks, the instance and the pages of a full-screen mode.
  RegisterDriversFunc GM_registerDrivers = nullptr;
  SwitchFunc GM_switchFullscreen = nullptr;
  SwitchFunc GM_switchWindowed = nullptr;
  ActivateFunc GM_activate = nullptr;
  SuspendAppFunc GM_suspendApp = nullptr;
  win32::WNDPROC GM_userWndProc = nullptr;
  win32::HINSTANCE GM_hInstApp = nullptr;
  int GM_activePage = 0, GM_visualPage = 0;
};

// The shell state's window part.
WindowState& state();

}  // namespace vz::window
