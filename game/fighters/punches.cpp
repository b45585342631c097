/*
 * Turns the four punch and kick buttons into moves. Each joy_ routine switches the buttons off and
 * picks a move by distance, stick or throw conditions; single moves run through jsrp and end at
 * reaction_exit. Punches chain instead: punch_step takes its arm from pcell8, strikes, waits in
 * wait_next_button, then runs again for the next arm or retracts. Yes-or-no answers come back in
 * rC, so each must be read before another call changes it.
 */
#include "game/fighters/punches.h"

#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/fighters/strike_check.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "host/machine/regs.h"

namespace vz {

// Indexed by diff % 10 and handed to randper as the chance that a computer opponent answers a
// throw; row 0 is 0, and rows 6 and 7 are both 700.
const GameArray<i16, 10> counter_throw_chances{
    "counter_throw_chances", [](u32 a) {
      constexpr i16 kChances[10] = {0, 100, 200, 300, 400, 500, 700, 700, 800, 900};
      for (u32 d = 0; d < 10; ++d) wr16(a + 2 * d, static_cast<u16>(kChances[d]));
    }};

VZ_DECLARE(do_elbow);
VZ_DECLARE(do_knee);
VZ_DECLARE(close_elbow);
VZ_DECLARE(close_knee);
VZ_DECLARE(counter_throw_slam);
VZ_DECLARE(counter_throw_give_up);

namespace {

FighterData& me() { return fighter(rA13); }

constexpr u16 kNoFlipBit = 0x8, kNoCollisionBit = 0x100;
constexpr u32 kCounterThrowWait = 4;
constexpr u32 kPunchRate = 3, kRetractRate = 2;

// The black-and-white flash holds the player of object `o`.
bool under_flash(u32 o) { return o && l_norb_flash.get(stamp_index(o)) != 0; }

bool close_and_grounded() {
  is_he_airborn();
  if (rC) return false;
  return x_distance() <= kCloseStrikeRange;
}

// The punch chain's steps: which arm, the part it retracts with and where each button goes.
enum Step : u32 { kH1, kH2, kL1, kL2 };
struct Next {
  Step step;
  u32 ani, part;  // part 0: on from where the script stands
};
struct StepInfo {
  bool high;
  u32 retract_ani, retract_part;
  Next on_high, on_low;
};
// Rows follow the order of Step, since pcell8 indexes them. From kH1 a high punch goes to kH2 with
// no seek, while a low punch goes to kL2 from part 6 of kAniHiPunch.
constexpr StepInfo kSteps[4] = {
    {true, kAniHiPunch, 4, {kH2, 0, 0}, {kL2, kAniHiPunch, 6}},
    {true, kAniHiPunch, 5, {kH1, 0, 0}, {kL1, kAniHiPunch, 7}},
    {false, kAniLoPunch, 4, {kH2, kAniLoPunch, 6}, {kL2, 0, 0}},
    {false, kAniLoPunch, 5, {kH1, kAniLoPunch, 7}, {kL1, 0, 0}},
};
// The step in the low byte of pcell8, whether this punch already hit in bit 8.
constexpr u32 kPunchHit = 0x100;
// The mask drops the hit bit: 0x101 still reads as step 1, kH2.
const StepInfo& step_now() { return kSteps[me().pcell8 & 3]; }

void seek_part(u32 ani, u32 part) { find_ani_part_a14(ani, part); }

}  // namespace

// Leaves the newest queue word in rA0. The slots start one word into the queue and next points
// past the newest, so the slot before it is read; from the first slot that wraps to the last. A
// pointer outside the slots counts as the first.
void get_last_button() {
  const SwitchQueue& q = switch_queue(player(stamp_index(rA8)).bcq);
  const u32 first = player(stamp_index(rA8)).bcq.addr() + 4;
  const u32 end = first + 4 * kQueueSlots;
  u32 slot = q.next;
  if (slot < first || slot >= end) slot = first;
  slot = slot == first ? end - 4 : slot - 4;
  rA0 = rd32(slot);
}

void elbow_check() {
  if (close_and_grounded()) jump(a_close_elbow);
}

void knee_check() {
  if (close_and_grounded()) jump(a_close_knee);
}

// Takes the reach in rA7 and answers in rC, 1 when the throw may start. The reach is copied first
// because counter_throw_check reuses rA7.
void throw_check() {
  const u32 range = rA7;
  const u32 him = his_object(), hp = his_process();
  rC = 0;
  if (!him || !hp || under_flash(rA8)) return;
  call(a_q_is_he_a_boss);
  if (rC || f_sans_throws.get() || (obj(him).oflags2 & (kNoFlipBit | kNoCollisionBit))) {
    rC = 0;
    return;
  }
  is_he_airborn();
  if (rC) {
    rC = 0;
    return;
  }
  if (x_distance() > range) return;
  am_i_facing_him();
  if (!rC) return;
  rC = 0;
  if (fighter(hp).paction == kActLanding) return;
  if (!(fighter(hp).pflags & kFlagHuman)) counter_throw_check();
  // Only a human thrower needs kThrowRoomBehind at his back; the computer skips this test.
  if (me().pflags & kFlagHuman) {
    const EdgeRoom room = my_edge_room();
    const u32 behind = he_is_right() ? room.left : room.right;
    rC = 0;
    if (behind < kThrowRoomBehind) return;
  }
  // A computer's process keeps its continuation where a human's keeps the switch word: only a
  // human holds a stick.
  rC = 0;
  if (fighter(hp).pflags & kFlagHuman) as_him([] { is_stick_away(); });
  // Inverted: a human victim holding away refuses the throw, and a computer victim leaves rC at 0,
  // which becomes 1.
  rC = rC ? 0 : 1;
}

void counter_throw_check() {
  if (winner_status.get() == kWinnerDecided) return;
  // rA0 and rC are put back after the roll, so a throw that goes unanswered carries on as if
  // nothing had been rolled.
  const u32 s0 = rA0, sc = rC;
  randper(static_cast<u32>(counter_throw_chances.get(static_cast<u32>(diff.get()) % 10)));
  const bool answer = rC;
  rA0 = s0;
  rC = sc;
  if (!answer) return;
  const u32 hp = his_process();
  if (fighter(hp).paction == kActFrozen || under_flash(his_object())) return;
  rA7 = a_counter_throw_slam;
  call(a_react_xfer_him);
  jump(a_counter_throw_give_up);
}

// The victim's side of an answered throw: he throws the thrower.
VZ_ROUTINE(counter_throw_slam) {
  VZ_BEGIN(counter_throw_slam);
  return jsrp(a_do_body_slam, a_reaction_exit);
}

// The thrower's side: the low punch is abandoned.
VZ_ROUTINE(counter_throw_give_up) {
  VZ_BEGIN(counter_throw_give_up);
  VZ_SLEEP(kCounterThrowWait);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(close_elbow) {
  VZ_BEGIN(close_elbow);
  return jsrp(a_do_elbow, a_reaction_exit);
}

VZ_ROUTINE(close_knee) {
  VZ_BEGIN(close_knee);
  return jsrp(a_do_knee, a_reaction_exit);
}

// ---- the punch chain ----

VZ_ROUTINE(joy_hi_punch) {
  VZ_BEGIN(joy_hi_punch);
  disable_all_buttons();
  me_in_front();
  elbow_check();
  call(a_stop_me);
  get_char_ani(kAniHiPunch);
  me().pcell8 = kH1;
  VZ_JUMP(a_punch_step);
}

VZ_ROUTINE(joy_lo_punch) {
  VZ_BEGIN(joy_lo_punch);
  // The throw is tried before the punch is set up, so a low punch within kThrowRange becomes a
  // body slam when throw_check allows it.
  call(a_stop_me);
  disable_all_buttons();
  rA7 = kThrowRange;
  throw_check();
  if (rC) return jsrp(a_do_body_slam, a_reaction_exit);
  me_in_front();
  get_char_ani(kAniLoPunch);
  me().pcell8 = kL1;
  VZ_JUMP(a_punch_step);
}

// One punch of the chain: the arm of step pcell8 from where the script stands.
VZ_ROUTINE(punch_step) {
  VZ_BEGIN(punch_step);
  get_last_button();
  // Remembered before the punch plays, so a button pressed during the animation already differs
  // when wait_next_button first looks.
  me().pbutton_entry = rA0;
  me().pstrike = static_cast<i16>(step_now().high ? kStrikeHiPunch : kStrikeLoPunch);
  group_sound(kVoiceEffort);
  rsnd_whoosh();
  VZ_ACT_MFRAMEW(kPunchRate, static_cast<u16>(step_now().high ? kActHiPunch : kActLoPunch));
  // Once f_thatsall is set the arm goes straight back, with no strike check and no wait for
  // another button.
  if (f_thatsall.get()) {
    seek_part(step_now().retract_ani, step_now().retract_part);
    goto retract;
  }
  rA11 = step_now().high ? kStrikeHiPunch : kStrikeLoPunch;
  strike_check_a0(rA11);
  if (rC) me().pcell8 |= kPunchHit;
  rA10 = kPunchWindow;
  VZ_JSRP(a_wait_next_button);
  {
    const u32 code = rA0 >> 16;
    const StepInfo& s = step_now();
    // Ends the chain when the window ran out, when he no longer faces the opponent, or when the
    // button code lies above kLowPunch.
    if (!rC || code > kLowPunch) {
      seek_part(s.retract_ani, s.retract_part);
      goto retract;
    }
    const Next& n = code == kHighPunch ? s.on_high : s.on_low;
    // Storing the bare step also clears kPunchHit, so the next punch can hit again.
    me().pcell8 = n.step;
    if (n.part) seek_part(n.ani, n.part);
  }
  VZ_JUMP(a_punch_step);
retract:
  VZ_ANIMATE(kRetractRate);
  VZ_JUMP(a_reaction_exit);
}

// Expects the window in ticks in rA10 and the strike in rA11. Until the punch has hit, it is
// checked again on each tick; after that kPunchHit stops a second hit. Returns the new button word
// in rA0 with rC telling whether he faces the opponent, or rC 0 when the window ends.
VZ_ROUTINE(wait_next_button) {
  VZ_BEGIN(wait_next_button);
  while (rA10) {
    VZ_SLEEP(1);
    --rA10;
    if (!(me().pcell8 & kPunchHit)) {
      strike_check_a0(rA11);
      if (rC) me().pcell8 |= kPunchHit;
    }
    get_last_button();
    if (rA0 != me().pbutton_entry) {
      {
        KeepRegs keep{rA0};
        am_i_facing_him();
      }
      VZ_RETS;
    }
  }
  rC = 0;
  VZ_RETS;
}

// ---- the kicks ----

VZ_ROUTINE(joy_hi_kick) {
  VZ_BEGIN(joy_hi_kick);
  disable_all_buttons();
  // The stick is asked before the distance, so holding away gives the roundhouse even at knee
  // range.
  is_stick_away();
  if (rC) return jsrp(a_do_roundhouse, a_reaction_exit);
  knee_check();
  return jsrp(a_do_hi_kick, a_reaction_exit);
}

VZ_ROUTINE(joy_lo_kick) {
  VZ_BEGIN(joy_lo_kick);
  disable_all_buttons();
  // Here the knee comes first: close to a grounded opponent it wins over the sweep, even with the
  // stick held away.
  knee_check();
  is_stick_away();
  if (rC) return jsrp(a_do_sweep_kick, a_reaction_exit);
  return jsrp(a_do_lo_kick, a_reaction_exit);
}

}  // namespace vz
