#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "recorder.h"

namespace {

using namespace startup_test;

class Instance : public StartupTest {};

// A running first copy in another process: it holds the lock and waits to be asked forward.
TEST_F(Instance, ASecondProcessAsksTheFirstToComeForward) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool claimed = claim_single_instance();
    char c = claimed ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(3);
    for (int i = 0; i < 500; ++i) {  // up to 5 s
      if (serve_bring_forward()) ::_exit(0);
      ::usleep(10000);
    }
    ::_exit(claimed ? 1 : 2);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(run(""), 0);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(hl::message_boxes().empty());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the first copy was not asked forward";
  ::close(ready[0]);
  ::close(ready[1]);
  // Once it has ended, a new start runs.
  EXPECT_EQ(run(""), 0);
  EXPECT_TRUE(rec.made("vz_main"));
}

TEST_F(Instance, AStaleLockFileDoesNotStopAStart) {
  std::ofstream(kLockFile) << "1\n";  // left by a copy that crashed
  EXPECT_TRUE(claim_single_instance());
  EXPECT_TRUE(holds_single_instance());
  release_single_instance();
  EXPECT_FALSE(std::filesystem::exists(kLockFile));
}

// Whatever stands where the lock goes and is no file of its own stops the start with a message
// naming it: the check is never skipped, and a link's target is never written.
TEST_F(Instance, ALockThatCannotBeMadeIsAnErrorAndNeverWritesThroughALink) {
  const std::filesystem::path elsewhere = std::filesystem::current_path() / "elsewhere.txt";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"a folder", [] { std::filesystem::create_directory(kLockFile); },
       "Cannot make the lock vzquenw.lock: Is a directory. A folder of that name stands in its "
       "place: move or remove the folder and start the game again"},
      {"a link to a file elsewhere", [&] { std::filesystem::create_symlink(elsewhere, kLockFile); },
       "The lock vzquenw.lock is a link; the lock must be a file of its own: remove the link and "
       "start the game again"},
      {"a hard link to a file elsewhere",
       [&] { std::filesystem::create_hard_link(elsewhere, kLockFile); },
       "The lock vzquenw.lock is a link (a second name of another file); the lock must be a file "
       "of its own: remove the link (the other file stays) and start the game again"},
      {"a link to nowhere", [] { std::filesystem::create_symlink("nowhere.txt", kLockFile); },
       "The lock vzquenw.lock is a link; the lock must be a file of its own: remove the link and "
       "start the game again"},
      {"a pipe", [] { ASSERT_EQ(::mkfifo(kLockFile, 0600), 0); },
       "The lock vzquenw.lock is not a regular file: remove what stands there and start the game "
       "again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(kLockFile);
    std::ofstream(elsewhere) << "a user's file\n";
    c.make();
    EXPECT_FALSE(claim_single_instance());
    EXPECT_FALSE(holds_single_instance());
    EXPECT_EQ(single_instance_error(), c.says);
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a user's file\n");
    EXPECT_FALSE(std::filesystem::exists("nowhere.txt"));
    // The start-up says so in a box and fails.
    const std::size_t boxes = hl::message_boxes().size();
    EXPECT_EQ(run(""), 1);
    EXPECT_FALSE(rec.made("vz_main"));
    ASSERT_EQ(hl::message_boxes().size(), boxes + 1);
    EXPECT_EQ(hl::message_boxes().back().text, std::string(c.says) + ".");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kLockFile)));
  }
  std::filesystem::remove_all(kLockFile);
}

// A player who may not write the folder, or whose folder holds another user's lock left behind,
// is told what stands in the way and what to do about it. The claim runs as another user in a
// child process (the superuser may write anything).
TEST_F(Instance, ALockThePlayerMayNotMakeSaysWhatToDo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to act as another user";
  constexpr uid_t kOther = 65534;
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    const char* folder;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"a folder the player may not write", "closed", [] { fs::create_directory("closed"); },
       "Cannot make the lock vzquenw.lock: Permission denied. This folder cannot be written: "
       "start the game in a folder you may write"},
      {"another user's lock left behind", "shared",
       [] {
         fs::create_directory("shared");
         fs::permissions("shared", fs::perms::all);
         std::ofstream("shared/vzquenw.lock") << "1\n";
         fs::permissions("shared/vzquenw.lock", fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
       },
       "Cannot make the lock vzquenw.lock: Permission denied. It is another user's: remove it if "
       "no copy of the game is running, and start the game again"},
  };
  fs::permissions(fs::current_path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(c.folder) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0) ::_exit(3);
      const bool claimed = claim_single_instance();
      const std::string& e = single_instance_error();
      if (::write(said[1], e.data(), e.size()) != static_cast<ssize_t>(e.size())) ::_exit(4);
      ::_exit(claimed ? 1 : 0);
    }
    ::close(said[1]);
    std::string error;
    char buf[256];
    for (ssize_t n; (n = ::read(said[0], buf, sizeof buf)) > 0;) error.append(buf, size_t(n));
    ::close(said[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the claim succeeded";
    EXPECT_EQ(error, c.says);
  }
}

TEST_F(Instance, ALockHeldByAnotherProgramSignalsNobody) {
  // A process that is not this program holds the lock: the second start stops quietly and
  // sends it nothing.
  std::ofstream(kLockFile) << "";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execlp("flock", "flock", kLockFile, "sleep", "2", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int i = 0; i < 200; ++i) {  // until the other program holds the lock
    int fd = ::open(kLockFile, O_RDWR);
    bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    if (!free) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  {
    std::ofstream f(kLockFile);
    f << child << "\n";  // even when its pid is written there
  }
  EXPECT_FALSE(claim_single_instance());
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST_F(Instance, ARequestBringsTheWindowForwardThroughThePump) {
  ASSERT_TRUE(claim_single_instance());
  win32::WNDCLASSA wc{};
  wc.lpfnWndProc = [](win32::HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
    return win32::DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = kAppName;
  win32::RegisterClass(&wc);
  win32::HWND main =
      win32::CreateWindowEx(0, kAppName, kAppName, win32::WS_OVERLAPPEDWINDOW | win32::WS_VISIBLE,
                            0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  win32::ShowWindow(main, win32::SW_MINIMIZE);
  ::raise(SIGUSR1);
  ServiceWindows();
  EXPECT_FALSE(win32::IsIconic(main));
  EXPECT_EQ(win32::GetForegroundWindow(), main);
  release_single_instance();
}

}  // namespace
