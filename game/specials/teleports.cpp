// Teleports: the floor teleports (rows 6, 40, 36), the teleport slam (33), the screen-edge and
// forward teleports (22, 27, 41), the melt (30), the sink and drop (25), the sink and uppercut
// (8) and the limb burst (10), with the routines they share.
#include "game/specials/teleports.h"

#include <cstdlib>

#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/effects/trails.h"
#include "game/fighters/air_attacks.h"
#include "game/fighters/buttons.h"
#include "game/fighters/falls.h"
#include "game/fighters/jumps.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "game/specials/propelled.h"
#include "game/specials/throw_common.h"
#include "host/machine/regs.h"

namespace vz {

// ---- the shared small steps ----

constexpr u32 kFxTrailEffect = 1;

void pk_step() {
  do_next_a9_frame();
  if (rZ && rd32(rA9) == 0) rA9 -= 4;
}
void pk_sound(u32 n) { ochar_sound_of(n); }
u32 pk_effect(u32 n) {
  KeepRegs keep{rA0};
  return create_fx(n);
}
u32 pk_trail(u32 palette) {
  const u32 p = pk_effect(kFxTrailEffect);
  if (p) pdata<TrailData>(p).ppalette = palette;
  return p;
}
void pk_towards(i32 v) {
  KeepRegs keep{rA0};
  rA0 = static_cast<u32>(v);
  towards_x_vel();
}
void pk_away(i32 v) {
  KeepRegs keep{rA0};
  away_x_vel(v);
}
void pk_rate(u32 ticks) {
  KeepRegs keep{rA0};
  init_anirate(ticks);
}
bool pk_strike(u32 row) {
  const u32 s0 = rA0;
  strike_check_a0(row);
  rA0 = s0;
  return rC != 0;
}
bool pk_he_airborne() {
  const u32 sc = rC;
  is_he_airborn();
  const bool up = rC;
  rC = sc;
  return up;
}
bool pk_he_boss() {
  const u32 sc = rC;
  call(a_q_is_he_a_boss);
  const bool boss = rC;
  rC = sc;
  return boss;
}
void pk_stamp(const GameArray<i16, 2>& stamp_pair) {
  KeepRegs keep{rA0};
  update_tsl(stamp_pair.addr());
}
void pk_stop() { call(a_stop_me); }
i32 recorded_x_speed(u32 o) {
  if (o && o == p1_obj.get()) return p1_xvel.get();
  if (o && o == p2_obj.get()) return p2_xvel.get();
  return o ? obj(o).oxvel : 0;
}

void pk_speed_x(i32 v) {
  KeepRegs keep{rA0};
  set_x_vel(static_cast<u32>(v));
}

namespace {

constexpr i16 kActFloorTele = 0x206, kActGriskTele = 0x21E, kActMelt = 0x30D, kActSinkDrop = 0x218,
              kActSinkUpper = 0x208, kActLimbs = 0x20A, kActTeleBlocked = 0x61E,
              kActUpperStrike = 0x622, kActDropHit = 0x627;
constexpr i32 kRiseHeight = 232, kSunkBelow = 96, kWrapWidth = 399;
constexpr u32 kFxLimbsOut = 8, kFxLimbsIn = 9, kFxVanish = 0x1E;
// The sink and drop's base: from the arena's floor line, so that base + 221 (where he turns) lies
// just under it on every arena. He comes back from base - 32, 252 above the line: above the view's
// top where the line lies at most 252 under it, up to 24 px inside it on the deepest floors.
constexpr i32 kDropSunk = 221, kDropAbove = 32;
// The limb burst's picture and its parts.
constexpr u32 kAniLimbs = 7, kFirstLimb = 2, kLastLimb = 8, kLimbBurstRate = 3;

i32 view_left() { return whole(worldtlx.get()); }
i32 view_top() { return whole(worldtly.get()); }
void set_my_y(i32 y) { set_obj_y(obj(rA8), y); }
void move_me(i32 dx, i32 dy) {
  KeepRegs keep{rA0, rA1};
  multi_move(dx, dy);
}
// Shows the first frame of the fighter's animation `n` (second table when `second`).
void first_frame(u32 n, bool second) {
  second ? get_char_ani2(n) : get_char_ani(n);
  do_next_a9_frame();
}
void last_frame(u32 n) {
  rA9 = n;
  find_ani_last_frame();
  do_next_a9_frame();
}
// rA9 := part `part` of the fighter's animation `n`.
void ani_part_of(u32 n, u32 part, bool second) {
  KeepRegs keep{rA14};
  rA9 = n;
  rA14 = part;
  second ? find_ani2_part_a14() : find_ani_part_a14();
}
// rA0..rA3 of a flight: x speed away, y velocity, gravity, rate.
void flight_args(u32 x, u32 y, u32 g, u32 ticks) {
  rA0 = x;
  rA1 = y;
  rA2 = g;
  rA3 = ticks;
}

}  // namespace

// ---- shared routines ----

void teleport_next_to() {
  KeepRegs keep{rA0, rA1};
  i32 d = kTeleportBeside;
  const i32 x = obj_x(obj(his_object()));
  if (std::abs(right_edge.get() + kWrapWidth - x) > kTeleportWorldMargin &&
      std::abs(left_edge.get() - x) > kTeleportWorldMargin)
    d = -kTeleportBeside;
  match_me_with_him();
  multi_move(d, 0);
}

void limb_onscreen_test() {
  const DispObj& o = obj(rA8);
  const i32 x = obj_x(o), y = obj_y(o);
  const i32 w = static_cast<i32>((static_cast<i64>(o.osizex) * 0x14000) >> 16);
  const i32 h = static_cast<i32>((static_cast<i64>(o.osizey) * 0x12D2D) >> 16);
  rC =
      x + w >= view_left() && x <= view_left() + 429 && y + h >= view_top() && y <= view_top() + 253
          ? 1
          : 0;
}

// rA0: 16 px, or (second entry) 16 px against the x velocity.
VZ_DECLARE(tele_blocked_body);
VZ_ROUTINE(grisk_tele_blocked) {
  VZ_BEGIN(grisk_tele_blocked);
  pk_act(kActTeleBlocked);
  match_me_with_him();
  rA0 = 16;
  VZ_JUMP(a_tele_blocked_body);
}
VZ_ROUTINE(grisk_tele_blocked_2) {
  VZ_BEGIN(grisk_tele_blocked_2);
  pk_act(kActTeleBlocked);
  match_me_with_him();
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags & ~kFlipX);
  rA0 = recorded_x_speed(rA8) < 0 ? 16u : static_cast<u32>(-16);
  VZ_JUMP(a_tele_blocked_body);
}
VZ_ROUTINE(tele_blocked_body) {
  VZ_BEGIN(tele_blocked_body);
  move_me(static_cast<i32>(rA0), 0);
  face_opponent();
  get_char_ani(kAniBounce);
  rA9 += 4;
  do_next_a9_frame();
  VZ_FLIGHT(0x10000, -0x80000, 0x6000, 2);
  VZ_JUMP(a_jump_up_land_jump);
}

// ---- rows 6, 40, 36: the floor teleport ----

// Move cell 6: the extra rises; move cell 5: the rises done; move cell 7: 1 for row 36, whose
// rise is the first frame of animation 22 alone and whose ending is the jump buttons for all.
VZ_DECLARE(floor_tele_body);
VZ_ROUTINE(floor_tele) {
  VZ_BEGIN(floor_tele);
  pk_me().pwalk_dir = 0;
  pk_me().pweapon = 0;
  VZ_JUMP(a_floor_tele_body);
}
VZ_ROUTINE(floor_tele_twice) {
  VZ_BEGIN(floor_tele_twice);
  pk_me().pwalk_dir = 1;
  pk_me().pweapon = 0;
  VZ_JUMP(a_floor_tele_body);
}
VZ_ROUTINE(do_hathead_tele) {
  VZ_BEGIN(do_hathead_tele);
  pk_me().pwalk_dir = 0;
  pk_me().pweapon = 1;
  VZ_JUMP(a_floor_tele_body);
}

namespace {
bool hathead() { return pk_me().pweapon == 1; }
}  // namespace

VZ_ROUTINE(floor_tele_body) {
  VZ_BEGIN(floor_tele_body);
  init_special_act(kActFloorTele);
  pk_sound(4);
  pk_me().pcount_word = 0;
  if (hathead()) {
    first_frame(22, false);
  } else {
    first_frame(0, true);
    pk_rate(2);
  }
  for (;;) {
    obj(rA8).oyvel = -0x80000;
    obj(rA8).ograv = -0x10000;
    while (pk_ground_level() - pk_my_y() < kRiseHeight) {
      VZ_SLEEP(1);
      if (!hathead()) next_anirate();
    }
    if (hathead() || pk_me().pcount_word >= pk_me().pwalk_dir) break;
    ++pk_me().pcount_word;
    set_my_y(ground_y.get() - kSunkBelow);
  }
  teleport_next_to();
  face_opponent();
  set_my_y(ground_y.get() - kSunkBelow);
  obj(rA8).ograv = hathead() ? 0x8000 : 0xA000;
  obj(rA8).oyvel = -0xA0000;
  while (pk_my_y() - 16 > pk_ground_level()) VZ_SLEEP(1);
  if (!hathead() && !(pk_me().pflags & kFlagHuman)) {
    if (static_cast<i32>(rand_state.get(0)) < 0) VZ_JUMP(a_do_jumpup_punch);
    VZ_JUMP(a_do_jumpup_kick);
  }
  rA0 = bt_jump.addr();
  stuff_buttons();
  if (hathead()) {
    flight_args(0, kFlightKeep, kFlightKeep, kAniRateHold);
  } else {
    ani_part_of(0, 2, true);
    flight_args(0, kFlightKeep, kFlightKeep, 5);
  }
  VZ_JSRP(a_flight);
  VZ_RETS;
}

// ---- row 33: the teleport slam ----

namespace {
// A victim who got out of the hold (his flash ended and gave his moves back) is on a move of his
// own: lent my fall, he is not taken on past his ground into the floor.
void lift_loose_victim() {
  const u32 hp = his_process();
  if (is_process(hp) && proc(hp).pwake != flipped_pause_wait.address()) lift_him_to_ground();
}
}  // namespace

VZ_DECLARE(grisk_slammed);
VZ_ROUTINE(grisk_tele) {
  VZ_BEGIN(grisk_tele);
  init_special_act(kActGriskTele);
  pk_sound(4);
  establish_enemy();
  first_frame(13, false);
  pk_rate(2);
  obj(rA8).oyvel = -0x80000;
  obj(rA8).ograv = -0x10000;
  pk_trail(3);
  while (pk_ground_level() - pk_my_y() < kRiseHeight) {
    VZ_SLEEP(1);
    next_anirate();
  }
  {
    const u32 hp = his_process();
    if (hp) {
      KeepRegs keep{rA13};
      rA13 = hp;
      establish_enemy();
    }
  }
  teleport_next_to();
  set_my_y(ground_y.get() - kSunkBelow);
  obj(rA8).ograv = 0x8000;
  obj(rA8).oyvel = -0xA0000;
  while (pk_my_y() - 16 > pk_ground_level()) VZ_SLEEP(1);
  get_char_ani(35);
  do_next_a9_frame();
  face_opponent();
  pk_stamp(l_grisk_tele);
  for (;;) {
    if (obj(rA8).oyvel < 0 && !pk_he_boss() && pk_strike(0x1D)) {
      if (rB2) VZ_JUMP(a_grisk_tele_blocked);
      VZ_JUMP(a_grisk_hit);
    }
    if (obj(rA8).oyvel >= 0 && pk_my_y() >= pk_ground_level()) break;
    VZ_SLEEP(1);
  }
  pk_stop();
  ground_player();
  VZ_RETS;
}

VZ_ROUTINE(grisk_hit) {
  VZ_BEGIN(grisk_hit);
  establish_enemy();
  face_opponent();
  first_frame(35, false);
  {
    const u32 hp = his_process();
    const u8 hits = fighter(hp).phitcnt;
    const i16 damage = fighter(hp).pcombodmg;
    fighter(hp).phitcnt = 0;
    fighter(hp).pcombodmg = 0;
    body_slam_init();
    fighter(hp).phitcnt = hits;
    fighter(hp).pcombodmg = static_cast<i16>(damage + 15);
    obj(rA8).oyvel = -0x80000;
    obj(rA10).oyvel = -0x80000;
    rA0 = 1;
  }
  VZ_JSRP(a_mframew);
  double_next_a9();
  VZ_SLEEP(2);
  double_next_a9();
  VZ_SLEEP(2);
  obj(rA8).ograv = 0x14000;
  obj(his_object()).ograv = 0x14000;
  // Up and down through the floor, until 80 px past the ground level...
  for (;;) {
    VZ_SLEEP(1);
    sans_repell_3();
    if (obj(rA8).oyvel < 0) continue;
    carry_him();
    lift_loose_victim();
    if (std::abs(pk_my_y() - pk_ground_level()) >= 80) break;
  }
  // ...then both come down from above the view.
  set_my_y(pk_my_y() - 317);
  {
    DispObj& him = obj(his_object());
    set_obj_y(him, obj_y(him) - 317);
  }
  while (pk_my_y() < pk_ground_level()) {
    VZ_SLEEP(1);
    sans_repell_3();
    carry_him();
    lift_loose_victim();
  }
  takeover_him(a_grisk_slammed.address());
  // He lands with me: stood on his ground in this tick, not left in the floor until his own.
  ground_him();
  pk_stop();
  ground_player();
  VZ_RETS;
}

// The teleport slam's victim, taken over at the landing.
VZ_ROUTINE(grisk_slammed) {
  VZ_BEGIN(grisk_slammed);
  ground_player();
  ani_part_of(30, 2, false);
  do_next_a9_frame();
  group_sound_of(kVoicePain);
  rsnd_ground();
  shake_camera(8, 8);
  pk_act(kActSlammed);
  rA10 = 15;
  damage_to_me();
  inc_p_hit();
  set_quarter_damage();
  VZ_FLIGHT(0x30000, -0xA0000, 0x8000, 4);
  VZ_JUMP(a_land_on_my_back);
}

// ---- rows 22, 27, 41: the screen-edge and forward teleports ----

VZ_DECLARE(sctele_body);
VZ_DECLARE(sctele_strike);
VZ_DECLARE(sctele_struck);
VZ_ROUTINE(edge_tele_hidden) {
  VZ_BEGIN(edge_tele_hidden);
  am_i_airborn();
  if (!rC) pk_effect(kFxVanish);
  set_inviso();
  VZ_JUMP(a_sctele_body);
}
VZ_ROUTINE(edge_tele) {
  VZ_BEGIN(edge_tele);
  VZ_JUMP(a_sctele_body);
}
VZ_ROUTINE(sctele_body) {
  VZ_BEGIN(sctele_body);
  pk_act(kActTelePunch);
  call(a_air_init_special);
  pk_stamp(l_decoy);
  pk_sound(12);
  rA7 = a_tele_punch_scroll.address();
  redirect_scroller();
  face_opponent();
  flip_multi();
  set_noedge();
  rA9 = 1u << 16 | 8;
  VZ_FLIGHT_CALL(0xA0000, -0x30000, 0x5000, 3, a_sctele_calla_1.address());
  clear_inviso();
  clear_noedge();
  VZ_RETS;
}

VZ_ROUTINE(sctele_calla_1) {
  VZ_BEGIN(sctele_calla_1);
  sans_repell_3();
  {
    const i32 v = recorded_x_speed(rA8);
    if (v == 0) VZ_END;
    DispObj& o = obj(rA8);
    bool wrapped = false;
    if (v > 0 && obj_x(o) >= view_left() + kWrapWidth) {
      set_obj_x(o, view_left());
      wrapped = true;
    } else if (v < 0 && obj_x(o) <= view_left()) {
      set_obj_x(o, view_left() + kWrapWidth);
      wrapped = true;
    }
    if (wrapped && pk_me().paction != kActInReaction) {
      pk_me().ptickrtn = a_sctele_strike.address();
      clear_inviso();
      clear_noedge();
    }
  }
  VZ_END;
}

namespace {
void edge_strike_phase() {
  sans_repell_3();
  if (pk_strike(0x17))
    leave_flight(rB2 ? a_grisk_tele_blocked_2.address() : a_sctele_struck.address());
}
}  // namespace

VZ_ROUTINE(sctele_strike) {
  VZ_BEGIN(sctele_strike);
  edge_strike_phase();
  VZ_END;
}

VZ_ROUTINE(sctele_struck) {
  VZ_BEGIN(sctele_struck);
  pk_stop();
  clear_inviso();
  clear_noedge();
  if (pk_he_airborne()) {
    VZ_SLEEP(4);
    flight_args(0, 0x10000, 0xC000, 30);
  } else {
    VZ_SLEEP(6);
    flight_args(0, 0x10000, 0x8000, 30);
  }
  VZ_JSRP(a_flight);
  VZ_RETS;
}

VZ_DECLARE(forward_tele_tick);
VZ_ROUTINE(forward_tele) {
  VZ_BEGIN(forward_tele);
  pk_act(kActTelePunch);
  call(a_air_init_special);
  pk_stamp(l_decoy_forward);
  pk_sound(12);
  face_opponent();
  pk_me().pweapon = 7;
  rA9 = 1u << 16 | 46;
  VZ_FLIGHT_CALL(-0xA0000, -0x30000, 0x5000, 1, a_forward_tele_tick.address());
  VZ_RETS;
}
VZ_ROUTINE(forward_tele_tick) {
  VZ_BEGIN(forward_tele_tick);
  {
    const u32 left = pk_me().pweapon;
    if (left) pk_me().pweapon = left - 1;
    if (left <= 1) edge_strike_phase();
  }
  VZ_END;
}

// ---- row 30: the melt ----

VZ_DECLARE(melt_step);
VZ_ROUTINE(do_zorrin_melt) {
  VZ_BEGIN(do_zorrin_melt);
  call(a_init_special);
  pk_act(kActMelt);
  pk_stamp(l_warp);
  pk_sound(7);
  {
    // The copy left behind; a full pool leaves none.
    const u32 me_o = rA8, s9 = rA9, s11 = rA11;
    get_char_ani2(1);
    gmo_proc();
    const u32 copy = rA8, keeper = rA0;
    if (copy) {
      obj(copy).ochar = obj(me_o).ochar;
      do_next_a9_frame();
      insobj(copy);
      rA8 = me_o;
      rA0 = copy;
      match_ani_points();
      rA8 = copy;
      rA11 = keeper;
      new_process(kMeltCopyProcId, a_melt_step.address());
      if (!rA0) {
        rA2 = copy;
        kmo_proc();
      }
    }
    rA8 = me_o;
    rA9 = s9;
    rA11 = s11;
  }
  teleport_next_to();
  ground_player();
  face_opponent();
  get_char_ani(34);
  VZ_ANIMATE(2);
  call(a_player_normpal);
  first_frame(0, false);
  back_to_normal();
  VZ_SLEEP(8);
  VZ_RETS;
}

// rA8 the copy, rA9 its script, rA11 its idle process.
VZ_ROUTINE(melt_step) {
  VZ_BEGIN(melt_step);
  VZ_ANIMATE(2);
  rA2 = rA8;
  kmo_proc();
  VZ_SUCIDE;
}

// ---- row 25: the sink and drop ----

VZ_DECLARE(sink_drop_tick);
VZ_DECLARE(sink_drop_hit);
namespace {
i32 drop_base() { return ground_y.get() - (kDropSunk - 1); }
}  // namespace
VZ_ROUTINE(sink_drop) {
  VZ_BEGIN(sink_drop);
  init_special_act(kActSinkDrop);
  pk_sound(7);
  first_frame(18, false);
  obj(rA8).oyvel = 0x50000;
  for (;;) {
    VZ_SLEEP(1);
    if (pk_my_y() > drop_base() + kDropSunk) break;
    obj(rA8).oyvel += 0x6000;
  }
  match_me_with_him();
  flip_multi();
  move_me(-80, 0);
  set_my_y(drop_base() - kDropAbove);
  propell_hit_reset();
  last_frame(25);
  pk_towards(0x40000);
  VZ_FLIGHT_CALL(kFlightKeep, kFlightKeep, 0xA000, kAniRateHold, a_sink_drop_tick.address());
  get_char_ani(4);
  VZ_ANIMATE(3);
  VZ_SLEEP(8);
  VZ_RETS;
}
VZ_ROUTINE(sink_drop_tick) {
  VZ_BEGIN(sink_drop_tick);
  if (pk_strike(0x15)) {
    pk_me().pstrike_time = static_cast<u16>(rB2);
    leave_flight(a_sink_drop_hit.address());
  }
  VZ_END;
}
VZ_ROUTINE(sink_drop_hit) {
  VZ_BEGIN(sink_drop_hit);
  pk_act(kActDropHit);
  if (pk_me().pstrike_time) {
    obj(rA8).ograv = 0x5000;
    obj(rA8).oyvel = -0x60000;
  } else {
    obj(rA8).ograv = 0xA000;
    obj(rA8).oyvel = -0x50000;
  }
  ani_part_of(25, 3, false);
  do_next_a9_frame();
  VZ_FLIGHT(0x10000, kFlightKeep, kFlightKeep, 6);
  VZ_JUMP(a_jump_up_land_jump);
}

// ---- row 8: the sink and uppercut ----

VZ_DECLARE(upper_tick);
namespace {
// Once a move: cell 1 the hit flag, cell 2 blocked.
void upper_hit_test() {
  if (pk_me().pshake_obj) return;
  pk_act(kActUpperStrike);
  if (pk_strike(0x13)) {
    pk_me().pstrike_time = static_cast<u16>(rB2);
    pk_me().pshake_obj = 1;
  }
}
}  // namespace
VZ_ROUTINE(sink_uppercut) {
  VZ_BEGIN(sink_uppercut);
  pk_act(kActSinkUpper);
  call(a_air_init_special);
  pk_sound(7);
  last_frame(13);
  obj(rA8).oyvel = 0x70000;
  obj(rA8).ograv = 0xB000;
  while (pk_my_y() < ground_y.get()) VZ_SLEEP(1);
  {
    match_me_with_him();
    const i32 his_speed = whole(obj(his_object()).oxvel);
    move_me(-16 + 16 * his_speed, 0);
    face_opponent();
    set_my_y(ground_y.get());
    obj(rA8).oyvel = -0x90000;
    obj(rA8).ograv = -0x6000;
    first_frame(3, true);
    pk_rate(5);
    pk_me().pshake_obj = 0;
    pk_me().pstrike_time = 0;
  }
  do {
    next_anirate();
    {
      const i32 below = pk_my_y() - pk_ground_level();
      if (below >= 0 && below <= 48) upper_hit_test();
    }
    VZ_SLEEP(1);
  } while (pk_my_y() > pk_ground_level());
  obj(rA8).ograv = pk_me().pstrike_time ? 0xB000 : 0xF000;
  VZ_FLIGHT_CALL(0, kFlightKeep, kFlightKeep, kFlightKeep, a_upper_tick.address());
  VZ_JUMP(a_jump_up_land_jsrp);
}
VZ_ROUTINE(upper_tick) {
  VZ_BEGIN(upper_tick);
  if (obj(rA8).oyvel < 0) upper_hit_test();
  VZ_END;
}

// ---- row 10: the limb burst ----

namespace {
// Makes the parts of the burst picture, each a process at `start`; answers the last part's
// process (0 when it could not be made).
u32 make_limbs(u32 start) {
  RegisterFile saved = regs_save();
  const u32 me_o = rA8;
  u32 last = 0;
  for (u32 n = kFirstLimb; n <= kLastLimb; ++n) {
    rA8 = me_o;
    ani_part_of(kAniLimbs, n, true);
    const u32 script = rA9;
    rA5 = rd32(script);
    gso_dmawnz();
    if (!rA8) continue;
    const u32 part = rA8;
    obj(part).ochar = obj(me_o).ochar;
    obj(part).oid = obj(me_o).oid;
    a8_front_plus_1();
    lineup_1pwm(part, me_o);
    insobj(part);
    rA9 = script;
    rA10 = 0;
    rA11 = n;
    new_process(kLimbProcId, start);
    if (!rA0) {
      delobj(part);
      continue;
    }
    if (n == kLastLimb) last = rA0;
  }
  regs_load(saved);
  return last;
}
const LimbVelocity limb_velocity(u32 n) { return limb_velocities.get(n - kFirstLimb); }
// A burst begun in the air drifts on as he moved; once it reaches his ground it rests there.
void burst_drift_lands() {
  if (pk_my_y() < pk_ground_level() || obj(rA8).oyvel < 0) return;
  ground_player();
  obj(rA8).oyvel = 0;
  obj(rA8).ograv = 0;
}
void limb_speed(i32 x, i32 y) {
  obj(rA8).oyvel = y;
  set_proj_vel(static_cast<u32>(x), 2);
}
}  // namespace

VZ_ROUTINE(limb_burst) {
  VZ_BEGIN(limb_burst);
  {
    const i32 vx = obj(rA8).oxvel, vy = obj(rA8).oyvel;
    call(a_air_init_special);
    obj(rA8).oxvel = vx;
    obj(rA8).oyvel = vy;
  }
  // Typed on the tick his fall passed his ground, the burst rests there from its start.
  burst_drift_lands();
  pk_act(kActLimbs);
  get_char_ani2(kAniLimbs);
  // The burst's first part, a frame every kLimbBurstRate ticks, with the ground tested each tick.
  for (;;) {
    do_next_a9_frame();
    if (rZ) break;
    if (rC) continue;
    for (rA11 = kLimbBurstRate; rA11; --rA11) {
      VZ_SLEEP(1);
      burst_drift_lands();
    }
  }
  make_limbs(a_robo_limb_out.address());
  pk_effect(kFxLimbsOut);
  VZ_SLEEP(1);
  pk_stop();
  set_nocol();
  set_inviso();
  clear_shadow_bit();
  teleport_next_to();
  face_opponent();
  ground_player();
  VZ_SLEEP(10);
  VZ_JUMP(a_belvane_implode);
}

// rA10 the last part's process, rA11 the ticks waited.
VZ_ROUTINE(belvane_implode) {
  VZ_BEGIN(belvane_implode);
  rA10 = make_limbs(a_robo_limb_in.address());
  pk_effect(kFxLimbsIn);
  // The last part's process may never have been made, or be killed: the wait ends when it is
  // gone and after the parts' own life at the latest.
  for (rA11 = 0; rA11 < kLimbInTicks; ++rA11) {
    if (!is_active_process(rA10) || proc(rA10).procid != static_cast<i16>(kLimbProcId) ||
        proc(rA10).pwake == limb_in_done)
      break;
    VZ_SLEEP(1);
  }
  clear_nocol();
  clear_inviso();
  set_shadow_bit();
  VZ_BACKWARDS_ANI2(3, kAniLimbs);
  VZ_RETS;
}

VZ_ROUTINE(robo_limb_out) {
  VZ_BEGIN(robo_limb_out);
  {
    const LimbVelocity v = limb_velocity(rA11);
    limb_speed(v.x, v.y);
  }
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    limb_onscreen_test();
    if (!rC) break;
  }
  delobj(rA8);
  VZ_SUCIDE;
}

VZ_DEFINE_WAKE(limb_in_done);

// rA10 the part's script (its next entry is shown on arrival).
VZ_ROUTINE(robo_limb_in) {
  VZ_BEGIN(robo_limb_in);
  rA10 = rA9 + 4;
  {
    const LimbVelocity v = limb_velocity(rA11);
    DispObj& o = obj(rA8);
    const i32 dx = 24 * whole(v.x);
    set_obj_x(o, obj_x(o) + (o.oflags & kFlipX ? -dx : dx));
    set_obj_y(o, obj_y(o) + 24 * whole(v.y));
    limb_speed(-(v.x + v.x / 2), -(v.y + v.y / 2));
  }
  for (rA11 = 0; rA11 < 16; ++rA11) {
    VZ_SLEEP(1);
    next_anirate();
  }
  stop_a8();
  rA9 = rA10;
  do_next_a9_frame();
  rA11 = 3;
  VZ_WAKE(limb_in_done);
  if (rA11) {
    --rA11;
    VZ_SLEEP_TO(1, limb_in_done);
  }
  delobj(rA8);
  VZ_SUCIDE;
}

}  // namespace vz
