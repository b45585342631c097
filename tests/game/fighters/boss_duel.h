// The duel the bosses' tests share: the boss on the left as the computer, the rolls forced by
// the test, and the routines it watches replaced by one that notes the first entered and parks.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/game/fighters/strike_duel.h"

namespace vz::test {

extern std::string boss_seen;  // the watched routine entered first
extern u32 boss_seen_a10;      // rA10 as it was entered
VZ_DECLARE(boss_seen_here);
VZ_DECLARE(boss_rets);   // returns along the process stack at once
VZ_DECLARE(boss_never);  // a predicate that never comes true
VZ_DECLARE(boss_host);   // stands waiting for it: the loop the watch interrupts

// Forced random words: a roll that says yes or no, and the word that makes randu pick `k` of `n`.
constexpr u32 kRollYes = 0, kRollNo = 0xFFFFFFFF;
constexpr u32 forced_pick(u32 k, u32 n) {
  return k == 1 ? 0 : static_cast<u32>(((static_cast<u64>(k - 1) << 32) + n - 1) / n);
}

class BossDuel : public StrikeDuel {
 protected:
  void TearDown() override {
    restore();
    StrikeDuel::TearDown();
  }
  // A fresh duel with boss `id` on the left, every watch undone.
  void ready_boss(i16 id);
  void restore();
  void watch(std::initializer_list<u32> routines, u32 with = a_boss_seen_here);
  std::string seen() const { return boss_seen.empty() ? "nothing" : boss_seen; }
  std::vector<u32> watched_;
};

}  // namespace vz::test
