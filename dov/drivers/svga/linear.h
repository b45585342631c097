// The linear display drivers' drawing set-up, shared by every display driver that draws packed
// pixels straight into display memory.
#pragma once

#include "dov/dov.h"

palette_t* SVGA_getDefaultPalette(DOVDC* dc);

// The window-system, palette and attribute slots of a display context, the pixel format, then
// the 8-bit packed routines (the palette snow level starts at 256).
void LINEAR8_initInternal(DOVDC* dc);
// The same at 15/16, 24 and 32 bits, with the colour slots of the library.
void LINEAR16_initInternal(DOVDC* dc);
void LINEAR24_initInternal(DOVDC* dc);
void LINEAR32_initInternal(DOVDC* dc);
