// Ellipse engines, arc end points, the ellipse scan-list builders and the software ellipse, arc
// and pie-slice routines.
#include "dov/emulate/ellipse.h"

#include <algorithm>
#include <cstdint>

#include "dov/dov.h"
#include "dov/ellipse.h"
#include "dov/emulate/ellipse_walk.h"
#include "dov/line.h"

// Turns a box corner and its diameters A and B (width and height less one) into the pixels of
// ellipses, arcs and pie slices. The stepping comes from the dov_ellipse helpers: outlines take
// mirrored points from the walk, while fills and scan lists take rows of the upper half and mirror
// them about top + B / 2. Arc ends come from the cosine table and are then matched to walked
// pixels. The software routines draw through the routines in __DOV_dc, inside its begin and end
// brackets, and the arc and pie routines leave their centre and end points in dc.arc.
const int32_t _CosTable[91] = {
    10000, 9998, 9994, 9986, 9976, 9962, 9945, 9925, 9903, 9877, 9848, 9816, 9781, 9744, 9703, 9659,
    9613,  9563, 9511, 9455, 9397, 9336, 9272, 9205, 9135, 9063, 8988, 8910, 8829, 8746, 8660, 8572,
    8480,  8387, 8290, 8192, 8090, 7986, 7880, 7771, 7660, 7547, 7431, 7314, 7193, 7071, 6947, 6820,
    6691,  6561, 6428, 6293, 6157, 6018, 5878, 5736, 5592, 5446, 5299, 5150, 5000, 4848, 4695, 4540,
    4384,  4226, 4067, 3907, 3746, 3584, 3420, 3256, 3090, 2924, 2756, 2588, 2419, 2250, 2079, 1908,
    1736,  1564, 1392, 1219, 1045, 872,  698,  523,  349,  175,  0};

int DOV_fixAngle_(int angle) {
  // The remainder keeps the sign of the angle, so -90 stays -90 here and becomes 270 below.
  const int a = angle % 360;
  return a < 0 ? a + 360 : a;
}

// Each quadrant includes its lower angle, so 90 is in quadrant 2 and 0 in quadrant 1. Sines are
// read from the cosine table at the complementary angle. With left = top = 0, A = B = 10 and 60
// degrees: c = 5000 and s = 8660 give xo = 5 and yo = 8, so x = (10 + 5 + 1) >> 1 = 8 and y = (10
// - 8) >> 1 = 1.
void DOV_computeCoords_(int A, int B, int left, int top, int angle, int* x, int* y, int* quadrant) {
  const int a = DOV_fixAngle_(angle);
  int q, c, s;
  if (a < 90) {
    q = 1, c = _CosTable[a], s = _CosTable[90 - a];
  } else if (a < 180) {
    q = 2, c = _CosTable[180 - a], s = _CosTable[a - 90];
  } else if (a < 270) {
    q = 3, c = _CosTable[a - 180], s = _CosTable[270 - a];
  } else {
    q = 4, c = _CosTable[360 - a], s = _CosTable[a - 270];
  }
  const int64_t xo = int64_t{c} * A / 10000, yo = int64_t{s} * B / 10000;
  // The centre is kept doubled, because an odd diameter puts it halfway between two pixels.
  const int64_t x2 = 2 * int64_t{left} + A, y2 = 2 * int64_t{top} + B;
  // Halving floors; on the right and bottom sides one is added first so that the point does
  // not round in toward the centre.
  const bool right = q == 1 || q == 4, bottom = q >= 3;
  int64_t px = right ? (x2 + xo + 1) >> 1 : (x2 - xo) >> 1;
  int64_t py = bottom ? (y2 + yo + 1) >> 1 : (y2 - yo) >> 1;
  // Without this, the added one would push 180 degrees a row below 0 degrees when y2 is odd: y2 =
  // 5 gives 3 there but 2 at 0 degrees. The next line does the same for the columns of 270 and 90.
  if (a == 0 || a == 180) py = y2 >> 1;
  if (a == 90 || a == 270) px = x2 >> 1;
  *x = static_cast<int>(px);
  *y = static_cast<int>(py);
  *quadrant = q;
}

// ---------------------------------------------------------------------------------------------
// Engines.

void __DOV_ellipseEngine(int left, int top, int A, int B, DOV_ellipseSetup_t setup,
                         DOV_ellipseSet4_t set4pixels, DOV_ellipseFinished_t finished) {
  const dov_ellipse::Walk w = dov_ellipse::start(left, top, A, B);
  // The callbacks get the start position once and afterwards just steps, so they must keep the
  // current position themselves.
  setup(w.topY, w.botY, w.xl, w.xr);
  dov_ellipse::engine(A, B, [set4pixels](bool stepX, bool stepY, bool region1) {
    set4pixels(stepX, stepY, region1);
  });
  finished();
}

void DOV_ellipseEngine(const rect_t* r, DOV_ellipseSetup_t setup, DOV_ellipseSet4_t set4pixels,
                       DOV_ellipseFinished_t finished) {
  // The right and bottom ends are exclusive, so a box 11 pixels wide has A = 10.
  __DOV_ellipseEngine(r->left, r->top, r->right - r->left - 1, r->bottom - r->top - 1, setup,
                      set4pixels, finished);
}

namespace {

// The arc walk: plot(x, y) for each pixel of the arc; the coordinates reported.
template <class Plot>
void arcWalk(int left, int top, int A, int B, int startAngle, int endAngle, arcCoords_t* coords,
             Plot plot) {
  const int cx = static_cast<int>((2 * int64_t{left} + A) >> 1);
  const int cy = static_cast<int>((2 * int64_t{top} + B) >> 1);
  const int s = DOV_fixAngle_(startAngle), e = DOV_fixAngle_(endAngle);
  // An end starts as the computed point and, once the walk reaches it, takes the coordinates of
  // the walked pixel, so the reported end lies on the outline.
  struct End {
    int x, y, q;
    bool passed;
  } ends[2];
  DOV_computeCoords_(A, B, left, top, s, &ends[0].x, &ends[0].y, &ends[0].q);
  DOV_computeCoords_(A, B, left, top, e, &ends[1].x, &ends[1].y, &ends[1].q);
  ends[0].passed = ends[1].passed = false;
  // Draw counters of the quadrants (index 1 to 4): the walk runs from 90 degrees down to 0 in
  // quadrant 1 and 270 down to 180 in quadrant 3, upwards in the other two.
  int cnt[5] = {0, 0, 0, 0, 0};
  const int sq = ends[0].q, eq = ends[1].q;
  if (sq == eq) {
    // With both ends in one quadrant, start below end leaves everything off until the walk meets
    // the first end. Otherwise the arc runs round through the other quadrants and everything
    // starts on; equal angles give the whole ellipse.
    if (s >= e) cnt[1] = cnt[2] = cnt[3] = cnt[4] = 1;
  } else {
    // A quadrant starts on when the arc covers the part where the walk begins, at 90 or 270
    // degrees. From 45 to 200 degrees, quadrant 1 is on until 45 is met, quadrant 2 is on
    // throughout, and quadrant 3 is off until 200 is met.
    if (sq == 1 || sq == 3) cnt[sq] = 1;
    if (eq == 2 || eq == 4) cnt[eq] = 1;
    for (int q = sq % 4 + 1; q != eq; q = q % 4 + 1) cnt[q] = 1;
  }
  dov_ellipse::walk(left, top, A, B, [&](const dov_ellipse::Walk& w, bool region1) {
    // The four mirrored pixels of this step, indexed by quadrant; entry 0 is a filler.
    const int px[5] = {0, w.xr, w.xl, w.xl, w.xr};
    const int py[5] = {0, w.topY, w.topY, w.botY, w.botY};
    for (End& p : ends) {
      if (p.passed) continue;
      const int q = p.q;
      bool reached;
      // The test follows the coordinate that steps on every call in the first region, x moving
      // outwards; after that it uses y moving towards the middle row.
      if (region1)
        reached = (q == 1 || q == 4) ? px[q] >= p.x : px[q] <= p.x;
      else
        reached = q <= 2 ? py[q] >= p.y : py[q] <= p.y;
      if (!reached) continue;
      p.x = px[q];
      p.y = py[q];
      p.passed = true;
      // Meeting an end switches the quadrant: 0 becomes 1 and drawing starts, 1 becomes 2 and this
      // pixel is the last.
      ++cnt[q];
    }
    for (int q = 1; q <= 4; ++q) {
      if (!cnt[q]) continue;
      plot(px[q], py[q]);
      // Keeping the low bit after plotting means an end pixel is drawn whichever way the switch
      // goes. Two ends met on the same pixel give 2, a single dot, or 3, which leaves the quadrant
      // on.
      cnt[q] &= 1;
    }
  });
  *coords = {cx, cy, ends[0].x, ends[0].y, ends[1].x, ends[1].y};
}

}  // namespace

void __DOV_ellipseArcEngine(int left, int top, int A, int B, int startAngle, int endAngle,
                            arcCoords_t* coords, DOV_plotPoint_t plotPoint) {
  arcWalk(left, top, A, B, startAngle, endAngle, coords, plotPoint);
}

void DOV_ellipseArcEngine(const rect_t* r, int startAngle, int endAngle, arcCoords_t* coords,
                          DOV_plotPoint_t plotPoint) {
  __DOV_ellipseArcEngine(r->left, r->top, r->right - r->left - 1, r->bottom - r->top - 1,
                         startAngle, endAngle, coords, plotPoint);
}

// ---------------------------------------------------------------------------------------------
// Scan lists.

namespace {

// The list must fit the buffer's set size; the caller's holder keeps it in place while drawn.
int16_t* listSpace(int64_t entries, DOV_ScratchUse& space) {
  // The size is worked out in 64 bits and checked before the buffer is held, so a huge ellipse
  // cannot wrap round to a small size.
  const int64_t bytes = entries * int64_t{sizeof(int16_t)};
  if (!__DOV_buf || bytes > __DOV_bufSize)
    DOV_fatalError("Scratch buffer too small for rendering objects!\n");
  return reinterpret_cast<int16_t*>(space.hold(static_cast<size_t>(bytes)));
}

// List entries are 16 bits wide; a coordinate beyond that range sticks at its limit instead of
// wrapping to the other side.
int16_t to16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Row k of the ring a pen sweeps along the outline: outline rows k - penHeight .. k (mirrored
// below the middle) each contribute their left and right runs widened by the pen.
struct Ring {
  // Left ends are inclusive and right ends exclusive: the row covers outL to inL and inR to outR.
  // When inL reaches inR there is no hole.
  int outL, inL, inR, outR;
};

}  // namespace

void DOV_scanEllipse_(scanlist_t* scanList, int left, int top, int A, int B,
                      DOV_ScratchUse& space) {
  // The middle row of an even B is counted in: B = 4 and B = 5 both give 3 rows.
  const int n = B / 2 + 1;
  int16_t* scans = listSpace(2 * int64_t{n}, space);
  scanList->top = top;
  scanList->length = n;
  scanList->scans = scans;
  dov_ellipse::rows(left, top, A, B, [scans](int k, int outL, int, int, int outR) {
    scans[2 * k] = to16(outL);
    scans[2 * k + 1] = to16(outR + 1);
  });
}

void DOV_scanFatEllipse_(scanlist_t* scanList, int left, int top, int A, int B, int penWidth,
                         int penHeight, DOV_ScratchUse& space) {
  penWidth = std::max(penWidth, 0);
  penHeight = std::max(penHeight, 0);
  // Outline rows 0 .. B / 2 first (four values each), then the ring's rows over them.
  const int half = B / 2 + 1;
  // The ring has B + penHeight + 1 rows, of which the upper half and any middle row are kept. For
  // B = 10 and penHeight = 3 that is 7 ring rows, with 6 outline rows stored behind them, so
  // writing the ring does not disturb the outline still being read.
  const int64_t n = (int64_t{B} + penHeight) / 2 + 1;
  int16_t* scans = listSpace(4 * (n + half), space);
  int16_t* outline = scans + 4 * n;
  dov_ellipse::rows(left, top, A, B, [outline](int k, int outL, int inL, int inR, int outR) {
    int16_t* e = outline + 4 * k;
    e[0] = to16(outL), e[1] = to16(inL), e[2] = to16(inR), e[3] = to16(outR);
  });
  // Turns an inclusive last pixel into an exclusive end after widening: with penWidth = 2, a run
  // of 4 to 6 covers 4 to 8 and ends at 9.
  const int extra = penWidth + 1;
  for (int r = 0; r < n; ++r) {
    // Each value starts at the opposite extreme, so the first contributing outline row replaces
    // it.
    Ring ring{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (int k = std::max(r - penHeight, 0); k <= std::min(r, B); ++k) {
      // Outline rows below the middle are not stored and are read from their mirror: with B = 10,
      // row 7 uses row 3.
      const int16_t* e = outline + 4 * std::min(k, B - k);
      ring.outL = std::min<int>(ring.outL, e[0]);
      ring.inL = std::max<int>(ring.inL, e[1] + extra);
      ring.inR = std::min<int>(ring.inR, e[2]);
      ring.outR = std::max<int>(ring.outR, e[3] + extra);
    }
    int16_t* d = scans + 4 * r;
    d[0] = to16(ring.outL), d[1] = to16(ring.inL), d[2] = to16(ring.inR), d[3] = to16(ring.outR);
  }
  scanList->top = top;
  scanList->length = static_cast<int>(n);
  scanList->scans = scans;
}

void DOV_scanArcSetup_(DOV_arcSetup_t* setup, int left, int top, int A, int B, int startAngle,
                       int endAngle) {
  const int s = DOV_fixAngle_(startAngle), e = DOV_fixAngle_(endAngle);
  int sx, sy, ex, ey, q;
  DOV_computeCoords_(A, B, left, top, s, &sx, &sy, &q);
  DOV_computeCoords_(A, B, left, top, e, &ex, &ey, &q);
  setup->cx2 = 2 * int64_t{left} + A;
  setup->cy2 = 2 * int64_t{top} + B;
  // Ray ends are taken relative to the centre, with y turned upwards to match counter-clockwise
  // angles. Doubling keeps an odd diameter's half-pixel centre exact.
  setup->sx2 = 2 * int64_t{sx} - setup->cx2;
  setup->sy2 = setup->cy2 - 2 * int64_t{sy};
  setup->ex2 = 2 * int64_t{ex} - setup->cx2;
  setup->ey2 = setup->cy2 - 2 * int64_t{ey};
  setup->full = s == e;
  // The turn is measured counter-clockwise across 0 degrees: 300 to 100 is 160 and not wide, 100
  // to 300 is 200 and wide.
  setup->wide = (e - s + 360) % 360 > 180;
}

bool DOV_inArcWedge_(const DOV_arcSetup_t* w, int x, int y) {
  if (w->full) return true;
  const int64_t px = 2 * int64_t{x} - w->cx2, py = w->cy2 - 2 * int64_t{y};
  if (px == 0 && py == 0) return true;  // the centre belongs to every slice
  const auto cross = [](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    // Positive when b lies counter-clockwise of a by less than half a turn. The 128-bit products
    // cannot overflow.
    return static_cast<__int128>(ax) * by - static_cast<__int128>(ay) * bx;
  };
  const bool afterStart = cross(w->sx2, w->sy2, px, py) >= 0;
  const bool beforeEnd = cross(px, py, w->ex2, w->ey2) >= 0;
  // Up to half a turn, a pixel must pass both tests. A wider slice is the union of two half
  // planes: from 0 to 270 degrees, the upper and left halves together leave out just the lower
  // right quarter. Zero counts as inside, so pixels on the rays belong to the slice.
  return w->wide ? afterStart || beforeEnd : afterStart && beforeEnd;
}

// ---------------------------------------------------------------------------------------------
// Software routines.

namespace {

DOV_putPixel_t pixelRoutine(bool clip) {
  const DOVDC& dc = __DOV_dc;
  // Colour mode 1 draws through the dither routines, each with a clipping counterpart.
  if (dc.a.colorMode == 1) return clip ? __DOV_clipDitherPixel : dc.ditherPixel;
  return clip ? __DOV_clipPixel : dc.putPixel;
}

DOV_scanLine_t spanRoutine(bool clip) { return clip ? __DOV_clipScanLine : __DOV_dc.r.scanLine; }

// Rows wholly outside the clip rectangle are not handed on; spans are clipped by the routine.
bool rowVisible(int y) {
  const rect_t& c = __DOV_dc.clipRectDev;
  return y >= c.top && y < c.bottom;
}

}  // namespace

void __EMU__ellipse(int left, int top, int A, int B, int clip) {
  DOVDC& dc = __DOV_dc;
  const DOV_putPixel_t put = pixelRoutine(clip & 1);
  dc.beginPixel(&dc);
  dov_ellipse::walk(left, top, A, B, [put](const dov_ellipse::Walk& w, bool) {
    put(w.xl, w.topY);
    put(w.xr, w.topY);
    // On a shared middle row the lower points are the upper ones, and putting them twice would
    // cancel them in exclusive-or mode. The doubled top and bottom points of an even A are handled
    // by DOV_ellipse.
    if (w.topY != w.botY) {
      put(w.xl, w.botY);
      put(w.xr, w.botY);
    }
  });
  dc.endPixel(&dc);
}

void __EMU__fillEllipse(int left, int top, int A, int B, int clip) {
  DOVDC& dc = __DOV_dc;
  const bool cut = clip & 1;
  const DOV_scanLine_t span = spanRoutine(cut);
  dc.beginDrawing();
  dov_ellipse::rows(left, top, A, B, [&](int k, int outL, int, int, int outR) {
    const int y = top + k, mirror = top + B - k;
    if (!cut || rowVisible(y)) span(y, outL, outR + 1);
    // The middle row of an even B is its own mirror and is drawn once.
    if (mirror != y && (!cut || rowVisible(mirror))) span(mirror, outL, outR + 1);
  });
  dc.endDrawing();
}

void __EMU__fatPenEllipse(int left, int top, int A, int B, int clip) {
  DOVDC& dc = __DOV_dc;
  scanlist_t list{};
  // Holds the scratch memory behind the list, so it must outlive the drawing loop.
  DOV_ScratchUse space;
  DOV_scanFatEllipse_(&list, left, top, A, B, dc.a.penWidth, dc.a.penHeight, space);
  const DOV_scanLine_t span = spanRoutine(clip & 1);
  // Offset of the ring's bottom row; a negative pen height counts as 0, as it does in the list
  // builder.
  const int last = B + std::max(dc.a.penHeight, 0);
  dc.beginDrawing();
  for (int i = 0; i < list.length; ++i) {
    const int16_t* e = list.scans + 4 * i;
    for (int y : {top + i, top + last - i}) {
      // Where the two sides meet or overlap, one span covers the row, so no pixel is drawn twice.
      if (e[1] < e[2]) {
        span(y, e[0], e[1]);
        span(y, e[2], e[3]);
      } else {
        span(y, e[0], e[3]);
      }
      if (last - i == i) break;  // the middle row once
    }
  }
  dc.endDrawing();
}

void __EMU__ellipseArc(int left, int top, int A, int B, int startAngle, int endAngle, int clip) {
  DOVDC& dc = __DOV_dc;
  const DOV_putPixel_t put = pixelRoutine(clip & 1);
  arcCoords_t c{};
  dc.beginPixel(&dc);
  arcWalk(left, top, A, B, startAngle, endAngle, &c, put);
  dc.endPixel(&dc);
  const int ox = dc.a.viewPort.left, oy = dc.a.viewPort.top;
  // The walk works in device coordinates, while dc.arc is kept relative to the viewport. The ends
  // are recorded even where clipping hides them.
  dc.arc = {c.x - ox, c.y - oy, c.startX - ox, c.startY - oy, c.endX - ox, c.endY - oy};
}

void __EMU__fatPenEllipseArc(int left, int top, int A, int B, int startAngle, int endAngle,
                             int clip) {
  __EMU__ellipseArc(left, top, A, B, startAngle, endAngle, clip);
}

void __EMU__fillEllipseArc(int left, int top, int A, int B, int startAngle, int endAngle,
                           int clip) {
  DOVDC& dc = __DOV_dc;
  DOV_arcSetup_t wedge{};
  DOV_scanArcSetup_(&wedge, left, top, A, B, startAngle, endAngle);
  const rect_t& c = dc.clipRectDev;
  const bool cut = clip & 1;
  // The unclipped routine is enough, because each row is cut to the clip rectangle before it is
  // split.
  const DOV_scanLine_t span = dc.r.scanLine;
  // Each row of the filled ellipse, cut to the clip rectangle, is split into the runs of
  // pixels inside the wedge.
  const auto row = [&](int y, int l, int r) {
    if (cut) {
      if (!rowVisible(y)) return;
      l = std::max(l, c.left);
      r = std::min(r, c.right);
    }
    // Start of the run not yet drawn. For a row from 10 to 20 with 14 to 16 outside the wedge, x =
    // 14 draws 10 to 14, run then moves on to 17, and the last call draws 17 to 20.
    int run = l;
    for (int x = l; x < r; ++x) {
      if (DOV_inArcWedge_(&wedge, x, y)) continue;
      if (run < x) span(y, run, x);
      run = x + 1;
    }
    if (run < r) span(y, run, r);
  };
  dc.beginDrawing();
  dov_ellipse::rows(left, top, A, B, [&](int k, int outL, int, int, int outR) {
    row(top + k, outL, outR + 1);
    if (B - k != k) row(top + B - k, outL, outR + 1);
  });
  dc.endDrawing();
  arcCoords_t ac{};
  // Nothing is plotted here; the walk is repeated to get the same centre and end points an outline
  // arc would report, so it can run after endDrawing.
  arcWalk(left, top, A, B, startAngle, endAngle, &ac, [](int, int) {});
  const int ox = dc.a.viewPort.left, oy = dc.a.viewPort.top;
  dc.arc = {ac.x - ox, ac.y - oy, ac.startX - ox, ac.startY - oy, ac.endX - ox, ac.endY - oy};
}
