// The fighters through the whole game: the player's stick walks player 1, both face each other,
// a strike in reach goes through the strike check, the computer fights a human near or far, and
// an exchange of strikes lets the clock decide a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "game/fighters/buttons.h"
#include "game/fighters/characters.h"
#include "game/fighters/drone.h"
#include "game/fighters/drone_watch.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/proc.h"
#include "game/kernel/switches.h"
#include "tests/game/fight_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {

// Moves a test gives player 1's low punch and low kick: play animation 14 or 15 (three ticks a
// frame) through the fighter's tables, then stand.
VZ_ROUTINE(ff_labelled_jab) {
  VZ_BEGIN(ff_labelled_jab);
  rA9 = 60 | 3u << 16;
  VZ_JSRP(a_animate_a9);
  VZ_JUMP(a_reaction_exit);
}

// A strike the recorder sees: action word 0x0101 for a few ticks.
VZ_ROUTINE(ff_strike) {
  VZ_BEGIN(ff_strike);
  pdata<FighterData>(rA13).paction = 0x101;
  VZ_SLEEP(14);
  VZ_JUMP(a_reaction_exit);
}

// The computer keeps its ground and its pose in its own hold (until a projectile of his comes
// out, which none does here) for the cases about player 1's own moves.
VZ_ROUTINE(ff_computer_holds) {
  VZ_BEGIN(ff_computer_holds);
  call(a_stop_me);
  rA10 = 0x7D00;
  rA11 = a_q_his_proj_out;
  VZ_JSRP(a_d_hold_until);
  VZ_JUMP(a_reaction_exit);
}

// The computer stands in its own stance pause (watching him, facing him) for the walks.
VZ_ROUTINE(ff_computer_pauses) {
  VZ_BEGIN(ff_computer_pauses);
  rA10 = 0x7D00;
  VZ_JSRP(a_d_stance_pause);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(ff_labelled_sweep) {
  VZ_BEGIN(ff_labelled_sweep);
  rA9 = 61 | 3u << 16;
  VZ_JSRP(a_animate_a9);
  VZ_JUMP(a_reaction_exit);
}

namespace {

constexpr u32 kPadRight1 = test::kPadRight, kPadLeft1 = test::kPadLeft;
using test::kPadHighPunch1;
constexpr i32 kViewWidth = 400;

class FightersInPlay : public test::FightFixture {
 protected:
  // Player 1's pads, as the cases below write them.
  void hold(u32 from, u32 to, u32 bits) { FightFixture::hold(0, from, to, bits); }
  static u32 pose(u32 n) {
    return data::manifest::decoded_frame_ref(0, 0, static_cast<int>(n)) & 0xFFFF;
  }
  // Keeps the computer standing where it is, but for the reactions player 1's strikes start: the
  // cases about player 1's own moves need an opponent that does not fight back.
  static void computer_stands() {
    const u32 him = player(1).proc.get();
    if (him && fighter(him).paction == 0x303) repoint(him, a_wait_forever);
  }
  // Puts the real computer into one of its own waits once, on the fight's first frame.
  static void computer_waits(u32 f, u32 wait) {
    const u32 him = player(1).proc.get();
    if (f == 0 && him) repoint(him, wait);
  }
};

// The computer stands in its own stance pause, so the walk is the stick's alone.
TEST_F(FightersInPlay, TheStickWalksPlayerOneWhoNeverPassesTheComputer) {
  struct Case {
    const char* what;
    u32 bits, frames;
    i32 moved;  // 0: up to the computer, -1000: to the arena's edge or the view's
  } cases[] = {
      {"right", kPadRight1, 25, 1},
      {"left", kPadLeft1, 20, -1},
      {"left as far as it goes", kPadLeft1, 200, -1000},
      {"right up to the computer", kPadRight1, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    i32 from = 0, closest = 1000, widest = 0, inside = 1000, speed = 0;
    bool walked_pose = false;
    fight(c.frames + 20, [&](u32 f) {
      computer_waits(f, a_ff_computer_pauses);
      if (f == 0) {
        from = x_of(0);
        hold(1, 1 + c.frames, c.bits);
        EXPECT_FALSE(faces_left(0));
        EXPECT_TRUE(faces_left(1));
        EXPECT_EQ(pose_of(0), pose(0));  // standing
        // Player 1 faces right: right is his forward walk, left his backward one.
        const u32 ch = static_cast<u16>(obj(object_of(0)).ochar);
        speed = static_cast<i32>(
                    (c.bits == kPadRight1 ? ochar_walk_forward : ochar_walk_backward).get(ch) >> 16)
                << 4;
      }
      closest = std::min(closest, x_of(1) - x_of(0));
      widest = std::max(widest, x_of(1) - x_of(0));
      inside = std::min(
          {inside, in_view(0), in_view(1), kViewWidth - in_view(0), kViewWidth - in_view(1)});
      if (f > 1 && f < c.frames) walked_pose |= pose_of(0) == pose(1);
    });
    EXPECT_TRUE(walked_pose);
    // Standing again, or (up against him) reeling from one of the computer's strikes or lowering
    // the guard the repeat-hit escape raised (action 0 while it comes down).
    const i16 action = fighter(player(0).proc.get()).paction;
    EXPECT_TRUE(action == 0x303 || (c.moved == 0 && (action == 0x503 || action == 0))) << action;
    EXPECT_GE(closest, 44);
    EXPECT_GE(inside, 30);   // both stay in view
    EXPECT_LE(widest, 307);  // the push-apart's distance limit (304) and its slack
    if (c.moved == -1000) {
      EXPECT_LT(x_of(0) - from, -30);
      // The push-apart drags the computer along behind him, and the camera follows the two.
      EXPECT_TRUE(x_of(0) == left_edge.get() + 58 || in_view(0) <= 42)
          << x_of(0) << " in view " << in_view(0);
    } else if (c.moved) {
      // The fighter's own walk speed, a tick or so either way.
      const i32 want = c.moved * ((speed * static_cast<i32>(c.frames)) >> 16);
      EXPECT_NEAR(x_of(0) - from, want, ((2 * speed) >> 16) + 2);
    } else {
      EXPECT_LE(closest, 64);  // where the push-apart shares a walk
    }
  }
}

// The strike goes through the strike check: in reach it takes strike 0's damage off his bar
// and knocks him down (a hit reaction); the computer may knock the walker down first, so the
// walker punches a few times.
TEST_F(FightersInPlay, AStrikeInReachTakesTheOthersBarAndKnocksHimDown) {
  // A punch pressed within the chain's window is the chain's next punch, which holds the
  // walker where he stands: he punches every 24 frames, so each punch ends and he walks on.
  struct Case {
    const char* what;
    u32 walk;  // frames walked right before the first punch; right stays held after it
    bool lands;
  } cases[] = {{"out of reach", 0, false}, {"in reach", 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    // The punch and the elbow as short scripts, and the hit they show.
    label_animations({{0, {"0.1"}},
                      {1, {"1.1"}},
                      {14, {"14.1", "14.2"}},
                      {16, {"16.1", "16.2"}},
                      {28, {"28.1", "28.2"}}});
    const u32 strike_at = 20 + c.walk;
    u32 striking = 0, reacting = 0;
    i16 lowest = kBarFull;  // a round he loses starts the next with a full bar
    const u32 frames = strike_at + 400, every = 24;
    fight(frames, [&](u32 f) {
      // The computer rests throughout: its kick would knock the walker back out of reach.
      fighter(p2_proc.get()).panicount = 40;
      lowest = std::min(lowest, p2_bar.get());
      if (f == 0) {
        if (c.walk) hold(1, frames, kPadRight1);
        for (u32 at = strike_at; at < frames; at += every) hold(at, at + 1, kPadHighPunch1);
      }
      if (c.walk == 0) computer_stands();
      if (f > strike_at) {
        // His punch or the elbow close in, and the elbow's way back.
        striking += (action_of(0) & 0xFF00) == 0x100 || action_of(0) == 0x60A;
        // Reached: a hit reaction of any kind (reeling, getting up), or blocking it (the computer
        // blocks).
        // (0x504 is his own throw of the walker, not a reaction.)
        reacting += ((action_of(1) >> 8) == 5 && action_of(1) != 0x504) || action_of(1) == 0x309 ||
                    (action_of(1) >> 8) == 7;
      }
    });
    const i16 lost = static_cast<i16>(kBarFull - lowest);
    EXPECT_EQ(lost > 0, c.lands);
    EXPECT_GT(striking, 5u);
    EXPECT_EQ(reacting > 0, c.lands);
  }
}

TEST_F(FightersInPlay, TheComputerFightsAHumanWhetherHeComesNearOrNot) {
  struct Case {
    const char* what;
    bool close_in;
  } cases[] = {{"the human stays back", false}, {"the human walks up", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    i32 closest = 1000;
    fight(800, [&](u32 f) {
      if (f == 0 && c.close_in) hold(1, 800, kPadRight1);
      closest = std::min(closest, std::abs(x_of(1) - x_of(0)));
    });
    // The computer comes to him either way, and its strikes land.
    EXPECT_LT(closest, 100);
    EXPECT_LT(p1_bar.get(), kBarFull);
  }
}

// The flow's real round: an exchange of strikes with the computer, the clock runs out or a
// knock-out ends it, the fuller bar wins and the next round starts.
TEST_F(FightersInPlay, AnExchangeOfStrikesGoesToTimeUpAndTheNextRound) {
  press_start(5);
  i16 bars_at_time_up[2] = {0, 0};
  script = [&] {
    if (fighting() && round_num.get() == 1 && fought_++ == 0) {
      start_ = fake_host.frames;
      // The fighters' art, so the strike check measures their bodies.
      for (u32 side = 0; side < 2; ++side) {
        const i16 bank = id_table.get(static_cast<u16>(obj(object_of(side)).ochar));
        if (bank > 0 && !apIDBase.get(static_cast<u32>(bank))) test::load_generated_bank(bank);
      }
      hold(1, 50, kPadRight1);
      for (u32 f = 60; f < 140; f += 24) hold(f, f + 4, kPadHighPunch1);
      hold(150, 600, kPadLeft1);
    }
    const bool ended =
        (clk_tens.get() == 0 && clk_ones.get() == 0) || p1_bar.get() == 0 || p2_bar.get() == 0;
    if (fighting() && ended && round_num.get() == 1 && !bars_at_time_up[0] && !bars_at_time_up[1]) {
      bars_at_time_up[0] = p1_bar.get();
      bars_at_time_up[1] = p2_bar.get();
    }
    if (round_num.get() == 2 && fighting()) stop = true;
  };
  run(8000);
  ASSERT_TRUE(stop);
  EXPECT_NE(bars_at_time_up[0], bars_at_time_up[1]);
  EXPECT_LT(bars_at_time_up[0] + bars_at_time_up[1], 2 * kBarFull);
  EXPECT_EQ(p1_matchw.get(), bars_at_time_up[0] > bars_at_time_up[1] ? 1 : 0);
  EXPECT_EQ(p2_matchw.get(), bars_at_time_up[0] > bars_at_time_up[1] ? 0 : 1);
  // Time up, unless the computer knocked him out first.
  if (std::min(bars_at_time_up[0], bars_at_time_up[1]) > 0) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), "TIME IS UP"), texts.end());
  }
  std::vector<i16> tail(phases.end() - 5, phases.end());
  EXPECT_EQ(tail, (std::vector<i16>{kStateFighting, kStateBonus, kStateRoundSetup, kStateRoundStart,
                                    kStateFighting}));
  // Both fighters' art was loaded for the battle, the ladder's opponent too.
  EXPECT_EQ(fighter_ids.get(0), id_table.get(static_cast<u32>(p1_char.get())));
  EXPECT_EQ(fighter_ids.get(1), id_table.get(static_cast<u32>(p2_char.get())));
  // The new round starts both fighters again at their places, facing each other.
  EXPECT_EQ(p1_bar.get(), kBarFull);
  EXPECT_LT(x_of(0), x_of(1));
  EXPECT_TRUE(faces_left(1));
}

// The recorder sees player 1's strike and his return to the stance, frame by frame.
TEST_F(FightersInPlay, TheRecorderListsAStrikeAndTheReturnToTheStance) {
  label_animations({{0, {"0.1"}}, {14, {"14.1", "14.2"}}});
  fight(150, [&](u32 f) {
    if (f == 0) tap(0, 10, kPadHighPunch1);
    computer_stands();  // a computer coming in would knock him out of the stance he returns to
  });
  // Stance, the steps of the punch (action 0x0101, strike 2), stance again.
  const std::vector<std::string>& seen = transitions(0);
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], "action 0x0303 strike 0 at joy_entry+2");  // the stance loop
  EXPECT_EQ(seen[1].rfind("action 0x0101 strike 2 at ", 0), 0u) << seen[1];
  EXPECT_EQ(seen[2].rfind("action 0x0101 strike 2 at ", 0), 0u) << seen[2];
  EXPECT_EQ(seen.back().rfind("action 0x0303 ", 0), 0u) << seen.back();
  // Player 2 (the computer) was recorded too.
  EXPECT_FALSE(transitions(1).empty());
}

// Button names through the switch pipeline, and labelled animations through the fighter's
// tables: high punch and high kick strike (a test strike), low punch and low kick play test
// animations 60 and 61 (labelled per frame), block does neither.
// The computer holds its ground in its own hold; the walks and strikes are player 1's.
TEST_F(FightersInPlay, ButtonNamesStrikeAndTheRecorderNamesTheLabelledFrames) {
  std::size_t sampled = 0;
  struct Case {
    const char* buttons;
    u32 strikes;
    std::vector<std::string> parts;
    int walked;  // the sign of player 1's move: F towards the computer, B away
  } cases[] = {
      {"HP", 1, {}, 0},
      {"HP,LP,LK", 1, {"60.1", "60.2", "60.3", "61.1", "61.2"}, 0},
      {"LP,LP", 0, {"60.1", "60.2", "60.3", "60.1", "60.2", "60.3"}, 0},
      {"BL,HK,F,LK", 1, {"61.1", "61.2"}, 1},
      {"B,B,LP", 0, {"60.1", "60.2", "60.3"}, -1},
  };
  std::vector<u32> tables_before;
  for (const Case& c : cases) {
    if (!test::table_row_runs(sampled++)) continue;
    SCOPED_TRACE(c.buttons);
    fresh();
    tables_before.clear();
    for (u32 ch = 0; ch < kCharacters; ++ch) tables_before.push_back(character_anitabs1.get(ch));
    label_animations({{60, {"60.1", "60.2", "60.3"}}, {61, {"61.1", "61.2"}}});
    u32 end = 0;
    i32 from = 0;
    fight(200, [&](u32 f) {
      computer_waits(f, a_ff_computer_holds);
      if (f != 0) return;
      from = x_of(0);
      // The stance buttons, with low punch and low kick given the labelled moves.
      bt_stance.set(kHighPunch, a_ff_strike);
      bt_stance.set(kHighKick, a_ff_strike);
      bt_stance.set(kLowPunch, a_ff_labelled_jab);
      bt_stance.set(kLowKick, a_ff_labelled_sweep);
      end = taps(0, 10, c.buttons, 2, 24);
    });
    EXPECT_LT(end, 200u);
    u32 strikes = 0;
    const std::vector<std::string>& seen = transitions(0);
    for (u32 n = 1; n < seen.size(); ++n)
      strikes +=
          seen[n].rfind("action 0x0101", 0) == 0 && seen[n - 1].rfind("action 0x0101", 0) != 0;
    EXPECT_EQ(strikes, c.strikes);
    EXPECT_EQ(parts(0), c.parts);
    EXPECT_TRUE(parts(1).empty());  // the computer played none of them
    EXPECT_EQ((x_of(0) > from) - (x_of(0) < from), c.walked) << x_of(0) - from;
  }
  fresh();  // tears the labels down: the generated tables are back
  for (u32 ch = 0; ch < kCharacters; ++ch)
    EXPECT_EQ(character_anitabs1.get(ch), tables_before[ch]) << ch;
}

}  // namespace
}  // namespace vz
