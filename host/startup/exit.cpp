/*
 * Ends the process with standard output flushed first; a hook that throws prevents the exit, one
 * that returns still reaches std::exit.
 */
#include "host/startup/exit.h"

#include <cstdio>
#include <cstdlib>

namespace vz::shell {
namespace {
ExitHook g_hook = nullptr;
}  // namespace

ExitHook set_exit_hook(ExitHook hook) {
  ExitHook old = g_hook;
  g_hook = hook;
  return old;
}

void throwing_exit_hook(int code) { throw ProgramExit{code}; }

void exit_program(int code) {
  std::fflush(stdout);
  if (g_hook) g_hook(code);
  std::exit(code);
}

}  // namespace vz::shell
