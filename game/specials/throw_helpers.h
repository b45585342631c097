// Small register helpers the throws share: each keeps the registers the throw routines hold
// their scripts and objects in.
#pragma once

#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz::throw_helpers {

// The flight arguments: x away, y, gravity, rate.
inline void th_fly(u32 x, u32 y, u32 g, u32 rate) {
  rA0 = x;
  rA1 = y;
  rA2 = g;
  rA3 = rate;
}

// After a pair my script holds on the paired part's end word: on to the rest.
inline void th_past_end() {
  if (rd32(rA9) == 0) rA9 += 4;
}

// Shakes the screen, keeping my scripts.
inline void th_shake(u32 amplitude_swings) {
  const u32 s11 = rA11;
  rA11 = amplitude_swings;
  shake_a11();
  rA11 = s11;
}

// `amount` off my own bar, keeping rA10.
inline void th_damage_me(u32 amount) {
  const u32 s10 = rA10;
  rA10 = amount;
  damage_to_me();
  rA10 = s10;
}

inline void th_his_group(u32 group) {
  const u32 s0 = rA0;
  rA0 = group;
  his_group_sound();
  rA0 = s0;
}

// rA9 := the start of part `part` of my animation `ani` (first table).
inline void th_ani_part(u32 ani, u32 part) {
  const u32 s14 = rA14;
  rA9 = ani;
  rA14 = part;
  find_ani_part_a14();
  rA14 = s14;
}

// `fn` on the victim (his object and process current), keeping my rA9..rA11.
template <typename F>
void on_him_keeping_scripts(F&& fn) {
  const u32 s9 = rA9, s10 = rA10, s11 = rA11;
  as_him(fn);
  rA9 = s9, rA10 = s10, rA11 = s11;
}

}  // namespace vz::throw_helpers
