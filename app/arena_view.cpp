#include "app/arena_view.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "host/data/heap.h"
#include "host/loaders/backgrounds.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"
#include "host/render/driver.h"
#include "host/render/raster.h"
#include "host/render/vram.h"
#include "host/sound/sound.h"
#include "host/window/gm.h"

namespace vz::app {
namespace {

// The arena as a round builds it: fresh heaps and display, the background loaded and processed,
// then the record with its planes.
void build_arena(int arena) {
  data::ResetHeap();
  render::ResetDisplaySystem();
  sound::ResetSoundMemory();
  pinit();
  oinit();
  rA2 = u32(arena);
  loaders::LoadBackground();
  rA11 = u32(arena);
  do_a11_background();
  multi_plane();
}

}  // namespace

std::uint64_t frame_hash() {
  const u16* px = render::surface_of(window::state().SysMemDC);
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (int i = 0; i < render::kScreenW * render::kScreenH; ++i) {
    h = (h ^ (px[i] & 0xFF)) * 0x100000001B3ull;
    h = (h ^ (px[i] >> 8)) * 0x100000001B3ull;
  }
  return h;
}

void run_arena_view(int arena) {
  build_arena(arena);
  // Back and forth between the edges at the camera's 2-pixel rate.
  bool right = true;
  while (!exit_to_dos.get() && !bStartNetGame.get()) {
    prcdsp();  // the arena's scenery moves
    const i32 x = whole(worldtlx.get());
    if (x >= right_edge.get()) right = false;
    if (x <= left_edge.get()) right = true;
    call(right ? a_ss_20000 : a_ss_20000_neg);
    display();
    multi_plane();
    host().SpriteDriver();
  }
}

namespace {
// The frame as a binary PPM picture; false when it could not be written whole.
bool write_picture(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fprintf(f, "P6 %d %d 255\n", render::kScreenW, render::kScreenH) > 0;
  const u16* px = render::surface_of(window::state().SysMemDC);
  for (int i = 0; ok && i < render::kScreenW * render::kScreenH; ++i) {
    const u16 c = render::game_colour(px[i]);  // 5:5:5, red low
    const unsigned char rgb[3] = {static_cast<unsigned char>((c & 31) << 3),
                                  static_cast<unsigned char>((c >> 5 & 31) << 3),
                                  static_cast<unsigned char>((c >> 10 & 31) << 3)};
    ok = std::fwrite(rgb, 1, 3, f) == 3;
  }
  return std::fclose(f) == 0 && ok;
}
}  // namespace

int run_arena_hashes(const std::string& pictures) {
  int n = 0;
  for (; n < int(kArenas) && !exit_to_dos.get(); ++n) {
    build_arena(n);
    render::DrawFrame(window::state().SysMemDC);
    // Every line and picture is checked as it goes: a table cut short must not pass.
    if (std::printf("arena %d %016llx\n", n, static_cast<unsigned long long>(frame_hash())) < 0 ||
        std::fflush(stdout) != 0) {
      std::fprintf(stderr, "vzquenary: --arena-hashes cannot write the table: %s\n",
                   std::strerror(errno));
      return 1;
    }
    const std::string picture = pictures + "/arena" + std::to_string(n) + ".ppm";
    if (!pictures.empty() && !write_picture(picture)) {
      std::fprintf(stderr, "vzquenary: --arena-hashes cannot write %s: %s\n", picture.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  // A short table must not pass for the whole one.
  if (n < int(kArenas)) {
    std::fprintf(
        stderr,
        "vzquenary: --arena-hashes stopped after %d of %d arenas (the program was asked to exit)\n",
        n, int(kArenas));
    return 1;
  }
  return 0;
}

}  // namespace vz::app
