// The spear on a rope: its visible length and place tick by tick, the pull of a victim struck
// while the thrower waits, the release of one struck later, a block, a reflecting opponent, and
// how long a pulled victim stays. Also the scripted checks the zap duel uses.
#include "game/specials/spear.h"
#include "game/kernel/actions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/fighters/special_reactions.h"
#include "game/specials/conditions.h"
#include "tests/game/specials/zap_duel.h"

namespace vz::test {

// One instance shared by the check routines and the test bodies; the routines take no arguments,
// so the script and the counters have to live outside them.
ZapAnswers& zap_answers() {
  static ZapAnswers a;
  return a;
}
u32 zap_duel_row = 0;
bool zap_duel_returned = false;

// Answers by count, not by distance. n is the number of this test from 0, and every test from
// connect_from on connects; a negative value never does. The count is made signed so that it
// compares properly with a negative script.
VZ_ROUTINE(zap_duel_check) {
  VZ_BEGIN(zap_duel_check);
  {
    ZapAnswers& a = zap_answers();
    const i32 n = static_cast<i32>(a.checks++);
    const bool hit = a.connect_from >= 0 && n >= a.connect_from;
    rC = hit ? 1 : 0;
    rB2 = hit && a.blocked ? 1 : 0;
  }
  VZ_END;
}
// Has its own counter and start, so boxed tests can be scripted apart from the plain ones. The low
// word of each box is kept for tests to read back.
VZ_ROUTINE(zap_duel_box) {
  VZ_BEGIN(zap_duel_box);
  {
    ZapAnswers& a = zap_answers();
    a.box_words.push_back(rA1 & 0xFFFF);
    const i32 n = static_cast<i32>(a.boxes++);
    const bool hit = a.box_from >= 0 && n >= a.box_from;
    rC = hit ? 1 : 0;
    rB2 = hit && a.blocked ? 1 : 0;
  }
  VZ_END;
}
// Counts the call and reports a miss each time; it has no script.
VZ_ROUTINE(zap_duel_test) {
  VZ_BEGIN(zap_duel_test);
  ++zap_answers().tests;
  rC = 0;
  VZ_END;
}
VZ_ROUTINE(zap_duel_thrower) {
  VZ_BEGIN(zap_duel_thrower);
  rA0 = zap_duel_row;
  VZ_JSRP(a_do_zap);
  zap_duel_returned = true;
  VZ_JUMP(a_wait_forever);
}

namespace {

constexpr i16 kSpearActPull = 0x11A, kSpearActSpeared = 0x623;

class Spear : public ZapDuel {
 protected:
  // The spear: the object the projectile process moves in step with its rope.
  static u32 spear_of(u32 proc_addr) { return proc(proc_addr).pa10; }
};

TEST_F(Spear, TheSpearsLengthAndPlaceFollowTheRopesReach) {
  // base is the reach from which the length is taken, as |base - distance|. With base 223 and the
  // rope 100 px from the thrower, the spear shows 123. It depends on the fighter too: row 36 has
  // 223 for 18 and 255 for 22.
  struct Case {
    u32 row;
    i16 ch;
    i32 base;
  } const cases[] = {{36, 18, 223}, {36, 22, 255}, {30, 14, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " fighter " + std::to_string(c.ch));
    fresh();
    throw_row(c.row, c.ch, 5, 300);
    ASSERT_LT(until_projectile(), 80u);
    const u32 pp = projectile(), rope = picture();
    fight_frame();
    u32 spear = spear_of(pp);
    ASSERT_NE(spear, 0u);
    EXPECT_EQ(obj(rope).oimg, spear_rope_img.addr());
    EXPECT_EQ(obj(rope).oxvel, 0xA0000);
    // The last values of all three are kept because the place is checked as a change: the rope's
    // step plus the growth in length must equal the spear's step.
    i32 last_x = obj_x(obj(spear)), last_len = obj(spear).ofset, last_rope = obj_x(obj(rope));
    for (int t = 0; t < 6 && projectile(); ++t) {
      // The length is measured from where the rope was when the tick began.
      const i32 d = std::abs(obj_x(od(0)) - obj_x(obj(rope)));
      fight_frame();
      EXPECT_EQ(obj(spear).ofset, std::abs(c.base - d)) << "tick " << t;
      EXPECT_EQ(obj(spear).ofset, spear_length(c.ch, d));
      // The spear moves with the rope and by the change of its length.
      EXPECT_EQ(obj_x(obj(spear)) - last_x,
                (obj_x(obj(rope)) - last_rope) + (obj(spear).ofset - last_len))
          << "tick " << t;
      last_x = obj_x(obj(spear)), last_len = obj(spear).ofset, last_rope = obj_x(obj(rope));
    }
  }
  EXPECT_EQ(spear_rope_img.get(0), 0);
  EXPECT_EQ(spear_rope_img.get(1), 0);
  for (u32 k = 2; k < kSpearRopeWords; ++k) EXPECT_EQ(spear_rope_img.get(k), -16);
}

TEST_F(Spear, AStrikeDuringTheWaitPullsABlockOrALateStrikeNeverDoes) {
  struct Case {
    const char* what;
    bool blocked, interrupted;
    bool pulls;
  } const cases[] = {
      {"struck while he waits", false, false, true},
      {"blocked while he waits", true, false, false},
      {"struck after he was interrupted", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    throw_row(36, 18, 5, 160);
    ASSERT_LT(until_projectile(), 80u);
    const u32 objects_before = objects_with_id(kProjIdP1);
    EXPECT_EQ(objects_before, 1u) << "the rope (the spear keeps its thrower's id)";
    if (c.interrupted) {
      // Takes the thrower out of his wait before anything connects, which is all that separates a
      // late strike from one that pulls.
      repoint(p(0), a_wait_forever);
      fight_frame();
    }
    // Lets one more test miss first. If five tests have been made, number 5 misses and number 6
    // connects, so the strike falls in flight.
    zap_answers().connect_from = static_cast<i32>(zap_answers().checks) + 1;
    zap_answers().blocked = c.blocked;
    bool pulled = false, released = false;
    // The pull action and the victim's release may last only part of the 200 frames, so they are
    // gathered on every frame and not read at the end.
    for (int t = 0; t < 200; ++t) {
      fight_frame();
      pulled |= fd(0).paction == kSpearActPull;
      released |= !parked(1);
    }
    EXPECT_EQ(pulled, c.pulls);
    EXPECT_EQ(projectile(), 0u) << "the spear's process ends on every path";
    EXPECT_EQ(objects_with_id(kProjIdP1), 0u) << "the rope is gone";
    EXPECT_EQ(objects_with_id(obj(o(0)).oid), 1u) << "the spear is gone (its thrower stays)";
    EXPECT_EQ(objects_with_id(obj(o(1)).oid), 1u) << "the victim stays";
    if (c.pulls) {
      EXPECT_LE(std::abs(obj_x(od(0)) - obj_x(od(1))), 64 + 8) << "pulled in";
      EXPECT_TRUE(in_stance(0)) << wake_of(0);
      rA8 = o(0);
      rA0 = l_spear.addr();
      get_tsl();
      EXPECT_LT(rA1, 200u) << "stamped when the pull ended";
    } else if (c.interrupted) {
      EXPECT_TRUE(released) << "the struck victim is let go";
    } else {
      EXPECT_TRUE(parked(1)) << "a block leaves him be";
    }
  }
}

// connect_from 0 would make any test connect, so the unchanged count shows that the test is
// skipped. The reflecting action is written again after each frame in case that frame replaced it.
TEST_F(Spear, AReflectingOpponentIsNeverTestedAndTheSpearFliesOn) {
  throw_row(36, 22, 5, 160);
  ASSERT_LT(until_projectile(), 80u);
  fd(1).paction = kActReflect;
  zap_answers().connect_from = 0;
  const u32 checks = zap_answers().checks;
  for (int t = 0; t < 120 && projectile(); ++t) {
    fight_frame();
    fd(1).paction = kActReflect;
  }
  EXPECT_EQ(zap_answers().checks, checks);
  EXPECT_EQ(projectile(), 0u) << "off the screen";
  EXPECT_NE(fd(0).paction, kSpearActPull);
}

TEST_F(Spear, APulledBossLeavesAfterTwentyTicksOthersStayDazed) {
  // The limits leave a few ticks of play around each stay, since the count starts at the first
  // frame seen with the pull over, not at the wait's own start.
  struct Case {
    i16 his;
    u32 min_ticks, max_ticks;
  } const cases[] = {{30, 19, 23}, {5, 60, 68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.his);
    fresh();
    throw_row(36, 18, c.his, 160);
    ASSERT_LT(until_projectile(), 80u);
    zap_answers().connect_from = static_cast<i32>(zap_answers().checks) + 1;
    // Counting must not begin while he is still being drawn in, so both conditions are needed: his
    // process waits in spear_victim_pull and he is within 64 px. rfind with position 0 tests
    // whether the name starts so.
    u32 t = 0;
    while (wake_of(1).rfind("spear_victim_pull", 0) != 0 ||
           std::abs(obj_x(od(0)) - obj_x(od(1))) > 64) {
      fight_frame();
      ASSERT_LT(++t, 300u) << wake_of(1);
    }
    // Counts the frames until he leaves that wait. The cap of 200 lies above both upper limits, so
    // a victim who never leaves fails the check below.
    u32 held = 0;
    while (wake_of(1).rfind("spear_victim_pull", 0) == 0 && held < 200) {
      fight_frame();
      ++held;
    }
    EXPECT_GE(held, c.min_ticks);
    EXPECT_LE(held, c.max_ticks);
    EXPECT_LE(std::abs(obj_x(od(0)) - obj_x(od(1))), 64);
  }
}

}  // namespace
}  // namespace vz::test
