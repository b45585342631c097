// FAKE: stands in for the bosses' own attacks that their button handlers start, and for fighter
// 8's air homing, under the real names. An attack shows the stand-in move (the first strike
// frame for 16 ticks) with its own action word and returns along the process stack; the air
// homing waits at its wake point for 24 ticks. Replaced by the bosses' moves and the
// body-propelled moves.
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "game/specials/move_lists.h"
#include "source/machine/regs.h"

namespace vz {

namespace {
// Action words the stand-in boss attacks show.
constexpr u32 kBossAttackAction = 0x6D0;
constexpr u32 kAirHomingTicks = 24;
}  // namespace

VZ_DECLARE(stand_in_move);

#define VZ_STAND_IN_BOSS_ATTACK(name, n) \
  VZ_ROUTINE(name) {                     \
    VZ_BEGIN(name);                      \
    rA1 = kBossAttackAction + (n);       \
    VZ_JUMP(a_stand_in_move);            \
  }
VZ_STAND_IN_BOSS_ATTACK(drelmo_joy_zap, 0)
VZ_STAND_IN_BOSS_ATTACK(drelmo_tele, 1)
VZ_STAND_IN_BOSS_ATTACK(drelmo_sweep, 2)
VZ_STAND_IN_BOSS_ATTACK(drelmo_joy_kick, 3)
VZ_STAND_IN_BOSS_ATTACK(drelmo_punch, 4)
VZ_STAND_IN_BOSS_ATTACK(drelmo_joy_grab_punch, 5)
VZ_STAND_IN_BOSS_ATTACK(vo_hammer, 6)
VZ_STAND_IN_BOSS_ATTACK(vo_air_charge, 7)
VZ_STAND_IN_BOSS_ATTACK(vo_charge, 8)
VZ_STAND_IN_BOSS_ATTACK(vo_zap, 9)
VZ_STAND_IN_BOSS_ATTACK(vo_punch, 10)
VZ_STAND_IN_BOSS_ATTACK(vo_kick, 11)
VZ_STAND_IN_BOSS_ATTACK(vo_laugh, 12)
VZ_STAND_IN_BOSS_ATTACK(vo_taunt, 13)
#undef VZ_STAND_IN_BOSS_ATTACK

// The air homing's wait, as fighter 8's low punch looks for it.
VZ_DEFINE_WAKE(air_grab_sleep);
VZ_DECLARE(air_homing);
VZ_ROUTINE(air_homing) {
  VZ_BEGIN(air_homing);
  rA9 = kAirHomingTicks;
  VZ_WAKE(air_grab_sleep);
  if (rA9-- == 0) VZ_RETS;
  VZ_SLEEP_TO(1, air_grab_sleep);
}

}  // namespace vz
