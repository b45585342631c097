// FAKE: stands in for the staged-scene player, its scene table and the ending selection, under
// their real names, until the endings' screens exist. The scene table holds only its end, so the
// player returns at once; the ending selection leaves player 1 out of the game again and returns.
#include "game/data/vars.h"
#include "game/kernel/attract_services.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

const GameArray<i16, 1> tbl_scenerio1{"tbl_scenerio1", [](u32 a) { wr16(a, 0xFFFF); }};

VZ_ROUTINE(setup_scenerio) {
  VZ_BEGIN(setup_scenerio);
  VZ_RETS;
}

VZ_ROUTINE(select_yer_ending) {
  VZ_BEGIN(select_yer_ending);
  p1_state.set(0);
  VZ_RETS;
}

}  // namespace vz
