// FAKE: stands in for the stationary rows of the grab-and-punch moves that do not exist yet
// (rows 6, 36 and 39), under one routine: the stand-in move with the row in its action word.
// Replaced by the grab-and-punch moves.
#include "game/kernel/fighter_services.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

VZ_DECLARE(stand_in_move);

namespace {
constexpr u32 kStationaryAction = 0x600;
}  // namespace

// rA0 = the stationary row.
VZ_ROUTINE(stationary_row_unbuilt) {
  VZ_BEGIN(stationary_row_unbuilt);
  rA1 = kStationaryAction + (rA0 & 0x3F);
  VZ_JUMP(a_stand_in_move);
}

}  // namespace vz
