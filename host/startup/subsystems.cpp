/*
 * Keeps one current Subsystems pointer, which starts at a built-in default object so that calls
 * work before an installation.
 */
#include "host/startup/subsystems.h"

#include "host/network/network.h"
#include "host/startup/xvbe.h"

namespace vz::shell {
namespace {
Subsystems g_defaults;
Subsystems* g_current = &g_defaults;
}  // namespace

int Subsystems::XV_install(const char* dir, int ignoreVBE, int flags) {
  // Without shell:: the name would find this member and recurse.
  return shell::XV_install(dir, ignoreVBE, flags);
}
void Subsystems::XV_exit() { shell::XV_exit(); }
bool Subsystems::set_up_network_game() {
  return network::startup_direct_play() && network::await_session();
}

Subsystems& subsystems() { return *g_current; }

Subsystems* set_subsystems(Subsystems* s) {
  // The defaults are returned as nullptr, so handing the result back restores them. Nothing here
  // deletes `s`; it must outlive its use.
  Subsystems* old = g_current == &g_defaults ? nullptr : g_current;
  g_current = s ? s : &g_defaults;
  return old;
}

}  // namespace vz::shell
