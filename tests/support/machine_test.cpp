/*
 * Feeds scripted pads to the game one frame per draw call, and installs and removes the machine's
 * global test hooks around each test.
 */
#include "tests/support/machine_test.h"

#include <stdexcept>

#include "host/machine/machine.h"
#include "host/machine/regs.h"

namespace vz::test {

void FakeHost::SpriteDriver() {
  calls.push_back("SpriteDriver");
  if (!pads.empty()) {
    u32 old = PadData.get();
    u32 now = frames < pads.size() ? pads[frames] : 0;
    PadData.set(now);
    // Keeps only bits that went from 0 to 1: old 0x80, now 0xA0 gives 0x20.
    PadDataDebounce.set((old ^ now) & now);
  }
  ++frames;
  if (frames > frame_limit) throw std::runtime_error("the game drew too many frames");
  if (on_frame) on_frame();
  if (quit_after && frames >= quit_after) exit_to_dos.set(1);
}

void MachineTest::SetUp() {
  machine_boot();
  old_hook_ = set_fatal_hook(&throwing_fatal_hook);
  poison_on_resume = true;
  set_host(&fake_host);
}

void MachineTest::TearDown() {
  // fake_host is a fixture member, so the host pointer must be cleared before the fixture is
  // destroyed.
  set_host(nullptr);
  poison_on_resume = false;
  set_fatal_hook(old_hook_);
}

}  // namespace vz::test
