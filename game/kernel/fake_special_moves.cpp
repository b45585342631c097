// FAKE: stands in for the bosses' own attacks that their button handlers start, under the real
// names. An attack shows the stand-in move (the first strike frame for 16 ticks) with its own
// action word and returns along the process stack. Replaced by the bosses' moves.
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/specials/move_lists.h"
#include "source/machine/regs.h"

namespace vz {

namespace {
// Action words the stand-in boss attacks show.
constexpr u32 kBossAttackAction = 0x6D0;
}  // namespace

VZ_DECLARE(stand_in_move);

#define VZ_STAND_IN_BOSS_ATTACK(name, n) \
  VZ_ROUTINE(name) {                     \
    VZ_BEGIN(name);                      \
    rA1 = kBossAttackAction + (n);       \
    VZ_JUMP(a_stand_in_move);            \
  }
VZ_STAND_IN_BOSS_ATTACK(vo_hammer, 6)
VZ_STAND_IN_BOSS_ATTACK(vo_air_charge, 7)
VZ_STAND_IN_BOSS_ATTACK(vo_charge, 8)
VZ_STAND_IN_BOSS_ATTACK(vo_zap, 9)
VZ_STAND_IN_BOSS_ATTACK(vo_punch, 10)
VZ_STAND_IN_BOSS_ATTACK(vo_kick, 11)
VZ_STAND_IN_BOSS_ATTACK(vo_laugh, 12)
VZ_STAND_IN_BOSS_ATTACK(vo_taunt, 13)
#undef VZ_STAND_IN_BOSS_ATTACK

}  // namespace vz
