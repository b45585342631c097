// Falls, landings and get-ups: a fighter knocked into the air comes down with a ground impact,
// lies on his back and gets up, unless the round went against him; a human may cut the get-up
// into a crouch or a jump, the computer hands over to its own decision.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kAniGetup = 33, kAniGetup2 = 34, kAniKnockdown = 30, kAniStagger = 32,
              kAniStunned = 37;
constexpr u32 kGroundShake = 0x60006;
constexpr i32 kFallGravity = 0x8000;

extern const GameArray<i16, kCharacters> ochar_getup_rates;

VZ_DECLARE(reaction_land);
VZ_DECLARE(fall_on_my_back);  // the fall of a fighter still in the air
VZ_DECLARE(land_on_my_back);
VZ_DECLARE(shake_on_my_back);  // jsrp: rA0 ticks a frame (kept), rA10 passes over the lying frames
VZ_DECLARE(getup_reaction_exit);
VZ_DECLARE(getup_reaction_exit_2);
VZ_DECLARE(suspend_wait_action);
VZ_DECLARE(play_part);  // jsrp: rA9 script, rA0 ticks a frame; ends at its end or its loop
void shake_n_sound();
void check_stay_down();  // returns unless the fighter stays down for good
void reaction_group_sound();

}  // namespace vz

// shake_on_my_back with its ticks a frame (rA0) and passes (rA10) loaded.
#define VZ_SHAKE_ON_MY_BACK(ticks, passes) \
  VZ_JSRP_WITH(::vz::a_shake_on_my_back, ::vz::rA0 = (ticks), ::vz::rA10 = (passes))
