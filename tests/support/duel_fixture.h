// Two fighters facing each other on the ground, each with a control process parked at
// wait_forever and linked to the other as opponent; for tests of the fighter-state, motion and
// effect routines. Defines no routines, so any number of test files may include it.
#pragma once

#include "game/data/vars.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "host/machine/machine.h"
#include "tests/support/machine_test.h"

namespace vz::test {

class DuelTest : public MachineTest {
 protected:
  static constexpr i16 kGround = 200;
  static constexpr i32 kX[2] = {100, 200};

  void SetUp() override {
    MachineTest::SetUp();
    reset_duel();
  }

  // A fresh machine with the two fighters (table-driven tests start each case with it).
  static void reset_duel() {
    machine_reset();
    clear_stack_floors();
    declare_kind<FighterData>(1);
    declare_kind<FighterData>(2);
    pinit();
    oinit();
    dlists.set(dlists_bogus.addr());
    ground_y.set(kGround);
    left_edge.set(0);
    right_edge.set(0);
    gstate.set(kStateFighting);
    for (u32 i = 0; i < 2; ++i) {
      const Player& pl = player(i);
      u32 o = obj_take();
      DispObj& d = obj(o);
      d.oid = static_cast<i16>(i + 1);
      d.ochar = i ? 5 : 3;
      set_obj_x(d, kX[i]);
      set_obj_y(d, kGround);
      if (i) d.oflags = kFlipX;  // player 2 faces left, towards player 1
      obj_insert(objlst.addr(), o);
      pl.obj.set(o);
      pl.state.set(1);
      pl.bar.set(kBarFull);
      rA13 = active.addr();
      rA1 = i + 1;
      rA7 = a_wait_forever;
      rA8 = o;
      rA9 = rA10 = rA11 = 0;
      getprc();
      pl.proc.set(rA0);
      fd(i).pground = kGround;
      fd(i).pflags = kFlagHuman;
      fd(i).pswitch = i ? switch2.addr() : switch_word.addr();
    }
    for (u32 i = 0; i < 2; ++i) {
      rA13 = p(i);
      establish_enemy();
    }
  }

  static u32 p(u32 i) { return player(i).proc.get(); }
  static u32 o(u32 i) { return player(i).obj.get(); }
  static FighterData& fd(u32 i) { return pdata<FighterData>(p(i)); }
  static DispObj& od(u32 i) { return obj(o(i)); }
  // Runs the following plain calls as fighter `i`.
  static void as(u32 i) {
    rA13 = p(i);
    rA8 = o(i);
  }
  // One frame of what moves fighters: the dispatch pass, then the display pass.
  static void frame() {
    dispatch_checked();
    display();
  }
  static void frames(u32 n) {
    for (u32 k = 0; k < n; ++k) frame();
  }
  // Fighter `i`'s process continues at `at` on the next pass, with its saved registers.
  static void run_at(u32 i, u32 at) { repoint(p(i), at); }
  static u32 count_id(u16 id) {
    u32 n = 0;
    for (u32 q = active.get(); q; q = proc(q).plink) n += static_cast<u16>(proc(q).procid) == id;
    return n;
  }
  static u32 find_id(u16 id) {
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (static_cast<u16>(proc(q).procid) == id) return q;
    return 0;
  }
};

}  // namespace vz::test
