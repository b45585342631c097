// FAKE: stands in for the special moves' dispatchers and throws that do not exist yet, under the
// real names and code addresses. A move shows the first strike frame of the fighter's bank for
// 16 ticks, with an action word that says which dispatcher row started, and returns along the
// process stack. Replaced by the special moves.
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
// Action words the stand-in moves show: a special move's category, then the dispatcher's row.
constexpr u32 kPropellAction = 0x640, kThrowAction = 0x6C0;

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

VZ_ROUTINE(do_body_propell) {
  VZ_BEGIN(do_body_propell);
  rA1 = kPropellAction + (rA0 & 0x3F);
  VZ_JUMP(a_stand_in_move);
}

// The throws and slams, each its own action word.
#define VZ_STAND_IN_THROW(name, n)   \
  VZ_ROUTINE(name) {                 \
    VZ_BEGIN(name);                  \
    rA1 = kThrowAction + (n);        \
    VZ_JUMP(a_stand_in_move);        \
  }
VZ_STAND_IN_THROW(do_air_slam, 0)
VZ_STAND_IN_THROW(do_om_backsnap, 1)
VZ_STAND_IN_THROW(drelmo_slam, 2)
VZ_STAND_IN_THROW(vo_slam, 3)
VZ_STAND_IN_THROW(wepuru_slam, 4)
VZ_STAND_IN_THROW(vorth_slam, 5)
#undef VZ_STAND_IN_THROW

}  // namespace vz
