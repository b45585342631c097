// Device contexts of windows, the screen and memory; the object registry; the screen's
// capabilities.
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "platform/win32/gdi_internal.h"
#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {

namespace {

// Keeps the handles of this layer and answers calls made on them. Device contexts sit in one
// registry and are recycled once released; bitmaps, palettes and brushes sit in another, where an
// alive set tells current objects from retired ones. The live_ lookups turn a handle into a usable
// object or null, and the API functions below start from them. Window pixels and the system
// palette are kept elsewhere and are only reset from here.
struct Objects {
  std::vector<std::unique_ptr<GdiObject>> all;  // dead ones stay, so stale handles are known
  std::set<GdiObject*> alive;
};

Objects& objects() {
  static Objects o;
  return o;
}

}  // namespace

// Contexts are held by pointer because their address is the handle: it must not move when the
// vector grows.
std::vector<std::unique_ptr<DeviceContext>>& dc_registry() {
  static std::vector<std::unique_ptr<DeviceContext>> c;
  return c;
}

// Compares addresses only, so an unknown handle is never dereferenced.
DeviceContext* live_dc(HDC hdc) {
  if (!hdc) return nullptr;
  for (auto& c : dc_registry())
    if (c.get() == hdc) return c->released ? nullptr : c.get();
  return nullptr;
}

GdiObject* adopt(std::unique_ptr<GdiObject> object) {
  Objects& o = objects();
  // Taken before the move empties the unique_ptr; the registry owns the object from then on.
  GdiObject* p = object.get();
  o.all.push_back(std::move(object));
  o.alive.insert(p);
  return p;
}

void retire(GdiObject* object) {
  Objects& o = objects();
  // Erasing nothing means an unknown or already retired object, so a second call has no effect.
  if (!o.alive.erase(object)) return;
  if (auto* b = dynamic_cast<Bitmap*>(object)) {
    b->alive = false;
    // Swapping with an empty vector gives the pixel memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(b->storage);
  } else if (auto* p = dynamic_cast<Palette*>(object)) {
    p->alive = false;
  }
}

Bitmap* live_bitmap(HGDIOBJ object) {
  // Membership is tested by address before the cast, which has to read the object.
  if (!object || !objects().alive.count(object)) return nullptr;
  return dynamic_cast<Bitmap*>(object);
}

Palette* live_palette(HGDIOBJ object) {
  if (!object || !objects().alive.count(object)) return nullptr;
  return dynamic_cast<Palette*>(object);
}

headless::Screen screen_info() {
  headless::Screen s = backend().screen();
  // Masks are filled in only when the backend gives none at all: 5:6:5 for 16 bits, 8:8:8 above
  // that. Lower depths keep zero masks.
  if (!s.red_mask && !s.green_mask && !s.blue_mask) {
    if (s.bits_per_pixel == 16) {
      s.red_mask = 0xF800, s.green_mask = 0x07E0, s.blue_mask = 0x001F;
    } else if (s.bits_per_pixel > 16) {
      s.red_mask = 0xFF0000, s.green_mask = 0x00FF00, s.blue_mask = 0x0000FF;
    }
  }
  return s;
}

bool palette_screen() { return backend().screen().bits_per_pixel <= 8; }

PixelFormat screen_format() {
  headless::Screen s = screen_info();
  return PixelFormat{s.bits_per_pixel, s.red_mask, s.green_mask, s.blue_mask};
}

void reset_gdi() {
  Objects& o = objects();
  // Walks a copy because retire() erases from the set. Stock objects stay alive, since
  // GetStockObject caches their pointers.
  for (GdiObject* p : std::vector<GdiObject*>(o.alive.begin(), o.alive.end()))
    if (p->stock < 0) retire(p);
  for (auto& c : dc_registry()) c->released = true;
  reset_system_palette();
  reset_window_surfaces();
}

}  // namespace vz::platform::win32::detail

namespace win32 {

using namespace vz::platform::win32::detail;

namespace {

// A recycled context keeps its address, so a new handle can equal an earlier one. The assignment
// of a fresh DeviceContext clears the released flag and every old selection.
HDC new_context(HWND window, bool memory) {
  auto& cs = dc_registry();
  DeviceContext* dc = nullptr;
  for (auto& c : cs) {
    if (c->released) {  // reuse a released one
      dc = c.get();
      break;
    }
  }
  if (!dc) {
    cs.push_back(std::make_unique<DeviceContext>());
    dc = cs.back().get();
  }
  *dc = DeviceContext{};
  dc->window = window;
  dc->memory = memory;
  return dc;
}

}  // namespace

HDC GetDC(HWND hwnd) {
  if (hwnd && !live(hwnd) && hwnd != GetDesktopWindow()) return nullptr;
  // The desktop window is stored as null, the same as the screen.
  return new_context(hwnd == GetDesktopWindow() ? nullptr : hwnd, false);
}

int ReleaseDC(HWND, HDC hdc) {
  DeviceContext* dc = live_dc(hdc);
  if (!dc || dc->memory) return 0;
  dc->released = true;
  return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !live_dc(hdc)) return nullptr;
  return new_context(nullptr, true);
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = live_dc(hdc);
  if (!dc) return FALSE;
  // Without this the bitmap would seem selected again once the context is recycled, and
  // DeleteObject would refuse it.
  if (Bitmap* b = live_bitmap(dc->bitmap)) b->selected_in = nullptr;
  if (dc->device) retire(dc->device);
  dc->bitmap = nullptr;
  dc->device = nullptr;
  dc->released = true;
  return TRUE;
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void* init) {
  if (!driver || std::strcmp(driver, "DOVDIB") != 0 || !init) return nullptr;
  // Built before a context is taken, so a bad description uses up none.
  std::unique_ptr<Bitmap> surface = make_device_surface(*static_cast<const DOVDIBINFO*>(init));
  if (!surface) return nullptr;
  HDC hdc = new_context(nullptr, false);
  hdc->device = adopt(std::move(surface));
  return hdc;
}

int Escape(HDC hdc, int code, int inSize, LPCSTR in, void*) {
  Bitmap* b = device_surface(hdc);
  if (!b || !in) return 0;
  if (code == DOVDIB_SETSURFACE && inSize == static_cast<int>(sizeof(void*))) {
    void* surface;
    // The input holds the bytes of the pointer itself, copied because a char buffer need not be
    // aligned. Size, pitch and format stay as CreateDC set them, so the new surface must share
    // that layout.
    std::memcpy(&surface, in, sizeof surface);
    if (!surface) return 0;
    b->external = static_cast<std::uint8_t*>(surface);
    return 1;
  }
  if (code == DOVDIB_SETCOLORS && inSize == static_cast<int>(sizeof b->colors)) {
    std::memcpy(b->colors.data(), in, sizeof b->colors);
    return 1;
  }
  return 0;
}

int GetDeviceCaps(HDC hdc, int index) {
  if (!live_dc(hdc)) return 0;
  vz::platform::win32::headless::Screen s = screen_info();
  switch (index) {
    case HORZRES: return s.width;
    case VERTRES: return s.height;
    case BITSPIXEL: return s.bits_per_pixel;
    case PLANES: return s.planes;
    // An 8-bit screen gives 1 << 8 = 256; deeper screens give -1.
    case NUMCOLORS: return s.bits_per_pixel <= 8 ? (1 << s.bits_per_pixel) : -1;
    case SIZEPALETTE: return s.bits_per_pixel <= 8 ? (1 << s.bits_per_pixel) : 0;
    case RASTERCAPS: return s.bits_per_pixel <= 8 ? RC_PALETTE : 0;
    case ASPECTX:
    case ASPECTY: return 36;
    default: return 0;
  }
}

HGDIOBJ GetStockObject(int index) {
  static std::vector<GdiObject*> stock;
  // One object per index, so callers can recognise a stock object by comparing pointers, as
  // SelectObject does.
  for (GdiObject* o : stock)
    if (o->stock == index) return o;
  std::unique_ptr<GdiObject> made;
  if (index == DEFAULT_PALETTE) {
    auto p = std::make_unique<Palette>();
    p->entries.resize(20);
    // Entries 0-9 take static colours 0-9 and entries 10-19 take 246-255: i = 10 gives 236 + 10 =
    // 246.
    for (int i = 0; i < 20; ++i)
      p->entries[static_cast<std::size_t>(i)] = static_color(i < 10 ? i : 236 + i);
    made = std::move(p);
  } else {
    made = std::make_unique<GdiObject>();
  }
  made->stock = index;
  GdiObject* o = adopt(std::move(made));
  stock.push_back(o);
  return o;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<Brush>();
  b->color = color;
  return adopt(std::move(b));
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = live_dc(hdc);
  auto* b = dynamic_cast<Brush*>(brush);
  if (!dc || !rect || !b || !objects().alive.count(brush)) return 0;
  if (Bitmap* surface = device_surface(hdc)) {
    fill_device(*surface, *rect, b->color);
    return 1;
  }
  Window* w = live(dc->window);
  // Without a live child window the call still succeeds but records nothing.
  if (!w || !w->is_child()) return 1;
  w->filled = true;
  w->fill_rect = *rect;
  w->fill_color = b->color;
  return 1;
}

}  // namespace win32
