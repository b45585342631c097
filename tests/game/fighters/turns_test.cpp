/*
 * Runs the turn-around, ducking turn and block routines on fighter 1 and compares, pass by pass,
 * the animation frames he shows. Each frame gets its own art reference, and a map turns the
 * reference on screen back into a label such as "12.3", so one string checks both order and pace.
 * The routine under test is called from a small wrapper process, which raises a flag when the call
 * comes back; target and flag are shared globals, so the target has to be set before the process
 * starts.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/turns.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

// The routine the fighter's process calls with jsrp, and the pass it came back on.
u32 call_target = 0;
// Lowered before each call and raised by the wrapper, so a stale true would end the next run with
// nothing shown.
bool returned = false;

// Waiting forever after the return keeps the process alive, so later passes can still look at the
// frame the routine left on screen.
VZ_ROUTINE(tt_call) {
  VZ_BEGIN(tt_call);
  VZ_JSRP(call_target);
  returned = true;
  VZ_JUMP(a_wait_forever);
}

// The test animations' frame labels ("12.1", "12.2", ...) by frame reference.
std::map<u32, std::string> labels;

class Turns : public test::DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  // A new duel with the test animations: turn 4 frames, ducking turn 3, block 5.
  void fresh() {
    reset_duel();
    returned = false;
    // Frame numbers are taken from the size of this map, so it is emptied together with the bank
    // they index.
    labels.clear();
    bank_ = std::make_unique<test::ArtBank>(false, 3);
    // Every character plays the test animations.
    table_ = std::make_unique<test::TestAnitab>();
    table_->use_for_all();
    animation(kAniTurnAround, 4);
    animation(kAniDuckTurnAround, 3);
    animation(kAniBlock, 5);
  }
  // Animation `number` of `frames` frames.
  void animation(u32 number, u32 frames) {
    // A script is a row of frame references closed by a zero word. With frames = 0 just the zero
    // is written, which is the empty animation.
    test::ScriptWriter w;
    for (u32 k = 1; k <= frames; ++k) {
      // Numbering runs on across animations, so equal positions in two scripts still have
      // different references and labels.
      const u32 ref = bank_->numbered(static_cast<u32>(labels.size()) + 1);
      labels[ref] = std::to_string(number) + "." + std::to_string(k);
      w.word(ref);
    }
    w.word(0);
    table_->set(number, w.start());
  }
  // Fighter 1 calls `routine`; answers what it showed on each pass until the routine came back
  // ("-" for no frame), at most `limit` passes.
  static std::string run_call(u32 routine, u32 limit = 100) {
    call_target = routine;
    returned = false;
    run_at(0, a_tt_call);
    std::string shown;
    for (u32 n = 0; n < limit; ++n) {
      frame();
      // Tested before the frame is read: the pass on which the routine returns adds nothing to the
      // string.
      if (returned) return shown;
      const auto it = labels.find(od(0).oshape);
      shown += (shown.empty() ? "" : " ") + (it == labels.end() ? std::string("-") : it->second);
    }
    return shown + " (still running)";
  }
  // Fighter 1 moving: walking, rising and falling.
  static void set_moving() {
    // Sets each of the four values that stopped() reads, so a routine that clears just some of
    // them is caught.
    p1_xvel.set(0x20000);
    od(0).oxvel = 0x20000;
    od(0).oyvel = -0x30000;
    od(0).ograv = 0x8000;
  }
  static bool stopped() {
    return p1_xvel.get() == 0 && od(0).oxvel == 0 && od(0).oyvel == 0 && od(0).ograv == 0;
  }
  // Whether player 1's table starts nothing for any press.
  static bool buttons_off() {
    const u32 table = p1_button.get();
    for (u32 i = 0; i < kSwitchCodes; ++i)
      if (rd32(table + 4 * i)) return false;
    // Having no table at all does not count as switched off; it must be a table whose entries are
    // all zero.
    return table != 0;
  }
  std::unique_ptr<test::ArtBank> bank_;
  std::unique_ptr<test::TestAnitab> table_;
};

TEST_F(Turns, ATurnAroundTakesTwoTicksAFrameForEveryFighterStoppedWithItsButtonsOff) {
  for (i16 ch = 0; ch < static_cast<i16>(kCharacters); ++ch) {
    // Rows left out of this run are skipped, so one pass need not cover every character.
    if (!vz::test::table_row_runs(static_cast<size_t>(ch))) continue;
    SCOPED_TRACE("character " + std::to_string(ch));
    fresh();
    od(0).ochar = ch;
    set_moving();
    EXPECT_EQ(run_call(a_turn_around), "3.1 3.1 3.2 3.2 3.3 3.3 3.4 3.4");
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(buttons_off());
    EXPECT_EQ(p2_button.get(), 0u) << "only his own buttons";
  }
}

TEST_F(Turns, ATurnAroundKeepsToItsPaceEntryAndStandsTheTicksOfItsHighHalf) {
  od(0).ochar = 9;
  // The low half is the pace and the high half the extra stand on the last frame: 3 ticks for each
  // of four frames, then 5 more, makes 17 passes with 3.4 shown 8 times.
  ta_speeds.set(9, 5u << 16 | 3);
  EXPECT_EQ(run_call(a_turn_around),
            "3.1 3.1 3.1 3.2 3.2 3.2 3.3 3.3 3.3 3.4 3.4 3.4 3.4 3.4 3.4 3.4 3.4");
}

TEST_F(Turns, ADuckingTurnTakesTwoTicksAFrameAndLeavesMotionAndButtonsAlone) {
  set_moving();
  // Any recognisable value will do; it is compared afterwards and not used as a table.
  p1_button.set(0x1234);
  EXPECT_EQ(run_call(a_duck_turnaround), "5.1 5.1 5.2 5.2 5.3 5.3");
  EXPECT_EQ(p1_xvel.get(), 0x20000);
  EXPECT_EQ(od(0).ograv, 0x8000);
  EXPECT_EQ(p1_button.get(), 0x1234u);
}

TEST_F(Turns, ABlockIsRaisedThreeTicksAFrameStoppedAndHeldOnItsLastFrame) {
  set_moving();
  EXPECT_EQ(run_call(a_do_block_hi),
            "12.1 12.1 12.1 12.2 12.2 12.2 12.3 12.3 12.3 12.4 12.4 12.4 12.5 12.5 12.5");
  EXPECT_EQ(fd(0).paction, 0x700);
  EXPECT_TRUE(stopped());
  // The call has already returned, so these passes show that the last block frame stays up by
  // itself.
  frames(3);
  EXPECT_EQ(labels[od(0).oshape], "12.5");
}

TEST_F(Turns, ABlockTakenDownRightAfterItWasRaisedShowsTwoFramesBackwardsForEightTicks) {
  // Raising the block first sets the action word to 0x700, so the 0 checked below is a real
  // change.
  run_call(a_do_block_hi);
  EXPECT_EQ(run_call(a_do_unblock_hi), "12.4 12.4 12.4 12.4 12.3 12.3 12.3 12.3");
  EXPECT_EQ(fd(0).paction, 0);
}

// Taking down starts from the frame before the last and steps back once. With two frames both
// steps land on 12.1, with one there is nothing earlier, and with none no frame appears; the eight
// ticks pass all the same.
TEST_F(Turns, AShortOrEmptyBlockIsTakenDownWithinItsOwnScript) {
  struct {
    u32 frames;
    const char* shown;
  } const cases[] = {
      {2, "12.1 12.1 12.1 12.1 12.1 12.1 12.1 12.1"},
      {1, "12.1 12.1 12.1 12.1 12.1 12.1 12.1 12.1"},
      {0, "- - - - - - - -"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames");
    fresh();
    // Replaces the five-frame block that fresh() has just installed.
    animation(kAniBlock, c.frames);
    EXPECT_EQ(run_call(a_do_unblock_hi), c.shown);
  }
}

}  // namespace
}  // namespace vz
