// FAKE: stands in for the fighter code until it exists, under the real names and code
// addresses. The button tables hold placeholder control routines that only keep the fighter
// standing; no fighter has a switch handler yet. Replaced wholesale by the fighter code.
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"

namespace vz {

// A control-process routine that stands still for ever.
#define VZ_FAKE_CONTROL(name) \
  VZ_ROUTINE(name) {          \
    VZ_BEGIN(name);           \
    for (;;) {                \
      VZ_SLEEP(1);            \
    }                         \
    VZ_END;                   \
  }

VZ_FAKE_CONTROL(joy_flip_punch)
VZ_FAKE_CONTROL(joy_flip_kick)
VZ_FAKE_CONTROL(joy_uppercut)
VZ_FAKE_CONTROL(joy_duck_punch)
VZ_FAKE_CONTROL(joy_duck_block)
VZ_FAKE_CONTROL(joy_duck_hi_kick)
VZ_FAKE_CONTROL(joy_duck_lo_kick)
VZ_FAKE_CONTROL(joy_hi_punch)
VZ_FAKE_CONTROL(joy_lo_punch)
VZ_FAKE_CONTROL(joy_block)
VZ_FAKE_CONTROL(joy_hi_kick)
VZ_FAKE_CONTROL(joy_lo_kick)
VZ_FAKE_CONTROL(joy_jumpup_punch)
VZ_FAKE_CONTROL(joy_jumpup_kick)

#undef VZ_FAKE_CONTROL

namespace {
using Table = GameArray<u32, kSwitchCodes>;
// Fills slots 0..4 (high punch, low punch, block, high kick, low kick) of the table at `a`.
void buttons(u32 a, u32 hp, u32 lp, u32 block, u32 hk, u32 lk) {
  const u32 slots[5] = {hp, lp, block, hk, lk};
  for (u32 i = 0; i < 5; ++i) wr32(a + 4 * i, slots[i]);
}
}  // namespace

const Table bt_null{"bt_null"};
const Table bt_flip{"bt_flip",
                    [](u32 a) {
                      buttons(a, a_joy_flip_punch, a_joy_flip_punch, 0, a_joy_flip_kick,
                              a_joy_flip_kick);
                    },
                    &bt_null};
const Table bt_duck{"bt_duck",
                    [](u32 a) {
                      buttons(a, a_joy_uppercut, a_joy_duck_punch, a_joy_duck_block,
                              a_joy_duck_hi_kick, a_joy_duck_lo_kick);
                    },
                    &bt_flip};
const Table bt_stance{"bt_stance",
                      [](u32 a) {
                        buttons(a, a_joy_hi_punch, a_joy_lo_punch, a_joy_block, a_joy_hi_kick,
                                a_joy_lo_kick);
                      },
                      &bt_duck};
const Table bt_jump{"bt_jump",
                    [](u32 a) {
                      buttons(a, a_joy_jumpup_punch, a_joy_jumpup_punch, 0, a_joy_jumpup_kick,
                              a_joy_jumpup_kick);
                    },
                    &bt_stance};

// One empty row of 37 handlers shared by every switch code.
const GameArray<u32, kCharacters> no_switch_handlers{"no_switch_handlers"};
const Table switch_close_jumps{"switch_close_jumps", [](u32 a) {
                                 for (u32 i = 0; i < kSwitchCodes; ++i)
                                   wr32(a + 4 * i, no_switch_handlers.addr());
                               }};
const Table switch_open_jumps{"switch_open_jumps", [](u32 a) {
                                for (u32 i = 0; i < kSwitchCodes; ++i)
                                  wr32(a + 4 * i, no_switch_handlers.addr());
                              }};

// The four bosses are character ids 24, 25, 30 and 32.
VZ_ROUTINE(q_am_i_a_boss) {
  VZ_BEGIN(q_am_i_a_boss);
  {
    i16 ch = obj(rA8).ochar;
    rC = (ch == 24 || ch == 25 || ch == 30 || ch == 32) ? 1 : 0;
  }
  VZ_END;
}

}  // namespace vz
