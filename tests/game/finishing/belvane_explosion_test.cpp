// Belvane's first Grimtide ends in the double explosion, an effect that reads its second object
// from its own process record's opponent cell. The scheduler hands a new process whatever the
// record's last user left there, so the script must put the victim there itself.
#include <gtest/gtest.h>

#include <string>

#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "tests/game/finishing/grimtide_duel.h"

namespace vz::test {
namespace {

class BelvaneExplosion : public GrimtideDuel {};

bool active_process(u32 rec) {
  for (u32 q = active.get(); q; q = proc(q).plink)
    if (q == rec) return true;
  return false;
}

TEST_F(BelvaneExplosion, TheDoubleExplosionTakesTheVictimWhateverItsRecordHeld) {
  fresh(8, 3);
  // Every free record was last used by a process whose opponent was the winner himself.
  for (u32 i = 0; i < kProcCount; ++i) {
    const u32 rec = prcstr.addr() + i * kProcSize;
    if (!active_process(rec)) anim_fields(rec).popp_obj = o(0);
  }
  start(1, 8);
  u32 second = 0;
  for (u32 k = 0; k < 400 && !second; ++k) {
    frame();
    // The explosion's process, once it has burst, waits in the white flash.
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (static_cast<u16>(proc(q).procid) == 0x100 &&
          code_name(proc(q).pwake).rfind("white_flash", 0) == 0)
        second = anim_fields(q).popp_obj;
  }
  ASSERT_NE(second, 0u) << "no double explosion within 400 ticks";
  EXPECT_EQ(second, o(1)) << "the explosion's second object is not the victim";
}

}  // namespace
}  // namespace vz::test
