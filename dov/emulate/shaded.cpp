// Smooth-shaded and z-buffered polygons: the two-chain walk with interpolated colours and a
// depth plane, and the clipping trapezoid fillers that draw pixel by pixel through the
// driver's putPixel or ditherPixel slot. Vertex values with their offsets are carried in 64
// bits; the plane is worked out in 128 bits.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dov/dov.h"
#include "dov/emulate/chains.h"
#include "dov/emulate/shaded.h"

namespace {

using i128 = __int128;

// Rounds a 16.16 value to the nearest pixel, halves going up: 0x18000 (1.5) gives 2 and -0x8000
// (-0.5) gives 0.
int64_t pix(int64_t v) { return (v + 0x8000) >> 16; }

// The shade settles how many colour words precede the coordinates in a vertex and which block
// fields a trapezoid carries.
enum Shade { kFlat, kIndex, kRgb };

struct Kind {
  Shade shade;
  bool z;
  // Doubles as the index of x in the vertex words, so load and the edge interpolation agree on the
  // layout.
  int values() const { return shade == kIndex ? 1 : shade == kRgb ? 3 : 0; }
};

// A vertex of any layout: its colour words first, then x, y and z.
struct WV {
  // Coordinates have the caller's offsets added. The sum of two 32-bit values may need 33 bits,
  // hence the wider type.
  int64_t x, y, z;
  int64_t a[3];
};

// Reads one caller vertex into the common form. Colour slots the kind doesn't use stay zero, and z
// stays zero without a depth word.
WV load(const void* v, Kind k, fix32_t xo, fix32_t yo, int32_t zo) {
  // Six words are the largest layout: three colours, x, y and z.
  int32_t w[6];
  const int n = k.values();
  // Copies just the words this kind has, so a vertex without depth is not read past its y. For
  // shaded RGB with depth, n is 3 and x, y, z land in w[3], w[4], w[5].
  std::memcpy(w, v, sizeof(int32_t) * static_cast<size_t>(n + 2 + (k.z ? 1 : 0)));
  WV r{};
  for (int i = 0; i < n; ++i) r.a[i] = w[i];
  r.x = int64_t{w[n]} + xo;
  r.y = int64_t{w[n + 1]} + yo;
  if (k.z) r.z = int64_t{w[n + 2]} + zo;
  return r;
}

// Step per line of a value along an edge going down by dy; an edge shorter than a line takes
// the whole difference.
int64_t perLine(int64_t from, int64_t to, int64_t dy) {
  const int64_t diff = to - from;
  // The short-edge case also keeps a zero dy out of the division. Otherwise a difference of
  // 0x30000 over a dy of 0x20000 (two lines) gives 0x18000, or 1.5 per line.
  return dy <= 0x10000 ? diff : diff * 65536 / dy;
}

// Tells whether a value survives the narrowing to the 32-bit fields of the trapezoid block.
bool fits(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Saturates instead of wrapping, so a very steep plane keeps the sign of its slope.
int32_t clamp32(i128 v) { return static_cast<int32_t>(std::clamp<i128>(v, INT32_MIN, INT32_MAX)); }

// One chain's current edge: x and the colours at the current line with their steps per line.
struct Side {
  int64_t x = 0, s = 0;
  int64_t a[3] = {}, da[3] = {};

  // Loads a new edge with its values at the upper vertex; entries from n upwards are not touched
  // and keep their initial zeros.
  void start(const WV& up, const WV& low, int n) {
    const int64_t dy = low.y - up.y;
    x = up.x;
    s = perLine(up.x, low.x, dy);
    for (int i = 0; i < n; ++i) {
      a[i] = up.a[i];
      da[i] = perLine(up.a[i], low.a[i], dy);
    }
  }
  // Moves by any number of lines in one multiplication, which serves both skipping clipped lines
  // and finishing a trapezoid. Unused colours have a zero step and stay zero.
  void advance(int64_t lines) {
    x += s * lines;
    for (int i = 0; i < 3; ++i) a[i] += da[i] * lines;
  }
  // Covers the steps as well as the values, since both are narrowed when the block is filled.
  bool inRange() const {
    for (int i = 0; i < 3; ++i)
      if (!fits(a[i]) || !fits(da[i])) return false;
    return fits(x) && fits(s);
  }
};

// The depth plane through three vertices: z per pixel along x and per line, and the depth at
// the base column of the first line.
struct Plane {
  // Both steps are saturated to 32 bits; a plane without area keeps them at zero.
  int32_t dzdx = 0, dzRow = 0;
  int64_t base = 0, firstY = 0;
  // Unsigned, so that depth sums wrap modulo 2^32 without signed overflow.
  uint32_t firstZ = 0;
};

// Takes the cross product of two edge vectors from v[0] as the plane's normal (nx, ny, best) and
// solves it for z. The base column and firstY are whole pixels, while vertices are 16.16.
Plane planeOf(const WV* v, int n, int64_t base, int64_t firstY) {
  Plane p;
  p.base = base;
  p.firstY = firstY;
  const WV& t = v[0];
  // The fallback for a shape without area: constant depth, taken from the first vertex.
  p.firstZ = static_cast<uint32_t>(t.z);
  // The two other vertices spanning the largest area give the steadiest plane.
  i128 best = 0, nx = 0, ny = 0;
  for (int i = 1; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      // Widened before multiplying: a product of two 34-bit differences already exceeds 64 bits.
      const i128 ax = v[i].x - t.x, ay = v[i].y - t.y, az = v[i].z - t.z;
      const i128 bx = v[j].x - t.x, by = v[j].y - t.y, bz = v[j].z - t.z;
      const i128 nz = ax * by - ay * bx;
      // Magnitudes are compared, because the sign of the area depends on which way round the
      // vertices run; the signed value is kept for the divisions.
      if ((nz < 0 ? -nz : nz) > (best < 0 ? -best : best)) {
        best = nz;
        nx = ay * bz - az * by;
        ny = az * bx - ax * bz;
      }
    }
  if (best == 0) return p;
  // The factor 65536 turns a step per 16.16 unit into a step per pixel. If z rises by 1000 over 10
  // pixels in x and is constant in y, dzdx comes out as 100.
  p.dzdx = clamp32(-(nx * 65536) / best);
  p.dzRow = clamp32(-(ny * 65536) / best);
  // The vertex rarely sits exactly on a pixel, so its depth is carried along the plane to the
  // point (base, firstY). This uses the unrounded normal, not the clamped steps.
  const i128 dz = (nx * (i128{base} * 65536 - t.x) + ny * (i128{firstY} * 65536 - t.y)) / best;
  p.firstZ = static_cast<uint32_t>(static_cast<int64_t>(t.z - dz));
  return p;
}

// The right and bottom limits count as inside: spans end before their right edge, so a vertex on
// the limit does not by itself light a pixel beyond it.
bool inside(const WV& v) {
  const rect_t& c = __DOV_dc.clipRectDev;
  const int64_t x = pix(v.x), y = pix(v.y);
  return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

// Picks the filler once per shape. The software choice depends on the depth width; the driver
// choice comes from the context's slots, where flat shapes have a separate dithering routine.
DOV_trap_t chooseTrap(Kind k, bool driver) {
  const DOVDC& dc = __DOV_dc;
  if (!k.z) {
    if (k.shade == kIndex) return driver ? dc.cTrap : __EMU__cTrap;
    return driver ? dc.rgbTrap : __EMU__rgbTrap;
  }
  const bool z16 = dc.zbits == 16;
  switch (k.shade) {
    case kFlat:
      if (!driver) return z16 ? __EMU__zTrap16 : __EMU__zTrap32;
      return dc.a.colorMode == 1 ? dc.z.zDitherTrap : dc.z.zTrap;
    case kIndex:
      if (!driver) return z16 ? __EMU__czTrap16 : __EMU__czTrap32;
      return dc.z.czTrap;
    default:
      if (!driver) return z16 ? __EMU__rgbzTrap16 : __EMU__rgbzTrap32;
      return dc.z.rgbzTrap;
  }
}

// Hands `count` lines from y to the trapezoid routine.
void emit(DOV_trap_t trap, bool driver, Kind k, const Plane& plane, int64_t y, int64_t count,
          Side a, Side b) {
  // The sides arrive as copies, so skipping lines here does not disturb the edges the walk goes on
  // with.
  DOVDC& dc = __DOV_dc;
  if (!driver) {
    // Only the lines inside the clip rectangle go on.
    const int64_t skip = DOV_clipLines_(y, count, dc.clipRectDev.top, dc.clipRectDev.bottom);
    if (skip < 0) return;
    a.advance(skip);
    b.advance(skip);
    // Edges beyond the 16.16 range are not drawn.
    Side ea = a, eb = b;
    ea.advance(count);
    eb.advance(count);
    // The values change linearly, so if the first and the final ones fit, those between do too.
    // The end is taken after the last line because the filler steps its 32-bit fields once more
    // there.
    if (!a.inRange() || !b.inRange() || !ea.inRange() || !eb.inRange()) return;
  }
  // Trapezoid routines take no arguments; the context's block is their whole input and must be
  // complete before the call.
  trap_t& t = dc.tr;
  t.y = static_cast<int32_t>(y);
  t.count = static_cast<int32_t>(count);
  t.x1 = static_cast<fix32_t>(a.x);
  t.x2 = static_cast<fix32_t>(b.x);
  t.slope1 = static_cast<fix32_t>(a.s);
  t.slope2 = static_cast<fix32_t>(b.s);
  if (k.shade == kIndex) {
    t.c1 = static_cast<fix32_t>(a.a[0]), t.c2 = static_cast<fix32_t>(b.a[0]);
    t.dc1 = static_cast<fix32_t>(a.da[0]), t.dc2 = static_cast<fix32_t>(b.da[0]);
  } else if (k.shade == kRgb) {
    t.r1 = static_cast<fix32_t>(a.a[0]), t.r2 = static_cast<fix32_t>(b.a[0]);
    t.g1 = static_cast<fix32_t>(a.a[1]), t.g2 = static_cast<fix32_t>(b.a[1]);
    t.b1 = static_cast<fix32_t>(a.a[2]), t.b2 = static_cast<fix32_t>(b.a[2]);
    t.dr1 = static_cast<fix32_t>(a.da[0]), t.dr2 = static_cast<fix32_t>(b.da[0]);
    t.dg1 = static_cast<fix32_t>(a.da[1]), t.dg2 = static_cast<fix32_t>(b.da[1]);
    t.db1 = static_cast<fix32_t>(a.da[2]), t.db2 = static_cast<fix32_t>(b.da[2]);
  }
  if (k.z) {
    // Computed from the plane for this line instead of being accumulated, so skipped lines need no
    // correction. With firstZ 5000 and dzRow -100, a line three below firstY gets 4700.
    t.z = static_cast<int32_t>(plane.firstZ + static_cast<uint32_t>(plane.dzRow) *
                                                  static_cast<uint32_t>(y - plane.firstY));
    t.dzdx = plane.dzdx;
    t.dzRow = plane.dzRow;
  }
  trap();
}

// The chain walk with colours and depth.
void walk(const WV* A, int na, const WV* B, int nb, Kind k) {
  DOVDC& dc = __DOV_dc;
  // Depth shapes draw nothing while the context has no depth buffer.
  if (k.z && !dc.zbuffer) return;
  // The flag is set but not cleared here, so later shapes stay with the software fillers too.
  if (dc.a.writeMode != DOV_REPLACE_MODE) dc.softwarePoly = 1;
  bool driver = !dc.softwarePoly;
  // One vertex outside the clip rectangle sends the whole shape to software, as driver trapezoids
  // are handed on unclipped.
  for (int i = 0; i < na && driver; ++i) driver = inside(A[i]);
  for (int i = 0; i < nb && driver; ++i) driver = inside(B[i]);
  const DOV_trap_t trap = chooseTrap(k, driver);
  const int n = k.values();
  Side side[2];
  Plane plane;
  if (k.z) {
    // The depth at any one column serves as the base: the top vertex's.
    plane = planeOf(A, na, pix(A[0].x), pix(A[0].y));
    int64_t lo = A[0].x, hi = A[0].x;
    for (int i = 1; i < na; ++i) lo = std::min(lo, A[i].x), hi = std::max(hi, A[i].x);
    // The column table covers the shape's columns within the context.
    const int from = static_cast<int>(std::max<int64_t>(pix(lo) - 1, 0));
    const int to = static_cast<int>(std::min<int64_t>(pix(hi) + 2, dc.size.right));
    // The x step goes into the block before the column table is prepared, since the calls below
    // receive only the base and the column range.
    dc.tr.dzdx = plane.dzdx;
    const int base = static_cast<int>(std::clamp<int64_t>(plane.base, INT32_MIN, INT32_MAX));
    if (dc.zbits == 16)
      __DOV_preRenderScanLine16(base, from, to);
    else
      __DOV_preRenderScanLine32(base, from, to);
  }
  // The first callback loads an edge into one side; the second receives a run of lines over which
  // both edges stay the same.
  DOV_walkChains_(
      A, na, B, nb,
      [&](int s, const WV& upper, const WV& lower) { side[s].start(upper, lower, n); },
      [&](int64_t y, int64_t count) {
        // The sides must still stand at line y here; they move on only after the trapezoid has
        // been drawn.
        emit(trap, driver, k, plane, y, count, side[0], side[1]);
        side[0].advance(count);
        side[1].advance(count);
      });
}

// Triangle: sorted by y; chain A = top, middle, bottom and chain B = top, bottom, middle.
void tri(Kind k, const void* v1, const void* v2, const void* v3, fix32_t xo, fix32_t yo,
         int32_t zo) {
  WV p[3] = {load(v1, k, xo, yo, zo), load(v2, k, xo, yo, zo), load(v3, k, xo, yo, zo)};
  // Three compare-and-swap steps sort three vertices: y values 30, 10, 20 become 10, 30, 20 and
  // then 10, 20, 30.
  if (p[1].y < p[0].y) std::swap(p[0], p[1]);
  if (p[2].y < p[1].y) std::swap(p[1], p[2]);
  if (p[1].y < p[0].y) std::swap(p[0], p[1]);
  const WV a[3] = {p[0], p[1], p[2]};
  const WV b[3] = {p[0], p[2], p[1]};
  walk(a, 3, b, 3, k);
}

// Quadrilateral: the chains run forwards and backwards from the top vertex.
void quad(Kind k, const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xo,
          fix32_t yo, int32_t zo) {
  const WV p[4] = {load(v1, k, xo, yo, zo), load(v2, k, xo, yo, zo), load(v3, k, xo, yo, zo),
                   load(v4, k, xo, yo, zo)};
  // The strict comparison below keeps the first of several equally high vertices.
  int top = 0;
  for (int i = 1; i < 4; ++i)
    if (p[i].y < p[top].y) top = i;
  WV a[4], b[4];
  for (int i = 0; i < 4; ++i) {
    // The mask wraps round the four corners: with top 1, chain A is 1, 2, 3, 0 and chain B is 1,
    // 0, 3, 2.
    a[i] = p[(top + i) & 3];
    b[i] = p[(top + 4 - i) & 3];
  }
  walk(a, 4, b, 4, k);
}

// ---------------------------------------------------------------------------------------------
// Trapezoid fillers: every line inside the clip rectangle, pixel by pixel.

// The values of one edge of the block.
struct Edge {
  // Kept together so that one swap moves the colours along with their x.
  fix32_t x, c, r, g, b;
};

// Draws the block in dc.tr and steps it as it goes: afterwards y and the edges stand one line past
// the trapezoid, and count is unchanged. A ZBits of 0 leaves out the depth test.
template <Shade S, int ZBits>
void fill() {
  DOVDC& dc = __DOV_dc;
  trap_t& t = dc.tr;
  const rect_t& clip = dc.clipRectDev;
  // Shaded pixels are passed to the pixel routines through intColor, so the caller's colour is put
  // back at the end.
  const color_t saved = dc.intColor;
  const bool shallow = dc.mi.bitsPerPixel <= 8;
  const pixel_format_t& pf = dc.pf;
  const auto pack = [](int64_t v, uint32_t mask, int adjust, int pos) {
    // Takes the whole part of a 16.16 component, drops its low bits and moves it into place: 200
    // with adjust 3, mask 31 and pos 11 becomes 25 << 11.
    return ((static_cast<uint32_t>(v >> 16) & 0xFF) >> adjust & mask) << pos;
  };
  for (int i = 0; i < t.count; ++i, ++t.y) {
    if (t.y >= clip.top && t.y < clip.bottom) {
      Edge l{t.x1, t.c1, t.r1, t.g1, t.b1}, r{t.x2, t.c2, t.r2, t.g2, t.b2};
      int L = DOV_fixRound(l.x), R = DOV_fixRound(r.x);
      // Either edge may be the left one, and edges may cross on the way down, so the order is
      // settled anew for each line.
      if (R < L) {
        std::swap(l, r);
        std::swap(L, R);
      }
      // The added one keeps the divisor above zero when both edges round to the same column. For L
      // = 10 and R = 13 the step is a quarter of the difference.
      const int64_t n = R - L + 1;
      const int64_t dc_ = (int64_t{r.c} - l.c) / n, dr = (int64_t{r.r} - l.r) / n,
                    dg = (int64_t{r.g} - l.g) / n, db = (int64_t{r.b} - l.b) / n;
      // The right column is left out, so shapes that share an edge do not both draw it.
      const int from = std::max(L, clip.left), to = std::min(R, clip.right);
      const uint32_t rowZ = static_cast<uint32_t>(t.z);
      for (int x = from; x < to; ++x) {
        if constexpr (ZBits != 0) {
          const ptrdiff_t at =
              static_cast<ptrdiff_t>(t.y - dc.size.top) * dc.zwidth + (x - dc.size.left);
          if constexpr (ZBits == 16) {
            // The shift by 15 spreads row depths from 0 to 0x7FFFFFFF over the full 16 bits; the
            // column's share is added and the sum is cut to 16 bits.
            const auto cand =
                static_cast<uint16_t>((rowZ >> 15) + static_cast<const uint16_t*>(dc.zShare)[x]);
            uint16_t& cell = static_cast<uint16_t*>(dc.zbuffer)[at];
            // The larger depth wins, and on a tie the pixel already there stays.
            if (cand <= cell) continue;
            cell = cand;
          } else {
            const uint32_t cand = rowZ + static_cast<const uint32_t*>(dc.zShare)[x];
            uint32_t& cell = static_cast<uint32_t*>(dc.zbuffer)[at];
            if (cand <= cell) continue;
            cell = cand;
          }
        }
        // Counted from the unclipped left edge, so clipping does not shift the colours: starting 5
        // columns in, the first pixel drawn has k = 5.
        const int64_t k = x - L;
        if constexpr (S == kFlat) {
          if (dc.a.colorMode == 1)
            dc.ditherPixel(x, t.y);
          else
            dc.putPixel(x, t.y);
        } else if constexpr (S == kIndex) {
          const auto index = static_cast<uint32_t>((l.c + dc_ * k) >> 16) & 0xFF;
          // Up to 8 bits per pixel the index is itself the pixel value; deeper modes look the
          // colour up.
          dc.intColor = shallow ? index : dc.shadeTab[index];
          dc.putPixel(x, t.y);
        } else {
          const int64_t rv = l.r + dr * k, gv = l.g + dg * k, bv = l.b + db * k;
          if (shallow) {
            // The dithering routine gets the full 8-bit components as 0xRRGGBB: 255, 128, 0
            // becomes 0xFF8000.
            dc.intColor = pack(rv, 0xFF, 0, 16) | pack(gv, 0xFF, 0, 8) | pack(bv, 0xFF, 0, 0);
            dc.ditherPixel(x, t.y);
          } else {
            dc.intColor = pack(rv, pf.redMask, pf.redAdjust, pf.redPos) |
                          pack(gv, pf.greenMask, pf.greenAdjust, pf.greenPos) |
                          pack(bv, pf.blueMask, pf.blueAdjust, pf.bluePos);
            dc.putPixel(x, t.y);
          }
        }
      }
    }
    // The edges and values also move on for lines outside the clip rectangle, or the first visible
    // line would start from the wrong place.
    t.x1 += t.slope1, t.x2 += t.slope2;
    // Added as unsigned, so a depth passing the 32-bit limit wraps instead of overflowing.
    t.z = static_cast<int32_t>(static_cast<uint32_t>(t.z) + static_cast<uint32_t>(t.dzRow));
    t.c1 += t.dc1, t.c2 += t.dc2;
    t.r1 += t.dr1, t.r2 += t.dr2, t.g1 += t.dg1, t.g2 += t.dg2, t.b1 += t.db1, t.b2 += t.db2;
  }
  dc.intColor = saved;
}

// A flat kind has no colour words, so a kZ vertex is just x, y, z, and its pixels use the current
// colour.
constexpr Kind kC{kIndex, false}, kRGB{kRgb, false}, kZ{kFlat, true}, kCZ{kIndex, true},
    kRGBZ{kRgb, true};

}  // namespace

// Each vertex is a colour index followed by x and y; the zero depth offset is ignored because the
// kind has no z.
void __EMU__cTri(const void* v1, const void* v2, const void* v3, fix32_t xo, fix32_t yo) {
  tri(kC, v1, v2, v3, xo, yo, 0);
}
void __EMU__rgbTri(const void* v1, const void* v2, const void* v3, fix32_t xo, fix32_t yo) {
  tri(kRGB, v1, v2, v3, xo, yo, 0);
}
void __EMU__cQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xo,
                  fix32_t yo) {
  quad(kC, v1, v2, v3, v4, xo, yo, 0);
}
void __EMU__rgbQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xo,
                    fix32_t yo) {
  quad(kRGB, v1, v2, v3, v4, xo, yo, 0);
}
void __EMU__zTri(const void* v1, const void* v2, const void* v3, fix32_t xo, fix32_t yo,
                 int32_t zo) {
  tri(kZ, v1, v2, v3, xo, yo, zo);
}
void __EMU__czTri(const void* v1, const void* v2, const void* v3, fix32_t xo, fix32_t yo,
                  int32_t zo) {
  tri(kCZ, v1, v2, v3, xo, yo, zo);
}
// Vertices are six words: red, green, blue, x, y and z.
void __EMU__rgbzTri(const void* v1, const void* v2, const void* v3, fix32_t xo, fix32_t yo,
                    int32_t zo) {
  tri(kRGBZ, v1, v2, v3, xo, yo, zo);
}
void __EMU__zQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xo,
                  fix32_t yo, int32_t zo) {
  quad(kZ, v1, v2, v3, v4, xo, yo, zo);
}
void __EMU__czQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xo,
                   fix32_t yo, int32_t zo) {
  quad(kCZ, v1, v2, v3, v4, xo, yo, zo);
}
void __EMU__rgbzQuad(const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xo,
                     fix32_t yo, int32_t zo) {
  quad(kRGBZ, v1, v2, v3, v4, xo, yo, zo);
}

// The fillers are plain functions without arguments so that they fit the same pointer type as the
// driver's trapezoid slots.
void __EMU__cTrap() { fill<kIndex, 0>(); }
void __EMU__rgbTrap() { fill<kRgb, 0>(); }
void __EMU__zTrap16() { fill<kFlat, 16>(); }
void __EMU__zTrap32() { fill<kFlat, 32>(); }
void __EMU__czTrap16() { fill<kIndex, 16>(); }
void __EMU__czTrap32() { fill<kIndex, 32>(); }
void __EMU__rgbzTrap16() { fill<kRgb, 16>(); }
void __EMU__rgbzTrap32() { fill<kRgb, 32>(); }

// Fills the polygon slots and the depth begin and clear slots; the trapezoid slots that chooseTrap
// reads are left as they are.
void __EMU__installShaded(DOVDC* dc) {
  dc->cTri = __EMU__cTri;
  dc->rgbTri = __EMU__rgbTri;
  dc->cQuad = __EMU__cQuad;
  dc->rgbQuad = __EMU__rgbQuad;
  dc->zBegin = __EMU__zBegin;
  // Both depth sets share the polygon routines, because the depth width is looked up when a shape
  // is drawn; only the clearing routine differs.
  for (zvecs_t* z : {&dc->z16, &dc->z32}) {
    z->zClear = z == &dc->z16 ? __EMU__zClear16 : __EMU__zClear32;
    // One routine serves the plain and the dithered slot, as the colour mode is checked at drawing
    // time.
    z->zTri = z->zDitherTri = __EMU__zTri;
    z->czTri = __EMU__czTri;
    z->rgbzTri = __EMU__rgbzTri;
    z->zQuad = z->zDitherQuad = __EMU__zQuad;
    z->czQuad = __EMU__czQuad;
    z->rgbzQuad = __EMU__rgbzQuad;
  }
}
