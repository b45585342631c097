// Vaelis's float (body-propelled rows 5 and 11) and Halvor's frozen decoy (row 4): two rows that
// strike nothing themselves. The float holds her high above the floor under the stick until the
// block button drops her; the decoy is a frozen copy of Halvor, a process of its own, that freezes
// an opponent walking into it.
//
// Cells: the float's pose (0..4) in move cell 3. The decoy process has the fighter layout: the
// opponent cells copied from Halvor's process, move cell 1 Halvor's object, move cell 3 the copy's
// idle process; its rA8 is the copy once made, rA11 the distance at the launch.
#include "game/specials/float_decoy.h"

#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/jumps.h"
#include "game/fighters/reactions.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/propelled.h"
#include "game/specials/teleports.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr i32 kPx = 0x10000;
// The float: pose p shows second-table animation p + 2.
constexpr u32 kFloatAni = 2, kFloatResumeWord = 6;
constexpr i32 kFloatRise = -0x6000, kFloatSettle = 0x5000, kFloatUp = -0xC000,
              kFloatUpHigh = 0x2000, kFloatHold = 0x3000, kFloatFall = 0xA000;
constexpr i32 kFloatPush = kPx / 2, kFloatMostX = 8 * kPx, kFloatFast = 6 * kPx,
              kFloatMostY = 3 * kPx;
constexpr u32 kFloatFallRate = 4;
// The decoy: Halvor's jump back (first table 27 from its second word), his landing frame (26).
constexpr u32 kDecoyJumpAni = 27, kDecoyLandAni = 26, kDecoyFx = 3, kDecoyRate = 3;
constexpr i32 kDecoyJumpAway = 6 * kPx, kDecoyJumpRise = -6 * kPx, kDecoyJumpGravity = kPx / 2;
constexpr u32 kDecoySlideTicks = 10, kDecoyStandHuman = 42, kDecoyStandComputer = 32,
              kDecoyShivers = 6, kDecoyShiverTicks = 3, kDecoyGoneTicks = 12;
constexpr i32 kDecoySlide = 4, kDecoyShiver = 3;

FighterData& me_f() { return fighter(rA13); }
u32 float_pose() { return me_f().pbutton_entry & 0xFFFF; }  // move cell 3 (16 bits)
// Over the arena's floor line, which lies below the stance on most arenas.
i32 float_height() { return height_over_floor(); }
bool stick(void (*test)()) {
  test();
  return rC != 0;
}

// Pose `p` shown from its animation's start at its rate.
void float_show(u32 p) {
  me_f().pbutton_entry = p;
  get_char_ani2(kFloatAni + p);
  do_next_a9_frame();
  pk_rate(float_rates.get(p));
}

// One pass of the stick: sideways pushes and the drift back, the climb and the hold in the band.
void float_steer() {
  const i32 d = float_height();
  const bool right = stick(is_stick_right), left = stick(is_stick_left);
  if (right || left) {
    i32 v = recorded_x_speed(rA8) + (right ? kFloatPush : -kFloatPush);
    v = v > kFloatMostX ? kFloatMostX : v < -kFloatMostX ? -kFloatMostX : v;
    pk_speed_x(v);
    const u32 pose = float_pose();
    if ((v >= kFloatFast || v <= -kFloatFast) && pose != 1 && pose != 2) {
      is_he_right();
      const bool toward = (rC != 0) == right;
      float_show(toward ? 1 : 2);
      face_opponent();
    }
  } else {
    i32 v = recorded_x_speed(rA8);
    const i32 s = v >> 4;
    v = s == 0 || s == -1 ? 0 : v - s;
    pk_speed_x(v);
    if (float_pose() == 1) float_show(3);
    if (float_pose() == 2) float_show(4);
  }
  DispObj& o = obj(rA8);
  bool limit_y = true;
  if (stick(is_stick_up)) {
    o.ograv = d >= kFloatCeilingBand ? kFloatUpHigh : kFloatUp;
  } else if (d <= kFloatBandLow) {
    o.ograv = -kFloatHold;
  } else if (d >= kFloatBandHigh) {
    o.ograv = kFloatHold;
  } else {
    limit_y = false;  // in the band the speed is left as it is
  }
  if (limit_y)
    o.oyvel = o.oyvel > kFloatMostY ? kFloatMostY : o.oyvel < -kFloatMostY ? -kFloatMostY : o.oyvel;
}

// The copy's picture box shrunk by 3/8 of its size on each side against his whole box.
bool decoy_touches() {
  const u32 copy = rA8, him = his_object();
  if (!copy || !him) return false;
  highest_mpart();
  lowest_mpart();
  leftmost_mpart();
  rightmost_mpart();
  i32 top = static_cast<i32>(rA0), bottom = static_cast<i32>(rA1), left = static_cast<i32>(rA2),
      right = static_cast<i32>(rA3);
  const i32 h = bottom - top, w = right - left;
  const i32 dy = (h >> 2) + (h >> 3), dx = (w >> 2) + (w >> 3);
  top += dy, bottom -= dy, left += dx, right -= dx;
  rA8 = him;
  highest_mpart();
  lowest_mpart();
  leftmost_mpart();
  rightmost_mpart();
  rA8 = copy;
  const i32 his_top = static_cast<i32>(rA0), his_bottom = static_cast<i32>(rA1),
            his_left = static_cast<i32>(rA2), his_right = static_cast<i32>(rA3);
  return !(his_bottom < top || his_top > bottom || his_right < left || his_left > right);
}

}  // namespace

VZ_DECLARE(float_tick);
VZ_DECLARE(float_control);
VZ_DECLARE(float_end);
VZ_DECLARE(decoy_proc);
VZ_DECLARE(decoy_dissolve);
VZ_DECLARE(decoy_touch_tick);

// ---- the float ----

VZ_ROUTINE(vaelis_float) {
  VZ_BEGIN(vaelis_float);
  init_special_act(static_cast<u16>(kFloatAction));
  set_ignore_y();
  float_show(0);
  pk_sound(5);
  obj(rA8).ograv = kFloatRise;
  do {
    VZ_JSRP(a_float_tick);
  } while (float_height() < kFloatHeight);
  back_to_normal();
  pk_act(kFloatAction);
  me_f().pbutton_entry = 0;
  get_char_ani2(kFloatAni);
  find_part2();
  do_next_a9_frame();
  obj(rA8).ograv = kFloatSettle;
  do {
    VZ_JSRP(a_float_tick);
  } while (obj(rA8).oyvel < 0 || float_height() > kFloatCeilingBand);
  obj(rA8).ograv = kFloatRise;
  do {
    VZ_JSRP(a_float_tick);
  } while (obj(rA8).oyvel <= -kPx || obj(rA8).oyvel >= kPx);
  VZ_JUMP(a_float_control);
}

// Row 11: back into the float after a shot from it, in the pose the process still holds.
VZ_ROUTINE(vaelis_float_resume) {
  VZ_BEGIN(vaelis_float_resume);
  call(a_air_init_special);
  get_char_ani2(kFloatAni);
  find_part2();
  rA9 += 4 * kFloatResumeWord;
  do_next_a9_frame();
  back_to_normal();
  pk_act(kFloatAction);
  VZ_JUMP(a_float_control);
}

VZ_ROUTINE(float_control) {
  VZ_BEGIN(float_control);
  for (;;) {
    float_steer();
    VZ_JSRP(a_float_tick);
  }
}

// One tick: the push-apart held off, the animation stepped; the block button ends the float.
VZ_ROUTINE(float_tick) {
  VZ_BEGIN(float_tick);
  f_norepell.set(2);
  VZ_SLEEP(1);
  next_anirate();
  call(a_check_block_bit);
  if (rC) VZ_JUMP(a_float_end);
  VZ_RETS;
}

VZ_ROUTINE(float_end) {
  VZ_BEGIN(float_end);
  me_f().pbutton_entry = 0;
  face_opponent();
  reset_proc_stack();
  VZ_FLIGHT(kFlightKeep, kFlightKeep, kFloatFall, kFloatFallRate);
  VZ_JUMP(a_jump_up_land_jump);
}

// ---- the frozen decoy ----

VZ_ROUTINE(frozen_decoy) {
  VZ_BEGIN(frozen_decoy);
  call(a_air_init_special);
  pk_act(kDecoyAction);
  pk_stamp(l_hv_decoy);
  {
    const u32 me_o = rA8, me_p = rA13, s11 = rA11;
    const u32 him = his_object();
    const i32 gap = him ? obj_x(obj(him)) - obj_x(obj(me_o)) : 0x7FFF;
    rA11 = static_cast<u32>(gap < 0 ? -gap : gap);
    rA0 = kDecoyIds;
    p1p2_pick();
    new_process(rA0, a_decoy_proc.address());
    if (const u32 p = rA0) {
      mem.clear(p + kProcDataStart, sizeof(FighterData));
      fighter(p).popp_obj = fighter(me_p).popp_obj;
      fighter(p).popp_proc = fighter(me_p).popp_proc;
      fighter(p).pshake_obj = me_o;
    }
    rA11 = s11;
  }
  pk_sound(4);
  get_char_ani(kDecoyJumpAni);
  rA9 += 4;
  do_next_a9_frame();
  VZ_FLIGHT(static_cast<u32>(kDecoyJumpAway), static_cast<u32>(kDecoyJumpRise),
            static_cast<u32>(kDecoyJumpGravity), kDecoyRate);
  pk_act(kActLanding);
  face_opponent();
  get_char_ani(kDecoyLandAni);
  do_next_a9_frame();
  VZ_SLEEP(3);
  VZ_RETS;
}

// rA8 Halvor's object (then the copy), rA11 the distance at the launch.
VZ_ROUTINE(decoy_proc) {
  VZ_BEGIN(decoy_proc);
  // Too close to stand a copy between them: only the puff, and the turn-back lock is dropped
  // whole (the shares other moves hold go too; their own clears stop at 0, and a projectile still
  // out keeps the shape-shifter in his form by itself).
  if (static_cast<i32>(rA11) < kDecoyLeastRoom) {
    pk_effect(kDecoyFx);
    demorph_allowed.set(0);
    VZ_SUCIDE;
  }
  {
    // The copy: Halvor's stance picture made whole, then his present frame and place, frozen.
    const u32 halvor = rA8;
    get_char_ani(0);
    gmo_proc();
    const u32 copy = rA8, keeper = rA0;
    if (!copy) {
      rA8 = halvor;
      pk_effect(kDecoyFx);
      VZ_SUCIDE;
    }
    me_f().pbutton_entry = keeper;
    obj(copy).oid = obj(halvor).oid;
    rA8 = halvor;
    rA0 = copy;
    match_ani_points();
    rA8 = copy;
    obj(copy).oflags = obj(halvor).oflags;
    obj(copy).ochar = obj(halvor).ochar;
    rA0 = obj(halvor).oshape;
    ani2();
    call(a_player_froze_pal);
    insobj(copy);
    // A share of the turn-back lock while the copy stands, not the lock set to 1: the copy wears
    // his own id, which the check for his objects still out passes over, so only the lock keeps
    // the shape-shifter from turning back while it stands; set to 1, the clear that the ice
    // thrown just before starts (80 ticks on) would drop it with the copy still standing.
    demorph_allowed.set(demorph_allowed.get() + 1);
    pk_effect(kDecoyFx);
  }
  for (rA10 = 0; rA10 < kDecoySlideTicks; ++rA10) {
    multi_move(-kDecoySlide, 0);
    VZ_SLEEP(1);
  }
  if (pk_he_boss()) VZ_JUMP(a_decoy_dissolve);
  rA10 = his_process() && (fighter(his_process()).pflags & kFlagHuman) ? kDecoyStandHuman
                                                                       : kDecoyStandComputer;
  for (; rA10; --rA10) {
    VZ_JSRP(a_decoy_touch_tick);
  }
  for (rA10 = 0; rA10 < kDecoyShivers; ++rA10) {
    multi_move(kDecoyShiver, 0);
    for (rA11 = kDecoyShiverTicks; rA11; --rA11) VZ_JSRP(a_decoy_touch_tick);
    multi_move(-kDecoyShiver, 0);
    for (rA11 = kDecoyShiverTicks; rA11; --rA11) VZ_JSRP(a_decoy_touch_tick);
  }
  VZ_JUMP(a_decoy_dissolve);
}

// A tick of standing: a touch freezes him and dissolves the copy at once.
VZ_ROUTINE(decoy_touch_tick) {
  VZ_BEGIN(decoy_touch_tick);
  if (decoy_touch_test()) VZ_JUMP(a_decoy_dissolve);
  VZ_SLEEP(1);
  VZ_RETS;
}

VZ_ROUTINE(decoy_dissolve) {
  VZ_BEGIN(decoy_dissolve);
  reset_proc_stack();
  pk_sound(4);
  pk_effect(kDecoyFx);
  VZ_SLEEP(kDecoyGoneTicks);
  rA2 = rA8;
  kmo_proc();
  // Only this copy's share goes (see its raise).
  demorph_allowed.set(demorph_allowed.get() > 0 ? demorph_allowed.get() - 1 : 0);
  VZ_SUCIDE;
}

bool decoy_touch_test() {
  // Not while he blocks (any block: no strike attribute) or is protected.
  rC = 0;
  {
    KeepRegs keep{rA5};
    rA5 = 0;
    is_he_blocking();
  }
  if (rC) return rC = 0, false;
  is_zare_protected();
  if (rC) return rC = 0, false;
  if (!decoy_touches()) return false;
  call(a_disable_his_buttons);
  takeover_him_with(a_r_decoy_freeze.address());
  // Touched in a ball rolling under his stance, he waits for his freeze on his ground.
  lift_him_to_ground();
  rC = 1;
  return true;
}

}  // namespace vz
