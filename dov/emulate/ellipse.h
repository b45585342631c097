// The software rasteriser's ellipses, arcs and pie slices: what a driver without its own
// routines installs in the ellipse members of its rendering groups. They draw on the current
// context copy through its pixel and span slots. Arguments: the box corner in device
// coordinates, the diameters A and B, and whether the box was cut by the clip rectangle (then
// every pixel and span is clipped).
#pragma once

void __EMU__ellipse(int left, int top, int A, int B, int clip);
void __EMU__fillEllipse(int left, int top, int A, int B, int clip);
void __EMU__fatPenEllipse(int left, int top, int A, int B, int clip);
void __EMU__ellipseArc(int left, int top, int A, int B, int startAngle, int endAngle, int clip);
void __EMU__fatPenEllipseArc(int left, int top, int A, int B, int startAngle, int endAngle,
                             int clip);
void __EMU__fillEllipseArc(int left, int top, int A, int B, int startAngle, int endAngle, int clip);
