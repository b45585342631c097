// The routine model's traps that compile: each stops start-up or is a lock-up report that names
// its cause, the routine last entered, the process and its wake point.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/kernel/lockup.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "tests/game/fixtures/kernel_fixture.h"

extern "C" {
// The linker defines these two symbols as the bounds of the section vz_code_trap, where
// trap_routines.cpp lists its routines. They let the check run over that section alone.
extern vz::CodePoint __start_vz_code_trap[];
extern vz::CodePoint __stop_vz_code_trap[];
}

namespace vz {
namespace {

using test::fatal_message;

// ---- Start-up stops -------------------------------------------------------------------------

TEST(StartUp, PointsOutsideTheirRoutinesBodyAreNamed) {
  // The faults come back as text instead of stopping the run, so one call can be searched for
  // several names.
  const std::string faults =
      check_code_list(__start_vz_code_trap, __stop_vz_code_trap, nullptr, nullptr);
  // "+1" is the routine's first resume point. Inside a lambda the enclosing function is
  // operator(), not the routine's body, and that mismatch is what gets reported.
  EXPECT_NE(faults.find("trap_sleeps_in_lambda+1 sits in operator()"), std::string::npos) << faults;
  EXPECT_NE(faults.find("trap_calls_in_lambda+1 sits in operator()"), std::string::npos) << faults;
  // The control case: the same kind of sleep placed directly in the body must not be reported.
  EXPECT_EQ(faults.find("trap_sleeps_in_body"), std::string::npos) << faults;
}

TEST(StartUp, TwoNamesOnOneAddressAreBothNamed) {
  // Find two routine names whose addresses collide.
  std::map<u32, std::string> seen;
  // Tries r0, r1, r2 and so on until two names give the same address. A u32 has a limited number
  // of values, so a repeat has to come; filling b ends the loop.
  std::string a, b;
  for (u32 i = 0; b.empty(); ++i) {
    std::string name = "r" + std::to_string(i);
    auto [it, fresh] = seen.emplace(code_address_for(name), name);
    // When the address is already taken, emplace adds nothing and answers the earlier entry, so
    // it->second is the first name and `name` the second.
    if (!fresh) a = it->second, b = name;
  }
  std::vector<CodePoint> points;
  // The points keep bare pointers into a and b, so both strings must stay alive and unchanged
  // until the check is done.
  for (const std::string* n : {&a, &b, &a})
    points.push_back(
        {CodePoint::kMagic, 0, n->c_str(), nullptr, nullptr, nullptr, nullptr, 0, nullptr});
  points.pop_back();
  const std::string faults =
      check_code_list(points.data(), points.data() + points.size(), nullptr, nullptr);
  EXPECT_NE(faults.find("have the same address"), std::string::npos) << faults;
  // The spaces around the name keep a short one from matching inside a longer one, as r1 would
  // inside r12.
  EXPECT_NE(faults.find(" " + a + " "), std::string::npos) << faults;
  EXPECT_NE(faults.find(" " + b + " "), std::string::npos) << faults;
  // The program's own list has no fault.
  EXPECT_EQ(code_count(), code_addresses().size());
}

// ---- Lock-ups ---------------------------------------------------------------------------------

VZ_ROUTINE(lk_falls_off) {
  VZ_BEGIN(lk_falls_off);
  // This is a plain return, but the dispatcher started the routine as a process, so there is no
  // caller to return to.
  VZ_END;
}

VZ_ROUTINE(lk_pusher) {
  VZ_BEGIN(lk_pusher);
  // Each push moves the stack further down towards the process data, until one would cross the
  // floor and the lock-up stops the loop.
  for (;;) push(1);
}

VZ_ROUTINE(lk_popper) {
  VZ_BEGIN(lk_popper);
  // A process starts with nothing on its stack, so the first pop already has no word to take.
  rA0 = pop();
  VZ_SUCIDE;
}

VZ_ROUTINE(lk_reads_past_its_stack) {
  VZ_BEGIN(lk_reads_past_its_stack);
  push(7);
  // Word 0 is the 7 just pushed; the report says the stack holds 1 word and names word 1 as the
  // one asked for.
  rA0 = stack_word(rA13, 1);  // one word on the stack: word 1 is the next record's
  VZ_SUCIDE;
}

VZ_ROUTINE(lk_bad_memory) {
  VZ_BEGIN(lk_bad_memory);
  rA0 = rd32(0x10);
  VZ_SUCIDE;
}

VZ_ROUTINE(lk_jumps_to_data) {
  VZ_BEGIN(lk_jumps_to_data);
  // An address in data memory has no routine registered to it, so the jump cannot be resolved.
  VZ_JUMP(kMemBase);
}

VZ_ROUTINE(lk_sleeper) {
  VZ_BEGIN(lk_sleeper);
  VZ_SLEEP(1);
  VZ_END;
}

VZ_ROUTINE(lk_calls_a_sleeper) {
  VZ_BEGIN(lk_calls_a_sleeper);
  // A plain call expects its routine to run through to its return. lk_sleeper sleeps instead, and
  // the report names it as the routine last entered, not this caller.
  call(a_lk_sleeper);
  VZ_SUCIDE;
}

VZ_ROUTINE(lk_returns_to_zero) {
  VZ_BEGIN(lk_returns_to_zero);
  push(0);
  // Takes the 0 just pushed as its return address.
  VZ_RETS;
}

VZ_ROUTINE(lk_big_layout) {
  VZ_BEGIN(lk_big_layout);
  // The process is started with kind 0x300, declared with the smaller SwitchData, so asking for
  // the FighterData view is what fails: 116 bytes wanted, 54 kept.
  pdata<FighterData>(rA13).pstrike = 1;  // a switch kind keeps room for SwitchData only
  VZ_SUCIDE;
}

// Runs on for ever without sleeping.
VZ_ROUTINE(lk_spins) {
  VZ_BEGIN(lk_spins);
  // Every jump enters the routine again without a sleep in between; the report comes after 1000000
  // such entries.
  VZ_JUMP(a_lk_spins);
}

// A helper that runs a routine itself, out of sight of the compile-time refusal.
void run_it_here() { (void)vz::run_code(a_lk_sleeper); }

VZ_ROUTINE(lk_runs_code_inside) {
  VZ_BEGIN(lk_runs_code_inside);
  // Going through an ordinary function gets past the compiler, so this nested run has to be caught
  // while running.
  run_it_here();
  VZ_SUCIDE;
}

class Lockups : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    clear_stack_floors();
  }
};

TEST_F(Lockups, EachNamesItsCauseTheRoutineTheProcessAndItsWakePoint) {
  struct Case {
    const char* what;
    u32 code;
    std::function<void()> run;
    std::vector<std::string> named;  // parts the report must hold
  };
  // Builds the usual way to run a case: start a process at the routine, then dispatch it. The id
  // and address are captured by value because the inner lambda runs later, in the loop over the
  // cases.
  auto in_process = [](u16 id, u32 at) {
    return [id, at] {
      start(id, at);
      dispatch_checked();
    };
  };
  // clang-format off
  const Case cases[] = {
      {"kill of a free record", kLockKillNotActive,
       [] {
         // The first kill frees the record, so the second one, given the same address in rA0,
         // finds it no longer active.
         u32 p = start(3, a_lk_sleeper);
         rA0 = p;
         kill();
         rA0 = p;
         kill();
       },
       {"not on the active list"}},
      {"a process ending in a plain return", kLockProcessReturned, in_process(3, a_lk_falls_off),
       {"plain return", "last entered: lk_falls_off", "process id 0x0003 woken at lk_falls_off"}},
      {"a stack pushed into the process data", kLockStackOverflow, in_process(4, a_lk_pusher),
       {"stack floor of process id 0x0004", "last entered: lk_pusher", "process id 0x0004 woken at lk_pusher"}},
      {"a pop from an empty stack", kLockStackUnderflow, in_process(5, a_lk_popper),
       {"empty process stack", "last entered: lk_popper", "process id 0x0005 woken at lk_popper"}},
      {"a stack word past the stack", kLockStackUnderflow, in_process(6, a_lk_reads_past_its_stack),
       {"stack word 1 of process id 0x0006, whose stack holds 1 words", "woken at lk_reads_past_its_stack"}},
      {"game memory that is not there", kLockBadAddress, in_process(7, a_lk_bad_memory),
       {"at 0x00000010", "last entered: lk_bad_memory", "process id 0x0007"}},
      {"a jump to a data address", kLockBadCodeAddress, in_process(8, a_lk_jumps_to_data),
       {"no routine at code address", "last entered: lk_jumps_to_data", "process id 0x0008"}},
      {"a sleep under a plain call", kLockSleepInPlainCall, in_process(9, a_lk_calls_a_sleeper),
       {"plain call of lk_sleeper", "last entered: lk_sleeper", "process id 0x0009"}},
      {"a return to code address 0", kLockCodeZero, in_process(10, a_lk_returns_to_zero),
       {"return to code address 0", "last entered: lk_returns_to_zero", "process id 0x000A"}},
      {"a jump outside any process", kLockJumpNowhere, [] { jump(a_lk_sleeper); },
       {"outside any process", "no process running"}},
      {"a layout bigger than its kind's room", kLockDataTooBig,
       [&] {
         // The kind has to be declared before the process starts, so that its room for data is
         // known when the routine asks for the larger layout.
         declare_kind<SwitchData>(0x300);
         in_process(0x300, a_lk_big_layout)();
       },
       {"FighterData (116 bytes) read in process id 0x0300, whose kind keeps only 54 bytes",
        "last entered: lk_big_layout"}},
      {"run_code from a helper inside a body", kLockRunInsideBody, in_process(11, a_lk_runs_code_inside),
       {"run_code of lk_sleeper inside a routine body", "last entered: lk_runs_code_inside",
        "process id 0x000B woken at lk_runs_code_inside"}},
      {"a process that never sleeps", kLockRunawayProcess, in_process(12, a_lk_spins),
       {"entered 1000000 routines and resume points without sleeping", "last entered: lk_spins",
        "process id 0x000C woken at lk_spins"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A lock-up cuts a case off with its process unfinished, so the process lists and stack floors
    // are set up afresh before each one.
    pinit();
    clear_stack_floors();
    EXPECT_EQ(fatal_message(c.run), "SYSTEM LOCK UP - " + std::to_string(c.code)) << c.what;
    const std::string& report = last_code_fault();
    // rfind with position 0 can match only at the start, so a result of 0 means the report begins
    // with the code and its meaning.
    EXPECT_EQ(
        report.rfind("lock-up " + std::to_string(c.code) + " (" + lockup_meaning(c.code) + ")", 0),
        0u)
        << c.what << ": " << report;
    // Parts are searched for separately, which leaves the wording between them free to change.
    for (const std::string& part : c.named)
      EXPECT_NE(report.find(part), std::string::npos) << c.what << ": " << report;
  }
}

TEST(LockupCodes, EveryCodeInUseHasAMeaningAndTheTwoCausesOf17And19AreApart) {
  // An unknown code answers an empty string, as code 1 does below, so a non-empty text shows that
  // the code is listed.
  for (u32 code : {5u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u, 26u})
    EXPECT_STRNE(lockup_meaning(code), "") << code;
  EXPECT_STREQ(lockup_meaning(kLockCodeZero), "code address 0");
  EXPECT_STREQ(lockup_meaning(kLockRunawayScript), "runaway animation script");
  EXPECT_STREQ(lockup_meaning(1), "");
}

}  // namespace
}  // namespace vz
