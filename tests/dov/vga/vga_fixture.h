// The library in full screen on the emulated PC: the full-screen fixture with the window layer
// posing as the 95 family, FSDIR32.DLL installed over a freshly switched-on PC, and the checks
// that no test made a call the emulation lacks or an access the services refused.
#pragma once

#include <string>
#include <vector>

#include "dov/dovwin/fsdirect.h"
#include "dov/dovwin/pmode.h"
#include "dov/drivers/vga/vga.h"
#include "platform/fsdir/fsdir.h"
#include "platform/pc/pc.h"
#include "platform/win32/kernel.h"
#include "tests/dov/fullscreen_fixture.h"

namespace vgatest {

namespace pc = vz::platform::pc;
namespace fsd = vz::platform::fsdir;

class Vga : public fstest::FullScreen {
 protected:
  void SetUp() override {
    FullScreen::SetUp();
    switchOn(pc::Config{});
  }

  void switchOn(const pc::Config& config) {
    vz::platform::win32::set_system_version(4, 0, false);
    pc::configure(config);
    fsd::reset();
    fsd::install_module();
  }

  // Leaves the library and switches a fresh PC on, without a card yet.
  void restart() {
    try {
      DOV_exit();
    } catch (const dovtest::FatalError&) {}
    DOV_resetState();
    DOVWIN_resetState();
    switchOn(pc::Config{});
  }

  void TearDown() override {
    FullScreen::TearDown();
    EXPECT_TRUE(pc::unsupported().empty()) << pc::unsupported().front();
    EXPECT_TRUE(fsd::refused().empty()) << fsd::refused().front();
    vz::platform::win32::unregister_module("FSDIR32.DLL");
    fsd::reset();
  }

  // The drivers the program registers with "Use FsDirect" on, and the library started in `mode`.
  bool startIn(int mode) {
    DOV_registerAllDispDrivers(false, true, true);
    DOV_registerAllMemDrivers();
    int driver = -1, m = mode;
    const bool ok = DOV_init(&driver, &m, "");
    DOV_registerFullScreenWindow(main);
    return ok;
  }

  // A current display context of mode 10 on VGA8.DRV.
  DOVDC* vga8() {
    if (!startIn(10)) return nullptr;
    DOVDC* dc = DOV_createDisplayDC(1);
    if (dc) DOV_makeCurrentDC(dc);
    return dc;
  }

  // What the adapter shows, 0x00RRGGBB.
  static std::vector<uint32_t> picture() {
    int w = 0, h = 0;
    return pc::scan_out(&w, &h);
  }
};

}  // namespace vgatest
