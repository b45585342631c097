// The unchained 256-colour VGA modes 6-9 ("VGAX.DRV", Mode X): their mode table and the register
// program that turns BIOS mode 13h into the planar layout (pixel x in plane x mod 4 at byte
// x / 4 of an 80-byte row), so that several pages fit in video memory.
#pragma once

#include <cstdint>

#include "dov/dov.h"

constexpr int VGAX_FIRST_MODE = 6;
constexpr int VGAX_MODE_COUNT = 4;
extern gmode_t VGAX_modes[VGAX_MODE_COUNT];

// A CRTC program: the miscellaneous-output value, then index/value pairs.
struct VGAX_tweak_t {
  uint8_t misc;
  int count;
  const uint8_t (*regs)[2];
};
// Indexed by mode number (6-9).
const VGAX_tweak_t* VGAX_tweaks(int mode);

// After BIOS mode 13h: chain-4 off, the mode's timing and addressing, and the sequencer index
// left on the map mask so drawing writes only 3C5h to choose planes. A mode outside 6-9 is
// refused (false) and nothing is written.
bool EnterModeX(int mode);
