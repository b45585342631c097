// The thrown shots (Quilla's, Morv's one or two, Ashtel's) and Halvor's falling ice: each row's
// thrower in the fighter's own process, then the projectile's process and its impact.
//
// Cells: the thrower keeps what he carries over his throw in move cell 8; a Morv shot keeps its
// second-shot flag in move cell 8 and its trail countdown in move cell 9, an Ashtel shot its fast
// flag in move cell 7, where the palette routine looks (the projectile kinds have the fighter
// layout).
#include <utility>

#include "content/move_art_content.h"
#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/drone.h"
#include "game/fighters/jumps.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/specials/conditions.h"
#include "game/specials/float_decoy.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/propelled.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The moves' action words.
constexpr i16 kActMorvZap2 = 0x04, kActQuillaZap = 0x02, kActAshtelZap = 0x05, kActSpit = 0x23,
              kActBoomerang = 0x20, kActFan = 0x1E, kActAirFan = 0x1F, kActSkarnZap = 0x0E,
              kActSkarnAirZap = 0x16, kActVaelisZap = 0x1B, kActVaelisAirZap = 0x0B,
              kActSkarnBlade = 0x1C;
constexpr u32 kShotThrowAni = 0x24, kShotAni = 63;
constexpr u32 kShotStrikeClose = 19, kShotStrikeFlight = 18;
constexpr u32 kShotTrailFx = 15, kShotGlobFx = 0;
// The fighter sounds of a shot that hit and of one that was blocked.
constexpr u32 kMorvShotSounds = sound_pair(1, 2), kQuillaShotSounds = sound_pair(1, 2),
              kAshtelShotSounds = sound_pair(3, 4), kIceSounds = sound_pair(2, 3);
// The ice comes to rest with its anchor kIceLanding px above the floor, its picture hung below.
constexpr i32 kIceBeside = 96, kIceDrop = 432, kIceShown = 256,
              kIceLanding = content::move_art::kIceLanding;
constexpr i32 kIceFall = 0xB0000, kIceShatterFall = 0x40000;
// Zavivar's second-table animations, strike rows and the spit's two reaching boxes (top : reach,
// height : width).
constexpr u32 kOrbAni = 5, kSpitAni = 6, kSpitGlobAni = 7, kSpitGlobFx = 47;
constexpr u32 kSpitStrike = 0x12, kOrbStrike = 0x11;
// Zare's: the throw and the boomerang (second table), its strike row, its trail images' process id.
constexpr u32 kBoomerangThrowAni = 2, kBoomerangAni = 4, kBoomerangStrike = 0x14,
              kBoomerangTrailId = 0x11E;
// The variants in move cell 8: straight, returning once, else a y acceleration.
constexpr i32 kBoomerangReturns = 1, kBoomerangRises = -0xC000, kBoomerangFalls = 0x5000;
// Nessara's fan: its throw (first table; its fourth part is the fan) and strike row.
constexpr u32 kFanAni = 0x24, kFanStrike = 0x13;
// Skarn's fireball and Vaelis's: strike rows, the burst effect, Vaelis's close box and the action
// word of a fighter falling from a hit, against whom her shot hurries.
constexpr u32 kSkarnZapStrike = 0x11, kVaelisZapStrike = 0x15, kZapBurstFx = 5;
constexpr u32 kVaelisBox = 0x0006004B, kVaelisBoxSize = 0x00130028;
// Skarn's ground blade: his throw and the blade (second table), its strike row.
constexpr u32 kBladeThrowAni = 3, kBladeAni = 2, kBladeStrike = 0x13, kBladeTicksClose = 16;
constexpr u32 kSpitNearBox = 0x001C005E, kSpitFarBox = 0x001C0096, kSpitBoxSize = 0x000C0034;

void stamp_shot(const GameArray<i16, 2>& stamp) { update_tsl(stamp.addr()); }

// Counts move cell 9 down; true (and reloaded) every `every`th tick.
bool shot_count_down(u32 every) {
  FighterData& d = fighter(rA13);
  d.pcell9 = d.pcell9 - 1;
  if (d.pcell9 != 0) return false;
  fighter(rA13).pcell9 = every;
  return true;
}

// The turn-back lock raised, with the process that drops it after its pause.
void raise_demorph_lock(u32 clear) {
  demorph_allowed.set(demorph_allowed.get() + 1);
  start_clear_demorph(clear);
}

}  // namespace

VZ_DECLARE(morv_throw);
VZ_DECLARE(morv_shot_proc);
VZ_DECLARE(morv_shot_trail);
VZ_DECLARE(morv_shot_impact);
VZ_DECLARE(quilla_shot_proc);
VZ_DECLARE(quilla_shot_impact);
VZ_DECLARE(ashtel_shot_proc);
VZ_DECLARE(halvor_ice_throw);
inline Flow halvor_ice_throw(u32 x_offset) {
  rA11 = x_offset;
  return Flow::to(a_halvor_ice_throw);
}
VZ_DECLARE(halvor_ice_proc);
VZ_DECLARE(spit_proc);
VZ_DECLARE(spit_struck);
VZ_DECLARE(orb_throw);
VZ_DECLARE(orb_proc);
VZ_DECLARE(orb_hum);
VZ_DECLARE(boomerang_throw);
inline Flow boomerang_throw(u32 variant) {
  rA11 = variant;
  return Flow::to(a_boomerang_throw);
}
VZ_DECLARE(boomerang_proc);
VZ_DECLARE(boomerang_tick);
VZ_DECLARE(boomerang_trail_tick);
VZ_DECLARE(boomerang_trail);
VZ_DECLARE(shot_fly_off);
VZ_DECLARE(fan_proc);
VZ_DECLARE(skarn_zap_proc);
VZ_DECLARE(vaelis_zap_throw);
VZ_DECLARE(vaelis_zap_proc);
VZ_DECLARE(vaelis_zap_struck);
VZ_DECLARE(skarn_blade_proc);
VZ_DECLARE(skarn_blade_hit);

// ---- Morv (rows 2 and 3) ----

// rA11 = the second-shot flag. The throw's first frames, the shot released, the push away.
VZ_ROUTINE(morv_throw) {
  VZ_BEGIN(morv_throw);
  fighter(rA13).pcell8 = rA11;
  rA9 = kShotThrowAni;
  pose_a9();
  VZ_SLEEP(6);
  ochar_sound(0);
  do_next_a9_frame();
  get_proj_obj_63();
  VZ_SLEEP(4);
  rA11 = fighter(rA13).pcell8;
  create_proj_proc(a_morv_shot_proc);
  away_x_vel(0x40000);
  VZ_ANIMATE(4);
  call(a_stop_me);
  VZ_RETS;
}

VZ_ROUTINE(do_morv_zap1) {
  VZ_BEGIN(do_morv_zap1);
  init_special_act(kActMorvZap);
  rA11 = 0;
  VZ_JSRP(a_morv_throw);
  stamp_shot(l_morvzap2);
  return zap_recover_a1(22);
}

VZ_ROUTINE(do_morv_zap2) {
  VZ_BEGIN(do_morv_zap2);
  init_special_act(kActMorvZap2);
  rA11 = 0;
  VZ_JSRP(a_morv_throw);
  do_next_a9_frame();
  get_proj_obj_63();
  VZ_SLEEP(6);
  ochar_sound(0);
  rA11 = 1;
  create_proj_proc(a_morv_shot_proc);
  away_x_vel(0x40000);
  do_next_a9_frame();
  VZ_SLEEP(32);
  stamp_shot(l_morvzap2);
  call(a_stop_me);
  VZ_ANIMATE(7);
  VZ_RETS;
}

// rA11 = the second-shot flag.
VZ_ROUTINE(morv_shot_proc) {
  VZ_BEGIN(morv_shot_proc);
  fighter(rA13).pcell8 = rA11;
  zap_ani_part(kShotAni, 1);
  do_next_a9_frame();
  // At point-blank range he is struck at once, protected or not.
  strike_check_a0(kShotStrikeClose);
  if (rC) VZ_JUMP(a_morv_shot_impact);
  VZ_SLEEP(3);
  fighter(rA13).pcell9 = 3;
  set_proj_vel(0x80000, 4);
  VZ_PROJ_FLIGHT_A6(a_morv_shot_trail, kShotStrikeFlight);
  VZ_JUMP(a_morv_shot_impact);
}

// Every tick of flight: a trail spark every third tick.
VZ_ROUTINE(morv_shot_trail) {
  VZ_BEGIN(morv_shot_trail);
  if (shot_count_down(3)) create_fx_of(kShotTrailFx);
  VZ_END;
}

VZ_ROUTINE(morv_shot_impact) {
  VZ_BEGIN(morv_shot_impact);
  if (!rB2) {
    shake_camera(5, 5);
  }
  hob_ochar_sound(kMorvShotSounds);
  stop_a8();
  match_me_with_him();
  multi_move(-179, 0);
  if (fighter(rA13).pcell8) multi_move(-26, -37);
  zap_ani_part(kShotAni, 2);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Quilla (row 1) ----

VZ_ROUTINE(do_quilla_zap) {
  VZ_BEGIN(do_quilla_zap);
  // The turn-back lock and its release start together, so a miss or a broken throw frees it too.
  raise_demorph_lock(a_clear_demorph.address());
  init_special_act(kActQuillaZap);
  ochar_sound(0);
  VZ_ANIMATE_A9(3u << 16 | kShotThrowAni);
  get_proj_obj_63();
  create_proj_proc(a_quilla_shot_proc);
  return zap_recover_a1(35);
}

VZ_ROUTINE(quilla_shot_proc) {
  VZ_BEGIN(quilla_shot_proc);
  zap_ani_part(kShotAni, 1);
  do_next_a9_frame();
  proj_strike_check(kShotStrikeClose);
  if (rC) {
    multi_move(-16, 0);
    VZ_JUMP(a_quilla_shot_impact);
  }
  set_proj_vel(0x80000, 3);
  VZ_PROJ_FLIGHT(kShotStrikeFlight);
  stop_a8();
  multi_move(13, 0);
  VZ_JUMP(a_quilla_shot_impact);
}

VZ_ROUTINE(quilla_shot_impact) {
  VZ_BEGIN(quilla_shot_impact);
  create_fx_of(kShotGlobFx);
  hob_ochar_sound(kQuillaShotSounds);
  proj_struck();
  set_proj_vel(0x20000, 4);
  zap_ani_part(kShotAni, 2);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Ashtel (row 4) ----

VZ_ROUTINE(do_ashtel_zap) {
  VZ_BEGIN(do_ashtel_zap);
  init_special_act(kActAshtelZap);
  ochar_sound(0);
  // Against a fighter already taken over he throws at once.
  q_his_react_flag_set();
  fighter(rA13).pcell8 = rC;
  VZ_ANIMATE_A9((rC ? 1u : 3u) << 16 | kShotThrowAni);
  {
    // The bow stays his slave; the shot is a picture of its own.
    const u32 bow = fighter(rA13).pslave;
    get_proj_obj_63();
    rA11 = fighter(rA13).pcell8;
    create_proj_proc(a_ashtel_shot_proc);
    fighter(rA13).pslave = bow;
  }
  zap_released();
  VZ_ANIMATE(3);
  return zap_recover_a1(1);
}

// rA11 = the fast flag.
VZ_ROUTINE(ashtel_shot_proc) {
  VZ_BEGIN(ashtel_shot_proc);
  fighter(rA13).pweapon = rA11;
  call(a_ind_rog_zap_pal2);
  zap_ani_part(kShotThrowAni, 3);
  do_next_a9_frame();
  ochar_sound(1);
  set_proj_vel(0xA0000, 4);
  VZ_PROJ_FLIGHT(kShotStrikeFlight);
  hob_ochar_sound(kAshtelShotSounds);
  stop_a8();
  zap_ani_part(kShotThrowAni, 4);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Halvor's falling ice (rows 5, 6 and 7) ----

VZ_ROUTINE(do_halvor_ice) {
  VZ_BEGIN(do_halvor_ice);
  return halvor_ice_throw(0);
}

// Beyond the opponent.
VZ_ROUTINE(do_halvor_ice_far) {
  VZ_BEGIN(do_halvor_ice_far);
  is_he_right();
  return halvor_ice_throw(static_cast<u32>(rC ? kIceBeside : -kIceBeside));
}

// Between the two.
VZ_ROUTINE(do_halvor_ice_near) {
  VZ_BEGIN(do_halvor_ice_near);
  is_he_right();
  return halvor_ice_throw(static_cast<u32>(rC ? -kIceBeside : kIceBeside));
}

// rA11 = the ice's x offset from the opponent.
VZ_ROUTINE(halvor_ice_throw) {
  VZ_BEGIN(halvor_ice_throw);
  fighter(rA13).pcell8 = rA11;
  raise_demorph_lock(a_clear_demorph.address());
  init_special_act(kActIceThrow);
  ochar_sound(0);
  VZ_ANIMATE2_A9(3u << 16);
  VZ_ANIMATE(2);
  zap_picture_of(0, 4, true);  // the ice is the fourth part of the same animation
  rA11 = fighter(rA13).pcell8;
  create_proj_proc(a_halvor_ice_proc);
  VZ_ANIMATE(3);
  delete_slave();
  VZ_BACKWARDS_ANI2(3, 0);
  VZ_RETS;
}

// rA11 = the x offset from the opponent.
VZ_ROUTINE(halvor_ice_proc) {
  VZ_BEGIN(halvor_ice_proc);
  {
    DispObj& o = obj(rA8);
    const u32 him = proj(rA13).popp_obj;
    zap_ani_part(0, 4, true);
    if (him) set_obj_x(o, obj_x(obj(him)) + static_cast<i32>(rA11));
    do_next_a9_frame();
    set_obj_y(o, ceiling_y.get() - kIceDrop);
  }
  VZ_SLEEP(8);
  ochar_sound(1);
  {
    DispObj& o = obj(rA8);
    set_obj_y(o, obj_y(o) + kIceShown);
    o.oyvel = kIceFall;
  }
  for (;;) {
    VZ_SLEEP(1);
    proj_strike_check(kShotStrikeFlight);
    if (rC) {
      hob_ochar_sound(kIceSounds);
      obj(rA8).oyvel = kIceShatterFall;
      break;
    }
    {
      DispObj& o = obj(rA8);
      const i32 landing = ground_y.get() - kIceLanding;
      if (obj_y(o) >= landing) {
        stop_a8();
        set_obj_y(o, landing);
        break;
      }
    }
  }
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Zavivar's acid spit (row 35) ----

VZ_ROUTINE(do_zavivar_spit) {
  VZ_BEGIN(do_zavivar_spit);
  // The lock's release starts with the move, so a miss frees it too.
  raise_demorph_lock(a_clear_demorph.address());
  init_special_act(kActSpit);
  ochar_sound(8);
  VZ_ANIMATE2_A9(3u << 16 | kSpitAni);
  zap_picture_of(kSpitAni, 3, true);
  create_proj_proc(a_spit_proc);
  zap_released();
  VZ_SLEEP(31);
  VZ_ANIMATE(4);
  VZ_RETS;
}

VZ_ROUTINE(spit_proc) {
  VZ_BEGIN(spit_proc);
  zap_ani_part(kSpitAni, 3, true);
  // Its first two frames reach out before it flies, each with a box test.
  do_next_a9_frame();
  VZ_SLEEP(2);
  proj_box_check(kSpitStrike, kSpitNearBox, kSpitBoxSize);
  if (rC) VZ_JUMP(a_spit_struck);
  do_next_a9_frame();
  VZ_SLEEP(2);
  proj_box_check(kSpitStrike, kSpitFarBox, kSpitBoxSize);
  if (rC) VZ_JUMP(a_spit_struck);
  set_proj_vel(0x80000, 3);
  VZ_PROJ_FLIGHT(kSpitStrike);
  VZ_JUMP(a_spit_struck);
}

VZ_ROUTINE(spit_struck) {
  VZ_BEGIN(spit_struck);
  stop_a8();
  proj_struck();
  rA10 = proj(rA13).popp_obj;
  rA11 = rA8;
  zap_ani_part(kSpitGlobAni, 1, true);
  create_fx_of(kSpitGlobFx);
  match_me_with_him();
  flip_single();
  multi_move(-192, 0);
  zap_ani_part(kSpitAni, 4, true);
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Zavivar's orbs (rows 40 and 34) ----

namespace {
// An orb's start: the lock with its release, the stamp, the action word, the speed kept.
void orb_start(u32 clear, const GameArray<i16, 2>& stamp, u32 action, u32 speed) {
  raise_demorph_lock(clear);
  stamp_shot(stamp);
  init_special_act(action);
  fighter(rA13).pcell8 = speed;
}
}  // namespace

VZ_ROUTINE(do_zavivar_orb_fast) {
  VZ_BEGIN(do_zavivar_orb_fast);
  orb_start(a_clear_demorph2.address(), l_orb_fast, 0x22, 0x70000);
  VZ_JUMP(a_orb_throw);
}

VZ_ROUTINE(do_zavivar_orb_slow) {
  VZ_BEGIN(do_zavivar_orb_slow);
  orb_start(a_clear_demorph3.address(), l_orb_slow, 0x21, 0x30000);
  VZ_JUMP(a_orb_throw);
}

// Move cell 8 = the orb's speed.
VZ_ROUTINE(orb_throw) {
  VZ_BEGIN(orb_throw);
  VZ_ANIMATE2_A9(3u << 16 | kOrbAni);
  zap_picture_of(kOrbAni, 3, true);
  rA11 = fighter(rA13).pcell8;
  create_proj_proc(a_orb_proc);
  VZ_SLEEP(8);
  VZ_ANIMATE(4);
  VZ_RETS;
}

// rA11 = the speed.
VZ_ROUTINE(orb_proc) {
  VZ_BEGIN(orb_proc);
  zap_ani_part(kOrbAni, 3, true);
  do_next_a9_frame();
  fighter(rA13).pcell9 = 3;
  set_proj_vel(rA11, 3);
  VZ_PROJ_FLIGHT_A6(a_orb_hum, kOrbStrike);
  stop_a8();
  ochar_sound(5);
  zap_ani_part(kOrbAni, 4, true);
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

VZ_ROUTINE(orb_hum) {
  VZ_BEGIN(orb_hum);
  if (shot_count_down(3)) ochar_sound(0x12);
  VZ_END;
}

// ---- Zare's boomerang (rows 33, 37, 38 and 39) ----
// Named do_zove_*: a code address is made from its routine's name, and the rows' table in game
// memory holds these, so the game-state hashes do too.

VZ_ROUTINE(do_zove_boomerang) {
  VZ_BEGIN(do_zove_boomerang);
  return boomerang_throw(0);
}

VZ_ROUTINE(do_zove_boomerang_rise) {
  VZ_BEGIN(do_zove_boomerang_rise);
  return boomerang_throw(static_cast<u32>(kBoomerangRises));
}

VZ_ROUTINE(do_zove_boomerang_fall) {
  VZ_BEGIN(do_zove_boomerang_fall);
  return boomerang_throw(static_cast<u32>(kBoomerangFalls));
}

VZ_ROUTINE(do_zove_boomerang_return) {
  VZ_BEGIN(do_zove_boomerang_return);
  return boomerang_throw(static_cast<u32>(kBoomerangReturns));
}

// rA11 = the variant.
VZ_ROUTINE(boomerang_throw) {
  VZ_BEGIN(boomerang_throw);
  raise_demorph_lock(a_clear_demorph2.address());
  fighter(rA13).pcell8 = rA11;
  init_special_act(kActBoomerang);
  ochar_sound(0);
  ochar_sound(3);
  ochar_sound(content::kNameSound);
  rA9 = kBoomerangThrowAni;
  pose2_a9();
  VZ_SLEEP(6);
  VZ_ANIMATE(4);
  zap_picture_of(kBoomerangAni, 1, true);
  rA11 = fighter(rA13).pcell8;
  create_proj_proc(a_boomerang_proc);
  zap_released();
  VZ_SLEEP(32);
  VZ_ANIMATE(3);
  VZ_RETS;
}

// rA11 = the variant.
VZ_ROUTINE(boomerang_proc) {
  VZ_BEGIN(boomerang_proc);
  fighter(rA13).pcell8 = rA11;
  fighter(rA13).pcell9 = 2;
  zap_ani_part(kBoomerangAni, 1, true);
  do_next_a9_frame();
  set_proj_vel(0x90000, 2);
  VZ_PROJ_FLIGHT_A6(a_boomerang_tick, kBoomerangStrike);
  proj_struck();
  if (rB2) {
    // Blocked: it bounces back and up.
    init_anirate(2);
    obj(rA8).oyvel = -0x30000;
    obj(rA8).oxvel = -obj(rA8).oxvel;
  } else {
    // A hit passes on through him, in front of the fighters.
    DispObj& o = obj(rA8);
    o.ozval = 0x50;
  }
  VZ_JUMP(a_shot_fly_off);
}

// On as it goes until off the screen (jumped to).
VZ_ROUTINE(shot_fly_off) {
  VZ_BEGIN(shot_fly_off);
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    proj_onscreen_test();
    if (!rC) break;
  }
  VZ_JUMP(a_delete_proj_and_die);
}

// A trail image every other tick.
VZ_ROUTINE(boomerang_trail_tick) {
  VZ_BEGIN(boomerang_trail_tick);
  if (shot_count_down(2)) {
    KeepRegs keep{rA0, rA1, rA7};
    new_process(kBoomerangTrailId, a_boomerang_trail.address());
  }
  VZ_END;
}

VZ_ROUTINE(boomerang_tick) {
  VZ_BEGIN(boomerang_tick);
  call(a_boomerang_trail_tick);
  {
    const i32 variant = static_cast<i32>(fighter(rA13).pcell8);
    DispObj& o = obj(rA8);
    if (variant == kBoomerangReturns) {
      // At the screen's edge it turns once; from then on only its trail.
      proj_onscreen_test();
      if (!rC) {
        o.oxvel = -o.oxvel;
        proj(rA13).ptickrtn = a_boomerang_trail_tick.address();
      }
    } else if (variant != 0) {
      o.oyvel = add_wrap(o.oyvel, variant);
    }
  }
  VZ_END;
}

// rA8 = the boomerang: one image of its trail, left where it was.
VZ_ROUTINE(boomerang_trail) {
  VZ_BEGIN(boomerang_trail);
  if (!zap_trail_image(static_cast<i16>(roster::zare), kBoomerangAni, 2, true)) VZ_SUCIDE;
  VZ_ANIMATE(3);
  delobj(rA8);
  VZ_SUCIDE;
}

// ---- Nessara's fan (row 32), standing or in the air ----

VZ_ROUTINE(do_nessara_fan) {
  VZ_BEGIN(do_nessara_fan);
  raise_demorph_lock(a_clear_demorph3.address());
  ochar_sound(0);
  stamp_shot(l_throw_fan);
  am_i_airborn();
  if (rC) {
    call(a_air_init_special);
    fighter(rA13).paction = kActAirFan;
    VZ_ANIMATE2_A9(2u << 16);
    zap_picture_of(kFanAni, 4, false);
    zap_move_a10(0, 0x18);
    create_proj_proc(a_fan_proc);
    VZ_ANIMATE(3);
    VZ_JUMP(a_drop_down_land);
  }
  init_special_act(kActFan);
  VZ_ANIMATE_A9(3u << 16 | kFanAni);
  zap_picture_of(kFanAni, 4, false);
  zap_move_a10(0, 0x18);
  create_proj_proc(a_fan_proc);
  VZ_ANIMATE(3);
  zap_released();
  VZ_SLEEP(32);
  VZ_ANIMATE(3);
  VZ_RETS;
}

VZ_ROUTINE(fan_proc) {
  VZ_BEGIN(fan_proc);
  // By the thrower's side, from the projectile id (the picture's object id is no player's).
  proc(rA13).procid =
      static_cast<i16>(static_cast<u16>(proc(rA13).procid) == kProjIdP2 ? kFanIdP2 : kFanIdP1);
  zap_ani_part(kFanAni, 4);
  do_next_a9_frame();
  set_proj_vel(0x80000, 1);
  VZ_PROJ_FLIGHT(kFanStrike);
  proj_struck();
  obj(rA8).ozval = 0x50;
  if (!rB2) {
    ochar_sound(1);
    // Held on him, spinning, while he bleeds in his reaction.
    do {
      stop_a8();
      match_him_keep_y(-48, 0);
      zap_ani_part(kFanAni, 4);
      do_next_a9_frame();
      do_next_a9_frame();
      VZ_SLEEP(1);
    } while (is_process(proj(rA13).popp_proc) &&
             proc(proj(rA13).popp_proc).pwake == rhat_wake.address());
    set_proj_vel(0xB0000, 5);
  }
  ochar_sound(3);
  init_anirate(1);
  obj(rA8).oyvel = -0x50000;
  obj(rA8).oxvel = -obj(rA8).oxvel;
  VZ_JUMP(a_shot_fly_off);
}

// ---- Skarn's fireball (row 17), standing or in the air ----

VZ_ROUTINE(do_skarn_zap) {
  VZ_BEGIN(do_skarn_zap);
  am_i_airborn();
  if (rC) {
    call(a_air_init_special);
    fighter(rA13).paction = kActSkarnAirZap;
    ochar_sound(1);
    VZ_ANIMATE2_A9(2u << 16);
    get_proj_obj_63();
    zap_move_a10(0, 16);
    create_proj_proc(a_skarn_zap_proc);
    away_x_vel(0x60000);
    VZ_SLEEP(6);
    away_x_vel(0x40000);
    VZ_ANIMATE(4);
    VZ_JUMP(a_drop_down_land);
  }
  init_special_act(kActSkarnZap);
  VZ_ANIMATE_A9(3u << 16 | kShotThrowAni);
  get_proj_obj_63();
  zap_move_a10(16, 63);
  create_proj_proc(a_skarn_zap_proc);
  ochar_sound(1);
  zap_released();
  VZ_ANIMATE(4);
  delete_slave();
  VZ_ANIMATE(5);
  VZ_RETS;
}

VZ_ROUTINE(skarn_zap_proc) {
  VZ_BEGIN(skarn_zap_proc);
  zap_ani_part(kShotAni, 1);
  do_next_a9_frame();
  set_proj_vel(0xA0000, 3);
  VZ_PROJ_FLIGHT(kSkarnZapStrike);
  rA10 = static_cast<u32>(obj_x(obj(rA8)));
  rA11 = static_cast<u32>(obj_y(obj(rA8)));
  create_fx_of(kZapBurstFx);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Vaelis's fireball, one shot or two (rows 27 and 56) ----

VZ_ROUTINE(do_vaelis_zap) {
  VZ_BEGIN(do_vaelis_zap);
  fighter(rA13).pweapon = 0;
  VZ_JUMP(a_vaelis_zap_throw);
}

VZ_ROUTINE(do_vaelis_zap2) {
  VZ_BEGIN(do_vaelis_zap2);
  fighter(rA13).pweapon = 1;
  VZ_JUMP(a_vaelis_zap_throw);
}

// Move cell 7 = the variant (0 one shot, 1 two); move cell 8 the fast flag, 9 the shots left.
VZ_ROUTINE(vaelis_zap_throw) {
  VZ_BEGIN(vaelis_zap_throw);
  init_special_act(kActVaelisZap);
  ochar_sound(2);
  get_his_action();
  fighter(rA13).pcell8 = static_cast<i16>(rA1) == kActFalling ? 1 : 0;
  VZ_ANIMATE_A9((fighter(rA13).pcell8 ? 1u : 3u) << 16 | kShotThrowAni);
  fighter(rA13).pcell9 = fighter(rA13).pweapon + 1;
  for (;;) {
    zap_picture_of(kShotThrowAni, 2, false);
    rA11 = fighter(rA13).pcell8 ? 0xA0000 : 0x80000;
    create_proj_proc(a_vaelis_zap_proc);
    fighter(rA13).pcell9 = fighter(rA13).pcell9 - 1;
    if (fighter(rA13).pcell9 == 0) break;
    VZ_SLEEP(10);
  }
  zap_released();
  if (fighter(rA13).pweapon) VZ_SLEEP(9);
  VZ_SLEEP(32);
  VZ_BACKWARDS_ANI(4, kShotThrowAni);
  VZ_RETS;
}

// rA11 = the speed.
VZ_ROUTINE(vaelis_zap_proc) {
  VZ_BEGIN(vaelis_zap_proc);
  fighter(rA13).pcell8 = rA11;
  multi_move(8, 32);
  zap_ani_part(kShotThrowAni, 2);
  do_next_a9_frame();
  VZ_SLEEP(fighter(rA13).pcell8 == 0x80000 ? 3 : 1);
  proj_box_check(kVaelisZapStrike, kVaelisBox, kVaelisBoxSize);
  if (rC) VZ_JUMP(a_vaelis_zap_struck);
  set_proj_vel(fighter(rA13).pcell8, 4);
  VZ_PROJ_FLIGHT(kVaelisZapStrike);
  VZ_JUMP(a_vaelis_zap_struck);
}

namespace {
// Her fireball's burst into rA9: the picture's second part from its fourth word, past the three
// orbs it opens with.
void orb_burst() {
  zap_ani_part(kShotAni, 2);
  rA9 += 12;
}
}  // namespace

VZ_ROUTINE(vaelis_zap_struck) {
  VZ_BEGIN(vaelis_zap_struck);
  ochar_sound(3);
  rA0 = static_cast<u32>(-128);
  rA1 = 0;
  match_him_adjust();
  set_obj_y(obj(rA8), ground_y.get() - 224);
  shake_camera(4, 8);
  stop_a8();
  orb_burst();
  VZ_ANIMATE(2);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Vaelis's fireball from the air (row 13) ----

namespace {
// Her throw in the air (second table); the fireball forms in four steps of four ticks, flies down
// and bursts this high over the floor when it meets nothing.
constexpr u32 kAirZapThrowAni = 7, kAirZapFormTicks = 4, kAirZapFlightStrike = 0x14;
constexpr u32 kAirZapFormStrikes[4] = {0x12, 0x12, 0x13, 0x13};
constexpr i32 kAirZapBurstHeight = 136, kAirZapBurstBack = 128;
constexpr u32 kFloatResumeRow = 11;
}  // namespace

VZ_DECLARE(vaelis_air_zap_proc);
VZ_DECLARE(vaelis_air_zap_ground);
VZ_DECLARE(vaelis_air_zap_hit);
VZ_DECLARE(vaelis_air_zap_burst);

// Move cell 8 keeps the action word she threw from: thrown from the float, she floats on.
VZ_ROUTINE(do_vaelis_air_zap) {
  VZ_BEGIN(do_vaelis_air_zap);
  {
    const i16 kept = fighter(rA13).paction;
    call(a_air_init_special);
    fighter(rA13).pcell8 = static_cast<u16>(kept);
  }
  fighter(rA13).paction = kActVaelisAirZap;
  ochar_sound(2);
  VZ_ANIMATE2_A9(2u << 16 | kAirZapThrowAni);
  {
    // The fireball's process makes its own picture; the throw's slave outlives the call.
    const u32 slave = anim_fields(rA13).pslave;
    rA10 = rA8;
    create_proj_proc(a_vaelis_air_zap_proc);
    anim_fields(rA13).pslave = slave;
  }
  stamp_shot(l_vaezap);
  zap_released();
  VZ_ANIMATE(5);
  delete_slave();
  VZ_ANIMATE(2);
  obj(rA8).oyvel = 0x10000;
  if (static_cast<i16>(fighter(rA13).pcell8) == kFloatAction) {
    rA0 = kFloatResumeRow;
    VZ_JUMP(a_do_body_propell);
  }
  VZ_JUMP(a_land_on_yer_feet);
}

// rA8 her object at first; then the fireball, rA10 the forming step, rA11 its ticks.
VZ_ROUTINE(vaelis_air_zap_proc) {
  VZ_BEGIN(vaelis_air_zap_proc);
  get_proj_obj_63();
  if (!rA10) VZ_SUCIDE;
  rA8 = rA10;
  rA9 = rA11;
  for (rA10 = 0; rA10 < 4; ++rA10) {
    if (rA10 == 3) multi_move(9, 9);
    do_next_a9_frame();
    for (rA11 = kAirZapFormTicks; rA11; --rA11) {
      strike_check_a0(kAirZapFormStrikes[rA10]);
      if (rC) VZ_JUMP(a_vaelis_air_zap_hit);
      VZ_SLEEP(1);
    }
  }
  obj(rA8).oyvel = 0x80000;
  set_proj_vel(0x80000, 4);
  VZ_PROJ_FLIGHT_A6(a_vaelis_air_zap_ground, kAirZapFlightStrike);
  VZ_JUMP(a_vaelis_air_zap_hit);
}

namespace {
// The middle of rA8's drawn picture, world px.
std::pair<i32, i32> drawn_middle() {
  KeepRegs keep{rA0, rA1, rA2, rA3};
  highest_mpart();
  lowest_mpart();
  leftmost_mpart();
  rightmost_mpart();
  return {(static_cast<i32>(rA2) + static_cast<i32>(rA3)) / 2,
          (static_cast<i32>(rA0) + static_cast<i32>(rA1)) / 2};
}
}  // namespace

// Every tick of flight: at the burst height (or below the floor line) it bursts where it is. The
// burst's pictures hang for a burst laid short of and over a victim; moved so that the first one's
// middle meets the fireball's, it shows where the fireball was.
VZ_ROUTINE(vaelis_air_zap_ground) {
  VZ_BEGIN(vaelis_air_zap_ground);
  if (static_cast<u32>(ground_y.get() - obj_y(obj(rA8))) <= static_cast<u32>(kAirZapBurstHeight)) {
    set_obj_y(obj(rA8), ground_y.get() - kAirZapBurstHeight);
    {
      const auto [x, y] = drawn_middle();
      KeepRegs keep{rA9};
      orb_burst();
      ani2(rd32(rA9));
      const auto [bx, by] = drawn_middle();
      set_obj_x(obj(rA8), obj_x(obj(rA8)) + x - bx);
      set_obj_y(obj(rA8), obj_y(obj(rA8)) + y - by);
    }
    reset_proc_stack();
    ochar_sound(3);
    jump(a_vaelis_air_zap_burst.address());
  }
  VZ_END;
}

// A hit or a block: the burst from the fireball's front edge, drawn back and up over him.
VZ_ROUTINE(vaelis_air_zap_hit) {
  VZ_BEGIN(vaelis_air_zap_hit);
  ochar_sound(rB2 ? 4 : 3);
  reset_proc_stack();
  lowest_mpart();
  set_obj_y(obj(rA8), static_cast<i32>(rA1));
  if (obj(rA8).oflags & kFlipX) {
    leftmost_mpart();
    set_obj_x(obj(rA8), static_cast<i32>(rA2));
  } else {
    rightmost_mpart();
    set_obj_x(obj(rA8), static_cast<i32>(rA3));
  }
  multi_move(-kAirZapBurstBack, -kAirZapBurstBack);
  VZ_JUMP(a_vaelis_air_zap_burst);
}

VZ_ROUTINE(vaelis_air_zap_burst) {
  VZ_BEGIN(vaelis_air_zap_burst);
  shake_camera(4, 8);
  stop_a8();
  orb_burst();
  VZ_ANIMATE(2);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Skarn's ground blade (row 28) ----

namespace {
// The blade's test each tick: 0 nothing, 1 its thrower is taken over (it goes), 2 a hit. Bosses
// are never tested; protection is not asked.
u32 blade_step() {
  const u32 thrower = fighter(rA13).pcell9;
  call(a_q_is_he_a_boss);
  if (rC) return 0;
  if (is_process(thrower) && (fighter(thrower).pflags & kFlagTakenOver)) return 1;
  strike_check_a0(kBladeStrike);
  return rC ? 2 : 0;
}
}  // namespace

VZ_ROUTINE(do_skarn_blade) {
  VZ_BEGIN(do_skarn_blade);
  init_special_act(kActSkarnBlade);
  ochar_sound(6);
  VZ_ANIMATE2_A9(4u << 16 | kBladeThrowAni);
  VZ_SLEEP(8);
  {
    // His slave stays his; the blade is listed by its own process.
    const u32 slave = fighter(rA13).pslave, own = rA9;
    fighter(rA13).pslave = 0;
    zap_ani_part(kBladeAni, 1, true);
    get_proj_obj_m();
    rA9 = own;
    rA11 = rA13;
    create_proj_proc(a_skarn_blade_proc);
    fighter(rA13).pslave = slave;
  }
  VZ_SLEEP(24);
  VZ_ANIMATE(3);
  VZ_RETS;
}

// rA11 = the thrower's process (kept in move cell 9); move cell 8 counts the first ticks.
VZ_ROUTINE(skarn_blade_proc) {
  VZ_BEGIN(skarn_blade_proc);
  proc(rA13).procid = kBladeId;
  fighter(rA13).pcell9 = rA11;
  {
    // From the edge of the screen he faces, back towards him along the ground.
    DispObj& o = obj(rA8);
    set_obj_y(o, ground_y.get());
    flip_single();
    set_obj_x(o, whole(worldtlx.get()) + 199);
    multi_move(-192, 0);
    insobj(rA8);
    zap_ani_part(kBladeAni, 1, true);
    do_next_a9_frame();
  }
  set_proj_vel(0x80000, 2);
  ochar_sound(5);
  set_proj_strike(kBladeStrike);
  fighter(rA13).pcell8 = kBladeTicksClose;
  for (;;) {
    VZ_SLEEP(1);
    {
      const u32 step = blade_step();
      if (step == 1) VZ_JUMP(a_delete_proj_and_die);
      if (step == 2) VZ_JUMP(a_skarn_blade_hit);
    }
    fighter(rA13).pcell8 = fighter(rA13).pcell8 - 1;
    if (fighter(rA13).pcell8 == 0) break;
    next_anirate();
  }
  for (;;) {
    VZ_SLEEP(1);
    {
      const u32 step = blade_step();
      if (step == 1) VZ_JUMP(a_delete_proj_and_die);
      if (step == 2) VZ_JUMP(a_skarn_blade_hit);
    }
    proj_onscreen_test();
    if (!rC) VZ_JUMP(a_delete_proj_and_die);
    next_anirate();
  }
}

VZ_ROUTINE(skarn_blade_hit) {
  VZ_BEGIN(skarn_blade_hit);
  proc(rA13).procid = kBladeHitId;
  ochar_sound(5);
  stop_a8();
  {
    const i32 y = obj_y(obj(rA8));
    match_me_with_him();
    set_obj_y(obj(rA8), y);
  }
  // Held on him while he reels, then on at double speed.
  do {
    VZ_SLEEP(1);
    next_anirate();
    call(a_q_is_he_reacting);
  } while (rC);
  set_proj_vel(0x100000, 2);
  VZ_JUMP(a_shot_fly_off);
}

}  // namespace vz
