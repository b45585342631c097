// The scripted strike check of the fight fixture: stands in the strike check's place while a
// test holds a ScriptedStrikes.
#include "game/fighters/strike_check.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/proc.h"
#include "host/machine/regs.h"
#include "tests/game/fight_fixture.h"

namespace vz::test {

// One script is shared by the ScriptedStrikes constructor, which fills it, and the substituted
// routine, which logs each call in it and answers through rC and rB2.
StrikeScript& strike_script() {
  static StrikeScript script;
  return script;
}

VZ_ROUTINE(scripted_strike_check) {
  VZ_BEGIN(scripted_strike_check);
  {
    StrikeScript& s = strike_script();
    // Taken before the push, so the first call reads answers[0]; calls past the list get
    // `otherwise`.
    const u32 n = static_cast<u32>(s.calls.size());
    s.calls.push_back({rA0, static_cast<u16>(tick.get()), stamp_index(rA8)});
    const Strike answer = n < s.answers.size() ? s.answers[n] : s.otherwise;
    rB1 = 0;
    // With answers {kMiss, kBlocked}, the first call leaves rC 0 and rB2 0, the second 1 and 1.
    rC = answer == Strike::kMiss ? 0 : 1;
    rB2 = answer == Strike::kBlocked ? 1 : 0;
  }
  VZ_END;
}

ScriptedStrikes::ScriptedStrikes(std::vector<Strike> answers, Strike otherwise) {
  // Replacing the whole script also empties the call log, which restarts the answer index at 0.
  strike_script() = StrikeScript{std::move(answers), otherwise, {}};
  substitute_routine(a_strike_check_a0, a_scripted_strike_check);
}

ScriptedStrikes::~ScriptedStrikes() { substitute_routine(a_strike_check_a0, a_strike_check_a0); }

}  // namespace vz::test

// ---- the strike duel's caller ----
#include "tests/game/fighters/strike_duel.h"

namespace vz::test {

u32 strike_target = 0, strike_arg = 0;
bool strike_returned = false;
u32 strike_returned_c = 0, strike_returned_b2 = 0;

// The flag is set only once strike_target returns here, so a target that never comes back leaves
// it unchanged.
VZ_ROUTINE(strike_caller) {
  VZ_BEGIN(strike_caller);
  rA0 = strike_arg;
  VZ_JSRP(strike_target);
  strike_returned = true;
  strike_returned_c = rC;
  strike_returned_b2 = rB2;
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz::test
