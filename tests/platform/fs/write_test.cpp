#include "platform/fs/write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace stdfs = std::filesystem;

std::string read(const stdfs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class WriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string where = (stdfs::temp_directory_path() / "vzwrite_XXXXXX").string();
    ASSERT_NE(::mkdtemp(where.data()), nullptr);
    root = where;
    stdfs::create_directories(root / "elsewhere");
    old_mask = ::umask(022);
  }
  void TearDown() override {
    ::umask(old_mask);
    stdfs::remove_all(root);
  }
  stdfs::path root;
  mode_t old_mask = 0;
};

// The new bytes replace the old; the file keeps the permissions it had (a new file is 0644 under
// a 022 umask); a link keeps pointing at its file, which takes the bytes.
TEST_F(WriteTest, ReplacesTheBytesKeepingTheFilesModeAndLinks) {
  struct Case {
    const char* what;
    int mode;           // the file's mode before (0: no file)
    bool through_link;  // the path given is a link to the file in another folder
    int mode_after;
  } const cases[] = {
      {"a private file", 0600, false, 0600},
      {"a shared file", 0664, false, 0664},
      {"no file yet", 0, false, 0644},
      {"a link to a private file", 0600, true, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const stdfs::path file = root / (c.through_link ? "elsewhere" : "") / "settings";
    const stdfs::path given = c.through_link ? root / "settings_link" : file;
    stdfs::remove(file);
    stdfs::remove(given);
    if (c.mode) {
      std::ofstream(file) << "old";
      ::chmod(file.c_str(), static_cast<mode_t>(c.mode));
    }
    if (c.through_link) stdfs::create_symlink(file, given);
    const std::string bytes = "new bytes";
    std::string error;
    ASSERT_TRUE(vz::fs::replace_file(
        given.string(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error))
        << error;
    EXPECT_EQ(read(file), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(static_cast<int>(st.st_mode & 07777), c.mode_after);
    EXPECT_EQ(stdfs::is_symlink(given), c.through_link);
    EXPECT_FALSE(stdfs::exists(file.string() + ".new"));
  }
}

std::set<std::string> names_in(const stdfs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : stdfs::directory_iterator(folder)) names.insert(e.path().filename());
  return names;
}

bool replace(const stdfs::path& path, const std::string& bytes, std::string& error) {
  return vz::fs::replace_file(path.string(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                              bytes.size(), error);
}

// Whatever holds the name of the save's new file beside the file it replaces (beside a link's
// target too) is someone else's: it keeps its bytes, the save goes on under another name and
// leaves no file of its own behind.
TEST_F(WriteTest, WhatHoldsTheNewFilesNameIsLeftAsItIs) {
  struct Case {
    const char* what;
    bool through_link;  // the settings are a link to a file in another folder
    std::function<void(const stdfs::path&)> occupy;
    std::function<void(const stdfs::path&)> check;
  } const cases[] = {
      {"a user's file", false, [](const stdfs::path& at) { std::ofstream(at) << "the user's"; },
       [](const stdfs::path& at) { EXPECT_EQ(read(at), "the user's"); }},
      {"a user's file beside the link's target", true,
       [](const stdfs::path& at) { std::ofstream(at) << "the user's"; },
       [](const stdfs::path& at) { EXPECT_EQ(read(at), "the user's"); }},
      {"a link", false,
       [this](const stdfs::path& at) {
         std::ofstream(root / "victim") << "the victim's";
         stdfs::create_symlink(root / "victim", at);
       },
       [this](const stdfs::path& at) {
         EXPECT_TRUE(stdfs::is_symlink(at));
         EXPECT_EQ(read(root / "victim"), "the victim's");
       }},
      {"a folder beside the link's target", true,
       [](const stdfs::path& at) { stdfs::create_directory(at); },
       [](const stdfs::path& at) { EXPECT_TRUE(stdfs::is_directory(at)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stdfs::remove_all(root);
    stdfs::create_directories(root / "elsewhere");
    const stdfs::path file = root / (c.through_link ? "elsewhere/kept.ini" : "settings.ini");
    std::ofstream(file) << "old";
    if (c.through_link) stdfs::create_symlink(file, root / "settings.ini");
    const stdfs::path taken = file.string() + ".new";
    c.occupy(taken);
    const std::set<std::string> before = names_in(file.parent_path());
    std::string error;
    EXPECT_TRUE(replace(root / "settings.ini", "new bytes", error)) << error;
    c.check(taken);
    EXPECT_EQ(read(file), "new bytes");
    EXPECT_EQ(names_in(file.parent_path()), before);
  }
}

// A save whose bytes cannot all be written (here a file-size limit, as a full disk) leaves the
// old file, removes the new file it made and nothing else.
TEST_F(WriteTest, ASaveThatCannotWriteRemovesOnlyTheFileItMade) {
  const stdfs::path file = root / "settings.ini";
  std::ofstream(file) << "old";
  std::ofstream(file.string() + ".new") << "the user's";
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 4;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool saved = replace(file, "more than four bytes", error);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("cannot save " + file.string()), std::string::npos) << error;
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(read(file.string() + ".new"), "the user's");
  EXPECT_EQ(names_in(root),
            (std::set<std::string>{"elsewhere", "settings.ini", "settings.ini.new"}));
}

// An output file is cut and written only when no other program writes it (holds its lock); a
// device opens as it is.
TEST_F(WriteTest, AnOutputFileAnotherProgramWritesIsLeftAsItIs) {
  const stdfs::path out = root / "hashes.txt";
  std::ofstream(out) << "the other copy's\n";
  const int other = ::open(out.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  std::string error;
  EXPECT_EQ(vz::fs::open_output(out.string(), error), nullptr);
  EXPECT_EQ(error, out.string() + ": another program is writing it");
  EXPECT_EQ(read(out), "the other copy's\n");
  ::close(other);
  std::FILE* f = vz::fs::open_output(out.string(), error);
  ASSERT_NE(f, nullptr);
  std::fputs("ours\n", f);
  // While it is open, a second opener is refused in its turn.
  std::string second;
  EXPECT_EQ(vz::fs::open_output(out.string(), second), nullptr);
  EXPECT_EQ(std::fclose(f), 0);
  EXPECT_EQ(read(out), "ours\n");
  f = vz::fs::open_output("/dev/null", error);
  EXPECT_NE(f, nullptr);
  if (f) std::fclose(f);
}

}  // namespace
