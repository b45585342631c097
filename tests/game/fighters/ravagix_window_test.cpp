// A Ravagix that fails inside the real finishing window of a whole game: the chain's one-tick
// pulse of the finishing flag ends the window at once (another finishing move is not waited
// for) and the match is recorded as the attacker's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/ravagix.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "tests/game/fight_fixture.h"
#include "tests/game/fixtures/flow_fixture.h"
#include "tests/game/fixtures/waits_at.h"

namespace vz {
namespace {
namespace ravagix_window {

class RavagixWindow : public test::FlowFixture {};

// Where the winner stands from the loser for his close elbow: well within the close range.
constexpr i32 kCloseIn = 50;

TEST_F(RavagixWindow, AFailedChainsPulseClosesTheWindowAndTheRoundIsRecorded) {
  press_start(5);
  i32 last_x = 0;
  u32 fought = 0, opened_at = 0, pressed_at = 0, pulse_at = 0, closed_at = 0, bonus_at = 0;
  std::vector<i16> deaths;
  std::unique_ptr<test::ScriptedStrikes> strikes;
  script = [&] {
    if (gstate.get() == kStateFighting && f_start.get()) {
      // Each fight: player 2's bar emptied 10 ticks in, until the match is decided.
      if (++fought == 10 && p1_matchw.get() < 2) player(1).bar.set(0);
    } else if (winner_status.get() != kWinnerDecided) {
      fought = 0;
    }
    // The loser dizzy and still.
    const i32 his_x = p2_obj.get() ? obj_x(obj(p2_obj.get())) : 0;
    if (!opened_at && winner_status.get() == kWinnerDecided && round_zero_block().window &&
        test::waits_at(player(1).proc.get(), dizzy_wake) && his_x == last_x)
      opened_at = fake_host.frames;
    last_x = his_x;
    // Kept close to the dizzy loser, on whichever side the winner stands, until the close elbow
    // a few ticks later opens the chain; no step is ever pressed.
    if (opened_at && fake_host.frames <= opened_at + 8) {
      DispObj& me = obj(p1_obj.get());
      DispObj& him = obj(p2_obj.get());
      him.oxvel = 0;  // what is left of the knock-out's slide
      set_obj_x(me, obj_x(him) + (obj_x(me) < obj_x(him) ? -kCloseIn : kCloseIn));
    }
    if (opened_at && !pressed_at && fake_host.frames == opened_at + 4) {
      pressed_at = fake_host.frames;
      // The elbow lands (the fixture's fighters have no strike boxes); nothing after it does.
      strikes =
          std::make_unique<test::ScriptedStrikes>(std::vector<test::Strike>{test::Strike::kHit});
      for (u32 f = pressed_at; f < pressed_at + 3; ++f) press_start(f, test::kPadHighPunch1);
    }
    if (pressed_at && (deaths.empty() || deaths.back() != f_death.get()))
      deaths.push_back(f_death.get());
    if (!pulse_at && f_death.get() == -1) pulse_at = fake_host.frames;
    if (opened_at && !closed_at && !round_zero_block().window) closed_at = fake_host.frames;
    if (closed_at && gstate.get() == kStateBonus) {
      bonus_at = fake_host.frames;
      stop = true;
    }
  };
  run(12000);
  strikes.reset();
  ASSERT_NE(opened_at, 0u) << "the finishing window never opened on a dizzy loser";
  ASSERT_NE(pulse_at, 0u) << "no failed chain: " << ::testing::PrintToString(deaths);
  // The chain ran (finishing kind 6), failed with its pulse, and left the flag at 0.
  const auto ravagix = std::find(deaths.begin(), deaths.end(), kDeathRavagix);
  ASSERT_NE(ravagix, deaths.end()) << ::testing::PrintToString(deaths);
  const auto minus = std::find(ravagix, deaths.end(), static_cast<i16>(-1));
  ASSERT_NE(minus, deaths.end());
  ASSERT_NE(minus + 1, deaths.end());
  EXPECT_EQ(*(minus + 1), 0);
  // The window closed on the pulse, well before its own 512 ticks ran out.
  ASSERT_NE(closed_at, 0u);
  EXPECT_LE(closed_at - pulse_at, 2u);
  // The round is recorded: the match is player 1's and the flow goes on to the bonus count.
  ASSERT_NE(bonus_at, 0u);
  EXPECT_EQ(p1_matchw.get(), 2);
  EXPECT_EQ(p2_matchw.get(), 0);
}

}  // namespace ravagix_window
}  // namespace
}  // namespace vz
