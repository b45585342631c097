// A code typed on the versus screen of a two-player game reaches the round through the kernel's
// match: row 4's code (718490) starts the dark arena in the first round.
#include <gtest/gtest.h>

#include "game/flow/hidden_codes.h"
#include "game/frontend/round_codes.h"
#include "game/frontend/versus.h"
#include "tests/game/fixtures/flow_fixture.h"

namespace vz {
namespace versus_flow_test {

class VersusFlow : public test::FlowFixture {};

TEST_F(VersusFlow, ACodeTypedOnTheVersusScreenDarkensTheFirstRound) {
  press_start(5);
  press_start(9, test::kPadStart2);
  // Presses left per box: 7, 1, 8 on player 1's keys, 4, 9, 0 on player 2's.
  u32 left[6] = {7, 1, 8, 4, 9, 0};
  const u32 keys[6] = {0x80, 0x40, 0x20, 0x80u << 16, 0x40u << 16, 0x20u << 16};
  u32 typing = 0;
  i16 code = -2;
  bool dark = false;
  script = [&] {
    if (test::running(kCodeEntryId) && ++typing > 3 && typing % 2 == 0) {
      u32 bits = 0;
      for (u32 b = 0; b < 6; ++b)
        if (left[b]) bits |= keys[b], --left[b];
      PadDataDebounce.set(PadDataDebounce.get() | bits);
    }
    if (fighting()) {
      code = kode_offset.get();
      dark = test::running(kDarkArenaId) != 0;
      stop = true;
    }
  };
  run(6000);
  ASSERT_TRUE(stop);
  EXPECT_EQ(code, 4);
  EXPECT_TRUE(dark);
}

}  // namespace versus_flow_test
}  // namespace vz
