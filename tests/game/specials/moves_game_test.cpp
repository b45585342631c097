// Special moves through the pads in the whole game: the press, the queues, the handler tables,
// the rows, the gates and the hand-over, read back as the special-move flag the move's set-up
// raises (which row started is shown by tests/game/specials/gates_test.cpp).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/switches.h"
#include "game/specials/moves.h"
#include "source/input/input.h"
#include "tests/game/fight_fixture.h"

namespace vz {
namespace {

class MovesInGame : public test::FightFixture {
 protected:
  // Taps `names` (each pressed `press` frames, `gap` frames apart) from frame 10 of the fight for
  // the fighter of `box`; answers the code points his process woke at, and sets `special` when
  // his special-move flag went up.
  std::set<std::string> play(u32 box, const std::string& names, u32 press = 2, u32 gap = 2, u32 frames = 90) {
    fresh();
    pick_boxes[0] = {box};
    std::set<std::string> wakes;
    special = false;
    fight(frames, [&](u32 f) {
      if (f == 0) taps(0, 10, names, press, gap);
      const u32 p = player(0).proc.get();
      if (!p) return;
      wakes.insert(code_name(proc(p).pwake));
      special = special || (fighter(p).pflags & kFlagSpecial);
    });
    return wakes;
  }
  bool special = false;
};

constexpr u32 kBoxOfFighter0 = 6, kBoxOfFighter3 = 18;

TEST_F(MovesInGame, RowsOfFighters0And3StartTheirMovesAndNothingElse) {
  struct Case {
    u32 box;
    const char* taps;
    u32 gap;
    bool starts;
  } const cases[] = {
      {kBoxOfFighter3, "D,F,HP", 2, true},    // the rising axe
      {kBoxOfFighter3, "HP", 2, false},
      {kBoxOfFighter3, "D,F,HP", 14, false},  // 32 ticks from the down press: outside 24
      {kBoxOfFighter3, "D,B,HP", 2, false},
      {kBoxOfFighter3, "D,U,F,HP", 2, false},  // an extra stick press between
      {kBoxOfFighter3, "LP", 2, false},
      {kBoxOfFighter0, "D,F,HP", 2, true},   // stationary move 10
      {kBoxOfFighter0, "D,B,HP", 2, true},   // projectile 0
      {kBoxOfFighter0, "B,F,LP", 2, true},   // stationary move 5
      {kBoxOfFighter0, "B,D,F,LK", 2, true},  // body-propelled move 44
      {kBoxOfFighter0, "B,F,HK", 2, true},   // body-propelled move 28
      {kBoxOfFighter0, "F,B,LP", 2, false},
      {kBoxOfFighter0, "HK", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.taps) + " by the fighter of box " + std::to_string(c.box));
    const std::set<std::string> wakes = play(c.box, c.taps, 2, c.gap);
    EXPECT_EQ(special, c.starts) << ::testing::PrintToString(wakes);
  }
}

}  // namespace
}  // namespace vz
