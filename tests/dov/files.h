// Test files of the graphics library: a temporary directory per test and the fixtures the data
// generator writes into it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/datagen/bytes.h"

namespace dovtest {

class TempDir {
 public:
  TempDir() : folder_(folder_name()), path_(folder_.path()) {}

  // Writes a file and returns its full path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto p = path_ / name;
    vz::tools::datagen::write_file(p, bytes);
    return p.string();
  }
  std::string path(const std::string& name) const { return (path_ / name).string(); }

 private:
  static std::string folder_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "vz_dov_" + std::string(info ? info->test_suite_name() : "suite") + "_" +
                       std::string(info ? info->name() : "test") + "-";
    std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's names
    return name;
  }
  vz::test::TempFolder folder_;
  std::filesystem::path path_;
};

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

}  // namespace dovtest
