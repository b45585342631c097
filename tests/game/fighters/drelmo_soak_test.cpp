// The computer Drelmo against every other fighter under the computer, on the generated art: a
// few hundred ticks each, never a lock-up, no victim left parked by his grab, and the same seed
// gives the same game memory tick by tick.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "host/machine/hash.h"
#include "tests/game/fighters/computer_fight.h"
#include "tests/support/machine_test.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace drelmo_soak {

constexpr u32 kDrelmoSoakTicks = 300;
// His hold parks a victim for some 30 ticks; longer means he was never let go.
constexpr u32 kLongestPark = 90;

class DrelmoSoak : public test::MachineTest {
 protected:
  std::vector<u64> fight(i16 opponent, u32 seed) {
    test::start_computer_fight(24, opponent, 7, seed);
    std::vector<u64> hashes;
    u32 parked = 0;
    for (u32 t = 0; t < kDrelmoSoakTicks; ++t) {
      test::computer_fight_tick();
      for (u32 i = 0; i < 2; ++i)
        if (player(i).bar.get() <= 0)
          player(i).bar.set(kBarFull);  // no round flow: the fight goes on
      const u32 victim = player(1).proc.get();
      parked = proc(victim).pwake == wait_forever_wake.address() ? parked + 1 : 0;
      EXPECT_LT(parked, kLongestPark) << "24 v " << opponent << " tick " << t;
      if (parked >= kLongestPark) break;
      hashes.push_back(game_memory_hash());
    }
    return hashes;
  }
};

TEST_F(DrelmoSoak, AgainstEveryComputerFighterWithoutALockUpOrAVictimLeftParked) {
  for (i16 c = 0; c < 37; ++c) {
    if (c == 24 || !test::table_row_runs(static_cast<std::size_t>(c))) continue;
    SCOPED_TRACE(testing::Message() << "24 v " << c);
    fight(c, 0x9E3779B9u + static_cast<u32>(c));
    if (HasFailure()) return;
  }
}

TEST_F(DrelmoSoak, AFightReplaysTickForTick) {
  const std::vector<u64> first = fight(5, 0x13579BDFu);
  fight(30, 0x2468ACE1u);  // something else in between
  const std::vector<u64> again = fight(5, 0x13579BDFu);
  ASSERT_EQ(first.size(), again.size());
  for (size_t t = 0; t < first.size(); ++t) ASSERT_EQ(first[t], again[t]) << "tick " << t;
}

}  // namespace drelmo_soak
}  // namespace vz
