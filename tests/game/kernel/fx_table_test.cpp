// The effect table and create_fx: empty rows, numbers past the table, built effects, effects
// that cannot run without the fighters' animations, values handed over in the record, a full pool.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/kernel/fighter_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/shake.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/frame_fixture.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

using test::DuelTest;
using test::fatal_message;

class Effects : public DuelTest {
 protected:
  // create_fx as fighter 0 with rA8..rA11 set; answers rA0.
  static u32 request(u32 number) {
    as(0);
    rA9 = 0x99;
    rA10 = 0xAA;
    rA11 = 0xBB;
    rA1 = 0x11;
    rA7 = 0x77;
    rA0 = number;
    create_fx();
    return rA0;
  }
};

TEST_F(Effects, EveryRowIsARoutineExceptTheTwoEmptyOnes) {
  std::set<u32> routines;
  for (u32 i = 0; i < kFxRows; ++i) {
    u32 entry = fx_table.get(i);
    if (i == 7 || i == 19) {
      EXPECT_EQ(entry, 0u) << i;
      continue;
    }
    EXPECT_TRUE(is_code_address(entry)) << i;
    routines.insert(entry);
  }
  EXPECT_EQ(routines.size(), kFxRows - 2);  // no two rows share a routine
  EXPECT_EQ(fx_table.get(6), a_fx_scream_shake.address());
  EXPECT_EQ(fx_table.get(13), a_fx_combo.address());
  EXPECT_EQ(fx_table.get(53), a_fx_bw_flash.address());
}

TEST_F(Effects, CreateFxByKindOfRow) {
  struct Case {
    u32 number;
    bool starts;
    u32 wake;
  };
  // clang-format off
  const Case cases[] = {
      {7, false, 0}, {19, false, 0},                       // empty rows
      {65, false, 0}, {0xFFFFFFFF, false, 0}, {1000, false, 0},  // past the table
      {6, true, a_fx_scream_shake}, {53, true, a_fx_bw_flash},  // built here
      {13, true, a_fx_combo}, {0, true, a_fx_glob_burst},      // built later
      {64, true, a_fx_quiet_ground_explosion},
  };
  // clang-format on
  for (const Case& c : cases) {
    reset_duel();
    u32 before = count_id(kFxId);
    u32 fx = request(c.number);
    EXPECT_EQ(count_id(kFxId), before + (c.starts ? 1 : 0)) << c.number;
    if (!c.starts) {
      EXPECT_EQ(fx, 0u) << c.number;
      continue;
    }
    ASSERT_NE(fx, 0u) << c.number;
    const Process& r = proc(fx);
    EXPECT_EQ(r.pwake, c.wake) << c.number;
    EXPECT_EQ(r.pa8, o(0));
    EXPECT_EQ(r.pa9, 0x99u);
    EXPECT_EQ(r.pa10, 0xAAu);
    EXPECT_EQ(r.pa11, 0xBBu);
    EXPECT_EQ(r.pa12, fx + kProcSize);  // empty stack
    EXPECT_EQ(r.ptime, 1);
    EXPECT_EQ(rA8, o(0));
    EXPECT_EQ(rA1, 0x11u);
    EXPECT_EQ(rA7, 0x77u);
  }
}

TEST_F(Effects, AnEffectThatNeedsTheFightersAnimationsStopsTheGameWithoutThem) {
  // Every row is built; the glob burst shows the fighter's own animation, which only the
  // fighter code can look up.
  request(0);
  std::string message = fatal_message([] { dispatch_checked(); });
  EXPECT_NE(message.find("get_char_ani2"), std::string::npos) << message;
}

TEST_F(Effects, ValuesWrittenIntoTheRecordBeforeItRunsAreWhatItSees) {
  // The scream shake follows the process in its rA10: handed over after the request.
  // The scream's own animation left empty: at once to its 80 ticks at scream_wake.
  test::TestAnitab empty;
  empty.use_for_all(true);
  run_at(1, a_do_vae_scream);
  dispatch_checked();
  // The row's own shake aside: this one is handed its screamer after the request.
  rA0 = kFxId;
  dallprc();
  ASSERT_TRUE(test::waits_at(p(1), scream_wake)) << test::wake_name(p(1));
  u32 fx = request(6);
  proc(fx).pa10 = p(1);
  worldtly.set(0);
  std::vector<i32> camera;
  for (int i = 0; i < 12; ++i) {
    dispatch_checked();
    camera.push_back(whole(worldtly.get()));
  }
  // Bounces every 3 ticks while he screams (his 80 ticks), so it is still running.
  EXPECT_EQ(camera, (std::vector<i32>{-6, -6, -6, 0, 0, 0, -6, -6, -6, 0, 0, 0}));
  EXPECT_EQ(count_id(kFxId), 1u);
}

TEST_F(Effects, AFullPoolShowsNothingAndChangesNothing) {
  test::fill_process_pool(a_wait_forever);
  u32 fx = request(53);
  EXPECT_EQ(fx, 0u);
  EXPECT_EQ(count_id(kFxId), 0u);
  EXPECT_EQ(rA8, o(0));
  EXPECT_EQ(rA1, 0x11u);  // create_fx keeps rA1 and rA7 either way
  EXPECT_EQ(rA7, 0x77u);
}

}  // namespace
}  // namespace vz
