// Special moves through the pads in the whole game: the press, the queues, the handler tables,
// the rows, the gates and the hand-over, read back as the action word the started move shows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/fighters/strikes.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/switches.h"
#include "game/specials/moves.h"
#include "host/input/input.h"
#include "tests/game/fight_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

class MovesInGame : public test::FightFixture {
 protected:
  // Taps `names` (each pressed `press` frames, `gap` frames apart) from frame 10 of the fight for
  // the fighter of `box`; answers the code points his process woke at, and keeps
  // the action words he showed.
  std::set<std::string> play(u32 box, const std::string& names, u32 press = 2, u32 gap = 2,
                             u32 frames = 90) {
    fresh();
    pick_boxes[0] = {box};
    std::set<std::string> wakes;
    actions.clear();
    fight(frames, [&](u32 f) {
      if (f == 0) taps(0, 10, names, press, gap);
      const u32 p = player(0).proc.get();
      if (!p) return;
      wakes.insert(code_name(proc(p).pwake));
      actions.insert(static_cast<u16>(fighter(p).paction));
    });
    return wakes;
  }
  // Whether a special move's action word was seen: `move`, or with 0 any special move's word
  // but the basic strikes' own retractions.
  bool special_seen(u16 move) const {
    if (move) return actions.count(move) > 0;
    for (u16 a : actions)
      if ((a & 0xFF00) == 0x600 && a != static_cast<u16>(0x60B) && a != static_cast<u16>(0x600) &&
          a != static_cast<u16>(0x603))
        return true;
    return false;
  }
  std::set<u16> actions;
};

constexpr u32 kBoxOfFighter0 = 6, kBoxOfFighter3 = 18;

TEST_F(MovesInGame, RowsOfFighters0And3StartTheirMovesAndNothingElse) {
  std::size_t sampled = 0;
  struct Case {
    u32 box;
    const char* taps;
    u32 gap;
    u16 move;  // the action word the started move shows (a body-propelled move: its row's), or 0
  } const cases[] = {
      {kBoxOfFighter3, "D,F,HP", 2, 0x115},  // the rising axe, stationary move 2
      {kBoxOfFighter3, "HP", 2, 0},
      {kBoxOfFighter3, "D,F,HP", 14, 0},  // 32 ticks from the down press: outside 24
      {kBoxOfFighter3, "D,B,HP", 2, 0},
      {kBoxOfFighter3, "D,U,F,HP", 2, 0},  // an extra stick press between
      {kBoxOfFighter3, "LP", 2, 0},
      {kBoxOfFighter0, "D,F,HP", 2, 0x117},    // stationary move 10
      {kBoxOfFighter0, "D,B,HP", 2, 0x001},    // projectile 0: Tavro's throw
      {kBoxOfFighter0, "B,F,LP", 2, 0x111},    // stationary move 5: the grab
      {kBoxOfFighter0, "B,D,F,LK", 2, 0x21A},  // body-propelled move 44: its row's action word
      {kBoxOfFighter0, "B,F,HK", 2, 0x21A},    // body-propelled move 28
      {kBoxOfFighter0, "F,B,LP", 2, 0},
      {kBoxOfFighter0, "HK", 2, 0},
  };
  for (const Case& c : cases) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE(std::string(c.taps) + " by the fighter of box " + std::to_string(c.box));
    const std::set<std::string> wakes = play(c.box, c.taps, 2, c.gap);
    EXPECT_TRUE(special_seen(c.move) == (c.move != 0))
        << ::testing::PrintToString(wakes) << " " << ::testing::PrintToString(actions);
  }
}

}  // namespace
}  // namespace vz
