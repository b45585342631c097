// Special moves in a two-player fight with player 2 idle: entered by the pads, struck by the real
// strike check on the generated art, answered by the real reactions, read back from game memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/special_reactions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/switches.h"
#include "game/specials/float_decoy.h"
#include "host/input/input.h"
#include "tests/game/fight_fixture.h"

namespace vz {
namespace {

// Boxes of fighter select by the character they hold.
constexpr u32 kBoxGrisk = 0, kBoxDido = 5, kBoxHalvor = 8, kBoxRobot = 12, kBoxNinja21 = 21,
              kBoxIdle = 22, kBoxSkarn = 23;

class SpecialsInFight : public test::FightFixture {
 protected:
  // A fresh two-player fight: player 1 the fighter of box `mine`, player 2 of box `his`, who
  // touches nothing.
  void duel(u32 mine, u32 his) {
    fresh();
    pick_boxes = {{{mine}, {his}}};
    press_start(6, test::kPadStart2);
  }
  static i32 y_of_obj(u32 o) { return obj_y(obj(o)); }
  i32 y_of(u32 side) const { return y_of_obj(object_of(side)); }
  static u32 find_process(u16 id) {
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (static_cast<u16>(proc(q).procid) == id) return q;
    return 0;
  }
};

// The copy stands where Halvor stood when he leapt; he jumps back from there; player 2 stays put.
TEST_F(SpecialsInFight, TheDecoyCopyStandsWhereHalvorStoodAndNeitherFighterIsMoved) {
  duel(kBoxHalvor, kBoxIdle);
  i32 launch_x = 0, launch_y = 0, his_x = 0, copy_x = 0, copy_y = 0;
  bool launched = false, copied = false;
  i32 farthest = 0, highest = 0, his_drift = 0;
  fight(200, [&](u32 f) {
    if (f == 30) taps(0, 31, "B,F,LP", 2, 2);
    if (f < 31) return;
    if (!launched && action_of(0) == kDecoyAction) {
      launched = true;
      launch_x = x_of(0), launch_y = y_of(0), his_x = x_of(1);
    }
    if (!launched) return;
    farthest = std::max(farthest, std::abs(x_of(0) - launch_x));
    highest = std::max(highest, launch_y - y_of(0));
    his_drift = std::max(his_drift, std::abs(x_of(1) - his_x));
    const u32 q = find_process(kDecoyIdP1);
    if (!copied && q && proc(q).pa8 != object_of(0)) {
      copied = true;
      copy_x = obj_x(obj(proc(q).pa8)), copy_y = y_of_obj(proc(q).pa8);
    }
  });
  ASSERT_TRUE(launched) << ::testing::PrintToString(transitions(0));
  ASSERT_TRUE(copied);
  // Seen a tick after it is made: at most one 4 px step back from his place.
  EXPECT_LE(std::abs(copy_x - launch_x), 4);
  EXPECT_EQ(copy_y, launch_y);
  // His jump back: 6 px a tick for the flight's time; never a warp.
  EXPECT_LE(farthest, 140);
  EXPECT_LE(highest, 80);
  EXPECT_EQ(his_drift, 0);
}

// Dido's shot marks its victim through his own reaction, and the stick then carries him: up while
// held up, within the band over the floor line.
TEST_F(SpecialsInFight, DidosShotMarksItsVictimAndHisStickLiftsHim) {
  duel(kBoxDido, kBoxIdle);
  bool marked = false;
  i32 rise = 0, start_y = 0, lowest_floor_gap = 1000;
  fight(180, [&](u32 f) {
    if (f == 30) {
      const u32 at = taps(0, 31, "B,F,HP", 2, 2);
      hold(0, at + 20, at + 100, input::kPadUp);
    }
    if (f == 30) start_y = y_of(1);
    if (l_vezi_zap_hit.get(1)) marked = true;
    rise = std::max(rise, start_y - y_of(1));
    if (marked) lowest_floor_gap = std::min(lowest_floor_gap, ground_y.get() - y_of(1));
  });
  EXPECT_TRUE(marked) << ::testing::PrintToString(transitions(1));
  // 3 px a tick up while held, never more than about 243 over the floor line.
  EXPECT_GE(rise, 60);
  EXPECT_LE(ground_y.get() - (start_y - rise), 243);
}

// Grisk's ghost flashes its victim through his own reaction and holds on him while he is flashed.
TEST_F(SpecialsInFight, GrisksGhostFlashesItsVictimAndHoldsOnHim) {
  duel(kBoxGrisk, kBoxIdle);
  bool flashed = false, flash_action = false;
  u32 holding = 0;
  fight(200, [&](u32 f) {
    if (f == 30) taps(0, 31, "F,D,B,LP", 2, 2);
    flashed |= l_norb_flash.get(1) != 0;
    flash_action |= action_of(1) == 0x633;
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (code_name(proc(q).pwake).rfind("ghost_hold", 0) == 0) ++holding;
  });
  EXPECT_TRUE(flashed) << ::testing::PrintToString(transitions(1));
  EXPECT_TRUE(flash_action);
  EXPECT_GE(holding, 20u) << "ticks the ghost held on him";
}

// The puddle (its row starts with Up: entered within the jump's three-tick wait, the fighter is
// still on the ground) sets him sliding when he walks in, and stays under him while he slides.
TEST_F(SpecialsInFight, ThePuddleStaysUnderHimWhileHeSlides) {
  duel(kBoxNinja21, kBoxIdle);
  u32 sliding = 0, sliding_without_puddle = 0;
  bool thrown = false;
  fight(260, [&](u32 f) {
    if (f == 30) {
      taps(0, 31, "U,D,LK", 1, 0);
      hold(1, 60, 110, button_bits(1, "F"));
    }
    thrown |= action_of(0) == 0x26;
    if (action_of(1) != 0x628) return;
    ++sliding;
    if (!find_process(0x707)) ++sliding_without_puddle;
  });
  ASSERT_TRUE(thrown) << ::testing::PrintToString(transitions(0));
  EXPECT_GE(sliding, 40u) << ::testing::PrintToString(transitions(1));
  EXPECT_EQ(sliding_without_puddle, 0u);
}

// Skarn's ground blade and the robot's homing missile strike a standing opponent: his bar falls
// and his hit reaction runs (the blade then rides on him as 0x207).
TEST_F(SpecialsInFight, TheGroundBladeAndTheHomingMissileStrikeAStandingOpponent) {
  struct Case {
    const char* what;
    u32 box;
    const char* taps;
    u16 after_hit;  // a process the hit starts (0: none to look for)
  } const cases[] = {
      {"Skarn's blade", kBoxSkarn, "F,F,RUN", 0x207},
      {"the homing missile", kBoxRobot, "F,B,HP", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    duel(c.box, kBoxIdle);
    i16 full = 0, least = 0;
    bool reacted = false, rode = false;
    fight(300, [&](u32 f) {
      if (f == 0) full = least = player(1).bar.get();
      if (f == 30) taps(0, 31, c.taps, 2, 2);
      least = std::min(least, player(1).bar.get());
      reacted |= action_of(1) == 0x503;
      rode |= c.after_hit && find_process(c.after_hit);
    });
    EXPECT_LT(least, full) << ::testing::PrintToString(transitions(1));
    EXPECT_TRUE(reacted);
    if (c.after_hit) {
      EXPECT_TRUE(rode);
    }
  }
}

}  // namespace
}  // namespace vz
