// The SDL2 backend's key map: the virtual key of a physical key.
#pragma once

#include <SDL.h>

namespace vz::platform::win32::detail::sdl2 {

// The virtual key of a physical key (0: none); *extended is set for the extended keys. The
// keypad always gives the NUMPAD keys, whatever the state of Num Lock, since games read them as
// buttons.
int virtual_key(SDL_Scancode sc, bool* extended);

}  // namespace vz::platform::win32::detail::sdl2
