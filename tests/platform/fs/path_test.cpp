/*
 * Checks that game-style paths, with backslashes and any letter case, are matched to the real
 * names in a small tree built on disk for each test, and that paths missing from it or leading
 * outside it are refused.
 */
#include "platform/fs/path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace stdfs = std::filesystem;

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at once out of each other's tree; tests within
    // one process reuse the name, so TearDown must empty it.
    root = stdfs::temp_directory_path() / ("vzfs_" + std::to_string(::getpid()));
    stdfs::create_directories(root / "Art" / "Fighter");
    std::ofstream(root / "Art" / "Fighter" / "Raven.DAT") << "x";
    std::ofstream(root / "pc8x8.fnt") << "x";
  }
  void TearDown() override { stdfs::remove_all(root); }
  stdfs::path root;
};

TEST_F(PathTest, ResolvesAnyCaseAndSeparator) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"ART\\FIGHTER\\RAVEN.DAT", "Art/Fighter/Raven.DAT"},
      {"art/fighter/raven.dat", "Art/Fighter/Raven.DAT"},
      {".\\Art\\\\Fighter\\Raven.dat", "Art/Fighter/Raven.DAT"},
      {"PC8X8.FNT", "pc8x8.fnt"},
  };
  for (const auto& c : cases) {
    auto r = vz::fs::resolve(root.string(), c.in);
    ASSERT_TRUE(r) << c.in;
    EXPECT_EQ(*r, (root / c.out).string()) << c.in;
  }
}

TEST_F(PathTest, RefusesMissingEscapingAndAbsolutePaths) {
  // The third climbs above the root: one step down into art, then two up.
  for (const char* bad : {"art\\fighter\\nobody.dat", "..\\etc\\passwd", "art\\..\\..\\x",
                          "\\windows\\win.ini", "C:\\vz\\pc8x8.fnt", "/etc/passwd", ""}) {
    EXPECT_FALSE(vz::fs::resolve(root.string(), bad)) << bad;
  }
}

TEST_F(PathTest, ForWritingKeepsNewNameButFindsDirectories) {
  auto r = vz::fs::resolve_for_writing(root.string(), "ART\\FIGHTER\\New.ini");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (root / "Art" / "Fighter" / "New.ini").string());
  // Only the last name may be new; its folder must already exist.
  EXPECT_FALSE(vz::fs::resolve_for_writing(root.string(), "nodir\\x.ini"));
  EXPECT_EQ(vz::fs::normalise("a\\B\\.\\c"), "a/B/c");
}

}  // namespace
