// The fade fighter's change of form under forced random words: when it comes, how he dims and
// brightens, the form he takes and when his stance restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/fighters/anitabs.h"
#include "game/fighters/characters.h"
#include "game/fighters/fade.h"
#include "game/flow/game_flow.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/players.h"
#include "game/kernel/random.h"
#include "host/machine/code.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

using test::DuelTest;

constexpr u32 kNoScript = 0x1234;
constexpr i16 kBrightened = 0x100;

class Fade : public DuelTest {
 protected:
  // Player 2 as the fade fighter in form `form`, his control process doing `action`, and the
  // fade process started for him.
  static void start(i16 form, i16 action = 0x303) {
    reset_duel();
    p2_char.set(form);
    od(1).ochar = form;
    fd(1).paction = action;
    proc(p(1)).pa9 = kNoScript;
    rA13 = active.addr();
    rA1 = kRarazeradFadeId;
    rA7 = a_do_rarazerad_fade;
    rA8 = o(1);
    rA9 = p(1);
    rA10 = rA11 = 0;
    getprc();
  }
  // Frames until player 2 starts to dim (at most `limit`).
  static u32 frames_until_dim(u32 limit) {
    u32 n = 0;
    while (!(od(1).oflags & kBrightened) && n < limit) {
      frame();
      ++n;
    }
    return n;
  }
  static u32 stance_of(i16 ch) {
    as(1);
    const i16 was = od(1).ochar;
    od(1).ochar = ch;
    rA9 = 0;
    call(a_stance_setup);
    od(1).ochar = was;
    return rA9;
  }
};

TEST_F(Fade, TheWaitIsDrawnFrom180To359Ticks) {
  start(19);
  {
    ForcedRandomWords words({0});
    EXPECT_EQ(frames_until_dim(1000), 181u);  // created, then 180 asleep
  }
  start(19);
  {
    ForcedRandomWords words({0xFFFFFFFFu});
    EXPECT_EQ(frames_until_dim(1000), 360u);
  }
}

// Dims by 8 every 2 ticks down to -128, stays dark 3 ticks and takes his new form, brightens by
// 8 every 2 ticks to 0, and 2 ticks later is drawn normally again.
TEST_F(Fade, BrightnessStepsDownAndBackWithTheNewFormInTheDark) {
  start(19);
  ForcedRandomWords words({0, 0});
  frames_until_dim(1000);
  std::vector<i16> bright;
  std::vector<i16> form;
  while ((od(1).oflags & kBrightened) && bright.size() < 200) {
    bright.push_back(od(1).obright);
    form.push_back(od(1).ochar);
    frame();
  }
  ASSERT_LT(bright.size(), 200u) << "never drawn normally again";
  std::vector<i16> expect;
  for (i16 b = 0; b > -128; b = static_cast<i16>(b - 8)) expect.insert(expect.end(), 2, b);
  expect.insert(expect.end(), 5, -128);
  for (i16 b = -120; b < 0; b = static_cast<i16>(b + 8)) expect.insert(expect.end(), 2, b);
  expect.insert(expect.end(), 2, 0);
  EXPECT_EQ(bright, expect);
  // The form changes once he is fully dark, after his 3 dark ticks.
  const auto changed = static_cast<u32>(std::find(form.begin(), form.end(), 18) - form.begin());
  EXPECT_EQ(changed, 32u + 3u);
  EXPECT_EQ(od(1).ochar, 18);
  EXPECT_EQ(od(1).opal, static_cast<i16>(character_palettes_1.get(18)));
  EXPECT_EQ(fd(1).pflags & kFlagPalSwapped, 0);
  EXPECT_EQ(od(1).oflags & 0x300, 0);
  EXPECT_EQ(ForcedRandomWords::left(), 0u);
  // And he fades again later.
  EXPECT_LT(frames_until_dim(400), 400u);
}

TEST_F(Fade, TheNewFormAndWhetherTheStanceRestarts) {
  struct Case {
    i16 form, action, pflags;
    bool his_shot;
    std::vector<u32> words;
    i16 becomes;
    bool restarted;
  };
  const Case cases[] = {
      {19, 0x303, 0, false, {0, 0}, 18, true},              // in his stance: it restarts
      {18, 0x303, 0, false, {0, 0xFFFFFFFFu}, 26, true},    // never the form he has
      {19, 0x105, 0, false, {0, 0}, 18, false},             // busy with something else
      {19, 0x303, kFlagPalSwapped, false, {0}, 19, false},  // wearing an effect's palette
      {19, 0x303, 0, true, {0}, 19, false},                 // something of his on screen
  };
  for (const Case& c : cases) {
    start(c.form, c.action);
    fd(1).pflags = static_cast<i16>(fd(1).pflags | c.pflags);
    if (c.his_shot) {
      const u32 shot = obj_take();
      obj(shot).oid = static_cast<i16>((od(1).oid + 6) << 8);
      obj_insert(objlst.addr(), shot);
    }
    ForcedRandomWords words(c.words.data(), c.words.size());
    frames(181 + 32 + 3 + 1);
    EXPECT_EQ(od(1).ochar, c.becomes) << c.form << " " << c.action;
    EXPECT_EQ(proc(p(1)).pa9, c.restarted ? stance_of(c.becomes) : kNoScript)
        << c.form << " " << c.action;
    EXPECT_EQ(fd(1).pflags & kFlagPalSwapped, c.pflags) << c.form << " " << c.action;
  }
}

TEST_F(Fade, ADecidedRoundEndsIt) {
  start(19);
  ForcedRandomWords words({0});
  winner_status.set(1);
  EXPECT_EQ(frames_until_dim(200), 200u);
  EXPECT_EQ(count_id(kRarazeradFadeId), 0u);
  EXPECT_EQ(od(1).ochar, 19);
}

}  // namespace
}  // namespace vz
