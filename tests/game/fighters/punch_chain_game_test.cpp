// A long punch chain in the whole game with the fighters' own scripts: pressing on and on keeps
// the chain inside the punch scripts, and it ends in the stance once the presses stop.
#include <gtest/gtest.h>

#include <string>

#include "content/anim_content.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/punches.h"
#include "game/kernel/actions.h"
#include "game/kernel/proc_data.h"
#include "host/input/input.h"
#include "tests/game/fight_fixture.h"

namespace vz {
namespace {

namespace an = content::anims;

class PunchChainInGame : public test::FightFixture {
 protected:
  // Whether script address `a9` lies within player 1's script of animation `ani`.
  bool inside(u32 a9, u32 ani, an::Script s) const {
    const u32 ch = static_cast<u16>(obj(object_of(0)).ochar);
    const u32 start = rd32(character_anitabs1.get(ch) + 4 * ani);
    return a9 >= start && a9 <= start + 4 * static_cast<u32>(an::script_words(s));
  }
};

// Presses come every 4 frames until 60 punches have been thrown (a two-frame part takes two
// presses), then stop.
TEST_F(PunchChainInGame, SixtyPunchesStayInThePunchScriptsAndEndInTheStance) {
  constexpr u32 kPunches = 60, kEvery = 4, kSettle = 40, kFrames = 400;
  for (const u32 pad : {input::kPadHighPunch, input::kPadLowPunch}) {
    SCOPED_TRACE(pad == input::kPadHighPunch ? "high" : "low");
    fresh();
    test::ScriptedStrikes misses;
    u32 punches = 0, last_entry = 0, outside = 0, stopped = 0;
    i16 action_after = 0;
    std::string table_after;
    fight(kFrames, [&](u32 f) {
      const u32 p = player(0).proc.get();
      const i16 action = action_of(0);
      if (action == 0x101 || action == 0x102) {
        const u32 entry = fighter(p).pbutton_entry;
        if (entry != last_entry) ++punches, last_entry = entry;
        const u32 a9 = proc(p).pa9;
        if (!inside(a9, kAniHiPunch, an::Script::punch_high) &&
            !inside(a9, kAniLoPunch, an::Script::punch_low))
          ++outside;
      }
      if (punches < kPunches && f % kEvery == 0) tap(0, f + 1, pad);
      if (punches >= kPunches && !stopped) stopped = f;
      if (stopped && f == stopped + kSettle) {
        action_after = action;
        table_after = button_table(0);
      }
    });
    EXPECT_GE(punches, kPunches);
    ASSERT_GT(stopped, 0u);
    ASSERT_LT(stopped + kSettle, kFrames);
    EXPECT_EQ(outside, 0u);
    EXPECT_EQ(action_after, 0x303);
    EXPECT_EQ(table_after, "bt_stance");
  }
}

}  // namespace
}  // namespace vz
