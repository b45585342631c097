// The stage finisher: the winner marks the victim, ducks and uppercuts him into the arena; the
// arena's death is the victim's uppercut reaction, which completes the move. The arena stays lit.
#include "game/finishing/finishing.h"
#include "game/fighters/control.h"
#include "game/fighters/strikes.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(pit_uppercut);

namespace {

constexpr u32 kPitPauseTicks = 8, kRecoveryRate = 5;

const BasicStrike& uppercut_row() {
  for (const BasicStrike& s : kBasicStrikeTable)
    if (s.row == kRowUppercut) return s;
  return kBasicStrikeTable[0];
}

}  // namespace

VZ_ROUTINE(do_pit_grimtide) {
  VZ_BEGIN(do_pit_grimtide);
  call(a_init_special);
  rA1 = kToneProcId;
  rA7 = a_make_db_tone;
  getprc();
  f_death.set(kFinishStage);
  if (const u32 him = fighter(rA13).popp_proc) proc(him).pa10 = kStageFinishMark;
  VZ_JSRP(a_do_duck);
  VZ_SLEEP(kPitPauseTicks);
  VZ_JSRP(a_pit_uppercut);
  rA9 = kAniUppercut;
  get_char_ani();
  find_part2();
  rA0 = kRecoveryRate;
  VZ_JSRP(a_mframew);
  VZ_JUMP(a_victory_animation);
}

// The uppercut's rise and strike, coming back to its caller (the fighter's own uppercut goes
// back to his control instead).
VZ_ROUTINE(pit_uppercut) {
  VZ_BEGIN(pit_uppercut);
  rsnd_big_whoosh();
  rA9 = kAniUppercut;
  get_char_ani();
  do_next_a9_frame();
  VZ_SLEEP(1);
  do_next_a9_frame();
  VZ_SLEEP(1);
  {
    const BasicStrike& s = uppercut_row();
    rA0 = s.rate;
    rA1 = static_cast<u16>(s.action);
    rA10 = s.test_ticks;
    rA11 = s.strike;
    fighter(rA13).pstrike = static_cast<i16>(s.strike);
  }
  VZ_JUMP(a_upcut_striker);
}

}  // namespace vz
