// The spear on a rope: Derod's robot form throws it from low on his body (row 30), Dizoroda and
// Derod from the hand (row 36). The spear flies with its rope trailing; its own visible length
// follows the rope's reach. A strike while the thrower still waits pulls the victim in.
#include "game/specials/spear.h"

#include <cstdlib>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/special_reactions.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr u32 kSpearAni = 9;  // second table: throw, pull, the spear, the rope
constexpr i16 kActSpearCast = 0x1D, kActSpeared = 0x623;
constexpr u32 kSpearStrike = 0x14;
constexpr i16 kDizoroda = 18;
constexpr i32 kSpearWait = 0x30, kPullStop = 0x40;
// The pull gives up after this many ticks (a victim held off by something never stalls it).
constexpr u32 kPullLimit = 0x80;

#pragma pack(push, 1)
// The spear's process: the fighter layout's cells, the thrower's process in move cell 5.
struct SpearProcData : ProcData<SpearProcData, 64> {
  u8 pad32[54];
  u32 pthrower;  // 86
};
#pragma pack(pop)
VZ_PDATA_AT(SpearProcData, pthrower, 86);

// Moves object `o` by (dx, dy) in its facing.
void spear_nudge(u32 o, i32 dx, i32 dy) {
  KeepRegs keep{rA8};
  rA8 = o;
  multi_move(dx, dy);
}

// The thrower's process (rA8 himself, rA10 the spear): the spear sits at the end of the rope
// between him and his victim.
void spear_rope_step() {
  const u32 spear = rA10;
  if (!spear) return;
  get_x_dist();
  const i32 d =
      static_cast<i32>(rA3) - static_cast<i32>((kLeftWidthFactor * obj(spear).osizex) >> 16);
  DispObj& s = obj(spear);
  const i32 x = obj_x(obj(rA8));
  if (d > 0) {
    set_obj_x(s, obj(rA8).oflags & kFlipX ? x - d : x + d);
    s.ofset = 0;
  } else {
    set_obj_x(s, x);
    s.ofset = static_cast<i16>(-d);
  }
}

bool victim_moving(u32 victim) {
  if (victim == p1_obj.get()) return p1_xvel.get() != 0 || obj(victim).oxvel != 0;
  if (victim == p2_obj.get()) return p2_xvel.get() != 0 || obj(victim).oxvel != 0;
  return obj(victim).oxvel != 0;
}

void spear_delete(u32 o) {
  if (!o) return;
  KeepRegs keep{rA0};
  delobj(o);
}

}  // namespace

const GameArray<i16, kSpearRopeWords> spear_rope_img{"spear_rope_img", [](u32 a) {
                                                       wr32(a, 0);
                                                       for (u32 k = 2; k < kSpearRopeWords; ++k)
                                                         wr16(a + 2 * k, static_cast<u16>(-16));
                                                     }};

VZ_DEFINE_WAKE(a_spear_wait_done);

i32 spear_length(i16 thrower_char, i32 d) {
  return std::abs((thrower_char == kDizoroda ? 223 : 255) - d);
}

VZ_DECLARE(spear_cast);
VZ_DECLARE(spear_robot_proc);
VZ_DECLARE(spear_ninja_proc);
VZ_DECLARE(spear_fly);
inline Flow spear_fly(u32 dx, u32 dy) {
  rA0 = dx;
  rA1 = dy;
  return Flow::to(a_spear_fly);
}
VZ_DECLARE(spear_vanish);

VZ_ROUTINE(do_robo_spear) {
  VZ_BEGIN(do_robo_spear);
  push(a_spear_robot_proc.address());
  VZ_JUMP(a_spear_cast);
}

VZ_ROUTINE(do_ninja_spear) {
  VZ_BEGIN(do_ninja_spear);
  push(a_spear_ninja_proc.address());
  VZ_JUMP(a_spear_cast);
}

// The start routine of the spear's process is on top of the process stack.
VZ_ROUTINE(spear_cast) {
  VZ_BEGIN(spear_cast);
  init_special_act(kActSpearCast);
  {
    get_his_action();
    const i16 his = static_cast<i16>(rA1);
    rA9 = (his == kActInReaction || his == kActFalling ? 1u : 2u) << 16 | kSpearAni;
  }
  VZ_JSRP(a_animate2_a9);
  {
    DispObj& me = obj(rA8);
    const i16 own = me.ochar;
    me.ochar = kDizoroda;  // every spear thrower cries with the same voice
    ochar_sound(2);
    obj(rA8).ochar = own;
  }
  {
    const u32 thrower = rA8;
    zap_ani_part(kSpearAni, 3, true);
    rA5 = rd32(rA9);
    gso_dmawnz_np();
    const u32 spear = rA8;
    rA8 = thrower;
    rA10 = spear;
    if (spear) {
      {
        KeepRegs keep{rA8};
        insobja8(spear);
      }
      obj(spear).oid = obj(thrower).oid;
      lineup_1pwm(spear, thrower);
      zap_move_a10(-208, 18);
    }
    rA7 = pop();
    if (spear) {
      create_proj_proc();
      if (const u32 p = rA0) {
        proc(p).pa11 = thrower;
        pdata<SpearProcData>(p).pthrower = rA13;
        obj(spear).oxvel = obj(spear).oflags & kFlipX ? -0xA0000 : 0xA0000;
      }
    }
  }
  zap_released();
  VZ_SLEEP_TO(kSpearWait, a_spear_wait_done);
  VZ_WAKE(a_spear_wait_done);
  VZ_BACKWARDS_ANI2(2, kSpearAni);
  fighter(rA13).paction = kActWalk;
  VZ_RETS;
}

// The spear's process: rA8 the spear, rA11 the thrower's object; rA0/rA1 where the spear sits
// from the rope's end.
VZ_ROUTINE(spear_robot_proc) {
  VZ_BEGIN(spear_robot_proc);
  return spear_fly(static_cast<u32>(-64), 21);
}

VZ_ROUTINE(spear_ninja_proc) {
  VZ_BEGIN(spear_ninja_proc);
  return spear_fly(6, 0);
}

VZ_ROUTINE(spear_fly) {
  VZ_BEGIN(spear_fly);
  {
    const i32 dx = static_cast<i32>(rA0), dy = static_cast<i32>(rA1);
    const u32 spear = rA8, thrower = rA11;
    obj(spear).ochar = obj(thrower).ochar;
    rA8 = thrower;
    zap_ani_part(kSpearAni, 4, true);
    get_proj_obj_m();
    const u32 rope = rA10;
    rA10 = spear;
    if (!rope) {
      rA8 = spear;
      delobj(spear);
      VZ_SUCIDE;
    }
    anim_fields(rA13).pslave = 0;
    DispObj& r = obj(rope);
    r.oimg = spear_rope_img.addr();
    r.oxvel = obj(spear).oxvel;
    insobj(rope);
    rA8 = rope;
    zap_move_a10(dx, dy);
  }
  for (;;) {
    {
      DispObj& s = obj(rA10);
      const i32 d = std::abs(obj_x(obj(rA11)) - obj_x(obj(rA8)));
      const i32 len = spear_length(obj(rA11).ochar, d);
      const i32 step = len - s.ofset;
      set_obj_x(s, obj_x(s) + (s.oflags & kFlipX ? -step : step));
      s.ofset = static_cast<i16>(len);
      get_his_action();
      if (static_cast<i16>(rA1) != kActReflect) {
        proj_strike_check(kSpearStrike);
        if (rC) break;
      }
    }
    VZ_SLEEP(1);
    {
      KeepRegs keep{rA8};
      rA8 = rA10;
      proj_onscreen_test();
    }
    if (!rC) {
      spear_delete(rA10);
      VZ_JUMP(a_delete_proj_and_die);
    }
  }
  // Contact: the rope goes, the spear stops where it struck.
  proj_struck();
  {
    const u32 keeper = static_cast<u32>(obj(rA8).ograv);
    if (keeper && keeper != rA13 && is_active_process(keeper) &&
        proc(keeper).pwake == a_multi_dummy_wake.address()) {
      rA0 = keeper;
      kill();
    }
    spear_delete(rA8);
    rA8 = rA10;
    stop_a8();
    const u32 thrower = pdata<SpearProcData>(rA13).pthrower;
    if (is_active_process(thrower) && proc(thrower).pwake == a_spear_wait_done.address()) {
      if (!rB2) {
        proc(thrower).pa10 = rA10;
        anim_fields(thrower).pslave = rA10;
        rA0 = thrower;
        rA7 = a_spear_pull;
        fastxfer();
        VZ_SUCIDE;
      }
    } else {
      takeover_him_with(a_r_null_speared.address());
      // Struck rolling under his stance (a roll, a ball), he is let go on his ground from this
      // tick, not in it.
      lift_him_to_ground();
    }
  }
  VZ_JUMP(a_spear_vanish);
}

// rA8 the spear: it blinks three times and goes, with its process.
VZ_ROUTINE(spear_vanish) {
  VZ_BEGIN(spear_vanish);
  obj(rA8).oconst = 0xD0D;
  rA9 = obj(rA8).oflags;
  for (rA11 = 3; rA11; --rA11) {
    obj(rA8).oflags = static_cast<i16>((rA9 & 0xFFF0) | 0x8008);
    VZ_SLEEP(3);
    obj(rA8).oflags = static_cast<i16>(rA9);
    VZ_SLEEP(3);
  }
  spear_delete(rA8);
  rA8 = 0;
  VZ_SUCIDE;
}

// The thrower's process, moved here by his spear: rA10 the spear in the victim.
VZ_ROUTINE(spear_pull) {
  VZ_BEGIN(spear_pull);
  fighter(rA13).paction = kActSpearPull;
  {
    zap_ani_part(kSpearAni, 3, true);
    rA1 = rd32(rA9 + 8);
    KeepRegs keep{rA8};
    rA8 = rA10;
    ani_flag();
  }
  {
    KeepRegs keep{rA10};
    pose_him_a0(victim_slots::kSpeared.slot);
    stop_him();
    ground_him();
  }
  rA11 = his_object();
  obj(rA11).ozval = 0x4E;
  obj(rA10).ozval = 0x4F;
  set_proj_z();
  if (is_process(his_process())) fighter(his_process()).paction = kActSpeared;
  spear_rope_step();
  for (rA9 = 6; rA9; --rA9) {
    spear_nudge(rA10, 0, -2);
    spear_nudge(rA11, 0, -2);
    VZ_SLEEP(2);
    spear_nudge(rA10, 0, 2);
    spear_nudge(rA11, 0, 2);
    VZ_SLEEP(2);
  }
  zap_ani_part(kSpearAni, 2, true);
  do_next_a9_frame();
  VZ_SLEEP(4);
  xfer_otherguy(a_spear_victim_pull);
  for (fighter(rA13).pcell9 = 3; fighter(rA13).pcell9; --fighter(rA13).pcell9) {
    VZ_SLEEP(1);
    spear_rope_step();
  }
  rA0 = 2;
  randu();
  ochar_sound(rA0 - 1);
  init_anirate(3);
  for (fighter(rA13).pcell9 = kPullLimit; fighter(rA13).pcell9; --fighter(rA13).pcell9) {
    VZ_SLEEP(1);
    next_anirate();
    spear_rope_step();
    if (!victim_moving(rA11)) break;
  }
  spear_delete(rA10);
  rA10 = 0;
  anim_fields(rA13).pslave = 0;
  update_tsl(l_spear.addr());
  VZ_JUMP(a_reaction_exit);
}

// The victim's process: dragged to the thrower, then dazed (a boss only held a moment).
VZ_ROUTINE(spear_victim_pull) {
  VZ_BEGIN(spear_victim_pull);
  rA0 = 0x80000;
  towards_x_vel();
  set_no_block();
  for (fighter(rA13).pcell9 = kPullLimit; fighter(rA13).pcell9; --fighter(rA13).pcell9) {
    VZ_SLEEP(1);
    // A victim pulled while in the air (he got free of the hold before the pull) lands on
    // reaching his ground, never falls on through the floor.
    if (DispObj& me = obj(rA8); me.oyvel >= 0 && obj_y(me) >= fighter(rA13).pground) {
      me.oyvel = 0;
      me.ograv = 0;
      ground_player();
    }
    get_x_dist();
    if (static_cast<i32>(rA3) <= kPullStop) break;
  }
  fighter(rA13).paction = kActSpeared;
  call(a_stop_me);
  if (is_boss_char(obj(rA8).ochar)) {
    VZ_SLEEP(20);
    VZ_JUMP(a_reaction_exit);
  }
  get_char_ani(0x25);
  init_anirate(8);
  do_next_a9_frame();
  for (fighter(rA13).pcell9 = 64; fighter(rA13).pcell9; --fighter(rA13).pcell9) {
    VZ_SLEEP(1);
    am_i_airborn();
    if (rC) break;
    next_anirate();
  }
  VZ_JUMP(a_reaction_exit);
}

}  // namespace vz
