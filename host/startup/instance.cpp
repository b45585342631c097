#include "host/startup/instance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/startup/app_name.h"
#include "host/startup/winmain.h"
#include "platform/win32/user.h"

namespace vz::shell {
namespace {

int g_lock_fd = -1;
std::string g_claim_error;
volatile sig_atomic_t g_forward_requests = 0;

void on_forward_request(int) { g_forward_requests = 1; }

void listen_for_requests() {
  struct sigaction sa {};
  sa.sa_handler = on_forward_request;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, nullptr);
}

std::string exe_of(const std::string& proc) {
  char buf[PATH_MAX];
  ssize_t n = ::readlink((proc + "/exe").c_str(), buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return buf;
}

// Asks the copy holding the lock to come forward: only a live process (it holds the lock) that
// runs the same executable as this one is signalled.
void ask_holder_forward() {
  FILE* f = std::fopen(kLockFile, "r");
  if (!f) return;
  long pid = 0;
  int got = std::fscanf(f, "%ld", &pid);
  std::fclose(f);
  if (got != 1 || pid <= 1 || pid > INT_MAX) return;
  std::string mine = exe_of("/proc/self");
  if (mine.empty() || exe_of("/proc/" + std::to_string(pid)) != mine) return;
  ::kill(static_cast<pid_t>(pid), SIGUSR1);
}

// Why the lock file could not be opened (errno `why`), and what the player can do about it.
std::string cannot_open(int why) {
  const std::string lock = kLockFile;
  if (why == ELOOP)
    return "The lock " + lock +
           " is a link; the lock must be a file of its own: remove the link and start the game "
           "again";
  const std::string said = "Cannot make the lock " + lock + ": " + std::strerror(why) + ". ";
  if (why == EISDIR)
    return said +
           "A folder of that name stands in its place: move or remove the folder and "
           "start the game again";
  struct stat there {};
  const bool exists = ::lstat(kLockFile, &there) == 0;
  if ((why == EACCES || why == EPERM) && exists)
    return said +
           "It is another user's: remove it if no copy of the game is running, and start "
           "the game again";
  if (why == EACCES || why == EPERM || why == EROFS)
    return said + "This folder cannot be written: start the game in a folder you may write";
  return said + "Start the game again once that is mended, or in another folder";
}

}  // namespace

bool claim_single_instance() {
  g_claim_error.clear();
  if (g_lock_fd >= 0) return true;
  // Ready for requests before the lock can be seen.
  listen_for_requests();
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Never through a link: the pid written here would land in whatever file it names.
    int fd = ::open(kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      g_claim_error = cannot_open(errno);
      return false;
    }
    struct stat held {
    }, at_path{};
    if (::fstat(fd, &held) == 0 && !S_ISREG(held.st_mode)) {
      ::close(fd);
      g_claim_error = std::string("The lock ") + kLockFile +
                      " is not a regular file: remove what stands there and start the game again";
      return false;
    }
    // A second name of a file elsewhere (a hard link) would take the pid into that file.
    if (held.st_nlink > 1) {
      ::close(fd);
      g_claim_error = std::string("The lock ") + kLockFile +
                      " is a link (a second name of another file); the lock must be a file of its "
                      "own: remove the link (the other file stays) and start the game again";
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int why = errno;
      ::close(fd);
      if (why != EWOULDBLOCK) {
        g_claim_error = std::string("Cannot lock ") + kLockFile + ": " + std::strerror(why) +
                        ". Start the game in a folder on a disk of this machine";
        return false;
      }
      ask_holder_forward();
      return false;
    }
    // The file may have been removed by its last holder between open and lock: only the file
    // that is still at the path counts.
    if (::lstat(kLockFile, &at_path) == 0 && held.st_ino == at_path.st_ino &&
        held.st_dev == at_path.st_dev) {
      // The pid only serves to bring this copy forward; the lock holds without it.
      std::string pid = std::to_string(::getpid()) + "\n";
      bool written = ::ftruncate(fd, 0) == 0 &&
                     ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
      (void)written;
      g_lock_fd = fd;
      return true;
    }
    ::close(fd);
  }
  g_claim_error = std::string("The lock ") + kLockFile +
                  " kept being replaced by another program: start the game again when it has "
                  "stopped";
  return false;
}

const std::string& single_instance_error() { return g_claim_error; }

void show_single_instance_error() {
  win32::MessageBox(nullptr, (g_claim_error + ".").c_str(), kAppName, win32::MB_ICONEXCLAMATION);
}

void release_single_instance() {
  if (g_lock_fd < 0) return;
  // Only the file this copy locked is removed, never what took its place.
  struct stat held {
  }, at_path{};
  if (::fstat(g_lock_fd, &held) == 0 && ::lstat(kLockFile, &at_path) == 0 &&
      held.st_ino == at_path.st_ino && held.st_dev == at_path.st_dev)
    ::unlink(kLockFile);
  ::close(g_lock_fd);
  g_lock_fd = -1;
}

bool holds_single_instance() { return g_lock_fd >= 0; }

void bring_forward(void* h) {
  auto hwnd = static_cast<win32::HWND>(h);
  if (win32::IsIconic(hwnd)) win32::ShowWindow(hwnd, win32::SW_RESTORE);
  win32::SetForegroundWindow(win32::GetLastActivePopup(hwnd));
}

bool serve_bring_forward() {
  if (!g_forward_requests) return false;
  g_forward_requests = 0;
  if (win32::HWND w = win32::FindWindow(kAppName, nullptr)) bring_forward(w);
  return true;
}

}  // namespace vz::shell
