// Throws on two fighters: the dispatch by the thrower's id (and its refusals), the ground and air
// starts, parking and release, the thrower interrupted before the release, the table-driven
// landings, and every thrower against every victim coming to a landing with nobody left parked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/falls.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/specials/throw_common.h"
#include "host/machine/regs.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace throw_common_test {

// Routines take no arguments, so start_throw leaves the address here and throw_test_thrower picks
// it up.
u32 entry = 0;  // do_body_slam or do_air_slam
// Stays false when a throw ends in reaction_exit on its own, because the caller's continuation is
// then dropped.
bool returned = false;
u32 effects_50 = 0;

VZ_DECLARE(throw_test_back);
// The throw is called with throw_test_back as its continuation, so a throw that returns to its
// caller is told apart from one that does not.
VZ_ROUTINE(throw_test_thrower) {
  VZ_BEGIN(throw_test_thrower);
  return jsrp(entry, a_throw_test_back.address());
}
VZ_ROUTINE(throw_test_back) {
  VZ_BEGIN(throw_test_back);
  returned = true;
  VZ_JUMP(a_reaction_exit);
}
// Takes the effect's place in fx_table, so a test can count the starts without running the real
// effect.
VZ_ROUTINE(throw_test_fx50) {
  VZ_BEGIN(throw_test_fx50);
  ++effects_50;
  VZ_SUCIDE;
}
// The thrower's process after a hit: a reaction of its own action word.
VZ_ROUTINE(throw_test_hit) {
  VZ_BEGIN(throw_test_hit);
  // The parked victim holds the thrower's action word 0x504 in pa11. Any other word here, such as
  // 0x321, tells him the throw is no longer going on.
  fighter(rA13).paction = 0x321;
  VZ_JUMP(a_wait_forever);
}

class Throws : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  // The table tests call this before every case, so the flag, the effect count and the fighters'
  // state do not carry over from the case before.
  static void fresh() {
    reset_duel();
    f_start.set(1);
    returned = false;
    effects_50 = 0;
    fx_table.set(kFxThrowFlag, a_throw_test_fx50.address());
  }
  // Both characters are set before the process starts, since the throw is dispatched by the
  // thrower's ochar.
  static void start_throw(u32 at, i16 thrower, i16 victim) {
    od(0).ochar = thrower;
    od(1).ochar = victim;
    entry = at;
    run_at(0, a_throw_test_thrower);
  }
  static bool in_stance(u32 side) {
    // A search limited to position 0 is a prefix test, so a wake point whose name merely continues
    // after joy_entry counts as well.
    return code_name(proc(p(side)).pwake).rfind("joy_entry", 0) == 0;
  }
  static bool parked(u32 side) { return proc(p(side)).pwake == flipped_pause_wait.address(); }
  // Walks the whole active list, not just the two fighters, so a parked process that belongs to
  // neither of them is also found.
  static u32 parked_anywhere() {
    u32 n = 0;
    for (u32 q = active.get(); q; q = proc(q).plink)
      n += proc(q).pwake == flipped_pause_wait.address();
    return n;
  }
  // Frames until both fighters stand in their stance again (at most `limit`).
  static u32 until_both_stand(u32 limit) {
    // Gives 0 if both stand already and `limit` on a time-out, which is why callers assert a
    // result below the limit.
    u32 n = 0;
    while (!(in_stance(0) && in_stance(1)) && n < limit) {
      frame();
      ++n;
    }
    return n;
  }
  static u32 frames_until_parked(u32 side, u32 limit = 10) {
    // The check comes before the frame: 0 means he was parked on entry, and a result equal to
    // `limit` means he was not seen parked.
    for (u32 n = 0; n < limit; ++n) {
      if (parked(side)) return n;
      frame();
    }
    return limit;
  }
};

TEST_F(Throws, TheStartsParkTheVictimAndLeaveThePushApartOff) {
  const struct {
    const char* name;
    u32 entry;
    i16 thrower;
    // Thrower 3 has a ground throw but no air throw, so the air row needs another id, here 0.
    i16 norepell;
  } cases[] = {
      {"ground", a_do_body_slam.address(), 3, kGroundThrowNoRepell},
      {"air", a_do_air_slam.address(), 0, kAirThrowNoRepell},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start_throw(c.entry, c.thrower, 5);
    frame();
    EXPECT_EQ(f_norepell.get(), c.norepell);
    EXPECT_EQ(fd(0).paction, 0x504);
    EXPECT_EQ(fd(1).paction, 0);
    EXPECT_TRUE(fd(1).pflags & kFlagTakenOver);
    // The victim's own action word is 0 by now; pa11 keeps the thrower's word, against which the
    // throw can be seen to have been broken off.
    EXPECT_EQ(proc(p(1)).pa11, 0x504u);
    EXPECT_LT(frames_until_parked(1), 10u);
  }
}

TEST_F(Throws, OnlyAGroundThrowWithTheGameFlagStartsItsEffect) {
  const struct {
    const char* name;
    u32 entry;
    i16 thrower;
    bool flag;
    // The first two rows differ in the flag alone, and the third keeps the flag but changes the
    // kind of throw, so each condition is tested by itself.
    u32 effects;
  } cases[] = {
      {"ground, flag", a_do_body_slam.address(), 3, true, 1},
      {"ground, no flag", a_do_body_slam.address(), 3, false, 0},
      {"air, flag", a_do_air_slam.address(), 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    f_gameflags.set(c.flag ? kThrowFxGameflag : 0);
    start_throw(c.entry, c.thrower, 5);
    frames(3);
    EXPECT_EQ(effects_50, c.effects);
  }
}

TEST_F(Throws, TheOldVersionsThrowAsTavroWithAnimation76) {
  for (i16 id : {35, 36}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(body_slam_table.get(static_cast<u32>(id)), body_slam_table.get(0));
    EXPECT_EQ(thrown_ani_table.get(static_cast<u32>(id)), 76);
    fresh();
    start_throw(a_do_body_slam.address(), id, 5);
    frame();
    as(1);
    rA9 = 76;
    // Turns the animation number 76 in rA9 into the script address for the fighter chosen by
    // as(1). In the thrower's process pa11 holds that script, while in the victim's it holds the
    // action word.
    get_char_ani();
    EXPECT_EQ(proc(p(0)).pa11, rA9) << "the victim's thrown-by script";
  }
}

TEST_F(Throws, AThrowerHitBeforeTheReleaseFreesTheVictimStandingAndUndamaged) {
  start_throw(a_do_body_slam.address(), 3, 5);
  ASSERT_LT(frames_until_parked(1), 10u);
  // Lifts the victim 20 pixels, so finding him at kGround afterwards proves that the release put
  // him down and he was not simply there all along.
  set_obj_y(od(1), kGround - 20);
  run_at(0, a_throw_test_hit);
  frames(2);
  EXPECT_FALSE(parked(1));
  EXPECT_EQ(obj_y(od(1)), kGround);
  EXPECT_EQ(player(1).bar.get(), kBarFull);
  frames(3);
  EXPECT_TRUE(in_stance(1)) << code_name(proc(p(1)).pwake);
}

TEST_F(Throws, AVictimWhoseThrowerHasGoneLeavesThePause) {
  start_throw(a_do_body_slam.address(), 3, 5);
  ASSERT_LT(frames_until_parked(1), 10u);
  // kill takes its process in rA0. Unlike the hit case, no thrower with a changed action word is
  // left; the process itself is gone.
  rA0 = p(0);
  kill();
  frames(2);
  EXPECT_FALSE(parked(1));
  EXPECT_EQ(player(1).bar.get(), kBarFull);
}

// The amount follows the thrower, not the landing routine: id 23 costs 37 through both
// a_thrown_by_nj and a_thrown_by_quilla.
TEST_F(Throws, TheTableDrivenLandingsTakeTheThrowersDamage) {
  const struct {
    u32 routine;
    i16 thrower;
    i16 damage;
  } cases[] = {
      {a_thrown_by_nj.address(), 23, 37},    {a_thrown_by_nj.address(), 18, 24},
      {a_thrown_by_quilla.address(), 1, 24}, {a_thrown_by_quilla.address(), 23, 37},
      {a_thrown_by_tavro.address(), 0, 24},  {a_thrown_by_tavro.address(), 36, 24},
      {a_thrown_by_tavro.address(), 25, 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(code_name(c.routine) + " by " + std::to_string(c.thrower));
    fresh();
    od(0).ochar = c.thrower;
    as(1);
    // No throw has run here, so the victim is given a script by hand: animation 30 is looked up
    // for him and stored in pa9 before the landing starts.
    rA9 = 30;
    get_char_ani();
    proc(p(1)).pa9 = rA9;
    run_at(1, c.routine);
    u32 n = 0;
    while (!in_stance(1) && n < 300) {
      frame();
      ++n;
    }
    EXPECT_LT(n, 300u);
    EXPECT_EQ(player(1).bar.get(), kBarFull - c.damage);
    EXPECT_EQ(obj_y(od(1)), kGround);
  }
}

// Ids 35, 36 and 3 can throw on the ground, so their rows show that the air start refuses by its
// own table.
TEST_F(Throws, ThrowsTheTablesCannotMakeReturnTheThrowerToNormal) {
  const struct {
    const char* name;
    u32 entry;
    i16 thrower;
  } cases[] = {
      // A human boss pressing throw: his table row would park him for good.
      {"boss 24", a_do_body_slam.address(), 24},
      {"boss 30", a_do_body_slam.address(), 30},
      {"boss 32", a_do_body_slam.address(), 32},
      {"air id 35", a_do_air_slam.address(), 35},
      {"air id 36", a_do_air_slam.address(), 36},
      {"air throw of an id without one", a_do_air_slam.address(), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start_throw(c.entry, c.thrower, 5);
    frames(3);
    EXPECT_TRUE(in_stance(0)) << code_name(proc(p(0)).pwake);
    EXPECT_FALSE(returned) << "reaction_exit drops the caller";
    EXPECT_EQ(parked_anywhere(), 0u);
    EXPECT_EQ(player(1).bar.get(), kBarFull);
  }
}

TEST_F(Throws, EveryThrowerLandsEveryVictimAndLeavesNobodyParked) {
  // Id 25 counts as a boss when choosing victims but still throws; the thrower loop leaves out
  // just 24, 30 and 32.
  auto boss = [](i16 ch) { return ch == 24 || ch == 25 || ch == 30 || ch == 32; };
  // Every thrower against victims of each kind of table, every victim against two throwers.
  const i16 some_victims[] = {0, 5, 18, 29, 33};
  const i16 some_throwers[] = {3, 25};
  struct Pair {
    i16 thrower, victim;
  };
  std::vector<Pair> pairs;
  for (i16 t = 0; t < static_cast<i16>(kCharacters); ++t)
    if (t != 24 && t != 30 && t != 32)
      for (i16 v : some_victims) pairs.push_back({t, v});
  for (i16 v = 0; v < static_cast<i16>(kCharacters); ++v)
    if (!boss(v))
      for (i16 t : some_throwers) pairs.push_back({t, v});
  for (size_t i = 0; i < pairs.size(); ++i) {
    // The index runs over the full list, so a skipped pair does not renumber the later ones.
    if (!vz::test::table_row_runs(i)) continue;
    const Pair& c = pairs[i];
    SCOPED_TRACE(std::to_string(c.thrower) + " throws " + std::to_string(c.victim));
    fresh();
    start_throw(a_do_body_slam.address(), c.thrower, c.victim);
    frame();
    // Catches a refused throw at once, before the wait for both stances could mistake it for a
    // finished one.
    ASSERT_EQ(fd(0).paction, 0x504);
    const u32 n = until_both_stand(400);
    ASSERT_LT(n, 400u);
    // Belvane's leap ends in reaction_exit itself.
    EXPECT_EQ(returned, c.thrower != 8);
    EXPECT_EQ(parked_anywhere(), 0u);
    EXPECT_LT(player(1).bar.get(), kBarFull);
    EXPECT_EQ(obj_y(od(1)), kGround);
  }
}

}  // namespace throw_common_test
}  // namespace vz
