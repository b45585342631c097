// Ellipses, elliptical arcs and pie slices: the public calls, the integer midpoint engines with
// caller callbacks, arc end points through the cosine table, and the scan-list builders the
// software fills use. Rectangles exclude their right and bottom ends; angles are whole degrees
// counter-clockwise from the positive x axis.
#pragma once

#include "dov/types.h"

class DOV_ScratchUse;

// cos(i degrees) x 10000, rounded, for i = 0..90.
extern const int32_t _CosTable[91];

// Public calls, viewport coordinates.
void DOV_ellipse(const rect_t* r);
void DOV_ellipseCoord(int x, int y, int xRadius, int yRadius);
void DOV_fillEllipse(const rect_t* r);
void DOV_fillEllipseCoord(int x, int y, int xRadius, int yRadius);
void DOV_ellipseArc(const rect_t* r, int startAngle, int endAngle);
void DOV_ellipseArcCoord(int x, int y, int xRadius, int yRadius, int startAngle, int endAngle);
void DOV_fillEllipseArc(const rect_t* r, int startAngle, int endAngle);
void DOV_fillEllipseArcCoord(int x, int y, int xRadius, int yRadius, int startAngle, int endAngle);

// Engine callbacks. set4pixels gets the x and y steps of the walk and whether it is in the
// first region (x steps every call).
using DOV_ellipseSetup_t = void (*)(int topY, int botY, int left, int right);
using DOV_ellipseSet4_t = void (*)(int stepX, int stepY, int region1);
using DOV_ellipseFinished_t = void (*)();
using DOV_plotPoint_t = void (*)(int x, int y);

// Runs the engines on a rectangle (right and bottom exclusive) or on a box corner and its
// diameters A and B.
void DOV_ellipseEngine(const rect_t* r, DOV_ellipseSetup_t setup, DOV_ellipseSet4_t set4pixels,
                       DOV_ellipseFinished_t finished);
void __DOV_ellipseEngine(int left, int top, int A, int B, DOV_ellipseSetup_t setup,
                         DOV_ellipseSet4_t set4pixels, DOV_ellipseFinished_t finished);
void DOV_ellipseArcEngine(const rect_t* r, int startAngle, int endAngle, arcCoords_t* coords,
                          DOV_plotPoint_t plotPoint);
void __DOV_ellipseArcEngine(int left, int top, int A, int B, int startAngle, int endAngle,
                            arcCoords_t* coords, DOV_plotPoint_t plotPoint);

// 0 <= angle <= 359.
int DOV_fixAngle_(int angle);
// The point of the ellipse at an angle and its quadrant (1 to 4).
void DOV_computeCoords_(int A, int B, int left, int top, int angle, int* x, int* y, int* quadrant);

// Scan lists in scratch storage held by the caller's `space` (given empty, kept while the list
// is drawn). A filled ellipse: one span (left, right exclusive) per row
// of the upper half, middle row included. A fat outline: four values per row (outer left,
// inner left, inner right, outer right) of the upper half of the ring a pen of
// (penWidth + 1) x (penHeight + 1) pixels sweeps. A list that does not fit stops the program
// through the fatal error.
void DOV_scanEllipse_(scanlist_t* scanList, int left, int top, int A, int B, DOV_ScratchUse& space);
void DOV_scanFatEllipse_(scanlist_t* scanList, int left, int top, int A, int B, int penWidth,
                         int penHeight, DOV_ScratchUse& space);
// A pie slice is the filled ellipse cut to the wedge between the radii to its two arc end
// points (counter-clockwise from the start); each row is split into its runs inside the wedge.
struct DOV_arcSetup_t {
  int64_t cx2, cy2;  // centre, doubled
  int64_t sx2, sy2;  // start ray end, doubled, y upwards
  int64_t ex2, ey2;  // end ray end, doubled, y upwards
  bool full;         // the slice is the whole ellipse
  bool wide;         // the slice is wider than half a turn
};
void DOV_scanArcSetup_(DOV_arcSetup_t* setup, int left, int top, int A, int B, int startAngle,
                       int endAngle);
// Whether a pixel lies in the slice's wedge.
bool DOV_inArcWedge_(const DOV_arcSetup_t* setup, int x, int y);
