#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/recording.h"
#include "app/replay.h"
#include "content/streak_content.h"
#include "game/flow/game_flow.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "host/machine/image.h"
#include "host/network/network.h"
#include "platform/dplay/dplay.h"
#include "platform/dplay/transport.h"
#include "tests/app/program_run.h"
#include "tests/app/scripted_pads.h"
#include "tests/app/streak_pads.h"
#include "tests/platform/dplay/free_port.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using vz::test::App;
using vz::test::flow_of;
using vz::test::FlowLine;
using vz::test::Outcome;
using vz::test::play_traced;
using vz::test::run;

std::vector<std::string> lines_of(const std::filesystem::path& p);
std::vector<vz::u64> replay_in(const std::filesystem::path& dir, const vz::app::Recording& r);

// The intro pictures take 5 x 330 ticks (26.4 s); quitting is refused while they run, and then
// asks for confirmation.
constexpr const char* kQuitAfterIntro =
    "VZ_INPUT_SCRIPT=1000 close; 27000 key escape; 27000 answer yes";

// The data set (VZ_DATA) as a copy of its folders at `to` whose files are links to its own, for
// a test to replace a file of; empty when VZ_DATA is not set.
std::string linked_data_copy(const std::filesystem::path& to) {
  const std::string data = std::getenv("VZ_DATA") ? std::getenv("VZ_DATA") : "";
  if (data.empty()) return data;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
    const std::filesystem::path at = to / std::filesystem::relative(e.path(), data);
    if (e.is_directory())
      std::filesystem::create_directories(at);
    else
      std::filesystem::create_symlink(e.path(), at);
  }
  return data;
}

TEST_F(App, StartsHeadlessRunsTheGameLoopAndClosesCleanly) {
  Outcome o =
      run({VZ_APP_PATH}, {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir, 60);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_NE(o.err.find("running headless"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "vzquenw.lock"));
}

// Headless, a damaged settings file and a damaged streaks file are said on standard error only:
// no box waits for an answer nobody gives.
TEST_F(App, HeadlessDamagedSettingsAndStreaksAreSaidOnStandardErrorOnly) {
  std::ofstream(dir / "vzquenw.ini", std::ios::binary) << "not the settings\n";
  std::ofstream(dir / "vzquenw.hst", std::ios::binary) << "hello\n";
  Outcome o =
      run({VZ_APP_PATH}, {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir, 60);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_NE(o.err.find("settings: vzquenw.ini is damaged"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("streaks: vzquenw.hst is 6 bytes, not 137"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("[message box] VZ Quenary"), std::string::npos) << o.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "vzquenw.ini.damaged"));
  EXPECT_TRUE(std::filesystem::exists(dir / "vzquenw.hst.damaged"));
}

// A second copy in a folder whose lock another copy holds, or where no lock can be made (a
// folder or a link in its place), or given the files a copy in another folder writes: it says
// why and fails without truncating the files the first one is writing.
TEST_F(App, ASecondCopyStopsBeforeTouchingTheFilesOfTheFirst) {
  const std::filesystem::path lock = dir / "vzquenw.lock", elsewhere = dir / "elsewhere.txt";
  struct Case {
    const char* name;
    std::function<std::vector<int>()> make;  // open descriptors to close after the run
    const char* says;
  } cases[] = {
      {"held",
       [&] {
         const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
         EXPECT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
         return std::vector<int>{held};
       },
       "another copy is running in this folder"},
      {"the files written by a copy in another folder",
       [&] {
         std::vector<int> held;
         for (const char* name : {"run.txt", "hashes.txt"}) {
           held.push_back(::open((dir / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
           EXPECT_EQ(::flock(held.back(), LOCK_EX | LOCK_NB), 0);
         }
         return held;
       },
       "vzquenary: cannot record: run.txt: another program is writing it"},
      {"a folder",
       [&] {
         std::filesystem::create_directory(lock);
         return std::vector<int>{};
       },
       "vzquenary: Cannot make the lock vzquenw.lock: Is a directory. A folder of that name stands "
       "in its place: move or remove the folder and start the game again. The program stops."},
      {"a link",
       [&] {
         std::ofstream(elsewhere) << "a user's file\n";
         std::filesystem::create_symlink(elsewhere, lock);
         return std::vector<int>{};
       },
       "vzquenary: The lock vzquenw.lock is a link; the lock must be a file of its own: remove the "
       "link and start the game again. The program stops."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(lock);
    const std::vector<int> held = c.make();
    for (const char* name : {"run.txt", "hashes.txt"})
      std::ofstream(dir / name) << "the first copy's\n";
    Outcome o = run({VZ_APP_PATH, "--record=run.txt", "--hashes=hashes.txt"},
                    {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir, 60);
    for (int fd : held) ::close(fd);
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_EQ(o.exit_code, 1) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("[message box]"), std::string::npos) << "headless: " << o.err;
    for (const char* name : {"run.txt", "hashes.txt"})
      EXPECT_EQ(lines_of(dir / name), std::vector<std::string>{"the first copy's"}) << name;
  }
  EXPECT_EQ(lines_of(elsewhere), std::vector<std::string>{"a user's file"});
  std::filesystem::remove_all(lock);
}

// An output that is the same file as an input, as the other output, or as one of the program's
// own files (the settings, the streaks, the new files their saves make, beside a link's target
// too, a damaged copy kept aside, the lock; by name, by a link or a second name of the file, or
// a name not made yet), is refused before anything is read,
// opened or cut, naming both switches or the switch and the file: the pads the user played from,
// the settings and the streaks keep every byte.
TEST_F(App, AnOutputThatIsAnInputTheOtherOutputOrTheProgramsOwnFileIsRefusedBeforeAnythingIsCut) {
  const std::string pads = std::string(vz::app::kRecordingHeader) +
                           "\nseed 1A8C2D9D E5738126\nb1Butt 0\n00000000 x60\nend 60\n";
  const std::string theirs = "a file of the user's\n";
  const std::string settings(96, '\x20'), streaks(137, '\x01'), kept = "a damaged copy\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"pads and recording",
       {"--pads=run.txt", "--record=run.txt"},
       [] {},
       "--pads=run.txt and --record=run.txt are one file"},
      {"pads and hashes",
       {"--pads=run.txt", "--hashes=run.txt"},
       [] {},
       "--pads=run.txt and --hashes=run.txt are one file"},
      {"recording and hashes",
       {"--record=out.txt", "--hashes=out.txt"},
       [] {},
       "--record=out.txt and --hashes=out.txt are one file"},
      {"a link to the pads",
       {"--pads=run.txt", "--record=link.txt"},
       [&] { std::filesystem::create_symlink("run.txt", dir / "link.txt"); },
       "--pads=run.txt and --record=link.txt are one file"},
      {"a second name of the pads",
       {"--hashes=also.txt", "--pads=run.txt"},
       [&] { std::filesystem::create_hard_link(dir / "run.txt", dir / "also.txt"); },
       "--pads=run.txt and --hashes=also.txt are one file"},
      {"one new file by two names",
       {"--record=new.txt", "--hashes=sub/../new.txt"},
       [&] { std::filesystem::create_directory(dir / "sub"); },
       "--record=new.txt and --hashes=sub/../new.txt are one file"},
      {"the settings",
       {"--record=vzquenw.ini"},
       [] {},
       "--record=vzquenw.ini is the program's own file vzquenw.ini (its settings)"},
      {"the streaks",
       {"--hashes=vzquenw.hst"},
       [] {},
       "--hashes=vzquenw.hst is the program's own file vzquenw.hst (its winning streaks)"},
      {"the lock",
       {"--record=vzquenw.lock"},
       [] {},
       "--record=vzquenw.lock is the program's own file vzquenw.lock (its lock)"},
      {"a damaged copy kept aside",
       {"--hashes=vzquenw.ini.damaged.3"},
       [] {},
       "--hashes=vzquenw.ini.damaged.3 is the program's own file vzquenw.ini.damaged.3 (a damaged "
       "settings file kept aside)"},
      {"a damaged copy not made yet",
       {"--record=vzquenw.hst.damaged"},
       [] {},
       "--record=vzquenw.hst.damaged is the program's own file vzquenw.hst.damaged (a damaged "
       "winning streaks file kept aside)"},
      {"a link to the streaks",
       {"--record=link.txt"},
       [&] { std::filesystem::create_symlink("vzquenw.hst", dir / "link.txt"); },
       "--record=link.txt is the program's own file vzquenw.hst (its winning streaks)"},
      {"another path to the settings",
       {"--hashes=sub/../vzquenw.ini"},
       [&] { std::filesystem::create_directory(dir / "sub"); },
       "--hashes=sub/../vzquenw.ini is the program's own file vzquenw.ini (its settings)"},
      {"the streaks' new file on a later try",
       {"--hashes=vzquenw.hst.new.2"},
       [] {},
       "--hashes=vzquenw.hst.new.2 is the program's own file vzquenw.hst.new.2 (its winning "
       "streaks while they are saved)"},
      {"the settings' new file beside the file they link to",
       {"--record=away/kept.ini.new"},
       [&] {
         std::filesystem::create_directory(dir / "away");
         std::filesystem::rename(dir / "vzquenw.ini", dir / "away" / "kept.ini");
         std::filesystem::create_symlink("away/kept.ini", dir / "vzquenw.ini");
       },
       "/away/kept.ini.new (its settings while they are saved)"},
  };
  auto bytes = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"link.txt", "also.txt", "new.txt", "sub", "away", "vzquenw.ini"})
      std::filesystem::remove_all(dir / name);
    std::ofstream(dir / "run.txt") << pads;
    std::ofstream(dir / "out.txt") << theirs;
    std::ofstream(dir / "vzquenw.ini", std::ios::binary) << settings;
    std::ofstream(dir / "vzquenw.hst", std::ios::binary) << streaks;
    std::ofstream(dir / "vzquenw.ini.damaged.3", std::ios::binary) << kept;
    c.make();
    std::vector<std::string> argv{VZ_APP_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Outcome o = run(argv, {"VZ_BACKEND=headless", "VZ_FRAMES=100000"}, dir, 60);
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_EQ(o.exit_code, 2) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(bytes("run.txt"), pads);
    EXPECT_EQ(lines_of(dir / "out.txt"), std::vector<std::string>{"a file of the user's"});
    EXPECT_EQ(bytes("vzquenw.ini"), settings);
    EXPECT_EQ(bytes("vzquenw.hst"), streaks);
    EXPECT_EQ(bytes("vzquenw.ini.damaged.3"), kept);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "vzquenw.hst.new.2"));
    EXPECT_FALSE(std::filesystem::exists(dir / "away" / "kept.ini.new"));
    EXPECT_FALSE(std::filesystem::exists(dir / "vzquenw.hst.damaged"));
    EXPECT_FALSE(std::filesystem::exists(dir / "vzquenw.lock"));
  }
  // Two outputs to a device are two outputs, not one file.
  const Outcome o = run({VZ_APP_PATH, "--pads=run.txt", "--record=/dev/null", "--hashes=/dev/null"},
                        {"VZ_BACKEND=headless", "VZ_FRAMES=100000"}, dir, 120);
  EXPECT_EQ(o.exit_code, 0) << o.err;
}

// A font file grown past what any font holds is refused before it is read, with a message
// saying so, and the data check fails.
TEST_F(App, AFontLargerThanAnyFontIsRefusedAndTheDataCheckFails) {
  const std::filesystem::path grown = dir / "data";
  const std::string data = linked_data_copy(grown);
  ASSERT_FALSE(data.empty());
  std::filesystem::remove(grown / "pc8x8.fnt");
  std::filesystem::copy_file(std::filesystem::path(data) / "pc8x8.fnt", grown / "pc8x8.fnt");
  std::filesystem::resize_file(grown / "pc8x8.fnt", 3 * 1024 * 1024);  // sparse: costs no disk
  Outcome o = run({VZ_APP_PATH, "--check-data"},
                  {"VZ_BACKEND=headless", "VZ_FRAMES=3000", "VZ_DATA=" + grown.string()}, dir, 60);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_NE(o.exit_code, 0) << o.err;
  EXPECT_NE(o.err.find("Unable to load the font pc8x8.fnt!\nIt is larger than 2097152 bytes, "
                       "more than any font holds."),
            std::string::npos)
      << o.err;
}

// A run stopped by a signal during the start-up pictures (on the real clock, which the pictures
// hold for 26 s) has recorded no frame: it fails and says so, rather than leave empty files
// that pass for a run.
TEST_F(App, ARunStoppedBeforeItsFirstFrameFailsAndSaysNoFrameWasRecorded) {
  Outcome o = run({VZ_APP_PATH, "--record=run.txt", "--hashes=hashes.txt"}, {"VZ_BACKEND=headless"},
                  dir, 60, "running headless", [](pid_t pid) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    ::kill(pid, SIGTERM);
                  });
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 1) << o.err;
  EXPECT_NE(o.err.find("vzquenary: the run stopped before its first frame: no frame was recorded "
                       "(run.txt and hashes.txt left empty)"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(std::filesystem::file_size(dir / "hashes.txt"), 0u);
}

// A hold that is no number of frames, or none the check can take, is refused before anything runs.
TEST_F(App, CheckDataRefusesAHoldThatIsNoFrameCount) {
  for (const char* option : {"--check-data=abc", "--check-data=-5", "--check-data=0",
                             "--check-data=99999999999", "--check-data=12x"}) {
    Outcome o = run({VZ_APP_PATH, option}, {"VZ_BACKEND=headless", "VZ_FRAMES=100"}, dir, 30);
    EXPECT_FALSE(o.timed_out) << option;
    EXPECT_EQ(o.exit_code, 2) << option << o.err;
    EXPECT_NE(o.err.find("--check-data takes a number of frames 1-3600"), std::string::npos)
        << option << o.err;
  }
}

TEST_F(App, RecordsTheRunsPadsForAReplay) {
  Outcome o = run({VZ_APP_PATH, "--record=run.txt"},
                  {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir, 60);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  vz::app::Recording r;
  std::string error;
  ASSERT_TRUE(vz::app::load_recording((dir / "run.txt").string(), r, error)) << error;
  // The game ran from the end of the intro until Escape: a few dozen frames.
  EXPECT_GT(r.pads.size(), 10u);
  EXPECT_NE(r.seed_a, 0u);
  EXPECT_EQ(replay_in(dir, r).size(), r.pads.size());
}

using vz::test::attract_then_fight;

// A pads file plays from its own seed: the run it was recorded from, or another course when its
// seed line is changed. Attract mode draws from the seed from its first frame on.
TEST_F(App, PadsPlayFromTheSeedTheirFileNames) {
  const char* seeds[2] = {"1A8C2D9D E5738126", "12345678 9ABCDEF0"};
  std::vector<std::string> hashes[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(seeds[i]);
    std::ofstream(dir / "pads.txt") << vz::app::kRecordingHeader << "\nseed " << seeds[i]
                                    << "\nb1Butt 0\n00000000 x600\nend 600\n";
    const Outcome o =
        run({VZ_APP_PATH, "--pads=pads.txt", "--hashes=hashes.txt", "--record=run.txt"},
            {"VZ_BACKEND=headless", "VZ_FRAMES=100000"}, dir, 120);
    ASSERT_EQ(o.exit_code, 0) << o.err;
    vz::app::Recording r;
    std::string error;
    ASSERT_TRUE(vz::app::load_recording((dir / "run.txt").string(), r, error)) << error;
    char named[20];
    std::snprintf(named, sizeof named, "%08X %08X", r.seed_a, r.seed_b);
    EXPECT_EQ(std::string(named), seeds[i]);
    hashes[i] = lines_of(dir / "hashes.txt");
    ASSERT_EQ(hashes[i].size(), 600u);
  }
  EXPECT_NE(hashes[0].front(), hashes[1].front());
  EXPECT_NE(hashes[0].back(), hashes[1].back());
}

// A pads file's "treasure 1" plays the run with the treasure option on, as it was recorded; a file
// without it leaves the command line's option as it is.
TEST_F(App, PadsPlayWithTheTreasureOptionTheirFileNames) {
  struct Case {
    const char* line;
    const char* command_switch;
    bool recorded;
  } cases[] = {{"treasure 1\n", nullptr, true},
               {"", "-treasure", true},
               {"treasure 1\n", "-treasure", true},
               {"", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.command_switch ? c.command_switch : ""));
    std::ofstream(dir / "pads.txt") << vz::app::kRecordingHeader
                                    << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n"
                                    << c.line << "00000000 x60\nend 60\n";
    std::vector<std::string> argv = {VZ_APP_PATH, "--pads=pads.txt", "--record=run.txt"};
    if (c.command_switch) argv.push_back(c.command_switch);
    const Outcome o = run(argv, {"VZ_BACKEND=headless", "VZ_FRAMES=100000"}, dir, 120);
    ASSERT_EQ(o.exit_code, 0) << o.err;
    vz::app::Recording r;
    std::string error;
    ASSERT_TRUE(vz::app::load_recording((dir / "run.txt").string(), r, error)) << error;
    EXPECT_EQ(r.treasure != 0, c.recorded);
  }
}

// Replays `r` in `dir`: the program's start-up claims the directory it runs in, and the
// test's own directory may hold another test's program.
std::vector<vz::u64> replay_in(const std::filesystem::path& dir, const vz::app::Recording& r) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::vector<vz::u64> hashes = vz::app::replay(r);
  std::filesystem::current_path(old);
  return hashes;
}

// The game state the game is in once `r` has been replayed.
vz::i16 state_after(const std::filesystem::path& dir, const vz::app::Recording& r) {
  replay_in(dir, r);
  return static_cast<vz::i16>(vz::rd16(vz::image_find("gstate")->addr()));
}

// The hashes the program writes for its own run (its loaders, renderer and sound answers in
// place) and the hashes vzreplay computes from the recording agree frame for frame.
TEST_F(App, AReplayOfTheProgramsRecordingGivesItsHashes) {
  constexpr int kFrames = 3000;
  const vz::app::Recording pads = attract_then_fight(kFrames);
  std::ofstream(dir / "pads.txt") << vz::app::format_recording(pads);
  Outcome o = run({VZ_APP_PATH, "--pads=pads.txt", "--record=run.txt", "--hashes=hashes.txt"},
                  {"VZ_BACKEND=headless", "VZ_FRAMES=1000000"}, dir, 120);
  ASSERT_FALSE(o.timed_out) << o.err;
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const std::vector<std::string> program = lines_of(dir / "hashes.txt");
  ASSERT_GE(program.size(), static_cast<std::size_t>(kFrames));
  EXPECT_NE(program[0].substr(7), program[kFrames - 1].substr(7)) << "the game did not run";

  Outcome replayed = run({VZ_REPLAY_PATH, "run.txt"}, {"VZ_BACKEND=headless"}, dir, 120);
  ASSERT_FALSE(replayed.timed_out) << replayed.err;
  ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
  std::vector<std::string> replay_lines;
  std::istringstream in(replayed.out);
  for (std::string l; std::getline(in, l);) replay_lines.push_back(l);
  ASSERT_EQ(replay_lines.size(), program.size());
  for (std::size_t f = 0; f < program.size(); ++f)
    ASSERT_EQ(replay_lines[f], program[f]) << "the replay parts from the program at frame " << f;

  // The run went from attract mode into a fight.
  vz::app::Recording recorded;
  std::string error;
  ASSERT_TRUE(vz::app::load_recording((dir / "run.txt").string(), recorded, error)) << error;
  vz::app::Recording attract = recorded;
  attract.pads.resize(390);
  EXPECT_EQ(state_after(dir, attract), vz::kStateAttract);
  // Fighting, or between two rounds of the fight (a round may already have been won).
  const vz::i16 last = state_after(dir, recorded);
  EXPECT_TRUE(last == vz::kStateFighting || last == vz::kStateBonus ||
              last == vz::kStateRoundSetup || last == vz::kStateRoundStart)
      << last;
}

// Runs on the same pads and seed see the same game state in every frame, whatever the sound
// does: never played on, played fifty times faster than the game, heard with effects and CD
// music switched on from the menu, or with no effects and no CD at all. The game asks for
// effects, a music track and a speech stream in these frames.
TEST_F(App, NothingTheSoundDoesChangesWhatTheGameSees) {
  constexpr int kFrames = 3000;
  std::ofstream(dir / "pads.txt") << vz::app::format_recording(attract_then_fight(kFrames));
  // After the intro pictures: effects on, then CD music on.
  const std::string switches_on = "VZ_INPUT_SCRIPT=27100 menu 108; 27200 menu 109";
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"sound switched off, never played on", {}, {"VZ_AUDIO_PACE=0"}},
      {"sound on, never played on", {}, {"VZ_AUDIO_PACE=0", switches_on}},
      {"sound on, played fifty times faster", {}, {"VZ_AUDIO_PACE=50", switches_on}},
      {"no effects and no CD", {"/nosfx", "/nocdda"}, {"VZ_AUDIO_PACE=50", switches_on}},
  };
  std::vector<std::string> first;
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "vzquenw.ini");
    std::vector<std::string> argv = {VZ_APP_PATH, "--pads=pads.txt", "--hashes=hashes.txt"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    std::vector<std::string> env = {"VZ_BACKEND=headless", "VZ_FRAMES=1000000"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    Outcome o = run(argv, env, dir, 120);
    ASSERT_FALSE(o.timed_out) << c.what << ": " << o.err;
    ASSERT_EQ(o.exit_code, 0) << c.what << ": " << o.err;
    std::vector<std::string> hashes = lines_of(dir / "hashes.txt");
    ASSERT_GE(hashes.size(), static_cast<std::size_t>(kFrames)) << c.what;
    if (first.empty()) {
      first = hashes;
      continue;
    }
    ASSERT_EQ(hashes.size(), first.size()) << c.what;
    for (std::size_t f = 0; f < hashes.size(); ++f)
      ASSERT_EQ(hashes[f], first[f]) << c.what << ": parts from the first run at frame " << f;
  }
}

TEST_F(App, ARecordingThatCannotBeMadeStopsBeforeAnythingStarts) {
  Outcome o = run({VZ_APP_PATH, "--record=no/such/dir/run.txt"}, {"VZ_BACKEND=headless"}, dir, 30);
  EXPECT_FALSE(o.timed_out);
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_NE(o.err.find("cannot record: no/such/dir/run.txt"), std::string::npos) << o.err;
}

// A run whose recording or hashes cannot all be written, or whose pads cannot be read, stops
// with a message and exit code 1: a cut file must not pass for a whole run.
TEST_F(App, FilesThatCannotBeWrittenOrReadStopTheRunWithAMessage) {
  struct Case {
    const char* option;
    const char* says;
  };
  const Case cases[] = {
      {"--record=/dev/full", "cannot write the recording /dev/full: No space left on device"},
      {"--hashes=/dev/full", "cannot write the hashes: No space left on device"},
      {"--pads=/", "cannot play pads: /: a directory, not a file"},
      {"--pads=/dev/zero", "cannot play pads: /dev/zero: not a regular file"}};
  for (const Case& c : cases) {
    Outcome o = run({VZ_APP_PATH, c.option},
                    {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir, 60);
    EXPECT_FALSE(o.timed_out) << c.option << o.err;
    EXPECT_EQ(o.exit_code, 1) << c.option << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.option << o.err;
  }
}

// A FIFO in place of a data file the start-up reads (the font, an intro picture) is refused
// with the file's usual message instead of holding the start-up for ever.
TEST_F(App, AFifoInPlaceOfADataFileIsRefusedNotWaitedOn) {
  const std::string data = std::getenv("VZ_DATA") ? std::getenv("VZ_DATA") : "";
  ASSERT_FALSE(data.empty());
  struct Case {
    const char* file;
    const char* says;
  } const cases[] = {{"pc8x8.fnt", "Unable to load the font pc8x8.fnt!"},
                     {"intro/leg", "Unable to load Bitmap File intro\\leg!"}};
  for (const Case& c : cases) {
    const std::filesystem::path piped = dir / ("data_" + std::to_string(&c - cases));
    linked_data_copy(piped);
    std::filesystem::remove(piped / c.file);
    ASSERT_EQ(::mkfifo((piped / c.file).c_str(), 0600), 0) << c.file;
    Outcome o =
        run({VZ_APP_PATH}, {"VZ_BACKEND=headless", "VZ_FRAMES=3000", "VZ_DATA=" + piped.string()},
            dir, 60);
    EXPECT_FALSE(o.timed_out) << c.file << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.file << o.err;
  }
}

// The data check passes only when it checked everything: stopped part way (here by running out
// of frames), or with a sound bank or a speech file refused, it fails and says so.
TEST_F(App, TheDataCheckFailsWhenStoppedOrWhenASoundIsRefused) {
  const std::filesystem::path damaged = dir / "data";
  const std::string data = linked_data_copy(damaged);
  ASSERT_FALSE(data.empty());
  std::filesystem::remove(damaged / "sound" / "ashtel.snd");
  std::ofstream(damaged / "sound" / "ashtel.snd") << "not a sound bank";
  std::filesystem::remove(damaged / "sound" / "again.wav");
  std::filesystem::create_directory(damaged / "sound" / "again.wav");
  struct Case {
    const char* what;
    std::string option, frames, data, says;
  };
  const Case cases[] = {
      {"stopped", "--check-data=50", "VZ_FRAMES=3000", "VZ_DATA=" + data,
       "data check: stopped by a request to exit after"},
      {"damaged", "--check-data", "VZ_FRAMES=1000000", "VZ_DATA=" + damaged.string(),
       "screens, 4 failures"},
  };
  // The damaged check reads the whole data set: minutes under the sanitizers on a busy host.
  for (const Case& c : cases) {
    Outcome o = run({VZ_APP_PATH, c.option}, {"VZ_BACKEND=headless", c.frames, c.data}, dir, 480);
    EXPECT_FALSE(o.timed_out) << c.what << o.err;
    EXPECT_EQ(o.exit_code, 1) << c.what << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.what << o.err;
  }
}

TEST_F(App, ATerminationSignalClosesItCleanly) {
  // Sent once the game's own loop runs (its first states traced), past the intro pictures.
  Outcome o = run({VZ_APP_PATH, "--trace-flow"}, {"VZ_BACKEND=headless", "VZ_FRAMES=1000000"}, dir,
                  60, "state 0x01", [](pid_t pid) { ::kill(pid, SIGTERM); });
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
}

// A signal the program was started ignoring (under nohup, or a script's job in the background
// for an interrupt) stays ignored: the run goes on to its last frame. One not ignored ends it.
TEST_F(App, ASignalItWasStartedIgnoringStaysIgnored) {
  // What the runs inherit is set here, whatever the test itself was started with.
  std::signal(SIGHUP, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  const std::vector<std::string> whole = {"VZ_BACKEND=headless", "VZ_FRAMES=3000"};
  Outcome o = run({VZ_APP_PATH, "--hashes=whole.txt"}, whole, dir, 120);
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const std::size_t frames = lines_of(dir / "whole.txt").size();
  ASSERT_GT(frames, 0u);
  struct Case {
    const char* what;
    const char* trap;  // what the shell that starts the program ignores
    std::string frames;
    const char* ready;
    void (*signal)(pid_t);
    bool ended_by_it;
  } const cases[] = {
      {"a hang-up, ignored", "trap '' HUP;", "VZ_FRAMES=3000", "running headless",
       [](pid_t pid) { ::kill(pid, SIGHUP); }, false},
      {"an interrupt, ignored", "trap '' INT;", "VZ_FRAMES=3000", "running headless",
       [](pid_t pid) { ::kill(pid, SIGINT); }, false},
      {"a hang-up", "", "VZ_FRAMES=1000000", "state 0x01", [](pid_t pid) { ::kill(pid, SIGHUP); },
       true},
      {"an interrupt", "", "VZ_FRAMES=1000000", "state 0x01",
       [](pid_t pid) { ::kill(pid, SIGINT); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "hashes.txt");
    o = run({"/bin/sh", "-c", std::string(c.trap) + " exec \"$0\" --trace-flow --hashes=hashes.txt",
             VZ_APP_PATH},
            {"VZ_BACKEND=headless", c.frames}, dir, 120, c.ready, c.signal);
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_EQ(o.exit_code, 0) << o.err;
    const std::size_t hashed = lines_of(dir / "hashes.txt").size();
    if (c.ended_by_it)
      EXPECT_GT(hashed, 0u);
    else
      EXPECT_EQ(hashed, frames);
  }
}

// Asked to exit before every arena is hashed, the golden table's run fails rather than pass
// with a short table.
TEST_F(App, ArenaHashesCutShortFailWithAMessage) {
  Outcome o = run({VZ_APP_PATH, "--arena-hashes"}, {"VZ_BACKEND=headless", "VZ_FRAMES=1"}, dir, 60);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 1) << o.err;
  EXPECT_NE(o.err.find("--arena-hashes stopped"), std::string::npos) << o.err;
  EXPECT_EQ(o.out.find("arena 43 "), std::string::npos) << o.out;
}

// A golden table or a picture that cannot be written fails the run with a message; it used to
// end in success with nothing written.
TEST_F(App, ArenaHashesThatCannotBeWrittenFail) {
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    const char* says;
  } const cases[] = {
      {"pictures to a missing folder",
       {VZ_APP_PATH, "--arena-hashes=" + (dir / "absent").string()},
       "--arena-hashes cannot write "},
      {"the table to a full device",
       {"/bin/sh", "-c", std::string("exec ") + VZ_APP_PATH + " --arena-hashes > /dev/full"},
       "--arena-hashes cannot write the table: No space left on device"},
  };
  for (const Case& c : cases) {
    Outcome o = run(c.argv, {"VZ_BACKEND=headless", "VZ_FRAMES=1000000"}, dir, 120);
    EXPECT_FALSE(o.timed_out) << c.what << o.err;
    EXPECT_EQ(o.exit_code, 1) << c.what << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.what << o.err;
  }
}

// A recording that cannot be written stops the run once, with one line, and the folder's lock
// is given up.
TEST_F(App, ARecordingThatCannotBeWrittenStopsWithOneLine) {
  Outcome o = run({VZ_APP_PATH, "--record=/dev/full"},
                  {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir, 60);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 1) << o.err;
  std::size_t said = 0;
  for (std::size_t at = o.err.find("cannot write the recording"); at != std::string::npos;
       at = o.err.find("cannot write the recording", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "vzquenw.lock"));
}

TEST_F(App, TheHelpOptionShowsTheUsageAndStops) {
  Outcome o = run({VZ_APP_PATH, "/?"}, {"VZ_BACKEND=headless"}, dir, 30);
  EXPECT_FALSE(o.timed_out);
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out.find("\nVZ Quenary WINDOWS\nusage: vzquenw <-options ...>"), 0u) << o.out;
  EXPECT_NE(o.err.find("[message box] VZ Quenary: usage:"), std::string::npos) << o.err;
}

// A switch the game refuses stops the run before any output is opened: the files named by
// --record and --hashes keep what they held, the exit code is the usage's 2, and the usage names
// the switch it refused and why.
TEST_F(App, ARefusedSwitchCutsNoOutputAndTheUsageNamesIt) {
  struct Case {
    const char* given;
    const char* named;  // the usage's last line
  } const cases[] = {
      {"/nosound", "/nosound: no option has that name."},
      {"-bogus", "-bogus: no option has that name."},
      {"--bogus", "--bogus: no option has that name."},
      {"-", "-: an option needs a name after its - or /."},
      {"/", "/: an option needs a name after its - or /."},
      {"/s", "/s: more than one option begins so."},
      {"/video=x", "/video=x: needs =N, a number from -32768 to 32767."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    std::ofstream(dir / "r.rec", std::ios::trunc) << "previous\n";
    std::ofstream(dir / "h.txt", std::ios::trunc) << "previous\n";
    Outcome o = run({VZ_APP_PATH, "--record=r.rec", "--hashes=h.txt", c.given},
                    {"VZ_BACKEND=headless", "VZ_FRAMES=3000"}, dir, 60);
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_EQ(o.exit_code, 2) << o.err;
    EXPECT_EQ(o.out.find("\nVZ Quenary WINDOWS\nusage: vzquenw <-options ...>"), 0u) << o.out;
    const std::string named = std::string("\n") + c.named + "\n";
    EXPECT_EQ(o.out.size() - o.out.rfind(named), named.size()) << o.out;
    EXPECT_NE(o.err.find(named), std::string::npos) << o.err;  // in the box too
    EXPECT_EQ(lines_of(dir / "r.rec"), std::vector<std::string>{"previous"});
    EXPECT_EQ(lines_of(dir / "h.txt"), std::vector<std::string>{"previous"});
    EXPECT_FALSE(std::filesystem::exists(dir / "vzquenw.lock"));
  }
}

// A pads file that holds no frames has nothing to play: it is refused before anything starts,
// as a file cut short is, and no output is cut.
TEST_F(App, PadsWithNoFramesAreRefusedBeforeAnythingStarts) {
  std::ofstream(dir / "none.txt") << vz::app::kRecordingHeader
                                  << "\nseed 1A8C2D9D E5738126\nb1Butt 0\nend 0\n";
  std::ofstream(dir / "r.rec") << "previous\n";
  Outcome o = run({VZ_APP_PATH, "--pads=none.txt", "--record=r.rec"},
                  {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir, 60);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 1) << o.err;
  EXPECT_NE(o.err.find("vzquenary: cannot play pads: none.txt: it holds no frames"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(lines_of(dir / "r.rec"), std::vector<std::string>{"previous"});
}

// The game flow in the program itself: Start in attract mode leads through mode select, fighter
// select and the (stand-in) screens into a round against the computer opponent; the player walks up, trades strikes and
// walks away, the round ends, the fuller bar wins and the next round starts.
TEST_F(App, AStartPressPlaysARoundToTimeUpAndTheNextRoundStarts) {
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  pads << "00000000 x300\n00000800 x10\n00000000 x60\n";  // Start
  pads << "00000010 x10\n00000000 x170\n";                // a face button chooses the normal game
  pads
      << "00004000 x40\n00000080 x4\n";  // fighter select: down to box 18 (fighter 3), a punch picks
  pads << vz::test::ladder_then_idle(330);  // the pick's flashes, the ladder; the fight begins
  pads << "00002000 x50\n";                 // right, up to the computer
  for (int i = 0; i < 12; ++i) pads << "00000080 x4\n00000000 x20\n";  // high punches
  pads << "00008000 x120\n";                                           // left, out of its reach
  pads << "00000000 x3800\n";  // to time up and into round 2
  const Outcome o = play_traced(dir, pads.str());
  const std::vector<FlowLine> flow = flow_of(o.err);
  ASSERT_FALSE(flow.empty()) << o.err;
  ASSERT_GE(flow.size(), 2u);
  EXPECT_EQ(flow[0].state, 0u);  // attract mode loading
  EXPECT_EQ(flow[1].state, 1u);  // attract mode
  auto at = [&](auto pred) { return std::find_if(flow.begin(), flow.end(), pred); };
  auto fight1 = at([](const FlowLine& f) { return f.state == 2 && f.round == 1; });
  ASSERT_NE(fight1, flow.end()) << o.err;
  // The round ends at time up or, against the computer opponent, at a knock-out.
  auto time_up = at([](const FlowLine& f) {
    return f.round == 1 && (f.clock == 0 || f.bar1 == 0 || f.bar2 == 0);
  });
  ASSERT_NE(time_up, flow.end()) << o.err;
  EXPECT_NE(time_up->bar1, time_up->bar2);  // strikes were exchanged: no "no contest"
  EXPECT_LT(std::min(time_up->bar1, time_up->bar2), 166);
  auto fight2 = at([](const FlowLine& f) { return f.state == 2 && f.round == 2; });
  ASSERT_NE(fight2, flow.end()) << o.err;
  EXPECT_GT(fight2, time_up);
  EXPECT_EQ(fight2->wins1 + fight2->wins2, 1);
  EXPECT_EQ(fight2->wins1, time_up->bar1 > time_up->bar2 ? 1 : 0);
  // No game over in between.
  EXPECT_EQ(std::find_if(fight1, fight2, [](const FlowLine& f) { return f.state == 0xB; }), fight2);
}

// A pad script: `bits` held for `held` frames, then nothing for `gap` frames.
void press(std::ostream& pads, unsigned bits, int held, int gap) {
  char line[32];
  std::snprintf(line, sizeof line, "%08X x%d\n", bits, held);
  pads << line;
  if (gap > 0) pads << "00000000 x" << gap << "\n";
}

// The options screen in the program itself: from mode select's last item into the five blocks,
// the hidden block revealed, the game page's timer switched off, the hidden page visited, the
// effects volume turned down; back to mode select, the normal game, and a round that runs far
// past where the clock would have run out, its clock standing at 99.
TEST_F(App, TheTimerSwitchedOffOnTheOptionsPageKeepsTheRoundFromTimingOut) {
  constexpr unsigned kRight = 0x2000, kLeft = 0x8000, kDown = 0x4000, kFace = 0x10,
                     kReveal = 0x4005;
  std::ostringstream pads;
  pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt 0\n";
  int frames = 0;
  auto p = [&](unsigned bits, int held, int gap) {
    press(pads, bits, held, gap);
    frames += held + gap;
  };
  p(0, 300, 0);
  p(0x800, 10, 60);                              // Start: mode select
  for (int i = 0; i < 3; ++i) p(kRight, 1, 15);  // to OPTIONS
  p(kFace, 1, 200);                              // chosen; the top screen
  p(kReveal, 70, 20);                            // the hidden block revealed
  p(kFace, 1, 150);                              // the game page
  for (int i = 0; i < 2; ++i) p(kDown, 1, 15);   // TIMER
  p(kFace, 1, 15);                               // edit mode
  p(kRight, 1, 15);                              // disabled (the two values wrap)
  for (int i = 0; i < 6; ++i) p(kDown, 1, 15);   // EXIT
  p(kFace, 1, 80);
  for (int i = 0; i < 2; ++i) p(kRight, 1, 15);  // the hidden block
  p(kFace, 1, 150);
  p(kFace, 1, 15);
  for (int i = 0; i < 2; ++i) p(kRight, 1, 15);  // round and back to the value it had
  for (int i = 0; i < 5; ++i) p(kDown, 1, 15);   // EXIT
  p(kFace, 1, 80);
  for (int i = 0; i < 3; ++i) p(kRight, 1, 15);  // the top screen starts on block 0: to sound
  p(kFace, 1, 150);
  p(kFace, 1, 15);
  for (int i = 0; i < 3; ++i) p(kLeft, 1, 15);  // the effects a little quieter
  for (int i = 0; i < 2; ++i) p(kDown, 1, 15);  // EXIT
  p(kFace, 1, 150);
  for (int i = 0; i < 4; ++i) p(kRight, 1, 15);  // the exit block: back to mode select
  p(kFace, 1, 250);
  p(kFace, 10, 170);  // the normal game
  p(kDown, 40, 0);    // fighter select: down to box 18, a punch picks
  p(0x80, 4, 0);
  for (const vz::test::PadStep& s : vz::test::kLadderSteps)
    p(s.bits, static_cast<int>(s.frames), 0);  // the ladder
  p(0, 330 + vz::test::kLadderExtraFrames - vz::test::kLadderPadFrames, 0);
  p(kLeft, 120, 0);  // out of the computer's reach
  p(0, 4200, 0);     // longer than a timed round
  const Outcome o = play_traced(dir, pads.str());
  const std::vector<FlowLine> flow = flow_of(o.err);
  auto fight1 = std::find_if(flow.begin(), flow.end(),
                             [](const FlowLine& f) { return f.state == 2 && f.round == 1; });
  ASSERT_NE(fight1, flow.end()) << o.err;
  // A timed round runs out 100 clock digits of 33 ticks after it starts; this one is still on.
  EXPECT_GT(static_cast<int>(frames) - static_cast<int>(fight1->frame), 100 * 33 + 300) << o.err;
  // The clock never moves in round 1; the round goes on to the end of the pads, or the computer
  // opponent knocks the idle player out.
  for (auto f = fight1; f != flow.end() && f->round == 1; ++f) {
    EXPECT_EQ(f->clock, 99) << o.err;
    if (f->state != 2) {
      EXPECT_EQ(std::min(f->bar1, f->bar2), 0) << o.err;
    }
  }
}

std::vector<std::string> lines_of(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<std::string> lines_of_text(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Whether a session of the game is open at 127.0.0.1:port.
bool host_is_up(std::uint16_t port) {
  win32::IDirectPlay* dp = nullptr;
  if (win32::DirectPlayCreate(vz::platform::dplay::kUdpProvider, &dp, nullptr) != win32::DP_OK)
    return false;
  std::string at = "127.0.0.1:" + std::to_string(port);
  dp->SetHostAddress(at.c_str());
  win32::DPSESSIONDESC d;
  d.guidApplication = vz::network::kApplicationId;
  int found = 0;
  dp->EnumSessions(
      d, 200, [](const win32::DPSESSIONDESC&, void* c) { return ++*static_cast<int*>(c), true; },
      &found, win32::DPENUMSESSIONS_AVAILABLE);
  dp->Release();
  return found > 0;
}

// Two copies of the program on loopback, headless, each playing its own scripted pads: the host
// creates the session, the joiner finds and joins it, and both play 2,000 frames in lock step.
// On the way the joiner keeps a dialog open for longer than the host's time-out (shortened to
// 3 s): the host keeps waiting, and the two go on in lock step when it closes.
TEST_F(App, TwoProgramsOnLoopbackPlayInLockStepWithIdenticalGameStates) {
  constexpr int kFrames = 2000;
  std::mt19937 rng(2026);
  vz::app::Recording pads[2];
  std::vector<vz::u32> merged;
  for (int f = 0; f < kFrames; ++f) {
    vz::u32 h = rng() & 0xF9FF, j = rng() & 0xF9FF;
    pads[0].pads.push_back(h);
    pads[1].pads.push_back(j);
    merged.push_back(h | j << 16);
  }
  const char* names[2] = {"host", "joiner"};
  std::filesystem::path dirs[2];
  for (int i = 0; i < 2; ++i) {
    dirs[i] = dir / names[i];
    std::filesystem::create_directories(dirs[i]);
    std::ofstream(dirs[i] / "pads.txt") << vz::app::format_recording(pads[i]);
  }
  // The dialogs open when the intro pictures end (26.4 s, later on a loaded machine): each click
  // waits for its dialog. The joiner opens its About box about 6 s into the game and keeps it
  // open 7 s, more than twice the host's time-out.
  const std::string scripts[2] = {
      "VZ_INPUT_SCRIPT=26000 await 2000; 0 click 1; 0 await 2002; 50 click 2002",
      "VZ_INPUT_SCRIPT=26000 await 2000; 0 click 1; 0 await 2003; 50 click 2003; 0 await 2001; 100 "
      "click 1; "
      "6000 menu 110; 0 await 3401; 7000 click 3401"};
  const std::string timeouts[2] = {"VZ_NET_TIMEOUT_MS=3000", "VZ_NET_TIMEOUT_MS=15000"};
  Outcome out[2];
  bool up = false;
  // A port found free can still be taken by another program before the host binds it ("Remote
  // Create Failed!"): then the run starts again on another port, once.
  for (int attempt = 0; attempt < 2 && !up; ++attempt) {
    const std::uint16_t port = vz::test::free_udp_port();
    ASSERT_NE(port, 0);
    std::atomic<bool> host_ended{false};
    auto play = [&](int i) {
      out[i] = run(
          {VZ_APP_PATH, "-network", "--pads=pads.txt", "--hashes=hashes.txt", "--record=run.txt"},
          {"VZ_BACKEND=headless", "VZ_DPLAY_PORT=" + std::to_string(port), scripts[i], timeouts[i]},
          dirs[i], 240);
      if (i == 0) host_ended = true;
    };
    std::thread host(play, 0);
    // The host is looked for until it is up or has ended, not for a count of tries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(230);
    while (!up && !host_ended && std::chrono::steady_clock::now() < deadline) up = host_is_up(port);
    std::thread joiner;
    if (up) joiner = std::thread(play, 1);
    host.join();
    if (joiner.joinable()) joiner.join();
    if (out[0].err.find("Remote Create Failed!") == std::string::npos) break;
  }
  ASSERT_TRUE(up) << out[0].err;
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(out[i].timed_out) << names[i] << ": " << out[i].err;
    EXPECT_EQ(out[i].exit_code, 0) << names[i] << ": " << out[i].err;
    EXPECT_EQ(out[i].err.find("Timed Out"), std::string::npos) << out[i].err;
  }
  std::vector<std::string> hashes[2];
  vz::app::Recording seen[2];
  for (int i = 0; i < 2; ++i) {
    hashes[i] = lines_of(dirs[i] / "hashes.txt");
    ASSERT_GE(hashes[i].size(), static_cast<std::size_t>(kFrames)) << names[i];
    hashes[i].resize(kFrames);
    std::string error;
    ASSERT_TRUE(vz::app::load_recording((dirs[i] / "run.txt").string(), seen[i], error)) << error;
    ASSERT_GE(seen[i].pads.size(), static_cast<std::size_t>(kFrames));
    seen[i].pads.resize(kFrames);
    EXPECT_EQ(seen[i].pads, merged) << names[i];
  }
  for (int f = 0; f < kFrames; ++f)
    ASSERT_EQ(hashes[0][f], hashes[1][f]) << "the machines part at frame " << f;
  EXPECT_NE(hashes[0].front().substr(7), hashes[0].back().substr(7)) << "the game did not run";
  EXPECT_EQ(seen[0].seed_a, seen[1].seed_a);
  EXPECT_EQ(seen[0].seed_b, seen[1].seed_b);
  // Each machine's recording, replayed, gives that machine's hashes.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(seen[i].network, 1u) << names[i];
    Outcome replayed = run({VZ_REPLAY_PATH, "run.txt"}, {"VZ_BACKEND=headless"}, dirs[i], 120);
    ASSERT_EQ(replayed.exit_code, 0) << names[i] << ": " << replayed.err;
    std::istringstream in(replayed.out);
    std::string l;
    for (int f = 0; f < kFrames && std::getline(in, l); ++f)
      ASSERT_EQ(l, hashes[i][f]) << names[i] << "'s replay parts at frame " << f;
  }
}

// The scripted clicks of a network game's two sides: the host creates a session; the joiner
// connects (typing `address` when given) and joins the first session found.
const std::string kHostScript =
    "VZ_INPUT_SCRIPT=26000 await 2000; 0 click 1; 0 await 2002; 50 click 2002";
std::string joiner_script(const std::string& address = "") {
  return "VZ_INPUT_SCRIPT=26000 await 2000; 0 click 1; 0 await 2003; " +
         (address.empty() ? std::string() : "0 type 2004 " + address + "; ") +
         "50 click 2003; 0 await 2001; 100 click 1";
}

// Runs `play(0)`, the host on `port`, and once its session is up and `between` has run,
// `play(1)`, the joiner. False when the host's session never came up.
bool play_host_then_joiner(std::uint16_t port, int timeout_s,
                           const std::function<void(int)>& run_one,
                           const std::function<void()>& between = {}) {
  std::atomic<bool> host_ended{false};
  auto play = [&](int i) {
    run_one(i);
    if (i == 0) host_ended = true;
  };
  std::thread host(play, 0);
  bool up = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s - 10);
  while (!up && !host_ended && std::chrono::steady_clock::now() < deadline) up = host_is_up(port);
  std::thread joiner;
  if (up) {
    if (between) between();
    joiner = std::thread(play, 1);
  }
  host.join();
  if (joiner.joinable()) joiner.join();
  return up;
}

// Runs two copies of the program, headless on the simulated clock, each in its folder with its
// pads and the script given: the host on `port`, then, once its session is up and `between` has
// run, the joiner. False when the host's session never came up.
bool play_network_pair(const std::filesystem::path (&dirs)[2], std::uint16_t port,
                       const std::string (&scripts)[2], int timeout_s, Outcome (&out)[2],
                       const std::function<void()>& between = {}) {
  auto play = [&](int i) {
    out[i] = run({VZ_APP_PATH, "-network", "--pads=pads.txt", "--hashes=hashes.txt"},
                 {"VZ_BACKEND=headless", "VZ_FRAMES=100000",
                  "VZ_DPLAY_PORT=" + std::to_string(port), scripts[i]},
                 dirs[i], timeout_s);
  };
  return play_host_then_joiner(port, timeout_s, play, between);
}

// A streak table in its stored form: the factory rows with the top row's initials and wins
// replaced, its checksum made good.
std::string streak_file(const char* initials, int wins) {
  vz::content::streaks::Table t = vz::content::streaks::factory_table();
  for (int i = 0; i < 3; ++i) t[i] = static_cast<std::uint8_t>(initials[i] - 'A');
  t[3] = static_cast<std::uint8_t>(wins);
  t[4] = 0;
  unsigned sum = 0;
  for (int i = 0; i < 135; ++i) sum += t[i];
  t[135] = static_cast<std::uint8_t>(sum);
  t[136] = static_cast<std::uint8_t>(sum >> 8);
  return std::string(t.begin(), t.end());
}

// Neither copy of a network pair ran out of time, failed or saw the games part; `hashes` takes
// each one's hash lines.
void ended_well(const Outcome (&out)[2], const std::filesystem::path (&dirs)[2],
                std::vector<std::string> (&hashes)[2]) {
  const char* names[2] = {"host", "joiner"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(out[i].timed_out) << names[i] << ": " << out[i].err;
    EXPECT_EQ(out[i].exit_code, 0) << names[i] << ": " << out[i].err;
    EXPECT_EQ(out[i].err.find("parted"), std::string::npos) << names[i] << ": " << out[i].err;
    hashes[i] = lines_of(dirs[i] / "hashes.txt");
  }
}

std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two copies that come to one network game each its own way, each with its own settings and
// streak files: the menu command at different moments (30 s and 45 s into the game, on the
// continue screen after a match lost to the computer, in a paused fight) or the -network switch.
// Each network game starts from one state on both: they play it in lock step, each recording (and
// hash file) holds that game and replays to its machine's hashes, and neither streak file takes
// the other machine's table.
TEST_F(App, TwoCopiesThatComeToANetworkGameEachTheirOwnWayPlayItInLockStep) {
  struct Case {
    const char* name;
    int menu_at_ms[2];       // the menu command, ms after start (0: -network)
    const char* streaks[2];  // the top row of each machine's streak file ("" none)
    int plays_match;         // the machine that first plays a match against the computer, or -1
    bool pauses;             // it pauses the fight and stays paused
    bool host_options;       // the host alone has /f_1butt and /treasure (and its pads, b1Butt 1)
  };
  const Case cases[] = {
      {"menu at 30 s and 45 s into the game", {56400, 71400}, {"AAA", ""}, -1, false, false},
      {"menu at 30 s, and on the continue screen after a match",
       {56400, 90400},
       {"", "BBB"},
       1,
       false,
       false},
      {"-network", {0, 0}, {"AAA", "CCC"}, -1, false, false},
      {"-network, and the menu in a paused fight", {0, 55200}, {"", "DDD"}, 1, true, false},
      {"-network, the host with /f_1butt and /treasure", {0, 0}, {"", ""}, -1, false, true},
  };
  constexpr std::size_t kFrames = 3000;
  const char* names[2] = {"host", "joiner"};
  // The joiner's settings: effects and music on, two keys exchanged.
  std::string settings;
  {
    const vz::test::Outcome first =
        run({VZ_APP_PATH}, {"VZ_BACKEND=headless", "VZ_FRAMES=1800"}, dir, 60);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    settings = file_text(dir / "vzquenw.ini");
    ASSERT_EQ(settings.size(), 96u);
    std::swap(settings[0], settings[2]);
    settings[88] = settings[92] = 1;
  }
  // A case that fails goes no further; the next one still runs.
  auto play_case = [&](const Case& c) {
    std::filesystem::path dirs[2];
    std::string streaks_before[2];
    for (int i = 0; i < 2; ++i) {
      dirs[i] = dir / (std::string(names[i]) + "-" + std::to_string(&c - cases));
      std::filesystem::create_directories(dirs[i]);
      std::ostringstream pads;
      const bool options = c.host_options && i == 0;
      pads << vz::app::kRecordingHeaderWithoutEnd << "\nseed 1A8C2D9D E5738126\nb1Butt "
           << (options ? "1" : "0") << "\n";
      if (c.plays_match == i) {
        // Start, the normal game, fighter 3, the ladder; then the computer wins two rounds
        // (frame 3,250) and the continue screen counts down (to frame 4,750).
        pads << "00000000 x300\n00000800 x10\n00000000 x60\n00000010 x10\n00000000 x170\n";
        pads << "00004000 x40\n00000080 x4\n" << vz::test::ladder_pads();
        // Or Start in the fight (from frame 1,122) pauses it, and nothing ends the pause.
        pads << (c.pauses ? "00000000 x400\n00000800 x10\n00000000 x12000\n" : "00000000 x3100\n");
      }
      std::mt19937 rng(11 + i);
      for (int f = 0; f < 16000; ++f) pads << std::hex << (rng() & 0xF9FF) << "\n";
      std::ofstream(dirs[i] / "pads.txt") << pads.str();
      if (*c.streaks[i]) {
        streaks_before[i] = streak_file(c.streaks[i], 20 + i);
        std::ofstream(dirs[i] / "vzquenw.hst", std::ios::binary) << streaks_before[i];
      }
      if (i == 1) std::ofstream(dirs[i] / "vzquenw.ini", std::ios::binary) << settings;
    }
    auto script = [&](int i) {
      const std::string start =
          c.menu_at_ms[i] ? std::to_string(c.menu_at_ms[i]) + " menu 120; 0" : std::string("26000");
      return "VZ_INPUT_SCRIPT=" + start + " await 2000; 0 click 1; 0 await " +
             (i == 0 ? "2002; 50 click 2002" : "2003; 50 click 2003; 0 await 2001; 100 click 1");
    };
    Outcome out[2];
    const std::uint16_t port = vz::test::free_udp_port();
    ASSERT_NE(port, 0);
    auto play = [&](int i) {
      std::vector<std::string> argv = {VZ_APP_PATH, "--pads=pads.txt", "--hashes=hashes.txt",
                                       "--record=run.txt"};
      if (!c.menu_at_ms[i]) argv.push_back("-network");
      if (c.host_options && i == 0) argv.insert(argv.end(), {"/f_1butt", "/treasure"});
      out[i] = run(argv,
                   {"VZ_BACKEND=headless", "VZ_FRAMES=15000",
                    "VZ_DPLAY_PORT=" + std::to_string(port), script(i)},
                   dirs[i], 200);
    };
    // The joiner starts once the host waits for it.
    ASSERT_TRUE(play_host_then_joiner(port, 200, play)) << out[0].err;
    std::vector<std::string> hashes[2];
    ended_well(out, dirs, hashes);
    for (int i = 0; i < 2; ++i) {
      ASSERT_GE(hashes[i].size(), kFrames) << names[i] << ": " << out[i].err;
      hashes[i].resize(kFrames);
    }
    for (std::size_t f = 0; f < kFrames; ++f)
      ASSERT_EQ(hashes[0][f], hashes[1][f]) << "the machines part at frame " << f;
    for (int i = 0; i < 2; ++i) {
      vz::app::Recording seen;
      std::string error;
      ASSERT_TRUE(vz::app::load_recording((dirs[i] / "run.txt").string(), seen, error)) << error;
      EXPECT_EQ(seen.network, 1u) << names[i];
      // Both played with the host's table and options.
      EXPECT_EQ(std::string(seen.streaks.begin(), seen.streaks.end()), streaks_before[0])
          << names[i];
      EXPECT_EQ(seen.b1Butt, c.host_options ? 1u : 0u) << names[i];
      EXPECT_EQ(seen.treasure, c.host_options ? 1u : 0u) << names[i];
      Outcome replayed = run({VZ_REPLAY_PATH, "run.txt"}, {"VZ_BACKEND=headless"}, dirs[i], 120);
      ASSERT_EQ(replayed.exit_code, 0) << names[i] << ": " << replayed.err;
      std::istringstream in(replayed.out);
      std::string l;
      for (std::size_t f = 0; f < kFrames && std::getline(in, l); ++f)
        ASSERT_EQ(l, hashes[i][f]) << names[i] << "'s replay parts at frame " << f;
      // Each streak file is its machine's own: the one it had, or the factory table made.
      const std::string now = file_text(dirs[i] / "vzquenw.hst");
      const vz::content::streaks::Table factory = vz::content::streaks::factory_table();
      EXPECT_EQ(now,
                *c.streaks[i] ? streaks_before[i] : std::string(factory.begin(), factory.end()))
          << names[i];
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play_case(c);
  }
}

// The pad words of a pads file's text.
std::vector<vz::u32> pad_words(const std::string& text) {
  vz::app::Recording r;
  std::string error;
  EXPECT_TRUE(vz::app::parse_recording(text, r, error)) << error;
  return r.pads;
}

// The frames a recording holds before its line `line` (its pad lines counted).
std::size_t frames_before(const std::vector<std::string>& lines, const std::string& line) {
  std::size_t frames = 0;
  for (const std::string& l : lines) {
    if (l == line) return frames;
    vz::u32 pad = 0;
    unsigned times = 1;
    char x = 0;
    const int read = std::sscanf(l.c_str(), "%8x %c%u", &pad, &x, &times);
    if (l.size() >= 8 && std::isxdigit(static_cast<unsigned char>(l[0])) && read >= 1 &&
        l.find(' ') == (read == 1 ? std::string::npos : 8u))
      frames += read == 3 ? times : 1;
  }
  return std::string::npos;
}

// The program's frames replayed in-process from `r` in `dir`: each frame's hash line, as
// --hashes writes it, and the game words `read` reads after each frame pass.
struct Watched {
  std::vector<std::string> hashes;
  std::vector<std::vector<vz::i16>> words;
};
Watched replay_watching(const std::filesystem::path& dir, const vz::app::Recording& r,
                        std::vector<const vz::GameVar<vz::i16>*> read) {
  struct Context {
    std::vector<const vz::GameVar<vz::i16>*> read;
    Watched seen;
  } context{std::move(read), {}};
  vz::app::ReplayOptions options;
  options.context = &context;
  options.after_frame = [](vz::u32, void* c) {
    auto& ctx = *static_cast<Context*>(c);
    std::vector<vz::i16> now;
    for (const auto* w : ctx.read) now.push_back(w->get());
    ctx.seen.words.push_back(now);
  };
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const std::vector<vz::u64> hashes = vz::app::replay(r, options);
  std::filesystem::current_path(old);
  for (std::size_t f = 0; f < hashes.size(); ++f) {
    char line[40];
    std::snprintf(line, sizeof line, "%6zu %016llX", f, static_cast<unsigned long long>(hashes[f]));
    context.seen.hashes.push_back(line);
  }
  return context.seen;
}

// A network game asked for from the menu, and the set-up cancelled in the connection box: the game
// starts again at attract mode from where it stood, keeping what the restart does not clear (a
// run of wins, the old version chosen in a hidden box of fighter select). The recording goes on
// through the return: its replay gives the program's hashes for both passes.
TEST_F(App, ACancelledNetworkSetUpGoesOnFromWhereTheGameStood) {
  struct Case {
    const char* name;
    std::string pads;
    const char* menu_ms;  // the command, 26.4 s of intro pictures and then 16 ms a frame
    const vz::GameVar<vz::i16>* kept;
  };
  vz::test::PadScript won;
  vz::test::player_2_wins_a_match(won);  // over at frame 3,866
  won.hold(0, 1000);
  vz::test::PadScript flipped;
  flipped.hold(0, 400);
  flipped.hold(0x0800, 4);  // player 1's Start, the normal game
  flipped.hold(0, 36);
  flipped.hold(0x0010, 4);
  flipped.hold(0, 200);
  flipped.hold(0x4000, 6);  // down to the box of fighter 0, Select: his old version
  flipped.hold(0, 30);
  flipped.hold(0x0100, 6);
  flipped.hold(0, 100);
  flipped.hold(0x0080, 6);
  flipped.hold(0, 2000);
  const Case cases[] = {
      {"player 2 has just won a match", won.file(), "90700", &vz::p2_wiar},
      {"an old version chosen in fighter select", flipped.file(), "47200", &vz::tavro_box_state},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path at = dir / std::to_string(&c - cases);
    std::filesystem::create_directories(at);
    std::ofstream(at / "pads.txt") << c.pads;
    Outcome o =
        run({VZ_APP_PATH, "--pads=pads.txt", "--record=run.txt", "--hashes=hashes.txt"},
            {"VZ_BACKEND=headless", "VZ_FRAMES=100000",
             std::string("VZ_INPUT_SCRIPT=") + c.menu_ms + " menu 120; 0 await 2000; 0 click 2"},
            at, 300);
    ASSERT_FALSE(o.timed_out);
    ASSERT_EQ(o.exit_code, 0) << o.err;
    EXPECT_NE(o.err.find("Remote Create Failed!"), std::string::npos) << o.err;
    // The command is in the recording at the frame the game saw it.
    const std::size_t asked = frames_before(lines_of(at / "run.txt"), "network asked");
    ASSERT_NE(asked, std::string::npos) << "the recording does not hold the return";
    vz::app::Recording r;
    std::string error;
    ASSERT_TRUE(vz::app::load_recording((at / "run.txt").string(), r, error)) << error;
    ASSERT_GT(r.pads.size(), asked + 500);
    const Watched seen = replay_watching(at, r, {c.kept, &vz::gstate});
    const std::vector<std::string> program = lines_of(at / "hashes.txt");
    ASSERT_EQ(seen.hashes.size(), program.size());
    for (std::size_t f = 0; f < program.size(); ++f)
      ASSERT_EQ(seen.hashes[f], program[f]) << "the replay parts from the program at frame " << f;
    ASSERT_EQ(seen.words[asked - 1][0], 1) << "not there before the command";
    // The game went back to attract mode, and kept it.
    std::size_t attract = asked;
    while (attract < asked + 200 && seen.words[attract][1] != vz::kStateAttract) ++attract;
    ASSERT_LT(attract, asked + 200) << "no attract mode after the return";
    for (std::size_t f = asked; f < attract + 100; ++f)
      ASSERT_EQ(seen.words[f][0], 1) << "frame " << f;
  }
}

// Two copies with -network, each with its pads, its streak file and its recording: the host's
// half and the joiner's of one two-player game, in which player 2 (the joiner's player) ends his
// run and enters "VZQ"; or a host that leaves after 300 frames, and the joiner that plays the
// game through alone. A streak of the network game goes into the host's file, the joiner's is as
// it was; once the host has left, the joiner plays with its own table, and its player's streak
// goes into its own file. Each recording replays to its machine's hashes.
TEST_F(App, AStreakGoesIntoTheFileOfTheTableItWasPlayedWith) {
  struct Case {
    const char* name;
    bool host_leaves;
    bool vzq_in[2];  // the file that takes "VZQ" (the other is as it was)
  };
  const Case cases[] = {
      {"the streak in the network game", false, {true, false}},
      {"the streak after the host left", true, {false, true}},
  };
  const char* names[2] = {"host", "joiner"};
  const std::vector<vz::u32> game = pad_words(vz::test::streak_pads());
  const std::string weak = vz::test::weak_streak_file();
  const vz::content::streaks::Table factory = vz::content::streaks::factory_table();
  auto play_case = [&](const Case& c) {
    std::filesystem::path dirs[2];
    std::string before[2];
    for (int i = 0; i < 2; ++i) {
      dirs[i] = dir / (std::string(names[i]) + (c.host_leaves ? "-left" : "-stayed"));
      std::filesystem::create_directories(dirs[i]);
      vz::app::Recording pads;
      if (c.host_leaves && i == 0) {
        pads.pads.assign(300, 0);
      } else {
        // Each machine's player uses player 1's keys: the joiner's are player 2's of the game.
        for (vz::u32 w : game)
          pads.pads.push_back(c.host_leaves ? w : i == 0 ? w & 0xFFFF : w >> 16);
      }
      std::ofstream(dirs[i] / "pads.txt") << vz::app::format_recording(pads);
      // The host's file is the factory table when it leaves (a run of one earns no row there).
      before[i] = c.host_leaves && i == 0 ? std::string(factory.begin(), factory.end()) : weak;
      std::ofstream(dirs[i] / "vzquenw.hst", std::ios::binary) << before[i];
    }
    Outcome out[2];
    const std::uint16_t port = vz::test::free_udp_port();
    ASSERT_NE(port, 0);
    const std::string scripts[2] = {kHostScript, joiner_script()};
    auto play = [&](int i) {
      out[i] = run(
          {VZ_APP_PATH, "-network", "--pads=pads.txt", "--hashes=hashes.txt", "--record=run.txt"},
          {"VZ_BACKEND=headless", "VZ_FRAMES=100000", "VZ_DPLAY_PORT=" + std::to_string(port),
           "VZ_NET_TIMEOUT_MS=3000", scripts[i]},
          dirs[i], 280);
    };
    ASSERT_TRUE(play_host_then_joiner(port, 280, play)) << out[0].err;
    std::vector<std::string> hashes[2];
    ended_well(out, dirs, hashes);
    if (c.host_leaves) {
      EXPECT_TRUE(out[1].err.find("Remote Player Exited!") != std::string::npos ||
                  out[1].err.find("Remote Connection Timed Out!") != std::string::npos)
          << out[1].err;
    }
    // The two machines played the frames they both played alike.
    const std::size_t both = std::min(hashes[0].size(), hashes[1].size());
    ASSERT_GE(both, c.host_leaves ? 250u : game.size() - 20);
    for (std::size_t f = 0; f < both; ++f)
      ASSERT_EQ(hashes[0][f], hashes[1][f]) << "the machines part at frame " << f;
    for (int i = 0; i < 2; ++i) {
      const std::string now = file_text(dirs[i] / "vzquenw.hst");
      if (!c.vzq_in[i]) {
        EXPECT_EQ(now, before[i]) << names[i] << "'s file changed";
      } else {
        ASSERT_EQ(now.size(), 137u) << names[i];
        EXPECT_EQ(now.substr(0, 5), std::string("\x15\x19\x10\x01\x00", 5))
            << names[i] << "'s file has no row VZQ of one win";
        EXPECT_EQ(now.substr(9, 9), before[i].substr(0, 9)) << names[i];
      }
      vz::app::Recording seen;
      std::string error;
      ASSERT_TRUE(vz::app::load_recording((dirs[i] / "run.txt").string(), seen, error)) << error;
      Outcome replayed = run({VZ_REPLAY_PATH, "run.txt"}, {"VZ_BACKEND=headless"}, dirs[i], 200);
      ASSERT_EQ(replayed.exit_code, 0) << names[i] << ": " << replayed.err;
      EXPECT_EQ(lines_of_text(replayed.out), hashes[i]) << names[i] << "'s replay parts";
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play_case(c);
  }
}

// Passes datagrams between a joiner (who sends to the relay's port) and the host; with
// `flip_frame` set, the host's pad frame of that number reaches the joiner with bit 0x10 of its
// pad changed, every time it is sent; with `drop_checks`, no state check and no parted message
// passes either way.
class Relay {
 public:
  Relay(std::uint16_t host_port, std::uint32_t flip_frame, bool drop_checks = false)
      : flip_frame_(flip_frame), drop_checks_(drop_checks) {
    host_.sin_family = AF_INET;
    host_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    host_.sin_port = htons(host_port);
    front_ = bound(0);
    back_ = bound(0);
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(front_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { loop(); });
  }
  ~Relay() {
    stop_ = true;
    thread_.join();
    ::close(front_);
    ::close(back_);
  }
  std::uint16_t port() const { return port_; }
  int flipped() const { return flipped_; }

 private:
  static int bound(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
  }
  // A data datagram: "VZDP", kind 6, session, key, from, to (25 bytes), then the message.
  bool dropped(const std::uint8_t* buf, ssize_t n) const {
    return drop_checks_ && n > 25 && buf[4] == 6 && (buf[25] == 0x44 || buf[25] == 0x55);
  }
  void loop() {
    std::uint8_t buf[2048];
    while (!stop_) {
      pollfd p[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
      if (::poll(p, 2, 10) <= 0) continue;
      if (p[0].revents & POLLIN) {
        socklen_t len = sizeof joiner_;
        ssize_t n =
            ::recvfrom(front_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&joiner_), &len);
        if (n > 0 && !dropped(buf, n))
          ::sendto(back_, buf, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&host_),
                   sizeof host_);
      }
      if (p[1].revents & POLLIN) {
        ssize_t n = ::recv(back_, buf, sizeof buf, 0);
        if (n <= 0 || dropped(buf, n)) continue;
        if (flip_frame_ && n == 25 + 9 && buf[4] == 6 && buf[25] == 0x11) {
          std::uint32_t frame =
              buf[26] | buf[27] << 8 | buf[28] << 16 | static_cast<std::uint32_t>(buf[29]) << 24;
          if (frame == flip_frame_) {
            buf[30] ^= 0x10;
            ++flipped_;
          }
        }
        ::sendto(front_, buf, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&joiner_),
                 sizeof joiner_);
      }
    }
  }

  sockaddr_in host_{}, joiner_{};
  int front_ = -1, back_ = -1;
  std::uint16_t port_ = 0;
  std::uint32_t flip_frame_;
  bool drop_checks_;
  std::atomic<bool> stop_{false};
  std::atomic<int> flipped_{0};
  std::thread thread_;
};

// Two copies of the program on loopback, headless on the simulated clock, with a relay between
// the joiner and the host: a relay that changes one pad bit splits the two games and both stop,
// naming the first frame whose states differed; one that also drops every state check and
// parted message stops both once no check has come for 128 frames; a relay that passes
// everything leaves them in lock step to the end.
TEST_F(App, ARelayThatChangesAPadBitStopsBothGamesAtTheFirstFrameThatDiffered) {
  struct Case {
    std::uint32_t flip_frame;  // 0: everything passes unchanged
    bool drop_checks;
    int exit_code;
    const char* message;  // on both sides' standard error
    std::size_t most_hashes;  // each side's hash lines at most
  };
  const Case cases[] = {
      {100, false, 4, "The two machines' games parted at frame 101: the network game ends.", 149},
      {100, true, 4,
       "No state check of the other machine confirmed this game from frame 1 on: the network game "
       "ends.",
       180},
      {0, false, 0, nullptr, 400},
  };
  constexpr int kFrames = 400;
  std::mt19937 rng(7);
  vz::app::Recording pads[2];
  for (int f = 0; f < kFrames; ++f)
    for (auto& p : pads) p.pads.push_back(rng() & 0xF9FF);
  const char* names[2] = {"host", "joiner"};
  for (const Case& c : cases) {
    SCOPED_TRACE("pad bit changed in frame " + std::to_string(c.flip_frame) +
                 (c.drop_checks ? ", checks dropped" : ""));
    std::filesystem::path dirs[2];
    for (int i = 0; i < 2; ++i) {
      dirs[i] = dir / (names[i] + std::to_string(c.flip_frame) + (c.drop_checks ? "d" : ""));
      std::filesystem::create_directories(dirs[i]);
      std::ofstream(dirs[i] / "pads.txt") << vz::app::format_recording(pads[i]);
    }
    const std::uint16_t port = vz::test::free_udp_port();
    ASSERT_NE(port, 0);
    Relay relay(port, c.flip_frame, c.drop_checks);
    const std::string scripts[2] = {kHostScript,
                                    joiner_script("127.0.0.1:" + std::to_string(relay.port()))};
    Outcome out[2];
    const bool up = play_network_pair(dirs, port, scripts, 60, out);
    ASSERT_TRUE(up) << out[0].err;
    for (int i = 0; i < 2; ++i) {
      EXPECT_FALSE(out[i].timed_out) << names[i] << ": " << out[i].err;
      EXPECT_EQ(out[i].exit_code, c.exit_code) << names[i] << ": " << out[i].err;
      EXPECT_EQ(out[i].err.find("Timed Out"), std::string::npos) << names[i] << ": " << out[i].err;
      EXPECT_EQ(out[i].err.find("Exited"), std::string::npos) << names[i] << ": " << out[i].err;
      if (c.message) {
        EXPECT_NE(out[i].err.find(c.message), std::string::npos) << names[i] << ": " << out[i].err;
      } else {
        EXPECT_EQ(out[i].err.find("parted"), std::string::npos) << names[i] << ": " << out[i].err;
      }
    }
    const std::vector<std::string> hashes[2] = {lines_of(dirs[0] / "hashes.txt"),
                                                lines_of(dirs[1] / "hashes.txt")};
    if (c.message) {
      EXPECT_GT(relay.flipped(), 0);
      // Both stopped soon after the split, far before the end of their pads.
      for (int i = 0; i < 2; ++i) EXPECT_LE(hashes[i].size(), c.most_hashes) << names[i];
    } else {
      ASSERT_EQ(hashes[0].size(), static_cast<std::size_t>(kFrames));
      EXPECT_EQ(hashes[0], hashes[1]);
    }
  }
}

// Twenty sockets of another machine (127.0.0.2 on loopback) join a waiting host as fast as they
// can, each join with a new nonce, and never say a word: the real joiner still finds the host,
// gets in and plays the game in lock step, and the host's standard error does not fill with the
// same line.
TEST_F(App, AFloodOfJoinsDoesNotKeepTheRealJoinerOut) {
  constexpr int kFrames = 300;
  std::mt19937 rng(11);
  vz::app::Recording pads[2];
  for (int f = 0; f < kFrames; ++f)
    for (auto& p : pads) p.pads.push_back(rng() & 0xF9FF);
  const char* names[2] = {"host", "joiner"};
  std::filesystem::path dirs[2];
  for (int i = 0; i < 2; ++i) {
    dirs[i] = dir / names[i];
    std::filesystem::create_directories(dirs[i]);
    std::ofstream(dirs[i] / "pads.txt") << vz::app::format_recording(pads[i]);
  }
  const std::uint16_t port = vz::test::free_udp_port();
  ASSERT_NE(port, 0);
  // "VZDP", then the kind: 1 enquiry (the application's id, zeros to 291 bytes: a host answers
  // no enquiry shorter than its answer), 3 join (the id, the session's number, a nonce); the
  // session answers an enquiry with 2, the id and its number.
  auto datagram = [](std::uint8_t kind) {
    std::vector<std::uint8_t> d = {'V', 'Z', 'D', 'P', kind};
    d.insert(d.end(), vz::network::kApplicationId.bytes, vz::network::kApplicationId.bytes + 16);
    return d;
  };
  auto put32 = [](std::vector<std::uint8_t>& d, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) d.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
  };
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  int flood[20];
  for (int& fd : flood) {
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(0x7F000002);
    ::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
  }
  std::atomic<bool> stop{false};
  std::atomic<long> joins{0};
  // Every socket joins once a millisecond (20,000 joins a second in all, far more than the host
  // has places); what the host answers is left unread.
  auto flood_from = [&](std::uint32_t session, int first) {
    std::vector<std::uint8_t> join = datagram(3);
    put32(join, session);
    put32(join, 0);
    std::uint32_t nonce = static_cast<std::uint32_t>(first) << 24;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stop && std::chrono::steady_clock::now() < end) {
      for (int k = first; k < first + 10; ++k) {
        ++nonce;
        for (int b = 0; b < 4; ++b)
          join[join.size() - 4 + b] = static_cast<std::uint8_t>(nonce >> (8 * b));
        if (::sendto(flood[k], join.data(), join.size(), 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof to) > 0)
          ++joins;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  std::thread flooders[2];
  // Once the host waits: its session's number from an enquiry, then the flood; the joiner
  // starts when the flood has filled the host's places.
  auto start_flood = [&] {
    std::uint32_t session = 0;
    std::vector<std::uint8_t> enquiry = datagram(1);
    enquiry.resize(291, 0);
    for (int tries = 0; session == 0 && tries < 100; ++tries) {
      ::sendto(flood[0], enquiry.data(), enquiry.size(), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof to);
      pollfd p{flood[0], POLLIN, 0};
      std::uint8_t answer[512];
      if (::poll(&p, 1, 50) > 0 && ::recv(flood[0], answer, sizeof answer, 0) >= 25 &&
          answer[4] == 2)
        session = answer[21] | answer[22] << 8 | answer[23] << 16 |
                  static_cast<std::uint32_t>(answer[24]) << 24;
    }
    if (session == 0) return;
    flooders[0] = std::thread(flood_from, session, 0);
    flooders[1] = std::thread(flood_from, session, 10);
    // The flood lasts 60 s at most: on a busy machine it may take seconds to reach its pace.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (joins < 2000 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  const std::string scripts[2] = {kHostScript, joiner_script()};
  Outcome out[2];
  const bool up = play_network_pair(dirs, port, scripts, 90, out, start_flood);
  stop = true;
  for (std::thread& t : flooders)
    if (t.joinable()) t.join();
  for (int fd : flood) ::close(fd);
  ASSERT_TRUE(up) << out[0].err;
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(out[i].timed_out) << names[i] << ": " << out[i].err;
    EXPECT_EQ(out[i].exit_code, 0) << names[i] << ": " << out[i].err;
    EXPECT_EQ(out[i].err.find("No Host Player Found!"), std::string::npos)
        << joins << " joins: " << out[i].err;
  }
  const std::vector<std::string> hashes[2] = {lines_of(dirs[0] / "hashes.txt"),
                                              lines_of(dirs[1] / "hashes.txt")};
  // The joiner's last frames, sent as it quits, may be lost in the flood on their way: the host
  // then ends them alone. Every frame before is played in lock step.
  constexpr int kCompared = kFrames - 20;
  for (int i = 0; i < 2; ++i)
    ASSERT_GE(hashes[i].size(), static_cast<std::size_t>(kCompared)) << names[i] << out[i].err;
  for (int f = 0; f < kCompared; ++f)
    ASSERT_EQ(hashes[0][f], hashes[1][f]) << "the machines part at frame " << f << "\n"
                                          << out[0].err << out[1].err;
  EXPECT_GT(joins.load(), 2000);
  // However many joins came, no line of the host's is said over and over.
  EXPECT_LT(std::count(out[0].err.begin(), out[0].err.end(), '\n'), 100) << out[0].err;
}

}  // namespace
