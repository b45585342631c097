// Shaded and z-buffered lines and trapezoids of the packed-pixel drivers at 8, 15/16, 24 and
// 32 bits. One family of bodies serves every depth: they differ only in the pixel writer, the
// packing of RGB channels and the width of a z cell.
//
// Lines take 16.16 end points (drawn from the left end), colours in 16.16 and 32-bit z. The
// trapezoids read and advance the current context's trapezoid block; they do not clip. A
// pixel passes the depth test when its z is greater than the stored one: signed for the flat
// and colour-index routines, unsigned for the RGB and dithered ones.
#pragma once

#include "dov/dc.h"

// The routines of a depth `N` (8, 16, 24, 32) that do not depend on the channel order: the
// colour-index ones and the flat dithered z ones (halftoned at 8 bits, the plain colour deeper).
#define DOV_SHADED_INDEX_DECLS(N)                                                                 \
  void PACKED##N##_cLine(fix32_t x1, fix32_t y1, fix32_t c1, fix32_t x2, fix32_t y2, fix32_t c2); \
  void PACKED##N##_cTrap();                                                                       \
  void PACKED##N##_zLine16(fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2,            \
                           int32_t z2);                                                           \
  void PACKED##N##_zLine32(fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2,            \
                           int32_t z2);                                                           \
  void PACKED##N##_czLine16(fix32_t x1, fix32_t y1, int32_t z1, fix32_t c1, fix32_t x2,           \
                            fix32_t y2, int32_t z2, fix32_t c2);                                  \
  void PACKED##N##_czLine32(fix32_t x1, fix32_t y1, int32_t z1, fix32_t c1, fix32_t x2,           \
                            fix32_t y2, int32_t z2, fix32_t c2);                                  \
  void PACKED##N##_zTrap16();                                                                     \
  void PACKED##N##_zTrap32();                                                                     \
  void PACKED##N##_czTrap16();                                                                    \
  void PACKED##N##_czTrap32();                                                                    \
  void PACKED##N##_zDitherLine16(fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2,      \
                                 int32_t z2);                                                     \
  void PACKED##N##_zDitherLine32(fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2,      \
                                 int32_t z2);                                                     \
  void PACKED##N##_zDitherTrap16();                                                               \
  void PACKED##N##_zDitherTrap32();

// The RGB routines of a channel order `N` (8, 15, 16, 24RGB, 24BGR, 32ARGB, ...).
#define DOV_SHADED_RGB_DECLS(N)                                                                    \
  void PACKED##N##_rgbLine(fix32_t x1, fix32_t y1, fix32_t r1, fix32_t g1, fix32_t b1, fix32_t x2, \
                           fix32_t y2, fix32_t r2, fix32_t g2, fix32_t b2);                        \
  void PACKED##N##_rgbTrap();                                                                      \
  void PACKED##N##_rgbzLine16(fix32_t x1, fix32_t y1, int32_t z1, fix32_t r1, fix32_t b1,          \
                              fix32_t g1, fix32_t x2, fix32_t y2, int32_t z2, fix32_t r2,          \
                              fix32_t b2, fix32_t g2);                                             \
  void PACKED##N##_rgbzLine32(fix32_t x1, fix32_t y1, int32_t z1, fix32_t r1, fix32_t b1,          \
                              fix32_t g1, fix32_t x2, fix32_t y2, int32_t z2, fix32_t r2,          \
                              fix32_t b2, fix32_t g2);                                             \
  void PACKED##N##_rgbzTrap16();                                                                   \
  void PACKED##N##_rgbzTrap32();

DOV_SHADED_INDEX_DECLS(8)
DOV_SHADED_INDEX_DECLS(16)
DOV_SHADED_INDEX_DECLS(24)
DOV_SHADED_INDEX_DECLS(32)
DOV_SHADED_RGB_DECLS(8)
DOV_SHADED_RGB_DECLS(15)
DOV_SHADED_RGB_DECLS(16)
DOV_SHADED_RGB_DECLS(24RGB)
DOV_SHADED_RGB_DECLS(24BGR)
DOV_SHADED_RGB_DECLS(32ARGB)
DOV_SHADED_RGB_DECLS(32ABGR)
DOV_SHADED_RGB_DECLS(32RGBA)
DOV_SHADED_RGB_DECLS(32BGRA)

// Fill a context's shaded slots, its 16- and 32-bit z groups and the emulated polygons and
// z-buffer routines, by depth and channel order.
void PACKED8_installShaded(DOVDC* dc);
void PACKED16_installShaded(DOVDC* dc);
void PACKED24_installShaded(DOVDC* dc);
void PACKED32_installShaded(DOVDC* dc);
