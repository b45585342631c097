// The sub-bosses Vorth and Wepuru with the rolls forced: each step of their decision loops, the
// jump counter against its limit, the picks' fallbacks, the strike tails' waits, the psycho jump,
// and the counter handlers they share with the final boss, answered by own id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/fighters/drone_watch.h"
#include "game/fighters/reactions.h"
#include "game/fighters/subbosses.h"
#include "game/fighters/turns.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "game/specials/boss_throws.h"
#include "game/specials/leaps.h"
#include "game/specials/move_lists.h"
#include "game/specials/rushes.h"
#include "game/specials/stationary.h"
#include "tests/game/fighters/boss_duel.h"

namespace vz {
namespace subboss_tests {

using test::kRollNo;
using test::kRollYes;
// Random words handed to the rolls in order. A roll succeeds when its word lies under its chance's
// share of 2^32, as the per mille cases further down show, so one word forces a success and the
// other a failure.
constexpr u32 kSbYes = kRollYes, kSbNo = kRollNo;
// k counts from 1: sb_pick(2, 3) makes a three-way pick take its second entry. n has to match the
// number of choices in the pick being forced, or the word may land on another entry.
constexpr u32 sb_pick(u32 k, u32 n) { return test::forced_pick(k, n); }

// Fighter 0 is the boss under test and fighter 1 his opponent. A test names the routines it wants
// to recognise with watch(), runs a loop or handler for some passes, then compares seen() with the
// name it expects; "nothing" means that no watched routine was reached.
class Subboss : public test::BossDuel {
 protected:
  void SetUp() override {
    BossDuel::SetUp();
    ready(32);
  }
  // Called again for each case with the id to play, 32 for Vorth or 30 for Wepuru. The tables
  // below rely on it to clear what the case before left behind: flags, opponent id, queue and jump
  // counter.
  void ready(i16 id) {
    ready_boss(id);
    // The list gives the frames of each part, so {2, 2} is two parts of two frames. The strike
    // tail's expected times count on that second part: 2 frames at 4 ticks make 8.
    for (u32 n : {4u, 5u, 11u}) animation(n, {2, 2});
    animation(18, {3});
  }
  // A move missing from this list would run unrecorded and its case would read "nothing", so a new
  // branch of the decision loops needs its routine added here.
  void watch_moves() {
    watch({a_boss_strike_a,     a_boss_strike_b,
           a_boss_big_strike,   a_vorth_grab_pick,
           a_vorth_throw_pick,  a_wepuru_grab_pick,
           a_wepuru_throw_pick, a_do_zv_spin,
           a_do_wep_stomp,      a_d_zap,
           a_boss_psycho_jump,  a_d_stance_pause,
           a_stance_wait_yes,   a_stance_wait_no,
           a_wep_roar,          a_d_block,
           a_do_block_hi,       a_boss_forget_action,
           a_vo_charge,         a_vo_zap,
           a_vo_air_charge,     a_vo_kick,
           a_vo_laugh});
  }
  // Up is towards smaller y, so he is 60 above the ground and still climbing. Height and speed are
  // set together because the cases want a rising opponent, not one on his way down.
  static void him_up() {
    set_obj_y(od(1), kGround - 60);
    od(1).oyvel = -0x20000;
  }
  // Fighter 0 has won a round and the opponent's bar stands at 80. This state opens an extra jump
  // roll in the decision loop and lowers the chance of answering a strike in the shared handlers.
  static void dominating() {
    p1_matchw.set(1);
    player(1).bar.set(80);
  }
};

// One run of a decision loop. The words are listed in the order the loop rolls, so they also
// document which rolls are reached: a roll that is skipped leaves a word over and fails the case.
struct LoopCase {
  const char* what;
  i16 id;
  i32 gap;
  std::vector<u32> words;
  std::function<void()> arrange;
  std::string first;
  // The roar that comes from the jump check counts too, so that case expects 1 although nobody
  // jumps. A refused jump expects the value its arrangement put in.
  i16 jumps = 0;  // c_wep_dummy afterwards
};

// Vorth's order at long range is projectile, spin, then jump. The projectile's roll is drawn
// before its refusals count: at Drelmo the first success is spent without effect and the second
// one starts the spin. At 200 the spin roll drops out, so the second word already belongs to the
// jump, and at 150 the projectile roll is the last one.
TEST_F(Subboss, TheDecisionLoopsStepByStep) {
  // clang-format off
  const LoopCase cases[] = {
      {"Vorth far: the projectile", 32, 300, {kSbYes}, {}, "d_zap"},
      {"at Drelmo: no projectile, the spin", 32, 300, {kSbYes, kSbYes}, [] { od(1).ochar = 24; }, "do_zv_spin"},
      {"he is grisked: no projectile", 32, 300, {kSbYes, kSbYes}, [] { l_norb_flash.set(1, 1); }, "do_zv_spin"},
      {"I am grisked: no projectile", 32, 300, {kSbYes, kSbYes}, [] { l_norb_flash.set(0, 1); }, "do_zv_spin"},
      {"far, no projectile, no spin: the psycho jump", 32, 300, {kSbNo, kSbNo, kSbYes}, {}, "boss_psycho_jump", 1},
      {"below 224: no spin roll", 32, 200, {kSbNo, kSbYes}, {}, "boss_psycho_jump", 1},
      {"below 160: no jump roll, walks in", 32, 150, {kSbNo}, {}, "nothing"},
      {"diff 8, counter at the limit 4: one more", 32, 200, {kSbNo, kSbYes}, [] {
         // The limit itself still passes: with a limit of 4, a counter of 4 lets the jump through
         // and leaves 5.
         diff.set(8);
         c_wep_dummy.set(4);
       }, "boss_psycho_jump", 5},
      {"diff 8, counter past the limit: refused", 32, 200, {kSbNo}, [] {
         // The limit is tested before the roll. A counter of 5 draws no jump word, which is why
         // the single word here is the projectile's.
         diff.set(8);
         c_wep_dummy.set(5);
       }, "nothing", 5},
      {"dominating, counter 8: still jumps", 32, 200, {kSbNo, kSbYes}, [] {
         // Dominating adds a roll of its own ahead of the limit: a counter of 8 is past 4, yet a
         // success still jumps and leaves 9.
         diff.set(8);
         c_wep_dummy.set(8);
         dominating();
       }, "boss_psycho_jump", 9},
      {"dominating, counter 8, the roll fails: the chance path refuses", 32, 200, {kSbNo, kSbNo}, [] {
         // When that extra roll fails, the ordinary path follows with its limit of 4, and 8 is
         // refused without a third word.
         diff.set(8);
         c_wep_dummy.set(8);
         dominating();
       }, "nothing", 8},
      {"dominating, counter 3, the roll fails: the chance path jumps", 32, 200, {kSbNo, kSbNo, kSbYes}, [] {
         // Here the ordinary path is open, since 3 is within the limit, so three words are used:
         // projectile, the dominating roll, then the chance roll that jumps.
         diff.set(8);
         c_wep_dummy.set(3);
         dominating();
       }, "boss_psycho_jump", 4},
      {"dominating, counter 9: the chance path refuses", 32, 200, {kSbNo}, [] {
         // At 9 the dominating roll is gone as well. The projectile's word is the only one drawn,
         // so the extra roll ends between 8 and 9.
         diff.set(8);
         c_wep_dummy.set(9);
         dominating();
       }, "nothing", 9},
      {"Vorth within 80: a strike", 32, 70, {sb_pick(2, 3)}, {}, "boss_strike_b"},
      {"Vorth at 90: a throw", 32, 90, {sb_pick(2, 2)}, {}, "vorth_throw_pick"},
      {"a flip attack three times in the queue: punished", 32, 90, {kSbYes}, [] {
         // The queue entries are 0x201 here and 0x200 in Wepuru's case, and both count as the flip
         // attack. Three of them open the punishing roll.
         fd(1).paction = 0x60C;
         for (u32 i = 0; i < 3; ++i) p1_hitq.set(i, 0x201);
       }, "vorth_throw_pick"},
      {"a flip attack twice: a stand", 32, 90, {}, [] {
         // One entry short of three there is no roll at all, hence the empty word list, and the
         // boss stands.
         fd(1).paction = 0x60C;
         for (u32 i = 0; i < 2; ++i) p1_hitq.set(i, 0x200);
       }, "d_stance_pause"},
      {"he is rising: waited for", 32, 90, {}, [] { him_up(); }, "stance_wait_yes"},
      {"Wepuru: the stomp at any distance", 30, 90, {kSbYes}, {}, "do_wep_stomp"},
      {"Wepuru far: the projectile first", 30, 300, {kSbYes}, {}, "d_zap"},
      {"Wepuru grisked: no stomp, the psycho jump", 30, 300, {kSbYes, kSbYes, kSbYes},
       [] { l_norb_flash.set(0, 1); }, "boss_psycho_jump", 1},
      {"Wepuru close, he is on the ground: the throw", 30, 70, {kSbNo, kSbYes}, {}, "wepuru_throw_pick"},
      {"Wepuru close: the roar from the check", 30, 70, {kSbNo, kSbNo, kSbYes}, {}, "wep_roar", 1},
      {"Wepuru close: the five-way pick", 30, 70, {kSbNo, kSbNo, kSbNo, sb_pick(3, 5)}, {}, "wepuru_grab_pick"},
      {"Wepuru, he is rising: no throw roll, waited for", 30, 90, {kSbNo}, [] { him_up(); }, "stance_wait_yes"},
      {"Wepuru punishes the flip attack with its throw", 30, 90, {kSbNo, kSbYes}, [] {
         // Wepuru's stomp roll comes first at any distance, so the punishing roll takes the second
         // word.
         fd(1).paction = 0x60C;
         for (u32 i = 0; i < 3; ++i) p1_hitq.set(i, 0x200);
       }, "wepuru_throw_pick"},
  };
  // clang-format on
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.what);
    ready(c.id);
    watch_moves();
    apart(c.gap);
    // Has to follow ready(), which would wipe these settings, and apart(), which places the
    // fighters before him_up lifts one of them.
    if (c.arrange) c.arrange();
    // Installed after the setup so that nothing before the loop can use up a word, and kept alive
    // until the last check reads what is left.
    ForcedRandomWords words(c.words.data(), c.words.size());
    run_at(0, c.id == 30 ? a_boss_ai_30 : a_boss_ai_32);
    // Three passes are also the time after which an idle loop counts as "nothing".
    frames(3);
    EXPECT_EQ(seen(), c.first);
    if (c.first == "stance_wait_yes" || c.first == "d_stance_pause") {
      // The value the stand was started with: both kinds of waiting have to be given 48.
      EXPECT_EQ(test::boss_seen_a10, 48u);
    }
    EXPECT_EQ(c_wep_dummy.get(), c.jumps);
    // A word left over means that the loop skipped a roll the case expected, even if the move came
    // out right.
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

// Vorth runs all four picks, Wepuru's included, because each is started directly and its move
// depends on the pick, not on his id. A refused grab becomes the light strike and a refused throw
// the big one.
TEST_F(Subboss, PicksFallBackToStrikesAgainstABossOrWhileGrisked) {
  struct Case {
    u32 pick;
    const char* move;
    const char* fallback;
  } const picks[] = {
      {a_vorth_grab_pick, "do_zv_grab", "boss_strike_a"},
      {a_vorth_throw_pick, "vorth_slam", "boss_big_strike"},
      {a_wepuru_grab_pick, "do_wep_grab", "boss_strike_a"},
      {a_wepuru_throw_pick, "wepuru_slam", "boss_big_strike"},
  };
  enum How { kPlain, kBoss, kGrisked };
  for (const Case& c : picks) {
    for (How how : {kPlain, kBoss, kGrisked}) {
      SCOPED_TRACE(std::string(c.move) + " " + std::to_string(how));
      ready(32);
      watch({a_do_zv_grab, a_vorth_slam, a_do_wep_grab, a_wepuru_slam, a_boss_strike_a,
             a_boss_big_strike});
      apart(80);
      if (how == kBoss) od(1).ochar = 25;
      // Index 0 is the boss's own flag; the decision loop cases use index 1 for the opponent's.
      if (how == kGrisked) l_norb_flash.set(0, 1);
      run_at(0, c.pick);
      frame();
      EXPECT_EQ(seen(), how == kPlain ? c.move : c.fallback);
    }
  }
}

TEST_F(Subboss, AGrabOrThrowThatReturnsRoarsOrStands) {
  for (const bool roar : {true, false}) {
    SCOPED_TRACE(roar ? "roar" : "stand");
    ready(30);
    watch({a_do_wep_grab}, test::a_boss_rets);
    watch({a_wep_roar, a_d_stance_pause});
    apart(80);
    ForcedRandomWords words{roar ? kSbYes : kSbNo};
    run_at(0, a_wepuru_grab_pick);
    frames(2);
    EXPECT_EQ(seen(), roar ? "wep_roar" : "d_stance_pause");
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

// After contact each strike waits by outcome, then plays its second part. A hit takes longest: 18
// + 8 = 26 ticks for the small strike and 29 + 8 = 37 for the big one. A hit ends in a stand once
// the roar's roll fails, while a block or a miss goes straight to the exit.
TEST_F(Subboss, TheStrikeTailWaitsByOutcome) {
  struct Case {
    u32 move;
    test::Strike answer;
    u32 row;
    u32 ticks;  // from the contact to the end, the rest of the animation (2 frames at 4) included
    std::string end;
  } const cases[] = {
      {a_boss_strike_b, test::Strike::kHit, 0, 18 + 8, "d_stance_pause"},
      {a_boss_strike_b, test::Strike::kBlocked, 0, 8 + 8, "reaction_exit"},
      {a_boss_strike_a, test::Strike::kMiss, 1, 8 + 8, "reaction_exit"},
      {a_boss_big_strike, test::Strike::kHit, 8, 29 + 8, "d_stance_pause"},
      {a_boss_big_strike, test::Strike::kBlocked, 8, 16 + 8, "reaction_exit"},
      {a_boss_big_strike, test::Strike::kMiss, 8, 8 + 8, "reaction_exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(code_name(c.move) + " " + std::to_string(static_cast<int>(c.answer)));
    ready(32);
    watch({a_reaction_exit, a_d_stance_pause, a_wep_roar});
    apart(70);
    // The answer is given twice, as the first reply and as the one for later checks, so a strike
    // that tests more than once keeps getting the same outcome.
    test::ScriptedStrikes strikes({c.answer}, c.answer);
    const std::vector<u32> nos(6,
                               kSbNo);  // the roll after a hit says no, whatever sounds draw first
    ForcedRandomWords words(nos.data(), nos.size());
    run_at(0, c.move);
    u32 contact = 0, t = 0;
    size_t checks = 0;
    bool big_end = false;
    for (; t < 120 && test::boss_seen.empty(); ++t) {
      frame();
      // Keeps the pass of the latest check, so the wait is measured from the last contact test and
      // not from the start of the move.
      if (strikes.calls().size() != checks) contact = t, checks = strikes.calls().size();
      big_end |= fd(0).paction == 0x603;
    }
    // Stops here when no check was made, since front() on an empty list is undefined.
    ASSERT_FALSE(strikes.calls().empty());
    EXPECT_EQ(strikes.calls().front().row, c.row);
    EXPECT_EQ(seen(), c.end);
    // The loop adds one to t after the ending pass, so the difference runs one high; the margin of
    // 2 takes that in. For a small hit, 24 to 28 passes are accepted.
    EXPECT_NEAR(static_cast<double>(t - contact), c.ticks, 2.0);
    // Word 0x603 belongs to the big strike's ending, and the small strikes must not show it.
    EXPECT_EQ(big_end, c.move == a_boss_big_strike);
  }
}

TEST_F(Subboss, ThePsychoJumpGoesStraightUpFirstOrOnlyAtHim) {
  for (const bool twice : {true, false}) {
    SCOPED_TRACE(twice ? "up, then at him" : "at him only");
    ready(32);
    watch({a_reaction_exit});
    apart(300);
    // A single roll decides: success puts a vertical leap before the one at the opponent.
    ForcedRandomWords words{twice ? kSbYes : kSbNo};
    run_at(0, a_boss_psycho_jump);
    // The x speed of each leap (the recorded velocity; he is on the left, facing right).
    std::vector<i32> leap_speeds;
    bool up = false;
    for (u32 t = 0; t < 400 && test::boss_seen.empty(); ++t) {
      const bool was_up = up;
      frame();
      // Twenty above the ground counts as being in the air. Only the change from down to up
      // records a speed, so each leap gives one entry and the boss has to come down in between for
      // a second.
      up = obj_y(od(0)) < kGround - 20;
      if (!was_up && up) leap_speeds.push_back(p1_xvel.get());
    }
    EXPECT_EQ(seen(), "reaction_exit");
    // A speed of 0 is the leap straight up; 0x80000 is positive because the opponent stands to the
    // right.
    const std::vector<i32> expected =
        twice ? std::vector<i32>{0, 0x80000} : std::vector<i32>{0x80000};
    EXPECT_EQ(leap_speeds, expected);
  }
}

// ---- the shared counter handlers ----

TEST_F(Subboss, AGriskedWepuruAnswersNearWithItsLoopNotTheStomp) {
  ready(30);
  // Both possible answers are watched, so a stomp would be reported by name instead of passing
  // unnoticed.
  watch({a_wepuru_ai_walk, a_do_wep_stomp});
  l_norb_flash.set(0, 1);
  run_at(0, a_boss_near_answer);
  frame();
  EXPECT_EQ(seen(), "wepuru_ai_walk");
}

// The high byte gives the family and the low byte may single out a member: 0x0101 style strikes
// share one handler, while 0x011C has its own. 0x060C, the flip attack, has no entry, as the
// decision loop deals with it.
TEST_F(Subboss, TheSharedTableByWord) {
  struct Case {
    u16 word;
    std::string handler;
  } const cases[] = {
      {0x0001, "boss_proj_answer"},
      {0x0015, "boss_close_answer"},
      {0x0030, "boss_proj_answer"},
      {0x0100, "boss_strike_watch"},
      {0x011C, "boss_long_strike_watch"},
      {0x0123, "boss_strike_watch"},
      {0x0200, "boss_travel_watch"},
      {0x0222, "boss_travel_watch"},
      {0x0620, "boss_620_answer"},
      {0x062F, "boss_62f_answer"},
      {0x060C, ""},
  };
  for (const Case& c : cases) {
    const u32 h = beware_handler(vo_catagory_table.addr(), c.word);
    // A handler of 0 means no entry and is turned into an empty name before code_name can be asked
    // about it.
    EXPECT_EQ(h ? code_name(h) : "", c.handler) << std::hex << c.word;
  }
}

// The same word gives Vetra (25), Wepuru (30) and Vorth (32) different moves. The pairs of gaps
// bracket each distance limit: a strike is blocked at 100 and forgotten at 120, a travelling move
// is blocked at 140 and forgotten at 150.
TEST_F(Subboss, EachSharedHandlerAnswersByOwnId) {
  struct Case {
    const char* what;
    i16 id;
    u16 word;
    i32 gap;
    // Two words sit right at a chance's edge. For 75 per mille, 75 * 2^32 / 1000 + 1 = 322122548
    // is just too high and fails; for 775, the word built from 774 is still below and succeeds.
    // The shift needs 64 bits.
    std::vector<u32> words;
    std::function<void()> arrange;
    std::string first;
  } const cases[] = {
      {"projectile, 800 fails: let go", 32, 0x0005, 100, {kSbNo}, {}, "nothing"},
      {"projectile, answer roll fails: the block",
       32,
       0x0005,
       100,
       {kSbYes, kSbNo},
       {},
       "do_block_hi"},
      {"projectile near: Vetra charges", 25, 0x0005, 100, {kSbYes, kSbYes}, {}, "vo_charge"},
      {"projectile near: Vorth spins", 32, 0x0005, 100, {kSbYes, kSbYes}, {}, "do_zv_spin"},
      {"projectile near: Wepuru stomps", 30, 0x0005, 100, {kSbYes, kSbYes}, {}, "do_wep_stomp"},
      {"projectile far: Vetra's own", 25, 0x0005, 200, {kSbYes, kSbYes}, {}, "vo_zap"},
      {"projectile far: a sub-boss through the computer's throw",
       32,
       0x0005,
       200,
       {kSbYes, kSbYes},
       {},
       "d_zap"},
      {"projectile far, he is grisked: none",
       30,
       0x0005,
       200,
       {kSbYes, kSbYes},
       [] { l_norb_flash.set(1, 1); },
       "reaction_exit"},
      {"close word far: Vetra's air charge", 25, 0x0015, 200, {}, {}, "vo_air_charge"},
      {"close word far: Vorth spins", 32, 0x0015, 200, {}, {}, "do_zv_spin"},
      {"close word far: Wepuru stomps", 30, 0x0015, 200, {}, {}, "do_wep_stomp"},
      {"close word near: Vetra charges", 25, 0x0015, 100, {}, {}, "vo_charge"},
      {"strike, roll fails: let go", 32, 0x0101, 100, {kSbNo}, {}, "nothing"},
      {"strike near: block", 32, 0x0101, 100, {kSbYes}, {}, "d_block"},
      {"strike far: forgotten", 32, 0x0101, 120, {kSbYes}, {}, "boss_forget_action"},
      {"strike, dominating: 75 per mille",
       25,
       0x0101,
       100,
       {static_cast<u32>((75ull << 32) / 1000 + 1)},
       [] { dominating(); },
       "nothing"},
      {"strike, ladder 2: 775 per mille",
       25,
       0x0101,
       100,
       {static_cast<u32>((774ull << 32) / 1000 + 1)},
       [] { ladder.set(2); },
       "d_block"},
      {"long strike far: Vetra's projectile", 25, 0x011C, 220, {kSbYes}, {}, "vo_zap"},
      {"long strike near: block", 30, 0x011C, 200, {kSbYes}, {}, "d_block"},
      {"travel near: block", 30, 0x0210, 140, {}, {}, "d_block"},
      {"travel far: forgotten", 30, 0x0210, 150, {}, {}, "boss_forget_action"},
      {"0x620, 500 succeeds: let go", 25, 0x0620, 100, {kSbYes}, {}, "nothing"},
      {"0x620: the laugh", 32, 0x0620, 100, {kSbNo, kSbYes}, {}, "vo_laugh"},
      {"0x620: stands while he waits", 30, 0x0620, 100, {kSbNo, kSbNo}, {}, "stance_wait_no"},
      {"0x62F, 700 fails: let go", 25, 0x062F, 100, {kSbNo}, {}, "nothing"},
      {"0x62F: Vetra kicks", 25, 0x062F, 100, {kSbYes}, {}, "vo_kick"},
      {"0x62F: a sub-boss strikes", 30, 0x062F, 100, {kSbYes}, {}, "boss_strike_a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ready(c.id);
    watch({a_boss_strike_a, a_do_zv_spin, a_do_wep_stomp, a_d_zap, a_stance_wait_no, a_d_block,
           a_do_block_hi, a_boss_forget_action, a_vo_charge, a_vo_zap, a_vo_air_charge, a_vo_kick,
           a_vo_laugh, a_reaction_exit});
    apart(c.gap);
    if (c.arrange) c.arrange();
    ForcedRandomWords words(c.words.data(), c.words.size());
    run_at(0, test::a_boss_host);
    // The host gets two passes to settle into its watch before the opponent's word changes under
    // it.
    frames(2);
    // The table holds unsigned words and the field is signed, hence the cast.
    fd(1).paction = static_cast<i16>(c.word);
    frames(3);
    EXPECT_EQ(seen(), c.first);
    EXPECT_EQ(ForcedRandomWords::left(), 0u);
  }
}

}  // namespace subboss_tests
}  // namespace vz
