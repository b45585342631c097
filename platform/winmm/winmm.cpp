/*
 * Answers the multimedia clock and joystick calls from one shared table of devices, filled either
 * by the headless control at the end or by the SDL controllers. Joystick queries reach the table
 * through device(), which brings it up to date when the SDL backend is running and then checks the
 * id. Plugging and unplugging also go to the registry through publish(), which reads the table, so
 * an entry has to be in its new state before that call.
 */
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/backend/clock.h"
#include "platform/registry/registry.h"
#include "platform/winmm/internal.h"

namespace vz::platform::winmm::detail {

Device* devices() {
  static Device d[kJoysticks];
  return d;
}

// Registers the name in two steps: the settings key links a joystick number to an OEM key name,
// and the OEM key of that name holds the readable name. Registry numbers start at 1, so id 0 gives
// VZ_JOYSTICK_1 and Joystick1OEMName. The id is not checked here and must be inside the table.
void publish(int id) {
  using namespace ::win32;
  const Device& d = devices()[id];
  char oem_key[32];
  std::snprintf(oem_key, sizeof oem_key, "VZ_JOYSTICK_%d", id + 1);
  char value[32];
  std::snprintf(value, sizeof value, "Joystick%dOEMName", id + 1);
  std::string settings =
      std::string("System\\CurrentControlSet\\Control\\MediaResources\\Joystick\\") + kRegKey +
      "\\CurrentJoystickSettings";
  HKEY k = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, settings.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                     &k, nullptr) != ERROR_SUCCESS)
    return;
  if (d.connected) {
    // The length counts the terminating zero, which belongs to REG_SZ data.
    RegSetValueEx(k, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(oem_key),
                  static_cast<DWORD>(std::strlen(oem_key) + 1));
  } else {
    RegDeleteValue(k, value);
  }
  RegCloseKey(k);
  // A disconnected entry has lost its name, so stop before the OEM key; the name last stored there
  // stays, with no link to it.
  if (!d.connected) return;
  std::string oem = std::string(
                        "System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Jo"
                        "ystick\\OEM\\") +
                    oem_key;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, oem.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                     nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueEx(k, "OEMName", 0, REG_SZ, reinterpret_cast<const BYTE*>(d.name.c_str()),
                static_cast<DWORD>(d.name.size() + 1));
  RegCloseKey(k);
}

namespace {

// Gives null for an id past the table. The id is unsigned, so a caller's -1 turns into a huge
// value and fails the same comparison.
Device* device(::win32::UINT_PTR id) {
#ifdef VZ_HAVE_SDL2
  if (platform::backend() == platform::Backend::sdl2) sdl_refresh();
#endif
  return id < static_cast<::win32::UINT_PTR>(kJoysticks) ? &devices()[id] : nullptr;
}

}  // namespace
}  // namespace vz::platform::winmm::detail

namespace win32 {

using vz::platform::winmm::detail::Device;
using vz::platform::winmm::detail::device;

DWORD timeGetTime() { return vz::platform::clock::now_ms(); }
MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

UINT joyGetNumDevs() { return vz::platform::winmm::kJoysticks; }

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
  Device* d = device(id);
  // The caller has to fill in dwSize first, and it must match exactly; a larger structure is
  // refused too.
  if (!d || !info || info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
  if (!d->connected) return JOYERR_UNPLUGGED;
  DWORD flags = info->dwFlags;
  // What the flags do not ask for reads as 0, which on an axis is also the left or top edge, not
  // the centre.
  info->dwXpos = (flags & JOY_RETURNX) ? d->x : 0;
  info->dwYpos = (flags & JOY_RETURNY) ? d->y : 0;
  info->dwZpos = info->dwRpos = info->dwUpos = info->dwVpos = 0;
  info->dwButtons = (flags & JOY_RETURNBUTTONS) ? d->buttons : 0;
  // Counts the buttons held down: a mask of 0x05 gives 2.
  info->dwButtonNumber =
      (flags & JOY_RETURNBUTTONS) ? static_cast<DWORD>(std::popcount(d->buttons)) : 0;
  info->dwPOV = JOY_POVCENTERED;
  return JOYERR_NOERROR;
}

// Goes through joyGetPosEx so that both calls share the same refresh, id check and unplugged
// answer. On an error the caller's structure is left untouched.
MMRESULT joyGetPos(UINT id, JOYINFO* info) {
  if (!info) return JOYERR_PARMS;
  JOYINFOEX ex{};
  ex.dwSize = sizeof ex;
  ex.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
  MMRESULT r = joyGetPosEx(id, &ex);
  if (r != JOYERR_NOERROR) return r;
  info->wXpos = ex.dwXpos;
  info->wYpos = ex.dwYpos;
  info->wZpos = 0;
  // This structure reports the first four buttons only: a mask of 0x35 comes out as 0x05.
  info->wButtons = ex.dwButtons & 0xF;
  return JOYERR_NOERROR;
}

MMRESULT joyGetDevCaps(UINT_PTR id, JOYCAPSA* caps, UINT size) {
  Device* d = device(id);
  if (!d) return JOYERR_PARMS;
  // A larger size is accepted, but no more than one JOYCAPSA is written.
  if (!caps || size < sizeof(JOYCAPSA)) return MMSYSERR_INVALPARAM;
  if (!d->connected) return JOYERR_UNPLUGGED;
  if (d->caps_fail) return MMSYSERR_NODRIVER;
  *caps = JOYCAPSA{};
  // A longer name is cut to 31 characters and still ends in a zero.
  std::snprintf(caps->szPname, sizeof caps->szPname, "%s", d->name.c_str());
  caps->wXmin = d->x_min;
  caps->wXmax = d->x_max;
  caps->wYmin = d->y_min;
  caps->wYmax = d->y_max;
  caps->wNumButtons = static_cast<UINT>(d->num_buttons);
  caps->wPeriodMin = 10;
  caps->wPeriodMax = 1000;
  caps->wMaxAxes = caps->wNumAxes = 2;
  caps->wMaxButtons = 32;
  std::snprintf(caps->szRegKey, sizeof caps->szRegKey, "%s", vz::platform::winmm::kRegKey);
  std::snprintf(caps->szOEMVxD, sizeof caps->szOEMVxD, "%s", d->oem_vxd.c_str());
  return JOYERR_NOERROR;
}

}  // namespace win32

namespace vz::platform::winmm::headless {

void plug(int id, const Joystick& j) {
  if (id < 0 || id >= kJoysticks) return;
  detail::Device& d = detail::devices()[id];
  d.connected = true;
  d.name = j.name;
  d.oem_vxd = j.oem_vxd;
  d.num_buttons = std::clamp(j.num_buttons, 0, 32);
  // The minimum is settled first and then bounds the maximum, so that x_min <= x_max <= 65535
  // whatever is passed in; std::clamp needs its bounds in that order, here and in move(). A range
  // of 70000 to 100 becomes 65535 to 65535.
  d.x_min = std::min<std::uint32_t>(j.x_min, 65535);
  d.x_max = std::clamp<std::uint32_t>(j.x_max, d.x_min, 65535);
  d.y_min = std::min<std::uint32_t>(j.y_min, 65535);
  d.y_max = std::clamp<std::uint32_t>(j.y_max, d.y_min, 65535);
  d.caps_fail = j.caps_fail;
  d.x = std::clamp(j.x, d.x_min, d.x_max);
  d.y = std::clamp(j.y, d.y_min, d.y_max);
  d.buttons = j.buttons;
  detail::publish(id);
}

void unplug(int id) {
  if (id < 0 || id >= kJoysticks) return;
  // The entry is cleared first, so publish() sees it disconnected and removes the link.
  detail::devices()[id] = detail::Device{};
  detail::publish(id);
}

void move(int id, std::uint32_t x, std::uint32_t y, std::uint32_t buttons) {
  if (id < 0 || id >= kJoysticks || !detail::devices()[id].connected) return;
  detail::Device& d = detail::devices()[id];
  d.x = std::clamp(x, d.x_min, d.x_max);
  d.y = std::clamp(y, d.y_min, d.y_max);
  d.buttons = buttons;
}

// Empties the table without calling publish(), so registry values written by earlier plugs remain.
void reset() {
  for (int i = 0; i < kJoysticks; ++i) detail::devices()[i] = detail::Device{};
}

}  // namespace vz::platform::winmm::headless
