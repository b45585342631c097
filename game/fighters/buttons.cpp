#include "game/fighters/buttons.h"

#include <string>

#include "game/fighters/control.h"
#include "game/fighters/punches.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/players.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

using Table = GameArray<u32, kSwitchCodes>;

// Fills slots 0..4 (high punch, low punch, block, high kick, low kick) of the table `name` at
// `a`; run, up, down, left and right stay empty. A slot must name a routine: anything else stops
// start-up with the table and slot named.
void buttons(const char* name, u32 a, u32 hp, u32 lp, u32 block, u32 hk, u32 lk) {
  const u32 slots[5] = {hp, lp, block, hk, lk};
  for (u32 i = 0; i < 5; ++i) {
    if (slots[i] && !is_code_address(slots[i]))
      fatal_stop(std::string("button table ") + name + ", slot " + std::to_string(i) +
                 ": not a routine");
    wr32(a + 4 * i, slots[i]);
  }
}

}  // namespace

// In memory order.
const Table bt_null{"bt_null"};
const Table bt_flip{"bt_flip",
                    [](u32 a) {
                      buttons("bt_flip", a, a_joy_flip_punch, a_joy_flip_punch, 0, a_joy_flip_kick,
                              a_joy_flip_kick);
                    },
                    &bt_null};
const Table bt_duck{"bt_duck",
                    [](u32 a) {
                      buttons("bt_duck", a, a_joy_uppercut, a_joy_duck_punch, a_joy_duck_block,
                              a_joy_duck_hi_kick, a_joy_duck_lo_kick);
                    },
                    &bt_flip};
const Table bt_stance{"bt_stance",
                      [](u32 a) {
                        buttons("bt_stance", a, a_joy_hi_punch, a_joy_lo_punch, a_joy_block,
                                a_joy_hi_kick, a_joy_lo_kick);
                      },
                      &bt_duck};
const Table bt_jump{"bt_jump",
                    [](u32 a) {
                      buttons("bt_jump", a, a_joy_jumpup_punch, a_joy_jumpup_punch, 0,
                              a_joy_jumpup_kick, a_joy_jumpup_kick);
                    },
                    &bt_stance};

// The table comes in rA0, not rB0: every caller (the stance, the teleport's hand-back, the
// button switches below) holds it there, and rB0 is the lock-up reports' code register.
void stuff_buttons() { (rA8 == p1_obj.get() ? p1_button : p2_button).set(rA0); }

namespace {
void install(u32 table) {
  KeepRegs keep{rA0};
  rA0 = table;
  stuff_buttons();
}
}  // namespace

void disable_all_buttons() { install(bt_null.addr()); }
void enable_all_buttons() { install(bt_stance.addr()); }

}  // namespace vz
