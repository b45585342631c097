// Move conditions: cool-downs since a stamp, the opponent's hits and action, distances, held
// buttons and the finish family the finishing rows build on. Each answers in rC and changes
// nothing else but scratch registers.
#include "game/specials/conditions.h"

#include <initializer_list>

#include "game/fighters/control.h"
#include "game/fighters/drone.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "host/machine/regs.h"

namespace vz {

// Decides whether a matched move may start, from the ticks since a stamp, the distance, the
// opponent's hits and action, the held buttons and the state of the match. Small helpers call
// kernel routines that leave their results in shared registers, and turn these into plain
// booleans. VZ_CONDITION then wraps an expression built from the helpers as a callable routine.
// Since those registers are shared, a result must be read before the next call can overwrite it.
// The stamps declared here hold one cell per player and are only read in these conditions, through
// ticks_since.
const GameArray<i16, 2> l_zap{"l_zap"}, l_block_fk{"l_block_fk"}, l_net{"l_net"},
    l_spear{"l_spear"}, l_flash{"l_flash"}, l_litening{"l_litening"}, l_decoy{"l_decoy"},
    l_decoy_forward{"l_decoy_forward"}, l_hv_decoy{"l_hv_decoy"}, l_puddle{"l_puddle"},
    l_throw_fan{"l_throw_fan"}, l_orb_fast{"l_orb_fast"}, l_orb_slow{"l_orb_slow"},
    l_swat_gun{"l_swat_gun"}, l_spin{"l_spin"}, l_morvzap2{"l_morvzap2"},
    l_tulvek_slam{"l_tulvek_slam"}, l_zophira_roll{"l_zophira_roll"}, l_norb{"l_norb"},
    l_ego{"l_ego"}, l_vaezap{"l_vaezap"}, l_grisk_tele{"l_grisk_tele"}, l_warp{"l_warp"};
// The conditions at the end compare these with zero and nothing more, so any nonzero value answers
// yes.
const GameVar<i16> f_zophira{"f_zophira"}, f_tulvek{"f_tulvek"}, f_oldhv{"f_oldhv"};

namespace {

// Goes through rA1, so a value the caller still needs there must be saved first. The cast keeps
// the low 16 bits, which lets the result compare directly with the i16 action constants.
i16 his_action() {
  get_his_action();
  return static_cast<i16>(rA1);
}
// Needs winner_status at exactly 3 and no active objects on either side. All the finishing
// conditions except q_mercy_given and q_yes end in this test, directly or through grimtide, so a
// change here reaches nearly the whole family.
bool finish_state() {
  if (winner_status.get() != 3) return false;
  // Here a set rC is the refusal: it reports that objects are still active. The same question is
  // then put from the opponent's side, and only when the first answer was no.
  q_objs_active();
  if (rC) return false;
  as_him([] { q_objs_active(); });
  return !rC;
}
// The close-range form of finish_state. Both limits are inclusive: 32 and 80 pass, 31 and 81 fail.
// The distance is tested first, so out of range the object checks do not run.
bool grimtide() {
  const u32 d = x_distance();
  return d >= 32 && d <= 80 && finish_state();
}
// Takes one mask per player, because the same button has a different bit for each. For block with
// run the pair is 0x40020 and 0x402000. Both rA0 and rA1 are overwritten, so a caller must not
// keep anything in them across this call.
bool exactly(u32 code_bits1, u32 code_bits2) {
  rA0 = code_bits1;
  rA1 = code_bits2;
  q_buttons_exactly();
  return rC;
}
// Player 1's and player 2's bits of block and run together.
constexpr u32 kBlockRun1 = 0x20 | 0x40000, kBlockRun2 = 0x2000 | 0x400000;
// A grimtide with extra demands: blood not switched off, an arena from kPitArenas, and an opponent
// who faces the mover with his feet on the ground. The distance window of 32 to 80 still applies
// through the last call.
bool pit() {
  if (f_no_blood.get()) return false;
  bool listed = false;
  // Compares the current arena with each entry: 7 is in the table and passes, 8 is not and ends
  // the test below.
  for (i16 a : kPitArenas) listed = listed || curback.get() == a;
  if (!listed) return false;
  is_he_facing_me();
  if (!rC) return false;
  // Reuses rC, which is why the facing answer is tested before this call. The sense is also
  // reversed: a set rC now refuses.
  is_he_airborn();
  if (rC) return false;
  return grimtide();
}
bool cornered() {
  call(a_q_am_i_cornered);
  return rC;
}
// Inclusive at both ends. The limits arrive by value, so q_finish_range and q_feralux_range have
// already copied rA5 and rA6 before x_distance runs and can no longer lose them to it.
bool in_range(u32 lo, u32 hi) {
  const u32 d = x_distance();
  return d >= lo && d <= hi;
}
// The opponent at least `room` pixels from both limits of the arena.
bool he_has_room(u32 room) {
  // Leaves his two edge distances in rA5 and rA6, the registers in which q_finish_range expects
  // its window. A condition that used both would have to take its window first.
  get_his_dfe();
  // Compared as signed numbers, so a negative distance counts as no room; read as unsigned it
  // would look huge and pass. With room 96, distances of 96 and 300 pass, 95 and 300 fail.
  return static_cast<i32>(rA5) >= static_cast<i32>(room) &&
         static_cast<i32>(rA6) >= static_cast<i32>(room);
}

}  // namespace

// The expression is evaluated once, left to right, and && stops at the first failure, so the order
// of the terms decides which kernel calls run. The result is stored last, as exactly 1 or 0, over
// whatever the helpers left in rC. An answer with a comma outside parentheses needs a pair of its
// own, as in q_he_is_human, or the preprocessor splits it into two arguments.
#define VZ_CONDITION(name, answer) \
  VZ_ROUTINE(name) {               \
    VZ_BEGIN(name);                \
    rC = (answer) ? 1 : 0;         \
    VZ_END;                        \
  }

// The finish family.
VZ_CONDITION(q_finish_state, finish_state())
VZ_CONDITION(q_amicade, finish_state())
VZ_CONDITION(q_grimtide, grimtide())
VZ_CONDITION(q_finish_range, in_range(rA5, rA6) && finish_state())
VZ_CONDITION(q_mercy_given, f_mercy.get() != 0)
VZ_CONDITION(q_feralux_range, in_range(rA5, rA6) && f_mercy.get() != 0 && finish_state())
VZ_CONDITION(q_feralux, f_mercy.get() != 0 && grimtide())
VZ_CONDITION(q_pit, pit())
VZ_CONDITION(q_yes, true)

// Finishing rows' own conditions.
VZ_CONDITION(q_hp_64_feralux, ticks_since(l_hp) >= 64 && f_mercy.get() != 0 && grimtide())
VZ_CONDITION(q_lp_64_grimtide, ticks_since(l_lp) >= 64 && grimtide())
VZ_CONDITION(q_lp_64_uncornered_grimtide, ticks_since(l_lp) >= 64 && !cornered() && grimtide())
VZ_CONDITION(q_lk_128_grimtide, ticks_since(l_lk) >= 128 && grimtide())
VZ_CONDITION(q_hk_64_grimtide, ticks_since(l_hk) >= 64 && grimtide())
VZ_CONDITION(q_block_run_grimtide, exactly(kBlockRun1, kBlockRun2) && grimtide())
VZ_CONDITION(q_block_run_finish, exactly(kBlockRun1, kBlockRun2) && finish_state())
VZ_CONDITION(q_room_96_grimtide, he_has_room(96) && grimtide())
VZ_CONDITION(q_amicade_160, x_distance() >= 160 && finish_state())
VZ_CONDITION(q_amicade_192, x_distance() >= 192 && finish_state())
VZ_CONDITION(q_amicade_208, x_distance() >= 208 && finish_state())
VZ_CONDITION(q_amicade_close, x_distance() <= 112 && finish_state())
VZ_CONDITION(q_hp_64, ticks_since(l_hp) >= 64)

// The distance windows: each loads its window and continues as q_finish_range or
// q_feralux_range.
#define VZ_WINDOW(name, lo, hi, feralux) \
  VZ_CONDITION(name, in_range(lo, hi) && ((feralux) ? f_mercy.get() != 0 : true) && finish_state())
VZ_WINDOW(q_finish_32_112, 32, 112, false)
VZ_WINDOW(q_finish_48_80, 48, 80, false)
VZ_WINDOW(q_finish_80_112, 80, 112, false)
VZ_WINDOW(q_finish_80_144, 80, 144, false)
VZ_WINDOW(q_finish_96_128, 96, 128, false)
VZ_WINDOW(q_finish_96_144, 96, 144, false)
VZ_WINDOW(q_finish_96_192, 96, 192, false)
VZ_WINDOW(q_finish_128_176, 128, 176, false)
VZ_WINDOW(q_finish_192_256, 192, 256, false)
VZ_WINDOW(q_finish_208_320, 208, 320, false)
VZ_WINDOW(q_finish_240_336, 240, 336, false)
VZ_WINDOW(q_finish_256_304, 256, 304, false)
VZ_WINDOW(q_finish_256_336, 256, 336, false)
VZ_WINDOW(q_finish_160_224, 160, 224, false)
VZ_WINDOW(q_feralux_72_88, 72, 88, true)
VZ_WINDOW(q_feralux_72_112, 72, 112, true)
VZ_WINDOW(q_feralux_88_120, 88, 120, true)
VZ_WINDOW(q_feralux_88_144, 88, 144, true)
VZ_WINDOW(q_feralux_96_128, 96, 128, true)
VZ_WINDOW(q_feralux_112_144, 112, 144, true)
VZ_WINDOW(q_feralux_144_176, 144, 176, true)
VZ_WINDOW(q_feralux_160_336, 160, 336, true)
#undef VZ_WINDOW
// The animal finish's rows beyond a plain window: mercy at any distance, and the High Punch
// charge with mercy at 112-160.
VZ_CONDITION(q_mercy_finish, f_mercy.get() != 0 && finish_state())
VZ_CONDITION(q_hp_64_feralux_112_160,
             ticks_since(l_hp) >= 64 && f_mercy.get() != 0 && in_range(112, 160) && finish_state())
// Windows with a test first.
VZ_CONDITION(q_finish_160_192_lk, ticks_since(l_lk) >= 64 && in_range(160, 192) && finish_state())
VZ_CONDITION(q_finish_160_224_room, he_has_room(112) && in_range(160, 224) && finish_state())
VZ_CONDITION(q_finish_208_320_block_run,
             exactly(kBlockRun1, kBlockRun2) && in_range(208, 320) && finish_state())

// Special moves' conditions.
VZ_CONDITION(q_not_action_60c, his_action() != kActFlipHitFall)
VZ_CONDITION(q_zap_64, ticks_since(l_zap) >= 64)
VZ_CONDITION(q_zap_64_block_40, ticks_since(l_zap) >= 64 && ticks_since(l_block_fk) >= 40)
VZ_CONDITION(q_block_32, ticks_since(l_block_fk) >= 32)
VZ_CONDITION(q_block_32_hp_40, ticks_since(l_block_fk) >= 32 && ticks_since(l_hp) >= 40)
VZ_CONDITION(q_zap_56, ticks_since(l_zap) >= 56)
VZ_CONDITION(q_morvzap2_128, ticks_since(l_morvzap2) >= 128)
VZ_CONDITION(q_swat_gun_80, ticks_since(l_swat_gun) >= 80)
VZ_CONDITION(q_flash_128, ticks_since(l_flash) >= 128)

namespace {
// Conditions run as the fighter (rA13 his control process): his own answers directly.
template <typename Fn>
bool answer_of(Fn fn) {
  // Runs without switching process or side, unlike as_him, so the registers must already describe
  // the fighter who is asking.
  fn();
  return rC;
}
// Player 1's and player 2's bits of block, low punch and low kick together.
constexpr u32 kBlockLpLk1 = 0x20 | 0x10000 | 0x20000, kBlockLpLk2 = 0x2000 | 0x100000 | 0x200000;
// The lowest height above the ground, in the units of distance_from_ground, at which the mover may
// throw; 160 itself passes.
constexpr i32 kAirThrowHeight = 160;
// Applied to each axis separately, so the reach is a square: 80 across and 80 up passes, 10 across
// and 81 up fails.
constexpr u32 kAirThrowReach = 80;

// Each test returns at once on failure, so later calls run only while the throw is still possible.
// Every kernel result is used straight after its call because the next one may reuse the register.
bool air_throw() {
  call(a_q_is_he_a_boss);
  if (rC) return false;
  distance_from_ground();
  // The signed comparison makes a height below zero fail instead of wrapping to a large number.
  if (static_cast<i32>(rA0) < kAirThrowHeight) return false;
  is_he_airborn();
  if (!rC) return false;
  if (x_distance() > kAirThrowReach) return false;
  get_y_dist();
  if (rA3 > kAirThrowReach) return false;
  // An opponent already in the falling action is refused even when height and reach fit.
  return his_action() != kActFalling;
}
// The null test comes first, so stamp_index is never asked about a missing object. Any nonzero
// cell of that object's player counts.
bool grisked(u32 o) { return o && l_norb_flash.get(stamp_index(o)) != 0; }
}  // namespace

// The stick is asked first, and the hold must match the three buttons exactly: for player 1 the
// mask is 0x30020, so holding run as well, 0x70020, does not qualify.
VZ_CONDITION(q_away_block_lp_lk,
             answer_of([] { is_stick_away(); }) && exactly(kBlockLpLk1, kBlockLpLk2))
VZ_CONDITION(q_stick_away, answer_of([] { is_stick_away(); }))
VZ_CONDITION(q_air_throw, air_throw())
VZ_CONDITION(q_am_i_grisked, grisked(rA8))
VZ_CONDITION(q_is_he_grisked, grisked(his_object()))
VZ_CONDITION(q_he_is_human, (is_he_joy(), rC != 0))

namespace {
// The opponent's hits in the current combo.
u32 his_hits() {
  const u32 him = his_process();
  // With no opponent process the count is 0, so upper limits such as his_hits() < 3 pass rather
  // than block the move.
  return him ? fighter(him).phitcnt : 0;
}
// Fetches the action once and compares that copy with every entry, so the whole list is judged
// against the same value. An empty list answers true.
bool his_action_not(std::initializer_list<i16> actions) {
  const i16 a = his_action();
  for (i16 x : actions)
    if (a == x) return false;
  return true;
}
bool he_is_boss() {
  call(a_q_is_he_a_boss);
  return rC;
}
// Checks both ids whichever side asks, so a process of either player is enough to refuse. The
// neighbouring no_process_of_side conditions pass a pair of ids to choose from by side instead.
bool no_process_either(u32 a, u32 b) {
  for (u32 id : {a, b}) {
    existp(id, 0xFFFF);
    // A clear rZ means existp found a process, and the second id is then not looked up.
    if (!rZ) return false;
  }
  return true;
}
// Player 1's and player 2's bits of high and low punch together, and of run alone.
constexpr u32 kHpLp1 = 0x10 | 0x10000, kHpLp2 = 0x1000 | 0x100000;
constexpr u32 kRun1 = 0x40000, kRun2 = 0x400000;
// The opponent's last hit word after the electric-shock reaction.
constexpr i16 kShockedHit = 0x2E;
// The farthest horizontal distance for the toss; 64 still passes and 65 does not.
constexpr u32 kTossReach = 64;
constexpr u16 kHeldFlag = 0x100;

// Allows the toss only on a near, grounded opponent who is no boss and not held, while the mover
// himself is not grisked and throws are not switched off.
bool boss_toss() {
  // The lambda answers the opposite question, whether he is too far away, so a true result
  // refuses.
  if (answer_of([] {
        get_x_dist();
        rC = rA3 > kTossReach;
      }))
    return false;
  if (he_is_boss()) return false;
  is_he_airborn();
  if (rC) return false;
  // Relies on rA8 still holding the mover's object after the calls above; the opponent's own state
  // is not asked here.
  if (grisked(rA8)) return false;
  if (f_sans_throws.get()) return false;
  // The object is tested for null before its flags are read, and a missing opponent answers no.
  return his_object() && !(obj(his_object()).oflags & kHeldFlag);
}
}  // namespace

// The special moves' conditions, by what they test.
VZ_CONDITION(q_net_80, his_hits() < 3 && his_action() != kActReeled &&
                           ticks_since(l_block_fk) >= 48 && ticks_since(l_net) >= 80)
VZ_CONDITION(q_zap_128_not_shocked, ticks_since(l_zap) >= 128 && his_hits() <= 3 &&
                                        fighter(his_process()).plasthit != kShockedHit)
VZ_CONDITION(q_litening_112, ticks_since(l_litening) >= 112 && his_hits() <= 3)
VZ_CONDITION(q_zap_56_airborne, ticks_since(l_zap) >= 56 && answer_of([] { am_i_airborn(); }))
VZ_CONDITION(q_norb_80_ego_150,
             his_hits() <= 3 && ticks_since(l_norb) >= 80 && ticks_since(l_ego) >= 150)
VZ_CONDITION(q_yes_block_8, ticks_since(l_block_fk) >= 8)
VZ_CONDITION(q_tulvek_slam_128, his_hits() <= 4 && ticks_since(l_tulvek_slam) >= 128)
VZ_CONDITION(q_zophira_roll_32,
             his_hits() < 3 && ticks_since(l_block_fk) >= 32 && ticks_since(l_zophira_roll) >= 32)
VZ_CONDITION(q_decoy_forward_80, his_hits() < 5 && ticks_since(l_decoy_forward) >= 80)
VZ_CONDITION(q_decoy_80, his_hits() < 5 && ticks_since(l_decoy) >= 80)
VZ_CONDITION(q_block_32_not_60c, his_action_not({kActFlipHitFall, kActRepeatHit, kActSweepBack}) &&
                                     his_hits() < 2 && ticks_since(l_block_fk) >= 32)
VZ_CONDITION(q_no_hits, his_hits() < 1)
VZ_CONDITION(q_block_48_not_509_600,
             ticks_since(l_block_fk) >= 48 && his_action_not({kActRepeatHit, kActSweepBack}))
VZ_CONDITION(q_spear_96,
             ticks_since(l_block_fk) >= 48 && ticks_since(l_spear) >= 96 && his_hits() < 5)
VZ_CONDITION(q_throw_fan_160, exactly(kHpLp1, kHpLp2) && ticks_since(l_throw_fan) >= 160)
VZ_CONDITION(q_orb_fast_96, ticks_since(l_orb_fast) >= 96 && his_hits() < 4)
VZ_CONDITION(q_orb_slow_96,
             ticks_since(l_orb_slow) >= 96 && his_hits() < 4 && exactly(kHpLp1, kHpLp2))
VZ_CONDITION(q_hp_lp_exactly, exactly(kHpLp1, kHpLp2))
VZ_CONDITION(q_not_616, his_hits() < 2 && his_action() != kActTurboLaunch)
VZ_CONDITION(q_hits_3_not_boss, his_hits() < 3 && !he_is_boss())
VZ_CONDITION(q_hv_decoy_256,
             his_hits() < 1 && ticks_since(l_hv_decoy) >= 256 && his_action() != kActFrozen)
VZ_CONDITION(q_puddle_192, his_action() != kActFrozen && he_has_room(96) &&
                               ticks_since(l_puddle) >= 192 && his_hits() < 2)
VZ_CONDITION(q_no_net_proc,
             his_hits() < 2 && no_process_of_side(0x204, 0x205) && no_process_of_side(0x707, 0x807))
VZ_CONDITION(q_no_ice_proc,
             no_process_either(0x206, 0x207) && his_hits() < 3 && his_action() != kActSpinning)
VZ_CONDITION(q_no_hits_not_62b, his_hits() < 1 && his_action() != kActHeldLaunch)
VZ_CONDITION(q_spin_96, his_hits() < 2 && ticks_since(l_spin) >= 96)
VZ_CONDITION(q_hits_1_not_60c,
             his_hits() <= 1 && his_action_not({kActFlipHitFall, kActKickBack, kActSpinning,
                                                kActSweepBack, kActRepeatHit}))
VZ_CONDITION(q_not_reeling, his_action() != kActInReaction)
VZ_CONDITION(q_lk_128_not_600, his_action() != kActSweepBack && ticks_since(l_lk) >= 128)
VZ_CONDITION(q_no_zap_proc, (q_no_zap_proc(), rC != 0))
VZ_CONDITION(q_boss_toss, boss_toss())
VZ_CONDITION(q_amicade_stick_down, (call(a_is_stick_down), rC != 0) && finish_state())
VZ_CONDITION(q_amicade_run, exactly(kRun1, kRun2) && finish_state())

VZ_CONDITION(q_f_zophira, f_zophira.get() != 0)
VZ_CONDITION(q_f_tulvek, f_tulvek.get() != 0)
VZ_CONDITION(q_f_oldhv, f_oldhv.get() != 0)

#undef VZ_CONDITION

}  // namespace vz
