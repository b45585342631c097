// The push-apart process.
#include "game/fighters/repell.h"

#include <cstdlib>

#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "host/machine/regs.h"

namespace vz {

void body_extent() {
  KeepRegs keep{rA0, rA1, rA8};
  highest_mpart(rA0);
  rA6 = rA0;
  lowest_mpart();
  rA7 = rA1;
}

void repell_distances() {
  const DispObj& one = obj(p1_obj.get());
  const DispObj& two = obj(p2_obj.get());
  const i32 x1 = obj_x(one), y1 = obj_y(one), x2 = obj_x(two), y2 = obj_y(two);
  rA1 = static_cast<u32>(x1);
  rA0 = static_cast<u32>(y1);
  rA3 = static_cast<u32>(x2);
  rA2 = static_cast<u32>(y2);
  rA5 = static_cast<u32>(std::abs(x1 - x2));
  rA4 = static_cast<u32>(std::abs(y1 - y2));
}

void repell_nudge() {
  DispObj& o = obj(rA8);
  set_obj_x(o, obj_x(o) + static_cast<i32>(rA5));
}

namespace {

// Whether x velocity `v` of a fighter at `from` takes him towards one at `to`.
bool towards(i32 v, i32 from, i32 to) { return (v > 0 && to > from) || (v < 0 && to < from); }

// The two fighters' bodies share a height band: each one's feet, less the margin, reach below
// the other's top.
bool overlap_vertically(u32 o1, u32 o2) {
  body_extent(o1);
  const i32 top1 = static_cast<i32>(rA6), bottom1 = static_cast<i32>(rA7);
  body_extent(o2);
  const i32 top2 = static_cast<i32>(rA6), bottom2 = static_cast<i32>(rA7);
  return bottom1 - kBodyMargin >= top2 && bottom2 - kBodyMargin >= top1;
}

// One tick: the velocities the fighters' objects move by, and the pull of two that drifted too
// far apart.
void repell_tick() {
  const i16 suspended = f_norepell.get();
  if (suspended) f_norepell.set(static_cast<i16>(suspended - 1));
  const u32 o1 = p1_obj.get(), o2 = p2_obj.get();
  // Between a screen's start and its fighters' set-up there is nothing to keep apart.
  if (!o1 || !o2) return;
  const bool active = suspended == 0;
  const bool touching = overlap_vertically(o1, o2);
  repell_distances();
  const i32 x1 = static_cast<i32>(rA1), x2 = static_cast<i32>(rA3), d = static_cast<i32>(rA5);
  i32 xv1 = p1_xvel.get(), xv2 = p2_xvel.get();
  if (touching && active) {
    if (d < kContactDistance) {
      const bool two_right = x2 >= x1;
      xv1 = two_right ? -kPushSpeed : kPushSpeed;
      xv2 = -xv1;
    } else if (d < kSharingDistance) {
      if (towards(xv1, x1, x2)) {
        if (towards(xv2, x2, x1))
          xv1 = xv2 = 0;
        else
          xv1 = xv2 = xv1 >> 1;
      } else if (towards(xv2, x2, x1)) {
        xv1 = xv2 = xv2 >> 1;
      }
    }
  }
  if (d > kDistanceLimit && !(obj(o1).oflags2 & kNoEdge) && !(obj(o2).oflags2 & kNoEdge)) {
    const bool two_left = x2 <= x1;
    i32& left_v = two_left ? xv2 : xv1;
    i32& right_v = two_left ? xv1 : xv2;
    if (left_v < 0) left_v = 0;
    if (right_v > 0) right_v = 0;
    const i32 excess = d - kDistanceLimit;
    if (excess > kLimitSlack) {
      rA8 = two_left ? o2 : o1;
      rA5 = static_cast<u32>(excess / 2);
      repell_nudge();
      rA8 = two_left ? o1 : o2;
      rA5 = static_cast<u32>(-(excess / 2));
      repell_nudge();
    }
  }
  obj(o1).oxvel = xv1;
  obj(o2).oxvel = xv2;
}

}  // namespace

VZ_ROUTINE(repell) {
  VZ_BEGIN(repell);
  for (;;) {
    VZ_SLEEP(1);
    repell_tick();
  }
}

}  // namespace vz
