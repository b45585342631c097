// The straight projectiles (Tavro's and his old form's, Zophira's, Tulvek's, Tyvask's and the
// sub-bosses') and the two bosses' fireballs: each row's thrower in the fighter's own process,
// then its projectile process and what it does when it strikes.
#include "content/projectile_content.h"
#include "content/roster.h"
#include "game/data/vars.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The moves' action words.
constexpr i16 kActTavroZap = 0x01, kActWepZap = 0x03, kActTyvaskZap = 0x29, kActTulvekZap = 0x27,
              kActZophiraZap = 0x24, kActZophiraAirZap = 0x25, kActOrrugZap = 0x0E;
// Animations of the first table (and, where said, the second).
constexpr u32 kAniThrow = 0x24, kAniZap = 63;
// Tavro's: the point-blank box (y offset 3 : reach 96, height 34 : width 68) and where the
// picture jumps when it finds him there.
constexpr u32 kPointBlankReach = 0x30060, kPointBlankSize = 0x220044;
// Hit/block sound pairs (hit in the high half).
constexpr u32 kTavroSounds = sound_pair(2, 3), kTyvaskSounds = sound_pair(4, 5);
constexpr u32 kFxExplosion = 5;

// Shows the first frame at rA9 (rA9 moves past it).
void show_next() { do_next_a9_frame(); }

void list_picture() {
  if (!rA10) return;
  insobj(rA10);
}

// The picture from animation `n` (its first part), made on the thrower; his script is kept.
void picture_of(u32 n, bool second = false) {
  KeepRegs keep{rA9};
  zap_ani_part(n, 1, second);
  get_proj_obj_m();
}

void stamp_zap() { update_tsl(l_zap.addr()); }

}  // namespace

VZ_DECLARE(tavro_zap_proc);
VZ_DECLARE(tavro_zap_struck);
VZ_DECLARE(tavro_zap_throw);
VZ_DECLARE(wep_zap_proc);
VZ_DECLARE(tyvask_zap_proc);
VZ_DECLARE(tyvask_zap_struck);
VZ_DECLARE(tulvek_zap_proc);
VZ_DECLARE(zophira_zap_proc);
VZ_DECLARE(drelmo_zap_proc);
VZ_DECLARE(drelmo_zap_arc);
VZ_DECLARE(orrug_zap_proc);

// ---- Tavro and his old form (rows 0 and 60): the pattern ----

VZ_ROUTINE(do_tavro_zap) {
  VZ_BEGIN(do_tavro_zap);
  rA11 = 0x15;
  VZ_JUMP(a_tavro_zap_throw);
}

VZ_ROUTINE(do_ot_zap) {
  VZ_BEGIN(do_ot_zap);
  rA11 = 0x11;
  VZ_JUMP(a_tavro_zap_throw);
}

// rA11 = the strike the projectile carries (kept in the move cell over the throw).
VZ_ROUTINE(tavro_zap_throw) {
  VZ_BEGIN(tavro_zap_throw);
  fighter(rA13).pcell8 = rA11;
  init_special_act(kActTavroZap);
  ochar_sound(1);
  pose_a9(kAniThrow);
  VZ_SLEEP(3);
  // The ring is made on his point; its picture hangs at his throwing hand, so it is born there.
  get_proj_obj_63();
  if (rA10) {
    VZ_DOUBLE_MFRAMEW(3);
  } else {
    VZ_ANIMATE(3);
  }
  rA11 = fighter(rA13).pcell8;
  create_proj_proc(a_tavro_zap_proc);
  VZ_ANIMATE(4);
  stamp_zap();
  return zap_recover_a1(0x18);
}

// rA11 = strike number.
VZ_ROUTINE(tavro_zap_proc) {
  VZ_BEGIN(tavro_zap_proc);
  proj_box_check(rA11, kPointBlankReach, kPointBlankSize);
  if (rC) {
    multi_move(56, 32);
    VZ_JUMP(a_tavro_zap_struck);
  }
  zap_ani_part(kAniZap, 2);
  show_next();
  set_proj_vel(0x80000, 1);
  VZ_JSRP(a_proj_flight);
  stop_a8();
  multi_move(13, 0);
  VZ_JUMP(a_tavro_zap_struck);
}

VZ_ROUTINE(tavro_zap_struck) {
  VZ_BEGIN(tavro_zap_struck);
  hob_ochar_sound(kTavroSounds);
  proj_struck();
  zap_ani_part(kAniZap, 3);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the sub-bosses (row 47) ----

VZ_ROUTINE(do_wep_zap) {
  VZ_BEGIN(do_wep_zap);
  init_special_act(kActWepZap);
  VZ_ANIMATE_A9(3u << 16 | kAniThrow);
  ochar_sound(8);
  picture_of(15);
  if (obj(rA8).ochar == roster::vorth)
    zap_move_a10(40, -26);
  else
    zap_move_a10(56, 53);
  list_picture();
  create_proj_proc(a_wep_zap_proc);
  // The release flickers: the frame here, the fighter's own palette, the frame two words back.
  for (rA10 = 3; rA10; --rA10) {
    {
      KeepRegs keep{rA9};
      show_next();
    }
    VZ_SLEEP(3);
    call(a_player_normpal);
    {
      KeepRegs keep{rA9};
      rA9 -= 8;
      show_next();
    }
    VZ_SLEEP(3);
  }
  VZ_SLEEP(8);
  fighter(rA13).paction = kActWepZap;
  VZ_RETS;
}

VZ_ROUTINE(wep_zap_proc) {
  VZ_BEGIN(wep_zap_proc);
  set_proj_vel(0xA0000, 2);
  VZ_PROJ_FLIGHT(6);
  if (rB2)
    ochar_sound(0xA);
  else
    rsnd_big_smack();
  set_proj_z();
  stop_a8();
  {
    const i32 y = obj_y(obj(rA8));
    match_me_with_him();
    set_obj_y(obj(rA8), obj(rA8).ochar == roster::wepuru ? y : y + 96);
  }
  VZ_ANIMATE_A9(4u << 16 | 19);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Tyvask (row 46) ----

VZ_ROUTINE(do_tyvask_zap) {
  VZ_BEGIN(do_tyvask_zap);
  init_special_act(kActTyvaskZap);
  ochar_sound(0);
  VZ_ANIMATE_A9(3u << 16 | kAniThrow);
  get_proj_obj_63();
  zap_move_a10(0, -12);
  rA0 = 4;
  if (rA10) {
    VZ_JSRP(a_double_mframew);
  } else {
    VZ_JSRP(a_mframew);
  }
  create_proj_proc(a_tyvask_zap_proc);
  VZ_SLEEP(0x1C);
  show_next();
  VZ_SLEEP(4);
  fighter(rA13).paction = kActTyvaskZap;
  VZ_RETS;
}

VZ_ROUTINE(tyvask_zap_proc) {
  VZ_BEGIN(tyvask_zap_proc);
  set_proj_z();
  zap_ani_part(kAniZap, 2);
  show_next();
  // Two close tests a few ticks apart before it flies.
  proj_strike_check(0x16);
  if (rC) VZ_JUMP(a_tyvask_zap_struck);
  VZ_SLEEP(3);
  show_next();
  proj_strike_check(0x16);
  if (rC) VZ_JUMP(a_tyvask_zap_struck);
  VZ_SLEEP(3);
  set_proj_vel(0xA0000, 3);
  VZ_PROJ_FLIGHT(0x17);
  VZ_JUMP(a_tyvask_zap_struck);
}

VZ_ROUTINE(tyvask_zap_struck) {
  VZ_BEGIN(tyvask_zap_struck);
  proj_struck();
  hob_ochar_sound(kTyvaskSounds);
  set_proj_z();
  stop_a8();
  match_me_with_him();
  flip_single();
  // Back onto him: the burst hangs at the throwing hand, ahead of its anchor, where a burst drawn
  // 128 px ahead would need (-128, 0).
  multi_move(-content::zaps::kHandAheadPx, 0);
  zap_ani_part(kAniZap, 3);
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Tulvek (row 44) ----

VZ_ROUTINE(do_tulvek_zap) {
  VZ_BEGIN(do_tulvek_zap);
  init_special_act(kActTulvekZap);
  {
    get_his_action();
    const bool falling = static_cast<i16>(rA1) == kActFalling;
    zap_ani_part(0x11, 1, true);
    rA0 = (falling ? 2u : 4u) << 16 | 3;
  }
  VZ_JSRP(a_animate_a0_frames);
  ochar_sound(9);
  picture_of(0x13, true);
  zap_move_a10(-content::zaps::kStarLaidBehind, -16);
  list_picture();
  create_proj_proc(a_tulvek_zap_proc);
  return zap_recover_a1(0x23);
}

VZ_ROUTINE(tulvek_zap_proc) {
  VZ_BEGIN(tulvek_zap_proc);
  {
    const u32 hp = proj(rA13).popp_proc;
    const bool falling = is_process(hp) && fighter(hp).paction == kActFalling;
    set_proj_vel(falling ? 0xD0000 : 0xA0000, 3);
  }
  VZ_PROJ_FLIGHT(0x19);
  ochar_sound(0xD);
  {
    const DispObj& o = obj(rA8);
    rA10 = static_cast<u32>(obj_x(o) + ((o.oflags & kFlipX) ? -96 : 96));
    rA11 = static_cast<u32>(obj_y(o) + 64);
  }
  create_fx(kFxExplosion);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Zophira (row 41): standing or in the air; the process makes its own picture ----

VZ_ROUTINE(do_zophira_zap) {
  VZ_BEGIN(do_zophira_zap);
  ochar_sound(8);
  am_i_airborn();
  if (rC) {
    fighter(rA13).paction = kActZophiraAirZap;
    call(a_air_init_special);
    zap_ani_part(20, 2, true);
    show_next();
    VZ_SLEEP(5);
    VZ_ANIMATE(3);
    rA10 = rA8;
    rA11 = 1;  // thrown in the air
    create_proj_proc(a_zophira_zap_proc);
    VZ_SLEEP(5);
    VZ_ANIMATE(3);
    VZ_JUMP(a_drop_down_land);
  }
  init_special_act(kActZophiraZap);
  rA9 = 20;
  pose2_a9();
  VZ_SLEEP(7);
  VZ_ANIMATE(3);
  rA10 = rA8;
  rA11 = 0;
  create_proj_proc(a_zophira_zap_proc);
  zap_released();
  VZ_SLEEP(0x25);
  VZ_RETS;
}

// rA8 = the thrower's object, rA11 = 1 when thrown in the air.
VZ_ROUTINE(zophira_zap_proc) {
  VZ_BEGIN(zophira_zap_proc);
  {
    const bool air = rA11 != 0;
    zap_ani_part(0x15, 1, true);
    get_proj_obj_m();
    if (!rA10) VZ_SUCIDE;
    rA8 = rA10;
    if (air)
      multi_move(26, 16);
    else
      multi_move(58, 22);
  }
  insobj(rA8);
  set_proj_vel(0xB0000, 4);
  VZ_PROJ_FLIGHT(0x17);
  stop_a8();
  zap_ani_part(0x15, 2, true);
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the boss Drelmo (row 31): a fireball that falls on an arc ----

VZ_ROUTINE(do_drelmo_zap) {
  VZ_BEGIN(do_drelmo_zap);
  call(a_init_special);
  zap_ani_part(6, 1);
  VZ_ANIMATE(4);
  VZ_SLEEP(4);
  // The next part is the fireball's own script; the thrower goes on from here afterwards.
  rA11 = rA9;
  find_part2();
  get_proj_obj_m();
  list_picture();
  ochar_sound(5);
  create_proj_proc(a_drelmo_zap_proc);
  stamp_zap();
  rA9 = rA11;
  VZ_ANIMATE(5);
  am_i_joy();
  if (rC) {
    zap_released();
    VZ_SLEEP(32);
  }
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(drelmo_zap_arc) {
  VZ_BEGIN(drelmo_zap_arc);
  obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x5000);
  VZ_END;
}

VZ_ROUTINE(drelmo_zap_proc) {
  VZ_BEGIN(drelmo_zap_proc);
  set_proj_vel(0xA0000, 3);
  VZ_PROJ_FLIGHT_A6(a_drelmo_zap_arc, 3);
  zap_explode_fx(0);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the final boss (row 29) ----

VZ_ROUTINE(do_orrug_zap) {
  VZ_BEGIN(do_orrug_zap);
  init_special_act(kActOrrugZap);
  VZ_ANIMATE_A9(3u << 16 | kAniThrow);
  ochar_sound(1);
  picture_of(0x17);
  list_picture();
  zap_move_a10(-20, -6);
  create_proj_proc(a_orrug_zap_proc);
  VZ_SLEEP(32);
  VZ_ANIMATE(4);
  VZ_RETS;
}

VZ_ROUTINE(orrug_zap_proc) {
  VZ_BEGIN(orrug_zap_proc);
  set_proj_vel(0xA0000, 3);
  VZ_PROJ_FLIGHT(4);
  {
    // The burst lands 96 px beyond the picture in its flight, blocked or not.
    DispObj& o = obj(rA8);
    const i32 x = obj_x(o);
    multi_move(0x60, 0);
    rA10 = static_cast<u32>(obj_x(o));
    set_obj_x(o, x);
    rA11 = static_cast<u32>(obj_y(o) + 64);
  }
  create_fx(kFxExplosion);
  VZ_JUMP(a_delete_proj_and_die);
}

}  // namespace vz
