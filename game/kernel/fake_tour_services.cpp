// FAKE: stands in, under their real names, for what the finishing-move tour uses of parts not
// built yet: the treasure screen (it takes the first demonstration) and the closing sequence (game
// over without the cast roll and credits). Replaced as the endings land.
#include "game/data/vars.h"
#include "game/frontend/tour.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "source/machine/host.h"
#include "source/machine/regs.h"

namespace vz {

namespace {
constexpr u32 kTreasureBackground = 33, kResidentArt = 0x6D;
}  // namespace

// The treasure screen's art, then the first demonstration as the choice.
VZ_ROUTINE(select_yer_ending) {
  VZ_BEGIN(select_yer_ending);
  proc(rA13).procid = static_cast<i16>(kGameProcId);
  host_reset_all();
  rA2 = 0;
  rA3 = kResidentArt;
  host().LoadVRAMData();
  host().LoadText();
  rA2 = kTreasureBackground;
  host().LoadBackground();
  VZ_JUMP(a_do_grimtide_tour_1);
}

VZ_ROUTINE(closing_sequence) {
  VZ_BEGIN(closing_sequence);
  murder_myoinit_score();
  host().ResetHeap();
  host().ResetDisplaySystem();
  host().ResetCodeBase();
  host().LoadFluffCode();
  map_start.set(0);
  map_position.set(0);
  reset_proc_stack();
  VZ_JUMP(a_game_over);
}


}  // namespace vz
