// A fight in progress for switch and frame-loop tests: both players in play, each with a
// display-object record, a control process standing still and a button table of test routines.
// Header-only; everything lives in an unnamed namespace, so each test file has its own copy.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/kernel/fighter_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "host/machine/machine.h"
#include "tests/game/fixtures/frame_fixture.h"
#include "tests/support/machine_test.h"

namespace vz::test {
namespace {

// What the handlers and the button-table routines saw.
std::vector<std::string>& handler_notes() {
  static std::vector<std::string> notes;
  return notes;
}
std::vector<std::string>& press_notes() {
  static std::vector<std::string> notes;
  return notes;
}

std::string who(u32 obj) {
  if (obj && obj == p1_obj.get()) return "p1";
  if (obj && obj == p2_obj.get()) return "p2";
  return std::to_string(obj);
}

// A control process standing still: it wakes at its own entry every tick.
VZ_ROUTINE(test_stance) {
  VZ_BEGIN(test_stance);
  rA0 = 1;
  return prcslp(a_test_stance);
  VZ_END;
}

// Button-table routines: note the press once, then stand at their own entry.
#define VZ_TEST_PRESS(name)                                                                        \
  VZ_ROUTINE(name) {                                                                               \
    VZ_BEGIN(name);                                                                                \
    press_notes().push_back(std::string(#name " ") + who(rA8) + " " + std::to_string(tick.get())); \
    rA0 = 0x7FFF;                                                                                  \
    return prcslp(a_##name);                                                                       \
    VZ_END;                                                                                        \
  }
VZ_TEST_PRESS(test_press_hp)
VZ_TEST_PRESS(test_press_block)
VZ_TEST_PRESS(test_press_lk)
#undef VZ_TEST_PRESS

// A fighter's switch handler: notes what it was handed, ends the switch process.
VZ_ROUTINE(test_handler) {
  VZ_BEGIN(test_handler);
  {
    const SwitchData& me = pdata<SwitchData>(rA13);
    handler_notes().push_back("code " + std::to_string(rA0) + " obj " + who(rA8) + " opp " +
                              who(me.popp_obj) + "/" + std::to_string(me.popp_proc) + " own " +
                              std::to_string(me.pcontrol) + " switch " +
                              (me.pswitch == switch_word.addr() ? "p1"
                               : me.pswitch == switch2.addr()   ? "p2"
                                                                : "?"));
  }
  VZ_SUCIDE;
  VZ_END;
}

class SwitchFightFixture : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    reset_fight();
  }

  // A fresh machine with a fight under way (gstate 2).
  void reset_fight() {
    machine_reset();
    pinit();
    oinit();
    clear_switch_stack();
    handler_notes().clear();
    press_notes().clear();
    own_tables_.clear();
    buttons_ = mem.reserve("test buttons", 4 * kSwitchCodes);
    wr32(buttons_ + 4 * kHighPunch, a_test_press_hp);
    wr32(buttons_ + 4 * kBlock, a_test_press_block);
    wr32(buttons_ + 4 * kLowKick, a_test_press_lk);
    enter_fight();
  }

  // Puts both players into a fight; called again from inside the frame loop after warmset's
  // start wiped the pools.
  void enter_fight() {
    gstate.set(kStateFighting);
    for (u32 i = 0; i < 2; ++i) {
      const Player& pl = player(i);
      pl.state.set(1);
      u32 o = obj_take();
      obj(o).oid = static_cast<i16>(i + 1);
      obj(o).ochar = i ? 5 : 3;
      obj_insert(objlst.addr(), o);
      pl.obj.set(o);
      pl.button.set(buttons_);
      for (const QueueCell* q : {&pl.bcq, &pl.jcq, &pl.boq, &pl.joq}) {
        mem.clear(q->addr(), q->size());
        wr32(q->addr(), q->addr() + 4);  // next slot: the first
      }
      rA13 = active.addr();
      rA1 = i + 1;
      rA7 = a_test_stance;
      rA8 = o;
      rA9 = rA10 = rA11 = 0;
      getprc();
      pl.proc.set(rA0);
      fighter(rA0).pswitch = i ? switch2.addr() : switch_word.addr();
    }
  }

  void set_char(u32 who, i16 ch) { obj(player(who).obj.get()).ochar = ch; }

  // Installs `routine` as the handler of `code` for character `ch`.
  void set_handler(bool closure, u32 code, u32 ch, u32 routine) {
    const auto& jumps = closure ? switch_close_jumps : switch_open_jumps;
    u32& table = own_tables_[{closure, code}];
    if (!table) {
      table = mem.reserve("test handlers", 4 * kCharacters);
      jumps.set(code, table);
    }
    wr32(table + 4 * ch, routine);
  }

  void push_switch(u32 number) {
    swstack.set(swstack.get() - 2);
    wr16(swstack.get(), number);
  }

  // Entries written to a queue ("bcq", "jcq", "boq", "joq"), in ring order.
  std::vector<u32> queue_entries(u32 who, const std::string& which) {
    const SwitchQueue& q = queue(who, which);
    std::vector<u32> out;
    for (u32 e : q.ring)
      if (e) out.push_back(e);
    return out;
  }

  static SwitchQueue& queue(u32 who, const std::string& which) {
    const Player& pl = player(who);
    return switch_queue(which == "bcq"   ? pl.bcq
                        : which == "jcq" ? pl.jcq
                        : which == "boq" ? pl.boq
                                         : pl.joq);
  }

  u32 count_id(i16 id) {
    u32 n = 0;
    for (u32 p = active.get(); p; p = proc(p).plink) n += proc(p).procid == id;
    return n;
  }

  void fill_pool() { fill_process_pool(a_test_stance); }

  void free_one() {
    rA13 = active.addr();
    rA0 = active.get();
    kill();
  }

  std::vector<std::string>& handled() { return handler_notes(); }

  u32 buttons_ = 0;

 private:
  std::map<std::pair<bool, u32>, u32> own_tables_;
};

}  // namespace
}  // namespace vz::test
