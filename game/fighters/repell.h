// The push-apart process (id 9): every tick of a fight it keeps the two fighters from walking
// through each other and from drifting further apart than the screen, and it is where the
// players' recorded x velocities (p1_xvel, p2_xvel) reach their objects. The routine itself is
// declared with the round's other companions (game/kernel/round_services.h: a_repell).
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// A body's feet must reach this far below the other's top for the two to touch.
constexpr i32 kBodyMargin = 48;
// Closer than this the two are pushed apart whatever they do.
constexpr i32 kContactDistance = 61;
// Closer than this a fighter walking into the other moves him along at half speed.
constexpr i32 kSharingDistance = 64;
constexpr i32 kPushSpeed = 0x30000;  // 3.0 px a tick
// Further apart than this the two are pulled together (unless one has the no-edge bit).
constexpr i32 kDistanceLimit = 304;
// A gap over the limit is taken in only when it is larger than this.
constexpr i32 kLimitSlack = 3;

// rA0 an object -> rA6 the top y of its highest part, rA7 the bottom y of its lowest part.
// Keeps every other register.
void body_extent();
inline void body_extent(u32 o) {
  rA0 = o;
  body_extent();
}
// rA1, rA0 player 1's whole-pixel x and y; rA3, rA2 player 2's; rA5 |x1 - x2|; rA4 |y1 - y2|.
void repell_distances();
// Moves object rA8 rA5 whole pixels along x.
void repell_nudge();

}  // namespace vz
