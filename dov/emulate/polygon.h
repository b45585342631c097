// The software rasteriser's filled polygons: convex polygons, triangles and quadrilaterals cut
// into trapezoids between two vertex chains, and any polygon by the odd-even rule through an
// edge table. Vertices are 16.16 (x, y) pairs, `stride` bytes apart, moved by the offsets; they
// draw on the current context copy.
//
// A polygon goes to the driver's own trapezoid or span routine only while the software-polygon
// flag is clear and its bounding box lies inside the device clip rectangle; otherwise it is
// clipped row by row in software. Any write mode other than replace sets the flag for good.
#pragma once

#include "dov/types.h"

void __EMU__polygon(int count, const void* vertices, int stride, fix32_t xOffset, fix32_t yOffset);
void __EMU__complexPolygon(int count, const void* vertices, int stride, fix32_t xOffset,
                           fix32_t yOffset);
void __EMU__tri(const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, fix32_t xOffset,
                fix32_t yOffset);
void __EMU__quad(const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, const fxpoint_t* v4,
                 fix32_t xOffset, fix32_t yOffset);
