// Which rows a table-wide test runs. Every row, unless VZ_TABLE_STRIDE=N asks for every Nth: CI's
// sanitizer stage does, since those builds run such tables many times slower and the other stages
// run every row. The census's programs (VZ_CENSUS_TEST), whose every case plays the game, read
// VZ_CENSUS_STRIDE instead. The rows kept start at a different place in each test, so that
// together the sampled tests still reach rows of every kind; the first row always runs, so a table
// shorter than the stride is still tested.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>

namespace vz::test {

inline std::size_t table_stride() {
#ifdef VZ_CENSUS_TEST
  const char* s = std::getenv("VZ_CENSUS_STRIDE");
#else
  const char* s = std::getenv("VZ_TABLE_STRIDE");
#endif
  if (s == nullptr || *s == '\0') return 1;
  char* end = nullptr;
  const unsigned long n = std::strtoul(s, &end, 10);
  return (*end == '\0' && n >= 1 && n <= 64) ? n : 1;
}

// True when row `i` of the running test's table is to run.
inline bool table_row_runs(std::size_t i) {
  const std::size_t stride = table_stride();
  if (stride == 1) return true;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::size_t start = 0;  // the sum of the test's name's characters: the same in every build
  if (info != nullptr)
    for (const std::string& part :
         {std::string(info->test_suite_name()), std::string(info->name())})
      for (unsigned char c : part) start += c;
  return i == 0 || i % stride == start % stride;
}

}  // namespace vz::test
