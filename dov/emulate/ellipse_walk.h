// The integer midpoint ellipse walk shared by the engines, the software ellipse routines and the
// scan-list builders. Products of the diameters pass 64 bits for boxes wider than 2^15 pixels;
// such boxes step in 128-bit arithmetic.
#pragma once

#include <cstdint>

namespace dov_ellipse {

// Calls step(stepX, stepY, region1) once per point of the upper-right quarter, from the top of
// the box round to its right side: the engine of both regions.
template <class Int, class Step>
void midpoint(int A, int B, Step step) {
  const Int a2 = static_cast<Int>(A) * A;
  const Int b2 = static_cast<Int>(B) * B;
  Int s = 0;
  Int d = a2 - 2 * a2 * B + 4 * b2;
  if (A & 1) {
    s = 4 * b2;
    d = a2 - 2 * a2 * B + 9 * b2;
  }
  Int t = 4 * a2 * B;
  bool stepX = false, stepY = false;
  while (s < t) {
    step(stepX, stepY, true);
    stepX = true;
    stepY = d >= 0;
    if (stepY) {
      t -= 8 * a2;
      d -= t;
    }
    s += 8 * b2;
    d += 4 * b2 + s;
  }
  d += 3 * (a2 - b2) - (t + s) / 2;
  while (t >= 0) {
    step(stepX, stepY, false);
    stepY = true;
    stepX = d < 0;
    if (stepX) {
      s += 8 * b2;
      d += s;
    }
    t -= 8 * a2;
    d += 4 * a2 - t;
  }
}

template <class Step>
void engine(int A, int B, Step step) {
  if (A < (1 << 15) && B < (1 << 15))
    midpoint<int64_t>(A, B, step);
  else
    midpoint<__int128>(A, B, step);
}

// The four walking points: left and right columns, top and bottom rows.
struct Walk {
  int xl, xr, topY, botY;
};

inline Walk start(int left, int top, int A, int B) {
  const int xl = left + A / 2;
  return {xl, (A & 1) ? xl + 1 : xl, top, top + B};
}

// Calls f(walk, region1) with the walking points after each step.
template <class F>
void walk(int left, int top, int A, int B, F f) {
  Walk w = start(left, top, A, B);
  engine(A, B, [&](bool stepX, bool stepY, bool region1) {
    if (stepX) {
      --w.xl;
      ++w.xr;
    }
    if (stepY) {
      ++w.topY;
      --w.botY;
    }
    f(static_cast<const Walk&>(w), region1);
  });
}

// Calls row(k, outerLeft, innerLeft, innerRight, outerRight) for each row k = 0, 1, ... of the
// upper half (k counted from the top), with the outline's leftmost and rightmost pixels on that
// row and the innermost ones, up to and including the middle row (k <= B / 2).
template <class Row>
void rows(int left, int top, int A, int B, Row row) {
  bool have = false;
  int k = 0, outL = 0, inL = 0, inR = 0, outR = 0;
  walk(left, top, A, B, [&](const Walk& w, bool) {
    const int kk = w.topY - top;
    if (have && kk != k) {
      row(k, outL, inL, inR, outR);
      have = false;
    }
    if (kk > B / 2) return;
    if (!have) {
      have = true;
      k = kk;
      inL = w.xl;
      inR = w.xr;
    }
    outL = w.xl;
    outR = w.xr;
  });
  if (have) row(k, outL, inL, inR, outR);
}

}  // namespace dov_ellipse
