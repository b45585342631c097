// FAKE: stands in for the fighter code that does not exist yet, under the real names and code
// addresses: a replaced two-on-two loser (the generated art bank's hit frame). Replaced as it
// lands.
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

// A replaced loser lies where he fell.
VZ_ROUTINE(r_ex2on2) {
  VZ_BEGIN(r_ex2on2);
  stand_in_pose(kPoseHit);
  for (;;) VZ_SLEEP(0x7FFF);
}

}  // namespace vz
