// The baby finishing move on the duel: the winner's hold and pose, the loser's puff, the baby
// placed on the ground line under its own height, the second sound, the families' palettes, a
// blank baby for a boss, and neither tone nor darkening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "content/amicade_content.h"
#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/finishing/finishing.h"
#include "game/finishing/tottlex.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/host.h"
#include "tests/game/finishing/finish_duel.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {

bool g_tottlex_test_posed = false;

VZ_ROUTINE(tottlex_test_pose) {
  VZ_BEGIN(tottlex_test_pose);
  g_tottlex_test_posed = true;
  VZ_JUMP(a_wait_forever);
}

namespace tottlex_test {

class Tottlex : public test::FinishDuel {
 protected:
  void TearDown() override {
    substitute_routine(a_victory_animation.address(), a_victory_animation.address());
    DuelTest::TearDown();
  }
  // Winner 3 against `victim`, whose baby's frame (when he has one) is 24 x 30 in a bank of the
  // test's own.
  void fresh(i16 victim) {
    reset_duel();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x1000);
    finish_duel_tables(bank_->numbered(1));
    od(1).ochar = victim;
    p2_char.set(victim);
    const u32 ref = baby_image(static_cast<u32>(victim));
    if (ref) {
      baby_bank_ = std::make_unique<test::ArtBank>(false, (ref >> 24) & 0x3F, 0x2000);
      const u32 at = baby_bank_->base() + (ref & 0xFFFF);
      wr32(at, 0x1234);
      wr8(at + 4, 24);
      wr8(at + 5, 30);
    }
    tick.set(0);
    g_tottlex_test_posed = false;
    substitute_routine(a_victory_animation.address(), a_tottlex_test_pose.address());
  }
  bool requested_common(u32 n) const {
    char want[32];
    std::snprintf(want, sizeof want, "VZPlaySound %08X", triple_sndtab.get(n));
    return std::find(fake_host.calls.begin(), fake_host.calls.end(), want) != fake_host.calls.end();
  }
  // The object in the list with the loser's ids that is not his own.
  u32 baby() const {
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      if (q != o(1) && obj(q).oid == od(1).oid) return q;
    return 0;
  }
  std::unique_ptr<test::ArtBank> bank_, baby_bank_;
};

// The course: 32 ticks of the stance, the takeover; 8 ticks later the loser gone and the baby
// there; its sound 48 ticks after; the completion and the pose 80 ticks after the takeover.
TEST_F(Tottlex, TheBabyAppearsAndTheWinnerPosesOnTime) {
  fresh(5);
  fd(0).pflags = static_cast<i16>(fd(0).pflags | kFlagPalSwapped);
  run_at(0, a_do_tottlex);
  frame();
  EXPECT_EQ(f_death.get(), kFinishTottlex);
  EXPECT_EQ(count_id(kToneProcId), 0u) << "no tone";
  EXPECT_EQ(count_id(kFaderProcId), 0u) << "no darkening";
  EXPECT_EQ(loads(), 0u);
  frames(kTottlexPoseTicks);
  // Taken over on this frame; his routine runs from the next.
  frame();
  EXPECT_TRUE(requested_common(140));
  EXPECT_FALSE(od(1).oflags2 & kInviso);
  frames(kBabyDelay - 1);
  EXPECT_EQ(baby(), 0u);
  frame();
  EXPECT_TRUE(od(1).oflags2 & kInviso);
  ASSERT_NE(baby(), 0u);
  EXPECT_EQ(obj_x(obj(baby())), obj_x(od(1)));
  EXPECT_EQ(obj(baby()).ochar, od(1).ochar);
  EXPECT_EQ(obj_y(obj(baby())), DuelTest::kGround - 30 - kBabyLift);
  fake_host.calls.clear();
  frames(kBabyCryDelay - 1);
  EXPECT_FALSE(requested_common(141));
  frame();
  EXPECT_TRUE(requested_common(141));
  EXPECT_TRUE(test::wake_name(p(1)).rfind("wait_forever", 0) == 0);
  frames(kTottlexHold - kBabyDelay - kBabyCryDelay - 2);
  EXPECT_EQ(f_death.get(), kFinishTottlex);
  EXPECT_FALSE(g_tottlex_test_posed);
  frame();
  EXPECT_EQ(f_death.get(), kFinishComplete);
  EXPECT_TRUE(g_tottlex_test_posed);
  EXPECT_FALSE(fd(0).pflags & kFlagPalSwapped) << "his own palette back";
}

// One picture per family, each member in his own colours; 15 keeps the picture's; a boss gets a
// blank baby. Ferrox's baby shows his own palette 5 (the 45 meant lies past a generated bank's 30).
TEST_F(Tottlex, FamiliesShareOnePictureInTheirOwnColours) {
  std::size_t sampled = 0;
  struct Case {
    i16 victim;
    i16 shares_with;  // -1: a picture of his own
    i32 palette;      // -1: the picture's own
  };
  const Case cases[] = {{0, -1, -1}, {7, -1, 5},   {8, 7, 0},    {14, 7, 4},   {15, -1, -1},
                        {16, 15, 8}, {17, 15, 10}, {18, -1, 10}, {19, 18, 15}, {20, 18, 2},
                        {21, 18, 5}, {22, 18, 14}, {23, 18, 3},  {26, 18, 7},  {27, 18, 10}};
  for (const Case& c : cases) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE(c.victim);
    const u32 v = static_cast<u32>(c.victim);
    EXPECT_NE(baby_image(v), 0u);
    if (c.shares_with >= 0) {
      EXPECT_EQ(baby_image(v), baby_image(static_cast<u32>(c.shares_with)));
    }
    EXPECT_EQ(baby_palette(v), c.palette);
    fresh(c.victim);
    od(1).opal = 99;
    run_at(0, a_do_tottlex);
    frames(1 + kTottlexPoseTicks + 1 + kBabyDelay);
    ASSERT_NE(baby(), 0u);
    if (c.palette >= 0) {
      EXPECT_EQ(obj(baby()).opal, c.palette);
    }
    // The two families laid out by their babies' numbers fight in those colours too.
    if (c.victim == 7 || c.victim == 8 || c.victim == 14 || c.victim == 16 || c.victim == 17) {
      EXPECT_EQ(static_cast<i32>(character_palettes_1.get(v)), c.palette) << "his own colours";
    }
  }
  for (u32 boss : {24u, 25u, 30u, 32u}) {
    SCOPED_TRACE(boss);
    EXPECT_EQ(baby_image(boss), 0u);
    fresh(static_cast<i16>(boss));
    run_at(0, a_do_tottlex);
    frames(1 + kTottlexPoseTicks + 1 + kBabyDelay);
    ASSERT_NE(baby(), 0u) << "a blank object";
    EXPECT_EQ(obj(baby()).osizey, 0);
    EXPECT_EQ(obj_y(obj(baby())), DuelTest::kGround - kBabyLift);
  }
}

}  // namespace tottlex_test
}  // namespace vz
