// The joystick table shared by the headless control and the SDL2 controllers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winmm/mmsystem.h"

namespace vz::platform::winmm::detail {

struct Device {
  bool connected = false;
  std::string name;
  std::string oem_vxd;
  int num_buttons = 0;
  std::uint32_t x = 32767, y = 32767;
  std::uint32_t buttons = 0;
  std::uint32_t x_min = 0, x_max = 65535, y_min = 0, y_max = 65535;
  bool caps_fail = false;
};

Device* devices();  // kJoysticks entries
// Writes the names of the connected devices into the registry, as a system would.
void publish(int id);

#ifdef VZ_HAVE_SDL2
// Brings the table up to date from the game controllers (opens them on first use).
void sdl_refresh();
#endif

}  // namespace vz::platform::winmm::detail
