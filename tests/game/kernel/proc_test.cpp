/*
 * Runs small process routines under the scheduler, one dispatch_checked() pass at a time, and
 * compares the notes they leave in a shared trace. The processes sit on a linked list that a pass
 * walks from the front, so the order of the start() calls decides the order of the notes. Other
 * tests work on the lists directly, through searches and kills, or break a stack or return rule
 * and expect the lock-up message. The fixture clears trace and stack floors and rebuilds the pool
 * beforehand; a test whose cases need a fresh pool repeats that reset inside its loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/kernel/lockup.h"
#include "game/kernel/proc.h"
#include "tests/game/kernel/trace_notes.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

using test::fatal_message;

using test::note;
using test::trace;
std::string id_of_current() { return std::to_string(proc(rA13).procid); }

class Scheduler : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    trace.clear();
    clear_stack_floors();
    pinit();
  }
  // Starts a process from the frame loop (it goes to the front of the list).
  u32 start(u32 id, u32 at) {
    // getprc links the new record behind the one rA13 names, so naming the list head puts it
    // first. rA8 to rA11 are handed on as they stand, and the result is 0 when the pool is empty.
    rA13 = active.addr();
    rA1 = id;
    rA7 = at;
    getprc();
    return rA0;
  }
  std::vector<u32> active_list() {
    std::vector<u32> out;
    for (u32 p = active.get(); p; p = proc(p).plink) out.push_back(p);
    return out;
  }
  u32 free_count() {
    u32 n = 0;
    for (u32 p = free_list.get(); p; p = proc(p).plink) ++n;
    return n;
  }
};

// Sleeps three times, then returns along the process stack.
VZ_ROUTINE(sleep_three) {
  VZ_BEGIN(sleep_three);
  note("sub" + id_of_current());
  VZ_SLEEP(1);
  VZ_SLEEP(1);
  VZ_SLEEP(1);
  VZ_RETS;
  VZ_END;
}

// rA10 survives sleeps: it carries the stack pointer from before the call.
VZ_ROUTINE(caller) {
  VZ_BEGIN(caller);
  rA10 = rA12;
  VZ_JSRP(a_sleep_three);
  note(rA12 == rA10 ? "back balanced" : "back unbalanced");
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Scheduler, JsrpRoutineSleepsThreeTimesAndReturnsBalanced) {
  start(7, a_caller);
  // Pass 1 runs into the first sleep, passes 2 and 3 reach the second and third, and pass 4
  // returns through the process stack to the line after the call.
  for (int i = 0; i < 4; ++i) dispatch_checked();
  EXPECT_EQ(trace, (std::vector<std::string>{"sub7", "back balanced"}));
}

// Records what the registers hold on wake.
VZ_ROUTINE(reg_probe) {
  VZ_BEGIN(reg_probe);
  rA8 = 0x88, rA9 = 0x99, rA10 = 0x1010, rA11 = 0x1111;
  rA2 = 2, rB0 = 3;
  VZ_SLEEP(1);
  note(rA8 == 0x88 && rA9 == 0x99 && rA10 == 0x1010 && rA11 == 0x1111 ? "kept" : "lost");
  // A register outside the kept set wakes up holding kPoison instead of its old value, so code
  // that relies on one across a sleep shows up here.
  note(rA2 == kPoison && rB0 == kPoison && rC == kPoison ? "poisoned" : "not poisoned");
  note(rA0 == 0 ? "rA0=0" : "rA0!=0");
  note(rA1 == rA13 + 32 ? "rA1=data" : "rA1 wrong");
  note(rA12 == rA13 + kProcSize ? "stack empty" : "stack not empty");
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Scheduler, SleepKeepsA8ToA12AndClobbersTheRest) {
  start(1, a_reg_probe);
  dispatch_checked();
  dispatch_checked();
  EXPECT_EQ(trace,
            (std::vector<std::string>{"kept", "poisoned", "rA0=0", "rA1=data", "stack empty"}));
}

VZ_ROUTINE(child) {
  VZ_BEGIN(child);
  note("child" + id_of_current() + (rA8 == 0x800 && rA11 == 0xB00 ? " inherits" : " lost"));
  VZ_SLEEP(100);
  VZ_END;
}

VZ_ROUTINE(starter) {
  VZ_BEGIN(starter);
  note("starter");
  rA8 = 0x800, rA9 = 0x900, rA10 = 0xA00, rA11 = 0xB00;
  rA1 = 42;
  rA7 = a_child;
  // This only links the child in; the starter keeps running until its own sleep, which is why
  // "started" comes before the child's note. The child sits right behind the starter, ahead of the
  // bystander.
  getprc();
  note("started");
  VZ_SLEEP(1);
  note("starter again");
  VZ_SLEEP(100);
  VZ_END;
}

VZ_ROUTINE(bystander) {
  VZ_BEGIN(bystander);
  for (;;) {
    note("bystander");
    VZ_SLEEP(1);
  }
  VZ_END;
}

TEST_F(Scheduler, ProcessStartedByAProcessRunsRightAfterItInTheSamePass) {
  start(9, a_bystander);
  start(3, a_starter);  // front of the list: runs before the bystander
  dispatch_checked();
  EXPECT_EQ(trace,
            (std::vector<std::string>{"starter", "started", "child42 inherits", "bystander"}));
  trace.clear();
  dispatch_checked();
  EXPECT_EQ(trace, (std::vector<std::string>{"starter again", "bystander"}));
}

VZ_ROUTINE(frame_loop_child) {
  VZ_BEGIN(frame_loop_child);
  note("new");
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Scheduler, ProcessStartedFromTheFrameLoopRunsFirstInTheNextPass) {
  start(9, a_bystander);
  dispatch_checked();
  trace.clear();
  start(4, a_frame_loop_child);
  dispatch_checked();
  EXPECT_EQ(trace, (std::vector<std::string>{"new", "bystander"}));
}

VZ_ROUTINE(napper) {
  VZ_BEGIN(napper);
  for (;;) {
    note("wake " + std::to_string(tick.get()));
    VZ_SLEEP(rA10);  // sleep length handed over in rA10
  }
  VZ_END;
}

TEST_F(Scheduler, SleepArithmetic) {
  struct Case {
    i32 ticks;
    std::vector<std::string> wakes;
  };
  // A sleep of n wakes n passes later, so 5 gives ticks 1 and 6. Zero and negative lengths act
  // like 1, and 0x10001 is cut to 1.
  const Case cases[] = {
      {1, {"wake 1", "wake 2", "wake 3", "wake 4", "wake 5", "wake 6"}},
      {2, {"wake 1", "wake 3", "wake 5"}},
      {5, {"wake 1", "wake 6"}},
      {0, {"wake 1", "wake 2", "wake 3", "wake 4", "wake 5", "wake 6"}},
      {-3, {"wake 1", "wake 2", "wake 3", "wake 4", "wake 5", "wake 6"}},
      {0x10001, {"wake 1", "wake 2", "wake 3", "wake 4", "wake 5", "wake 6"}},  // low 16 bits
  };
  for (const auto& c : cases) {
    machine_reset();
    pinit();
    trace.clear();
    // Set before start() because getprc passes rA10 on to the new process, where it is the sleep
    // length.
    rA10 = static_cast<u32>(c.ticks);
    rA8 = rA9 = rA11 = 0;
    start(1, a_napper);
    for (int i = 0; i < 6; ++i) dispatch_checked();
    EXPECT_EQ(trace, c.wakes) << c.ticks;
  }
}

TEST_F(Scheduler, PoolExhaustionLeavesListsUnchanged) {
  for (u32 i = 0; i < kProcCount; ++i) ASSERT_NE(start(i, a_bystander), 0u);
  auto before = active_list();
  EXPECT_EQ(free_list.get(), 0u);
  EXPECT_EQ(start(500, a_bystander), 0u);
  EXPECT_EQ(active_list(), before);
  EXPECT_EQ(free_list.get(), 0u);
}

TEST_F(Scheduler, PinitChainsTheFreeListInAddressOrder) {
  EXPECT_EQ(active.get(), 0u);
  EXPECT_EQ(free_list.get(), prcstr.addr());
  EXPECT_EQ(free_count(), kProcCount);
  EXPECT_EQ(proc(prcstr.addr() + kProcSize * (kProcCount - 1)).plink, 0u);
  // With rA13 left on the list head, a getprc made outside a process puts its record at the front.
  EXPECT_EQ(rA13, active.addr());
  // The scratch record is on no list.
  for (u32 p : active_list()) EXPECT_NE(p, scratch_process());
}

TEST_F(Scheduler, KillRulesAndSearches) {
  u32 a = start(0x10, a_bystander);
  u32 b = start(0x8011, a_bystander);
  u32 c = start(0x12, a_bystander);
  // Searching and killing never select the current process.
  rA13 = c;
  // existp takes an id in rA0 and a mask in rA1, and answers with the record and rZ 0, or with 0
  // and rZ 1. Here the one process with id 0x12 is the current one, so nothing is found.
  rA0 = 0x12;
  rA1 = 0xFFFFFFFF;
  existp();
  EXPECT_EQ(rA0, 0u);
  EXPECT_EQ(rZ, 1u);
  // Sign extension: id 0x8011 matches 0xFFFF8011 under a full mask and 0x11 under 0x7FFF.
  rA0 = 0x8011;
  rA1 = 0xFFFFFFFF;
  existp();
  EXPECT_EQ(rA0, b);
  EXPECT_EQ(rZ, 0u);
  rA0 = 0x11;
  rA1 = 0x7FFF;
  existp();
  EXPECT_EQ(rA0, b);
  // kill of the current process does nothing.
  rA0 = c;
  kill();
  EXPECT_EQ(active_list().size(), 3u);
  // kilall of ids 0x10..0x13 spares the current process and keeps rA0..rA5.
  rA0 = 0x10, rA1 = 0xFFFC, rA2 = 2, rA3 = 3, rA4 = 4, rA5 = 5;
  kilall();
  // a (0x10) is gone. c (0x12) matches as well but is current, and b (0x8011) keeps its top bit
  // under the mask, giving 0x8010, so it does not match.
  EXPECT_EQ(active_list(), (std::vector<u32>{c, b}));
  EXPECT_EQ(rA0, 0x10u);
  EXPECT_EQ(rA1, 0xFFFCu);
  EXPECT_EQ(rA5, 5u);
  EXPECT_EQ(free_list.get(), a);  // freed records go to the front
  // Killing a record that is already free is lock-up 5.
  rA0 = a;
  EXPECT_EQ(fatal_message([] { kill(); }), "SYSTEM LOCK UP - 5");
}

// Reaches VZ_END without a sleep, a jump or VZ_SUCIDE, which a process must not do.
VZ_ROUTINE(falls_off) {
  VZ_BEGIN(falls_off);
  note("ran");
  VZ_END;
}

TEST_F(Scheduler, PlainReturnFromAProcessIsLockup11AfterThePass) {
  start(1, a_falls_off);
  EXPECT_EQ(fatal_message([] { dispatch_checked(); }), "SYSTEM LOCK UP - 11");
  EXPECT_EQ(trace, std::vector<std::string>{"ran"});
}

VZ_ROUTINE(suicider) {
  VZ_BEGIN(suicider);
  note("bye" + id_of_current());
  VZ_SUCIDE;
  VZ_END;
}

TEST_F(Scheduler, SucideFreesTheRecordAndTheWalkGoesOn) {
  start(9, a_bystander);
  u32 s = start(5, a_suicider);
  dispatch_checked();
  // The freed record's link now belongs to the free list, so reaching the bystander shows that the
  // walk did not follow it there.
  EXPECT_EQ(trace, (std::vector<std::string>{"bye5", "bystander"}));
  EXPECT_EQ(active_list().size(), 1u);
  EXPECT_EQ(free_list.get(), s);
}

// A label another process restarts this one at.
VZ_ROUTINE(worker_alt) {
  VZ_BEGIN(worker_alt);
  // Notes 1 for an empty stack and 0 when something is on it; the return point pushed by the boss
  // makes it 0.
  note("alt " + std::to_string(rA12 == rA13 + kProcSize));
  VZ_RETS;  // goes to whatever return point was pushed
  VZ_END;
}

VZ_ROUTINE(after_alt) {
  VZ_BEGIN(after_alt);
  note("after alt");
  VZ_SLEEP(100);
  VZ_END;
}

VZ_ROUTINE(worker) {
  VZ_BEGIN(worker);
  for (;;) {
    note("work");
    VZ_SLEEP(1);
  }
  VZ_END;
}

VZ_ROUTINE(boss) {
  VZ_BEGIN(boss);
  rA0 = 0x77;
  rA1 = 0xFFFF;
  existp();
  // The worker sleeps inside its loop, not at a named label.
  note(proc(rA0).pwake == a_worker ? "at entry" : "in loop");
  repoint(rA0, a_worker_alt);
  // The return point goes on the worker's stack, not the boss's, and the VZ_RETS in worker_alt
  // takes it off again.
  push_return(rA0, a_after_alt);
  note(proc(rA0).pwake == a_worker_alt ? "repointed" : "not repointed");
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Scheduler, OneProcessRepointsAnotherAndPushesItsReturn) {
  start(0x77, a_worker);
  dispatch_checked();
  // The worker has to sleep once before this, so that its wake address lies inside the loop. The
  // boss then starts at the front and repoints it before the same pass reaches it; the other way
  // round, a second "work" would be noted.
  start(0x66, a_boss);
  dispatch_checked();
  dispatch_checked();
  EXPECT_EQ(trace,
            (std::vector<std::string>{"work", "in loop", "repointed", "alt 0", "after alt"}));
}

VZ_ROUTINE(stack_reader) {
  VZ_BEGIN(stack_reader);
  push(0x1111);
  push(0x2222);
  // Word 0 is the latest push, since the stack grows down from the end of the record.
  note(stack_word(rA13, 0) == 0x2222 && stack_word(rA13, 1) == 0x1111 ? "top first" : "wrong");
  VZ_SLEEP(1);
  note(stack_word(rA13, 0) == 0x2222 ? "kept" : "lost");
  // The && fixes the order of the two pops, so the words must come off in reverse order of the
  // pushes.
  note(pop() == 0x2222 && pop() == 0x1111 ? "popped" : "wrong pop");
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Scheduler, ProcessReadsItsOwnStack) {
  start(1, a_stack_reader);
  dispatch_checked();
  dispatch_checked();
  EXPECT_EQ(trace, (std::vector<std::string>{"top first", "kept", "popped"}));
}

// A plain helper that drops its return and sends the process elsewhere.
VZ_ROUTINE(landing) {
  VZ_BEGIN(landing);
  note("landed");
  VZ_SLEEP(100);
  VZ_END;
}

// The jump abandons the C++ calls above it, both plain_helper and the body of jumper, and the
// process goes on at the landing label in the same pass.
void deep_helper() { jump(a_landing); }
void plain_helper() {
  deep_helper();
  note("helper returned");  // never reached
}

VZ_ROUTINE(jumper) {
  VZ_BEGIN(jumper);
  plain_helper();
  note("jumper continued");  // never reached
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Scheduler, PlainCallCanDropItsReturn) {
  start(1, a_jumper);
  start(2, a_bystander);
  dispatch_checked();
  EXPECT_EQ(trace, (std::vector<std::string>{"bystander", "landed"}));
}

VZ_ROUTINE(pusher) {
  VZ_BEGIN(pusher);
  for (;;) {
    push(0xAB);
    // Counted after the push, so the push that locks up is not included.
    ++rA10;
  }
  VZ_END;
}

TEST_F(Scheduler, StackPushIntoProcessDataIsALockup) {
  struct Case {
    u16 floor;
    u32 pushes;
  };
  // A word takes 4 bytes, and 32 + 48 * 4, 120 + 26 * 4 and 200 + 6 * 4 all come to 224, the end
  // of the record where an empty stack starts. A push may reach the floor but not pass it.
  const Case cases[] = {{32, 48}, {120, 26}, {200, 6}};
  for (const auto& c : cases) {
    machine_reset();
    pinit();
    clear_stack_floors();
    // Floors are set per process id, here for the id 3 started below; 32 is what applies when none
    // is set.
    if (c.floor != 32) set_stack_floor(3, c.floor);
    rA10 = 0;
    start(3, a_pusher);
    EXPECT_EQ(fatal_message([] { dispatch_checked(); }), "SYSTEM LOCK UP - 12");
    EXPECT_EQ(rA10, c.pushes) << c.floor;
  }
}

// Nothing was pushed, so the stack pointer is still at the end of the record and there is no
// return point to take.
VZ_ROUTINE(over_popper) {
  VZ_BEGIN(over_popper);
  VZ_RETS;
  VZ_END;
}

TEST_F(Scheduler, ReturnWithAnEmptyStackIsALockup) {
  start(1, a_over_popper);
  EXPECT_EQ(fatal_message([] { dispatch_checked(); }), "SYSTEM LOCK UP - 13");
}

TEST_F(Scheduler, TicksSinceAStampSurvivesTheWrap) {
  struct Case {
    i16 tick;
    u16 stamp;
    u32 since;
  };
  // The difference is taken in 16 bits: from 0xFFFE to 2 is 4 ticks, and from 32767 to -32768 is
  // 1, although the signed values lie far apart.
  const Case cases[] = {{10, 4, 6}, {2, 0xFFFE, 4}, {-32768, 32767, 1}, {5, 5, 0}};
  for (const auto& c : cases) {
    tick.set(c.tick);
    EXPECT_EQ(ticks_since(c.stamp), c.since) << c.tick;
  }
  // A pass adds one to the tick, so -1 (0xFFFF) wraps to 0.
  tick.set(-1);
  prcdsp();
  EXPECT_EQ(tick.get(), 0);
}

}  // namespace
}  // namespace vz
