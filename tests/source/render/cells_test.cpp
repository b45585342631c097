#include <gtest/gtest.h>

#include "source/machine/image.h"
#include "tests/source/render/render_fixture.h"

namespace vz::render::test {
namespace {

// Two of the cells the renderer reads, declared as the game would declare them.
const GameVar<i16> test_irqskye{"irqskye", 0x1234};
const GameVar<i32> test_worldtly{"worldtly", 7 << 16};

using Cells = RenderTest;

TEST_F(Cells, FoundByNameAndAbsentOnesReadZero) {
  StartRenderer(15);
  EXPECT_EQ(ActualBPP, 15);
  EXPECT_EQ(cells().irqskye, test_irqskye.addr());
  EXPECT_EQ(cell16(cells().irqskye), 0x1234);
  EXPECT_EQ(cell32(cells().worldtly), 7 << 16);
  EXPECT_EQ(cells().f_inversus, 0u);  // not declared in this program
  EXPECT_EQ(cell16(cells().f_inversus), 0);
  set_cell32(cells().f_inversus, 5);  // ignored, no fault
}

}  // namespace
}  // namespace vz::render::test
