// Two fighters facing each other (100 px apart) with test animations whose frames are labelled
// by animation, part and frame ("17.1a" is the first frame of part 1 of animation 17; second-
// table animations are "s2.1a"), the strike check scripted. A test starts a routine in player
// 1's process with jsrp and reads each pass: the frame shown, the action and strike words, the
// checks made.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/fighters/control.h"
#include "game/kernel/switches.h"
#include "tests/game/fight_fixture.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/support/duel_fixture.h"

namespace vz::test {

// Player 1's process: rA0 := strike_arg, jsrp strike_target, then strike_returned (with the
// rC and rB2 it returned) and parks.
VZ_DECLARE(strike_caller);
extern u32 strike_target, strike_arg;
extern bool strike_returned;
extern u32 strike_returned_c, strike_returned_b2;

struct StrikePass {
  std::string shown;
  i16 action, strike;
  i32 x;
  u32 checks;  // strike checks made in this pass
  bool returned;
  std::string wake;
};

class StrikeDuel : public DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void fresh() {
    reset_duel();
    labels_.clear();
    bank_ = std::make_unique<ArtBank>(false, 3);
    first_ = std::make_unique<TestAnitab>();
    second_ = std::make_unique<TestAnitab>();
    first_->use_for_all();
    second_->use_for_all(true);
    f_start.set(1);
    switch_word.set(~0u);
    switch2.set(~0u);
    // The stance's own moves (stance, turn, duck, ducking turn, jump, flip landing), one frame.
    for (u32 n : {0u, 3u, 4u, 5u, 22u, 26u}) animation(n, {1});
  }
  // Animation `number` with parts of `frames[k]` frames each.
  void animation(u32 number, const std::vector<u32>& frames, bool second = false) {
    ScriptWriter w;
    for (u32 part = 0; part < frames.size(); ++part) {
      for (u32 k = 0; k < frames[part]; ++k) {
        const u32 ref = bank_->numbered(static_cast<u32>(labels_.size()) + 1);
        labels_[ref] = (second ? "s" : "") + std::to_string(number) + "." +
                       std::to_string(part + 1) + static_cast<char>('a' + k);
        w.word(ref);
      }
      w.word(0);
    }
    w.word(0);
    (second ? second_ : first_)->set(number, w.start());
  }
  std::string shown(u32 side) const {
    const auto it = labels_.find(od(side).oshape);
    return it == labels_.end() ? "-" : it->second;
  }
  // Starts `routine` (rA0 = `arg`) in player 1's process and runs `passes` passes; `each` runs
  // before every pass with its number.
  std::vector<StrikePass> run(u32 routine, u32 arg, u32 passes,
                              const std::function<void(u32)>& each = {}) {
    strike_target = routine;
    strike_arg = arg;
    strike_returned = false;
    run_at(0, a_strike_caller);
    std::vector<StrikePass> trace;
    for (u32 n = 0; n < passes; ++n) {
      if (each) each(n);
      const size_t before = strike_script().calls.size();
      frame();
      trace.push_back({shown(0), fd(0).paction, fd(0).pstrike, obj_x(od(0)),
                       static_cast<u32>(strike_script().calls.size() - before), strike_returned,
                       code_name(proc(p(0)).pwake)});
    }
    return trace;
  }
  // Pass numbers.
  static int first_shown(const std::vector<StrikePass>& t, const std::string& label) {
    for (size_t n = 0; n < t.size(); ++n)
      if (t[n].shown == label) return static_cast<int>(n);
    return -1;
  }
  static int times_shown(const std::vector<StrikePass>& t, const std::string& label) {
    int k = 0;
    for (const StrikePass& s : t) k += s.shown == label;
    return k;
  }
  static int first_check(const std::vector<StrikePass>& t) {
    for (size_t n = 0; n < t.size(); ++n)
      if (t[n].checks) return static_cast<int>(n);
    return -1;
  }
  static int last_check(const std::vector<StrikePass>& t) {
    int last = -1;
    for (size_t n = 0; n < t.size(); ++n)
      if (t[n].checks) last = static_cast<int>(n);
    return last;
  }
  static int returned_at(const std::vector<StrikePass>& t) {
    for (size_t n = 0; n < t.size(); ++n)
      if (t[n].returned) return static_cast<int>(n);
    return -1;
  }
  // Puts player 1 `gap` px left of player 2 (both on the ground, facing each other).
  static void apart(i32 gap) { set_obj_x(od(0), obj_x(od(1)) - gap); }

  std::map<u32, std::string> labels_;
  std::unique_ptr<ArtBank> bank_;
  std::unique_ptr<TestAnitab> first_, second_;
};

}  // namespace vz::test
