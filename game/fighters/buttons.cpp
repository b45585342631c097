#include "game/fighters/buttons.h"

#include "game/kernel/fighter_services.h"
#include "game/kernel/players.h"
#include "source/machine/regs.h"

namespace vz {

void stuff_buttons() { (rA8 == p1_obj.get() ? p1_button : p2_button).set(rA0); }

namespace {
void install(u32 table) {
  const u32 s0 = rA0;
  rA0 = table;
  stuff_buttons();
  rA0 = s0;
}
}  // namespace

void disable_all_buttons() { install(bt_null.addr()); }
void enable_all_buttons() { install(bt_stance.addr()); }

}  // namespace vz
