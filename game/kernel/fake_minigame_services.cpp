// FAKE: stands in for the palette-gradient backdrop of the winning-streak screens, under its
// real name, for the hidden shooter's intro. Its band requests draw nothing on this platform,
// so it keeps only the backdrop's two waits. Replaced by the streak screens' own.
#include "game/frontend/minigame.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

// rA0 the palette (unused: nothing is drawn).
VZ_ROUTINE(do_the_grad_thang) {
  VZ_BEGIN(do_the_grad_thang);
  VZ_SLEEP(2);
  VZ_SLEEP(4);
  VZ_RETS;
}

}  // namespace vz
