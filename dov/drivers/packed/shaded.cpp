// Shaded and z-buffered lines and trapezoids of the packed drivers: one set of bodies over
//   P      the pixel writer of depth.h (Pix8, Pix16, Pix24, Pix32),
//   Ix     the colour-index lookup (the index itself at 8 and 15/16 bits, the context's tables
//          deeper),
//   Pk     the channel packer of an RGB order (halftone dither at 8 bits, truncation to 5:6:5
//          or 5:5:5, whole bytes at 24 and 32 bits),
//   Z      the z cell (16 or 32 bits),
// with the line walk of the plain lines and the trapezoid walk of the plain trapezoids.
#include "dov/drivers/packed/shaded.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dov/drivers/packed/depth.h"
#include "dov/drivers/packed/packed.h"
#include "dov/emulate/shaded.h"
#include "dov/palette.h"

namespace packed::shaded {

// ---------------------------------------------------------------------------------------------
// Colour lookups.

// 8 and 15/16 bits: the integer part of the index is the pixel.
struct IndexRaw {
  // No wrap to a table size is done at these depths; the writers mask the result with P::kMask
  // before storing it.
  static uint32_t line(const DOVDC&, uint32_t i) { return i; }
  static uint32_t shade(const DOVDC&, uint32_t i) { return i; }
};

// 24 and 32 bits: lines look the index up in the colour table (its entry read as one packed
// word), everything else in the shade table.
struct IndexTables {
  // The mask keeps the index inside 256 entries, so 256 wraps to entry 0. Copying four bytes reads
  // the entry as one word without an aliasing cast, and bits beyond the pixel's width are cut
  // later by P::kMask.
  static uint32_t line(const DOVDC& dc, uint32_t i) {
    uint32_t w;
    std::memcpy(&w, &dc.colorTab[i & 0xFF], 4);
    return w;
  }
  static uint32_t shade(const DOVDC& dc, uint32_t i) { return dc.shadeTab[i & 0xFF]; }
};

// ---------------------------------------------------------------------------------------------
// Channel packers: 16.16 channels to a pixel; `p` and `y` place the pixel for dithering.

inline uint32_t byteOf(int64_t v) { return static_cast<uint32_t>(v >> 16) & 0xFF; }

// The halftone cube: matrix row from the pixel's address, column from y.
struct Dither8 {
  static uint32_t pack(int64_t r, int64_t g, int64_t b, const uint8_t* p, int y) {
    const int row = static_cast<int>(reinterpret_cast<uintptr_t>(p) & 7);
    return DOV_halfToneIndex_(static_cast<int>(byteOf(r)), static_cast<int>(byteOf(g)),
                              static_cast<int>(byteOf(b)), __DOV_dither8x8[row * 8 + (y & 7)]);
  }
};

// Each channel's integer byte lies in bits 16-23, so one shift both drops the fraction and moves
// the top bits into their field. Red 255 is 0xFF0000, shifted by 8 gives 0xFF00 and masked gives
// 0xF800; green 128 ends as 0x400. Channels are masked, not clamped: 256 wraps to 0.
struct Pack565 {
  static uint32_t pack(int64_t r, int64_t g, int64_t b, const uint8_t*, int) {
    const auto R = static_cast<uint32_t>(r), G = static_cast<uint32_t>(g),
               B = static_cast<uint32_t>(b);
    return ((R >> 8) & 0xF800) | ((G >> 13) & 0x7E0) | ((B >> 19) & 0x1F);
  }
};

// As the 5:6:5 packer, but red and green shift one bit further and green keeps five bits, so red
// 255 becomes 0x7C00, green 255 becomes 0x3E0, and bit 15 stays 0.
struct Pack555 {
  static uint32_t pack(int64_t r, int64_t g, int64_t b, const uint8_t*, int) {
    const auto R = static_cast<uint32_t>(r), G = static_cast<uint32_t>(g),
               B = static_cast<uint32_t>(b);
    return ((R >> 9) & 0x7C00) | ((G >> 14) & 0x3E0) | ((B >> 19) & 0x1F);
  }
};

// Whole bytes at their field positions; a reserved byte is left 0.
template <int RPos, int GPos, int BPos>
struct PackBytes {
  // With positions 24, 16, 8 the channels 0x12, 0x34, 0x56 make 0x12345600. Each channel is cut to
  // its byte first, so a value out of range cannot spill into its neighbour's field.
  static uint32_t pack(int64_t r, int64_t g, int64_t b, const uint8_t*, int) {
    return byteOf(r) << RPos | byteOf(g) << GPos | byteOf(b) << BPos;
  }
};

// ---------------------------------------------------------------------------------------------
// Z cells.

struct Z16 {
  using Cell = uint16_t;
  static constexpr int kBytes = 2;
  // A cell holds bits 15-30 of the depth, so one cell unit is 0x8000 of z: 0x18000 becomes 3.
  // Steps and column entries must use this same scale.
  static Cell lineStart(int32_t z) { return static_cast<Cell>(static_cast<uint32_t>(z) >> 15); }
  // The flat and colour-index lines step in whole 16-bit units; the RGB lines take the 16.16
  // step shifted down.
  static Cell lineStep(int64_t dz, int64_t major, bool rgb) {
    // Both forms amount to 2 * dz / major, as major is 16.16: dz 0x80000 over four pixels
    // (0x40000) gives 4 either way. They differ in rounding, because the division truncates
    // towards zero and the shift rounds down: dz -1 over one pixel gives -1 here and 0 below.
    if (rgb) return static_cast<Cell>(static_cast<int32_t>((dz << 16) / major) >> 15);
    return static_cast<Cell>(((dz << 4) / major) >> 3);
  }
  // The row depth is scaled before the addition, so its dropped bits never carry into the cell.
  // The table is indexed by the x of the pixel itself, not by the offset in the span, and the sum
  // wraps at 16 bits.
  static Cell column(int32_t rowZ, const void* table, int x) {
    return static_cast<Cell>((static_cast<uint32_t>(rowZ) >> 15) +
                             static_cast<const uint16_t*>(table)[x]);
  }
  // The larger value is the nearer one and the test is strict, so at equal depth the pixel already
  // there stays. Signedness matters from 0x8000 up: against 1 it passes unsigned, but fails
  // signed, where it reads as -32768.
  template <bool Signed>
  static bool nearer(Cell a, Cell b) {
    return Signed ? static_cast<int16_t>(a) > static_cast<int16_t>(b) : a > b;
  }
};

struct Z32 {
  using Cell = uint32_t;
  static constexpr int kBytes = 4;
  static Cell lineStart(int32_t z) { return static_cast<Cell>(z); }
  // The quotient is the depth change per pixel at full precision, so the rgb flag makes no
  // difference here: dz 0x80000 over four pixels (0x40000) gives 0x20000.
  static Cell lineStep(int64_t dz, int64_t major, bool) {
    return static_cast<Cell>((dz << 16) / major);
  }
  // Added as unsigned so that overflow wraps instead of being undefined; the table must hold
  // 32-bit entries.
  static Cell column(int32_t rowZ, const void* table, int x) {
    return static_cast<Cell>(rowZ) + static_cast<const uint32_t*>(table)[x];
  }
  template <bool Signed>
  static bool nearer(Cell a, Cell b) {
    return Signed ? static_cast<int32_t>(a) > static_cast<int32_t>(b) : a > b;
  }
};

// The z buffer starts at the top left corner of dc.size, and zwidth counts cells, not bytes. With
// left 10, top 20 and zwidth 100, pixel (13, 22) is cell 2 * 100 + 3 = 203.
template <class Z>
typename Z::Cell* zAt(const DOVDC& dc, int x, int y) {
  return static_cast<typename Z::Cell*>(dc.zbuffer) +
         (static_cast<ptrdiff_t>(y - dc.size.top) * dc.zwidth + (x - dc.size.left));
}

// The line walk moves through the z buffer with a byte pointer, so cells are copied in and out
// rather than read through a cast pointer.
template <class Z>
typename Z::Cell loadCell(const uint8_t* p) {
  typename Z::Cell v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class Z>
void storeCell(uint8_t* p, typename Z::Cell v) {
  std::memcpy(p, &v, sizeof v);
}

// ---------------------------------------------------------------------------------------------
// Colour steppers: the colour of the current pixel, and the move to the next one.

// The context's colour.
struct Flat {
  // Every stepper offers at(p, y) and step(), which lets the line and span bodies below be written
  // once for all colour sources.
  uint32_t c;
  uint32_t at(const uint8_t*, int) const { return c; }
  void step() {}
};

// The context's RGB colour (red in bits 16-23), dithered.
struct FlatDither {
  int64_t r, g, b;
  // The bytes are widened to 16.16 so that Dither8 gets them in the same form as interpolated
  // channels: 0xFF8000 gives red 0xFF0000, green 0x800000 and blue 0.
  explicit FlatDither(color_t c)
      : r(int64_t{(c >> 16) & 0xFF} << 16),
        g(int64_t{(c >> 8) & 0xFF} << 16),
        b(int64_t{c & 0xFF} << 16) {}
  // Packed anew for each pixel, since the matrix entry changes with the position even though the
  // colour does not.
  uint32_t at(const uint8_t* p, int y) const { return Dither8::pack(r, g, b, p, y); }
  void step() {}
};

// An interpolated index looked up through `Look`.
template <uint32_t (*Look)(const DOVDC&, uint32_t)>
struct Index {
  // Start and step are 16.16, held in 64 bits. The fraction is dropped, not rounded, at each
  // lookup: a start of 5.5 with a step of 0.5 shows indices 5, 6, 6, 7.
  int64_t c, dc;
  const DOVDC* ctx;
  uint32_t at(const uint8_t*, int) const { return Look(*ctx, static_cast<uint32_t>(c >> 16)); }
  void step() { c += dc; }
};

// The channels run on independently and are never clamped; the packer masks them to their fields
// at each pixel.
template <class Pk>
struct Rgb {
  int64_t r, g, b, dr, dg, db;
  uint32_t at(const uint8_t* p, int y) const { return Pk::pack(r, g, b, p, y); }
  void step() {
    r += dr;
    g += dg;
    b += db;
  }
};

// Per-pixel step of a quantity over a line's major length; a line of no length keeps its start
// value.
inline int64_t lineStep(int64_t from, int64_t to, int64_t major) {
  // As major is itself 16.16, the shift by 16 keeps the quotient 16.16: from 10.0 to 20.0 over
  // four pixels is 0xA0000 << 16 divided by 0x40000, or 0x28000, a step of 2.5. Truncation towards
  // zero keeps the running value from passing the end value. The zero test avoids a division by
  // zero.
  return major ? ((to - from) << 16) / major : 0;
}

// ---------------------------------------------------------------------------------------------
// The family.

template <class P, class Ix, class Pk, bool RoundRgbLines>
struct Family {
  using W = typename P::Word;

  static uint8_t* at(const DOVDC& dc, int x, int y) { return Depth<P>::at(dc, x, y); }

  // Callers hold depth and colour per end apart from this struct, so whoever uses them must
  // exchange them when `swapped` is set; depthLine, index and rgb do so.
  struct Ends {
    fix32_t x1, y1, x2, y2;
    int64_t major;
    bool swapped;
  };

  // Orders the ends left to right and measures the major axis.
  static Ends ends(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
    Ends e{x1, y1, x2, y2, 0, false};
    // A vertical line keeps the order it was given, since the ends are exchanged only when x2 is
    // strictly smaller.
    if (x2 < x1) {
      std::swap(e.x1, e.x2);
      std::swap(e.y1, e.y2);
      e.swapped = true;
    }
    // Taken in 64 bits so that far-apart ends do not overflow. After the exchange dx is never
    // negative; only dy needs the absolute value. From (5, 1) to (2, 3) this gives dx 3, dy 2 and
    // a major length of 3.0, or 0x30000.
    const int64_t dx = int64_t{e.x2} - e.x1, dy = std::abs(int64_t{e.y2} - e.y1);
    e.major = std::max(dx, dy);
    return e;
  }

  // The line walk: `pixel(p, zp, y)` for every pixel, with the z cell `zp` moving along when
  // the line has one.
  template <int ZBytes, class F>
  static void walk(const Ends& e, bool round, F pixel) {
    DOVDC& dc = __DOV_dc;
    // The left end comes first, so x only ever moves forwards and L.s alone carries the vertical
    // direction.
    LineSetup L = setupLine(e.x1, e.y1, e.x2, e.y2, round);
    const ptrdiff_t pitch = dc.mi.bytesPerLine;
    const ptrdiff_t zpitch = static_cast<ptrdiff_t>(dc.zwidth) * ZBytes;
    uint8_t* p = at(dc, L.x, L.y);
    // Stays null when ZBytes is 0; the callback of plainLine ignores it.
    uint8_t* zp = nullptr;
    if constexpr (ZBytes != 0)
      zp = static_cast<uint8_t*>(dc.zbuffer) +
           (static_cast<ptrdiff_t>(L.y - dc.size.top) * dc.zwidth + (L.x - dc.size.left)) * ZBytes;
    // The minor step is added on top of the major one. An x-major line with s = -1 moves by kBytes
    // per pixel, and by kBytes - pitch where it also changes line.
    const ptrdiff_t major = L.xMajor ? P::kBytes : L.s * pitch;
    const ptrdiff_t minor = L.xMajor ? L.s * pitch : P::kBytes;
    const ptrdiff_t zMajor = L.xMajor ? ZBytes : L.s * zpitch;
    const ptrdiff_t zMinor = L.xMajor ? L.s * zpitch : ZBytes;
    // The line number is carried next to the pointer because dithering needs y, which the address
    // alone does not give.
    const int yMajor = L.xMajor ? 0 : L.s, yMinor = L.xMajor ? L.s : 0;
    int y = L.y;
    for (int i = 0; i < L.count; ++i) {
      // The pixel is drawn before the move, so the first one lies at the start position and the
      // steps after the last pixel are never used for access.
      pixel(p, zp, y);
      p += major;
      if constexpr (ZBytes != 0) zp += zMajor;
      y += yMajor;
      // A positive error term means the line has drifted far enough for a minor step as well.
      // Pixel pointer, z pointer and y must all take it together, or the depth test would read
      // another pixel's cell.
      if (L.d > 0) {
        L.d += L.incr2;
        p += minor;
        if constexpr (ZBytes != 0) zp += zMinor;
        y += yMinor;
      } else {
        L.d += L.incr1;
      }
    }
  }

  template <class C>
  static void plainLine(const Ends& e, bool round, C colour) {
    // The walk gets its callback by value, but the callback holds `colour` by reference, so the
    // steps accumulate in this function's own copy for the whole line.
    walk<0>(e, round, [&](uint8_t* p, uint8_t*, int y) {
      P::store(p, static_cast<W>(colour.at(p, y) & P::kMask));
      colour.step();
    });
  }

  // Depth-tested line: the running depth and the colour step after every pixel, drawn or not.
  template <class Z, bool Signed, class C>
  static void depthLine(const Ends& e, int32_t z1, int32_t z2, bool rgb, C colour) {
    // Without a z buffer nothing is drawn at all, rather than drawn untested.
    if (!__DOV_dc.zbuffer) return;
    if (e.swapped) std::swap(z1, z2);
    typename Z::Cell run = Z::lineStart(z1);
    // A line of no length has a major of 0 and keeps its start depth; the test also keeps the
    // division away from zero.
    const typename Z::Cell step =
        e.major ? Z::lineStep(int64_t{z2} - z1, e.major, rgb) : typename Z::Cell{0};
    // The start is rounded only for RGB depth lines of families that ask for it; flat and index
    // depth lines pass false at every depth.
    walk<Z::kBytes>(e, rgb && RoundRgbLines, [&](uint8_t* p, uint8_t* zp, int y) {
      if (Z::template nearer<Signed>(run, loadCell<Z>(zp))) {
        storeCell<Z>(zp, run);
        P::store(p, static_cast<W>(colour.at(p, y) & P::kMask));
      }
      // Cells of 16 bits are promoted to int in the sum, and the cast brings it back so that it
      // wraps at the cell's width. A negative step works through the same wrap.
      run = static_cast<typename Z::Cell>(run + step);
      colour.step();
    });
  }

  template <uint32_t (*Look)(const DOVDC&, uint32_t)>
  static Index<Look> index(const Ends& e, fix32_t c1, fix32_t c2) {
    // Colours follow the exchange of the ends, otherwise the ramp would run backwards along the
    // line.
    if (e.swapped) std::swap(c1, c2);
    return Index<Look>{c1, lineStep(c1, c2, e.major), &__DOV_dc};
  }

  static Rgb<Pk> rgb(const Ends& e, fix32_t r1, fix32_t g1, fix32_t b1, fix32_t r2, fix32_t g2,
                     fix32_t b2) {
    if (e.swapped) {
      std::swap(r1, r2);
      std::swap(g1, g2);
      std::swap(b1, b2);
    }
    return Rgb<Pk>{r1,
                   g1,
                   b1,
                   lineStep(r1, r2, e.major),
                   lineStep(g1, g2, e.major),
                   lineStep(b1, b2, e.major)};
  }

  static Flat flat() { return Flat{__DOV_dc.intColor}; }

  // The colour of the dithered z routines: at 8 bits the current RGB colour halftoned; deeper,
  // dithered colour mode keeps the colour a pixel of the context's format, drawn as it is.
  static auto ditherColour() {
    // The branch not taken must be discarded at compile time, as the two return different types
    // and `auto` allows one.
    if constexpr (std::is_same_v<Pk, Dither8>)
      return FlatDither(__DOV_dc.intColor);
    else
      return flat();
  }

  static void cLine(fix32_t x1, fix32_t y1, fix32_t c1, fix32_t x2, fix32_t y2, fix32_t c2) {
    const Ends e = ends(x1, y1, x2, y2);
    // Plain index lines look up through Ix::line, while czLine and the index trapezoids use
    // Ix::shade. From 24 bits up, the same index can therefore give another colour.
    plainLine(e, false, index<Ix::line>(e, c1, c2));
  }

  static void rgbLine(fix32_t x1, fix32_t y1, fix32_t r1, fix32_t g1, fix32_t b1, fix32_t x2,
                      fix32_t y2, fix32_t r2, fix32_t g2, fix32_t b2) {
    const Ends e = ends(x1, y1, x2, y2);
    plainLine(e, RoundRgbLines, rgb(e, r1, g1, b1, r2, g2, b2));
  }

  template <class Z>
  static void zLine(fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2, int32_t z2) {
    const Ends e = ends(x1, y1, x2, y2);
    // Flat and index depths compare as signed cells, the dithered and RGB ones as unsigned. The
    // trapezoids below make the same split, so a line and a trapezoid of one kind agree on what is
    // nearer.
    depthLine<Z, true>(e, z1, z2, false, flat());
  }

  template <class Z>
  static void zDitherLine(fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2, int32_t z2) {
    const Ends e = ends(x1, y1, x2, y2);
    depthLine<Z, false>(e, z1, z2, false, ditherColour());
  }

  template <class Z>
  static void czLine(fix32_t x1, fix32_t y1, int32_t z1, fix32_t c1, fix32_t x2, fix32_t y2,
                     int32_t z2, fix32_t c2) {
    const Ends e = ends(x1, y1, x2, y2);
    depthLine<Z, true>(e, z1, z2, false, index<Ix::shade>(e, c1, c2));
  }

  // The arguments come in the order red, blue, green, unlike rgbLine; they are put back into red,
  // green, blue in the call to rgb below.
  template <class Z>
  static void rgbzLine(fix32_t x1, fix32_t y1, int32_t z1, fix32_t r1, fix32_t b1, fix32_t g1,
                       fix32_t x2, fix32_t y2, int32_t z2, fix32_t r2, fix32_t b2, fix32_t g2) {
    const Ends e = ends(x1, y1, x2, y2);
    depthLine<Z, false>(e, z1, z2, true, rgb(e, r1, g1, b1, r2, g2, b2));
  }

  // ------------------------------------------------------------------------------------------
  // Trapezoids.

  struct Edge {
    // One end of a row. These are copies of the trapezoid's fields, so ordering the ends for a
    // span leaves the running edges as they are.
    fix32_t x, c, r, g, b;
  };

  // How a routine leaves the block's count: the colour-index trapezoid keeps it, the others
  // use it up. Either way y ends on the line after the last.
  enum class Count { kKeep, kConsume };

  // The trapezoid walk: `span(y, xl, xr, left, right)` for every line whose rounded ends
  // differ, with the ends (and their values) ordered left to right.
  template <class Span>
  static void walkTrap(Count mode, Span span) {
    // Held by reference: the edges, depth and colours advance in the context itself and afterwards
    // stand at the line following the last, from where a further trapezoid can go on.
    trap_t& t = __DOV_dc.tr;
    const int rows = t.count;
    if (rows == 0) return;
    for (int i = 0; i < rows; ++i) {
      Edge l{t.x1, t.c1, t.r1, t.g1, t.b1}, r{t.x2, t.c2, t.r2, t.g2, t.b2};
      int xl = DOV_fixRound(l.x), xr = DOV_fixRound(r.x);
      // Rows whose ends round to the same x draw nothing but still advance below. Crossed edges
      // are ordered for each row, so edges that intersect inside the trapezoid are drawn on both
      // sides of the crossing.
      if (xl != xr) {
        if (xl > xr) {
          std::swap(l, r);
          std::swap(xl, xr);
        }
        // t.y does not move until the loop ends, hence the + i, whereas t.z already belongs to
        // this row. depthSpan relies on that, so the span must run before the advance.
        span(t.y + i, xl, xr, l, r);
      }
      t.x1 += t.slope1, t.x2 += t.slope2;
      // Added as unsigned because a depth that overflows must wrap, which signed addition would
      // leave undefined.
      t.z = static_cast<int32_t>(static_cast<uint32_t>(t.z) + static_cast<uint32_t>(t.dzRow));
      t.c1 += t.dc1, t.c2 += t.dc2;
      t.r1 += t.dr1, t.r2 += t.dr2;
      t.g1 += t.dg1, t.g2 += t.dg2;
      t.b1 += t.db1, t.b2 += t.db2;
    }
    t.y += rows;
    if (mode == Count::kConsume) t.count = 0;
  }

  // Index step over the unrounded edge distance; the first pixel takes the left index.
  static Index<Ix::shade> spanIndex(const Edge& l, const Edge& r) {
    // The width is the 16.16 distance between the edges, not a pixel count. Edges at 2.5 and 6.5
    // with indices 10.0 and 18.0 give a step of 2.0. Equal x gives step 0 instead of a division by
    // zero.
    const int64_t width = int64_t{r.x} - l.x;
    return Index<Ix::shade>{l.c, width ? ((int64_t{r.c} - l.c) << 16) / width : 0, &__DOV_dc};
  }

  // Channel steps over the rounded width plus one.
  static Rgb<Pk> spanRgb(const Edge& l, const Edge& r, int xl, int xr) {
    // walkTrap calls only with xl below xr, so n is at least 2. The extra one keeps the ramp short
    // of the right value: from x 2 to 6 with red going from 0 to 10.0, n is 5, the step is 2.0,
    // and the four pixels get 0, 2, 4 and 6.
    const int64_t n = xr - xl + 1;
    return Rgb<Pk>{l.r,
                   l.g,
                   l.b,
                   (int64_t{r.r} - l.r) / n,
                   (int64_t{r.g} - l.g) / n,
                   (int64_t{r.b} - l.b) / n};
  }

  template <class C>
  static void plainSpan(int y, int xl, int xr, C colour) {
    // The pixel at xr is left out, so a neighbour that starts on the same edge does not draw it
    // twice.
    uint8_t* p = at(__DOV_dc, xl, y);
    for (int x = xl; x < xr; ++x, p += P::kBytes) {
      P::store(p, static_cast<W>(colour.at(p, y) & P::kMask));
      colour.step();
    }
  }

  // The row's depth is its z plus the column table's entry.
  template <class Z, bool Signed, class C>
  static void depthSpan(int y, int xl, int xr, C colour) {
    const DOVDC& dc = __DOV_dc;
    uint8_t* p = at(dc, xl, y);
    typename Z::Cell* zp = zAt<Z>(dc, xl, y);
    // Constant over the row; walkTrap adds dzRow once the span has returned.
    const int32_t rowZ = dc.tr.z;
    for (int x = xl; x < xr; ++x, p += P::kBytes, ++zp) {
      // zShare must hold cells of Z's width with an entry for every x of the span, as it is read
      // through an untyped pointer.
      const typename Z::Cell depth = Z::column(rowZ, dc.zShare, x);
      if (Z::template nearer<Signed>(depth, *zp)) {
        *zp = depth;
        P::store(p, static_cast<W>(colour.at(p, y) & P::kMask));
      }
      // Outside the test on purpose: a hidden pixel must still move the colour on, or the visible
      // ones after it would take colours belonging further left.
      colour.step();
    }
  }

  static void cTrap() {
    walkTrap(Count::kKeep, [](int y, int xl, int xr, const Edge& l, const Edge& r) {
      plainSpan(y, xl, xr, spanIndex(l, r));
    });
  }

  static void rgbTrap() {
    walkTrap(Count::kConsume, [](int y, int xl, int xr, const Edge& l, const Edge& r) {
      plainSpan(y, xl, xr, spanRgb(l, r, xl, xr));
    });
  }

  template <class Z>
  static void zTrap() {
    // Leaves before the walk, so without a z buffer the edges, y and count stay untouched, unlike
    // after a drawn trapezoid.
    if (!__DOV_dc.zbuffer) return;
    // Fetched once for the whole trapezoid; each span receives its own copy.
    const Flat c = flat();
    walkTrap(Count::kConsume, [&c](int y, int xl, int xr, const Edge&, const Edge&) {
      depthSpan<Z, true>(y, xl, xr, c);
    });
  }

  template <class Z>
  static void zDitherTrap() {
    if (!__DOV_dc.zbuffer) return;
    const auto c = ditherColour();
    walkTrap(Count::kConsume, [&c](int y, int xl, int xr, const Edge&, const Edge&) {
      depthSpan<Z, false>(y, xl, xr, c);
    });
  }

  template <class Z>
  static void czTrap() {
    if (!__DOV_dc.zbuffer) return;
    walkTrap(Count::kConsume, [](int y, int xl, int xr, const Edge& l, const Edge& r) {
      depthSpan<Z, true>(y, xl, xr, spanIndex(l, r));
    });
  }

  template <class Z>
  static void rgbzTrap() {
    if (!__DOV_dc.zbuffer) return;
    walkTrap(Count::kConsume, [](int y, int xl, int xr, const Edge& l, const Edge& r) {
      // The colour ramp is set up afresh for each row from that row's ends, so no rounding error
      // builds up from one line to the next.
      depthSpan<Z, false>(y, xl, xr, spanRgb(l, r, xl, xr));
    });
  }
};

// The families of each depth and order. At 8 and 15/16 bits every line walks like the plain
// line; at 24 and 32 bits the RGB lines round their start correction.
using F8 = Family<Pix8, IndexRaw, Dither8, false>;
using F15 = Family<Pix16, IndexRaw, Pack555, false>;
using F16 = Family<Pix16, IndexRaw, Pack565, false>;
using F24RGB = Family<Pix24, IndexTables, PackBytes<16, 8, 0>, true>;
using F24BGR = Family<Pix24, IndexTables, PackBytes<0, 8, 16>, true>;
using F32ARGB = Family<Pix32, IndexTables, PackBytes<16, 8, 0>, true>;
using F32ABGR = Family<Pix32, IndexTables, PackBytes<0, 8, 16>, true>;
using F32RGBA = Family<Pix32, IndexTables, PackBytes<24, 16, 8>, true>;
using F32BGRA = Family<Pix32, IndexTables, PackBytes<8, 16, 24>, true>;
// The colour-index routines do not depend on the channel order.
using F24 = F24RGB;
using F32 = F32ARGB;

}  // namespace packed::shaded

// A flat z line, `name`16 and `name`32 over the two z cells.
#define DOV_SHADED_FLAT_ZLINES_(N, F, name)                                               \
  void PACKED##N##_##name##16(fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2, \
                              int32_t z2) {                                               \
    F::name<packed::shaded::Z16>(x1, y1, z1, x2, y2, z2);                                 \
  }                                                                                       \
  void PACKED##N##_##name##32(fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2, \
                              int32_t z2) {                                               \
    F::name<packed::shaded::Z32>(x1, y1, z1, x2, y2, z2);                                 \
  }

// Defines the free functions that fill the context's slots. F must be an alias such as F8, since
// the commas of a written-out template argument list would split the macro's arguments.
#define DOV_SHADED_INDEX_ROUTINES(N, F)                                                            \
  void PACKED##N##_cLine(fix32_t x1, fix32_t y1, fix32_t c1, fix32_t x2, fix32_t y2, fix32_t c2) { \
    F::cLine(x1, y1, c1, x2, y2, c2);                                                              \
  }                                                                                                \
  void PACKED##N##_cTrap() { F::cTrap(); }                                                         \
  DOV_SHADED_FLAT_ZLINES_(N, F, zLine)                                                             \
  DOV_SHADED_FLAT_ZLINES_(N, F, zDitherLine)                                                       \
  void PACKED##N##_czLine16(fix32_t x1, fix32_t y1, int32_t z1, fix32_t c1, fix32_t x2,            \
                            fix32_t y2, int32_t z2, fix32_t c2) {                                  \
    F::czLine<packed::shaded::Z16>(x1, y1, z1, c1, x2, y2, z2, c2);                                \
  }                                                                                                \
  void PACKED##N##_czLine32(fix32_t x1, fix32_t y1, int32_t z1, fix32_t c1, fix32_t x2,            \
                            fix32_t y2, int32_t z2, fix32_t c2) {                                  \
    F::czLine<packed::shaded::Z32>(x1, y1, z1, c1, x2, y2, z2, c2);                                \
  }                                                                                                \
  void PACKED##N##_zTrap16() { F::zTrap<packed::shaded::Z16>(); }                                  \
  void PACKED##N##_zTrap32() { F::zTrap<packed::shaded::Z32>(); }                                  \
  void PACKED##N##_czTrap16() { F::czTrap<packed::shaded::Z16>(); }                                \
  void PACKED##N##_czTrap32() { F::czTrap<packed::shaded::Z32>(); }                                \
  void PACKED##N##_zDitherTrap16() { F::zDitherTrap<packed::shaded::Z16>(); }                      \
  void PACKED##N##_zDitherTrap32() { F::zDitherTrap<packed::shaded::Z32>(); }

// N may carry the channel order, as in 24RGB, which is a single preprocessing token and so pastes
// into one name. The depth lines pass blue before green, matching the parameter order of rgbzLine.
#define DOV_SHADED_RGB_ROUTINES(N, F)                                                              \
  void PACKED##N##_rgbLine(fix32_t x1, fix32_t y1, fix32_t r1, fix32_t g1, fix32_t b1, fix32_t x2, \
                           fix32_t y2, fix32_t r2, fix32_t g2, fix32_t b2) {                       \
    F::rgbLine(x1, y1, r1, g1, b1, x2, y2, r2, g2, b2);                                            \
  }                                                                                                \
  void PACKED##N##_rgbTrap() { F::rgbTrap(); }                                                     \
  void PACKED##N##_rgbzLine16(fix32_t x1, fix32_t y1, int32_t z1, fix32_t r1, fix32_t b1,          \
                              fix32_t g1, fix32_t x2, fix32_t y2, int32_t z2, fix32_t r2,          \
                              fix32_t b2, fix32_t g2) {                                            \
    F::rgbzLine<packed::shaded::Z16>(x1, y1, z1, r1, b1, g1, x2, y2, z2, r2, b2, g2);              \
  }                                                                                                \
  void PACKED##N##_rgbzLine32(fix32_t x1, fix32_t y1, int32_t z1, fix32_t r1, fix32_t b1,          \
                              fix32_t g1, fix32_t x2, fix32_t y2, int32_t z2, fix32_t r2,          \
                              fix32_t b2, fix32_t g2) {                                            \
    F::rgbzLine<packed::shaded::Z32>(x1, y1, z1, r1, b1, g1, x2, y2, z2, r2, b2, g2);              \
  }                                                                                                \
  void PACKED##N##_rgbzTrap16() { F::rgbzTrap<packed::shaded::Z16>(); }                            \
  void PACKED##N##_rgbzTrap32() { F::rgbzTrap<packed::shaded::Z32>(); }

// Depth 15 gets no index routines of its own: an index is stored as the pixel itself there, so it
// shares those of 16.
DOV_SHADED_INDEX_ROUTINES(8, packed::shaded::F8)
DOV_SHADED_INDEX_ROUTINES(16, packed::shaded::F16)
DOV_SHADED_INDEX_ROUTINES(24, packed::shaded::F24)
DOV_SHADED_INDEX_ROUTINES(32, packed::shaded::F32)
DOV_SHADED_RGB_ROUTINES(8, packed::shaded::F8)
DOV_SHADED_RGB_ROUTINES(15, packed::shaded::F15)
DOV_SHADED_RGB_ROUTINES(16, packed::shaded::F16)
DOV_SHADED_RGB_ROUTINES(24RGB, packed::shaded::F24RGB)
DOV_SHADED_RGB_ROUTINES(24BGR, packed::shaded::F24BGR)
DOV_SHADED_RGB_ROUTINES(32ARGB, packed::shaded::F32ARGB)
DOV_SHADED_RGB_ROUTINES(32ABGR, packed::shaded::F32ABGR)
DOV_SHADED_RGB_ROUTINES(32RGBA, packed::shaded::F32RGBA)
DOV_SHADED_RGB_ROUTINES(32BGRA, packed::shaded::F32BGRA)

// ---------------------------------------------------------------------------------------------
// Slots.

namespace {

// DOV_INDEX_SET_ fills this by position, and many neighbours have the same type, so a changed
// order on one side alone would compile and put routines in the wrong slots.
struct IndexSet {
  DOV_cLine_t cLine;
  DOV_trap_t cTrap;
  DOV_zLine_t zLine16, zLine32;
  DOV_czLine_t czLine16, czLine32;
  DOV_trap_t zTrap16, zTrap32, czTrap16, czTrap32;
  DOV_zLine_t zDitherLine16, zDitherLine32;
  DOV_trap_t zDitherTrap16, zDitherTrap32;
};

// Filled by position from DOV_RGB_SET_; keep both in the same order.
struct RgbSet {
  DOV_rgbLine_t rgbLine;
  DOV_trap_t rgbTrap;
  DOV_rgbzLine_t rgbzLine16, rgbzLine32;
  DOV_trap_t rgbzTrap16, rgbzTrap32;
};

#define DOV_INDEX_SET_(N)                                                                     \
  IndexSet {                                                                                  \
    PACKED##N##_cLine, PACKED##N##_cTrap, PACKED##N##_zLine16, PACKED##N##_zLine32,           \
        PACKED##N##_czLine16, PACKED##N##_czLine32, PACKED##N##_zTrap16, PACKED##N##_zTrap32, \
        PACKED##N##_czTrap16, PACKED##N##_czTrap32, PACKED##N##_zDitherLine16,                \
        PACKED##N##_zDitherLine32, PACKED##N##_zDitherTrap16, PACKED##N##_zDitherTrap32       \
  }
#define DOV_RGB_SET_(N)                                                                       \
  RgbSet {                                                                                    \
    PACKED##N##_rgbLine, PACKED##N##_rgbTrap, PACKED##N##_rgbzLine16, PACKED##N##_rgbzLine32, \
        PACKED##N##_rgbzTrap16, PACKED##N##_rgbzTrap32                                        \
  }

void install(DOVDC* dc, const IndexSet& ix, const RgbSet& rgb) {
  // Called first, so that a slot it sets which is also assigned below ends up with the packed
  // routine.
  __EMU__installShaded(dc);
  dc->cLine = ix.cLine;
  dc->cTrap = ix.cTrap;
  dc->rgbLine = rgb.rgbLine;
  dc->rgbTrap = rgb.rgbTrap;
  const bool wide[2] = {false, true};
  // The order must match `wide`: entry 0 is the group of 16-bit cells, entry 1 that of 32-bit
  // cells. A mismatch would make the routines step through the z buffer with the wrong cell size.
  zvecs_t* groups[2] = {&dc->z16, &dc->z32};
  for (int i = 0; i < 2; ++i) {
    zvecs_t* z = groups[i];
    z->zLine = wide[i] ? ix.zLine32 : ix.zLine16;
    z->czLine = wide[i] ? ix.czLine32 : ix.czLine16;
    z->rgbzLine = wide[i] ? rgb.rgbzLine32 : rgb.rgbzLine16;
    z->zTrap = wide[i] ? ix.zTrap32 : ix.zTrap16;
    z->czTrap = wide[i] ? ix.czTrap32 : ix.czTrap16;
    z->rgbzTrap = wide[i] ? rgb.rgbzTrap32 : rgb.rgbzTrap16;
    z->zDitherLine = wide[i] ? ix.zDitherLine32 : ix.zDitherLine16;
    z->zDitherTrap = wide[i] ? ix.zDitherTrap32 : ix.zDitherTrap16;
  }
}

}  // namespace

void PACKED8_installShaded(DOVDC* dc) { install(dc, DOV_INDEX_SET_(8), DOV_RGB_SET_(8)); }

// The bit count in dc->mi must be set before this call. Exactly 15 picks the 5:5:5 packer, and any
// other value gets 5:6:5.
void PACKED16_installShaded(DOVDC* dc) {
  install(dc, DOV_INDEX_SET_(16), dc->mi.bitsPerPixel == 15 ? DOV_RGB_SET_(15) : DOV_RGB_SET_(16));
}

// Relies on dc->pf being filled in already. Red at bit 16 selects RGB, and every other position
// falls to BGR.
void PACKED24_installShaded(DOVDC* dc) {
  install(dc, DOV_INDEX_SET_(24), dc->pf.redPos == 16 ? DOV_RGB_SET_(24RGB) : DOV_RGB_SET_(24BGR));
}

void PACKED32_installShaded(DOVDC* dc) {
  // Each value tested equals the first argument of the chosen family's PackBytes, the position of
  // red. Red at 8, and any position not listed, takes the last choice.
  const int red = dc->pf.redPos;
  install(dc, DOV_INDEX_SET_(32),
          red == 16   ? DOV_RGB_SET_(32ARGB)
          : red == 0  ? DOV_RGB_SET_(32ABGR)
          : red == 24 ? DOV_RGB_SET_(32RGBA)
                      : DOV_RGB_SET_(32BGRA));
}
