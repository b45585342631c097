// The fixed-point Bresenham stepping shared by the line engine and the software line drawers
// (plain, stippled and shaded): the start pixel, the pixel count and the error term corrected
// for where the end point lies inside its pixel. Internal to the library.
#pragma once

#include <cstdint>

#include "dov/types.h"

struct DOV_lineWalk_ {
  int x = 0, y = 0;  // current pixel
  int ystep = 1;     // +1 or -1
  bool xMajor = true;
  int64_t major = 0;  // 16.16 length along the major axis
  int64_t error = 0;
  int64_t incrE = 0;   // added when only the major axis steps
  int64_t incrNE = 0;  // added when the minor axis steps too
  int32_t count = 0;   // pixels to plot

  // The end points must be ordered so that x1 <= x2.
  DOV_lineWalk_(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t dx = x2 - x1;
    int64_t dy = y2 - y1;
    ystep = dy < 0 ? -1 : 1;
    if (dy < 0) dy = -dy;
    xMajor = !(dy > dx);
    major = xMajor ? dx : dy;
    const int64_t minor = xMajor ? dy : dx;
    incrE = 2 * minor;
    incrNE = 2 * (minor - major);
    error = 2 * minor - major;
    x = static_cast<int>((x1 + 0x8000) >> 16);
    y = static_cast<int>((y1 + 0x8000) >> 16);
    // Offsets of the end point from its pixel's centre, the one along y signed by the step.
    const int64_t fx = static_cast<int64_t>(x) * 65536 - x1;
    const int64_t fy = ystep * (static_cast<int64_t>(y) * 65536 - y1);
    const int64_t fMajor = xMajor ? fx : fy;
    const int64_t fMinor = xMajor ? fy : fx;
    error += ((2 * minor * fMajor + 0x8000) >> 16) - ((2 * major * fMinor + 0x8000) >> 16);
    count = static_cast<int32_t>(major >> 16) + 1;
  }

  void step() {
    if (xMajor)
      ++x;
    else
      y += ystep;
    if (error <= 0) {
      error += incrE;
    } else {
      if (xMajor)
        y += ystep;
      else
        ++x;
      error += incrNE;
    }
  }

  template <class Plot>
  void run(Plot&& plot) {
    for (int32_t i = 0; i < count; ++i) {
      plot(x, y);
      step();
    }
  }
};
