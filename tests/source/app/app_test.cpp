/*
 * Starts the program at VZ_APP_PATH as a child process and judges it from outside, by its exit
 * code, its output and the files it leaves. The fixture makes a folder for the test, run() spawns
 * the program there with a changed environment, collects both streams and returns an Outcome, and
 * the test checks that result and then the folder. One test also loads the recording a run has
 * written and replays it inside the test process. The folder is deleted on teardown, so files have
 * to be checked before the test body ends.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "source/app/recording.h"
#include "source/app/replay.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The defaults describe a run that never began: started stays false when the pipes or the spawn
// fail, and -1 is no exit code a child can give.
struct Outcome {
  bool started = false;
  bool timed_out = false;
  int exit_code = -1;
  std::string out, err;
};

// Runs `argv` with `env` added to the environment, in `dir`, for at most `timeout_s` seconds;
// `poke` (if given) is called with the pid once `ready` appears on standard error.
Outcome run(std::vector<std::string> argv, const std::vector<std::string>& env, const std::filesystem::path& dir,
            int timeout_s, const std::string& ready = "", void (*poke)(pid_t) = nullptr) {
  Outcome o;
  int out[2], err[2];
  if (::pipe(out) || ::pipe(err)) return o;
  // `env` replaces what the environment has under the same names.
  std::vector<std::string> envs = env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    bool replaced = false;
    // Names are compared with their equals sign, so VZ_FRAMES=100000 replaces VZ_FRAMES=5 but
    // leaves a longer name such as VZ_FRAMES_X=5 alone.
    for (const auto& mine : env) replaced = replaced || kv.substr(0, kv.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
    if (!replaced) envs.push_back(kv);
  }
  // These arrays point into the strings of argv and envs, so neither vector may change from here
  // until the spawn. The closing null pointers mark the ends of the lists.
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : envs) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addclose(&fa, err[0]);
  // The child inherits the working directory, which belongs to the whole test process, so it is
  // changed just around the spawn and put back even when the spawn fails.
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
  std::filesystem::current_path(old);
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  ::close(err[1]);
  if (rc != 0) return o;
  o.started = true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool poked = false;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  // Counts the streams not yet at end of file. That end comes only when no process holds a write
  // end, which is why the parent has closed its own copies above.
  int open_fds = 2;
  while (open_fds > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      o.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    // Waiting at most 100 ms brings the loop back to the deadline check even when the child prints
    // nothing.
    if (::poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);
        // poll ignores a negative descriptor, and the clean-up after the loop skips it too, so it
        // isn't closed twice.
        fds[i].fd = -1;
        --open_fds;
        continue;
      }
      (i == 0 ? o.out : o.err).append(buf, static_cast<std::size_t>(n));
    }
    // Searching all the text so far finds a marker split across two reads. The flag keeps the
    // signal to one; reading pauses while poke runs.
    if (poke && !poked && !ready.empty() && o.err.find(ready) != std::string::npos) {
      poked = true;
      poke(pid);
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A death by signal shows as 128 plus its number: SIGTERM (15) gives 143 and the timeout's
  // SIGKILL (9) gives 137, so neither passes for a clean exit of 0.
  if (WIFEXITED(status)) o.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) o.exit_code = 128 + WTERMSIG(status);
  return o;
}

class App : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and the test name keep tests running at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("vz_app_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// The intro pictures take 5 x 330 ticks (26.4 s); quitting is refused while they run, and then
// asks for confirmation.
constexpr const char* kQuitAfterIntro = "VZ_INPUT_SCRIPT=1000 close; 27000 key escape; 27000 answer yes";

TEST_F(App, StartsHeadlessRunsTheGameLoopAndClosesCleanly) {
  // The close at 1000 falls inside the intro's 26.4 s and must not end the run; the two entries at
  // 27000 come after it.
  Outcome o = run({VZ_APP_PATH}, {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir, 60);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_NE(o.err.find("running headless"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "vzquenw.lock"));
}

TEST_F(App, RecordsTheRunsPadsForAReplay) {
  Outcome o = run({VZ_APP_PATH, "--record=run.txt"}, {"VZ_BACKEND=headless", "VZ_FRAMES=100000", kQuitAfterIntro}, dir,
                  60);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  vz::app::Recording r;
  std::string error;
  ASSERT_TRUE(vz::app::load_recording((dir / "run.txt").string(), r, error)) << error;
  // The game ran from the end of the intro until Escape: a few dozen frames.
  EXPECT_GT(r.pads.size(), 10u);
  EXPECT_NE(r.seed_a, 0u);
  // The replay has to give one result for each recorded pad word.
  EXPECT_EQ(vz::app::replay(r).size(), r.pads.size());
}

TEST_F(App, ARecordingThatCannotBeMadeStopsBeforeAnythingStarts) {
  Outcome o = run({VZ_APP_PATH, "--record=no/such/dir/run.txt"}, {"VZ_BACKEND=headless"}, dir, 30);
  EXPECT_FALSE(o.timed_out);
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_NE(o.err.find("cannot record: no/such/dir/run.txt"), std::string::npos) << o.err;
}

TEST_F(App, ATerminationSignalClosesItCleanly) {
  Outcome o = run({VZ_APP_PATH}, {"VZ_BACKEND=headless", "VZ_FRAMES=1000000"}, dir, 60, "running headless", [](pid_t pid) {
    std::this_thread::sleep_for(std::chrono::seconds(2));  // past the intro on the fake clock
    ::kill(pid, SIGTERM);
  });
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
}

// Whatever the program is doing, a termination signal ends it at once with exit code 0, the
// settings saved and the lock released: during the intro (quitting refused), in full screen
// (closing refused) and with a modal dialog open.
TEST_F(App, TerminationSignalsEndItCleanlyInTheIntroFullScreenAndDialogs) {
#ifndef VZ_HAVE_SDL2
  GTEST_SKIP() << "built without SDL2";
#else
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    std::string script;
  } cases[] = {
      {"intro", {VZ_APP_PATH}, ""},
      {"full screen", {VZ_APP_PATH}, "800 key menu down; 850 key return; 900 key menu up"},
      {"dialog", {VZ_APP_PATH, "/voptions"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder, so a settings file left by the case before would satisfy the
    // check below.
    std::filesystem::remove(dir / "vzquenw.ini");
    // The signal goes to the program itself; the shell passes its exit code on.
    std::string line;
    // Single quotes keep each argument whole in the shell, but an argument must not contain one
    // itself.
    for (const auto& a : c.argv) line += "'" + a + "' ";
    std::vector<std::string> argv = {"xvfb-run", "-a", "sh", "-c",
                                     line + "& p=$!; sleep 2.5; kill -TERM $p; wait $p"};
    // Leak detection is off because a leak report would change the exit code in a sanitizer build;
    // the dummy driver does without a sound device.
    Outcome o = run(argv, {"VZ_BACKEND=sdl2", "VZ_INPUT_SCRIPT=" + c.script, "ASAN_OPTIONS=detect_leaks=0",
                           "SDL_AUDIODRIVER=dummy"}, dir, 60);
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "vzquenw.ini")) << o.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "vzquenw.lock"));
  }
#endif
}

TEST_F(App, TheHelpOptionShowsTheUsageAndStops) {
  Outcome o = run({VZ_APP_PATH, "/?"}, {"VZ_BACKEND=headless"}, dir, 30);
  EXPECT_FALSE(o.timed_out);
  EXPECT_EQ(o.exit_code, 0);
  // Position 0 means the output starts with this text, not merely contains it.
  EXPECT_EQ(o.out.find("\nVZ Quenary WINDOWS\nusage: vzquenw <-options ...>"), 0u) << o.out;
  EXPECT_NE(o.err.find("[message box] VZ Quenary: usage:"), std::string::npos) << o.err;
}

}  // namespace
