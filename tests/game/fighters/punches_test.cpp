// The stance's attack buttons: the punch chain through the button queue, the throw's range and
// refusals, the computer's answer to a throw, and which kick a kick button starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/close_strikes.h"
#include "game/fighters/punches.h"
#include "game/fighters/strikes.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/actions.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace {

using test::Strike;

// Player 1's process asks throw_check once; tp_back says it came back (no answer took over).
bool tp_back = false;
// If the victim answers, control never returns from throw_check and tp_back keeps its old value,
// so callers must clear it before each run.
VZ_ROUTINE(tp_throw_probe) {
  VZ_BEGIN(tp_throw_probe);
  // throw_check reads the allowed distance from rA7.
  rA7 = kThrowRange;
  throw_check();
  tp_back = true;
  // Parks the process, so that a refused throw leaves player 1 alive and idle.
  VZ_JUMP(a_wait_forever);
}

// Fixture for the button tests. It installs animations of known length, so a test can place a
// press on an exact pass. Tests that call fresh() install them again afterwards.
class Punches : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    punch_animations();
  }
  void punch_animations() {
    // Seven parts of one frame each, matching labels such as 14.1a to 14.7a; 14 is the high punch
    // and 15 the low one.
    animation(kAniHiPunch, {1, 1, 1, 1, 1, 1, 1});
    animation(kAniLoPunch, {1, 1, 1, 1, 1, 1, 1});
    for (u32 n : {kAniHiKick, kAniLoKick, kAniSweep, kAniRoundhouse, kAniKnee, 16u})
      animation(n, {2, 1});
  }
  // A press of switch code `code` in player 1's button queue, as the switch process queues it.
  static void press(u32 code) {
    // The queue's first word points at the next slot to write, and kQueueSlots words follow it.
    const u32 q = player(0).bcq.addr();
    const u32 first = q + 4, end = first + 4 * kQueueSlots;
    u32 slot = rd32(q);
    // A pointer outside the slots, such as zero, starts again at the first one.
    if (slot < first || slot >= end) slot = first;
    // The code goes in the upper half and the tick in the lower: code 2 at tick 7 is stored as
    // 0x00020007.
    wr32(slot, code << 16 | static_cast<u16>(tick.get()));
    slot += 4;
    // After the last slot the pointer wraps to the first, so it never rests on the end address.
    wr32(q, slot == end ? first : slot);
    // Moves time on, so that two presses in a row carry different stamps.
    tick.set(static_cast<i16>(tick.get() + 1));
  }
  // The labels player 1 showed, each once while it lasted.
  static std::vector<std::string> sequence(const std::vector<test::StrikePass>& t) {
    // Only neighbouring repeats are merged: a, a, b, a becomes a, b, a.
    std::vector<std::string> seq;
    for (const test::StrikePass& s : t)
      if (seq.empty() || seq.back() != s.shown) seq.push_back(s.shown);
    return seq;
  }
  // Runs `routine` pressing the codes of `presses` in turn, each `after` passes into the punch
  // before it (a punch's frame lasts 3 passes, then the 5-tick window).
  std::vector<test::StrikePass> chain(u32 routine, const std::vector<u32>& presses, u32 after) {
    size_t next = 0;
    u32 same = 0;
    std::string last;
    return run(routine, 0, 60, [&](u32) {
      const std::string now = shown(0);
      // Counts the passes the current label has lasted, this one included, so it starts at 1 and
      // an `after` of 0 never matches.
      same = now == last ? same + 1 : 1;
      last = now;
      // Only labels starting with 1, as the punches' do, take a press. Testing for equality with
      // `after` gives at most one press for each stretch of a label.
      if (next < presses.size() && same == after && now.rfind("1", 0) == 0) press(presses[next++]);
    });
  }
};

TEST_F(Punches, TheChainAlternatesArmsThroughTheTableAndRetractsWithTheRightPart) {
  // The opening punch comes from the routine in `first`, so `presses` lists only what follows it.
  // Changing buttons passes through part 6 or 7 and retracts in the other punch's animation: 14.1,
  // 14.6, 15.5. A kick does not extend the chain.
  struct Case {
    const char* what;
    u32 first;
    std::vector<u32> presses;
    std::vector<std::string> shown;
  } const cases[] = {
      {"HP HP LP", a_joy_hi_punch, {kHighPunch, kLowPunch}, {"14.1a", "14.2a", "14.7a", "15.4a"}},
      {"HP LP", a_joy_hi_punch, {kLowPunch}, {"14.1a", "14.6a", "15.5a"}},
      {"HP HP HP", a_joy_hi_punch, {kHighPunch, kHighPunch}, {"14.1a", "14.2a", "14.3a", "14.4a"}},
      {"LP HP", a_joy_lo_punch, {kHighPunch}, {"15.1a", "15.6a", "14.5a"}},
      {"LP LP HP", a_joy_lo_punch, {kLowPunch, kHighPunch}, {"15.1a", "15.2a", "15.7a", "14.4a"}},
      {"HP then a kick", a_joy_hi_punch, {kHighKick}, {"14.1a", "14.4a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    punch_animations();
    test::ScriptedStrikes script;
    // Pass 6 falls inside the window, which follows the 3 passes of the frame.
    const auto seq = sequence(chain(c.first, c.presses, 6));
    // Checked first because the comparison below copies that many labels; whatever comes after the
    // retraction is ignored.
    ASSERT_GE(seq.size(), c.shown.size());
    EXPECT_EQ(
        std::vector<std::string>(seq.begin(), seq.begin() + static_cast<long>(c.shown.size())),
        c.shown);
  }
}

TEST_F(Punches, APunchWaitsFiveTicksForTheNextPressAndTestsItsStrikeMeanwhile) {
  // 3 passes of frame and 5 ticks of window make 8 the last pass that still chains; at 9 the arm
  // is already retracting.
  for (u32 after : {8u, 9u}) {
    SCOPED_TRACE(after);
    fresh();
    punch_animations();
    test::ScriptedStrikes script;
    const auto t = chain(a_joy_hi_punch, {kHighPunch}, after);
    const auto seq = sequence(t);
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(seq[1], after == 8 ? "14.2a" : "14.4a");
    // One check after the frame, one each tick of the window.
    EXPECT_EQ(t[3].checks, 1u);
    EXPECT_EQ(t[3].action, 0x101);
    EXPECT_EQ(t[3].strike, static_cast<i16>(kStrikeHiPunch));
    EXPECT_EQ(script.calls()[0].row, kStrikeHiPunch);
  }
}

TEST_F(Punches, APunchThatHitStopsTestingAndTurningAwayEndsTheChain) {
  {
    // The first strike test is answered with a hit, so the window must make no further ones.
    test::ScriptedStrikes script({Strike::kHit});
    const auto t = chain(a_joy_hi_punch, {}, 0);
    EXPECT_EQ(script.calls().size(), 1u);
  }
  fresh();
  punch_animations();
  test::ScriptedStrikes script;
  size_t n = 0;
  const auto t = run(a_joy_hi_punch, 0, 30, [&](u32 pass) {
    // Pass 5 is within the window, so this press would normally lead to 14.2a; only the turn makes
    // it end in 14.4a.
    if (pass == 5) {
      od(0).oflags |= kFlipX;  // facing away from him
      press(kHighPunch);
    }
    ++n;
  });
  const auto seq = sequence(t);
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(seq[1], "14.4a");
}

class Throws : public Punches {
 protected:
  // Player 1 at 200, player 2 `gap` to his right, `room` px between player 1 and the left limit.
  void place(i32 gap, i32 room = 150) {
    set_obj_x(od(0), 200);
    set_obj_x(od(1), 200 + gap);
    // The limit is placed relative to player 1: a room of 112 puts it at 88.
    left_edge.set(200 - room);
  }
  // Whether a low punch threw him: he lost energy and no punch was thrown.
  bool low_punch_throws() {
    // Read before the run, since a throw shows only as a drop from this value.
    const i16 bar = player(1).bar.get();
    test::ScriptedStrikes script;
    const auto t = run(a_joy_lo_punch, 0, 30);
    bool punched = false;
    for (const auto& s : t) punched |= s.action == 0x102;
    // Exactly one of the two must happen. No hit is scripted, so a punch costs him nothing and
    // lost energy means a throw.
    EXPECT_NE(punched, player(1).bar.get() < bar);
    return !punched;
  }
};

TEST_F(Throws, ALowPunchThrowsWithinRangeWithRoomBehindAndEachRefusalMakesItAPunch) {
  // The paired rows pin both limits: 64 px is in range and 65 is not; 112 px of room is enough and
  // 111 is not.
  struct Case {
    const char* what;
    std::function<void()> setup;
    bool throws;
  } const cases[] = {
      {"64 px", [&] { place(64); }, true},
      {"65 px", [&] { place(65); }, false},
      {"112 px behind", [&] { place(60, 112); }, true},
      {"111 px behind", [&] { place(60, 111); }, false},
      {"his stick away",
       [&] {
         place(60);
         // A cleared bit means the stick is held. He stands on the right, so right is away from
         // the thrower.
         switch2.set(~kStickRight);
       },
       false},
      {"his stick towards",
       [&] {
         place(60);
         switch2.set(~kStickLeft);
       },
       true},
      {"boss",
       [&] {
         place(60);
         od(1).ochar = 24;
       },
       false},
      {"throws off",
       [&] {
         place(60);
         f_sans_throws.set(1);
       },
       false},
      {"his no-flip bit",
       [&] {
         place(60);
         od(1).oflags2 |= 0x8;
       },
       false},
      {"his no-collision bit",
       [&] {
         place(60);
         od(1).oflags2 |= 0x100;
       },
       false},
      {"he is airborne",
       [&] {
         place(60);
         set_obj_y(od(1), kGround - 30);
       },
       false},
      {"facing away",
       [&] {
         place(60);
         od(0).oflags |= kFlipX;
       },
       false},
      {"he is landing",
       [&] {
         place(60);
         fd(1).paction = 0x304;
       },
       false},
      {"under the flash",
       [&] {
         place(60);
         // The index is the player: 0 is the thrower here, while the test of refused answers uses
         // 1 for the victim.
         l_norb_flash.set(0, 1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    punch_animations();
    // Runs last, so that fresh() cannot undo what the case sets up.
    c.setup();
    EXPECT_EQ(low_punch_throws(), c.throws);
  }
}

TEST_F(Throws, AComputerVictimAnswersAThrowByTheTableOfChances) {
  // Draws 0..999 of randper, each forced in turn.
  auto word_for = [](u32 draw) {
    // Gives a word that scales back to `draw` when multiplied by 1000 and cut to its top 32 bits:
    // 500 becomes 0x80000001. The shift needs 64 bits, or it would lose the value.
    return static_cast<u32>((static_cast<u64>(draw) << 32) / 1000 + 1);
  };
  for (i16 d : {i16{9}, i16{0}, i16{5}}) {
    SCOPED_TRACE(d);
    reset_duel();
    place(60);
    diff.set(d);
    u32 answered = 0;
    for (u32 draw = 0; draw < 1000; ++draw) {
      fd(1).pflags = 0;  // computer
      // The victim gets a process of his own, as an answer is carried out by his process.
      run_at(1, a_wait_forever);
      ForcedRandomWords forced{word_for(draw)};
      // Cleared for each draw; otherwise one refusal would make all later draws look refused.
      tp_back = false;
      run_at(0, a_tp_throw_probe);
      dispatch_checked();
      answered += !tp_back;
    }
    // Each of the 1000 draws is forced once, so the counts are exact: 900 answers mean a chance of
    // 90 percent.
    EXPECT_EQ(answered, d == 9 ? 900u : d == 5 ? 500u : 0u);
  }
}

TEST_F(Throws, NoAnswerWhenTheMatchIsDecidedOrHeIsInNoStateToAnswer) {
  struct Case {
    const char* what;
    std::function<void()> setup;
  } const cases[] = {
      {"winner decided", [] { winner_status.set(3); }},
      {"his action 0x610", [] { fd(1).paction = 0x610; }},
      {"he is under the flash", [] { l_norb_flash.set(1, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_duel();
    place(60);
    fd(1).pflags = 0;
    // Top difficulty and the lowest draw would bring an answer, so only the case's own setup can
    // prevent it.
    diff.set(9);
    c.setup();
    ForcedRandomWords forced{0};  // a sure yes
    tp_back = false;
    run_at(0, a_tp_throw_probe);
    dispatch_checked();
    EXPECT_TRUE(tp_back);
  }
  // And the answer itself: his process throws, the thrower gives up and is back after 4 ticks.
  fresh();
  punch_animations();
  place(60);
  fd(1).pflags = 0;
  diff.set(9);
  ForcedRandomWords forced{0};
  test::ScriptedStrikes script;
  const i16 my_bar = player(0).bar.get();
  const auto t = run(a_joy_lo_punch, 0, 30);
  EXPECT_LT(player(0).bar.get(), my_bar);  // he threw me
  // The punch must not come out as a fallback once the throw has been answered.
  for (const auto& s : t) EXPECT_NE(s.action, 0x102);
}

TEST_F(Punches, AKickButtonStartsTheKneeTheStickAwayStrikeOrThePlainKick) {
  struct Case {
    const char* what;
    u32 button;
    i32 gap;
    bool away;
    i16 action;
  } const cases[] = {
      {"high kick", a_joy_hi_kick, 100, false, 0x103},
      {"high kick, stick away", a_joy_hi_kick, 100, true, 0x105},
      {"high kick close", a_joy_hi_kick, 74, false, 0x109},
      {"high kick close, stick away", a_joy_hi_kick, 60, true, 0x105},
      {"high kick at 75", a_joy_hi_kick, 75, false, 0x103},
      {"low kick", a_joy_lo_kick, 100, false, 0x104},
      {"low kick, stick away", a_joy_lo_kick, 100, true, 0x10D},
      {"low kick close, stick away", a_joy_lo_kick, 60, true, 0x109},
      {"high punch close", a_joy_hi_punch, 74, false, 0x10A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    punch_animations();
    apart(c.gap);
    // Player 1 has his opponent on the right, so left is away; the cleared bit means held.
    if (c.away) switch_word.set(~kStickLeft);
    test::ScriptedStrikes script;
    const auto t = run(c.button, 0, 3);
    // The choice is made in the very first pass.
    EXPECT_EQ(t[0].action, c.action);
  }
}

}  // namespace
}  // namespace vz
