// Writes seed inputs of the game-data checkers' fuzz targets into <dir>/script, <dir>/frame_list
// and <dir>/block_module: sound data and a few near misses of each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/kernel/anim.h"

namespace {

using Words = std::vector<vz::u32>;

void write(const std::filesystem::path& dir, const std::string& name, const Words& words) {
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  for (vz::u32 w : words)
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(w >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus dir>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  using namespace vz;
  // Scripts start at the input's first byte; frames are plain words.
  write(root / "script", "frames", {0xA, 0xB, 0});
  write(root / "script", "loop", {0xA, kAniFlip, kAniJump, 0, 0});
  write(root / "script", "slave_step", {kAniSlani, 0xB, 0xA, 0});
  write(root / "script", "slave_step_jump", {kAniSlani, kAniJump, 0x100, 0});
  write(root / "script", "ochar_jump", {kAniOcharJump, 3, 0, 0xA, 0});
  write(root / "frame_list", "sound", {kListFrameBit | 1, kListFlagsWord << 16, kListLoop, 0, 0});
  write(root / "frame_list", "loop_forward", {kListLoop, 0x40, kListFrameBit, 0});
  // Module: 4 bytes, count (i16) and list offset (u32) at 4..9, then blocks of 10 bytes.
  write(root / "block_module", "two_blocks",
        {0, 0x00000002, 0x00000010, 0x00010000, 0, 0x00020000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return 0;
}
