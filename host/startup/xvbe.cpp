#include "host/startup/xvbe.h"

#include "dov/dovwin/pmode.h"
#include "platform/fsdir/fsdir.h"
#include "platform/pc/pc.h"

namespace vz::shell {

namespace {
constexpr unsigned kLayerBytes = 2048;  // code, OEM string, mode list and protected-mode table
}

int XV_install(const char*, int, int) {
  // Only the banked card gets the layer (over the BIOS's own VBE); no file is looked for, read
  // or run.
  if (vz::platform::fsdir::profile() != "svga-banked") return 0;
  if (!vz::platform::fsdir::install_for_profile()) return 0;
  unsigned sel = 0, off = 0, seg = 0, roff = 0;
  if (!PM_allocRealSeg(kLayerBytes, &sel, &off, &seg, &roff)) return 9;
  XV_state.driverSel = sel;
  XV_state.driverOff = off;
  __PM_getRMvect(0x10, &XV_state.oldInt10);
  __PM_getRMvect(0x2F, &XV_state.oldInt2F);
  vz::platform::pc::install_resident_layer(static_cast<std::uint16_t>(seg), XV_state.oldInt10);
  __PM_setRMvect(0x10, static_cast<std::uint32_t>(seg) << 16 | roff);
  return 0;
}

void XV_exit() { ::XV_exit(); }

}  // namespace vz::shell
