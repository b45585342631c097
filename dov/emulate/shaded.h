// The software rasteriser's smooth-shaded and z-buffered polygons and the z-buffer itself.
//
// Triangles and quadrilaterals are cut into trapezoids between two vertex chains; each
// trapezoid goes to the driver's own trapezoid slot while the software-polygon flag is clear
// and every vertex lies inside the device clip rectangle, else to the clipping, pixel-by-pixel
// fillers here. They draw on the current context copy.
//
// The z-buffer holds one line per pixel line of the context and, after them, the column
// z-offset table (the context's `zShare`), indexed by absolute column. Larger z is nearer.
#pragma once

#include "dov/dc.h"

// Vertex layouts (16.16 x, y and colours; z a 32-bit depth).
struct cvtx_t {
  fix32_t c, x, y;
};
struct rgbvtx_t {
  fix32_t r, g, b, x, y;
};
struct zvtx_t {
  fix32_t x, y;
  int32_t z;
};
struct czvtx_t {
  fix32_t c, x, y;
  int32_t z;
};
struct rgbzvtx_t {
  fix32_t r, g, b, x, y;
  int32_t z;
};

// Shaded polygons without depth.
void __EMU__cTri(const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset);
void __EMU__rgbTri(const void* v1, const void* v2, const void* v3, fix32_t xOffset,
                   fix32_t yOffset);
void __EMU__cQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,
                  fix32_t yOffset);
void __EMU__rgbQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,
                    fix32_t yOffset);
void __EMU__cTrap();
void __EMU__rgbTrap();

// Z-buffered polygons.
void __EMU__zTri(const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset,
                 int32_t zOffset);
void __EMU__czTri(const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset,
                  int32_t zOffset);
void __EMU__rgbzTri(const void* v1, const void* v2, const void* v3, fix32_t xOffset,
                    fix32_t yOffset, int32_t zOffset);
void __EMU__zQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,
                  fix32_t yOffset, int32_t zOffset);
void __EMU__czQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,
                   fix32_t yOffset, int32_t zOffset);
void __EMU__rgbzQuad(const void* v1, const void* v2, const void* v3, const void* v4,
                     fix32_t xOffset, fix32_t yOffset, int32_t zOffset);
void __EMU__zTrap16();
void __EMU__zTrap32();
void __EMU__czTrap16();
void __EMU__czTrap32();
void __EMU__rgbzTrap16();
void __EMU__rgbzTrap32();

// The z-buffer.
int __EMU__zBegin(DOVDC* dc, int zbits);
void __EMU__zClear16(int left, int top, int right, int bottom, int32_t z);
void __EMU__zClear32(int left, int top, int right, int bottom, int32_t z);
// Another context starts using the z-buffer `zbuffer`.
void DOV_zRetain_(void* zbuffer);
// The context lets go of its z-buffer; the buffer is freed with its last user.
void DOV_zRelease_(DOVDC* dc);
// Number of contexts using a z-buffer.
int DOV_zUsers_(const void* zbuffer);

// Fills the emulated slots of the shaded and z-buffered polygons, zBegin and the z clears of
// the 16- and 32-bit z groups (the drivers add their own lines and trapezoids).
void __EMU__installShaded(DOVDC* dc);
