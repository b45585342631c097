// Kernel-side calls of our Win32-style layer: the clock, sleeping and the system version.
#pragma once

#include "platform/win32/types.h"

namespace win32 {

// Waits `ms` milliseconds of the layer's clock; 0 gives up the rest of the time slice.
void Sleep(DWORD ms);
DWORD GetTickCount();

// Low byte major version, next byte minor version, high bit set for the 95 family and clear
// for the NT family. The product runs as NT 4.0; tests may pose as other systems.
DWORD GetVersion();

}  // namespace win32

namespace vz::platform::win32 {
void set_system_version(int major, int minor, bool nt_family);
}
