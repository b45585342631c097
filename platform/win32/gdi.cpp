// Device contexts of windows and of the screen, and the screen's capabilities.
#include <memory>
#include <vector>

#include "platform/win32/internal.h"

namespace win32 {

using namespace vz::platform::win32::detail;

namespace {
std::vector<std::unique_ptr<DeviceContext>>& contexts() {
  static std::vector<std::unique_ptr<DeviceContext>> c;
  return c;
}
}  // namespace

HDC GetDC(HWND hwnd) {
  if (hwnd && !live(hwnd) && hwnd != GetDesktopWindow()) return nullptr;
  auto& cs = contexts();
  for (auto& c : cs) {
    if (c->released) {  // reuse a released one
      c->released = false;
      c->window = hwnd == GetDesktopWindow() ? nullptr : hwnd;
      return c.get();
    }
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->window = hwnd == GetDesktopWindow() ? nullptr : hwnd;
  cs.push_back(std::move(dc));
  return cs.back().get();
}

int ReleaseDC(HWND, HDC hdc) {
  for (auto& c : contexts()) {
    if (c.get() == hdc && !c->released) {
      c->released = true;
      return 1;
    }
  }
  return 0;
}

int GetDeviceCaps(HDC hdc, int index) {
  bool known = false;
  for (auto& c : contexts()) known = known || (c.get() == hdc && !c->released);
  if (!known) return 0;
  vz::platform::win32::headless::Screen s = backend().screen();
  switch (index) {
    case HORZRES: return s.width;
    case VERTRES: return s.height;
    case BITSPIXEL: return s.bits_per_pixel;
    case PLANES: return s.planes;
    case NUMCOLORS: return s.bits_per_pixel <= 8 ? (1 << s.bits_per_pixel) : -1;
    case SIZEPALETTE: return s.bits_per_pixel <= 8 ? (1 << s.bits_per_pixel) : 0;
    case RASTERCAPS: return s.bits_per_pixel <= 8 ? RC_PALETTE : 0;
    case ASPECTX:
    case ASPECTY: return 36;
    default: return 0;
  }
}

HGDIOBJ GetStockObject(int index) {
  static std::vector<std::unique_ptr<GdiObject>> stock;
  for (auto& o : stock)
    if (o->stock == index) return o.get();
  stock.push_back(std::make_unique<GdiObject>());
  stock.back()->stock = index;
  return stock.back().get();
}

}  // namespace win32
