// Two fighters for the throw tests: each case starts from a fresh duel; who stands in his stance
// and how many victims wait parked are read the same way by every throw test.
#pragma once

#include <string>

#include "game/data/vars.h"
#include "game/kernel/proc.h"
#include "game/specials/throw_common.h"
#include "tests/support/duel_fixture.h"

namespace vz::test {

class ThrowDuel : public DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh_duel();
  }
  // A fresh duel with the round under way.
  static void fresh_duel() {
    reset_duel();
    f_start.set(1);
  }
  static bool standing(u32 side) {
    return code_name(proc(p(side)).pwake).rfind("joy_entry", 0) == 0;
  }
  static u32 parked_count() {
    u32 n = 0;
    for (u32 q = active.get(); q; q = proc(q).plink)
      n += proc(q).pwake == flipped_pause_wait.address();
    return n;
  }
};

}  // namespace vz::test
