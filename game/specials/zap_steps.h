// Small steps the projectile moves share, on the running process's registers (plain calls).
#pragma once

#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objutil.h"
#include "game/kernel/sound_req.h"
#include "game/specials/projectiles.h"
#include "source/machine/regs.h"

namespace vz {

// rA9 = the current object's animation `n` of the first (or second) table, from its part `part`.
inline void zap_ani_part(u32 n, u32 part, bool second = false) {
  rA9 = n;
  second ? get_char_ani2() : get_char_ani();
  for (u32 k = 1; k < part; ++k) find_part2();
}

inline void zap_sound(u32 n) {
  rA0 = n;
  ochar_sound();
}

// The current picture moved by (dx, dy) in its facing.
inline void zap_move(i32 dx, i32 dy) {
  rA0 = static_cast<u32>(dx);
  rA1 = static_cast<u32>(dy);
  multi_adjust_xy();
}

// The new picture rA10 (if any) moved by (dx, dy) in its facing.
inline void zap_move_a10(i32 dx, i32 dy) {
  if (!rA10) return;
  rA5 = rA10;
  rA0 = static_cast<u32>(dx);
  rA1 = static_cast<u32>(dy);
  adjust_xy_a5();
}

// The picture's speed in its facing and the process's animation rate.
inline void zap_speed(u32 v, u32 rate) {
  rA0 = v;
  rA1 = rate;
  call(a_set_proj_vel);
}

}  // namespace vz
