// The boss Drelmo with the rolls forced: each step of his decision loop, his counter table word
// by word and each handler through the watch, the teleport's placement, the grab and its hold
// (which always lets the victim go), and the sweep's hop back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/drelmo.h"
#include "game/fighters/drone_watch.h"
#include "game/fighters/turns.h"
#include "game/flow/game_flow.h"
#include "game/kernel/random.h"
#include "game/specials/conditions.h"
#include "game/specials/projectiles.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {
namespace test {

// Stands the computer's Drelmo (fighter 0, character 24) against a second fighter and checks which
// routine his code enters. The fixture builds a fresh duel, then swaps the routines where a move
// may start or end for a recorder that notes the first one entered and parks the process. Random
// words are queued in draw order and strike results are scripted, so a table row fixes each roll
// and hit it depends on. Rows share the recorder and the substitutions, so ready() has to come
// before a row's own watches, distances and edges.
std::string dmt_seen;  // the routine entered first
u32 dmt_seen_a10 = 0;
// Stands in for a watched routine. Just the first entry is kept, so what the other fighter or a
// later step enters cannot overwrite the decision under test. It then parks the process, so the
// real move never runs.
VZ_ROUTINE(dmt_seen_here) {
  VZ_BEGIN(dmt_seen_here);
  if (dmt_seen.empty()) {
    dmt_seen = last_entered();
    dmt_seen_a10 = rA10;
  }
  VZ_JUMP(a_wait_forever);
}

// Returns to its caller at once. Put in place of the stalk, it lets the decision loop go straight
// on to its later checks with the distance unchanged.
VZ_ROUTINE(dmt_rets) {
  VZ_BEGIN(dmt_rets);
  VZ_RETS;
}

// A wait condition that answers no through the carry, so a wait for yes is not ended by it.
VZ_ROUTINE(dmt_never) {
  VZ_BEGIN(dmt_never);
  rC = 0;
  VZ_END;
}

// The loop Drelmo stands in when the watch looks: a wait for something that never comes.
VZ_ROUTINE(dmt_host) {
  VZ_BEGIN(dmt_host);
  rA10 = 40;
  rA11 = a_dmt_never;
  VZ_JSRP(a_stance_wait_yes);
  // Parks the process if the wait above ever returns, so he does not run on into some other move.
  VZ_JUMP(a_wait_forever);
}

// A victim restarted elsewhere: he waits at a point of his own.
VZ_DEFINE_WAKE(dmt_elsewhere_wake);
// Sleeps 64 ticks and comes back to the same wake point, over and over. That point differs from
// wait_forever_wake, so a test can tell from pwake whether he is parked by the hold or left to
// himself.
VZ_ROUTINE(dmt_elsewhere) {
  VZ_BEGIN(dmt_elsewhere);
  VZ_WAKE(dmt_elsewhere_wake);
  VZ_SLEEP_TO(64, dmt_elsewhere_wake);
}

}  // namespace test

namespace drelmo_tests {

using test::dmt_seen;
// A word is scaled to a range as word * n >> 32. kYes draws 0, which is under any chance above
// zero; kNo draws the top value, 999 of 1000; kSecond draws 1 of 2, the second of two choices.
constexpr u32 kYes = 0, kNo = 0xFFFFFFFF, kSecond = 0x80000000;

// Tests with a table call ready() once per row, so a row must not rely on anything an earlier one
// left behind.
class Drelmo : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    ready();
  }
  void TearDown() override {
    // The substitutions come off before the base class takes the duel down, so the next test
    // starts with the real routines.
    restore();
    StrikeDuel::TearDown();
  }
  // Substituting a routine by itself puts the real one back. Clearing the list keeps a second call
  // harmless.
  void restore() {
    for (u32 r : watched_) substitute_routine(r, r);
    watched_.clear();
  }
  // Takes off the last row's watches, builds a new duel and sets what the decisions read. The
  // edges at -1000 and 1000 leave nobody cornered, and the zero match wins leave nobody
  // dominating, until a row changes them.
  void ready() {
    restore();
    fresh();
    for (u32 n : {1u, 2u, 3u, 12u, 14u, 20u, 28u, 30u, 32u, 33u}) animation(n, {2, 1, 1, 1});
    animation(4, {2, 3, 1, 2});
    animation(5, {2, 2});
    animation(17, {1, 1, 2});
    animation(26, {3, 2, 2});
    fd(0).pflags = 0;  // Drelmo is the computer
    od(0).ochar = 24;
    for (u32 i = 0; i < 2; ++i) {
      od(i).osizey = 120;
      od(i).oanioffy = 120;
    }
    diff.set(5);
    ladder.set(0);
    left_edge.set(-1000);
    right_edge.set(1000);
    winner_status.set(0);
    p1_matchw.set(0);
    p2_matchw.set(0);
    // The recorder ignores later entries while a name is held, so without this a row would see the
    // previous row's answer.
    dmt_seen.clear();
  }
  void watch(std::initializer_list<u32> routines, u32 with = test::a_dmt_seen_here) {
    for (u32 r : routines) {
      substitute_routine(r, with);
      watched_.push_back(r);
    }
  }
  // The places where a decision or a counter can end. A move outside this list runs for real and
  // reads as "nothing", which is how the laugh is recognised; a new outcome has to be added here
  // to be seen by name.
  void watch_moves() {
    watch({a_boss_retreat_walk, a_drelmo_sweep, a_drelmo_leap, a_drelmo_hop_back, a_drelmo_zap,
           a_drelmo_tele, a_d_stance_pause, a_drelmo_close_pick, a_drelmo_punch, a_drelmo_kick,
           a_swait_land_jsrp, a_d_block, a_do_block_hi, a_drelmo_grab_pick, a_drelmo_grab_punch,
           a_boss_forget_action});
  }
  // Sets the edge so that right_edge + 399 lies 100 px beyond his x. It reads his position, so he
  // must be placed first.
  static void corner_him() { right_edge.set(obj_x(od(1)) + 100 - 399); }
  // Puts him 60 px up and still rising. He stands to Drelmo's right, so a negative x speed brings
  // him closer and a positive one takes him away.
  static void him_up(bool towards) {
    set_obj_y(od(1), kGround - 60);
    od(1).oyvel = -0x20000;
    od(1).oxvel = towards ? -0x30000 : 0x30000;
  }
  std::string seen() const { return dmt_seen.empty() ? "nothing" : dmt_seen; }
  // Routines now substituted, kept so that restore() can put back exactly these.
  std::vector<u32> watched_;
};

TEST_F(Drelmo, TheDecisionLoopStepByStep) {
  struct Case {
    const char* what;
    i32 gap;
    // Random words in the order the loop draws them. For the fireball rows, 99 * 2^32 / 1000
    // rounds down and would scale back to 98, so 1 is added to draw exactly 99. That is under 100
    // and fires, while a draw of 100 does not.
    std::vector<u32> words;
    std::function<void()> arrange;
    std::string first;
    // The second kYes draws 0, which gives the shortest stand of the range: 48 from 48..95, 16
    // from 16..79.
    u32 a10 = 0;  // the stand's ticks (0: not looked at)
  } const cases[] = {
      // The laugh (the final boss's move) starts: none of Drelmo's own.
      {"he is cornered and reeling: a laugh",
       150,
       {kYes},
       [] {
         corner_him();
         fd(1).paction = 0x503;
       },
       "nothing"},
      {"no laugh: a retreat",
       150,
       {kNo, kYes},
       [] {
         corner_him();
         fd(1).paction = 0x503;
       },
       "boss_retreat_walk"},
      {"in sweep range on the ground: the sweep", 150, {kYes}, {}, "drelmo_sweep"},
      {"far: a leap", 300, {kYes, kYes}, {}, "drelmo_leap"},
      {"far: a hop back", 300, {kYes, kSecond}, {}, "drelmo_hop_back"},
      {"far, ladder 0: the fireball at 100 per mille",
       300,
       {kNo, static_cast<u32>((99ull << 32) / 1000 + 1)},
       {},
       "drelmo_zap"},
      {"far, ladder 0: no fireball at a draw of 100",
       300,
       {kNo, static_cast<u32>((100ull << 32) / 1000 + 1), kYes},
       {},
       "drelmo_tele"},
      {"far, ladder 2: fireball at a draw of 499",
       300,
       {kNo, static_cast<u32>((499ull << 32) / 1000 + 1)},
       [] { ladder.set(2); },
       "drelmo_zap"},
      {"far, no fireball: the leap", 300, {kNo, kNo, kSecond}, {}, "drelmo_leap"},
      {"near and dominating: a stand of 48..95",
       100,
       {kYes, kYes},
       [] {
         p1_matchw.set(1);
         player(1).bar.set(80);
       },
       "d_stance_pause",
       48},
      {"near: a stand of 16..79", 100, {kYes, kYes}, {}, "d_stance_pause", 16},
      {"near, on the ground after the stalks: the close pick", 100, {kNo}, {}, "drelmo_close_pick"},
      {"his flip at him: the punch",
       100,
       {kNo, kYes},
       [] {
         him_up(true);
         fd(1).paction = 0x308;
       },
       "drelmo_punch"},
      {"his flip going away: stands until he lands",
       100,
       {kNo},
       [] {
         // The same action word as in the row above with the x speed turned round: he waits for
         // the landing and draws no second word.
         him_up(false);
         fd(1).paction = 0x308;
       },
       "swait_land_jsrp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch_moves();
    watch({a_d_stalk_a11}, test::a_dmt_rets);
    apart(c.gap);
    // Runs after apart(), because cornering and lifting him work from where he stands.
    if (c.arrange) c.arrange();
    // Queued last, so that nothing in the set-up can use up a word meant for the decision.
    ForcedRandomWords words(c.words.data(), c.words.size());
    run_at(0, a_boss_ai_24);
    frame();
    EXPECT_EQ(seen(), c.first);
    if (c.a10) {
      EXPECT_EQ(test::dmt_seen_a10, c.a10);
    }
    // A word left over means the loop decided on fewer rolls than the row describes, even if it
    // reached the right move.
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

// The high byte of the word picks an array and the low byte an entry in it. The strikes' array
// ends at entry 0x21 and the travels' at 0x20, so 0x0122 and 0x0221 must give no handler rather
// than whatever follows in memory.
TEST_F(Drelmo, TheCounterTableByWordWithTheShortArraysAnsweringNothing) {
  struct Case {
    u16 word;
    std::string handler;
  } const cases[] = {
      {0x0001, ""},
      {0x0100, "drelmo_strike_answer"},
      {0x0121, "drelmo_strike_answer"},
      {0x0122, ""},  // past the strikes' array
      {0x0123, ""},
      {0x0200, "drelmo_flip_watch"},
      {0x0201, "drelmo_flip_watch"},
      {0x0202, "drelmo_travel_watch"},
      {0x0203, "drelmo_203_answer"},
      {0x020F, "drelmo_plain_block"},
      {0x0220, "drelmo_travel_watch"},
      {0x0221, ""},  // past the travels' array
      {0x0308, "drelmo_flip_jump_answer"},
      {0x0309, ""},
      {0x0405, ""},
      {0x060C, "drelmo_flip_attack_answer"},
      {0x061E, "drelmo_bounce_answer"},
      {0x0620, "drelmo_wait_answer"},
      {0x0622, "drelmo_bounce_answer"},
      {0x0627, "drelmo_bounce_answer"},
      {0x062F, "drelmo_close_answer"},
      {0x0630, ""},
  };
  for (const Case& c : cases) {
    const u32 h = beware_handler(drelmo_catagory_table.addr(), c.word);
    // No handler is address 0, which is shown as an empty name without asking for a routine's
    // name.
    EXPECT_EQ(h ? code_name(h) : "", c.handler) << std::hex << c.word;
  }
}

TEST_F(Drelmo, EachCounterHandlerThroughTheWatch) {
  struct Case {
    const char* what;
    u16 word;
    i32 gap;
    std::vector<u32> words;
    std::function<void()> arrange;
    std::string first;
    // Frames run after the word appears. Three do for an immediate answer; the delayed punch comes
    // after 8 ticks and so gets 12.
    u32 ticks = 3;
  } const cases[] = {
      {"a punch, the guard roll fails: let go", 0x0101, 100, {kNo}, {}, "nothing"},
      {"a punch far off: forgotten", 0x0101, 150, {kYes}, {}, "boss_forget_action"},
      {"a punch close: the high block", 0x0101, 100, {kYes}, {}, "do_block_hi"},
      {"a dominating Drelmo guards at 100",
       0x0101,
       100,
       {static_cast<u32>((100ull << 32) / 1000 + 1)},
       [] {
         // With a match won and his bar at 80 Drelmo counts as dominating. The guard chance is
         // then 100 per mille, and the draw of exactly 100 just fails.
         p1_matchw.set(1);
         player(1).bar.set(80);
       },
       "nothing"},
      {"a flip kick at him, near: block",
       0x0200,
       100,
       {kYes},
       [] { od(1).oxvel = -0x30000; },
       "d_block"},
      {"a flip kick at him, near: teleport",
       0x0200,
       100,
       {kSecond},
       [] { od(1).oxvel = -0x30000; },
       "drelmo_tele"},
      {"a flip kick at him, far: forgotten",
       0x0200,
       120,
       {},
       [] { od(1).oxvel = -0x30000; },
       "boss_forget_action"},
      {"a flip kick going away, near: block",
       0x0201,
       120,
       {},
       [] { od(1).oxvel = 0x30000; },
       "d_block"},
      {"a flip kick going away, far: let go",
       0x0201,
       150,
       {},
       [] { od(1).oxvel = 0x30000; },
       "nothing"},
      {"a flip kick while he dominates: let go",
       0x0200,
       100,
       {},
       [] {
         // No word is queued: a dominating Drelmo lets this kick go without a roll, though at 100
         // px he would otherwise block or teleport.
         p1_matchw.set(1);
         player(1).bar.set(80);
       },
       "nothing"},
      {"the plain block blocks whatever the guard roll", 0x020F, 300, {kNo}, {}, "d_block"},
      {"a travelling attack near: block", 0x0210, 100, {kNo}, {}, "d_block"},
      {"a travelling attack far: forgotten", 0x0210, 120, {kYes}, {}, "boss_forget_action"},
      {"0x0203 near: punch", 0x0203, 100, {kNo}, {}, "drelmo_punch"},
      {"0x0203 far: leap", 0x0203, 150, {kYes}, {}, "drelmo_leap"},
      {"his flip at him: punch",
       0x0308,
       100,
       {kYes},
       [] { od(1).oxvel = -0x30000; },
       "drelmo_punch"},
      {"his flip at him, roll fails: let go",
       0x0308,
       100,
       {kNo},
       [] { od(1).oxvel = -0x30000; },
       "nothing"},
      {"a flip attack near: grab", 0x060C, 100, {kYes}, {}, "drelmo_grab_punch"},
      {"a flip attack far: let go", 0x060C, 150, {kYes}, {}, "nothing"},
      {"a wait word, roll succeeds: let go", 0x0620, 100, {kYes}, {}, "nothing"},
      {"a wait word: stands 128", 0x0620, 100, {kNo}, {}, "d_stance_pause"},
      {"a bounce, roll fails: let go", 0x061E, 100, {kNo}, {}, "nothing"},
      {"a bounce far: fireball", 0x0622, 150, {kYes}, {}, "drelmo_zap"},
      {"a bounce near: kick", 0x0627, 130, {kYes}, {}, "drelmo_kick"},
      {"a bounce close: punch", 0x061E, 100, {kYes}, {}, "drelmo_punch"},
      {"the close word, roll fails: let go", 0x062F, 100, {kNo}, {}, "nothing"},
      {"the close word far: let go", 0x062F, 150, {kYes}, {}, "nothing"},
      {"the close word near: kick", 0x062F, 130, {kYes}, {}, "drelmo_kick"},
      {"the close word close: punch after 8 ticks", 0x062F, 100, {kYes}, {}, "drelmo_punch", 12},
      {"a word past the strikes' array: nothing", 0x0122, 100, {}, {}, "nothing"},
      {"a word past the travels' array: nothing", 0x0221, 100, {}, {}, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch_moves();
    apart(c.gap);
    if (c.arrange) c.arrange();
    ForcedRandomWords words(c.words.data(), c.words.size());
    run_at(0, test::a_dmt_host);
    // Lets him settle into the stance wait first, so the word turns up while the watch is looking.
    frames(2);
    fd(1).paction = static_cast<i16>(c.word);
    frames(c.ticks);
    EXPECT_EQ(seen(), c.first);
    // Also pins the order of the tests in a handler. A far punch uses up its guard roll before the
    // distance drops it, while a far flip kick is dropped with no roll at all.
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

TEST_F(Drelmo, TheTeleportComesDownBehindHimOrInFrontWhenHeIsCornered) {
  for (const bool cornered : {false, true}) {
    SCOPED_TRACE(cornered ? "cornered" : "in the open");
    ready();
    watch({a_reaction_exit});
    apart(250);
    if (cornered) corner_him();
    tick.set(500);
    bool vanished = false;
    run_at(0, a_drelmo_tele);
    for (u32 t = 0; t < 30 && dmt_seen.empty(); ++t) {
      frame();
      // Gathered frame by frame, because the flag is set and cleared again before the move ends.
      vanished |= (od(0).oflags2 & kInviso) != 0;
    }
    ASSERT_EQ(seen(), "reaction_exit");
    EXPECT_TRUE(vanished);
    EXPECT_EQ(od(0).oflags2 & (kInviso | kNoCol), 0);
    // The teleport stamps its time from the tick set above; 501 is allowed because the stamp may
    // fall one tick into the run.
    EXPECT_GE(l_grisk_tele.get(0), 500);
    EXPECT_LE(l_grisk_tele.get(0), 501);
    const i32 dx = obj_x(od(0)) - obj_x(od(1));
    // Put on his animation point, facing as he does, then 112 px back: behind him. Against the
    // wall he turns round first and comes down in front of him, facing him.
    EXPECT_EQ((od(0).oflags & kFlipX) != 0, !cornered);
    // Drelmo starts 250 px to his left, so a positive dx means he has crossed over and a negative
    // one that he stayed on his side. The bounds are loose around 112 px because the animation
    // points shift the exact distance.
    if (cornered) {
      EXPECT_LT(dx, -60);
    } else {
      EXPECT_GT(dx, 60);
    }
    EXPECT_LT(std::abs(dx), 170);
  }
}

TEST_F(Drelmo, TheComputerGrabHoldsAnyGroundedOpponentTheHumanOneOnlyOnAStrike) {
  struct Case {
    const char* what;
    u32 move;
    bool human;
    std::vector<test::Strike> strikes;
    i16 his_id;
    std::string victim;  // where his process ends up
    u32 checks;          // strike-7 tests made
  } const cases[] = {
      {"computer: no strike test", a_drelmo_grab_punch, false, {}, 5, "drop_down_land_jump", 0},
      {"human, a hit on the third tick",
       a_drelmo_joy_grab_punch,
       true,
       {test::Strike::kMiss, test::Strike::kMiss, test::Strike::kHit},
       5,
       "drop_down_land_jump",
       3},
      {"human, six misses", a_drelmo_joy_grab_punch, true, {}, 5, "nothing", 6},
      {"human against another Drelmo: never tested",
       a_drelmo_joy_grab_punch,
       true,
       {},
       24,
       "nothing",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    // Just the victim's landing routine is watched, so a recorded name means the hold let him go
    // into it, and "nothing" means he was never thrown.
    watch({a_drop_down_land_jump});
    if (c.human) fd(0).pflags = kFlagHuman;
    od(1).ochar = c.his_id;
    apart(70);
    test::ScriptedStrikes strikes(c.strikes, test::Strike::kMiss);
    run_at(0, c.move);
    for (u32 t = 0; t < 90 && dmt_seen.empty(); ++t) frame();
    EXPECT_EQ(seen(), c.victim);
    u32 grab_checks = 0;
    // Counts the tests of strike 7 alone. A hit ends them, so the third-tick hit gives 3, and a
    // grab that keeps missing gives up after 6.
    for (const auto& call : test::strike_script().calls) grab_checks += call.row == 7;
    EXPECT_EQ(grab_checks, c.checks);
  }
}

TEST_F(Drelmo, AVictimRestartedDuringTheHoldEndsIt) {
  watch({a_drop_down_land_jump, a_reaction_exit});
  apart(70);
  test::ScriptedStrikes strikes({}, test::Strike::kMiss);
  // Starts him at a wake point of his own, so that finding him at wait_forever_wake below can only
  // mean the grab parked him.
  run_at(1, test::a_dmt_elsewhere);
  run_at(0, a_drelmo_grab_punch);
  frame();
  // Counts the frames until he is parked. It stays put once he is, and ends at 41 if he never is,
  // so the check below catches the timeout.
  u32 t = 0;
  while (proc(p(1)).pwake != wait_forever_wake.address() && t++ < 40) frame();
  ASSERT_LT(t, 40u) << "never parked";
  frame();
  run_at(1, test::a_dmt_elsewhere);  // something restarts him
  for (u32 k = 0; k < 40 && dmt_seen.empty(); ++k) frame();
  // Drelmo lets go: no lift, no hand-over, and he is left where the restart put him.
  EXPECT_EQ(seen(), "reaction_exit");
  // His process still waits at its own point. A late hand-over by the hold would have moved it.
  EXPECT_EQ(proc(p(1)).pwake, test::dmt_elsewhere_wake.address());
}

TEST_F(Drelmo, AComputerSweepThatHitsHopsBackWithoutRoomInFront) {
  struct Case {
    const char* what;
    i32 right;
    std::vector<u32> words;
    std::string first;
  } const cases[] = {
      {"249 px of room: always the hop back", -50, {}, "drelmo_hop_back"},
      {"room, roll succeeds: the hop back", 1000, {kYes}, "drelmo_hop_back"},
      {"room, roll fails: the long leap", 1000, {kNo}, "drelmo_long_leap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch({a_drelmo_hop_back, a_drelmo_long_leap});
    // Set after ready(), which puts the edge back at 1000. With -50 there is too little room for
    // the long leap, so the hop back comes without a roll and no word is queued.
    right_edge.set(c.right);
    apart(140);
    test::ScriptedStrikes strikes({test::Strike::kHit});
    ForcedRandomWords words(c.words.data(), c.words.size());
    run_at(0, a_drelmo_sweep);
    for (u32 t = 0; t < 80 && dmt_seen.empty(); ++t) frame();
    EXPECT_EQ(seen(), c.first);
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

TEST_F(Drelmo, AMissedSweepRecoversWithItsOwnWord) {
  // The hop back is watched too, so a miss wrongly treated as a hit would be recorded in place of
  // the normal exit.
  watch({a_reaction_exit, a_drelmo_hop_back});
  apart(140);
  test::ScriptedStrikes strikes({}, test::Strike::kMiss);
  run_at(0, a_drelmo_sweep);
  bool recovering = false;
  for (u32 t = 0; t < 60 && dmt_seen.empty(); ++t) {
    frame();
    // The word 0x600 shows only during the recovery, so it is looked for on each frame and not
    // just at the end.
    recovering |= fd(0).paction == 0x600;
  }
  EXPECT_EQ(seen(), "reaction_exit");
  EXPECT_TRUE(recovering);
}

// The punch's own word 0x0122 gives way at once to the punch record's 0, which it shows while it
// strikes: a computer's watch has no word to answer.
TEST_F(Drelmo, ThePunchShowsNoActionWordWhileItStrikes) {
  watch({a_boss_move_end});
  apart(100);
  test::ScriptedStrikes strikes({}, test::Strike::kMiss);
  run_at(0, a_drelmo_punch);
  std::vector<i16> words;
  for (u32 t = 0; t < 60 && dmt_seen.empty(); ++t) {
    frame();
    // Stores a word only when it differs from the last one, so a steady 0 leaves a single entry.
    // If 0x0122 were still showing at the end of any frame, it would add another and fail the
    // comparison.
    if (words.empty() || words.back() != fd(0).paction) words.push_back(fd(0).paction);
  }
  EXPECT_EQ(seen(), "boss_move_end");
  // The punch tests for a hit three times when each one misses.
  EXPECT_EQ(strikes.calls().size(), 3u);
  EXPECT_EQ(words, (std::vector<i16>{0})) << ::testing::PrintToString(words);
}

}  // namespace drelmo_tests
}  // namespace vz
