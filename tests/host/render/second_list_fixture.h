// The game's second object list (texts, the overlay) drawn by the real renderer, unscrolled, on a
// headless 16-bit surface, with the loaders' region lists in place: for tests of what the game's
// own pictures look like on screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dov/dov.h"
#include "game/kernel/objects.h"
#include "host/data/heap.h"
#include "host/loaders/backgrounds.h"
#include "host/loaders/tables.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/render/cells.h"
#include "host/render/driver.h"
#include "host/render/raster.h"
#include "tests/game/fixtures/kernel_fixture.h"

namespace vz::test {

class SecondListOnScreen : public KernelTest {
 protected:
  static constexpr u16 kGround = 0x1234;  // the surface before the frame

  void SetUp() override {
    KernelTest::SetUp();
    old_file_hook_ = set_file_error_hook(throwing_fatal_hook);
    data::InitMemMgr();
    DOV_resetState();
    DOV_registerAllMemDrivers();
    ASSERT_TRUE(DOV_initCommon_(""));
    dc_ = DOV_createMemoryDC(320, 240, 16, &__DOV_pixelFormats[DOV_pf565]);
    ASSERT_NE(dc_, nullptr);
    DOV_makeCurrentDC(dc_);
    render::StartRenderer(16);
    loaders::InstallRegionLists();
    cSysRed.set(128), cSysGreen.set(128), cSysBlue.set(128);
    displayon.set(1);
    const u32 zero = mem.reserve("second list screen zero", 4, 4);
    lists_ = mem.reserve("second list screen set", 16, 4);
    wr32(lists_, objlst2.addr()), wr32(lists_ + 4, zero), wr32(lists_ + 8, 0), wr32(lists_ + 12, 0);
    show_second_list();
  }
  void TearDown() override {
    DOV_resetState();
    set_file_error_hook(old_file_hook_);
    KernelTest::TearDown();
  }

  // The display shows the second list alone, never erasing it between frames.
  void show_second_list() {
    dlists.set(lists_);
    wr16(render::cells().f_auto_erase, 0);
  }
  u16* px() { return render::surface_of(dc_); }
  // One frame on the ground colour.
  void frame() {
    render::MyClearSysMemDC(px(), kGround);
    render::DrawFrame(dc_);
  }
  // The columns of row y that the frame drew ('#') or left on the ground ('.').
  std::string row(int y) {
    std::string s;
    for (int x = 0; x < 320; ++x) s += px()[y * 320 + x] == kGround ? '.' : '#';
    return s;
  }
  // The frame as a 24-bit PPM picture.
  void write_picture(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "P6\n320 240\n255\n");
    for (int i = 0; i < 320 * 240; ++i) {
      const u16 p = px()[i];
      const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 11) << 3),
                                    static_cast<unsigned char>(((p >> 5) & 63) << 2),
                                    static_cast<unsigned char>((p & 31) << 3)};
      std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
  }

  DOVDC* dc_ = nullptr;
  u32 lists_ = 0;
  FatalHook old_file_hook_ = nullptr;
};

}  // namespace vz::test
