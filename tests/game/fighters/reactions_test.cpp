// The reaction start and the hit queue, and this half's hit reactions, run in the victim's
// process (fighter 1 of the duel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "tests/game/fighters/strike_fixture.h"

namespace vz {
namespace {

// What a test reaction reached: 1 its airborne variant, 2 its hook, 3 the rest of the reaction.
std::vector<int> rt_reached;
VZ_ROUTINE(rt_variant) {
  VZ_BEGIN(rt_variant);
  rt_reached.push_back(1);
  VZ_JUMP(a_wait_forever);
}
VZ_ROUTINE(rt_hook) {
  VZ_BEGIN(rt_hook);
  rt_reached.push_back(2);
  VZ_END;
}
// A reaction with the variant and the hook above and the boss slot in its saved rA10.
VZ_ROUTINE(rt_reaction) {
  VZ_BEGIN(rt_reaction);
  rA5 = a_rt_variant;
  rA6 = rA10;
  rA7 = a_rt_hook;
  call(a_begin_reaction);
  rt_reached.push_back(3);
  VZ_JUMP(a_wait_forever);
}

class Reactions : public test::StrikeTest {
 protected:
  void SetUp() override {
    StrikeTest::SetUp();
    rt_reached.clear();
  }
  static std::vector<i16> queue(u32 i) {
    std::vector<i16> q;
    for (u32 k = 0; k < kHitQueueWords; ++k) q.push_back((i ? p2_hitq : p1_hitq).get(k));
    return q;
  }
  // The victim's process restarts at `at` (as the strike check restarts it) and runs `n` frames.
  static void react(u32 at, u32 n = 1) {
    repoint(p(1), at);
    frames(n);
  }
};

TEST_F(Reactions, SevenHitsLeaveTheLastSixNewestFirst) {
  for (i16 hit = 1; hit <= 7; ++hit) {
    fd(1).plasthit = static_cast<i16>(0x100 + hit);
    react(a_r_stumble);
  }
  EXPECT_EQ(queue(1), (std::vector<i16>{0x107, 0x106, 0x105, 0x104, 0x103, 0x102}));
  EXPECT_EQ(fd(1).phitcnt, 7);
  EXPECT_EQ(+fd(1).paction, 0x503);
  EXPECT_EQ(queue(0), std::vector<i16>(6, 0));
}

TEST_F(Reactions, ABlockStartPushesTooAndLeavesTheHitCounterAtZero) {
  fd(1).phitcnt = 3;
  fd(1).plasthit = 0x122;
  fd(1).paction = 0x700;
  as(1);
  rA5 = a_rt_variant, rA6 = 0, rA7 = 0;
  call(a_reaction_dispatch_tail);
  EXPECT_EQ(queue(1)[0], 0x122);
  EXPECT_EQ(fd(1).phitcnt, 0);
  EXPECT_EQ(fd(1).preactn, 1);
  EXPECT_EQ(+fd(1).paction, 0x700);  // the block start keeps the action word
}

TEST_F(Reactions, UpdateHisHitQueueWritesTheOpponentsQueueAndLastHit) {
  as(0);
  rA7 = 0x2A;
  update_his_hit_queue();
  EXPECT_EQ(queue(1)[0], 0x2A);
  EXPECT_EQ(fd(1).plasthit, 0x2A);
  EXPECT_EQ(fd(1).phitcnt, 0);
}

TEST_F(Reactions, AQuakeRecords0x113AndAFreezeRecords6WithoutAHit) {
  fd(1).plasthit = 0x101;
  react(a_r_quake);
  EXPECT_EQ(queue(1)[0], 0x113);
  EXPECT_EQ(fd(1).phitcnt, 1);
  fresh();
  fd(1).plasthit = 0x101;
  react(a_r_freeze);
  EXPECT_EQ(queue(1)[0], 6);
  EXPECT_EQ(fd(1).phitcnt, 0);
  EXPECT_EQ(+fd(1).paction, 0x610);
}

TEST_F(Reactions, FreezingTheFrozenFreezesTheAttacker) {
  fd(1).paction = kActFrozen;
  react(a_r_freeze, 2);
  EXPECT_EQ(+fd(0).paction, 0x610);
}

// Character 10 frozen in his throw in the air (entry 0 of his second table) is held in the
// throw's second frame; another fighter, or he in another frame, keeps the frame he shows.
TEST_F(Reactions, AFighter10FrozenInHisAirThrowIsHeldInItsNamedFrame) {
  struct Case {
    i16 ch;
    int word;  // of the throw's script (-1: a frame not in it)
    bool held;
  } const cases[] = {{10, 0, true},   {10, 3, true},  {10, 4, true},
                     {10, -1, false}, {11, 4, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + " word " + std::to_string(c.word));
    fresh();
    u32 label = 200;
    const u32 other = script(label, 1, 0);
    const u32 thrw = script(label, 2, 2);  // two frames, an end word, two more
    test::TestAnitab second;
    second.set(0, thrw).use_for_all(true);
    od(1).ochar = c.ch;
    od(1).oshape = rd32(c.word < 0 ? other : thrw + 4 * static_cast<u32>(c.word));
    const u32 before = od(1).oshape;
    react(a_r_freeze);
    EXPECT_EQ(+fd(1).paction, 0x610);
    EXPECT_EQ(od(1).oshape, c.held ? rd32(thrw + 4) : before);
  }
}

TEST_F(Reactions, AnAirborneVictimRunsOnlyTheVariantOtherwiseTheHookAndTheRest) {
  struct Case {
    i32 above;
    std::vector<int> reached;
  } const cases[] = {{0, {2, 3}}, {40, {1}}};
  for (const Case& c : cases) {
    fresh();
    rt_reached.clear();
    set_obj_y(od(1), kGround - c.above);
    proc(p(1)).pa10 = 1;  // a boss slot: nothing to a fighter who is no boss
    react(a_rt_reaction);
    EXPECT_EQ(rt_reached, c.reached);
  }
}

TEST_F(Reactions, ABossWithABossSlotLeavesTheReactionForHisReplacement) {
  struct Case {
    i16 ch;
    u32 slot;
    bool continues;
  } const cases[] = {{24, 1, false},  {25, 1, false}, {30, 3, false},
                     {32, 18, false}, {24, 0, true},  {5, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    fresh();
    rt_reached.clear();
    od(1).ochar = c.ch;
    proc(p(1)).pa10 = c.slot;
    react(a_rt_reaction);
    EXPECT_EQ(rt_reached, c.continues ? (std::vector<int>{2, 3}) : (std::vector<int>{2}));
  }
}

TEST_F(Reactions, TheSpinAndTheCutHandOnlyCharacter24Over) {
  struct Case {
    u32 reaction;
    i16 ch;
    i16 action;  // the victim's action word a frame later
  } const cases[] = {
      {a_r_spinner, 25, 0x617},   {a_r_spinner, 30, 0x617}, {a_r_spinner, 5, 0x617},
      {a_r_hat_bleed, 32, 0x503}, {a_r_spinner, 24, 0x503},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    fresh();
    od(1).ochar = c.ch;
    react(c.reaction, 2);
    EXPECT_EQ(+fd(1).paction, c.action);
    if (c.reaction == a_r_hat_bleed.address()) {
      EXPECT_EQ(proc(p(1)).pwake, rhat_wake.address());
    }
  }
}

TEST_F(Reactions, AHitOnAFlaggedVictimEndsTheRoundUnlessTheFinishIsTheSixth) {
  struct Case {
    i16 death;
    i16 thatsall;
  } const cases[] = {{0, 1}, {3, 1}, {kDeathRavagix, 0}};
  for (const Case& c : cases) {
    fresh();
    fd(1).pflags |= kFlag8;
    f_death.set(c.death);
    react(a_r_stumble);
    EXPECT_EQ(f_thatsall.get(), c.thatsall);
  }
}

TEST_F(Reactions, TheSpinPutsTheComboCountersBack) {
  fd(1).phitcnt = 2;
  fd(1).pcombodmg = 30;
  react(a_r_spinner, 98);
  EXPECT_EQ(fd(1).phitcnt, 3);
  EXPECT_EQ(fd(1).pcombodmg, 30);
  EXPECT_EQ(count_id(0x100), 0u);  // no combo message
}

TEST_F(Reactions, AStumbleGoesBackAwayFromTheAttackerAndEndsInTheStance) {
  react(a_r_stumble, 3);
  EXPECT_EQ(p2_xvel.get(), 0x40000);  // player 2 stands right of player 1
  frames(40);
  EXPECT_TRUE(wake(1).rfind("joy_", 0) == 0) << wake(1);
}

}  // namespace
}  // namespace vz
