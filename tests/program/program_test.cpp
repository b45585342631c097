// The real program as a user meets it: its exit codes, the text it shows when it cannot start, and
// how it ends when asked to.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "process.h"

namespace {

namespace fs = std::filesystem;
using program_test::Launch;
using program_test::Outcome;

// Headless on the simulated clock: a whole start-up takes moments.
const std::vector<std::string> kHeadless = {"VZ_BACKEND=headless", "VZ_FRAMES=100000"};

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vz_program_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A copy of the generated data set that a test may spoil.
  fs::path copy_of_data() {
    const char* data = std::getenv("VZ_DATA");
    EXPECT_TRUE(data && *data);
    fs::path copy = dir / "data";
    fs::copy(data ? data : ".", copy, fs::copy_options::recursive);
    return copy;
  }

  Outcome start(std::vector<std::string> args, std::vector<std::string> env,
                double timeout_s = 120) {
    args.insert(args.begin(), VZ_APP_PATH);
    return program_test::run(Launch{args, env, dir, timeout_s, nullptr});
  }

  fs::path dir;
};

std::vector<std::string> with(std::vector<std::string> env, const std::vector<std::string>& more) {
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

TEST_F(Program, AMissingDataDirectoryIsNamedWithHowToChooseAnother) {
  const std::string hint =
      "\nSet VZ_DATA to the directory that holds the data set (the build writes it to build/data).";
  struct Case {
    const char* name;
    fs::path data;
    bool make_dir;
    std::string shown;
  };
  const fs::path nowhere = dir / "nowhere", empty = dir / "empty", file = dir / "a file";
  std::ofstream(file) << "not the data set\n";
  const Case cases[] = {
      {"missing", nowhere, false,
       "The data directory searched was \"" + nowhere.string() + "\", which does not exist." +
           hint},
      {"empty", empty, true, "The data directory searched was \"" + empty.string() + "\"." + hint},
      {"a file", file, false,
       "The data directory searched was \"" + file.string() +
           "\", which is a file, not a directory." + hint},
  };
  for (const Case& c : cases) {
    const fs::path& data = c.data;
    if (c.make_dir) fs::create_directories(data);
    Outcome o = start({}, with(kHeadless, {"VZ_DATA=" + data.string()}));
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.timed_out) << c.name;
    EXPECT_EQ(o.exit_code, 255) << c.name << "\n" << o.err;
    EXPECT_NE(o.err.find("[message box] DOV Fatal Error!: Unable to load the font pc8x8.fnt!\n" +
                         c.shown),
              std::string::npos)
        << c.name << "\n"
        << o.err;
  }
}

TEST_F(Program, ABadIntroPictureEndsWithItsMessageInABoxAndExitCode1) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& picture);
    const char* printed;  // on standard output; the box shows it without leading line breaks
  };
  const Case cases[] = {
      {"missing", [](const fs::path& p) { fs::remove(p); },
       "Unable to load Bitmap File intro\\p!\n"},
      {"not a picture",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << "hello"; },
       "Unable to load Bitmap File intro\\p!\n"},
      {"cut short", [](const fs::path& p) { fs::resize_file(p, 200); }, "\nGraphics error: "},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir / "data");
    const fs::path data = copy_of_data();
    c.spoil(data / "intro" / "p");
    Outcome o = start({}, with(kHeadless, {"VZ_DATA=" + data.string()}));
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.timed_out) << c.name;
    EXPECT_EQ(o.exit_code, 1) << c.name << "\n" << o.err;
    EXPECT_EQ(o.out.find(c.printed), 0u) << c.name << "\n" << o.out;
    std::string shown = c.printed;
    shown.erase(0, shown.find_first_not_of('\n'));
    if (shown.back() == '\n') shown.pop_back();
    EXPECT_NE(o.err.find("[message box] VZ Quenary: " + shown), std::string::npos) << c.name << "\n"
                                                                                   << o.err;
  }
}

TEST_F(Program, ABadSwitchShowsTheUsageAndFailsWhileAskingForItSucceeds) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  };
  // clang-format off
  const Case cases[] = {
      {{"/x"}, 2},          {{"-s"}, 2},         {{"/"}, 2},        {{"/video=abc"}, 2},
      {{"/nosfx", "/zz"}, 2}, {{"/?"}, 0},       {{"-?"}, 0},       {{"/qdvhelp", "/?"}, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string line = c.args.front() + (c.args.size() > 1 ? " " + c.args.back() : "");
    Outcome o = start(c.args, kHeadless);
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.timed_out) << line;
    EXPECT_EQ(o.exit_code, c.exit_code) << line << "\n" << o.err;
    EXPECT_EQ(o.out.find("\nVZ Quenary WINDOWS\nusage: vzquenw <-options ...>"), 0u) << line << "\n"
                                                                                     << o.out;
    EXPECT_NE(o.err.find("[message box] VZ Quenary: usage: vzquenw"), std::string::npos)
        << line << "\n"
        << o.err;
  }
}

TEST_F(Program, WithoutADisplayItSaysSoAndFailsUnlessHeadlessWasAskedFor) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    int exit_code;
    const char* said;
  };
  const std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY"};
  const Case cases[] = {
      {"nothing asked", with(no_display, {"VZ_BACKEND"}), 3, "vzquenary: no display found"},
      {"SDL2 asked", with(no_display, {"VZ_BACKEND=sdl2"}), 3, "vzquenary: no display found"},
      {"a bad frame count", with(no_display, {"VZ_BACKEND=headless", "VZ_FRAMES=ten"}), 3,
       "VZ_FRAMES must be a number of frames"},
      {"headless asked", with(no_display, {"VZ_BACKEND=headless", "VZ_FRAMES=1700"}), 0,
       "vzquenary: running headless (no window) for 1700 frames"},
  };
  for (const Case& c : cases) {
    Outcome o = start({}, c.env);
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.timed_out) << c.name;
    EXPECT_EQ(o.exit_code, c.exit_code) << c.name << "\n" << o.err;
    EXPECT_NE(o.err.find(c.said), std::string::npos) << c.name << "\n" << o.err;
  }
  Outcome o = start({}, with(no_display, {"VZ_BACKEND"}));
  EXPECT_NE(o.err.find("set VZ_BACKEND=headless to run it without a window"), std::string::npos)
      << o.err;
}

// A paused fight left by the close box, Escape or File > Exit: the quit asked about and confirmed
// is done there and then, with the settings of the run (effects switched on from the menu) saved.
TEST_F(Program, AQuitConfirmedInAPausedFightEndsTheProgramWithTheSettingsSaved) {
  // Player 1's default keys, from 31.8 s: Start (Enter), the normal game (High Kick, keypad 6),
  // fighter 3 (Down, High Punch, keypad 4), the ladder (High Punch twice); Start in the fight at
  // game frame 1,396 pauses it, and nothing ends the pause.
  const std::string to_the_pause =
      "VZ_INPUT_SCRIPT=30000 menu 108; 31800 key return down; 31960 key return up; "
      "32920 key numpad6 down; 33080 key numpad6 up; 35800 key down down; 36440 key down up; "
      "36440 key numpad4 down; 36504 key numpad4 up; 38584 key numpad4 down; "
      "38616 key numpad4 up; 42616 key numpad4 down; 42936 key numpad4 up; "
      "49336 key return down; 49496 key return up; ";
  const char* asks[] = {"close", "key escape", "menu 112"};
  for (const char* ask : asks) {
    SCOPED_TRACE(ask);
    fs::remove(dir / "vzquenw.ini");
    // 60 s from the start is game frame 2,100: paused for 700 frames.
    Outcome o = start({"--hashes=hashes.txt"}, {"VZ_BACKEND=headless", "VZ_FRAMES=8000",
                                                to_the_pause + "60000 answer yes; 60000 " + ask});
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_NE(o.err.find("[message box] Confirm Exit: Are you sure you want to quit?"),
              std::string::npos)
        << o.err;
    // It ended at the answer, from the pause: the game stood still up to its last frame.
    const std::vector<std::string> hashes = program_test::lines_of(dir / "hashes.txt");
    ASSERT_GE(hashes.size(), 2000u) << o.err;
    EXPECT_LT(hashes.size(), 2200u) << o.err;
    for (std::size_t f = 1500; f + 1 < hashes.size() && f < 2200; ++f)
      ASSERT_EQ(hashes[f].substr(7), hashes[1500].substr(7)) << "frame " << f << " is not paused";
    std::ifstream in(dir / "vzquenw.ini", std::ios::binary);
    const std::string settings((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(settings.size(), 96u);
    EXPECT_EQ(settings[92], 1) << "the effects switched on in the run";
  }
}

// Watched for four seconds from when it says it runs: a loaded machine may take longer than
// that to start.
TEST_F(Program, HeadlessOnTheRealClockRunsPacedAndDoesNotEndByItself) {
  constexpr double kSeconds = 4;
  Launch r{{VZ_APP_PATH}, {"VZ_BACKEND=headless", "VZ_FRAMES"}, dir, 120, nullptr};
  std::optional<std::chrono::steady_clock::time_point> running;
  r.watch = [&](pid_t pid, const Outcome& o) {
    const auto now = std::chrono::steady_clock::now();
    if (!running &&
        o.err.find("running headless (no window) on the real clock") != std::string::npos)
      running = now;
    if (!running || now - *running < std::chrono::duration<double>(kSeconds)) return false;
    ::kill(pid, SIGKILL);
    return true;
  };
  Outcome o = program_test::run(r);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out);
  EXPECT_EQ(o.exit_code, 128 + SIGKILL) << o.err;  // still running when killed
  EXPECT_NE(o.err.find("running headless (no window) on the real clock"), std::string::npos)
      << o.err;
  // A wait that spins would use the whole core; the intro pictures need almost nothing (start-up
  // takes up to a second of it under the sanitizers).
  EXPECT_LT(o.cpu_s, 0.5 * o.wall_s) << "cpu " << o.cpu_s << " s over " << o.wall_s << " s";
}

}  // namespace
