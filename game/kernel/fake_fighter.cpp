// FAKE: stands in for the fighter code that does not exist yet, under the real names and code
// addresses: the computer's finishing choice (its winner stands for good), the fade fighter's
// forms, the special moves' start-up calls and a replaced two-on-two loser (the first frames of
// the generated art bank: stance, hit). Replaced as they land.
#include "game/data/vars.h"
#include "game/fighters/buttons.h"
#include "game/fighters/characters.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "source/data/manifest.h"
#include "source/machine/host.h"
#include "source/machine/regs.h"

namespace vz {

// ---- the stand-in fighters ----

namespace {

namespace mf = data::manifest;

// The first frames of a generated fighter bank.
enum StandInPose : u32 { kPoseHit = 3 };

// Shows stand-in pose `pose` of the fighter's bank on the object in rA8.
void stand_in_pose(u32 pose) {
  if (!rA8) return;
  u32 ch = static_cast<u16>(obj(rA8).ochar);
  if (ch >= id_table.count()) return;
  i16 bank = id_table.get(ch);
  if (bank <= 0) return;
  u32 s1 = rA1;
  rA1 = mf::decoded_frame_ref(bank, 0, static_cast<int>(pose));
  ani_flag();
  rA1 = s1;
}

}  // namespace

// rA0 = one of the fade fighter's forms (18-23, 26) other than the object's current one.
VZ_ROUTINE(get_rarazerad_id) {
  VZ_BEGIN(get_rarazerad_id);
  {
    constexpr i16 kForms[] = {18, 19, 20, 21, 22, 23, 26};
    const i16 now = obj(rA8).ochar;
    i16 pick = now;
    while (pick == now) pick = kForms[randu_of(7) - 1];
    rA0 = static_cast<u32>(pick);
  }
  VZ_END;
}

// The per-character start-up calls of a fighter's special moves: none yet.
VZ_ROUTINE(ochar_begin_calls) {
  VZ_BEGIN(ochar_begin_calls);
  VZ_END;
}

// A replaced loser lies where he fell.
VZ_ROUTINE(r_ex2on2) {
  VZ_BEGIN(r_ex2on2);
  stand_in_pose(kPoseHit);
  for (;;) VZ_SLEEP(0x7FFF);
}

}  // namespace vz
