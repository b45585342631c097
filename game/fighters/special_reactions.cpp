// The reactions of special attacks, the reel-in and the held launch.
#include "game/fighters/special_reactions.h"

#include <cstdlib>

#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/buttons.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/drone_watch.h"
#include "game/fighters/falls.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "host/machine/regs.h"

namespace vz {

// One flag per side, indexed by side(). r_shocked sets the entry of the fighter who was struck,
// not of the one who struck.
const GameArray<u8, 2> l_vezi_zap_hit{"l_vezi_zap_hit"};

// A wake address used here as a sign of what the attacker is doing: r_dragged holds the victim
// while the attacker's process has this address in pwake.
VZ_DEFINE_WAKE(zorrin_dragging);
// The point where r_reeled_in resumes after its one-tick sleep. The pull is worked out afresh
// there from the count kept in pscratch.
VZ_DEFINE_WAKE(net_struggle);

namespace {

// Speeds and gravities are 16.16 fixed point, so this adds half a pixel a tick to the falling
// speed on each tick.
constexpr i32 kHalfGravity = 0x8000;
constexpr u32 kFlightRate = 5;
constexpr u32 kFxSlamVanish = 0x18, kFxBwFlash = 0x35, kFxBlowUp = 0x36;
// A flag bit kept in pscratch above the tick count, which fills the low byte. It must stay outside
// 0xFF, because r_wander ends when the low byte reaches zero.
constexpr i16 kTowardsA11 = 0x100;

// Resolved through rA13, the running process. Code that creates another process must put rA13 back
// before using this, as r_flash_rebound does.
FighterData& me() { return fighter(rA13); }
bool human() { return me().pflags & kFlagHuman; }
// The victim's own side, found by comparing rA8 with player 1's object. Any other value counts as
// player 2, so rA8 must still hold the fighter's object here.
u32 side() { return rA8 == p1_obj.get() ? 0 : 1; }

void start_with(u32 variant, u32 branch, u32 hook) { reaction_start(variant, branch, hook); }
void shake(u32 word) { reaction_shake(word); }
// The flight registers: a away (negative: towards), b upwards, gravity g.
void set_flight(i32 a, i32 b, i32 g, u32 rate = kFlightRate, u32 ani = kAniKnockdown) {
  rA0 = static_cast<u32>(a);
  // Screen y grows downwards, so the upward speed is negated here and callers pass it positive.
  // With b 0x60000 and g 0x6000 he starts at 6 px a tick and tops out after 16 ticks. Call this
  // last before the flight, since these registers are easily overwritten.
  rA1 = static_cast<u32>(-b);
  rA2 = static_cast<u32>(g);
  rA3 = rate;
  rA9 = ani;
}
// Pixels between the two fighters, and how far above the ground line the victim stands.
i32 his_distance() { return std::abs(obj_x(obj(rA8)) - obj_x(obj(his_object()))); }
// Positive above the ground line, because y grows downwards: with the ground at 220 and the object
// at 60 the height is 160.
i32 height_of(u32 o) { return ground_y.get() - obj_y(obj(o)); }
bool airborne() {
  am_i_airborn();
  return rC != 0;
}
void stop() { call(a_stop_me); }

// Shows frame `k` (clamped to the last) of the part that starts at script address rA9.
void show_part_frame(u32 k) {
  u32 a = rA9;
  // Frames are 32-bit words closed by a zero word. The walk looks one word ahead, so with three
  // frames and k of 10 it stops on the third and never lands on the end mark.
  for (u32 i = 0; i < k && rd32(a + 4) != 0; ++i) a += 4;
  rA9 = a;
  do_next_a9_frame();
}
// Frame k of animation n's first part; of its second part.
void show_frame(u32 n, u32 k) {
  get_char_ani(n);
  show_part_frame(k);
}
void show_part2_frame(u32 n, u32 k) {
  find_ani_part2(n);
  show_part_frame(k);
}
// Used as a frame number to mean the final one. It relies on show_part_frame stopping at the word
// before the end mark.
constexpr u32 kLast = 0xFFFF;
// Animation n's second part at `rate` ticks a frame, stepped with next_anirate.
void play_part2(u32 n, u32 rate) {
  find_ani_part2(n);
  init_anirate(rate);
}
void play_from_start(u32 n, u32 rate) {
  get_char_ani(n);
  init_anirate(rate);
}

}  // namespace

// ---- the knock-downs and stumbles ----

VZ_DECLARE(r_knockdown_7);
VZ_ROUTINE(r_knockdown_7) {
  VZ_BEGIN(r_knockdown_7);
  start_with(0, 7, 0);
  group_sound_of(kVoiceSwept);
  away_x_vel(0x30000);
  set_flight(0x38000, 0x60000, 0x6000, 4);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_DECLARE(r_suspended);
VZ_ROUTINE(r_suspended) {
  VZ_BEGIN(r_suspended);
  start_with(0, 1, 0);
  VZ_JUMP(a_suspend_wait_action);
}

VZ_DECLARE(r_stab_flurry);
VZ_ROUTINE(r_stab_flurry) {
  VZ_BEGIN(r_stab_flurry);
  start_with(0, 0, 0);
  // A larger y is lower on the screen, so this lifts a victim who is below his ground back onto it
  // and leaves one above it alone.
  if (obj_y(obj(rA8)) > me().pground) set_obj_y(obj(rA8), me().pground);
  set_half_damage();
  shake(0x5000A);
  away_x_vel(0x30000);
  call(a_death_scream);
  play_part2(kAniStagger, 3);
  rA10 = 48;
  do {
    next_anirate();
    // The count runs from 48 down to 1, so blood and the stab sound come on the first pass and
    // every sixth one after it, at 48, 42 and so on to 6: eight times in 48 ticks.
    if (rA10 % 6 == 0) {
      spray_blood(5);
      rsnd_stab();
    }
    VZ_SLEEP(1);
  } while (--rA10);
  VZ_JUMP(a_reaction_exit);
}

VZ_DECLARE(r_gut_hit);
VZ_ROUTINE(r_gut_hit) {
  VZ_BEGIN(r_gut_hit);
  start_with(0, 0, 0);
  spray_blood(9);
  group_sound_of(kVoicePain);
  find_ani_part2(kAniStagger);
  shake(0x3000C);
  VZ_ANIMATE_A0_FRAMES(13, 4);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(r_null_speared) {
  VZ_BEGIN(r_null_speared);
  start_with(0, 0, 0);
  // The stumble takes its speed as an argument, here 4 px a tick, so control is passed on by
  // returning the helper's result instead of by a jump.
  return stumble_back_vel(0x40000);
}

// A bleeding cut, half damage and the attacker's cry on top.
VZ_DECLARE(r_cut_stagger);
VZ_ROUTINE(r_cut_stagger) {
  VZ_BEGIN(r_cut_stagger);
  set_half_damage();
  his_ochar_sound_of(1);
  VZ_JUMP(a_r_hat_bleed);
}

VZ_DECLARE(r_stumble_bleeding);
VZ_ROUTINE(r_stumble_bleeding) {
  VZ_BEGIN(r_stumble_bleeding);
  shake(0x40006);
  group_sound_of(kVoicePain);
  his_ochar_sound_of(5);
  spray_blood(0x0B);
  start_with(a_air_fall, 0, 0);
  return stumble_back_vel(0x40000);
}

VZ_DECLARE(r_stumble_smack);
VZ_ROUTINE(r_stumble_smack) {
  VZ_BEGIN(r_stumble_smack);
  me().plasthit = 0x218;
  rsnd_big_smack();
  start_with(a_air_med_fall, 0, 0);
  group_sound_of(kVoiceFall);
  shake(0x40004);
  VZ_JUMP(a_stumble_back_3);
}

VZ_DECLARE(r_stumble_voice);
VZ_ROUTINE(r_stumble_voice) {
  VZ_BEGIN(r_stumble_voice);
  me().plasthit = 0x626;
  his_ochar_sound_of(0x10);
  start_with(a_air_med_fall, 0, 0);
  group_sound_of(kVoicePain);
  VZ_JUMP(a_stumble_back_3);
}

VZ_DECLARE(r_stumble_shaken);
VZ_ROUTINE(r_stumble_shaken) {
  VZ_BEGIN(r_stumble_shaken);
  rsnd_big_smack();
  set_half_damage();
  start_with(a_air_med_fall, 0, 0);
  shake(0x30003);
  group_sound_of(kVoicePain);
  VZ_JUMP(a_stumble_back_3);
}

VZ_DECLARE(r_stagger_mid);
VZ_ROUTINE(r_stagger_mid) {
  VZ_BEGIN(r_stagger_mid);
  me().plasthit = 0x29;
  start_with(a_air_med_fall, 2, 0);
  shake(0x40004);
  away_x_vel(0x30000);
  VZ_ANIMATE_A9(kAniStagger | 4u << 16);
  VZ_JUMP(a_reaction_exit);
}

VZ_DECLARE(r_stagger_bloody);
VZ_ROUTINE(r_stagger_bloody) {
  VZ_BEGIN(r_stagger_bloody);
  me().plasthit = 0x11F;
  spray_blood(2);
  spray_blood(3);
  start_with(a_air_fall, 2, a_corner_hook_1);
  group_sound_of(kVoicePain);
  away_x_vel(0x40000);
  VZ_ANIMATE_A9(kAniStagger | 4u << 16);
  VZ_JUMP(a_reaction_exit);
}

// The bite: the bat's finish when his projectile is at the victim's throat, else the standard
// stumble.
VZ_DECLARE(r_bite_test);
VZ_ROUTINE(r_bite_test) {
  VZ_BEGIN(r_bite_test);
  if (fighter(his_process()).pstrike == kBiteStrike) {
    get_his_proj_proc();
    if (!rZ && proc(rA0).pa8) {
      // The shot's picture hangs below its anchor (the thrower's): its top is what meets the throat.
      const i32 h = ground_y.get() - highest_of(proc(rA0).pa8);
      // The bite needs the top of the shot 104 to 118 px above the ground line, both ends
      // included. With the ground at 220, a top at y 110 gives 110 and bites; a top at y 130 gives
      // 90 and falls through to the stumble, with f_death cleared.
      if (h >= 104 && h <= 118) {
        f_death.set(1);
        VZ_JUMP(a_r_bat_bite);
      }
    }
  }
  f_death.set(0);
  spray_blood(2);
  spray_blood(3);
  spray_blood(4);
  VZ_JUMP(a_r_stumble_his_sound2);
}

// ---- flights ----

VZ_DECLARE(r_kicked_far);
VZ_ROUTINE(r_kicked_far) {
  VZ_BEGIN(r_kicked_far);
  // The filter leaves the branch to take in rA6, which start_with reads on the next line. Anything
  // put between the two must keep rA6.
  boss_branch_filter(1);
  start_with(0, rA6, 0);
  rsnd_med_smack();
  group_sound_of(kVoicePain);
  shake(0x50005);
  set_flight(0x60000, 0x30000, 0x4000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_DECLARE(r_thrown_back);
VZ_ROUTINE(r_thrown_back) {
  VZ_BEGIN(r_thrown_back);
  me().plasthit = 0x219;
  start_with(0, 1, 0);
  group_sound_of(kVoiceFall);
  set_half_damage();
  rsnd_big_smack();
  // The first speed is negative, so he flies towards the attacker at 3.5 px a tick instead of
  // away, starting upwards at 8 px a tick.
  set_flight(-0x38000, 0x80000, 0x6000, 4, kAniThrownBack);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_DECLARE(r_thrown_back_6);
VZ_ROUTINE(r_thrown_back_6) {
  VZ_BEGIN(r_thrown_back_6);
  me().plasthit = 0x625;
  start_with(0, 6, 0);
  group_sound_of(kVoiceFall);
  set_half_damage();
  set_flight(-0x38000, 0x80000, 0x6000, 4, kAniThrownBack);
  VZ_JSRP(a_flight);
  stop();
  VZ_JUMP(a_land_on_my_back);
}

VZ_DECLARE(r_blown_up);
VZ_ROUTINE(r_blown_up) {
  VZ_BEGIN(r_blown_up);
  me().plasthit = 0x625;
  start_with(0, 0, 0);
  group_sound_of(kVoiceFall);
  set_half_damage();
  {
    // rA10 is an input of the effect, so the reaction's own value is saved around the call and
    // comes back when the block closes.
    KeepRegs keep{rA10};
    rA10 = 4;
    create_fx_of(kFxBlowUp);
  }
  VZ_SLEEP(2);
  // Straight up with no sideways speed: 12.25 px a tick against a gravity of 0.3125 takes about 39
  // ticks to top out, roughly 240 px up.
  set_flight(0, 0xC4000, 0x5000, 4, kAniThrownBack);
  VZ_JSRP(a_flight);
  stop();
  VZ_JUMP(a_land_on_my_back);
}

// Thrown far by a projectile: flat on the floor, a long lie, up again.
VZ_DECLARE(fireball_landing);
VZ_ROUTINE(fireball_landing) {
  VZ_BEGIN(fireball_landing);
  // The flight registers are the caller's to load. r_blast_high and r_wep_fireball do so right
  // before jumping here, and nothing may disturb them on the way.
  VZ_JSRP(a_flight);
  shake_n_sound();
  find_ani_part2(kAniKnockdown);
  VZ_ANIMATE(6);
  VZ_JUMP(a_getup_reaction_exit);
}

VZ_DECLARE(r_blast_high);
VZ_ROUTINE(r_blast_high) {
  VZ_BEGIN(r_blast_high);
  rsnd_big_smack();
  start_with(0, 4, a_corner_hook_1);
  group_sound_of(kVoiceDeath);
  spray_blood(4);
  spray_blood(1);
  shake(0x80008);
  // 19 px a tick upwards against half a pixel of gravity climbs for 38 ticks while drifting 2 px a
  // tick. r_wep_fireball uses the same gravity but 8 up and 5 across, so it climbs for 16 ticks
  // and flies flatter.
  set_flight(0x20000, 0x130000, kHalfGravity);
  VZ_JUMP(a_fireball_landing);
}

VZ_ROUTINE(r_wep_fireball) {
  VZ_BEGIN(r_wep_fireball);
  start_with(0, 9, 0);
  group_sound_of(kVoicePain);
  shake(0x80008);
  set_flight(0x50000, 0x80000, kHalfGravity);
  VZ_JUMP(a_fireball_landing);
}

// Carried and thrown by a body-propelled move, flying with the animation it left in rA9.
VZ_ROUTINE(r_zoom_flipped) {
  VZ_BEGIN(r_zoom_flipped);
  // These speeds go in as they stand, without the negation set_flight applies, so the second one,
  // -0x60000, is 6 px a tick upwards. rA9 must not be touched before this line.
  VZ_FLIGHT(static_cast<u32>(-0x80000), static_cast<u32>(-0x60000), kHalfGravity, 4);
  {
    // A hit count of 3 or less costs 32, a higher one 8. The amount is taken after the flight has
    // ended and is also added to the combo total.
    const i16 damage = me().phitcnt > 3 ? 8 : 32;
    damage_to_me(static_cast<u32>(damage));
    me().pcombodmg = static_cast<i16>(me().pcombodmg + damage);
  }
  VZ_JUMP(a_land_on_my_back);
}

VZ_DECLARE(r_bike_kicked_wait);
VZ_ROUTINE(r_bike_kicked_wait) {
  VZ_BEGIN(r_bike_kicked_wait);
  VZ_SLEEP(128);
  VZ_JUMP(a_r_bike_kicked_done);
}

VZ_ROUTINE(r_bike_kicked_done) {
  VZ_BEGIN(r_bike_kicked_done);
  // Tested when the wait is over, not when the kick landed: a victim still in the air must fall,
  // while one on the ground can stumble.
  if (airborne()) VZ_JUMP(a_fall_on_my_back);
  VZ_JUMP(a_stumble_back_3);
}

VZ_ROUTINE(r_post_dived) {
  VZ_BEGIN(r_post_dived);
  // There is no start_with here, so the reaction does its own tidying: motion stopped, own
  // palette, buttons off, turned to the opponent and put on the ground before the animation
  // starts.
  stop();
  call(a_player_normpal);
  disable_all_buttons();
  face_opponent();
  ground_player();
  get_char_ani(kAniKnockdown);
  VZ_ANIMATE(5);
  VZ_ANIMATE(5);
  VZ_SLEEP(4);
  VZ_JUMP(a_getup_reaction_exit);
}

// ---- the holds ----

// Held while the attacker's action word stays 0x11A. The first look comes 2 ticks in: the spear's
// strike hands the thrower his pull in the tick it hits, and he takes 0x11A as it starts.
VZ_DECLARE(held_bleeding);
VZ_ROUTINE(held_bleeding) {
  VZ_BEGIN(held_bleeding);
  me().plasthit = 0x1D;
  start_with(0, 0, 0);
  // Struck on the tick his fall passes his ground, he is held on it, not in it.
  lift_to_ground();
  group_sound_of(kVoicePain);
  spray_blood(0x0C);
  do {
    VZ_SLEEP(2);
  } while (his_action_word() == kActSpearPull);
  VZ_JUMP(a_reaction_exit);
}

VZ_DECLARE(r_held_bleeding);
// Shares its hold with r_held_bleeding_b; the two differ in the attacker's sound that is played
// first, 0x1F here and 0x11 there.
VZ_ROUTINE(r_held_bleeding) {
  VZ_BEGIN(r_held_bleeding);
  his_ochar_sound_of(0x1F);
  VZ_JUMP(a_held_bleeding);
}

VZ_DECLARE(r_held_bleeding_b);
VZ_ROUTINE(r_held_bleeding_b) {
  VZ_BEGIN(r_held_bleeding_b);
  his_ochar_sound_of(0x11);
  VZ_JUMP(a_held_bleeding);
}

VZ_DECLARE(r_dragged);
VZ_ROUTINE(r_dragged) {
  VZ_BEGIN(r_dragged);
  me().plasthit = 0x21B;
  // An upper limit on the hold: 96 waits of 2 ticks, 192 ticks in all, after which he is let go
  // even if the attacker is still dragging.
  rA10 = 96;
  while (proc(his_process()).pwake == zorrin_dragging.address() && rA10--) VZ_SLEEP(2);
  VZ_JUMP(a_reaction_exit);
}

VZ_DECLARE(r_shocked);
VZ_ROUTINE(r_shocked) {
  VZ_BEGIN(r_shocked);
  start_with(0, 0, 0);
  // Struck rising out of the floor (a floor teleport), he is steered from his ground.
  lift_to_ground();
  me().plasthit = 0x2E;
  set_half_damage();
  l_vezi_zap_hit.set(side(), 1);
  shake(kGroundShake);
  show_frame(kAniKnockdown, 0);
  while (his_action_word() == kActSteer) {
    // Loaded again on each pass, so the shake does not depend on what the last one left in the
    // registers. The attacker's action word is looked at between shakes, so the release waits for
    // the current one to finish.
    rA0 = 3, rA1 = 2, rA2 = 1;
    VZ_JSRP(a_shake_a8_up);
  }
  if (!airborne()) VZ_JUMP(a_reaction_exit);
  // A drop from rest: no speed either way, just a gravity of 0.625 px a tick. It is needed because
  // the hold may have left him above the ground.
  rA0 = 0, rA1 = 0, rA2 = 0xA000, rA3 = kAniRateHold, rA9 = kAniKnockdown;
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

// The pounce's pin: held while the attacker's action word is 0x20F.
VZ_DECLARE(pounce_wait);
VZ_ROUTINE(pounce_wait) {
  // The action word is tested before the first sleep, unlike in held_bleeding. If the attacker has
  // already left the pounce, the victim gets up at once.
  VZ_BEGIN(pounce_wait);
  while (his_action_word() == kActPounce) VZ_SLEEP(2);
  VZ_JUMP(a_getup_reaction_exit);
}

VZ_DECLARE(r_pounced);
VZ_ROUTINE(r_pounced) {
  VZ_BEGIN(r_pounced);
  boss_branch_filter(1);
  start_with(0, rA6, 0);
  // Pounced on in a ball bouncing under his stance, he is pinned on his ground, not in it.
  lift_to_ground();
  me().paction = kActPouncedHit;
  group_sound_of(kVoicePain);
  get_char_ani(kAniKnockdown);
  VZ_ANIMATE(2);
  VZ_ANIMATE(2);
  VZ_JUMP(a_pounce_wait);
}

// Bounced on three times, floored and on the floor in turn.
VZ_ROUTINE(r_pounce2) {
  VZ_BEGIN(r_pounce2);
  group_sound_of(kVoicePain);
  // Each bounce shows two poses for 3 ticks apiece, so the three take 18 ticks before the pin is
  // waited out in pounce_wait.
  rA10 = 3;
  do {
    show_frame(kAniKnockdown, kLast);
    ground_multi();
    VZ_SLEEP(3);
    call(a_ground_ochar);
    show_part2_frame(kAniKnockdown, 1);
    VZ_SLEEP(3);
  } while (--rA10);
  VZ_JUMP(a_pounce_wait);
}

VZ_DECLARE(r_held_launch);
VZ_ROUTINE(r_held_launch) {
  VZ_BEGIN(r_held_launch);
  me().paction = kActHeldLaunch;
  start_with(0, 4, a_corner_hook_1);
  play_from_start(kAniStagger, 3);
  away_x_vel(0x10000);
  call(a_q_am_i_a_boss);
  if (!rC) {
    rA0 = 10;
    rA6 = side();  // his bar: player 1's when the victim is player 2
    inc_my_aggressor();
  }
  spray_blood(1);
  group_sound_of(kVoicePain);
  while (his_action_word() == kActFlurry) {
    // Stepped once per 2-tick sleep, so the rate of 3 counts calls and a frame stays up for 6
    // ticks.
    next_anirate();
    VZ_SLEEP(2);
  }
  set_flight(0x40000, 0x40000, 0x6000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_reaction_land);
}

// Lifted off the floor and carried while the attacker's action word is 0x11E.
VZ_DECLARE(r_lifted);
VZ_ROUTINE(r_lifted) {
  VZ_BEGIN(r_lifted);
  reaction_reset();
  group_sound_of(kVoicePain);
  me().paction = kActWalk;
  // A victim within 80 px is lined up with the attacker, turned round and shifted by (-48, -32).
  // One farther off is carried from where he stands.
  if (his_distance() <= 80) {
    match_me_with_him();
    flip_multi();
    multi_move(static_cast<u32>(-48), static_cast<u32>(-32));
  }
  // Two animation numbers in one register, the ordinary one low and the boss's high. boss_pick_ani
  // has to run before rA9 is used as a single number.
  rA9 = kAniLifted | kAniBossLifted << 16;
  boss_pick_ani();
  play_from_start(rA9, 2);
  while (his_action_word() == kActDrill) {
    face_opponent();
    // Positive is downwards: above 176 px he sinks 1 px a tick, at or below it he hangs. From 180
    // he needs two passes of 2 ticks to reach 176 and stop.
    obj(rA8).oyvel = height_of(rA8) > 176 ? 0x10000 : 0;
    next_anirate();
    VZ_SLEEP(2);
  }
  set_flight(0x60000, 0x50000, kHalfGravity);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

// ---- the scream ----

// Held shivering by a scream and pulled in to 80 px of the screamer.
VZ_ROUTINE(r_scream) {
  VZ_BEGIN(r_scream);
  start_with(0, 0, 0);
  set_no_block();
  me().paction = kActScreamed;
  dec_my_p_hit();
  // Zero means he has not yet been pulled close. The loop sets it to 1 once he is on the ground
  // within 80 px.
  me().pscratch = 0;
  stop();
  show_frame(kAniStagger, 0);
  is_he_facing_me();
  if (!rC) {
    // Behind him: brought round in front of him.
    const i32 y = obj(rA8).oyval;
    rA0 = his_object();
    rA1 = rA8;
    lineup_a0_onto_a1();
    flip_multi();
    multi_move(static_cast<u32>(-32), 0);
    // Lining up moves him vertically too, so his height is put back. He changes sides without
    // leaving the ground or dropping to it.
    obj(rA8).oyval = y;
  }
  if (airborne()) obj(rA8).oyvel = 0x10000;
  // 42 passes of 3 ticks limit the hold to 126 ticks. The count is even, so the 4 px shivers right
  // and left cancel out.
  rA10 = 42;
  rA11 = 0;
  do {
    is_he_airborn();
    // The scream lets go early if the screamer leaves the ground or is himself held by a scream.
    if (rC || his_action_word() == kActScreamed) {
      stop();
      ground_player();
      VZ_JUMP(a_reaction_exit);
    }
    obj(rA8).oxval = add_wrap(obj(rA8).oxval, rA11 ? -0x40000 : 0x40000);
    rA11 ^= 1;
    if (obj_y(obj(rA8)) >= me().pground) {
      obj(rA8).oyvel = 0;
      ground_player();
      if (his_distance() <= 80) {
        // Remembered for the rest of the hold. Without it a 4 px shiver from 80 to 84 px would
        // start the pull again.
        me().pscratch = 1;
        stop();
      } else if (me().pscratch == 0) {
        towards_x_vel(0x20000);
      }
    }
    VZ_SLEEP(3);
  } while (--rA10);
  VZ_JUMP(a_reaction_exit);
}

// ---- frozen ----

// Animation 32 at 2 ticks a frame, the palette flipping between frozen and own 3 ticks in and
// every 5 after. rA10: ticks since the start.
VZ_ROUTINE(frozen_shiver) {
  VZ_BEGIN(frozen_shiver);
  play_from_start(kAniStagger, 2);
  // The palette changes at ticks 3, 8, 13 and so on. This overwrites rA10, so a caller's value
  // there is lost.
  rA10 = 0;
  for (;;) {
    next_anirate();
    if (rZ) break;
    if (rA10 >= 3 && (rA10 - 3) % 5 == 0)
      call(me().pflags & kFlagPalSwapped ? a_player_normpal.address()
                                         : a_player_froze_pal.address());
    ++rA10;
    VZ_SLEEP(1);
  }
  // The animation can end while the frozen palette is showing, so his own is put back whichever
  // one is on.
  call(a_player_normpal);
  VZ_RETS;
}

// rA10: 3 px/tick away (0) or towards him (1).
VZ_DECLARE(frozen_hold);
VZ_ROUTINE(frozen_hold) {
  VZ_BEGIN(frozen_hold);
  me().plasthit = 0x28;
  start_with(a_air_med_fall, 0, 0);
  // The direction has to be read here, because frozen_shiver uses rA10 as its tick count. The
  // speed then lasts through both shivers.
  if (rA10)
    towards_x_vel(0x30000);
  else
    away_x_vel(0x30000);
  group_sound_of(kVoicePain);
  VZ_JSRP(a_frozen_shiver);
  VZ_JSRP(a_frozen_shiver);
  VZ_JUMP(a_reaction_exit);
}

VZ_DECLARE(r_frozen);
VZ_ROUTINE(r_frozen) {
  VZ_BEGIN(r_frozen);
  rA10 = 0;
  VZ_JUMP(a_frozen_hold);
}

VZ_DECLARE(r_frozen_pull);
VZ_ROUTINE(r_frozen_pull) {
  VZ_BEGIN(r_frozen_pull);
  rA10 = 1;
  VZ_JUMP(a_frozen_hold);
}

// ---- levitation, wander, stance pause ----

VZ_DECLARE(r_levitated);
VZ_ROUTINE(r_levitated) {
  VZ_BEGIN(r_levitated);
  start_with(0, 0, 0);
  show_frame(kAniStagger, 0);
  me().paction = kActLevitated;
  set_half_damage();
  // Up is negative: he rises 1 px a tick during the shake if he is no higher than 168 px, else he
  // stays level. After the shake the same choice is made with a limit of 240.
  obj(rA8).oyvel = height_of(rA8) <= 168 ? -0x10000 : 0;
  rA0 = 4, rA1 = 3, rA2 = 8;
  VZ_JSRP(a_shake_a8_up);
  obj(rA8).oyvel = height_of(rA8) <= 240 ? -0x10000 : 0;
  // An unflipped attacker faces right and the victim drifts left at 2 px a tick; a flipped one
  // sends him right. Either way he moves against the attacker's facing.
  set_x_vel(obj(his_object()).oflags & kFlipX ? 0x20000u : static_cast<u32>(-0x20000));
  rA10 = 64;
  rA11 = 0;
  do {
    // True for 63, 60 and so on down to 3: 21 diagonal jolts of 4 px in turn, starting with the
    // positive one. The odd number leaves him 4 px right and down of his drift.
    if (rA10 % 3 == 0) {
      const i32 d = rA11 ? -0x40000 : 0x40000;
      obj(rA8).oxval = add_wrap(obj(rA8).oxval, d);
      obj(rA8).oyval = add_wrap(obj(rA8).oyval, d);
      rA11 ^= 1;
    }
    if (height_of(rA8) > 240) obj(rA8).oyvel = 0;
    VZ_SLEEP(1);
  } while (--rA10);
  VZ_JUMP(a_reaction_exit);
}

// Slides between the x values in rA10 and rA11 (a puddle's edges, written there on contact).
VZ_DECLARE(r_wander);
VZ_ROUTINE(r_wander) {
  VZ_BEGIN(r_wander);
  {
    // The edges are copied out because the calls below use the same registers; they go back into
    // rA10 and rA11 just before the loop needs them.
    const u32 left = rA10, right = rA11;
    if (!human()) {
      existp(side() == 0 ? kPuddleP2 : kPuddleP1, 0xFFFF);
      // A computer fighter leaves at once if the other side's puddle process is gone or its pa11
      // is 32 or less. This comes before start_with, so the reaction has not begun.
      if (rZ || static_cast<i32>(proc(rA0).pa11) <= 32) VZ_JUMP(a_reaction_exit);
    }
    me().plasthit = 0x26;
    start_with(0, 0, 0);
    set_no_block();
    ground_player();
    me().paction = kActWander;
    play_part2(kAniStagger, 4);
    group_sound_of(kVoiceStagger);
    rA10 = left, rA11 = right;
    // The reaction counter: the ticks left, and kTowardsA11 while heading for rA11 (the nearer
    // edge first).
    const i64 x = obj_x(obj(rA8));
    // With edges 100 and 200 and x at 130, the distances are 70 and 30, so he heads for rA10
    // first; a tie goes to rA11. The sums are 64-bit so that large register values cannot
    // overflow.
    const bool to_a11 = std::abs(static_cast<i64>(static_cast<i32>(rA11)) - x) <=
                        std::abs(static_cast<i64>(static_cast<i32>(rA10)) - x);
    me().pscratch = static_cast<i16>((human() ? 80 : 56) | (to_a11 ? kTowardsA11 : 0));
  }
  do {
    {
      const i64 x = obj_x(obj(rA8));
      const bool to_a11 = me().pscratch & kTowardsA11;
      const i64 goal = static_cast<i32>(to_a11 ? rA11 : rA10);
      // He turns within 5 px of the edge he is heading for. The other edge then becomes the goal,
      // so the flag does not flip back on the next tick.
      if (std::abs(goal - x) <= 5) me().pscratch = static_cast<i16>(me().pscratch ^ kTowardsA11);
      set_x_vel(me().pscratch & kTowardsA11 ? 0x10000u : static_cast<u32>(-0x10000));
      next_anirate();
    }
    VZ_SLEEP(1);
    // Only the low byte runs down. A human heading for rA11 starts at 0x150 and ends at 0x100
    // after 80 ticks, the flag untouched; a computer fighter gets 56.
    me().pscratch = static_cast<i16>(me().pscratch - 1);
  } while (me().pscratch & 0xFF);
  VZ_JUMP(a_reaction_exit);
}

VZ_DECLARE(r_stance_pause);
VZ_ROUTINE(r_stance_pause) {
  VZ_BEGIN(r_stance_pause);
  start_with(a_reaction_exit, 0, 0);
  // The stance is set up from the fighter's own script, loaded after start_with so that the
  // reaction's start cannot overwrite rA9.
  rA9 = me().pscript;
  call(a_stance_setup);
  init_anirate(1);
  rA10 = 20;
  do {
    next_anirate();
    VZ_SLEEP(1);
  } while (--rA10);
  VZ_JUMP(a_reaction_exit);
}

// ---- the slams ----

VZ_ROUTINE(slam_lift) {
  VZ_BEGIN(slam_lift);
  show_frame(kAniStagger, 0);
  group_sound_of(kVoicePain);
  obj(rA8).oyvel = -0x20000;
  rA0 = 3u << 16 | 3, rA1 = 2, rA2 = 4;
  VZ_JSRP(a_shake_a8_up);
  VZ_RETS;
}

VZ_ROUTINE(slam_step_drop) {
  VZ_BEGIN(slam_step_drop);
  // Speed and gravity both point up, so he climbs faster on each of the 8 ticks, from 4 to about
  // 28 px a tick, and gains more than 100 px.
  obj(rA8).oyvel = -0x40000;
  obj(rA8).ograv = -0x30000;
  VZ_SLEEP(8);
  show_part2_frame(kAniKnockdown, 0);
  VZ_RETS;
}

VZ_ROUTINE(slam_step_fall) {
  VZ_BEGIN(slam_step_fall);
  // 8 px a tick downwards first has to use up the climbing speed, about 4 ticks, before he comes
  // down.
  obj(rA8).ograv = 0x80000;
  while (obj_y(obj(rA8)) < me().pground) VZ_SLEEP(1);
  // The last step can carry him past the ground, so he is stopped and then set exactly on it.
  stop();
  call(a_ground_ochar);
  VZ_RETS;
}

VZ_ROUTINE(slam_step_impact) {
  VZ_BEGIN(slam_step_impact);
  call(a_death_scream);
  show_part2_frame(kAniKnockdown, kLast);
  shake(0x80005);
  triple_sound_of(snd::kCrash);
  VZ_SLEEP(3);
  // Back to the pose slam_lift begins with, so the next pass of r_tulvek_finish_slam can start at
  // the climb without another lift.
  show_frame(kAniStagger, 0);
  group_sound_of(kVoicePain);
  VZ_RETS;
}

VZ_DECLARE(r_slammed);
VZ_ROUTINE(r_slammed) {
  VZ_BEGIN(r_slammed);
  start_with(0, 0, 0);
  VZ_JSRP(a_slam_lift);
  VZ_JSRP(a_slam_step_drop);
  VZ_JSRP(a_slam_step_fall);
  damage_to_me(9);
  show_part2_frame(kAniKnockdown, 1);
  shake(0x8000C);
  dec_my_p_hit();
  rsnd_ground();
  group_sound_of(kVoicePain);
  VZ_SLEEP(8);
  set_flight(-0x38000, 0x80000, 0x6000, 4, kAniThrownBack);
  VZ_JSRP(a_flight);
  stop();
  VZ_JUMP(a_land_on_my_back);
}

// A finishing move's four slams; the victim vanishes after the last.
VZ_ROUTINE(r_tulvek_finish_slam) {
  VZ_BEGIN(r_tulvek_finish_slam);
  center_around_me();
  VZ_JSRP(a_slam_lift);
  // The slam count stays in rA11 across the three sub-steps, so none of them may use that
  // register.
  rA11 = 4;
  do {
    VZ_JSRP(a_slam_step_drop);
    VZ_JSRP(a_slam_step_fall);
    VZ_JSRP(a_slam_step_impact);
  } while (--rA11);
  set_inviso();
  create_fx_of(kFxSlamVanish);
  set_nocol();
  VZ_SLEEP(3);
  call(a_ground_ochar);
  // He is hidden, taken out of collision and grounded by now, and the process parks here instead
  // of going through reaction_exit.
  VZ_JUMP(a_wait_forever);
}

// ---- the flash ----

namespace {
// The flash's knock-back: a flight in the air, a stagger on the ground.
void flash_flag(u32 s, i16 v) { l_norb_flash.set(s, v); }
}  // namespace

VZ_DECLARE(flash_knockback);
VZ_ROUTINE(flash_knockback) {
  VZ_BEGIN(flash_knockback);
  if (airborne()) {
    set_flight(0x38000, 0x60000, kHalfGravity);
    VZ_JSRP(a_flight);
    VZ_JUMP(a_land_on_my_back);
  }
  shake(0x40004);
  away_x_vel(0x40000);
  VZ_ANIMATE_A9(kAniStagger | 4u << 16);
  VZ_JUMP(a_reaction_exit);
}

VZ_DECLARE(r_flash_hit);
VZ_ROUTINE(r_flash_hit) {
  VZ_BEGIN(r_flash_hit);
  me().plasthit = 0x2A;
  reaction_reset();
  dec_my_p_hit();
  call(a_q_am_i_grisked);
  if (rC) {
    // Flashing the flashed turns the flash on the attacker.
    takeover_him(a_r_flash_rebound);
    back_to_normal();
    flash_flag(side(), 0);
    kilall(side() == 0 ? kBwFlashP1 : kBwFlashP2, 0xFFFF);
    VZ_JUMP(a_reaction_exit);
  }
  {
    const i16 power = player(side()).bar.get();
    if (power != 0) {
      // The damage leaves at least 1 on the bar: 2 costs 1, 3 costs 2, more than 3 costs 3. At 1
      // the damage is zero but he is still flashed; at 0 both are skipped.
      const i16 damage = power <= 3 ? static_cast<i16>(power - 1) : 3;
      if (damage > 0) {
        damage_to_me(static_cast<u32>(damage));
      }
      flash_flag(side(), 1);
      me().paction = kActFlashed;
      // The effect is given the flashed fighter's process in rA10.
      rA10 = rA13;
      create_fx_of(kFxBwFlash);
    }
  }
  VZ_JUMP(a_flash_knockback);
}

VZ_ROUTINE(r_flash_rebound) {
  VZ_BEGIN(r_flash_rebound);
  me().plasthit = 0x2A;
  reaction_reset();
  flash_flag(side(), 1);
  me().paction = kActFlashed;
  rA10 = rA13;
  create_fx_of(kFxBwFlash);
  {
    const u32 self = rA13, self_obj = rA8;
    rA1 = side() == 0 ? kCloneP1 : kCloneP2;
    rA7 = a_grisk_ghost_reform;
    rA9 = rA10 = rA11 = 0;
    getprc();
    // Creating the process uses the shared registers. me() and side() read rA13 and rA8, so both
    // are put back before anything else runs.
    rA13 = self;
    rA8 = self_obj;
    // With no free process the ghost is left out and the rebound still finishes. When there is
    // one, its opponent links point at the flashed fighter himself.
    if (rA0) {
      use_layout<FighterData>(rA0);
      fighter(rA0).popp_obj = self_obj;
      fighter(rA0).popp_proc = self;
    }
  }
  VZ_JUMP(a_reaction_exit);
}

// ---- the tele-punch ----

VZ_ROUTINE(r_tele_punch_wrap) {
  VZ_BEGIN(r_tele_punch_wrap);
  {
    DispObj& o = obj(rA8);
    const i32 left = whole(worldtlx.get()), right = left + 399, x = obj_x(o);
    bool wrapped = false;
    // The direction is tested along with the edge. With the view's left at 100, he leaves at 499
    // going right and reappears at 100, where x <= left holds too, but his rightward speed keeps
    // him from being sent straight back.
    if (o.oxvel > 0 && x >= right) {
      set_obj_x(o, left);
      wrapped = true;
    } else if (o.oxvel < 0 && x <= left) {
      set_obj_x(o, right);
      wrapped = true;
    }
    if (wrapped) {
      me().ptickrtn = 0;
      clear_inviso();
      // r_tele_punched lifted the edge limit so that he could leave the view; after one wrap it
      // applies again.
      clear_noedge();
    }
  }
  VZ_END;
}

VZ_DECLARE(r_tele_punched);
VZ_ROUTINE(r_tele_punched) {
  VZ_BEGIN(r_tele_punched);
  // A victim already in this flight takes reaction 12 instead, before any damage, sound or scroll
  // change is made a second time.
  if (me().paction == kActTelePunch) VZ_JUMP(reaction_slot(12));
  spray_blood(0);
  set_half_damage();
  group_sound_of(kVoicePain);
  rsnd_big_smack();
  shake(kGroundShake);
  start_with(0, 1, a_corner_hook_1);
  me().paction = kActTelePunch;
  rA7 = a_tele_punch_scroll;
  redirect_scroller();
  face_opponent();
  set_noedge();
  set_flight(0x8C000, 0xB0000, 0x8900);
  // The routine a_flight_call runs during the flight. It goes in after set_flight, which loads the
  // other flight registers but not this one.
  rA6 = a_r_tele_punch_wrap;
  VZ_JSRP(a_flight_call);
  VZ_JUMP(a_land_on_my_back);
}

// ---- the reel-in ----

VZ_DECLARE(reel_in_end);
VZ_ROUTINE(r_reeled_in) {
  VZ_BEGIN(r_reeled_in);
  me().plasthit = 0x0A;
  boss_branch_filter(1);
  start_with(0, rA6, 0);
  // The reel moves him only across: netted on the tick his fall passed his ground, he struggles
  // on it, not in it.
  lift_to_ground();
  dec_my_p_hit();
  group_sound_of(kVoiceStagger);
  clear_noflip();
  set_no_block();
  me().paction = kActReeled;
  play_part2(kAniStagger, 4);
  // 80 ticks at most. The elapsed time is worked out from this count, so the speed and the time
  // limit cannot drift apart.
  me().pscratch = 80;
  VZ_WAKE(net_struggle);
  {
    // Away at 3 px/tick, an eighth less each tick: towards him after 24 ticks.
    const i32 elapsed = 80 - me().pscratch;
    away_x_vel(0x30000 - elapsed * 0x2000);
    next_anirate();
    me().pscratch = static_cast<i16>(me().pscratch - 1);
    // Before the 40th tick closeness does not count, as he may start close and is still being
    // pushed away. At these speeds he is back where he began after about 49 ticks.
    if (me().pscratch <= 0 || (elapsed + 1 >= 40 && his_distance() <= 70)) VZ_JUMP(a_reel_in_end);
  }
  VZ_SLEEP_TO(1, net_struggle);
}

VZ_ROUTINE(reel_in_end) {
  VZ_BEGIN(reel_in_end);
  stop();
  rA10 = 32;
  do {
    // The sleep comes first because the last pass of the struggle has already stepped the
    // animation in this tick.
    VZ_SLEEP(1);
    next_anirate();
  } while (--rA10);
  if (!airborne()) VZ_JUMP(a_reaction_exit);
  // No speed in either direction: he falls straight down from where the reel left him.
  set_flight(0, 0, kHalfGravity);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_reaction_land);
}

// ---- the slots ----

u32 special_reaction_slot(u32 n) {
  // Gives the reaction's address, or 0 for a number not handled here, which the caller must test
  // before jumping. Reactions such as r_pounce2 and r_flash_rebound have no number and are reached
  // by name.
  switch (n) {
    case 45: return a_r_knockdown_7;
    case 50: return a_r_suspended;
    case 52: return a_r_stab_flurry;
    case 54: return a_r_scream;
    case 60: return a_r_reeled_in;
    case 63: return a_r_held_bleeding;
    case 117: return a_r_held_bleeding_b;
    case 77: return a_r_gut_hit;
    case 86: return a_r_bike_kicked_wait;
    case 87: return a_r_kicked_far;
    case 91: return a_r_pounced;
    case 102: return a_r_cut_stagger;
    case 103: return a_r_levitated;
    case 104: return a_r_stumble_bleeding;
    case 106: return a_r_stumble_smack;
    case 107: return a_r_thrown_back;
    case 113:
    case 145: return a_r_thrown_back_6;
    case 114: return a_r_stumble_voice;
    case 115: return a_r_stumble_shaken;
    case 116: return a_r_stance_pause;
    case 118: return a_r_wander;
    case 120: return a_r_slammed;
    case 121: return a_r_post_dived;
    case 122: return a_r_dragged;
    case 123: return a_r_frozen;
    case 124: return a_r_frozen_pull;
    case 128: return a_r_stagger_mid;
    case 129: return a_r_lifted;
    case 130: return a_r_stagger_bloody;
    case 131: return a_r_held_launch;
    case 134: return a_r_blast_high;
    case 135: return a_r_wep_fireball;
    case 138: return a_r_flash_hit;
    case 139: return a_r_blown_up;
    case 140: return a_r_shocked;
    case 143: return a_r_tele_punched;
    case 144: return a_r_bite_test;
    default: return 0;
  }
}

}  // namespace vz
