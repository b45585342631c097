// The hit reactions of the ordinary strikes and the uppercut, and what every reaction shares: the
// corner trap that pushes the attacker off a cornered victim, the repeat-hit escape, the hooks
// and airborne variants reactions hand to begin_reaction, and r_a10_offset into reaction_table.
//
// Most ordinary reactions are one recipe each (sounds and blood, the start, a knock-back or a
// flight, an animation, an ending) read by one interpreter; the few that do not fit a recipe are
// routines of their own. All run in the victim's process (rA13, object rA8).
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kAniCrouchHit = 7, kAniHitHigh = 28, kAniHitLow = 29, kAniSwept = 31;
constexpr i16 kActTurboKnock = 0x619;
// The saved rA10 of a victim whose uppercut ends a stage finishing move.
constexpr u32 kStageFinisherMarker = 0xEDB00;
constexpr i16 kFinisherArena = 0x1C;
constexpr u32 kFxUppercut = 0x0E;
// A low fighter (the crouching hit shows animation 7) is at most this tall.
constexpr i32 kLowFighter = 128;

// One friction tick of a knock-back: |v| - |v|/64, truncating, never reversing.
i32 knockback_friction(i32 v);
// Clears rA6 when the victim is boss 25, 30 or 32 (a branch meant for boss 24 only).
void boss_branch_filter();
inline void boss_branch_filter(u32 branch) {
  rA6 = branch;
  boss_branch_filter();
}
// The slave object, when the process has one, moves and shows with the fighter.
void slave_follow();
// rA10 = n + 2 for reaction slot n (0 and 1: the two routines before the table): the opponent
// is taken over at r_a10_offset with rA10 saved in his process.
void xfer_him_to_a10_r();

VZ_DECLARE(r_a10_offset);
// Hooks (rA7 of begin_reaction) and airborne variants (rA5).
VZ_DECLARE(corner_hook_0);
VZ_DECLARE(corner_hook_1);
VZ_DECLARE(repeat_hit_hook_a);
VZ_DECLARE(repeat_hit_hook_b);
VZ_DECLARE(air_knockback_corner3);
VZ_DECLARE(air_knockback_turbo);
// Runs in the attacker's process: slides him off a cornered victim.
VZ_DECLARE(push_attacker_away);

// The reactions (reaction_table entries); r_hi_kick, r_flip_kick and r_last_noogy are declared
// with the table's other names.
VZ_DECLARE(r_hi_kick_cornered);
VZ_DECLARE(r_lo_kick);
VZ_DECLARE(r_hi_punch);
VZ_DECLARE(r_lo_punch);
VZ_DECLARE(r_swept);
VZ_DECLARE(r_swept_grounded);
VZ_DECLARE(r_duck_punch_hit);
VZ_DECLARE(r_duck_kick_hi_hit);
VZ_DECLARE(r_duck_kick_lo_hit);
VZ_DECLARE(r_knee_hit);
VZ_DECLARE(r_elbow_stab);
VZ_DECLARE(r_air_strike_hit);
VZ_DECLARE(r_roundhouse_blood);
VZ_DECLARE(r_roundhouse_hit);
VZ_DECLARE(r_knockdown_5);
VZ_DECLARE(r_knockdown_6);
VZ_DECLARE(r_knockdown_4);
VZ_DECLARE(r_knockdown_float);
VZ_DECLARE(r_stagger_far);
VZ_DECLARE(r_heavy_hit);
VZ_DECLARE(r_heavy_stab);
VZ_DECLARE(r_heavy_klang);
VZ_DECLARE(r_heavy_push);
VZ_DECLARE(r_launch_stab);
VZ_DECLARE(r_launch);
VZ_DECLARE(r_launch_short);
VZ_DECLARE(r_launch_far);
VZ_DECLARE(r_launch_far_bloody);
VZ_DECLARE(r_smash_stun);
VZ_DECLARE(r_smash_down);
VZ_DECLARE(r_smash_down_slow);
VZ_DECLARE(r_uppercut);
VZ_DECLARE(r_uppercut_light);
VZ_DECLARE(r_uppercut_half);
VZ_DECLARE(r_uppercut_plain);
VZ_DECLARE(r_launch_turbo);
VZ_DECLARE(r_launch_far_high);
VZ_DECLARE(r_launch_steep);
VZ_DECLARE(r_turned_over);
VZ_DECLARE(r_turned_over_high);

// The routine reaction_table holds for slot n of the ordinary strikes and the uppercut, or 0 when
// the slot is not one of them.
u32 hit_reaction_slot(u32 n);

// Services of other parts these reactions continue at.
VZ_DECLARE(post_escape_block);    // a blocked escape: back to normal, straight into a block
VZ_DECLARE(drone_post_duck_hit);  // the computer after a hit while low
VZ_DECLARE(d_beware_mframew);     // jsrp: rA9 script, rA0 ticks a frame, watching for attacks
VZ_DECLARE(d_beware);             // jsrp: one tick of watching for attacks
VZ_DECLARE(stage_finisher);       // the victim's side of a stage finishing move
VZ_DECLARE(arena_change);         // rA0 the arena row: up through the ceiling into the next arena

}  // namespace vz
