// The fight every game-logic test starts from: the whole game run by its own frame loop (checked
// dispatch, switch translation and scanning in the loop's order) from attract mode into a round,
// so both fighters' control processes are set up as the round does. Pad scripts hold or tap
// buttons for either player from a frame of the fight on, and a recorder notes each fighter's
// transitions frame by frame (action word, strike word, the wake point's name), so a test reads
// as a list: {"action 0x0000 strike 0 at joy_entry", ...}.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/kernel/players.h"
#include "game/kernel/proc_data.h"
#include "tests/game/kernel/flow_fixture.h"

namespace vz::test {

// Pad bits of the two players in the recorded pad word (player 2 in the high half).
constexpr u32 kPadRight = 0x2000, kPadLeft = 0x8000, kPadHighPunchBit = kPadHighPunch1;
constexpr u32 player_bits(u32 side, u32 bits) { return side == 0 ? bits : bits << 16; }

class FightFixture : public FlowFixture {
 protected:
  // Runs a one-player game; `each` is called every frame of the first round's fight with the
  // number of frames fought so far (0 on the first). Transitions are recorded meanwhile.
  void fight(u32 frames, const std::function<void(u32)>& each) {
    press_start(5);
    script = [this, frames, each] {
      if (fought_ == 0 && !fighting()) return;
      if (fought_ == 0) start_ = fake_host.frames;
      if (fighting()) {
        record();
        each(fought_);
      }
      if (++fought_ > frames) stop = true;
    };
    run(frames + 1000);
    ASSERT_TRUE(stop);
  }
  // Holds `bits` for player `side` on frames `from` .. `to` - 1 of the fight.
  void hold(u32 side, u32 from, u32 to, u32 bits) {
    for (u32 f = from; f < to; ++f) press_start(start_ + f, player_bits(side, bits));
  }
  // Presses `bits` for `ticks` frames from frame `at` of the fight.
  void tap(u32 side, u32 at, u32 bits, u32 ticks = 1) { hold(side, at, at + ticks, bits); }

  // A new machine and game for the next case.
  void fresh() {
    TearDown();
    SetUp();
    fake_host.frames = 0;
    fake_host.pads.clear();
    fake_host.calls.clear();
    phases.clear();
    texts.clear();
    stop = false;
    fought_ = 0;
    transitions_[0].clear();
    transitions_[1].clear();
  }

  // What fighter `side` went through: one entry each time its state changed.
  const std::vector<std::string>& transitions(u32 side) const { return transitions_[side]; }

  u32 object_of(u32 side) const { return player(side).obj.get(); }
  i32 x_of(u32 side) const { return obj_x(obj(object_of(side))); }
  // From the view's left edge.
  i32 in_view(u32 side) const { return x_of(side) - (worldtlx.get() >> 16); }
  bool faces_left(u32 side) const { return obj(object_of(side)).oflags & kFlipX; }
  u32 pose_of(u32 side) const { return obj(object_of(side)).oshape & 0xFFFF; }

  u32 fought_ = 0, start_ = 0;

 private:
  void record() {
    for (u32 side = 0; side < 2; ++side) {
      const u32 p = player(side).proc.get();
      if (!p) continue;
      const FighterData& f = fighter(p);
      char text[96];
      std::snprintf(text, sizeof text, "action 0x%04X strike %d at ", static_cast<u16>(f.paction), f.pstrike);
      std::string now = text + code_name(proc(p).pwake);
      if (transitions_[side].empty() || transitions_[side].back() != now) transitions_[side].push_back(now);
    }
  }
  std::vector<std::string> transitions_[2];
};

}  // namespace vz::test
