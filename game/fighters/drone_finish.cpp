// A computer winner's finish: the choice between the stage finisher, a finishing move and a plain
// strike at the dizzy loser, the walk to each move's distance, and the victory pose when the
// loser recovers first or the drone cannot get where it must stand.
#include <string>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/buttons.h"
#include "game/fighters/control.h"
#include "game/fighters/drone_finish.h"
#include "game/frontend/round_end.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(d_finish_stalk);
VZ_DECLARE(grimtide_walk_in);
VZ_DECLARE(grimtide_back_off);
VZ_DECLARE(finish_flip_landed);

namespace {

constexpr u32 kLongJumpSlots = 8, kBossFinishSlot = 17;
constexpr u32 kFlipFar = 256, kApproachNear = 64, kApproachBudget = 0x7D00, kDizzyWait = 64,
              kSpinWait = 160;
constexpr u32 kAlignInTicks = 192, kAlignOutTicks = 128, kTottlexStance = 64;
constexpr u16 kFlagFinishStrike = 0x01;

FighterData& me() { return fighter(rA13); }
u32 my_id() {
  const u32 id = static_cast<u16>(obj(rA8).ochar);
  if (id >= kCharacters)
    report_lockup_code(kLockBadTableEntry,
                       "no finishing distance for fighter " + std::to_string(id));
  return id;
}
// The wanted distance grimtide_align keeps on top of the process stack.
u32 wanted() { return stack_word(rA13, 0); }
Flow aligned() {
  call(a_stop_me);
  pop();
  return rets();
}
// A flip on the way to a finish, then on at `then` (kept on the process stack over the flight).
// It carries no air attack: a strike landing on the dizzy loser would end his dizziness and with
// it the finish.
Flow finish_flip(bool forward, u32 then) {
  push(then);
  return drone_flip(forward, 0, a_finish_flip_landed);
}

}  // namespace

const GameArray<u32, kLongJumpSlots> drone_long_jump_table{
    "drone_long_jump_table", [](u32 a) {
      wr32(a, a_drone_finish_choice.address());
      for (u32 i = 1; i < kLongJumpSlots; ++i) wr32(a + 4 * i, a_wait_forever.address());
    }};

namespace {
void fill_distances(u32 a, std::initializer_list<i16> v) { drone_fill_words(a, v); }
}  // namespace

const GameArray<i16, kCharacters> ochar_amicade_distances{
    "ochar_amicade_distances", [](u32 a) {
      fill_distances(a, {128, 128, 128, 128, 128, 128, 128, 192, 128, 128, 128, 128, 128,
                         128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 192, 128, 128,
                         128, 128, 192, 128, 128, 128, 128, 128, 128, 128, 128});
    }};
const GameArray<i16, kCharacters> ochar_feralux_distances{
    "ochar_feralux_distances", [](u32 a) {
      fill_distances(a, {80,  80,  80,  80,  80,  104, 80,  80,  80,  80,  80,  80,  96,
                         104, 208, 80,  96,  128, 160, 160, 80,  80,  160, 128, 128, 128,
                         128, 128, 160, 128, 128, 80,  128, 128, 128, 128, 128});
    }};
// Low word: the first grimtide's distance; high word: the second's.
const GameArray<u32, kCharacters> ochar_grimtide_distances{
    "ochar_grimtide_distances", [](u32 a) {
      const u16 pairs[kCharacters][2] = {
          {160, 72},  {128, 224}, {80, 208},  {80, 192},  {192, 74},  {248, 72},  {80, 112},
          {144, 176}, {80, 128},  {256, 96},  {192, 80},  {80, 80},   {80, 112},  {128, 128},
          {240, 128}, {64, 64},   {80, 64},   {256, 80},  {192, 192}, {224, 96},  {160, 72},
          {72, 72},   {160, 160}, {128, 128}, {128, 128}, {128, 128}, {64, 192},  {128, 128},
          {72, 72},   {96, 96},   {128, 128}, {72, 72},   {128, 128}, {128, 128}, {80, 128},
          {160, 128}, {72, 128}};
      for (u32 i = 0; i < kCharacters; ++i)
        wr32(a + 4 * i, pairs[i][0] | static_cast<u32>(pairs[i][1]) << 16);
    }};

// The flip's landing makes the winner an ordinary fighter again, release mark and stance buttons
// included: the next check_winner_status would send him back through finish_phase (a human to
// his joystick) and his finish would be lost. He is still the released winner on his way.
VZ_ROUTINE(finish_flip_landed) {
  VZ_BEGIN(finish_flip_landed);
  me().pflags = static_cast<i16>(me().pflags | kFlagReleased);
  disable_all_buttons();
  VZ_JUMP(pop());
}

// ---- the choice ----

VZ_ROUTINE(drone_long_jump) {
  VZ_BEGIN(drone_long_jump);
  if (rA0 >= kLongJumpSlots)
    report_lockup_code(kLockBadTableEntry, "drone_long_jump has no slot " + std::to_string(rA0));
  VZ_JUMP(drone_long_jump_table.get(rA0));
}

VZ_ROUTINE(drone_finish_choice) {
  VZ_BEGIN(drone_finish_choice);
  drone_boss_branch(kBossFinishSlot);
  if (f_no_violence.get() != 0 || !drone_roll(500)) VZ_JUMP(a_non_violent_finish);
  {
    const i16 arena = curback.get();
    if (arena == 0 || arena == 7 || arena == 10 || arena == 12) VZ_JUMP(a_d_background_finish);
  }
  VZ_JUMP(a_non_violent_finish);
}

// An animal script that walks first (the kind already recorded) completes it when the walk gives
// up, so the round does not wait out its whole finishing time.
VZ_ROUTINE(d_give_up) {
  VZ_BEGIN(d_give_up);
  constexpr i16 kAnimalKind = 3;
  if (f_death.get() == kAnimalKind) call(a_death_blow_complete);
  reset_proc_stack();
  VZ_JUMP(a_victory_animation);
}

// Up to the loser: a flip from far off (no attack in it), then a walk to within 64.
VZ_ROUTINE(d_finish_approach) {
  VZ_BEGIN(d_finish_approach);
  if (drone_dist() >= kFlipFar) return finish_flip(true, a_d_finish_stalk);
  VZ_JUMP(a_d_finish_stalk);
}

VZ_ROUTINE(d_finish_stalk) {
  VZ_BEGIN(d_finish_stalk);
  VZ_D_STALK_A11(kApproachBudget, kApproachNear);
  VZ_RETS;
}

// The loser must stand dizzy within 64 ticks, or the drone poses. The 64 ticks count from the
// end of a spin (action 0x617) the deciding blow gave him: the spin and its stunned end last 156
// ticks, and he stands dizzy only after them, so counted from the approach the wait ran out on a
// loser about to stand dizzy.
VZ_ROUTINE(d_wait_dizzy) {
  VZ_BEGIN(d_wait_dizzy);
  VZ_STANCE_WAIT_NO(kSpinWait, a_q_is_he_spinning);
  VZ_STANCE_WAIT_YES(kDizzyWait, a_q_is_he_dizzy);
  if (!rC) VZ_JUMP(a_d_give_up);
  VZ_RETS;
}

VZ_ROUTINE(non_violent_finish) {
  VZ_BEGIN(non_violent_finish);
  VZ_JSRP(a_d_finish_approach);
  VZ_JSRP(a_d_wait_dizzy);
  return random_do({a_d_finish_uppercut, a_drone_feralux, a_drone_tottlex, a_d_close_strike});
}

VZ_ROUTINE(d_finish_uppercut) {
  VZ_BEGIN(d_finish_uppercut);
  rA10 = 16;
  VZ_JSRP(a_d_stance_pause);
  VZ_JSRP(a_do_duck);
  VZ_SLEEP(8);
  if (!drone_asks(a_q_is_he_dizzy)) VZ_JUMP(a_reaction_exit);
  return jsrp(a_do_uppercut, a_reaction_exit);
}

VZ_ROUTINE(d_background_finish) {
  VZ_BEGIN(d_background_finish);
  if (obj(rA8).ochar == roster::ashtel || obj(rA8).ochar == roster::belvane) VZ_JUMP(a_d_give_up);
  VZ_JSRP(a_d_finish_approach);
  VZ_JSRP(a_d_wait_dizzy);
  VZ_JUMP(a_do_pit_grimtide);
}

// ---- the finishes ----

VZ_ROUTINE(drone_ravagix) {
  VZ_BEGIN(drone_ravagix);
  VZ_JSRP(a_d_finish_approach);
  VZ_JSRP(a_d_wait_dizzy);
  me().pflags = static_cast<i16>(me().pflags & ~kFlagFinishStrike);
  VZ_JUMP(a_d_close_strike);
}

VZ_ROUTINE(drone_tottlex) {
  VZ_BEGIN(drone_tottlex);
  face_opponent();
  d_stance_keep();
  for (rA10 = kTottlexStance; rA10; --rA10) {
    VZ_SLEEP(1);
    next_anirate();
  }
  VZ_JUMP(a_do_tottlex);
}

VZ_ROUTINE(drone_amicade) {
  VZ_BEGIN(drone_amicade);
  VZ_GRIMTIDE_ALIGN(static_cast<u32>(ochar_amicade_distances.get(my_id())));
  VZ_JUMP(a_do_amicade);
}

VZ_ROUTINE(drone_feralux) {
  VZ_BEGIN(drone_feralux);
  VZ_GRIMTIDE_ALIGN(static_cast<u32>(ochar_feralux_distances.get(my_id())));
  VZ_JSRP(a_d_wait_dizzy);
  VZ_JUMP(a_do_feralux);
}

VZ_ROUTINE(drone_grimtide1) {
  VZ_BEGIN(drone_grimtide1);
  VZ_GRIMTIDE_ALIGN(ochar_grimtide_distances.get(my_id()) & 0xFFFF);
  VZ_JSRP(a_d_wait_dizzy);
  VZ_JUMP(a_do_grimtide_1);
}

VZ_ROUTINE(drone_grimtide2) {
  VZ_BEGIN(drone_grimtide2);
  VZ_GRIMTIDE_ALIGN(ochar_grimtide_distances.get(my_id()) >> 16);
  VZ_JSRP(a_d_wait_dizzy);
  VZ_JUMP(a_do_grimtide_2);
}

// ---- the distance ----

// rA0 = the wanted distance: the drone stands just inside it (coming in) or just beyond it
// (backing off), or gives up.
VZ_ROUTINE(grimtide_align) {
  VZ_BEGIN(grimtide_align);
  push(rA0);
  {
    const u32 d = drone_dist();
    if (wanted() >= d) VZ_JUMP(a_grimtide_back_off);
    if (d < kFlipFar) VZ_JUMP(a_grimtide_walk_in);
  }
  return finish_flip(true, a_grimtide_walk_in);
}

VZ_ROUTINE(grimtide_walk_in) {
  VZ_BEGIN(grimtide_walk_in);
  face_opponent();
  d_walkf_setup();
  for (rA10 = kAlignInTicks; rA10; --rA10) {
    face_opponent();
    check_winner_status();
    next_anirate();
    VZ_SLEEP(1);
    if (drone_dist() < wanted()) return aligned();
  }
  call(a_stop_me);
  VZ_JUMP(a_d_give_up);
}

VZ_ROUTINE(grimtide_back_off) {
  VZ_BEGIN(grimtide_back_off);
  if (drone_asks(a_q_am_i_cornered)) VZ_JUMP(a_d_give_up);
  if (wanted() - drone_dist() >= kFlipFar) return finish_flip(false, a_grimtide_back_off);
  face_opponent();
  d_walkb_setup();
  for (rA10 = kAlignOutTicks; rA10; --rA10) {
    next_anirate();
    VZ_SLEEP(1);
    if (drone_dist() > wanted()) return aligned();
    if (drone_asks(a_q_am_i_cornered)) {
      call(a_stop_me);
      VZ_JUMP(a_d_give_up);
    }
  }
  call(a_stop_me);
  VZ_JUMP(a_d_give_up);
}

}  // namespace vz
