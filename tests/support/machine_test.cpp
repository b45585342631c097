#include "tests/support/machine_test.h"

#include "source/machine/machine.h"
#include "source/machine/regs.h"

namespace vz::test {

void MachineTest::SetUp() {
  machine_boot();
  old_hook_ = set_fatal_hook(&throwing_fatal_hook);
  poison_on_resume = true;
  set_host(&fake_host);
}

void MachineTest::TearDown() {
  set_host(nullptr);
  poison_on_resume = false;
  set_fatal_hook(old_hook_);
}

}  // namespace vz::test
