// The computer opponent's walks and waits, a tick at a time with the watch on the opponent each
// tick, its strike flurry, and the blocks and recoveries the reactions hand it back through.
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/drone.h"
#include "game/fighters/falls.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/turns.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(beware_frames);

namespace {

constexpr u32 kRoomTight = 80;
constexpr u32 kStalkForever = 0x7D00;
constexpr u32 kFlurryStrikes = 7, kFlurryPause = 2, kFlurryRate = 3;
constexpr u32 kWaitAttack = 128;
constexpr u32 kLandTicks = 2, kDuckHoldTicks = 1, kBlockLowTicks = 3, kPostBlockTicks = 3;

FighterData& me() { return fighter(rA13); }
// The predicate in rA11, with the registers the loop keeps.
bool predicate() {
  {
    KeepRegs keep{rA9, rA10, rA11};
    call(rA11);
  }
  return rC;
}
// One tick of budget used: true when it is spent.
bool spent() { return rA10 == 0 || --rA10 == 0; }

// A boss has no run: he walks where another would run.
void run_or_walk() {
  if (drone_asks(a_q_am_i_a_boss))
    d_walkf_setup();
  else
    run_setup();
}

// The distance loops and the run leave stopped.
Flow dist_retp() {
  call(a_stop_me);
  return rets();
}
Flow cornered() {
  call(a_stop_me);
  reset_proc_stack();
  return Flow::to(a_drone_cornered_choice);
}

// A walk, a run or a pause a tick at a time with the watch each tick: what it does each tick and
// what ends it besides the budget in rA10.
enum class Goal : u8 { None, Closer, Farther, Predicate };  // than rA11; the predicate in rA11
struct Walk {
  bool turns;   // he is behind: the turn-around
  bool winner;  // the round's end is watched
  bool turbo;   // a run spends the turbo bar
  bool corner;  // a retreat out of room leaves for the cornered choice
  Goal goal;
  bool stops;  // leaves stopped
};
constexpr Walk kStalk{true, true, false, false, Goal::Closer, true};
constexpr Walk kRunClose{true, true, true, false, Goal::Closer, true};
constexpr Walk kRunUntil{false, true, true, false, Goal::Predicate, true};
constexpr Walk kRetreatFar{true, false, false, true, Goal::Farther, true};
constexpr Walk kWalkUntil{true, true, false, false, Goal::Predicate, false};
constexpr Walk kRetreatUntil{true, false, false, true, Goal::Predicate, false};
constexpr Walk kPause{true, true, false, false, Goal::None, false};

enum class End : u8 { On, Done, Cornered };
void walk_step(const Walk& w) {
  if (w.winner) check_winner_status();
  next_anirate();
  if (w.turbo) reduce_turbo_bar();
}
End walk_end(const Walk& w) {
  if (w.corner && drone_room_near() < kRoomTight) return End::Cornered;
  bool reached = false;
  switch (w.goal) {
    case Goal::None: break;
    case Goal::Closer: reached = drone_dist() < rA11; break;
    case Goal::Farther: reached = drone_dist() > rA11; break;
    case Goal::Predicate: reached = predicate(); break;
  }
  return reached || spent() ? End::Done : End::On;
}
Flow walk_over(const Walk& w, End e) {
  if (e == End::Cornered) return cornered();
  return w.stops ? dist_retp() : rets();
}

// The flurry's animation (pcell9 low half) at `part`, for mframew at the flurry's rate.
void flurry_part(u32 part) {
  find_ani_part_a14(me().pcell9 & 0xFFFF, part);
  rA0 = kFlurryRate;
}
// The flurry's strike (pcell9 high half) tests this tick: false when it missed or was the last.
bool flurry_strike_lands() {
  strike_check_a0(me().pcell9 >> 16);
  return rC && --me().pcell8 != 0;
}

}  // namespace

// The loop of a walk `w`, written into each walk's own body: its sleep and its call of the watch
// are that routine's resume points.
#define VZ_WATCHED_WALK(w)                                                     \
  for (;;) {                                                                   \
    if ((w).turns && !facing_him()) VZ_JUMP(a_d_turnaround);                   \
    VZ_SLEEP(1);                                                               \
    walk_step(w);                                                              \
    VZ_JSRP(a_d_beware);                                                       \
    if (const End end = walk_end(w); end != End::On) return walk_over(w, end); \
  }

// Holds the stance, the watch each tick, until the predicate in rA11 answers `want` (rC = want)
// or the budget in rA10 runs out (rC = 0; rA10 says which it was).
#define VZ_STANCE_WAIT(want)                    \
  d_stance_keep();                              \
  for (;;) {                                    \
    if (!facing_him()) VZ_JUMP(a_d_turnaround); \
    next_anirate();                             \
    VZ_JSRP(a_d_beware);                        \
    if (predicate() == (want)) {                \
      rC = (want);                              \
      VZ_RETS;                                  \
    }                                           \
    VZ_SLEEP(1);                                \
    if (spent()) {                              \
      rC = 0;                                   \
      VZ_RETS;                                  \
    }                                           \
  }

// ---- walks ----

VZ_ROUTINE(d_stalk_a11_long) {
  VZ_BEGIN(d_stalk_a11_long);
  rA10 = kStalkForever;
  VZ_JUMP(a_d_stalk_a11);
}

VZ_ROUTINE(d_stalk_a11) {
  VZ_BEGIN(d_stalk_a11);
  face_opponent();
  d_walkf_setup();
  VZ_WATCHED_WALK(kStalk);
}

VZ_ROUTINE(d_run_a11) {
  VZ_BEGIN(d_run_a11);
  face_opponent();
  run_or_walk();
  VZ_WATCHED_WALK(kRunClose);
}

VZ_ROUTINE(d_run_until) {
  VZ_BEGIN(d_run_until);
  face_opponent();
  run_or_walk();
  VZ_WATCHED_WALK(kRunUntil);
}

VZ_ROUTINE(d_retreat_a11) {
  VZ_BEGIN(d_retreat_a11);
  face_opponent();
  d_walkb_setup();
  VZ_WATCHED_WALK(kRetreatFar);
}

VZ_ROUTINE(d_walk_until) {
  VZ_BEGIN(d_walk_until);
  face_opponent();
  d_walkf_setup();
  VZ_WATCHED_WALK(kWalkUntil);
}

VZ_ROUTINE(d_retreat_until) {
  VZ_BEGIN(d_retreat_until);
  face_opponent();
  d_walkb_setup();
  VZ_WATCHED_WALK(kRetreatUntil);
}

// ---- waits ----

// rC = 1 when the predicate came true, 0 when the budget ran out.
VZ_ROUTINE(stance_wait_yes) {
  VZ_BEGIN(stance_wait_yes);
  VZ_STANCE_WAIT(true);
}

// rC = 0 both ways; rA10 says whether the budget ran out.
VZ_ROUTINE(stance_wait_no) {
  VZ_BEGIN(stance_wait_no);
  VZ_STANCE_WAIT(false);
}

// Keeps the pose; no watch.
VZ_ROUTINE(d_hold_until) {
  VZ_BEGIN(d_hold_until);
  for (;;) {
    VZ_SLEEP(1);
    if (predicate()) VZ_RETS;
    if (spent()) VZ_RETS;
  }
}

VZ_ROUTINE(d_stance_pause) {
  VZ_BEGIN(d_stance_pause);
  d_stance_keep();
  VZ_WATCHED_WALK(kPause);
}

VZ_ROUTINE(d_wait_nonattack) {
  VZ_BEGIN(d_wait_nonattack);
  for (;;) {
    VZ_SLEEP(1);
    if (spent() || !drone_asks(a_q_is_he_attacking)) VZ_RETS;
  }
}

// ---- scripts with the watch ----

VZ_ROUTINE(d_beware_mframew) {
  VZ_BEGIN(d_beware_mframew);
  me().pans_action = 0;
  VZ_JUMP(a_beware_frames);
}

// rA9 script, rA0 ticks a frame: to its end word, the watch every tick.
VZ_ROUTINE(beware_frames) {
  VZ_BEGIN(beware_frames);
  init_anirate();
  do_next_a9_frame();
  if (rZ) VZ_RETS;
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    if (rZ) VZ_RETS;
    VZ_JSRP(a_d_beware);
  }
}

// ---- the strike flurry ----

// rA0 animation, rA1 strike: up to seven strikes while they land, then a retraction. The two
// fists take turns: the front one plays part 1 first and part 3 after each round (part 2 is the
// back fist's), and a miss closes with part 4 after the front fist, part 5 after the back one, so
// each closing follows the fist that struck last.
VZ_ROUTINE(d_strike_flurry) {
  VZ_BEGIN(d_strike_flurry);
  push(rA9);
  me().pcell9 = rA0 | rA1 << 16;
  me().pcell8 = kFlurryStrikes;
  me().panirate = kFlurryPause;
  call(a_init_special);
  rA10 = 1;  // the part the front fist plays next
  for (;;) {
    flurry_part(rA10);
    VZ_JSRP(a_mframew);
    if (!flurry_strike_lands()) {
      rA10 = 4;
      break;
    }
    VZ_SLEEP(kFlurryPause);
    flurry_part(2);
    VZ_JSRP(a_mframew);
    if (!flurry_strike_lands()) {
      rA10 = 5;
      break;
    }
    VZ_SLEEP(kFlurryPause);
    rA10 = 3;
  }
  flurry_part(rA10);
  VZ_JSRP(a_mframew);
  rA9 = pop();
  VZ_RETS;
}

// ---- blocks and recoveries ----

VZ_ROUTINE(d_block) {
  VZ_BEGIN(d_block);
  face_opponent();
  VZ_JSRP(a_do_block_hi);
  VZ_D_WAIT_NONATTACK(kWaitAttack);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(d_block_low) {
  VZ_BEGIN(d_block_low);
  call(a_stop_me);
  face_opponent();
  get_char_ani(kAniDuckBlock);
  VZ_ACT_MFRAMEW(kBlockLowTicks, kActDuckBlock);
  VZ_D_WAIT_NONATTACK(kWaitAttack);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(d_block_proj) {
  VZ_BEGIN(d_block_proj);
  VZ_STANCE_WAIT_NO(48, a_q_his_proj_gone);
  VZ_JSRP(a_do_block_hi);
  VZ_D_HOLD_UNTIL(80, a_q_his_proj_gone);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(d_post_block) {
  VZ_BEGIN(d_post_block);
  if (drone_asks(a_q_is_he_attacking)) {
    me().paction = kActBlock;
    VZ_D_WAIT_NONATTACK(kWaitAttack);
  }
  me().paction = kActWalk;
  am_i_short();
  rA11 = rC;  // crouched
  pose_a9((rA11 ? kAniDuckBlock : kAniBlock) | 1u << 16);
  for (rA10 = kPostBlockTicks; rA10; --rA10) {
    VZ_SLEEP(1);
    VZ_JSRP(a_d_beware);
  }
  pose_a9(rA11 ? kAniDuckBlock : kAniBlock);
  for (rA10 = kPostBlockTicks; rA10; --rA10) {
    VZ_SLEEP(1);
    VZ_JSRP(a_d_beware);
  }
  if (rA11) return jsrp(a_d_rise, a_reaction_exit);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(drone_post_duck_hit) {
  VZ_BEGIN(drone_post_duck_hit);
  VZ_D_WAIT_NONATTACK(kWaitAttack);
  return jsrp(a_do_backup, a_reaction_exit);
}

VZ_ROUTINE(d_turnaround) {
  VZ_BEGIN(d_turnaround);
  reset_proc_stack();
  if (facing_him()) VZ_JUMP(a_reaction_exit);
  call(a_stop_me);
  get_char_ani(kAniTurnAround);
  turn_at_once_if_empty();
  get_char_long(ta_speeds.addr());
  rA0 &= 0xFFFF;
  return jsrp(a_beware_frames, a_reaction_exit);
}

// rA11: the get-up animation the fall chose.
VZ_ROUTINE(d_getup) {
  VZ_BEGIN(d_getup);
  me().paction = kActGetUp;
  me().pans_action = 0;
  get_char_ani(rA11 == kAniGetup2 ? kAniGetup2 : kAniGetup);
  rA0 = ochar_getup_rates.addr();
  get_char_word();
  return jsrp(a_beware_frames, a_reaction_exit);
}

// The landing frames of the straight jump (its first part, last frame first) with the watch.
VZ_ROUTINE(d_land) {
  VZ_BEGIN(d_land);
  me().pans_action = 0;
  pose_a9(kAniJumpUp | 1u << 16);
  VZ_SLEEP(kLandTicks);
  VZ_JSRP(a_d_beware);
  pose_a9(kAniJumpUp);
  VZ_SLEEP(kLandTicks);
  VZ_JSRP(a_d_beware);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(d_duck_hold) {
  VZ_BEGIN(d_duck_hold);
  me().paction = kActDuck;
  call(a_stop_me);
  face_opponent();
  get_char_ani(kAniDuck);
  rA0 = kDuckHoldTicks;
  VZ_JUMP(a_mframew);
}

#undef VZ_WATCHED_WALK
#undef VZ_STANCE_WAIT

}  // namespace vz
