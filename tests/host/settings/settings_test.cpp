// The settings file: its 96-byte layout, short and unreadable files, and a save that is
// interrupted before the new file replaces the old one.
#include "host/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "host/settings/notices.h"
#include "tests/host/settings/no_descriptor_left.h"

namespace {

namespace st = vz::settings;
using vz::u16;
using vz::u32;
using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Every field set to a value the program could have written, telling where it came from: key
// and button entries `base` + their index, the switches the parity of `base` >> 4 (CD) and its
// opposite (effects). Bases from 0x10 to 0xC0 keep every key code within one byte.
void fill(u32 base) {
  u32 n = 0;
  for (auto& p : st::PlayerKBConfig)
    for (u16& k : p) k = static_cast<u16>(base + n++);
  for (auto& j : st::PlayerPadConfig)
    for (u16& b : j) b = static_cast<u16>(base + n++);
  st::PlayCD = base >> 4 & 1;
  st::PlaySFX = st::PlayCD ^ 1;
}

// Which fields hold values from `base`: key entries, pad entries, CD, effects.
struct Taken {
  int keys = 0, pads = 0;
  bool cd = false, sfx = false;
  bool operator==(const Taken&) const = default;
};
Taken taken_from(u32 base) {
  Taken t;
  u32 n = 0;
  for (auto& p : st::PlayerKBConfig)
    for (u16 k : p) t.keys += k == static_cast<u16>(base + n++);
  for (auto& j : st::PlayerPadConfig)
    for (u16 b : j) t.pads += b == static_cast<u16>(base + n++);
  t.cd = st::PlayCD == (base >> 4 & 1);
  t.sfx = st::PlaySFX == ((base >> 4 & 1) ^ 1);
  return t;
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("vz_settings_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    st::reset_settings();
    st::take_file_notices();
  }
  void TearDown() override {
    st::detail::before_replace = nullptr;
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, old_;
};

TEST_F(Settings, RoundTripIsNinetySixLittleEndianBytesInFieldOrder) {
  fill(0x12);
  st::WriteConfigFile();
  Bytes b = read_file(st::kSettingsFile);
  ASSERT_EQ(b.size(), 96u);
  EXPECT_EQ(b[0], 0x12);  // player 1 High Punch = 0x0012
  EXPECT_EQ(b[1], 0x00);
  EXPECT_EQ(b[24], 0x12 + 12);  // player 2 begins at 24
  EXPECT_EQ(b[48], 0x12 + 24);  // joystick 1 at 48
  EXPECT_EQ(b[68], 0x12 + 34);  // joystick 2 at 68
  EXPECT_EQ((Bytes{b.begin() + 88, b.end()}),
            (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));  // CD on, effects off
  EXPECT_FALSE(std::filesystem::exists(std::string(st::kSettingsFile) + ".new"));

  Bytes written = b;
  st::reset_settings();
  st::ReadConfigFile();
  EXPECT_EQ(taken_from(0x12), (Taken{24, 20, true, true}));
  // Writing what was read gives the same bytes.
  st::WriteConfigFile();
  EXPECT_EQ(read_file(st::kSettingsFile), written);
}

TEST_F(Settings, AShortFileFillsTheFieldsItHoldsWhole) {
  struct Case {
    std::size_t size;
    Taken taken;
  } cases[] = {
      {0, {0, 0, false, false}},    {1, {0, 0, false, false}},    {24, {12, 0, false, false}},
      {47, {23, 0, false, false}},  {48, {24, 0, false, false}},  {49, {24, 0, false, false}},
      {88, {24, 20, false, false}}, {91, {24, 20, false, false}}, {92, {24, 20, true, false}},
      {96, {24, 20, true, true}},   {120, {24, 20, true, true}},
  };
  fill(0x20);
  auto encoded = st::encode_settings();
  Bytes full(encoded.begin(), encoded.end());
  for (const Case& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.size) + " bytes");
    Bytes file = full;
    file.resize(c.size, 0xEE);
    write_file(st::kSettingsFile, file);
    fill(0x10);  // the values in place before the read
    st::ReadConfigFile();
    EXPECT_EQ(taken_from(0x20), c.taken);
    // What the file did not hold keeps the value it had.
    Taken kept = taken_from(0x10);
    EXPECT_EQ(kept.keys + c.taken.keys, 24);
    EXPECT_EQ(kept.pads + c.taken.pads, 20);
    EXPECT_NE(kept.cd, c.taken.cd);
    EXPECT_NE(kept.sfx, c.taken.sfx);
  }
}

TEST_F(Settings, AMissingOrUnreadableFileKeepsEveryValue) {
  fill(0x50);
  st::ReadConfigFile();  // no file
  EXPECT_EQ(taken_from(0x50), (Taken{24, 20, true, true}));
  // Something that opens but cannot be read.
  std::filesystem::create_directory(st::kSettingsFile);
  st::ReadConfigFile();
  EXPECT_EQ(taken_from(0x50), (Taken{24, 20, true, true}));
  // Nor can it be replaced by a save; it is left as it was.
  st::WriteConfigFile();
  EXPECT_TRUE(std::filesystem::is_directory(st::kSettingsFile));
  EXPECT_FALSE(std::filesystem::exists(std::string(st::kSettingsFile) + ".new"));
}

// A damaged file (or another program's) holds values the program never writes: it changes
// nothing, and the file stays as it is until the player saves new settings.
TEST_F(Settings, ADamagedFileKeepsEverySettingAndIsLeftAlone) {
  fill(0x20);
  auto good = st::encode_settings();
  struct Case {
    const char* name;
    std::size_t at;
    Bytes bytes;
    bool taken;
  } cases[] = {
      {"a key code of one byte", 2, {0xFF, 0x00}, true},
      {"all ten buttons", 48, {0xFF, 0x03}, true},
      {"key 0x100", 2, {0x00, 0x01}, false},
      {"key 0xFFFF", 0, {0xFF, 0xFF}, false},
      {"button sixteen", 50, {0x00, 0x80}, true},
      {"CD switch 2", 88, {0x02, 0, 0, 0}, false},
      {"effects switch 0x80808080", 92, {0x80, 0x80, 0x80, 0x80}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file(good.begin(), good.end());
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(c.at));
    write_file(st::kSettingsFile, file);
    fill(0x10);
    ::testing::internal::CaptureStderr();
    st::ReadConfigFile();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.taken) {
      auto now = st::encode_settings();
      EXPECT_EQ(Bytes(now.begin(), now.end()), file);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(taken_from(0x10), (Taken{24, 20, true, true}));
      EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
    }
    EXPECT_EQ(read_file(st::kSettingsFile), file);
  }
  // A whole file of noise.
  Bytes garbage(st::kSettingsFileSize);
  u32 x = 0x9E3779B9u;
  for (auto& b : garbage) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(x >> 24);
  }
  write_file(st::kSettingsFile, garbage);
  fill(0x10);
  ::testing::internal::CaptureStderr();
  st::ReadConfigFile();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(taken_from(0x10), (Taken{24, 20, true, true}));
}

// A map that leaves an action with no key or button (an all-zero file, one saved where no
// joystick was plugged in) is refused with a message: that map keeps the defaults in place, the
// rest of the file is taken. A map that had nothing before (no joystick here) takes it quietly.
TEST_F(Settings, AMapWithNoKeyForAnActionKeepsTheDefaults) {
  struct Case {
    const char* name;
    std::size_t at, length;  // the bytes of the file zeroed
    bool pads_before;        // a joystick gave its maps defaults before the read
    Taken taken;             // from the file
    std::vector<std::string> refused;
  } cases[] = {
      {"all zero",
       0,
       96,
       true,
       {0, 0, true, false},  // switches off, as in the file
       {"keys of player 1", "keys of player 2", "buttons of joystick 1", "buttons of joystick 2"}},
      {"all zero, no joystick here",
       0,
       96,
       false,
       {0, 0, true, false},
       {"keys of player 1", "keys of player 2"}},
      {"saved without a joystick",
       48,
       40,
       true,
       {24, 0, true, true},
       {"buttons of joystick 1", "buttons of joystick 2"}},
      {"saved without a joystick, read without one", 48, 40, false, {24, 0, true, true}, {}},
      {"player 2 without Duck", 46, 2, true, {12, 20, true, true}, {"keys of player 2"}},
      {"joystick 2 without Start", 86, 2, true, {24, 10, true, true}, {"buttons of joystick 2"}},
  };
  fill(0x20);
  auto good = st::encode_settings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file(good.begin(), good.end());
    std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(c.at), c.length, 0);
    write_file(st::kSettingsFile, file);
    fill(0x10);
    if (!c.pads_before) std::fill_n(&st::PlayerPadConfig[0][0], 2 * st::kButtonSlots, u16{0});
    ::testing::internal::CaptureStderr();
    st::ReadConfigFile();
    const std::string err = ::testing::internal::GetCapturedStderr();
    Taken t = taken_from(0x20);
    EXPECT_EQ(t, c.taken);
    const Taken kept = taken_from(0x10);
    EXPECT_EQ(kept.keys + t.keys, 24);
    if (c.pads_before) {
      EXPECT_EQ(kept.pads + t.pads, 20);
    }
    for (const std::string& r : c.refused)
      EXPECT_NE(err.find("leaves the " + r + " without"), std::string::npos) << err;
    EXPECT_EQ(static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n')), c.refused.size())
        << err;
    // Every key map has a key for every action.
    for (const auto& player : st::PlayerKBConfig)
      EXPECT_EQ(std::count(std::begin(player), std::end(player), 0), 0);
    EXPECT_EQ(read_file(st::kSettingsFile), file);  // left as it is until the player saves
  }
}

TEST_F(Settings, ASaveThatCannotWriteItsNewFileLeavesTheOldOne) {
  fill(0x70);
  st::WriteConfigFile();
  Bytes old = read_file(st::kSettingsFile);
  fill(0x90);
  ::testing::internal::CaptureStderr();
  vz::test::with_no_descriptor_left([] { st::WriteConfigFile(); });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("settings: cannot write vzquenw.ini.new: Too many open files"),
            std::string::npos)
      << err;
  EXPECT_EQ(read_file(st::kSettingsFile), old);
  // Left for the player's box, once; a later save that succeeds takes it back.
  EXPECT_EQ(st::take_save_failures(),
            "The settings could not be saved (cannot write vzquenw.ini.new: Too many open files).");
  EXPECT_EQ(st::take_save_failures(), "");
  vz::test::with_no_descriptor_left([] { st::WriteConfigFile(); });
  st::WriteConfigFile();
  EXPECT_EQ(st::take_save_failures(), "");
}

TEST_F(Settings, ACrashBetweenWriteAndReplaceLeavesTheOldFileIntact) {
  fill(0x70);
  st::WriteConfigFile();
  Bytes old = read_file(st::kSettingsFile);
  fill(0x90);
  EXPECT_EXIT(
      {
        st::detail::before_replace = [] { ::_exit(3); };
        st::WriteConfigFile();
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(read_file(st::kSettingsFile), old);
  // The next save replaces it, the leftover of the crashed one notwithstanding.
  st::WriteConfigFile();
  st::reset_settings();
  st::ReadConfigFile();
  EXPECT_EQ(taken_from(0x90), (Taken{24, 20, true, true}));
}

// A pipe in the settings file's place is not read (a plain open would wait for a writer for
// ever): the start goes on with the settings as they were.
TEST_F(Settings, APipeNamedLikeTheFileIsNotRead) {
  fill(0x50);
  ASSERT_EQ(::mkfifo(st::kSettingsFile, 0600), 0);
  st::ReadConfigFile();
  EXPECT_EQ(taken_from(0x50), (Taken{24, 20, true, true}));
}

// A settings file that cannot be read (here a pipe in its place) is not replaced by the save at
// the end: what the player set may be in it.
TEST_F(Settings, ASaveLeavesAFileThatCouldNotBeRead) {
  ASSERT_EQ(::mkfifo(st::kSettingsFile, 0600), 0);
  ::testing::internal::CaptureStderr();
  st::ReadConfigFile();
  fill(0x60);
  st::WriteConfigFile();
  const std::string err = ::testing::internal::GetCapturedStderr();
  struct stat s {};
  ASSERT_EQ(::lstat(st::kSettingsFile, &s), 0);
  EXPECT_TRUE(S_ISFIFO(s.st_mode)) << "the save replaced it";
  EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
  // A damaged file is read and replaced as before.
  std::filesystem::remove(st::kSettingsFile);
  write_file(st::kSettingsFile, Bytes{0xFF, 0xFF, 0xFF});
  ::testing::internal::CaptureStderr();
  st::ReadConfigFile();
  st::WriteConfigFile();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file(st::kSettingsFile).size(), 96u);
}

// A link planted where the save makes its new file is left as it is, not written through: its
// target keeps its bytes and the settings are saved all the same.
TEST_F(Settings, ASaveNeverWritesThroughALinkInItsWay) {
  const std::filesystem::path target = dir_ / "victim";
  write_file(target, Bytes{1, 2, 3});
  std::filesystem::create_symlink(target, std::string(st::kSettingsFile) + ".new");
  fill(0x70);
  st::WriteConfigFile();
  EXPECT_EQ(read_file(target), (Bytes{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::is_symlink(st::kSettingsFile));
  st::reset_settings();
  st::ReadConfigFile();
  EXPECT_EQ(taken_from(0x70), (Taken{24, 20, true, true}));
}

// What a save replaces by the current values is never lost: a damaged file, or a link to a file
// elsewhere that is not the settings, is kept beside the new one (the link as a link, its target
// untouched) and the save says where; a link to good settings elsewhere is read and saved through.
TEST_F(Settings, ADamagedFileOrLinkIsKeptBesideTheNewOneAndAGoodLinkIsFollowed) {
  const std::filesystem::path away = dir_ / "away";
  std::filesystem::create_directories(away);
  fill(0x30);
  const auto stored = st::encode_settings();
  const Bytes good(stored.begin(), stored.end());
  const Bytes text{'n', 'o', 't', 'e', 's', '\n'};
  struct Case {
    const char* name;
    bool link;         // vzquenw.ini names away/target
    Bytes target;      // the bytes of the file it is or names
    bool taken;        // the values are read from it
    const char* kept;  // where the old one is kept, or null: saved in place
  } cases[] = {
      {"damaged", false, {0xFF, 0xFF, 0xFF}, false, "vzquenw.ini.damaged"},
      {"damaged again", false, {0x00, 0x01}, false, "vzquenw.ini.damaged.2"},
      {"a link to a text file elsewhere", true, text, false, "vzquenw.ini.damaged.3"},
      {"a link to good settings elsewhere", true, good, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(st::kSettingsFile);
    const std::filesystem::path target = c.link ? away / c.name : dir_ / st::kSettingsFile;
    write_file(target, c.target);
    if (c.link) std::filesystem::create_symlink(target, st::kSettingsFile);
    fill(0x40);
    ::testing::internal::CaptureStderr();
    st::ReadConfigFile();
    EXPECT_EQ(taken_from(c.taken ? 0x30 : 0x40), (Taken{24, 20, true, true}));
    fill(0x50);
    st::WriteConfigFile();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const auto now = st::encode_settings();
    const Bytes saved(now.begin(), now.end());
    EXPECT_EQ(read_file(st::kSettingsFile), saved);
    if (c.kept) {
      EXPECT_NE(err.find(std::string("is kept as ") + c.kept), std::string::npos) << err;
      EXPECT_FALSE(std::filesystem::is_symlink(st::kSettingsFile));
      EXPECT_EQ(std::filesystem::is_symlink(c.kept), c.link);
      EXPECT_EQ(read_file(c.kept), c.target);
      if (c.link) {
        EXPECT_EQ(read_file(target), c.target) << "written through the link";
      }
    } else {
      EXPECT_TRUE(std::filesystem::is_symlink(st::kSettingsFile));
      EXPECT_EQ(read_file(target), saved);
      EXPECT_EQ(err, "");
    }
  }
}

// A file of any other size than the settings' (cut off, grown, another program's, or a link to
// one elsewhere) is damaged: the fields it holds whole are read, it says so, and the save keeps
// it beside the new file (the link as a link, its target untouched, never cut), as a damaged one
// is.
TEST_F(Settings, AFileOfAnotherSizeOrALinkToOneIsKeptAsADamagedOneIs) {
  const std::filesystem::path away = dir_ / "away";
  std::filesystem::create_directories(away);
  fill(0x30);
  const auto stored = st::encode_settings();
  const Bytes good(stored.begin(), stored.end());
  struct Case {
    const char* name;
    std::size_t size;  // the first bytes of good settings, then bytes of 0x5A
    bool link;         // vzquenw.ini names away/<name>
    const char* says;
    const char* kept;
  } cases[] = {
      {"empty", 0, false, "vzquenw.ini is damaged: it holds 0 of the 96 bytes",
       "vzquenw.ini.damaged"},
      {"one byte", 1, false, "vzquenw.ini is damaged: it holds 1 of the 96 bytes",
       "vzquenw.ini.damaged.2"},
      {"the key maps", 48, false, "vzquenw.ini is damaged: it holds 48 of the 96 bytes",
       "vzquenw.ini.damaged.3"},
      {"one byte short", 95, false, "vzquenw.ini is damaged: it holds 95 of the 96 bytes",
       "vzquenw.ini.damaged.4"},
      {"a link to 58 bytes elsewhere", 58, true,
       "vzquenw.ini is damaged: it holds 58 of the 96 bytes", "vzquenw.ini.damaged.5"},
      {"one byte long", 97, false, "vzquenw.ini is damaged: it holds 97 bytes, more than the 96",
       "vzquenw.ini.damaged.6"},
      {"64 KiB", 65536, false, "vzquenw.ini is damaged: it holds 65536 bytes, more than the 96",
       "vzquenw.ini.damaged.7"},
      {"a link to 97 bytes elsewhere", 97, true,
       "vzquenw.ini is damaged: it holds 97 bytes, more than the 96", "vzquenw.ini.damaged.8"},
      {"past what is read", 65537, false, "vzquenw.ini: larger than 65536 bytes",
       "vzquenw.ini.damaged.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(st::kSettingsFile);
    Bytes before(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(
                                                  std::min<std::size_t>(c.size, good.size())));
    before.resize(c.size, 0x5A);
    const std::filesystem::path target = c.link ? away / c.name : dir_ / st::kSettingsFile;
    write_file(target, before);
    if (c.link) std::filesystem::create_symlink(target, st::kSettingsFile);
    ::testing::internal::CaptureStderr();
    st::ReadConfigFile();
    const std::string read = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(read.find(c.says), std::string::npos) << read;
    fill(0x50);
    ::testing::internal::CaptureStderr();
    st::WriteConfigFile();
    const std::string saved = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(saved.find(std::string("the damaged vzquenw.ini is kept as ") + c.kept),
              std::string::npos)
        << saved;
    EXPECT_EQ(read_file(c.kept), before);
    EXPECT_EQ(std::filesystem::is_symlink(c.kept), c.link);
    if (c.link) {
      EXPECT_EQ(read_file(target), before) << "written through the link";
    }
    EXPECT_FALSE(std::filesystem::is_symlink(st::kSettingsFile));
    const auto now = st::encode_settings();
    EXPECT_EQ(read_file(st::kSettingsFile), Bytes(now.begin(), now.end()));
    // What is saved is whole: the next start reads it quietly and keeps nothing aside.
    ::testing::internal::CaptureStderr();
    st::ReadConfigFile();
    st::WriteConfigFile();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

// What a read finds is also said to the player in sentences (the program shows them in its box),
// each once; a good file says nothing.
TEST_F(Settings, WhatAReadFindsIsLeftOnceForThePlayer) {
  fill(0x30);
  const auto stored = st::encode_settings();
  const Bytes good(stored.begin(), stored.end());
  Bytes longer = good;
  longer.push_back(0);
  Bytes unmapped = good;
  unmapped[4] = unmapped[5] = 0;  // player 1's High Kick
  const std::string kept =
      " When they are saved, the damaged file is kept beside them as vzquenw.ini.damaged.";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string says;
  } cases[] = {
      {"good", [&] { write_file(st::kSettingsFile, good); }, ""},
      {"short", [&] { write_file(st::kSettingsFile, Bytes(good.begin(), good.begin() + 48)); },
       "The settings are damaged (vzquenw.ini holds 48 of the 96 bytes): what it holds whole is "
       "used, the defaults for the rest." +
           kept},
      {"long", [&] { write_file(st::kSettingsFile, longer); },
       "The settings are damaged (vzquenw.ini holds 97 bytes, not 96): its first 96 are used." +
           kept},
      {"values never written",
       [&] {
         Bytes file = good;
         file[0] = file[1] = 0xFF;
         write_file(st::kSettingsFile, file);
       },
       "The settings are damaged (vzquenw.ini holds values the game never writes): the default "
       "settings are used." +
           kept},
      {"ten bytes", [] { write_file(st::kSettingsFile, Bytes(10, 0xFF)); },
       "The settings are damaged (vzquenw.ini is 10 bytes long, not the 96 bytes the game "
       "writes): the default settings are used." +
           kept},
      {"short, with a damaged copy kept already",
       [&] {
         write_file(std::string(st::kSettingsFile) + ".damaged", Bytes{1});
         write_file(st::kSettingsFile, Bytes(good.begin(), good.begin() + 48));
       },
       "The settings are damaged (vzquenw.ini holds 48 of the 96 bytes): what it holds whole is "
       "used, the defaults for the rest. When they are saved, the damaged file is kept beside "
       "them as vzquenw.ini.damaged.2."},
      {"a key missing", [&] { write_file(st::kSettingsFile, unmapped); },
       "vzquenw.ini leaves the keys of player 1 without one for every action: the defaults are "
       "used for it."},
      {"a folder in its place", [] { std::filesystem::create_directory(st::kSettingsFile); },
       "The settings could not be read (vzquenw.ini: a directory, not a file): the default "
       "settings are used, and vzquenw.ini is left as it is, unsaved."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(st::kSettingsFile);
    std::filesystem::remove(std::string(st::kSettingsFile) + ".damaged");
    c.make();
    for (u32 p = 0; p < 2; ++p)
      for (int k = 0; k < st::kKeySlots; ++k)
        st::PlayerKBConfig[p][k] = static_cast<u16>(st::kDefaultKeys[p][k]);
    ::testing::internal::CaptureStderr();
    st::ReadConfigFile();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(st::take_file_notices(), c.says);
    EXPECT_EQ(st::take_file_notices(), "") << "said twice";
  }
  std::filesystem::remove_all(st::kSettingsFile);
}

// A damaged file that cannot be moved aside (99 damaged copies are kept beside it already) is
// not replaced, and the read and the save say so.
TEST_F(Settings, ADamagedFileThatCannotBeKeptIsNotSavedOver) {
  write_file(std::string(st::kSettingsFile) + ".damaged", Bytes{1});
  for (int n = 2; n <= 99; ++n)
    write_file(std::string(st::kSettingsFile) + ".damaged." + std::to_string(n), Bytes{1});
  write_file(st::kSettingsFile, Bytes{0xFF, 0xFF, 0xFF});
  ::testing::internal::CaptureStderr();
  st::ReadConfigFile();
  fill(0x60);
  st::WriteConfigFile();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file(st::kSettingsFile), (Bytes{0xFF, 0xFF, 0xFF}));
  EXPECT_NE(err.find("settings: cannot keep vzquenw.ini: 99 damaged copies are kept beside it "
                     "already; the settings are not saved"),
            std::string::npos)
      << err;
  EXPECT_EQ(st::take_file_notices(),
            "The settings are damaged (vzquenw.ini is 3 bytes long, not the 96 bytes the game "
            "writes): the default settings are used. They are not saved: 99 damaged copies are "
            "kept beside them already.");
}

TEST_F(Settings, TheDialogTablesCoverTheDefaults) {
  std::set<u32> offered;
  for (const auto& k : st::KeyDefs) {
    EXPECT_TRUE(offered.insert(k.vk).second) << k.name << " offered twice";
  }
  EXPECT_EQ(offered.size(), 89u);
  // Kept by the program for itself: F1 to F3, Escape, Control, Alt.
  for (u32 vk : {0x70u, 0x71u, 0x72u, 0x1Bu, 0x11u, 0x12u}) EXPECT_EQ(offered.count(vk), 0u) << vk;
  // Every default key shows as a selection in the dialog.
  for (const auto& player : st::kDefaultKeys)
    for (u32 vk : player) EXPECT_EQ(offered.count(vk), 1u) << vk;
  // Each default button mask has a column, and the dialog's button numbers name such masks.
  auto has_column = [](u32 mask) {
    return std::any_of(st::PadDefs.begin(), st::PadDefs.end(),
                       [&](const st::PadDef& d) { return d.mask == mask; });
  };
  for (int i = 0; i < st::kButtonSlots; ++i) {
    EXPECT_EQ(st::PadDefs[static_cast<std::size_t>(i)].column, static_cast<u32>(i));
    EXPECT_TRUE(has_column(st::kJoystickButtons[i]));
    EXPECT_TRUE(has_column(st::kGamePadButtons[i]));
    EXPECT_TRUE(has_column(1u << (st::kDialogJoystickButtons[i] - 1)));
    EXPECT_TRUE(has_column(1u << (st::kDialogGamePadButtons[i] - 1)));
  }
}

}  // namespace
