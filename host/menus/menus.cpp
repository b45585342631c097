/*
 * Turns the main window's menu commands into changes of window size, settings, music and dialogs,
 * and keeps the menu's check marks and greyed items in step with that state. WndProc() unpacks
 * WM_COMMAND for Vzquen_OnCommand() and lets a joystick change refresh the menu. OKtoExit gates
 * both the exit command and OnClose(), and the main-menu functions switch it together with
 * MainMenuDisabled.
 */
#include "host/menus/menus.h"

#include <cstring>

#include "dov/dov.h"
#include "host/input/input.h"
#include "host/machine/host.h"
#include "host/settings/settings.h"
#include "host/sound/sound.h"
#include "host/startup/shell_state.h"
#include "host/window/gm.h"
#include "platform/win32/kernel.h"

namespace vz::menus {

u32 MainMenuDisabled;

namespace {

win32::HMENU main_menu() { return win32::GetMenu(window::state().GM_dc.mainWindow); }

void enable(win32::UINT id, bool on) {
  // The item is found by its command id, not its position, so the menu can be rearranged without
  // touching this.
  win32::EnableMenuItem(
      main_menu(), id,
      win32::MF_BYCOMMAND | (on ? win32::MF_ENABLED : win32::MF_GRAYED | win32::MF_DISABLED));
}

void check(win32::UINT id, bool on) {
  win32::CheckMenuItem(main_menu(), id,
                       win32::MF_BYCOMMAND | (on ? win32::MF_CHECKED : win32::MF_UNCHECKED));
}

bool checked(win32::UINT id) {
  win32::UINT state = win32::GetMenuState(main_menu(), id, win32::MF_BYCOMMAND);
  // GetMenuState() returns -1 for a missing item; all its bits are set, so without the first test
  // it would read as checked.
  return state != static_cast<win32::UINT>(-1) && (state & win32::MF_CHECKED);
}

win32::INT_PTR run_dialog(win32::HWND owner, int id, win32::DLGPROC proc) {
  return win32::DialogBox(win32::GetModuleHandle(nullptr), id, owner, proc);
}

}  // namespace

win32::LRESULT WndProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam,
                       win32::LPARAM lParam) {
  if (msg == win32::WM_COMMAND) {
    Vzquen_OnCommand(hwnd, win32::LOWORD(static_cast<win32::DWORD_PTR>(wParam)),
                     reinterpret_cast<win32::HWND>(lParam),
                     win32::HIWORD(static_cast<win32::DWORD_PTR>(wParam)));
    return 0;
  }
  if (msg == win32::WM_DEVICECHANGE) {
    // A joystick plugged in or pulled out while the program runs.
    input::RefreshJoysticks();
    UpdateMenuItems();
    return win32::TRUE;
  }
  return win32::DefWindowProc(hwnd, msg, wParam, lParam);
}

void Vzquen_OnCommand(win32::HWND hwnd, int id, win32::HWND, win32::UINT) {
  switch (id) {
    case kCmdOptimalSize: window::switchWindowed(); break;
    case kCmdFullScreen:
      if (!window::state().IsFullScreen) window::switchFullscreen();
      break;
    case kCmdScreen2X:
      if (!window::GM_setWindowedMode(320, 240, 2, 0)) DOV_fatalError(DOV_errorMsg(DOV_result()));
      // A doubled window is no longer full screen, so the full-screen command works again.
      window::state().IsFullScreen = 0;
      shell::state().ActualScreenWidth = 640;
      shell::state().ActualScreenHeight = 480;
      break;
    case kCmdKeyboardSetup: run_dialog(hwnd, kDlgKeyboard, DlgProcKEYBOARD_MAP); break;
    case kCmdJoystickSetup: run_dialog(hwnd, kDlgJoystick, DlgProcJOYSTICKCONFIG); break;
    case kCmdSfxOn: {
      // The menu's check mark is the current state here: the new value is its opposite, and
      // PlaySFX follows it.
      const bool on = !checked(kCmdSfxOn);
      check(kCmdSfxOn, on);
      settings::PlaySFX = on ? 1 : 0;
      break;
    }
    case kCmdCdMusicOn:
      if (checked(kCmdCdMusicOn)) {
        check(kCmdCdMusicOn, false);
        settings::PlayCD = 0;
        if (sound::bTrackPlaying) sound::StopDATrack();
      } else {
        check(kCmdCdMusicOn, true);
        settings::PlayCD = 1;
        // With 0xFFFFFFFF as the current track nothing is started; only the check mark and the
        // setting change.
        if (sound::CurrentPlayTrack != 0xFFFFFFFFu) sound::StartDATrack(sound::CurrentPlayTrack);
      }
      break;
    case kCmdAbout: run_dialog(hwnd, kDlgAbout, DlgProcHELPABOUT); break;
    case kCmdExit:
      // SendMessage() returns only after WM_CLOSE has been handled.
      if (shell::state().OKtoExit) win32::SendMessage(hwnd, win32::WM_CLOSE, 0, 0);
      break;
    case kCmdStartNetworkGame: bStartNetGame.set(1); break;
    default: break;
  }
}

// A quit the player confirmed is done paused or not: the paused game ends its pause when the
// frame loop is told to quit, and the settings are saved as after any quit.
void OnClose() {
  if (shell::state().OKtoExit) win32::PostQuitMessage(0);
}

void DisableMainMenu() {
  for (win32::UINT id : kMainMenuCommands) enable(id, false);
  // UpdateMenuItems() reads this flag, so a joystick plugged in meanwhile does not bring its
  // command back.
  MainMenuDisabled = 1;
  shell::state().OKtoExit = 0;
}

void EnableMainMenu() {
  for (win32::UINT id : kMainMenuCommands) enable(id, true);
  MainMenuDisabled = 0;
  shell::state().OKtoExit = 1;
}

void DisableNetworkMenu() { enable(kCmdStartNetworkGame, false); }
void EnableNetworkMenu() { enable(kCmdStartNetworkGame, true); }

void UpdateExitCheck() { enable(kCmdExit, shell::state().OKtoExit != 0); }

void UpdateMenuItems() {
  if (!MainMenuDisabled)
    enable(kCmdJoystickSetup, input::JoyStickConnected[0] || input::JoyStickConnected[1]);
}

void UpdateMusicCheck() {
  if (sound::CDAvailable) {
    check(kCmdCdMusicOn, settings::PlayCD != 0);
  } else {
    // Without a CD the stored choice is forced off too, so a PlayCD of 1 becomes 0 and the command
    // is greyed.
    check(kCmdCdMusicOn, false);
    enable(kCmdCdMusicOn, false);
    settings::PlayCD = 0;
  }
  check(kCmdSfxOn, settings::PlaySFX != 0);
}

// No owner window is given, so the dialog does not depend on the main window existing.
void RunVideoOptionsDialog() { run_dialog(nullptr, kDlgVideoOptions, DlgProcVIDEOOPTIONS); }

// Resets the variables only; the menu items keep their state until one of the enabling functions
// runs.
void reset_menus() {
  MainMenuDisabled = 0;
  PadConnectedId = 0;
}

}  // namespace vz::menus
