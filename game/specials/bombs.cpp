// Belvane's bouncing bombs and net, and Dorin Vey's hat.
//
// Cells: the bomb thrower keeps the bomb's routine in move cell 8. A bomb keeps its bounce-sound
// toggle in move cell 1, its bounces in move cell 9, its resting ticks in move cell 8 and its tick
// budget in rA11. A hat counts its trail down in move cell 2.
#include <cstdlib>

#include "content/move_art_content.h"
#include "content/projectile_content.h"
#include "game/data/vars.h"
#include "game/fighters/reactions.h"
#include "game/fighters/special_reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/specials/blasts.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "game/specials/projectiles.h"
#include "game/specials/rockets.h"
#include "game/specials/zap_steps.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The moves' action words.
constexpr i16 kActBombThrow = 0x0D, kActNet = 0x0A, kActHatThrow = 0x0C;
constexpr u16 kBombId = 0x20;
constexpr u32 kMostBombs = 2, kBombAni = 4, kBombStrike = 0x15, kBombBlastFx = 10;
constexpr i32 kBombLanding = 21, kBombFall = 0x8000;
constexpr i32 kBounceVel[2] = {-0x50000, -0x30000};
constexpr u32 kBombRest = 64, kBombBlastTicks = 5;
constexpr i16 kBomber = 8;
constexpr u32 kNetAni = 1, kNetStrike = 0x11;
constexpr i16 kVorth = 32;
constexpr u32 kHatAni = 0x24, kHatTrailAni = 1, kHatStrike = 0x11;
constexpr u16 kHatTrailId = 0x115;
constexpr i16 kHatOwner = 9;

bool victim_waits_at(u32 wake) {
  const u32 hp = proj(rA13).popp_proc;
  return is_process(hp) && proc(hp).pwake == wake;
}

}  // namespace

// The x speed that covers the distance to the opponent in 32 ticks -> rA0, rA1; rA11 = 32.
void bomb_range_vel() {
  const u32 him = proj(rA13).popp_obj;
  const i64 gap = him ? std::abs(static_cast<i64>(obj_x(obj(him))) - obj_x(obj(rA8))) : 0;
  rA0 = rA1 = static_cast<u32>((gap << 16) / 32);
  rA11 = 32;
}

VZ_DECLARE(bomb_throw);
VZ_DECLARE(bomb_far);
VZ_DECLARE(bomb_near);
VZ_DECLARE(bomb_proc);
VZ_DECLARE(net_proc);
VZ_DECLARE(hat_proc);
VZ_DECLARE(hat_tick);
VZ_DECLARE(hat_trail);

// ---- bombs (rows 15 and 16) ----

VZ_ROUTINE(do_belvane_bomb_far) {
  VZ_BEGIN(do_belvane_bomb_far);
  fighter(rA13).pcell8 = a_bomb_far.address();
  VZ_JUMP(a_bomb_throw);
}

VZ_ROUTINE(do_belvane_bomb_near) {
  VZ_BEGIN(do_belvane_bomb_near);
  fighter(rA13).pcell8 = a_bomb_near.address();
  VZ_JUMP(a_bomb_throw);
}

VZ_ROUTINE(bomb_throw) {
  VZ_BEGIN(bomb_throw);
  init_special_act(kActBombThrow);
  VZ_JSRP(a_robo_open_chest);
  {
    // At most two bombs, and none while a projectile of his side flies.
    rA0 = kBombId;
    rA1 = 0xFFFFFFFF;
    how_many_rockets();
    const u32 bombs = rA0;
    rA0 = obj(rA8).oid == 2 ? kProjIdP2 : kProjIdP1;
    rA1 = 0xFFFFFFFF;
    existp();
    if (bombs >= kMostBombs || !rZ) {
      zap_released();
      fighter(rA13).pcell8 = 0;
    }
  }
  if (fighter(rA13).pcell8 == 0) {
    VZ_SLEEP(32);
    VZ_JUMP(a_robo_close_chest);
  }
  zap_picture_of(kBombAni, 1, true);
  rA5 = rA10;
  if (rA5) a5_front_plus_1();
  zap_move_a10(0, 40);
  create_proj_proc(fighter(rA13).pcell8);
  zap_released();
  VZ_SLEEP(22);
  VZ_JUMP(a_robo_close_chest);
}

VZ_ROUTINE(bomb_far) {
  VZ_BEGIN(bomb_far);
  bomb_range_vel();
  VZ_JUMP(a_bomb_proc);
}

VZ_ROUTINE(bomb_near) {
  VZ_BEGIN(bomb_near);
  bomb_range_vel();
  rA0 = static_cast<u32>(static_cast<i32>(rA0) >> 1);
  VZ_JUMP(a_bomb_proc);
}

// rA0 = the speed. Falls, bounces twice, rests, then explodes.
VZ_ROUTINE(bomb_proc) {
  VZ_BEGIN(bomb_proc);
  proc(rA13).procid = static_cast<i16>(kBombId);
  set_proj_vel(rA0, 3);
  fighter(rA13).pground = static_cast<i16>(ground_y.get() - kBombLanding);
  zap_ani_part(kBombAni, 1, true);
  do_next_a9_frame();
  obj(rA8).oyvel = 0;
  rA11 = 32;
  fighter(rA13).pshake_obj = 0;
  fighter(rA13).pcell9 = 0;
  for (;;) {
    VZ_SLEEP(1);
    {
      if (rd32(rA9) != 0) do_next_a9_frame();
      rA11 = rA11 - 1;
      DispObj& o = obj(rA8);
      o.oyvel = add_wrap(o.oyvel, kBombFall);
      const i32 landing = fighter(rA13).pground;
      if (o.oyvel < 0 || obj_y(o) < landing) continue;
      set_obj_y(o, landing);
      const u32 toggle = fighter(rA13).pshake_obj ^ 1;
      fighter(rA13).pshake_obj = toggle;
      ochar_sound(toggle ? 9 : 8);
      const u32 bounces = fighter(rA13).pcell9;
      if (static_cast<i32>(rA11) < 0 || bounces >= 2) break;
      o.oyvel = kBounceVel[bounces];
      o.oxvel >>= 1;
      rA11 = rA11 * 2;
      fighter(rA13).pcell9 = bounces + 1;
    }
  }
  stop_a8();
  fighter(rA13).pcell8 = kBombRest;
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    fighter(rA13).pcell8 = fighter(rA13).pcell8 - 1;
    if (fighter(rA13).pcell8 == 0) break;
  }
  // During a finishing move it is left lying; a boss makes it vanish.
  if (f_death.get() != 0) VZ_SUCIDE;
  call(a_q_is_he_a_boss);
  if (rC) VZ_JUMP(a_delete_proj_and_die);
  create_fx_of(kBombBlastFx);
  ochar_sound(10);
  set_inviso();
  obj(rA8).ochar = kBomber;
  fighter(rA13).pcell8 = kBombBlastTicks;
  for (;;) {
    VZ_SLEEP(1);
    strike_check_a0(kBombStrike);
    if (rC) break;
    fighter(rA13).pcell8 = fighter(rA13).pcell8 - 1;
    if (fighter(rA13).pcell8 == 0) break;
  }
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- the net (row 11) ----

VZ_ROUTINE(do_belvane_net) {
  VZ_BEGIN(do_belvane_net);
  init_special_act(kActNet);
  VZ_JSRP(a_robo_open_chest);
  update_tsl(l_net.addr());
  ochar_sound(5);
  zap_picture_of(kNetAni, 1, true);
  zap_move_a10(-24, 48);
  create_proj_proc(a_net_proc);
  VZ_SLEEP(11);
  zap_released();
  VZ_SLEEP(26);
  VZ_BACKWARDS_ANI2(4, 0);
  VZ_RETS;
}

VZ_ROUTINE(net_proc) {
  VZ_BEGIN(net_proc);
  zap_ani_part(kNetAni, 1, true);
  do_next_a9_frame();
  obj(rA8).oyvel = 0x8000;
  set_proj_vel(0x60000, 2);
  VZ_PROJ_FLIGHT(kNetStrike);
  stop_a8();
  zap_ani_part(kNetAni, 2, true);
  init_anirate(4);
  // On him while he struggles in it (a blocked net: one tick).
  do {
    {
      const u32 him = proj(rA13).popp_obj, net = rA8;
      if (him) {
        // The net onto his point, facing him; he stays where he struggles. The generated net
        // hangs from its anchor at chest height like every move picture, so it sits on him at
        // (0, 8), on Vorth at (0, 40), where a net hung from its top corner would need (-32, 66)
        // and (0, 98).
        rA0 = net;
        rA8 = him;
        match_ani_points();
        rA8 = net;
        flip_single();
        const content::move_art::NetHold at = obj(him).ochar == kVorth
                                                  ? content::move_art::kNetOnVorth
                                                  : content::move_art::kNetOnHim;
        multi_move(at.dx, at.dy);
      }
    }
    VZ_SLEEP(1);
    if (rd32(rA9) != 0) do_next_a9_frame();
  } while (victim_waits_at(net_struggle.address()));
  ochar_sound(0x15);
  zap_ani_part(kNetAni, 3, true);
  VZ_ANIMATE(2);
  VZ_JUMP(a_delete_proj_and_die);
}

// ---- Dorin Vey's hat (row 14) ----

VZ_ROUTINE(do_dorin_hat) {
  VZ_BEGIN(do_dorin_hat);
  init_special_act(kActHatThrow);
  ochar_sound(1);
  VZ_ANIMATE_A9(3u << 16 | kHatAni);
  zap_picture_of(kHatAni, 4, false);
  create_proj_proc(a_hat_proc);
  VZ_ANIMATE(3);
  VZ_ANIMATE(5);
  VZ_RETS;
}

VZ_ROUTINE(hat_proc) {
  VZ_BEGIN(hat_proc);
  zap_ani_part(kHatAni, 4);
  do_next_a9_frame();
  obj(rA8).oyvel = -0x20000;
  set_proj_vel(0x80000, 4);
  fighter(rA13).pstrike_time = 1;
  VZ_PROJ_FLIGHT_A6(a_hat_tick, kHatStrike);
  proj_struck();
  obj(rA8).ozval = 0x50;
  if (!rB2) {
    ochar_sound(2);
    // On him while he reels. The generated hat hangs at the throwing hand, ahead of its anchor,
    // so it comes back by that much to sit on his point, where a hat drawn 104 px ahead of its
    // anchor would need (-104, 0).
    do {
      stop_a8();
      match_him_keep_y(-content::zaps::kHandAheadPx, 0);
      if (rd32(rA9) != 0) do_next_a9_frame();
      VZ_SLEEP(1);
    } while (victim_waits_at(rhat_wake.address()));
    set_proj_vel(0xB0000, 5);
  }
  ochar_sound(3);
  zap_ani_part(kHatAni, 5);
  init_anirate(4);
  obj(rA8).oyvel = -0x50000;
  flip_single();
  multi_move(-160, -8);
  obj(rA8).oxvel = -obj(rA8).oxvel;
  VZ_JUMP(a_shot_fly_off);
}

// Every tick: a trail image every second tick; the hat sinks a little more.
VZ_ROUTINE(hat_tick) {
  VZ_BEGIN(hat_tick);
  fighter(rA13).pstrike_time = static_cast<u16>(fighter(rA13).pstrike_time - 1);
  if (fighter(rA13).pstrike_time == 0) {
    fighter(rA13).pstrike_time = 2;
    KeepRegs keep{rA0, rA1, rA7};
    rA1 = kHatTrailId;
    rA7 = a_hat_trail.address();
    getprc();  // a full pool skips this image
  }
  obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x3000);
  VZ_END;
}

// rA8 = the hat: one trail image left where it was.
VZ_ROUTINE(hat_trail) {
  VZ_BEGIN(hat_trail);
  if (!zap_trail_image(kHatOwner, kHatTrailAni, 1, true)) VZ_SUCIDE;
  VZ_ANIMATE(4);
  delobj(rA8);
  VZ_SUCIDE;
}

}  // namespace vz
