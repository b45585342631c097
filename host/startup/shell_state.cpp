/*
 * The record is built on the first call, whichever file makes it.
 */
#include "host/startup/shell_state.h"

namespace vz::shell {

ShellState& state() {
  static ShellState the_state;
  return the_state;
}

}  // namespace vz::shell
