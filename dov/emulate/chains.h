// The two-chain walk of the software polygon fill: both vertex chains start at the top vertex
// and go down edge by edge; the trapezoids between their current edges are handed on until an
// edge of either chain turns upwards or a chain ends. Vertices carry 16.16 `x` and `y` in 64
// bits. Internal to the library.
#pragma once

#include <algorithm>
#include <cstdint>

// `start(side, upper, lower)` loads side 0 (chain A) or 1 (chain B) with the edge from upper to
// lower; `emit(y, count)` draws `count` lines from y between the two current edges and moves
// them down by as many lines.
template <class V, class Start, class Emit>
void DOV_walkChains_(const V* a, int na, const V* b, int nb, Start start, Emit emit) {
  const auto pix = [](int64_t v) { return (v + 0x8000) >> 16; };
  // The first edge of a chain that goes down.
  const auto firstDown = [](const V* c, int n, int i) {
    while (i + 1 < n && c[i + 1].y <= c[i].y) ++i;
    return i + 1 < n ? i : -1;
  };
  // The next downward edge after edge i: horizontal ones are passed, an upward one ends.
  const auto nextDown = [](const V* c, int n, int i) {
    for (++i; i + 1 < n; ++i) {
      if (c[i + 1].y > c[i].y) return i;
      if (c[i + 1].y < c[i].y) return -1;
    }
    return -1;
  };
  int ia = firstDown(a, na, 0), ib = firstDown(b, nb, 0);
  if (ia < 0 || ib < 0) return;
  start(0, a[ia], a[ia + 1]);
  start(1, b[ib], b[ib + 1]);
  int64_t y = pix(a[ia].y);
  for (;;) {
    const int64_t stop = std::min(a[ia + 1].y, b[ib + 1].y);
    const int64_t count = pix(stop) - y;
    if (count > 0) {
      emit(y, count);
      y += count;
    }
    if (a[ia + 1].y == stop) {
      if ((ia = nextDown(a, na, ia)) < 0) return;
      start(0, a[ia], a[ia + 1]);
    }
    if (b[ib + 1].y == stop) {
      if ((ib = nextDown(b, nb, ib)) < 0) return;
      start(1, b[ib], b[ib + 1]);
    }
  }
}

// Keeps the lines of [y, y + count) that lie in the rows [top, bottom): y and count are moved
// to them. Returns the number of lines passed over at the top, or -1 when none is left.
inline int64_t DOV_clipLines_(int64_t& y, int64_t& count, int64_t top, int64_t bottom) {
  const int64_t skip = std::max<int64_t>(top - y, 0);
  const int64_t end = std::min<int64_t>(y + count, bottom);
  y += skip;
  if (y >= end) return -1;
  count = end - y;
  return skip;
}
