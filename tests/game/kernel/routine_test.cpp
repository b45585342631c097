// The routine model under the scheduler: fixed code addresses, resumption in any control flow,
// code address 0, jumps with nowhere to land, named wake points, nested calls with sleeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/frame.h"
#include "game/flow/game_flow.h"
#include "game/kernel/fades.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tests/game/kernel/trace_notes.h"

namespace vz {
namespace {

using test::fatal_message;

using test::note;
using test::trace;

class Routines : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    trace.clear();
    clear_stack_floors();
  }
  static void run(int passes) {
    for (int i = 0; i < passes; ++i) dispatch_checked();
  }
};

VZ_DECLARE(hist_b_caller_leaf);
VZ_DECLARE(nest_mid);
VZ_DECLARE(nest_inner);
VZ_DECLARE(nest_inner_landing);
VZ_DECLARE(long_sleeper_wake);
VZ_DECLARE(drop_leaf);
VZ_DECLARE(drop_then);

// Defined in reverse name order on purpose: addresses follow names, not definition or first use.
VZ_ROUTINE(hist_b) {
  VZ_BEGIN(hist_b);
  VZ_SLEEP(1);
  VZ_SLEEP(1);
  VZ_SUCIDE;
}

VZ_ROUTINE(hist_a) {
  VZ_BEGIN(hist_a);
  VZ_SLEEP(1);
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Routines, CodeAddressesDoNotDependOnWhatRanBefore) {
  // Whatever ran first, hist_a's resume points have the addresses of their names, and every
  // listed address is the one its name gives.
  for (bool other_first : {true, false}) {
    pinit();
    if (other_first) {
      start(2, a_hist_b);
      run(2);
    }
    u32 p = start(1, a_hist_a);
    run(1);
    EXPECT_EQ(proc(p).pwake, code_address_for("hist_a+1")) << other_first;
    EXPECT_EQ(code_name(proc(p).pwake), "hist_a+1");
    run(1);
    EXPECT_EQ(code_name(proc(p).pwake), "hist_a+2");
  }
  EXPECT_EQ(static_cast<u32>(a_hist_a), code_address_for("hist_a"));
  EXPECT_EQ(code_addresses().size(), code_count());
  for (u32 a : code_addresses()) {
    EXPECT_EQ(code_address_for(code_name(a)), a) << code_name(a);
    EXPECT_EQ(code_address_named(code_name(a)), a);
  }
  EXPECT_EQ(code_address_named("hist_a+3"), 0u);
}

// A sleep inside a switch inside a loop, with a nested switch whose case values are small
// numbers (which a case-label resumption would have confused with its own resume points).
VZ_ROUTINE(dispatcher) {
  VZ_BEGIN(dispatcher);
  for (rA10 = 0; rA10 < 6; ++rA10) {
    switch (rA10 % 3) {
      case 0:
        note("zero " + std::to_string(rA10));
        VZ_SLEEP(1);
        note("zero woke " + std::to_string(rA10));
        break;
      case 1:
        switch (rA10) {
          case 1:
          case 2:
          case 3:
            VZ_SLEEP(1);
            note("inner woke " + std::to_string(rA10));
            break;
          default: VZ_JSRP(a_hist_b_caller_leaf); note("inner returned " + std::to_string(rA10));
        }
        break;
      default: note("two " + std::to_string(rA10));
    }
  }
  VZ_SLEEP(100);
  VZ_END;
}

VZ_ROUTINE(hist_b_caller_leaf) {
  VZ_BEGIN(hist_b_caller_leaf);
  VZ_SLEEP(1);
  VZ_RETS;
}

TEST_F(Routines, SleepInsideASwitchInsideALoopResumesWhereItSlept) {
  start(1, a_dispatcher);
  run(6);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"zero 0", "zero woke 0", "inner woke 1", "two 2", "zero 3",
                                      "zero woke 3", "inner returned 4", "two 5"}));
}

VZ_ROUTINE(returns_to_zero) {
  VZ_BEGIN(returns_to_zero);
  push(0);  // a zero return point
  VZ_RETS;
}

VZ_ROUTINE(jumps_to_zero) {
  VZ_BEGIN(jumps_to_zero);
  jump(0);
}

VZ_ROUTINE(table_jump_zero) {
  VZ_BEGIN(table_jump_zero);
  VZ_JUMP(rd32(p1_obj.addr()));  // an empty table cell
}

VZ_ROUTINE(zero_transfer) {
  VZ_BEGIN(zero_transfer);
  repoint(rA13, 0);
  VZ_SLEEP(1);
  VZ_END;
}

TEST_F(Routines, CodeAddressZeroIsALockupNamingTheCause) {
  struct Case {
    const CodePoint* at;
    const char* cause;
  };
  const Case cases[] = {
      {&a_returns_to_zero, "return to code address 0"},
      {&a_jumps_to_zero, "jump to code address 0"},
      {&a_table_jump_zero, "jump to code address 0"},
      {&a_zero_transfer, "transfer to code address 0"},
  };
  for (const Case& c : cases) {
    pinit();
    p1_obj.set(0);
    start(1, *c.at);
    EXPECT_EQ(fatal_message([] { run(1); }), "SYSTEM LOCK UP - 17") << c.cause;
    EXPECT_NE(last_code_fault().find(std::string(": ") + c.cause + "; "), std::string::npos)
        << last_code_fault();
  }
  // A process whose wake address was cleared, and a plain call through an empty cell.
  pinit();
  u32 p = start(1, a_hist_a);
  proc(p).pwake = 0;
  EXPECT_EQ(fatal_message([] { run(1); }), "SYSTEM LOCK UP - 17");
  EXPECT_NE(last_code_fault().find(": wake to code address 0; "), std::string::npos);
  EXPECT_EQ(fatal_message([] { call(0); }), "SYSTEM LOCK UP - 17");
}

VZ_ROUTINE(landing_pad) {
  VZ_BEGIN(landing_pad);
  VZ_END;
}

void jumping_hook() { jump(a_landing_pad); }

VZ_ROUTINE(tick_hook) {
  VZ_BEGIN(tick_hook);
  jumping_hook();
  VZ_END;
}

TEST_F(Routines, AJumpOutsideAnyProcessIsALockupNotAnEscape) {
  call_every_tick.set(a_tick_hook);
  EXPECT_EQ(fatal_message([] { display(); }), "SYSTEM LOCK UP - 18");
  EXPECT_NE(last_code_fault().find("outside any process"), std::string::npos);
  EXPECT_FALSE(jump_has_landing());
  call_every_tick.set(0);
}

// Named wake points: one routine places it; others compare and transfer by name.
VZ_DECLARE_WAKE(a_guard_idle);
VZ_DEFINE_WAKE(a_guard_idle);

VZ_ROUTINE(guard) {
  VZ_BEGIN(guard);
  note("guard starts");
  VZ_WAKE(a_guard_idle);
  note("guard idles");
  VZ_SLEEP_TO(1, a_guard_idle);
}

VZ_ROUTINE(guard_alarm) {
  VZ_BEGIN(guard_alarm);
  note("alarm");
  VZ_SLEEP_TO(1, a_guard_idle);
}

TEST_F(Routines, NamedWakePointsAreComparedAndReachedByName) {
  u32 g = start(1, a_guard);
  run(1);
  EXPECT_EQ(proc(g).pwake, static_cast<u32>(a_guard_idle));
  EXPECT_EQ(code_name(a_guard_idle), "guard.a_guard_idle");
  repoint(g, a_guard_alarm);
  run(2);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"guard starts", "guard idles", "alarm", "guard idles"}));
  EXPECT_EQ(code_name(a_multi_dummy_wake), "multi_dummy_proc.a_multi_dummy_wake");
}

// Nested jsrp: sleeps at two levels, then a plain helper jumps out of the inner routine with
// words it pushed still on the stack; the landing pops them and returns along the stack.
VZ_ROUTINE(nest_outer) {
  VZ_BEGIN(nest_outer);
  rA10 = rA12;
  VZ_JSRP(a_nest_mid);
  note(rA12 == rA10 ? "outer back balanced" : "outer unbalanced");
  VZ_SLEEP(100);
  VZ_END;
}

VZ_ROUTINE(nest_mid) {
  VZ_BEGIN(nest_mid);
  VZ_SLEEP(1);
  note("mid slept");
  VZ_JSRP(a_nest_inner);
  note("mid back");
  VZ_SLEEP(1);
  VZ_RETS;
}

void inner_bail_out() { jump(a_nest_inner_landing); }

VZ_ROUTINE(nest_inner) {
  VZ_BEGIN(nest_inner);
  VZ_SLEEP(1);
  push(0x1234);
  push(0x5678);
  inner_bail_out();
  note("not reached");
  VZ_RETS;
}

VZ_ROUTINE(nest_inner_landing) {
  VZ_BEGIN(nest_inner_landing);
  note(stack_word(rA13, 0) == 0x5678 && stack_word(rA13, 1) == 0x1234 ? "landed with words"
                                                                      : "words lost");
  pop();
  pop();
  VZ_RETS;
}

TEST_F(Routines, NestedJsrpWithSleepsAtTwoLevelsAndAJumpOutOfTheInner) {
  start(1, a_nest_outer);
  run(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"mid slept", "landed with words", "mid back",
                                             "outer back balanced"}));
}

// Another process's stack words, read while it sleeps.
VZ_ROUTINE(stacker) {
  VZ_BEGIN(stacker);
  push(0xAAAA);
  push(0xBBBB);
  VZ_SLEEP(100);
  VZ_END;
}

VZ_ROUTINE(stack_peeker) {
  VZ_BEGIN(stack_peeker);
  rA0 = 0x21;
  rA1 = 0xFFFF;
  existp();
  note(std::to_string(stack_word(rA0, 0)) + " " + std::to_string(stack_word(rA0, 1)));
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Routines, AProcessReadsAnotherProcessStack) {
  start(0x21, a_stacker);
  run(1);
  start(0x22, a_stack_peeker);
  run(1);
  EXPECT_EQ(trace, std::vector<std::string>{std::to_string(0xBBBB) + " " + std::to_string(0xAAAA)});
}

// prclsp sleeps rA0 ticks and wakes at rA7.
VZ_ROUTINE(long_sleeper) {
  VZ_BEGIN(long_sleeper);
  rA7 = a_long_sleeper_wake;
  rA0 = 3;
  return prclsp();
}

VZ_ROUTINE(long_sleeper_wake) {
  VZ_BEGIN(long_sleeper_wake);
  note("woke at tick " + std::to_string(tick.get()));
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Routines, PrclspWakesAtItsArgumentAfterItsTicks) {
  tick.set(0);
  u32 p = start(1, a_long_sleeper);
  run(1);
  EXPECT_EQ(proc(p).pwake, static_cast<u32>(a_long_sleeper_wake));
  EXPECT_EQ(proc(p).ptime, 3);
  run(3);
  EXPECT_EQ(trace, std::vector<std::string>{"woke at tick 4"});
}

// Every register a sleep clobbers is poisoned on resume; rA8-rA12 are not.
VZ_ROUTINE(poison_probe) {
  VZ_BEGIN(poison_probe);
  VZ_SLEEP(1);
  {
    const u32 clobbered[] = {rA2, rA3, rA4, rA5, rA6, rA14, rB0,    rB1,  rB2,
                             rB3, rB4, rZ,  rN,  rC,  rV,   rTEMP1, MACL, MACH};
    int n = 0;
    for (u32 v : clobbered) n += v == kPoison;
    note(std::to_string(n) + " poisoned");
    note(rA8 != kPoison && rA9 != kPoison && rA10 != kPoison && rA11 != kPoison ? "kept" : "lost");
  }
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Routines, ResumePoisonsEveryClobberedRegister) {
  rA8 = rA9 = rA10 = rA11 = 1;
  start(1, a_poison_probe);
  run(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"18 poisoned", "kept"}));
}

// Stack floors follow the kind of process, immune or not.
VZ_ROUTINE(deep_pusher) {
  VZ_BEGIN(deep_pusher);
  for (;;) {
    push(0xAB);
    ++rA10;
  }
}

TEST_F(Routines, StackFloorFollowsTheKindThroughTheImmuneBit) {
  for (u32 id : {0x0003u, 0x8003u}) {
    pinit();
    clear_stack_floors();
    set_stack_floor(3, 200);
    rA10 = 0;
    start(id, a_deep_pusher);
    EXPECT_EQ(fatal_message([] { run(1); }), "SYSTEM LOCK UP - 12");
    EXPECT_EQ(rA10, 6u) << std::hex << id;
  }
}

// The floor is the layout's the process was made with: a fighter keeps it under another id, and
// a fighter made under another kind's id (a replacement fighter) is given it.
TEST_F(Routines, AProcessKeepsTheFloorOfTheLayoutItWasMadeWith) {
  const u32 fighter_floor = kProcDataStart + sizeof(FighterData);
  struct Case {
    const char* what;
    u16 made_as;
    bool made_fighter;  // use_layout<FighterData> after creation
    u16 renamed;        // the id written into the running record afterwards (0: none)
    u32 floor;
  };
  const Case cases[] = {
      {"a fighter renamed", 1, false, kReplacementId, fighter_floor},
      {"a replacement made a fighter", kReplacementId, true, 0, fighter_floor},
      {"a replacement without a layout", kReplacementId, false, 0, kProcDataStart},
      {"a plain kind renamed to a fighter's id", 3, false, 1, kProcDataStart},
  };
  for (const Case& c : cases) {
    clear_stack_floors();
    main_init();
    pinit();
    rA10 = 0;
    u32 p = start(c.made_as, a_deep_pusher);
    if (c.made_fighter) use_layout<FighterData>(p);
    if (c.renamed) proc(p).procid = static_cast<i16>(c.renamed);
    EXPECT_EQ(stack_floor(p), c.floor) << c.what;
    EXPECT_EQ(fatal_message([] { run(1); }), "SYSTEM LOCK UP - 12") << c.what;
    EXPECT_EQ(rA10, (kProcSize - c.floor) / 4) << c.what;
  }
}

TEST_F(Routines, ADeclaredKindKeepsItsStackOutOfItsData) {
  struct Kind {
    u16 id;
    u32 data_size;
  };
  const Kind kinds[] = {{kSwitchProcP1, sizeof(SwitchData)},
                        {kSwitchProcP2, sizeof(SwitchData)},
                        {1, sizeof(FighterData)},
                        {2, sizeof(FighterData)},
                        {kPalCycleProcId, sizeof(PalCycleData)},
                        {kFadeId, sizeof(FadeData)},
                        {kGameProcId, sizeof(GameProcData)}};
  for (const Kind& k : kinds) {
    clear_stack_floors();
    main_init();
    pinit();
    rA10 = 0;
    u32 p = start(k.id | 0x8000, a_deep_pusher);
    EXPECT_EQ(stack_floor(p), kProcDataStart + k.data_size) << k.id;
    EXPECT_EQ(fatal_message([] { run(1); }), "SYSTEM LOCK UP - 12") << k.id;
    EXPECT_EQ(rA10, (kProcSize - kProcDataStart - k.data_size) / 4) << k.id;
  }
}

// "Drop my callers, call X, then go on at Y".
VZ_ROUTINE(dropper) {
  VZ_BEGIN(dropper);
  push(0x1);
  push(0x2);
  return drop_callers_jsrp(a_drop_leaf, a_drop_then);
}

VZ_ROUTINE(drop_leaf) {
  VZ_BEGIN(drop_leaf);
  note("leaf depth " + std::to_string((rA13 + kProcSize - rA12) / 4));
  VZ_RETS;
}

VZ_ROUTINE(drop_then) {
  VZ_BEGIN(drop_then);
  note(rA12 == rA13 + kProcSize ? "then, stack empty" : "then, stack not empty");
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Routines, DropCallersJsrpThenContinue) {
  start(1, a_dropper);
  run(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"leaf depth 1", "then, stack empty"}));
}

TEST(PackedYX, HalvesAddWithoutCarryingIntoEachOther) {
  struct Case {
    u32 a, b, sum;
  };
  const Case cases[] = {
      {0x00010002, 0x00030004, 0x00040006},
      {0x0000FFFF, 0x00000001, 0x00000000},  // x wraps, y untouched
      {0x0005FFFE, 0xFFFF0003, 0x00040001},  // y - 1, x + 3 wraps
      {0x80008000, 0x80008000, 0x00000000},
  };
  for (const Case& c : cases) EXPECT_EQ(add_yx(c.a, c.b), c.sum) << std::hex << c.a << " " << c.b;
}

}  // namespace
}  // namespace vz
