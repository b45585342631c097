// The four attacks made in the air (punch and kick in a straight jump, punch and kick in a
// flip), the strike loop they share, and the elbow or knee follow-up after an air hit on a
// grounded opponent. Entered by the jump's buttons with jsrp; they land and return.
#pragma once

#include "game/specials/conditions.h"  // l_block_fk
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

constexpr i16 kActJumpHitFall = 0x609;
constexpr u32 kAniJumpKick = 23, kAniJumpPunch = 24, kAniFlipKick = 25;
constexpr u32 kAirLevel = 4;
// The follow-up lines the attacker up this far behind the victim's x (mirrored by facing).
constexpr i32 kFollowupOffset = -64;

// jsrp: rA0 strike row, rA1 strike time, rA2 ticks a frame, rA3 gravity, rA4 air level, rA9
// animation. Back with rC = 1 on a hit (still in the air), 0 once on the ground.
VZ_DECLARE(air_strike_loop);
// jsrp: rA0 window. Back when no follow-up is made; a follow-up ends in reaction_exit.
VZ_DECLARE(air_followup);

// The four attacks, as the jump's buttons start them.
VZ_DECLARE(do_jumpup_punch);
VZ_DECLARE(do_jumpup_kick);
VZ_DECLARE(do_flip_punch);
VZ_DECLARE(do_flip_kick);

}  // namespace vz
