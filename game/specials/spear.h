// The spear on a rope (zap rows 30 and 36): the thrower's cast and wait, the spear's flight with
// the rope trailing behind it, and the pull that drags a struck opponent in.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// One u32 0, then 33 words of -16: the rope's fixed picture description, kept in the trailing
// picture's oimg (the renderer draws the rope from that picture's own art).
inline constexpr u32 kSpearRopeWords = 35;
extern const GameArray<i16, kSpearRopeWords> spear_rope_img;

// Where the thrower waits after the cast: a spear that strikes while he is still here pulls.
VZ_DECLARE_WAKE(a_spear_wait_done);

VZ_DECLARE(do_robo_spear);
VZ_DECLARE(do_ninja_spear);
VZ_DECLARE(spear_pull);
VZ_DECLARE(spear_victim_pull);

// Visible-length measure of the spear: |223 - d| for Dizoroda, |255 - d| for the others.
i32 spear_length(i16 thrower_char, i32 d);

}  // namespace vz
