// The reaction start, the hit queue and this half's hit reactions.
#include "game/fighters/reactions.h"

#include <string>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/effects/fx_art.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/bosses.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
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
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

const GameArray<i16, kHitQueueWords> p1_hitq{"p1_hitq"}, p2_hitq{"p2_hitq"};

namespace {

constexpr u32 kBloodCut = 5;
constexpr u32 kFxDecoy = 3, kFxFrozenWarning = 23, kFxFrozenWarningArg = 27;
constexpr i16 kFrozenLowBar = 8;
constexpr u32 kSpinnerFrames = 48;

FighterData& me() { return fighter(rA13); }

void push_queue(u32 queue, i16 word) {
  for (u32 i = kHitQueueWords - 1; i > 0; --i) wr16(queue + 2 * i, rd16(queue + 2 * (i - 1)));
  wr16(queue, static_cast<u16>(word));
}

void shake_screen() { reaction_shake(kGroundShake); }

// rA5 / rA6 / rA7 for begin_reaction.
void start_with(u32 variant, u32 boss_slot, u32 hook = 0) {
  reaction_start(variant, boss_slot, hook);
}

// A boss slot only character 24 keeps.
u32 drelmo_only(u32 slot) {
  const i16 ch = obj(rA8).ochar;
  return ch == roster::vetra_orrug || ch == roster::wepuru || ch == roster::vorth ? 0 : slot;
}

// Continues at entry rA6 of the boss's replacement table, when the victim is a boss.
void boss_branch() {
  if (!rA6) return;
  if (const GameArray<u32, kBossBranches>* table = boss_reaction_table(obj(rA8).ochar))
    jump(boss_slot_routine(*table, rA6));
}

// A victim I hold waits parked until my action word changes, which my reaction does, but his
// next wake comes after this tick's move has carried him on in my hold's flight, through the
// floor if it falls: he is let down on his ground now.
void stand_my_victim() {
  const u32 hp = his_process();
  if (!is_process(hp) || proc(hp).pwake != flipped_pause_wait.address() ||
      fighter(hp).popp_proc != rA13)
    return;
  KeepRegs keep{rA10};
  stop_him();
  as_him([] { ground_player(); });
}

void run_hook() {
  if (!rA7) return;
  KeepRegs keep{rA6};
  call(rA7);
}

}  // namespace

void reaction_shake(u32 word) {
  KeepRegs keep{rA11};
  shake_a11(word);
}

void reaction_start(u32 variant, u32 branch, u32 hook) {
  rA5 = variant;
  rA6 = branch;
  rA7 = hook;
  call(a_begin_reaction);
}

// ---- counters and the queue ----

void inc_p_hit() { me().phitcnt = static_cast<u8>(me().phitcnt + 1); }
void inc_reaction_tally() { me().preactn = static_cast<u8>(me().preactn + 1); }

void get_my_hitq() { rA0 = rA8 == p1_obj.get() ? p1_hitq.addr() : p2_hitq.addr(); }

void update_his_hit_queue() {
  const u32 him = his_object();
  fighter(his_process()).plasthit = static_cast<i16>(rA7);
  push_queue(him == p1_obj.get() ? p1_hitq.addr() : p2_hitq.addr(), static_cast<i16>(rA7));
}

void reaction_reset() {
  KeepRegs keep{rA0, rA1, rA2, rA5, rA6, rA7};
  inc_p_hit();
  DispObj& o = obj(rA8);
  o.ograv = 0;
  FighterData& f = me();
  if ((f.pflags & kFlag8) && f_death.get() != kDeathRavagix) f_thatsall.set(1);
  f.pflags = static_cast<i16>(f.pflags | kFlagTakenOver);
  delete_slave();
  obj(rA8).oflags2 = (obj(rA8).oflags2 & ~(kNoBlock | kInviso | kIgnoreY | kNoCol)) | kShadow;
  rA2 = rA8;
  noflip_a2();
  me().pstrike = 0;
  me().pstrguard = 0;
  call(a_player_normpal);
  face_opponent();
  call(a_stop_me);
  get_my_hitq();
  push_queue(rA0, me().plasthit);
}

// ---- the starts ----

VZ_ROUTINE(begin_reaction) {
  VZ_BEGIN(begin_reaction);
  establish_enemy();
  stand_my_victim();
  me().paction = kActInReaction;
  reaction_reset();
  call(a_lights_on_hit);
  if (rA5) {
    am_i_airborn();
    if (rC) jump(rA5);
  }
  run_hook();
  boss_branch();
  VZ_END;
}

VZ_ROUTINE(reaction_dispatch_tail) {
  VZ_BEGIN(reaction_dispatch_tail);
  reaction_reset();
  zero_my_p_hit();
  inc_reaction_tally();
  call(a_lights_on_hit);
  run_hook();
  boss_branch();
  VZ_END;
}

// A filler slot of the table: no strike names it, so a victim sent there was sent by mistake and
// stays parked rather than running someone else's reaction.
VZ_ROUTINE(unused_reaction) {
  VZ_BEGIN(unused_reaction);
  VZ_JUMP(a_wait_forever);
}

// ---- the stumble family ----

VZ_ROUTINE(stumble_back_vel) {
  VZ_BEGIN(stumble_back_vel);
  away_x_vel();
  VZ_ANIMATE_A9(kAniStagger | 4u << 16);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(stumble_back_3) {
  VZ_BEGIN(stumble_back_3);
  return stumble_back_vel(0x30000);
}

namespace {
constexpr u32 kStumble = 0x40000;
}  // namespace

// The common part of r_stumble and the reactions that only add a sound before it.
VZ_DECLARE(stumble_after_start);
VZ_ROUTINE(stumble_after_start) {
  VZ_BEGIN(stumble_after_start);
  start_with(a_air_med_fall, 6);
  shake_screen();
  return stumble_back_vel(kStumble);
}

VZ_ROUTINE(r_stumble) {
  VZ_BEGIN(r_stumble);
  VZ_JUMP(a_stumble_after_start);
}

VZ_ROUTINE(r_stumble_groan) {
  VZ_BEGIN(r_stumble_groan);
  group_sound_of(kVoicePain);
  VZ_JUMP(a_stumble_after_start);
}

VZ_ROUTINE(r_stumble_his_sound0) {
  VZ_BEGIN(r_stumble_his_sound0);
  shake_screen();
  start_with(a_air_med_fall, 1);
  his_ochar_sound_of(0);
  return stumble_back_vel(kStumble);
}

VZ_ROUTINE(r_stumble_his_sound1) {
  VZ_BEGIN(r_stumble_his_sound1);
  his_ochar_sound_of(1);
  VZ_JUMP(a_stumble_after_start);
}

VZ_ROUTINE(r_stumble_his_sound2) {
  VZ_BEGIN(r_stumble_his_sound2);
  his_ochar_sound_of(2);
  VZ_JUMP(a_stumble_after_start);
}

VZ_ROUTINE(r_stumble_half_damage) {
  VZ_BEGIN(r_stumble_half_damage);
  his_ochar_sound_of(9);
  set_half_damage();
  VZ_JUMP(a_stumble_after_start);
}

VZ_ROUTINE(r_stumble_shake) {
  VZ_BEGIN(r_stumble_shake);
  shake_screen();
  VZ_JUMP(a_stumble_after_start);
}

VZ_ROUTINE(r_stumble_groan_b) {
  VZ_BEGIN(r_stumble_groan_b);
  group_sound_of(kVoicePain);
  start_with(a_air_med_fall, 1);
  return stumble_back_vel(kStumble);
}

VZ_ROUTINE(r_stumble_groan_shake) {
  VZ_BEGIN(r_stumble_groan_shake);
  group_sound_of(kVoicePain);
  shake_screen();
  start_with(a_air_fall, 1);
  return stumble_back_vel(kStumble);
}

// ---- heavier hits ----

VZ_ROUTINE(r_big_smack) {
  VZ_BEGIN(r_big_smack);
  rsnd_big_smack();
  group_sound_of(kVoicePain);
  shake_screen();
  start_with(a_air_fall, 6);
  away_x_vel(0x50000);
  VZ_ANIMATE_A9(kAniStagger | 3u << 16);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(r_quake) {
  VZ_BEGIN(r_quake);
  me().plasthit = kActQuake;
  start_with(a_air_med_fall, 6);
  group_sound_of(kVoicePain);
  away_x_vel(0x28000);
  VZ_ANIMATE_A9(kAniStagger | 4u << 16);
  VZ_JUMP(a_reaction_exit);
}

VZ_DEFINE_WAKE(rhat_wake);

// A cut that bleeds: the stagger's second part, a drop of blood each time a frame comes.
VZ_ROUTINE(r_hat_bleed) {
  VZ_BEGIN(r_hat_bleed);
  start_with(0, drelmo_only(1));
  // Cut out of a ball rolling under his stance, he bleeds on his ground, not in it.
  lift_to_ground();
  group_sound_of(kVoicePain);
  find_ani_part2(kAniStagger);
  init_anirate(6);
  away_x_vel(0x30000);
  rA10 = 36;
  VZ_WAKE(rhat_wake);
  if (rA10-- == 0) VZ_JUMP(a_reaction_exit);
  if (me().panicount == 1) spray_blood(kBloodCut);
  next_anirate();
  VZ_SLEEP_TO(1, rhat_wake);
}

// Spun round on the spot; the combo goes on afterwards.
VZ_ROUTINE(r_spinner) {
  VZ_BEGIN(r_spinner);
  start_with(0, drelmo_only(1));
  call(a_stop_me);
  // Spun out of a ball rolling under his stance, he spins on his ground, not in it.
  lift_to_ground();
  set_no_block();
  me().paction = kActSpinning;
  rA9 = a_spinner.addr();
  do_next_a9_frame();
  me().pscratch = 0;
  rA10 = kSpinnerFrames;
  do {
    VZ_SLEEP(2);
    do_next_a9_frame();
    if (rZ) rA9 = a_spinner.addr();
    me().pscratch = static_cast<i16>(me().pscratch + 1);
    if ((me().pscratch & 3) == 0) rsnd_whoosh();
  } while (--rA10);
  {
    const u8 hits = me().phitcnt;
    const i16 damage = me().pcombodmg;
    me().phitcnt = 0;
    me().pcombodmg = 0;
    back_to_normal();
    me().phitcnt = hits;
    me().pcombodmg = damage;
  }
  me().paction = kActSpinning;
  am_i_airborn();
  if (rC) VZ_JUMP(a_fall_on_my_back);
  ground_player();
  if (is_boss_char(obj(rA8).ochar)) VZ_JUMP(a_reaction_exit);
  get_char_ani(kAniStunned);
  VZ_ANIMATE_A0_FRAMES(12, 5);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(r_decoy_freeze) {
  VZ_BEGIN(r_decoy_freeze);
  create_fx(kFxDecoy);
  his_ochar_sound_of(5);
  VZ_JUMP(a_r_freeze);
}

VZ_DECLARE(r_freeze_thaw);

VZ_ROUTINE(r_freeze) {
  VZ_BEGIN(r_freeze);
  call(a_lights_on_slam);
  me().plasthit = kActIceThrow;
  reaction_reset();
  dec_my_p_hit();
  if (me().paction == kActFrozen) {
    // Freezing the frozen: the attacker freezes instead, from this tick on his ground (a roll
    // strikes from under it).
    takeover_him(a_r_freeze);
    lift_him_to_ground();
    VZ_JUMP(a_r_freeze_thaw);
  }
  call(a_stop_me);
  // Frozen while rising out of the floor (a floor teleport), he is held on his ground, not in it.
  lift_to_ground();
  set_no_block();
  me_in_back();
  if (player(rA8 == p1_obj.get() ? 0 : 1).bar.get() <= kFrozenLowBar) {
    create_fx(kFxFrozenWarning);
    if (rA0) proc(rA0).pa11 = kFxFrozenWarningArg;
  }
  me().paction = kActFrozen;
  obj(rA8).oflags2 &= ~kNoFlip;
  call(a_player_froze_pal);
  if (freeze_hold_pose()) pose2_a9();
  rA0 = 4, rA1 = 3, rA2 = 2;
  VZ_JSRP(a_shake_a8_up);
  rA0 = 4, rA1 = 3, rA2 = 8;
  VZ_JSRP(a_shake_a8_up);
  VZ_SLEEP(96);
  VZ_JUMP(a_r_freeze_thaw);
}

VZ_ROUTINE(r_freeze_thaw) {
  VZ_BEGIN(r_freeze_thaw);
  call(a_player_normpal);
  am_i_airborn();
  if (!rC) VZ_JUMP(a_reaction_exit);
  rA0 = 0, rA1 = 0x10000, rA2 = kFallGravity, rA3 = 5, rA9 = kAniKnockdown;
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

// ---- airborne variants ----

void knockdown_flight(u32 x, i32 y, u32 gravity) {
  rA0 = x;
  rA1 = static_cast<u32>(y);
  rA2 = gravity;
  rA3 = 5;
  rA9 = kAniKnockdown;
}

VZ_ROUTINE(air_smack_fall) {
  VZ_BEGIN(air_smack_fall);
  group_sound_of(kVoicePain);
  rsnd_big_smack();
  shake_screen();
  knockdown_flight(0x50000, -0x30000, kFallGravity);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(air_med_fall_corner) {
  VZ_BEGIN(air_med_fall_corner);
  avoid_corner_trap(1);
  VZ_JUMP(a_air_med_fall);
}

VZ_ROUTINE(air_med_fall) {
  VZ_BEGIN(air_med_fall);
  rsnd_med_smack();
  reaction_group_sound();
  VZ_JUMP(a_air_fall);
}

VZ_ROUTINE(air_fall) {
  VZ_BEGIN(air_fall);
  knockdown_flight(0x38000, -0x60000, kFallGravity);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(air_fall_land_low) {
  VZ_BEGIN(air_fall_land_low);
  knockdown_flight(0x40000, -0x40000, kFallGravity);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_reaction_land);
}

VZ_ROUTINE(air_fall_land_high) {
  VZ_BEGIN(air_fall_land_high);
  knockdown_flight(0x40000, -0x60000, 0xA000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_reaction_land);
}

}  // namespace vz
