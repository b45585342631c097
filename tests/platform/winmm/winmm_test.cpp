/*
 * Checks the joystick, registry and timer calls of the Win32 layer against simulated devices.
 * Tests plug, move and unplug sticks through the headless controls, then read the result back
 * through the Win32 functions a host program would call. The simulated sticks and the registry
 * outlive a single test, so the fixture resets both before each one.
 */
#include "platform/winmm/mmsystem.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/clock.h"
#include "platform/registry/registry.h"

namespace {

using namespace win32;
namespace hl = vz::platform::winmm::headless;

class Joysticks : public ::testing::Test {
 protected:
  void SetUp() override {
    vz::platform::select_backend(vz::platform::Backend::headless);
    vz::platform::registry::reset();
    hl::reset();
  }
  // Zeroes the whole structure and fills in dwSize, which joyGetPosEx is expected to check:
  // RefusesBadArguments overwrites it with 12 and gets JOYERR_PARMS.
  static JOYINFOEX info(DWORD flags) {
    JOYINFOEX j{};
    j.dwSize = sizeof j;
    j.dwFlags = flags;
    return j;
  }
};

TEST_F(Joysticks, ReportsPositionAndButtonsOfAPluggedJoystick) {
  JOYINFOEX j = info(JOY_RETURNALL);
  EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &j), JOYERR_UNPLUGGED);
  hl::plug(0, hl::Joystick{});
  // 0x205 has bits 0, 2 and 9 set, hence the three buttons expected in dwButtonNumber below.
  hl::move(0, 0, 65535, 0x205);
  ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &j), JOYERR_NOERROR);
  EXPECT_EQ(j.dwXpos, 0u);
  EXPECT_EQ(j.dwYpos, 65535u);
  EXPECT_EQ(j.dwButtons, 0x205u);
  EXPECT_EQ(j.dwButtonNumber, 3u);
  // Only what was asked for.
  j = info(JOY_RETURNBUTTONS);
  ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &j), JOYERR_NOERROR);
  EXPECT_EQ(j.dwXpos, 0u);
  EXPECT_EQ(j.dwButtons, 0x205u);
  hl::move(0, 70000, 1, 0);  // clamped to the axis range
  j = info(JOY_RETURNALL);
  joyGetPosEx(0, &j);
  EXPECT_EQ(j.dwXpos, 65535u);
  EXPECT_EQ(joyGetPosEx(JOYSTICKID2, &j), JOYERR_UNPLUGGED);
  hl::unplug(0);
  EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &j), JOYERR_UNPLUGGED);
}

TEST_F(Joysticks, RefusesBadArguments) {
  hl::plug(0, hl::Joystick{});
  JOYINFOEX j = info(JOY_RETURNALL);
  j.dwSize = 12;
  EXPECT_EQ(joyGetPosEx(0, &j), JOYERR_PARMS);
  EXPECT_EQ(joyGetPosEx(0, nullptr), JOYERR_PARMS);
  j = info(JOY_RETURNALL);
  // Ids count from 0, so the number of joysticks is itself the first id out of range.
  EXPECT_EQ(joyGetPosEx(vz::platform::winmm::kJoysticks, &j), JOYERR_PARMS);
  JOYCAPSA caps;
  EXPECT_EQ(joyGetDevCaps(0, &caps, sizeof caps - 1), MMSYSERR_INVALPARAM);
  EXPECT_EQ(joyGetDevCaps(99, &caps, sizeof caps), JOYERR_PARMS);
  // Id 1 is in range but has nothing plugged in, so the error differs from the one for id 99.
  EXPECT_EQ(joyGetDevCaps(1, &caps, sizeof caps), JOYERR_UNPLUGGED);
}

TEST_F(Joysticks, CapabilitiesAndRegistryNameAsTheHostReadsThem) {
  hl::Joystick pad;
  pad.name = "Arcade Stick";
  pad.oem_vxd = "MSGAME.VXD";
  hl::plug(1, pad);
  JOYCAPSA caps;
  ASSERT_EQ(joyGetDevCaps(1, &caps, sizeof caps), JOYERR_NOERROR);
  EXPECT_EQ(caps.wXmin, 0u);
  EXPECT_EQ(caps.wXmax, 65535u);
  EXPECT_EQ(caps.wYmax, 65535u);
  // The pad sets only its two names, so the ten buttons come from the defaults of hl::Joystick.
  EXPECT_EQ(caps.wNumButtons, 10u);
  EXPECT_STREQ(caps.szOEMVxD, "MSGAME.VXD");
  EXPECT_STREQ(caps.szPname, "Arcade Stick");

  // The two-step name lookup through the driver key and the OEM key.
  std::string path = std::string("System\\CurrentControlSet\\Control\\MediaResources\\Joystick\\") +
                     caps.szRegKey + "\\CurrentJoystickSettings";
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
  char oem[260];
  DWORD size = sizeof oem;
  // The value name counts sticks from 1 while the API counts from 0: id 1 is "Joystick2OEMName".
  ASSERT_EQ(
      RegQueryValueEx(k, "Joystick2OEMName", nullptr, nullptr, reinterpret_cast<BYTE*>(oem), &size),
      ERROR_SUCCESS);
  RegCloseKey(k);
  std::string oem_path = std::string(
                             "System\\CurrentControlSet\\Control\\MediaProperties\\PrivatePropertie"
                             "s\\Joystick\\OEM\\") +
                         oem;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, oem_path.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
  char name[260];
  // RegQueryValueEx takes the buffer's capacity in size and overwrites it with the length of the
  // data, so it is set again before each query.
  size = sizeof name;
  ASSERT_EQ(RegQueryValueEx(k, "OEMName", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size),
            ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_STREQ(name, "Arcade Stick");

  hl::unplug(1);
  // Unplugging removes the stick's value, but the key that held it must still open.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
  size = sizeof oem;
  EXPECT_EQ(
      RegQueryValueEx(k, "Joystick2OEMName", nullptr, nullptr, reinterpret_cast<BYTE*>(oem), &size),
      ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

TEST_F(Joysticks, TimeGetTimeIsThePlatformClock) {
  vz::platform::clock::fake::set(0xFFFFFFF0u);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 is 0x100000010; the 32-bit millisecond count keeps the low part, 0x10.
  vz::platform::clock::sleep_ms(0x20);
  EXPECT_EQ(timeGetTime(), 0x10u);
}

}  // namespace
