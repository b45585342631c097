// Dido's projectile (row 50): five growing boxes before him, then a flight; the victim it marks
// is steered round the screen with the thrower's stick for a while.
#include <cstdlib>

#include "content/projectile_content.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/special_reactions.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "game/specials/ghost.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr u32 kSteerAni = 23;  // second table: throw, its end, the projectile, its burst
constexpr u32 kSteerWait = 0x30, kSteerTicks = 0x50;
constexpr i32 kSteerReach = 0x130, kSteerStep = 3, kSteerLow = 0x92, kSteerHigh = 0xF0;
constexpr i32 kSteerLook = 0x28000;  // how far ahead the reach is tested (16.16)
// The energy bar below which the lighter strike is thrown.
constexpr i16 kSteerWeakBar = 0x13;
constexpr u32 kSteerStrikeWeak = 0x20, kSteerStrike = 0x1E;
constexpr u32 kSteerSounds = sound_pair(4, 3);

struct SteerBox {
  u32 reach, width;
};
constexpr SteerBox kSteerBoxes[5] = {{96, 40}, {96, 44}, {136, 80}, {164, 108}, {181, 102}};

u32 steer_side(u32 victim) { return victim == p1_obj.get() ? 0 : 1; }

}  // namespace

void steer_victim_step(u32 victim, u32 stick, i32 thrower_x) {
  DispObj& v = obj(victim);
  const i64 me = static_cast<i64>(thrower_x) << 16;
  if (stick & kStickLeft) {
    if (std::llabs(static_cast<i64>(v.oxval) - kSteerLook - me) <= static_cast<i64>(kSteerReach)
                                                                       << 16)
      set_obj_x(v, obj_x(v) - kSteerStep);
  } else if (stick & kStickRight) {
    if (std::llabs(static_cast<i64>(v.oxval) + kSteerLook - me) <= static_cast<i64>(kSteerReach)
                                                                       << 16)
      set_obj_x(v, obj_x(v) + kSteerStep);
  }
  const i32 above = ground_y.get() - obj_y(v);
  if (stick & kStickDown) {
    if (above >= kSteerLow) set_obj_y(v, obj_y(v) + kSteerStep);
  } else if (stick & kStickUp) {
    if (above <= kSteerHigh) set_obj_y(v, obj_y(v) - kSteerStep);
  }
}

VZ_DECLARE(dido_zap_proc);
VZ_DECLARE(dido_zap_struck);

VZ_ROUTINE(do_dido_zap) {
  VZ_BEGIN(do_dido_zap);
  init_special_act(kActSteer);
  VZ_ANIMATE2_A9(3u << 16 | kSteerAni);
  ochar_sound(7);
  {
    const u32 own = rA9;
    zap_ani_part(kSteerAni, 3, true);
    get_proj_obj_m();
    rA9 = own;
    if (rA10) {
      insobj(rA10);
    }
  }
  create_proj_proc(a_dido_zap_proc);
  fighter(rA13).paction = kActSteer;
  {
    KeepRegs keep{rA8};
    rA8 = his_object();
    if (rA8) set_ignore_y();
  }
  for (fighter(rA13).pcell9 = kSteerWait; fighter(rA13).pcell9; --fighter(rA13).pcell9) {
    VZ_SLEEP(1);
    if (his_object() && l_vezi_zap_hit.get(steer_side(his_object())) != 0) break;
  }
  if (fighter(rA13).pcell9 != 0) {
    for (fighter(rA13).pcell9 = 0; fighter(rA13).pcell9 < kSteerTicks; ++fighter(rA13).pcell9) {
      VZ_SLEEP(1);
      if ((fighter(rA13).pcell9 & 7) == 0) ochar_sound(0x12);
      {
        const u32 victim = his_object();
        if (victim) {
          DispObj& v = obj(victim);
          v.ograv = v.oxvel = v.oyvel = 0;
          // A computer Dido holds no stick, so his victim hangs where he was struck.
          joystick_in_a0();
          steer_victim_step(victim, rA0, obj_x(obj(rA8)));
        }
      }
    }
  }
  zap_ani_part(kSteerAni, 2, true);
  VZ_ANIMATE(3);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(dido_zap_proc) {
  VZ_BEGIN(dido_zap_proc);
  {
    const u32 victim = anim_fields(rA13).popp_obj;
    if (victim) l_vezi_zap_hit.set(steer_side(victim), 0);
  }
  zap_ani_part(kSteerAni, 3, true);
  get_his_strength();
  rA11 = static_cast<i16>(rA0) < kSteerWeakBar ? kSteerStrikeWeak : kSteerStrike;
  rA0 = rA11;
  set_proj_strike();
  for (fighter(rA13).pcell9 = 0; fighter(rA13).pcell9 < 5; ++fighter(rA13).pcell9) {
    do_next_a9_frame();
    {
      const SteerBox& b = kSteerBoxes[fighter(rA13).pcell9];
      proj_box_check(rA11, 45u << 16 | b.reach, 20u << 16 | b.width);
    }
    if (rC) VZ_JUMP(a_dido_zap_struck);
    VZ_SLEEP(3);
  }
  set_proj_vel(0x90000, 3);
  VZ_JSRP(a_proj_flight);
  VZ_JUMP(a_dido_zap_struck);
}

VZ_ROUTINE(dido_zap_struck) {
  VZ_BEGIN(dido_zap_struck);
  // The burst onto him, keeping its own height and facing. The generated burst hangs at the
  // throwing hand, ahead of its anchor, so it comes back by that much to sit on him, where a
  // burst drawn 184 px ahead of its anchor would need (-184, 0).
  rA0 = static_cast<u32>(-content::zaps::kHandAheadPx);
  rA1 = 0;
  match_me_keep_y();
  stop_a8();
  rA10 = static_cast<u32>(obj_x(obj(rA8)));
  rA11 = static_cast<u32>(obj_y(obj(rA8)));
  create_fx(0);
  hob_ochar_sound(kSteerSounds);
  proj_struck();
  zap_ani_part(kSteerAni, 4, true);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

}  // namespace vz
