// The software rasteriser's text: bitmap strings through the mono-image slot in four
// directions, and vector glyphs through the line slot. Device coordinates.
#pragma once

#include "dov/types.h"

void __EMU__drawStrBitmap(int x, int y, const char* str);
void __EMU__drawCharVec(int x, int y, const uint8_t* strokes, int szNumerx, int szNumery,
                        int szDenomx, int szDenomy);
