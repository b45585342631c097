// The whole game's frame loop with attract mode idle; a test starts its own routine in the game
// process's place at the first frame and watches every frame after. Defines no routines.
#pragma once

#include <functional>

#include "tests/game/fixtures/flow_fixture.h"

namespace vz::test {

class SceneRunTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    amode_idle = true;
    mode_choice = -1;
    tower_choice = -1;
  }
  void TearDown() override {
    amode_idle = false;
    FlowFixture::TearDown();
  }
  // Runs `frames` frames; at the first, `at` starts as process 5 with rA11 = `a11`; `each` is
  // called every frame after.
  void play(u32 at, u32 a11, u32 frames, std::function<void()> each) {
    bool started = false;
    script = [=, &started] {
      if (!started) {
        started = true;
        const RegisterFile saved = regs_save();
        rA13 = active.addr();
        rA1 = kGameProcId;
        rA7 = at;
        rA8 = rA9 = rA10 = 0;
        rA11 = a11;
        getprc();
        regs_load(saved);
        return;
      }
      if (each) each();
    };
    run(frames);
  }
};

}  // namespace vz::test
