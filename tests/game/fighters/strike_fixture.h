// Two fighters on the ground (the duel), with bodies the strike check can measure, test
// animations for the reactions and falls, and the round started. Defines no routines.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/data/vars.h"
#include "game/fighters/falls.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/options.h"
#include "host/machine/fatal.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/support/duel_fixture.h"

namespace vz::test {

class StrikeTest : public DuelTest {
 protected:
  // The body box of a fighter: 100 world pixels wide about his x, 131 high from 12 below his y.
  static constexpr i16 kBodyW = 80, kBodyH = 112, kAnchorX = 40, kAnchorY = -10;

  void SetUp() override {
    DuelTest::SetUp();
    fresh();
  }
  void TearDown() override {
    set_fatal_hook(old_hook_);
    DuelTest::TearDown();
  }
  void fresh() {
    reset_duel();
    old_hook_ = set_fatal_hook(throwing_fatal_hook);
    bank_ = std::make_unique<ArtBank>(false, 3);
    TestAnitab table;
    u32 label = 1;
    for (u32 n : {0u, 4u, 28u, 32u, 33u, 34u, 37u}) table.set(n, script(label, n == 32 ? 2 : 3, 0));
    // The knock-down: a flight frame, then the lying part.
    table.set(30, script(label, 2, 2));
    table.use_for_all();
    f_start.set(1);
    switch_word.set(~0u);
    switch2.set(~0u);
    for (u32 i = 0; i < 2; ++i) body(i);
  }
  static void body(u32 i) {
    od(i).osizex = kBodyW;
    od(i).osizey = kBodyH;
    od(i).oanioffx = kAnchorX;
    od(i).oanioffy = kAnchorY;
  }
  // A script of `frames` frames of the body's size, then `second` more after an end word (its
  // part 2).
  u32 script(u32& label, u32 frames, u32 second) {
    ScriptWriter w;
    auto frame_of = [&] {
      return bank_->frame(0x1000 + label++, kBodyW, kBodyH, kAnchorX, kAnchorY);
    };
    for (u32 k = 0; k < frames; ++k) w.word(frame_of());
    w.word(0);
    for (u32 k = 0; k < second; ++k) w.word(frame_of());
    if (second) w.word(0);
    return w.start();
  }
  // A strike row of the test's own.
  static u32 row(i16 reach, i16 yoff, i16 width, i16 height, u16 reactions, u16 damage, u16 flags) {
    const u32 a = mem.reserve("test strike row", kStrikeRowBytes, 2);
    const u16 w[] = {static_cast<u16>(reach),
                     static_cast<u16>(yoff),
                     static_cast<u16>(width),
                     static_cast<u16>(height),
                     reactions,
                     damage,
                     flags};
    for (u32 k = 0; k < 7; ++k) wr16(a + 2 * k, w[k]);
    return a;
  }
  static std::string wake(u32 i) { return code_name(proc(p(i)).pwake); }
  FatalHook old_hook_ = nullptr;
  std::unique_ptr<ArtBank> bank_;
};

}  // namespace vz::test
