// Ending the process from the host's fatal paths. The product exits; tests install a hook that
// throws ProgramExit so they can see the code.
#pragma once

namespace vz::shell {

struct ProgramExit {
  int code;
};

using ExitHook = void (*)(int code);
// Installs the hook (nullptr: std::exit) and returns the previous one.
ExitHook set_exit_hook(ExitHook hook);
void throwing_exit_hook(int code);

[[noreturn]] void exit_program(int code);

}  // namespace vz::shell
