// The same recorded pads and seed must give the same game state frame after frame, whatever ran
// in the process before and with the scratch registers poisoned. Every run is a separate
// execution of this test program (a fresh address layout), so neither what one run leaves
// behind nor a host pointer kept in game memory can hide a fault.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/recording.h"
#include "app/replay.h"
#include "game/kernel/game_state.h"
#include "game/kernel/proc.h"
#include "host/input/input.h"
#include "host/machine/fatal.h"
#include "host/machine/image.h"
#include "host/machine/machine.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "host/startup/instance.h"
#include "platform/win32/headless.h"
#include "tests/app/scripted_pads.h"

namespace vz {
namespace {

// Something else the process runs first: a routine that sleeps at points of its own.
VZ_ROUTINE(t_bystander) {
  VZ_BEGIN(t_bystander);
  rA10 = 3;
  VZ_SLEEP(1);
  rA10 = 4;
  VZ_SLEEP(2);
  VZ_SLEEP(1);
  VZ_SUCIDE;
  VZ_END;
}

void run_bystanders() {
  machine_boot();
  pinit();
  for (u32 id = 1; id <= 3; ++id) {
    rA13 = active.addr();
    rA1 = id;
    rA7 = a_t_bystander;
    getprc();
  }
  for (int frame = 0; frame < 8; ++frame) prcdsp();
}

struct Outcome {
  std::vector<u64> hashes;
  std::string error;
  i16 final_state = 0;  // gstate once the run is over
};

// What a separate run does before and around its replay.
enum class Run { Replay, Twice, AfterBystanders, Poisoned, MustSkipFrames };

constexpr const char* kChildEnv = "VZ_DETERMINISM_RUN";

// The body of a separate run (see apart()): replays the recording named in the environment and
// writes its hashes, or the error it ended with, to the answer file.
void child_run() {
  const char* how = std::getenv(kChildEnv);
  const std::string answer = std::getenv("VZ_DETERMINISM_ANSWER");
  std::ofstream out(answer);
  try {
    app::Recording r;
    std::string error;
    if (!app::load_recording(std::getenv("VZ_DETERMINISM_PADS"), r, error))
      throw std::runtime_error(error);
    set_fatal_hook(&throwing_fatal_hook);
    const Run run = static_cast<Run>(std::atoi(how));
    if (run == Run::Twice) app::replay(r);
    if (run == Run::AfterBystanders) run_bystanders();
    if (run == Run::Poisoned) poison_on_resume = true;
    std::vector<u64> hashes = app::replay(r);
    if (run == Run::MustSkipFrames && platform::win32::headless::frame_count() >= r.pads.size())
      throw std::runtime_error("no frame was skipped");
    out << "state " << rd16(image_find("gstate")->addr()) << "\n";
    for (u64 h : hashes) out << std::hex << h << "\n";
  } catch (const std::exception& e) {
    out << "error " << e.what() << "\n";
  }
}

// Runs `r` in a separate execution of this program (the test below, picked by the environment),
// in a directory of its own: the program's start-up claims the directory it runs in.
Outcome apart(const app::Recording& r, Run how = Run::Replay,
              const std::vector<std::string>& env = {}) {
  static int runs = 0;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("vz_determinism_" + std::to_string(::getpid()) + "_" + std::to_string(++runs));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "pads.txt") << app::format_recording(r);
  std::string line = "cd '" + dir.string() + "' && " + kChildEnv + "=" +
                     std::to_string(static_cast<int>(how)) +
                     " VZ_DETERMINISM_PADS=pads.txt VZ_DETERMINISM_ANSWER=answer.txt";
  for (const std::string& e : env) line += " " + e;
  line += " '" + std::filesystem::read_symlink("/proc/self/exe").string() +
          "' --gtest_filter=SeparateRun.Body > run.log 2>&1";
  const int status = std::system(line.c_str());
  Outcome o;
  std::ifstream in(dir / "answer.txt");
  std::string word;
  if (!(in >> word)) {
    std::ifstream log(dir / "run.log");
    std::stringstream text;
    text << log.rdbuf();
    o.error =
        "the run ended without a result (status " + std::to_string(status) + "): " + text.str();
  } else if (word == "error") {
    std::getline(in, o.error);
  } else {
    in >> o.final_state;
    for (u64 h; in >> std::hex >> h;) o.hashes.push_back(h);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return o;
}

// Only a separate run started by apart() does anything here.
TEST(SeparateRun, Body) {
  if (!std::getenv(kChildEnv)) GTEST_SKIP() << "run by the other tests";
  child_run();
}

// Player 1 jabs at the buttons, player 2 walks the stick, both press Start now and then.
app::Recording busy_recording(std::size_t frames) {
  app::Recording r;
  r.seed_a = 0x81261A8C;
  r.seed_b = 0x7ED9E573;
  for (std::size_t i = 0; i < frames; ++i) {
    u32 p1 = ((i / 7) % 3 == 0 ? 0x0080u : 0) | ((i / 5) % 4 == 1 ? 0x0010u : 0) |
             (i % 90 < 4 ? 0x0800u : 0);
    u32 p2 = ((i / 11) % 2 ? 0x8000u : 0x2000u) | ((i / 13) % 3 == 2 ? 0x0040u : 0);
    r.pads.push_back(p1 | p2 << 16);
  }
  return r;
}

constexpr std::size_t kFrames = 400;

// The frame of the first difference, or -1.
long first_difference(const std::vector<u64>& a, const std::vector<u64>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

class Determinism : public ::testing::Test {
 protected:
  void SetUp() override {
    reference = apart(recording);
    ASSERT_EQ(reference.error, "");
    ASSERT_EQ(reference.hashes.size(), kFrames);
  }
  app::Recording recording = busy_recording(kFrames);
  Outcome reference;
};

TEST(Replay, GivesOneHashPerRecordedFrame) {
  for (std::size_t frames : {0u, 1u, 5u}) {
    app::Recording r = busy_recording(frames);
    Outcome run = apart(r);
    EXPECT_EQ(run.error, "") << frames;
    EXPECT_EQ(run.hashes.size(), frames);
  }
}

// An open-ended replay goes on past its recording's frames while its caller feeds the pads, and
// its frames are the longer recording's, until the caller ends it.
TEST(Replay, AnOpenEndedReplayGoesOnUntilItsCallerEndsIt) {
  const app::Recording longer = busy_recording(60);
  app::Recording shorter = longer;
  shorter.pads.resize(3);
  std::vector<u32> pads = longer.pads;
  app::ReplayOptions options;
  options.open_ended = true;
  options.context = &pads;
  options.after_frame = [](u32 frame, void* c) {
    const std::vector<u32>& pads = *static_cast<const std::vector<u32>*>(c);
    if (frame + 1 == pads.size()) throw app::ReplayEnd{};
    input::set_scripted_pads({pads[frame + 1]});
  };
  const std::vector<u64> fed = app::replay(shorter, options);
  EXPECT_EQ(fed.size(), 60u);
  EXPECT_EQ(fed, app::replay(longer));
}

// Each frame's line is out before the next frame runs, so a run that stops on a lock-up has
// written every hash it computed.
TEST(Replay, WritesEachHashLineAsItIsComputed) {
  struct Seen {
    std::FILE* f;
    std::vector<long> written;  // bytes in the file after each frame pass
  };
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  Seen seen{f, {}};
  app::ReplayOptions options;
  options.hash_lines = f;
  options.context = &seen;
  options.after_frame = [](u32, void* c) {
    Seen& s = *static_cast<Seen*>(c);
    s.written.push_back(std::ftell(s.f));
  };
  const std::vector<u64> hashes = app::replay(busy_recording(4), options);
  ASSERT_EQ(hashes.size(), 4u);
  EXPECT_EQ(seen.written, (std::vector<long>{24, 48, 72, 96}));
  std::rewind(f);
  char line[64];
  for (u32 i = 0; i < 4; ++i) {
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    char want[64];
    std::snprintf(want, sizeof want, "%6u %016llX\n", i,
                  static_cast<unsigned long long>(hashes[i]));
    EXPECT_STREQ(line, want);
  }
  std::fclose(f);
}

// A replay is no copy of the program a player runs: a copy holding the one-copy lock in the same
// folder (here the lock taken through a file of this test's own, in a folder of its own) does not
// stop it.
TEST(Replay, RunsBesideACopyHoldingTheOneCopyLock) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vz_lock_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  const int fd = ::open(shell::kLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  std::vector<u64> hashes;
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) hashes = app::replay(busy_recording(4));
  if (fd >= 0) ::close(fd);
  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(hashes.size(), 4u);
}

TEST_F(Determinism, TwoRunsInOneProcessGiveTheSameHashes) {
  Outcome twice = apart(recording, Run::Twice);
  ASSERT_EQ(twice.error, "");
  EXPECT_EQ(first_difference(twice.hashes, reference.hashes), -1);
}

// Code addresses stored in game memory must not depend on what slept first.
TEST_F(Determinism, ARunAfterOtherRoutinesGivesTheSameHashes) {
  Outcome after = apart(recording, Run::AfterBystanders);
  ASSERT_EQ(after.error, "");
  EXPECT_EQ(first_difference(after.hashes, reference.hashes), -1);
}

TEST_F(Determinism, PoisonedScratchRegistersChangeNothing) {
  Outcome poisoned = apart(recording, Run::Poisoned);
  ASSERT_EQ(poisoned.error, "");
  EXPECT_EQ(first_difference(poisoned.hashes, reference.hashes), -1);
}

// A machine too slow for the frame rate skips drawing frames; nothing the game sees changes.
TEST_F(Determinism, SkippedDrawingChangesNothing) {
  for (const char* ms : {"40", "100"}) {
    Outcome slow = apart(recording, Run::MustSkipFrames, {std::string("VZ_PRESENT_MS=") + ms});
    ASSERT_EQ(slow.error, "") << ms << " ms a frame";
    EXPECT_EQ(first_difference(slow.hashes, reference.hashes), -1) << ms << " ms a frame";
  }
}

TEST_F(Determinism, ARunPartsAtTheFirstDifferentInput) {
  struct Case {
    const char* what;
    std::function<void(app::Recording&)> change;
    long parts_at;
  };
  const Case cases[] = {
      {"a pad word", [](app::Recording& r) { r.pads[250] ^= 0x0020; }, 250},
      {"player 2's half", [](app::Recording& r) { r.pads[77] ^= 0x00400000; }, 77},
      {"the seed", [](app::Recording& r) { r.seed_b ^= 1; }, 0},
      {"the one-button option", [](app::Recording& r) { r.b1Butt = 1; }, 0},
  };
  for (const Case& c : cases) {
    app::Recording changed = recording;
    c.change(changed);
    Outcome run = apart(changed);
    ASSERT_EQ(run.error, "") << c.what;
    EXPECT_EQ(first_difference(run.hashes, reference.hashes), c.parts_at) << c.what;
  }
}

// A recorded scenario whose last hash is checked in: attract mode, Start on player 1, then
// both players fight with scripted pads (the ladder chosen on the way). Code addresses come from routine names, so only a change
// in what the game does moves it.
app::Recording attract_into_round() {
  app::Recording r = test::attract_then_fight(1600);  // the ladder before the round
  r.seed_a = 0x2468ACE1;
  r.seed_b = 0x13579BDF;
  return r;
}

TEST(Scenario, AttractIntoARoundEndsOnItsCheckedInHash) {
  const Outcome o = apart(attract_into_round());
  ASSERT_EQ(o.error, "");
  ASSERT_FALSE(o.hashes.empty());
  EXPECT_EQ(o.final_state, kStateFighting) << "the scenario no longer reaches a round";
  char got[24];
  std::snprintf(got, sizeof got, "%016llx", static_cast<unsigned long long>(o.hashes.back()));
  const std::string file = VZ_SCENARIO_FILE;
  std::map<std::string, std::string> expected;
  {
    std::ifstream in(file);
    for (std::string name, value; in >> name >> value;) expected[name] = value;
  }
  if (std::getenv("VZ_UPDATE_SCENARIOS")) {
    expected["attract_into_round"] = got;
    std::ofstream out(file);
    for (const auto& [name, value] : expected) out << name << " " << value << "\n";
  }
  EXPECT_EQ(expected["attract_into_round"], got)
      << "The scenario's final game-memory hash changed. If the game's behaviour changed on "
         "purpose, "
         "rerun with VZ_UPDATE_SCENARIOS=1 (test_app_replay --gtest_filter=Scenario.*) to rewrite "
      << file << " and commit it with the change that explains it; otherwise find what changed.";
}

// A longer recorded session through the whole front end (its steps are checked against the
// program's flow by vzreplay_long_session): the pause menu in a round, a match lost to the
// computer, the continue screen, game over, a new game that a second player joins, a
// two-player match, the loser's continue screen and a restart from the pause menu. Replayed
// plain, with poisoned scratch registers, and on a machine too slow for the frame rate with the
// sound played fast, every run sees the same game state in every frame.
TEST(LongSession, EveryWayOfReplayingItSeesTheSameFrames) {
  app::Recording session;
  std::string error;
  ASSERT_TRUE(app::load_recording(std::string(VZ_REPLAY_DIR) + "/long_session.rec", session, error))
      << error;
  ASSERT_GE(session.pads.size(), 10000u);
  const Outcome plain = apart(session);
  ASSERT_EQ(plain.error, "");
  ASSERT_EQ(plain.hashes.size(), session.pads.size());
  struct Case {
    const char* what;
    vz::Run how;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"poisoned", Run::Poisoned, {}},
      {"40 ms a frame and the sound played fifty times faster",
       Run::Replay,
       {"VZ_PRESENT_MS=40", "VZ_AUDIO_PACE=50"}},
  };
  for (const Case& c : cases) {
    const Outcome run = apart(session, c.how, c.env);
    ASSERT_EQ(run.error, "") << c.what;
    EXPECT_EQ(first_difference(run.hashes, plain.hashes), -1) << c.what;
  }
}

// Random pads from a fixed seed, each held a few frames, Start and Select only now and then:
// whatever the players do, the game never locks up and never stops early.
app::Recording random_pads(std::size_t frames, u32 seed) {
  app::Recording r;
  r.seed_a = 0x5EED0001;
  r.seed_b = seed;
  u32 x = seed;
  auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  };
  constexpr u32 kStartSelect = 0x0900;
  while (r.pads.size() < frames) {
    u32 half[2];
    for (u32& h : half) {
      h = next() & 0xFFFF;
      if (next() % 24 != 0) h &= ~kStartSelect;
    }
    const u32 pad = half[0] | half[1] << 16;
    for (u32 n = 1 + next() % 12; n && r.pads.size() < frames; --n) r.pads.push_back(pad);
  }
  return r;
}

TEST(Soak, RandomPadsNeverLockTheGameUp) {
  constexpr std::size_t kSoakFrames = 12000;
  const app::Recording pads = random_pads(kSoakFrames, 0x0BADC0DE);
  const Outcome run = apart(pads);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.hashes.size(), kSoakFrames);
}

}  // namespace
}  // namespace vz
