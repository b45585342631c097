#include "app/replay.h"

#include <cstdio>
#include <string>

#include "app/game_host.h"
#include "app/program_subsystems.h"
#include "dov/dovwin/libraries.h"
#include "dov/state.h"
#include "host/input/input.h"
#include "host/machine/host.h"
#include "host/startup/shell_state.h"
#include "host/startup/subsystems.h"
#include "host/startup/winmain.h"
#include "host/window/gm.h"
#include "platform/ddraw/control.h"
#include "platform/mss/mss.h"
#include "platform/win32/headless.h"
#include "platform/win32/script.h"
#include "platform/win32/user.h"

namespace vz::app {

namespace {

// A replay sets no network game up. A recording holds a network game only from its first frame
// (one that came up later started the recording again); one asked for later in it did not come
// up, and the local pass that followed is what it holds.
class ReplaySubsystems : public ProgramSubsystems {
 public:
  bool set_up_network_game() override { return false; }
};

}  // namespace

std::vector<u64> replay(const Recording& r) { return replay(r, ReplayOptions{}); }

std::vector<u64> replay(const Recording& r, const ReplayOptions& options) {
  // Whatever an earlier run in this process left behind goes first.
  platform::win32::headless::reset();
  platform::ddraw::reset();
  DOV_resetState();
  DOVWIN_resetState();
  window::GM_resetState();
  platform::mss::select_device(platform::mss::Device::headless);
  shell::reset_host_state();
  shell::state().claims_one_copy = false;
  input::reset_input();
  input::set_scripted_pads(r.pads);
  if (options.input_script && *options.input_script) {
    std::string error;
    if (!platform::win32::load_script(options.input_script, &error))
      std::fprintf(stderr, "replay: %s\n", error.c_str());
  }

  std::vector<u64> hashes;
  GameHost host;
  host.replay(&r, options.open_ended);
  if (options.hash_frames) host.hash_to(&hashes);
  if (options.hash_lines) host.hash_to(options.hash_lines);
  host.after_frame(options.after_frame, options.context);
  ReplaySubsystems program;
  struct Installed {
    HostServices* previous;
    ~Installed() {
      shell::set_subsystems(nullptr);
      set_host(previous);
    }
  } installed{set_host(&host)};
  shell::set_subsystems(&program);
  std::string command_line = options.command_line ? options.command_line : "";
  try {
    shell::WinMain(win32::GetModuleHandle(nullptr), nullptr, command_line.data(),
                   win32::SW_SHOWNORMAL);
  } catch (const ReplayEnd&) {}
  host.replay(nullptr);
  return hashes;
}

}  // namespace vz::app
