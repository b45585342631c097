// A renderer scene for tests and benchmarks: the graphics library with the 320x240 memory context
// at 15 or 16 bits per pixel, the renderer at its start-up state, the game cells it reads pointed
// at words of their own, generated art loaded, and helpers that build display objects, planes and
// display-list sets in game memory. The machine must be booted.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dov/dov.h"
#include "game/kernel/objects.h"
#include "host/machine/host.h"
#include "host/render/cells.h"
#include "host/render/driver.h"
#include "tools/testart/testart.h"

namespace vz::render::test {

// An FNV-1a hash of the surface's 320 x 240 pixels.
uint64_t surface_hash(const u16* px);
// Writes the surface as a 24-bit BMP; answers the path.
std::string write_bmp(const u16* px, int bpp, const std::string& name);

// The scene art: bank 1 (RLE), 2 (Huffman), 3 (bq): the images 100x150, 40x30, 64x64 figures;
// bank 30 (bq, 4-bit text) one 32x16 figure of colours 1-15; bank 31 resident: two 8-bit pages
// and one 4-bit page, its palette 79 the floor's. Palettes of banks 1-3: 0 (256 entries) and 1
// (16 entries).
struct SceneArt {
  tools::codec::Bank rle, huff, bq, text;
};
const SceneArt& scene_art();

class Scene {
 public:
  // (Re)opens everything at `bpp` (15 or 16); false when the library refuses the context.
  bool open(int bpp);
  void close();

  // Loads `bank` bytes into game memory as art bank `number` and places `palettes` for it.
  void load_bank(int number, const tools::codec::Bank& bank,
                 const std::vector<std::vector<uint16_t>>& palettes);
  // Copies bytes into a fresh block of game memory.
  u32 put_bytes(const std::vector<uint8_t>& bytes);
  // A zeroed display object: unscaled, palette 0, player 1's id, screen-fixed at (x, y), its
  // own frame of group 0.
  u32 new_obj(u32 osag, int w, int h, int x, int y);
  // A list-head cell holding `objs` linked in order.
  u32 plane(const std::vector<u32>& objs);
  // The display-list set, rows {first, second}; also set as the current set.
  u32 set(const std::vector<std::pair<u32, u32>> rows);
  u32 zero_x() const { return zero_; }
  // The floor of `height` rows at the background bank's first page; `speed` the scroll speed
  // cell's value and texel `u` at the left edge of every row when there is no perspective step.
  void floor_at(int u, i32 speed = 0, int height = 40);
  // A frame: the list built and drawn, nothing presented.
  void frame();
  u16* px() { return surface_of(dc); }
  u16 at(int x, int y) { return px()[y * 320 + x]; }

  void set16(u32 GameCells::*c, i16 v) { wr16(cells().*c, u16(v)); }
  void set32(u32 GameCells::*c, i32 v) { wr32(cells().*c, u32(v)); }

  DOVDC* dc = nullptr;
  int bpp = 16;

 private:
  u32 zero_ = 0;
  u32 shapes_ = 0;
  u32 speed_ = 0;
};

}  // namespace vz::render::test
