// Two fighters set up by hand for the recognition tests: player 1's object and control process
// (the one moves start in), player 2's facing him, linked as each other's opponent, and a switch
// process of player 1's as a press or release makes it.
#pragma once

#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "host/machine/regs.h"
#include "tests/game/fixtures/kernel_fixture.h"

namespace vz::test {

// Player 1's switch-word bits of high punch, block and high kick.
constexpr u32 kP1Hp = 0x10, kP1Block = 0x20, kP1Hk = 0x40;

class TwoFighters : public KernelTest {
 public:
  static constexpr i32 kMyX = 100;

  void SetUp() override {
    KernelTest::SetUp();
    getobj();
    me = rA0;
    getobj();
    him = rA0;
    p1_obj.set(me);
    p2_obj.set(him);
    obj(me).oid = 1;
    obj(him).oid = 2;
    place_him(50);
    obj(him).oflags |= kFlipX;  // facing me
    p1_bar.set(166);
    control = start(1, a_sucide);
    his_control = start(2, a_sucide);
    fighter(control).popp_obj = him;
    fighter(control).popp_proc = his_control;
    fighter(his_control).popp_obj = me;
    fighter(his_control).popp_proc = control;
    new_switch_process();
    switch_word.set(0xFFFFFFFF);
  }
  // He stands `distance` pixels to my right (left when negative).
  void place_him(i32 distance) {
    set_obj_x(obj(me), kMyX);
    set_obj_x(obj(him), kMyX + distance);
  }
  // Each switch change has a switch process of its own; a scan ends it.
  void new_switch_process() {
    switch_process = start(kSwitchProcP1, a_sucide);
    SwitchData& s = pdata<SwitchData>(switch_process);
    s.pcontrol = control;
    s.popp_obj = him;
    s.popp_proc = his_control;
  }

  u32 me = 0, him = 0, control = 0, his_control = 0, switch_process = 0;
};

}  // namespace vz::test
