// The boss framework: four branch tables (a hit reaction of a boss and the computer opponent's
// fight, finish and collapse leave through them), the replacement reactions they name, the tails
// every boss move shares, the bosses' counter-move tables and their chance tables.
#include "game/fighters/bosses.h"

#include <string>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/control.h"
#include "game/fighters/drelmo.h"
#include "game/fighters/drone_watch.h"
#include "game/fighters/falls.h"
#include "game/flow/game_flow.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/specials/stationary.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

// Shared body of the hard and the reel hit: each loads its speed into rA10 and jumps here, so it
// is declared ahead of the tables and the routines that use it.
VZ_DECLARE(drelmo_hit_heavy);

namespace {

constexpr u32 kBsAniHit = 28, kBsAniDown = 30, kBsAniReel = 32;
constexpr u32 kBsBigShake = 6u << 16 | 6, kBsSmallShake = 4u << 16 | 4;
// Gravity is 16.16 pixels per tick squared: 0x6000 is 0.375 and 0x5000 is 0.3125. A rise of 4 px a
// tick under the first is spent after about 11 ticks.
constexpr u32 kBsDownGravity = 0x6000, kBsFlungGravity = 0x5000;
constexpr u32 kBsRetreatTicks = 96, kBsRetreatFar = 256;
constexpr u32 kBsDominatedBar = 83;
constexpr u32 kBsDominatingWait = 192, kBsWaitCount = 48, kBsWaitMin = 48;
constexpr u32 kBsStandCount = 16, kBsStandMin = 16;
constexpr u32 kBsMoveEndTicks = 8;
constexpr u8 kBsNudgeHits = 3;

// Whole pixels as 16.16 (4 gives 0x40000). The argument is unsigned, so an upward speed is passed
// as a positive number and negated in boss_flight.
constexpr u32 bs_px(u32 n) { return n << 16; }
bool bs_airborne_me() {
  am_i_airborn();
  return rC;
}
// Fighter sound 3 or 4, one at random.
void bs_hurt_sound() {
  KeepRegs keep{rA0};
  rA0 = sound_pick(3, 2);
  rsnd_ochar_sound();
}
// True when he has a win, the opponent has none and his strength is at least the opponent's; equal
// strength counts. With `limit` the opponent must also be down to 83 or less: 120 against 90
// passes without the limit and fails with it. Each getter answers in rA0, so every answer is
// copied out before the next call.
bool bs_dominating(bool limit) {
  KeepRegs keep{rA0, rA2};
  get_my_matchw();
  const bool won = rA0 != 0;
  get_his_matchw();
  const bool he_won = rA0 != 0;
  get_my_strength();
  const u32 mine = rA0;
  get_his_strength();
  const u32 his = rA0;
  return won && !he_won && mine >= his && (!limit || his <= kBsDominatedBar);
}

}  // namespace

// ---- the tables ----

namespace {
// Compares addresses, not contents, and serves only the lockup report's text.
const char* bs_table_name(const GameArray<u32, kBossBranches>& t) {
  if (&t == &drelmo_branches) return "drelmo_branches";
  if (&t == &vo_branches) return "vo_branches";
  if (&t == &wepuru_branches) return "wepuru_branches";
  if (&t == &vorth_branches) return "vorth_branches";
  return "a boss table";
}
// Slots 10..15 are never asked for: they hold the decision loop all the same.
void bs_fill_branches(u32 a, std::initializer_list<const CodePoint*> hits, const CodePoint& loop,
                      const CodePoint& fight, const CodePoint& collapse) {
  // The index runs on from the hit list into the filler, so a list of ten routines takes slots 0
  // to 9 and the loop takes 10 to 15. A list must not exceed 16 entries, or the words after it
  // would overwrite the extra ones.
  u32 i = 0;
  for (const CodePoint* r : hits) wr32(a + 4 * i++, r->address());
  for (; i < 16; ++i) wr32(a + 4 * i, loop.address());
  wr32(a + 4 * 16, fight.address());
  wr32(a + 4 * 17, a_drelmo_close_pick.address());
  wr32(a + 4 * 18, collapse.address());
}
}  // namespace

const GameArray<u32, kBossBranches> drelmo_branches{
    "drelmo_branches", [](u32 a) {
      bs_fill_branches(
          a,
          {&a_boss_hit_light, &a_boss_hit_light, &a_boss_hit_stagger, &a_boss_hit_stagger,
           &a_drelmo_hit_hard, &a_drelmo_hit_nudge, &a_drelmo_hit_slide, &a_boss_flung_down,
           &a_drelmo_hit_reel, &a_drelmo_hit_cornered},
          a_boss_ai_24, a_boss_ai_24, a_drelmo_collapse);
    }};

namespace {
// The hit slots 0..9 of the three tables the final boss and the sub-bosses share; slot 8 runs
// `loop`.
void bs_fill_vo_like(u32 a, const CodePoint& loop, const CodePoint& slot8, const CodePoint& fight) {
  // The three tables made here agree in slots 1 to 7 and 9. They differ in the loop, slot 8 and
  // the fight entry, so a change to this list reaches all of them.
  bs_fill_branches(a,
                   {&a_boss_hit_light, &a_vo_hit_light, &a_boss_hit_stagger, &a_vo_hit_knockdown,
                    &a_vo_uppcutted, &a_vo_hit_stagger, &a_vo_hit_stumble, &a_vo_flung_down, &slot8,
                    &a_vo_hit_stumble_hard},
                   loop, fight, a_boss_collapse);
}
}  // namespace

const GameArray<u32, kBossBranches> vo_branches{
    "vo_branches", [](u32 a) { bs_fill_vo_like(a, a_boss_ai_24, a_boss_ai_24, a_boss_ai_25); }};
const GameArray<u32, kBossBranches> wepuru_branches{
    "wepuru_branches", [](u32 a) { bs_fill_vo_like(a, a_boss_ai_30, a_boss_ai_30, a_boss_ai_30); }};
const GameArray<u32, kBossBranches> vorth_branches{
    "vorth_branches", [](u32 a) { bs_fill_vo_like(a, a_boss_ai_32, a_boss_ai_32, a_boss_ai_32); }};

// Slot 0 and slots 10 to 15 are refused although the tables hold routines there: slot 12 is
// reported as never asked for, slot 5 gives its address. The range is tested before the table is
// read, so a slot past the end never indexes it.
u32 boss_slot_routine(const GameArray<u32, kBossBranches>& table, u32 slot) {
  const bool asked = slot >= 1 && slot < kBossBranches && (slot < 10 || slot > 15);
  const u32 to = asked ? table.get(slot) : 0;
  if (!to)
    report_lockup_code(kLockBadTableEntry, std::string(bs_table_name(table)) + " slot " +
                                               std::to_string(slot) +
                                               (asked ? " has no routine" : " is never asked for"));
  return to;
}

// Wepuru and vorth take their hits from vo_branches too, not from the tables bearing their names;
// among the hits that would change slot 8 alone. Other characters give nullptr, which the caller
// must test for.
const GameArray<u32, kBossBranches>* boss_reaction_table(i16 ch) {
  if (ch == roster::drelmo) return &drelmo_branches;
  return ch == roster::vetra_orrug || ch == roster::wepuru || ch == roster::vorth ? &vo_branches
                                                                                  : nullptr;
}

const GameArray<u32, kBossBranches>* boss_own_table(i16 ch) {
  switch (ch) {
    case 24: return &drelmo_branches;
    case 25: return &vo_branches;
    case 30: return &wepuru_branches;
    case 32: return &vorth_branches;
    default: return nullptr;
  }
}

// ---- helpers ----

void boss_stand_ticks(u32 count, u32 minimum) {
  // The draw comes back in rA0 and moves to rA10, where the stance loops count it down. A count
  // and minimum of 16 give 16 to 31 ticks; 48 and 48 give 48 to 95.
  randu_minimum(count, minimum);
  rA10 = rA0;
}

// Looks up the animation, then packs the ticks above the frame count, as animate_a0_frames takes
// them: 2 frames at 3 ticks make 0x30002.
void boss_first_frames(u32 ani, u32 frames, u32 ticks) {
  get_char_ani(ani);
  rA0 = ticks << 16 | frames;
}

// Only loads the registers; the caller must enter a_flight straight after, before anything else
// uses them. Up is negative on screen, so 4 px up becomes 0xFFFC0000.
void boss_flight(u32 away, u32 up, u32 gravity, u32 rate, u32 script) {
  rA0 = away;
  rA1 = 0u - up;
  rA2 = gravity;
  rA3 = rate;
  rA9 = script;
}

bool boss_human() { return fighter(rA13).pflags & kFlagHuman; }
// The object is tested first because there may be no opponent object to read a character from.
bool boss_he_is_boss() { return his_object() && is_boss_char(obj(his_object()).ochar); }

bool boss_dominates() { return drone_asks(a_boss_dominating); }

// ---- the replacement reactions ----

// Written into each reaction's own body, so their sleeps and calls stay that reaction's resume
// points: the stagger (two frames of the hit, a pause, the rest), and the stand of 16 to 31 ticks
// a computer boss takes before he fights on.
#define VZ_BOSS_STAGGER               \
  boss_first_frames(kBsAniHit, 2, 3); \
  VZ_JSRP(a_animate_a0_frames);       \
  VZ_SLEEP(6);                        \
  rA0 = 3;                            \
  VZ_JSRP(a_mframew)
// Ends in a jump, so nothing placed after it runs. It is several statements, so it must not be the
// body of an if without braces.
#define VZ_BOSS_STAND_AND_EXIT                  \
  boss_stand_ticks(kBsStandCount, kBsStandMin); \
  VZ_JSRP(a_d_stance_pause);                    \
  VZ_JUMP(a_reaction_exit)

VZ_ROUTINE(boss_air_knockdown) {
  VZ_BEGIN(boss_air_knockdown);
  boss_flight(bs_px(4), bs_px(4), kBsDownGravity, 5, kBsAniDown);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(boss_hit_light) {
  VZ_BEGIN(boss_hit_light);
  // Tested before the smack and the push: a boss hit in the air goes into the knockdown flight and
  // gets none of the standing reaction.
  if (bs_airborne_me()) VZ_JUMP(a_boss_air_knockdown);
  rsnd_med_smack();
  bs_hurt_sound();
  away_x_vel(bs_px(2));
  // The animation number is in the low half and its rate in the high half: 28 at 3 is 0x3001C.
  VZ_ANIMATE_A9(kBsAniHit | 3u << 16);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(boss_hit_stagger) {
  VZ_BEGIN(boss_hit_stagger);
  if (bs_airborne_me()) VZ_JUMP(a_boss_air_knockdown);
  rsnd_big_smack();
  bs_hurt_sound();
  away_x_vel(bs_px(4));
  VZ_BOSS_STAGGER;
  VZ_JUMP(a_reaction_exit);
}

// rA10: the speed away.
VZ_ROUTINE(drelmo_hit_heavy) {
  VZ_BEGIN(drelmo_hit_heavy);
  if (bs_airborne_me()) VZ_JUMP(a_boss_air_knockdown);
  rsnd_big_smack();
  bs_hurt_sound();
  reaction_shake(kBsBigShake);
  // The sounds and the shake before this line must leave rA10 alone, as it still holds the speed
  // the caller chose.
  away_x_vel(rA10);
  VZ_ANIMATE_A9(kBsAniReel | 4u << 16);
  if (boss_human()) VZ_JUMP(a_reaction_exit);
  VZ_BOSS_STAND_AND_EXIT;
}

VZ_ROUTINE(drelmo_hit_hard) {
  VZ_BEGIN(drelmo_hit_hard);
  rA10 = bs_px(6);
  VZ_JUMP(a_drelmo_hit_heavy);
}

VZ_ROUTINE(drelmo_hit_reel) {
  VZ_BEGIN(drelmo_hit_reel);
  rA10 = bs_px(5);
  VZ_JUMP(a_drelmo_hit_heavy);
}

VZ_ROUTINE(drelmo_hit_nudge) {
  VZ_BEGIN(drelmo_hit_nudge);
  if (bs_airborne_me()) VZ_JUMP(a_boss_air_knockdown);
  rsnd_big_smack();
  away_x_vel(bs_px(1));
  VZ_BOSS_STAGGER;
  // A human boss always gets control back here. A computer boss does so while his hit count is
  // below 3; from the third hit on he hops back or walks away, picked at random, which breaks up a
  // chain of nudges.
  if (boss_human() || fighter(rA13).phitcnt < kBsNudgeHits) VZ_JUMP(a_reaction_exit);
  return random_do({a_drelmo_hop_back, a_boss_retreat_walk});
}

VZ_ROUTINE(drelmo_hit_cornered) {
  VZ_BEGIN(drelmo_hit_cornered);
  // The reel plays where the hit found him: struck on the tick his fall passed his ground, he
  // reels on it.
  lift_to_ground();
  avoid_corner_trap(2);
  reaction_shake(kBsBigShake);
  rsnd_big_smack();
  away_x_vel(bs_px(4));
  VZ_ANIMATE_A9(kBsAniReel | 3u << 16);
  // The slide pushes him at 4 px again and plays the reel a second time, so a cornered hit lasts
  // longer than the others.
  VZ_JUMP(a_drelmo_hit_slide);
}

VZ_ROUTINE(drelmo_hit_slide) {
  VZ_BEGIN(drelmo_hit_slide);
  if (bs_airborne_me()) VZ_JUMP(a_boss_air_knockdown);
  away_x_vel(bs_px(4));
  VZ_ANIMATE_A9(kBsAniReel | 4u << 16);
  // Done ahead of the human test so that both ways out leave him in the normal state.
  back_to_normal();
  if (boss_human()) VZ_JUMP(a_reaction_exit);
  VZ_BOSS_STAND_AND_EXIT;
}

// A lower arc than the air knockdown: 3 px a tick up under 0.3125 peaks near 14 px, against about
// 21 px there. No airborne test is needed, since he takes flight from wherhe is.
VZ_ROUTINE(boss_flung_down) {
  VZ_BEGIN(boss_flung_down);
  boss_flight(bs_px(4), bs_px(3), kBsFlungGravity, 5, kBsAniDown);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

VZ_ROUTINE(vo_flung_down) {
  VZ_BEGIN(vo_flung_down);
  group_sound_of(kVoiceFall);
  VZ_JUMP(a_boss_flung_down);
}

VZ_ROUTINE(vo_hit_knockdown) {
  VZ_BEGIN(vo_hit_knockdown);
  reaction_shake(kBsBigShake);
  rsnd_big_smack();
  group_sound_of(kVoiceFall);
  VZ_JUMP(a_vo_flung_down);
}

// For reactions whose airborne case is the flung fall. Whatever a caller does before this check,
// such as a smack or a shake, also happens to a boss in the air.
void boss_air_check() {
  if (bs_airborne_me()) jump(a_vo_flung_down);
}

VZ_ROUTINE(vo_hit_light) {
  VZ_BEGIN(vo_hit_light);
  rsnd_med_smack();
  reaction_shake(kBsSmallShake);
  group_sound_of(kVoiceFall);
  boss_air_check();
  away_x_vel(bs_px(4));
  VZ_ANIMATE_A9(kBsAniHit | 4u << 16);
  VZ_JUMP(a_reaction_exit);
}

// Flies whether he stood or was already airborne. At 12 px a tick under 0.375 the rise takes 32
// ticks and reaches about 192 px.
VZ_ROUTINE(vo_uppcutted) {
  VZ_BEGIN(vo_uppcutted);
  spray_blood(1);
  reaction_shake(kBsBigShake);
  rsnd_big_smack();
  group_sound_of(kVoicePain);
  boss_flight(bs_px(2), bs_px(12), kBsDownGravity, 5, kBsAniDown);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_reaction_land);
}

VZ_ROUTINE(vo_hit_stagger) {
  VZ_BEGIN(vo_hit_stagger);
  rsnd_big_smack();
  // Comes before the voice because vo_flung_down plays the same voice itself; an airborne boss
  // would otherwise start it twice.
  boss_air_check();
  group_sound_of(kVoiceFall);
  away_x_vel(bs_px(3));
  VZ_BOSS_STAGGER;
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(vo_hit_stumble) {
  VZ_BEGIN(vo_hit_stumble);
  boss_air_check();
  return stumble_back_vel(bs_px(4));
}

VZ_ROUTINE(vo_hit_stumble_hard) {
  VZ_BEGIN(vo_hit_stumble_hard);
  reaction_shake(kBsBigShake);
  rsnd_big_smack();
  group_sound_of(kVoiceFall);
  boss_air_check();
  return stumble_back_vel(bs_px(5));
}

VZ_ROUTINE(drelmo_collapse) {
  VZ_BEGIN(drelmo_collapse);
  VZ_ANIMATE_A9(kBsAniDown | 3u << 16);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(boss_collapse) {
  VZ_BEGIN(boss_collapse);
  VZ_ANIMATE_A9(kBsAniDown | 3u << 16);
  shake_n_sound();
  // Names no animation, so the one already set plays on after the shake. The wait that follows
  // never ends, so a collapsed boss does not return to the fight.
  VZ_ANIMATE(3);
  VZ_JUMP(a_wait_forever);
}

#undef VZ_BOSS_STAGGER

// ---- the shared tails ----

VZ_ROUTINE(boss_retreat_walk) {
  VZ_BEGIN(boss_retreat_walk);
  d_walkb_setup();
  // Walks back for at most 96 ticks and stops early once more than 256 away. The count lives in
  // rA10, so the routines called in the loop must preserve it.
  for (rA10 = kBsRetreatTicks; rA10; --rA10) {
    if (!facing_him()) VZ_JUMP(a_d_turnaround);
    VZ_SLEEP(1);
    if (drone_dist() > kBsRetreatFar) break;
    check_winner_status();
    next_anirate();
    VZ_JSRP(a_d_beware);
  }
  // Ends the walk's speed before the stand, or he would keep sliding through it.
  call(a_stop_me);
  VZ_BOSS_STAND_AND_EXIT;
}

VZ_ROUTINE(boss_stance_wait) {
  VZ_BEGIN(boss_stance_wait);
  // A boss who is clearly ahead waits a fixed 192 ticks; otherwise the wait is a random 48 to 95.
  call(a_boss_dominating);
  if (rC)
    rA10 = kBsDominatingWait;
  else
    boss_stand_ticks(kBsWaitCount, kBsWaitMin);
  call(a_stance_setup);
  for (; rA10; --rA10) {
    next_anirate();
    check_winner_status();
    // Checked on every tick, so an opponent who crosses over ends the wait at once.
    if (!facing_him()) VZ_JUMP(a_d_turnaround);
    VZ_SLEEP(1);
  }
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(boss_dominating) {
  VZ_BEGIN(boss_dominating);
  // The answer goes back in rC, where the stance wait reads it after its call.
  rC = bs_dominating(true);
  VZ_END;
}

VZ_ROUTINE(boss_dominating_lite) {
  VZ_BEGIN(boss_dominating_lite);
  rC = bs_dominating(false);
  VZ_END;
}

VZ_ROUTINE(boss_move_end) {
  VZ_BEGIN(boss_move_end);
  // Holds the move's last pose for 8 ticks before the rest of the animation brings him out of it.
  VZ_SLEEP(kBsMoveEndTicks);
  VZ_ANIMATE(3);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(wep_roar) {
  VZ_BEGIN(wep_roar);
  VZ_JUMP(a_do_wep_roar);
}

// The same as the watch's own forget.
VZ_ROUTINE(boss_forget_action) {
  VZ_BEGIN(boss_forget_action);
  VZ_JUMP(a_d_forget);
}

// ---- the counter tables ----

void fill_boss_answers(u32 a, u32 n, std::initializer_list<BossAnswer> answers) {
  // The first word is the entry count and the handlers follow it. Entries start at 0, meaning no
  // answer, and the ranges are then written in order, so a later one overrides an earlier one. A
  // range running past the count is cut off.
  wr32(a, n);
  for (u32 i = 0; i < n; ++i) wr32(a + 4 + 4 * i, 0);
  for (const BossAnswer& r : answers)
    for (u32 i = r.first; i <= r.last && i < n; ++i) wr32(a + 4 + 4 * i, r.handler->address());
}

// The table the final boss and the sub-bosses share.
const GameArray<u32, 50> vo_projectiles{
    "vo_projectiles", [](u32 a) {
      // The first range covers all 49 entries; the second then replaces entry 0x15 alone. Swapping
      // them would lose the exception.
      fill_boss_answers(a, 49,
                        {{0x00, 0x30, &a_boss_proj_answer}, {0x15, 0x15, &a_boss_close_answer}});
    }};
const GameArray<u32, 37> vo_strikes{
    "vo_strikes", [](u32 a) {
      fill_boss_answers(
          a, 36, {{0x00, 0x23, &a_boss_strike_watch}, {0x1C, 0x1C, &a_boss_long_strike_watch}});
    }};
const GameArray<u32, 36> vo_travels{
    "vo_travels", [](u32 a) {
      fill_boss_answers(a, 35, {{0x00, 0x22, &a_boss_travel_watch}});
    }};
const GameArray<u32, 61> vo_seconds{
    "vo_seconds", [](u32 a) {
      // Only two of the 60 entries are answered; the others stay 0.
      fill_boss_answers(a, 60,
                        {{0x20, 0x20, &a_boss_620_answer}, {0x2F, 0x2F, &a_boss_62f_answer}});
    }};

const GameArray<u32, 8> vo_catagory_table{"vo_catagory_table", [](u32 a) {
                                            // The 4 added skips each table's count word, so an
                                            // entry number indexes the handlers directly. A
                                            // category without a table holds 0.
                                            const u32 tables[8] = {vo_projectiles.addr() + 4,
                                                                   vo_strikes.addr() + 4,
                                                                   vo_travels.addr() + 4,
                                                                   0,
                                                                   0,
                                                                   0,
                                                                   vo_seconds.addr() + 4,
                                                                   0};
                                            for (u32 i = 0; i < 8; ++i) wr32(a + 4 * i, tables[i]);
                                          }};

// ---- chances ----

const GameArray<i16, kDiffLevels> boss_zap_chances{
    "boss_zap_chances", [](u32 a) {
      // One word for each difficulty level, easiest first: this chance grows with the level, while
      // the jump limits and jump chances below shrink.
      drone_fill_words(a, {50, 50, 50, 100, 150, 175, 200, 250, 275, 280});
    }};
const GameArray<i16, kDiffLevels> boss_jump_limits{
    "boss_jump_limits", [](u32 a) {
      drone_fill_words(a, {10, 10, 10, 8, 8, 7, 6, 6, 4, 4});
    }};
const GameArray<i16, kDiffLevels> boss_jump_chances{
    "boss_jump_chances", [](u32 a) {
      drone_fill_words(a, {500, 500, 500, 500, 450, 400, 350, 300, 250, 150});
    }};
const GameArray<i16, kLadderOrders> boss_strike_watch_chances{
    "boss_strike_watch_chances", [](u32 a) {
      drone_fill_words(a, {600, 700, 775, 775});
    }};
const GameArray<i16, kLadderOrders> boss_zap_answer_chances{
    "boss_zap_answer_chances", [](u32 a) {
      drone_fill_words(a, {600, 700, 850, 850});
    }};

// Reads the chance for the current ladder order and rolls against it; order 2 in the strike watch
// table rolls 775. The order arrives in rA1, which is restored for the caller.
bool boss_ladder_roll(const GameArray<i16, kLadderOrders>& table) {
  KeepRegs keep{rA1};
  ladderorder_a1();
  const u32 order = rA1;
  return drone_roll(static_cast<u32>(static_cast<i32>(table.get(order))));
}

#undef VZ_BOSS_STAND_AND_EXIT

}  // namespace vz
