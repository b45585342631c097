/*
 * Checks a clock that stands still between reads and moves only through sleep_ms, idle or set. The
 * first test selects the headless backend and resets the clock before measuring from its start
 * value; the second checks signed differences and a sleep across the 32-bit wrap.
 */
#include "platform/backend/clock.h"

#include <gtest/gtest.h>

#include "platform/backend/backend.h"

namespace {

namespace clk = vz::platform::clock;

TEST(Clock, HeadlessClockMovesOnlyWhenTold) {
  ASSERT_EQ(vz::platform::select_backend(vz::platform::Backend::headless),
            vz::platform::Backend::headless);
  clk::fake::reset();
  EXPECT_EQ(clk::now_ms(), clk::fake::kDefaultStart);
  EXPECT_EQ(clk::now_ms(), clk::fake::kDefaultStart);
  clk::sleep_ms(0);
  EXPECT_EQ(clk::now_ms(), clk::fake::kDefaultStart);
  clk::sleep_ms(25);
  clk::idle();
  clk::idle();
  EXPECT_EQ(clk::now_ms(), clk::fake::kDefaultStart + 27);
  EXPECT_EQ(clk::fake::idle_count(), 2u);
  clk::fake::set_idle_step(0);  // never stands still: a wait loop must reach its time
  clk::idle();
  EXPECT_EQ(clk::now_ms(), clk::fake::kDefaultStart + 28);
}

TEST(Clock, SignedDifferenceAcrossTheWrap) {
  struct Case {
    std::uint32_t a, b;
    std::int32_t d;
  };
  // Subtraction is modulo 2^32: 10 - 0xFFFFFFF6 gives 20, so a time past the wrap counts as later.
  const Case cases[] = {
      {10, 0xFFFFFFF6u, 20}, {0xFFFFFFF6u, 10, -20}, {5, 5, 0}, {0x80000000u, 0, INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(clk::diff(c.a, c.b), c.d) << c.a << " " << c.b;
  clk::fake::set(0xFFFFFFFFu);
  clk::sleep_ms(2);
  EXPECT_EQ(clk::now_ms(), 1u);
}

}  // namespace
