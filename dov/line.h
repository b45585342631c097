// Lines, pixels and scan-line clipping: the current position, integer and 16.16 line calls, the
// fixed-point line engine, line clipping, the fat-pen line scanner and the clipped span routines
// that every filled shape uses.
#pragma once

#include "dov/types.h"

class DOV_ScratchUse;

// ---------------------------------------------------------------------------------------------
// Current position (viewport coordinates).
void DOV_moveToCoord(int x, int y);
void DOV_moveRelCoord(int dx, int dy);
int DOV_getX();
int DOV_getY();
void DOV_getCP(point_t* p);

// ---------------------------------------------------------------------------------------------
// Lines in viewport coordinates. The integer forms take pixel coordinates, the FX forms 16.16.
// The Fast forms leave beginDrawing/endDrawing to the caller.
void DOV_lineCoord(int x1, int y1, int x2, int y2);
void DOV_lineCoordFast(int x1, int y1, int x2, int y2);
void DOV_lineCoordFX(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void DOV_lineCoordFastFX(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void DOV_lineToCoord(int x, int y);
void DOV_lineRelCoord(int dx, int dy);

// Calls plotPoint(x, y) for every pixel of the 16.16 line, from its left end.
void DOV_lineEngine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2,
                    void (*plotPoint)(int x, int y));

// Clips a 16.16 line to a 16.16 rectangle (right and bottom exclusive). Returns 0 when nothing
// is left, else 1 with the end points moved onto the rectangle.
int DOV_clipLineFX(fix32_t* x1, fix32_t* y1, fix32_t* x2, fix32_t* y2, fix32_t left, fix32_t top,
                   fix32_t right, fix32_t bottom);

// ---------------------------------------------------------------------------------------------
// Pixels in viewport coordinates. The plain forms bracket the access in beginPixel/endPixel.
inline constexpr color_t DOV_NO_PIXEL = 0xFFFFFFFFu;  // what a clipped point reads as (-1)

void DOV_pixelCoordFast(int x, int y);
color_t DOV_getPixelCoordFast(int x, int y);
void DOV_pixelCoord(int x, int y);
color_t DOV_getPixelCoord(int x, int y);

// ---------------------------------------------------------------------------------------------
// Device-level helpers of the drawing code.

// One pixel in device coordinates, tested against the device clip rectangle.
void __DOV_clipPixel(int x, int y);
void __DOV_clipDitherPixel(int x, int y);
// One span through the current group's scanLine entry: device coordinates clipped to the device
// clip rectangle, or viewport coordinates (the V form).
void __DOV_clipScanLine(int y, int x1, int x2);
void __DOV_clipScanLineV(int y, int x1, int x2);
// Clips a scan list (pairs of x start, x end, one per row from y; changed in place) to the
// device clip rectangle and hands what is left to the current group's drawScanList entry.
void __DOV_drawClippedScanList(int y, int count, int16_t* list);

// Scans the line swept by a pen of (penWidth + 1) x (penHeight + 1) pixels, its top-left corner
// on each pixel of the 16.16 line, into a scan list in scratch storage that `space` (given
// empty) holds; the caller keeps `space` while it draws the list.
void DOV_scanFatLine_(scanlist_t* scanList, fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2,
                      int penHeight, int penWidth, DOV_ScratchUse& space);
