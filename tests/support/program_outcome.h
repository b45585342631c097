// What a test learns from running a program to its end: whether it started, whether the test's
// time limit stopped it, its exit code and its two output streams. Both program runners
// (tests/app/program_run.h and tests/program/process.h) answer with it.
#pragma once

#include <string>

namespace vz::test {

struct Outcome {
  bool started = false;
  bool timed_out = false;
  int exit_code = -1;  // 128 + signal for a process ended by a signal
  double cpu_s = 0;    // user + system time of the process and what it waited for (0: not measured)
  double wall_s = 0;   // (0: not measured)
  std::string out, err;
};

}  // namespace vz::test
