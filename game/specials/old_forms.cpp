// Zorrin's projectile thrown at the opponent or away from him (rows 45 and 58), and the old
// forms' own: Zorrin's three close boxes (row 55), Dorin Vey's steered shot (row 53), Morv's
// shot standing or in the air with a hand picture on the thrower (rows 54 and 59).
#include "content/projectile_content.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/specials/conditions.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr u32 kOldThrowAni = 0x24, kOldZapAni = 63;
constexpr i16 kActZorrinZap = 0x28, kActOldZorrZap = 0x30, kActVeyZap = 0x2F,
              kActMorvOldAirZap = 0x25;
// A picture flying on after its contact gives up after this long even if never off screen.
constexpr u32 kOldFlyOnLimit = 200;

#pragma pack(push, 1)
// The cells these moves keep: the thrower's variant (move cell 6) handed to the projectile's
// move cell 5; Dorin Vey's thrower process and human flag (cells 2 and 3).
struct OldZapData : ProcData<OldZapData, 64> {
  u8 pad32[42];
  u32 pthrower_proc;  // 74: move cell 2
  u16 phuman;         // 78: move cell 3
  u8 pad80[6];
  u32 pvariant_proj;  // 86: move cell 5
  u32 pvariant;       // 90: move cell 6
};
#pragma pack(pop)
VZ_PDATA_AT(OldZapData, pthrower_proc, 74);
VZ_PDATA_AT(OldZapData, phuman, 78);
VZ_PDATA_AT(OldZapData, pvariant_proj, 86);
VZ_PDATA_AT(OldZapData, pvariant, 90);
inline OldZapData& old_zap(u32 p) { return pdata<OldZapData>(p); }

void old_list(u32 o) {
  if (!o) return;
  KeepRegs keep{rA0};
  insobj(o);
}

struct OldBox {
  u32 reach, width;
};
constexpr OldBox kOldZorrBoxes[3] = {{80, 64}, {96, 80}, {112, 96}};

}  // namespace

VZ_DECLARE(zorrin_zap_throw);
VZ_DECLARE(zorrin_zap_proc);
VZ_DECLARE(zorrin_zap_struck);
VZ_DECLARE(oldzorr_zap_proc);
VZ_DECLARE(oldzorr_zap_struck);
VZ_DECLARE(vey_zap_proc);
VZ_DECLARE(vey_zap_steer);
VZ_DECLARE(morv_old_zap);
VZ_DECLARE(morv_old_zap_proc);

// ---- Zorrin (rows 45 and 58) ----

VZ_ROUTINE(do_zorrin_zap) {
  VZ_BEGIN(do_zorrin_zap);
  old_zap(rA13).pvariant = 0;
  VZ_JUMP(a_zorrin_zap_throw);
}

VZ_ROUTINE(do_zorrin_zap_away) {
  VZ_BEGIN(do_zorrin_zap_away);
  old_zap(rA13).pvariant = 1;
  VZ_JUMP(a_zorrin_zap_throw);
}

VZ_ROUTINE(zorrin_zap_throw) {
  VZ_BEGIN(zorrin_zap_throw);
  call(a_init_special);
  if (old_zap(rA13).pvariant) flip_single();
  fighter(rA13).paction = kActZorrinZap;
  zap_ani_part(kOldThrowAni, 1);
  get_proj_obj_63();
  if (rA10) obj(rA10).ozval = obj(rA8).ozval + 1;
  ochar_sound(8);
  rA0 = 3;
  if (rA10) {
    VZ_JSRP(a_double_mframew);
  } else {
    VZ_JSRP(a_mframew);
  }
  create_proj_proc(a_zorrin_zap_proc);
  if (rA0) old_zap(rA0).pvariant_proj = old_zap(rA13).pvariant;
  VZ_SLEEP(0x24);
  VZ_RETS;
}

VZ_ROUTINE(zorrin_zap_proc) {
  VZ_BEGIN(zorrin_zap_proc);
  zap_ani_part(kOldZapAni, 2);
  VZ_ANIMATE(2);
  for (rA11 = 2; rA11; --rA11) {
    do_next_a9_frame();
    VZ_SLEEP(1);
    proj_strike_check(0x10);
    if (rC) VZ_JUMP(a_zorrin_zap_struck);
    VZ_SLEEP(1);
    proj_strike_check(0x10);
    if (rC) VZ_JUMP(a_zorrin_zap_struck);
  }
  zap_ani_part(kOldZapAni, 3);
  set_proj_vel(0xA0000, 3);
  if (old_zap(rA13).pvariant_proj == 0) {
    VZ_PROJ_FLIGHT(0x11);
    VZ_JUMP(a_zorrin_zap_struck);
  }
  // Thrown away: out past the edge untested, then back in from the other side.
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    proj_onscreen_test();
    if (!rC) break;
  }
  {
    DispObj& o = obj(rA8);
    const i32 left = whole(worldtlx.get());
    set_obj_x(o, o.oxvel > 0 ? left - 64 : left + 463);
  }
  VZ_PROJ_FLIGHT(0x12);
  VZ_JUMP(a_zorrin_zap_struck);
}

VZ_ROUTINE(zorrin_zap_struck) {
  VZ_BEGIN(zorrin_zap_struck);
  proj_struck();
  hob_ochar_sound(sound_pair(5, 5));
  stop_a8();
  zap_ani_part(kOldZapAni, 4);
  match_me_with_him();
  if (old_zap(rA13).pvariant_proj == 0) flip_single();
  // Back onto him: the burst hangs at the throwing hand, ahead of its anchor, where a burst drawn
  // 144 px ahead would need (-144, 0).
  multi_move(-content::zaps::kHandAheadPx, 0);
  init_anirate(4);
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    if (rZ) break;
    {
      const u32 him = anim_fields(rA13).popp_obj;
      if (him) {
        obj(rA8).oxvel = obj(him).oxvel;
        obj(rA8).oyvel = obj(him).oyvel;
      }
    }
  }
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the old Zorrin (row 55) ----

VZ_ROUTINE(do_oldzorr_zap) {
  VZ_BEGIN(do_oldzorr_zap);
  init_special_act(kActOldZorrZap);
  ochar_sound(8);
  {
    // The picture the throw lets go of, made ready on the thrower.
    zap_ani_part(kOldThrowAni, 4);
    get_proj_obj_m();
    q_his_react_flag_set();
    zap_ani_part(kOldThrowAni, 1);
    init_anirate(rC ? 2 : 4);
    do_next_a9_frame();
  }
  for (fighter(rA13).pcell9 = 0; fighter(rA13).pcell9 < 3; ++fighter(rA13).pcell9) {
    do_next_a9_frame();
    {
      const OldBox& b = kOldZorrBoxes[fighter(rA13).pcell9];
      proj_box_check(0x11, 16u << 16 | b.reach, 32u << 16 | b.width);
    }
    if (rC) break;
    VZ_SLEEP(3);
  }
  old_list(rA10);
  create_proj_proc(fighter(rA13).pcell9 < 3 ? a_oldzorr_zap_struck.address()
                                            : a_oldzorr_zap_proc.address());
  zap_released();
  VZ_SLEEP(0x18);
  zap_ani_part(kOldThrowAni, 3);
  VZ_ANIMATE(4);
  VZ_RETS;
}

VZ_ROUTINE(oldzorr_zap_proc) {
  VZ_BEGIN(oldzorr_zap_proc);
  zap_ani_part(kOldThrowAni, 4);
  set_proj_vel(0xA0000, 3);
  VZ_PROJ_FLIGHT(0x11);
  VZ_JUMP(a_oldzorr_zap_struck);
}

VZ_ROUTINE(oldzorr_zap_struck) {
  VZ_BEGIN(oldzorr_zap_struck);
  proj_struck();
  // The same sound on a hit and on a block: started by a close test that connected, this process
  // never made the check, so its rB2 could not say which.
  ochar_sound_of(6);
  stop_a8();
  // The burst onto him, keeping its own height and facing: it hangs at the throwing hand, ahead
  // of its anchor, so it comes back by that much to sit on him, where a burst drawn 188 px ahead
  // of its anchor would need (-188, 0).
  rA0 = static_cast<u32>(-content::zaps::kHandAheadPx);
  rA1 = 0;
  match_me_keep_y();
  zap_ani_part(kOldThrowAni, 5);
  VZ_ANIMATE(4);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the old Dorin Vey (row 53) ----

VZ_ROUTINE(do_vey_zap) {
  VZ_BEGIN(do_vey_zap);
  init_special_act(kActVeyZap);
  zap_ani_part(kOldThrowAni, 1);
  do_next_a9_frame();
  VZ_SLEEP(6);
  ochar_sound(1);
  get_proj_obj_63();
  do_next_a9_frame();
  VZ_SLEEP(5);
  if (rA10) double_next_a9();
  VZ_SLEEP(3);
  create_proj_proc(a_vey_zap_proc);
  if (const u32 p = rA0) {
    old_zap(p).pthrower_proc = rA13;
    am_i_joy();
    old_zap(p).phuman = static_cast<u16>(rC);
  }
  zap_released();
  {
    // The throwing hand, laid on the thrower until its script ends.
    const u32 thrower = rA8;
    zap_ani_part(3, 1, true);
    rA11 = rA9;
    rA5 = rd32(rA9);
    gso_dmawnz_np();
    const u32 hand = rA8;
    rA8 = thrower;
    rA10 = hand;
    if (hand) {
      DispObj& h = obj(hand);
      h.oid = obj(thrower).oid;
      lineup_1pwm(hand, thrower);
      old_list(hand);
      obj(hand).ozval = 0x51;
      obj(hand).ograv = 0;
      anim_fields(rA13).pslave = hand;
    }
  }
  for (fighter(rA13).pcell9 = 0; rA10; ++fighter(rA13).pcell9) {
    lineup_1pwm(rA10, rA8);
    if (fighter(rA13).pcell9 % 3 == 0) {
      if (rd32(rA11) == 0) break;
      do_next_a11_for_a10();
    }
    VZ_SLEEP(1);
  }
  for (fighter(rA13).pcell9 = 10; rA10 && fighter(rA13).pcell9; --fighter(rA13).pcell9) {
    lineup_1pwm(rA10, rA8);
    VZ_SLEEP(1);
  }
  delete_slave_no_proc();
  VZ_RETS;
}

VZ_ROUTINE(vey_zap_proc) {
  VZ_BEGIN(vey_zap_proc);
  zap_ani_part(kOldZapAni, 1);
  rA9 += 16;  // flies from the script's fifth word
  set_proj_vel(0xC0000, 4);
  VZ_PROJ_FLIGHT_A6(a_vey_zap_steer.address(), 0x10);
  ochar_sound(3);
  proj_struck();
  obj(rA8).ozval = 0x50;
  if (rB2) {
    match_me_with_him();
    zap_ani_part(kOldZapAni, 2);
    init_anirate(5);
    obj(rA8).oyvel = static_cast<i32>(rand_state.get(0)) < 0 ? 0x50000 : -0x50000;
    multi_move(0, 48);
    obj(rA8).oxvel = -obj(rA8).oxvel;
  }
  for (rA11 = kOldFlyOnLimit; rA11; --rA11) {
    next_anirate();
    VZ_SLEEP(1);
    proj_onscreen_test();
    if (!rC) break;
  }
  VZ_JUMP(a_delete_proj_and_die);
}

// Each tick of the flight: a human thrower steers it with his stick; the computer makes it rise
// during a finishing move.
VZ_ROUTINE(vey_zap_steer) {
  VZ_BEGIN(vey_zap_steer);
  {
    DispObj& o = obj(rA8);
    const OldZapData& d = old_zap(rA13);
    if (d.phuman) {
      const u32 thrower = d.pthrower_proc;
      if (is_active_process(thrower)) {
        const u32 s13 = rA13, s0 = rA0;
        rA13 = thrower;
        joystick_in_a0();
        const u32 stick = rA0;
        rA13 = s13;
        rA0 = s0;
        if (stick & 1)
          o.oyvel -= 0xA000;
        else if (stick & 2)
          o.oyvel += 0xA000;
      }
    } else if (f_death.get() != 0) {
      o.oyvel = ground_y.get() - highest_of(rA8) < 0x70 ? -0x1A000 : 0;
    }
  }
  VZ_END;
}

// ---- the old Morv (rows 54 and 59) ----

VZ_ROUTINE(do_morv_old_zap) {
  VZ_BEGIN(do_morv_old_zap);
  init_special_act(kActMorvZap);
  zap_ani_part(kOldThrowAni, 1);
  do_next_a9_frame();
  fighter(rA13).pcell8 = 0;
  VZ_SLEEP(3);
  VZ_JUMP(a_morv_old_zap);
}

VZ_ROUTINE(do_morv_old_air_zap) {
  VZ_BEGIN(do_morv_old_air_zap);
  fighter(rA13).paction = kActMorvOldAirZap;
  call(a_air_init_special);
  zap_ani_part(7, 1, true);
  do_next_a9_frame();
  fighter(rA13).pcell8 = 1;
  VZ_SLEEP(3);
  VZ_JUMP(a_morv_old_zap);
}

// pcell8: 1 in the air.
VZ_ROUTINE(morv_old_zap) {
  VZ_BEGIN(morv_old_zap);
  ochar_sound(0xD);
  {
    const u32 own = rA9;
    zap_ani_part(4, 1, true);
    rA11 = rA9;
    get_proj_obj_m();
    rA9 = own;
    old_list(rA10);
    if (fighter(rA13).pcell8) zap_move_a10(-5, 0);
  }
  if (fighter(rA13).pcell8) {
    zap_ani_part(7, 1, true);
  } else {
    zap_ani_part(kOldThrowAni, 1);
    rA9 += 4;
  }
  rA0 = 2;
  if (rA10) {
    VZ_JSRP(a_double_mframew);
  } else {
    VZ_JSRP(a_mframew);
  }
  {
    new_process(kProjIdP1, a_morv_old_zap_proc);
    if (rA0) fighter(rA0).pshake_obj = rA13;
  }
  rA0 = 2;
  if (rA10) {
    VZ_JSRP(a_double_mframew);
  } else {
    VZ_JSRP(a_mframew);
  }
  delete_slave();
  if (fighter(rA13).pcell8 == 0) {
    return zap_recover_a1(0x18);
  }
  update_tsl(l_zap.addr());
  VZ_JUMP(a_drop_down_land);
}

// rA8 the thrower's object, move cell 1 his process: the shot makes its own picture.
VZ_ROUTINE(morv_old_zap_proc) {
  VZ_BEGIN(morv_old_zap_proc);
  {
    const u32 thrower = fighter(rA13).pshake_obj;
    rA0 = kProjIds;
    p1p2_pid_stuff();
    mem.clear(rA13 + kProcDataStart, sizeof(FighterData));
    if (!is_active_process(thrower)) VZ_SUCIDE;
    proj(rA13).pstrike_row = 0;
    proj(rA13).popp_obj = anim_fields(thrower).popp_obj;
    proj(rA13).popp_proc = anim_fields(thrower).popp_proc;
    const u32 me = rA13, kept = anim_fields(thrower).pslave;
    rA13 = thrower;
    zap_ani_part(kOldZapAni, 1);
    get_proj_obj_m();
    anim_fields(thrower).pslave = kept;
    rA13 = me;
    if (!rA10) VZ_SUCIDE;
    rA8 = rA10;
    old_list(rA8);
  }
  set_proj_vel(0x80000, 2);
  VZ_PROJ_FLIGHT(0x11);
  proj_struck();
  hob_ochar_sound(sound_pair(1, 2));
  stop_a8();
  zap_ani_part(kOldZapAni, 2);
  set_proj_vel(0x10000, 3);
  VZ_ANIMATE(3);
  VZ_JUMP(a_delete_proj_and_die);
}

}  // namespace vz
