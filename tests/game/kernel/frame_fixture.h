// Fixture for tests that run the frame loop: the loop's steps are recorded among the fake
// host's calls, so one list shows the order of everything a frame does.
#pragma once

#include <string>
#include <vector>

#include "game/flow/frame.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/proc.h"
#include "tests/support/machine_test.h"

namespace vz::test {

inline FakeHost* g_frame_recorder = nullptr;
inline void record_frame_step(FrameStep s) {
  g_frame_recorder->calls.push_back(frame_step_name(s));
}

class FrameFixture : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    g_frame_recorder = &fake_host;
    frame_step_hook = &record_frame_step;
    amode_idle = true;  // attract mode shows nothing
  }
  void TearDown() override {
    amode_idle = false;
    frame_step_hook = nullptr;
    MachineTest::TearDown();
  }
};

// Starts processes with id 0x77 at `at` from the frame loop until the pool is empty.
inline void fill_process_pool(u32 at) {
  for (;;) {
    rA13 = active.addr();
    rA1 = 0x77;
    rA7 = at;
    getprc();
    if (!rA0) return;
  }
}

}  // namespace vz::test
