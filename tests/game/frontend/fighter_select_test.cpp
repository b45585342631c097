// Fighter select played through the frame loop with scripted pads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/fighter_select.h"
#include "game/kernel/round_services.h"
#include "tests/game/kernel/flow_fixture.h"

namespace vz {

namespace {

class FighterSelect : public test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    press_start(5);
  }
  // Runs until the screen returns (or `frames` pass); `each` is called every frame in it.
  void play(u32 frames, std::function<void()> each = {}) {
    script = [this, each] {
      if (gstate.get() == kStateFighterSelect) {
        entered = true;
        if (each) each();
      } else if (entered) {
        stop = true;
      }
    };
    run(frames);
  }
  bool entered = false;
};

}  // namespace

}  // namespace vz
