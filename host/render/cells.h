// The game cells the renderer reads, found by name in the game's image once it is laid out.
// A name the game does not declare stops the start, naming it. Tests may point cells at words
// of their own; a cell left at 0 reads as 0 and ignores writes.
#pragma once

#include "host/machine/memory.h"

namespace vz::render {

struct GameCells {
  u32 dlists = 0, f_auto_erase = 0, irqskye = 0, worldtlx = 0, worldtly = 0, worldtly_t = 0,
      scrolly = 0, f_only_t = 0, f_shadows = 0, ground_y = 0, p1_shadadj = 0, p2_shadadj = 0,
      p1_obj = 0, p2_obj = 0, f_game_paused = 0, BGND_BRIGHTNESS = 0, f_inversus = 0;
};

GameCells& cells();
// Looks every cell up in the image by its name.
void resolve_cells();

inline i32 cell32(u32 addr) { return addr ? rd32s(addr) : 0; }
inline i16 cell16(u32 addr) { return addr ? rd16s(addr) : 0; }
inline void set_cell32(u32 addr, u32 v) {
  if (addr) wr32(addr, v);
}

}  // namespace vz::render
