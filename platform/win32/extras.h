// What our layer adds to the Win32 calls: presenting pixels in a window's client area, driving
// menus and dialogs as a user would, and turning termination signals into a close request.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace vz::platform::win32 {

using ::win32::HWND;
using ::win32::UINT;

// Storage bits (16, 24 or 32) and channel masks of a picture in memory.
struct PixelFormat {
  int bits;
  std::uint32_t rmask, gmask, bmask;
};
constexpr PixelFormat kFormat565{16, 0xF800, 0x07E0, 0x001F};
constexpr PixelFormat kFormat555{16, 0x7C00, 0x03E0, 0x001F};
constexpr PixelFormat kFormatXRGB{32, 0x00FF0000, 0x0000FF00, 0x000000FF};

// Shows a picture in the client area of a top-level window, scaled to fill it (SDL2), or
// captures it (headless). False for a bad window or format.
bool PresentClient(HWND hwnd, const void* pixels, int width, int height, int pitch,
                   const PixelFormat& format);

// Converts one pixel of `format` to 0x00RRGGBB.
std::uint32_t to_xrgb(std::uint32_t pixel, const PixelFormat& format);

// The user chooses a menu command: WM_COMMAND is posted when the item exists and is enabled.
bool ChooseMenuCommand(HWND hwnd, UINT id);
// The user clicks a dialog control (auto check boxes toggle, auto radio buttons take the check
// from their group) or picks entry `index` of a combo box; nothing for disabled controls.
bool ClickDlgItem(HWND dlg, int id);
bool PickComboItem(HWND dlg, int id, int index);

// SIGINT and SIGTERM become a close request (system command SC_CLOSE) to the main window.
void InstallTerminationRequests();

// The first top-level window still alive that is not a dialog.
HWND MainWindow();

}  // namespace vz::platform::win32
