// The computer opponent: its tests about the two fighters at their edges, the choice it makes by
// distance, difficulty, clock and roll (the rolls forced), its walks and waits a tick at a time,
// and the same fight from the same seed twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/fighters/drone.h"
#include "game/fighters/strike_check.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace test {

// Drives the computer opponent's decision code in a two-fighter duel where fighter 0 belongs to
// the computer. A test arranges the duel, runs a routine in a fighter's process for some frames,
// then reads registers or the notes left in the globals below. Substitute routines take the place
// of the choices being looked for: they write down what was entered and park the process, so a
// decision can be seen without its consequences. The fixture lists the substitutions it makes and
// puts them back at the end. Its ready() sets the starting state and has to run before a case
// changes difficulty, clock or distance.
std::string drone_seen;  // the choice the drone entered first
u32 drone_seen_a10 = 0, drone_seen_a11 = 0;

// Stands in for a choice under test: notes which was entered and parks the drone.
VZ_ROUTINE(drone_choice_seen) {
  VZ_BEGIN(drone_choice_seen);
  // The first entry wins: what a later jump enters while the name is still set goes unnoted, so
  // callers clear drone_seen before they run the drone. The two registers are taken in the same
  // branch, as the budget and argument the choice was handed.
  if (drone_seen.empty()) {
    drone_seen = last_entered();
    drone_seen_a10 = rA10;
    drone_seen_a11 = rA11;
  }
  // Parking instead of ending keeps the process alive but idle, so no second decision follows in
  // the passes that are left.
  VZ_JUMP(a_wait_forever);
}

// The strike test his predicate asks: notes the strike and the side asking, answers as told.
u32 drone_test_strike = 0, drone_test_side = 0, drone_test_hits = 0;
bool drone_test_answer = false;
VZ_ROUTINE(drone_strike_test) {
  VZ_BEGIN(drone_strike_test);
  // The strike number comes in rA0 and the side is read from the object in rA8, so a test can tell
  // whose strike was asked about. The answer goes back in rC.
  drone_test_strike = rA0;
  drone_test_side = obj(rA8).oid;
  ++drone_test_hits;
  rC = drone_test_answer;
  VZ_END;
}

// Starts the loop in rA0 with rA10/rA11 from the test, then parks where it returns.
u32 drone_loop_target = 0, drone_loop_a10 = 0, drone_loop_a11 = 0;
bool drone_loop_returned = false;
u32 drone_loop_left = 0;
VZ_ROUTINE(drone_loop_caller) {
  VZ_BEGIN(drone_loop_caller);
  // The loops take their budget in rA10 and their distance or predicate in rA11, so both are
  // loaded here, inside the process, just before the call.
  rA10 = drone_loop_a10;
  rA11 = drone_loop_a11;
  VZ_JSRP(drone_loop_target);
  drone_loop_returned = true;
  // What is left of the budget: the tests read 0 as timed out and anything more as ended by its
  // condition.
  drone_loop_left = rA10;
  VZ_JUMP(a_wait_forever);
}

}  // namespace test

namespace drone_tests {

using test::drone_seen;

// Words that make the next random draws say: yes / no to a roll, pick k of n.
constexpr u32 kYes = 0, kNo = 0xFFFFFFFF;
// The smallest 32-bit word w for which (w * n) >> 32 is k - 1, that is (k - 1) * 2^32 / n rounded
// up. pick(3, 4) is 0x80000000; pick(2, 3) is 0x55555556, where rounding down would still land on
// the first of three. The widening comes before the shift, since shifting a 32-bit value by 32 is
// undefined. k counts from 1 and must stay within 1..n. pick(1, n) is 0, the same word as kYes.
constexpr u32 pick(u32 k, u32 n) {
  return static_cast<u32>(((static_cast<u64>(k - 1) << 32) + n - 1) / n);
}

// Fighter 0 is the drone and fighter 1 its opponent. A test that substitutes a routine without
// watch() has to add it to watched_ itself, or TearDown will not restore it.
class Drone : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    ready();
  }
  void TearDown() override {
    // Substituting a routine by itself undoes the substitution, so a routine listed twice does no
    // harm.
    for (u32 r : watched_) substitute_routine(r, r);
    StrikeDuel::TearDown();
  }
  // The neutral state from which a case departs by a few settings. Far edges keep the fighters out
  // of the corners, clock tens of 3 avoid the back-off roll seen at 4, and a hangout of 0 leaves
  // no idle pauses. Substitutions stay as they are, so a watch made before a loop holds through
  // its cases.
  void ready() {
    fresh();
    for (u32 n : {1u, 2u, 6u, 12u, 14u, 15u, 33u, 70u}) animation(n, {2, 1, 1, 1, 1});
    fd(0).pflags = 0;  // player 1's fighter is the computer's
    for (u32 i = 0; i < 2; ++i) tall(i);
    diff.set(5);
    clk_tens.set(3);
    dv_hangout.set(0);
    left_edge.set(-1000);
    right_edge.set(1000);
    drone_seen.clear();
  }
  // A standing body: not short enough to count as crouched.
  static void tall(u32 i) {
    od(i).osizey = 120;
    od(i).oanioffy = 120;
  }
  // Every routine the decision may enter notes itself instead of running.
  void watch(std::initializer_list<u32> routines) {
    for (u32 r : routines) {
      substitute_routine(r, test::a_drone_choice_seen);
      watched_.push_back(r);
    }
  }
  void watch_choices() {
    watch({a_d_keep_away,    a_d_walk_in,      a_d_approach,       a_d_close_in,
           a_d_jump_in,      a_d_flip_in,      a_d_flip_punch_in,  a_d_flip_kick_in,
           a_d_flip_out,     a_d_jump_kick_up, a_d_walk_flip_over, a_d_step_strike,
           a_d_close_strike, a_d_knee,         a_d_throw_try,      a_d_sweep,
           a_d_lo_kick,      a_d_escape_side,  a_d_propell,        a_d_zap,
           a_d_short_range,  a_d_flurry_low,   a_d_flurry_high,    a_d_retreat_a11,
           a_stance_wait_no, a_d_stance_pause, a_d_rise,           a_drone_cornered_choice});
  }
  // Runs `entry` in the drone's process for one pass.
  std::string decide(u32 entry, u32 passes = 1) {
    // Clearing first makes the answer belong to this run. The word "nothing" means that no watched
    // routine was entered, which also covers an unwatched choice that ran for real.
    drone_seen.clear();
    run_at(0, entry);
    frames(passes);
    return drone_seen.empty() ? "nothing" : drone_seen;
  }
  std::vector<u32> watched_;
};

TEST_F(Drone, PredicatesAnswerAtTheirEdges) {
  // Several rows come in pairs, one on each side of a limit: 144 and 145 pixels of room, 80 and 81
  // above the ground, character 29 and 30.
  struct Case {
    const char* what;
    u32 predicate;
    std::function<void()> arrange;
    bool yes;
  } const cases[] = {
      {"room behind 144 is cornered", a_q_am_i_cornered, [] { left_edge.set(obj_x(od(0)) - 144); },
       true},
      {"room behind 145 is not", a_q_am_i_cornered, [] { left_edge.set(obj_x(od(0)) - 145); },
       false},
      {"facing left, the room behind is to the right", a_q_am_i_cornered,
       [] {
         // Turning round swaps which edge counts as behind. The left edge is 10 pixels away, well
         // inside 144, but now lies in front, so the answer is no.
         od(0).oflags |= kFlipX;
         left_edge.set(obj_x(od(0)) - 10);
       },
       false},
      {"he is cornered at 144", a_q_is_he_cornered,
       [] { right_edge.set(obj_x(od(1)) + 144 - 399); }, true},
      {"he stands still: not towards me", a_is_towards_me, [] { od(1).oxvel = 0; }, false},
      {"he walks at me", a_is_towards_me, [] { od(1).oxvel = -0x10000; }, true},
      {"he walks away", a_is_towards_me, [] { od(1).oxvel = 0x10000; }, false},
      {"behind me, walking at me", a_is_towards_me,
       [] {
         // Puts him 50 pixels to the left of the drone, where a positive x velocity closes the
         // gap. The row before expects no for the same velocity on the usual side, so the answer
         // has to combine side and sign.
         set_obj_x(od(1), obj_x(od(0)) - 50);
         od(1).oxvel = 0x10000;
       },
       true},
      {"a hit reaction", a_q_is_he_reacting, [] { fd(1).paction = 0x503; }, true},
      {"a thrown fighter is not reacting", a_q_is_he_reacting, [] { fd(1).paction = 0x504; },
       false},
      {"a strike attacks", a_q_is_he_attacking, [] { fd(1).paction = 0x105; }, true},
      {"a flip kick attacks", a_q_is_he_attacking, [] { fd(1).paction = 0x200; }, true},
      {"a flip does not", a_q_is_he_attacking, [] { fd(1).paction = 0x308; }, false},
      {"a flip kick travels", a_q_is_he_travelling, [] { fd(1).paction = 0x200; }, true},
      {"a strike does not travel", a_q_is_he_travelling, [] { fd(1).paction = 0x105; }, false},
      {"falling", a_q_is_he_falling, [] { od(1).oyvel = 1; }, true},
      {"still is not falling", a_q_is_he_falling, [] { od(1).oyvel = 0; }, false},
      {"80 above his ground, coming down: landing", a_q_is_he_landing,
       [] { set_obj_y(od(1), kGround - 80); }, true},
      {"81 above: not yet", a_q_is_he_landing, [] { set_obj_y(od(1), kGround - 81); }, false},
      {"rising is not landing", a_q_is_he_landing, [] { od(1).oyvel = -1; }, false},
      {"below his ground", a_q_is_he_below_ground, [] { set_obj_y(od(1), kGround + 1); }, true},
      {"on his ground", a_q_is_he_below_ground, [] {}, false},
      {"facing him", a_q_not_facing_him, [] {}, false},
      {"turned away", a_q_not_facing_him, [] { od(0).oflags |= kFlipX; }, true},
      {"a boss opponent", a_q_is_he_a_boss, [] { od(1).ochar = 30; }, true},
      {"an ordinary opponent", a_q_is_he_a_boss, [] { od(1).ochar = 29; }, false},
      {"a boss myself", a_q_am_i_a_boss, [] { od(0).ochar = 32; }, true},
      {"Drelmo", a_q_is_he_drelmo, [] { od(1).ochar = 24; }, true},
      {"Orrug is not Drelmo", a_q_is_he_drelmo, [] { od(1).ochar = 25; }, false},
      {"an ancient fighter", a_q_am_i_an_ancient_char, [] { od(0).ochar = 36; }, true},
      {"a young one", a_q_am_i_an_ancient_char, [] { od(0).ochar = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    c.arrange();
    as(0);
    // 7 is neither answer, so a predicate that leaves rC alone fails its row whichever way it
    // should have gone.
    rC = 7;
    call(c.predicate);
    EXPECT_EQ(rC, c.yes ? 1u : 0u);
  }
}

// The predicate has to ask about his strike from his side. Strike 4 can come only from his
// pstrike, and oid 2 shows that rA8 held his object during the question. Afterwards rA8 must be
// the drone's object again, or what follows would act on the wrong fighter.
TEST_F(Drone, HeReachesMeOnlyWhenHisStrikeWouldTouchNow) {
  substitute_routine(a_strike_check_a0_test, test::a_drone_strike_test);
  watched_.push_back(a_strike_check_a0_test);
  for (const bool touches : {false, true}) {
    ready();
    fd(1).paction = 0x105;
    fd(1).pstrike = 4;
    test::drone_test_answer = touches;
    test::drone_test_hits = 0;
    as(0);
    call(a_q_will_he_reach_me);
    EXPECT_EQ(rC, touches ? 1u : 0u);
    EXPECT_EQ(test::drone_test_hits, 1u);
    EXPECT_EQ(test::drone_test_strike, 4u);  // his strike, tested as his
    EXPECT_EQ(test::drone_test_side, 2u);
    EXPECT_EQ(rA8, o(0));  // and the drone is itself again
  }
}

TEST_F(Drone, ADifficultyOutsideItsRangeReadsEntrySevenOrStopsWithAReport) {
  // A table that says yes only at entry 7.
  const u32 table = mem.reserve("test chances", 20, 2);
  for (u32 i = 0; i < 10; ++i) wr16(table + 2 * i, i == 7 ? 1000 : 0);
  // 10 and 12 lie past the table and answer as 7 does, while 6 reads its own 0.
  for (const i16 d : {7, 10, 12, 6}) {
    diff.set(d);
    rA0 = table;
    ask_mr_diff();
    EXPECT_EQ(rC, d == 6 ? 0u : 1u) << d;
  }
  // get_diff_word makes no such allowance: outside 0..9 it must throw FatalStop and name the range
  // in the fault text. Getting as far as ADD_FAILURE means it carried on with a word from outside
  // the table.
  for (const i16 d : {10, -1}) {
    diff.set(d);
    rA0 = table;
    try {
      get_diff_word();
      ADD_FAILURE() << "no stop at " << d;
    } catch (const FatalStop&) {
      EXPECT_NE(last_code_fault().find("outside 0..9"), std::string::npos) << last_code_fault();
    }
  }
  // The highest difficulty still reads its own entry. 850 is a chance out of 1000, the 85% of the
  // cornered row further down.
  diff.set(9);
  rA0 = drone_corner_chances.addr();
  get_diff_word();
  EXPECT_EQ(rA0, 850u);
}

// The gap picks a list: close up to 68, middle up to 119, far-middle up to 239, far from 240.
// Difficulty changes a list's length, so the n in pick() has to match it: far at difficulty 5 has
// four entries with d_zap last, at 6 it has three. A change to a list needs the same change to the
// n of its rows here.
TEST_F(Drone, TheDecisionFollowsDistanceDifficultyClockAndRoll) {
  struct Case {
    const char* what;
    i32 gap;
    i16 diff, clk;
    // Used in the order the decision draws them. In the row with kNo the first word refuses the
    // back-off and the second then takes entry 2 of the four far choices.
    std::vector<u32> words;
    std::string first;
  } const cases[] = {
      {"68 px: close, first pick", 68, 5, 3, {pick(1, 4)}, "d_close_strike"},
      {"68 px: close, last pick", 68, 5, 3, {pick(4, 4)}, "d_walk_flip_over"},
      {"69 px: middle, diff 5 has no sweep", 69, 5, 3, {pick(1, 5)}, "d_lo_kick"},
      {"119 px: middle, diff 4 sweeps", 119, 4, 3, {pick(1, 6)}, "d_sweep"},
      {"119 px: middle, diff 4, last", 119, 4, 3, {pick(6, 6)}, "d_propell"},
      {"120 px: far-middle", 120, 5, 3, {pick(3, 5)}, "d_jump_in"},
      {"239 px: far-middle, last", 239, 5, 3, {pick(5, 5)}, "d_propell"},
      {"240 px: far, diff 5 may zap", 240, 5, 3, {pick(4, 4)}, "d_zap"},
      {"240 px: far, diff 6 has no zap", 240, 6, 3, {pick(3, 3)}, "d_approach"},
      {"far, first pick", 300, 9, 3, {pick(1, 3)}, "d_flip_in"},
      {"clock 4: the back-off roll says yes", 300, 5, 4, {kYes}, "d_retreat_a11"},
      {"clock 4: the back-off roll says no", 300, 5, 4, {kNo, pick(2, 4)}, "d_approach"},
      {"clock 4 close in: backs off too", 60, 5, 4, {kYes}, "d_retreat_a11"},
  };
  watch_choices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before the row's own settings, since it puts difficulty back to 5 and the clock
    // to 3.
    ready();
    apart(c.gap);
    diff.set(c.diff);
    clk_tens.set(c.clk);
    ForcedRandomWords words(c.words.data(), c.words.size());
    EXPECT_EQ(decide(a_drone_entry), c.first);
    // A word left over means that a draw the row counts on was not made, even if the choice came
    // out right.
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

// Apart from the difficulty 5 row, these end before the distance lists matter. For a reacting
// opponent the border is 96 pixels: there the drone waits with a budget of 96 ticks and a
// predicate in a11, at 95 it retreats with a budget of 64 ticks and a distance of 128 in a11. So
// a11 holds a routine in one row and pixels in the other.
TEST_F(Drone, TheDroneWaitsRetreatsRisesOrLeavesACornerFirst) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<u32> words;
    std::string first;
    u32 a10, a11;  // the loop's budget and distance (0: not looked at)
  } const cases[] = {
      {"he reacts 96 px away: wait for him up to 96 ticks",
       [] {
         fd(1).paction = 0x503;
         apart(96);
       },
       {},
       "stance_wait_no",
       96,
       a_q_is_he_reacting},
      {"he reacts 95 px away: back off to 128",
       [] {
         fd(1).paction = 0x503;
         apart(95);
       },
       {},
       "d_retreat_a11",
       64,
       128},
      {"crouched: rises first",
       [] {
         od(0).osizey = 40;
         od(0).oanioffy = 40;
       },
       {},
       "d_rise",
       0,
       0},
      {"diff 4, pauses left: an idle pause",
       [] {
         // An idle pause needs both a difficulty below 5 and pauses left. kYes takes the pause,
         // and the first of the 128 picks gives a budget of 48 ticks.
         diff.set(4);
         dv_hangout.set(2);
       },
       {kYes, pick(1, 128)},
       "d_stance_pause",
       48,
       0},
      {"diff 5 never idles",
       [] {
         // Pauses are left here too, one difficulty higher. The single word is 0, which would also
         // say yes to an idle roll, so reaching d_close_strike shows that no such roll was made.
         dv_hangout.set(2);
         apart(68);
       },
       {pick(1, 4)},
       "d_close_strike",
       0,
       0},
      {"cornered", [] { left_edge.set(obj_x(od(0)) - 100); }, {}, "drone_cornered_choice", 0, 0},
  };
  watch_choices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    c.arrange();
    ForcedRandomWords words(c.words.data(), c.words.size());
    EXPECT_EQ(decide(a_drone_entry), c.first);
    if (c.a10) {
      EXPECT_EQ(test::drone_seen_a10, c.a10);
    }
    if (c.a11) {
      EXPECT_EQ(test::drone_seen_a11, c.a11);
    }
  }
}

// Enters a choice directly and notes what it falls back to. The "nothing" of the difficulty 2 zap
// means that d_zap went ahead by itself, since it is not on the watch list. The cornered rows lie
// on both sides of the chance: at 100 in 1000, pick 100 still says yes and pick 101 says no.
TEST_F(Drone, ChoicesFallBackByDifficultyAndFighter) {
  struct Case {
    const char* what;
    u32 entry;
    i16 diff, ch;
    i32 gap;
    std::vector<u32> words;
    std::string first;
  } const cases[] = {
      {"diff 1 never zaps: far, walks in", a_d_zap, 1, 0, 150, {}, "d_short_range"},
      {"diff 2 zaps: no fall-back", a_d_zap, 2, 0, 150, {}, "nothing"},
      {"a fighter without a projectile walks in", a_d_zap, 5, 27, 150, {}, "d_walk_in"},
      {"diff 2 never propels", a_d_propell, 2, 0, 150, {}, "d_short_range"},
      {"a fighter without a propelled attack walks in", a_d_propell, 5, 1, 150, {}, "d_walk_in"},
      {"diff 1 approaches by jumping", a_d_approach, 1, 0, 150, {}, "d_jump_in"},
      {"diff 2 approaches running", a_d_approach, 2, 0, 150, {}, "d_close_in"},
      {"cornered, diff 2: 10% approach",
       a_drone_cornered_choice,
       2,
       0,
       150,
       {pick(100, 1000)},
       "d_approach"},
      {"cornered, diff 2: otherwise walk in",
       a_drone_cornered_choice,
       2,
       0,
       150,
       {pick(101, 1000)},
       "d_walk_in"},
      {"cornered, diff 9: 85%",
       a_drone_cornered_choice,
       9,
       0,
       150,
       {pick(850, 1000)},
       "d_approach"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch({a_d_short_range, a_d_walk_in, a_d_jump_in, a_d_close_in, a_d_approach});
    // d_approach is a result to note in the cornered rows but the routine under test in its own.
    // There the real one has to come back, after watch() has replaced it, or the test would note
    // its own entry and run nothing.
    if (c.entry == a_d_approach) substitute_routine(a_d_approach, a_d_approach);
    apart(c.gap);
    diff.set(c.diff);
    od(0).ochar = c.ch;
    ForcedRandomWords words(c.words.data(), c.words.size());
    EXPECT_EQ(decide(c.entry), c.first);
    // ready() does not undo substitutions in this fixture, so each case puts back its own and
    // leaves the list empty for the next.
    for (u32 r : watched_) substitute_routine(r, r);
    watched_.clear();
  }
}

// These loops sleep a tick before they first test: one whose condition already holds returns on
// pass 2, and one that times out takes its budget plus one, such as 6 passes for a budget of 5.
// The gap does not change by itself here, so 200 pixels stays above 64 for the whole case.
TEST_F(Drone, TheWalksStopAtTheirDistanceOrTheirBudget) {
  struct Case {
    const char* what;
    u32 loop;
    i32 gap;
    u32 budget, arg;
    u32 passes;  // passes until it returns
    bool timed_out;
  } const cases[] = {
      {"stalk until below 64: at 200 px in 5 ticks it times out", a_d_stalk_a11, 200, 5, 64, 6,
       true},
      {"stalk: already below 250", a_d_stalk_a11, 200, 5, 250, 2, false},
      {"retreat until above 100: already", a_d_retreat_a11, 150, 9, 100, 2, false},
      {"retreat until above 400: budget", a_d_retreat_a11, 150, 3, 400, 4, true},
      {"stance pause of 4 ticks", a_d_stance_pause, 150, 4, 0, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    apart(c.gap);
    test::drone_loop_target = c.loop;
    test::drone_loop_a10 = c.budget;
    test::drone_loop_a11 = c.arg;
    test::drone_loop_returned = false;
    run_at(0, test::a_drone_loop_caller);
    u32 n = 0;
    // The cap turns a loop that does not come back into a failed check instead of a hang.
    while (!test::drone_loop_returned && n < 50) {
      frame();
      ++n;
    }
    EXPECT_TRUE(test::drone_loop_returned);
    EXPECT_EQ(n, c.passes);
    EXPECT_EQ(test::drone_loop_left == 0, c.timed_out);
  }
}

// Unlike the walks, a stance wait asks the predicate in rA11 before its first sleep, so an answer
// that is already there returns on pass 1. With a budget of 3, a wait whose answer does not come
// returns on pass 4 with rA10 at 0. The yes and no forms mirror each other, hence the four crossed
// rows.
TEST_F(Drone, AStanceWaitTestsBeforeItSleepsAndSaysWhichWayItEnded) {
  struct Case {
    u32 loop;
    bool reacting;
    // The last field is a flag and not a count: 1 stands for some budget left.
    u32 passes, rc_a10_left;
  } const cases[] = {
      {a_stance_wait_yes, true, 1, 1},   // true at once: no tick spent
      {a_stance_wait_yes, false, 4, 0},  // three ticks and out
      {a_stance_wait_no, false, 1, 1},
      {a_stance_wait_no, true, 4, 0},
  };
  for (const Case& c : cases) {
    ready();
    if (c.reacting) fd(1).paction = 0x503;
    test::drone_loop_target = c.loop;
    test::drone_loop_a10 = 3;
    test::drone_loop_a11 = a_q_is_he_reacting;
    test::drone_loop_returned = false;
    run_at(0, test::a_drone_loop_caller);
    u32 n = 0;
    while (!test::drone_loop_returned && n < 20) {
      frame();
      ++n;
    }
    EXPECT_EQ(n, c.passes) << code_name(c.loop) << " " << c.reacting;
    EXPECT_EQ(test::drone_loop_left != 0, c.rc_a10_left != 0);
  }
}

// His flip is answered on every tick it lasts; each answer starts over from a walk or a wait
// the next answer interrupts again. The drone's stack stays as shallow as one walk.
TEST_F(Drone, AnswersToAFlipTickAfterTickDoNotPileUpOnTheStack) {
  struct Case {
    const char* what;
    i16 difficulty;
    i32 gap, his_xvel;  // his x velocity: + away from the drone, - towards it
  } const cases[] = {
      {"flipping away 120 px off: a shot, at difficulty 1 a walk in", 1, 120, 0x40000},
      {"flipping towards from 200 px: the axe kick's walk", 6, 200, -0x40000},
      {"flipping away from a corner 210 px off: a stalk or a shot", 1, 210, 0x40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    diff.set(c.difficulty);
    f_aabuse.set(20);  // every flip answered
    // The gap of 210 doubles as the mark of the corner row, so another row given that gap would
    // get the corner as well.
    if (c.gap == 210) right_edge.set(obj_x(od(1)) + 210);
    run_at(0, a_drone_entry);
    u32 deepest = 0;
    for (u32 k = 0; k < 300; ++k) {
      // What the flip would change is written back before the frame: the distance, his speeds and
      // his action word. The y velocity stays negative, which is upwards, so he does not come down
      // to land.
      apart(c.gap);
      od(0).oxvel = 0;
      od(1).oxvel = c.his_xvel;
      od(1).oyvel = -0x20000;
      fd(1).paction = 0x308;
      try {
        frame();
      } catch (const FatalStop&) {
        // A stop is recorded with its pass number and ends the case; the depth reached until then
        // is still checked.
        ADD_FAILURE() << "pass " << k << ": " << last_code_fault();
        break;
      }
      // The stack grows down from the end of the process block, so the distance from that end to
      // the saved pointer in pa12 is what is in use.
      deepest = std::max(deepest, p(0) + kProcSize - proc(p(0)).pa12);
    }
    EXPECT_LE(deepest, 16u);
  }
}

TEST_F(Drone, TwoComputersFightTheSameFromTheSameSeed) {
  // Each run starts from the same ready() state. The seed goes in after it, so that a draw made
  // during set-up cannot shift the sequence.
  auto trace = [this](u32 seed) {
    ready();
    // ready() gives only fighter 0 to the computer; this adds fighter 1.
    fd(1).pflags = 0;
    rand_state.set(0, seed);
    rand_state.set(1, ~seed);
    apart(180);
    run_at(0, a_drone_entry);
    run_at(1, a_drone_entry);
    std::vector<i32> t;
    for (u32 k = 0; k < 600; ++k) {
      frame();
      // Shifts bind tighter than ^, so this is (x0 << 16) ^ x1 ^ (action0 << 8) ^ action1. The
      // parts overlap and cannot be taken apart again; the word is good for comparing and nothing
      // else.
      t.push_back(obj_x(od(0)) << 16 ^ obj_x(od(1)) ^ fd(0).paction << 8 ^ fd(1).paction);
    }
    return t;
  };
  // The third run gives the first check its meaning: a fight that ignored the random state would
  // also produce two equal traces, but then a and c would match too.
  const std::vector<i32> a = trace(0x81261A8C), b = trace(0x81261A8C), c = trace(0x1234567);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace drone_tests
}  // namespace vz
