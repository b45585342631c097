// A test's temporary folder is its own: two of them, in one process or in two at once, never
// share a folder, and each goes with all it holds.
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, TwoHeldAtOnceAreTwoFoldersAndEachGoesWithItsFiles) {
  fs::path first, second;
  {
    const vz::test::TempFolder a("vz_temp_folder-"), b("vz_temp_folder-");
    first = a.path();
    second = b.path();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(first.filename().string().rfind("vz_temp_folder-", 0), 0u) << first;
    ASSERT_TRUE(fs::is_directory(first));
    ASSERT_TRUE(fs::is_directory(second));
    fs::create_directories(first / "sub");
    std::ofstream(first / "sub" / "file") << "a";
    EXPECT_TRUE(fs::is_empty(second)) << "a file in one folder shows in the other";
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// A second process of the same test (a child here) gets a folder of its own while this one holds
// its folder, and its leaving does not take this one's.
TEST(TempFolder, AnotherProcessGetsAnotherFolder) {
  const vz::test::TempFolder mine("vz_temp_folder-");
  std::ofstream(mine.path() / "mine") << "a";
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    {
      const vz::test::TempFolder theirs("vz_temp_folder-");
      const std::string p = theirs.path().string();
      const bool apart = fs::is_empty(theirs.path());
      if (::write(out[1], p.data(), p.size()) != static_cast<ssize_t>(p.size()) || !apart)
        std::_Exit(1);
    }
    std::_Exit(0);
  }
  ::close(out[1]);
  std::string theirs;
  char buf[256];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) theirs.append(buf, n);
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's folder held files";
  EXPECT_FALSE(theirs.empty());
  EXPECT_NE(fs::path(theirs), mine.path());
  EXPECT_FALSE(fs::exists(theirs)) << "the child's folder outlived it";
  EXPECT_TRUE(fs::exists(mine.path() / "mine")) << "the child's leaving took this folder";
}

}  // namespace
