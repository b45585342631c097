// The routines fighters' scripts call by name. They run inside a script step, so they never
// sleep; a step skipped moves rA9 on.
#include "game/fighters/script_calls.h"

#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
constexpr u32 kFlickerPal = 0x1A, kFlickerMost = 4, kSkippedWords = 3;
constexpr i16 kFastRate = 3, kSlowRate = 6;

void move_object(u32 o, i32 dx, i32 dy) {
  if (!o) return;
  const RegisterFile saved = regs_save();
  rA5 = o, rA0 = static_cast<u32>(dx), rA1 = static_cast<u32>(dy);
  adjust_xy_a5();
  regs_load(saved);
}
}  // namespace

// The slave the script's command 11 just made sits in the process's slave cell (the command
// leaves no register naming it), so that is the one moved.
VZ_ROUTINE(slave_to_hand) {
  VZ_BEGIN(slave_to_hand);
  move_object(fighter(rA13).pslave, -26, -37);
  VZ_END;
}

VZ_ROUTINE(triple_sound_2) {
  VZ_BEGIN(triple_sound_2);
  triple_sound_of(snd::kHeavySwing);
  VZ_END;
}

VZ_ROUTINE(anirate_6_count_0) {
  VZ_BEGIN(anirate_6_count_0);
  fighter(rA13).panirate = kSlowRate;
  fighter(rA13).pscratch = 0;
  VZ_END;
}

VZ_ROUTINE(count_8_to_1) {
  VZ_BEGIN(count_8_to_1);
  fighter(rA13).pcell8 = 1;
  VZ_END;
}

// The frame counter counts down; while it runs the script skips its next three words (the
// flickering frames); at 0 the fighter flickers: fast, in palette 0x1A, for 1 to 4 more steps.
VZ_ROUTINE(flicker_step) {
  VZ_BEGIN(flicker_step);
  {
    FighterData& me = fighter(rA13);
    if (me.pscratch > 0 && --me.pscratch != 0) {
      rA9 += 4 * kSkippedWords;
      VZ_END;
    }
    me.panirate = kFastRate;
    KeepRegs keep{rA0};
    player_swpal(kFlickerPal);
    fighter(rA13).pscratch = static_cast<i16>(randu_of(kFlickerMost));
  }
  VZ_END;
}

VZ_ROUTINE(flicker_restore) {
  VZ_BEGIN(flicker_restore);
  call(a_player_normpal);
  fighter(rA13).panirate = kFastRate;
  VZ_END;
}

VZ_ROUTINE(anirate_6) {
  VZ_BEGIN(anirate_6);
  fighter(rA13).panirate = kSlowRate;
  VZ_END;
}

// rA10 for the script commands and routines that step another object's script.
VZ_ROUTINE(a10_opponent) {
  VZ_BEGIN(a10_opponent);
  rA10 = fighter(rA13).popp_obj;
  VZ_END;
}

VZ_ROUTINE(a10_slave) {
  VZ_BEGIN(a10_slave);
  rA10 = fighter(rA13).pslave;
  VZ_END;
}

VZ_ROUTINE(ochar_sound_1c) {
  VZ_BEGIN(ochar_sound_1c);
  ochar_sound_of(0x1C);
  VZ_END;
}

VZ_ROUTINE(ochar_sound_1a) {
  VZ_BEGIN(ochar_sound_1a);
  ochar_sound_of(0x1A);
  VZ_END;
}

VZ_ROUTINE(ochar_sound_5) {
  VZ_BEGIN(ochar_sound_5);
  ochar_sound_of(5);
  VZ_END;
}

VZ_ROUTINE(slave_to_front) {
  VZ_BEGIN(slave_to_front);
  move_object(fighter(rA13).pslave, 72, 32);
  VZ_END;
}

}  // namespace vz
