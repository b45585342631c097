#include "game/effects/fx_texts.h"
#include "game/kernel/lockup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/effects/title_word.h"
#include "game/kernel/players.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "tests/game/fixtures/fx_fixture.h"

namespace vz {
namespace {

namespace fx = content::fx;

class FxTexts : public test::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    p1_bar.set(100);
    p2_bar.set(100);
  }
  static std::vector<u32> with_id(u32 head, u16 id) {
    std::vector<u32> out;
    for (u32 p = rd32(head); p; p = obj(p).olink)
      if (obj(p).oid == static_cast<i16>(id)) out.push_back(p);
    return out;
  }
  static std::vector<u32> all_with_id(u16 id) {
    std::vector<u32> out = with_id(objlst.addr(), id);
    for (u32 p : with_id(objlst2.addr(), id)) out.push_back(p);
    return out;
  }
  // Times the common table's row `index` was requested.
  u32 played(u32 index) const {
    char word[16];
    std::snprintf(word, sizeof word, "%08X", triple_sndtab.get(index));
    u32 n = 0;
    for (const std::string& c : fake_host.calls) n += c == std::string("VZPlaySound ") + word;
    return n;
  }
  void ticks(u32 n) {
    for (u32 i = 0; i < n; ++i) tick();
  }
  u32 combo(u32 hits, u32 damage, u32 fighter = 0) {
    const u32 p = start_fx(13, fighter);
    proc(p).pa11 = hits;
    proc(p).pa10 = damage;
    return p;
  }
};

// The combo counter's lines: hits at y 72, damage at y 88 ten ticks later, each a word and one
// or two digits of the small font, sliding in from the side away from the fighter.
TEST_F(FxTexts, ComboCounterLines) {
  struct Case {
    const char* name;
    u16 side;  // object id of the fighter
    u32 hits, damage;
    u32 hits_tens, hits_units;  // digits shown (tens 0: no tens object)
  } cases[] = {
      {"five hits", 1, 5, 12, 0, 5},
      {"a hundred and twenty hits show 99", 1, 120, 100, 9, 9},
      {"player 2, from the left", 2, 23, 40, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    obj(source).oid = static_cast<i16>(c.side);
    combo(c.hits, c.damage);
    dispatch_checked();  // the effect starts the hits line, which runs in the same pass
    std::vector<u32> line = all_with_id(kComboId);
    ASSERT_EQ(line.size(), c.hits_tens ? 3u : 2u);
    u32 word = 0, units = 0, tens = 0;
    for (u32 o : line) {
      if (obj(o).oshape == fx_frame(fx::kComboHits))
        word = o;
      else if (!units)
        units = o;
      else
        tens = o;
    }
    // The units digit is the one nearer the word (the same glyph twice: either).
    if (tens && obj(tens).oshape == rd32(tamsy_small_numbers() + 4 * c.hits_units) &&
        (c.hits_tens != c.hits_units ? true : obj_x(obj(tens)) > obj_x(obj(units)))) {
      std::swap(tens, units);
    }
    ASSERT_NE(word, 0u);
    ASSERT_NE(units, 0u);
    EXPECT_EQ(obj(units).oshape, rd32(tamsy_small_numbers() + 4 * c.hits_units));
    if (c.hits_tens) {
      EXPECT_EQ(obj(tens).oshape, rd32(tamsy_small_numbers() + 4 * c.hits_tens));
    }
    const bool left = c.side == 2;
    const i32 wx = left ? -obj(word).osizex : 319 + 38;
    EXPECT_EQ(obj_x(obj(word)), wx);
    EXPECT_EQ(obj_y(obj(word)), 72);
    EXPECT_EQ(obj_x(obj(units)), wx - obj(units).osizex - 7);
    if (tens) {
      EXPECT_EQ(obj_x(obj(tens)), obj_x(obj(units)) - obj(tens).osizex);
    }
    for (u32 o : line) {
      EXPECT_EQ(obj(o).oxvel, left ? 15 << 16 : -(15 << 16));
      EXPECT_TRUE(obj(o).oflags & kScreenRel);
      EXPECT_TRUE(obj(o).oflags2 & kNoScroll);
    }
    display();
    // The damage line comes 10 ticks after the hits line.
    ticks(9);
    EXPECT_EQ(all_with_id(kComboId).size(), line.size());
    tick();
    bool damage_word = false;
    for (u32 o : all_with_id(kComboId)) damage_word |= obj(o).oshape == fx_frame(fx::kComboDamage);
    EXPECT_TRUE(damage_word);
    // Slows for 21 ticks, stops, holds 72, then leaves the way it came.
    ticks(21 + 2 - 10);
    EXPECT_EQ(obj(word).oxvel, 0);
    ticks(72);
    EXPECT_EQ(obj(word).oxvel, left ? -(15 << 16) : 15 << 16);
    ticks(9);
    EXPECT_TRUE(obj(word).oid == static_cast<i16>(kComboId));
    tick();
    const std::vector<u32> out = all_with_id(kComboId);
    EXPECT_EQ(std::count(out.begin(), out.end(), word), 0);
    EXPECT_FALSE(all_with_id(kComboId).empty()) << "the damage line is still out";
    ticks(10);
    EXPECT_EQ(all_with_id(kComboId).size(), 0u);
    EXPECT_EQ(processes(kComboId), 0u);
  }
}

TEST_F(FxTexts, ASecondComboCounterReplacesTheFirst) {
  combo(4, 10);
  ticks(15);
  combo(7, 20);
  ticks(15);
  u32 hits_words = 0;
  for (u32 o : all_with_id(kComboId)) hits_words += obj(o).oshape == fx_frame(fx::kComboHits);
  EXPECT_EQ(hits_words, 1u);
  EXPECT_EQ(processes(kComboId), 2u);  // the new counter's two lines
}

TEST_F(FxTexts, ThrowPraiseComes69TicksAfterAndStays64) {
  start_fx(50);
  tick();
  ticks(68);
  EXPECT_EQ(all_with_id(kPraiseId).size(), 0u);
  tick();
  std::vector<u32> letters = all_with_id(kPraiseId);
  ASSERT_FALSE(letters.empty());
  // In front of everything: at the head of the main list, not in the text list.
  EXPECT_EQ(objlst.get(), letters.front());
  EXPECT_TRUE(with_id(objlst2.addr(), kPraiseId).empty());
  for (u32 o : letters) EXPECT_EQ(obj(o).ozval, 0x1000 << 16);
  u32 heard = 0;
  for (u32 row = 0; row < 4; ++row) heard += played(throw_rating_table.get(2 * row + 1));
  EXPECT_EQ(heard, 1u);
  ticks(63);
  EXPECT_FALSE(all_with_id(kPraiseId).empty());
  tick();
  EXPECT_TRUE(all_with_id(kPraiseId).empty());
  EXPECT_EQ(processes(kPraiseId), 0u);
}

TEST_F(FxTexts, MercyWaitsGrowsFallsLeavesAfterimagesAndFlashes) {
  start_fx(29);
  tick();  // kills earlier title words, sleeps 1
  tick();  // takes its id, waits 48
  ticks(47);
  EXPECT_TRUE(all_with_id(kTitleWordId).empty());
  tick();
  std::vector<u32> shown = all_with_id(kTitleWordId);
  ASSERT_EQ(shown.size(), 2u);  // the word and its first afterimage
  u32 word = 0;
  for (u32 o : shown)
    if (obj(o).opal != 9) word = o;
  ASSERT_NE(word, 0u);
  EXPECT_EQ(obj(word).oscale, 0x300030u);
  EXPECT_EQ(obj(word).ozval, 0x1E);
  const i32 first_y = obj_y(obj(word));
  ticks(25);
  EXPECT_EQ(obj(word).oscale, (0x30u + 25 * 8) << 16 | (0x30u + 25 * 8));
  // 20 afterimages at most, each shown for 20 ticks, one less deep than the word.
  u32 ghosts = 0;
  for (u32 o : all_with_id(kTitleWordId))
    if (o != word) {
      ++ghosts;
      EXPECT_EQ(obj(o).ozval, 0x1E - 1);
      EXPECT_TRUE(obj(o).oflags & 0x80);
    }
  EXPECT_EQ(ghosts, 20u);
  tick();
  EXPECT_EQ(obj(word).oscale, 0x1000100u);
  // It fell about 79 pixels in all.
  EXPECT_NEAR(obj_y(obj(word)) - first_y, 79, 3);
  ticks(5 * 9 - 1);
  EXPECT_EQ(obj(word).oid, static_cast<i16>(kTitleWordId));
  tick();
  const std::vector<u32> after = list(objlst.addr());
  EXPECT_EQ(std::find(after.begin(), after.end(), word), after.end());
}

TEST_F(FxTexts, FinishingTitles) {
  struct Case {
    u32 effect;
    u32 frame;  // the picture's first frame
    i32 x, y, depth;
    u32 sound;       // common row heard (0: none to hear)
    u32 ends_after;  // passes until the effect's process is gone
    u32 pictures;    // objects that stay
  } cases[] = {
      {22, fx_frame(fx::kFinishGrimtide), 159 - 132 / 2, 80, 1000 << 16, 98, 2 * 4, 1},
      {28, fx_frame(fx::kFinishFeralux), 72, 80, 0x100 << 16, 0, 42, 1},
      {42, fx_frame(fx::kFinishAmicade), 159 - 116 / 2, 80, 0x100 << 16, 104, 0, 2},
      {60, fx_frame(fx::kFinishRavagix), 68, 80, 0x100 << 16, 0, 6 * 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect));
    reset();
    const u32 p = start_fx(c.effect);
    tick();
    u32 picture = 0, stays = 0;
    for (u32 o : pieces()) {
      if (obj(o).oshape == c.frame) picture = o;
      stays += obj(o).oid == static_cast<i16>(kFxId);
    }
    ASSERT_NE(picture, 0u);
    EXPECT_EQ(obj_x(obj(picture)), c.x);
    EXPECT_EQ(obj_y(obj(picture)), c.y);
    EXPECT_EQ(obj(picture).ozval, c.depth);
    EXPECT_TRUE(obj(picture).oflags2 & kNoScroll);
    EXPECT_EQ(stays, c.pictures);
    if (c.sound) {
      EXPECT_EQ(played(c.sound), 1u);
    }
    ticks(c.ends_after);
    EXPECT_FALSE(is_active_process(p));
    ticks(100);
    u32 left = 0;
    for (u32 o : pieces()) left += obj(o).oid == static_cast<i16>(kFxId);
    EXPECT_EQ(left, c.pictures) << "the titles stay on screen";
  }
}

// The kind 3 title's effect lasts 42 ticks from its start however long its script plays, while
// the picture goes on through the whole script.
TEST_F(FxTexts, TheKind3TitleEnds42TicksFromItsStartWhateverItsScript) {
  const u32 frame = fx_frame(fx::kFinishFeralux), other = fx_frame(fx::kFinishAmicade);
  struct Case {
    const char* name;
    std::vector<u32> script;
  } cases[] = {
      {"as shipped", {frame, frame}},
      {"one frame", {frame}},
      {"two different frames", {frame, other}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    for (u32 i = 0; i < 3; ++i) a_finish_feralux.set(i, i < c.script.size() ? c.script[i] : 0);
    const u32 p = start_fx(28);
    tick();
    u32 picture = 0;
    for (u32 o : pieces())
      if (obj(o).oshape == frame) picture = o;
    ASSERT_NE(picture, 0u);
    ticks(41);
    EXPECT_TRUE(is_active_process(p)) << "still running 41 ticks after the start";
    EXPECT_EQ(obj(picture).oshape, c.script.back()) << "the script has played to its end";
    tick();
    EXPECT_FALSE(is_active_process(p));
  }
}

TEST_F(FxTexts, FallingLettersLandAt77AndStay) {
  start_fx(43);
  tick();
  // The music request: kind 2, 18 in its low bits.
  EXPECT_NE(std::find(fake_host.calls.begin(), fake_host.calls.end(), "VZPlaySound 80000012"),
            fake_host.calls.end());
  ticks(31);
  EXPECT_EQ(pieces().size(), 8u);  // every letter has waited its 16 to 31 ticks
  ticks(200);
  for (u32 o : pieces()) {
    const DispObj& d = obj(o);
    const u32 i = ((d.oshape & 0xFFFF) - fx::header_offset(fx::kLetter0)) / fx::kHeaderBytes;
    EXPECT_EQ(obj_x(d), 40 + 30 * static_cast<i32>(i));
    EXPECT_EQ(obj_y(d), 77);
    EXPECT_EQ(d.oyvel, 0);
    EXPECT_EQ(d.ozval, static_cast<i32>(7 - i) << 16);
  }
}

TEST_F(FxTexts, CornerPeekAndItsGates) {
  struct Case {
    const char* name;
    u32 effect;
    i16 state;  // gstate
    i16 bar2;
    i16 char2;
    u32 rand_first;  // the generator's first word (randper and the cry)
    bool peeks;
  } cases[] = {
      {"the peek itself", 52, 2, 100, 0, 0, true},
      {"a delayed peek", 23, 2, 100, 0, 0, true},
      {"not in attract mode", 23, 1, 100, 0, 0, false},
      {"not with an empty bar", 23, 2, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    gstate.set(c.state);
    p2_bar.set(c.bar2);
    rA11 = 27;
    start_fx(c.effect);
    const u32 delay = c.effect == 23 ? 19 : 0;
    ticks(1 + delay);
    std::vector<u32> halves = with_id(objlst2.addr(), kPeekId);
    if (!c.peeks) {
      ticks(60);
      EXPECT_TRUE(all_with_id(kPeekId).empty());
      continue;
    }
    ASSERT_EQ(halves.size(), 2u);
    ticks(6);
    for (u32 o : halves) EXPECT_EQ(obj(o).oxvel, 0);
    i32 xs = 0;
    for (u32 o : halves) xs = std::min(xs ? xs : 9999, obj_x(obj(o)));
    EXPECT_EQ(xs, 312 - 48);
    EXPECT_EQ(played(27), 1u);
    ticks(32);
    for (u32 o : halves) EXPECT_EQ(obj(o).oxvel, 8 << 16);
    ticks(15);
    EXPECT_EQ(with_id(objlst2.addr(), kPeekId).size(), 2u);
    tick();
    EXPECT_TRUE(all_with_id(kPeekId).empty());
  }
}

TEST_F(FxTexts, UppercutSoundsNeverPlayWithTheFirstTwoBosses) {
  for (i16 boss : {24, 25, 3}) {
    SCOPED_TRACE(boss);
    reset();
    p2_char.set(boss);
    start_fx(14);
    ticks(25);
    u32 heard = played(107);
    for (u32 i = 0; i < 6; ++i) heard += played(uppercut_sounds.get(i));
    heard += played(27);
    EXPECT_EQ(heard, boss == 3 ? 1u : 0u);
  }
}

TEST_F(FxTexts, WarningLabelBlinks12Times) {
  for (u32 side : {1u, 2u}) {
    SCOPED_TRACE(side);
    reset();
    rA11 = side;
    start_fx(39);
    tick();
    const u16 id = side == 1 ? kLabelLeftId : kLabelRightId;
    std::vector<u32> label = with_id(objlst.addr(), id);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(obj_x(obj(label[0])), side == 1 ? 120 : 168);
    EXPECT_EQ(played(113), 1u);
    u32 hidden = 0;
    for (u32 t = 0; t < 12 * 12; ++t) {
      hidden += obj_y(obj(label[0])) < 0;
      tick();
    }
    EXPECT_EQ(hidden, 12u * 6);
    EXPECT_TRUE(with_id(objlst.addr(), id).empty());
  }
}

}  // namespace
}  // namespace vz
