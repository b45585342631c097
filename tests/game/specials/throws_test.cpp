// Every fighter's own ground throw, the repeated slams and the back-breaker, and the air throws,
// on two fighters: what each victim loses and that he always gets up, the hat throw's two forms,
// the leap's push-apart pause and the slams' button rules.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/throw_common.h"
#include "game/specials/throws.h"
#include "host/machine/regs.h"
#include "tests/game/specials/throw_duel.h"
#include "tests/support/table_rows.h"

namespace vz {

// Declared in vz, outside throws_test, so that the name means the game's routine; the back-breaker
// test starts it directly by address.
VZ_DECLARE(do_om_backsnap);

namespace throws_test {

// Filled by start and read by throws_t_thrower, since a routine cannot be handed the address as an
// argument.
u32 throws_entry = 0;
bool throws_returned = false;

VZ_DECLARE(throws_t_back);
// Calls the throw with throws_t_back as its continuation, so throws_returned shows whether the
// throw came back to its caller.
VZ_ROUTINE(throws_t_thrower) {
  VZ_BEGIN(throws_t_thrower);
  return jsrp(throws_entry, a_throws_t_back.address());
}
// The thrower's process after a hit: a reaction of its own action word.
VZ_ROUTINE(throws_t_hit) {
  VZ_BEGIN(throws_t_hit);
  // Replaces the throw's 0x504 with another action word, which is how the parked victim learns
  // that his thrower has been interrupted.
  fighter(rA13).paction = 0x321;
  VZ_JUMP(a_wait_forever);
}
// The clone's continuation: it stays where it is.
VZ_ROUTINE(throws_t_clone) {
  VZ_BEGIN(throws_t_clone);
  // Enters ego_slam directly instead of going through the dispatch, and then waits for good, so
  // the clone does not take up a player's stance.
  return jsrp(a_ego_slam.address(), a_wait_forever.address());
}
VZ_ROUTINE(throws_t_back) {
  VZ_BEGIN(throws_t_back);
  throws_returned = true;
  VZ_JUMP(a_reaction_exit);
}

class FighterThrows : public test::ThrowDuel {
 protected:
  void SetUp() override {
    ThrowDuel::SetUp();
    throws_returned = false;
  }
  // Clears the return flag along with the duel; otherwise a throw that returned in one case would
  // make the next case look as if it had returned too.
  static void fresh() {
    fresh_duel();
    throws_returned = false;
  }
  static void start(u32 at, i16 thrower, i16 victim) {
    od(0).ochar = thrower;
    od(1).ochar = victim;
    throws_entry = at;
    run_at(0, a_throws_t_thrower);
  }
  // Frames until both stand again, running `each` every frame.
  template <typename F>
  static u32 until_both_stand(u32 limit, F&& each) {
    u32 n = 0;
    while (!(standing(0) && standing(1)) && n < limit) {
      each();
      frame();
      ++n;
    }
    return n;
  }
  static u32 until_both_stand(u32 limit) {
    return until_both_stand(limit, [] {});
  }
  // Counts down from a full bar, so it gives the damage of one throw only when the case began with
  // a fresh duel.
  static i16 lost(u32 side) { return static_cast<i16>(kBarFull - player(side).bar.get()); }
};

TEST_F(FighterThrows, EachGroundThrowTakesItsOwnDamageAndLandsTheVictim) {
  std::size_t sampled = 0;
  const struct {
    i16 thrower;
    i16 damage;
  } cases[] = {
      {0, 24},
      {1, 24},
      {3, 32},
      {4, 25},
      {5, 32},
      {6, 32},
      {7, 32},
      {8, 13},
      {9, 32},
      {10, 32},
      {11, 35},
      {12, 32},
      {13, 24},
      {14, 32},
      {15, 32},
      {16, 32},
      {17, 24},
      {18, 24},
      {23, 37},
      {26, 24},
      {28, 20},
      {29, 24},
      {31, 32},
      {33, 30},
      {35, 24},
      {36, 24},
      // A human Morv who presses nothing slams once; the old Morv's watch ends after one too.
      {2, kSlamDamage},
      {34, kSlamDamage + 18},
  };
  for (const auto& c : cases) {
    // The counter also moves on for skipped rows, so every row keeps its own index whichever rows
    // are chosen.
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE("thrower " + std::to_string(c.thrower));
    fresh();
    start(a_do_body_slam.address(), c.thrower, 5);
    frame();
    // Confirms that the throw has begun; the wait below would otherwise end at once for a thrower
    // still in his stance.
    ASSERT_EQ(fd(0).paction, 0x504);
    ASSERT_LT(until_both_stand(600), 600u);
    EXPECT_EQ(lost(1), c.damage);
    EXPECT_EQ(parked_count(), 0u);
    EXPECT_EQ(obj_y(od(1)), kGround);
  }
}

// The request words a sound call can send as fighter `side` (a group picks at random: ask often).
std::set<std::string> sound_words(test::FakeHost& host, u32 side, void (*sound)()) {
  host.calls.clear();
  // With 64 calls, a word that has one chance in four is missed about once in a hundred million
  // runs. The registers are loaded anew each time, so nothing a sound call leaves in them reaches
  // the next.
  for (u32 k = 0; k < 64; ++k) {
    rA13 = player(side).proc.get();
    rA8 = player(side).obj.get();
    sound();
  }
  return {host.calls.begin(), host.calls.end()};
}

TEST_F(FighterThrows, OnlyTheThrowersWithoutAVoiceSkipItAndFerroxUsesHisOwnSounds) {
  const struct {
    i16 thrower;
    bool voice;
    bool own_sounds;  // fighter sounds 0, 1 and 2 in this order
  } cases[] = {{3, true, false}, {6, false, false}, {9, false, false}, {7, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("thrower " + std::to_string(c.thrower));
    fresh();
    od(0).ochar = c.thrower;
    // The words are collected for this character before the throw, and the throw then starts from
    // another fresh duel, so the sampling cannot disturb it.
    const std::set<std::string> voice = sound_words(fake_host, 0, [] { group_sound_of(4); });
    const std::set<std::string> s0 = sound_words(fake_host, 0, [] { ochar_sound_of(0); });
    const std::set<std::string> s1 = sound_words(fake_host, 0, [] { ochar_sound_of(1); });
    const std::set<std::string> s2 = sound_words(fake_host, 0, [] { ochar_sound_of(2); });
    // With an empty set nothing could match, and the rows that expect no voice would pass without
    // testing anything.
    ASSERT_FALSE(voice.empty());
    fresh();
    start(a_do_body_slam.address(), c.thrower, 5);
    // Drops whatever was logged up to here, so the calls looked at below come from the frames of
    // the throw.
    fake_host.calls.clear();
    ASSERT_LT(until_both_stand(600), 600u);
    bool voiced = false;
    std::vector<int> own;
    for (const std::string& call : fake_host.calls) {
      voiced |= voice.count(call) > 0;
      // A word found in several sets counts for the lowest number. Calls outside the three sets
      // are passed over, but a repeat or a changed order makes the comparison with 0, 1, 2 fail.
      if (s0.count(call))
        own.push_back(0);
      else if (s1.count(call))
        own.push_back(1);
      else if (s2.count(call))
        own.push_back(2);
    }
    EXPECT_EQ(voiced, c.voice);
    if (c.own_sounds) {
      EXPECT_EQ(own, (std::vector<int>{0, 1, 2}));
    }
  }
}

TEST_F(FighterThrows, TheClonesThrowLinksTheVictimToTheOtherPlayerBeforeHeLands) {
  // A clone of player 1 stands in as player 2's opponent and throws him.
  const u32 clone = obj_take();
  // The clone carries player 1's object id and a character that has a ground throw, but it is a
  // separate object with its own process.
  obj(clone).oid = 1;
  obj(clone).ochar = 3;
  set_obj_x(obj(clone), 150);
  set_obj_y(obj(clone), kGround);
  obj_insert(objlst.addr(), clone);
  // getprc takes its input in registers: the list head in rA13, the id in rA1, the routine in rA7
  // and the object in rA8. The new process comes back in rA0.
  rA13 = active.addr();
  rA1 = 1;
  rA7 = a_throws_t_clone;
  rA8 = clone;
  getprc();
  const u32 clone_proc = rA0;
  fighter(clone_proc).pground = kGround;
  // The links are set in both directions between the clone and player 2. Player 1 is left out, so
  // player 2 can be linked to him again only by the throw itself.
  fighter(clone_proc).popp_obj = o(1);
  fighter(clone_proc).popp_proc = p(1);
  fd(1).popp_obj = clone;
  fd(1).popp_proc = clone_proc;
  od(1).ochar = 5;
  bool linked_in_air = false;  // at the landing
  for (u32 n = 0; n < 400 && !standing(1); ++n) {
    // Becomes true once a landing frame shows both the process and the object of player 1 as his
    // opponent, and then stays true; one of the two links alone is not enough.
    frame();
    // His landing (lying on his back) starts linked to player 1 again.
    if (code_name(proc(p(1)).pwake).rfind("land_on_my_back", 0) == 0 && !linked_in_air)
      linked_in_air = fd(1).popp_proc == p(0) && fd(1).popp_obj == o(0);
  }
  EXPECT_TRUE(standing(1));
  EXPECT_TRUE(linked_in_air);
  // A clone's throw costs far less than the 32 that the same character 3 takes off in his own
  // ground throw.
  EXPECT_EQ(lost(1), 8);
  EXPECT_EQ(parked_count(), 0u);
}

TEST_F(FighterThrows, AThrowerHitBeforeTheReleaseFreesHisVictimStandingAndUndamaged) {
  const struct {
    const char* name;
    u32 entry;
    i16 thrower;
  } cases[] = {
      {"belvane", a_do_body_slam.address(), 8}, {"irrath", a_do_body_slam.address(), 11},
      {"zorrin", a_do_body_slam.address(), 28}, {"hat", a_do_body_slam.address(), 33},
      {"morv", a_do_body_slam.address(), 2},    {"old morv", a_do_body_slam.address(), 34},
      {"nj", a_do_body_slam.address(), 18},     {"tavro in the air", a_do_air_slam.address(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start(c.entry, c.thrower, 5);
    frames(4);
    // After four frames the victim must be parked and not yet released; without this check a throw
    // that never held him would pass as a clean escape.
    ASSERT_EQ(parked_count(), 1u);
    run_at(0, a_throws_t_hit);
    frames(2);
    EXPECT_EQ(parked_count(), 0u);
    EXPECT_EQ(obj_y(od(1)), kGround);
    EXPECT_EQ(player(1).bar.get(), kBarFull);
  }
}

TEST_F(FighterThrows, TheFamilyTableNamesEveryMemberOnceAndEndsEachRow) {
  for (u32 r = 0; r < kGroundThrows; ++r) {
    SCOPED_TRACE(ground_throws[r].name);
    // The lookup gives one index per name, so if two rows shared a name, at least one of them
    // would get the other's index and fail.
    EXPECT_EQ(ground_throw_row(ground_throws[r].name), r);
    bool released = false, ends = false;
    for (const ThrowStep& s : ground_throws[r].steps) {
      // The loop stops at the first ending step, so a release placed behind kEnd or kDropLand does
      // not count. kDropLand closes a row just as kEnd does.
      released |= s.op == ThrowOp::kRelease;
      if (s.op == ThrowOp::kEnd || s.op == ThrowOp::kDropLand) {
        ends = true;
        break;
      }
    }
    EXPECT_TRUE(released);
    EXPECT_TRUE(ends);
  }
  // An unknown name gives the row count, one past the last valid index.
  EXPECT_EQ(ground_throw_row("no_such_throw"), kGroundThrows);
}

TEST_F(FighterThrows, MorvSlamsFourTimesForTheComputerOrWhileHighPunchKeepsComing) {
  const struct {
    const char* name;
    bool human;
    // The rows with 12 and 13 mark the edge: a press every 12 frames keeps the slams going to
    // four, one frame more between presses stops them after the first.
    u32 hp_every;  // 0: never pressed
    bool low_punch;
    i16 damage;
  } cases[] = {
      {"computer", false, 0, false, 4 * kSlamDamage},
      {"human, nothing pressed", true, 0, false, kSlamDamage},
      {"human, high punch every 12", true, 12, false, 4 * kSlamDamage},
      {"human, high punch every 13", true, 13, false, kSlamDamage},
      {"human, low punch in the lift", true, 1, true, kSlamDamage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    fd(0).pflags = c.human ? kFlagHuman : 0;
    u32 n = 0;
    auto press = [&] {
      // With hp_every at 12 the stamps fall on n = 0, 12, 24 and so on; at 1 they fall on every
      // frame, so the low punch row shows that one low punch outweighs a steady high punch.
      if (c.hp_every && n % c.hp_every == 0) l_hp.set(0, static_cast<i16>(tick.get()));
      // Setting the lowest bit keeps the stamp from ever being 0, whatever the tick is.
      if (c.low_punch && n == 12) l_lp.set(0, static_cast<i16>(tick.get() | 1));
      ++n;
    };
    // The press for n = 0 is stamped before the throw starts, so the first frame already finds it.
    press();
    start(a_do_body_slam.address(), 2, 5);
    // A computer thrower stands in the computer's own stance: wait for the victim and the end
    // of the throw.
    // The buttons are stamped after the frame, as a press the thrower sees only on his next run.
    for (u32 k = 0; k < 800 && !(standing(1) && fd(0).paction != 0x504); ++k) {
      frame();
      press();
    }
    ASSERT_TRUE(standing(1));
    EXPECT_EQ(lost(1), c.damage);
    EXPECT_EQ(parked_count(), 0u);
  }
}

TEST_F(FighterThrows, TheHatThrowTakesItsShortFormUpTo256PixelsOfRoom) {
  // The victim stands to my left, so his room is his distance from the left edge.
  const struct {
    i32 room;
    i16 victim;
  } cases[] = {{256, 5}, {256, 29}, {257, 5}, {257, 29}};
  i32 x[4] = {};
  for (u32 i = 0; i < 4; ++i) {
    fresh();
    // For 256 pixels of room the thrower stands at 316 and the victim at 256, both placed anew in
    // every case.
    set_obj_x(od(0), cases[i].room + 60);
    set_obj_x(od(1), cases[i].room);
    od(0).oflags = kFlipX;
    od(1).oflags = 0;
    start(a_do_body_slam.address(), 33, cases[i].victim);
    frames(2);
    x[i] = obj_x(od(1));
    ASSERT_LT(until_both_stand(600), 600u);
    EXPECT_EQ(lost(1), 30);
  }
  EXPECT_EQ(std::abs(x[1] - x[0]), 16) << "only Tyvask is shifted in the short form";
  EXPECT_EQ(x[3], x[2]) << "no shift in the long form";
}

TEST_F(FighterThrows, BelvanesLeapKeepsThePushApartOffAndEndsWith64) {
  start(a_do_body_slam.address(), 8, 5);
  // `renewed` starts true and one airborne frame without push-apart time makes it false for good;
  // the check of `airborne` keeps it from passing when he never leaves the ground.
  bool airborne = false, renewed = true;
  for (u32 n = 0; n < 200 && !standing(0); ++n) {
    frame();
    // Smaller y is higher, so this means more than four pixels above the ground.
    if (obj_y(od(0)) < kGround - 4) {
      airborne = true;
      renewed &= f_norepell.get() > 0;
    }
    if (airborne && obj_y(od(0)) >= kGround && fd(1).paction == 0x62E) {
      // A bound of 60 instead of 64 allows for a few counts used up before the landing is seen.
      EXPECT_GE(f_norepell.get(), 60);
      break;
    }
  }
  EXPECT_TRUE(airborne);
  EXPECT_TRUE(renewed);
}

TEST_F(FighterThrows, AirThrowsLandTheVictimAndReturnOrEndAsTheirOwn) {
  const struct {
    i16 thrower;
    bool returns;
    i16 damage;
  } cases[] = {{0, true, 16}, {8, true, 25}, {14, false, 32}, {18, true, 24}, {22, true, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE("air thrower " + std::to_string(c.thrower));
    fresh();
    // Both fighters are lifted by the same 60 pixels, so the throw starts in the air and the final
    // check at kGround shows that the thrower really came down.
    set_obj_y(od(0), kGround - 60);
    set_obj_y(od(1), kGround - 60);
    start(a_do_air_slam.address(), c.thrower, 5);
    frame();
    EXPECT_EQ(f_norepell.get(), kAirThrowNoRepell);
    ASSERT_LT(until_both_stand(600), 600u);
    EXPECT_EQ(throws_returned, c.returns);
    EXPECT_EQ(lost(1), c.damage);
    EXPECT_EQ(parked_count(), 0u);
    EXPECT_EQ(obj_y(od(0)), kGround);
  }
}

TEST_F(FighterThrows, TheNinjaAirThrowFallsBothBodiesAtAQuarter) {
  set_obj_y(od(0), kGround - 80);
  set_obj_y(od(1), kGround - 80);
  start(a_do_air_slam.address(), 18, 5);
  frames(2);
  // 0x4000 is a quarter of 0x10000. The two bodies need the same value, or they would drift apart
  // as they fall.
  EXPECT_EQ(od(0).ograv, 0x4000);
  EXPECT_EQ(od(1).ograv, 0x4000);
}

TEST_F(FighterThrows, TheBackBreakerFlingsEveryVictimAndABossKeepsHisLyingFrame) {
  for (i16 victim : {5, 24}) {
    SCOPED_TRACE("victim " + std::to_string(victim));
    fresh();
    set_obj_y(od(0), kGround - 40);
    start(a_do_om_backsnap.address(), 34, victim);
    frame();
    EXPECT_EQ(fd(0).paction, 0x403);
    EXPECT_EQ(f_norepell.get(), 64);
    // The loop leaves at the first loss of energy before storing the shape, so `lying` holds the
    // picture from the frame before the blow. A boss must still show it after the blow.
    u32 lying = 0;
    for (u32 n = 0; n < 60; ++n) {
      frame();
      if (player(1).bar.get() < kBarFull) break;
      lying = od(1).oshape;
    }
    EXPECT_NE(od(1).oshape, 0u) << "a picture is always shown";
    if (victim == 24) {
      EXPECT_EQ(od(1).oshape, lying);
    }
    ASSERT_LT(until_both_stand(600), 600u);
    // The amount of 26 is checked for the ordinary victim; for the boss the case covers his
    // picture and that nobody stays parked.
    if (victim == 5) {
      EXPECT_EQ(lost(1), 26);
    }
    EXPECT_EQ(parked_count(), 0u);
  }
}

}  // namespace throws_test
}  // namespace vz
