// Fixture for tests of the object layer: a fresh machine with empty process and object pools.
#pragma once

#include <vector>

#include "game/kernel/frontend_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "tests/support/machine_test.h"

namespace vz::test {

class KernelTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    pinit();
    oinit();
    amode_idle = true;  // attract mode shows nothing
  }
  void TearDown() override {
    amode_idle = false;
    MachineTest::TearDown();
  }
  // Starts a process as the frame loop does (at the front of the list).
  static u32 start(u32 id, u32 at) {
    rA13 = active.addr();
    rA1 = id;
    rA7 = at;
    getprc();
    return rA0;
  }
  // The objects of the list whose head cell is `head`, head first.
  static std::vector<u32> list(u32 head) {
    std::vector<u32> out;
    for (u32 p = rd32(head); p; p = obj(p).olink) out.push_back(p);
    return out;
  }
  static std::vector<u32> active_list() {
    std::vector<u32> out;
    for (u32 p = active.get(); p; p = proc(p).plink) out.push_back(p);
    return out;
  }
  static u32 free_objects() {
    u32 n = 0;
    for (u32 p = ofree.get(); p; p = obj(p).olink) ++n;
    return n;
  }
};

}  // namespace vz::test
