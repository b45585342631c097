// The friendly finishing move on the duel: every row from the start, each completing in time and
// ending as it says; the start's pose, tune and darkening without a tone; fighter 3's two texts;
// fighter 23's blocks; fighter 5's passers-by; fighter 28's flashing words; fighter 15's forty
// bubbles from his script; a full process pool; and a second completion that changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/amicade_content.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/finishing/amicade.h"
#include "game/finishing/blocks.h"
#include "game/finishing/finishing.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "tests/game/finishing/finish_duel.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/waits_at.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {

// Test-only marks: the winner reached his victory pose; bubbles started.
bool g_amicade_test_posed = false;
u32 g_amicade_test_bubbles = 0;

VZ_ROUTINE(amicade_test_pose) {
  VZ_BEGIN(amicade_test_pose);
  g_amicade_test_posed = true;
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(amicade_test_bubble) {
  VZ_BEGIN(amicade_test_bubble);
  ++g_amicade_test_bubbles;
  VZ_SUCIDE;
}

VZ_DECLARE(amicade_bubble);
VZ_DECLARE(amicade_block);

namespace amicade_test {

constexpr u32 kRowStart = 1 + kAmicadeStartTicks;  // the frame the row runs on

class Amicade : public test::FinishDuel {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh(0, 5);
  }
  void TearDown() override {
    substitute_routine(a_victory_animation.address(), a_victory_animation.address());
    substitute_routine(a_amicade_bubble.address(), a_amicade_bubble.address());
    DuelTest::TearDown();
  }
  // The winner on the left; every slot of both tables plays one script of four parts (4, 2, 3
  // and 2 frames), `second` in place of the second table's when given.
  void fresh(i16 winner, i16 victim, u32 second_script = 0) {
    reset_duel();
    bank_ = std::make_unique<test::ArtBank>(false, 3, 0x1000);
    test::ScriptWriter w;
    w.word(bank_->numbered(1))
        .word(bank_->numbered(2))
        .word(bank_->numbered(3))
        .word(bank_->numbered(4))
        .word(0);
    w.word(bank_->numbered(5)).word(bank_->numbered(6)).word(0);
    w.word(bank_->numbered(7)).word(bank_->numbered(8)).word(bank_->numbered(9)).word(0);
    w.word(bank_->numbered(10)).word(bank_->numbered(11)).word(0);
    script_ = w.start();
    test::TestAnitab first, second;
    first.fill(w.start());
    first.use_for_all();
    second.fill(second_script ? second_script : w.start());
    second.use_for_all(true);
    for (u32 i = 0; i < fighter_ids.count(); ++i) fighter_ids.set(i, -1);
    od(0).ochar = winner;
    od(1).ochar = victim;
    p1_char.set(winner);
    p2_char.set(victim);
    f_nosound.set(0);
    fake_host.calls.clear();
    scrtab.set(mem.reserve("test scroll rates", 36));
    tick.set(0);
    g_amicade_test_posed = false;
    g_amicade_test_bubbles = 0;
    substitute_routine(a_victory_animation.address(), a_amicade_test_pose.address());
  }
  // Runs the move from its start; answers the frame f_death turned complete (0: not within
  // `limit`). `each` runs after every frame.
  template <typename F>
  u32 run_move(u32 limit, F each) {
    run_at(0, a_do_amicade);
    u32 done = 0;
    for (u32 k = 1; k <= limit; ++k) {
      frame();
      if (!done && f_death.get() == kFinishComplete) done = k;
      each(k);
    }
    return done;
  }
  u32 run_move(u32 limit) {
    return run_move(limit, [](u32) {});
  }
  bool requested(u32 word) const {
    char want[32];
    std::snprintf(want, sizeof want, "VZPlaySound %08X", word);
    return std::find(fake_host.calls.begin(), fake_host.calls.end(), want) != fake_host.calls.end();
  }
  // Objects of the main list at depth z.
  static std::vector<u32> at_depth(i32 z) {
    std::vector<u32> out;
    for (u32 q = objlst.get(); q; q = obj(q).olink)
      if (obj(q).ozval == z) out.push_back(q);
    return out;
  }
  static std::vector<u32> letters(u16 id) {
    std::vector<u32> out;
    for (u32 q = objlst2.get(); q; q = obj(q).olink)
      if (static_cast<u16>(obj(q).oid) == id) out.push_back(q);
    return out;
  }
  std::unique_ptr<test::ArtBank> bank_;
  u32 script_ = 0;
};

bool parked(u32 process) { return test::wake_name(process).rfind("wait_forever", 0) == 0; }

TEST_F(Amicade, SevenFightersHaveNoActAndTheOthersOneOfTheirOwn) {
  const std::set<u32> without = {24, 25, 27, 30, 32, 35, 36};
  std::set<u32> acts;
  for (u32 ch = 0; ch < kCharacters; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(amicade_table.get(ch) == a_no_amicade.address(), without.count(ch) == 1);
    if (!without.count(ch)) acts.insert(amicade_table.get(ch));
  }
  // 18, 19 and 21 share one act.
  EXPECT_EQ(acts.size(), kCharacters - without.size() - 2);
}

enum class End { pose, end, park, jumping };
struct Row {
  i16 ch;
  End end;
  bool timer;      // a timer closes the move 128 ticks into the row at the latest
  bool takes_him;  // the loser is taken over
};
const Row kRows[] = {
    {0, End::end, false, false},  {1, End::pose, false, false},     {2, End::end, true, false},
    {3, End::park, false, false}, {4, End::end, false, false},      {5, End::end, false, false},
    {6, End::end, false, false},  {7, End::end, false, false},      {8, End::end, true, false},
    {9, End::end, true, false},   {10, End::end, true, false},      {11, End::end, false, false},
    {12, End::park, true, false}, {13, End::end, false, false},     {14, End::pose, true, false},
    {15, End::end, false, false}, {16, End::jumping, false, false}, {17, End::end, false, false},
    {18, End::park, false, true}, {19, End::park, false, true},     {20, End::end, false, true},
    {21, End::park, false, true}, {22, End::pose, false, false},    {23, End::pose, false, false},
    {24, End::end, true, false},  {25, End::end, true, false},      {26, End::end, false, false},
    {27, End::end, true, false},  {28, End::pose, false, false},    {29, End::park, false, false},
    {30, End::end, true, false},  {31, End::pose, false, false},    {32, End::end, true, false},
    {33, End::park, true, false}, {34, End::park, false, false},    {35, End::end, true, false},
    {36, End::end, true, false},
};

TEST_F(Amicade, EveryRowCompletesInTimeAndEndsAsItSays) {
  std::size_t sampled = 0;
  for (const Row& r : kRows) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE("fighter " + std::to_string(r.ch));
    fresh(r.ch, r.ch == 5 ? 3 : 5);
    fd(0).pflags = static_cast<i16>(fd(0).pflags | kFlagPalSwapped);
    bool taken = false;
    u32 done = 0;
    ASSERT_NO_THROW(done = run_move(kRowStart + 520, [&](u32) { taken |= !parked(p(1)); }))
        << last_code_fault();
    ASSERT_NE(done, 0u) << "never completed";
    EXPECT_LE(done, kRowStart + kFinishContractTicks);
    if (r.timer) {
      EXPECT_LE(done, kRowStart + kAmicadeTimerTicks) << "the timer closes it at the latest";
    }
    EXPECT_EQ(g_amicade_test_posed, r.end == End::pose);
    switch (r.end) {
      case End::end:
        EXPECT_TRUE(parked(p(0))) << test::wake_name(p(0));
        EXPECT_FALSE(fd(0).pflags & kFlagPalSwapped) << "his own palette back";
        break;
      case End::park: EXPECT_TRUE(parked(p(0))) << test::wake_name(p(0)); break;
      case End::jumping:
        EXPECT_EQ(test::wake_name(p(0)).rfind("gravity_ani", 0), 0u) << test::wake_name(p(0));
        break;
      case End::pose: break;
    }
    EXPECT_EQ(taken, r.takes_him);
    EXPECT_EQ(f_final_act.get(), kFinishAmicade);
  }
}

// The start: a pose of the stance for a tick only with a third or fourth fighter; the kind, the
// darkening without a tone, the tune; the row 80 ticks later.
TEST_F(Amicade, TheStartDarkensWithoutAToneAndAsksForTheTune) {
  for (bool four : {false, true}) {
    SCOPED_TRACE(four ? "four fighters" : "two fighters");
    fresh(24, 5);
    const u32 stance = rd32(script_);
    if (four) fighter_ids.set(2, 7);
    od(0).oshape = 0;
    run_at(0, a_do_amicade);
    frame();
    if (four) {
      EXPECT_EQ(od(0).oshape, stance) << "the stance shown first";
      EXPECT_EQ(f_death.get(), 0);
      frame();
    } else {
      EXPECT_EQ(od(0).oshape, 0u) << "no pose";
    }
    EXPECT_EQ(f_death.get(), kFinishAmicade);
    EXPECT_EQ(count_id(kToneProcId), 0u) << "no tone";
    EXPECT_GT(count_id(kFaderProcId), 0u) << "the arena darkens";
    EXPECT_TRUE(requested(kAmicadeTune));
    frames(8);
    EXPECT_LT(BGND_BRIGHTNESS.get(), 0);
    u32 k = four ? 10 : 9;
    for (; f_death.get() != kFinishComplete && k < 400; ++k) frame();
    EXPECT_EQ(k, kRowStart + (four ? 1 : 0) + kAmicadeTimerTicks)
        << "the row without an act: 128 ticks after the start's 80";
  }
}

// Fighter 3: one text or the other two, by the draw, centred on x 160, the last line 12 rows over
// the top of the present lying on the floor (row 122 of this view), the other 12 over that.
TEST_F(Amicade, FighterThreesTextsByTheDraw) {
  struct Case {
    u32 word;
    std::vector<i32> rows;
  };
  const Case cases[] = {{0, {98, 110}}, {0xFFFFFFFF, {110}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    fresh(3, 5);
    ForcedRandomWords forced{0, c.word};  // the impact sound's pick, then the texts' draw
    run_move(kRowStart + 200);
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
    std::set<i32> ys;
    i32 lo = 1 << 20, hi = -(1 << 20);
    for (u32 q : letters(kTextId)) {
      ys.insert(obj_y(obj(q)));
      lo = std::min(lo, obj_x(obj(q)));
      hi = std::max(hi, obj_x(obj(q)) + obj(q).osizex);
    }
    EXPECT_EQ(std::vector<i32>(ys.begin(), ys.end()), c.rows);
    EXPECT_NEAR((lo + hi) / 2, 160, 8);
  }
}

// Fighter 23's blocks: each lands at its offset from the first, 240 px before the winner and
// 88 px over the ground, is set 48 px higher, and 110 ticks later flies off when the draw
// randu(16 (i + 1)) is at most 64 (blocks 0 to 3 always), else stays.
TEST_F(Amicade, BlocksLandAtTheirOffsetsAndFlyOffByTheDraw) {
  struct Case {
    u32 block;
    u32 word;  // the flight's draw
    bool flies;
  };
  const Case cases[] = {{0, 0xFFFFFFFF, true}, {3, 0xFFFFFFFF, true},  {4, 0xFFFFFFFF, false},
                        {9, 0x66666666, true}, {9, 0x66666667, false}, {5, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("block " + std::to_string(c.block) + " draw " + std::to_string(c.word));
    fresh(23, 5);
    as(0);
    rA10 = c.block;
    const u32 pr = finish_helper_proc(kAmicadeObjId, a_amicade_block);
    ASSERT_NE(pr, 0u);
    frame();
    std::vector<u32> blocks = at_depth(82);
    ASSERT_EQ(blocks.size(), 1u);
    const u32 b = blocks[0];
    const i32 land = kGround - 88 + amicade_block_dy(c.block);
    u32 k = 1;
    while (obj(b).oyvel != 0 && k < 200) {
      frame();
      ++k;
    }
    EXPECT_EQ(obj_y(obj(b)), land - 48);
    EXPECT_EQ(obj_x(obj(b)), kX[0] + 240 + amicade_block_dx(c.block));
    ForcedRandomWords forced{c.word};
    frames(110);
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
    EXPECT_EQ(obj(b).oxvel != 0, c.flies);
    frames(200);
    EXPECT_EQ(at_depth(82).empty(), c.flies) << "a flying block is gone once it lands";
    EXPECT_EQ(parked(pr), !c.flies);
  }
}

// Fighter 5's passers-by: row i walks on 18 i + 16 to 18 i + 39 ticks into the row (16 with
// every draw at its least), crosses at 8 px a tick from 80 px left of the view and is gone 80
// ticks later.
TEST_F(Amicade, PassersByComeOnInTurnAndLeaveEightyTicksLater) {
  fresh(5, 3);
  constexpr i32 kHigh = 100 << 16;
  std::map<u32, u32> on, off;  // by object: the frame it came and went
  std::set<u32> seen_now;
  u32 forced_from = 0;
  std::unique_ptr<ForcedRandomWords> forced;
  run_move(kRowStart + 420, [&](u32 k) {
    if (k == kRowStart - 1)
      forced = std::make_unique<ForcedRandomWords>(
          std::initializer_list<u32>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    if (k == kRowStart - 1) forced_from = k;
    std::set<u32> now;
    for (u32 q : at_depth(kHigh)) now.insert(q);
    for (u32 q : now)
      if (!seen_now.count(q)) on[q * 1000 + k] = k;
    for (u32 q : seen_now)
      if (!now.count(q)) off[q * 1000 + k] = k;
    seen_now = now;
  });
  EXPECT_NE(forced_from, 0u);
  std::vector<u32> came, went;
  for (const auto& [key, k] : on) came.push_back(k);
  for (const auto& [key, k] : off) went.push_back(k);
  std::sort(came.begin(), came.end());
  std::sort(went.begin(), went.end());
  ASSERT_EQ(came.size(), 13u);
  ASSERT_EQ(went.size(), 13u);
  for (u32 i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(came[i] - kRowStart, 18 * i + 16);
    EXPECT_EQ(went[i] - came[i], 80u);
  }
}

// Fighter 28's words: printed under their own id, flashing 20 times in two colours, 4 ticks
// each, then hidden.
TEST_F(Amicade, OverridersWordsFlashTwentyTimesThenHide) {
  fresh(28, 5);
  std::vector<i16> colours;
  u32 first = 0;
  run_move(kRowStart + 300, [&](u32 k) {
    const std::vector<u32> l = letters(kOverriderTextId);
    if (l.empty()) return;
    if (!first) first = k;
    if (obj(l[0]).oflags2 & kInviso) return;
    if (colours.empty() || colours.back() != obj(l[0]).opal) colours.push_back(obj(l[0]).opal);
  });
  ASSERT_NE(first, 0u);
  EXPECT_EQ(letters(kOverriderTextId).size(), 12u) << "a letter object each, spaces none";
  ASSERT_EQ(colours.size(), 40u);
  for (size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(colours[i], i % 2 ? 0x0B : 0x30) << i;
  for (u32 q : letters(kOverriderTextId)) EXPECT_TRUE(obj(q).oflags2 & kInviso);
}

// Fighter 15's bubbles: the script's call starts one process that starts forty bubbles, one
// every 2 ticks.
TEST_F(Amicade, TheScriptStartsFortyBubbles) {
  test::ScriptWriter w;
  fresh(15, 5);
  w.word(bank_->numbered(1))
      .word(6)
      .word(a_spawn_bubble.address())
      .word(bank_->numbered(2))
      .word(0);
  w.word(bank_->numbered(3)).word(0).word(bank_->numbered(4)).word(0);
  fresh(15, 5, w.start());
  substitute_routine(a_amicade_bubble.address(), a_amicade_test_bubble.address());
  run_move(kRowStart + 120);
  EXPECT_EQ(g_amicade_test_bubbles, 40u);
}

// With the process pool full the side processes are not started and nothing is written for
// them; the move still completes.
TEST_F(Amicade, AFullPoolDropsTheSideProcessesAndTheMoveCompletes) {
  for (i16 ch : {23, 5, 20}) {
    SCOPED_TRACE(ch);
    fresh(ch, ch == 5 ? 3 : 5);
    // Fill the pool, keeping three records for the fader, its sky fade and the tune.
    std::vector<u32> fillers;
    for (;;) {
      rA13 = active.addr();
      rA1 = 0x7777;
      rA7 = a_wait_forever;
      getprc();
      if (!rA0) break;
      fillers.push_back(rA0);
    }
    ASSERT_GE(fillers.size(), 3u);
    for (u32 i = 0; i < 3; ++i) {
      rA0 = fillers.back();
      fillers.pop_back();
      rA13 = active.addr();
      kill();
    }
    u32 done = 0;
    ASSERT_NO_THROW(done = run_move(kRowStart + 520)) << last_code_fault();
    EXPECT_NE(done, 0u);
    EXPECT_LE(done, kRowStart + kFinishContractTicks);
  }
}

// Fighter 8's act ends before his timer: the timer's second completion changes nothing.
TEST_F(Amicade, ASecondCompletionChangesNothing) {
  fresh(8, 5);
  u32 first = 0;
  std::vector<i16> after;
  run_move(kRowStart + 200, [&](u32 k) {
    if (!first && f_death.get() == kFinishComplete) first = k;
    if (first) after.push_back(f_death.get());
  });
  ASSERT_NE(first, 0u);
  EXPECT_LT(first, kRowStart + kAmicadeTimerTicks) << "the act's own completion comes first";
  EXPECT_EQ(count_id(kAmicadeTimerId), 0u) << "the timer has run";
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](i16 v) { return v == kFinishComplete; }));
  EXPECT_EQ(f_final_act.get(), kFinishAmicade);
}

// Every letter of the texts has a glyph in the font that prints it.
TEST_F(Amicade, EveryLetterOfTheTextsHasAGlyph) {
  struct Text {
    std::string_view text;
    bool large;
  };
  namespace ac = content::amicades;
  const Text texts[] = {{ac::kTextNeverSeen, false},
                        {ac::kTextKnowHow, false},
                        {ac::kTextZorrin, false},
                        {ac::kTextOverrider, true}};
  for (const Text& t : texts)
    for (char ch : t.text) {
      if (ch == ' ') continue;
      SCOPED_TRACE(std::string(t.text) + ": '" + ch + "'");
      const u32 i = static_cast<u32>(static_cast<unsigned char>(ch)) - kTextFirstCode;
      const u32 count = t.large ? zr15font.count() : zr7font.count();
      ASSERT_LT(i, count);
      EXPECT_NE(t.large ? zr15font.get(i) : zr7font.get(i), 0u);
    }
}

}  // namespace amicade_test
}  // namespace vz
