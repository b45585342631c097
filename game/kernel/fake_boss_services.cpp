// FAKE: stands in for the decision loops of the final boss and the sub-bosses and for the
// counter handlers of the category table they share, under the real names: a loop walks up to
// the opponent and stands a while (no strike: the moves are not built); a handler answers
// nothing and lets the interrupted loop go on. Replaced by the final boss and the sub-bosses.
#include "game/fighters/bosses.h"
#include "game/fighters/drone.h"
#include "game/fighters/drone_watch.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(stand_in_boss_pause);

namespace {
constexpr u32 kStandInWalkTicks = 96, kStandInWalkNear = 64, kStandInPauseTicks = 48;
}  // namespace

#define VZ_STAND_IN_BOSS_LOOP(name)                   \
  VZ_ROUTINE(name) {                                  \
    VZ_BEGIN(name);                                   \
    rA10 = kStandInWalkTicks;                         \
    rA11 = kStandInWalkNear;                          \
    return jsrp(a_d_stalk_a11, a_stand_in_boss_pause); \
  }
VZ_STAND_IN_BOSS_LOOP(boss_ai_25)
VZ_STAND_IN_BOSS_LOOP(boss_ai_30)
VZ_STAND_IN_BOSS_LOOP(boss_ai_32)
#undef VZ_STAND_IN_BOSS_LOOP

VZ_ROUTINE(stand_in_boss_pause) {
  VZ_BEGIN(stand_in_boss_pause);
  rA10 = kStandInPauseTicks;
  return jsrp(a_d_stance_pause, a_reaction_exit);
}

#define VZ_STAND_IN_BOSS_ANSWER(name) \
  VZ_ROUTINE(name) {                  \
    VZ_BEGIN(name);                   \
    VZ_JUMP(a_return_to_beware);      \
  }
VZ_STAND_IN_BOSS_ANSWER(boss_proj_answer)
VZ_STAND_IN_BOSS_ANSWER(boss_close_answer)
VZ_STAND_IN_BOSS_ANSWER(boss_strike_watch)
VZ_STAND_IN_BOSS_ANSWER(boss_long_strike_watch)
VZ_STAND_IN_BOSS_ANSWER(boss_travel_watch)
VZ_STAND_IN_BOSS_ANSWER(boss_620_answer)
VZ_STAND_IN_BOSS_ANSWER(boss_62f_answer)
#undef VZ_STAND_IN_BOSS_ANSWER

}  // namespace vz
