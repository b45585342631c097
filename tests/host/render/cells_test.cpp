#include <gtest/gtest.h>

#include "host/machine/image.h"
#include "tests/host/render/render_fixture.h"

namespace vz::render::test {
namespace {

using Cells = RenderTest;

// The cells are the game's variables (declared here by the test support, as the game declares
// them); the renderer finds each one by its name when it starts.
TEST_F(Cells, FoundByName) {
  const u32 irqskye = image_require("irqskye").addr();
  wr16(irqskye, 0x1234);
  wr32(image_require("worldtly").addr(), 7 << 16);
  StartRenderer(15);
  EXPECT_EQ(ActualBPP, 15);
  EXPECT_EQ(cells().irqskye, irqskye);
  EXPECT_EQ(cell16(cells().irqskye), 0x1234);
  EXPECT_EQ(cell32(cells().worldtly), 7 << 16);
  EXPECT_EQ(cells().f_inversus, image_require("f_inversus").addr());
  set_cell32(cells().dlists, 5);
  EXPECT_EQ(rd32(image_require("dlists").addr()), 5u);
}

}  // namespace
}  // namespace vz::render::test
