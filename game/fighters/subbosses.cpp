// The sub-bosses Vorth and Wepuru: one set of moves, two nearly identical decision loops, and the
// counter handlers of the table they share with the final boss (which answer by own id).
#include "game/fighters/subbosses.h"

#include "game/fighters/drone_watch.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/turns.h"
#include "game/flow/round.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/specials/boss_throws.h"
#include "game/specials/conditions.h"
#include "game/specials/leaps.h"
#include "game/specials/move_lists.h"
#include "game/specials/rushes.h"
#include "game/specials/stationary.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(boss_strike_tail);
VZ_DECLARE(boss_strike_run);
VZ_DECLARE(boss_after_success);
VZ_DECLARE(subboss_walk_in);
VZ_DECLARE(subboss_psycho_leap);
VZ_DECLARE(wep_roar_exit);
VZ_DECLARE(q_is_he_620);

namespace {

constexpr i16 kSbWepuru = 30, kSbVorth = 32, kSbVetra = 25;
constexpr u32 kSbAniStrikeB = 4, kSbAniStrikeA = 5, kSbAniBig = 11, kSbAniPsycho = 18;
constexpr u32 kSbStrikeB = 0, kSbStrikeA = 1, kSbStrikeBig = 8;
constexpr u32 kSbFlipRepeats = 3;
constexpr u32 kSbStand = 48, kSbNear = 96, kSbClose = 80;
constexpr u32 kSbPsychoGravity = 0xC000, kSbPsychoRate = 0xFFF, kSbPsychoShake = 10u << 16 | 15;
constexpr u32 kSbAnswerNear = 112;

constexpr u32 sb_px(u32 n) { return n << 16; }
i16 sb_me() { return obj(rA8).ochar; }
bool sb_grisked_me() { return drone_asks(a_q_am_i_grisked); }
u32 sb_his_height() {
  KeepRegs keep{rA0};
  get_his_dog();
  const u32 h = rA0;
  return h;
}
u32 sb_repeats(u16 word) {
  KeepRegs keep{rA1, rA3};
  count_q_repeats(word);
  const u32 n = rA3;
  return n;
}
// The counter of the round against the jump limit, then the jump chance, both by difficulty.
bool sb_jump_allowed() {
  KeepRegs keep{rA0, rC};
  get_diff_word(boss_jump_limits.addr());
  const bool under = static_cast<u16>(c_wep_dummy.get()) <= static_cast<u16>(rA0);
  bool yes = false;
  if (under) {
    ask_mr_diff(boss_jump_chances.addr());
    yes = rC;
  }
  return yes;
}
void sb_count_jump() { c_wep_dummy.set(static_cast<i16>(c_wep_dummy.get() + 1)); }
// striker's arguments: animation, ticks a frame, action word, test ticks, strike.
void sb_striker_args(u32 ani, u32 action, u32 ticks, u32 strike) {
  rA9 = ani;
  rA0 = 3;
  rA1 = action;
  rA10 = ticks;
  rA11 = strike;
}
// The strike tail's waits after a clean hit, a block and a miss, packed for the process stack;
// the big strike's mark sets its end word.
constexpr u32 kSbBigEnd = 1u << 24;
constexpr u32 sb_waits(u32 hit, u32 blocked, u32 missed) {
  return hit | blocked << 8 | missed << 16;
}
// After striker: rA10 the wait for how it went, rA11 = 1 for a clean hit.
void sb_tail_waits(u32 hit, u32 blocked, u32 missed) {
  const bool clean = rC && !rB2;
  rA10 = !rC ? missed : rB2 ? blocked : hit;
  rA11 = clean;
}

}  // namespace

// ---- the strikes ----

VZ_ROUTINE(boss_strike_b) {
  VZ_BEGIN(boss_strike_b);
  call(a_init_special);
  ochar_sound_of(3);
  sb_striker_args(kSbAniStrikeB, 0, 3, kSbStrikeB);
  push(sb_waits(18, 8, 8));
  VZ_JUMP(a_boss_strike_run);
}

VZ_ROUTINE(boss_strike_a) {
  VZ_BEGIN(boss_strike_a);
  call(a_init_special);
  ochar_sound_of(7);
  sb_striker_args(kSbAniStrikeA, 0, 4, kSbStrikeA);
  push(sb_waits(18, 8, 8));
  VZ_JUMP(a_boss_strike_run);
}

VZ_ROUTINE(boss_big_strike) {
  VZ_BEGIN(boss_big_strike);
  call(a_init_special);
  rsnd_big_whoosh();
  ochar_sound_of(3);
  sb_striker_args(kSbAniBig, kActUppercut, 3, kSbStrikeBig);
  push(sb_waits(29, 16, 8) | kSbBigEnd);
  VZ_JUMP(a_boss_strike_run);
}

// striker's arguments set, the waits on the process stack: the strike, then the tail.
VZ_ROUTINE(boss_strike_run) {
  VZ_BEGIN(boss_strike_run);
  VZ_JSRP(a_striker);
  {
    const u32 waits = pop();
    if (waits & kSbBigEnd) fighter(rA13).paction = kActUppercutBack;
    sb_tail_waits(waits & 0xFF, waits >> 8 & 0xFF, waits >> 16 & 0xFF);
  }
  VZ_JUMP(a_boss_strike_tail);
}

// rA10 the wait, rA11 a clean hit: the rest of the animation, then (after a hit) the choice.
VZ_ROUTINE(boss_strike_tail) {
  VZ_BEGIN(boss_strike_tail);
  VZ_SLEEP(rA10);
  VZ_ANIMATE(4);
  if (!rA11) VZ_JUMP(a_reaction_exit);
  VZ_JUMP(a_boss_after_success);
}

VZ_ROUTINE(boss_after_success) {
  VZ_BEGIN(boss_after_success);
  if (drone_roll(250)) return jsrp(a_wep_roar, a_reaction_exit);
  rA10 = kSbStand;
  return jsrp(a_d_stance_pause, a_reaction_exit);
}

// ---- the picks ----

namespace {
Flow sb_pick(const CodePoint& move, const CodePoint& fallback) {
  if (boss_he_is_boss() || sb_grisked_me()) return Flow::to(fallback.address());
  return jsrp(move.address(), a_boss_after_success);
}
}  // namespace

VZ_ROUTINE(vorth_grab_pick) {
  VZ_BEGIN(vorth_grab_pick);
  return sb_pick(a_do_zv_grab, a_boss_strike_a);
}

VZ_ROUTINE(vorth_throw_pick) {
  VZ_BEGIN(vorth_throw_pick);
  return sb_pick(a_vorth_slam, a_boss_big_strike);
}

VZ_ROUTINE(wepuru_grab_pick) {
  VZ_BEGIN(wepuru_grab_pick);
  return sb_pick(a_do_wep_grab, a_boss_strike_a);
}

VZ_ROUTINE(wepuru_throw_pick) {
  VZ_BEGIN(wepuru_throw_pick);
  return sb_pick(a_wepuru_slam, a_boss_big_strike);
}

// ---- the checks ----

void boss_fireball_check() {
  if (drone_dist() < 128) return;
  if (!drone_roll(diff_word(boss_zap_chances.addr()))) return;
  if (sb_grisked_me() || drone_asks(a_q_is_he_grisked) || drone_asks(a_q_is_he_drelmo)) return;
  jump(a_d_zap);
}

void boss_psycho_check() {
  if (drone_dist() < 160) return;
  // Leading the match, the boss may jump past the round's limit (up to 8); a failed roll there
  // still has the limit and the chance.
  const bool dominating =
      drone_asks(a_boss_dominating_lite) && static_cast<u16>(c_wep_dummy.get()) <= 8;
  if (!(dominating && drone_roll(500)) && !sb_jump_allowed()) return;
  sb_count_jump();
  jump(a_boss_psycho_jump);
}

void wepuru_roar_check() {
  if (!sb_jump_allowed()) return;
  sb_count_jump();
  jump(a_wep_roar_exit);
}

VZ_ROUTINE(wep_roar_exit) {
  VZ_BEGIN(wep_roar_exit);
  return jsrp(a_wep_roar, a_reaction_exit);
}

// ---- the psycho jump ----

VZ_ROUTINE(boss_psycho_jump) {
  VZ_BEGIN(boss_psycho_jump);
  if (drone_roll(400)) {
    rA11 = 0;
    VZ_JSRP(a_subboss_psycho_leap);
  }
  rA11 = 0u - sb_px(8);
  VZ_JSRP(a_subboss_psycho_leap);
  VZ_JUMP(a_reaction_exit);
}

// rA11: the x speed away from him (16.16).
VZ_ROUTINE(subboss_psycho_leap) {
  VZ_BEGIN(subboss_psycho_leap);
  VZ_ANIMATE_A9(kSbAniPsycho | 3u << 16);
  ochar_sound_of(6);
  boss_flight(rA11, sb_px(10), kSbPsychoGravity, kSbPsychoRate, rA9);
  VZ_JSRP(a_flight);
  reaction_shake(kSbPsychoShake);
  get_char_ani(kSbAniPsycho);
  do_next_a9_frame();
  ochar_sound_of(9);
  VZ_SLEEP(16);
  VZ_RETS;
}

// ---- the decision loops ----

VZ_ROUTINE(boss_ai_32) {
  VZ_BEGIN(boss_ai_32);
  boss_fireball_check();
  if (drone_dist() >= 224 && drone_roll(200)) return jsrp(a_do_zv_spin, a_reaction_exit);
  boss_psycho_check();
  face_opponent();
  VZ_JUMP(a_subboss_walk_in);
}

VZ_ROUTINE(boss_ai_30) {
  VZ_BEGIN(boss_ai_30);
  boss_fireball_check();
  if (drone_roll(200) && !sb_grisked_me()) return jsrp(a_do_wep_stomp, a_reaction_exit);
  VZ_JUMP(a_wepuru_ai_walk);
}

VZ_ROUTINE(wepuru_ai_walk) {
  VZ_BEGIN(wepuru_ai_walk);
  boss_psycho_check();
  face_opponent();
  VZ_JUMP(a_subboss_walk_in);
}

VZ_ROUTINE(q_is_he_below_40) {
  VZ_BEGIN(q_is_he_below_40);
  rC = sb_his_height() < 40;
  VZ_END;
}

VZ_ROUTINE(q_is_he_below_3) {
  VZ_BEGIN(q_is_he_below_3);
  rC = sb_his_height() < 3;
  VZ_END;
}

// The walk in both loops share, to within 96 pixels, and what they do there.
VZ_ROUTINE(subboss_walk_in) {
  VZ_BEGIN(subboss_walk_in);
  for (;;) {
    d_walkf_setup();
    do {
      if (!facing_him()) VZ_JUMP(a_d_turnaround);
      VZ_SLEEP(1);
      next_anirate();
      VZ_JSRP(a_d_beware);
    } while (drone_dist() > kSbNear);
    if (his_action_word() == kActFlipHitFall) {
      // A flip attack that keeps landing on him is punished with a throw.
      if ((sb_repeats(kActFlipKick) >= kSbFlipRepeats ||
           sb_repeats(kActFlipPunch) >= kSbFlipRepeats) &&
          drone_roll(700))
        VZ_JUMP(sb_me() == kSbWepuru ? a_wepuru_throw_pick : a_vorth_throw_pick);
      rA10 = kSbStand;
      return jsrp(a_d_stance_pause, a_reaction_exit);
    }
    if (sb_me() == kSbWepuru && !drone_asks(a_q_is_he_airborn) && drone_roll(300))
      VZ_JUMP(a_wepuru_throw_pick);
    if (!his_object() || obj(his_object()).oyvel >= 0) break;
    VZ_STANCE_WAIT_YES(kSbStand, a_q_is_he_below_40);
    if (drone_roll(500)) break;
    VZ_STANCE_WAIT_YES(kSbStand, a_q_is_he_below_3);
  }
  if (sb_me() == kSbWepuru) {
    wepuru_roar_check();
    return random_do({a_boss_strike_b, a_boss_strike_a, a_wepuru_grab_pick, a_boss_big_strike,
                      a_wepuru_throw_pick});
  }
  if (drone_dist() <= kSbClose)
    return random_do({a_boss_strike_a, a_boss_strike_b, a_boss_big_strike});
  return random_do({a_vorth_grab_pick, a_vorth_throw_pick});
}

// ---- the counter handlers of the shared table ----

bool boss_watch_roll() {
  KeepRegs keep{rC};
  const bool yes = boss_dominates() ? drone_roll(75) : boss_ladder_roll(boss_strike_watch_chances);
  return yes;
}

VZ_ROUTINE(boss_near_answer) {
  VZ_BEGIN(boss_near_answer);
  switch (sb_me()) {
    case kSbVetra: VZ_JUMP(a_vo_charge);
    case kSbVorth: return jsrp(a_do_zv_spin, a_reaction_exit);
    default:
      if (sb_grisked_me()) VZ_JUMP(a_wepuru_ai_walk);
      return jsrp(a_do_wep_stomp, a_reaction_exit);
  }
}

VZ_ROUTINE(boss_far_answer) {
  VZ_BEGIN(boss_far_answer);
  if (sb_me() == kSbVetra) VZ_JUMP(a_vo_zap);
  if (drone_asks(a_q_is_he_grisked)) VZ_JUMP(a_reaction_exit);
  VZ_JUMP(a_d_zap);
}

VZ_ROUTINE(boss_proj_answer) {
  VZ_BEGIN(boss_proj_answer);
  if (!drone_roll(800)) VZ_JUMP(a_return_to_beware);
  if (!boss_ladder_roll(boss_zap_answer_chances)) {
    face_opponent();
    VZ_JSRP(a_do_block_hi);
    VZ_JSRP(a_wait_proj_spawn);
    VZ_JSRP(a_wait_proj_pass);
    VZ_JUMP(a_reaction_exit);
  }
  VZ_JUMP(drone_dist() < kSbAnswerNear ? a_boss_near_answer : a_boss_far_answer);
}

VZ_ROUTINE(boss_close_answer) {
  VZ_BEGIN(boss_close_answer);
  if (drone_dist() < kSbAnswerNear || sb_me() == kSbWepuru) VZ_JUMP(a_boss_near_answer);
  if (sb_me() == kSbVetra) VZ_JUMP(a_vo_air_charge);
  return jsrp(a_do_zv_spin, a_reaction_exit);
}

VZ_ROUTINE(boss_strike_watch) {
  VZ_BEGIN(boss_strike_watch);
  if (!boss_watch_roll()) VZ_JUMP(a_return_to_beware);
  if (drone_dist() > 112) VZ_JUMP(a_boss_forget_action);
  VZ_JUMP(a_d_block);
}

VZ_ROUTINE(boss_long_strike_watch) {
  VZ_BEGIN(boss_long_strike_watch);
  if (!boss_watch_roll()) VZ_JUMP(a_return_to_beware);
  if (drone_dist() > 208) VZ_JUMP(a_boss_far_answer);
  VZ_JUMP(a_d_block);
}

VZ_ROUTINE(boss_travel_watch) {
  VZ_BEGIN(boss_travel_watch);
  if (drone_dist() > 144) VZ_JUMP(a_boss_forget_action);
  VZ_JUMP(a_d_block);
}

VZ_ROUTINE(boss_620_answer) {
  VZ_BEGIN(boss_620_answer);
  if (drone_roll(500)) VZ_JUMP(a_return_to_beware);
  if (drone_roll(400)) VZ_JUMP(a_vo_laugh);
  VZ_STANCE_WAIT_NO(192, a_q_is_he_620);
  rA10 = 64;
  return jsrp(a_d_stance_pause, a_reaction_exit);
}

VZ_ROUTINE(q_is_he_620) {
  VZ_BEGIN(q_is_he_620);
  rC = his_action_word() == kActStunned;
  VZ_END;
}

VZ_ROUTINE(boss_62f_answer) {
  VZ_BEGIN(boss_62f_answer);
  if (!drone_roll(700)) VZ_JUMP(a_return_to_beware);
  VZ_JUMP(sb_me() == kSbVetra ? a_vo_kick : a_boss_strike_a);
}

}  // namespace vz
