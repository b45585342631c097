/*
 * Passes sleeping and the tick count on to the platform clock and keeps the reported system
 * version in the shared state.
 */
#include "platform/win32/kernel.h"

#include "platform/backend/clock.h"
#include "platform/win32/internal.h"

namespace win32 {

void Sleep(DWORD ms) { vz::platform::clock::sleep_ms(ms); }
DWORD GetTickCount() { return vz::platform::clock::now_ms(); }
DWORD GetVersion() { return vz::platform::win32::detail::state().version; }

}  // namespace win32

namespace vz::platform::win32 {

void set_system_version(int major, int minor, bool nt_family) {
  // Major in the low byte, minor above it: 4.0 gives 0x00000004 for NT, 0x80000004 otherwise.
  detail::state().version = static_cast<::win32::DWORD>((major & 0xFF) | ((minor & 0xFF) << 8)) |
                            (nt_family ? 0u : 0x80000000u);
}

}  // namespace vz::platform::win32
