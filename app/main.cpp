// vzquenary: the program. Hands the command line to WinMain as one line of blank-separated
// arguments, the way the host expects it, after taking out the developer options
// (app/switches.cpp reads them):
//   --test-card      a moving test card instead of the game (checks the display path)
//   --check-data[=N] loads every fighter and background in turn and draws each through the
//                    renderer, holding each screen N frames (1-3600, default 1), and reads every stream
//                    and CD track; the exit status is 1 when any frame failed, any sound bank or
//                    sound file was refused, or the check was stopped before its end
//   --record=FILE    writes the run's seed and every frame's pad word to FILE (see tools/replay)
//   --pads=FILE      plays the pad words of a recording in place of the keyboard and joysticks
//                    from its seed, one-button option (b1Butt) and treasure option, then quits
//                    (in a network game only their low half is this machine's, and the session's
//                    seed stands); a file of no frames is refused
//   --hashes=FILE    writes every frame's game-state hash to FILE, as vzreplay prints them
//                    (--pads, --record and --hashes naming one file between two of them, or an
//                    output naming one of the program's own files, are refused, exit status 2,
//                    before any file is read or written)
//   --trace-flow     writes a line to standard error whenever the game state, the round or the
//                    round wins change, or the round clock runs out (see app/flow_trace.h)
//   --trace-fighters the --trace-flow lines, and a line whenever a fighter's position, facing,
//                    action word, bars, fighter id or frame change
//   --arena=N        shows arena N (0-43) with the camera sweeping from edge to edge
//   --arena-hashes[=DIR]  prints a hash of the first frame of every arena (the golden table);
//                    with DIR, also writes each frame there as arenaN.ppm
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/game_host.h"
#include "app/program_subsystems.h"
#include "app/recording.h"
#include "app/same_file.h"
#include "app/switches.h"
#include "host/input/input.h"
#include "host/network/network.h"
#include "host/startup/cmdline.h"
#include "host/startup/instance.h"
#include "host/startup/run_mode.h"
#include "host/startup/winmain.h"
#include "platform/backend/backend.h"
#include "platform/fs/write.h"
#include "platform/win32/extras.h"
#include "platform/win32/user.h"

int main(int argc, char** argv) {
  vz::platform::win32::InstallTerminationRequests();
  if (int code = vz::shell::choose_run_mode(); code >= 0) return code;

  const vz::app::ProgramOptions options = vz::app::parse_program_switches(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "%s\n", options.error.c_str());
    return vz::app::kBadSwitchExit;
  }
  if (const std::string clash = vz::app::same_file_clash(options); !clash.empty()) {
    std::fprintf(stderr, "vzquenary: %s\n", clash.c_str());
    return vz::app::kBadSwitchExit;
  }
  std::vector<char> buffer(options.command_line.begin(), options.command_line.end());
  buffer.push_back('\0');
  // The game's switches are read before any file is opened: a refused one cuts nothing.
  if (const int code = vz::shell::take_command_line(buffer.data()); code >= 0) return code;

  // A second copy in this folder stops before it opens a file the first one is writing.
  if (!vz::shell::claim_single_instance()) {
    if (!vz::shell::single_instance_error().empty()) {
      // Without the lock a second copy could truncate this one's output files.
      std::fprintf(stderr, "vzquenary: %s. The program stops.\n",
                   vz::shell::single_instance_error().c_str());
      // A player started from a desktop never sees standard error.
      if (!vz::platform::headless()) vz::shell::show_single_instance_error();
      return 1;
    }
    std::fprintf(
        stderr, "vzquenary: another copy is running in this folder (it holds %s); this one stops\n",
        vz::shell::kLockFile);
    return vz::platform::backend() == vz::platform::Backend::headless ? 1 : 0;
  }
  struct Lock {
    ~Lock() { vz::shell::release_single_instance(); }
  } lock;
  vz::app::RecordingWriter recording;
  vz::app::GameHost host;
  // The pads are read before an output is opened: pads that cannot be played cut nothing.
  if (!options.pads_path.empty()) {
    vz::app::Recording pads;
    std::string error;
    if (!vz::app::load_recording(options.pads_path, pads, error)) {
      std::fprintf(stderr, "vzquenary: cannot play pads: %s\n", error.c_str());
      return 1;
    }

    // Pads end the run at their end: a file with none has nothing to play, and is refused as
    // one cut short is, before the start-up pictures and before any output is cut.
    if (pads.pads.empty()) {
      std::fprintf(stderr, "vzquenary: cannot play pads: %s: it holds no frames\n",
                   options.pads_path.c_str());
      return 1;
    }
    host.seed_from(pads.seed_a, pads.seed_b);
    host.one_button_from(pads.b1Butt);
    host.treasure_from(pads.treasure);
    vz::input::set_scripted_pads(std::move(pads.pads));
  }
  if (!options.record_path.empty()) {
    std::string error;
    if (!recording.open(options.record_path, error)) {
      std::fprintf(stderr, "vzquenary: cannot record: %s\n", error.c_str());
      return 1;
    }
    host.record_to(&recording);
  }
  std::FILE* hashes = nullptr;
  if (!options.hashes_path.empty()) {
    std::string error;
    hashes = vz::fs::open_output(options.hashes_path, error);
    if (!hashes) {
      std::fprintf(stderr, "vzquenary: cannot write hashes: %s\n", error.c_str());
      return 1;
    }
    host.hash_to(hashes);
  }
  vz::app::FlowTrace flow(stderr, options.trace_fighters);
  if (options.trace_flow) host.trace_flow_to(&flow);
  vz::set_host(&host);
  vz::app::ProgramSubsystems program(options.run);
  vz::shell::set_subsystems(&program);
  int code = vz::shell::WinMain(win32::GetModuleHandle(nullptr), nullptr, buffer.data(),
                                win32::SW_SHOWNORMAL);
  vz::shell::set_subsystems(nullptr);
  vz::set_host(nullptr);
  // Whatever was written is checked to the close: a cut file must not pass for a whole run.
  if (hashes && std::fclose(hashes) != 0) {
    std::fprintf(stderr, "vzquenary: cannot write the hashes: %s: %s\n",
                 options.hashes_path.c_str(), std::strerror(errno));
    return 1;
  }
  if (!recording.finish()) {
    std::fprintf(stderr, "vzquenary: cannot write the recording %s\n", recording.error().c_str());
    return 1;
  }
  if ((!options.record_path.empty() || hashes) && host.frames_noted() == 0) {
    // Stopped (by a signal, or a quit) during the start-up pictures: an empty file must not
    // pass for a recorded run.
    std::string files = options.record_path;
    if (hashes) files += (files.empty() ? "" : " and ") + options.hashes_path;
    std::fprintf(stderr,
                 "vzquenary: the run stopped before its first frame: no frame was recorded (%s "
                 "left empty)\n",
                 files.c_str());
    return 1;
  }
  if (program.hashes_not_run()) {
    // The start-up pictures ran out the frames (or a quit came first): no table was made.
    std::fprintf(stderr,
                 "vzquenary: --arena-hashes stopped before any arena was hashed (the program was "
                 "asked to exit)\n");
    return 1;
  }
  if (program.check_not_run()) {
    std::fprintf(stderr,
                 "vzquenary: --check-data stopped before any screen was checked (the program was "
                 "asked to exit)\n");
    return 1;
  }
  if (program.check_failures() != 0) return 1;
  // A scripted network game whose two games parted has not played what it was given.
  if (vz::network::parted_frame() != 0 && vz::platform::headless()) return vz::network::kPartedExit;
  return code;
}
