// Mercy through the pads in the whole game: in the deciding round the winner walks off, holds
// run, presses down twice and lets run go while the loser waits dizzy; the round master takes
// the mercy path, both fighters restart in the stance and the round fights on.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/specials/moves.h"
#include "host/input/input.h"
#include "tests/game/fight_fixture.h"
#include "tests/game/fixtures/waits_at.h"

namespace vz {
namespace {

class MercyInGame : public test::FightFixture {
 protected:
  // Holds `bits` for player 1 on host frames `from` .. `to` - 1.
  void hold_p1(u32 from, u32 to, u32 bits) {
    for (u32 f = from; f < to; ++f) press_start(f, bits);
  }
};

TEST_F(MercyInGame, TheWinnersRunDownDownReleaseGivesTheLoserASecondChance) {
  fresh();
  enum { kFight, kWindow, kAsked, kGranted, kFightingOn } stage = kFight;
  u32 asked_at = 0;
  i16 round = -1;
  std::string winner_wake, loser_wake;
  press_start(5);
  script = [&] {
    const u32 now = fake_host.frames;
    switch (stage) {
      case kFight:
        if (!fighting()) return;
        // Each side has a round: this one decides the match. Player 2 is out at once.
        p1_matchw.set(1);
        p2_matchw.set(1);
        p2_bar.set(0);
        round = round_num.get();
        stage = kWindow;
        return;
      case kWindow:
        // The window opens at once, but the computer may still be in the air when his bar
        // empties: he staggers only once he has landed, and only then is there a place to stand
        // off from.
        q_loser_waiting();
        if (!rC || !test::waits_at(player(1).proc.get(), dizzy_wake)) return;
        // Far enough off: the winner stands 200 pixels from the loser.
        {
          DispObj& me = obj(object_of(0));
          set_obj_x(me, x_of(1) + (x_of(0) < x_of(1) ? -200 : 200));
        }
        hold_p1(now + 1, now + 70, input::kPadRun);
        hold_p1(now + 55, now + 57, input::kPadDown);
        hold_p1(now + 61, now + 63, input::kPadDown);
        asked_at = now;
        stage = kAsked;
        return;
      case kAsked:
        if (f_mercy.get() == 1) {
          stage = kGranted;
          winner_wake = code_name(proc(player(0).proc.get()).pwake);
        }
        if (now > asked_at + 200) stop = true;
        return;
      case kGranted:
        if (!loser_wake.size() && gstate.get() == kStateRoundStart)
          loser_wake = code_name(proc(player(1).proc.get()).pwake);
        if (fighting() && p2_bar.get() == kMercyBar) {
          stage = kFightingOn;
          stop = true;
        }
        return;
      case kFightingOn: return;
    }
  };
  run(20000);
  ASSERT_GE(stage, kAsked) << "the finishing window never came";
  ASSERT_GE(stage, kGranted) << "no mercy";
  EXPECT_EQ(stage, kFightingOn) << "the round did not fight on";
  EXPECT_EQ(winner_status.get(), 0);
  EXPECT_EQ(p1_matchw.get(), 1);      // the match win taken back
  EXPECT_EQ(round_num.get(), round);  // the same round again
  EXPECT_EQ(f_mercy.get(), 1);        // Feralux finishes open for the rest of the match
  // The winner restarted at once, waiting for the round to go on; the loser only once the
  // mercy title has shown.
  EXPECT_EQ(winner_wake.rfind("wait_for_start", 0), 0u) << winner_wake;
  EXPECT_EQ(loser_wake.rfind("wait_for_start", 0), std::string::npos) << loser_wake;
  // Both fighters back in their control loops.
  for (u32 side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    const std::string wake = code_name(proc(player(side).proc.get()).pwake);
    EXPECT_TRUE(wake.rfind("joy_", 0) == 0 || wake.rfind("drone", 0) == 0 ||
                wake.rfind("d_", 0) == 0)
        << wake;
  }
}

}  // namespace
}  // namespace vz
