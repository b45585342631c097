// vzreplay: plays a recording made with `vzquenary --record=FILE` through the program's own
// start-up and host, headless and as fast as it runs, and prints one line per frame pass as it is
// computed: the frame number and the game-state hash, as `vzquenary --hashes=FILE` wrote them for
// the run. Output that cannot be written stops it with a message and exit status 1.
// The game's data set is found as the program finds it (VZ_DATA, else beside the program).
//
//   vzreplay [--poison] [--shots=DIR:F1,F2,...] FILE
//
// --poison fills the registers a sleep clobbers with garbage on every resume, as the tests do; a
// run whose hashes change with it depends on a register it must not rely on. Two replays, or a
// replay and a replay with --poison, are compared with diff: the first differing line is the
// first frame at which the runs part; a build with VZ_POISON_TRACE also names each read of the
// poison (host/machine/regs.h). --shots writes the picture the listed frame passes presented
// as DIR/frameN.ppm, for looking at a run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "app/recording.h"
#include "app/replay.h"
#include "host/machine/regs.h"
#include "platform/win32/headless.h"

namespace {

struct Shots {
  std::string dir;
  std::set<vz::u32> frames;
  bool failed = false;
};

// Writes the last presented picture when the frame pass is one of those asked for.
void shoot(vz::u32 frame, void* context) {
  Shots& shots = *static_cast<Shots*>(context);
  if (!shots.frames.count(frame)) return;
  const vz::platform::win32::headless::Frame* f = vz::platform::win32::headless::last_frame();
  if (!f) return;
  const std::string path = shots.dir + "/frame" + std::to_string(frame) + ".ppm";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "vzreplay: cannot write %s\n", path.c_str());
    shots.failed = true;
    return;
  }
  std::fprintf(out, "P6\n%d %d\n255\n", f->width, f->height);
  for (std::uint32_t c : f->xrgb) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16),
                                  static_cast<unsigned char>(c >> 8),
                                  static_cast<unsigned char>(c)};
    std::fwrite(rgb, 1, 3, out);
  }
  const bool bad = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || bad) {
    std::fprintf(stderr, "vzreplay: cannot write %s\n", path.c_str());
    shots.failed = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  bool poison = false;
  Shots shots;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--poison") == 0) {
      poison = true;
    } else if (std::strncmp(argv[i], "--shots=", 8) == 0 && std::strchr(argv[i], ':')) {
      const char* colon = std::strchr(argv[i], ':');
      shots.dir.assign(argv[i] + 8, static_cast<std::size_t>(colon - (argv[i] + 8)));
      for (const char* at = colon + 1; *at;) {
        char* end = nullptr;
        shots.frames.insert(static_cast<vz::u32>(std::strtoul(at, &end, 10)));
        at = *end == ',' ? end + 1 : end + std::strlen(end);
      }
    } else if (path.empty() && argv[i][0] != '-') {
      path = argv[i];
    } else {
      path.clear(), i = argc;
    }
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: vzreplay [--poison] [--shots=DIR:F1,F2,...] FILE\n");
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
  if (!shots.frames.empty()) {
    options.after_frame = shoot;
    options.context = &shots;
  }
  std::vector<vz::u64> hashes = vz::app::replay(r, options);
  if (shots.failed) return 1;
  // The game quit, or never started (another copy holds this directory), before the end.
  if (hashes.size() != r.pads.size()) {
    std::fprintf(stderr, "vzreplay: the game ended after %zu of %zu frames\n", hashes.size(),
                 r.pads.size());
    return 1;
  }
  return 0;
}
