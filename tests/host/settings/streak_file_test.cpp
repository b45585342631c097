// The winning-streak file: its 137-byte stored form, every kind of damage giving the factory
// table with one line on stderr, a save that cannot write or is cut short by a crash.
#include "host/settings/streak_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/settings/notices.h"
#include "tests/host/settings/no_descriptor_left.h"

namespace {

namespace sf = vz::settings;
namespace sfc = vz::content::streaks;
using StreakBytes = std::vector<std::uint8_t>;

StreakBytes read_streak_file() {
  std::ifstream in(sf::kStreakFile, std::ios::binary);
  return StreakBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void write_streak_file(const StreakBytes& b) {
  std::ofstream(sf::kStreakFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
StreakBytes bytes_of(const sfc::Table& t) { return StreakBytes(t.begin(), t.end()); }

// A table the game could have written: the factory rows with a new top row "XYZ", 300 wins and
// a count of 0x01020304.
sfc::Table played_table() {
  sfc::Table t = sfc::factory_table();
  const std::uint8_t xyz[3] = {23, 24, 25};
  sfc::insert_row(t.data(), xyz, 300, 0x01020304);
  sfc::write_checksum(t.data());
  return t;
}

class StreakFile : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("vz_streaks_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    sf::take_file_notices();
  }
  void TearDown() override {
    sf::detail::before_streak_replace = nullptr;
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, old_;
};

TEST_F(StreakFile, TheStoredFormIsTheRowsByteForByteThenTheChecksumLowByteFirst) {
  const sfc::Table t = played_table();
  ASSERT_TRUE(sf::WriteStreakFile(t));
  const StreakBytes b = read_streak_file();
  ASSERT_EQ(b.size(), 137u);
  // Row 1: X Y Z, wins 300 = 0x012C low byte first, the count least significant byte first.
  EXPECT_EQ(StreakBytes(b.begin(), b.begin() + 9),
            (StreakBytes{23, 24, 25, 0x2C, 0x01, 0x04, 0x03, 0x02, 0x01}));
  // Row 2 is the first factory row, its count 0.
  EXPECT_EQ(b[9], sfc::kDefaultRows[0].initials[0] - 'A');
  EXPECT_EQ(b[12], sfc::kDefaultRows[0].wins);
  EXPECT_EQ(b[13], 0);
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < 135; ++i) sum += b[i];
  EXPECT_EQ(b[135], sum & 0xFF);
  EXPECT_EQ(b[136], (sum >> 8) & 0xFF);
  sfc::Table back{};
  EXPECT_EQ(sf::ReadStreakFile(back), sf::StreakRead::kRead);
  EXPECT_EQ(back, t);
}

TEST_F(StreakFile, EveryKindOfDamageGivesTheFactoryTableAndOneLine) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* says;
  };
  const StreakBytes good = bytes_of(played_table());
  auto changed = [good](std::function<void(StreakBytes&)> f, bool fix_sum) {
    return [good, f, fix_sum] {
      StreakBytes b = good;
      f(b);
      if (fix_sum) sfc::write_checksum(b.data());
      write_streak_file(b);
    };
  };
  const std::vector<Case> cases = {
      {"empty", [] { write_streak_file({}); }, "is 0 bytes, not 137"},
      {"short", changed([](StreakBytes& b) { b.resize(136); }, false), "is 136 bytes, not 137"},
      {"long", changed([](StreakBytes& b) { b.push_back(0); }, false), "is 138 bytes, not 137"},
      {"checksum", changed([](StreakBytes& b) { b[40] ^= 0x10; }, false), "fails its checksum"},
      {"out of order", changed([](StreakBytes& b) { b[9 * 5 + 3] = 200; }, true),
       "rows out of order at row 6"},
      {"a row after an empty row",
       changed([](StreakBytes& b) { std::fill_n(b.begin() + 9 * 3, 9, 0); }, true),
       "an empty row 4"},
      {"an initial outside A-Z", changed([](StreakBytes& b) { b[9 * 2 + 1] = 26; }, true),
       "an initial outside A-Z in row 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(sf::kStreakFile);
    c.make();
    sfc::Table t = played_table();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sf::ReadStreakFile(t), sf::StreakRead::kDamaged);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(t, sfc::factory_table());
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// A file that cannot be read at all (a folder or a pipe in its place, no permission, a read
// error) may hold the player's streaks: the defaults are used, it says so, and the caller is told
// to leave the file as it is.
TEST_F(StreakFile, AFileThatCannotBeReadGivesTheFactoryTableAndIsLeftAlone) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a folder in its place", [] { std::filesystem::create_directory(sf::kStreakFile); },
       "a directory, not a file"},
      {"a pipe in its place", [] { ASSERT_EQ(::mkfifo(sf::kStreakFile, 0600), 0); },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(sf::kStreakFile);
    c.make();
    sfc::Table t = played_table();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sf::ReadStreakFile(t), sf::StreakRead::kUnreadable);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(t, sfc::factory_table());
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
  }
  std::filesystem::remove_all(sf::kStreakFile);
}

// What a read finds is also said to the player in a sentence (the program shows it in its box),
// once; a good file or none says nothing.
TEST_F(StreakFile, WhatAReadFindsIsLeftOnceForThePlayer) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"good", [] { write_streak_file(bytes_of(played_table())); }, ""},
      {"none", [] {}, ""},
      {"damaged",
       [] {
         write_streak_file(StreakBytes{'h', 'e', 'l', 'l', 'o', '\n'});
       },
       "The winning streaks are damaged (vzquenw.hst is 6 bytes, not 137): the default streaks are "
       "used, and the damaged file is kept as vzquenw.hst.damaged."},
      {"a folder in its place", [] { std::filesystem::create_directory(sf::kStreakFile); },
       "The winning streaks could not be read (vzquenw.hst: a directory, not a file): the default "
       "streaks are used, and vzquenw.hst is left as it is, unsaved."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(sf::kStreakFile);
    c.make();
    sfc::Table t{};
    ::testing::internal::CaptureStderr();
    sf::ReadStreakFile(t);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sf::take_file_notices(), c.says);
    EXPECT_EQ(sf::take_file_notices(), "") << "said twice";
  }
  std::filesystem::remove_all(sf::kStreakFile);
}

// A damaged file, or a link to a file elsewhere that is no streak table, is kept beside the
// new file before the factory table is written (the link as a link, its target untouched), and
// the line says where; a link to a good table elsewhere is read and saved through.
TEST_F(StreakFile, ADamagedFileOrLinkIsKeptBesideTheNewOneAndAGoodLinkIsFollowed) {
  const std::filesystem::path away = dir_ / "away";
  std::filesystem::create_directories(away);
  const StreakBytes good = bytes_of(played_table());
  const StreakBytes text{'n', 'o', 't', 'e', 's', '\n'};
  struct Case {
    const char* name;
    bool link;
    StreakBytes target;
    sf::StreakRead read;
    const char* kept;
  } cases[] = {
      {"damaged", false, {1, 2, 3}, sf::StreakRead::kDamaged, "vzquenw.hst.damaged"},
      {"damaged again", false, {4, 5}, sf::StreakRead::kDamaged, "vzquenw.hst.damaged.2"},
      {"a link to a text file elsewhere", true, text, sf::StreakRead::kDamaged,
       "vzquenw.hst.damaged.3"},
      {"a link to a good table elsewhere", true, good, sf::StreakRead::kRead, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(sf::kStreakFile);
    const std::filesystem::path target = c.link ? away / c.name : dir_ / sf::kStreakFile;
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.target.data()),
               static_cast<std::streamsize>(c.target.size()));
    if (c.link) std::filesystem::create_symlink(target, sf::kStreakFile);
    sfc::Table t{};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sf::ReadStreakFile(t), c.read);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sf::WriteStreakFile(sfc::factory_table()));
    EXPECT_EQ(read_streak_file(), bytes_of(sfc::factory_table()));
    auto bytes_at = [](const std::filesystem::path& p) {
      std::ifstream in(p, std::ios::binary);
      return StreakBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    if (c.kept) {
      EXPECT_NE(err.find(std::string("the file is kept as ") + c.kept), std::string::npos) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_FALSE(std::filesystem::is_symlink(sf::kStreakFile));
      EXPECT_EQ(std::filesystem::is_symlink(c.kept), c.link);
      EXPECT_EQ(bytes_at(c.kept), c.target);
      if (c.link) {
        EXPECT_EQ(bytes_at(target), c.target) << "written through the link";
      }
    } else {
      EXPECT_EQ(t, played_table());
      EXPECT_EQ(err, "");
      EXPECT_TRUE(std::filesystem::is_symlink(sf::kStreakFile));
      EXPECT_EQ(bytes_at(target), bytes_of(sfc::factory_table()));
    }
  }
}

TEST_F(StreakFile, AMissingFileGivesTheFactoryTableQuietly) {
  sfc::Table t = played_table();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sf::ReadStreakFile(t), sf::StreakRead::kMissing);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(t, sfc::factory_table());
}

TEST_F(StreakFile, ASaveThatCannotWriteSaysSoAndLeavesTheOldFile) {
  ASSERT_TRUE(sf::WriteStreakFile(sfc::factory_table()));
  ::testing::internal::CaptureStderr();
  vz::test::with_no_descriptor_left([] { EXPECT_FALSE(sf::WriteStreakFile(played_table())); });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(read_streak_file(), bytes_of(sfc::factory_table()));
  // Left for the player's box until a later save succeeds.
  vz::test::with_no_descriptor_left([] { EXPECT_FALSE(sf::WriteStreakFile(played_table())); });
  EXPECT_EQ(sf::take_save_failures(),
            "The winning streaks could not be saved (cannot write vzquenw.hst.new: Too many open "
            "files).");
  vz::test::with_no_descriptor_left([] { EXPECT_FALSE(sf::WriteStreakFile(played_table())); });
  ASSERT_TRUE(sf::WriteStreakFile(played_table()));
  EXPECT_EQ(sf::take_save_failures(), "");
}

TEST_F(StreakFile, ACrashBetweenWriteAndReplaceLeavesTheOldFileIntact) {
  ASSERT_TRUE(sf::WriteStreakFile(sfc::factory_table()));
  EXPECT_EXIT(
      {
        sf::detail::before_streak_replace = [] { ::_exit(3); };
        sf::WriteStreakFile(played_table());
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(read_streak_file(), bytes_of(sfc::factory_table()));
  // The next save replaces it, the crashed save's leftover notwithstanding.
  ASSERT_TRUE(sf::WriteStreakFile(played_table()));
  sfc::Table back{};
  EXPECT_EQ(sf::ReadStreakFile(back), sf::StreakRead::kRead);
  EXPECT_EQ(back, played_table());
}

}  // namespace
