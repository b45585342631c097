// Fixture of the renderer: a fresh machine and graphics library, the 320x240 memory context at
// 15 or 16 bits per pixel, the renderer at its start-up state, the game cells it reads pointed
// at test words, and helpers that load generated art and build display objects, planes and
// display-list sets in game memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dov/dov.h"
#include "dov/drivers/packed/packed.h"
#include "game/kernel/objects.h"
#include "source/machine/host.h"
#include "source/render/cells.h"
#include "source/render/driver.h"
#include "tests/support/machine_test.h"
#include "tools/testart/testart.h"

namespace vz::render::test {

// An FNV-1a hash of the surface's 320 x 240 pixels.
uint64_t surface_hash(const u16* px);
// Writes the surface as a 24-bit BMP; answers the path.
std::string write_bmp(const u16* px, int bpp, const std::string& name);

class RenderTest : public vz::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    open(16);
  }
  void TearDown() override;

  // (Re)opens everything at `bpp` (15 or 16).
  void open(int bpp);

  // Loads `bank` bytes into game memory as art bank `number` and places `palettes` for it.
  void load_bank(int number, const tools::codec::Bank& bank,
                 const std::vector<std::vector<uint16_t>>& palettes);
  // Copies bytes into a fresh block of game memory.
  u32 put_bytes(const std::vector<uint8_t>& bytes);
  // A zeroed display object: unscaled, palette 0, player 1's id, at (x, y) in whole units.
  u32 new_obj(u32 osag, int w, int h, int x, int y);
  // A list-head cell holding `objs` linked in order.
  u32 plane(const std::vector<u32>& objs);
  // The display-list set, rows {first, second}; also set as the current set.
  u32 set(const std::vector<std::pair<u32, u32>> rows);
  u32 zero_x() const { return zero_; }
  // A frame: the list built and drawn, nothing presented.
  void frame();
  u16* px() { return surface_of(dc); }
  u16 at(int x, int y) { return px()[y * 320 + x]; }
  // Expects the surface to hash to `golden` at the current depth, writing a BMP when not.
  void expect_golden(const std::string& name, uint64_t golden);

  void cell16(u32 GameCells::*c, i16 v) { wr16(cells().*c, u16(v)); }
  void cell32(u32 GameCells::*c, i32 v) { wr32(cells().*c, u32(v)); }

  DOVDC* dc = nullptr;
  int bpp = 16;
  FrameHooks hooks;

 private:
  u32 zero_ = 0;
  u32 shapes_ = 0;
};

// The scene art: bank 1 (RLE), 2 (Huffman), 3 (bq): the images 100x150, 40x30, 64x64 figures;
// bank 30 (bq, 4-bit text) one 32x16 figure of colours 1-15; bank 31 resident: two 8-bit pages
// and one 4-bit page, its palette 79 the floor's. Palettes of banks 1-3: 0 (256 entries) and 1
// (16 entries).
struct SceneArt {
  tools::codec::Bank rle, huff, bq, text;
};
const SceneArt& scene_art();

}  // namespace vz::render::test
