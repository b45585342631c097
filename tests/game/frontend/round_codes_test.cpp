/*
 * Runs the round set-up's code routine row by row and checks what each row leaves behind: flags
 * set in the caller's own pass, bars changed two ticks later, a blinking message on the second
 * object list, and an arena that goes dark. Each row goes in through a small process that calls
 * the routine and ends, and the tests then advance the machine tick by tick. The dark arena tests
 * build on the same fixture: they apply row 4, start the fight and wait until it is dark before
 * each check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/hidden_codes.h"
#include "game/fighters/control.h"
#include "game/fighters/strikes.h"
#include "game/flow/hidden_codes.h"
#include "game/frontend/round_codes.h"
#include "game/kernel/shake.h"
#include "game/kernel/text.h"
#include "tests/game/frontend/overlay_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {

// The routine under test is called from a process, as in the game, and the process then ends
// itself, so a count of zero for kCallerId shows that the call returned.
VZ_ROUTINE(test_apply_round_code) {
  VZ_BEGIN(test_apply_round_code);
  VZ_JSRP(a_do_round_jsrps);
  VZ_SUCIDE;
}

namespace round_codes_test {

constexpr u16 kCallerId = 0x77;

class RoundCodes : public test::OverlayTest {
 protected:
  // The loops over rows call this again after reset(), so a flag or match win left at 1 by one row
  // cannot pass for the work of the next.
  void SetUp() override {
    OverlayTest::SetUp();
    for (const GameVar<i16>* f : {&f_sans_throws, &f_sans_block, &f_upcut_rec, &f_unlim_run,
                                  &f_dark, &f_start, &f_thatsall, &p1_matchw, &p2_matchw})
      f->set(0);
    f_gameflags.set(0);
    p1_bar.set(kBarFull);
    p2_bar.set(kBarFull);
  }
  // The round set-up's call: the row applied, the caller gone in the same pass.
  void apply(i16 row) {
    kode_offset.set(row);
    start(kCallerId, a_test_apply_round_code);
    tick();
  }
  // One '#' for each second-list object with the message's id, so the length is the number of
  // letters on show.
  static std::string message() {
    std::string s;
    for (u32 o : list(objlst2.addr()))
      if (obj(o).oid == static_cast<i16>(kCodeMessageId)) s += '#';
    return s;
  }
  // The objects a message should need: spaces, codes below the font's first and codes with a zero
  // font entry get none. The range test comes before the subtraction, which would otherwise wrap.
  static u32 letters(i16 row) {
    u32 n = 0;
    for (char c : kHiddenCodeMessages[static_cast<size_t>(row)])
      n += c != ' ' && u32(c) >= kTextFirstCode && zr7font.get(u32(c) - kTextFirstCode) != 0;
    return n;
  }
};

TEST_F(RoundCodes, EachRowSetsItsFlagsAndItsBarsTwoTicksLater) {
  std::size_t sampled = 0;
  struct Case {
    i16 row;
    const GameVar<i16>* flag;
    u32 gameflags;
    i16 p1_bar, p2_bar, matchw;
    bool dark;
  } cases[] = {
      {0, &f_sans_throws, 0, kBarFull, kBarFull, 0, false},
      {1, &f_sans_block, 0, kBarFull, kBarFull, 0, false},
      {2, nullptr, 0, 83, kBarFull, 0, false},
      {3, nullptr, 0, kBarFull, 83, 0, false},
      {4, nullptr, 0, kBarFull, kBarFull, 0, true},
      {5, nullptr, 0, kBarFull, kBarFull, 0, false},
      {6, nullptr, 0, 41, kBarFull, 0, false},
      {7, nullptr, 0, kBarFull, 41, 0, false},
      {8, nullptr, 0, kBarFull, kBarFull, 0, false},
      {9, &f_upcut_rec, 0, kBarFull, kBarFull, 0, false},
      {10, &f_unlim_run, 0, kBarFull, kBarFull, 0, false},
      {11, nullptr, 0, kBarFull, kBarFull, 0, false},
      {12, nullptr, 0, 1, 1, 1, false},
      {13, nullptr, 1, kBarFull, kBarFull, 0, false},
      {14, nullptr, 2, kBarFull, kBarFull, 0, false},
      {15, nullptr, 0, kBarFull, kBarFull, 0, false},
      {16, nullptr, 0, kBarFull, kBarFull, 0, false},
      {17, nullptr, 0, kBarFull, kBarFull, 0, false},
      {18, nullptr, 0, kBarFull, kBarFull, 0, false},
      {19, nullptr, 0, kBarFull, kBarFull, 0, false},
      {20, nullptr, 0, kBarFull, kBarFull, 0, false},
      {21, nullptr, 0, kBarFull, kBarFull, 0, false},
  };
  const GameVar<i16>* flags[] = {&f_sans_throws, &f_sans_block, &f_upcut_rec, &f_unlim_run};
  for (const Case& c : cases) {
    // The counter advances for skipped rows too, so it stays equal to the row's place in the
    // table.
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE(testing::Message()
                 << "row " << c.row << ": " << kHiddenCodeMessages[size_t(c.row)]);
    reset();
    SetUp();
    apply(c.row);
    // A row must set its own flag and leave the other three at 0; a null flag matches none, so all
    // four must be 0.
    for (const GameVar<i16>* f : flags) EXPECT_EQ(f->get(), f == c.flag ? 1 : 0);
    EXPECT_EQ(f_gameflags.get(), c.gameflags);
    EXPECT_EQ(p1_matchw.get(), c.matchw);
    EXPECT_EQ(p2_matchw.get(), c.matchw);
    // The round set-up fills the bars after the call; the change lands over them.
    p1_bar.set(kBarFull);
    p2_bar.set(kBarFull);
    tick();
    // For row 2 the bar is still full here and drops to 83 on the next tick.
    EXPECT_EQ(p1_bar.get(), kBarFull);
    tick();
    EXPECT_EQ(p1_bar.get(), c.p1_bar);
    EXPECT_EQ(p2_bar.get(), c.p2_bar);
    EXPECT_EQ(processes(kDarkArenaId), c.dark ? 1u : 0u);
    EXPECT_EQ(message().size(), letters(c.row));
    EXPECT_EQ(processes(kCallerId), 0u);
  }
}

// The table's rows are 0 to 21, so -1 and 22 are its nearest misses. Three ticks in all are enough
// for a real row to have changed the bars.
TEST_F(RoundCodes, ANumberOutsideTheTableIsNoCode) {
  for (i16 row : {i16(-1), i16(-22), i16(22), i16(0x7FFF)}) {
    SCOPED_TRACE(row);
    reset();
    SetUp();
    apply(row);
    tick();
    tick();
    EXPECT_EQ(objlst2.get(), 0u);
    EXPECT_EQ(f_sans_throws.get() + f_sans_block.get(), 0);
    EXPECT_EQ(p1_bar.get(), kBarFull);
    EXPECT_EQ(processes(kCodeMessageId) + processes(kDarkArenaId) + processes(kCodeBarsId), 0u);
  }
}

// Every second-list object takes the message's id: it blinks six times in 60 ticks and goes
// with the message after 80.
TEST_F(RoundCodes, TheMessageBlinksSixTimesAndIsRemovedAfterEightyTicks) {
  // A plain object put on the second list before the message exists; gso_dmawnz leaves it in rA8
  // and insobj2 takes it in rA0.
  rA5 = 0;
  gso_dmawnz();
  rA0 = rA8;
  insobj2();
  const u32 other = rA8;
  apply(0);
  EXPECT_EQ(obj(other).oid, static_cast<i16>(kCodeMessageId));
  // The blinker ran in the pass that printed the message: its first blink is on.
  u32 blinks = obj(other).opal == kCodeBlinkPal ? 1 : 0;
  i16 last = obj(other).opal;
  // The pass inside apply() counts as the first of the 80, so 79 more follow. A blink counts only
  // when the palette changes to the blink colour, not for each tick it lasts.
  for (u32 t = 1; t < kCodeMessageTicks; ++t) {
    tick();
    if (obj(other).opal != last && obj(other).opal == kCodeBlinkPal) ++blinks;
    last = obj(other).opal;
  }
  EXPECT_EQ(blinks, kCodeBlinks);
  EXPECT_EQ(last, kCodeTextPal);
  EXPECT_FALSE(message().empty());
  tick();
  EXPECT_EQ(objlst2.get(), 0u);
  EXPECT_EQ(processes(kCodeMessageId), 0u);
}

class DarkArena : public RoundCodes {
 protected:
  // a_qwerty and 0x1234 are marker values that lit() expects back, so they must be in place before
  // row 4 starts its process.
  void SetUp() override {
    RoundCodes::SetUp();
    call_every_tick.set(a_qwerty);
    irqskye.set(0x1234);
    apply(4);
    f_start.set(1);
    tick();  // the process sees the fight begin
    for (u32 t = 0; t < kDarkSettleTicks; ++t) tick();
  }
  static bool dark() {
    return dlists.get() == 0 && call_every_tick.get() == a_dark_hook && irqskye.get() == 0;
  }
  static bool lit() {
    return dlists.get() == dlists_bogus.addr() && call_every_tick.get() == a_qwerty &&
           irqskye.get() == 0x1234;
  }
  // Ticks until the arena is dark again.
  static u32 lit_ticks() {
    // The limit of 1000 turns an arena that never darkens into a failed comparison instead of an
    // endless loop.
    u32 n = 0;
    while (!dark() && n < 1000) {
      tick();
      ++n;
    }
    return n;
  }
};

// The tick after the call turns the lights on and is not counted; 24 or 56 more bring the dark
// back, which the next case needs as its start.
TEST_F(DarkArena, AHitLightsItFor24TicksAThrowFor56) {
  ASSERT_TRUE(dark());
  for (u32 t = 0; t < 30; ++t) tick();
  EXPECT_TRUE(dark());
  struct Case {
    const CodePoint* call;
    u32 ticks;
  } cases[] = {{&a_lights_on_hit, 24}, {&a_lights_on_slam, 56}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    call(*c.call);
    tick();
    EXPECT_TRUE(lit());
    EXPECT_EQ(lit_ticks(), c.ticks);
  }
}

// Ten of the 24 ticks are used up when the throw comes, so 14 remain, not a new 56.
TEST_F(DarkArena, ASecondHitInTheLitTimeDoesNotLengthenIt) {
  call(a_lights_on_hit);
  tick();
  for (u32 t = 0; t < 10; ++t) tick();
  call(a_lights_on_slam);
  EXPECT_EQ(lit_ticks(), 24u - 10u);
  // The hit while lit is forgotten once the lights go off.
  for (u32 t = 0; t < 5; ++t) tick();
  EXPECT_TRUE(dark());
}

// SetUp() is virtual, so each case gets a newly darkened arena. The 100 ticks outlast both lit
// times, so a process still running would have gone dark again.
TEST_F(DarkArena, TheLightsComeOnForGoodWhenTheRoundEnds) {
  struct Case {
    const GameVar<i16>* var;
    i16 value;
  } cases[] = {{&p1_bar, 0}, {&p2_bar, 0}, {&f_thatsall, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.var->name());
    reset();
    SetUp();
    ASSERT_TRUE(dark());
    c.var->set(c.value);
    tick();
    EXPECT_TRUE(lit());
    EXPECT_EQ(processes(kDarkArenaId), 0u);
    call(a_lights_on_hit);
    for (u32 t = 0; t < 100; ++t) tick();
    EXPECT_TRUE(lit());
  }
}

// With dlists at 0 the object must still move by its velocity exactly once a tick: 5 ticks at
// 0x20000 make 0xA0000.
TEST_F(DarkArena, TheDarkHookMovesTheSavedListsObjects) {
  rA5 = 0;
  gso_dmawnz();
  obj(rA8).oxvel = 0x20000;
  obj(rA8).oyvel = -0x10000;
  rA0 = rA8;
  insobj();
  const u32 o = rA8;
  const i32 x = obj(o).oxval, y = obj(o).oyval;
  for (u32 t = 0; t < 5; ++t) tick();
  EXPECT_EQ(obj(o).oxval - x, 5 * 0x20000);
  EXPECT_EQ(obj(o).oyval - y, -5 * 0x10000);
}

// Each register gets a different value, so a swapped one shows up as well as a lost one.
TEST_F(RoundCodes, LightsOnAfterAHitOrAThrowKeepsEveryRegister) {
  for (const CodePoint* c : {&a_lights_on_hit, &a_lights_on_slam}) {
    RegisterFile before = regs_save();
    for (u32 i = 0; i < 15; ++i) before.a[i] = 0x1000 + i;
    for (u32 i = 0; i < 5; ++i) before.b[i] = 0x2000 + i;
    regs_load(before);
    call(*c);
    const RegisterFile after = regs_save();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  }
}

}  // namespace round_codes_test
}  // namespace vz
