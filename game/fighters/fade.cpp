// The fade fighter's change of form.
#include "game/fighters/fade.h"

#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// oflags: the renderer applies obright; bit 0x200 is cleared with it when he is back to normal.
constexpr i16 kBrightened = 0x100, kBrightBits = 0x300;

// While he is dark: another form and its palette, unless something of his is on screen (a
// projectile drawn in his colours) or his palette is swapped for an effect. Runs in his control
// process's context, the fade's own restored after.
void change_form() {
  const u32 fade = rA13, him = rA9;
  rA13 = him;
  q_objs_active();
  FighterData& f = fighter(him);
  if (!rC && !(f.pflags & kFlagPalSwapped)) {
    call(a_get_rarazerad_id);
    obj(rA8).ochar = static_cast<i16>(rA0);
    if (f.paction == kActStance) {
      rA9 = 0;
      call(a_stance_setup);
      proc(him).pa9 = rA9;
    }
    f.pflags = static_cast<i16>(f.pflags | kFlagPalSwapped);
    call(a_player_normpal);
  }
  rA13 = fade;
  rA9 = him;
}

}  // namespace

VZ_ROUTINE(do_rarazerad_fade) {
  VZ_BEGIN(do_rarazerad_fade);
  for (;;) {
    randu_minimum(kFadeWaitRange, kFadeWaitMin);
    VZ_SLEEP(rA0);
    if (winner_status.get() != 0) VZ_SUCIDE;
    obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | kBrightened);
    do {
      VZ_SLEEP(kFadeStepTicks);
      obj(rA8).obright = static_cast<i16>(obj(rA8).obright - kFadeStep);
    } while (obj(rA8).obright > kFadeDark);
    obj(rA8).obright = kFadeDark;
    VZ_SLEEP(kFadeDarkTicks);
    change_form();
    do {
      VZ_SLEEP(kFadeStepTicks);
      obj(rA8).obright = static_cast<i16>(obj(rA8).obright + kFadeStep);
    } while (obj(rA8).obright < 0);
    obj(rA8).obright = 0;
    VZ_SLEEP(kFadeStepTicks);
    obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags & ~kBrightBits);
  }
}

}  // namespace vz
