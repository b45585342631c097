// The bosses' throws on two fighters: the damage, push-apart pause and start sound of each, the
// flight of Drelmo's victim, and Vorth's drag of a victim near an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/data/vars.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/specials/boss_throws.h"
#include "game/specials/throw_common.h"
#include "host/machine/regs.h"
#include "tests/game/specials/throw_duel.h"

namespace vz {
namespace boss_throws_test {

u32 boss_throw_entry = 0;

VZ_ROUTINE(boss_throws_t_thrower) {
  VZ_BEGIN(boss_throws_t_thrower);
  return jsrp(boss_throw_entry, a_reaction_exit.address());
}

class BossThrows : public test::ThrowDuel {
 protected:
  static constexpr i32 kRightLimit = 399;

  static void fresh() { fresh_duel(); }
  static void start(u32 at, i16 boss, i16 victim) {
    od(0).ochar = boss;
    od(1).ochar = victim;
    boss_throw_entry = at;
    run_at(0, a_boss_throws_t_thrower);
  }
  // What the push-apart process does with the boss's recorded x velocity: moves him, up to the
  // arena's limits.
  static void move_boss() {
    const i32 x = obj_x(od(0)) + (p1_xvel.get() >> 16);
    set_obj_x(od(0), std::clamp(x, 0, kRightLimit));
  }
  u32 sounds() const {
    return static_cast<u32>(
        std::count_if(fake_host.calls.begin(), fake_host.calls.end(),
                      [](const std::string& c) { return c.rfind("VZPlaySound", 0) == 0; }));
  }
};

TEST_F(BossThrows, EveryBossThrowTakes40AndLeavesItsPushApartPause) {
  const struct {
    const char* name;
    u32 entry;
    i16 boss;
    i16 norepell;
    int start_sound;  // -1: his voice set has no such sound to tell
  } cases[] = {
      {"drelmo", a_drelmo_slam.address(), 24, kBossThrowNoRepell, 1},
      {"final boss", a_vo_slam.address(), 25, kBossThrowNoRepell, 1},
      {"wepuru", a_wepuru_slam.address(), 30, kWepuruThrowNoRepell, 0},
      {"vorth", a_vorth_slam.address(), 32, kBossThrowNoRepell, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start(c.entry, c.boss, 5);
    fake_host.calls.clear();
    frame();
    EXPECT_EQ(f_norepell.get(), c.norepell);
    if (c.start_sound >= 0) {
      EXPECT_EQ(sounds() > 0, c.start_sound == 1);
    }
    EXPECT_EQ(fd(0).paction, 0x504);
    u32 n = 0;
    while (!(standing(0) && standing(1)) && n < 600) {
      move_boss();
      frame();
      ++n;
    }
    ASSERT_LT(n, 600u);
    EXPECT_EQ(player(1).bar.get(), kBarFull - kBossThrowDamage);
    EXPECT_EQ(parked_count(), 0u);
    EXPECT_EQ(obj_y(od(1)), kGround);
  }
}

// Taken over under his stance (the shape-shifter's turn back stands him on his own form's lower
// line), the victim waits for the hold on his ground; taken in the air, he stays where he is.
TEST_F(BossThrows, EveryBossThrowParksAVictimUnderHisStanceOnHisGround) {
  const struct {
    const char* name;
    u32 entry;
    i16 boss;
  } throws[] = {
      {"drelmo", a_drelmo_slam.address(), 24},
      {"final boss", a_vo_slam.address(), 25},
      {"wepuru", a_wepuru_slam.address(), 30},
      {"vorth", a_vorth_slam.address(), 32},
  };
  for (const auto& t : throws) {
    for (const i32 below : {14, -20}) {
      SCOPED_TRACE(std::string(t.name) + ", " + std::to_string(below) + " px under his ground");
      fresh();
      set_obj_y(od(1), 200 + below);
      start(t.entry, t.boss, 5);
      frame();
      ASSERT_EQ(fd(0).paction, 0x504);
      EXPECT_EQ(obj_y(od(1)), below > 0 ? 200 : 180);
    }
  }
}

TEST_F(BossThrows, DrelmosVictimFliesTowardsHimAndUp) {
  start(a_drelmo_slam.address(), 24, 5);
  u32 n = 0;
  while (n < 100 && code_name(proc(p(1)).pwake).rfind("flight_loop", 0) != 0) {
    frame();
    ++n;
  }
  ASSERT_LT(n, 100u);
  EXPECT_EQ(od(1).ograv, 0xB000);
  EXPECT_LE(od(1).oyvel, -0xC0000 + 0xB000);
  const i32 towards = obj_x(od(0)) > obj_x(od(1)) ? 1 : -1;
  EXPECT_EQ(p2_xvel.get(), towards * 0x70000);
}

TEST_F(BossThrows, VorthDragsAVictimNearAnEdgeClearOfIt) {
  const struct {
    const char* name;
    i32 victim_x, boss_x;
    bool dragged;
  } cases[] = {
      {"63 from the left edge", 63, 113, true},
      {"64 from the left edge", 64, 114, false},
      {"64 from the right limit", kRightLimit - 64, kRightLimit - 114, true},
      {"65 from the right limit", kRightLimit - 65, kRightLimit - 115, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    set_obj_x(od(0), c.boss_x);
    set_obj_x(od(1), c.victim_x);
    od(0).oflags = c.victim_x < c.boss_x ? kFlipX : 0;
    od(1).oflags = c.victim_x < c.boss_x ? 0 : kFlipX;
    start(a_vorth_slam.address(), 32, 5);
    i32 fastest = 0;
    u32 n = 0;
    while (!(standing(0) && standing(1)) && n < 600) {
      move_boss();
      frame();
      fastest = std::max(fastest, std::abs(p1_xvel.get()));
      ++n;
    }
    ASSERT_LT(n, 600u);
    EXPECT_EQ(fastest, c.dragged ? 0x60000 : 0);
    EXPECT_EQ(player(1).bar.get(), kBarFull - kBossThrowDamage);
  }
}

TEST_F(BossThrows, VorthBackedAgainstTheLimitEndsTheDragAtOnce) {
  // He stands between the victim and the near edge: backing away pushes him into the limit.
  set_obj_x(od(0), 0);
  set_obj_x(od(1), 30);
  od(0).oflags = 0;
  od(1).oflags = kFlipX;
  start(a_vorth_slam.address(), 32, 5);
  u32 dragging = 0, n = 0;
  while (!(standing(0) && standing(1)) && n < 600) {
    move_boss();
    frame();
    dragging += p1_xvel.get() != 0;
    ++n;
  }
  ASSERT_LT(n, 600u);
  EXPECT_LE(dragging, 1u);
  EXPECT_EQ(parked_count(), 0u);
}

}  // namespace boss_throws_test
}  // namespace vz
