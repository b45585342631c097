// Running the real program (and an X server for it) from a test. Every process started here is
// the leader of its own process group, dies with the test process (even one killed by a
// time-out of the test runner) and is killed with its whole group on every path out of a test:
// a time-out, a failed assertion, an exception.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_outcome.h"

namespace program_test {

using vz::test::Outcome;

struct Launch {
  std::vector<std::string> argv;
  // Added to the environment; each replaces a variable of the same name. "NAME" alone removes it.
  std::vector<std::string> env;
  std::filesystem::path dir = ".";
  double timeout_s = 60;
  // Called with the pid and what has been read so far, about ten times a second, until it
  // returns true (then no more).
  std::function<bool(pid_t, const Outcome&)> watch;
};

Outcome run(const Launch& l);

// The lines of a text file (none when it is not there).
std::vector<std::string> lines_of(const std::filesystem::path& p);

// A process group that is killed and reaped when this goes out of scope.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { stop(); }
  // Starts argv with stdout and stderr on the given descriptors (-1: /dev/null) and `keep` left open.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::filesystem::path& dir, int out_fd, int err_fd, int keep_fd = -1);
  pid_t pid() const { return pid_; }
  // Waits for the end of the process: its status and resource use. False if it had no process.
  bool wait(int* status, double* cpu_s);
  void stop();
  // Asks the process to end (SIGTERM to its group) and waits up to `grace_s` for it; then kills
  // the group as stop() does. True when it ended in time.
  bool end(double grace_s);

 private:
  pid_t pid_ = -1;
};

// The file-system sockets process `pid` listens on, each with its file's inode.
std::vector<std::pair<std::filesystem::path, ino_t>> listening_socket_files(pid_t pid);

// An X server of our own on a free display, ended when this goes out of scope: asked to end, so
// that it removes its socket, and killed only when it has not ended within `end_grace_s` (then
// the socket it leaves is removed here). display() is empty when Xvfb is not installed or did not
// start.
class Xvfb {
 public:
  explicit Xvfb(double timeout_s = 30, double end_grace_s = 10);
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb();
  const std::string& display() const { return display_; }
  // The file-system sockets the server listens on, each with its file's inode.
  const std::vector<std::pair<std::filesystem::path, ino_t>>& sockets() const { return sockets_; }

 private:
  Child server_;
  std::string display_;
  double end_grace_s_;
  std::vector<std::pair<std::filesystem::path, ino_t>> sockets_;
};

}  // namespace program_test
