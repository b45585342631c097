#include "game/fighters/grabs.h"

#include "content/combo_content.h"
#include "game/effects/blood.h"
#include "game/fighters/control.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/victim_slots.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace cc = content::combos;

FighterData& me() { return fighter(rA13); }

u32 packed(cc::Offset o) {
  return static_cast<u32>(static_cast<u16>(o.y)) << 16 | static_cast<u16>(o.x);
}

// What the three members do differently.
enum Member : u32 { kGrab6, kGrab36, kGrab39 };
struct GrabMember {
  u32 strike;         // the grab's strike number
  bool jump_voice;    // the start sound
  u32 ani;            // the grab animation (bit 7: second table)
  bool missed_pause;  // a missed grab holds action 0x61B for 13 ticks first
  u32 shakes;         // the shakes once he is held
};
constexpr GrabMember kMembers[] = {
    {20, true, 0x81, true, 3},
    {16, false, 0x81, false, 2},
    {7, true, 38, true, 3},
};
constexpr u32 kGrabRate = 3, kGrabTest = 6, kMissedPause = 13, kMissedFrame = 6;
constexpr u32 kHeldAni = victim_slots::kGrabHeld.slot, kSoundGrab = 6, kSoundPunch = 12;
constexpr u32 kShakeOffset = 0x30003, kShakeTicks = 3;
constexpr u32 kPunchRate = 3, kEndWait = 16, kEndFrames = 4, kEndRate = 4, kEndRate36 = 5;
constexpr u32 kHeldRate = 2, kTapChecks = 3, kTapCheckGap36 = 4, kPunchShakeAmp = 9,
              kPunchShakeSwings = 6;
constexpr u32 kVictimShake = 5, kVictimShakes = 4;
// The final boss's single punch.
constexpr u32 kVetraPunchStrike = 6, kVetraPunchRate = 4, kVetraPunchWait = 20, kVetraLower = 32;
constexpr i16 kNoGrabVictim = 24;

const GrabMember& member() { return kMembers[me().pcell9 % 3]; }
Member which() { return static_cast<Member>(me().pcell9 % 3); }

// rA9 := the grab animation's frame `k` posed on the attacker.
void pose_grab(u32 k) {
  const u32 ani = member().ani;
  rA9 = (ani & 0x7F) | k << 16;
  if (ani & 0x80)
    pose2_a9();
  else
    pose_a9();
}

// The line-up routine in rA10, which it may not keep.
void line_up() {
  KeepRegs keep{rA10, rA11};
  call(rA10);
}

void tap_check() {
  get_tsl(l_lp.addr());
  if (rA1 > kTapTicks) me().pstrike_time = 1;
}

void punch_effects(bool blood_and_shake) {
  if (blood_and_shake) {
    const u32 s8 = rA8;
    rA8 = his_object();
    spray_blood(1);
    rA8 = s8;
    KeepRegs keep{rA1, rA7};
    rA8 = his_object();
    new_process(kGrabShakeId, a_grab_shake_proc);
    // Other kinds share the id with small layouts; the shake keeps its object in a fighter's.
    if (rA0) use_layout<FighterData>(rA0);
    rA8 = s8;
  }
}

// The grab's reach: its strike, start sound and animation (rA9), its rate and hold act (rA0, rA1)
// for the strike test.
void grab_reach() {
  call(a_init_special);
  me().pstrike = static_cast<i16>(member().strike);
  if (member().jump_voice) {
    group_sound(kVoiceJump);
  }
  rA9 = member().ani & 0x7F;
  if (member().ani & 0x80) get_char_ani2();
  rA0 = kGrabRate;
  rA1 = kActHold;
}

// He is caught: he is parked held in front of the attacker, and rA10 is the member's line-up.
void hold_him() {
  call(a_lights_on_hit);
  ochar_sound(kSoundGrab);
  me_in_front();
  {
    KeepRegs keep{rA9};
    takeover_him(a_noogy_suspended);
    rA9 = kHeldAni | 1 << 16;
    pose_him_a9();
  }
  rA10 = which() == kGrab6    ? a_grab_lineup
         : which() == kGrab36 ? a_grab_lineup_2
                              : a_vonoog_lineup_1;
}

// Moves him from where the line-up held him. The holds lower him: a victim whose ground lies
// higher than the attacker's (a boss held by a smaller fighter) would hang in the floor.
void lower_him(i32 dx, i32 dy) {
  adjust_him_xy(dx, dy);
  lift_him_to_ground();
}

// One punch lands: its damage, sounds and effects; the last one lets him go.
void punch_lands() {
  rA0 = static_cast<u32>(kGrabPunchDamage);
  damage_to_him();
  rA14 = static_cast<u32>(kGrabPunchDamage);
  add_combo_damage();
  inc_his_p_hit();
  const bool last = me().pcount_word == 1 || me().pstrike_time;
  if (which() == kGrab36) {
    rsnd_big_smack();
    his_group_sound(kVoicePain);
    punch_effects(!last);
  } else {
    his_group_sound(kVoicePain);
    ochar_sound(kSoundPunch);
    punch_effects(true);
  }
  if (last) {
    xfer_otherguy(a_r_last_noogy);
    dec_his_p_hit();
  }
}

}  // namespace

const GameArray<u32, kCharacters> grab_offsets{
    "grab_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, packed(cc::grab_offset(static_cast<int>(ch))));
    }};
const GameArray<u32, kCharacters> vetra_grab_offsets{
    "vetra_grab_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, packed(cc::vetra_grab_offset(static_cast<int>(ch))));
    }};

VZ_DECLARE(grab_n_punch);

VZ_ROUTINE(do_grab_n_punch) {
  VZ_BEGIN(do_grab_n_punch);
  me().pcell9 = kGrab6;
  VZ_JUMP(a_grab_n_punch);
}
VZ_ROUTINE(do_grab_n_punch_2) {
  VZ_BEGIN(do_grab_n_punch_2);
  me().pcell9 = kGrab36;
  VZ_JUMP(a_grab_n_punch);
}
VZ_ROUTINE(do_vetra_grab_n_punch) {
  VZ_BEGIN(do_vetra_grab_n_punch);
  me().pcell9 = kGrab39;
  VZ_JUMP(a_grab_n_punch);
}

VZ_ROUTINE(grab_n_punch) {
  VZ_BEGIN(grab_n_punch);
  grab_reach();
  // The final boss does not try to grab the bigger boss at all: a caught one would be parked by
  // the grab's reaction with nothing to let him go.
  if (which() == kGrab39 && obj(his_object()).ochar == kNoGrabVictim) goto missed;
  rA10 = kGrabTest;
  rA11 = member().strike;
  VZ_JSRP(a_striker);
  if (!rC || rB2) goto missed;
  hold_him();
  VZ_JSRP(a_edge_of_world_lineup);
  if (which() == kGrab39) {
    lower_him(0, kVetraLower);
  }
  VZ_SHAKE_HIM_UP(kShakeOffset, kShakeTicks, member().shakes);
  switch (which()) {
    case kGrab6:
      rA0 = 16;
      adjust_him_x();
      do_next_a9_frame();
      VZ_SLEEP(4);
      lower_him(16, 5);
      do_next_a9_frame();
      VZ_SLEEP(4);
      rA0 = kHeldAni;
      pose_him_a0();
      do_next_a9_frame();
      VZ_SLEEP(4);
      break;
    case kGrab36:
      VZ_SLEEP(2);
      do_next_a9_frame();
      lower_him(53, 8);
      VZ_SLEEP(10);
      break;
    case kGrab39:
      adjust_him_xy(16, static_cast<u32>(-14));
      do_next_a9_frame();
      VZ_SLEEP(4);
      adjust_him_xy(22, static_cast<u32>(-24));
      do_next_a9_frame();
      VZ_SLEEP(15);
      // One punch; the strike's own reaction lets him go.
      VZ_ANIMATE(kVetraPunchRate);
      strike_check_a0(kVetraPunchStrike);
      VZ_SLEEP(kVetraPunchWait);
      VZ_ANIMATE(kVetraPunchRate);
      VZ_RETS;
  }
  me().pstrike_time = 0;
  me().pcount_word = kGrabPunches;
punch:
  VZ_ANIMATE(kPunchRate);
  punch_lands();
  if (me().pcount_word == 1 || me().pstrike_time) {
    VZ_SLEEP(kEndWait);
    if (which() == kGrab36) {
      VZ_ANIMATE(kEndRate36);
      VZ_RETS;
    }
    VZ_ANIMATE_A0_FRAMES(kEndFrames, kEndRate);
    VZ_RETS;
  }
  if (which() == kGrab36) {
    for (me().pcell8 = 0; me().pcell8 < kTapChecks; ++me().pcell8) {
      VZ_SLEEP(kTapCheckGap36);
      tap_check();
    }
  } else {
    rA11 = kHeldAni;
    get_his_a11_ani();
    for (me().pcell8 = 0; me().pcell8 < kTapChecks; ++me().pcell8) {
      do_next_a11_for_a10();
      VZ_SLEEP(kHeldRate);
      tap_check();
    }
  }
  me().pcount_word = static_cast<u16>(me().pcount_word - 1);
  goto punch;
missed:
  if (member().missed_pause) {
    me().paction = kActGrabMissed;
    VZ_SLEEP(kMissedPause);
  }
  if (which() == kGrab39) as_him([] { clear_inviso(); });
  pose_grab(1);
  VZ_SLEEP(kMissedFrame);
  pose_grab(0);
  VZ_SLEEP(kMissedFrame);
  VZ_RETS;
}

VZ_ROUTINE(noogy_suspended) {
  VZ_BEGIN(noogy_suspended);
  f_norepell.set(4);
  get_his_action();
  if (static_cast<i16>(rA1) == kActHold) VZ_SLEEP_TO(2, a_noogy_suspended);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(edge_of_world_lineup) {
  VZ_BEGIN(edge_of_world_lineup);
  line_up();
  get_his_dfe();
  if (rA5 >= kEdgeRoom && rA6 > kEdgeRoom) VZ_RETS;
  {
    // Recorded for the push-apart and given to the object, which moves with it either way.
    is_he_right();
    const i32 v = rC ? -kEdgeSlideSpeed : kEdgeSlideSpeed;
    obj(rA8).oxvel = v;
    set_x_vel(static_cast<u32>(v));
  }
  for (me().pcell8 = 0; me().pcell8 < kEdgeSlideTicks; ++me().pcell8) {
    VZ_SLEEP(1);
    line_up();
  }
  call(a_stop_me);
  line_up();
  VZ_RETS;
}

VZ_ROUTINE(grab_lineup) {
  VZ_BEGIN(grab_lineup);
  match_him_with_me_f();
  rA0 = grab_offsets.addr();
  adjust_him_tbl();
  VZ_END;
}

VZ_ROUTINE(vonoog_lineup_1) {
  VZ_BEGIN(vonoog_lineup_1);
  match_him_with_me_f();
  rA0 = vetra_grab_offsets.addr();
  adjust_him_tbl();
  VZ_END;
}

VZ_ROUTINE(grab_lineup_2) {
  VZ_BEGIN(grab_lineup_2);
  match_him_with_me_f();
  adjust_him_xy(static_cast<u32>(-96), static_cast<u32>(-16));
  // Lined up by my hold point, a victim whose ground lies more than 16 px above mine (a boss)
  // would hang in the floor.
  lift_him_to_ground();
  VZ_END;
}

// The screen and the victim shake with a punch.
VZ_ROUTINE(grab_shake_proc) {
  VZ_BEGIN(grab_shake_proc);
  shake_a11(kPunchShakeAmp << 16 | kPunchShakeSwings);
  VZ_SHAKE_A8_UP(kVictimShake, kShakeTicks, kVictimShakes);
  VZ_SUCIDE;
}

}  // namespace vz
