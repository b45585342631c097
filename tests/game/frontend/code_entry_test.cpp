// The post-game code entry on the fake host: the rows of the fighters still locked, the boxes
// both players' buttons turn, the countdown, the match against the stored codes, the unlock
// show and both ways of saying the code was wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/frontend/code_entry.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "game/specials/conditions.h"
#include "tests/game/frontend/endings_fixture.h"

namespace vz {

bool g_uzk_test_returned = false;

// The screen called as a game-over sequence would call it.
VZ_ROUTINE(uzk_test_caller) {
  VZ_BEGIN(uzk_test_caller);
  VZ_JSRP(a_enter_uzk);
  g_uzk_test_returned = true;
  VZ_JUMP(a_wait_forever);
}

namespace uzk_test {

namespace cec = content::code_entry;

// Switch-word bits of each player's five buttons in box order (high punch, low punch, block,
// low kick, high kick).
constexpr u32 kButtonBits[2][5] = {{0x10, 0x10000, 0x20, 0x20000, 0x40},
                                   {0x1000, 0x100000, 0x2000, 0x200000, 0x4000}};

class CodeEntry : public test::EndingTest {
 protected:
  void SetUp() override {
    EndingTest::SetUp();
    saved_idle_ = amode_idle;
    amode_idle = true;
  }
  void TearDown() override {
    amode_idle = saved_idle_;
    EndingTest::TearDown();
  }
  // The screen entered with the three flags as given.
  void call(bool zophira = false, bool tulvek = false, bool oldhv = false) {
    won_by(3);
    f_zophira.set(zophira);
    f_tulvek.set(tulvek);
    f_oldhv.set(oldhv);
    g_uzk_test_returned = false;
    host_.calls.clear();
    enter(a_uzk_test_caller);
  }
  // Runs until the countdown is up, then past the fade in: the screen is taking presses.
  void to_entry() {
    until([] { return processes(kUzkCountdownId) != 0; }, 50);
    ticks(8);
  }
  void ticks(u32 n) {
    for (u32 i = 0; i < n; ++i) step();
  }
  // One press of button `k` of player `side` through the switch scan, `up` with the stick up.
  void press(u32 side, u32 k, bool up = false) {
    const GameVar<u32>& w = side ? switch2 : switch_word;
    const u32 stick = up ? 0x1 : 0;
    w.set(~stick);
    swscan();
    swscan();
    w.set(~(stick | kButtonBits[side][k]));
    swscan();
    unstack_switches();
    step();
    step();
    w.set(~stick);
    swscan();
  }
  // Player boxes turned to `code` (each value by that many presses).
  void enter_code(const std::array<uint8_t, 10>& code) {
    for (u32 b = 0; b < 10; ++b)
      for (u32 n = 0; n < code[b]; ++n) press(b / 5, b % 5);
  }
  // The background boxes of the rows, "box 232x21 colour B0B@x,y".
  static std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const std::string& l : test::list2())
      if (l.rfind("box 232x21", 0) == 0) out.push_back(l.substr(0, l.find(" id")));
    return out;
  }
  // The texts in the second list without their ids.
  static std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const std::string& l : test::list2())
      if (l.rfind("box", 0) != 0 && l.rfind("image", 0) != 0)
        out.push_back(l.substr(0, l.find(" id")));
    return out;
  }
  static bool showing(const std::string& text) {
    for (const std::string& t : texts())
      if (t == text) return true;
    return false;
  }
  u32 sounds(const std::string& word) const { return count_calls("VZPlaySound " + word); }

  // The show's pose processes (the effects of these tests are quiet: none shares the id).
  static u32 pose_processes() { return processes(kUzkPoseId); }
  static std::string request(u32 word) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", word);
    return buf;
  }
  bool saved_idle_ = false;
};

// One row for each fighter still locked, at its own height; the symbol boxes inside it.
TEST_F(CodeEntry, RowsAppearForTheLockedFightersAtTheirHeights) {
  const struct {
    bool z, t, o;
    std::vector<std::string> rows;
  } cases[] = {
      {false,
       false,
       false,
       {"box 232x21 colour B0B@43,93", "box 232x21 colour B0B@43,125",
        "box 232x21 colour B0B@43,157"}},
      {true, false, false, {"box 232x21 colour B0B@43,125", "box 232x21 colour B0B@43,157"}},
      {false, true, false, {"box 232x21 colour B0B@43,93", "box 232x21 colour B0B@43,157"}},
      {true, true, false, {"box 232x21 colour B0B@43,157"}},
      {false, true, true, {"box 232x21 colour B0B@43,93"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z << c.t << c.o);
    call(c.z, c.t, c.o);
    to_entry();
    EXPECT_EQ(gstate.get(), kStateCodeEntry);
    std::vector<std::string> got = rows(), want = c.rows;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    for (u32 r = 0; r < kUzkRows; ++r) {
      const bool present = r == 0 ? !c.z : r == 1 ? !c.t : !c.o;
      i32 x = 45;
      for (u32 b = 0; b < kUzkBoxes; ++b) {
        const u32 o = uzk_boxes.get(r * kUzkBoxes + b);
        ASSERT_EQ(o != 0, present) << "row " << r << " box " << b;
        if (!o) continue;
        EXPECT_EQ(obj_x(obj(o)), x) << "row " << r << " box " << b;
        EXPECT_EQ(obj_y(obj(o)), kUzkRowY[r] + 2);
        x += obj(o).osizex + 2;
      }
      if (present) {
        EXPECT_LE(x, 43 + 232);
      }
    }
    EXPECT_TRUE(showing(std::string(cec::kTitle[0]) + "@160,42"));
    EXPECT_TRUE(showing(std::string(cec::kTitle[1]) + "@160,60"));
    EXPECT_TRUE(showing(std::string(cec::kGameOver) + "@160,16"));
  }
}

// With every fighter unlocked the screen clears and returns three ticks later, showing nothing.
TEST_F(CodeEntry, AllThreeUnlockedReturnsAtOnce) {
  call(true, true, true);
  const i16 before = gstate.get();
  const u32 n = until([] { return g_uzk_test_returned; }, 20);
  EXPECT_EQ(n, 4u);  // the entering tick and the three of the wait
  EXPECT_EQ(gstate.get(), before);
  EXPECT_EQ(processes(kUzkCountdownId), 0u);
  EXPECT_TRUE(rows().empty());
}

// Presses turn the boxes, both rows alike: eleven presses are one turn and one step; with the
// stick up a press steps down, from 0 to 9; player 2's buttons turn boxes 6 to 10.
TEST_F(CodeEntry, PressesTurnTheBoxesOfEveryRow) {
  const struct {
    u32 side, key, presses;
    bool up;
    u32 box;
    i16 value;
  } cases[] = {
      {0, 0, 11, false, 0, 1}, {0, 1, 3, false, 1, 3},  {0, 2, 1, true, 2, 9},
      {0, 3, 2, true, 3, 8},   {0, 4, 10, false, 4, 0}, {1, 0, 4, false, 5, 4},
      {1, 4, 1, true, 9, 9},   {1, 2, 12, false, 7, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " key " << c.key);
    call(true);
    to_entry();
    for (u32 n = 0; n < c.presses; ++n) press(c.side, c.key, c.up);
    for (u32 b = 0; b < kUzkBoxes; ++b) {
      const i16 want = b == c.box ? c.value : 0;
      EXPECT_EQ(uzk_values.get(b), want) << "box " << b;
      for (u32 r = 1; r < kUzkRows; ++r)
        EXPECT_EQ(obj(uzk_boxes.get(r * kUzkBoxes + b)).ofiller, want) << "box " << b;
    }
  }
}

// The countdown shows 9 to 1 for 64 ticks each, 4 each while the hurry bit is held, then 0.
TEST_F(CodeEntry, CountdownRunsNineDigitsBeforeTheZero) {
  for (const bool hurry : {false, true}) {
    SCOPED_TRACE(hurry);
    call();
    switch_word.set(hurry ? ~kUzkFastBit : 0xFFFFFFFF);
    until([] { return processes(kUzkCountdownId) != 0; }, 50);
    bool nine = false;
    for (const std::string& t : texts()) nine = nine || t.rfind("9@160,", 0) == 0;
    EXPECT_TRUE(nine);
    const u32 n = until([] { return processes(kUzkCountdownId) == 0; }, 1000);
    EXPECT_EQ(n, hurry ? 36u : 576u);
    bool zero = false;
    for (const std::string& t : texts()) zero = zero || t.rfind("0@160,", 0) == 0;
    EXPECT_TRUE(zero);
    switch_word.set(0xFFFFFFFF);
  }
}

// The entered values against the stored codes: the first locked row that matches.
TEST_F(CodeEntry, TheFirstLockedRowWhoseCodeWasEnteredMatches) {
  auto values_of = [](u32 row) {
    for (u32 i = 0; i < kUzkBoxes; ++i) uzk_values.set(i, cec::kCodes[row][i]);
  };
  const struct {
    i32 entered;  // a row's code, -1 all zeros
    bool z, t, o;
    i32 match;
  } cases[] = {
      {0, false, false, false, 0}, {1, false, false, false, 1},
      {2, false, false, false, 2}, {1, false, true, false, -1},  // that fighter is unlocked already
      {2, true, true, false, 2},   {-1, false, false, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.entered);
    f_zophira.set(c.z);
    f_tulvek.set(c.t);
    f_oldhv.set(c.o);
    if (c.entered >= 0)
      values_of(static_cast<u32>(c.entered));
    else
      for (u32 i = 0; i < kUzkBoxes; ++i) uzk_values.set(i, 0);
    EXPECT_EQ(uzk_match(), c.match);
  }
  // One value off in the last box spells no code.
  f_zophira.set(0);
  values_of(0);
  uzk_values.set(9, static_cast<i16>((cec::kCodes[0][9] + 1) % 10));
  EXPECT_EQ(uzk_match(), -1);
  // Two rows with one code: the first unlocks.
  for (u32 i = 0; i < kUzkBoxes; ++i)
    uzk_codes.set(2 * kUzkBoxes + i, uzk_codes.get(kUzkBoxes + i));
  values_of(1);
  EXPECT_EQ(uzk_match(), 1);
}

// Tulvek's code entered by the buttons: his flag, the arenas twice, the show's texts, his pose
// for 64 ticks, then 512 ticks and attract mode; the screen never returns.
TEST_F(CodeEntry, AnEnteredCodeUnlocksItsFighterAndEndsInAttractMode) {
  call(true);
  to_entry();
  enter_code(cec::kCodes[1]);
  switch_word.set(~kUzkFastBit);
  until([] { return processes(kUzkCountdownId) == 0; }, 700);
  switch_word.set(0xFFFFFFFF);
  step();
  EXPECT_EQ(f_tulvek.get(), 1);
  EXPECT_EQ(f_oldhv.get(), 0);
  EXPECT_EQ(sounds("000024CC"), 1u);
  const u32 loads = count_calls("LoadBackground");
  until([] { return showing(std::string(content::code_entry::kUnlockFirst) + "@160,48"); }, 2000);
  EXPECT_EQ(count_calls("LoadBackground") - loads, 2u * 14 + 1);
  EXPECT_EQ(sounds("00000045"), 1u);
  const u32 second = until(
      [] { return showing(std::string(content::code_entry::kUnlockSecond) + "@160,64"); }, 200);
  EXPECT_EQ(second, 112u);
  u32 fighter = 0;
  for (u32 o = objlst.get(); o; o = obj(o).olink)
    if (obj(o).ochar == cec::kFighters[1]) fighter = o;
  ASSERT_NE(fighter, 0u);
  // His pose process runs 64 ticks; then he holds his frame.
  const u32 posing = pose_processes();
  EXPECT_EQ(posing, 1u);
  ticks(63);
  EXPECT_EQ(pose_processes(), posing);
  step();
  EXPECT_EQ(pose_processes(), 0u);
  const u32 shape = obj(fighter).oshape;
  ticks(100);
  EXPECT_EQ(obj(fighter).oshape, shape);
  const u32 rest = 64 + 100 + until([] { return gstate.get() == kStateAttract; }, 1000);
  EXPECT_EQ(rest, 64u + 512);
  EXPECT_FALSE(g_uzk_test_returned);
}

// A wrong code: one time in twenty only a sound and 160 ticks, otherwise a death scream, the
// message for 96 ticks and 96 more; then the screen clears and returns 3 ticks later. The
// countdown is hurried, and nothing was entered.
TEST_F(CodeEntry, AWrongCodeSaysSoAndReturns) {
  for (const bool short_way : {true, false}) {
    SCOPED_TRACE(short_way);
    call();
    switch_word.set(~kUzkFastBit);
    until([] { return processes(kUzkCountdownId) != 0; }, 50);
    {
      ForcedRandomWords draw({short_way ? 0u : 0xFFFFFFFFu, 0u});
      until([] { return processes(kUzkCountdownId) == 0; }, 100);
      switch_word.set(0xFFFFFFFF);
      step();
      EXPECT_EQ(showing(std::string(cec::kIncorrect) + "@160,224"), !short_way);
      const u32 n = 1 + until([] { return g_uzk_test_returned; }, 1000);
      // The tick the screen sees the countdown gone, the waits, the 3 ticks before the return.
      EXPECT_EQ(n, 1 + (short_way ? 160u : 96u + 96) + 3);
    }
    EXPECT_EQ(sounds(request(triple_sndtab.get(0x8F))), short_way ? 1u : 0u);
    EXPECT_EQ(f_zophira.get() + f_tulvek.get() + f_oldhv.get(), 0);
    EXPECT_TRUE(rows().empty());
  }
}

// Every text of the screen can be drawn: each letter has a glyph in its font, and the line,
// centred on the screen, fits on it.
TEST_F(CodeEntry, EveryTextHasItsGlyphsAndFitsOnTheScreen) {
  const struct {
    std::string_view text;
    const GameArray<u32, 59>* font;
  } texts[] = {{cec::kTitle[0], &zr15font},
               {cec::kTitle[1], &zr15font},
               {cec::kGameOver, &tamsy_small_font},
               {cec::kUnlockFirst, &tamsy_small_font},
               {cec::kUnlockSecond, &tamsy_small_font},
               {cec::kIncorrect, &tamsy_small_font}};
  for (const auto& t : texts) {
    SCOPED_TRACE(std::string(t.text));
    for (char c : t.text) {
      if (c == ' ') continue;
      const u32 code = static_cast<u8>(c);
      ASSERT_GE(code, kTextFirstCode);
      EXPECT_NE(t.font->get(code - kTextFirstCode), 0u) << "no glyph for '" << c << "'";
    }
    const u32 at = mem.reserve("code entry text", static_cast<u32>(t.text.size()) + 1, 1);
    wr_string(at, std::string(t.text).c_str());
    EXPECT_LE(text_width(t.font->addr(), at), 320u);
  }
}

}  // namespace uzk_test
}  // namespace vz
