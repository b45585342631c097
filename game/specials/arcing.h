// Zavo's arcing projectiles (rows 51 and 52): a shot on an arc under its own gravity dragging a
// trail of six pictures that follow its path a tick apart each.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"

namespace vz {

// The trail's object ids, by the projectile's side.
constexpr u16 kArcTrailIdP1 = 0x709, kArcTrailIdP2 = 0x809;
constexpr u32 kArcTrailLength = 6;

VZ_DECLARE(do_bk_zaplo);
VZ_DECLARE(do_bk_zaphi);
VZ_DECLARE(bk_snot_proc);

// One tick of the trail's delay line: walking the ograv links from `head`, every picture takes
// the speeds its predecessor had before the walk reached it.
void arc_trail_follow(u32 head);

}  // namespace vz
