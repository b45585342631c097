// The GDI model shared by the files of the GDI side: contexts, bitmaps, palettes, the system
// palette and the pixels of windows' client areas. Not for use outside platform/win32.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/extras.h"
#include "platform/win32/gdi.h"
#include "platform/win32/headless.h"

namespace vz::platform::win32::detail {

using namespace ::win32;

struct Bitmap : GdiObject {
  bool alive = true;
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bits = 0;  // 8, 16, 24 or 32
  std::uint32_t rmask = 0, gmask = 0, bmask = 0;
  std::array<RGBQUAD, 256> colors{};
  std::vector<std::uint8_t> storage;
  int pitch = 0;
  HDC selected_in = nullptr;
  std::uint8_t* external = nullptr;  // pixels the caller owns ("DOVDIB" contexts)

  std::uint8_t* row(int y) {
    return (external ? external : storage.data()) +
           static_cast<std::ptrdiff_t>(top_down ? y : height - 1 - y) * pitch;
  }
  const std::uint8_t* row(int y) const { return const_cast<Bitmap*>(this)->row(y); }
};

struct Brush : GdiObject {
  COLORREF color = 0;
};

struct Palette : GdiObject {
  bool alive = true;
  std::vector<PALETTEENTRY> entries;
  // System entry of each logical entry, from the last realisation (-1: not realised).
  std::vector<int> map;
};

// Contexts: every one ever made stays in the registry; released ones are reused.
std::vector<std::unique_ptr<DeviceContext>>& dc_registry();
DeviceContext* live_dc(HDC hdc);
Bitmap* live_bitmap(HGDIOBJ object);
Palette* live_palette(HGDIOBJ object);
// Takes ownership of a new object and returns its handle.
GdiObject* adopt(std::unique_ptr<GdiObject> object);
// Marks an object dead (its handle stays recognisable) and frees its pixels.
void retire(GdiObject* object);

// The screen as the backend reports it, with its channel masks filled in.
headless::Screen screen_info();
bool palette_screen();
PixelFormat screen_format();

// The system palette of a palette screen.
struct SystemPalette {
  std::array<PALETTEENTRY, 256> entries{};
  UINT use = SYSPAL_STATIC;
  Palette* foreground = nullptr;  // palette realised in the foreground
  std::array<bool, 256> taken{};  // entries the foreground palette holds
};
SystemPalette& system_palette();
void reset_system_palette();
bool is_static_entry(int index);
// The colour of a static entry (0-9, 246-255) of the system palette.
PALETTEENTRY static_color(int index);
std::uint32_t system_xrgb(int index);
// Nearest system entry to a colour; `prefer` wins when it holds exactly that colour.
int nearest_system_entry(std::uint32_t xrgb, int prefer);
// Context of the foreground: its window is the active one, or it is the screen's.
bool in_foreground(const DeviceContext& dc);

// Pixels of windows' client areas: colours (0x00RRGGBB), or system palette indexes on a palette
// screen. Presented after every change; `changed`, unless null, holds every row changed since
// the window's last present.
struct RowBand;
void present_window(HWND hwnd, const RowBand* changed = nullptr);
void present_all_windows();

// The surface description of a "DOVDIB" context (null for other contexts), made from a
// DOVDIBINFO block, or null when the block is bad; and a colour fill of one.
Bitmap* device_surface(HDC hdc);
std::unique_ptr<Bitmap> make_device_surface(const DOVDIBINFO& block);
void fill_device(Bitmap& surface, const RECT& rect, COLORREF color);

void reset_window_surfaces();
void reset_gdi();

}  // namespace vz::platform::win32::detail
