// The dialog procedures of the video options, the key and joystick maps and the About box.
#include <cstdio>

#include "host/input/input.h"
#include "host/menus/menus.h"
#include "host/settings/settings.h"
#include "host/startup/shell_state.h"
#include "host/startup/winmain.h"
#include "platform/win32/gdi.h"
#include "platform/winmm/mmsystem.h"

namespace vz::menus {

// Number of the joystick the setup dialog polls, 0 or 1. The radio buttons set it and
// paint_indicators() reads it on each timer tick.
u32 PadConnectedId;

namespace {

using win32::HWND;
using win32::INT_PTR;
using win32::LPARAM;
using win32::UINT;
using win32::WPARAM;

// The low word of WM_COMMAND's wParam is the control id; the high word carries the notification
// code, which must not reach the comparison.
int command_id(WPARAM wParam) { return win32::LOWORD(static_cast<win32::DWORD_PTR>(wParam)); }

// --- Video options ---------------------------------------------------------------------------

u32* const kVideoSwitches[5] = {&shell::state().useFsDirect, &shell::state().useDirectDraw,
                                &shell::state().useVBE, &shell::state().useLinear,
                                &shell::state().useVBEAF};

// --- Key mapping -----------------------------------------------------------------------------

int checked_player(HWND dlg) {
  return win32::IsDlgButtonChecked(dlg, kIdcPlayer2) == win32::BST_CHECKED ? 1 : 0;
}

// Selects in each slot's list the entry of that key; none when the key is not offered.
void select_keys(HWND dlg, const u32* keys) {
  for (int s = 0; s < settings::kKeySlots; ++s) {
    // An index of -1 makes CB_SETCURSEL clear the box.
    win32::WPARAM index = static_cast<win32::WPARAM>(-1);
    for (std::size_t k = 0; k < settings::KeyDefs.size(); ++k)
      if (settings::KeyDefs[k].vk == keys[s]) index = k;
    win32::SendDlgItemMessage(dlg, kIdcKeyList + s, win32::CB_SETCURSEL, index, 0);
  }
}

// Empties each list before filling it, since it runs again on every player change. Entries go in
// KeyDefs order, and select_keys() and the save step use list positions as KeyDefs indexes, so the
// boxes must not sort.
void fill_key_lists(HWND dlg, int player) {
  for (int s = 0; s < settings::kKeySlots; ++s) {
    win32::SendDlgItemMessage(dlg, kIdcKeyList + s, win32::CB_RESETCONTENT, 0, 0);
    for (const settings::KeyDef& k : settings::KeyDefs)
      win32::SendDlgItemMessage(dlg, kIdcKeyList + s, win32::CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(k.name));
  }
  u32 keys[settings::kKeySlots];
  for (int s = 0; s < settings::kKeySlots; ++s) keys[s] = settings::PlayerKBConfig[player][s];
  select_keys(dlg, keys);
}

// --- Joystick --------------------------------------------------------------------------------

win32::HBRUSH held_brush, idle_brush;

// Control ids run ten to a row: row 2, column 3 is kIdcJoyGrid + 23.
int grid_id(int row, int column) { return kIdcJoyGrid + 10 * row + column; }

// Sets one button and clears the other nine of the row; a column of -1 matches none and clears the
// whole row.
void check_column(HWND dlg, int row, int column) {
  for (int c = 0; c < 10; ++c)
    win32::CheckDlgButton(dlg, grid_id(row, c),
                          c == column ? win32::BST_CHECKED : win32::BST_UNCHECKED);
}

// Each row shows the column whose mask is exactly the map's entry.
void show_pad_map(HWND dlg, int joystick) {
  for (int r = 0; r < settings::kButtonSlots; ++r) {
    // Stays -1 when no PadDefs mask equals the entry, and check_column() then leaves the row
    // empty.
    int column = -1;
    for (const settings::PadDef& d : settings::PadDefs)
      if (d.mask == settings::PlayerPadConfig[joystick][r]) column = static_cast<int>(d.column);
    check_column(dlg, r, column);
  }
}

void end_joystick_dialog(HWND dlg, INT_PTR result) {
  // The timer goes first, because its ticks paint with the brushes deleted next.
  win32::KillTimer(dlg, kJoyTimer);
  win32::DeleteObject(held_brush);
  win32::DeleteObject(idle_brush);
  held_brush = idle_brush = nullptr;
  win32::EndDialog(dlg, result);
}

// Paints each indicator yellow while its button is held; -1 when the joystick does not answer.
INT_PTR paint_indicators(HWND dlg) {
  win32::JOYINFOEX info{};
  // joyGetPosEx() needs the structure size set before the call; the flag asks for the button bits.
  info.dwSize = sizeof info;
  info.dwFlags = win32::JOY_RETURNBUTTONS;
  if (win32::joyGetPosEx(PadConnectedId, &info) != win32::JOYERR_NOERROR) return -1;
  for (int c = 0; c < 10; ++c) {
    HWND box = win32::GetDlgItem(dlg, kIdcJoyIndicator + c);
    win32::RECT r;
    win32::GetClientRect(box, &r);
    // Two pixels are left unpainted on each side: a 20 by 20 box gets a 16 by 16 fill.
    r = win32::RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    win32::HDC dc = win32::GetDC(box);
    // Bit c of dwButtons drives indicator c: a value of 5 lights indicators 0 and 2.
    win32::FillRect(dc, &r, (info.dwButtons >> c) & 1 ? held_brush : idle_brush);
    win32::ReleaseDC(box, dc);
  }
  return 1;
}

}  // namespace

// The time and date are those of this file's compilation, so the stamp does not change when only
// other files are rebuilt. The buffer is static, so the pointer stays valid after return.
const char* BuildStamp() {
  static char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%s,%s (Final)", __TIME__, __DATE__);
  return stamp;
}

// Returning 1 marks a message as handled and 0 leaves it to the dialog manager, as in the other
// procedures here.
INT_PTR DlgProcVIDEOOPTIONS(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case win32::WM_INITDIALOG:
      // Box i stands for kVideoSwitches[i], so the five control ids must be consecutive and in the
      // array's order.
      for (int i = 0; i < 5; ++i)
        win32::CheckDlgButton(dlg, kIdcUseFsDirect + i,
                              *kVideoSwitches[i] ? win32::BST_CHECKED : win32::BST_UNCHECKED);
      return 1;
    case win32::WM_COMMAND:
      switch (command_id(wParam)) {
        case win32::IDOK:
          // The dialog writes the switches only here, so Cancel leaves them as they were.
          for (int i = 0; i < 5; ++i)
            *kVideoSwitches[i] =
                win32::IsDlgButtonChecked(dlg, kIdcUseFsDirect + i) == win32::BST_CHECKED ? 1 : 0;
          win32::EndDialog(dlg, win32::IDOK);
          return 1;
        case win32::IDCANCEL: win32::EndDialog(dlg, win32::IDCANCEL); return 1;
        default: return 0;
      }
    default: return 0;
  }
}

INT_PTR DlgProcKEYBOARD_MAP(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case win32::WM_INITDIALOG:
      win32::CheckRadioButton(dlg, kIdcPlayer1, kIdcPlayer2, kIdcPlayer1);
      fill_key_lists(dlg, 0);
      return 1;
    case win32::WM_COMMAND:
      switch (command_id(wParam)) {
        // Changing player reloads the lists from PlayerKBConfig, so selections not yet saved are
        // lost.
        case kIdcPlayer1: fill_key_lists(dlg, 0); return 1;
        case kIdcPlayer2: fill_key_lists(dlg, 1); return 1;
        case kIdcKeyDefault:
          // Changes the lists only; the defaults reach PlayerKBConfig when the save command runs.
          select_keys(dlg, settings::kDefaultKeys[checked_player(dlg)]);
          return 1;
        case kIdcKeySave: {
          const int p = checked_player(dlg);
          for (int s = 0; s < settings::kKeySlots; ++s) {
            win32::LRESULT sel =
                win32::SendDlgItemMessage(dlg, kIdcKeyList + s, win32::CB_GETCURSEL, 0, 0);
            // With nothing selected CB_GETCURSEL gives CB_ERR, which is negative, and the slot
            // keeps its stored key.
            if (sel >= 0 && static_cast<std::size_t>(sel) < settings::KeyDefs.size())
              settings::PlayerKBConfig[p][s] =
                  static_cast<u16>(settings::KeyDefs[static_cast<std::size_t>(sel)].vk);
          }
          settings::WriteConfigFile();
          shell::say_save_failures();
          return 1;
        }
        case kIdcKeyClose: win32::EndDialog(dlg, 0); return 1;
        case win32::IDCANCEL: win32::EndDialog(dlg, -1); return 1;
        default: return 0;
      }
    default: return 0;
  }
}

INT_PTR DlgProcJOYSTICKCONFIG(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case win32::WM_INITDIALOG:
      // These brushes live as long as the dialog; end_joystick_dialog() deletes them, so both ways
      // of closing go through it.
      held_brush = win32::CreateSolidBrush(win32::RGB(255, 255, 0));
      idle_brush = win32::CreateSolidBrush(win32::RGB(0, 0, 0));
      win32::SetDlgItemText(dlg, kIdcJoyName, input::JoyName[0]);
      win32::SetTimer(dlg, kJoyTimer, kJoyTimerMs, nullptr);
      PadConnectedId = 0;
      win32::CheckRadioButton(dlg, kIdcJoystick1, kIdcJoystick2, kIdcJoystick1);
      if (!input::JoyStickConnected[1])
        win32::EnableWindow(win32::GetDlgItem(dlg, kIdcJoystick2), 0);
      show_pad_map(dlg, 0);
      return 1;
    case win32::WM_TIMER: return command_id(wParam) == kJoyTimer ? paint_indicators(dlg) : 0;
    case win32::WM_COMMAND:
      switch (command_id(wParam)) {
        case kIdcJoystick1:
        case kIdcJoystick2: {
          const int j = command_id(wParam) == kIdcJoystick2 ? 1 : 0;
          PadConnectedId = static_cast<u32>(j);
          if (input::JoyStickConnected[j]) {
            win32::SetDlgItemText(dlg, kIdcJoyName, input::JoyName[j]);
            show_pad_map(dlg, j);
          }
          return 1;
        }
        case kIdcJoyDefault: {
          const u32* table =
              input::SWpad ? settings::kDialogGamePadButtons : settings::kDialogJoystickButtons;
          // The tables count columns from 1: an entry of 3 checks column 2, and 0 clears the row.
          for (int r = 0; r < settings::kButtonSlots; ++r)
            check_column(dlg, r, static_cast<int>(table[r]) - 1);
          return 1;
        }
        case kIdcJoySave: {
          const int j = win32::IsDlgButtonChecked(dlg, kIdcJoystick2) == win32::BST_CHECKED ? 1 : 0;
          // A row with nothing checked keeps its stored mask. PadDefs is indexed by column here,
          // while show_pad_map() goes by the column field, so entry c must describe column c.
          for (int r = 0; r < settings::kButtonSlots; ++r)
            for (int c = 0; c < 10; ++c)
              if (win32::IsDlgButtonChecked(dlg, grid_id(r, c)) == win32::BST_CHECKED)
                settings::PlayerPadConfig[j][r] =
                    static_cast<u16>(settings::PadDefs[static_cast<std::size_t>(c)].mask);
          settings::WriteConfigFile();
          shell::say_save_failures();
          return 1;
        }
        case kIdcJoyClose: end_joystick_dialog(dlg, 0); return 1;
        case win32::IDCANCEL: end_joystick_dialog(dlg, -1); return 1;
        default: return 0;
      }
    default: return 0;
  }
}

INT_PTR DlgProcHELPABOUT(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case win32::WM_INITDIALOG: win32::SetDlgItemText(dlg, kIdcAboutStamp, BuildStamp()); return 1;
    case win32::WM_COMMAND:
      switch (command_id(wParam)) {
        case kIdcAboutOk: win32::EndDialog(dlg, 1); return 1;
        case win32::IDCANCEL: win32::EndDialog(dlg, -1); return 1;
        default: return 0;
      }
    default: return 0;
  }
}

}  // namespace vz::menus
