// Fighter 20's spin, started by the computer, against a victim in the air or on the ground, with
// the real strike check on the generated art: a hit holds a standing victim where he is, and a
// victim caught in the air falls to the ground line and gets up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/fighters/drone.h"
#include "game/fighters/falls.h"
#include "game/fighters/strikes.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/motion.h"
#include "game/specials/moves.h"
#include "host/machine/code.h"
#include "tests/game/fighters/computer_fight.h"
#include "tests/support/machine_test.h"

namespace vz {

VZ_DECLARE(do_jump_up);

namespace test {
// The computer's fighter 20 spins (row 28 of the standing moves), then decides again.
VZ_ROUTINE(spin_test_spin) {
  VZ_BEGIN(spin_test_spin);
  rA0 = 28;
  return jsrp(a_do_stationary, a_drone_entry);
}
// The victim jumps straight up, nothing in flight.
VZ_ROUTINE(spin_test_jump) {
  VZ_BEGIN(spin_test_jump);
  rA11 = 0;
  return jsrp(a_do_jump_up, a_drone_entry);
}
}  // namespace test

namespace {

class SpinVictims : public test::MachineTest {};

TEST_F(SpinVictims, AVictimCaughtInTheAirLandsOnTheGroundLine) {
  struct Case {
    const char* what;
    u32 victim_at;  // where the victim's process goes as the spin starts
    i32 above;      // pixels above his ground he starts at
  } const cases[] = {
      {"jumping up", test::a_spin_test_jump, 0},
      {"falling from a hit", a_fall_on_my_back, 90},
      {"knocked down, lying", a_land_on_my_back, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::start_computer_fight(3, 20, 5, 0x5EED0020u);
    rA13 = active.addr();
    rA1 = kScrollProcId;  // the camera, which the spin's shake takes over
    rA7 = a_wait_forever.address();
    rA8 = 0;
    getprc();
    for (u32 t = 0; t < 100; ++t) test::computer_fight_tick();
    const u32 victim = player(0).proc.get(), spinner = player(1).proc.get();
    DispObj& him = obj(player(0).obj.get());
    const i32 ground = fighter(victim).pground;
    set_obj_x(him, 150);
    set_obj_y(him, ground - c.above);
    set_obj_x(obj(player(1).obj.get()), 200);
    repoint(spinner, test::a_spin_test_spin);
    repoint(victim, c.victim_at);
    bool hit = false;
    i32 lowest = obj_y(him);
    u32 back_at = 0;
    for (u32 t = 0; t < 400 && !back_at; ++t) {
      test::computer_fight_tick();
      hit = hit || fighter(spinner).paction == 0x62A;
      lowest = std::max(lowest, obj_y(him));
      if (hit && fighter(spinner).paction != 0x62A && obj_y(him) == ground &&
          code_name(proc(victim).pwake).rfind("wait_forever", 0) != 0)
        back_at = t;
    }
    EXPECT_TRUE(hit);
    // A landing's last tick may take him a few pixels past the line before he is put on it.
    EXPECT_LE(lowest, ground + 8) << "fell " << lowest - ground << " px through the ground line";
    EXPECT_NE(back_at, 0u) << "not back on the ground line in control; his process waits at "
                           << code_name(proc(victim).pwake) << ", y " << obj_y(him);
  }
}

}  // namespace
}  // namespace vz
