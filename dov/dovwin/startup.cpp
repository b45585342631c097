// Start-up and shutdown on the window system, the fatal-error box, the clock, activation and
// the AutoPlay policy.
#include "dov/dovwin/startup.h"

#include <algorithm>
#include <cstring>

#include "dov/dovwin/libraries.h"
#include "dov/dovwin/windowed.h"
#include "dov/internal.h"
#include "dov/palette.h"
#include "platform/backend/clock.h"
#include "platform/registry/registry.h"
#include "platform/winmm/mmsystem.h"

namespace {

void messageBox(const char* text, const char* title) {
  win32::MessageBox(nullptr, text, title, win32::MB_ICONEXCLAMATION);
}

int initWindowSystem() { return DOVWIN_loadWindowedSupport() ? 1 : 0; }

// The window-system part of DOV_exit.
void exitWindows() {
  auto* user = static_cast<win32::HWND>(DOV_state.hwndUser);
  // The window may already have been destroyed elsewhere, so IsWindow is asked first. The handle
  // is forgotten in either case.
  if (user && win32::IsWindow(user)) win32::DestroyWindow(user);
  DOV_state.hwndUser = nullptr;
  if (win32::HDC screen = win32::GetDC(nullptr)) {
    // Gives the desktop its static colours back in case they had been taken over with
    // SYSPAL_NOSTATIC.
    win32::SetSystemPaletteUse(screen, win32::SYSPAL_STATIC);
    win32::ReleaseDC(nullptr, screen);
  }
  DOVWIN_state.hooks.releaseDirectDraw();
}

uint32_t ticks() { return win32::timeGetTime(); }
void idle() { vz::platform::clock::idle(); }

// Reduces the byte count returned by DOV_allocateDIB_ to the 1 or 0 this seam reports.
int allocateDIB(DOVDC* dc, const dibHeader_t* info) { return DOV_allocateDIB_(dc, info) != 0; }

}  // namespace

void DOVWIN_install() {
  DOVWIN_resetState();
  DOV_seams_t& s = DOV_state.seams;
  s.messageBox = messageBox;
  s.exitWindows = exitWindows;
  s.disableAutoPlay = DOV_disableAutoPlay_;
  s.restoreAutoPlay = DOV_restoreAutoPlay_;
  s.initWindowSystem = initWindowSystem;
  s.clearSystemPalette = DOV_clearSystemPalette;
  s.allocateDIB = allocateDIB;
  s.freeDIB = DOV_freeDIB_;
  s.setDIBColorTable = DOV_setDIBColorTable_;
  s.desktopPalette = DOV_desktopPalette_;
  s.getTicks = ticks;
  s.idle = idle;
  DOV_setWindowedDriver_(&WINDC_driver);
}

void DOV_appActivate(DOVDC* winDC, bool active) {
  if (!winDC || winDC->deviceType != DOV_WINDOWED_DC) return;
  // A value of 2 is left alone; otherwise the flag becomes 0 or 1. It is set before the palette
  // work because WINDC_realizePalette reads it to choose where its colours come from.
  if (__DOV_isBackground != 2) __DOV_isBackground = active ? 0 : 1;
  // Starting from SYSPAL_ERROR makes a failed GetDC end in the early return below.
  win32::UINT use = win32::SYSPAL_ERROR;
  if (win32::HDC screen = win32::GetDC(nullptr)) {
    use = win32::GetSystemPaletteUse(screen);
    win32::ReleaseDC(nullptr, screen);
  }
  const DOVDC& live = DOV_live_(winDC);
  // The palette is rebuilt only when the static colours are given up (SYSPAL_NOSTATIC) and the
  // context has at most 8 bits per pixel.
  if (use != win32::SYSPAL_NOSTATIC || live.mi.bitsPerPixel > 8) return;
  // -1 makes the windowed driver build its logical palette anew.
  DOV_realizePalette(winDC, DOV_getPaletteSize(winDC), 0, -1);
  win32::InvalidateRect(static_cast<win32::HWND>(live.hwnd), nullptr, win32::TRUE);
}

void DOV_beep() { win32::MessageBeep(0xFFFFFFFFu); }

void DOV_disableAutoPlay_() {
  win32::HKEY key = nullptr;
  if (win32::RegOpenKeyEx(win32::HKEY_CURRENT_USER, _szAutoPlayKey, 0,
                          win32::KEY_QUERY_VALUE | win32::KEY_SET_VALUE,
                          &key) != win32::ERROR_SUCCESS)
    return;
  // There is room for four bytes. A longer value makes the query fail, as does an absent one, and
  // then nothing is saved or written.
  win32::BYTE data[4] = {};
  win32::DWORD type = 0, size = sizeof data;
  if (win32::RegQueryValueEx(key, _szAutoPlayValue, nullptr, &type, data, &size) ==
          win32::ERROR_SUCCESS &&
      size > 0) {
    DOVWinState& s = DOVWIN_state;
    // Only the first call saves, so a second call before the restore cannot record the already
    // changed value as the original.
    if (!s.autoPlaySaved) {
      s.autoPlaySaved = true;
      s.autoPlayType = type;
      s.autoPlaySize = size;
      std::memcpy(s.autoPlayData, data, sizeof data);
    }
    // The other bits are kept: a first byte of 0x95 becomes 0xB5.
    data[0] |= 0x20;  // no AutoPlay for CD-ROM drives
    win32::RegSetValueEx(key, _szAutoPlayValue, 0, type, data, size);
  }
  win32::RegCloseKey(key);
}

void DOV_restoreAutoPlay_() {
  DOVWinState& s = DOVWIN_state;
  if (!s.autoPlaySaved) return;
  win32::HKEY key = nullptr;
  // If the key cannot be opened, autoPlaySaved stays set, so a later call can try again.
  if (win32::RegOpenKeyEx(win32::HKEY_CURRENT_USER, _szAutoPlayKey, 0, win32::KEY_SET_VALUE,
                          &key) != win32::ERROR_SUCCESS)
    return;
  win32::RegSetValueEx(key, _szAutoPlayValue, 0, s.autoPlayType, s.autoPlayData, s.autoPlaySize);
  win32::RegCloseKey(key);
  s.autoPlaySaved = false;
}
