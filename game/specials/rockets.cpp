// The robot's chest plate and what he fires from it: one or two straight rockets that speed up
// as they fly, and the homing missile that climbs, then steers onto the opponent under a target
// marker.
//
// Cells: the launch chain keeps the projectile's routine in move cell 7, the rockets still to
// fire in move cell 8 and the second-rocket flag in move cell 9. A straight rocket keeps its puff
// toggle in move cell 8; the missile's own cells are its layout below.
#include "game/specials/rockets.h"

#include <cstdlib>

#include "game/data/vars.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The moves' action words.
constexpr i16 kActRocket = 9, kActHomingRocket = 8;
constexpr u32 kChestAni = 0, kMarkerAni = 5, kRocketAni = 63, kRocketPart = 4, kRocketStrike = 18;
constexpr u32 kPuffFx = 4, kRocketBlastFx = 5;
constexpr i32 kRocketTop = 0xE0000, kRocketFast = 0x70000, kRocketSlow = 0x40000,
              kHomingSpeed = 0x60000;
constexpr i16 kHomingLife = 0x80;
constexpr i32 kAimBelow = 64, kNearEnough = 10, kHomingPace = 5;
constexpr i32 kMarkerDepth = 0x51 + 2, kMarkerReload = 5;
constexpr i16 kTallMarks[] = {24, 25, 30, 32};

#pragma pack(push, 1)
// The homing missile's cells after the fighter layout's shared ones.
struct HomingData : ProcData<HomingData, 64> {
  u8 pad32[62];
  i16 hstep_count;   // 94: ticks left of the step row
  i16 hstep_row;     // 96
  i16 hsmoke;        // 98: puff toggle
  i16 hlife;         // 100: homing ticks left
  i16 hmark_count;   // 102: ticks until the marker's frame is shown again
  u32 hmarker;       // 104: the target marker
  u32 hmark_script;  // 108: the marker's script position
};
#pragma pack(pop)
VZ_PDATA_AT(HomingData, hstep_count, 94);
VZ_PDATA_AT(HomingData, hlife, 100);
VZ_PDATA_AT(HomingData, hmarker, 104);
VZ_PDATA_AT(HomingData, hmark_script, 108);
HomingData& missile() { return pdata<HomingData>(rA13); }

// Whether the running projectile process flies for player 1's side.
bool fired_by_p1() {
  const u32 id = static_cast<u16>(proc(rA13).procid);
  return id == kProjIdP1 || id == rocket_id(true) || id == homing_id(true);
}

// A puff of smoke behind the projectile every second tick (rA11 = its direction): the toggle
// flipped, returned.
i16 smoke_puff(i16 toggle, u32 direction) {
  toggle = static_cast<i16>(toggle ^ 1);
  if (!toggle) return toggle;
  KeepRegs keep{rA11};
  rA11 = direction;
  create_fx_of(kPuffFx);
  return toggle;
}

// The marker on him, at its offset from his point (lower on the tall fighters).
void marker_on_him(u32 mark) {
  const u32 him = proj(rA13).popp_obj;
  if (!him) return;
  DispObj& m = obj(mark);
  const DispObj& h = obj(him);
  i32 down = 32;
  for (const i16 c : kTallMarks) down = h.ochar == c ? 64 : down;
  set_obj_x(m, obj_x(h));
  set_obj_y(m, obj_y(h));
  m.oflags = static_cast<i16>((m.oflags & ~kFlipX) | (h.oflags & kFlipX));
  KeepRegs keep{rA8};
  rA8 = mark;
  multi_move(-16, down);
}

void place_marker() {
  HomingData& d = missile();
  const u32 mark = d.hmarker;
  if (!mark) return;
  d.hmark_count = static_cast<i16>(d.hmark_count - 1);
  if (d.hmark_count <= 0) {
    {
      KeepRegs keep{rA8, rA9};
      rA8 = mark;
      rA9 = d.hmark_script;
      do_next_a9_frame();
    }
    missile().hmark_count = kMarkerReload;
  }
  marker_on_him(mark);
}

// The picture by the missile's speed: its part of animation 63, shown on the next step.
void choose_picture() {
  DispObj& o = obj(rA8);
  o.oflags = static_cast<i16>(o.oxvel < 0 ? (o.oflags | kFlipX) : (o.oflags & ~kFlipX));
  zap_ani_part(kRocketAni, homing_direction(o.oxvel, o.oyvel) + 1);
}

void drop_marker() {
  if (const u32 mark = missile().hmarker) {
    delobj(mark);
    missile().hmarker = 0;
  }
}

}  // namespace

u32 homing_direction(i32 xvel, i32 yvel) {
  const u32 ax = static_cast<u32>(std::abs(static_cast<i64>(xvel)));
  const u32 ay = static_cast<u32>(std::abs(static_cast<i64>(yvel)));
  const u32 k = ay >= (7 * ax) >> 1 ? 0 : ay >= ax ? 1 : ax <= (7 * ay) >> 1 ? 2 : 3;
  return yvel > 0 ? k + 4 : k;
}

VZ_DECLARE(robo_launch);
VZ_DECLARE(rocket_proc);
VZ_DECLARE(rocket_tick);
VZ_DECLARE(rocket_explode);
VZ_DECLARE(homing_proc);
VZ_DECLARE(homing_stay);
VZ_DECLARE(homing_climb);
VZ_DECLARE(homing_home);
VZ_DECLARE(chest_open_at);

// The step rows: {routine, parameter, ticks}: straight on, the climb, then the homing loop.
const GameArray<u32, 6> homing_steps{"homing_steps", [](u32 a) {
                                       const struct {
                                         const CodePoint* routine;
                                         u16 parameter;
                                         i16 ticks;
                                       } rows[] = {{&a_homing_stay, 0x3333, 8},
                                                   {&a_homing_climb, 0xA000, 16},
                                                   {&a_homing_home, 0x3333, 0x3333}};
                                       for (u32 i = 0; i < 3; ++i) {
                                         wr32(a + 8 * i, rows[i].routine->address());
                                         wr16(a + 8 * i + 4, rows[i].parameter);
                                         wr16(a + 8 * i + 6, static_cast<u16>(rows[i].ticks));
                                       }
                                     }};

// ---- the chest plate ----

// rA0 = ticks a frame.
VZ_ROUTINE(chest_open_at) {
  VZ_BEGIN(chest_open_at);
  {
    const u32 rate = rA0;
    ochar_sound(0xB);
    rA9 = rate << 16 | kChestAni;
  }
  VZ_JUMP(a_animate2_a9);
}

VZ_ROUTINE(robo_open_chest) {
  VZ_BEGIN(robo_open_chest);
  rA0 = 4;
  VZ_JUMP(a_chest_open_at);
}

VZ_ROUTINE(robo_close_chest) {
  VZ_BEGIN(robo_close_chest);
  rA9 = kChestAni;
  rA0 = 4;
  VZ_JUMP(a_backwards_ani2);
}

// ---- the launch (rows 9, 57 and 10) ----

VZ_ROUTINE(do_robo_rocket) {
  VZ_BEGIN(do_robo_rocket);
  init_special_act(kActRocket);
  fighter(rA13).pweapon = a_rocket_proc.address();
  fighter(rA13).pcell9 = 0;
  VZ_JUMP(a_robo_launch);
}

VZ_ROUTINE(do_robo_rockets2) {
  VZ_BEGIN(do_robo_rockets2);
  init_special_act(kActRocket);
  fighter(rA13).pweapon = a_rocket_proc.address();
  fighter(rA13).pcell9 = 1;
  VZ_JUMP(a_robo_launch);
}

VZ_ROUTINE(do_robo_homing) {
  VZ_BEGIN(do_robo_homing);
  init_special_act(kActHomingRocket);
  ochar_sound(0xC);
  fighter(rA13).pweapon = a_homing_proc.address();
  fighter(rA13).pcell9 = 0;
  VZ_JUMP(a_robo_launch);
}

VZ_ROUTINE(robo_launch) {
  VZ_BEGIN(robo_launch);
  // Against a fighter already taken over the plate opens twice as fast.
  q_his_react_flag_set();
  rA0 = rC ? 2 : 4;
  VZ_JSRP(a_chest_open_at);
  fighter(rA13).pcell8 = fighter(rA13).pcell9 + 1;
  for (;;) {
    get_proj_obj_63();
    if (rA10) obj(rA10).ozval = 0;
    zap_move_a10(7, 45);
    create_proj_proc(fighter(rA13).pweapon);
    fighter(rA13).pcell8 = fighter(rA13).pcell8 - 1;
    if (fighter(rA13).pcell8 == 0) break;
    VZ_SLEEP(10);
  }
  zap_released();
  if (fighter(rA13).pcell9) VZ_SLEEP(9);
  VZ_SLEEP(32);
  VZ_JUMP(a_robo_close_chest);
}

// ---- the straight rocket ----

VZ_ROUTINE(rocket_proc) {
  VZ_BEGIN(rocket_proc);
  proc(rA13).procid = static_cast<i16>(rocket_id(fired_by_p1()));
  ochar_sound(3);
  zap_ani_part(kRocketAni, kRocketPart);
  do_next_a9_frame();
  q_his_react_flag_set();
  set_proj_vel(rC ? kRocketFast : kRocketSlow, 3);
  fighter(rA13).pcell8 = 0;
  VZ_PROJ_FLIGHT_A6(a_rocket_tick, kRocketStrike);
  VZ_JUMP(a_rocket_explode);
}

// Every tick: a puff every second tick; a sixteenth faster, up to 14 px a tick.
VZ_ROUTINE(rocket_tick) {
  VZ_BEGIN(rocket_tick);
  {
    fighter(rA13).pcell8 = static_cast<u16>(smoke_puff(static_cast<i16>(fighter(rA13).pcell8), 3));
    const i32 v = obj(rA8).oxvel;
    i64 speed = std::abs(static_cast<i64>(v) + (v >> 4));
    if (speed > kRocketTop) speed = kRocketTop;
    KeepRegs keep{rA0, rA1};
    set_proj_vel(static_cast<u32>(speed), static_cast<u32>(static_cast<i32>(proj(rA13).panirate)));
  }
  VZ_END;
}

VZ_ROUTINE(rocket_explode) {
  VZ_BEGIN(rocket_explode);
  ochar_sound(0xA);
  rA10 = static_cast<u32>(obj_x(obj(rA8)));
  rA11 = static_cast<u32>(obj_y(obj(rA8)));
  create_fx_of(kRocketBlastFx);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the homing missile ----

VZ_ROUTINE(homing_proc) {
  VZ_BEGIN(homing_proc);
  proc(rA13).procid = static_cast<i16>(homing_id(fired_by_p1()));
  ochar_sound(content::kNameSound);
  {
    HomingData& d = missile();
    d.hlife = kHomingLife;
    d.hsmoke = 0;
    d.hstep_row = 0;
    d.hstep_count = static_cast<i16>(rd16(homing_steps.addr() + 6));
    d.hmarker = 0;
  }
  set_proj_vel(kHomingSpeed, 3);
  set_proj_strike(kRocketStrike);
  a8_front_plus_1();
  {
    // The target marker: the first frame of its animation, with the missile's ids.
    const u32 me = rA8;
    zap_ani_part(kMarkerAni, 1, true);
    missile().hmark_script = rA9;
    rA5 = rd32(rA9);
    gso_dmawnz_np();
    const u32 mark = rA8;
    rA8 = me;
    if (mark) {
      obj(mark).oid = obj(me).oid;
      obj(mark).ochar = obj(me).ochar;
      obj(mark).ozval = kMarkerDepth;
      // On him from its first frame: made where it stands, it would show at the world's corner.
      marker_on_him(mark);
      insobj(mark);
      missile().hmarker = mark;
      missile().hmark_count = kMarkerReload;
    }
  }
  // The step loop: straight on, the climb, then homing.
  for (;;) {
    VZ_SLEEP(1);
    place_marker();
    choose_picture();
    missile().hsmoke =
        smoke_puff(missile().hsmoke, homing_direction(obj(rA8).oxvel, obj(rA8).oyvel));
    do_next_a9_frame();
    {
      HomingData& d = missile();
      d.hstep_count = static_cast<i16>(d.hstep_count - 1);
      if (d.hstep_count != 0) {
        if (d.hstep_row >= 2) break;  // the third row leaves for the homing loop
        rA0 = homing_steps.addr() + 8 * static_cast<u32>(d.hstep_row);
        call(rd32(rA0));
        continue;
      }
      d.hstep_row = static_cast<i16>(d.hstep_row + 1);
      d.hstep_count =
          static_cast<i16>(rd16(homing_steps.addr() + 8 * static_cast<u32>(d.hstep_row) + 6));
    }
  }
  VZ_JUMP(a_homing_home);
}

VZ_ROUTINE(homing_stay) {
  VZ_BEGIN(homing_stay);
  VZ_END;
}

// rA0 = the step row: its parameter taken off the upward speed.
VZ_ROUTINE(homing_climb) {
  VZ_BEGIN(homing_climb);
  obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, -static_cast<i32>(rd16(rA0 + 4)));
  VZ_END;
}

// The homing loop (called as the third step row, or jumped to from the step loop).
VZ_ROUTINE(homing_home) {
  VZ_BEGIN(homing_home);
  for (;;) {
    {
      const u32 him = proj(rA13).popp_obj;
      if (!him) break;
      DispObj& o = obj(rA8);
      const i32 dx = obj_x(obj(him)) - obj_x(o), dy = obj_y(obj(him)) + kAimBelow - obj_y(o);
      const i32 len = rough_hypotenuse(dx, dy);
      if (len < kNearEnough) break;
      const i64 unit_x = (static_cast<i64>(dx) << 16) / len,
                unit_y = (static_cast<i64>(dy) << 16) / len;
      i64 vx = o.oxvel - (o.oxvel >> 4) + unit_x, vy = o.oyvel - (o.oyvel >> 4) + unit_y;
      const i32 pace = rough_hypotenuse(static_cast<i32>(vx), static_cast<i32>(vy)) >> 16;
      // A speed below one pixel a tick keeps its direction as it is.
      if (pace > 0) vx = vx / pace * kHomingPace, vy = vy / pace * kHomingPace;
      o.oxvel = static_cast<i32>(vx);
      o.oyvel = static_cast<i32>(vy);
    }
    VZ_SLEEP(1);
    place_marker();
    choose_picture();
    missile().hsmoke =
        smoke_puff(missile().hsmoke, homing_direction(obj(rA8).oxvel, obj(rA8).oyvel));
    do_next_a9_frame();
    if (f_death.get() != 0) break;
    missile().hlife = static_cast<i16>(missile().hlife - 1);
    if (missile().hlife <= 0) break;
  }
  {
    // Turned back by the reflecting boss or a reflecting fighter: it starts over for the other side.
    const u32 him = proj(rA13).popp_obj, hp = proj(rA13).popp_proc;
    if (him && (obj(him).ochar == kReflectingBoss ||
                (is_process(hp) && fighter(hp).paction == kActReflect))) {
      rA0 = kRocketStrike;
      call(a_strike_check_a0_test);
      if (rC == 1) {
        drop_marker();
        proj_reflect();
        // The restart takes its id against the missile's own object, which is never player 2's:
        // turned back, it is player 1's missile whoever threw it.
        proc(rA13).procid = static_cast<i16>(kProjIdP1);
        VZ_JUMP(a_homing_proc);
      }
    }
  }
  proj_strike_check(kRocketStrike);
  drop_marker();
  VZ_JUMP(a_rocket_explode);
}

}  // namespace vz
