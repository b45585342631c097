// The stage finisher: the winner marks the victim, ducks and uppercuts him into the arena; the
// arena's death is the victim's uppercut reaction, which completes the move. The arena stays lit.
#include "game/fighters/control.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/strikes.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
constexpr u32 kPitPauseTicks = 8, kRecoveryRate = 5;
}  // namespace

VZ_ROUTINE(do_pit_grimtide) {
  VZ_BEGIN(do_pit_grimtide);
  call(a_init_special);
  new_process(kToneProcId, a_make_db_tone);
  f_death.set(kFinishStage);
  if (const u32 him = fighter(rA13).popp_proc) proc(him).pa10 = kStageFinisherMarker;
  VZ_JSRP(a_do_duck);
  VZ_SLEEP(kPitPauseTicks);
  VZ_JSRP(a_uppercut_rise);
  get_char_ani(kAniUppercut);
  find_part2();
  VZ_ANIMATE(kRecoveryRate);
  VZ_JUMP(a_victory_animation);
}

}  // namespace vz
