#include "game/fighters/air_attacks.h"

#include "game/fighters/close_strikes.h"
#include "game/fighters/control.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(jump_up_land_jsrp);
VZ_DECLARE(angle_jump_land_jsrp);
VZ_DECLARE(air_attack_body);

namespace {

constexpr i32 kAirGravity = 0x8000, kJumpFallGravity = 0xE000, kFlipFallGravity = 0xC000;
constexpr u32 kFollowupWindow = 8, kFollowupWait = 4, kFollowupPressTicks = 4, kFlipKickHang = 8;

FighterData& me() { return fighter(rA13); }

// The four attacks by index (the index rides in pcell8 while one runs).
struct AirAttack {
  i16 action;
  u32 strike, time, rate, ani;
  bool flip, followup, hang;
};
constexpr AirAttack kAirAttacks[4] = {
    {kActJumpPunch, 9, 15, 3, kAniJumpPunch, false, true, false},
    {kActJumpKick, 10, 16, 3, kAniJumpKick, false, true, false},
    {kActFlipKick, 11, 16, 3, kAniFlipKick, true, false, true},
    {kActFlipPunch, 12, 16, 3, kAniJumpPunch, true, true, false},
};
const AirAttack& attack_now() { return kAirAttacks[me().pcell8 & 3]; }

bool landed() {
  const DispObj& o = obj(rA8);
  return o.oyvel >= 0 && obj_y(o) >= me().pground;
}
// Stops him on his ground; the strike loop returns rC = 0.
Flow land() {
  call(a_stop_me);
  ground_player();
  rC = 0;
  return rets();
}

}  // namespace

#define VZ_AIR_ATTACK(name, index) \
  VZ_ROUTINE(name) {               \
    VZ_BEGIN(name);                \
    me().pcell8 = index;           \
    VZ_JUMP(a_air_attack_body);    \
  }
VZ_AIR_ATTACK(do_jumpup_punch, 0)
VZ_AIR_ATTACK(do_jumpup_kick, 1)
VZ_AIR_ATTACK(do_flip_kick, 2)
VZ_AIR_ATTACK(do_flip_punch, 3)
#undef VZ_AIR_ATTACK

VZ_ROUTINE(air_attack_body) {
  VZ_BEGIN(air_attack_body);
  me().ptickrtn = 0;  // the jump's own tick routine stops with its flight
  face_opponent();
  group_sound(kVoiceEffort);
  rsnd_whoosh();
  {
    const AirAttack& a = attack_now();
    me().pstrike = static_cast<i16>(a.strike);
    me().paction = a.action;
    rA0 = a.strike;
    rA1 = a.time;
    rA2 = a.rate;
    rA3 = kAirGravity;
    rA4 = kAirLevel;
    rA9 = a.ani;
  }
  VZ_JSRP(a_air_strike_loop);
  if (rC) {
    if (attack_now().flip && rB2) {
      // He blocked a flying attack: his stamp.
      rA0 = l_block_fk.addr();
      as_him([] { update_tsl(); });
    }
    if (attack_now().followup) {
      rA0 = kFollowupWindow;
      VZ_JSRP(a_air_followup);
    }
    me().paction = attack_now().flip ? kActFlipHitFall : kActJumpHitFall;
    if (attack_now().hang) {
      me_in_front();
      call(a_stop_me);
      VZ_SLEEP(kFlipKickHang);
    }
    rA0 = rA1 = rA3 = kFlightKeep;
    rA2 = attack_now().flip ? kFlipFallGravity : kJumpFallGravity;
    VZ_JSRP(a_flight);
  } else if (attack_now().flip && attack_now().followup) {
    me().paction = kActFlipHitFall;
  }
  if (attack_now().flip) VZ_JUMP(a_angle_jump_land_jsrp);
  VZ_JUMP(a_jump_up_land_jsrp);
}

// The strike row rides in rA11, the animation in rA9.
VZ_ROUTINE(air_strike_loop) {
  VZ_BEGIN(air_strike_loop);
  obj(rA8).ograv = static_cast<i32>(rA3);
  me().pstrike_time = static_cast<u16>(rA1);
  me().pair_level = static_cast<u16>(rA4);
  rA11 = rA0;
  if (rA9 <= kMaxAniNumber) get_char_ani();
  init_anirate(rA2);
  for (;;) {
    VZ_SLEEP(1);
    next_anirate();
    if (rd32(rA9) == 0) {
      {
        const u32 hp = his_process();
        if (hp && me().pair_level > fighter(hp).pstrguard) {
          strike_check_a0(rA11);
          if (rC) VZ_RETS;
        }
      }
      // Falling onto his ground while the attack frame is held, he lands.
      if (landed()) return land();
      if (--me().pstrike_time == 0) {
        rA9 += 4;  // past the end word: the retraction frames
        me().paction = kActAirRecover;
        me().ptickrtn = 0;
        VZ_JSRP(a_flight_loop);
        rC = 0;
        VZ_RETS;
      }
    } else if (landed()) {
      return land();
    }
  }
}

VZ_ROUTINE(air_followup) {
  VZ_BEGIN(air_followup);
  me().pstrike_time = rB2 ? 1 : 0;
  call(a_stop_me);
  // The strike is tested before the landing, so a hit on the tick he fell past his ground would
  // hold him in the floor.
  lift_to_ground();
  clear_combo_butn();
  me().pcount_word = static_cast<u16>(rA0);
  VZ_SLEEP(kFollowupWait);
  is_he_airborn();
  if (rC) {
    VZ_SLEEP(kFollowupWait);
    VZ_RETS;
  }
  if (!(me().pflags & kFlagHuman)) {
    rA10 = a_do_elbow;
    goto follow;
  }
  for (rA10 = 0; me().pcount_word > kFollowupWindow - kFollowupPressTicks; --me().pcount_word) {
    VZ_SLEEP(1);
    {
      const u32 side = stamp_index(rA8);
      if (c_hp.get(side))
        rA10 = a_do_elbow;
      else if (c_hk.get(side))
        rA10 = a_do_knee;
    }
    if (rA10) goto follow;
  }
  VZ_RETS;
follow:
  if (!me().pstrike_time) as_him([] { set_no_block(); });
  ground_player();
  match_me_with_him();
  flip_multi();
  multi_move(static_cast<u32>(kFollowupOffset), 0);
  return drop_callers_jsrp(rA10, a_reaction_exit);
}

}  // namespace vz
