// The two per-player blocks lie in game memory as one record each, player 2's right behind
// player 1's, every field where the record puts it.
#include <gtest/gtest.h>

#include <cstddef>

#include "game/data/vars.h"
#include "host/machine/image.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

struct Field {
  const char* name;
  const GameSym& p1;
  const GameSym& p2;
  u32 offset;
};

const Field kFields[] = {
    {"state", p1_state, p2_state, offsetof(PlayerBlock, state)},
    {"shape", p1_shape, p2_shape, offsetof(PlayerBlock, shape)},
    {"obj", p1_obj, p2_obj, offsetof(PlayerBlock, obj)},
    {"button", p1_button, p2_button, offsetof(PlayerBlock, button)},
    {"proc", p1_proc, p2_proc, offsetof(PlayerBlock, proc)},
    {"char", p1_char, p2_char, offsetof(PlayerBlock, chr)},
    {"xvel", p1_xvel, p2_xvel, offsetof(PlayerBlock, xvel)},
    {"bar", p1_bar, p2_bar, offsetof(PlayerBlock, bar)},
    {"turbo", p1_turbo, p2_turbo, offsetof(PlayerBlock, turbo)},
    {"perfect", p1_perfect, p2_perfect, offsetof(PlayerBlock, perfect)},
    {"matchw", p1_matchw, p2_matchw, offsetof(PlayerBlock, matchw)},
    {"map", p1_map, p2_map, offsetof(PlayerBlock, map)},
    {"dont_raise", p1_dont_raise, p2_dont_raise, offsetof(PlayerBlock, dont_raise)},
    {"bcq", p1_bcq, p2_bcq, offsetof(PlayerBlock, bcq)},
    {"jcq", p1_jcq, p2_jcq, offsetof(PlayerBlock, jcq)},
    {"boq", p1_boq, p2_boq, offsetof(PlayerBlock, boq)},
    {"joq", p1_joq, p2_joq, offsetof(PlayerBlock, joq)},
};

using PlayerBlocks = test::MachineTest;

TEST_F(PlayerBlocks, EveryFieldSitsAtItsOffsetAndPlayerTwoFollowsPlayerOne) {
  const u32 one = p1_state.addr(), two = p2_state.addr();
  EXPECT_EQ(two, one + sizeof(PlayerBlock));
  for (const Field& f : kFields) {
    EXPECT_EQ(f.p1.addr(), one + f.offset) << "p1_" << f.name;
    EXPECT_EQ(f.p2.addr(), two + f.offset) << "p2_" << f.name;
  }
}

// A write through a field is a write into the block record and back.
TEST_F(PlayerBlocks, TheRecordAndTheFieldsAreTheSameCells) {
  p2_char.set(23);
  p1_xvel.set(-0x38000);
  player_block(1).bar = 99;
  // Copied out first: the record is packed, so its fields may sit off their alignment.
  const i16 chr = player_block(1).chr;
  const i32 xvel = player_block(0).xvel;
  EXPECT_EQ(chr, 23);
  EXPECT_EQ(xvel, -0x38000);
  EXPECT_EQ(p2_bar.get(), 99);
  EXPECT_EQ(p1_bar.get(), 0);
}

}  // namespace
}  // namespace vz
