// Fixture of the renderer: a fresh machine and a fresh scene (see scene.h) per test.
#pragma once

#include <string>

#include "tests/host/render/scene.h"
#include "tests/support/machine_test.h"

namespace vz::render::test {

class RenderTest : public vz::test::MachineTest, public Scene {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_TRUE(open(16));
  }
  void TearDown() override {
    close();
    MachineTest::TearDown();
  }
  void open_at(int depth) { ASSERT_TRUE(open(depth)); }
  // Expects the surface to hash to `golden` at the current depth, writing a BMP when not.
  void expect_golden(const std::string& name, uint64_t golden) {
    uint64_t h = surface_hash(px());
    if (h != golden) {
      std::string path = write_bmp(px(), bpp, name + "_" + std::to_string(bpp));
      ADD_FAILURE() << name << " at " << bpp << " bpp: hash 0x" << std::hex << h << " (golden 0x"
                    << golden << "), picture in " << path;
    }
  }
};

}  // namespace vz::render::test
