// Software polygon fill: the chain walk that cuts convex shapes into trapezoids, and the
// odd-even edge-table fill of any polygon. Vertex values with their offsets are carried in 64
// bits, so that shapes far outside the surface clip instead of overflowing.
#include "dov/emulate/polygon.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dov/dov.h"
#include "dov/emulate/chains.h"
#include "dov/emulate/lines.h"

namespace {

struct Vtx {
  int64_t x, y;  // 16.16 with the offsets added
};

int64_t pix(int64_t v) { return (v + 0x8000) >> 16; }

Vtx vertexAt(const void* vertices, int stride, int i, fix32_t xo, fix32_t yo) {
  fxpoint_t p;
  std::memcpy(&p, static_cast<const uint8_t*>(vertices) + static_cast<ptrdiff_t>(i) * stride,
              sizeof p);
  return {int64_t{p.x} + xo, int64_t{p.y} + yo};
}

// Whether the driver's own routine may draw the shape: the flag is clear (set first for any
// write mode but replace) and every vertex lies inside the device clip rectangle.
bool driverMayDraw(const Vtx* v, int n) {
  DOVDC& dc = __DOV_dc;
  if (dc.a.writeMode != DOV_REPLACE_MODE) dc.softwarePoly = 1;
  if (dc.softwarePoly) return false;
  const rect_t& c = dc.clipRectDev;
  for (int i = 0; i < n; ++i) {
    const int64_t x = pix(v[i].x), y = pix(v[i].y);
    if (x < c.left || x > c.right || y < c.top || y > c.bottom) return false;
  }
  return true;
}

// x step per line of an edge going down by dy > 0; an edge shorter than a line steps by its
// whole width.
int64_t slopeOf(const Vtx& a, const Vtx& b) {
  const int64_t dx = b.x - a.x, dy = b.y - a.y;
  return dy <= 0x10000 ? dx : dx * 65536 / dy;
}

bool fits(int64_t v) { return v >= INT32_MIN / 2 && v <= INT32_MAX / 2; }

// One trapezoid: `count` lines from y, edges at x1 and x2 moving by s1 and s2 per line.
void fillTrap(bool driver, int64_t y, int64_t count, int64_t x1, int64_t s1, int64_t x2,
              int64_t s2) {
  DOVDC& dc = __DOV_dc;
  trap_t& t = dc.tr;
  if (driver) {
    t.y = static_cast<int32_t>(y);
    t.count = static_cast<int32_t>(count);
    t.x1 = static_cast<fix32_t>(x1), t.x2 = static_cast<fix32_t>(x2);
    t.slope1 = static_cast<fix32_t>(s1), t.slope2 = static_cast<fix32_t>(s2);
    dc.r.trap();
    return;
  }
  // Only the lines inside the clip rectangle are handed on.
  const rect_t& c = dc.clipRectDev;
  const int64_t skip = DOV_clipLines_(y, count, c.top, c.bottom);
  if (skip < 0) return;
  const int64_t end = y + count;
  x1 += s1 * skip;
  x2 += s2 * skip;
  if (fits(x1) && fits(x2) && fits(x1 + s1 * count) && fits(x2 + s2 * count) && fits(s1) &&
      fits(s2)) {
    t.y = static_cast<int32_t>(y);
    t.count = static_cast<int32_t>(count);
    t.x1 = static_cast<fix32_t>(x1), t.x2 = static_cast<fix32_t>(x2);
    t.slope1 = static_cast<fix32_t>(s1), t.slope2 = static_cast<fix32_t>(s2);
    __EMU__trap();
    return;
  }
  // Edges beyond the 16.16 range: the same rows in 64 bits.
  for (; y < end; ++y, x1 += s1, x2 += s2) {
    int64_t l = pix(x1), r = pix(x2);
    if (r < l) std::swap(l, r);
    l = std::max<int64_t>(l, c.left);
    r = std::min<int64_t>(r, c.right);
    if (l < r) dc.r.scanLine(static_cast<int>(y), static_cast<int>(l), static_cast<int>(r));
  }
}

// The chain walk of convex shapes, with the x and slope of each side.
void renderPoly(const Vtx* a, int na, const Vtx* b, int nb) {
  const bool driver = driverMayDraw(a, na);
  int64_t x[2] = {0, 0}, s[2] = {0, 0};
  DOV_walkChains_(
      a, na, b, nb,
      [&](int side, const Vtx& upper, const Vtx& lower) {
        x[side] = upper.x;
        s[side] = slopeOf(upper, lower);
      },
      [&](int64_t y, int64_t count) {
        fillTrap(driver, y, count, x[0], s[0], x[1], s[1]);
        x[0] += s[0] * count;
        x[1] += s[1] * count;
      });
}

// Index of the top vertex: the smallest y, the first of equal ones.
template <class Get>
int topOf(int n, Get get) {
  int top = 0;
  for (int i = 1; i < n; ++i)
    if (get(i).y < get(top).y) top = i;
  return top;
}

}  // namespace

void __EMU__polygon(int count, const void* vertices, int stride, fix32_t xOffset, fix32_t yOffset) {
  if (count < 3) return;
  DOV_ScratchUse scratch(2 * static_cast<size_t>(count) * sizeof(Vtx));
  auto* a = reinterpret_cast<Vtx*>(scratch.data());
  Vtx* b = a + count;
  const auto get = [&](int i) { return vertexAt(vertices, stride, i, xOffset, yOffset); };
  const int top = topOf(count, get);
  // Chain A in array order from the top vertex, chain B from it in reverse order.
  for (int i = 0; i < count; ++i) {
    a[i] = get((top + i) % count);
    b[i] = get((top - i + count) % count);
  }
  renderPoly(a, count, b, count);
}

void __EMU__tri(const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, fix32_t xOffset,
                fix32_t yOffset) {
  const fxpoint_t* p[3] = {v1, v2, v3};
  if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
  if (p[2]->y < p[1]->y) std::swap(p[1], p[2]);
  if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
  const auto at = [&](int i) {
    return Vtx{int64_t{p[i]->x} + xOffset, int64_t{p[i]->y} + yOffset};
  };
  const Vtx a[3] = {at(0), at(1), at(2)};
  const Vtx b[3] = {at(0), at(2), at(1)};
  renderPoly(a, 3, b, 3);
}

void __EMU__quad(const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, const fxpoint_t* v4,
                 fix32_t xOffset, fix32_t yOffset) {
  const fxpoint_t* p[4] = {v1, v2, v3, v4};
  const auto at = [&](int i) {
    return Vtx{int64_t{p[i & 3]->x} + xOffset, int64_t{p[i & 3]->y} + yOffset};
  };
  const int top = topOf(4, at);
  Vtx a[4], b[4];
  for (int i = 0; i < 4; ++i) {
    a[i] = at(top + i);
    b[i] = at(top + 4 - i);
  }
  renderPoly(a, 4, b, 4);
}

// ---------------------------------------------------------------------------------------------
// Odd-even fill.

namespace {

struct Edge {
  int64_t x;  // current pixel x
  int64_t startY;
  int64_t whole;  // whole pixels moved per line (signed)
  int64_t dir;    // +1 or -1
  int64_t error, up, down;
  int64_t count;  // lines left
};

// Moves an edge on by k lines; false when it has run out.
bool advance(Edge& e, int64_t k) {
  e.count -= k;
  if (e.count <= 0) return false;
  e.x += k * e.whole;
  const int64_t err = e.error + k * e.up;
  const int64_t carries = err > 0 ? (err + e.down - 1) / e.down : 0;
  e.x += e.dir * carries;
  e.error = err - carries * e.down;
  return true;
}

}  // namespace

void __EMU__complexPolygon(int count, const void* vertices, int stride, fix32_t xOffset,
                           fix32_t yOffset) {
  if (count < 1) return;
  if (static_cast<int64_t>(count) * 36 > __DOV_bufSize) DOV_scratchTooSmall_();
  DOVDC& dc = __DOV_dc;
  DOV_ScratchUse scratch(2 * static_cast<size_t>(count) * sizeof(Edge));
  auto* table = reinterpret_cast<Edge*>(scratch.data());
  Edge* active = table + count;

  // Whether the driver may draw: the same test as for convex shapes, on the vertices.
  bool driver;
  {
    Vtx box[2] = {vertexAt(vertices, stride, 0, xOffset, yOffset), {}};
    box[1] = box[0];
    for (int i = 1; i < count; ++i) {
      const Vtx v = vertexAt(vertices, stride, i, xOffset, yOffset);
      box[0] = {std::min(box[0].x, v.x), std::min(box[0].y, v.y)};
      box[1] = {std::max(box[1].x, v.x), std::max(box[1].y, v.y)};
    }
    driver = driverMayDraw(box, 2);
  }
  const DOV_scanLine_t span = driver ? dc.r.scanLine : __DOV_clipScanLine;

  // The edge table, sorted by start y and then x; horizontal edges are left out.
  int n = 0;
  Vtx prev = vertexAt(vertices, stride, count - 1, xOffset, yOffset);
  for (int i = 0; i < count; ++i) {
    const Vtx cur = vertexAt(vertices, stride, i, xOffset, yOffset);
    int64_t x0 = pix(prev.x), y0 = pix(prev.y), x1 = pix(cur.x), y1 = pix(cur.y);
    prev = cur;
    if (y0 == y1) continue;
    if (y1 < y0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const int64_t dy = y1 - y0, dx = x1 - x0, adx = dx < 0 ? -dx : dx;
    Edge& e = table[n++];
    e.x = x0;
    e.startY = y0;
    e.dir = dx > 0 ? 1 : -1;
    e.error = dx < 0 ? 1 - dy : 0;
    e.whole = dy < adx ? e.dir * (adx / dy) : 0;
    e.up = dy < adx ? adx % dy : adx;
    e.down = e.count = dy;
  }
  std::stable_sort(table, table + n, [](const Edge& p, const Edge& q) {
    return p.startY != q.startY ? p.startY < q.startY : p.x < q.x;
  });
  if (n == 0) return;

  const rect_t& c = dc.clipRectDev;
  dc.beginDrawing();
  int next = 0, live = 0;
  int64_t y = table[0].startY;
  while (next < n || live > 0) {
    while (next < n && table[next].startY == y) active[live++] = table[next++];
    if (live == 0) {
      y = table[next].startY;
      continue;
    }
    if (y >= c.bottom) break;  // nothing below can show
    int64_t lines = 1;
    if (y < c.top) {
      // Rows above the clip rectangle are stepped over at once.
      lines = c.top - y;
      if (next < n) lines = std::min(lines, table[next].startY - y);
    } else {
      std::stable_sort(active, active + live,
                       [](const Edge& p, const Edge& q) { return p.x < q.x; });
      for (int i = 0; i + 1 < live; i += 2)
        span(static_cast<int>(y), static_cast<int>(active[i].x), static_cast<int>(active[i + 1].x));
    }
    int kept = 0;
    for (int i = 0; i < live; ++i)
      if (advance(active[i], lines)) active[kept++] = active[i];
    live = kept;
    y += lines;
  }
  dc.endDrawing();
}
