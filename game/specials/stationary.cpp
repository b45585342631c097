#include "game/specials/stationary.h"
#include "game/fighters/strike_check.h"
#include "game/specials/boss_throws.h"

#include "content/stationary_content.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/grabs.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strikes.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/carry.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/throw_common.h"
#include "host/machine/regs.h"

namespace vz {

const GameArray<u32, kCharacters> shocker_offsets{
    "shocker_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, ::content::stationary::shocker_word(static_cast<int>(ch)));
    }};

namespace {

FighterData& me() { return fighter(rA13); }

constexpr u32 kScreamFx = 6, kVanishFx = 30;
constexpr i16 kDrelmo = 24;
constexpr u32 kBodyShake = 0x60006;
constexpr u32 kLegSlamDamage = 12;
// The rows' own action words: the move, then what follows its strike.
constexpr i16 kActSqueeze = 0x111, kActSqueezeRelease = 0x60F, kActAxeUp = 0x115,
              kActAxeBack = 0x61C, kActReflectEnd = 0x60E, kActQuakeEnd = 0x604, kActVanish = 0x30C,
              kActLegGrab = 0x110, kActLegGrabCatch = 0x608, kActGuardStrike = 0x117,
              kActGuardStrikeBack = 0x618, kActSwatGun = 0x11C, kActSwatGunHit = 0x629,
              kActTyvaskStrike = 0x11F, kActLightning = 0x120, kActFanLift = 0x11B,
              kActSpin = 0x11D, kActSpinHit = 0x62A, kActShockGrab = 0x123,
              kActShockGrabMiss = 0x632, kActFlurryFx = 0x121;

// A move's own object (bolt, companion, effects) drawn from the fighter's art is his, as a slave
// is: his id (by which his art's pages draw it), his character and his palette (the headers of
// his frames name none).
void make_his(u32 o, u32 fighter) {
  DispObj& d = obj(o);
  d.oid = obj(fighter).oid;
  d.ochar = obj(fighter).ochar;
  d.opal = obj(fighter).opal;
}

void shake(u32 amplitude, u32 swings) {
  KeepRegs keep{rA11};
  shake_camera(amplitude, swings);
}
void action(i16 a) { me().paction = a; }
// The next frame of rA9, held on the last one at the end of the script's last part.
void step_frame() {
  do_next_a9_frame();
  if (rZ && rd32(rA9) == 0) rA9 -= 4;
}

// Who a strike is never tested against: nobody, fighter 24 only, or any boss.
enum Spare { kSpareNone, kSpareDrelmo, kSpareBosses };
bool he_is_spared(Spare who = kSpareBosses) {
  if (who == kSpareNone) return false;
  if (obj(his_object()).ochar == kDrelmo) return true;
  if (who == kSpareDrelmo) return false;
  const u32 sc = rC;
  call(a_q_is_he_a_boss);
  const bool boss = rC;
  rC = sc;
  return boss;
}
// One test of strike `row`; a fighter it spares counts as a miss.
void test_strike(u32 row, Spare who) {
  if (he_is_spared(who)) {
    rC = rB2 = 0;
    return;
  }
  const u32 s0 = rA0;
  strike_check_a0(row);
  rA0 = s0;
}
bool he_is_airborne() {
  const u32 sc = rC;
  is_he_airborn();
  const bool up = rC;
  rC = sc;
  return up;
}
void his_damage(u32 amount, bool credit) {
  KeepRegs keep{rA0};
  rA0 = amount;
  credit ? damage_to_him() : damage_to_him_no_aggr();
}
void send_him(u32 routine) {
  KeepRegs keep{rA7};
  xfer_otherguy(routine);
}
// Posed in a hold, he stands on his ground, not in it: caught rolling under his stance, or lined
// up before the pose at the level of a holder who stands lower than him.
void pose_him(u32 ani) {
  KeepRegs keep{rA0};
  pose_him_a0(ani);
  lift_him_to_ground();
}

}  // namespace

// ---- the victims' sides ----

// Held by a grab: his process waits for the grabber to move him on.
VZ_ROUTINE(held_by_grab) {
  VZ_BEGIN(held_by_grab);
  VZ_JUMP(a_wait_forever);
}

// Squeezed: he waits while the grabber squeezes, then drops onto his back.
VZ_ROUTINE(squeeze_victim) {
  VZ_BEGIN(squeeze_victim);
  while (fighter(his_process()).paction == kActSqueeze) VZ_SLEEP(1);
  action(kActLegSlammed);
  knockdown_flight(0x20000, -0x40000, 0x8000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

// Slammed from a leg grab: a flight onto his back.
VZ_ROUTINE(r_leg_slammed) {
  VZ_BEGIN(r_leg_slammed);
  action(kActLegSlammed);
  group_sound_of(kVoicePain);
  rA10 = kLegSlamDamage;
  damage_to_me();
  knockdown_flight(0x30000, -0x60000, 0x8000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

// Shocked: he falls on his back.
VZ_ROUTINE(r_shock_fall) {
  VZ_BEGIN(r_shock_fall);
  action(kActShockFall);
  knockdown_flight(0x20000, -0x40000, 0x6000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

// Dropped from the sub-boss's grab: he moves away and lands.
VZ_ROUTINE(r_grab_dropped) {
  VZ_BEGIN(r_grab_dropped);
  knockdown_flight(0x20000, 0, 0x8000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

// ---- row 1: the scream ----

// rA11 ticks left, rA10 ticks run (bit 16: it connected). The scream shake (effect 6) watches
// this process sleep at scream_wake.
VZ_DEFINE_WAKE(scream_wake);

VZ_ROUTINE(stat_scream) {
  VZ_BEGIN(stat_scream);
  if (fighter(his_process()).paction == kActScreamed) VZ_JUMP(a_r_scream);
  init_special_act(kActScream);
  get_char_ani2(0);
  VZ_ANIMATE(3);
  init_anirate(3);
  rA10 = rA13;
  create_fx(kScreamFx);
  rA10 = 0;
  rA11 = kScreamTicks;
  VZ_WAKE(scream_wake);
  if (rA11 == 0) {
    // The third part.
    find_part2();
    VZ_ANIMATE(3);
    back_to_normal();
    VZ_RETS;
  }
  --rA11;
  {
    const u32 ran = rA10 & 0xFFFF;
    if (ran % 88 == 0) ochar_sound_of(1);
    if (ran % 16 == 0) {
      new_process(0x201, a_scream_wave);
    }
    if (!(rA10 & 0x10000)) {
      test_strike(17, kSpareNone);
      if (rC) {
        rA10 |= 0x10000;
        if (rB2) {
          rA11 = kScreamAfterBlock;
          as_him([] { set_no_block(); });
        } else if (rA11 > kScreamAfterHit) {
          rA11 = kScreamAfterHit;
        }
      }
    }
    rA10 = (rA10 & 0xFFFF0000) | ((rA10 + 1) & 0xFFFF);
  }
  next_anirate();
  VZ_SLEEP_TO(1, scream_wake);
}

// A wave travels from the screamer's mouth for 24 ticks.
VZ_ROUTINE(scream_wave) {
  VZ_BEGIN(scream_wave);
  {
    const u32 fighter_obj = rA8;
    rA0 = ::content::stationary::move_colour(static_cast<u16>(obj(fighter_obj).ochar));
    rA3 = 24u << 16 | 6;
    make_solid_object();
    if (!rA8) VZ_SUCIDE;
    DispObj& o = obj(rA8);
    const DispObj& f = obj(fighter_obj);
    const bool left = f.oflags & kFlipX;
    set_obj_x(o, obj_x(f) + (left ? -40 : 40));
    set_obj_y(o, obj_y(f) + 24);
    o.oxvel = left ? -0x60000 : 0x60000;
    insobj(rA8);
  }
  VZ_SLEEP(24);
  delobj(rA8);
  VZ_SUCIDE;
}

// ---- rows 2, 3: the rising axe ----

// rA10 the first part's rate, rA11 the pause after it.
VZ_DECLARE(axe_body);
inline Flow axe_body(u32 rate, u32 pause) {
  rA10 = rate;
  rA11 = pause;
  return Flow::to(a_axe_body);
}
VZ_ROUTINE(stat_axe_up) {
  VZ_BEGIN(stat_axe_up);
  return axe_body(3, 10);
}
VZ_ROUTINE(stat_fast_axe_up) {
  VZ_BEGIN(stat_fast_axe_up);
  as_him([] { set_half_damage(); });
  return axe_body(2, 4);
}
VZ_ROUTINE(axe_body) {
  VZ_BEGIN(axe_body);
  init_special_act(kActAxeUp);
  ochar_sound_of(5);
  me().pstrguard = 4;
  get_char_ani2(2);
  VZ_ANIMATE(rA10);
  init_anirate(3);
  // rA10's high half: it hit.
  for (;;) {
    if (!(rA10 >> 16)) {
      test_strike(21, kSpareNone);
      if (rC) rA10 |= 0x10000;
    }
    VZ_SLEEP(1);
    next_anirate();
    if (rZ) break;
  }
  action(kActAxeBack);
  me().pstrguard = 0;
  VZ_SLEEP(rA11);
  delete_slave();
  find_part2();
  return retract_strike_act(2, kActAxeBack);
}

// ---- row 4: the reflecting stance ----

VZ_ROUTINE(stat_reflect) {
  VZ_BEGIN(stat_reflect);
  init_special_act(kActReflect);
  ochar_sound_of(7);
  get_char_ani2(3);
  VZ_ANIMATE(5);
  VZ_ANIMATE(5);
  action(kActReflectEnd);
  delete_slave();
  return retract_strike_act(4, kActReflectEnd);
}

// ---- row 5: grab and squeeze ----

VZ_ROUTINE(stat_squeeze) {
  VZ_BEGIN(stat_squeeze);
  init_special_act(kActSqueeze);
  me().pstrike = 16;
  get_char_ani2(2);
  VZ_ANIMATE(3);
  for (rA10 = 6; rA10; --rA10) {
    test_strike(16, kSpareBosses);
    if (rC) break;
    VZ_SLEEP(1);
  }
  // A loop that ran out missed: past its last sleep rC and rB2 are whatever the tick left.
  if (!rA10 || rB2) {
    VZ_SLEEP(10);
    get_char_ani2(2);
    rA0 = 5;
    VZ_JSRP(a_backwards_ani);
    back_to_normal();
    VZ_RETS;
  }
  call(a_lights_on_hit);
  carry_take(a_squeeze_victim);
  match_him_with_me_f();
  pose_him(victim_slots::kSqueezed.slot);
  {
    KeepRegs keep{rA0};
    rA0 = kVoiceStagger;
    his_group_sound();
    group_sound();
  }
  for (rA10 = 4; rA10; --rA10) {
    his_damage(8, true);
    step_frame();
    VZ_SLEEP(6);
  }
  for (rA10 = 3; rA10; --rA10) {
    step_frame();
    VZ_SLEEP(3);
  }
  action(kActSqueezeRelease);  // lets him go
  VZ_SLEEP(8);
  get_char_ani2(2);
  rA0 = 2;
  VZ_JSRP(a_backwards_ani);
  back_to_normal();
  VZ_RETS;
}

// ---- rows 7, 14, 38: ground pounds ----

// rA10: the animation (low), the rate of its first part (bits 16-23), its retraction's rate
// (bits 24-31); rA11: ticks after the pound (low), sounds before it (bit 16), the companion
// object (bit 17), the swings of the shake (bits 24-31).
VZ_DECLARE(pound_body);
inline Flow pound_body(u32 ani_rates, u32 after) {
  rA10 = ani_rates;
  rA11 = after;
  return Flow::to(a_pound_body);
}
VZ_ROUTINE(stat_quake) {
  VZ_BEGIN(stat_quake);
  return pound_body(0 | 4u << 16 | 3u << 24, 0 | 1u << 16 | 14u << 24);
}
VZ_ROUTINE(stat_pound) {
  VZ_BEGIN(stat_pound);
  return pound_body(4 | 4u << 16 | 5u << 24, 20 | 14u << 24);
}
VZ_ROUTINE(stat_pound_two) {
  VZ_BEGIN(stat_pound_two);
  return pound_body(3 | 2u << 16 | 6u << 24, 0 | 1u << 17 | 8u << 24);
}
VZ_ROUTINE(pound_body) {
  VZ_BEGIN(pound_body);
  init_special_act(kActQuake);
  if (rA11 & (1u << 17)) {
    // The companion object plays the second-table animation 0 alongside.
    VZ_SLEEP(10);
    get_char_ani2(0);
    me().pcell8 = rA9;
    {
      const u32 s8 = rA8;
      rA5 = rd32(rA9);
      gso_dmawnz();
      if (rA8) {
        make_his(rA8, s8);
        obj(rA8).oxval = obj(s8).oxval;
        obj(rA8).oyval = obj(s8).oyval;
        obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | (obj(s8).oflags & kFlipX));
        insobj(rA8);
      }
      me().pslave = rA8;
      rA8 = s8;
    }
    group_sound_of(kVoiceEffort);
  }
  get_char_ani2(rA10 & 0xFFFF);
  rA0 = (rA10 >> 16) & 0xFF;
  for (;;) {
    {
      do_next_a9_frame();
      const bool end = rZ;
      const u32 slave = me().pslave;
      if (slave && (rA11 & (1u << 17)) && !end) {
        KeepRegs keep{rA8, rA9};
        rA8 = slave;
        rA9 = me().pcell8;
        do_next_a9_frame();
        me().pcell8 = rZ ? me().pcell8 : rA9;
      }
      if (end) break;
    }
    VZ_SLEEP((rA10 >> 16) & 0xFF);
  }
  if (rA11 & (1u << 16)) {
    VZ_SLEEP(6);
    triple_sound_of(snd::kHeavySwing);
    group_sound_of(kVoiceEffort);
    VZ_ANIMATE(3);
  }
  // The pound.
  if (!he_is_airborne() && !he_is_spared()) {
    his_damage(21, true);
    rA7 = a_r_quake;
    call(a_react_xfer_him);
  }
  shake(9, rA11 >> 24);
  ochar_sound_of(content::kNameSound);
  action(kActQuakeEnd);
  if (rA11 & 0xFFFF) VZ_SLEEP(rA11 & 0xFFFF);
  VZ_ANIMATE(rA10 >> 24);
  delete_slave();
  if (rA11 & (1u << 17)) {
    back_to_normal();
    VZ_RETS;
  }
  VZ_JSRP(a_do_backup);
  back_to_normal();
  VZ_RETS;
}

// ---- rows 8, 27: invisibility ----

VZ_ROUTINE(stat_inviso_toggle) {
  VZ_BEGIN(stat_inviso_toggle);
  call(a_init_special);
  get_char_ani2(11);
  VZ_ANIMATE(2);
  create_fx(kVanishFx);
  VZ_SLEEP(6);
  if (obj(rA8).oflags2 & kInviso) {
    clear_inviso();
    set_shadow_bit();
  } else {
    set_inviso();
  }
  back_to_normal();
  VZ_RETS;
}

VZ_ROUTINE(stat_vanish) {
  VZ_BEGIN(stat_vanish);
  init_special_act(kActVanish);
  get_char_ani2(1);
  VZ_ANIMATE(3);
  create_fx(kVanishFx);
  ochar_sound_of(9);
  VZ_SLEEP(10);
  set_inviso();
  back_to_normal();
  VZ_RETS;
}

// ---- row 9: leg grab and slam ----

VZ_ROUTINE(stat_leg_grab) {
  VZ_BEGIN(stat_leg_grab);
  init_special_act(kActLegGrab);
  rsnd_big_whoosh();
  me().pstrike = 16;
  get_char_ani2(0);
  VZ_ANIMATE(3);
  test_strike(16, kSpareBosses);
  if (!rC) {
    VZ_SLEEP(16);
  } else if (rB2) {
    rsnd_big_block();
    VZ_SLEEP(24);
  } else {
    action(kActLegGrabCatch);
    rA7 = kActLegGrab;
    update_his_hit_queue();
    f_norepell.set(96);
    // He waits while my action word stays 0x608, until the slam sends him off.
    xfer_him_to_flipped_pause(kActLegGrabCatch);
    pose_him(victim_slots::kLegGrabbed.slot);
    VZ_SHAKE_HIM_UP(0x00000003, 2, 4);
    send_him(a_r_leg_slammed);
  }
  VZ_ANIMATE(5);
  back_to_normal();
  VZ_RETS;
}

// ---- row 10: the guarded strike ----

VZ_ROUTINE(stat_guard_strike) {
  VZ_BEGIN(stat_guard_strike);
  init_special_act(kActGuardStrike);
  ochar_sound_of(0);
  me().pstrguard = 4;
  me().pstrike = 18;
  get_char_ani2(1);
  VZ_ANIMATE(2);
  test_strike(18, kSpareNone);
  action(kActGuardStrikeBack);
  VZ_ANIMATE(4);
  me().pstrguard = 0;
  VZ_SLEEP(8);
  return retract_strike_act(4, kActGuardStrikeBack);
}

// ---- row 11: the gun ----

// rA10 ticks left, rA11 1 once it hit.
VZ_ROUTINE(stat_swat_gun) {
  VZ_BEGIN(stat_swat_gun);
  init_special_act(kActSwatGun);
  get_char_ani2(5);
  VZ_ANIMATE(2);
  init_anirate(2);
  rA11 = 0;
  for (rA10 = 32; rA10; --rA10) {
    if (!rA11) {
      test_strike(24, kSpareDrelmo);
      if (rC) {
        rA11 = 1;
        action(kActSwatGunHit);
        rA10 = he_is_airborne() ? 8 : 32;
      }
    }
    VZ_SLEEP(1);
    next_anirate();
  }
  delete_slave();
  update_tsl(l_swat_gun.addr());
  find_part2();
  VZ_ANIMATE(2);
  back_to_normal();
  VZ_RETS;
}

// ---- row 12: the sub-boss's grab ----

// rA0 dx, rA1 dy: move him, show his next frame, 6 ticks.
VZ_ROUTINE(grab_ani) {
  VZ_BEGIN(grab_ani);
  adjust_him_xy();
  do_next_a9_frame();
  VZ_SLEEP(6);
  VZ_RETS;
}

VZ_ROUTINE(do_wep_grab) {
  VZ_BEGIN(do_wep_grab);
  call(a_init_special);
  ochar_sound_of(1);
  me_in_back();
  get_char_ani(9);
  VZ_ACT_MFRAMEW(3, kActHold);
  for (rA10 = 6; rA10; --rA10) {
    test_strike(7, kSpareDrelmo);
    if (rC) break;
    VZ_SLEEP(1);
  }
  if (!rA10 || rB2) {
    if (rA10) rsnd_big_block();
    VZ_SLEEP(13);
    VZ_BACKWARDS_ANI(4, 9);
    back_to_normal();
    VZ_RETS;
  }
  carry_take(a_noogy_suspended);
  pose_him(victim_slots::kWepuruGrabbed.slot);
  rA10 = his_edge_room().either_under(64) ? 6 : 0;
  for (; rA10; --rA10) {
    set_obj_x(obj(rA8), obj_x(obj(rA8)) + (obj(rA8).oflags & kFlipX ? 3 : -3));
    rA0 = static_cast<u32>(-86);
    rA1 = 8;
    match_him_with_me_f();
    adjust_him_xy();
    // Held under the grabber's point, a boss standing higher than him would hang in the floor.
    lift_him_to_ground();
    VZ_SLEEP(1);
  }
  rA0 = 16;
  rA1 = static_cast<u32>(-4);
  VZ_JSRP(a_grab_ani);
  rA0 = 18;
  rA1 = static_cast<u32>(-4);
  VZ_JSRP(a_grab_ani);
  VZ_SHAKE_HIM_UP(0x00000003, 2, 4);
  send_him(a_r_grab_dropped);
  // The third part: its first frame at 2 ticks with the one test, the rest at 5.
  find_part2();
  do_next_a9_frame();
  VZ_SLEEP(2);
  test_strike(0, kSpareNone);
  VZ_ANIMATE(5);
  back_to_normal();
  VZ_JUMP(a_reaction_exit);
}

// ---- row 13 ----

VZ_ROUTINE(stat_strike_2) {
  VZ_BEGIN(stat_strike_2);
  group_sound_of(kVoiceEffort);
  ochar_sound_of(8);
  me().pstrike = 18;
  rA9 = 1;
  rA0 = 3;
  rA1 = kActTyvaskStrike;
  rA10 = 4;
  rA11 = 18;
  VZ_JSRP(a_striker_2);
  if (rC) VZ_SLEEP(10);
  return retract_strike(4);
}

// ---- row 15: lightning ----

VZ_ROUTINE(do_vezi_lightning) {
  VZ_BEGIN(do_vezi_lightning);
  init_special_act(kActLightning);
  update_tsl(l_litening.addr());
  shake(2, 16);
  get_char_ani2(12);
  VZ_ANIMATE(2);
  ochar_sound_of(5);
  rA10 = rA13;
  new_process(0x201, a_vezi_bolt);
  VZ_SLEEP(10);
  get_char_ani2(12);
  rA0 = 2;
  VZ_JSRP(a_backwards_ani2);
  back_to_normal();
  VZ_RETS;
}

namespace {
// The bolt's rA12: ticks left on the frame shown (low byte), and whether the bolt has connected.
constexpr u32 kBoltTicks = 0xFF, kBoltConnected = 0x100;
}  // namespace

// rA8 the fighter, rA10 his process. The bolt (second-table animation 24) plays at 4 ticks a
// frame and tests its strike every tick of every frame, the last one included, until it connects
// once: a bolt that went on testing would strike its victim again on each tick of his reaction.
// rA9 its script, rA11 the bolt object, rA12 as above.
VZ_ROUTINE(vezi_bolt) {
  VZ_BEGIN(vezi_bolt);
  get_char_ani2(24);
  {
    const u32 f = rA8;
    rA5 = rd32(rA9);
    gso_dmawnz();
    rA11 = rA8;
    rA8 = f;
    if (!rA11) VZ_SUCIDE;
    make_his(rA11, f);
    DispObj& b = obj(rA11);
    const bool left = obj(f).oflags & kFlipX;
    // Laid behind his point: its pictures are drawn ahead of their anchor, over the strike's box.
    set_obj_x(b, obj_x(obj(f)) + (left ? 80 : -80));
    set_obj_y(b, obj_y(obj(f)) + 28);
    b.oflags = static_cast<i16>(b.oflags | (obj(f).oflags & kFlipX));
    insobj(rA11);
  }
  rA12 = 0;
  for (;;) {
    {
      const u32 s8 = rA8;
      rA8 = rA11;
      do_next_a9_frame();
      const bool end = rZ;
      rA8 = s8;
      if (end) break;
      rA12 = (rA12 & kBoltConnected) | 4;
    }
    for (; rA12 & kBoltTicks; --rA12) {
      if (!(rA12 & kBoltConnected)) {
        const u32 s12 = rA12;
        KeepRegs keep{rA13};
        rA13 = rA10;
        test_strike(31, kSpareBosses);
        rA12 = s12 | (rC ? kBoltConnected : 0);
      }
      VZ_SLEEP(1);
    }
  }
  shake(12, 6);
  delobj(rA11);
  VZ_SUCIDE;
}

// ---- row 25: the fan lift ----

// rA10 ticks left, rA11 ticks run | 0x10000 once it connected.
VZ_ROUTINE(stat_do_fan_lift) {
  VZ_BEGIN(stat_do_fan_lift);
  init_special_act(kActFanLift);
  get_char_ani2(1);
  VZ_ANIMATE(4);
  ochar_sound_of(2);
  init_anirate(4);
  rA11 = 0;
  for (rA10 = 192; rA10; --rA10) {
    if ((rA11 & 0xFFFF) % 12 == 0) {
      new_process(0x201, a_fan_gust);
    }
    if (!(rA11 & 0x10000)) {
      test_strike(18, kSpareNone);
      if (rC) {
        rA11 |= 0x10000;
        rA10 = rB2 ? 80 : 16;
      }
    }
    ++rA11;
    VZ_SLEEP(1);
    next_anirate();
  }
  find_part2();
  VZ_ANIMATE(4);
  back_to_normal();
  VZ_RETS;
}

// A gust blows from the fan towards him for 16 ticks.
VZ_ROUTINE(fan_gust) {
  VZ_BEGIN(fan_gust);
  {
    const u32 f = rA8;
    rA0 = ::content::stationary::move_colour(static_cast<u16>(obj(f).ochar));
    rA3 = 4u << 16 | 20;
    make_solid_object();
    if (!rA8) VZ_SUCIDE;
    DispObj& o = obj(rA8);
    const bool left = obj(f).oflags & kFlipX;
    set_obj_x(o, obj_x(obj(f)) + (left ? -30 : 30));
    set_obj_y(o, obj_y(obj(f)) + 30);
    o.oxvel = left ? -0x80000 : 0x80000;
    o.oyvel = -0x10000;
    insobj(rA8);
  }
  VZ_SLEEP(16);
  delobj(rA8);
  VZ_SUCIDE;
}

// ---- row 26: the flash ----

VZ_ROUTINE(stat_flash) {
  VZ_BEGIN(stat_flash);
  update_tsl(l_flash.addr());
  rA10 = rA13;
  new_process(0x11F, a_flash_proc);
  VZ_RETS;
}

// rA10 the fighter's process, rA11 flashes left.
VZ_ROUTINE(flash_proc) {
  VZ_BEGIN(flash_proc);
  for (rA11 = 10; rA11; --rA11) {
    if (fighter(rA10).pflags & kFlagTakenOver) break;
    {
      KeepRegs keep{rA13};
      rA13 = rA10;
      player_swpal(static_cast<u32>(
          static_cast<i32>(character_whites.get(static_cast<u16>(obj(rA8).ochar) % kCharacters))));
      ochar_sound_of(12);
    }
    VZ_SLEEP(3);
    {
      KeepRegs keep{rA13};
      rA13 = rA10;
      call(a_player_normpal);
    }
    VZ_SLEEP(3);
  }
  {
    KeepRegs keep{rA13};
    rA13 = rA10;
    call(a_player_normpal);
  }
  VZ_SUCIDE;
}

// ---- row 28 ----

VZ_ROUTINE(stat_spin) {
  VZ_BEGIN(stat_spin);
  init_special_act(kActSpin);
  get_char_ani2(12);
  VZ_ANIMATE(2);
  ochar_sound_of(15);
  shake(kBodyShake >> 16, kBodyShake & 0xFFFF);
  init_anirate(2);
  for (rA10 = 16; rA10; --rA10) {
    test_strike(26, kSpareBosses);
    if (rC) break;
    VZ_SLEEP(1);
    next_anirate();
  }
  if (rA10) {
    // The hit parks him where he is: caught in the air he would hang there with his fall's
    // speed and gravity and no process to land him, so he falls to the ground instead.
    if (he_is_airborne()) send_him(a_fall_on_my_back);
    action(kActSpinHit);
    VZ_SLEEP(48);
    // Parked, he waits for whoever takes him over: nothing does, so the pause's end lets him go.
    if (his_process() && proc(his_process()).pwake == wait_forever_wake.address())
      send_him(a_reaction_exit);
  }
  find_part2();
  return retract_strike(2);
}

// ---- row 29: the shock grab ----

// Poses him and puts him at his entry of shocker_offsets from me, on his ground or above it.
VZ_ROUTINE(shocker_lineup) {
  VZ_BEGIN(shocker_lineup);
  pose_him(victim_slots::kShocked.slot);
  match_him_with_me_f();
  {
    const u32 off = shocker_offsets.get(static_cast<u16>(obj(his_object()).ochar) % kCharacters);
    adjust_him_xy(static_cast<i32>(static_cast<i16>(off & 0xFFFF)),
                  static_cast<i32>(static_cast<i16>(off >> 16)));
  }
  // Lined up by my point, a victim who stands lower than me would hang in the floor.
  lift_him_to_ground();
  VZ_RETS;
}

VZ_ROUTINE(stat_shock_grab) {
  VZ_BEGIN(stat_shock_grab);
  call(a_init_special);
  {
    const bool far = x_distance() > 68;
    bool blocking = false;
    {
      KeepRegs keep{rA3, rA4, rA5};
      rA5 = 0;
      is_he_blocking();
      blocking = rC;
    }
    rC = (far || blocking || he_is_airborne()) ? 0 : 1;
  }
  get_char_ani2(0);
  if (!rC) {
    VZ_ACT_MFRAMEW(3, kActShockGrabMiss);
    back_to_normal();
    VZ_RETS;
  }
  action(kActShockGrab);
  group_sound_of(kVoiceDeath);
  ochar_sound_of(5);
  his_damage(32, true);
  carry_take(a_held_by_grab);
  VZ_ANIMATE(3);
  VZ_JSRP(a_shocker_lineup);
  for (rA10 = 8; rA10; --rA10) {
    call(a_lights_on_hit);
    {
      KeepRegs mine{rA8, rA13};
      rA8 = his_object();
      rA13 = his_process();
      call(rA10 & 1 ? a_player_normpal : a_player_froze_pal);
    }
    VZ_SHAKE_HIM_UP(0x00000002, 2, 1);
  }
  send_him(a_r_shock_fall);
  VZ_ANIMATE(3);
  back_to_normal();
  VZ_RETS;
}

// ---- row 30: the drill ----

// rA10 ticks left, rA11 ticks run | 0x10000 hit | 0x20000 blocked.
VZ_ROUTINE(stat_drill) {
  VZ_BEGIN(stat_drill);
  call(a_init_special);
  get_char_ani2(0);
  VZ_ACT_MFRAMEW(4, kActDrill);
  me().pstrike = 20;
  init_anirate(2);
  rA11 = 0;
  for (rA10 = 128; rA10; --rA10) {
    if ((rA11 & 0xFFFF) % 7 == 0) ochar_sound_of(8 + (rA11 & 0xFFFF) / 7 % 3);
    test_strike(20, kSpareNone);
    if (rC) {
      rA11 = rB2 ? 0x30000 : 0x10000;
      // The shredding runs while this process keeps the drilling action: it is told which.
      if (!rB2) rA10 = rA13, spray_blood(13);
      break;
    }
    ++rA11;
    VZ_SLEEP(1);
    next_anirate();
  }
  if (rA11 & 0x10000) {
    for (rA10 = 0; rA10 < 48; ++rA10) {
      if (rA10 % 5 == 0) ochar_sound_of(5 + rA10 / 5 % 3);
      VZ_SLEEP(1);
      next_anirate();
    }
    action(kActWalk);
    rC = his_edge_room().either_under(64) ? 1 : 0;
    if (rC) {
      // The recoil.
      am_i_airborn();
      if (rC) {
        rA9 = kAniKnockdown;
        VZ_FLIGHT(0x38000, -0x60000, 0x8000, 5);
        VZ_JUMP(a_land_on_my_back);
      }
      for (rA10 = 0x70000; rA10 >= 0x1000; rA10 >>= 1) {
        away_x_vel(rA10);
        VZ_SLEEP(1);
      }
      call(a_stop_me);
      for (;;) {
        get_his_dog();
        if (static_cast<i32>(rA0) <= 80) break;
        VZ_SLEEP(1);
      }
      back_to_normal();
      VZ_RETS;
    }
  }
  get_char_ani2(0);
  do_next_a9_frame();
  VZ_SLEEP(6);
  back_to_normal();
  VZ_RETS;
}

// ---- rows 31-33: the bosses' strikes ----

// rA9 the animation, rA10 test ticks, rA11 strike row (the action word's high bits: row 33's
// own and its recovery word).
VZ_DECLARE(boss_strike);
inline Flow boss_strike(u32 ani, u32 test_ticks, u32 strike_row) {
  rA9 = ani;
  rA10 = test_ticks;
  rA11 = strike_row;
  return Flow::to(a_boss_strike);
}
VZ_ROUTINE(stat_boss_kick) {
  VZ_BEGIN(stat_boss_kick);
  rsnd_big_whoosh();
  return boss_strike(4, 3, 0);
}
VZ_ROUTINE(stat_boss_kick2) {
  VZ_BEGIN(stat_boss_kick2);
  return boss_strike(5, 4, 1);
}
VZ_ROUTINE(stat_boss_uppercut) {
  VZ_BEGIN(stat_boss_uppercut);
  return boss_strike(6, 3, 2 | static_cast<u32>(kActUppercut) << 16);
}
VZ_ROUTINE(boss_strike) {
  VZ_BEGIN(boss_strike);
  ochar_sound_of(3);
  push(rA11 >> 16);
  rA1 = rA11 >> 16;
  rA11 &= 0xFFFF;
  rA0 = 3;
  VZ_JSRP(a_striker);
  if (pop()) {
    action(kActUppercutBack);
    VZ_SLEEP(rC ? 29 : 16);
  } else {
    VZ_SLEEP(rC ? 18 : 8);
  }
  return retract_strike_act(4, kActKickBack);
}

// ---- row 34: the sub-boss's roar ----

VZ_ROUTINE(do_wep_roar) {
  VZ_BEGIN(do_wep_roar);
  call(a_init_special);
  ochar_sound_of(2);
  get_char_ani(8);
  VZ_ANIMATE(3);
  VZ_SLEEP(10);
  return retract_strike(3);
}

// ---- row 35: Vorth's grab and pound ----

VZ_ROUTINE(do_zv_grab) {
  VZ_BEGIN(do_zv_grab);
  call(a_init_special);
  ochar_sound_of(1);
  get_char_ani(9);
  VZ_ACT_MFRAMEW(3, kActHold);
  for (rA10 = 6; rA10; --rA10) {
    test_strike(7, kSpareBosses);
    if (rC) break;
    VZ_SLEEP(1);
  }
  if (!rA10 || rB2) {
    if (rA10) rsnd_big_block();
    VZ_SLEEP(32);
    back_to_normal();
    VZ_RETS;
  }
  xfer_him_to_flipped_pause(kActThrowing);
  fighter(rA13).pcell8 = a_vorth_grab.address();
  VZ_JSRP(a_vorth_edge_of_world_lineup);
  VZ_SHAKE_HIM_UP(0x00000003, 2, 3);
  for (rA10 = 4; rA10; --rA10) {
    f_norepell.set(64);
    step_frame();
    his_damage(10, false);
    as_him([] { spray_blood(1); });
    rsnd_big_smack();
    VZ_SLEEP(8);
  }
  send_him(a_r_roundhouse_hit);
  return retract_strike(4);
}

// ---- rows 37, 40: flurries with their own ends ----

// In the process: pcell8 the animation (low) and rate, pcell9 the strike row (low) and the
// watched switch code, pweapon 1 for the effects' flurry. rA10 ticks run, rA11 the end's ticks.
VZ_DECLARE(flurry_fx_body);
VZ_ROUTINE(stat_flurry_fx) {
  VZ_BEGIN(stat_flurry_fx);
  me().pcell8 = 1 | 2u << 16;
  me().pcell9 = 17 | static_cast<u32>(kLowKick) << 16;
  me().pweapon = 1;
  rA1 = kActFlurryFx;
  VZ_JUMP(a_flurry_fx_body);
}
VZ_ROUTINE(stat_twirl) {
  VZ_BEGIN(stat_twirl);
  me().pcell8 = 0 | 6u << 16;
  me().pcell9 = 20 | static_cast<u32>(kHighPunch) << 16;
  me().pweapon = 0;
  rA1 = kActFlurry;
  VZ_JUMP(a_flurry_fx_body);
}

VZ_DECLARE(flurry_effect);

namespace {
u32 since_press(u32 code) {
  return ticks_since_stamp(last_switch_ram.get(2 * (code % kSwitchCodes)));
}
// A pair of mirrored effect objects either side of the fighter, each playing second-table entry
// 2 (its whirlwind) in a process of its own.
void flurry_effects() {
  const u32 s8 = rA8, s9 = rA9;
  get_char_ani2(2);
  const u32 script = rA9, frame = rd32(rA9);
  for (i32 side : {-1, 1}) {
    rA5 = frame;
    gso_dmawnz();
    if (!rA8) break;
    make_his(rA8, s8);
    set_obj_x(obj(rA8), obj_x(obj(s8)) + 40 * side);
    set_obj_y(obj(rA8), obj_y(obj(s8)));
    if (side < 0) obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | kFlipX);
    insobj(rA8);
    const u32 o = rA8;
    rA8 = s8;
    rA0 = o;
    rA10 = o;
    rA9 = script;
    new_process(0x201, a_flurry_effect);
  }
  rA8 = s8;
  rA9 = s9;
}
}  // namespace

VZ_ROUTINE(flurry_fx_body) {
  VZ_BEGIN(flurry_fx_body);
  call(a_init_special_act);
  get_char_ani2(me().pcell8 & 0xFFFF);
  init_anirate(me().pcell8 >> 16);
  for (rA10 = me().pweapon ? 20 : 6; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  rA11 = 32;
  for (rA10 = 0;; ++rA10) {
    VZ_SLEEP(1);
    next_anirate();
    if (me().pweapon && rA10 % 20 == 0) {
      ochar_sound_of(9);
      KeepRegs keep{rA10};
      flurry_effects();
    }
    if (since_press(me().pcell9 >> 16) > 14) break;
    test_strike(me().pcell9 & 0xFFFF, kSpareNone);
    if (rC) {
      // A blocked twirl leaves its victim unable to block for its longer end; a blocked flurry
      // of effects ends as a hit does.
      if (rB2 && !me().pweapon) {
        as_him([] { set_no_block(); });
        rA11 = 48;
      }
      break;
    }
  }
  if (!me().pweapon && rA11 == 32) {
    // The twirl slides away from an opponent near an edge.
    if (his_edge_room().either_under(64)) rA11 = 48 | 0x10000;
  }
  init_anirate(3);
  for (rA10 = 0; rA10 < (rA11 & 0xFFFF); ++rA10) {
    if ((rA11 & 0x10000) && rA10 < 24) {
      away_x_vel(0x60000);
    } else if (rA11 & 0x10000) {
      call(a_stop_me);
    }
    VZ_SLEEP(1);
    next_anirate();
  }
  call(a_stop_me);
  VZ_JUMP(a_reaction_exit);
}

// rA10 the effect object, rA9 its script: it plays the script's four frames over 20 ticks.
VZ_ROUTINE(flurry_effect) {
  VZ_BEGIN(flurry_effect);
  rA8 = rA10;
  VZ_ANIMATE(5);
  delobj(rA8);
  VZ_SUCIDE;
}

}  // namespace vz
