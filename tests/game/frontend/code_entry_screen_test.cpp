// The code entry on the screen: the misc and versus art loaded by the real loader, the screen run
// up to its entry with a few boxes turned, and the renderer drawing the second list headless.
// VZ_CODE_ENTRY_PICTURE=<file.ppm> keeps the scene as a picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "content/file_table.h"
#include "content/manifest.h"
#include "content/versus_content.h"
#include "game/flow/frame.h"
#include "game/frontend/code_entry.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "host/loaders/backgrounds.h"
#include "tests/host/render/second_list_fixture.h"

namespace vz {

// The screen called from a process of its own; it is never let return here.
VZ_ROUTINE(uzk_screen_test_caller) {
  VZ_BEGIN(uzk_screen_test_caller);
  VZ_JSRP(a_enter_uzk);
  VZ_JUMP(a_wait_forever);
}

namespace {

class CodeEntryOnScreen : public test::SecondListOnScreen {
 protected:
  void SetUp() override {
    SecondListOnScreen::SetUp();
    pinit();
    oinit();
    data::ResetHeap();
    render::ResetDisplaySystem();
    rA2 = data::manifest::kMiscBank;
    rA3 = data::kFileMisc;
    loaders::LoadVRAMData();
    loaders::LoadText();
    rA2 = content::versus::kSlot;
    rA3 = data::kFileVersus;
    loaders::LoadVRAMData();
    frontend_kinds();
  }
  static void pass() {
    dispatch_checked();
    display();
  }
};

// Zophira unlocked: two rows, each a box the width of the row with its ten symbols inside, the
// countdown's box below them.
TEST_F(CodeEntryOnScreen, TheLockedFightersRowsShowTheirBoxesAndSymbols) {
  f_zophira.set(1);
  f_tulvek.set(0);
  f_oldhv.set(0);
  start(0x77, a_uzk_screen_test_caller);
  for (int t = 0; t < 40; ++t) pass();
  ASSERT_EQ(gstate.get(), kStateCodeEntry);
  // Player 1's high punch three times, player 2's high kick once.
  for (const auto& [side, stamp, times] : {std::tuple{0u, &l_hp, 3}, std::tuple{1u, &l_hk, 1}})
    for (int n = 0; n < times; ++n) {
      stamp->set(side, 1);
      pass();
    }
  show_second_list();
  frame();
  const std::string row_box =
      std::string(43, '.') + std::string(232, '#') + std::string(320 - 275, '.');
  EXPECT_EQ(row(kUzkRowY[1]), row_box);
  EXPECT_EQ(row(kUzkRowY[2] + kUzkRowH - 1), row_box);
  EXPECT_EQ(row(kUzkRowY[0] + 10), std::string(320, '.'));  // Zophira's row is left out
  // The symbols differ from the box: box 1 shows 3, box 2 still 0.
  const int y = kUzkRowY[1] + 2 + content::versus::kSymbolH / 2;
  bool differs = false;
  for (int x = 45; x < 45 + content::versus::kSymbolW; ++x)
    differs = differs || px()[y * 320 + x] != px()[y * 320 + x + content::versus::kSymbolW + 2];
  EXPECT_TRUE(differs);
  EXPECT_NE(row(kUzkCountY), std::string(320, '.'));
  // The title's and the game-over line's letters.
  EXPECT_NE(row(kUzkTitleY + 6), std::string(320, '.'));
  EXPECT_NE(row(16 + 3), std::string(320, '.'));
  if (const char* path = std::getenv("VZ_CODE_ENTRY_PICTURE")) write_picture(path);
}

}  // namespace
}  // namespace vz
