// FAKE: stands in for the fighter code that does not exist yet, under the real names and code
// addresses: the computer's finishing choice (its winner stands for good) and a replaced two-on-two
// loser (the first frames of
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
enum StandInPose : u32 { kPoseStance = 0, kPoseHit = 3 };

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

// Stands facing him; a fighter whose bar is empty shows the hit pose.
void stand() {
  face_opponent();
  stand_in_pose(player(rA13 == p1_proc.get() ? 0 : 1).bar.get() <= 0 ? kPoseHit : kPoseStance);
}

}  // namespace

// A computer winner's victory pose (rA0 = 0): he stands for good.
VZ_ROUTINE(drone_long_jump) {
  VZ_BEGIN(drone_long_jump);
  stand();
  for (;;) VZ_SLEEP(0x7FFF);
}

// A replaced loser lies where he fell.
VZ_ROUTINE(r_ex2on2) {
  VZ_BEGIN(r_ex2on2);
  stand_in_pose(kPoseHit);
  for (;;) VZ_SLEEP(0x7FFF);
}

}  // namespace vz
