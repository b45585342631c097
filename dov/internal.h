// Helpers shared by the library's own modules (not part of the programming interface).
#pragma once

#include "dov/dov.h"

// Largest width or height of a context: coordinates travel as 16-bit values in scan lists.
inline constexpr int DOV_MAX_COORD = 32767;

// Palette size of a context: maximum colour + 1 for palette contexts, 256 otherwise.
inline int DOV_paletteSize_(const DOVDC* dc) {
  return dc->mi.maxColor < 256 ? static_cast<int>(dc->mi.maxColor) + 1 : 256;
}

// Destroys every context of a context list.
void DOV_destroyAll_(LST_list*& list);

// The shared block (g_state) of a driver module: made zeroed with its first context and
// counted once per context; false (with -10) when there is no memory.
bool DOV_attachDriverState_(DOVDC* dc, int module);
// Drops a context's count on its block and frees the block with the last one; a block that is
// not the module's is a fatal internal error.
void DOV_releaseDriverState_(DOVDC* dc, int module);

// The record that drawing on `dc` must change: the live copy while it is current.
inline DOVDC& DOV_live_(DOVDC* dc) { return dc == __DOV_dcPtr ? __DOV_dc : *dc; }
inline const DOVDC& DOV_live_(const DOVDC* dc) { return dc == __DOV_dcPtr ? __DOV_dc : *dc; }
