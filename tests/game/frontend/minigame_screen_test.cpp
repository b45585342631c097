// The hidden shooter on the screen: the misc art and the fonts loaded by the real loaders, the
// game run from its start, both object lists drawn by the renderer headless. The playfield is
// the world, scaled to the screen: pictures and boxes land where the same scaling puts them.
// VZ_MINIGAME_PICTURE=<prefix> keeps the intro and the play as <prefix>-intro.ppm and
// <prefix>-play.ppm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/file_table.h"
#include "content/manifest.h"
#include "content/minigame_content.h"
#include "game/flow/game_flow.h"
#include "game/frontend/minigame.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "host/loaders/backgrounds.h"
#include "tests/host/render/second_list_fixture.h"

namespace vz {
namespace {

VZ_ROUTINE(mg_screen_caller) {
  VZ_BEGIN(mg_screen_caller);
  VZ_JSRP(a_hidden_game);
  VZ_SLEEP(30000);
  VZ_SUCIDE;
}

class MinigameOnScreen : public test::SecondListOnScreen {
 protected:
  void SetUp() override {
    SecondListOnScreen::SetUp();
    rA2 = data::manifest::kMiscBank;
    rA3 = data::kFileMisc;
    loaders::LoadVRAMData();
    loaders::LoadText();
    rand_seed();
    switch_word.set(0xFFFFFFFF);
    switch2.set(0xFFFFFFFF);
  }
  void pass() {
    dispatch_checked();
    display();
  }
  // Both lists, as the game leaves the display set (it empties the plane lists).
  void draw() {
    wr16(render::cells().f_auto_erase, 0);
    frame();
  }
  bool drawn(int x, int y) { return px()[y * 320 + x] != kGround; }
  void write_picture(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "P6\n320 240\n255\n");
    for (int i = 0; i < 320 * 240; ++i) {
      const u16 p = px()[i] == kGround ? 0 : px()[i];
      const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 11) << 3),
                                    static_cast<unsigned char>(((p >> 5) & 63) << 2),
                                    static_cast<unsigned char>((p & 31) << 3)};
      std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
  }
};

TEST_F(MinigameOnScreen, ShipsAliensAndBoxesLandWhereTheWorldScalesThem) {
  const char* keep = std::getenv("VZ_MINIGAME_PICTURE");
  start(kGameProcId, a_mg_screen_caller);
  for (int t = 0; t < 200; ++t) pass();
  draw();
  // The intro's first line, centred on the screen's middle at y 80.
  EXPECT_TRUE(drawn(160, 82) || drawn(161, 82) || drawn(159, 82));
  if (keep) write_picture(std::string(keep) + "-intro.ppm");
  for (int t = 0; t < 1000 && !mg_stars.get(); ++t) pass();
  // Player 1 taps fire a few times and steps left; the sky fills.
  for (int t = 0; t < 60; ++t) {
    switch_word.set(t % 8 < 4 ? ~0x14u : ~0x4u);
    pass();
  }
  draw();
  for (u32 side = 0; side < 2; ++side) {
    const u32 ship = mg_ship.get(side);
    ASSERT_NE(ship, 0u);
    // The ship's middle at 0.8 of its x and 0.85 of its y.
    const int x = (obj_x(obj(ship)) + 5) * 4 / 5, y = (obj_y(obj(ship)) + 6) * 0xD999 / 0x10000;
    EXPECT_TRUE(drawn(x, y)) << "ship " << side << " at " << x << "," << y;
  }
  u32 boxes = 0, seen = 0;
  for (u32 o = objlst.get(); o; o = obj(o).olink) {
    const DispObj& d = obj(o);
    if (static_cast<u16>(d.oid) != kMgShotId) continue;
    ++boxes;
    const int x = obj_x(d) * 0xCCCC / 0x10000, y = obj_y(d) * 0xD999 / 0x10000;
    seen += x >= 0 && x < 320 && y >= 0 && y + 2 < 240 && drawn(x, y + 2);
  }
  EXPECT_GT(boxes, 0u);
  EXPECT_EQ(seen, boxes) << "every shot drawn at its scaled place";
  if (keep) write_picture(std::string(keep) + "-play.ppm");
}

}  // namespace
}  // namespace vz
