// vz_screen_shots RECORDING OUT [EVERY] [FIRST] [WINNER]: plays a recording headless as vzreplay
// does and writes every EVERY-th presented picture from frame FIRST on as
// OUT_<frame>_<game state>.ppm, for looking at what the screens draw. WINNER presets both players'
// characters in the first 100 frames (a treasure recording's ending is then that character's).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/recording.h"
#include "app/replay.h"
#include "game/data/vars.h"
#include "tests/support/screen_frames.h"

namespace {

struct Shots {
  std::string out;
  unsigned every = 30, first = 0;
  int winner = -1;
};

void shoot(vz::u32 frame, void* context) {
  const Shots& s = *static_cast<const Shots*>(context);
  if (frame < 100 && s.winner >= 0) {
    vz::p1_char.set(static_cast<vz::i16>(s.winner));
    vz::p2_char.set(static_cast<vz::i16>(s.winner));
  }
  if (frame < s.first || (frame - s.first) % s.every) return;
  const vz::test::Picture p = vz::test::presented_picture();
  if (p.xrgb.empty()) return;
  char name[64];
  std::snprintf(name, sizeof name, "_%06u_%02X.ppm", frame, unsigned(vz::gstate.get()) & 0xFF);
  vz::test::write_ppm(s.out + name, p);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vz_screen_shots RECORDING OUT [EVERY] [FIRST] [WINNER]\n");
    return 2;
  }
  vz::app::Recording r;
  std::string error;
  if (!vz::app::load_recording(argv[1], r, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Shots s{argv[2]};
  if (argc > 3) s.every = unsigned(std::max(1, std::atoi(argv[3])));
  if (argc > 4) s.first = unsigned(std::max(0, std::atoi(argv[4])));
  if (argc > 5) s.winner = std::atoi(argv[5]);
  vz::app::ReplayOptions o;
  o.after_frame = shoot;
  o.context = &s;
  vz::app::replay(r, o);
  return 0;
}
