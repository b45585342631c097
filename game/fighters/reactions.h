// The reaction start every hit reaction begins with, the hit queue the computer opponent reads,
// and the hit reactions of the stumble family, the big smack, the quake, the freeze, the spin and
// the bleeding cut, with the airborne variants a reaction switches to when the victim is in the
// air. All run in the victim's process (rA13, object rA8).
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kHitQueueWords = 6;
// Entries of drelmo_branches and vo_branches (boss slots 0..18).
constexpr u32 kBossBranches = 19;

// Plain calls on the current fighter.
void reaction_reset();  // the reset and hit-queue push
void inc_p_hit();
void inc_reaction_tally();
void get_my_hitq();             // -> rA0 the current object's queue; rA1 kept
void update_his_hit_queue();    // rA7 action word: his last-hit word, pushed into his queue
void reaction_shake(u32 word);  // shake_a11 with `word`, rA10 and rA11 kept
// The flight registers of a fall onto the back: x and y speed, gravity, knock-down animation
// at 5 ticks a frame (rA0-rA3, rA9).
void knockdown_flight(u32 x, i32 y, u32 gravity);
void reaction_start(u32 variant, u32 branch, u32 hook);  // begin_reaction with rA5, rA6, rA7
// Where each fighter's reactions start (plain calls; rA5 airborne variant, rA6 boss slot, rA7
// hook). They return only when the reaction goes on.
VZ_DECLARE(begin_reaction);
VZ_DECLARE(reaction_dispatch_tail);

// Endings and reactions (entered by a jump or a restart).
VZ_DECLARE(stumble_back_vel);  // rA0 16.16 speed away
// The jump to it with the speed loaded: `return stumble_back_vel(speed);`.
inline Flow stumble_back_vel(u32 speed) {
  rA0 = speed;
  return Flow::to(a_stumble_back_vel);
}
VZ_DECLARE(stumble_back_3);
VZ_DECLARE(r_stumble);
VZ_DECLARE(r_stumble_groan);
VZ_DECLARE(r_stumble_his_sound0);
VZ_DECLARE(r_stumble_his_sound1);
VZ_DECLARE(r_stumble_his_sound2);
VZ_DECLARE(r_stumble_half_damage);
VZ_DECLARE(r_stumble_shake);
VZ_DECLARE(r_stumble_groan_b);
VZ_DECLARE(r_stumble_groan_shake);
VZ_DECLARE(r_big_smack);
VZ_DECLARE(r_quake);
VZ_DECLARE(r_hat_bleed);
VZ_DECLARE(r_spinner);
VZ_DECLARE(r_freeze);
VZ_DECLARE(r_decoy_freeze);
VZ_DECLARE(air_smack_fall);
VZ_DECLARE(air_med_fall);
VZ_DECLARE(air_med_fall_corner);
VZ_DECLARE(air_fall);
VZ_DECLARE(air_fall_land_low);
VZ_DECLARE(air_fall_land_high);
// The bleeding cut's per-tick wait: others compare a victim's wake address with it.
VZ_DECLARE_WAKE(rhat_wake);

// The reactions and services of the fighter code's other half that these tables name.
VZ_DECLARE(r_hi_kick);
VZ_DECLARE(r_flip_kick);
VZ_DECLARE(r_scream);
VZ_DECLARE(r_last_noogy);
VZ_DECLARE(r_post_dived);
VZ_DECLARE(r_wep_fireball);
VZ_DECLARE(unused_reaction);  // the filler slots no strike names: parks the victim for good
VZ_DECLARE(b_tap_corner);
VZ_DECLARE(b_big_shake);
VZ_DECLARE(b_heavy_corner);
VZ_DECLARE(b_edge_push);
VZ_DECLARE(b_shake);
VZ_DECLARE(b_corner);
VZ_DECLARE(b_big_shake_corner);
VZ_DECLARE(b_double_shake);
VZ_DECLARE(b_slide);
VZ_DECLARE(b_heavy_slide);
VZ_DECLARE(b_heavy_push);
VZ_DECLARE(b_tap);
VZ_DECLARE(b_punch);
VZ_DECLARE(b_double_shake_long);
VZ_DECLARE(b_break);
VZ_DECLARE(b_lo_punch);
VZ_DECLARE(b_big_corner);
VZ_DECLARE(b_shred);
VZ_DECLARE(b_break_corner);
VZ_DECLARE(b_break_quiet);
VZ_DECLARE(b_nudge);
VZ_DECLARE(b_heavy_shake);
VZ_DECLARE(b_edge_tap);
VZ_DECLARE(avoid_corner_trap);  // rA1 threshold (plain call)
inline void avoid_corner_trap(u32 threshold) {
  rA1 = threshold;
  call(a_avoid_corner_trap);
}
VZ_DECLARE(d_getup);            // a computer fighter's get-up decision
VZ_DECLARE(q_am_i_grisked);     // rC: the current side's strikes are switched off
VZ_DECLARE(q_is_he_grisked);
extern const GameArray<u32, kBossBranches> drelmo_branches;
extern const GameArray<u32, kBossBranches> vo_branches;

}  // namespace vz
