// Drive C: of the emulated machine: "c:" paths open below the profile's drive root and never
// outside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dov/memory.h"
#include "platform/fs/path.h"
#include "tests/dov/files.h"

namespace {

class DriveMap : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tmp.path("drive/Sub"));
    tmp.write("drive/VBEAF.DRV", {1});
    tmp.write("drive/Sub/Data.Bin", {2});
    tmp.write("outside.txt", {3});
    ::symlink(tmp.path("outside.txt").c_str(), tmp.path("drive/link.txt").c_str());
    ::symlink(tmp.path("").c_str(), tmp.path("drive/up").c_str());
    vz::fs::set_drive_root(tmp.path("drive"));
  }
  void TearDown() override { vz::fs::set_drive_root(""); }

  // The first byte of the file the path opens, or -1 when it opens nothing.
  static int firstByte(const char* path) {
    FILE* f = DOV_fopenMapped_(path, "rb");
    if (!f) return -1;
    const int c = std::fgetc(f);
    std::fclose(f);
    return c;
  }

  dovtest::TempDir tmp;
};

TEST_F(DriveMap, PathsOnDriveC) {
  // clang-format off
  const std::pair<const char*, int> cases[] = {
      {"c:\\VBEAF.DRV", 1},         {"C:\\vbeaf.drv", 1},         {"c:/sub/data.bin", 2},
      {"c:Sub\\DATA.BIN", 2},       {"c:\\\\VBEAF.DRV", 1},       {"c:\\.\\VBEAF.DRV", 1},
      // Escapes and other drives name nothing.
      {"c:\\..\\outside.txt", -1},  {"c:\\Sub\\..\\..\\outside.txt", -1}, {"c:..\\outside.txt", -1},
      {"c:\\link.txt", -1},         {"c:\\up\\outside.txt", -1}, {"d:\\VBEAF.DRV", -1},
      {"c:", -1},                   {"c:\\", -1},
  };
  // clang-format on
  for (const auto& [path, want] : cases) EXPECT_EQ(firstByte(path), want) << path;
}

TEST_F(DriveMap, WithoutADriveRootNothingOpens) {
  vz::fs::set_drive_root("");
  EXPECT_EQ(firstByte("c:\\VBEAF.DRV"), -1);
  EXPECT_EQ(DOV_fopenMapped_("c:\\new.txt", "wb"), nullptr);
}

TEST_F(DriveMap, WritingStaysInside) {
  FILE* f = DOV_fopenMapped_("c:\\new.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(tmp.path("drive/new.txt")));
  EXPECT_EQ(DOV_fopenMapped_("c:\\..\\evil.txt", "wb"), nullptr);
  EXPECT_EQ(DOV_fopenMapped_("c:\\up\\evil.txt", "wb"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(tmp.path("evil.txt")));
}

}  // namespace
