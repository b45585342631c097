#include "platform/fs/read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace stdfs = std::filesystem;

class ReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = stdfs::temp_directory_path() / ("vzread_" + std::to_string(::getpid()));
    stdfs::create_directories(root / "dir");
    std::ofstream(root / "ten") << "0123456789";
    std::ofstream(root / "empty");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    stdfs::create_symlink("/dev/zero", root / "zero");
    stdfs::create_symlink(root / "ten", root / "link");
  }
  void TearDown() override { stdfs::remove_all(root); }
  stdfs::path root;
};

TEST_F(ReadTest, ReadsARegularFileUpToTheCap) {
  struct Case {
    const char* name;
    std::size_t cap;
    const char* bytes;
  };
  const Case cases[] = {{"ten", 10, "0123456789"}, {"link", 100, "0123456789"}, {"empty", 0, ""}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out{1, 2};
    std::string error;
    ASSERT_TRUE(vz::fs::read_file((root / c.name).string(), c.cap, out, error))
        << c.name << ": " << error;
    EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.name;
  }
}

// A directory, a pipe that nobody writes (it would block a plain read for ever), an endless
// device behind a link, a file over the cap and no file at all are each refused with a reason.
TEST_F(ReadTest, RefusesWhatIsNotAReadableRegularFileWithAReason) {
  struct Case {
    const char* name;
    std::size_t cap;
    const char* says;
    bool missing;
  };
  const Case cases[] = {{"dir", 100, "a directory, not a file", false},
                        {"fifo", 100, "not a regular file", false},
                        {"zero", 1 << 20, "not a regular file", false},
                        {"ten", 9, "larger than 9 bytes", false},
                        {"absent", 100, "no such file", true}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out{1, 2};
    std::string error;
    bool missing = !c.missing;
    const std::string path = (root / c.name).string();
    EXPECT_FALSE(vz::fs::read_file(path, c.cap, out, error, &missing)) << c.name;
    EXPECT_EQ(error, path + ": " + c.says) << c.name;
    EXPECT_EQ(missing, c.missing) << c.name;
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2})) << c.name << ": left as it was";
  }
}

// A stream for the loaders that read a file piece by piece: regular files (behind a link too)
// open and read; a pipe nobody writes, an endless device, a directory and no file are refused at
// once with errno saying which.
TEST_F(ReadTest, OpensOnlyARegularFileAsAStream) {
  struct Case {
    const char* name;
    int error;  // 0: opens, and reads "0123456789" for "ten" and "link"
  };
  const Case cases[] = {{"ten", 0},       {"link", 0},     {"empty", 0},      {"fifo", EINVAL},
                        {"zero", EINVAL}, {"dir", EISDIR}, {"absent", ENOENT}};
  for (const Case& c : cases) {
    errno = 0;
    std::FILE* f = vz::fs::open_regular((root / c.name).string());
    EXPECT_EQ(f == nullptr ? errno : 0, c.error) << c.name;
    if (!f) continue;
    char buf[16] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    EXPECT_EQ(std::string(buf, n), std::string(c.name) == "empty" ? "" : "0123456789") << c.name;
    std::fclose(f);
  }
}

}  // namespace
