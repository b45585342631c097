// The multimedia calls the host uses: the millisecond clock and the joystick interface.
// Joystick positions run from 0 to 65535 on each axis (0 = left / up) unless the capabilities say
// otherwise; buttons 1 to 32 are the bits of a mask. The device's name is published in the registry as a Windows system keeps it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/types.h"

namespace win32 {

using MMRESULT = UINT;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;

constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYSTICKID2 = 1;

constexpr DWORD JOY_RETURNX = 0x01;
constexpr DWORD JOY_RETURNY = 0x02;
constexpr DWORD JOY_RETURNZ = 0x04;
constexpr DWORD JOY_RETURNR = 0x08;
constexpr DWORD JOY_RETURNU = 0x10;
constexpr DWORD JOY_RETURNV = 0x20;
constexpr DWORD JOY_RETURNPOV = 0x40;
constexpr DWORD JOY_RETURNBUTTONS = 0x80;
constexpr DWORD JOY_RETURNALL = 0xFF;
constexpr DWORD JOY_POVCENTERED = 0xFFFF;

constexpr int MAXPNAMELEN = 32;
constexpr int MAX_JOYSTICKOEMVXDNAME = 260;

struct JOYINFO {
  UINT wXpos, wYpos, wZpos, wButtons;
};

struct JOYINFOEX {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwXpos, dwYpos, dwZpos, dwRpos, dwUpos, dwVpos;
  DWORD dwButtons;
  DWORD dwButtonNumber;
  DWORD dwPOV;
  DWORD dwReserved1, dwReserved2;
};

struct JOYCAPSA {
  WORD wMid;
  WORD wPid;
  char szPname[MAXPNAMELEN];
  UINT wXmin, wXmax, wYmin, wYmax, wZmin, wZmax;
  UINT wNumButtons;
  UINT wPeriodMin, wPeriodMax;
  UINT wRmin, wRmax, wUmin, wUmax, wVmin, wVmax;
  UINT wCaps;
  UINT wMaxAxes, wNumAxes, wMaxButtons;
  char szRegKey[MAXPNAMELEN];
  char szOEMVxD[MAX_JOYSTICKOEMVXDNAME];
};
using JOYCAPS = JOYCAPSA;

DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT ms);
MMRESULT timeEndPeriod(UINT ms);

UINT joyGetNumDevs();
MMRESULT joyGetPos(UINT id, JOYINFO* info);
MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);
MMRESULT joyGetDevCaps(UINT_PTR id, JOYCAPSA* caps, UINT size);
inline MMRESULT joyGetDevCapsA(UINT_PTR id, JOYCAPSA* caps, UINT size) {
  return joyGetDevCaps(id, caps, size);
}

}  // namespace win32

namespace vz::platform::winmm {

constexpr int kJoysticks = 16;
// The driver key the joysticks report (JOYCAPS.szRegKey), under which their names are kept.
constexpr const char* kRegKey = "VZJOY";

// Control of the headless joysticks.
namespace headless {
struct Joystick {
  std::string name = "Headless Pad";
  std::string oem_vxd;  // the driver's file name, e.g. a game-pad driver
  int num_buttons = 10;
  std::uint32_t x = 32767, y = 32767;
  std::uint32_t buttons = 0;
  // The axis ranges the capabilities report; positions are kept inside them.
  std::uint32_t x_min = 0, x_max = 65535, y_min = 0, y_max = 65535;
  bool caps_fail = false;  // a driver that answers positions but not the capabilities query
};
void plug(int id, const Joystick& j);
void unplug(int id);
// Changes position (kept inside its axis ranges) and buttons of a plugged joystick.
void move(int id, std::uint32_t x, std::uint32_t y, std::uint32_t buttons);
void reset();
}  // namespace headless

}  // namespace vz::platform::winmm
