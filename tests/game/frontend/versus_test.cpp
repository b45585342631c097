#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/fighters/characters.h"
#include "game/flow/hidden_codes.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/frames.h"
#include "tests/game/frontend/versus_fixture.h"

namespace vz {

VZ_ROUTINE(test_call_versus) {
  VZ_BEGIN(test_call_versus);
  VZ_JSRP(a_vs_or_ladder);
  VZ_SUCIDE;
}

namespace versus_test {

using test::VersusTest;

TEST_F(VersusTest, TheScreenLasts27And300And2TicksWithInversusSetThroughout) {
  enter();
  u32 ticks = 0;
  bool inversus_always = true;
  while (!returned() && ticks < 2000) {
    tick();
    ++ticks;
    if (!returned()) inversus_always = inversus_always && f_inversus.get() == 1;
  }
  // The pass that enters (the fighters' process starts in it), 27 + 300 ticks, the poll that
  // sees the end, then 2 more.
  EXPECT_EQ(ticks, 1u + kSlideTicks + kShowTicks + 1 + kEndTicks);
  EXPECT_TRUE(inversus_always);
  EXPECT_EQ(f_inversus.get(), 0);
  EXPECT_EQ(count_calls("LoadVSFighter 3"), 1u);
  EXPECT_EQ(count_calls("LoadVSFighter 7"), 1u);
  EXPECT_EQ(count_calls("LoadBackgroundAsync 2"), 1u);
  EXPECT_EQ(gstate.get(), kStateVersus);
}

TEST_F(VersusTest, TheSkipRulesLoadTheArenaWithoutTheScreen) {
  struct Case {
    const char* what;
    i16 option, one, two;
    bool shown;
  } cases[] = {
      {"shown", 1, 3, 7, true},
      {"screen option off", 0, 3, 7, false},
      {"a boss", 1, 25, 7, false},
      {"the other side's boss", 1, 3, 30, false},
      {"no picture record", 1, 27, 7, false},  // Vudevuvoz has none: never read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh(true, c.one, c.two);
    f_vs_scr.set(c.option);
    enter();
    const u32 ticks = run_to_return();
    EXPECT_EQ(count_calls("LoadVSFighter"), c.shown ? 2u : 0u);
    EXPECT_EQ(count_calls("LoadBackgroundNoProcess 2"), c.shown ? 0u : 1u);
    EXPECT_EQ(ticks < 10, !c.shown);
    EXPECT_EQ(f_inversus.get(), 0);
  }
}

// The code boxes from scripted presses: each row the presses of one tick (player 1's half, or
// player 2's shifted up), Up held or not, and the six values after it.
TEST_F(VersusTest, TheCodeBoxesStepWithTheirKeysAndUpStepsBack) {
  struct Step {
    u32 newly;
    bool p1_up, p2_up;
    std::array<i16, 6> want;
  } steps[] = {
      {0x80, false, false, {1, 0, 0, 0, 0, 0}},
      {0x80, false, false, {2, 0, 0, 0, 0, 0}},
      {0x80, false, false, {3, 0, 0, 0, 0, 0}},
      {0x80, true, false, {2, 0, 0, 0, 0, 0}},       // Up held steps back
      {0x40, true, false, {2, 9, 0, 0, 0, 0}},       // 0 with Up gives 9
      {0x10, false, false, {2, 0, 0, 0, 0, 0}},      // 9 + 1 gives 0; either of two buttons
      {0xA0, false, false, {3, 0, 1, 0, 0, 0}},      // one press on two keys moves both
      {0x200000u, false, true, {3, 0, 1, 0, 0, 9}},  // player 2's half, his own Up
      {0x800000u, false, false, {3, 0, 1, 1, 0, 9}},
  };
  const GameVar<i16>* combo[6] = {&combo_1, &combo_2, &combo_3, &combo_4, &combo_5, &combo_6};
  for (const GameVar<i16>* c : combo) c->set(0);
  enter();
  for (u32 t = 0; t < 3; ++t) tick();
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << s.newly);
    switch_word.set(s.p1_up ? ~0x1u : ~0u);
    switch2.set(s.p2_up ? ~0x1u : ~0u);
    PadDataDebounce.set(s.newly);
    tick();
    PadDataDebounce.set(0);
    std::array<i16, 6> got{};
    for (u32 i = 0; i < 6; ++i) got[i] = combo[i]->get();
    EXPECT_EQ(got, s.want);
  }
  // The boxes show their values' symbols.
  u32 shown = 0;
  for (u32 o : list(objlst2.addr()))
    if (obj(o).oshape == content::versus::frame_ref(content::versus::kFirstSymbol + 3)) ++shown;
  EXPECT_EQ(shown, 1u);
}

TEST_F(VersusTest, InAttractModeTheBoxesShowButTakeNoInput) {
  gstate.set(kStateAttract);
  combo_1.set(0);
  enter();
  for (u32 t = 0; t < 5; ++t) tick();
  u32 boxes = 0;
  for (u32 o : list(objlst2.addr()))
    if (obj(o).oshape == content::versus::frame_ref(content::versus::kFirstSymbol)) ++boxes;
  EXPECT_EQ(boxes, 6u);
  PadDataDebounce.set(0x80);
  tick();
  EXPECT_EQ(combo_1.get(), 0);
  EXPECT_EQ(processes(kCodeEntryId), 0u);
}

TEST_F(VersusTest, TheCounterShowsOneToThreeDigitsAtMost999) {
  struct Case {
    i32 battles;
    std::vector<u32> digits;
  } cases[] = {{7, {7}}, {120, {1, 2, 0}}, {1234, {9, 9, 9}}, {10, {1, 0}}, {0, {0}}};
  for (const Case& c : cases) {
    u32 d[3];
    const u32 n = counter_digits(c.battles, d);
    EXPECT_EQ(std::vector<u32>(d, d + n), c.digits) << c.battles;
  }
}

TEST_F(VersusTest, TheCounterIsCentredOn160) {
  battle_num.set(7);
  enter();
  for (u32 t = 0; t < 3; ++t) tick();
  const u32 seven = content::versus::frame_ref(content::versus::kFirstDigit + 7);
  u32 found = 0;
  for (u32 o : list(objlst2.addr()))
    if (obj(o).oshape == seven) {
      ++found;
      EXPECT_EQ(obj_x(obj(o)) + obj(o).osizex / 2, 160);
      EXPECT_EQ(obj_y(obj(o)), kCounterY);
    }
  EXPECT_EQ(found, 1u);
}

// Both pictures slide 162 pixels at 6 a tick, then stop; each side shows the fighter's normal
// palette, a mirror match's right side his alternate one.
TEST_F(VersusTest, ThePicturesSlideInAndAMirrorMatchTakesTheSecondPalette) {
  fresh(true, 5, 5);
  // The versus picture's frame header, where the loader would put the character's bank.
  {
    const u32 ref = rd32(rd32(versus_pictures.get(5) + 20));
    const u32 base = mem.reserve("versus picture headers", (ref & 0xFFFF) + 10, 4);
    wr8(base + (ref & 0xFFFF) + 4, 144);
    wr8(base + (ref & 0xFFFF) + 5, 200);
    apIDBase.set(frame_slot(ref), base);
  }
  enter();
  tick();
  auto pictures = [] {
    std::vector<u32> out;
    for (u32 o : list(objlst.addr()))
      if (obj(o).oid == 1 || obj(o).oid == 2) out.push_back(o);
    return out;
  };
  ASSERT_EQ(pictures().size(), 2u);
  for (u32 t = 0; t < kSlideTicks + 20; ++t) tick();
  for (u32 o : pictures()) {
    const bool right = obj(o).oid == 2;
    // From 176 pixels off the rest position (88 or 232), 27 ticks of 6 pixels.
    EXPECT_EQ(obj_x(obj(o)), right ? 232 + 176 - 162 : 88 - 176 + 162);
    EXPECT_EQ(obj(o).opal, right ? character_palettes_2.get(5) : character_palettes_1.get(5));
  }
}

// Characters that share an art bank (the ninjas) share its picture but not its colours: each
// record names his own fight palettes.
TEST_F(VersusTest, CharactersSharingAPictureShowTheirOwnPalettes) {
  auto palettes = [](u32 ch) {
    const u32 rec = versus_pictures.get(ch);
    return std::pair{rd32(rec + 12), rd32(rec + 16)};
  };
  std::vector<std::pair<u32, u32>> seen;
  for (u32 ch : {18u, 19u, 20u, 21u, 22u, 23u, 26u}) {
    ASSERT_NE(versus_pictures.get(ch), 0u) << ch;
    EXPECT_EQ(rd32(versus_pictures.get(ch) + 8), 2u) << ch;  // the pair command
    const auto p = palettes(ch);
    EXPECT_EQ(p.first, character_palettes_1.get(ch)) << ch;
    EXPECT_EQ(p.second, character_palettes_2.get(ch)) << ch;
    for (const auto& q : seen) EXPECT_NE(p.first, q.first) << ch;
    seen.push_back(p);
  }
}

}  // namespace versus_test
}  // namespace vz
