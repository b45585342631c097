// FAKE: stands in for the winning-streak screens' gradient backdrop under its real names, for the
// code entry that shows it. The band requests it would make draw nothing on this platform, so
// the stand-in only keeps the backdrop's waits: 2 ticks before the bands, 4 after. Replaced by
// the streak screens as they land.
#include "game/kernel/frontend_services.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

const GameArray<u16, 2> red_grad_pal{"red_grad_pal", [](u32 a) {
  wr16(a, 1);
  wr16(a + 2, 0x7C00);
}};

VZ_ROUTINE(do_the_grad_thang) {
  VZ_BEGIN(do_the_grad_thang);
  VZ_SLEEP(2);
  VZ_SLEEP(4);
  VZ_RETS;
}

}  // namespace vz
