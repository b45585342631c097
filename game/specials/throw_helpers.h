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
  KeepRegs keep{rA11};
  rA11 = amplitude_swings;
  shake_a11();
}

// `amount` off my own bar, keeping rA10.
inline void th_damage_me(u32 amount) {
  KeepRegs keep{rA10};
  rA10 = amount;
  damage_to_me();
}

// rA9 := the start of part `part` of my animation `ani` (first table).
inline void th_ani_part(u32 ani, u32 part) {
  KeepRegs keep{rA14};
  rA9 = ani;
  rA14 = part;
  find_ani_part_a14();
}

// `fn` on the victim (his object and process current), keeping my rA9..rA11.
template <typename F>
void on_him_keeping_scripts(F&& fn) {
  KeepRegs keep{rA9, rA10, rA11};
  as_him(fn);
}

}  // namespace vz::throw_helpers
