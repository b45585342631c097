// FAKE: stands in for the stationary rows of single fighters' special moves that do not exist
// yet (rows 1-15 and 24-40), under one routine: the stand-in move with the row in its action
// word, except row 1, the scream, which holds the fighter at scream_wake for 30 ticks (the
// screen shake polls it). Replaced row by row by the special moves.
#include "game/kernel/fighter_services.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(stand_in_move);

namespace {
constexpr u32 kStationaryAction = 0x600;
constexpr u32 kScreamRow = 1, kScreamTicks = 30;
constexpr i16 kScreamAction = 0x10F;
}  // namespace

VZ_DEFINE_WAKE(scream_wake);

// rA0 = the stationary row.
VZ_ROUTINE(stationary_row_unbuilt) {
  VZ_BEGIN(stationary_row_unbuilt);
  if (rA0 != kScreamRow) {
    rA1 = kStationaryAction + (rA0 & 0x3F);
    VZ_JUMP(a_stand_in_move);
  }
  fighter(rA13).paction = kScreamAction;
  rA11 = kScreamTicks;
  VZ_WAKE(scream_wake);
  if (rA11--) VZ_SLEEP_TO(1, scream_wake);
  VZ_RETS;
}

}  // namespace vz
