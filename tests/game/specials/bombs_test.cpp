// Belvane's bombs and net and Dorin Vey's hat on two fighters, with scripted strike checks: the
// bomb limit and its refusal, the bomb's arc and bounces, its explosion's single test and the
// bosses and finishing moves it spares; the net and the hat held exactly while the victim waits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/data/vars.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "host/machine/regs.h"
#include "tests/game/specials/blast_duel.h"

namespace vz {

void bomb_range_vel();

namespace bombs_test {

using blast_duel::BlastDuel;
using blast_duel::checks;

constexpr i16 kBelvane = 8, kDorin = 9;
constexpr u16 kBomb = 0x20;

class Bombs : public BlastDuel {
 protected:
  // A parked process of id `id` (a live bomb or projectile of some side).
  static void park(u16 id) {
    rA13 = active.addr();
    rA1 = id;
    rA7 = a_wait_forever;
    rA8 = 0;
    getprc();
  }
};

TEST_F(Bombs, ABombIsRefusedAtTheLimitOrWhileHisProjectileFliesAfterTheChestStill) {
  struct Case {
    u32 bombs;      // already lying
    bool own_shot;  // a projectile of his side flying
    bool other_shot;
    bool made;
  } const cases[] = {{0, false, false, true},
                     {1, false, false, true},
                     {2, false, false, false},
                     {0, true, false, false},
                     {0, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bombs) + (c.own_shot ? " own" : "") +
                 (c.other_shot ? " other" : ""));
    fresh();
    for (u32 k = 0; k < c.bombs; ++k) park(kBomb);
    if (c.own_shot) park(kProjIdP1);
    if (c.other_shot) park(kProjIdP2);
    throw_row(15, kBelvane, 200);
    u32 most = 0, n = 0;
    while (!blast_duel::thrower_back && n++ < 200) {
      frame();
      most = std::max(most, count_id(kBomb) + count_id(kProjIdP1) - (c.own_shot ? 1 : 0));
    }
    EXPECT_TRUE(blast_duel::thrower_back);
    EXPECT_EQ(most > c.bombs, c.made);
    if (!c.made) {
      // The chest opens and closes around a 32-tick hold.
      EXPECT_GE(n, 32u);
    }
  }
}

TEST_F(Bombs, TheFarBombFliesTheMeasuredDistanceIn32TicksTheNearOneHalfAndBouncesSlower) {
  struct Case {
    u32 row;
    i32 gap;
    u32 shift;  // of the measured speed
  } const cases[] = {{15, 200, 0}, {15, 300, 0}, {16, 200, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " gap " + std::to_string(c.gap));
    fresh();
    set_obj_y(od(0), kGround - 100);  // his chest, where the bomb leaves him, well above the floor
    throw_row(c.row, kBelvane, c.gap);
    u32 q = 0;
    for (u32 n = 0; n < 100 && !q; ++n) {
      frame();
      q = find_id(kBomb);
    }
    ASSERT_NE(q, 0u);
    const u32 pic = proc(q).pa8;
    {
      // The measured speed: the distance over 32 ticks.
      rA13 = q;
      rA8 = pic;
      bomb_range_vel();
      EXPECT_EQ(rA11, 32u);
      const i32 gap = obj_x(od(1)) - obj_x(obj(pic));
      EXPECT_EQ(static_cast<i32>(rA0), (gap << 16) / 32);
      EXPECT_NEAR(obj(pic).oxvel, static_cast<i32>(rA0) >> c.shift, 0x4000);
    }
    // Down to the landing line, then the first bounce.
    const i32 xvel = obj(pic).oxvel;
    u32 n = 0;
    while (obj(pic).oxvel == xvel && n++ < 100) frame();
    EXPECT_EQ(obj(pic).oxvel, xvel / 2) << "a bounce halves its speed";
    EXPECT_EQ(obj(pic).oyvel, -0x50000);
    EXPECT_NEAR(obj_y(obj(pic)), kGround - 21, 5.0) << "it bounced off the landing line";
  }
}

TEST_F(Bombs, ABombExplodesOnceAtRestButSparesBossesAndFinishingMoves) {
  struct Case {
    i16 ch;
    i16 death;
    bool tests, lies;  // tests the explosion's strike; left lying
  } const cases[] = {{5, 0, true, false}, {24, 0, false, false}, {5, 1, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + " " + std::to_string(c.death));
    fresh();
    f_death.set(0);
    checks().range = 1000;
    throw_row(15, kBelvane, 150);
    od(1).ochar = c.ch;
    u32 q = 0;
    for (u32 n = 0; n < 100 && !q; ++n) {
      frame();
      q = find_id(kBomb);
    }
    ASSERT_NE(q, 0u);
    const u32 pic = proc(q).pa8;
    f_death.set(c.death);
    u32 n = 0;
    while (find_id(kBomb) && n++ < 400) frame();
    EXPECT_FALSE(find_id(kBomb));
    u32 tests = 0;
    for (const blast_duel::Check& k : checks().calls) tests += k.strike == 0x15;
    EXPECT_EQ(tests, c.tests ? 1u : 0u)
        << "in flight it never tests; the explosion's first hit ends it";
    bool lying = false;
    for (u32 o2 = objlst.get(); o2; o2 = obj(o2).olink) lying |= o2 == pic;
    EXPECT_EQ(lying, c.lies);
    f_death.set(0);
  }
}

TEST_F(Bombs, TheNetAndTheHatStayOnHimExactlyWhileHeWaits) {
  struct Case {
    u32 row;
    i16 ch;
    bool net;
    u32 wait;  // ticks he waits in the reaction (0: a block, no reaction)
  } const cases[] = {{11, kBelvane, true, 0},
                     {11, kBelvane, true, 20},
                     {14, kDorin, false, 0},
                     {14, kDorin, false, 20}};
  u32 net_life[2] = {0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " wait " + std::to_string(c.wait));
    fresh();
    throw_row(c.row, c.ch, 150);
    u32 q = 0;
    for (u32 n = 0; n < 100 && !q; ++n) {
      frame();
      q = find_id(kProjIdP1);
    }
    ASSERT_NE(q, 0u);
    const u32 pic = proc(q).pa8;
    checks().range = 1000;
    checks().blocked = c.wait == 0;
    // He waits where the reaction waits, for `wait` ticks.
    if (c.wait) {
      proc(p(1)).pwake = c.net ? net_struggle.address() : rhat_wake.address();
      proc(p(1)).ptime = 1000;
    }
    u32 n = 0;
    // The hat marks its strike; the net just stops.
    while ((c.net ? obj(pic).oxvel != 0 : proj(q).paction != 0x500) && n++ < 100) frame();
    ASSERT_LT(n, 100u);
    u32 held = 0, life = 0;
    bool on = true;
    // The picture is put on him, never he on it: he stays where and as he stands.
    const i32 his_x = obj_x(od(1)), his_y = obj_y(od(1));
    const i16 his_flip = static_cast<i16>(od(1).oflags & kFlipX);
    for (u32 k = 0; k < 200 && find_id(kProjIdP1); ++k) {
      if (k == c.wait && c.wait) repoint(p(1), a_wait_forever);
      frame();
      ++life;
      on = on && find_id(kProjIdP1) && obj(pic).oxvel == 0;
      held += on ? 1 : 0;
      EXPECT_EQ(obj_x(od(1)), his_x) << k;
      EXPECT_EQ(obj_y(od(1)), his_y) << k;
      EXPECT_EQ(od(1).oflags & kFlipX, his_flip) << k;
    }
    if (c.net) {
      net_life[c.wait ? 1 : 0] = life;
    } else {
      EXPECT_NEAR(held, c.wait, 1.0);
    }
  }
  EXPECT_NEAR(static_cast<double>(net_life[1]) - net_life[0], 19.0, 1.0)
      << "a blocked net stays one tick";
}

}  // namespace bombs_test
}  // namespace vz
