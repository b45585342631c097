// A finishing run is the same frame by frame whatever ran before it in the program and whatever
// the register file held when it started: no state outside game memory and the process records.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game/data/vars.h"
#include "game/finishing/finishing.h"
#include "host/machine/hash.h"
#include "host/machine/regs.h"
#include "tests/game/finishing/grimtide_duel.h"

namespace vz {
namespace finish_determinism {

class FinishDeterminism : public test::GrimtideDuel {
 protected:
  // Per-frame game-memory hashes of one finishing run from a fresh duel.
  std::vector<u64> hashes(u32 table, i16 winner, bool poison) {
    fresh(winner, 5);
    start(table, winner);
    std::vector<u64> out;
    for (u32 k = 0; k < kFrames; ++k) {
      if (poison) poison_every_register();
      frame();
      // What the registers hold between frames belongs to no routine: only memory counts, and
      // the runs start each frame from zeros or from poison.
      regs_reset();
      out.push_back(game_memory_hash());
    }
    return out;
  }
  static void poison_every_register() {
    RegisterFile r{};
    for (u32& a : r.a) a = kPoison;
    for (u32& b : r.b) b = kPoison;
    r.z = r.n = r.c = r.v = r.temp1 = r.macl = r.mach = kPoison;
    regs_load(r);
  }
  static constexpr u32 kFrames = 400;
};

// Morv's pieces (random waits and bounces), Belvane's timed pieces, and a fighter without a
// script of his own; each run first alone, then after the other two ran, with every register
// poisoned before each frame.
TEST_F(FinishDeterminism, SameRunAfterOtherRoutinesAndWithPoisonedRegisters) {
  struct Run {
    u32 table;
    i16 winner;
  };
  const Run runs[] = {{1, 2}, {2, 8}, {1, 24}};
  std::vector<std::vector<u64>> alone;
  for (const Run& r : runs) alone.push_back(hashes(r.table, r.winner, false));
  for (size_t i = 0; i < std::size(runs); ++i) {
    SCOPED_TRACE(runs[i].winner);
    for (size_t j = 0; j < std::size(runs); ++j)
      if (j != i) hashes(runs[j].table, runs[j].winner, false);
    EXPECT_EQ(hashes(runs[i].table, runs[i].winner, false), alone[i]) << "after others";
    EXPECT_EQ(hashes(runs[i].table, runs[i].winner, true), alone[i]) << "poisoned";
  }
  // The runs differ from one another: the hashes see the scripts.
  EXPECT_NE(alone[0], alone[1]);
}

}  // namespace finish_determinism
}  // namespace vz
