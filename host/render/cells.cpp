/*
 * Keeps one shared table of game addresses, all 0 until resolve_cells fills it from the image.
 */
#include "host/render/cells.h"

#include "host/machine/image.h"

namespace vz::render {

GameCells& cells() {
  static GameCells c;
  return c;
}

void resolve_cells() {
  GameCells& c = cells();
// The field's own name is the lookup string, so renaming a field changes which game symbol is
// sought; a field not listed below keeps its 0.
#define VZ_CELL(n) c.n = image_require(#n).addr()
  VZ_CELL(dlists);
  VZ_CELL(f_auto_erase);
  VZ_CELL(irqskye);
  VZ_CELL(worldtlx);
  VZ_CELL(worldtly);
  VZ_CELL(worldtly_t);
  VZ_CELL(scrolly);
  VZ_CELL(f_only_t);
  VZ_CELL(f_shadows);
  VZ_CELL(ground_y);
  VZ_CELL(p1_shadadj);
  VZ_CELL(p2_shadadj);
  VZ_CELL(p1_obj);
  VZ_CELL(p2_obj);
  VZ_CELL(f_game_paused);
  VZ_CELL(BGND_BRIGHTNESS);
  VZ_CELL(f_inversus);
#undef VZ_CELL
}

}  // namespace vz::render
