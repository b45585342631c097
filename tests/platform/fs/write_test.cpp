#include "platform/fs/write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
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
    root = stdfs::temp_directory_path() / ("vzwrite_" + std::to_string(::getpid()));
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
