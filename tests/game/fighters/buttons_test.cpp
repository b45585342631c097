/*
 * Checks that installing, disabling and enabling button tables changes only the current fighter's
 * cell. Each pass picks a side with as(), makes the three calls in turn and reads both cells back.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/fighters/buttons.h"
#include "game/kernel/fighter_services.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

class Buttons : public test::DuelTest {
 protected:
  static const GameVar<u32>& cell(u32 side) { return side ? p2_button : p1_button; }
  // Whether table `t` starts something on the press of any switch code.
  static bool any_slot(u32 t) {
    // Entries are 4 bytes apart and zero starts nothing, so code 2 is read at t + 8.
    for (u32 i = 0; i < kSwitchCodes; ++i)
      if (rd32(t + 4 * i)) return true;
    return false;
  }
};

TEST_F(Buttons, EachFighterInstallsItsOwnPlayersTable) {
  for (u32 side = 0; side < 2; ++side) {
    SCOPED_TRACE("player " + std::to_string(side + 1));
    reset_duel();
    // Different seeds expose a write to the wrong side: with side 0 current, player 2 must keep
    // 0x222.
    p1_button.set(0x111);
    p2_button.set(0x222);
    as(side);
    rA0 = 0x4440;
    stuff_buttons();
    EXPECT_EQ(rA0, 0x4440u);
    EXPECT_EQ(cell(side).get(), 0x4440u);
    EXPECT_EQ(cell(side ^ 1).get(), side ? 0x111u : 0x222u);

    disable_all_buttons();
    EXPECT_EQ(rA0, 0x4440u);
    const u32 off = cell(side).get();
    // Disabled means a table of zero entries, not a zero cell.
    EXPECT_NE(off, 0u);
    EXPECT_FALSE(any_slot(off)) << "buttons off: no press starts anything";

    enable_all_buttons();
    const u32 on = cell(side).get();
    EXPECT_TRUE(any_slot(on));
    EXPECT_NE(rd32(on + 4 * 2), 0u) << "the stance's block button";
    for (u32 code = 5; code < kSwitchCodes; ++code) EXPECT_EQ(rd32(on + 4 * code), 0u) << code;
    EXPECT_EQ(cell(side ^ 1).get(), side ? 0x111u : 0x222u);
  }
}

}  // namespace
}  // namespace vz
