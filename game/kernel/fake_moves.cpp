// FAKE: stands in for the special moves that do not exist yet, under the real names and code
// addresses. A move shows the first strike frame of the fighter's bank for 16 ticks, with the
// action word its row gives, and returns along the process stack. Replaced by the special moves.
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/anim.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "source/data/manifest.h"
#include "source/machine/host.h"
#include "source/machine/regs.h"

namespace vz {

namespace {
constexpr u32 kStandInMoveTicks = 16;
constexpr u32 kStandInStrikeFrame = 2;

// The strike frame of the fighter's generated bank on his object.
void show_strike_frame() {
  if (!rA8) return;
  const u32 ch = static_cast<u16>(obj(rA8).ochar);
  if (ch >= id_table.count()) return;
  const i16 bank = id_table.get(ch);
  if (bank <= 0) return;
  const u32 s1 = rA1;
  rA1 = data::manifest::decoded_frame_ref(bank, 0, static_cast<int>(kStandInStrikeFrame));
  ani_flag();
  rA1 = s1;
}
}  // namespace

VZ_DECLARE(stand_in_move);

// rA1 = the action word to show.
VZ_ROUTINE(stand_in_move) {
  VZ_BEGIN(stand_in_move);
  call(a_init_special_act);
  show_strike_frame();
  VZ_SLEEP(kStandInMoveTicks);
  VZ_RETS;
}

}  // namespace vz
