// Zavo's arcing shot and its trail, and Zorrin's and the old forms' shots: the trail follows the
// shot's path a tick apart and goes whole along its own links; Zorrin's shot thrown away comes
// back from the other edge; the old Zorrin's close boxes; the old Dorin Vey's shot steered or
// bounced.
#include "game/specials/arcing.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/fighters/control.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "tests/game/specials/zap_duel.h"

namespace vz::test {

// The reflection's test of the shot against him: always within reach.
VZ_DECLARE(arcs_reflect_test);
VZ_ROUTINE(arcs_reflect_test) {
  VZ_BEGIN(arcs_reflect_test);
  rC = 1;
  VZ_END;
}

namespace {

class Arcs : public ZapDuel {
 protected:
  // The trail pictures in link order from the shot.
  static std::vector<u32> trail_of(u32 shot) {
    std::vector<u32> out;
    for (u32 t = static_cast<u32>(obj(shot).ograv); t && out.size() < 10;
         t = static_cast<u32>(obj(t).ograv))
      out.push_back(t);
    return out;
  }
};

TEST_F(Arcs, TheTrailTracesTheShotsPathATickApartEach) {
  for (const u32 row : {51u, 52u}) {
    SCOPED_TRACE(row);
    fresh();
    throw_row(row, 31, 5, 300);
    ASSERT_LT(until_projectile(), 80u);
    const u32 pp = projectile(), shot = picture();
    fight_frame();
    const std::vector<u32> trail = trail_of(shot);
    ASSERT_EQ(trail.size(), kArcTrailLength);
    EXPECT_EQ(objects_with_id(kArcTrailIdP1), kArcTrailLength);
    EXPECT_EQ(obj(shot).oxvel, row == 51 ? 0xC0000 : 0xA0000);
    std::vector<std::pair<i32, i32>> path;
    for (int t = 0; t < 9 && projectile() == pp; ++t) {
      path.push_back({obj_x(obj(shot)), obj_y(obj(shot))});
      for (u32 k = 0; k < trail.size(); ++k) {
        const size_t back = k + 1;
        if (path.size() > back) {
          EXPECT_EQ(obj_x(obj(trail[k])), path[path.size() - 1 - back].first)
              << "tick " << t << " piece " << k;
          EXPECT_EQ(obj_y(obj(trail[k])), path[path.size() - 1 - back].second)
              << "tick " << t << " piece " << k;
        }
      }
      fight_frame();
    }
    // It falls back under its gravity.
    EXPECT_GT(obj(shot).oyvel, row == 51 ? -0x60000 : -0xA0000);
  }
}

TEST_F(Arcs, TheTrailGoesWholeOnContactAndOffScreen) {
  for (const bool contact : {true, false}) {
    SCOPED_TRACE(contact ? "contact" : "off screen");
    fresh();
    throw_row(51, 31, 5, contact ? 200 : 2000);
    ASSERT_LT(until_projectile(), 80u);
    const u32 keeper_cell = pdata<FighterData>(projectile()).pshake_obj;
    fight_frame();
    EXPECT_EQ(objects_with_id(kArcTrailIdP1), kArcTrailLength);
    if (contact) zap_answers().connect_from = static_cast<i32>(zap_answers().checks) + 2;
    u32 t = 0;
    while (objects_with_id(kArcTrailIdP1) && t++ < 120) fight_frame();
    EXPECT_LT(t, contact ? 5u : 120u);
    fight_frames(30);
    EXPECT_EQ(projectile(), 0u);
    EXPECT_FALSE(is_active_process(keeper_cell)) << "the shot's own idle process went with it";
  }
}

// Two shots of one side alive at once (the first turned back by a reflecting opponent while the
// next is thrown): the first to end takes only its own trail; the other keeps all its pictures.
TEST_F(Arcs, AShotEndingTakesOnlyItsOwnTrail) {
  throw_row(51, 31, 5, 300);
  ASSERT_LT(until_projectile(), 80u);
  const u32 first = projectile(), first_shot = picture();
  fight_frames(3);
  // He reflects: the first shot turns and flies back at the thrower.
  substitute_routine(a_strike_check_a0_test, a_arcs_reflect_test);
  fd(1).paction = 0x402;
  u32 t = 0;
  while (obj(first_shot).oxvel > 0 && t++ < 60) fight_frame();
  ASSERT_LT(obj(first_shot).oxvel, 0) << "reflected";
  fd(1).paction = 0;
  substitute_routine(a_strike_check_a0_test, a_zap_duel_test);
  // The thrower throws the next one at once.
  zap_duel_row = 51;
  run_at(0, a_zap_duel_thrower);
  u32 second_shot = 0;
  for (t = 0; t < 80 && !second_shot; ++t) {
    fight_frame();
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (static_cast<u16>(proc(q).procid) == kProjIdP1 && q != first) second_shot = proc(q).pa8;
  }
  ASSERT_NE(second_shot, 0u);
  fight_frame();
  ASSERT_EQ(trail_of(second_shot).size(), kArcTrailLength);
  t = 0;
  while (is_active_process(first) && t++ < 200) fight_frame();
  ASSERT_FALSE(is_active_process(first)) << "the reflected shot has ended";
  const std::vector<u32> trail = trail_of(second_shot);
  ASSERT_EQ(trail.size(), kArcTrailLength);
  for (const u32 piece : trail) EXPECT_EQ(static_cast<u16>(obj(piece).oid), kArcTrailIdP1);
  EXPECT_EQ(objects_with_id(kArcTrailIdP1), kArcTrailLength);
}

TEST_F(Arcs, ZorrinsShotThrownAwayComesBackFromTheOtherEdge) {
  struct Case {
    bool facing_left;
    i32 back_at;
  } const cases[] = {{false, 463}, {true, -64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing_left ? "facing left" : "facing right");
    fresh();
    worldtlx.set(0);
    if (c.facing_left) {
      od(0).oflags |= kFlipX;
      set_obj_x(od(0), 300);
    }
    throw_row(58, 28, 5, c.facing_left ? -200 : 200);
    ASSERT_LT(until_projectile(), 80u);
    const u32 pp = projectile(), pic = picture();
    i32 last = obj_x(obj(pic));
    bool wrapped = false;
    for (int t = 0; t < 150 && projectile() == pp && !wrapped; ++t) {
      fight_frame();
      const i32 x = obj_x(obj(pic));
      if (std::abs(x - last) > 100) {
        wrapped = true;
        EXPECT_NEAR(x, c.back_at, 12);
      }
      last = x;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(zap_answers().checks, 4u) << "the two close rounds only, none on its way out";
  }
}

TEST_F(Arcs, ZorrinsImpactIsMirroredOnlyWhenThrownAtHim) {
  for (const u32 row : {45u, 58u}) {
    SCOPED_TRACE(row);
    fresh();
    throw_row(row, 28, 5, 120);
    zap_answers().connect_from = 0;
    ASSERT_LT(until_projectile(), 80u);
    const u32 pic = picture();
    u32 t = 0;
    while (proj(projectile()).paction != 0x500 && t++ < 20) fight_frame();
    ASSERT_EQ(proj(projectile()).paction, 0x500);
    const bool his = (od(1).oflags & kFlipX) != 0, its = (obj(pic).oflags & kFlipX) != 0;
    EXPECT_EQ(its, row == 45 ? !his : his);
    // It follows him while its impact plays.
    p2_xvel.set(0x20000);
    fight_frame();
    EXPECT_EQ(obj(pic).oxvel, 0x20000);
  }
}

TEST_F(Arcs, TheOldZorrinsCloseBoxesGrowAndAHitNeverFlies) {
  throw_row(55, 35, 5, 90);
  zap_answers().box_from = 1;
  ASSERT_LT(until_projectile(), 80u);
  EXPECT_EQ(zap_answers().box_words, (std::vector<u32>{80, 96}));
  const u32 pp = projectile();
  EXPECT_EQ(proj(pp).paction, 0x500) << "it starts at its contact";
  EXPECT_EQ(obj(picture()).oxvel, 0);
  u32 t = 0;
  while (!zap_duel_returned && t++ < 100) fight_frame();
  EXPECT_TRUE(zap_duel_returned) << "the thrower plays out his throw";
  EXPECT_EQ(projectile(), 0u);
}

TEST_F(Arcs, TheOldDorinVeysShotBouncesOffABlock) {
  throw_row(53, 33, 5, 300);
  ASSERT_LT(until_projectile(), 80u);
  const u32 pic = picture();
  fight_frame();
  EXPECT_EQ(obj(pic).oxvel, 0xC0000);
  EXPECT_EQ(obj(pic).oyvel, 0) << "no stick held: it flies level";
  zap_answers().connect_from = static_cast<i32>(zap_answers().checks);
  zap_answers().blocked = true;
  fight_frame();
  EXPECT_EQ(obj(pic).oxvel, -0xC0000) << "turned back";
  EXPECT_EQ(std::abs(obj(pic).oyvel), 0x50000);
  fight_frames(60);
  EXPECT_EQ(projectile(), 0u);
}

// Each tick of its flight a player's stick turns the shot's climb by 0.625 px/tick (up over
// down); the computer's flies level, rising to 112 px over the ground only in a finishing move.
TEST_F(Arcs, TheOldDorinVeysShotIsSteeredByAPlayersStickOnly) {
  struct Case {
    const char* what;
    bool human;
    u32 stick;
    i16 death;
    i32 above;  // the shot's height over the ground line
    i32 step;   // its y speed's change in a tick
    i32 vel;    // the computer's y speed (players: unchecked)
  } const cases[] = {
      {"a player's up lifts it", true, kStickUp, 0, 40, -0xA000, 0},
      {"a player's down drops it", true, kStickDown, 0, 40, 0xA000, 0},
      {"up wins over down", true, kStickUp | kStickDown, 0, 40, -0xA000, 0},
      {"no stick: level", true, 0, 0, 40, 0, 0},
      {"a player steers in his finishing move too", true, kStickDown, 1, 111, 0xA000, 0},
      {"the computer's ignores the stick", false, kStickUp, 0, 40, 0, 0},
      {"the computer's rises in a finishing move", false, 0, 1, 111, 0, -0x1A000},
      {"up to 112 px over the ground", false, 0, 1, 112, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (!c.human) fd(0).pflags = static_cast<i16>(fd(0).pflags & ~kFlagHuman);
    switch_word.set(~c.stick);
    f_death.set(c.death);
    throw_row(53, 33, 5, 300);
    ASSERT_LT(until_projectile(), 80u);
    const u32 pic = picture();
    i32 vel[2];
    for (i32& v : vel) {
      set_obj_y(obj(pic), kGround - c.above);
      fight_frame();
      v = obj(pic).oyvel;
    }
    EXPECT_EQ(obj(pic).oxvel, 0xC0000);
    EXPECT_EQ(vel[1] - vel[0], c.step);
    if (!c.human) {
      EXPECT_EQ(vel[1], c.vel);
    }
  }
}

// The old Morv's shot standing and in the air: a hand picture on him while he throws, the shot a
// picture of its own at 8 px/tick, the hand gone when he is done; only the air throw stamps its
// time. On contact the shot creeps on at 1 px/tick and goes.
TEST_F(Arcs, TheOldMorvsShotFliesApartFromItsHandPicture) {
  for (const u32 row : {54u, 59u}) {
    SCOPED_TRACE(row);
    fresh();
    const i16 stamp = l_zap.get(0);
    throw_row(row, 34, 5, 300);
    u32 hand = 0;
    for (u32 t = 0; t < 80 && !projectile(); ++t) {
      fight_frame();
      if (const u32 s = anim_fields(p(0)).pslave) hand = s;
    }
    ASSERT_NE(projectile(), 0u);
    ASSERT_NE(hand, 0u) << "a hand picture on the thrower";
    const u32 pp = projectile(), shot = picture();
    EXPECT_NE(shot, hand);
    EXPECT_EQ(+pdata<FighterData>(pp).popp_proc, p(1)) << "his opponent copied from the thrower";
    fight_frame();
    EXPECT_EQ(obj(shot).oxvel, 0x80000);
    zap_answers().connect_from = static_cast<i32>(zap_answers().checks);
    fight_frame();
    EXPECT_EQ(obj(shot).oxvel, 0x10000);
    u32 t = 0;
    while (!zap_duel_returned && t++ < 120) fight_frame();
    ASSERT_TRUE(zap_duel_returned);
    EXPECT_EQ(+anim_fields(p(0)).pslave, 0u) << "the hand is gone";
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      EXPECT_NE(q, hand) << "the hand is out of the list";
    EXPECT_EQ(l_zap.get(0) != stamp, row == 59) << "only the air throw stamps";
    fight_frames(40);
    EXPECT_EQ(projectile(), 0u);
  }
}

}  // namespace
}  // namespace vz::test
