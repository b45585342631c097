// The finishing scripts' building blocks on the duel: the crushing step, the mouthful the tongue
// takes, the launch and the drop, the hand-made fall, the rising effect, the cut-up body, the
// head palette and the two-on-two removal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/finishing/blocks.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/round_services.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"

namespace vz {

// Inputs and marks of the test routines below.
u32 g_blocks_arg = 0, g_blocks_arg2 = 0, g_blocks_obj = 0, g_blocks_done = 0, g_blocks_out = 0;

// Each calls one block the way the scripts do, then marks the tick it came back and parks.
VZ_ROUTINE(blocks_test_chop) {
  VZ_BEGIN(blocks_test_chop);
  rA6 = g_blocks_arg;
  VZ_JSRP(a_chop_off_his_height);
  g_blocks_done = static_cast<u16>(tick.get());
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(blocks_test_eat) {
  VZ_BEGIN(blocks_test_eat);
  rA10 = g_blocks_arg;
  rA9 = g_blocks_arg2;
  VZ_JSRP(a_tongue_eat_ani);
  g_blocks_done = static_cast<u16>(tick.get());
  g_blocks_out = rA10;
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(blocks_test_tongue_out) {
  VZ_BEGIN(blocks_test_tongue_out);
  VZ_JSRP(a_tongue_out_ani);
  g_blocks_done = static_cast<u16>(tick.get());
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(blocks_test_fall) {
  VZ_BEGIN(blocks_test_fall);
  rA8 = g_blocks_obj;
  rA1 = g_blocks_arg;
  rA10 = g_blocks_arg2;
  VZ_JSRP(a_gravity_ani_ysize);
  g_blocks_done = static_cast<u16>(tick.get());
  VZ_JUMP(a_wait_forever);
}

namespace {

class FinishBlocks : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void fresh() {
    reset_duel();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x1000);
    test::ScriptWriter w;
    w.word(bank_->numbered(1))
        .word(bank_->numbered(2))
        .word(0)
        .word(bank_->numbered(3))
        .word(bank_->numbered(4))
        .word(0);
    test::TestAnitab first, second;
    first.fill(w.start());
    first.use_for_all();
    second.fill(w.start());
    second.use_for_all(true);
    script_ = w.start();
    g_blocks_arg = g_blocks_arg2 = g_blocks_obj = g_blocks_done = g_blocks_out = 0;
    tick.set(0);
  }
  // A plain object in the main list at (x, y).
  static u32 plain_object(i32 x, i32 y) {
    const u32 o = obj_take();
    set_obj_x(obj(o), x);
    set_obj_y(obj(o), y);
    obj_insert(objlst.addr(), o);
    return o;
  }
  u32 ticks_until_done(u32 limit) {
    for (u32 k = 1; k <= limit; ++k) {
      frame();
      tick.set(static_cast<i16>(k));
      if (g_blocks_done) return g_blocks_done;
    }
    return 0;
  }
  std::unique_ptr<test::ArtBank> bank_;
  u32 script_ = 0;  // every animation's script
};

// The tongue keeps its script from the start, so its first extension plays every frame, as each
// later one does.
TEST_F(FinishBlocks, TheTongueKeepsItsScriptFromTheFirstFrame) {
  run_at(0, a_blocks_test_tongue_out);
  ASSERT_NE(ticks_until_done(60), 0u);
  const u32 tongue = tongue_slot(p(0));
  ASSERT_NE(tongue, 0u);
  EXPECT_EQ(static_cast<u32>(obj(tongue).ograv), script_);
}

TEST_F(FinishBlocks, CrushingStepSinksTheVictimAndCutsHisPicture) {
  struct Case {
    u32 n;
    i16 cut;
  };
  for (const Case c : {Case{36, 30}, Case{32, 27}, Case{0, 0}}) {
    SCOPED_TRACE(c.n);
    fresh();
    od(1).osizey = 100;
    g_blocks_arg = c.n;
    run_at(0, a_blocks_test_chop);
    const u32 done = ticks_until_done(40);
    EXPECT_EQ(obj_y(od(1)), kGround + static_cast<i32>(c.n));
    EXPECT_EQ(od(1).osizey, 100 - c.cut);
    EXPECT_EQ(picture_y(static_cast<i32>(c.n)), c.cut);
    EXPECT_EQ(done, 1u + 16u) << "the step sleeps 16 ticks";
  }
}

// One mouthful takes 34 ticks whether or not there is a piece to pull; with one, that piece goes
// and the next one of the chain is handed back.
TEST_F(FinishBlocks, AMouthfulTakes34TicksWithOrWithoutAPiece) {
  for (bool boss : {false, true}) {
    SCOPED_TRACE(boss ? "boss: empty chain" : "two pieces");
    fresh();
    const u32 tongue = plain_object(120, 180), grab = plain_object(130, 190);
    test::ScriptWriter tongue_script;
    for (u32 k = 0; k < 12; ++k) tongue_script.word(bank_->numbered(5 + k));
    tongue_script.word(0);
    obj(tongue).ograv = static_cast<i32>(tongue_script.start());
    set_tongue_slot(p(0), tongue);
    set_grab_slot(p(0), grab);
    u32 first = 0, second = 0;
    if (!boss) {
      first = plain_object(300, 100);
      second = plain_object(300, 100);
      obj(first).ograv = static_cast<i32>(second);
    }
    const u32 before = list_length(objlst.addr());
    g_blocks_arg = first;
    run_at(0, a_blocks_test_eat);
    const u32 done = ticks_until_done(60);
    EXPECT_EQ(done, 1u + 34u);
    EXPECT_EQ(g_blocks_out, second);
    EXPECT_EQ(list_length(objlst.addr()), before - (boss ? 0u : 1u));
    EXPECT_EQ(obj_y(obj(grab)), kGrabParkedY) << "the grab object waits out of sight";
    EXPECT_EQ(static_cast<i16>(obj(grab).ograv), 190) << "its y kept in its gravity word";
    EXPECT_EQ(static_cast<u32>(obj(tongue).ograv), tongue_script.start() + 4 * 11)
        << "11 tongue steps";
    EXPECT_EQ(obj(rA8 = o(0)).ochar, od(0).ochar);
  }
}

// The fall runs on its own gravity until the picture's bottom reaches the ground line; a rising
// start goes up first, a zero or falling start drops at once.
TEST_F(FinishBlocks, HandMadeFallEndsOnTheGroundLine) {
  struct Case {
    const char* name;
    i32 y, vel, grav;
    u32 ticks;
  };
  const Case cases[] = {
      // The object moves after the check of each tick: the check sees the last tick's move.
      {"from rest", 150, 0, 0x20000, 8},      // 2+4+...+14 = 56 >= 50 seen on tick 9
      {"falling", 150, 0x40000, 0x20000, 6},  // 4+6+...+12 = 40, then 54
      {"rising", 190, -0x40000, 0x20000, 7},  // up 4, 2, 0, then down 2, 4, 6, 8 to 204
      {"rising from below", 210, -0x20000, 0x10000,
       2},  // rises while the velocity is negative, then stops
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    g_blocks_obj = plain_object(150, c.y);
    g_blocks_arg = static_cast<u32>(c.vel);
    g_blocks_arg2 = static_cast<u32>(c.grav);
    run_at(0, a_blocks_test_fall);
    const u32 done = ticks_until_done(100);
    ASSERT_NE(done, 0u);
    const DispObj& d = obj(g_blocks_obj);
    if (c.y < kGround)
      EXPECT_GE(obj_y(d), kGround);
    else
      EXPECT_LT(obj_y(d), c.y) << "it rose first";
    EXPECT_EQ(d.oyvel, 0);
    EXPECT_EQ(d.oxvel, 0);
    EXPECT_EQ(d.ograv, 0) << "the kernel's gravity is not used";
    EXPECT_EQ(done, 1u + c.ticks) << "tick of the return";
  }
}

TEST_F(FinishBlocks, LaunchedVictimIsDroppedOntoTheSpike) {
  struct Case {
    const CodePoint* entry;
    i16 ch;
    i32 dx;  // where he hangs from the attacker (he faces the other way)
  };
  // Dropped from 272 px above the attacker on the ground, down onto the spike his picture stands on.
  const Case cases[] = {{&a_r_launch_drop_stab, 3, 58},
                        {&a_r_launch_drop_stab_2, 3, 58 + 88},
                        {&a_r_launch_drop_stab, 1, 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + " " + std::to_string(c.dx));
    fresh();
    od(1).ochar = c.ch;
    as(0);
    rA7 = c.entry->address();
    takeover_him();
    i32 highest = 0;
    bool dropped = false;
    for (u32 k = 0; k < 200; ++k) {
      frame();
      highest = std::max(highest, kGround - obj_y(od(1)));
      dropped |= od(1).ozval == 82;
    }
    EXPECT_GE(highest, 416) << "out of sight before the drop";
    EXPECT_TRUE(dropped) << "in front of both fighters";
    rA8 = o(1);
    lowest_mpart();
    EXPECT_EQ(static_cast<i32>(rA1), kGround)
        << "the spike's foot, his picture's lowest row, on the ground line";
    EXPECT_EQ(od(1).oyvel, 0);
    EXPECT_EQ(obj_x(od(1)) - obj_x(od(0)), c.dx);
    EXPECT_EQ(test::wake_name(p(1)).rfind("wait_forever", 0), 0u) << test::wake_name(p(1));
  }
}

TEST_F(FinishBlocks, RisingEffectSitsOnItsObjectWithTheOtherPlayersIdThenRisesAndGoes) {
  test::ScriptWriter w;
  w.word(bank_->numbered(7)).word(bank_->numbered(8)).word(bank_->numbered(9)).word(0);
  as(0);
  rA8 = o(0);
  rA9 = w.start();
  rA1 = kFxId;
  rA7 = a_spawn_rising_effect;
  getprc();
  ASSERT_NE(rA0, 0u);
  frame();
  u32 effect = 0;
  for (u32 q = objlst.get(); q; q = obj(q).olink)
    if (q != o(0) && q != o(1)) effect = q;
  ASSERT_NE(effect, 0u);
  EXPECT_EQ(obj(effect).oid, od(1).oid);
  EXPECT_EQ(obj(effect).ozval, kFrontOfFighters);
  EXPECT_EQ(obj_x(obj(effect)), obj_x(od(0)));
  const i32 y0 = obj_y(obj(effect));
  frames(12);
  EXPECT_EQ(obj(effect).oyvel, -0x3000);
  frames(50);
  EXPECT_LT(obj_y(obj(effect)), y0);
  frames(20);
  EXPECT_EQ(count_id(kFxId), 0u) << "the process has ended";
  EXPECT_EQ(list_length(objlst.addr()), 2u) << "the effect is gone";
}

TEST_F(FinishBlocks, CutUpBodyChainsThePiecesOfHisListOrNoneForABoss) {
  struct Case {
    i16 ch;
    bool full_pool;
    u32 pieces;
  };
  for (const Case& c :
       {Case{3, false, 4}, Case{11, false, 4}, Case{24, false, 0}, Case{3, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.ch) + (c.full_pool ? " full pool" : ""));
    fresh();
    od(1).ochar = c.ch;
    std::vector<u32> taken;
    if (c.full_pool)
      while (const u32 q = obj_take()) taken.push_back(q);
    as(0);
    rA7 = a_r_cut_into_pieces;
    takeover_him();
    frames(3);
    EXPECT_TRUE(od(1).oflags2 & kInviso);
    EXPECT_EQ(obj_x(od(1)), obj_x(od(0)) + 200) << "moved away from the attacker, flipped";
    u32 n = 0;
    i32 z = 10;
    for (u32 q = first_piece_slot(p(1)); q && n < 10;
         q = static_cast<u32>(obj(q).ograv), ++n, --z) {
      EXPECT_EQ(obj(q).ozval, z);
      EXPECT_EQ(obj(q).oid, od(1).oid);
      EXPECT_EQ(obj(q).oshape, rd32(ochar_cutups.get(static_cast<u32>(c.ch)) + 4 * n));
    }
    EXPECT_EQ(n, c.pieces);
    EXPECT_EQ(test::wake_name(p(1)).rfind("wait_forever", 0), 0u) << test::wake_name(p(1));
  }
}

TEST_F(FinishBlocks, HeadPaletteByTheDecidingCharacter) {
  for (u32 ch : {0u, 3u, 11u, 24u}) {
    SCOPED_TRACE(ch);
    fresh();
    od(1).ochar = static_cast<i16>(ch);
    rA8 = o(0);
    rA11 = o(1);
    pick_head_pal();
    const i16 head = ochar_head_pals.get(ch);
    EXPECT_EQ(od(0).opal, head == -1 ? static_cast<i16>(character_palettes_1.get(ch)) : head);
    EXPECT_EQ(rA11, o(1));
  }
}

TEST_F(FinishBlocks, ReplacedTeamMemberGoesOutOfTheFight) {
  set_obj_y(od(1), kGround - 40);
  as(0);
  rA7 = a_r_ex2on2;
  takeover_him();
  frame();
  EXPECT_TRUE(od(1).oflags2 & kInviso);
  EXPECT_TRUE(od(1).oflags2 & kNoCol);
  frames(4);
  EXPECT_EQ(obj_y(od(1)), kGround) << "stood on the ground line";
  EXPECT_EQ(test::wake_name(p(1)).rfind("wait_forever", 0), 0u) << test::wake_name(p(1));
}

}  // namespace
}  // namespace vz
