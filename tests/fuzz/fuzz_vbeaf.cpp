// Accelerator driver loader: the input is a driver file, found on drive C: of the emulated PC
// with the accelerator. A driver that loads is asked for its mode blocks and bank routine, and
// its mode list is walked as the accelerated drivers walk it.
#include "dov/drivers/accel/vbeaf.h"
#include "platform/fsdir/fsdir.h"
#include "platform/pc/pc.h"
#include "platform/win32/kernel.h"
#include "tests/fuzz/dov_fuzz.h"

namespace {

namespace pc = vz::platform::pc;

void switchOn() {
  vz::platform::win32::set_system_version(4, 0, false);
  pc::reset();
  pc::install_card(vz::platform::fsdir::card_of("accel"));
  pc::install_accelerator();
  vz::platform::fsdir::reset();
  vz::platform::fsdir::install_module();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool on = (switchOn(), true);
  (void)on;
  vz::fuzz::startLibrary(bytes, size);
  // Selectors and refusals of the last input go; the module stays installed.
  vz::platform::fsdir::reset();
  AF_resetLoader_();
  if (AF_devCtx* d = AF_loadDriver(nullptr)) {
    const uint8_t* image = AF_image(d);
    for (uint32_t at = AF_field(d, vz::platform::pc::af::kAvailableModes);; at += 2) {
      const uint16_t mode = vz::platform::pc::af::get16(image, at);
      if (mode == 0xFFFF) break;
      AF_modeInfo info{};
      AF_getVideoModeInfo(d, mode, &info);
    }
    int32_t len = 0;
    void* code = nullptr;
    AF_getBankFunc32(d, &len, &code);
    AF_getStateBufferSize(d);
    AF_unloadDriver(d);
  }
  vz::fuzz::stopLibrary();
  return 0;
}
