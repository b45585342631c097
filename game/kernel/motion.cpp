// Motion and facing: sides, speeds, flight, free fall, shaking and line-ups.
#include "game/kernel/motion.h"

#include "game/data/vars.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/edges.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/shake.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// What the motion routines read and write in any process that moves an object (a fighter, a
// flying piece): the fighter layout's fields up to the airborne tick routine.
#pragma pack(push, 1)
struct MoverData : ProcData<MoverData, 64> {
  u8 pad32[32];
  i16 pground;  // 64
  u8 pad66[4];
  u32 pshake_obj;  // 70
  u8 pad74[8];
  u32 ptickrtn;  // 82
};
#pragma pack(pop)
VZ_PDATA_AT(MoverData, pground, 64);
VZ_PDATA_AT(MoverData, pshake_obj, 70);
VZ_PDATA_AT(MoverData, ptickrtn, 82);

MoverData& me() { return pdata<MoverData>(rA13); }

// x velocity `speed` away from (or towards) the opponent.
void x_vel_from_him(bool away) {
  u32 s0 = rA0, s3 = rA3, s4 = rA4;
  is_he_right();
  bool left = away ? rC != 0 : rC == 0;
  set_x_vel(left ? static_cast<u32>(-static_cast<i32>(s0)) : s0);
  rA0 = s0, rA3 = s3, rA4 = s4;
}

// Moves object `o` by whole pixels.
void nudge(u32 o, i32 dx, i32 dy) {
  DispObj& d = obj(o);
  set_obj_x(d, obj_x(d) + dx);
  set_obj_y(d, obj_y(d) + dy);
}

// Runs multi_adjust_xy on his object with (dx, dy).
void adjust_him(u32 dx, u32 dy) {
  KeepRegs keep{rA0, rA1, rA8};
  rA8 = his_object();
  multi_move(dx, dy);
}

// Kills the camera and the shake, puts the camera at the top and starts `camera` as process 6.
void camera_lineup(u32 camera) {
  RegisterFile saved = regs_save();
  kill_processes(kScrollProcId);
  kill_processes(kShakeProcId);
  worldtly.set(0);
  create_and_kill(kScrollProcId, camera);
  regs_load(saved);
}

}  // namespace

void is_he_right() {
  u32 him = his_object();
  rA4 = static_cast<u32>(obj(rA8).oxval);
  if (!him) {
    rC = 1;
    return;
  }
  rA3 = static_cast<u32>(obj(him).oxval);
  rC = static_cast<i32>(rA3) > static_cast<i32>(rA4) ? 1 : 0;
}

bool he_is_right() {
  KeepRegs keep{rA3, rA4, rC};
  is_he_right();
  return rC != 0;
}

void is_he_left() {
  is_he_right();
  rC ^= 1;
}

void face_opponent() {
  KeepRegs keep{rA3, rA4};
  bool flipped = obj(rA8).oflags & kFlipX;
  is_he_right();
  if (flipped == (rC != 0)) flip_multi();
}

void away_x_vel() { x_vel_from_him(true); }
void towards_x_vel() { x_vel_from_him(false); }

void half_x_vel() {
  const GameVar<i32>* rec = rA8 == p1_obj.get()   ? &p1_xvel
                            : rA8 == p2_obj.get() ? &p2_xvel
                                                  : nullptr;
  if (rec)
    rec->set(rec->get() >> 1);
  else
    obj(rA8).oxvel >>= 1;
}

void distance_from_ground() {
  i32 y = obj_y(obj(rA8));
  rA2 = static_cast<u32>(y);
  rA0 = static_cast<u32>(ground_y.get() - y);
}

i32 height_over_floor() {
  KeepRegs keep{rA0, rA2};
  distance_from_ground();
  const i32 d = static_cast<i32>(rA0);
  return d;
}

void distance_off_ground() { rA0 = static_cast<u32>(me().pground - obj_y(obj(rA8))); }

void hit_ground_yet() {
  const DispObj& o = obj(rA8);
  // Pictures of the arena's art bank (slot 31) are placed at scaled y.
  bool arena_art = ((o.oshape >> 24) & 0x1F) == 0x1F;
  i64 y = arena_art ? (static_cast<i64>(obj_y(o)) * 0x12D2D) >> 16 : obj_y(o);
  i64 bottom = y + ((static_cast<i64>(o.osizey) * 0x12D2D) >> 16);
  rC = bottom >= me().pground ? 1 : 0;
}

// ---- flight ----

VZ_ROUTINE(flight) {
  VZ_BEGIN(flight);
  rA6 = 0;
  VZ_JUMP(a_flight_call);
}

VZ_ROUTINE(flight_call) {
  VZ_BEGIN(flight_call);
  {
    DispObj& o = obj(rA8);
    if (rA1 != kFlightKeep) o.oyvel = static_cast<i32>(rA1);
    if (rA2 != kFlightKeep) o.ograv = static_cast<i32>(rA2);
    if (rA0 != kFlightKeep) away_x_vel();
    if (rA9 <= kMaxAniNumber) {
      u32 table = rA9 >> 16;
      rA9 &= 0xFFFF;
      if (table == 0) {
        get_char_ani();
      } else {
        rA1 = table;
        get_char_ani2();
      }
    }
    if (rA3 != kFlightKeep) {
      init_anirate(rA3);
    }
    me().ptickrtn = rA6;
    if (obj_y(o) >= me().pground) set_obj_y(o, me().pground);
  }
  VZ_JUMP(a_flight_loop);
}

VZ_ROUTINE(flight_loop) {
  VZ_BEGIN(flight_loop);
  do {
    VZ_SLEEP(1);
    if (u32 each = me().ptickrtn) {
      KeepRegs keep{rA10};
      call(each);
    }
    next_anirate();
  } while (obj_y(obj(rA8)) < me().pground);
  obj(rA8).ograv = 0;
  call(a_stop_me);
  ground_player();
  VZ_RETS;
}

VZ_ROUTINE(gravity_ani) {
  VZ_BEGIN(gravity_ani);
  if (rA1 != kFallKeep) obj(rA8).oyvel = static_cast<i32>(rA1);
  if (rA0 != kFallKeep) init_anirate();
  if (rA6 != kFallKeep) me().ptickrtn = rA6;
  for (;;) {
    VZ_SLEEP(1);
    if (rA9 != kFallKeep) next_anirate();
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, static_cast<i32>(rA10));
    if (obj(rA8).oyvel < 0) continue;
    hit_ground_yet();
    if (rC) break;
  }
  stop_a8();
  VZ_RETS;
}

// ---- shaking an object in place ----

// Shakes the object at process byte 70: rA9 offset, rA11 count, the tick count on top of the
// stack under the saved rA9..rA11. A fighter held at an arena limit swings only as far as the
// display pass lets him (rA10 keeps the x swing made), so the way back leaves him where he was.
VZ_DECLARE(shake_obj_loop);
VZ_ROUTINE(shake_obj_loop) {
  VZ_BEGIN(shake_obj_loop);
  for (; rA11; --rA11) {
    rA10 = static_cast<u32>(dx_within_edges(me().pshake_obj, static_cast<i16>(rA9)));
    nudge(me().pshake_obj, static_cast<i32>(rA10), static_cast<i16>(rA9 >> 16));
    VZ_SLEEP(stack_word(rA13, 0));
    nudge(me().pshake_obj, -static_cast<i32>(rA10), -static_cast<i16>(rA9 >> 16));
    VZ_SLEEP(stack_word(rA13, 0));
  }
  pop();
  rA11 = pop();
  rA10 = pop();
  rA9 = pop();
  VZ_RETS;
}

namespace {
void start_object_shake(u32 o) {
  push(rA9);
  push(rA10);
  push(rA11);
  push(rA1);
  me().pshake_obj = o;
  rA9 = rA0;
  rA11 = rA2;
}
}  // namespace

VZ_ROUTINE(shake_a8_up) {
  VZ_BEGIN(shake_a8_up);
  start_object_shake(rA8);
  VZ_JUMP(a_shake_obj_loop);
}

VZ_ROUTINE(shake_him_up) {
  VZ_BEGIN(shake_him_up);
  start_object_shake(his_object());
  VZ_JUMP(a_shake_obj_loop);
}

// ---- line-ups ----

// match_ani_points puts the object in rA0 on the point of the object in rA8.
void match_him_with_me() {
  KeepRegs keep{rA0};
  match_ani_points(his_object());
}

void match_him_with_me_f() {
  match_him_with_me();
  KeepRegs keep{rA8};
  rA8 = his_object();
  flip_multi();
}

void match_me_with_him() {
  KeepRegs keep{rA0, rA8};
  rA0 = rA8;
  rA8 = his_object();
  if (rA8 && rA0) match_ani_points();
}

void lineup_1pwm() {
  DispObj& o = obj(rA0);
  const DispObj& ref = obj(rA1);
  set_obj_x(o, obj_x(ref));
  set_obj_y(o, obj_y(ref));
  o.oflags = static_cast<i16>((o.oflags & ~kFlipX) | (ref.oflags & kFlipX));
}

void adjust_him_x() { adjust_him(rA0, 0); }
void adjust_him_xy() { adjust_him(rA0, rA1); }
void adjust_him_a0() { adjust_him(sext16(rA0), sext16(rA0 >> 16)); }

void adjust_him_tbl() {
  KeepRegs keep{rA1};
  get_his_char_long();
  adjust_him_a0();
}

void advance_him() {
  KeepRegs keep{rA13};
  rA13 = his_process();
  do_next_a11_for_a10();
}

void lineup_on_a9() { camera_lineup(a_scroll_a9); }
void center_around_me() { camera_lineup(a_scroll_center); }

void boss_land_shake() {
  u32 sc = rC, s11 = rA11;
  call(a_q_am_i_a_boss);
  if (rC) {
    shake_camera(8, 5);
  }
  rC = sc, rA11 = s11;
}

void start_shadows() {
  f_shadows.set(1);
  for (u32 o : {p1_obj.get(), p2_obj.get()})
    if (o) obj(o).oflags2 |= kShadow;
}

}  // namespace vz
