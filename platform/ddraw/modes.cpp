// The display modes the stand-in offers by default: the small modes every game of the time
// asked for, at each depth, and the desktop's own modes.
#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/ddraw/control.h"
#include "platform/win32/win32.h"

#ifdef VZ_HAVE_SDL2
#include <SDL.h>
#endif

namespace vz::platform::ddraw {
namespace {

std::vector<DisplayMode> desktop_modes() {
  std::vector<DisplayMode> out;
#ifdef VZ_HAVE_SDL2
  if (platform::backend() == platform::Backend::sdl2 && SDL_WasInit(SDL_INIT_VIDEO)) {
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
      int bits = SDL_BITSPERPIXEL(m.format);
      if (bits > 16) bits = SDL_BYTESPERPIXEL(m.format) * 8;
      out.push_back({m.w, m.h, bits});
    }
    if (!out.empty()) return out;
  }
#endif
  ::win32::HDC dc = ::win32::GetDC(nullptr);
  out.push_back({::win32::GetDeviceCaps(dc, ::win32::HORZRES),
                 ::win32::GetDeviceCaps(dc, ::win32::VERTRES),
                 ::win32::GetDeviceCaps(dc, ::win32::BITSPIXEL)});
  ::win32::ReleaseDC(nullptr, dc);
  return out;
}

}  // namespace

std::vector<DisplayMode> default_modes() {
  std::vector<DisplayMode> modes;
  for (int bits : {8, 15, 16, 32})
    for (auto [w, h] : {std::pair{320, 200}, std::pair{320, 240}, std::pair{640, 480}})
      modes.push_back({w, h, bits});
  for (const DisplayMode& m : desktop_modes()) {
    if (m.width <= 0 || m.height <= 0) continue;
    if (m.bits != 8 && m.bits != 15 && m.bits != 16 && m.bits != 24 && m.bits != 32) continue;
    bool known = std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& k) {
      return k.width == m.width && k.height == m.height && k.bits == m.bits;
    });
    if (!known) modes.push_back(m);
  }
  return modes;
}

Config default_config() {
  Config c;
  c.modes = default_modes();
  // Enough display memory for several pages of any desktop mode.
  c.video_memory = 64u << 20;
  return c;
}

}  // namespace vz::platform::ddraw
