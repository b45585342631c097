// vzreplay: plays a recording made with `vzquenary --record=FILE` through the program's own
// start-up and host, headless and as fast as it runs, and prints one line per frame pass as it is
// computed: the frame number and the game-state hash, as `vzquenary --hashes=FILE` wrote them for
// the run. Output that cannot be written stops it with a message and exit status 1.
// The game's data set is found as the program finds it (VZ_DATA, else beside the program).
//
//   vzreplay [--poison] FILE
//
// --poison fills the registers a sleep clobbers with garbage on every resume, as the tests do; a
// run whose hashes change with it depends on a register it must not rely on. Two replays, or a
// replay and a replay with --poison, are compared with diff: the first differing line is the
// first frame at which the runs part.
#include <cstdio>
#include <cstring>
#include <string>

#include "source/app/recording.h"
#include "source/app/replay.h"
#include "source/machine/regs.h"

int main(int argc, char** argv) {
  std::string path;
  bool poison = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--poison") == 0)
      poison = true;
    else if (path.empty() && argv[i][0] != '-')
      path = argv[i];
    else
      path.clear(), i = argc;
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: vzreplay [--poison] FILE\n");
    return 2;
  }
  vz::app::Recording r;
  std::string error;
  if (!vz::app::load_recording(path, r, error)) {
    std::fprintf(stderr, "vzreplay: %s\n", error.c_str());
    return 2;
  }
  vz::poison_on_resume = poison;
  vz::app::ReplayOptions options;
  options.hash_lines = stdout;
  std::vector<vz::u64> hashes = vz::app::replay(r, options);
  // The game quit, or never started (another copy holds this directory), before the end.
  if (hashes.size() != r.pads.size()) {
    std::fprintf(stderr, "vzreplay: the game ended after %zu of %zu frames\n", hashes.size(), r.pads.size());
    return 1;
  }
  return 0;
}
