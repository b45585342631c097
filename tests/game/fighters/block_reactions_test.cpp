// The block reactions through block_xfers, run in the blocker's process (fighter 1 of the duel,
// standing right of his attacker and facing him).
#include <gtest/gtest.h>

#include <string>

#include "game/fighters/block_reactions.h"
#include "game/fighters/control.h"
#include "tests/game/fighters/strike_fixture.h"

namespace vz {
namespace {

using test::ScriptWriter;
using test::TestAnitab;

constexpr i16 kCrouchH = 60, kStandTop = 110, kCrouchTop = 60;

class BlockReactions : public test::StrikeTest {
 protected:
  void SetUp() override {
    StrikeTest::SetUp();
    setup_scripts();
  }
  void setup_scripts() {
    TestAnitab table;
    u32 label = 100;
    for (u32 n : {0u, 4u, 28u, 30u, 33u, 34u, 37u}) table.set(n, script(label, 3, 0));
    // Standing frames reach 129 px above the ground, crouching ones 70.
    auto four = [&](u32 image, i16 h, i16 top) {
      ScriptWriter w;
      for (u32 k = 0; k < 4; ++k)
        w.word(bank_->frame(image + k, kBodyW, static_cast<u8>(h), kAnchorX, top));
      w.word(0);
      return w.start();
    };
    stand_ = four(0x2000, kBodyH, kStandTop);
    crouch_ = four(0x2010, kCrouchH, kCrouchTop);
    stumble_ = script(label, 2, 0);
    table.set(kAniBlockRock, stand_).set(kAniDuckBlockRock, crouch_).set(32, stumble_);
    table.use_for_all();
  }
  // A fresh duel with the blocker at x `blocker`, his attacker `gap` pixels to his left.
  void place(i32 blocker, i32 gap = 100) {
    fresh();
    setup_scripts();
    set_obj_x(od(1), blocker);
    set_obj_x(od(0), blocker - gap);
    od(1).oanioffy = kStandTop;
  }
  void crouch() {
    od(1).osizey = kCrouchH;
    od(1).oanioffy = kCrouchTop;
    od(1).oshape = rd32(crouch_);
  }
  static i32 xvel(u32 i) { return (i ? p2_xvel : p1_xvel).get(); }
  bool ended(const std::string& w) const {
    return w.rfind("joy_", 0) == 0 || w.rfind("reaction_exit", 0) == 0 ||
           w.rfind("drone", 0) == 0 || stumbling();
  }
  bool stumbling() const {
    return od(1).oshape == rd32(stumble_) || od(1).oshape == rd32(stumble_ + 4);
  }

  struct Outcome {
    i32 push = 0;
    u32 stand_rocks = 0, crouch_rocks = 0;
    std::string ending;
    bool stumbled = false;
  };
  // The blocker restarted at block slot `slot`, run to his ending.
  Outcome block(u32 slot) {
    Outcome out;
    repoint(p(1), block_xfers.get(slot));
    frame();
    out.push = xvel(1);
    for (u32 t = 0; t < 300 && !ended(wake(1)); ++t) {
      out.stand_rocks += od(1).oshape == rd32(stand_ + 8);
      out.crouch_rocks += od(1).oshape == rd32(crouch_ + 8);
      frame();
    }
    out.ending = wake(1);
    out.stumbled = stumbling();
    return out;
  }
  u32 stand_ = 0, crouch_ = 0, stumble_ = 0;
};

// The block reactions' table, written out here: slot, push standing and crouching (16.16),
// rounds, ticks a step, whether the block breaks (and so rocks the standing block) and whether it
// rocks the standing block anyway (the shredding block, which then ends standing).
struct Row {
  u32 slot;
  i32 push, push_crouching;
  u32 rounds, delay;
  bool breaks, stands = false;
};
// clang-format off
constexpr Row kTable[] = {
    {0, 0, 0, 3, 2, false},        {1, 0x20000, 0x20000, 3, 2, false}, {8, 0x20000, 0x20000, 3, 2, false},
    {2, 0x40000, 0x40000, 4, 2, false}, {3, 0x40000, 0x40000, 2, 2, false}, {4, 0x20000, 0x20000, 3, 2, false},
    {5, 0, 0, 3, 2, false},        {6, 0x20000, 0x20000, 3, 2, false}, {7, 0x40000, 0x40000, 3, 2, false},
    {10, 0x20000, 0x20000, 3, 2, false}, {11, 0x50000, 0x50000, 3, 2, false}, {15, 0x40000, 0x40000, 3, 2, false},
    {16, 0, 0, 3, 2, false},       {17, 0x20000, 0x20000, 3, 2, false}, {18, 0x50000, 0x50000, 4, 3, false},
    {21, 0x60000, 0x60000, 3, 2, true}, {23, 0x30000, 0x50000, 3, 2, false}, {24, 0, 0, 1, 2, false},
    {25, 0x20000, 0x20000, 12, 2, false, true}, {26, 0x60000, 0x60000, 3, 2, true}, {27, 0, 0, 3, 2, true},
    // The close strikes' blocks (the edge tap pushes the blocker through its hook).
    {9, 0x20000, 0x20000, 2, 2, false}, {12, 0x20000, 0x20000, 2, 2, false}, {14, 0x30000, 0x30000, 4, 2, false},
    {22, 0x40000, 0x40000, 3, 2, false},
};
// clang-format on

TEST_F(BlockReactions, EverySlotPushesRocksAndEndsAsItsRowSays) {
  for (const Row& r : kTable) {
    for (const bool crouching : {false, true}) {
      SCOPED_TRACE("slot " + std::to_string(r.slot) + (crouching ? " crouching" : " standing"));
      place(200, 60);  // close enough for the shredding block to rock all its rounds
      if (crouching) crouch();
      const Outcome o = block(r.slot);
      // The blocker stands right of his attacker: away is +x.
      EXPECT_EQ(o.push, crouching ? r.push_crouching : r.push);
      const bool crouch_anim = crouching && !r.breaks && !r.stands;
      EXPECT_EQ(crouch_anim ? o.crouch_rocks : o.stand_rocks, r.rounds * r.delay);
      EXPECT_EQ(crouch_anim ? o.stand_rocks : o.crouch_rocks, 0u);
      EXPECT_EQ(fd(1).phitcnt, 0);
      if (r.breaks) {
        EXPECT_TRUE(o.stumbled) << o.ending;
        EXPECT_EQ(xvel(1), 0x40000);
      } else {
        EXPECT_EQ(o.ending.rfind(crouch_anim ? "joy_duck_block_loop" : "joy_block_loop", 0), 0u)
            << o.ending;
        EXPECT_EQ(fd(1).preactn, 0);
        EXPECT_EQ(xvel(1), 0);
      }
    }
  }
}

TEST_F(BlockReactions, AComputerBlockerNeverGoesBackToAHumansBlockLoop) {
  for (const Row& r : kTable) {
    SCOPED_TRACE(r.slot);
    place(200, 60);
    fd(1).pflags = 0;
    const Outcome o = block(r.slot);
    EXPECT_NE(o.ending.rfind("joy_", 0), 0u) << o.ending;
  }
}

TEST_F(BlockReactions, SlotsOfTheParkedBlockerWaitForeverAndNoSlotIsEmpty) {
  for (u32 slot : {13u, 19u, 20u})
    EXPECT_EQ(block_xfers.get(slot), a_wait_forever.address()) << slot;
  for (u32 slot = 0; slot < kBlockSlots; ++slot) EXPECT_NE(block_xfers.get(slot), 0u) << slot;
  EXPECT_EQ(block_xfers.get(9), block_xfers.get(12));
}

// The attacker is pushed out when he is sent away from the cornered blocker.
TEST_F(BlockReactions, ThreeChainedPunchBlocksInACornerPushTheAttackerOutOnTheThird) {
  place(330);  // 69 px from the edge behind him
  for (u32 n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    repoint(p(1), block_xfers.get(17));
    frames(2);  // the next punch lands before this block has rocked out
    EXPECT_EQ(fd(1).preactn, n);
    EXPECT_EQ(wake(0).rfind("wait_forever", 0) == 0, n < 3) << wake(0);
  }
  frame();
  EXPECT_LT(xvel(0), 0);

  // A finished block starts the count again.
  place(330);
  repoint(p(1), block_xfers.get(17));
  frames(2);
  repoint(p(1), block_xfers.get(17));
  frames(40);
  EXPECT_EQ(fd(1).preactn, 0);
  repoint(p(1), block_xfers.get(17));
  frames(2);
  EXPECT_EQ(fd(1).preactn, 1);
  EXPECT_EQ(wake(0).rfind("wait_forever", 0), 0u) << wake(0);
}

TEST_F(BlockReactions, TheCornerRowsPushOnlyAsTheirHooksSay) {
  struct Case {
    u32 slot;
    u8 tally_before;
    bool cornered, pushes_out;
  } const cases[] = {
      {0, 5, true, false},   {5, 5, true, false},  {24, 5, true, false},  // never
      {2, 0, true, true},    {2, 0, false, false},                        // always, when cornered
      {6, 0, true, true},    {10, 0, true, true},  {17, 0, true, false}, {17, 2, true, true},
      {26, 0, true, true},   {23, 1, true, false}, {23, 2, true, true},  {9, 0, true, true},
      {12, 0, false, false}, {14, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " tally " + std::to_string(c.tally_before) +
                 (c.cornered ? " cornered" : ""));
    place(c.cornered ? 330 : 200);
    fd(1).preactn = c.tally_before;
    fd(1).phitcnt = 4;  // the hit counter is not what counts
    repoint(p(1), block_xfers.get(c.slot));
    frame();
    EXPECT_EQ(wake(0).rfind("wait_forever", 0) != 0, c.pushes_out) << wake(0);
    EXPECT_EQ(fd(1).phitcnt, 0);
  }
}

TEST_F(BlockReactions, TheEdgePushMovesTheAttackerWhenCorneredElseTheBlocker) {
  place(330);
  block(3);
  EXPECT_EQ(xvel(0), -0x30000);  // away from the blocker, to the left

  place(200);
  const Outcome o = block(3);
  EXPECT_EQ(o.push, 0x40000);
  EXPECT_EQ(xvel(0), 0);
}

TEST_F(BlockReactions, TheShreddingBlockStopsAfterOneRoundWhenTheAttackerIsFarAway) {
  place(200, 150);
  EXPECT_EQ(block(25).stand_rocks, 2u);
}

TEST_F(BlockReactions, CharacterElevenCrouchesInHisCrouchingBlockFrames) {
  od(1).ochar = 11;
  od(1).oanioffy = kStandTop;
  as(1);
  od(1).oshape = rd32(stand_ + 4);
  get_block_ani_offset();
  EXPECT_EQ(rA9, kAniBlockRock);
  od(1).oshape = rd32(crouch_ + 8);
  get_block_ani_offset();
  EXPECT_EQ(rA9, kAniDuckBlockRock);
  od(1).ochar = 12;
  get_block_ani_offset();
  EXPECT_EQ(rA9, kAniBlockRock);
}

}  // namespace
}  // namespace vz
