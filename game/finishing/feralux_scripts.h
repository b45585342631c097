// The animal scripts of the fighters with a Feralux, the small routines only they share, and
// their animations (the morph scripts, the animals' animations, the fixed-frame loops) written
// into game memory from the data generator's content.
#pragma once

#include "content/feralux_content.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

// Plain calls on rA8.
void animal_on_ground();  // integer y := ground_y - osizey - 9
void set_facing_xvel();   // rA0 x velocity, negated when the object faces left
void animal_step();       // next_anirate, and a footfall each time a frame is shown
void fx_on_him(u32 n);    // effect n with the opponent's object as its object; rA8 kept
void kill_repell();       // the push-apart process gone
// jsrp: rA10 ticks of sleep 1 and next_anirate each. A process call in this model: the caller's
// rA11 is kept (no script relies on losing it).
VZ_DECLARE(animate_ticks);
#define VZ_ANIMATE_TICKS(ticks) VZ_JSRP_WITH(::vz::a_animate_ticks, ::vz::rA10 = (ticks))

// The script `a` in game memory, and the start of its part k (1 for the first).
u32 feralux_anim(content::feralux::Anim a);
u32 feralux_anim_part(content::feralux::Anim a, u32 k);

// The fighters' animal scripts, by character id (0 when he has none).
u32 feralux_script_of(u32 ch);

// Process ids of the scripts' side processes.
constexpr u16 kFeraluxLateId = 0x100, kFeraluxSideId = 0x201;

}  // namespace vz
