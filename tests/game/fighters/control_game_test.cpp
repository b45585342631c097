// Player 1's fighter in the whole game, through the pads, the switch translation and the frame
// loop: the run meter drawn on and refilled, the recorded velocities and the button tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/control.h"
#include "host/input/input.h"
#include "tests/game/fight_fixture.h"

namespace vz {
namespace {

class ControlInGame : public test::FightFixture {};

TEST_F(ControlInGame, RunningDrawsTheMeterDownAFrameAtATimeAndItRefillsFortyFramesAfter) {
  constexpr u32 kFrom = 5, kRun = 12;
  std::vector<i16> meter;
  std::vector<i32> xvel;
  std::vector<std::string> tables;
  fight(kFrom + kRun + 60, [&](u32 f) {
    if (f == 0) hold(0, kFrom, kFrom + kRun, test::kPadRight | input::kPadRun);
    meter.push_back(run_meter(0));
    xvel.push_back(recorded_xvel(0));
    tables.push_back(button_table(0));
  });
  ASSERT_EQ(meter.front(), kTurboFullBar);
  // Running: 8.0 px a tick towards the computer, the stance's buttons, one off the meter a tick.
  u32 running = 0, first = 0;
  for (u32 f = 0; f < xvel.size(); ++f)
    if (xvel[f] == kRunSpeed) {
      if (!running++) first = f;
      EXPECT_EQ(tables[f], "bt_stance") << f;
    }
  EXPECT_GE(running, kRun - 3);
  // Stopped: the meter holds 40 frames, then grows a frame at a time.
  const u32 stop = first + running;
  const i16 low = meter[stop];
  EXPECT_NEAR(low, kTurboFullBar - static_cast<i16>(running), 1);  // the tick the run ended on
  for (u32 f = stop; f < stop + kTurboRefillDelay - 1; ++f) EXPECT_EQ(meter[f], low) << f;
  EXPECT_GT(meter[stop + kTurboRefillDelay + 5], low);
  EXPECT_LE(meter[stop + kTurboRefillDelay + 5], low + 7);
}

TEST_F(ControlInGame, EachMoveInstallsItsButtonTableAndWritesItsActionWord) {
  struct Case {
    const char* what;
    u32 pad, frames;
    const char* table;
    i16 action;
  } const cases[] = {
      {"stance", 0, 6, "bt_stance", 0x303},
      {"walk", test::kPadRight, 6, "bt_stance", 0},
      {"straight jump", input::kPadUp, 12, "bt_jump", 0x30A},
      {"flip", input::kPadUp | test::kPadLeft, 12, "bt_flip", 0x308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    std::string table;
    i16 action = -1;
    fight(10 + c.frames, [&](u32 f) {
      if (f == 0 && c.pad) hold(0, 5, 5 + c.frames, c.pad);
      if (f == 5 + c.frames - 1) {
        table = button_table(0);
        action = action_of(0);
      }
    });
    EXPECT_EQ(table, c.table);
    EXPECT_EQ(action, c.action);
  }
}

}  // namespace
}  // namespace vz
