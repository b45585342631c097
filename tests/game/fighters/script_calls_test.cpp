// The routines the fighters' scripts call by name: what each does to the fighter, his slave and
// the script, and that every name the content gives links to its routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/script_calls.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/script_check.h"
#include "tests/game/kernel/art_bank.h"
#include "tests/game/kernel/duel_fixture.h"
#include "tools/datagen/anim_content.h"

namespace vz {
namespace {

class ScriptCalls : public test::DuelTest {
 protected:
  // Fighter 0 calls `routine`; fighter 1's object stands in for the moved object.
  static void call_as_0(const CodePoint& routine) {
    as(0);
    call(routine.address());
  }
};

TEST_F(ScriptCalls, TheSlaveMovesFollowTheObjectsFacing) {
  struct Case {
    const CodePoint* routine;
    bool in_slave_cell;  // else in rA10
    bool mirrored;
    i32 dx, dy;
  } const cases[] = {
      {&a_slave_to_hand, false, false, -26, -37}, {&a_slave_to_hand, false, true, 26, -37},
      {&a_slave_to_front, true, false, 72, 32},   {&a_slave_to_front, true, true, -72, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.routine->routine) + (c.mirrored ? " mirrored" : ""));
    reset_duel();
    od(1).oflags = c.mirrored ? kFlipX : 0;
    const i32 x = obj_x(od(1)), y = obj_y(od(1));
    fd(0).pslave = c.in_slave_cell ? o(1) : 0;
    rA10 = c.in_slave_cell ? 0 : o(1);
    call_as_0(*c.routine);
    EXPECT_EQ(obj_x(od(1)), x + c.dx);
    EXPECT_EQ(obj_y(od(1)), y + c.dy);
  }
}

TEST_F(ScriptCalls, TheFlickerSkipsThreeWordsWhileItCountsThenFlickersFastInItsPalette) {
  fd(0).pscratch = 3;
  for (i16 left : {2, 1}) {
    rA9 = 0x1000;
    call_as_0(a_flicker_step);
    EXPECT_EQ(+fd(0).pscratch, left);
    EXPECT_EQ(rA9, 0x1000u + 12);
    EXPECT_EQ(fd(0).pflags & kFlagPalSwapped, 0);
  }
  rA9 = 0x1000;
  call_as_0(a_flicker_step);
  EXPECT_EQ(rA9, 0x1000u);
  EXPECT_EQ(+fd(0).panirate, 3);
  EXPECT_NE(fd(0).pflags & kFlagPalSwapped, 0);
  EXPECT_GE(+fd(0).pscratch, 1);
  EXPECT_LE(+fd(0).pscratch, 4);

  fd(0).panirate = 9;
  call_as_0(a_flicker_restore);
  EXPECT_EQ(fd(0).pflags & kFlagPalSwapped, 0);
  EXPECT_EQ(+fd(0).panirate, 3);
}

TEST_F(ScriptCalls, TheRateAndCounterCallsSetTheirCells) {
  fd(0).panirate = 2;
  fd(0).pscratch = 7;
  call_as_0(a_anirate_6_count_0);
  EXPECT_EQ(+fd(0).panirate, 6);
  EXPECT_EQ(+fd(0).pscratch, 0);
  call_as_0(a_count_8_to_1);
  EXPECT_EQ(+fd(0).pcell8, 1u);
}

// Every name the scripts may call by links to the routine of that name.
TEST_F(ScriptCalls, EveryNameOfTheContentLinksToItsRoutine) {
  namespace an = content::anims;
  const std::vector<std::string> names(std::begin(an::kScriptRoutines), std::end(an::kScriptRoutines));
  test::ScriptWriter w;
  for (u32 k = 1; k < names.size(); ++k) w.word(kAniCall).word(k);
  w.word(0);
  ASSERT_EQ(link_script_routines(w.start(), w.start(), w.here(), names), "");
  for (u32 k = 1; k < names.size(); ++k) EXPECT_EQ(code_name(rd32(w.start() + 8 * k - 4)), names[k]) << k;
}

}  // namespace
}  // namespace vz
