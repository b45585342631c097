#include "game/fighters/strikes.h"

#include <string>
#include <utility>

#include "game/fighters/control.h"
#include "game/fighters/grabs.h"
#include "game/fighters/strike_check.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/specials/stationary.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

const GameVar<i16> f_upcut_rec{"f_upcut_rec"};

const GameArray<u16, kCharacters> roundhouse_rates{"roundhouse_rates", [](u32 a) {
                                                     for (u32 ch = 0; ch < kCharacters; ++ch)
                                                       wr16(a + 2 * ch,
                                                            ch == kQuickRoundhouseFighter ? 2 : 3);
                                                   }};

namespace {

constexpr u32 kStriker = 0, kBehindStriker = 1, kUpcutStriker = 2;
// The quick roundhouse's own strike row and retraction.
constexpr u32 kQuickRoundhouseRow = 34, kQuickRoundhouseRetract = 3;

}  // namespace

// clang-format off
const BasicStrike kBasicStrikeTable[kBasicStrikes] = {
    // row, ani, rate, action, strike, test, sounds, primitive, hit pause, retract hit/miss, action
    {kRowHiKick, kAniHiKick, 1, kActHiKick, 0, 6, kSoundBigWhoosh | kSoundEffort, kStriker, 12, 3, 3, kActKickBack},
    {kRowLoKick, kAniLoKick, 1, kActLoKick, 1, 6, kSoundBigWhoosh | kSoundEffort, kStriker, 12, 3, 3, kActKickBack},
    {kRowSweep, kAniSweep, 3, kActSweep, 4, 1, 0, kBehindStriker, 6, 6, 5, kActSweepBack},
    {kRowDuckPunch, kAniDuckPunch, 3, kActDuckPunch, 5, 1, kSoundEffort | kSoundWhoosh, kStriker, 0, 3, 3, 0},
    {kRowDuckKickHi, kAniDuckKickHi, 3, kActDuckKickHi, 6, 5, kSoundEffort | kSoundWhoosh, kStriker, 0, 0, 0, 0},
    {kRowDuckKickLo, kAniDuckKickLo, 2, kActDuckKickLo, 7, 2, kSoundEffort | kSoundWhoosh, kStriker, 0, 0, 0, 0},
    {kRowUppercut, kAniUppercut, 2, kActUppercut, 8, 1, kSoundBigWhoosh, kUpcutStriker, 0, 4, 4, kActUppercutBack},
    {kRowRoundhouse, kAniRoundhouse, 0, kActRoundhouse, 13, 3, kSoundRoundhouse | kSoundEffort, kStriker, 10, 4, 4, 0},
};
// clang-format on

namespace {

FighterData& me() { return fighter(rA13); }
const BasicStrike& strike_of(u32 index) {
  return kBasicStrikeTable[index < kBasicStrikes ? index : 0];
}
bool quick_roundhouse(const BasicStrike& s) {
  return s.row == kRowRoundhouse && obj(rA8).ochar == kQuickRoundhouseFighter;
}

void strike_sounds(u32 sounds) {
  KeepRegs keep{rA0};
  if (sounds & kSoundRoundhouse) {
    triple_sound(snd::kHeavySwing);
  }
  if (sounds & kSoundBigWhoosh) rsnd_big_whoosh();
  if (sounds & kSoundEffort) {
    group_sound(kVoiceEffort);
  }
  if (sounds & kSoundWhoosh) rsnd_whoosh();
}

// The strike primitive's registers for basic strike `index`.
void load_strike(u32 index) {
  const BasicStrike& s = strike_of(index);
  rA0 = s.rate ? s.rate : roundhouse_rates.get(static_cast<u16>(obj(rA8).ochar) % kCharacters);
  rA1 = static_cast<u16>(s.action);
  rA10 = s.test_ticks;
  rA11 = quick_roundhouse(s) ? kQuickRoundhouseRow : s.strike;
  me().pstrike = static_cast<i16>(rA11);
  if (s.primitive != kUpcutStriker) rA9 = s.ani;
}

u32 primitive_of(u32 index) {
  switch (strike_of(index).primitive) {
    case kBehindStriker: return a_behind_striker;
    case kUpcutStriker: return a_upcut_striker;
    default: return a_striker;
  }
}

}  // namespace

// ---- the dispatch ----

// The starters only pass rows of the table, but a row past it would jump through whatever word
// follows: that is a lock-up report of its own, never a jump.
VZ_ROUTINE(do_stationary) {
  VZ_BEGIN(do_stationary);
  if (rA0 >= kStationaryRows)
    report_lockup_code(kLockDispatchRow, "do_stationary row " + std::to_string(rA0) +
                                             " (the table has " + std::to_string(kStationaryRows) +
                                             ")");
  return Flow::to(stationary_table.get(rA0), "stationary row");
}

// ---- the basic strikes ----

// rA11 = index of the strike in the table. The stack holds the index (and, after the strike,
// whether it connected) while the strike plays.
VZ_ROUTINE(basic_strike) {
  VZ_BEGIN(basic_strike);
  call(a_init_special);
  push(rA11);
  strike_sounds(strike_of(rA11).sounds);
  load_strike(rA11 = stack_word(rA13, 0));
  VZ_JSRP(primitive_of(stack_word(rA13, 0)));
  {
    const u32 index = pop();
    push(index | (rC ? 0x100 : 0) | (rB2 ? 0x200 : 0));
  }
  if ((stack_word(rA13, 0) & 0x100) && strike_of(stack_word(rA13, 0) & 0xFF).hit_pause)
    VZ_SLEEP(strike_of(stack_word(rA13, 0) & 0xFF).hit_pause);
  {
    const u32 word = pop();
    const BasicStrike& s = strike_of(word & 0xFF);
    const bool hit = word & 0x100;
    rC = hit ? 1 : 0;
    rB2 = (word & 0x200) ? 1 : 0;
    // The duck kicks stay out: the duck loop takes them back.
    if (!s.retract_hit) VZ_RETS;
    rA0 = hit ? s.retract_hit : s.retract_miss;
    if (quick_roundhouse(s)) rA0 = kQuickRoundhouseRetract;
    rA1 = static_cast<u16>(s.retract_action);
  }
  VZ_JUMP(a_retract_strike_act);
}

#define VZ_BASIC_STRIKE(name, index) \
  VZ_ROUTINE(name) {                 \
    VZ_BEGIN(name);                  \
    rA11 = index;                    \
    VZ_JUMP(a_basic_strike);         \
  }
VZ_BASIC_STRIKE(stat_hi_kick, 0)
VZ_BASIC_STRIKE(stat_lo_kick, 1)
VZ_BASIC_STRIKE(stat_sweep_kick, 2)
VZ_BASIC_STRIKE(stat_duck_punch, 3)
VZ_BASIC_STRIKE(stat_duck_kickh, 4)
VZ_BASIC_STRIKE(stat_duck_kickl, 5)
VZ_BASIC_STRIKE(stat_do_roundhouse, 7)
#undef VZ_BASIC_STRIKE

// ---- the uppercut ----

namespace {
constexpr u32 kUppercut = 6;
constexpr u32 kUpcutMissPause = 10, kUpcutBlockedPause = 18, kUpcutHitPause = 32,
              kUpcutQuickPause = 4;
// He is still up in the air above this.
constexpr i32 kUpcutFallHeight = 80;
constexpr i16 kUpcutFallEnds[] = {0x610, 0x203, 0x20B};

bool victim_still_up() {
  if (f_upcut_rec.get()) return false;
  get_his_dog();
  if (static_cast<i32>(rA0) <= kUpcutFallHeight) return false;
  const u32 him = his_process();
  if (!him) return false;
  const i16 action = fighter(him).paction;
  for (i16 end : kUpcutFallEnds)
    if (action == end) return false;
  return true;
}
}  // namespace

VZ_ROUTINE(uppercut_rise) {
  VZ_BEGIN(uppercut_rise);
  strike_sounds(strike_of(kUppercut).sounds);
  get_char_ani(kAniUppercut);
  do_next_a9_frame();
  VZ_SLEEP(1);
  do_next_a9_frame();
  VZ_SLEEP(1);
  load_strike(kUppercut);
  VZ_JUMP(a_upcut_striker);
}

VZ_ROUTINE(stat_uppercut) {
  VZ_BEGIN(stat_uppercut);
  call(a_init_special);
  VZ_JSRP(a_uppercut_rise);
  me().paction = kActUppercutBack;
  if (!rC) {
    VZ_SLEEP(kUpcutMissPause);
  } else if (rB2) {
    VZ_SLEEP(kUpcutBlockedPause);
  } else if (f_upcut_rec.get()) {
    VZ_SLEEP(kUpcutQuickPause);
  } else {
    VZ_SLEEP(kUpcutHitPause);
  }
  if (winner_status.get() == 0) {
    while (victim_still_up()) VZ_SLEEP(1);
  }
  return retract_strike_act(strike_of(kUppercut).retract_hit, kActUppercutBack);
}

// ---- the flurries ----

// The flurry's six values live in the process while it runs: the animation (second table) and
// its rate in pcell8, the strike row and the watched switch code in pcell9, the sound and the
// end time in pweapon. rA10 counts ticks for the sound, rA11 the ticks of the end.
namespace {
constexpr u32 kFlurryLeadIn = 6, kFlurrySoundEvery = 30, kFlurryTapGap = 14,
              kFlurryBlockedExtra = 16, kFlurryEndRate = 3;
constexpr i32 kFlurryStep = 4;
constexpr i16 kSoundSwitchFighter = 29;
constexpr u32 kSoundSwitchTo = 6;

u32 lo(u32 w) { return w & 0xFFFF; }
u32 hi(u32 w) { return w >> 16; }

void set_flurry(u32 ani, u32 rate, u32 row, u32 button, u32 sound, u32 end) {
  me().pcell8 = ani | rate << 16;
  me().pcell9 = row | button << 16;
  me().pweapon = sound | end << 16;
}

// Moves the fighter 4 px the way the stick is held.
void flurry_steer() {
  DispObj& o = obj(rA8);
  if (stick_held(kStickRight))
    set_obj_x(o, obj_x(o) + kFlurryStep);
  else if (stick_held(kStickLeft))
    set_obj_x(o, obj_x(o) - kFlurryStep);
}

// Ticks since the watched button's last press.
u32 since_watched_press() {
  {
    KeepRegs keep{rA0};
    get_tsl(last_switch_ram.get(2 * (hi(me().pcell9) % kSwitchCodes)));
  }
  return rA1;
}
}  // namespace

VZ_ROUTINE(stat_flurry_run) {
  VZ_BEGIN(stat_flurry_run);
  set_flurry(2, 1, 19, kRun, 6, 32);
  VZ_JUMP(a_flurry_body);
}

VZ_ROUTINE(stat_flurry_block) {
  VZ_BEGIN(stat_flurry_block);
  set_flurry(3, 2, 21, kBlock, 8, 48);
  VZ_JUMP(a_flurry_body);
}

VZ_ROUTINE(flurry_body) {
  VZ_BEGIN(flurry_body);
  rA0 = rA1 = kActFlurry;
  call(a_init_special_act);
  get_char_ani2(lo(me().pcell8));
  init_anirate(hi(me().pcell8));
  for (rA10 = 0; rA10 < kFlurryLeadIn; ++rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  rA10 = 0;
  for (;;) {
    VZ_SLEEP(1);
    flurry_steer();
    next_anirate();
    if (rA10++ % kFlurrySoundEvery == 0) {
      ochar_sound(lo(me().pweapon));
    }
    if (since_watched_press() > kFlurryTapGap) break;
    strike_check_a0(lo(me().pcell9));
    if (rC) {
      if (obj(rA8).ochar == kSoundSwitchFighter)
        me().pweapon = kSoundSwitchTo | (me().pweapon & 0xFFFF0000);
      if (rB2) {
        // A blocked hit: he cannot block the rest, which lasts longer.
        as_him([] { set_no_block(); });
        me().pweapon += kFlurryBlockedExtra << 16;
      }
      break;
    }
  }
  init_anirate(kFlurryEndRate);
  for (rA11 = hi(me().pweapon); rA11; --rA11) {
    VZ_SLEEP(1);
    flurry_steer();
    next_anirate();
  }
  VZ_JUMP(a_reaction_exit);
}

// ---- the shared exits ----

// rA0 ticks a frame: the rest of the animation with action word 0, the fighter restored.
VZ_ROUTINE(retract_strike) {
  VZ_BEGIN(retract_strike);
  rA1 = 0;
  VZ_JUMP(a_retract_strike_act);
}

// rA0 ticks a frame, rA1 action word.
VZ_ROUTINE(retract_strike_act) {
  VZ_BEGIN(retract_strike_act);
  VZ_JSRP(a_act_mframew);
  back_to_normal();
  VZ_RETS;
}

VZ_ROUTINE(ochar_sound_tail) {
  VZ_BEGIN(ochar_sound_tail);
  ochar_sound();
  VZ_RETS;
}

VZ_ROUTINE(clear_strike_guard) {
  VZ_BEGIN(clear_strike_guard);
  me().pstrguard = 0;
  VZ_RETS;
}

VZ_ROUTINE(reaction_exit_tail) {
  VZ_BEGIN(reaction_exit_tail);
  VZ_JUMP(a_reaction_exit);
}

// ---- the table ----

namespace {
void fill_stationary(u32 a) {
  wr32(a + 4 * kRowFlurryRun, a_stat_flurry_run);
  wr32(a + 4 * kRowHiKick, a_stat_hi_kick);
  wr32(a + 4 * kRowLoKick, a_stat_lo_kick);
  wr32(a + 4 * kRowSweep, a_stat_sweep_kick);
  wr32(a + 4 * kRowDuckPunch, a_stat_duck_punch);
  wr32(a + 4 * kRowDuckKickHi, a_stat_duck_kickh);
  wr32(a + 4 * kRowDuckKickLo, a_stat_duck_kickl);
  wr32(a + 4 * kRowUppercut, a_stat_uppercut);
  wr32(a + 4 * kRowRoundhouse, a_stat_do_roundhouse);
  wr32(a + 4 * kRowFlurryBlock, a_stat_flurry_block);
  // The single fighters' and bosses' special rows.
  const std::pair<u32, u32> specials[] = {
      {1, a_stat_scream},        {2, a_stat_axe_up},        {3, a_stat_fast_axe_up},
      {4, a_stat_reflect},       {5, a_stat_squeeze},       {7, a_stat_quake},
      {8, a_stat_inviso_toggle}, {9, a_stat_leg_grab},      {10, a_stat_guard_strike},
      {11, a_stat_swat_gun},     {12, a_do_wep_grab},       {13, a_stat_strike_2},
      {14, a_stat_pound},        {15, a_do_vezi_lightning}, {24, a_do_tottlex},
      {25, a_stat_do_fan_lift},  {26, a_stat_flash},        {27, a_stat_vanish},
      {28, a_stat_spin},         {29, a_stat_shock_grab},   {30, a_stat_drill},
      {31, a_stat_boss_kick},    {32, a_stat_boss_kick2},   {33, a_stat_boss_uppercut},
      {34, a_do_wep_roar},       {35, a_do_zv_grab},        {37, a_stat_flurry_fx},
      {38, a_stat_pound_two},    {40, a_stat_twirl},
  };
  for (const auto& [row, routine] : specials) wr32(a + 4 * row, routine);
  // The grab-and-punch family.
  wr32(a + 4 * kRowGrabPunch, a_do_grab_n_punch);
  wr32(a + 4 * kRowGrabPunch2, a_do_grab_n_punch_2);
  wr32(a + 4 * kRowVetraGrabPunch, a_do_vetra_grab_n_punch);
}
}  // namespace

const GameArray<u32, kStationaryRows> stationary_table{"stationary_table", fill_stationary};

}  // namespace vz
