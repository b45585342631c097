// Small steps the projectile moves share, on the running process's registers (plain calls).
#pragma once

#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/sound_req.h"
#include "game/specials/projectiles.h"
#include "host/machine/regs.h"

namespace vz {

// rA9 = the current object's animation `n` of the first (or second) table, from its part `part`.
inline void zap_ani_part(u32 n, u32 part, bool second = false) {
  rA9 = n;
  second ? get_char_ani2() : get_char_ani();
  for (u32 k = 1; k < part; ++k) find_part2();
}

// The new picture rA10 (if any) moved by (dx, dy) in its facing.
inline void zap_move_a10(i32 dx, i32 dy) {
  if (!rA10) return;
  rA5 = rA10;
  rA0 = static_cast<u32>(dx);
  rA1 = static_cast<u32>(dy);
  adjust_xy_a5();
}

// The picture of part `part` of the thrower's animation `n`, listed (and his slave); the
// thrower's script kept. -> rA10 the picture (0: none), rA11 its script.
inline void zap_picture_of(u32 n, u32 part, bool second) {
  const u32 own = rA9;
  zap_ani_part(n, part, second);
  get_proj_obj_m();
  rA11 = rA9;
  rA9 = own;
  if (rA10) {
    KeepRegs keep{rA0};
    insobj(rA10);
  }
}

// rA8 = a flying picture: one image of its trail (the first frame of part `part` of animation
// `n`, as fighter `owner` draws it) put on it and listed; rA8 := the image, rA9 its script.
// False when the pool had no object.
inline bool zap_trail_image(i16 owner, u32 n, u32 part, bool second) {
  const u32 flying = rA8;
  obj(flying).ochar = owner;
  zap_ani_part(n, part, second);
  rA5 = rd32(rA9);
  rA9 += 4;
  gso_dmawnz_np();
  if (!rA8) return false;
  obj(rA8).oid = obj(flying).oid;
  lineup_1pwm(rA8, flying);
  insobj(rA8);
  return true;
}

}  // namespace vz
