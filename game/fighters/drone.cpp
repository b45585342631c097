// The computer opponent's decision: by the distance to the opponent, the difficulty and a roll,
// one move, walk or wait at a time; every move ends in reaction_exit, which comes back here.
#include "game/fighters/drone.h"

#include <string>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/air_attacks.h"
#include "game/fighters/bosses.h"
#include "game/fighters/buttons.h"
#include "game/fighters/characters.h"
#include "game/fighters/close_strikes.h"
#include "game/fighters/control.h"
#include "game/fighters/punches.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/strikes.h"
#include "game/fighters/turns.h"
#include "game/flow/round.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

// Runs a computer fighter as a cycle: drone_entry clears the process stack, lets d_beware react,
// turns him round if needed and sends bosses off to their own table. The rest pause, wait out a
// reaction, or choose by cornering and distance band. A choice either jumps to another choice or
// starts a move with jsrp, usually with reaction_exit as the return. Registers carry the arguments
// and rC the answers, so the small wrappers save what they would disturb. The drone_ functions
// lend those wrappers to the boss code.
VZ_DECLARE(do_elbow);
VZ_DECLARE(do_knee);
VZ_DECLARE(do_jump_up);
VZ_DECLARE(d_keep_away_back);
VZ_DECLARE(d_escape_side_2);

namespace {
using Chances = GameArray<i16, kDiffLevels>;
// Writes consecutive 16-bit words, so the third value lands at a + 4, and -1 reads back as -1
// through an i16. The list length is not checked against the array.
void fill(u32 a, std::initializer_list<i16> v) {
  u32 i = 0;
  for (i16 x : v) wr16(a + 2 * i++, static_cast<u16>(x));
}
}  // namespace

// One word per difficulty level, per mille. For a cornered drone, success means d_approach and
// failure d_walk_in: one in ten at level 0, 850 in 1000 at level 9.
const Chances drone_corner_chances{"drone_corner_chances", [](u32 a) {
                                     fill(a, {100, 100, 100, 600, 650, 700, 750, 800, 800, 850});
                                   }};
const Chances drone_antiair_chances{"drone_antiair_chances", [](u32 a) {
                                      fill(a, {100, 100, 100, 250, 333, 550, 600, 700, 750, 750});
                                    }};
const Chances drone_lowkick_chances{"drone_lowkick_chances", [](u32 a) {
                                      fill(a, {100, 100, 350, 500, 600, 650, 750, 750, 750, 750});
                                    }};
// Indexed by the fighter's ochar; the value is the row handed to do_zap. Row 0 is real, so "no
// row" is -1: fighter 3 gets row 4, while fighter 24 has none and walks in instead.
const GameArray<i16, kCharacters> drone_zap_rows{
    "drone_zap_rows", [](u32 a) {
      fill(a, {0,  1,  2,  4,  12, 26, 27, 9,  11, 14, 17, 24, 21, 23, 30, 32, 33, 41, 36,
               35, 44, 42, 36, 48, -1, -1, 50, -1, 45, 46, 47, 51, 47, 53, 54, 55, -1});
    }};
// The same layout for do_body_propell: fighter 2 gets row 3, fighter 1 has none.
const GameArray<i16, kCharacters> drone_propell_rows{
    "drone_propell_rows", [](u32 a) {
      fill(a, {0,  -1, 3,  2,  16, 17, -1, 8,  -1, 6,  19, 15, -1, 13, 8,  -1, 24, 25, 22,
               21, 27, -1, -1, -1, -1, -1, -1, -1, 29, -1, -1, 34, -1, 36, -1, 29, 43});
    }};

namespace {

// Upper edges, not included in their band: 68 is close, 69 to 119 middle, 120 to 239 far middle,
// and 240 already far.
constexpr u32 kBandMiddle = 69, kBandFarMiddle = 120, kBandFar = 240;
constexpr u32 kRoomTight = 80;
constexpr u32 kFlipSpeed = 0x40000, kFlipSecondSpeed = 0x70000;
// Budgets in ticks, 32000 and 6400, long enough that in practice the distance ends the walk.
constexpr u32 kStalkForever = 0x7D00, kWalkInBudget = 0x1900;
constexpr u32 kBossFightOn = 16;
constexpr u32 kLowKickHeld = 72;

FighterData& me() { return fighter(rA13); }
i16 my_char() { return obj(rA8).ochar; }

// The answer is copied out before `keep` goes out of scope and restores the caller's rC, so a
// predicate can be asked in the middle of other work.
bool ask(u32 routine) {
  KeepRegs keep{rC};
  call(routine);
  const bool yes = rC;
  return yes;
}
// Only rA0 is protected, and the inner block restores it before rC is read. rC itself keeps the
// answer after the return, unlike in ask; roll works the same way.
bool chance(const Chances& t) {
  {
    KeepRegs keep{rA0};
    ask_mr_diff(t.addr());
  }
  return rC;
}
bool roll(u32 per_mille) {
  {
    KeepRegs keep{rA0};
    randper(per_mille);
  }
  return rC;
}
bool airborne_him() { return ask(a_q_is_he_airborn); }
bool short_him() {
  KeepRegs keep{rC};
  is_he_short();
  const bool b = rC;
  return b;
}
bool grisked_me() { return ask(a_q_am_i_grisked); }
// The room `measure` finds (d_room_near or d_room_behind), registers kept.
u32 room(void (*measure)()) {
  KeepRegs keep{rA3, rA5, rA6};
  measure();
  const u32 r = rA5;
  return r;
}
u32 room_near() { return room(d_room_near); }
u32 room_behind() { return room(d_room_behind); }

// A row of a per-fighter table; an id outside it is a lock-up naming the table.
i16 fighter_row(const GameArray<i16, kCharacters>& t, const char* name) {
  // The cast turns a negative id into a large number, so one comparison catches both ends: -1
  // becomes 65535.
  const u32 id = static_cast<u16>(my_char());
  if (id >= kCharacters)
    report_lockup_code(kLockBadTableEntry,
                       std::string(name) + " has no fighter " + std::to_string(id));
  return t.get(id);
}

// A walk or wait: rA10 the budget, rA11 the distance or predicate, then `ret`.
Flow loop(u32 routine, u32 budget, u32 arg, u32 ret) {
  rA10 = budget;
  rA11 = arg;
  return jsrp(routine, ret);
}

// The flip set-up: forward towards him (backward away), the in-flight routine in move cell 1.
Flow flip(bool forward, u32 in_flight, u32 ret) {
  // True when the flight goes to the right. Flipping forward at an opponent on the left gives
  // false, so the two animations swap places and both speeds turn negative.
  const bool keep = he_is_right() == forward;
  rA0 = keep ? kAniFlipForward : kAniFlipBackward;
  rA1 = keep ? kAniFlipBackward : kAniFlipForward;
  rA11 = keep ? kFlipSpeed : static_cast<u32>(-static_cast<i32>(kFlipSpeed));
  rA6 = keep ? kFlipSecondSpeed : static_cast<u32>(-static_cast<i32>(kFlipSecondSpeed));
  me().pshake_obj = in_flight;
  return jsrp(a_do_flip, ret);
}

// An in-flight routine that fires: the flight is dropped for the air attack.
[[noreturn]] void air_attack(u32 attack) {
  // The cell is cleared so that the in-flight routine does not fire again, and the flip's return
  // addresses are dropped. The attack then returns to reaction_exit. Control does not come back,
  // so the code after a call runs only when no attack was launched.
  me().pshake_obj = 0;
  reset_proc_stack();
  push(a_reaction_exit);
  jump(attack);
}

Flow flurry_high() { return Flow::to(a_d_flurry_high); }
Flow flurry_low() { return Flow::to(a_d_flurry_low); }

// The bosses leave the common decision through their own table at `index`.
void boss_branch(u32 index) {
  // Returns normally when the fighter has no boss table; otherwise the jump leaves for good, so
  // what follows a call is for ordinary fighters.
  if (const GameArray<u32, kBossBranches>* table = boss_own_table(my_char()))
    jump(boss_slot_routine(*table, index));
}

// The opponent holds his low kick and has held it a while: a test on his raw switch word.
bool drone_lowkick_test() {
  if (!his_object() || obj(his_object()).ochar != roster::tavro) return false;
  // The bit belongs to the opponent, so it is chosen by the drone's own side. A cleared bit means
  // pressed, hence the complement.
  const u32 bit = obj(rA8).oid == 1 ? 0x200000u : 0x20000u;
  if (!(~switch_word.get() & bit)) return false;
  KeepRegs keep{rA0, rA1};
  rA0 = l_lk.addr();
  // Has to run as the opponent, because the time asked for is his; the answer of 72 or more in rA1
  // makes the kick count as held.
  as_him([] { get_tsl(); });
  const bool held = rA1 >= kLowKickHeld;
  return held;
}
// The chance is rolled only after the test succeeds, so no random number is drawn when the kick is
// not held.
bool lowkick_punish() { return drone_lowkick_test() && chance(drone_lowkick_chances); }
bool antiair() { return airborne_him() && chance(drone_antiair_chances); }
// Backs off only while the clock's tens digit is 4 or more, and then three times in ten.
bool clock_backoff() { return clk_tens.get() > 3 && roll(300); }
Flow backoff() { return loop(a_d_retreat_a11, 192, 208, a_d_keep_away); }
Flow throw_try() { return Flow::to(a_d_throw_try); }

}  // namespace

u32 drone_dist() { return x_distance(); }
u32 drone_room_near() { return room_near(); }
bool drone_chance(const GameArray<i16, kDiffLevels>& table) { return chance(table); }
bool drone_roll(u32 per_mille) { return roll(per_mille); }
bool drone_asks(u32 predicate) { return ask(predicate); }
bool drone_lowkick_punish() { return lowkick_punish(); }
Flow drone_loop(u32 routine, u32 budget, u32 arg, u32 ret) {
  return loop(routine, budget, arg, ret);
}
Flow drone_flip(bool forward, u32 in_flight, u32 ret) { return flip(forward, in_flight, ret); }
void drone_air_attack(u32 attack) { air_attack(attack); }
void drone_boss_branch(u32 index) { boss_branch(index); }
void drone_fill_words(u32 a, std::initializer_list<i16> words) { fill(a, words); }

// ---- difficulty ----

void ask_mr_diff() {
  const i32 d = diff.get();
  if (d < 0)
    report_lockup_code(kLockBadTableEntry, "diff " + std::to_string(d) + " is outside 0..9");
  // Levels above 9 read entry 7 here, while get_diff_word locks up on them. At level 3,
  // drone_corner_chances is read 6 bytes in and gives 600.
  const u32 entry = d > 9 ? 7 : static_cast<u32>(d);
  randper(static_cast<u32>(static_cast<i32>(static_cast<i16>(rd16(rA0 + 2 * entry)))));
}

u32 diff_word(u32 table) {
  KeepRegs keep{rA0};
  get_diff_word(table);
  // The return value is taken before `keep` is destroyed, so the caller gets the word while rA0
  // goes back to its old value.
  return rA0;
}

void get_diff_word() {
  const i32 d = diff.get();
  if (d < 0 || d > 9)
    report_lockup_code(kLockBadTableEntry, "diff " + std::to_string(d) + " is outside 0..9");
  // rA0 goes in as the table's address and comes out as the sign-extended word, so the address is
  // lost.
  rA0 = static_cast<u32>(static_cast<i32>(static_cast<i16>(rd16(rA0 + 2 * static_cast<u32>(d)))));
}

Flow random_do(std::initializer_list<u32> routines) {
  const u32 n = static_cast<u32>(routines.size());
  randu(n);
  if (rA0 < 1 || rA0 > n)
    report_lockup_code(kLockBadTableEntry, "random_do picked beyond its list");
  // randu counts from 1, hence the subtraction. Listing a routine twice doubles its share:
  // d_approach twice in a list of four is picked about half the time.
  const u32 to = routines.begin()[rA0 - 1];
  // Gives the chosen routine a place to return to. One that resets the stack, such as d_walk_in,
  // throws this entry away.
  push(a_reaction_exit);
  return Flow::to(to);
}

void drone_reset() {
  back_to_normal();
  me().pans_action = 0;
}

void d_walkf_setup() {
  // Leaves the speed in rA1 and the animation in rA2, so nothing placed between here and their use
  // may change those two.
  call(a_get_walk_info_f);
  init_anirate();
  set_x_vel(rA1);
  get_char_ani(rA2);
}

void d_walkb_setup() {
  call(a_get_walk_info_b);
  init_anirate();
  set_x_vel(rA1);
  get_char_ani(rA2);
}

// Stands, going on with the stance cycle where the script already was.
void d_stance_keep() {
  call(a_stop_me);
  call(a_stance_setup);
  do_next_a9_frame();
}

// Tests the strike without playing it. On true the stack has been cleared and `to` holds the move,
// so the caller has to return `to` at once; on false `to` is left unset.
bool d_strike_if_hits(u32 strike, Flow& to) {
  {
    KeepRegs keep{rA0};
    strike_check_a0_test(strike);
  }
  if (!rC) return false;
  reset_proc_stack();
  if (strike == 4)
    to = jsrp(a_do_sweep_kick, a_d_after_sweep);
  else
    to = jsrp(strike == 8 ? a_do_uppercut : a_do_hi_kick, a_reaction_exit);
  return true;
}

// ---- the process ----

VZ_ROUTINE(drone_begin) {
  VZ_BEGIN(drone_begin);
  call(a_ochar_begin_calls);
  VZ_JUMP(a_drone_proc);
}

VZ_ROUTINE(drone_proc) {
  VZ_BEGIN(drone_proc);
  me().pflags = static_cast<i16>(me().pflags & ~kFlagHuman);
  // Allows two idle pauses, which drone_fights_on counts down.
  dv_hangout.set(2);
  VZ_JSRP(a_wait_for_start);
  {
    const u32 id = static_cast<u16>(my_char());
    if (id >= kCharacters)
      report_lockup_code(kLockBadTableEntry,
                         "drone_ochar_jump has no fighter " + std::to_string(id));
    // Fighters 14 and 19 open with a stationary move three times in ten; rA0 names which one, and
    // the normal decision follows it.
    if ((id == 14 || id == 19) && roll(300)) {
      rA0 = id == 14 ? 8 : 27;
      return jsrp(a_do_stationary, a_drone_entry);
    }
  }
  VZ_JUMP(a_drone_entry);
}

VZ_ROUTINE(drone_entry) {
  VZ_BEGIN(drone_entry);
  // A finished move can leave return addresses behind. Each decision starts with none, so they
  // cannot pile up over a round.
  reset_proc_stack();
  drone_reset();
  check_winner_status();
  VZ_JSRP(a_d_beware);
  call(a_stance_setup);
  // Turning comes before the boss branch, so bosses too start their own loop facing the opponent.
  if (!facing_him()) VZ_JUMP(a_d_turnaround);
  boss_branch(kBossFightOn);
  VZ_JUMP(a_drone_fights_on);
}

VZ_ROUTINE(drone_fights_on) {
  VZ_BEGIN(drone_fights_on);
  am_i_short();
  if (rC) VZ_JSRP(a_d_rise);
  // Levels 0 to 4 only, one time in five, while pauses are left. The length comes from
  // randu_minimum in rA0 and becomes the budget.
  if (diff.get() <= 4 && dv_hangout.get() != 0 && roll(200)) {
    dv_hangout.set(static_cast<i16>(dv_hangout.get() - 1));
    randu_minimum(128, 48);
    return loop(a_d_stance_pause, rA0, 0, a_reaction_exit);
  }
  // While the opponent is still reacting no attack is chosen: inside 96 the drone backs off
  // towards 128, farther out it stands for up to 96 ticks. Either way it then decides afresh.
  if (ask(a_q_is_he_reacting)) {
    if (x_distance() < 96) return loop(a_d_retreat_a11, 64, 128, a_reaction_exit);
    return loop(a_stance_wait_no, 96, a_q_is_he_reacting, a_reaction_exit);
  }
  VZ_JUMP(a_drone_entry_6);
}

VZ_ROUTINE(drone_entry_6) {
  VZ_BEGIN(drone_entry_6);
  // Being cornered overrides the distance bands. d_flip_out also enters here when it lacks room,
  // which skips the pause and the reaction wait above.
  if (ask(a_q_am_i_cornered)) VZ_JUMP(a_drone_cornered_choice);
  {
    const u32 d = x_distance();
    if (d < kBandMiddle) VZ_JUMP(a_drone_close);
    if (d < kBandFarMiddle) VZ_JUMP(a_drone_middle);
    if (d < kBandFar) VZ_JUMP(a_drone_far_middle);
  }
  VZ_JUMP(a_drone_far);
}

VZ_ROUTINE(drone_cornered_choice) {
  VZ_BEGIN(drone_cornered_choice);
  reset_proc_stack();
  VZ_JUMP(chance(drone_corner_chances) ? a_d_approach : a_d_walk_in);
}

VZ_ROUTINE(d_rise) {
  VZ_BEGIN(d_rise);
  me().paction = kActRise;
  // Plays the duck backwards, frames 2, 1 and 0, with the frame number in the upper half of the
  // argument. d_beware runs between the poses, so he can respond before he is fully up.
  pose_a9(kAniDuck | 2u << 16);
  VZ_SLEEP(2);
  VZ_JSRP(a_d_beware);
  pose_a9(kAniDuck | 1u << 16);
  VZ_SLEEP(2);
  VZ_JSRP(a_d_beware);
  pose_a9(kAniDuck);
  VZ_SLEEP(2);
  VZ_RETS;
}

// ---- the four bands ----

VZ_ROUTINE(drone_far) {
  VZ_BEGIN(drone_far);
  // Antiair is tried only on an opponent coming closer; one jumping away is left to the normal
  // choice.
  if (ask(a_is_towards_me) && antiair()) VZ_JUMP(a_d_zap);
  if (clock_backoff()) return backoff();
  // Up to level 5 the fireball is one pick in four; from level 6 it is left out and d_approach has
  // two of three.
  if (diff.get() < 6) return random_do({a_d_flip_in, a_d_approach, a_d_approach, a_d_zap});
  return random_do({a_d_flip_in, a_d_approach, a_d_approach});
}

VZ_ROUTINE(drone_far_middle) {
  VZ_BEGIN(drone_far_middle);
  if (antiair()) VZ_JUMP(a_d_flip_in);
  if (clock_backoff()) return backoff();
  return random_do({a_d_walk_in, a_d_approach, a_d_jump_in, a_d_zap, a_d_propell});
}

VZ_ROUTINE(drone_middle) {
  VZ_BEGIN(drone_middle);
  // An opponent flying in is met from below; one flying elsewhere is followed with a flip kick.
  if (antiair()) VZ_JUMP(ask(a_is_towards_me) ? a_d_jump_kick_up : a_d_flip_kick_in);
  if (lowkick_punish()) VZ_JUMP(a_d_close_in);
  // Levels 0 to 4 have the sweep as a sixth choice; higher levels do not pick it here.
  if (diff.get() <= 4)
    return random_do(
        {a_d_sweep, a_d_lo_kick, a_d_walk_flip_over, a_d_flurry_low, a_d_step_strike, a_d_propell});
  return random_do({a_d_lo_kick, a_d_walk_flip_over, a_d_flurry_low, a_d_step_strike, a_d_propell});
}

VZ_ROUTINE(drone_close) {
  VZ_BEGIN(drone_close);
  if (antiair()) VZ_JUMP(a_d_jump_kick_up);
  if (lowkick_punish()) return throw_try();
  if (clock_backoff()) return backoff();
  return random_do({a_d_close_strike, a_d_knee, a_d_throw_try, a_d_walk_flip_over});
}

// ---- the choices ----

VZ_ROUTINE(keep_away_done) {
  VZ_BEGIN(keep_away_done);
  {
    const u32 d = x_distance();
    // Yes ends the wait: too little room left, or a distance outside 208 to 256. Exactly 208 and
    // exactly 256 still count as keeping away.
    rC = room_near() < kRoomTight || d < 208 || d > 256;
  }
  VZ_END;
}

VZ_ROUTINE(d_keep_away) {
  VZ_BEGIN(d_keep_away);
  reset_proc_stack();
  VZ_STANCE_WAIT_YES(128, a_keep_away_done);
  {
    const u32 d = x_distance();
    if (d < 136) VZ_JUMP(a_d_approach);
    if (d < 208) VZ_JUMP(a_d_keep_away_back);
    // Stalks to 209, just inside the kept band, so that the next wait does not end at once on the
    // distance.
    if (d > 256) return loop(a_d_stalk_a11, kStalkForever, 209, a_d_keep_away);
  }
  // Reached from 208 to 256, when the wait has run its 128 ticks or the room has become tight.
  VZ_JUMP(a_drone_entry);
}

// Backs away a tick at a time until the distance or the room decides.
VZ_ROUTINE(d_keep_away_back) {
  VZ_BEGIN(d_keep_away_back);
  d_walkb_setup();
  // From 136 to 207 he keeps walking. The other exits call stop_me first, because the walking
  // speed would otherwise stay on.
  for (;;) {
    if (!facing_him()) VZ_JUMP(a_d_turnaround);
    VZ_SLEEP(1);
    next_anirate();
    VZ_JSRP(a_d_beware);
    if (room_near() < kRoomTight) {
      call(a_stop_me);
      VZ_JUMP(a_drone_cornered_choice);
    }
    {
      const u32 d = x_distance();
      if (d < 136) {
        call(a_stop_me);
        VZ_JUMP(a_d_close_in);
      }
      if (d >= 208) {
        call(a_stop_me);
        VZ_JUMP(a_d_keep_away);
      }
    }
  }
}

// Walks on into the middle band's choice: the decision starts over, so its callers are dropped.
VZ_ROUTINE(d_walk_in) {
  VZ_BEGIN(d_walk_in);
  reset_proc_stack();
  return loop(a_d_stalk_a11, kWalkInBudget, 64, a_drone_middle);
}

VZ_ROUTINE(d_approach) {
  VZ_BEGIN(d_approach);
  // Levels 0 and 1 come in by air, though d_jump_in flips only from a suitable distance and walks
  // otherwise.
  VZ_JUMP(diff.get() < 2 ? a_d_jump_in : a_d_close_in);
}

VZ_ROUTINE(d_close_in) {
  VZ_BEGIN(d_close_in);
  VZ_D_RUN_A11(64, 64);
  if (lowkick_punish()) return throw_try();
  // From level 5 the three picks are equal. Below that a short opponent gets the knee, and
  // otherwise the knee takes two of four places while the throw gives way to the sweep.
  if (diff.get() >= 5) return random_do({a_d_close_strike, a_d_knee, a_d_throw_try});
  if (short_him()) VZ_JUMP(a_d_knee);
  return random_do({a_d_close_strike, a_d_knee, a_d_knee, a_d_sweep});
}

// In-flight routines: each fires its air attack once the distance allows, else the flight goes on.
VZ_ROUTINE(fly_kick_128) {
  VZ_BEGIN(fly_kick_128);
  if (x_distance() <= 128) air_attack(a_do_flip_kick);
  VZ_END;
}
VZ_ROUTINE(fly_punch_128) {
  VZ_BEGIN(fly_punch_128);
  if (x_distance() <= 128) air_attack(a_do_flip_punch);
  VZ_END;
}
VZ_ROUTINE(fly_kick_112) {
  VZ_BEGIN(fly_kick_112);
  if (x_distance() < 112) air_attack(a_do_flip_kick);
  VZ_END;
}
VZ_ROUTINE(fly_in_160) {
  VZ_BEGIN(fly_in_160);
  // The attack is chosen at the moment of firing: a punch against an airborne opponent, a kick
  // against one on the ground.
  if (x_distance() <= 160) air_attack(airborne_him() ? a_do_flip_punch : a_do_flip_kick);
  VZ_END;
}
VZ_ROUTINE(fly_up_kick_144) {
  VZ_BEGIN(fly_up_kick_144);
  if (x_distance() <= 144) air_attack(a_do_jumpup_kick);
  VZ_END;
}
// Kicks once the flip has carried the drone past him.
VZ_ROUTINE(fly_kick_passed) {
  VZ_BEGIN(fly_kick_passed);
  if (his_object()) {
    const i32 mine = obj_x(obj(rA8)), his = obj_x(obj(his_object()));
    // The sign of the speed tells which way the flip goes. Moving right, 300 against his 280 has
    // passed; a speed of zero is judged as moving left.
    const bool passed = obj(rA8).oxvel > 0 ? mine >= his : his >= mine;
    if (passed) air_attack(a_do_flip_kick);
  }
  VZ_END;
}

VZ_ROUTINE(d_jump_in) {
  VZ_BEGIN(d_jump_in);
  {
    const u32 d = x_distance();
    // Flips from 181 to 240 only; the kick then waits until the flight has closed to 128.
    if (d > 180 && d <= 240) return flip(true, a_fly_kick_128, a_reaction_exit);
  }
  VZ_JUMP(a_d_walk_in);
}

VZ_ROUTINE(d_flip_punch_in) {
  VZ_BEGIN(d_flip_punch_in);
  return flip(true, a_fly_punch_128, a_reaction_exit);
}

VZ_ROUTINE(d_flip_in) {
  VZ_BEGIN(d_flip_in);
  // Below level 4 the routine is 0, so he flips in without an attack.
  return flip(true, diff.get() >= 4 ? a_fly_in_160 : 0u, a_reaction_exit);
}

VZ_ROUTINE(d_flip_kick_in) {
  VZ_BEGIN(d_flip_kick_in);
  return flip(true, a_fly_kick_112, a_reaction_exit);
}

VZ_ROUTINE(d_flip_out) {
  VZ_BEGIN(d_flip_out);
  // A backward flip needs 112 of room behind. Without it the stack is cleared and the choice is
  // made again from the bands.
  if (room_behind() >= 112) return flip(false, 0, a_reaction_exit);
  reset_proc_stack();
  VZ_JUMP(a_drone_entry_6);
}

VZ_ROUTINE(d_jump_kick_up) {
  VZ_BEGIN(d_jump_kick_up);
  // do_jump_up takes its in-flight routine in rA11, where flip uses the move cell.
  rA11 = a_fly_up_kick_144;
  return jsrp(a_do_jump_up, a_reaction_exit);
}

VZ_ROUTINE(d_walk_flip_over) {
  VZ_BEGIN(d_walk_flip_over);
  VZ_D_STALK_A11(64, 64);
  // rA10 holds what is left of the walk's budget, so it has to be read before another call can
  // change it.
  if (rA10 == 0) VZ_JUMP(a_reaction_exit);
  if (lowkick_punish()) return throw_try();
  VZ_JUMP(a_d_walk_flip_over_flip);
}

VZ_ROUTINE(d_walk_flip_over_flip) {
  VZ_BEGIN(d_walk_flip_over_flip);
  return flip(true, a_fly_kick_passed, a_reaction_exit);
}

// Strikes only after a walk that reached him (a walk that ran out of time goes back to deciding).
VZ_ROUTINE(d_step_strike) {
  VZ_BEGIN(d_step_strike);
  VZ_D_STALK_A11(48, 74);
  if (rA10 == 0) VZ_JUMP(a_reaction_exit);
  return random_do({a_d_close_strike, a_d_knee});
}

VZ_ROUTINE(d_close_strike) {
  VZ_BEGIN(d_close_strike);
  if (airborne_him()) return flurry_low();
  if (short_him()) VZ_JUMP(a_d_knee);
  return jsrp(a_do_elbow, a_reaction_exit);
}

VZ_ROUTINE(d_knee) {
  VZ_BEGIN(d_knee);
  if (airborne_him()) return flurry_low();
  return jsrp(a_do_knee, a_reaction_exit);
}

VZ_ROUTINE(d_throw_try) {
  VZ_BEGIN(d_throw_try);
  // In these three cases no throw is tried and high punches replace it, so callers need not test
  // for them first.
  if (grisked_me() || ask(a_q_is_he_a_boss) || airborne_him()) return flurry_high();
  return jsrp(a_do_body_slam, a_reaction_exit);
}

VZ_ROUTINE(d_flurry_high) {
  VZ_BEGIN(d_flurry_high);
  rA0 = kAniHiPunch;
  rA1 = 2;
  return jsrp(a_d_strike_flurry, a_reaction_exit);
}

VZ_ROUTINE(d_flurry_low) {
  VZ_BEGIN(d_flurry_low);
  rA0 = kAniLoPunch;
  rA1 = 3;
  return jsrp(a_d_strike_flurry, a_reaction_exit);
}

VZ_ROUTINE(d_sweep) {
  VZ_BEGIN(d_sweep);
  // Returns to d_after_sweep rather than reaction_exit, so that a sweep that lands can be followed
  // by getting away.
  return jsrp(a_do_sweep_kick, a_d_after_sweep);
}

VZ_ROUTINE(d_lo_kick) {
  VZ_BEGIN(d_lo_kick);
  return jsrp(a_do_lo_kick, a_reaction_exit);
}

VZ_ROUTINE(d_retreat_away) {
  VZ_BEGIN(d_retreat_away);
  return loop(a_d_retreat_a11, 64, 128, a_reaction_exit);
}

VZ_ROUTINE(d_after_sweep) {
  VZ_BEGIN(d_after_sweep);
  reset_proc_stack();
  if (ask(a_q_is_he_reacting)) return random_do({a_d_escape_side, a_d_retreat_away});
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(d_escape_side) {
  VZ_BEGIN(d_escape_side);
  {
    const EdgeRoom room = my_edge_room();
    // Heads for the roomier side. With more room on the right and the opponent on the left, a
    // backward flip leads there directly; with him on the right, he first has to flip over him.
    if ((room.right > room.left) != he_is_right()) VZ_JUMP(a_d_flip_out);
  }
  return flip(true, diff.get() >= 4 ? a_fly_in_160 : 0u, a_d_escape_side_2);
}

VZ_ROUTINE(d_escape_side_2) {
  VZ_BEGIN(d_escape_side_2);
  check_winner_status();
  // The first flip should have carried him past the opponent, so backward now leads farther into
  // the open side.
  VZ_JUMP(a_d_flip_out);
}

VZ_ROUTINE(d_propell) {
  VZ_BEGIN(d_propell);
  if (grisked_me() || diff.get() < 3) VZ_JUMP(a_d_short_range);
  {
    const i16 row = fighter_row(drone_propell_rows, "drone_propell_rows");
    // A fighter without a row walks in. The test has to be for negative values, since row 0 is a
    // valid move.
    if (row < 0) VZ_JUMP(a_d_walk_in);
    rA0 = static_cast<u32>(row);
  }
  return jsrp(a_do_body_propell, a_reaction_exit);
}

VZ_ROUTINE(d_zap) {
  VZ_BEGIN(d_zap);
  // Checked before the table, so at level 0 or 1, or against these opponents, the fighter's row
  // does not matter and short range is used.
  if (grisked_me() || ask(a_q_is_he_grisked) || ask(a_q_is_he_drelmo) || diff.get() < 2)
    VZ_JUMP(a_d_short_range);
  {
    const i16 row = fighter_row(drone_zap_rows, "drone_zap_rows");
    if (row < 0) VZ_JUMP(a_d_walk_in);
    rA0 = static_cast<u32>(row);
  }
  return jsrp(a_do_zap, a_reaction_exit);
}

VZ_ROUTINE(d_short_range) {
  VZ_BEGIN(d_short_range);
  // Under 72 the low kick comes at once; from 72 on he walks closer first.
  if (x_distance() < 72) VZ_JUMP(a_d_lo_kick);
  VZ_JUMP(a_d_walk_in);
}

}  // namespace vz
