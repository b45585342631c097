// The sampling of table rows under VZ_TABLE_STRIDE: a sampled table still runs rows, whatever
// its length and whatever place the running test's name gives its sample.
#include "tests/support/table_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Rows of an n-row table the running test keeps under `stride`.
std::size_t rows_run(const char* stride, std::size_t n) {
  if (stride == nullptr)
    unsetenv("VZ_TABLE_STRIDE");
  else
    setenv("VZ_TABLE_STRIDE", stride, 1);
  std::size_t run = 0;
  for (std::size_t i = 0; i < n; ++i) run += vz::test::table_row_runs(i);
  unsetenv("VZ_TABLE_STRIDE");
  return run;
}

TEST(TableRows, EveryRowRunsWithoutAStride) {
  EXPECT_EQ(rows_run(nullptr, 7), 7u);
  EXPECT_EQ(rows_run("1", 7), 7u);
  EXPECT_EQ(rows_run("0", 7), 7u);    // out of range: every row
  EXPECT_EQ(rows_run("abc", 7), 7u);  // not a number: every row
  EXPECT_EQ(rows_run("65", 7), 7u);   // out of range: every row
}

TEST(TableRows, ASampledTableRunsAboutOneRowInStride) {
  const std::size_t run = rows_run("5", 100);
  EXPECT_GE(run, 20u);
  EXPECT_LE(run, 21u);
}

// Whatever place the test's name gives its sample, a table shorter than the stride runs a row.
TEST(TableRows, AShortTableRunsARowUnderEveryStride) {
  for (const char* stride : {"2", "5", "9", "33", "64"})
    for (std::size_t n : {1u, 2u, 3u})
      EXPECT_GE(rows_run(stride, n), 1u) << "stride " << stride << ", " << n << " rows";
}

}  // namespace
