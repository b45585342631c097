// Ground rushes and slides of the body-propelled moves: the rolling, air and bouncing balls, the
// trail charges and glides, the decaying charges, the slides, the lunge, the dashes and the roll.
// Each runs in the fighter's own process and returns along its process stack (propelled.h).
#pragma once

#include "host/machine/code.h"

namespace vz {

// Rows sharing a body store their values in move cells 2, 3, 5 and 7 (strike, speed, live
// ticks, trail palette) and join it. Move cell 4 is left to the flights' tick routine.
struct RushValues {
  u16 strike;
  u32 speed;
  u16 ticks;
  u32 trail;
};
// By row: the shared bodies' values (rows 2, 37, 34, 38), for the tables and their tests.
RushValues rush_values(u32 row);

// The bouncing ball's step (plain call on the ball's registers).
void ball_bounce_step();

VZ_DECLARE(rolling_ball);
VZ_DECLARE(air_ball);
VZ_DECLARE(bouncing_ball);
VZ_DECLARE(trail_charge);
VZ_DECLARE(trail_charge_long);
VZ_DECLARE(trail_glide);
VZ_DECLARE(trail_glide_long);
VZ_DECLARE(morv_dash);
VZ_DECLARE(do_zv_spin);
VZ_DECLARE(ground_slide);
VZ_DECLARE(lunge);
VZ_DECLARE(dash_through);
VZ_DECLARE(double_dash);
VZ_DECLARE(palette_dash);
VZ_DECLARE(zophira_roll);

}  // namespace vz
