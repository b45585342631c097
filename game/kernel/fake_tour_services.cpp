// FAKE: stands in, under their real names, for what the finishing-move tour uses of parts not
// built yet: the treasure screen (it takes the first demonstration), the closing sequence (game
// over without the cast roll and credits) and the baby-figure transformation (the fighter
// vanishes). Replaced as the endings and the baby finishing move land.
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
constexpr u32 kBabySound = 0x8C, kBabySound2 = 0x8D, kBabyFx = 30;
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

VZ_ROUTINE(turn_into_a_baby) {
  VZ_BEGIN(turn_into_a_baby);
  triple_sound_of(kBabySound);
  rA0 = kBabyFx;
  create_fx();
  VZ_SLEEP(8);
  set_inviso();
  VZ_SLEEP(48);
  triple_sound_of(kBabySound2);
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
