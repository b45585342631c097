// The final boss Vetra Orrug: the decision loop the computer runs for him (his choices depend on
// how many rounds his opponent has won) and the moves both it and a human boss start.
#include "game/fighters/vetra.h"

#include "game/data/vars.h"
#include "game/fighters/drone.h"
#include "game/fighters/grabs.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/specials/boss_throws.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/projectiles.h"
#include "game/specials/teleports.h"
#include "host/machine/regs.h"

namespace vz {

// Each move here is a routine that runs in the fighter's own process and passes control on by
// jumping, so a choice never gets control back from the move it picks. The loop first may idle,
// then sorts the distance to the opponent into bands, and each band's choice picks from a weighted
// list. Moves share registers: rA8 is his object, rA13 his process, rA9 the animation script, rA10
// a tick count, and rC the strike's answer. Both charges fly under a counted loop that tests for a
// hit, then end differently for a hit and a miss.
VZ_DECLARE(vo_close_choice);
VZ_DECLARE(vo_middle_choice);
VZ_DECLARE(vo_far_choice);
VZ_DECLARE(vo_charge_end);
VZ_DECLARE(vo_air_charge_end);
VZ_DECLARE(vo_strike_end);

namespace {

constexpr u32 kVoAniLaugh = 5, kVoAniPunch = 14, kVoAniKick = 17, kVoAniAirCharge = 20,
              kVoAniTaunt = 24, kVoAniCharge = 25, kVoAniHammer = 37;
constexpr u32 kVoStrikePunch = 0, kVoStrikeKick = 1, kVoStrikeHammer = 2, kVoStrikeCharge = 3,
              kVoStrikeAirCharge = 5, kVoStrikeHumanCharge = 10;
constexpr u32 kVoActStrike = 0x0105, kVoActKick = 0x021C, kVoActCharge = 0x020B,
              kVoActChargeEnd = 0x0639, kVoActAirCharge = 0x021F, kVoActAirChargeEnd = 0x063A;
constexpr u32 kVoZapRow = 29;
constexpr u32 kVoHitWait = 14;
// The first-test values count ticks from 1, so the ground charge can strike on ticks 6 to 20 and
// the air charge on ticks 4 to 16.
constexpr u32 kVoChargeTicks = 20, kVoChargeFirstTest = 6, kVoAirTicks = 16, kVoAirFirstTest = 4;
constexpr u32 kVoSlowTicks = 8;
constexpr u32 kVoTrailPalette = 2;

constexpr i32 vo_px(i32 n) { return n * 0x10000; }
bool vo_he_has_won() {
  KeepRegs keep{rA0};
  get_his_matchw();
  // The answer must leave rA0 before keep goes out of scope and puts the caller's rA0 back.
  const bool won = rA0 != 0;
  return won;
}
void vo_act(u32 action) {
  init_special_act(action);
}
// striker's arguments: animation, ticks a frame, test ticks, strike (action word 0).
void vo_striker_args(u32 ani, u32 ticks, u32 tests, u32 strike) {
  rA9 = ani;
  rA0 = ticks;
  rA1 = 0;
  rA10 = tests;
  rA11 = strike;
}
// The recorded x velocity (what the push-apart copies into the object every tick).
i32 vo_x_speed() {
  if (rA8 == p1_obj.get()) return p1_xvel.get();
  if (rA8 == p2_obj.get()) return p2_xvel.get();
  return obj(rA8).oxvel;
}
void vo_slow_down() {
  const i32 v = vo_x_speed();
  // Only the size of the speed is passed, since pk_towards supplies the direction.
  pk_towards(vo_slowed(v < 0 ? -v : v));
}

}  // namespace

// Works on 16.16 speeds: 0x80000 (8 px) loses 0x20000, then 0xC000, and gives 0x54000 (5.25 px).
// Callers pass a size, not a signed speed.
i32 vo_slowed(i32 xvel) {
  i32 v = xvel;
  v -= v >> 2;
  v -= v >> 3;
  return v;
}

// ---- the decision loop ----

VZ_ROUTINE(boss_ai_25) {
  VZ_BEGIN(boss_ai_25);
  if (drone_roll(75))
    return random_do(
        {a_boss_retreat_walk, a_vo_taunt, a_vo_laugh, a_boss_stance_wait, a_boss_stance_wait});
  // The tests run from near to far, so each band starts where the last one ended: 95 is close, 96
  // middle, 144 far, and 224 or more falls through to the zap roll and the stalking.
  if (drone_dist() < 96) VZ_JUMP(a_vo_close_choice);
  if (drone_dist() < 144) VZ_JUMP(a_vo_middle_choice);
  if (drone_dist() < 224) VZ_JUMP(a_vo_far_choice);
  if (drone_roll(200)) VZ_JUMP(a_vo_zap);
  // He closes in through the same limits, 224, 144 and 96, with a roll after each of the first two
  // for that band's choice. The last has no roll, so the loop always ends in a move.
  VZ_D_STALK_A11(256, 224);
  if (drone_roll(500)) VZ_JUMP(a_vo_far_choice);
  VZ_D_STALK_A11(256, 144);
  if (drone_roll(500)) VZ_JUMP(a_vo_middle_choice);
  VZ_D_STALK_A11(256, 96);
  VZ_JUMP(a_vo_close_choice);
}

VZ_ROUTINE(vo_close_choice) {
  VZ_BEGIN(vo_close_choice);
  // The roll comes last, so it is made only against a cornered opponent who is still reacting.
  if (drone_asks(a_q_is_he_cornered) && drone_asks(a_q_is_he_reacting) && drone_roll(700))
    VZ_JUMP(a_boss_retreat_walk);
  return random_do(
      {a_vo_grab_pick, a_vo_throw_pick, a_vo_hammer, a_vo_punch, a_vo_kick, a_vo_charge});
}

VZ_ROUTINE(vo_middle_choice) {
  VZ_BEGIN(vo_middle_choice);
  // Repeats in the list are weights. With a round lost to the opponent, hammer, charge and zap
  // have two entries in seven and the air charge one; before that, each has one in four.
  if (!vo_he_has_won()) return random_do({a_vo_hammer, a_vo_charge, a_vo_air_charge, a_vo_zap});
  return random_do(
      {a_vo_hammer, a_vo_hammer, a_vo_charge, a_vo_charge, a_vo_air_charge, a_vo_zap, a_vo_zap});
}

VZ_ROUTINE(vo_far_choice) {
  VZ_BEGIN(vo_far_choice);
  if (!vo_he_has_won()) return random_do({a_vo_zap, a_vo_charge, a_vo_air_charge, a_vo_far_stand});
  // Nine entries: five ground charges, three zaps and one air charge. The idle stand is gone once
  // the opponent has won a round.
  return random_do({a_vo_air_charge, a_vo_zap, a_vo_zap, a_vo_zap, a_vo_charge, a_vo_charge,
                    a_vo_charge, a_vo_charge, a_vo_charge});
}

VZ_ROUTINE(vo_far_stand) {
  VZ_BEGIN(vo_far_stand);
  boss_stand_ticks(16, 16);
  return jsrp(a_d_stance_pause, a_reaction_exit);
}

// ---- the laugh and the taunt ----

VZ_ROUTINE(vo_laugh) {
  VZ_BEGIN(vo_laugh);
  call(a_init_special);
  rsnd_ochar_sound_of(4, 3);
  boss_first_frames(kVoAniLaugh, 12, 5);
  VZ_JSRP(a_animate_a0_frames);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(vo_taunt) {
  VZ_BEGIN(vo_taunt);
  call(a_init_special);
  rsnd_ochar_sound_of(8, 3);
  get_char_ani(kVoAniTaunt);
  // Each VZ_ANIMATE goes on from where rA9 was left, so the three calls play successive parts of
  // one script with random holds between them.
  VZ_ANIMATE(3);
  randu(6);
  VZ_SLEEP(10 + rA0);
  VZ_ANIMATE(3);
  randu(6);
  VZ_SLEEP(10 + rA0);
  VZ_ANIMATE(3);
  update_tsl(l_vetra_taunt.addr());
  // A human boss gets control back at once; the computer's stands a while longer first.
  if (boss_human()) VZ_JUMP(a_reaction_exit);
  VZ_JUMP(a_vo_far_stand);
}

// ---- the projectile ----

VZ_ROUTINE(vo_zap) {
  VZ_BEGIN(vo_zap);
  if (drone_asks(a_q_am_i_grisked)) VZ_JUMP(a_reaction_exit);
  // Only the computer's boss holds back against this opponent; a human may still fire.
  if (!boss_human() && drone_asks(a_q_is_he_drelmo)) VZ_JUMP(a_reaction_exit);
  group_sound_of(kVoiceEffort);
  rA0 = kVoZapRow;
  return jsrp(a_do_zap, a_reaction_exit);
}

// ---- the strikes ----

VZ_ROUTINE(vo_hammer) {
  VZ_BEGIN(vo_hammer);
  vo_act(kVoActStrike);
  group_sound_of(kVoiceEffort);
  get_char_ani(kVoAniHammer);
  triple_sound_of(snd::kHeavySwing);
  VZ_ANIMATE(1);
  strike_check_a0(kVoStrikeHammer);
  // rC is the strike test's answer, so it must be read before another call can change it; a hit
  // holds him 14 ticks longer.
  if (rC) VZ_SLEEP(kVoHitWait);
  VZ_JUMP(a_boss_move_end);
}

VZ_ROUTINE(vo_kick) {
  VZ_BEGIN(vo_kick);
  vo_act(kVoActKick);
  group_sound_of(kVoiceEffort);
  // The arguments travel in registers, so they are set after the sound call and just before the
  // jump.
  vo_striker_args(kVoAniKick, 2, 2, kVoStrikeKick);
  VZ_JUMP(a_vo_strike_end);
}

VZ_ROUTINE(vo_punch) {
  VZ_BEGIN(vo_punch);
  vo_act(kVoActStrike);
  group_sound_of(kVoiceEffort);
  vo_striker_args(kVoAniPunch, 3, 1, kVoStrikePunch);
  VZ_JUMP(a_vo_strike_end);
}

// The kick's and the punch's strike and end: striker's arguments set.
VZ_ROUTINE(vo_strike_end) {
  VZ_BEGIN(vo_strike_end);
  VZ_JSRP(a_striker);
  if (rC) VZ_SLEEP(kVoHitWait);
  VZ_JUMP(a_boss_move_end);
}

// ---- the charges ----

VZ_ROUTINE(vo_charge) {
  VZ_BEGIN(vo_charge);
  vo_act(kVoActCharge);
  group_sound_of(kVoiceEffort);
  ochar_sound_of(0);
  get_char_ani(kVoAniCharge);
  pk_rate(3);
  pk_trail(kVoTrailPalette);
  pk_towards(vo_px(8));
  // The count is kept in rA10 because it must last across VZ_SLEEP. Breaking out skips the
  // decrement, so even a hit on the last tick leaves 1, and zero afterwards means a miss.
  for (rA10 = kVoChargeTicks; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
    // At rA10 = 15 this is 20 + 1 - 15 = 6, the first tick that may strike; earlier ticks never
    // reach pk_strike.
    if (kVoChargeTicks + 1 - rA10 >= kVoChargeFirstTest &&
        pk_strike(boss_human() ? kVoStrikeHumanCharge : kVoStrikeCharge))
      break;
  }
  if (rA10) {
    call(a_stop_me);
    find_ani_last_frame(kVoAniCharge);
    do_next_a9_frame();
    fighter(rA13).paction = static_cast<i16>(kVoActChargeEnd);
    VZ_SLEEP(boss_human() ? 40 : 32);
    VZ_JUMP(a_vo_charge_end);
  }
  fighter(rA13).paction = static_cast<i16>(kVoActChargeEnd);
  if (facing_him()) {
    for (rA10 = kVoSlowTicks; rA10; --rA10) {
      vo_slow_down();
      VZ_SLEEP(1);
    }
  }
  // The slowing steps only shrink the speed by a fraction, so this is what brings him to rest.
  call(a_stop_me);
  VZ_SLEEP(8);
  VZ_JUMP(a_vo_charge_end);
}

VZ_ROUTINE(vo_charge_end) {
  VZ_BEGIN(vo_charge_end);
  find_ani_part2(kVoAniCharge);
  VZ_ANIMATE(3);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(vo_air_charge) {
  VZ_BEGIN(vo_air_charge);
  vo_act(kVoActAirCharge);
  group_sound_of(kVoiceEffort);
  ochar_sound_of(0);
  set_nocol();
  get_char_ani(kVoAniAirCharge);
  // Two wind-up frames are shown by hand on the ground; the flight then animates from the third.
  do_next_a9_frame();
  VZ_SLEEP(3);
  do_next_a9_frame();
  VZ_SLEEP(3);
  pk_rate(4);
  pk_trail(kVoTrailPalette);
  obj(rA8).oyvel = -vo_px(4);
  // Without gravity he climbs a steady 4 px a tick, 64 px over the full 16 ticks, while moving 10
  // px a tick sideways.
  obj(rA8).ograv = 0;
  pk_towards(vo_px(10));
  for (rA10 = kVoAirTicks; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
    if (kVoAirTicks + 1 - rA10 >= kVoAirFirstTest && pk_strike(kVoStrikeAirCharge)) break;
  }
  if (rA10) {
    // The no-collision mark stays until the move's end clears it.
    call(a_stop_me);
    find_ani_last_frame(kVoAniAirCharge);
    do_next_a9_frame();
    VZ_SLEEP(24);
    VZ_JUMP(a_vo_air_charge_end);
  }
  fighter(rA13).paction = static_cast<i16>(kVoActAirChargeEnd);
  // On a miss he can be collided with again before he slows and falls.
  clear_nocol();
  if (facing_him()) {
    for (rA10 = kVoSlowTicks; rA10; --rA10) {
      vo_slow_down();
      VZ_SLEEP(1);
    }
  }
  call(a_stop_me);
  VZ_SLEEP(8);
  VZ_JUMP(a_vo_air_charge_end);
}

VZ_ROUTINE(vo_air_charge_end) {
  VZ_BEGIN(vo_air_charge_end);
  find_ani_part2(kVoAniAirCharge);
  do_next_a9_frame();
  // He is still in the air here, so the move ends through the drop and landing rather than
  // straight in reaction_exit.
  VZ_JUMP(a_drop_down_land_jump);
}

// ---- the grab and the throw ----

VZ_ROUTINE(vo_grab_pick) {
  VZ_BEGIN(vo_grab_pick);
  if (boss_he_is_boss()) VZ_JUMP(a_vo_hammer);
  return jsrp(a_do_vetra_grab_n_punch, a_boss_move_end);
}

VZ_ROUTINE(vo_throw_pick) {
  VZ_BEGIN(vo_throw_pick);
  // The grab pick makes its own boss test, so an airborne boss still gets the hammer.
  if (drone_asks(a_q_is_he_airborn)) VZ_JUMP(a_vo_grab_pick);
  // Bosses have no picture for the slam's held victim (slot 77), so one must never reach vo_slam.
  if (boss_he_is_boss() || drone_asks(a_q_am_i_grisked)) VZ_JUMP(a_vo_hammer);
  return jsrp(a_vo_slam, a_reaction_exit);
}

}  // namespace vz
