// The main window's menu bar and the program's modal dialogs: the "MAINMENU" resource, the
// command handler, the rules that grey and check its entries as the game's state changes, the
// video-options, key-mapping, joystick and About dialogs, and the dialog resources of network
// set-up. The dialog procedures work on the window layer's dialogs, so the same code runs under
// both backends and in tests.
#pragma once

#include "host/machine/types.h"
#include "platform/win32/win32.h"

namespace vz::menus {

// Menu commands.
enum Command : win32::UINT {
  kCmdOptimalSize = 103,
  kCmdFullScreen = 104,
  kCmdKeyboardSetup = 106,
  kCmdJoystickSetup = 107,
  kCmdSfxOn = 108,
  kCmdCdMusicOn = 109,
  kCmdAbout = 110,
  kCmdExit = 112,
  kCmdStartNetworkGame = 120,
  kCmdScreen2X = 121,
};

// Dialog resources.
enum DialogId : int {
  kDlgConnection = 10000,
  kDlgSelectSession = 10001,
  kDlgCreateOrConnect = 10002,
  kDlgWaiting = 10003,
  kDlgJoystick = 10009,
  kDlgAbout = 10010,
  kDlgKeyboard = 10011,
  kDlgVideoOptions = 10012,
};

// Video options dialog.
enum : int { kIdcUseFsDirect = 3320, kIdcUseDirectDraw, kIdcUseVBE, kIdcUseLinear, kIdcUseVBEAF };
// Key-mapping dialog: one list per key slot from kIdcKeyList.
enum : int {
  kIdcKeySave = 3301,
  kIdcKeyClose = 3302,
  kIdcKeyDefault = 3303,
  kIdcKeyList = 3304,
  kIdcPlayer1 = 3316,
  kIdcPlayer2 = 3317,
};
// Joystick dialog: the button of row r, column c is kIdcJoyGrid + 10 r + c.
// clang-format off
enum : int {
  kIdcJoystick1 = 3101, kIdcJoystick2 = 3102, kIdcJoyGrid = 3110, kIdcJoyIndicator = 3210,
  kIdcJoySave = 3220, kIdcJoyDefault = 3221, kIdcJoyClose = 3222, kIdcJoyName = 3223,
};
// clang-format on
inline constexpr win32::UINT_PTR kJoyTimer = 1;
inline constexpr win32::UINT kJoyTimerMs = 100;
// About box.
enum : int { kIdcAboutOk = 3401, kIdcAboutStamp = 3402 };
// Network set-up dialogs; the address box says where Connect looks for sessions.
enum : int {
  kIdcProviders = 2000,
  kIdcSessions = 2001,
  kIdcCreate = 2002,
  kIdcConnect = 2003,
  kIdcAddress = 2004
};

// The ten commands the whole menu greys and enables.
inline constexpr win32::UINT kMainMenuCommands[10] = {
    kCmdStartNetworkGame, kCmdExit,          kCmdOptimalSize, kCmdFullScreen, kCmdScreen2X,
    kCmdKeyboardSetup,    kCmdJoystickSetup, kCmdSfxOn,       kCmdCdMusicOn,  kCmdAbout};

extern u32 MainMenuDisabled;
// The joystick the joystick dialog shows (0 or 1).
extern u32 PadConnectedId;

// Registers "MAINMENU", the icon and every dialog resource; start-up calls it before the
// window is made.
void RegisterResources();

// The event procedure the window framework passes what it does not handle itself.
win32::LRESULT WndProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam,
                       win32::LPARAM lParam);
void Vzquen_OnCommand(win32::HWND hwnd, int id, win32::HWND control, win32::UINT notification);
// The user confirmed quitting: the quit message, unless quitting is off.
void OnClose();

void DisableMainMenu();
void EnableMainMenu();
void DisableNetworkMenu();
void EnableNetworkMenu();
void UpdateExitCheck();
void UpdateMenuItems();
void UpdateMusicCheck();

// The modal video-options dialog of start-up.
void RunVideoOptionsDialog();

win32::INT_PTR DlgProcVIDEOOPTIONS(win32::HWND dlg, win32::UINT msg, win32::WPARAM wParam,
                                   win32::LPARAM lParam);
win32::INT_PTR DlgProcKEYBOARD_MAP(win32::HWND dlg, win32::UINT msg, win32::WPARAM wParam,
                                   win32::LPARAM lParam);
win32::INT_PTR DlgProcJOYSTICKCONFIG(win32::HWND dlg, win32::UINT msg, win32::WPARAM wParam,
                                     win32::LPARAM lParam);
win32::INT_PTR DlgProcHELPABOUT(win32::HWND dlg, win32::UINT msg, win32::WPARAM wParam,
                                win32::LPARAM lParam);

// The build stamp the About box shows: "<time>,<date> (Final)".
const char* BuildStamp();

// Flags back to program start (tests).
void reset_menus();

}  // namespace vz::menus
