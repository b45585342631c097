// The same recorded pads and seed must give the same game state frame after frame, whatever ran
// in the process before and with the scratch registers poisoned. Every run happens in a child
// process of its own, so what one run leaves behind in this process cannot hide a fault.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/kernel/proc.h"
#include "platform/win32/headless.h"
#include "source/app/recording.h"
#include "source/app/replay.h"
#include "source/machine/fatal.h"
#include "source/machine/machine.h"
#include "source/machine/regs.h"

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
};

// Runs `f` in a child process and brings back its hashes, or the fatal stop it ended with.
Outcome in_child(const std::function<std::vector<u64>()>& f) {
  int fd[2];
  if (::pipe(fd) != 0) return {{}, "no pipe"};
  pid_t pid = ::fork();
  // The program's start-up claims its directory (one running copy per directory): each run
  // takes a directory of its own, apart from the other tests' programs.
  auto own_dir = [](pid_t p) {
    return std::filesystem::temp_directory_path() / ("vz_determinism_" + std::to_string(p));
  };
  if (pid == 0) {
    ::close(fd[0]);
    std::error_code ec;
    std::filesystem::create_directories(own_dir(::getpid()), ec);
    std::filesystem::current_path(own_dir(::getpid()), ec);
    set_fatal_hook(&throwing_fatal_hook);
    std::string out;
    try {
      std::vector<u64> h = f();
      out = "H";
      if (!h.empty()) out.append(reinterpret_cast<const char*>(h.data()), h.size() * sizeof(u64));
    } catch (const std::exception& e) {
      out = std::string("E") + e.what();
    }
    for (std::size_t at = 0; at < out.size();) {
      ssize_t n = ::write(fd[1], out.data() + at, out.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fd[1]);
  std::string in;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd[0], buf, sizeof buf)) > 0;) in.append(buf, static_cast<std::size_t>(n));
  ::close(fd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::error_code ec;
  std::filesystem::remove_all(own_dir(pid), ec);
  Outcome r;
  if (in.empty() || (in[0] != 'H' && in[0] != 'E')) {
    const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                : "exit status " + std::to_string(WEXITSTATUS(status));
    return {{}, "the run ended without a result (" + how + ")"};
  }
  if (in[0] == 'E') return {{}, in.substr(1)};
  r.hashes.resize((in.size() - 1) / sizeof(u64));
  if (!r.hashes.empty()) std::memcpy(r.hashes.data(), in.data() + 1, r.hashes.size() * sizeof(u64));
  return r;
}

// Player 1 jabs at the buttons, player 2 walks the stick, both press Start now and then.
app::Recording busy_recording(std::size_t frames) {
  app::Recording r;
  r.seed_a = 0x81261A8C;
  r.seed_b = 0x7ED9E573;
  for (std::size_t i = 0; i < frames; ++i) {
    u32 p1 = ((i / 7) % 3 == 0 ? 0x0080u : 0) | ((i / 5) % 4 == 1 ? 0x0010u : 0) | (i % 90 < 4 ? 0x0800u : 0);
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
    reference = in_child([&] { return app::replay(recording); });
    ASSERT_EQ(reference.error, "");
    ASSERT_EQ(reference.hashes.size(), kFrames);
  }
  app::Recording recording = busy_recording(kFrames);
  Outcome reference;
};

TEST(Replay, GivesOneHashPerRecordedFrame) {
  for (std::size_t frames : {0u, 1u, 5u}) {
    app::Recording r = busy_recording(frames);
    Outcome run = in_child([&] { return app::replay(r); });
    EXPECT_EQ(run.error, "") << frames;
    EXPECT_EQ(run.hashes.size(), frames);
  }
}

TEST_F(Determinism, TwoRunsInOneProcessGiveTheSameHashes) {
  Outcome twice = in_child([&] {
    app::replay(recording);
    return app::replay(recording);
  });
  ASSERT_EQ(twice.error, "");
  EXPECT_EQ(first_difference(twice.hashes, reference.hashes), -1);
}

// Code addresses stored in game memory must not depend on what slept first.
TEST_F(Determinism, ARunAfterOtherRoutinesGivesTheSameHashes) {
  Outcome after = in_child([&] {
    run_bystanders();
    return app::replay(recording);
  });
  ASSERT_EQ(after.error, "");
  EXPECT_EQ(first_difference(after.hashes, reference.hashes), -1);
}

TEST_F(Determinism, PoisonedScratchRegistersChangeNothing) {
  Outcome poisoned = in_child([&] {
    poison_on_resume = true;
    return app::replay(recording);
  });
  ASSERT_EQ(poisoned.error, "");
  EXPECT_EQ(first_difference(poisoned.hashes, reference.hashes), -1);
}

// A machine too slow for the frame rate skips drawing frames; nothing the game sees changes.
TEST_F(Determinism, SkippedDrawingChangesNothing) {
  for (const char* ms : {"40", "100"}) {
    Outcome slow = in_child([&] {
      ::setenv("VZ_PRESENT_MS", ms, 1);
      std::vector<u64> hashes = app::replay(recording);
      if (platform::win32::headless::frame_count() >= recording.pads.size())
        throw std::runtime_error("no frame was skipped");
      return hashes;
    });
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
    Outcome run = in_child([&] { return app::replay(changed); });
    ASSERT_EQ(run.error, "") << c.what;
    EXPECT_EQ(first_difference(run.hashes, reference.hashes), c.parts_at) << c.what;
  }
}

// A longer recorded session: attract mode, a won round with the pause menu, a second player
// joining, a two-player match with its finishing window, the continue screen, a lost match,
// game over, a new game and a restart from the pause menu. Replayed plain, with poisoned scratch
// registers, and on a machine too slow for the frame rate with the sound played fast, every run
// sees the same game state in every frame.
TEST(LongSession, EveryWayOfReplayingItSeesTheSameFrames) {
  app::Recording session;
  std::string error;
  ASSERT_TRUE(app::load_recording(std::string(VZ_REPLAY_DIR) + "/long_session.rec", session, error)) << error;
  ASSERT_GE(session.pads.size(), 4000u);
  const Outcome plain = in_child([&] { return app::replay(session); });
  ASSERT_EQ(plain.error, "");
  ASSERT_EQ(plain.hashes.size(), session.pads.size());
  struct Case {
    const char* what;
    std::function<void()> set_up;
  };
  const Case cases[] = {
      {"poisoned", [] { poison_on_resume = true; }},
      {"40 ms a frame and the sound played fifty times faster", [] {
         ::setenv("VZ_PRESENT_MS", "40", 1);
         ::setenv("VZ_AUDIO_PACE", "50", 1);
       }},
  };
  for (const Case& c : cases) {
    Outcome run = in_child([&] {
      c.set_up();
      return app::replay(session);
    });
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
  const Outcome run = in_child([&] { return app::replay(pads); });
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.hashes.size(), kSoakFrames);
}

}  // namespace
}  // namespace vz
