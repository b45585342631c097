// Leaps, dives and carries: the rows of propell_table in which the fighter leaves the ground.
#include "game/specials/leaps.h"
#include "game/specials/stationary.h"

#include <algorithm>

#include "game/data/vars.h"
#include "game/fighters/air_attacks.h"
#include "game/fighters/bosses.h"
#include "game/fighters/control.h"
#include "game/fighters/drone.h"
#include "game/fighters/falls.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/jumps.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/specials/carry.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "game/specials/propelled.h"
#include "game/specials/teleports.h"
#include "host/machine/regs.h"

namespace vz {

// Rising from the lowest difficulty's one roar in ten to nine in ten at the highest.
const GameArray<i16, 10> diff_psycho_chances{
    "diff_psycho_chances", [](u32 a) {
      constexpr i16 kChances[10] = {100, 150, 200, 300, 400, 500, 600, 700, 800, 900};
      for (u32 i = 0; i < 10; ++i) wr16(a + 2 * i, static_cast<u16>(kChances[i]));
    }};

bool homing_velocity(i32 dx, i32 dy, i32& xvel, i32& yvel) {
  const i64 length = rough_hypotenuse(dx, dy);
  // At the opponent's very point there is no direction to aim at: the last one holds.
  if (length == 0) return false;
  constexpr i64 kHomingSpeed = 12;
  xvel = static_cast<i32>(kHomingSpeed * 0x10000 * dx / length);
  yvel = static_cast<i32>(kHomingSpeed * 0x10000 * dy / length);
  return true;
}

u32 aimed_flight_ticks(i32 distance) {
  const i32 t = (distance - 10) / 10;
  return t < 1 ? 1u : static_cast<u32>(t);
}

i32 aimed_rise(u32 ticks) {
  constexpr i32 kMostRise = 0x40000;
  const i32 rise = static_cast<i32>((32 * 0x10000) / ticks);
  return -(rise > kMostRise ? kMostRise : rise);
}

namespace {

// Speeds and gravities in 16.16.
constexpr i32 kPx = 0x10000;

FighterData& leaper() { return fighter(rA13); }
DispObj& leaper_obj() { return obj(rA8); }
// Shows frame `index` (a word index) of animation `n` of the first or the second table.
void leap_pose(u32 n, u32 index, bool second) {
  rA9 = index << 16 | n;
  second ? pose2_a9() : pose_a9();
}
void leap_shake(u32 amplitude, u32 swings) {
  KeepRegs keep{rA11};
  shake_camera(amplitude, swings);
}
i32 height_above_ground() { return leaper().pground - obj_y(leaper_obj()); }
i32 his_distance() {
  const u32 him = his_object();
  if (!him) return 0x7FFF;
  const i32 d = obj_x(obj(him)) - obj_x(leaper_obj());
  return d < 0 ? -d : d;
}
bool leap_computer() { return !(leaper().pflags & kFlagHuman); }
// One test of strike `row`: rC contact, rB2 blocked, rA7 the reaction it chose for him.
void leap_strike(u32 row) {
  const u32 s0 = rA0;
  strike_check_a0(row);
  rA0 = s0;
}
// The flight registers: rA0 x speed away, rA1 y velocity, rA2 gravity, rA3 rate; rA9 is left as
// it is (a script address keeps the animation).
void leap_flight(i32 away, i32 yvel, i32 grav, u32 rate) {
  rA0 = static_cast<u32>(away);
  rA1 = static_cast<u32>(yvel);
  rA2 = static_cast<u32>(grav);
  rA3 = rate;
}
// The bounce of a blocked leap: the jump's second frame, then the flight.
void leap_bounce_frame() {
  get_char_ani(kAniBounce);
  rA9 += 4;
  do_next_a9_frame();
}
// Shows his animation `n` from word `word` on, leaving his script position in his saved rA9;
// rA11 his script position.
void pose_him_from(u32 n, u32 part, u32 word) {
  KeepRegs keep{rA9, rA14};
  rA9 = n;
  get_his_char_ani();
  rA14 = part;
  find_part_a14();
  pose_him_a0(rA9 + 4 * word);
  rA11 = his_process() ? proc(his_process()).pa9 : 0;
}
void kill_shakes() {
  KeepRegs keep{rA0};
  rA0 = kShakeProcId;
  dallprc();
}

// Per-move cells of the fighter's process (packed fields: copied, never bound by reference).
u32 cell_flag() { return leaper().pshake_obj; }  // move cell 1
void set_cell_flag(u32 v) { leaper().pshake_obj = v; }
u16 cell_count() { return leaper().pstrike_time; }  // move cell 2
void set_cell_count(u16 v) { leaper().pstrike_time = v; }
u32 cell_speed() { return leaper().pbutton_entry; }  // move cell 3
void set_cell_speed(u32 v) { leaper().pbutton_entry = v; }
u32 cell_variant() { return leaper().pweapon; }  // move cell 7
void set_cell_variant(u32 v) { leaper().pweapon = v; }
u32 cell_kept() { return leaper().pcell8; }  // move cell 8: a kept x, a tick count
void set_cell_kept(u32 v) { leaper().pcell8 = v; }

constexpr i16 kDiveAction = 0x21B, kDiveRecover = 0x630;
constexpr i16 kRisingGrabAction = 0x204, kRisingGrabDone = 0x611, kRisingCarry = 0x20D;
constexpr i16 kBikeBlocked = 0x61D;
constexpr i16 kTackleAction = 0x211;
constexpr i16 kStompAction = 0x220;
constexpr i16 kPounceMissed = 0x62F;
constexpr i16 kQuakeAction = 0x118, kQuakeRecover = 0x621;
constexpr i16 kDiveAttackBlocked = 0x60F;
constexpr i16 kRisingFlyAction = 0x207;
constexpr i16 kAimedAction = 0x20E, kAimedHit = 0x306, kAimedRecover = 0x612;
constexpr i16 kTrailRiseAction = 0x21D, kTrailRiseTop = 0x635;
constexpr i16 kHomingAction = 0x209;
// His knock-down and stagger (falls.h) are the victims' frames here; the jump's (control.h) and
// the air strikes' (air_attacks.h) the leaper's.
constexpr u32 kAniVictimDown = kAniKnockdown, kAniVictimHit = kAniStagger,
              kAniTackled = victim_slots::kTackled.slot, kAniStomp = 18;
constexpr u32 kHomeReach = 69, kHomeCloseTicks = 6;

}  // namespace

// A tick routine of the flights that only keeps the push-apart off.
VZ_DECLARE(leap_no_repell_tick);
VZ_ROUTINE(leap_no_repell_tick) {
  VZ_BEGIN(leap_no_repell_tick);
  sans_repell_3();
  VZ_END;
}

// ---- rows 29 and 42: the dive that drags its victim ----

VZ_DECLARE(zorrin_dive_body);
VZ_ROUTINE(do_zorrin_dive) {
  VZ_BEGIN(do_zorrin_dive);
  set_cell_variant(0);
  VZ_JUMP(a_zorrin_dive_body);
}
VZ_ROUTINE(do_zorrin_dive_2) {
  VZ_BEGIN(do_zorrin_dive_2);
  set_cell_variant(1);
  VZ_JUMP(a_zorrin_dive_body);
}

VZ_DECLARE(zorrin_dive_recover);
VZ_ROUTINE(zorrin_dive_body) {
  VZ_BEGIN(zorrin_dive_body);
  call(a_air_init_special);
  set_noflip();
  pk_act(kDiveAction);
  if (cell_variant()) {
    ochar_sound_of(5);
  } else {
    random();
    ochar_sound_of(9 + (rA0 & 1));
  }
  pk_towards(10 * kPx);
  set_cell_speed(static_cast<u32>(recorded_x_speed(rA8)));
  call(a_stop_me);
  get_char_ani2(0);
  VZ_ANIMATE(3);
  pk_speed_x(static_cast<i32>(cell_speed()));
  VZ_ANIMATE(3);
  for (rA10 = 26; rA10; --rA10) {
    VZ_SLEEP(1);
    leap_strike(0x14);
    if (rC) break;
  }
  if (!rC) {
    call(a_stop_me);
    am_i_airborn();
    if (!rC) VZ_RETS;
    face_opponent();
    leap_pose(kAniJumpUp, 1, false);
    VZ_FLIGHT(0, kPx, kPx / 2, kAniRateHold);
    VZ_RETS;
  }
  call(a_lights_on_hit);
  as_him([] { clear_inviso(); });
  if (rB2) VZ_JUMP(a_zorrin_dive_recover);
  carry_mark_hit();
  if (cell_variant()) {
    rsnd_big_smack();
    his_group_sound(kVoiceFall);
  } else {
    ochar_sound_of(3);
  }
  carry_take(rA7);
  {
    const u32 him = his_object();
    const u32 frame = him ? static_cast<u16>(dive_victim_frames.get(
                                static_cast<u16>(obj(him).ochar) % kCharacters))
                          : 0;
    pose_him_from(kAniVictimDown, 1, frame);
  }
  carry_place_for(dive_carry_offsets);
  {
    const i32 v = static_cast<i32>(cell_speed());
    p1_xvel.set(v);
    p2_xvel.set(v);
    leaper_obj().oxvel = v;
    if (his_object()) obj(his_object()).oxvel = v;
  }
  // The drag: an arena edge or the push-apart stopping either of them ends it.
  rA10 = 32;
  sans_repell_3();
  VZ_SLEEP_TO(1, zorrin_dragging);
  VZ_WAKE(zorrin_dragging);
  {
    const u32 him = his_object();
    const bool moving =
        p1_xvel.get() && p2_xvel.get() && leaper_obj().oxvel && him && obj(him).oxvel;
    if (--rA10 && moving) {
      sans_repell_3();
      VZ_SLEEP_TO(1, zorrin_dragging);
    }
  }
  leap_shake(6, 6);
  if (cell_variant())
    triple_sound_of(snd::kBlast);
  else
    ochar_sound_of(5);
  carry_release(a_r_post_dived);
  VZ_JUMP(a_zorrin_dive_recover);
}

VZ_ROUTINE(zorrin_dive_recover) {
  VZ_BEGIN(zorrin_dive_recover);
  pk_act(kDiveRecover);
  clear_noflip();
  leap_bounce_frame();
  VZ_FLIGHT(4 * kPx, -8 * kPx, 0x6000, 3);
  VZ_RETS;
}

// ---- row 1: the rising grab ----

namespace {
// rA11 his script position. The smack every 7 ticks, him glued 48 back and 32 up with my
// velocities, his frame stepped whenever mine changes.
void rising_grab_carry_step() {
  sans_repell_3();
  set_cell_count(static_cast<u16>(cell_count() - 1));
  if (cell_count() == 0) {
    rsnd_smack();
    set_cell_count(7);
  }
  carry_place(-48, -32);
  carry_him();
  const u32 before = rA9;
  next_anirate();
  if (rA9 != before && his_object()) {
    KeepRegs keep{rA10};
    rA10 = his_object();
    advance_him();
  }
}
}  // namespace

VZ_ROUTINE(quilla_rising_grab) {
  VZ_BEGIN(quilla_rising_grab);
  init_special_act(kRisingGrabAction);
  ochar_sound_of(3);
  ochar_sound_of(5);
  get_char_ani2(1);
  VZ_ANIMATE(2);
  init_anirate(4);
  pk_towards(4 * kPx);
  leaper_obj().oyvel = -2 * kPx;
  leaper_obj().ograv = -0xC000;
  set_nocol();
  set_cell_flag(0);
  do {
    VZ_SLEEP(1);
    sans_repell_3();
    if (his_action_word() != kActDuck && his_action_word() != kActDuckBlock) {
      leap_strike(0x14);
      if (rC) {
        set_cell_flag(1);
        break;
      }
    }
    next_anirate();
  } while (height_over_floor() < 192);  // over the arena's floor line, below the stance
  pk_act(kRisingGrabDone);
  clear_nocol();
  if (!cell_flag()) {
    VZ_FLIGHT_CALL(kFlightKeep, kFlightKeep, 0xA000, 4, a_leap_no_repell_tick.address());
    VZ_RETS;
  }
  as_him([] { clear_inviso(); });
  if (rB2) {
    VZ_FLIGHT(0, -6 * kPx, kPx / 2, 4);
    VZ_JUMP(a_jump_up_land_jsrp);
  }
  leap_shake(3, 48);
  pose_him_from(kAniVictimHit, 2, 0);
  do_next_a9_frame();
  carry_park(kRisingCarry);
  inc_his_p_hit();
  call(a_stop_me);
  stop_him();
  init_anirate(4);
  set_cell_count(1);
  pk_towards(3 * kPx);
  leaper_obj().oyvel = -3 * kPx;
  if (his_object()) obj(his_object()).oyvel = -3 * kPx;
  for (rA10 = 32; rA10 && height_over_floor() < 224; --rA10) {
    VZ_SLEEP(1);
    rising_grab_carry_step();
  }
  pk_towards(kPx);
  leaper_obj().oyvel = kPx / 2;
  if (his_object()) obj(his_object()).oyvel = kPx / 2;
  for (rA10 = 16; rA10; --rA10) {
    VZ_SLEEP(1);
    rising_grab_carry_step();
  }
  kill_shakes();
  {
    {
      KeepRegs keep{rA10};
      rA10 = 1;
      xfer_him_to_a10_r();
    }
    if (his_process()) fighter(his_process()).paction = kActRisingThrown;
  }
  get_char_ani2(1);
  rA14 = 3;
  find_part_a14();
  VZ_ANIMATE(4);
  leap_pose(kAniJumpUp, 1, false);
  face_opponent();
  VZ_FLIGHT(0, 2 * kPx, kPx / 2, kAniRateHold);
  VZ_JUMP(a_jump_up_land_jsrp);
}

// ---- rows 13 and 39: the bike kick ----

VZ_DECLARE(bike_kick_body);
VZ_DECLARE(bike_kick_tick);
VZ_DECLARE(bike_kick_blocked);
VZ_DECLARE(bike_kick_struck);
VZ_ROUTINE(bike_kick) {
  VZ_BEGIN(bike_kick);
  init_special_act(kActBikeKick);
  set_cell_count(0x12);
  set_cell_speed(9 * kPx);
  VZ_JUMP(a_bike_kick_body);
}
VZ_ROUTINE(bike_kick_long) {
  VZ_BEGIN(bike_kick_long);
  init_special_act(kActBikeKick);
  set_cell_count(0x14);
  set_cell_speed(0xB4000);
  pk_trail(6);
  VZ_JUMP(a_bike_kick_body);
}

VZ_ROUTINE(bike_kick_body) {
  VZ_BEGIN(bike_kick_body);
  ochar_sound_of(content::kNameSound);
  set_cell_kept(0);
  get_char_ani2(2);
  VZ_FLIGHT_CALL(-static_cast<i32>(cell_speed()), -0x38000, 0x3000, 4, a_bike_kick_tick.address());
  VZ_RETS;
}

VZ_ROUTINE(bike_kick_tick) {
  VZ_BEGIN(bike_kick_tick);
  set_cell_kept(cell_kept() + 1);
  if (cell_kept() <= 6) VZ_END;
  leap_strike(cell_count());
  if (rC) leave_flight(rB2 ? a_bike_kick_blocked.address() : a_bike_kick_struck.address());
  VZ_END;
}

VZ_ROUTINE(bike_kick_blocked) {
  VZ_BEGIN(bike_kick_blocked);
  call(a_stop_me);
  call(a_lights_on_hit);
  pk_act(kBikeBlocked);
  get_char_ani2(2);
  VZ_FLIGHT(kPx, -5 * kPx, 0x4000, 4);
  VZ_JUMP(a_jump_up_land_jump);
}

VZ_ROUTINE(bike_kick_struck) {
  VZ_BEGIN(bike_kick_struck);
  call(a_stop_me);
  call(a_lights_on_hit);
  rA7 = kActBikeKick;
  update_his_hit_queue();
  as_him([] { clear_inviso(); });
  carry_take(a_bike_kicked.address());
  {
    const u32 him = his_object();
    if (him) {
      is_he_facing_me();
      if (!rC) as_him([] { flip_multi(); });
      const bool up = pk_he_airborne();
      if (!up) {
        match_him_with_me_f();
        ground_him();
        adjust_him_xy(-32, 0);
      } else if (his_distance() <= 48) {
        const i32 y = obj_y(obj(him));
        match_him_with_me_f();
        set_obj_y(obj(him), y);
        adjust_him_xy(-32, 0);
      }
    }
  }
  pose_him_from(kAniVictimHit, 2, 0);
  pk_towards(5 * kPx);
  rA0 = 5 * kPx;
  away_x_vel_him();
  VZ_SLEEP(1);
  get_char_ani2(2);
  init_anirate(3);
  set_cell_count(8);
  for (rA10 = 48; rA10; --rA10) {
    next_anirate();
    set_cell_count(static_cast<u16>(cell_count() - 1));
    if (cell_count() == 0) {
      rsnd_med_smack();
      set_cell_count(8);
    }
    if (leaper().panicount == 3 && his_object()) {
      leap_shake(3, 3);
      KeepRegs keep{rA10};
      rA10 = his_object();
      advance_him();
    }
    if (recorded_x_speed(his_object()) == 0 && his_distance() <= 48) call(a_stop_me);
    VZ_SLEEP(1);
    sans_repell_3();
  }
  carry_release(a_r_bike_kicked_done);
  VZ_FLIGHT(0, 0, 0x4000, 4);
  zero_turbo_bar();
  VZ_RETS;
}

// ---- row 17: the running tackle ----

VZ_ROUTINE(dunvar_tackle) {
  VZ_BEGIN(dunvar_tackle);
  init_special_act(kTackleAction);
  get_char_ani2(1);
  do_next_a9_frame();
  ochar_sound_of(2);
  pk_towards(12 * kPx);
  leaper_obj().oyvel = -2 * kPx;
  leaper_obj().ograv = 0x2400;
  sans_repell_3();
  set_cell_flag(0);
  for (;;) {
    VZ_SLEEP(1);
    sans_repell_3();
    {
      const i32 v = recorded_x_speed(rA8);
      pk_speed_x(v - v / 64);
    }
    rC = 0;
    if (!pk_he_boss()) leap_strike(0x15);
    if (rC) break;
    if (obj_y(leaper_obj()) >= leaper().pground) {
      call(a_stop_me);
      ground_player();
      VZ_RETS;
    }
  }
  if (rB2) VZ_JUMP(a_grisk_tele_blocked_2);
  // The strike is tested before the landing: a hit on the tick his fall passed his ground starts
  // the carry on it.
  lift_to_ground();
  {
    KeepRegs keep{rA5, rA6};
    d_front_me_a5();
    if (static_cast<i32>(rA5) <= 224) set_his_noedge();
  }
  ochar_sound_of(content::kNameSound);
  stop_him();
  // Carried until an arena edge is near or he gets away; a carry never outlasts 64 ticks.
  for (rA10 = 64; rA10; --rA10) {
    VZ_SLEEP(1);
    sans_repell_3();
    if (obj_y(leaper_obj()) >= leaper().pground) {
      set_obj_y(leaper_obj(), leaper().pground);
      leaper_obj().ograv = 0;
      if (his_object()) obj(his_object()).oyvel = 0;
    }
    {
      const EdgeRoom edges = my_edge_room();
      const bool room = static_cast<i32>(std::min(edges.left, edges.right)) >= 96;
      if (!room || his_distance() >= 48) break;
    }
  }
  match_him_with_me_f();
  {
    KeepRegs keep{rA9};
    rA9 = 1u << 16 | kAniVictimDown;
    pose_him_a9();
  }
  {
    KeepRegs keep{rA0};
    rA0 = tackle_carry_offsets.addr();
    adjust_him_tbl();
  }
  call(a_stop_me);
  ground_player();
  stop_him();
  get_his_a11_ani(kAniTackled);
  get_char_ani2(1);
  find_part2();
  group_sound_of(kVoiceThrow);
  rsnd_big_whoosh();
  VZ_DOUBLE_MFRAMEW(3);
  carry_release(a_r_zoom_flipped);
  if (his_process()) proc(his_process()).pa9 = rA11;
  do_next_a9_frame();
  VZ_SLEEP(10);
  VZ_ANIMATE(6);
  VZ_RETS;
}

// ---- row 31: the stomp from above the screen ----

VZ_DECLARE(wep_stomp_tick);
VZ_DECLARE(wep_glue_tick);
VZ_DECLARE(vorth_pycho_hit);
namespace {
void vorth_psycho_land_frame() {
  get_char_ani(kAniStomp);
  do_next_a9_frame();
}
}  // namespace

VZ_ROUTINE(do_wep_stomp) {
  VZ_BEGIN(do_wep_stomp);
  call(a_init_special);
  update_tsl(l_warp.addr());
  pk_act(kStompAction);
  set_cell_kept(his_object() ? static_cast<u32>(obj_x(obj(his_object())))
                             : static_cast<u32>(obj_x(leaper_obj())));
  ochar_sound_of(8);
  ochar_sound_of(1);
  get_char_ani(kAniStomp);
  VZ_ANIMATE(3);
  leaper_obj().oyvel = -10 * kPx;
  leaper_obj().ograv = -2 * kPx;
  do {
    VZ_SLEEP(1);
  } while (height_above_ground() < 272);
  call(a_stop_me);
  do_next_a9_frame();
  VZ_SLEEP(8);
  set_obj_x(leaper_obj(), static_cast<i32>(cell_kept()));
  set_cell_flag(0);
  VZ_FLIGHT_CALL(0, 4 * kPx, kPx, kAniRateHold, a_wep_stomp_tick.address());
  leap_shake(10, 15);
  ochar_sound_of(7);
  vorth_psycho_land_frame();
  if (leap_computer()) {
    rA0 = diff_psycho_chances.addr();
    ask_mr_diff();
    if (rC) VZ_JUMP(a_wep_roar);
  }
  VZ_SLEEP(10);
  VZ_RETS;
}

// The one crush test, as the stomper passes 80 pixels above the ground.
VZ_ROUTINE(wep_stomp_tick) {
  VZ_BEGIN(wep_stomp_tick);
  sans_repell_3();
  if (cell_flag() || height_above_ground() > 80) VZ_END;
  set_cell_flag(1);
  if (his_object() && his_distance() < 96) leave_flight(a_vorth_pycho_hit.address());
  VZ_END;
}

VZ_ROUTINE(wep_glue_tick) {
  VZ_BEGIN(wep_glue_tick);
  carry_glue(0, -48);
  VZ_END;
}

VZ_ROUTINE(vorth_pycho_hit) {
  VZ_BEGIN(vorth_pycho_hit);
  call(a_lights_on_hit);
  as_him([] { clear_inviso(); });
  me_in_front();
  his_group_sound(kVoiceDeath);
  {
    KeepRegs keep{rA9};
    rA9 = kAniVictimDown;
    get_his_char_ani();
    find_part2();
    find_last_frame();
    pose_him_a0(rA9);
  }
  carry_park(kStompAction);
  VZ_FLIGHT_CALL(kFlightKeep, kFlightKeep, kFlightKeep, kAniRateHold, a_wep_glue_tick.address());
  ochar_sound_of(7);
  ground_him();
  leap_shake(10, 15);
  vorth_psycho_land_frame();
  rA0 = 36;
  damage_to_him_no_aggr();
  VZ_SLEEP(8);
  for (rA10 = 3; rA10; --rA10) {
    get_char_ani(kAniStomp);
    VZ_ANIMATE(4);
    ochar_sound_of(7);
    leap_shake(8, 5);
    check_winner_status();
    VZ_SLEEP(5);
  }
  get_char_ani(kAniStomp);
  VZ_ANIMATE(4);
  {
    const EdgeRoom room = my_edge_room();
    const bool right_roomier = room.right > room.left;
    leap_flight(right_roomier ? 6 * kPx : -6 * kPx, -10 * kPx, 0xC000, kAniRateHold);
  }
  rA9 = kAniStomp;
  VZ_JSRP(a_flight);
  pk_act(kActWalk);
  leap_shake(8, 8);
  get_char_ani(kAniStomp);
  find_part2();
  rA9 += 8;
  do_next_a9_frame();
  VZ_SLEEP(12);
  if (leap_computer()) VZ_JUMP(a_do_wep_roar);
  VZ_RETS;
}

// ---- row 15: the pounce from above ----

VZ_DECLARE(pounce_tick);
VZ_DECLARE(pounce_glued);
VZ_DECLARE(pounce_glue_tick);
VZ_DECLARE(pounce_landing);
VZ_DECLARE(pounce_landed);

VZ_ROUTINE(irrath_pounce) {
  VZ_BEGIN(irrath_pounce);
  init_special_act(kActPounce);
  ochar_sound_of(0);
  get_char_ani2(0);
  do_next_a9_frame();
  set_cell_kept(his_object() ? static_cast<u32>(obj_x(obj(his_object())))
                             : static_cast<u32>(obj_x(leaper_obj())));
  leaper_obj().oyvel = -8 * kPx;
  leaper_obj().ograv = -kPx;
  do {
    VZ_SLEEP(1);
  } while (height_above_ground() < 232);
  set_obj_x(leaper_obj(), static_cast<i32>(cell_kept()));
  propell_hit_reset();
  get_char_ani2(0);
  rA9 += 8;
  do_next_a9_frame();
  VZ_FLIGHT_CALL(0, 6 * kPx, kPx / 2, 2, a_pounce_tick.address());
  VZ_JUMP(a_pounce_landed);
}

VZ_ROUTINE(pounce_tick) {
  VZ_BEGIN(pounce_tick);
  sans_repell_3();
  rA0 = pk_he_boss() ? 0x13 : 0x12;
  propell_hit_once();
  // Only a clean hit is glued: a blocked pounce falls on alone.
  if (rC && !rB2) leave_flight(a_pounce_glued.address());
  VZ_END;
}

VZ_ROUTINE(pounce_glued) {
  VZ_BEGIN(pounce_glued);
  VZ_FLIGHT_CALL(0, kFlightKeep, kFlightKeep, kFlightKeep, a_pounce_glue_tick.address());
  VZ_JUMP(a_pounce_landed);
}

VZ_ROUTINE(pounce_glue_tick) {
  VZ_BEGIN(pounce_glue_tick);
  sans_repell_3();
  {
    const u32 him = his_object();
    if (!him) VZ_END;
    const bool up = pk_he_airborne();
    stop_him();
    if (up) {
      match_him_with_me();
      adjust_him_xy(0, 32);
      // Carried under the pouncer's point, a fighter standing higher than him would reach the
      // floor before the pouncer lands: he stops on his ground.
      lift_him_to_ground();
    } else {
      set_obj_x(obj(him), obj_x(leaper_obj()));
      ground_him();
    }
  }
  VZ_END;
}

// Entered with jsrp: the landing's thud, the push-apart off for 18 ticks, the crouch.
VZ_ROUTINE(pounce_landing) {
  VZ_BEGIN(pounce_landing);
  ochar_sound_of(1);
  leap_shake(7, 4);
  f_norepell.set(18);
  get_char_ani2(0);
  find_part2();
  VZ_ANIMATE(3);
  VZ_RETS;
}

VZ_ROUTINE(pounce_landed) {
  VZ_BEGIN(pounce_landed);
  VZ_JSRP(a_pounce_landing);
  if (his_action_word() != kActPouncedHit) {
    pk_act(kPounceMissed);
    set_no_block();
    VZ_SLEEP(12);
    do_next_a9_frame();
    VZ_SLEEP(4);
    if (pk_he_boss()) VZ_SLEEP(8);
    VZ_RETS;
  }
  do_next_a9_frame();
  VZ_SLEEP(4);
  set_ignore_y();
  stop_him();
  if (his_object()) set_obj_x(obj(his_object()), obj_x(leaper_obj()));
  ground_him();
  // The bounce on him that hands him on to r_pounce2.
  leap_shake(8, 8);
  do_next_a9_frame();
  pk_speed_x(0);
  VZ_FLIGHT(kFlightKeep, -10 * kPx, 0xC000, 2);
  carry_release(a_r_pounce2);
  VZ_JSRP(a_pounce_landing);
  do_next_a9_frame();
  VZ_SLEEP(4);
  rA0 = 6 * kPx;
  edge_pick_a0();
  pk_speed_x(static_cast<i32>(rA0));
  // Off him again, towards the roomier side.
  leap_shake(8, 8);
  do_next_a9_frame();
  VZ_FLIGHT(kFlightKeep, -10 * kPx, 0xC000, 2);
  VZ_JSRP(a_pounce_landing);
  do_next_a9_frame();
  VZ_SLEEP(4);
  clear_ignore_y();
  VZ_RETS;
}

// ---- row 20: the quake stomp ----

VZ_ROUTINE(quake_stomp) {
  VZ_BEGIN(quake_stomp);
  init_special_act(kQuakeAction);
  get_char_ani2(0);
  VZ_FLIGHT(0, -10 * kPx, 0xC000, 2);
  ochar_sound_of(1);
  leap_shake(8, 8);
  set_cell_kept(0);
  if (his_object() && !pk_he_airborne() && !pk_he_boss()) {
    rA0 = 25;
    damage_to_him();
    carry_take(a_r_quake.address());
    set_cell_kept(1);
  }
  pk_act(kQuakeRecover);
  get_char_ani2(0);
  find_part2();
  VZ_ANIMATE(3);
  VZ_SLEEP(cell_kept() ? 16 : 28);
  do_next_a9_frame();
  VZ_SLEEP(4);
  VZ_RETS;
}

// ---- row 7: the diving attack ----

VZ_DECLARE(vey_dive_tick);
VZ_DECLARE(vey_dive_struck);
VZ_DECLARE(vey_dive_blocked);
VZ_ROUTINE(vey_dive_attack) {
  VZ_BEGIN(vey_dive_attack);
  pk_act(kActDiveAttack);
  call(a_air_init_special);
  group_sound_of(kVoiceEffort);
  ochar_sound_of(0);
  rA9 = kAniFlipKick;
  VZ_FLIGHT_CALL(-8 * kPx, 3 * kPx, 0x4000, 2, a_vey_dive_tick.address());
  VZ_JUMP(a_jump_up_land_jsrp);
}

// Strikes once the dive's animation has reached its end word.
VZ_ROUTINE(vey_dive_tick) {
  VZ_BEGIN(vey_dive_tick);
  if (rd32(rA9) != 0) VZ_END;
  leap_strike(0x12);
  if (rC) leave_flight(rB2 ? a_vey_dive_blocked.address() : a_vey_dive_struck.address());
  VZ_END;
}

VZ_ROUTINE(vey_dive_struck) {
  VZ_BEGIN(vey_dive_struck);
  call(a_stop_me);
  VZ_SLEEP(6);
  VZ_JUMP(a_land_on_yer_feet);
}

VZ_ROUTINE(vey_dive_blocked) {
  VZ_BEGIN(vey_dive_blocked);
  call(a_stop_me);
  pk_act(kDiveAttackBlocked);
  leap_bounce_frame();
  VZ_FLIGHT(0x4000, -7 * kPx, 0x6000, 3);
  VZ_JUMP(a_jump_up_land_jump);
}

// ---- row 12: the rising flying attack ----

VZ_DECLARE(rising_fly_fall);
VZ_ROUTINE(rising_fly_attack) {
  VZ_BEGIN(rising_fly_attack);
  init_special_act(kRisingFlyAction);
  ochar_sound_of(content::kNameSound);
  get_char_ani(kAniJumpUp);
  find_last_frame();
  do_next_a9_frame();
  leaper_obj().oyvel = -12 * kPx;
  do {
    VZ_SLEEP(1);
  } while (height_above_ground() < 96);
  group_sound_of(kVoiceEffort);
  leaper_obj().oyvel = 0;
  get_char_ani2(3);
  init_anirate(3);
  pk_towards(10 * kPx);
  face_opponent();
  for (rA10 = 26; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
    leap_strike(0x11);
    if (rC) break;
  }
  if (!rC) {
    pk_speed_x(0);
    VZ_JUMP(a_rising_fly_fall);
  }
  call(a_stop_me);
  leap_pose(kAniJumpPunch, 2, false);
  VZ_SLEEP(10);
  pk_away(2 * kPx);
  VZ_JUMP(a_rising_fly_fall);
}

// Falls with the x speed it has (none after the flight, 2 away after a contact).
VZ_ROUTINE(rising_fly_fall) {
  VZ_BEGIN(rising_fly_fall);
  leap_pose(kAniJumpUp, 1, false);
  face_opponent();
  VZ_FLIGHT(kFlightKeep, 2 * kPx, kPx / 2, kAniRateHold);
  VZ_JUMP(a_jump_up_land_jsrp);
}

// ---- row 14: the aimed flying attack ----

VZ_ROUTINE(aimed_fly_attack) {
  VZ_BEGIN(aimed_fly_attack);
  init_special_act(kAimedAction);
  ochar_sound_of(2);
  ochar_sound_of(5);
  pk_towards(10 * kPx);
  {
    const u32 t = aimed_flight_ticks(his_distance());
    rA10 = t;
    leaper_obj().oyvel = aimed_rise(t);
  }
  get_char_ani2(3);
  init_anirate(1);
  set_cell_kept(0);
  for (rA11 = 1; rA10; --rA10, ++rA11) {
    VZ_SLEEP(1);
    if (rA11 >= 8) {
      leap_strike(0x13);
      if (rC) {
        set_cell_kept(1);
        break;
      }
    }
    next_anirate();
  }
  if (!cell_kept()) {
    VZ_FLIGHT(kFlightKeep, kFlightKeep, 0xA000, kAniRateHold);
    get_char_ani2(3);
    find_part2();
    VZ_ANIMATE(3);
    VZ_RETS;
  }
  if (!rB2) pk_act(kAimedHit);
  set_cell_flag(rB2);
  pk_act(kAimedRecover);
  call(a_stop_me);
  VZ_SLEEP(20);
  VZ_FLIGHT(0, 0, 0xA000, kAniRateHold);
  get_char_ani2(3);
  find_part2();
  VZ_ANIMATE(3);
  if (!cell_flag()) VZ_RETS;
  leap_pose(0, 0, false);
  set_no_block();
  VZ_SLEEP(10);
  VZ_RETS;
}

// ---- row 35: the rising trail attack ----

VZ_ROUTINE(zavo_trail_rise) {
  VZ_BEGIN(zavo_trail_rise);
  call(a_init_special);
  ochar_sound_of(1);
  pk_act(kTrailRiseAction);
  get_char_ani2(1);
  VZ_ANIMATE(4);
  leaper_obj().oyvel = -12 * kPx;
  leaper_obj().ograv = 0xB000;
  pk_towards(10 * kPx);
  pk_trail(7);
  set_cell_flag(0);
  do {
    VZ_SLEEP(1);
    sans_repell_3();
    if (!cell_flag() && his_action_word() != kActDuck) {
      leap_strike(0x11);
      if (rC) {
        set_cell_flag(1);
        if (!rB2) {
          set_cell_kept(static_cast<u32>(recorded_x_speed(rA8)));
          leaper().pcell9 = static_cast<u32>(leaper_obj().oyvel);
          set_cell_speed(static_cast<u32>(leaper_obj().ograv));
          call(a_stop_me);
          f_norepell.set(8);
          VZ_SLEEP(6);
          leaper_obj().oyvel = static_cast<i32>(leaper().pcell9);
          leaper_obj().ograv = static_cast<i32>(cell_speed());
          pk_speed_x(-static_cast<i32>(cell_kept()));
        }
      }
    }
    // The pull upwards grows each tick.
    leaper_obj().ograv -= 0x2000;
  } while (obj_y(leaper_obj()) > 16);
  pk_act(kTrailRiseTop);
  leaper_obj().ograv = 0x18000;
  while (leaper_obj().oyvel < 0) {
    {
      const i32 v = recorded_x_speed(rA8);
      pk_speed_x(-(v / 2));
    }
    sans_repell_3();
    VZ_SLEEP(1);
  }
  call(a_stop_me);
  VZ_SLEEP(12);
  leap_pose(1, 3, true);
  VZ_FLIGHT(0, 0, kPx / 2, kAniRateHold);
  get_char_ani2(1);
  rA14 = 3;
  find_part_a14();
  VZ_ANIMATE(3);
  VZ_RETS;
}

// ---- row 9: the air homing ----

VZ_DEFINE_WAKE(air_grab_sleep);
VZ_DECLARE(air_homing_end);
VZ_ROUTINE(air_homing) {
  VZ_BEGIN(air_homing);
  pk_act(kHomingAction);
  call(a_air_init_special);
  ochar_sound_of(35);
  get_char_ani2(6);
  find_part2();
  do_next_a9_frame();
  VZ_SLEEP(3);
  init_anirate(4);
  rA10 = kHomeCloseTicks;
  // The first pass aims at once; each later one waits a tick here first.
  VZ_WAKE(air_grab_sleep);
  // The homing has no landing test: aimed at an opponent under his ground line (rising out of
  // the floor, or falling to a lower line), a tick's flight takes him under it. He is held on
  // his ground.
  lift_to_ground();
  next_anirate();
  {
    const u32 him = his_object();
    if (!him || !pk_he_airborne()) VZ_JUMP(a_air_homing_end);
    const i32 dx = obj_x(obj(him)) - obj_x(leaper_obj());
    const i32 dy = obj_y(obj(him)) - obj_y(leaper_obj());
    i32 vx = 0, vy = 0;
    if (homing_velocity(dx, dy, vx, vy)) {
      pk_speed_x(vx);
      leaper_obj().oyvel = vy;
    }
    const bool close = rough_hypotenuse(dx, dy) <= static_cast<i32>(kHomeReach);
    if (close && rA10-- == 0) VZ_JUMP(a_air_homing_end);
  }
  VZ_SLEEP_TO(1, air_grab_sleep);
}

VZ_ROUTINE(air_homing_end) {
  VZ_BEGIN(air_homing_end);
  leap_pose(kAniFlipKick, 0, false);
  VZ_FLIGHT(kFlightKeep, kFlightKeep, kPx / 2, kAniRateHold);
  VZ_JUMP(a_jump_up_land_jsrp);
}

}  // namespace vz
