// The computer final boss and sub-bosses against every other fighter under the computer, on the
// generated art: a few hundred ticks each, never a lock-up, no victim left parked by a grab or a
// throw, and the same seed gives the same game memory tick by tick.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "game/kernel/motion.h"
#include "host/machine/hash.h"
#include "tests/game/fighters/computer_fight.h"
#include "tests/support/machine_test.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace boss_soak {

constexpr u32 kBossSoakTicks = 300;
// The grabs and throws park a victim for well under this.
constexpr u32 kBossLongestPark = 150;

class BossSoak : public test::MachineTest {
 protected:
  std::vector<u64> fight(i16 boss, i16 opponent, u32 seed) {
    test::start_computer_fight(boss, opponent, 7, seed);
    // A parked camera: the moves that take the camera over hand it back to this one.
    rA13 = active.addr();
    rA1 = kScrollProcId;
    rA7 = a_wait_forever;
    rA8 = rA9 = rA10 = rA11 = 0;
    getprc();
    std::vector<u64> hashes;
    u32 parked = 0;
    for (u32 t = 0; t < kBossSoakTicks; ++t) {
      test::computer_fight_tick();
      for (u32 i = 0; i < 2; ++i)
        if (player(i).bar.get() <= 0)
          player(i).bar.set(kBarFull);  // no round flow: the fight goes on
      const u32 victim = player(1).proc.get();
      parked = proc(victim).pwake == wait_forever_wake.address() ? parked + 1 : 0;
      EXPECT_LT(parked, kBossLongestPark) << boss << " v " << opponent << " tick " << t;
      if (parked >= kBossLongestPark) break;
      hashes.push_back(game_memory_hash());
    }
    return hashes;
  }
};

TEST_F(BossSoak, EachBossAgainstEveryComputerFighterWithoutALockUpOrAVictimLeftParked) {
  std::size_t row = 0;
  for (const i16 boss : {25, 30, 32}) {
    for (i16 c = 0; c < 37; ++c) {
      if (c == boss || !test::table_row_runs(row++)) continue;
      SCOPED_TRACE(testing::Message() << boss << " v " << c);
      fight(boss, c, 0x9E3779B9u + static_cast<u32>(c) * 7u + static_cast<u32>(boss));
      if (HasFailure()) return;
    }
  }
}

TEST_F(BossSoak, AFightReplaysTickForTick) {
  for (const i16 boss : {25, 30, 32}) {
    SCOPED_TRACE(boss);
    const std::vector<u64> first = fight(boss, 5, 0x13579BDFu);
    fight(24, 30, 0x2468ACE1u);  // something else in between
    const std::vector<u64> again = fight(boss, 5, 0x13579BDFu);
    ASSERT_EQ(first.size(), again.size());
    for (size_t t = 0; t < first.size(); ++t) ASSERT_EQ(first[t], again[t]) << "tick " << t;
  }
}

}  // namespace boss_soak
}  // namespace vz
