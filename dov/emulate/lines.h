// The software rasteriser's lines and spans: what a driver without routines of its own installs
// in the line, stipple, shaded-line, scan-line, scan-list and colour-scan slots. They work on the
// current context copy and draw through its pixel slots; coordinates are device coordinates.
#pragma once

#include "dov/types.h"

void __EMU__line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void __EMU__stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void __EMU__fatPenLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
// Components are 16.16 values of 0-255.
void __EMU__rgbLine(fix32_t x1, fix32_t y1, fix32_t r1, fix32_t g1, fix32_t b1, fix32_t x2,
                    fix32_t y2, fix32_t r2, fix32_t g2, fix32_t b2);
void __EMU__scanLine(int y, int x1, int x2);
void __EMU__drawScanList(int y, int count, const int16_t* scans);
// Rows of the rectangle through the current group's scanLine.
void __EMU__fillRect(int left, int top, int right, int bottom);
// The trapezoid block's rows through the current group's scanLine, clipped to the device clip
// rectangle; y and the edges move on, the count stays.
void __EMU__trap();
void __EMU__getArcCoords(arcCoords_t* coords);

int __EMU__scanRightForColor(int x, int y, color_t color);
int __EMU__scanLeftForColor(int x, int y, color_t color);
int __EMU__scanRightWhileColor(int x, int y, color_t color);
int __EMU__scanLeftWhileColor(int x, int y, color_t color);
