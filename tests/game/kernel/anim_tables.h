// Animation tables a test fills with its own scripts, answered by the fighters' own lookup: the
// table lives in game memory and the character tables point at it as they point at a generated
// set. The next machine reset brings the generated tables back.
#pragma once

#include <gtest/gtest.h>

#include "game/fighters/anitabs.h"
#include "host/machine/memory.h"

namespace vz::test {

class TestAnitab {
 public:
  // `slots` slots, each an empty script until set.
  explicit TestAnitab(u32 slots = 80)
      : slots_(slots),
        table_(mem.reserve("test animation table", 4 * slots)),
        empty_(mem.reserve("test empty script", 4)) {
    wr32(empty_, 0);
    fill(empty_);
  }
  TestAnitab& set(u32 slot, u32 script) {
    EXPECT_LT(slot, slots_) << "test animation table";
    if (slot < slots_) wr32(table_ + 4 * slot, script);
    return *this;
  }
  TestAnitab& fill(u32 script) {
    for (u32 n = 0; n < slots_; ++n) wr32(table_ + 4 * n, script);
    return *this;
  }
  // Character `ch` looks the animations of its first (or second) table up here.
  const TestAnitab& use_for(u32 ch, bool second = false) const {
    (second ? character_anitabs2 : character_anitabs1).set(ch, table_);
    (second ? character_anitab_slots2 : character_anitab_slots1).set(ch, static_cast<u16>(slots_));
    return *this;
  }
  const TestAnitab& use_for_all(bool second = false) const {
    for (u32 ch = 0; ch < kCharacters; ++ch) use_for(ch, second);
    return *this;
  }
  u32 empty_script() const { return empty_; }

 private:
  u32 slots_, table_, empty_;
};

}  // namespace vz::test
