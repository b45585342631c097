// The computer opponent's counters, one handler per row of action words, and the tables that
// name them. A handler runs where the watch interrupted a loop: it starts a counter-move, or
// gives up and the loop goes on (return_to_beware).
#include <utility>

#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/drone_watch.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/strikes.h"
#include "game/fighters/turns.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/specials/moves.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(do_jump_up);
VZ_DECLARE(duck_turnaround);

namespace {

FighterData& me() { return fighter(rA13); }
i16 me_action() { return me().paction; }

u32 my_id() {
  const u32 id = static_cast<u16>(obj(rA8).ochar);
  // An id outside the roster becomes 0, so the tables read with it stay in range.
  return id < kCharacters ? id : 0;
}
// 0xFFFF stands for no opponent object and equals no id the handlers compare with.
u32 his_id() { return his_object() ? static_cast<u16>(obj(his_object()).ochar) : 0xFFFF; }
u32 d() { return drone_dist(); }
i32 his_dog() {
  KeepRegs keep{rA0, rA2};
  // get_his_dog answers in rA0; the value is copied to a local before the registers are put back,
  // so a handler may ask at any point.
  get_his_dog();
  const i32 v = static_cast<i32>(rA0);
  return v;
}
i32 his_yvel() { return his_object() ? obj(his_object()).oyvel : 0; }
i32 his_xvel() { return his_object() ? obj(his_object()).oxvel : 0; }
bool reach() { return drone_asks(a_q_will_he_reach_me); }
bool airborne() { return drone_asks(a_q_is_he_airborn); }
bool react() { return drone_chance(drone_react_chances); }
bool zap_answer() { return drone_chance(drone_zap_answer_chances); }
bool strike_would_hit(u32 strike) {
  // rC is kept as well, so the question leaves no trace in the registers and its answer is the
  // return value alone.
  KeepRegs keep{rA0, rC};
  strike_check_a0_test(strike);
  const bool hits = rC;
  return hits;
}

// The word stays recorded in pans_action, so a refused attack is not rolled for again until his
// action changes. Use look_again when the same word should get another chance.
Flow give_up() { return Flow::to(a_return_to_beware); }
// Gives up and forgets his word, so the next tick looks at it again.
Flow look_again() { return Flow::to(a_d_forget); }
Flow to(u32 routine) { return Flow::to(routine); }
// A move with its row in rA0, ending in reaction_exit.
Flow move(u32 routine, u32 row) {
  // The row must be in rA0 before the jump to the routine, which reads it from there.
  rA0 = row;
  return jsrp(routine, a_reaction_exit);
}
Flow start(u32 routine) { return jsrp(routine, a_reaction_exit); }
// The drone's own projectile or body-propelled attack by its row (-1: it walks in).
Flow own_row(const GameArray<i16, kCharacters>& rows, u32 routine, u32 then) {
  const i16 row = rows.get(my_id());
  // A negative row means this fighter has no such attack, and the drone walks in instead. The
  // caller's `then` is dropped in that case.
  if (row < 0) return to(a_d_walk_in);
  rA0 = static_cast<u32>(row);
  return jsrp(routine, then);
}
Flow own_zap() { return own_row(drone_zap_rows, a_do_zap, a_reaction_exit); }
Flow own_propell() { return own_row(drone_propell_rows, a_do_body_propell, a_reaction_exit); }
// The process his 0x0202 move leaves out (0x0205 against player 1, 0x0204 against player 2).
bool his_shot_alive() {
  KeepRegs keep{rA0, rA1};
  existp(obj(rA8).oid == 2 ? 0x204u : 0x205u, 0xFFFF);
  const bool alive = !rZ;
  return alive;
}
// "repeat" with one routine for both outcomes: false when the attack is let go.
bool repeats() { return drone_repeat(his_action_word()) != Repeat::kIgnore; }

}  // namespace

// ---- the predicates the handlers wait on ----

#define VZ_DRONE_WAITS_FOR(name, expr) \
  VZ_ROUTINE(name) {                   \
    VZ_BEGIN(name);                    \
    rC = (expr);                       \
    VZ_END;                            \
  }
// These give the wait loops their stopping conditions in rC. With no opponent object his speeds
// read as 0, so the slow-rise and not-rising tests pass and the wait ends. The slow-rise pair
// accepts both signs, which catches him around the top of his arc, just before or just after it.
VZ_DRONE_WAITS_FOR(dw_near_240, d() < 240)
VZ_DRONE_WAITS_FOR(dw_near_176_or_proj, d() < 176 || drone_asks(a_q_his_proj_out))
VZ_DRONE_WAITS_FOR(dw_proj_gone_or_112, drone_asks(a_q_his_proj_gone) || d() <= 112)
VZ_DRONE_WAITS_FOR(dw_far_160, d() > 160)
VZ_DRONE_WAITS_FOR(dw_off_travel_or_128, act_category(his_action_word()) != kCatTravel || d() < 128)
VZ_DRONE_WAITS_FOR(dw_off_travel_or_112, act_category(his_action_word()) != kCatTravel || d() < 112)
VZ_DRONE_WAITS_FOR(dw_not_020c_or_112, his_action_word() != kActDiveAttack || d() < 112)
VZ_DRONE_WAITS_FOR(dw_landed_or_050a, his_action_word() == kActAirRecover || !airborne())
VZ_DRONE_WAITS_FOR(dw_his_shot_alive, his_shot_alive())
VZ_DRONE_WAITS_FOR(dw_falling_low_80, his_yvel() > 0 && his_dog() <= 80)
VZ_DRONE_WAITS_FOR(dw_within_64_off_ground, his_dog() <= 64)
VZ_DRONE_WAITS_FOR(dw_slow_rise_20000, his_yvel() <= 0x20000 && his_yvel() >= -0x20000)
VZ_DRONE_WAITS_FOR(dw_slow_rise_10000, his_yvel() <= 0x10000 && his_yvel() >= -0x10000)
VZ_DRONE_WAITS_FOR(dw_not_rising, his_yvel() >= 0)
VZ_DRONE_WAITS_FOR(dw_falling, his_yvel() > 0)
VZ_DRONE_WAITS_FOR(dw_falling_low_112, his_yvel() > 0 && his_dog() <= 112)
VZ_DRONE_WAITS_FOR(dw_within_128, d() <= 128)
VZ_DRONE_WAITS_FOR(dw_within_112, d() <= 112)
VZ_DRONE_WAITS_FOR(dw_within_176, d() <= 176)
#undef VZ_DRONE_WAITS_FOR

// ---- moves the handlers end in ----

#define VZ_DRONE_THEN(name, body) \
  VZ_ROUTINE(name) {              \
    VZ_BEGIN(name);               \
    body;                         \
  }
VZ_DRONE_THEN(dw_uppercut, return start(a_do_uppercut))
VZ_DRONE_THEN(dw_hi_kick, return start(a_do_hi_kick))
VZ_DRONE_THEN(dw_own_zap, return own_zap())
VZ_DRONE_THEN(dw_close_in_after, return to(a_d_close_in))
VZ_DRONE_THEN(dw_propell_28, return move(a_do_body_propell, 28))
VZ_DRONE_THEN(dw_propell_1, return move(a_do_body_propell, 1))
VZ_DRONE_THEN(dw_propell_35, return move(a_do_body_propell, 35))
VZ_DRONE_THEN(dw_axe_up, return start(a_do_axe_up))
VZ_DRONE_THEN(dw_vae_scream, return start(a_do_vae_scream))
VZ_DRONE_THEN(dw_quake_far, return d() >= 176 ? start(a_do_quake) : to(a_reaction_exit))
VZ_DRONE_THEN(dw_run_in_throw, return drone_loop(a_d_run_a11, 64, 64, a_d_throw_try))
VZ_DRONE_THEN(dw_stalk_away, return drone_loop(a_d_stalk_a11, 128, 160, a_reaction_exit))
#undef VZ_DRONE_THEN

// An in-flight routine of the straight jump: high enough, the own projectile in the air.
VZ_ROUTINE(dw_air_zap) {
  VZ_BEGIN(dw_air_zap);
  {
    // distance_from_ground overwrites these registers, so they are saved by hand and restored
    // before the height test.
    const u32 s0 = rA0, s2 = rA2;
    distance_from_ground();
    const i32 up = static_cast<i32>(rA0);
    rA0 = s0, rA2 = s2;
    if (up >= 64) {
      // Id 34 uses row 59 in the air instead of its table row. A negative row fires nothing and
      // the jump simply goes on.
      const i16 row = my_id() == 34 ? 59 : drone_zap_rows.get(my_id());
      if (row >= 0) {
        rA0 = static_cast<u32>(row);
        drone_air_attack(a_do_zap);
      }
    }
  }
  VZ_END;
}

// ---- category 0: his projectiles ----

VZ_ROUTINE(dw_proj_common) {
  VZ_BEGIN(dw_proj_common);
  // After the roll, some ids answer with a fixed move. The others go by distance: 150 ducks under
  // at once, 190 strikes if row 4 lands and else flip kicks, 220 runs in and ducks, 300 runs until
  // under 240 and then flip kicks.
  if (!repeats()) return give_up();
  switch (my_id()) {
    // Ends in d_close_in, so this fighter follows up its move instead of going through
    // reaction_exit.
    case 16: rA0 = 26; return jsrp(a_do_stationary, a_d_close_in);
    case 7:
    case 11:
    case 14:
    case 17: return own_propell();
    case 3: return move(a_do_stationary, 4);
    case 8: return move(a_do_body_propell, 10);
    case 13: return move(a_do_zap, 23);
    default: break;
  }
  if (his_id() == 8) return to(a_d_block_proj);
  {
    const u32 dist = d();
    if (dist < 160) return to(a_d_duck_under);
    if (dist > 240) return drone_loop(a_d_run_until, 48, a_dw_near_240, a_d_flip_kick_in);
    // Runs at most 48 ticks, ending early once he is under 176 or his projectile is out, so the
    // duck is not started too late.
    if (dist > 208) return drone_loop(a_d_run_until, 48, a_dw_near_176_or_proj, a_d_duck_under);
  }
  {
    // f holds the fallback; d_strike_if_hits replaces it and returns true when that strike would
    // land, and otherwise leaves it as it is.
    Flow f = give_up();
    if (d_strike_if_hits(4, f)) return f;
  }
  if (d() < 182) return to(a_d_duck_under);
  return to(d() < 240 ? a_d_flip_kick_in : a_d_jump_proj);
}

VZ_ROUTINE(dw_proj_hold) {
  VZ_BEGIN(dw_proj_hold);
  if (!repeats()) return give_up();
  return to(a_d_duck_hold_proj);
}

VZ_ROUTINE(dw_proj_06_yes) {
  VZ_BEGIN(dw_proj_06_yes);
  {
    // Strikes if row 4 would land now. Otherwise it waits up to 48 ticks for the projectile to
    // appear and then approaches.
    Flow f = give_up();
    if (d_strike_if_hits(4, f)) return f;
  }
  return drone_loop(a_stance_wait_no, 48, a_q_his_proj_gone, a_d_approach);
}

VZ_ROUTINE(dw_proj_06) {
  VZ_BEGIN(dw_proj_06);
  return drone_repeat_counter(his_action_word(), a_d_block_proj, a_dw_proj_06_yes);
}

VZ_ROUTINE(dw_proj_08) {
  VZ_BEGIN(dw_proj_08);
  if (!repeats()) return give_up();
  {
    Flow f = give_up();
    if (d_strike_if_hits(4, f)) return f;
  }
  if (d() < 224) return to(a_d_approach);
  // This wait must come before the next one: dw_proj_gone_or_112 is also true while no projectile
  // has come out, and the second wait would end at once.
  VZ_STANCE_WAIT_NO(80, a_q_his_proj_gone);
  return drone_loop(a_stance_wait_yes, 112, a_dw_proj_gone_or_112, a_d_approach);
}

VZ_ROUTINE(dw_proj_block) {
  VZ_BEGIN(dw_proj_block);
  if (!repeats()) return give_up();
  return to(a_d_block_proj);
}

// The drone's straight jump lands through d_land into a new decision.
VZ_ROUTINE(dw_proj_0b_jump) {
  VZ_BEGIN(dw_proj_0b_jump);
  // do_jump_up takes an in-flight routine from rA11, as af_jump_zap shows. Zero asks for a plain
  // jump; without this line a value left by the interrupted loop would be used.
  rA11 = 0;
  return start(a_do_jump_up);
}

VZ_ROUTINE(dw_proj_0b) {
  VZ_BEGIN(dw_proj_0b);
  if (!repeats()) return give_up();
  {
    const u32 dist = d();
    // Under 192 the drone runs in to 64 and uppercuts, over 240 it flip kicks. Between the two it
    // flips away, or, with no room behind, waits for the projectile and jumps straight up.
    if (dist < 192) return drone_loop(a_d_run_a11, 64, 64, a_dw_uppercut);
    if (dist > 240) return to(a_d_flip_kick_in);
  }
  if (!drone_asks(a_q_am_i_cornered)) return to(a_d_flip_out);
  return drone_loop(a_stance_wait_no, 80, a_q_his_proj_gone, a_dw_proj_0b_jump);
}

VZ_ROUTINE(dw_proj_0c) {
  VZ_BEGIN(dw_proj_0c);
  if (!repeats()) return give_up();
  {
    Flow f = give_up();
    if (d_strike_if_hits(4, f)) return f;
  }
  // Under 192 there is too little distance to time a jump, so the drone guards; from 192 on it
  // waits for the projectile and jumps it.
  return to(d() < 192 ? a_d_block_proj : a_d_jump_proj);
}

VZ_ROUTINE(dw_rep_approach) {
  VZ_BEGIN(dw_rep_approach);
  if (!repeats()) return give_up();
  return to(a_d_approach);
}

VZ_ROUTINE(dw_rep_close_in) {
  VZ_BEGIN(dw_rep_close_in);
  if (!repeats()) return give_up();
  return to(a_d_close_in);
}

VZ_ROUTINE(dw_proj_11) {
  VZ_BEGIN(dw_proj_11);
  if (!repeats()) return give_up();
  {
    Flow f = give_up();
    if (d_strike_if_hits(4, f)) return f;
  }
  return to(a_d_duck_hold_proj);
}

VZ_ROUTINE(dw_proj_14) {
  VZ_BEGIN(dw_proj_14);
  if (!repeats()) return give_up();
  // Under 128 the drone walks in and flips over him; from 128 on it has the distance for a flip
  // kick.
  return to(d() < 128 ? a_d_walk_flip_over_flip : a_d_flip_kick_in);
}

VZ_ROUTINE(dw_proj_15) {
  VZ_BEGIN(dw_proj_15);
  // More than 24 above the ground, he is answered with the drone's own projectile; lower than
  // that, the drone ducks under his. No roll is made, so this answer comes at any difficulty.
  if (his_dog() > 24) return own_zap();
  return to(a_d_duck_under);
}

VZ_ROUTINE(dw_proj_18_yes) {
  VZ_BEGIN(dw_proj_18_yes);
  {
    Flow f = give_up();
    if (d_strike_if_hits(4, f)) return f;
  }
  return to(d() < 272 ? a_d_duck_under : a_d_approach);
}

VZ_ROUTINE(dw_proj_18) {
  VZ_BEGIN(dw_proj_18);
  // The no branch still defends: a failed reaction roll blocks, and only an ignored word returns
  // to the loop.
  return drone_repeat_counter(his_action_word(), a_d_block_proj, a_dw_proj_18_yes);
}

VZ_ROUTINE(dw_proj_19) {
  VZ_BEGIN(dw_proj_19);
  if (!repeats()) return give_up();
  {
    Flow f = give_up();
    if (d_strike_if_hits(4, f)) return f;
  }
  return to(d() < 176 ? a_d_duck_under : a_d_flip_kick_in);
}

VZ_ROUTINE(dw_proj_1c) {
  VZ_BEGIN(dw_proj_1c);
  {
    const u32 dist = d();
    // Made without a roll: 200 closes in, 220 flip kicks, and 240 or more runs until under 240
    // before the same kick.
    if (dist < 208) return to(a_d_close_in);
    if (dist < 240) return to(a_d_flip_kick_in);
  }
  return drone_loop(a_d_run_until, 48, a_dw_near_240, a_d_flip_kick_in);
}

VZ_ROUTINE(dw_proj_1f) {
  VZ_BEGIN(dw_proj_1f);
  // y grows downward, so this is his height over the arena's ground: with ground_y 400 and his y
  // 230 it is 170, and the drone fires. The object test comes first because the height is read
  // from it.
  if (his_object() && ground_y.get() - obj_y(obj(his_object())) > 160) return own_zap();
  return to(a_d_duck_under);
}

// Faces him behind a raised guard until his projectile is gone.
VZ_ROUTINE(dw_guard_proj) {
  VZ_BEGIN(dw_guard_proj);
  face_opponent();
  VZ_JSRP(a_do_block_hi);
  // The guard is already up during this wait. It is needed because "projectile gone" is also true
  // before one appears, and the hold would drop the guard straight away.
  VZ_JSRP(a_wait_proj_spawn);
  VZ_D_HOLD_UNTIL(80, a_q_his_proj_gone);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(dw_proj_21) {
  VZ_BEGIN(dw_proj_21);
  // Rolls the zap chances instead of counting repeats, so his earlier hits play no part here.
  if (!zap_answer()) return give_up();
  switch (my_id()) {
    case 7:
    case 11:
    case 14:
    case 17: return own_propell();
    case 8:
    case 4: return own_zap();
    case 16: rA0 = 26; return jsrp(a_do_stationary, a_d_close_in);
    case 18:
      // Id 18 throws from under 176 and uses its body attack from over 240; from 176 to 240 it
      // guards.
      if (d() < 176) return to(a_dw_run_in_throw);
      if (d() > 240) return own_propell();
      return to(a_dw_guard_proj);
    default: break;
  }
  {
    const u32 dist = d();
    // For the remaining ids: over 240 runs in to 208 and flip kicks, 225 to 240 flip kicks at
    // once, 176 to 224 guards, and under 176 runs in for a throw.
    if (dist > 240) return drone_loop(a_d_run_a11, 64, 208, a_d_flip_kick_in);
    if (dist < 176) return to(a_dw_run_in_throw);
    if (dist > 224) return to(a_d_flip_kick_in);
  }
  return to(a_dw_guard_proj);
}

VZ_ROUTINE(dw_proj_26) {
  VZ_BEGIN(dw_proj_26);
  if (!zap_answer()) return give_up();
  return to(d() < 112 ? a_d_approach : a_d_keep_away);
}

// ---- category 1: his strikes ----

VZ_ROUTINE(dw_sweep_back) {
  VZ_BEGIN(dw_sweep_back);
  // Out of sweep range the word is forgotten, not just refused: he can step closer during the same
  // action, and the next look may then find him within 96. The repeat roll is made only once he is
  // in range.
  if (d() > 96) return to(a_d_forget);
  if (!repeats()) return give_up();
  return to(a_d_sweep);
}

// The duck counter: under his high strike, or the uppercut when it would land.
VZ_ROUTINE(dw_duck_counter) {
  VZ_BEGIN(dw_duck_counter);
  // A low kick is waited out in a crouch. Against other strikes the uppercut is used only if row 8
  // would land; otherwise the drone sweeps.
  if (his_action_word() == kActLoKick) return to(a_d_duck_wait);
  if (strike_would_hit(8)) return to(a_d_duck_upper);
  return to(a_d_sweep);
}

VZ_ROUTINE(dw_strike_reach) {
  VZ_BEGIN(dw_strike_reach);
  if (!reach()) {
    // His strike will fall short, so there is nothing to defend against: the drone hits back if
    // row 4 lands and otherwise goes on with its loop.
    Flow f = give_up();
    d_strike_if_hits(4, f);
    return f;
  }
  return drone_repeat_counter(his_action_word(), a_d_block, a_dw_duck_counter);
}

VZ_ROUTINE(dw_strike_05) {
  VZ_BEGIN(dw_strike_05);
  // Beyond 208 the strike is left alone. Within that, one that reaches is ducked; one that falls
  // short is punished with row 4 if it lands, and otherwise with a projectile.
  if (d() > 208) return give_up();
  if (reach()) return to(a_dw_duck_counter);
  call(a_stop_me);
  {
    Flow f = to(a_d_zap);
    d_strike_if_hits(4, f);
    return f;
  }
}

VZ_ROUTINE(dw_strike_06) {
  VZ_BEGIN(dw_strike_06);
  if (!reach()) return give_up();
  // With him cornered, the flip over him is taken without a roll. In the open the repeat outcome
  // decides between that flip and a block.
  if (drone_asks(a_q_is_he_cornered)) return to(a_d_walk_flip_over_flip);
  return drone_repeat_counter(his_action_word(), a_d_block, a_d_walk_flip_over_flip);
}

VZ_ROUTINE(dw_strike_09) {
  VZ_BEGIN(dw_strike_09);
  // While the drone itself is getting up, difficulty 2 and above answers without a roll: a throw
  // under 72, otherwise a sweep.
  if (me_action() == kActGetUp && diff.get() >= 2) return to(d() < 72 ? a_d_throw_try : a_d_sweep);
  if (!repeats()) return give_up();
  // A second, separate roll: even a noticed attack is only blocked when the get-up chance fails.
  // When it succeeds, the throw is tried under 74.
  if (!drone_chance(drone_getup_chances)) return to(a_d_block);
  return to(d() < 74 ? a_d_throw_try : a_d_block);
}

VZ_ROUTINE(dw_strike_0b) {
  VZ_BEGIN(dw_strike_0b);
  if (d() > 96) return give_up();
  if (!repeats()) return give_up();
  return to(a_d_duck_wait);
}

VZ_ROUTINE(dw_escape) {
  VZ_BEGIN(dw_escape);
  return to(drone_asks(a_q_am_i_cornered) ? a_d_block_low : a_d_flip_out);
}

VZ_ROUTINE(dw_strike_0d) {
  VZ_BEGIN(dw_strike_0d);
  // From difficulty 3 on, a drone that is falling or getting up escapes at once, before the reach
  // test and without a roll.
  if (diff.get() >= 3 && (me_action() == kActFalling || me_action() == kActGetUp))
    return to(a_dw_escape);
  if (!reach()) return give_up();
  return drone_repeat_counter(his_action_word(), a_dw_escape, a_d_walk_flip_over_flip);
}

VZ_ROUTINE(dw_duck_hold_strike) {
  VZ_BEGIN(dw_duck_hold_strike);
  VZ_JSRP(a_d_duck_hold);
  VZ_D_WAIT_NONATTACK(128);
  {
    // The drone has already crouched and waited, so the fallback is reaction_exit and not the
    // interrupted loop. Row 8 is tried before row 4, and the first that would land is used.
    Flow f = to(a_reaction_exit);
    if (d_strike_if_hits(8, f)) return f;
    d_strike_if_hits(4, f);
    return f;
  }
}

VZ_ROUTINE(dw_strike_0e) {
  VZ_BEGIN(dw_strike_0e);
  // Reach is asked before the repeat roll, so an attack that cannot touch the drone never counts
  // as noticed.
  if (!reach()) return give_up();
  if (!repeats()) return give_up();
  return to(a_dw_duck_hold_strike);
}

VZ_ROUTINE(dw_strike_0f) {
  VZ_BEGIN(dw_strike_0f);
  if (!react()) return give_up();
  if (d() > 160) return own_zap();
  if (d() < 128) return to(a_d_sweep);
  // Between 128 and 160 the drone is too far to sweep and too near to fire: it backs off for up to
  // 64 ticks until beyond 160, then fires.
  return drone_loop(a_d_retreat_until, 64, a_dw_far_160, a_dw_own_zap);
}

VZ_ROUTINE(dw_strike_10) {
  VZ_BEGIN(dw_strike_10);
  if (!repeats()) return give_up();
  // A strike that would land is blocked. One that falls short is waited out standing, for at most
  // 64 ticks.
  return to(reach() ? a_d_block : a_d_wait_attack);
}

VZ_ROUTINE(dw_strike_13) {
  VZ_BEGIN(dw_strike_13);
  if (!repeats()) return give_up();
  {
    Flow f = give_up();
    if (d_strike_if_hits(0, f)) return f;
  }
  // Zero means no in-flight routine, so this is a bare jump, used when row 0 would not land.
  rA11 = 0;
  return start(a_do_jump_up);
}

VZ_ROUTINE(dw_strike_15) {
  VZ_BEGIN(dw_strike_15);
  if (!reach()) return give_up();
  if (!repeats()) return give_up();
  {
    // Block is the fallback here: his strike is known to reach, so returning to the loop would
    // leave the drone open.
    Flow f = to(a_d_block);
    d_strike_if_hits(4, f);
    return f;
  }
}

VZ_ROUTINE(dw_strike_17) {
  VZ_BEGIN(dw_strike_17);
  if (!repeats()) return give_up();
  if (d() < 144) return to(a_d_block);
  // From 144 on a second roll follows: the reaction chance picks the projectile, and a miss stands
  // and waits instead of giving up.
  return to(react() ? a_d_zap : a_d_wait_attack);
}

VZ_ROUTINE(dw_strike_19_then) {
  VZ_BEGIN(dw_strike_19_then);
  // Under 70 the projectile is thrown immediately; farther away a pause of up to 32 ticks comes
  // first.
  if (d() < 70) return to(a_d_zap);
  return drone_loop(a_d_stance_pause, 32, 0, a_d_zap);
}

VZ_ROUTINE(dw_strike_19_stalked) {
  VZ_BEGIN(dw_strike_19_stalked);
  {
    Flow f = to(a_dw_strike_19_then);
    d_strike_if_hits(4, f);
    return f;
  }
}

VZ_ROUTINE(dw_strike_19) {
  VZ_BEGIN(dw_strike_19);
  if (!repeats()) return give_up();
  // Up to difficulty 3 the drone spends as many as 192 ticks stalking in to 112, then strikes if
  // row 4 lands. Higher levels skip the stalk and go straight to the projectile.
  if (diff.get() <= 3) return drone_loop(a_d_stalk_a11, 192, 112, a_dw_strike_19_stalked);
  return to(a_dw_strike_19_then);
}

VZ_ROUTINE(dw_strike_1c) {
  VZ_BEGIN(dw_strike_1c);
  if (!react()) return give_up();
  // Over 208 his move leaves time to fire; at 208 or less the drone blocks.
  return d() > 208 ? own_zap() : to(a_d_block);
}

VZ_ROUTINE(dw_strike_1d) {
  VZ_BEGIN(dw_strike_1d);
  if (!zap_answer()) return give_up();
  // Under 112 it approaches, from 112 to 240 it blocks, and over 240 it fires.
  if (d() < 112) return to(a_d_approach);
  return d() > 240 ? own_zap() : to(a_d_block);
}

VZ_ROUTINE(dw_strike_1e_yes) {
  VZ_BEGIN(dw_strike_1e_yes);
  return to(d() > 96 ? a_d_zap : a_d_block);
}

VZ_ROUTINE(dw_strike_1e) {
  VZ_BEGIN(dw_strike_1e);
  // Counts hits under kActDrill instead of his present word, so action words that share this
  // handler would share one count.
  return drone_repeat_counter(kActDrill, a_d_block, a_dw_strike_1e_yes);
}

// ---- category 2: his travelling attacks ----

VZ_ROUTINE(dw_travel_low) {
  VZ_BEGIN(dw_travel_low);
  // Higher than 56 above the ground, he leaves room to run beneath: the drone runs until he is
  // behind it, at most 48 ticks, then flips back with a punch.
  if (his_dog() > 56) return drone_loop(a_d_run_until, 48, a_q_not_facing_him, a_d_flip_punch_in);
  VZ_JSRP(a_do_duck);
  // Stays down until he lands or recovers in the air, at most 48 ticks, then uses row 8 if it
  // lands and otherwise closes in.
  VZ_D_HOLD_UNTIL(48, a_dw_landed_or_050a);
  {
    Flow f = to(a_d_close_in);
    d_strike_if_hits(8, f);
    return f;
  }
}

VZ_ROUTINE(dw_travel_waited) {
  VZ_BEGIN(dw_travel_waited);
  // He may have landed or drifted off during the wait; a block is raised only if he is still in
  // the air and no farther than 160.
  if (d() > 160) return to(a_reaction_exit);
  return to(airborne() ? a_d_block : a_reaction_exit);
}

VZ_ROUTINE(dw_travel_flip) {
  VZ_BEGIN(dw_travel_flip);
  if (!repeats()) return give_up();
  // Flying away, he is a target for the drone's projectile unless he is under 64 or would still
  // hit.
  if (!drone_asks(a_is_towards_me)) return d() < 64 || reach() ? to(a_d_block) : own_zap();
  if (reach() || d() < 128) return to(a_d_block);
  // Negative y speed is upward. Rising, or less than 40 off the ground, he is met low; coming down
  // from higher, he is watched until his attack ends or he is under 128.
  if (his_yvel() < 0 || his_dog() < 40) return to(a_dw_travel_low);
  return drone_loop(a_stance_wait_yes, 48, a_dw_off_travel_or_128, a_dw_travel_waited);
}

namespace {
// Both the length of the wait and the mark for one that took no tick: dw_travel_shot_gone compares
// rA10 with it, so the two uses must stay equal.
constexpr u32 kShotWaitTicks = 128;
}  // namespace

VZ_DECLARE(dw_travel_shot_gone);

VZ_ROUTINE(dw_travel_shot_wait) {
  VZ_BEGIN(dw_travel_shot_wait);
  return drone_loop(a_stance_wait_no, kShotWaitTicks, a_dw_his_shot_alive, a_dw_travel_shot_gone);
}

// A wait that found his move's process gone at its first test (a decoy too close for its copy
// ends at once, while he still shows the word) stands a tick: the next decision answers the same
// word again, and without a tick between they would follow each other for ever.
VZ_ROUTINE(dw_travel_shot_gone) {
  VZ_BEGIN(dw_travel_shot_gone);
  if (rA10 == kShotWaitTicks) VZ_SLEEP(1);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(dw_travel_02) {
  VZ_BEGIN(dw_travel_02);
  // Below difficulty 3 the answer depends on the reaction roll; from 3 on it comes each time the
  // handler runs.
  if (diff.get() < 3 && !react()) return give_up();
  if (my_id() == 7) return to(a_d_propell);
  // Tested before own_row because own_row would walk in on a negative row, while here the drone
  // should stand and wait for his shot to end.
  if (drone_zap_rows.get(my_id()) < 0) return to(a_dw_travel_shot_wait);
  return own_row(drone_zap_rows, a_do_zap, a_dw_travel_shot_wait);
}

// Crouched under his attack, turning when he crosses over, until he stops attacking.
VZ_ROUTINE(dw_duck_under_travel) {
  VZ_BEGIN(dw_duck_under_travel);
  VZ_JSRP(a_do_duck);
  for (;;) {
    // The side is checked before the attack, so a cross-over is followed by a turn even on the
    // tick he stops. The loop has no tick limit of its own; only the wait after the turn is
    // capped, at 128.
    if (!facing_him()) {
      VZ_JSRP(a_duck_turnaround);
      VZ_D_WAIT_NONATTACK(128);
      VZ_JUMP(a_reaction_exit);
    }
    if (!drone_asks(a_q_is_he_attacking)) VZ_JUMP(a_reaction_exit);
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(dw_travel_04) {
  VZ_BEGIN(dw_travel_04);
  if (!repeats()) return give_up();
  // From 112 on the drone stands and waits until he stops attacking; nearer, it ducks beneath him.
  return to(d() >= 112 ? a_d_wait_attack : a_dw_duck_under_travel);
}

// Ducks 64 ticks, watching.
VZ_ROUTINE(dw_duck_64) {
  VZ_BEGIN(dw_duck_64);
  VZ_JSRP(a_do_duck);
  for (rA10 = 64; rA10; --rA10) {
    // The sleep comes before the watch, so a tick passes before another handler can start. rA10 is
    // among the registers d_beware saves, so a handler that gives up resumes the duck with the
    // ticks it had left.
    VZ_SLEEP(1);
    VZ_JSRP(a_d_beware);
  }
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(dw_travel_05) {
  VZ_BEGIN(dw_travel_05);
  return drone_repeat_counter(his_action_word(), a_d_block, a_dw_duck_64);
}

VZ_ROUTINE(dw_travel_06_then) {
  VZ_BEGIN(dw_travel_06_then);
  if (d() > 112) return start(a_do_lo_kick);
  // Within 112 the uppercut is kept for difficulty 5 and up; lower levels use the low kick, as all
  // do from farther away.
  return start(diff.get() > 4 ? a_do_uppercut : a_do_lo_kick);
}

VZ_ROUTINE(dw_travel_06) {
  VZ_BEGIN(dw_travel_06);
  if (!react()) return give_up();
  // Waits up to 80 ticks for him to sink below his ground line, and attacks after that whether or
  // not he did.
  return drone_loop(a_stance_wait_yes, 80, a_q_is_he_below_ground, a_dw_travel_06_then);
}

VZ_ROUTINE(dw_travel_07_low) {
  VZ_BEGIN(dw_travel_07_low);
  {
    // d_room_near answers in rA5, which is copied to a local so that the registers can be restored
    // when the block is left.
    KeepRegs keep{rA3, rA5, rA6};
    d_room_near();
    const u32 room = rA5;
    // With less than 80 to the nearer edge the drone uppercuts; with more room it uses the high
    // kick.
    return start(room < 80 ? a_do_uppercut : a_do_hi_kick);
  }
}

VZ_ROUTINE(dw_travel_07_falls) {
  VZ_BEGIN(dw_travel_07_falls);
  // At 80 or more he is out of reach of a close hit, so the drone fires. Nearer, it waits for him
  // to be falling and at most 80 off the ground before choosing its strike.
  if (d() >= 80) return to(a_d_zap);
  return drone_loop(a_stance_wait_yes, 64, a_dw_falling_low_80, a_dw_travel_07_low);
}

VZ_ROUTINE(dw_travel_07_turned) {
  VZ_BEGIN(dw_travel_07_turned);
  face_opponent();
  // The turn comes first because he has usually passed overhead by now; the drone then waits for
  // him to start down.
  return drone_loop(a_stance_wait_yes, 64, a_q_is_he_falling, a_dw_travel_07_falls);
}

VZ_ROUTINE(dw_travel_07) {
  VZ_BEGIN(dw_travel_07);
  if (!repeats()) return give_up();
  // Within 252 the drone waits for him to pass behind it before turning; from farther away it goes
  // straight to the turn.
  if (d() <= 252)
    return drone_loop(a_stance_wait_yes, 64, a_q_not_facing_him, a_dw_travel_07_turned);
  return to(a_dw_travel_07_turned);
}

VZ_ROUTINE(dw_travel_08) {
  VZ_BEGIN(dw_travel_08);
  if (!repeats()) return give_up();
  // Holds for up to 6 ticks before raising the block.
  return drone_loop(a_d_stance_pause, 6, 0, a_d_block);
}

VZ_ROUTINE(dw_travel_0a_turned) {
  VZ_BEGIN(dw_travel_0a_turned);
  face_opponent();
  return drone_loop(a_d_stance_pause, 16, 0, a_dw_hi_kick);
}

VZ_ROUTINE(dw_travel_0a) {
  VZ_BEGIN(dw_travel_0a);
  if (!repeats()) return give_up();
  // Waits at most 16 ticks for him to cross over, then turns, pauses up to 16 more and high kicks.
  return drone_loop(a_stance_wait_yes, 16, a_q_not_facing_him, a_dw_travel_0a_turned);
}

VZ_ROUTINE(dw_travel_0b) {
  VZ_BEGIN(dw_travel_0b);
  if (!repeats()) return give_up();
  // Blocks once he is under 112, once his travelling action ends, or after 48 ticks, whichever
  // comes first.
  return drone_loop(a_stance_wait_yes, 48, a_dw_off_travel_or_112, a_d_block);
}

VZ_ROUTINE(dw_travel_0c_then) {
  VZ_BEGIN(dw_travel_0c_then);
  // The wait also ends when the dive is over, so the word is read again: the block is raised only
  // against a dive still going on.
  return to(his_action_word() == kActDiveAttack ? a_d_block : a_reaction_exit);
}

VZ_ROUTINE(dw_travel_0c) {
  VZ_BEGIN(dw_travel_0c);
  if (!repeats()) return give_up();
  return drone_loop(a_stance_wait_yes, 48, a_dw_not_020c_or_112, a_dw_travel_0c_then);
}

VZ_ROUTINE(dw_travel_0f_stopped) {
  VZ_BEGIN(dw_travel_0f_stopped);
  face_opponent();
  // Turned towards him again, the drone lets him come down for up to 64 ticks before it
  // approaches.
  return drone_loop(a_stance_wait_no, 64, a_q_is_he_airborn, a_d_approach);
}

VZ_ROUTINE(dw_travel_0f) {
  VZ_BEGIN(dw_travel_0f);
  if (!repeats()) return give_up();
  // The distance is 0, so the run is in effect limited by its 16 ticks; it carries the drone away
  // from where his attack is aimed.
  return drone_loop(a_d_run_a11, 16, 0, a_dw_travel_0f_stopped);
}

VZ_ROUTINE(dw_rep_block) {
  VZ_BEGIN(dw_rep_block);
  if (!repeats()) return give_up();
  return to(a_d_block);
}

VZ_ROUTINE(dw_travel_12) {
  VZ_BEGIN(dw_travel_12);
  if (!repeats()) return give_up();
  // Under 128 the drone flips over him. Over 208 it fires from difficulty 2 on; the distances
  // between, and the lower levels, block.
  if (d() < 128) return to(a_d_walk_flip_over_flip);
  if (diff.get() >= 2 && d() > 208) return to(a_d_zap);
  return to(a_d_block);
}

VZ_ROUTINE(dw_travel_13) {
  VZ_BEGIN(dw_travel_13);
  {
    const u32 s1 = rA1, s3 = rA3;
    // Counts kActDashThrough whatever his present word is. One recorded hit is enough to block;
    // without any, the reaction roll decides.
    count_q_repeats(kActDashThrough);
    const bool seen = rA3 != 0;
    // count_q_repeats takes its word in rA1 and answers in rA3, so the loop's values are put back
    // by hand once the result is in a local.
    rA1 = s1, rA3 = s3;
    if (seen || react()) return to(a_d_block);
  }
  return give_up();
}

// ---- category 3: his flip ----

// His flip's word is looked at again on every tick of the flip while no answer fits yet: such a
// give-up forgets the word. An answer taken keeps it, so one flip is answered once: the answer's
// own loops watch him before their first sleep and would otherwise take it again in that same
// tick, for ever. An answer drops the callers of the loop it interrupts.
VZ_ROUTINE(dw_antiflip) {
  VZ_BEGIN(dw_antiflip);
  // The roll comes first and its failure keeps the word, so it is made once per flip; forgetting
  // it here would roll on each tick until one succeeded. With f_aabuse above 10 and difficulty
  // above 0 no roll is needed.
  if ((diff.get() == 0 || f_aabuse.get() <= 10) && !drone_chance(drone_antiflip_chances))
    return give_up();
  if (his_xvel() == 0) return to(a_d_forget);
  {
    const u32 dist = d();
    if (drone_asks(a_is_towards_me)) {
      // Coming down towards the drone, it is too late for these answers; the word is left open so
      // a change of direction is still noticed.
      if (his_yvel() > 0) return look_again();
      const bool kick = my_id() != 13 && dist < 128;
      // Under 144 a kick answers, so no table move is needed. Farther out the fighter's own move
      // is used, and a 0 there keeps watching. Id 13 never takes the high kick and at 100 jumps up
      // with a kick instead.
      const u32 answer = kick || dist < 144 ? 0 : drone_antiflip_moves.get(my_id());
      if (!kick && dist >= 144 && !answer) return look_again();
      // Done only when an answer is certain: look_again above resumes the interrupted loop and
      // still needs its callers on the stack.
      reset_proc_stack();
      if (kick) return start(a_do_hi_kick);
      return to(dist < 144 ? a_d_jump_kick_up : answer);
    }
    const bool cornered = drone_asks(a_q_is_he_cornered);
    // Flying away in the open he is chased only while under 176. In a corner he cannot get
    // farther, so any distance is answered.
    if (!cornered && dist >= 176) return look_again();
    reset_proc_stack();
    if (cornered) {
      if (dist < 72) return start(a_do_uppercut);
      if (dist < 136) return to(a_d_flip_punch_in);
      // Over 192 the drone fires half the time and otherwise stalks. From 136 to 192 it waits
      // until he is near the top of his flip, then fires.
      if (dist > 192) return to(drone_roll(500) ? a_d_zap : a_dw_stalk_away);
      return drone_loop(a_stance_wait_yes, 64, a_dw_slow_rise_20000, a_d_zap);
    }
    // In the open, under 96 is close enough to follow with a flip punch; from 96 up to 176 the
    // choice by id below fires at him.
    if (dist < 96) return to(a_d_flip_punch_in);
  }
  switch (my_id()) {
    case 4: return move(a_do_zap, 6);
    case 5: return move(a_do_zap, 25);
    case 13: return move(a_do_zap, 22);
    default: return to(a_d_zap);
  }
}

#define VZ_DRONE_ANTIFLIP(name, body) \
  VZ_ROUTINE(name) {                  \
    VZ_BEGIN(name);                   \
    body;                             \
  }
// The answers named by drone_antiflip_moves, taken against a flip towards the drone from 144 or
// more. Most first walk in or back off for at most 64 ticks until distance or flight suits the
// attack, and attack even if the time runs out.
VZ_DRONE_ANTIFLIP(af_walk_propell_28,
                  return drone_loop(a_d_walk_until, 64, a_dw_within_128, a_dw_propell_28))
VZ_DRONE_ANTIFLIP(af_walk_propell_1,
                  return drone_loop(a_d_walk_until, 64, a_dw_within_128, a_dw_propell_1))
VZ_DRONE_ANTIFLIP(af_back_quake,
                  return drone_loop(a_d_retreat_until, 64, a_dw_not_rising, a_dw_quake_far))
VZ_DRONE_ANTIFLIP(af_walk_axe, return drone_loop(a_d_walk_until, 64, a_dw_within_112, a_dw_axe_up))
VZ_DRONE_ANTIFLIP(af_zap_7, return move(a_do_zap, 7))
VZ_DRONE_ANTIFLIP(af_zap_25, return move(a_do_zap, 25))
VZ_DRONE_ANTIFLIP(af_walk_scream,
                  return drone_loop(a_d_walk_until, 64, a_dw_within_176, a_dw_vae_scream))
VZ_DRONE_ANTIFLIP(af_propell, return own_propell())
VZ_DRONE_ANTIFLIP(af_back_top_zap,
                  return drone_loop(a_d_retreat_until, 64, a_dw_slow_rise_10000, a_d_zap))
VZ_DRONE_ANTIFLIP(af_back_low_zap,
                  return drone_loop(a_d_retreat_until, 64, a_dw_falling_low_112, a_d_zap))
VZ_DRONE_ANTIFLIP(af_jump_zap, rA11 = a_dw_air_zap; return start(a_do_jump_up))
VZ_DRONE_ANTIFLIP(af_run_kick_up, return drone_loop(a_d_run_a11, 48, 112, a_d_jump_kick_up))
VZ_DRONE_ANTIFLIP(af_walk_propell_35,
                  return drone_loop(a_d_walk_until, 64, a_dw_within_128, a_dw_propell_35))
#undef VZ_DRONE_ANTIFLIP

VZ_ROUTINE(af_back_fall_then) {
  VZ_BEGIN(af_back_fall_then);
  // From 192 on the body attack has room. Nearer, the drone flips away, or towards him with a
  // punch when there is no room behind it.
  if (d() >= 192) return move(a_do_body_propell, 20);
  return to(drone_asks(a_q_am_i_cornered) ? a_d_flip_punch_in : a_d_flip_out);
}

VZ_ROUTINE(af_back_fall) {
  VZ_BEGIN(af_back_fall);
  return drone_loop(a_d_retreat_until, 64, a_dw_falling, a_af_back_fall_then);
}

// ---- category 5: he reels from the drone's flip kick ----

VZ_ROUTINE(dw_reeling) {
  VZ_BEGIN(dw_reeling);
  if (!react()) return give_up();
  // He cannot defend while reeling, so the follow-up goes by the drone's own id and not by
  // distance. Ids without a case give up; id 36 does so only if row 4 would miss.
  switch (my_id()) {
    case 0: return move(a_do_stationary, 10);
    case 1: return move(a_do_stationary, 9);
    case 5: return move(a_do_stationary, 11);
    case 6: return start(a_do_vae_scream);
    case 13: return move(a_do_body_propell, 13);
    case 17: return move(a_do_body_propell, 26);
    case 19: return move(a_do_zap, 40);
    case 20: return move(a_do_stationary, 28);
    case 21: return move(a_do_zap, 43);
    case 26: return move(a_do_stationary, 15);
    case 36: {
      Flow f = give_up();
      d_strike_if_hits(4, f);
      return f;
    }
    case 2:
    case 7:
    case 10:
    case 16:
    case 28:
    case 31:
    case 35: return own_propell();
    case 3:
    case 4:
    case 8:
    case 11:
    case 12:
    case 15:
    case 18:
    case 22:
    case 23:
    case 29:
    case 33:
    case 34: return own_zap();
    default: return give_up();
  }
}

// ---- category 6: second phases and special moves ----

namespace {
// The answer to his special move up close, by own id.
Flow close_special_answer() {
  // The first tests pick single ids with a fixed row, then groups share their table attack: id 4
  // uses its body attack, id 8 its projectile. An id in no group, such as 20, strikes with row 4
  // or gives up.
  const u32 id = my_id();
  if (id == 1) return move(a_do_stationary, 9);
  if (id == 6) return start(a_do_vae_scream);
  if (id == 13) return move(a_do_body_propell, 13);
  if (id == 0 || (id >= 2 && id <= 5) || id == 10 || id == 11 || id == 16) return own_propell();
  if ((id >= 7 && id <= 9) || id == 12 || id == 14 || id == 15 || id == 18 || id == 19)
    return own_zap();
  Flow f = give_up();
  d_strike_if_hits(4, f);
  return f;
}
}  // namespace

// d_react_gate: the roll says no, the loop goes on.
#define VZ_DRONE_GATE \
  if (!react()) return give_up()

VZ_ROUTINE(dw_second_uppercut_wait) {
  VZ_BEGIN(dw_second_uppercut_wait);
  // Waits for him to come within 64 of the ground, where an uppercut can meet him, for at most 48
  // ticks.
  return drone_loop(a_stance_wait_yes, 48, a_dw_within_64_off_ground, a_dw_uppercut);
}

VZ_ROUTINE(dw_second_02) {
  VZ_BEGIN(dw_second_02);
  VZ_DRONE_GATE;
  // Steps in to 64 first, for up to 48 ticks, so that the uppercut after the next wait is thrown
  // from close by.
  return drone_loop(a_d_stalk_a11, 48, 64, a_dw_second_uppercut_wait);
}

VZ_ROUTINE(dw_second_04) {
  VZ_BEGIN(dw_second_04);
  VZ_DRONE_GATE;
  // From 160 on only a strike that would land is worth leaving the loop for; nearer, the fighter's
  // own special answer is used.
  if (d() >= 160) {
    Flow f = give_up();
    d_strike_if_hits(4, f);
    return f;
  }
  return close_special_answer();
}

VZ_ROUTINE(dw_second_2a) {
  VZ_BEGIN(dw_second_2a);
  VZ_DRONE_GATE;
  // Unlike dw_second_04, which goes back to its loop when far away, this one uses the opening to
  // approach.
  if (d() >= 160) return to(a_d_approach);
  return close_special_answer();
}

VZ_ROUTINE(dw_run_knee) {
  VZ_BEGIN(dw_run_knee);
  return drone_loop(a_d_run_a11, 64, 64, a_d_knee);
}

VZ_ROUTINE(dw_second_05) {
  VZ_BEGIN(dw_second_05);
  {
    // No roll: row 8 if it would land now, otherwise a run in to 64 and a knee.
    Flow f = to(a_dw_run_knee);
    d_strike_if_hits(8, f);
    return f;
  }
}

VZ_ROUTINE(dw_second_07_then) {
  VZ_BEGIN(dw_second_07_then);
  // He may have landed while the drone ran in, so his state is asked again before choosing the
  // uppercut.
  return airborne() ? start(a_do_uppercut) : to(a_d_close_in);
}

VZ_ROUTINE(dw_second_07) {
  VZ_BEGIN(dw_second_07);
  VZ_DRONE_GATE;
  return drone_loop(a_d_run_a11, 48, 64, a_dw_second_07_then);
}

VZ_ROUTINE(dw_second_08) {
  VZ_BEGIN(dw_second_08);
  VZ_DRONE_GATE;
  // Over 176 the projectile is used; from 176 down, the body attack.
  return to(d() > 176 ? a_d_zap : a_d_propell);
}

VZ_ROUTINE(dw_second_10_then) {
  VZ_BEGIN(dw_second_10_then);
  // After the stalk he may already stand, and then the ordinary close-range decision takes over.
  // Less than 16 off the ground he is uppercut, higher up he is met with a jump kick.
  if (!airborne()) VZ_JUMP(a_drone_close);
  if (his_dog() < 16) return start(a_do_uppercut);
  return to(a_d_jump_kick_up);
}

VZ_ROUTINE(dw_second_10) {
  VZ_BEGIN(dw_second_10);
  // From 112 on there is no time to stalk and time a hit, so the drone just closes in.
  if (d() >= 112) return to(a_d_close_in);
  return drone_loop(a_d_stalk_a11, 48, 64, a_dw_second_10_then);
}

VZ_ROUTINE(dw_second_11) {
  VZ_BEGIN(dw_second_11);
  VZ_DRONE_GATE;
  return to(d() > 208 ? a_d_zap : a_d_flip_kick_in);
}

VZ_ROUTINE(dw_second_3a) {
  VZ_BEGIN(dw_second_3a);
  // In the air he is uppercut without a roll. On the ground control passes to dw_second_11, whose
  // own gate then rolls.
  if (airborne()) return start(a_do_uppercut);
  VZ_JUMP(a_dw_second_11);
}

VZ_ROUTINE(dw_second_12_then) {
  VZ_BEGIN(dw_second_12_then);
  {
    // Once stalked in to 72, uses row 8 if it would land and the low flurry otherwise.
    Flow f = to(a_d_flurry_low);
    d_strike_if_hits(8, f);
    return f;
  }
}

VZ_ROUTINE(dw_second_12) {
  VZ_BEGIN(dw_second_12);
  return drone_loop(a_d_stalk_a11, 48, 72, a_dw_second_12_then);
}

VZ_ROUTINE(dw_second_14) {
  VZ_BEGIN(dw_second_14);
  VZ_DRONE_GATE;
  {
    Flow f = give_up();
    // The || keeps the order: row 4 is tried only when row 8 would miss, so the first hit found is
    // the one left in f.
    if (d_strike_if_hits(8, f) || d_strike_if_hits(4, f)) return f;
  }
  return to(d() > 144 ? a_d_zap : a_reaction_exit);
}

VZ_ROUTINE(dw_second_15_then) {
  VZ_BEGIN(dw_second_15_then);
  // Having stalked in, the drone waits up to 48 ticks for him to land before striking, so the
  // close strike is not spent under him.
  return drone_loop(a_stance_wait_no, 48, a_q_is_he_airborn, a_d_close_strike);
}

VZ_ROUTINE(dw_second_15) {
  VZ_BEGIN(dw_second_15);
  return drone_loop(a_d_stalk_a11, 48, 69, a_dw_second_15_then);
}

VZ_ROUTINE(dw_second_1c) {
  VZ_BEGIN(dw_second_1c);
  VZ_DRONE_GATE;
  {
    Flow f = give_up();
    if (d_strike_if_hits(8, f) || d_strike_if_hits(4, f)) return f;
  }
  // When neither strike would land, one of the two special attacks is picked at random.
  return random_do({a_d_zap, a_d_propell});
}

VZ_ROUTINE(dw_second_22) {
  VZ_BEGIN(dw_second_22);
  VZ_DRONE_GATE;
  {
    Flow f = give_up();
    if (d_strike_if_hits(8, f)) return f;
  }
  // Unlike the neighbouring handlers this one does not give up when row 8 would miss: it high
  // kicks anyway.
  return start(a_do_hi_kick);
}

VZ_ROUTINE(dw_second_2c) {
  VZ_BEGIN(dw_second_2c);
  if (!react()) return give_up();
  // The knee needs him within 86; farther away the drone approaches.
  return to(d() > 86 ? a_d_approach : a_d_knee);
}
#undef VZ_DRONE_GATE

// ---- the tables ----

namespace {

// One row: a range of action indexes of a category and its handler.
struct Row {
  // Both ends are included, and only the low byte is used as the index, so a single action has the
  // same value twice.
  u16 first, last;
  const CodePoint* handler;
};

// An action table: its entry count, then the handlers by index.
template <u32 N>
void fill_actions(u32 a, std::initializer_list<Row> rows) {
  // The count goes into the first word and the handlers follow, so the array needs N + 1 words.
  // Entries start at 0, meaning no counter, and indexes of N or more are skipped. A row from 0x11
  // to 0x12 fills the words at a + 72 and a + 76.
  wr32(a, N);
  for (u32 i = 0; i < N; ++i) wr32(a + 4 + 4 * i, 0);
  for (const Row& r : rows)
    for (u32 i = r.first & 0xFF; i <= (r.last & 0xFFu) && i < N; ++i)
      wr32(a + 4 + 4 * i, r.handler->address());
}

const GameArray<u32, 50> beware_projectiles{
    "beware_projectiles", [](u32 a) {
      // 49 entries cover indexes 0 to 0x30. Indexes 0 and 7 have no row and stay 0, so d_beware
      // leaves those words unanswered.
      fill_actions<49>(a, {{0x01, 0x03, &a_dw_proj_common}, {0x04, 0x04, &a_dw_proj_hold},
                           {0x05, 0x05, &a_dw_proj_common}, {0x06, 0x06, &a_dw_proj_06},
                           {0x08, 0x08, &a_dw_proj_08},     {0x09, 0x09, &a_dw_proj_common},
                           {0x0A, 0x0A, &a_dw_proj_block},  {0x0B, 0x0B, &a_dw_proj_0b},
                           {0x0C, 0x0C, &a_dw_proj_0c},     {0x0D, 0x0D, &a_dw_rep_approach},
                           {0x0E, 0x0E, &a_dw_proj_common}, {0x0F, 0x0F, &a_dw_rep_close_in},
                           {0x10, 0x10, &a_dw_proj_common}, {0x11, 0x12, &a_dw_proj_11},
                           {0x13, 0x13, &a_dw_proj_common}, {0x14, 0x14, &a_dw_proj_14},
                           {0x15, 0x16, &a_dw_proj_15},     {0x17, 0x17, &a_dw_proj_common},
                           {0x18, 0x18, &a_dw_proj_18},     {0x19, 0x19, &a_dw_proj_19},
                           {0x1A, 0x1B, &a_dw_proj_common}, {0x1C, 0x1C, &a_dw_proj_1c},
                           {0x1D, 0x1E, &a_dw_proj_common}, {0x1F, 0x1F, &a_dw_proj_1f},
                           {0x20, 0x20, &a_dw_proj_common}, {0x21, 0x22, &a_dw_proj_21},
                           {0x23, 0x24, &a_dw_proj_common}, {0x25, 0x25, &a_dw_proj_1f},
                           {0x26, 0x26, &a_dw_proj_26},     {0x27, 0x2B, &a_dw_proj_common},
                           {0x2C, 0x2C, &a_dw_proj_18},     {0x2D, 0x2D, &a_dw_proj_block},
                           {0x2E, 0x2E, &a_dw_proj_21},     {0x2F, 0x30, &a_dw_proj_common}});
    }};

const GameArray<u32, 37> beware_strikes{
    "beware_strikes", [](u32 a) {
      // Indexes 0, 0x14, 0x16, 0x1A and 0x23 have no row and so no counter. When adding an action
      // past 0x23, raise both the 36 here and the array size above, or its row is skipped.
      fill_actions<36>(a, {{0x01, 0x02, &a_dw_sweep_back},   {0x03, 0x04, &a_dw_strike_reach},
                           {0x05, 0x05, &a_dw_strike_05},    {0x06, 0x08, &a_dw_strike_06},
                           {0x09, 0x0A, &a_dw_strike_09},    {0x0B, 0x0C, &a_dw_strike_0b},
                           {0x0D, 0x0D, &a_dw_strike_0d},    {0x0E, 0x0E, &a_dw_strike_0e},
                           {0x0F, 0x0F, &a_dw_strike_0f},    {0x10, 0x10, &a_dw_strike_10},
                           {0x11, 0x12, &a_dw_strike_reach}, {0x13, 0x13, &a_dw_strike_13},
                           {0x15, 0x15, &a_dw_strike_15},    {0x17, 0x17, &a_dw_strike_17},
                           {0x18, 0x18, &a_dw_strike_13},    {0x19, 0x19, &a_dw_strike_19},
                           {0x1B, 0x1B, &a_dw_strike_0f},    {0x1C, 0x1C, &a_dw_strike_1c},
                           {0x1D, 0x1D, &a_dw_strike_1d},    {0x1E, 0x1E, &a_dw_strike_1e},
                           {0x1F, 0x1F, &a_dw_strike_0e},    {0x20, 0x20, &a_dw_strike_1d},
                           {0x21, 0x21, &a_dw_strike_19},    {0x22, 0x22, &a_dw_strike_0e}});
    }};

const GameArray<u32, 35> beware_travels{
    "beware_travels", [](u32 a) {
      // Index 0 is a real attack in this category and shares dw_travel_flip with index 1; 3 and 9
      // are the ones left without a counter.
      fill_actions<34>(a, {{0x00, 0x01, &a_dw_travel_flip}, {0x02, 0x02, &a_dw_travel_02},
                           {0x04, 0x04, &a_dw_travel_04},   {0x05, 0x05, &a_dw_travel_05},
                           {0x06, 0x06, &a_dw_travel_06},   {0x07, 0x07, &a_dw_travel_07},
                           {0x08, 0x08, &a_dw_travel_08},   {0x0A, 0x0A, &a_dw_travel_0a},
                           {0x0B, 0x0B, &a_dw_travel_0b},   {0x0C, 0x0C, &a_dw_travel_0c},
                           {0x0D, 0x0E, &a_dw_travel_0b},   {0x0F, 0x0F, &a_dw_travel_0f},
                           {0x10, 0x10, &a_dw_travel_0b},   {0x11, 0x11, &a_dw_rep_block},
                           {0x12, 0x12, &a_dw_travel_12},   {0x13, 0x13, &a_dw_travel_13},
                           {0x14, 0x14, &a_dw_travel_05},   {0x15, 0x15, &a_dw_rep_block},
                           {0x16, 0x16, &a_dw_travel_13},   {0x17, 0x17, &a_dw_travel_05},
                           {0x18, 0x19, &a_dw_travel_0b},   {0x1A, 0x1A, &a_dw_travel_04},
                           {0x1B, 0x1C, &a_dw_travel_05},   {0x1D, 0x1D, &a_dw_travel_04},
                           {0x1E, 0x1E, &a_dw_travel_08},   {0x1F, 0x1F, &a_dw_duck_64},
                           {0x20, 0x20, &a_dw_travel_0f},   {0x21, 0x21, &a_dw_travel_04}});
    }};

const GameArray<u32, 15> beware_movement{"beware_movement", [](u32 a) {
                                           // Word 0x0308 alone is answered here; his other
                                           // movement is recorded by d_beware and then ignored.
                                           fill_actions<14>(a, {{0x08, 0x08, &a_dw_antiflip}});
                                         }};

const GameArray<u32, 14> beware_reactions{"beware_reactions", [](u32 a) {
                                            // Word 0x0507 alone has a counter in this category.
                                            fill_actions<13>(a, {{0x07, 0x07, &a_dw_reeling}});
                                          }};

const GameArray<u32, 60> beware_seconds{
    "beware_seconds", [](u32 a) {
      // Several handlers serve more than one word, so a change to dw_second_02, for instance,
      // affects indexes 0x02, 0x1D, 0x1E, 0x30 and 0x35.
      fill_actions<59>(a, {{0x02, 0x02, &a_dw_second_02}, {0x04, 0x04, &a_dw_second_04},
                           {0x05, 0x05, &a_dw_second_05}, {0x07, 0x07, &a_dw_second_07},
                           {0x08, 0x08, &a_dw_second_08}, {0x10, 0x10, &a_dw_second_10},
                           {0x11, 0x11, &a_dw_second_11}, {0x12, 0x12, &a_dw_second_12},
                           {0x14, 0x14, &a_dw_second_14}, {0x15, 0x15, &a_dw_second_15},
                           {0x18, 0x18, &a_dw_second_08}, {0x1C, 0x1C, &a_dw_second_1c},
                           {0x1D, 0x1E, &a_dw_second_02}, {0x1F, 0x1F, &a_dw_run_knee},
                           {0x22, 0x22, &a_dw_second_22}, {0x23, 0x23, &a_dw_second_15},
                           {0x29, 0x29, &a_dw_second_04}, {0x2A, 0x2A, &a_dw_second_2a},
                           {0x2C, 0x2C, &a_dw_second_2c}, {0x2D, 0x2D, &a_dw_second_11},
                           {0x2E, 0x2E, &a_dw_hi_kick},   {0x30, 0x30, &a_dw_second_02},
                           {0x34, 0x34, &a_dw_second_05}, {0x35, 0x35, &a_dw_second_02},
                           {0x39, 0x39, &a_dw_second_2c}, {0x3A, 0x3A, &a_dw_second_3a}});
    }};

}  // namespace

const GameArray<u32, 8> beware_categories{"beware_categories", [](u32 a) {
                                            // The + 4 steps over the count, so each address points
                                            // at handler 0 and beware_handler finds the count just
                                            // before it. Categories 4 and 7 hold 0, which makes
                                            // d_beware return before it asks anything else.
                                            const u32 tables[8] = {beware_projectiles.addr() + 4,
                                                                   beware_strikes.addr() + 4,
                                                                   beware_travels.addr() + 4,
                                                                   beware_movement.addr() + 4,
                                                                   0,
                                                                   beware_reactions.addr() + 4,
                                                                   beware_seconds.addr() + 4,
                                                                   0};
                                            for (u32 i = 0; i < 8; ++i) wr32(a + 4 * i, tables[i]);
                                          }};

const GameArray<u32, kCharacters> beware_table{"beware_table", [](u32 a) {
                                                 for (u32 i = 0; i < kCharacters; ++i)
                                                   wr32(a + 4 * i, beware_categories.addr());
                                                 // Written after the common table has been filled in
                                                 // for all ids, so the bosses' entries replace it; in
                                                 // the other order they would be lost.
                                                 wr32(a + 4 * 24, drelmo_catagory_table.addr());
                                                 for (u32 id : {25u, 30u, 32u})
                                                   wr32(a + 4 * id, vo_catagory_table.addr());
                                               }};

const GameArray<u32, kCharacters> drone_antiflip_moves{
    "drone_antiflip_moves", [](u32 a) {
      // The running jump kick is the default. The fighters' own moves then overwrite it, so an id
      // missing from the list below still has an answer.
      for (u32 i = 0; i < kCharacters; ++i) wr32(a + 4 * i, a_af_run_kick_up.address());
      const std::pair<u32, const CodePoint*> own[] = {
          {0, &a_af_walk_propell_28},  {1, &a_af_walk_propell_1}, {2, &a_af_back_quake},
          {3, &a_af_walk_axe},         {4, &a_af_zap_7},          {5, &a_af_zap_25},
          {6, &a_af_walk_scream},      {7, &a_af_propell},        {14, &a_af_propell},
          {36, &a_af_propell},         {8, &a_af_back_top_zap},   {9, &a_af_back_low_zap},
          {10, &a_af_jump_zap},        {13, &a_af_jump_zap},      {11, &a_af_back_fall},
          {31, &a_af_walk_propell_35}, {34, &a_af_jump_zap}};
      for (const auto& [id, r] : own) wr32(a + 4 * id, r->address());
      // With 0 these ids have no long-range answer: dw_antiflip keeps looking until the flip comes
      // under 144, where the kicks apply.
      for (u32 id : {24u, 25u, 27u, 30u, 32u}) wr32(a + 4 * id, 0);
    }};

}  // namespace vz
