// Falls, landings and get-ups of fighter 0 of the duel (player 1, process id 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/control.h"
#include "game/flow/game_flow.h"
#include "game/kernel/motion.h"
#include "tests/game/fighters/strike_fixture.h"

namespace vz {
namespace {

class Falls : public test::StrikeTest {
 protected:
  static void hold(u32 bits) { switch_word.set(~bits); }
  static bool at(const char* routine) { return wake(0).rfind(routine, 0) == 0; }
  // Runs until fighter 0's process leaves the get-up (or `n` frames pass).
  static u32 until_up(u32 n) {
    for (u32 k = 0; k < n; ++k) {
      frame();
      if (!at("getup") && !at("land_on_my_back") && !at("shake_on_my_back") && !at("play_part"))
        return k + 1;
    }
    return n;
  }
};

TEST_F(Falls, ALoserStaysDownTheWinnerGetsUpAndADrawLetsBothUp) {
  struct Case {
    i16 status;
    u32 side;
    bool stays;
  } const cases[] = {
      {0, 0, false}, {1, 0, false}, {2, 0, true},  {1, 1, true},
      {2, 1, false}, {3, 0, false}, {3, 1, false}, {4, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " side " + std::to_string(c.side));
    fresh();
    winner_status.set(c.status);
    // A decided round hands a fighter who gets up to the round end: park that instead.
    for (u32 k = 0; k < winner_status_jumps.count(); ++k)
      winner_status_jumps.set(k, a_wait_forever);
    as(c.side);
    repoint(p(c.side), a_getup_reaction_exit);
    od(c.side).oflags2 |= kShadow;
    frame();
    const bool down =
        proc(p(c.side)).pwake == wait_forever_wake.address() && !(od(c.side).oflags2 & kShadow);
    EXPECT_EQ(down, c.stays);
  }
  fresh();
  fd(0).pflags |= kFlagStayDown;
  repoint(p(0), a_getup_reaction_exit);
  frame();
  EXPECT_EQ(proc(p(0)).pwake, wait_forever_wake.address());  // flagged to stay down
}

TEST_F(Falls, AHumanCutsTheGetUpIntoACrouchOrAJumpAndABossOnlyIntoAJump) {
  struct Case {
    const char* what;
    i16 ch;
    u32 at_start, during;
    const char* ends;
    bool whole;  // the whole get-up played (3 frames at 4 ticks, then 2)
  } const cases[] = {
      {"no stick", 3, 0, 0, "joy_entry", true},
      {"down from the start", 3, kStickDown, 0, "joy_getup_entry", false},
      {"down during", 3, 0, kStickDown, "", false},  // ducking
      {"up during", 3, 0, kStickUp, "angle_jump_wait", false},
      {"a boss holding down", 24, kStickDown, kStickDown, "joy_entry", true},  // ducks only once up
      {"a boss holding up", 24, 0, kStickUp, "angle_jump_wait", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    od(0).ochar = c.ch;
    hold(c.at_start);
    repoint(p(0), a_getup_reaction_exit);
    frame();
    if (!at("getup")) {
      EXPECT_TRUE(at(c.ends)) << wake(0);
      continue;
    }
    hold(c.during);
    const u32 took = until_up(40);
    EXPECT_TRUE(at(c.ends)) << wake(0);
    if (!*c.ends) {
      EXPECT_EQ(+fd(0).paction, 0x302);
    }
    EXPECT_EQ(took >= 10, c.whole) << took;
  }
}

TEST_F(Falls, TheComputerHandsTheGetUpToItsOwnDecision) {
  fd(0).pflags = 0;
  repoint(p(0), a_getup_reaction_exit);
  frames(3);
  EXPECT_FALSE(at("getup")) << wake(0);
}

TEST_F(Falls, AFallFromStandingAcceleratesAtAHalfLandsAndShakes) {
  set_obj_y(od(0), kGround - 60);
  repoint(p(0), a_fall_on_my_back);
  std::vector<i32> ys;
  bool shook = false;
  for (u32 k = 0; k < 40; ++k) {
    frame();
    ys.push_back(od(0).oyval);
    shook |= count_id(kShakeProcId) > 0;
  }
  // The first ticks: 0, 0.5, 1.0 ... pixels a tick faster each tick.
  EXPECT_EQ(ys[2] - ys[1] - (ys[1] - ys[0]), 0x8000);
  EXPECT_EQ(obj_y(od(0)), kGround);
  EXPECT_TRUE(shook);
}

TEST_F(Falls, AKnockDownFliesLandsLiesAndGetsUp) {
  // The victim of a knock-down reaction slot: the start, the flight, the landing and the get-up.
  repoint(p(0), reaction_slot(29));
  std::vector<std::string> seen;
  for (u32 k = 0; k < 120; ++k) {
    frame();
    const std::string w = wake(0);
    const std::string routine = w.substr(0, w.find_first_of(".+"));
    if (seen.empty() || seen.back() != routine) seen.push_back(routine);
  }
  // In this order, with anything between: in flight, lying, getting up, standing.
  const std::vector<std::string> want = {"flight", "play_part", "getup_common", "joy_entry"};
  size_t next = 0;
  for (const std::string& r : seen)
    if (next < want.size() && r.rfind(want[next], 0) == 0) ++next;
  EXPECT_EQ(next, want.size()) << ::testing::PrintToString(seen);
}

}  // namespace
}  // namespace vz
