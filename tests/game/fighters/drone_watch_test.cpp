// The computer opponent's watch and finish: a new word of the opponent leaves the drone's loop
// for its counter (the rolls forced), a counter that gives up puts the loop back where it was,
// the projectile waits against a scripted projectile, and a computer winner's choice of finish
// and its walk to the finishing distance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/fighters/bosses.h"
#include "game/fighters/drone_finish.h"
#include "game/fighters/drone_watch.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/strikes.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/specials/projectiles.h"
#include "tests/game/fighters/strike_duel.h"

namespace vz {

// Puts the drone into a long stance wait, changes the opponent's action word under it and sees
// which routine takes over. Routines that could take over are replaced by one that notes its name
// and rA0 and parks, or by one that gives up at once and hands control back to the wait.
// Projectile waits and the finishing walk are called from small wrapper routines that raise
// dwt_host_returned when the call comes back. The notes are globals shared by the tests. ready()
// clears the main ones and also removes the substitutions of the case before, so a case has to
// call it before making its own.
VZ_DECLARE(do_jump_up);

namespace test {

std::string dwt_seen;  // the routine the watch or the finish entered first
u32 dwt_seen_a0 = 0;

VZ_ROUTINE(dwt_seen_here) {
  VZ_BEGIN(dwt_seen_here);
  // rA0 is noted along with the name because the moves get their row number there, which some of
  // the handler rows compare.
  if (dwt_seen.empty()) {
    dwt_seen = last_entered();
    dwt_seen_a0 = rA0;
  }
  VZ_JUMP(a_wait_forever);
}

// A predicate that says no whenever it is asked, which keeps the host's wait going to the end of
// its budget.
VZ_ROUTINE(dwt_no) {
  VZ_BEGIN(dwt_no);
  rC = 0;
  VZ_END;
}

// The loop the drone is in when the watch looks: a stance wait for something that never comes.
u32 dwt_host_a10 = 0, dwt_host_a11 = 0;
bool dwt_host_returned = false;
VZ_ROUTINE(dwt_host) {
  VZ_BEGIN(dwt_host);
  rA10 = 40;
  rA11 = a_dwt_no;
  VZ_JSRP(a_stance_wait_yes);
  dwt_host_returned = true;
  // A counter that gave up must have put both registers back: rA11 with the predicate, and rA10
  // with the ticks still due, which have run down to 0 by the time the wait returns.
  dwt_host_a10 = rA10;
  dwt_host_a11 = rA11;
  VZ_JUMP(a_wait_forever);
}

// grimtide_align with the distance the test gives, parked where it returns.
u32 dwt_align_to = 0;
VZ_ROUTINE(dwt_align) {
  VZ_BEGIN(dwt_align);
  rA0 = dwt_align_to;
  VZ_JSRP(a_grimtide_align);
  dwt_host_returned = true;
  VZ_JUMP(a_wait_forever);
}

bool dwt_answer = false;
// ready() puts this in the place of the strike test, so a case says through dwt_answer whether his
// strike would touch.
VZ_ROUTINE(dwt_told) {
  VZ_BEGIN(dwt_told);
  rC = dwt_answer;
  VZ_END;
}
// A counter that notes it was entered and gives up.
u32 dwt_answers = 0;
VZ_ROUTINE(dwt_count) {
  VZ_BEGIN(dwt_count);
  ++dwt_answers;
  // A counter gives up by jumping here and not by ending, since this is the way back into the
  // interrupted loop.
  VZ_JUMP(a_return_to_beware);
}

// A projectile wait under test, parked where it returns.
u32 dwt_wait = 0;
VZ_ROUTINE(dwt_proj_wait) {
  VZ_BEGIN(dwt_proj_wait);
  VZ_JSRP(dwt_wait);
  dwt_host_returned = true;
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(dwt_long_jump) {
  VZ_BEGIN(dwt_long_jump);
  rA0 = 0;
  VZ_JUMP(a_drone_long_jump);
}

// Replaces a yes or no question whose answer a case needs to be yes, whatever the state of the
// duel.
VZ_ROUTINE(dwt_yes) {
  VZ_BEGIN(dwt_yes);
  rC = 1;
  VZ_END;
}

}  // namespace test

namespace drone_watch_tests {

using test::dwt_seen;
constexpr u32 kYes = 0, kNo = 0xFFFFFFFF;

class DroneWatch : public test::StrikeDuel {
 protected:
  void SetUp() override {
    StrikeDuel::SetUp();
    ready();
  }
  void TearDown() override {
    restore();
    StrikeDuel::TearDown();
  }
  // The list is emptied as well, because ready() calls this for every case and would otherwise
  // carry old entries along.
  void restore() {
    for (u32 r : watched_) substitute_routine(r, r);
    watched_.clear();
  }
  // Restoring comes first, so a case starts with the real routines apart from the strike test,
  // which is replaced again at the end. Watches made before this call are lost, unlike in the
  // fixture of drone_test.cpp, where they stay.
  void ready() {
    restore();
    fresh();
    for (u32 n : {1u, 2u, 6u, 12u, 14u, 15u, 33u, 70u}) animation(n, {2, 1, 1, 1, 1});
    fd(0).pflags = 0;  // player 1 is the computer
    for (u32 i = 0; i < 2; ++i) {
      od(i).osizey = 120;
      od(i).oanioffy = 120;
    }
    diff.set(5);
    clk_tens.set(3);
    dv_hangout.set(0);
    left_edge.set(-1000);
    right_edge.set(1000);
    winner_status.set(0);
    f_aabuse.set(0);
    // Earlier hits with the same word can make drone_repeat say yes without a roll, so a queue
    // left from another case would change how many forced words are used.
    for (u32 i = 0; i < kHitQueueWords; ++i) p1_hitq.set(i, 0);
    dwt_seen.clear();
    test::dwt_host_returned = false;
    test::dwt_answer = false;
    substitute(a_strike_check_a0_test, test::a_dwt_told);
  }
  // Replacements have to go through here to be known to restore().
  void substitute(u32 r, u32 with) {
    substitute_routine(r, with);
    watched_.push_back(r);
  }
  void watch(std::initializer_list<u32> routines) {
    for (u32 r : routines) substitute(r, test::a_dwt_seen_here);
  }
  // Every routine a counter or a finish may start notes itself instead of running.
  void watch_counters() {
    // The list has to cover the routines a row may end in. One left out would run for real, and
    // its row would report "nothing" or whatever that routine entered next.
    watch({a_d_block,
           a_d_block_proj,
           a_d_block_low,
           a_d_duck_under,
           a_d_duck_hold_proj,
           a_d_jump_proj,
           a_d_duck_wait,
           a_d_duck_upper,
           a_d_wait_attack,
           a_d_flip_kick_in,
           a_d_flip_punch_in,
           a_d_flip_out,
           a_d_walk_flip_over_flip,
           a_d_jump_kick_up,
           a_d_approach,
           a_d_close_in,
           a_d_keep_away,
           a_d_zap,
           a_d_propell,
           a_d_sweep,
           a_d_throw_try,
           a_d_run_until,
           a_d_run_a11,
           a_d_stalk_a11,
           a_d_retreat_until,
           a_d_walk_until,
           a_do_zap,
           a_do_stationary,
           a_do_uppercut,
           a_do_hi_kick,
           a_do_jump_up,
           a_do_lo_kick,
           a_d_forget});
  }
  // The drone in its loop, the opponent starting `word` on the next tick.
  std::string watch_word(u16 word, u32 ticks = 3) {
    // Two frames let the wait settle with the old word, so that the new one arrives as a change
    // while the loop is running.
    run_at(0, test::a_dwt_host);
    frames(2);
    fd(1).paction = static_cast<i16>(word);
    frames(ticks);
    return dwt_seen.empty() ? "nothing" : dwt_seen;
  }
  std::vector<u32> watched_;
};

// The words of a row mirror the questions asked. With two, the first decides whether to answer and
// the second which way: {kYes, kNo} on 0x0006 answers and takes the no branch, a block. A lone kNo
// lets the word go or forgets it, a lone kYes belongs to a counter with one roll, and an empty
// list to a row that is settled without a roll.
TEST_F(DroneWatch, EachHandlerRowEntersItsCounter) {
  struct Case {
    const char* what;
    u16 word;
    i16 id, diff;
    i32 gap;
    std::vector<u32> words;
    // Runs after the row's fighter, difficulty and gap are in place, so it can work from the final
    // positions or overrule them.
    std::function<void()> arrange;
    std::string first;
    u32 a0;  // the move's row (0: not looked at)
  } const cases[] = {
      {"a fireball, near: ducks under it", 0x0001, 3, 5, 150, {kYes, kYes}, {}, "do_stationary", 4},
      {"a fireball at an ordinary fighter near by",
       0x0001,
       0,
       5,
       150,
       {kYes, kYes},
       {},
       "d_duck_under",
       0},
      {"a fireball from far off: runs in", 0x0001, 0, 5, 300, {kYes, kYes}, {}, "d_run_until", 0},
      {"a fireball from fighter 8: blocks",
       0x0001,
       0,
       5,
       150,
       {kYes, kYes},
       [] { od(1).ochar = 8; },
       "d_block_proj",
       0},
      {"fighter 13 answers with its own", 0x0001, 13, 5, 150, {kYes, kYes}, {}, "do_zap", 23},
      {"the repeat roll lets it go", 0x0001, 0, 5, 150, {kNo}, {}, "nothing", 0},
      {"0x0004: ducks and holds", 0x0004, 0, 5, 150, {kYes, kYes}, {}, "d_duck_hold_proj", 0},
      {"0x0006 no branch: blocks", 0x0006, 0, 5, 150, {kYes, kNo}, {}, "d_block_proj", 0},
      {"0x000B close: runs in", 0x000B, 0, 5, 150, {kYes, kYes}, {}, "d_run_a11", 0},
      {"0x000B far: flip kick", 0x000B, 0, 5, 300, {kYes, kYes}, {}, "d_flip_kick_in", 0},
      {"0x001C near: closes in, no roll", 0x001C, 0, 5, 150, {}, {}, "d_close_in", 0},
      {"0x0021, fighter 18 close: runs in", 0x0021, 18, 5, 150, {kYes}, {}, "d_run_a11", 0},
      {"0x0026 refused", 0x0026, 0, 5, 150, {kNo}, {}, "nothing", 0},
      {"0x0026 far: keeps away", 0x0026, 0, 5, 150, {kYes}, {}, "d_keep_away", 0},
      {"a punch far off is forgotten", 0x0101, 0, 5, 150, {}, {}, "d_forget", 0},
      {"a punch close: sweeps", 0x0101, 0, 5, 90, {kYes, kYes}, {}, "d_sweep", 0},
      {"a high kick that reaches: no branch blocks",
       0x0103,
       0,
       5,
       90,
       {kYes, kNo},
       [] { test::dwt_answer = true; },
       "d_block",
       0},
      {"0x0104 repeated: ducks under",
       0x0104,
       0,
       5,
       90,
       {kYes, kYes},
       [] { test::dwt_answer = true; },
       "d_duck_wait",
       0},
      {"0x0106 at a cornered man: flips over him",
       0x0106,
       0,
       5,
       90,
       {},
       [] {
         // His strike reaches, and he has 100 pixels to the right edge behind him, less than the
         // 144 that count as cornered. The 399 is the same offset as in the corner row of
         // drone_test.cpp.
         test::dwt_answer = true;
         right_edge.set(obj_x(od(1)) + 100 - 399);
       },
       "d_walk_flip_over_flip",
       0},
      {"0x0109 while rising: throws",
       0x0109,
       0,
       5,
       60,
       {kYes},
       [] { fd(0).paction = 0x309; },
       "d_throw_try",
       0},
      {"0x010B at 97 px: let go", 0x010B, 0, 5, 97, {}, {}, "nothing", 0},
      {"0x010F far: own projectile", 0x010F, 0, 5, 200, {kYes}, {}, "do_zap", 0},
      {"0x011E once, yes: zaps", 0x011E, 0, 5, 150, {kYes, kYes}, {}, "d_zap", 0},
      {"a flip kick coming, near: blocks",
       0x0200,
       0,
       5,
       100,
       {kYes, kYes},
       [] { od(1).oxvel = -0x40000; },
       "d_block",
       0},
      {"a flip kick going away, far: own projectile",
       0x0200,
       0,
       5,
       150,
       {kYes, kYes},
       [] { od(1).oxvel = 0x40000; },
       "do_zap",
       0},
      {"0x0211 repeated: blocks", 0x0211, 0, 5, 150, {kYes, kYes}, {}, "d_block", 0},
      {"0x0213 seen before: blocks without a roll",
       0x0213,
       0,
       5,
       150,
       {},
       [] { p1_hitq.set(2, 0x213); },
       "d_block",
       0},
      {"0x0507: fighter 0 strikes", 0x0507, 0, 5, 150, {kYes}, {}, "do_stationary", 10},
      {"0x0507: fighter 9 lets it go", 0x0507, 9, 5, 150, {kYes}, {}, "nothing", 0},
      {"0x0604 close: fighter 1's strike", 0x0604, 1, 5, 100, {kYes}, {}, "do_stationary", 9},
      {"0x0611 near: flip kick", 0x0611, 0, 5, 150, {kYes}, {}, "d_flip_kick_in", 0},
      {"0x062E: high kick, no roll", 0x062E, 0, 5, 150, {}, {}, "do_hi_kick", 0},
      {"a morph word has no table", 0x0405, 0, 5, 150, {}, {}, "nothing", 0},
      {"a block word has no table", 0x0700, 0, 5, 150, {}, {}, "nothing", 0},
      {"an index past the strikes' table", 0x0130, 0, 5, 150, {}, {}, "nothing", 0},
      {"an index past the movement table", 0x0330, 0, 5, 150, {}, {}, "nothing", 0},
      {"Drelmo forgets a travelling attack from afar",
       0x0211,
       24,
       5,
       150,
       {kNo},
       {},
       "d_forget",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    // Must follow ready(), which has just dropped the substitutes of the row before.
    watch_counters();
    od(0).ochar = c.id;
    diff.set(c.diff);
    apart(c.gap);
    // Most rows leave arrange empty, and calling an empty std::function would throw.
    if (c.arrange) c.arrange();
    ForcedRandomWords words(c.words.data(), c.words.size());
    EXPECT_EQ(watch_word(c.word), c.first);
    if (c.a0) {
      EXPECT_EQ(test::dwt_seen_a0, c.a0);
    }
    // Catches a roll that was skipped although the right counter was reached.
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

// The fireball is refused by its one roll and the wait goes on as if nothing had happened. A
// budget of 40 returns on pass 41, the same budget plus one as an undisturbed stance wait. A lost
// tick or a restarted budget would show as a larger number.
TEST_F(DroneWatch, AGiveUpPutsTheLoopBackWhereItWas) {
  watch_counters();
  apart(150);
  ForcedRandomWords words({kNo});  // the repeat roll lets the fireball go
  run_at(0, test::a_dwt_host);
  frames(2);
  fd(1).paction = 0x0001;
  // The two frames already run belong to the wait, so they count towards the 41.
  u32 ticks = 2;
  while (!test::dwt_host_returned && ticks < 80) {
    frame();
    ++ticks;
  }
  EXPECT_EQ(dwt_seen, "");
  EXPECT_TRUE(test::dwt_host_returned);
  EXPECT_EQ(ticks, 41u);  // the wait ran its whole budget, the interruption cost no tick
  EXPECT_EQ(test::dwt_host_a10, 0u);
  EXPECT_EQ(test::dwt_host_a11, static_cast<u32>(test::a_dwt_no));
  // The refused word is marked as answered all the same, or the roll would come up again on the
  // following ticks.
  EXPECT_EQ(fd(0).pans_action, 0x0001);
  EXPECT_EQ(ForcedRandomWords::left(), 0u);
}

// pans_action holds the word last answered. Left alone, it limits 0x062E to one answer in ten
// ticks; set to 0 before a tick, it lets the same word through again, so ten ticks give ten
// answers. The grisked row wipes it too, so its 0 must come from the grisked question and not from
// the mark.
TEST_F(DroneWatch, AWordIsAnsweredOnceUnlessForgottenAndNotAtAllWhenTheRoundIsOverOrGrisked) {
  struct Case {
    const char* what;
    std::function<void()> each;  // before every tick
    u32 answers;                 // of the same word, over ten ticks
  } const cases[] = {
      {"a word is answered once", {}, 1},
      {"forgetting re-arms it", [] { fd(0).pans_action = 0; }, 10},
      {"the round is decided", [] { winner_status.set(1); }, 0},
      {"grisked", [] { fd(0).pans_action = 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    apart(150);
    // 0x062E's counter is the high kick, without a roll: here it notes itself and gives up.
    substitute(a_do_hi_kick, test::a_dwt_count);
    // Tied to the text of the row's label, so a new wording there has to be copied here, or the
    // row runs without its substitute.
    if (std::string(c.what) == "grisked") substitute(a_q_am_i_grisked, test::a_dwt_yes);
    test::dwt_answers = 0;
    run_at(0, test::a_dwt_host);
    frames(2);
    fd(1).paction = 0x062E;
    for (u32 t = 0; t < 10; ++t) {
      if (c.each) c.each();
      frame();
    }
    EXPECT_EQ(test::dwt_answers, c.answers);
    // 12 ticks of the 40 are gone, so the wait must still be running after however many
    // interruptions it had.
    EXPECT_FALSE(test::dwt_host_returned);
  }
}

// Difficulty decides how many earlier hits with the same word make the answer certain: one is
// enough at 7 and 9, while at 2 two still roll and three are enough. Where it does roll, the first
// roll chooses between kIgnore and going on, the second between kYes and kNo, so {kYes, kNo} ends
// in Repeat::kNo.
TEST_F(DroneWatch, RepeatsByDifficultyAndTheAntiFlipRoll) {
  struct Case {
    const char* what;
    i16 diff;
    u32 queued;  // earlier hits with the same word
    std::vector<u32> words;
    Repeat want;
  } const cases[] = {
      {"diff 7, one earlier hit: yes without a roll", 7, 1, {}, Repeat::kYes},
      {"diff 9, one earlier hit", 9, 1, {}, Repeat::kYes},
      {"diff 2, two earlier hits: rolls, let go", 2, 2, {kNo}, Repeat::kIgnore},
      {"diff 2, three: yes", 2, 3, {}, Repeat::kYes},
      {"diff 5, none: both rolls, no", 5, 0, {kYes, kNo}, Repeat::kNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    diff.set(c.diff);
    // Fills the queue from the front; the places behind stay 0 from ready(), so exactly this many
    // entries match the word.
    for (u32 i = 0; i < c.queued; ++i) p1_hitq.set(i, 0x0111);
    as(0);
    ForcedRandomWords words(c.words.data(), c.words.size());
    EXPECT_EQ(drone_repeat(0x0111), c.want);
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
  // These rows share the word 0x0308 at 140 pixels. An abuse count of 11 does away with the roll
  // at difficulty 1 but not at 0. A flip without x velocity passes its roll and is then forgotten,
  // since it goes neither towards the drone nor away.
  struct Flip {
    const char* what;
    i16 diff, aabuse;
    i32 xvel;
    std::vector<u32> words;
    std::string first;
  } const flips[] = {
      {"a vertical flip is forgotten", 5, 0, 0, {kYes}, "d_forget"},
      {"the roll says no", 5, 0, -0x40000, {kNo}, "nothing"},
      {"abused at diff 1: no roll, answered", 1, 11, -0x40000, {}, "d_jump_kick_up"},
      {"abused at diff 0: still rolls", 0, 11, -0x40000, {kNo}, "nothing"},
  };
  for (const Flip& c : flips) {
    SCOPED_TRACE(c.what);
    ready();
    watch_counters();
    diff.set(c.diff);
    f_aabuse.set(c.aabuse);
    apart(140);
    od(1).oxvel = c.xvel;
    ForcedRandomWords words(c.words.data(), c.words.size());
    EXPECT_EQ(watch_word(0x0308), c.first);
  }
}

// One projectile is built by hand and used in turn for finding it by its process id, judging
// whether it is near, and the two waits. Each part moves it or changes its id, so a part that is
// moved elsewhere has to set up position and id for itself.
TEST_F(DroneWatch, TheProjectileWaitsFollowAScriptedProjectile) {
  apart(300);
  as(1);
  // His projectile: a process of player 2's projectile id with an object coming at the drone.
  const u32 pic = obj_take();
  set_obj_x(obj(pic), obj_x(od(1)) - 40);
  obj(pic).oxvel = -0x80000;
  obj(pic).oflags = kFlipX;
  rA1 = kProjIdP2;
  // The projectile's process just waits, so the object changes place when the test moves it. The
  // tick counts further down rely on that.
  rA7 = a_wait_forever;
  rA8 = pic;
  getprc();
  const u32 shot = rA0;
  // Two 2-byte offsets that place the projectile's front. With the flipped object they come to x -
  // 10 + 4, so the front is 6 pixels nearer the drone than x.
  const u32 pair = mem.reserve("test offsets", 4, 2);
  wr16(pair, 10);
  wr16(pair + 2, 4);
  proj(shot).pstrike_row = pair;
  as(0);
  call(a_q_his_proj_out);
  EXPECT_EQ(rC, 1u);
  get_his_proj_proc();
  EXPECT_EQ(rA0, shot);
  // The limit depends on who threw it: for fighter 0, 158 is near and 159 is not, while for
  // fighter 14 even 206 is near. For fighter 22, 207 is too far.
  struct Near {
    i32 gap;  // from the drone to the projectile's x
    i16 his_id;
    bool near;
  } const nears[] = {{158, 0, true}, {159, 0, false}, {206, 14, true}, {207, 22, false}};
  for (const Near& n : nears) {
    set_obj_x(obj(pic), obj_x(od(0)) + n.gap);
    od(1).ochar = n.his_id;
    as(0);
    call(a_d_proj_near);
    EXPECT_EQ(rC, n.near ? 1u : 0u) << n.gap << " " << n.his_id;
  }
  // wait_proj_pass: the front (x, less the mirrored 10, plus the mirrored 4) passes the drone.
  set_obj_x(obj(pic), obj_x(od(0)) + 60);
  test::dwt_wait = a_wait_proj_pass;
  test::dwt_host_returned = false;
  run_at(0, test::a_dwt_proj_wait);
  u32 ticks = 0;
  // The frame runs before the move, so pass k sees the front at 54 - 8 * (k - 1): still 6 pixels
  // ahead on pass 7 and 2 pixels past the drone on pass 8, which ends the wait.
  for (; ticks < 20 && !test::dwt_host_returned; ++ticks) {
    frame();
    set_obj_x(obj(pic), obj_x(obj(pic)) - 8);
  }
  EXPECT_EQ(ticks, 8u);  // 54 px ahead of the drone, 8 a tick
  EXPECT_EQ(proj(shot).paction, 0x0505);
  // wait_proj_spawn: out already, or his move over, ends it at once; his throw still going waits.
  struct Spawn {
    bool out;
    u16 word;
    // 33 is where the wait gives up while he is still in 0x0001 and nothing has come out. The
    // loop's limit of 40 lies above it, so a wait that ran on would show as 40 and fail.
    u32 ticks;
  } const spawns[] = {{true, 0x0001, 1}, {false, 0x0604, 1}, {false, 0, 1}, {false, 0x0001, 33}};
  for (const Spawn& w : spawns) {
    // With another process id the search for kProjIdP2 no longer finds the projectile, which makes
    // it count as not yet thrown although its process still exists.
    proc(shot).procid = static_cast<i16>(w.out ? kProjIdP2 : 0x0123);
    fd(1).paction = static_cast<i16>(w.word);
    test::dwt_wait = a_wait_proj_spawn;
    test::dwt_host_returned = false;
    run_at(0, test::a_dwt_proj_wait);
    u32 n = 0;
    for (; n < 40 && !test::dwt_host_returned; ++n) frame();
    EXPECT_EQ(n, w.ticks) << w.out << " " << w.word;
  }
}

// The no-violence row and the boss row are settled without a roll, hence their empty lists. The
// others spend one word, and a yes alone is not enough: arena 3 uses up its kYes and still ends in
// the non-violent finish.
TEST_F(DroneWatch, AComputerWinnerChoosesItsFinishByArenaFighterAndOption) {
  struct Case {
    const char* what;
    i16 id, arena, no_violence;
    std::vector<u32> words;
    std::string first;
  } const cases[] = {
      {"no violence: never the stage", 0, 0, 1, {}, "non_violent_finish"},
      {"the half roll says no", 0, 7, 0, {kNo}, "non_violent_finish"},
      {"arena 7: the stage", 0, 7, 0, {kYes}, "d_background_finish"},
      {"arena 12: the stage", 5, 12, 0, {kYes}, "d_background_finish"},
      {"arena 3 has no stage finisher", 0, 3, 0, {kYes}, "non_violent_finish"},
      {"a boss finishes his own way: the close pick", 24, 0, 0, {}, "drelmo_close_pick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch({a_non_violent_finish, a_d_background_finish, a_victory_animation, a_drelmo_close_pick});
    od(0).ochar = c.id;
    curback.set(c.arena);
    f_no_violence.set(c.no_violence);
    ForcedRandomWords words(c.words.data(), c.words.size());
    run_at(0, test::a_dwt_long_jump);
    frames(1);
    EXPECT_EQ(dwt_seen, c.first);
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
  // ready() does not touch this option, so it is put back by hand for whatever runs next.
  f_no_violence.set(0);
  // Fighters 3 and 8 only pose on the stage.
  for (const i16 id : {3, 8}) {
    ready();
    // d_finish_approach is watched too, so that a fighter who went on to the stage finish would be
    // reported by that name and not just as a missing pose.
    watch({a_victory_animation, a_d_finish_approach});
    od(0).ochar = id;
    run_at(0, a_d_background_finish);
    frames(1);
    EXPECT_EQ(dwt_seen, "victory_animation") << id;
  }
}

TEST_F(DroneWatch, TheFinishWaitsForADizzyLoserAndWalksToItsDistanceOrPoses) {
  struct Case {
    const char* what;
    bool dizzy;
    std::string first;
    u32 by;  // at most this many ticks
  } const cases[] = {
      {"he stands dizzy: the strike", true, "d_close_strike", 4},
      {"he recovered: the drone poses", false, "victory_animation", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    watch({a_d_close_strike, a_victory_animation});
    apart(40);
    // A dizzy loser is known by the place where his sleeping process will wake. The 30000 ticks of
    // sleep reach far beyond the 100 frames of this test, so he does not come round in the middle
    // of it.
    if (c.dizzy) {
      proc(p(1)).pwake = dizzy_wake.address();
      proc(p(1)).ptime = 30000;
    }
    run_at(0, a_drone_ravagix);
    // n counts the frames run. If nothing is entered it ends at 100, which is over both limits in
    // the rows.
    u32 n = 0;
    for (; n < 100 && dwt_seen.empty(); ++n) frame();
    EXPECT_EQ(dwt_seen, c.first);
    EXPECT_LE(n, c.by);
  }
  struct Align {
    const char* what;
    i32 gap;
    u32 wanted;
    i32 room_behind;  // 0: the arena is wide
    bool reached;
  } const aligns[] = {
      {"walks in to just inside 160", 220, 160, 0, true},
      {"backs off to beyond 150", 100, 150, 0, true},
      {"cornered while backing off: poses", 100, 150, 120, false},
  };
  for (const Align& a : aligns) {
    SCOPED_TRACE(a.what);
    ready();
    watch({a_victory_animation});
    apart(a.gap);
    // 120 pixels of room is less than the 144 that count as cornered. The opponent is the one who
    // gets moved here, so the drone's room stays the same while it tries to back off.
    if (a.room_behind) left_edge.set(obj_x(od(0)) - a.room_behind);
    test::dwt_align_to = a.wanted;
    run_at(0, test::a_dwt_align);
    u32 n = 0;
    // The test's fighters have no walk speed: the gap changes by 4 px a tick the way the drone walks.
    const i32 step = a.gap > static_cast<i32>(a.wanted) ? -4 : 4;
    // Either outcome ends the loop: the walk came back to its wrapper, or the pose was entered,
    // which parks the process so that no return can follow.
    for (; n < 300 && !test::dwt_host_returned && dwt_seen.empty(); ++n) {
      frame();
      set_obj_x(od(1), obj_x(od(1)) + step);
    }
    EXPECT_EQ(test::dwt_host_returned, a.reached);
    EXPECT_EQ(dwt_seen.empty(), a.reached) << dwt_seen;
    // The loop moves him once more after the frame in which the walk returned, so that step is
    // taken back to get the gap the walk judged. Walking in, the gap goes 220, 216 and so on to
    // 160, which is not below 160, then 156. The walk stops there, the loop leaves 152, and 152 -
    // (-4) is 156 again.
    const u32 d = static_cast<u32>(obj_x(od(1)) - step - obj_x(od(0)));
    if (a.reached) {
      // Strict on both sides, so a gap equal to the wanted one fails. In steps of 4 the first gap
      // beyond 150 is 152.
      EXPECT_TRUE(a.gap > static_cast<i32>(a.wanted) ? d < a.wanted : d > a.wanted) << d;
    }
  }
}

}  // namespace drone_watch_tests
}  // namespace vz
