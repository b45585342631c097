// The overlay on the screen: the misc art loaded by the real loader, the overlay's processes
// run, and the renderer draws the second object list headless. The bars' lengths in pixels are
// the lengths the trackers show; a full aggressor meter flashes in the cycler's colours.
// VZ_OVERLAY_PICTURE=<file.ppm> keeps the flashing scene as a picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/manifest.h"
#include "dov/dov.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/powerbars.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/round_services.h"
#include "host/data/heap.h"
#include "host/loaders/backgrounds.h"
#include "host/loaders/tables.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/render/cache.h"
#include "host/render/cells.h"
#include "host/render/driver.h"
#include "host/render/raster.h"
#include "host/render/vram.h"
#include "tests/host/render/second_list_fixture.h"

namespace vz {
namespace {

class OverlayOnScreen : public test::SecondListOnScreen {
 protected:
  void SetUp() override {
    SecondListOnScreen::SetUp();
    fresh();
    data::ResetHeap();
    render::ResetDisplaySystem();
    rA2 = data::manifest::kMiscBank;
    rA3 = data::kFileMisc;
    loaders::LoadVRAMData();
    frontend_kinds();
    winner_status.set(0);
    p1_state.set(1);
    p2_state.set(0);
  }

  // Empty pools; the second list drawn on the ground colour.
  void fresh() {
    pinit();
    oinit();
    show_second_list();
  }
  static void pass() {
    prcdsp();
    display();
  }
};

TEST_F(OverlayOnScreen, EnergyBarsDrawTheirShownLengthPlayerTwosFromTheRight) {
  struct Case {
    i16 value;
    int width;
  } cases[] = {{166, 138}, {83, 69}, {40, 33}, {1, 2}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    fresh();
    // Full first, then down to the value: a bar that starts at 1 shows nothing until it drains.
    p1_bar.set(166);
    p2_bar.set(166);
    for (u32 at : {a_p1_bar_proc.address(), a_p2_bar_proc.address()}) start(kOverlayProcId, at);
    for (int t = 0; t < 140; ++t) pass();
    p1_bar.set(c.value);
    p2_bar.set(c.value);
    for (int t = 0; t < 140; ++t) pass();
    frame();
    const std::string want = std::string(13, '.') + std::string(size_t(c.width), '#') +
                             std::string(size_t(306 - c.width - 13 - c.width), '.') +
                             std::string(size_t(c.width), '#') + std::string(320 - 306, '.');
    for (int y : {33, 36, 40}) EXPECT_EQ(row(y), want) << "row " << y;
    EXPECT_EQ(row(41), std::string(320, '.'));
  }
}

TEST_F(OverlayOnScreen, AFullAggressorMeterFlashesInTheCyclersColours) {
  f_aggressor.set(1);
  clk_tens.set(6);
  clk_ones.set(2);
  p1_char.set(9);
  p2_char.set(27);
  p1_matchw.set(1);
  p1_wiar.set(12);
  for (u32 at : {a_timer_proc.address(), a_powerbar1_proc.address(), a_powerbar2_proc.address()})
    start(kOverlayProcId, at);
  for (int t = 0; t < 3; ++t) pass();
  p1_bar.set(120);
  p2_bar.set(40);
  p1_turbo.set(30);
  p1_aggressbar.set(204);  // forced full
  for (int t = 0; t < 103 + 9; ++t) pass();
  ASSERT_EQ(p1_aggressbar_now.get(), 102);
  frame();
  const std::string meter =
      std::string(21, '.') + std::string(102, '#') + std::string(320 - 123, '.');
  EXPECT_EQ(row(214), meter);
  const u16 before = px()[214 * 320 + 72];
  for (int t = 0; t < 4; ++t) pass();
  frame();
  EXPECT_EQ(row(214), meter);
  EXPECT_NE(px()[214 * 320 + 72], before);  // another colour four ticks on
  if (const char* path = std::getenv("VZ_OVERLAY_PICTURE")) write_picture(path);
}

}  // namespace
}  // namespace vz
