// The four bosses' throws and Vorth's edge-of-world line-up.
#include "game/specials/boss_throws.h"

#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/grabs.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/specials/moves.h"
#include "game/specials/throw_common.h"
#include "game/specials/throw_helpers.h"
#include "game/specials/throws.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(drelmo_lift_step);
VZ_DECLARE(boss_throw_rest);

namespace boss_throws_impl {

using namespace throw_helpers;

constexpr u32 kBossShake = 0x8000A;
constexpr u32 kAniBossGrab = 7;

void clear_his_inviso() {
  on_him_keeping_scripts([] { clear_inviso(); });
}

// The plain take-over (the push-apart keeps the value set) and the thrown action on both sides.
void boss_takeover() {
  fighter(rA13).paction = kActThrowing;
  const u32 hp = his_process();
  if (!is_active_process(hp)) return;
  KeepRegs keep{rA7, rA10};
  takeover_him(a_flipped_pause.address());
  proc(hp).pa11 = kActThrowing;
  // Taken out of the shape-shifter's turn back, which stood him on his own form's lower line, he
  // waits for the hold on his ground, not in it.
  lift_him_to_ground();
}

// rA11 := the victim's animation `ani`, at part `part`; rA10 his object.
void his_ani_part(u32 ani, u32 part) {
  get_his_a11_ani(ani);
  for (u32 n = part; n > 1; --n) rA11 = part2_of(rA11);
}

// The victim into his slam with his own script, and the screen shakes.
void release_to_slam() {
  xfer_otherguy(a_slammed_by_boss.address());
  th_shake(kBossShake);
}

}  // namespace boss_throws_impl

// ---- Drelmo ----

VZ_ROUTINE(drelmo_slam) {
  VZ_BEGIN(drelmo_slam);
  call(a_lights_on_slam);
  boss_throws_impl::clear_his_inviso();
  call(a_init_special);
  f_norepell.set(kBossThrowNoRepell);
  ochar_sound_of(0);
  boss_throws_impl::boss_takeover();
  VZ_ANIMATE_A9(kAniGrab | 2u << 16);
  me_in_back();
  {
    KeepRegs keep{rA9};
    pose_him_a0(victim_slots::kDrelmoLifted.slot);
    call(a_vonoog_lineup_1);
  }
  rA0 = 16, rA1 = 32;
  VZ_JSRP(a_drelmo_lift_step);
  rA0 = 8, rA1 = static_cast<u32>(-16);
  VZ_JSRP(a_drelmo_lift_step);
  rA0 = 8, rA1 = static_cast<u32>(-24);
  VZ_JSRP(a_drelmo_lift_step);
  rA0 = 26, rA1 = static_cast<u32>(-20);
  VZ_JSRP(a_drelmo_lift_step);
  xfer_otherguy(a_thrown_by_drelmo.address());
  boss_throws_impl::th_ani_part(kAniGrab, 3);
  VZ_ANIMATE(4);
  VZ_SLEEP(32);
  VZ_RETS;
}

// rA0, rA1: the victim moved that far (x by his facing), my next frame, two ticks.
VZ_ROUTINE(drelmo_lift_step) {
  VZ_BEGIN(drelmo_lift_step);
  adjust_him_xy();
  do_next_a9_frame();
  VZ_SLEEP(2);
  VZ_RETS;
}

// Flung back over Drelmo's head, towards him.
VZ_ROUTINE(thrown_by_drelmo) {
  VZ_BEGIN(thrown_by_drelmo);
  get_char_ani(victim_slots::kThrownByDrelmo.slot);
  VZ_FLIGHT(-0x70000, -0xC0000, 0xB000, 6);
  boss_throws_impl::th_damage_me(kBossThrowDamage);
  VZ_JUMP(a_land_on_my_back);
}

// ---- the final boss and Wepuru ----

VZ_ROUTINE(vo_slam) {
  VZ_BEGIN(vo_slam);
  call(a_init_special);
  call(a_lights_on_slam);
  boss_throws_impl::clear_his_inviso();
  f_norepell.set(kBossThrowNoRepell);
  group_sound_of(kVoiceEffort);
  boss_throws_impl::boss_takeover();
  VZ_ANIMATE_A9(kAniGrab | 4u << 16);
  match_him_with_me_f();
  get_his_a11_ani(victim_slots::kVoSlamHeld.slot);
  VZ_DOUBLE_MFRAMEW(4);
  VZ_SLEEP(20);
  group_sound_of(kVoiceThrow);
  triple_sound_of(snd::kHeavySwing);
  VZ_DOUBLE_MFRAMEW(4);
  me_in_back();
  VZ_DOUBLE_MFRAMEW(4);
  boss_throws_impl::th_past_end();
  do_next_a9_frame();
  boss_throws_impl::release_to_slam();
  VZ_JUMP(a_boss_throw_rest);
}

// No sound at the start.
VZ_ROUTINE(wepuru_slam) {
  VZ_BEGIN(wepuru_slam);
  call(a_lights_on_slam);
  boss_throws_impl::clear_his_inviso();
  call(a_init_special);
  f_norepell.set(kWepuruThrowNoRepell);
  boss_throws_impl::boss_takeover();
  VZ_ANIMATE_A9(boss_throws_impl::kAniBossGrab | 4u << 16);
  match_him_with_me_f();
  get_his_a11_ani(victim_slots::kWepuruSlamHeld.slot);
  VZ_DOUBLE_MFRAMEW(4);
  boss_throws_impl::th_past_end();
  boss_throws_impl::release_to_slam();
  VZ_JUMP(a_boss_throw_rest);
}

// ---- Vorth ----

VZ_ROUTINE(vorth_slam) {
  VZ_BEGIN(vorth_slam);
  call(a_init_special);
  f_norepell.set(kBossThrowNoRepell);
  call(a_lights_on_slam);
  boss_throws_impl::clear_his_inviso();
  group_sound_of(kVoiceEffort);
  boss_throws_impl::boss_takeover();
  VZ_ANIMATE_A9(boss_throws_impl::kAniBossGrab | 4u << 16);
  fighter(rA13).pcell8 = a_vorth_grab.address();
  VZ_JSRP(a_vorth_edge_of_world_lineup);
  ochar_sound_of(0);
  his_group_sound_of(kVoiceThrow);
  VZ_SHAKE_HIM_UP(0x30003, 3, 3);
  VZ_SLEEP(15);
  boss_throws_impl::his_ani_part(victim_slots::kVorthHeld.slot, 2);
  boss_throws_impl::th_ani_part(boss_throws_impl::kAniBossGrab, 3);
  me_in_back();
  VZ_DOUBLE_MFRAMEW(4);
  boss_throws_impl::release_to_slam();
  boss_throws_impl::th_ani_part(boss_throws_impl::kAniBossGrab, 4);
  do_next_a9_frame();
  VZ_JUMP(a_boss_throw_rest);
}

// After the release: sleep 16, the rest of my animation, and I end facing the other way.
VZ_ROUTINE(boss_throw_rest) {
  VZ_BEGIN(boss_throw_rest);
  VZ_SLEEP(16);
  VZ_ANIMATE(5);
  flip_multi();
  VZ_RETS;
}

VZ_ROUTINE(vorth_grab) {
  VZ_BEGIN(vorth_grab);
  match_him_with_me_f();
  get_his_a11_ani(victim_slots::kVorthHeld.slot);
  boss_throws_impl::th_ani_part(boss_throws_impl::kAniBossGrab, 2);
  double_next_a9();
  VZ_END;
}

// Backs away while the victim is near an edge; a boss who cannot back further (his x did not
// change in a tick) ends the drag as the clear case does, or both would wait for ever.
VZ_ROUTINE(vorth_edge_of_world_lineup) {
  VZ_BEGIN(vorth_edge_of_world_lineup);
  for (;;) {
    {
      const u32 s0 = rA0, s3 = rA3;
      get_his_dfe();
      const bool near_edge =
          static_cast<i32>(rA5) < kEdgeOfWorld || static_cast<i32>(rA6) <= kEdgeOfWorld;
      rA0 = s0, rA3 = s3;
      if (!near_edge) break;
      fighter(rA13).pcell9 = static_cast<u32>(obj(rA8).oxval);
      away_x_vel(0x60000);
      rA0 = s0;
    }
    VZ_SLEEP(1);
    if (static_cast<u32>(obj(rA8).oxval) == fighter(rA13).pcell9) break;
    call(fighter(rA13).pcell8);
  }
  call(a_stop_me);
  call(fighter(rA13).pcell8);
  VZ_RETS;
}

VZ_ROUTINE(slammed_by_boss) {
  VZ_BEGIN(slammed_by_boss);
  group_sound_of(kVoicePain);
  boss_throws_impl::th_damage_me(kBossThrowDamage);
  boss_throws_impl::th_shake(0x80008);
  rsnd_ground();
  // Stopped before he is laid on his ground: a speed he was given since the take-over stopped
  // him would carry him on into the floor.
  call(a_stop_me);
  ground_player();
  return lying_bounce(0x30000, victim_slots::kSlammedByBoss.slot | 3u << 16, static_cast<u32>(-8));
}

}  // namespace vz
