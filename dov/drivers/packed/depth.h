// Routine bodies shared by the 8, 15/16, 24 and 32-bit packed-pixel drivers. Only the access to a
// pixel differs between those depths; each routine is written once over a pixel type `P`:
//   Word       the packed value of a pixel
//   kBytes     bytes a pixel occupies
//   kMask      the bits of a packed colour the pixel keeps
//   load/store read and write one pixel at a byte address
//   fill       store a colour into n pixels
// Each depth's own quirks (divot alignment, colour-key range) are members of its pixel type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dov/dov.h"
#include "dov/drivers/packed/packed.h"
#include "dov/emulate/ellipse_walk.h"
#include "dov/emulate/emu.h"
#include "dov/emulate/lines.h"
#include "dov/emulate/text.h"
#include "dov/translate.h"

namespace packed {

// Depth reaches pixels through these members and never assumes a size itself. Here load and store
// are plain byte accesses, and a colour is cut to its low byte, so 0x1FF draws as 0xFF.
struct Pix8 {
  using Word = uint8_t;
  static constexpr int kBytes = 1;
  static constexpr uint32_t kMask = 0xFF;
  static constexpr int kDivotAlign = 4;  // divots widen to whole 32-bit words
  static Word load(const uint8_t* p) { return *p; }
  static void store(uint8_t* p, Word v) { *p = v; }
  // Every byte is the index: the block fill stores aligned words in the middle.
  static void fill(uint8_t* p, int n, Word c) {
    // The count becomes a size_t, so a negative n would turn into a huge length; the test makes
    // empty and reversed spans write nothing.
    if (n > 0) std::memset(p, c, static_cast<size_t>(n));
  }
  // The key is the low byte of the transparent value.
  static bool keyMatchesNothing(color_t) { return false; }
};

// Two-byte pixels go through memcpy, so load and store work at an odd address and on memory that
// was not declared as uint16_t.
struct Pix16 {
  using Word = uint16_t;
  static constexpr int kBytes = 2;
  static constexpr uint32_t kMask = 0xFFFF;
  static constexpr int kDivotAlign = 2;  // divots widen to even columns
  static Word load(const uint8_t* p) {
    Word v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static void store(uint8_t* p, Word v) { std::memcpy(p, &v, 2); }
  static void fill(uint8_t* p, int n, Word c) { __DOV_memsetw(p, c, static_cast<size_t>(n)); }
  // A colour key beyond 16 bits matches nothing in the source-keyed blit.
  static bool keyMatchesNothing(color_t key) { return key > 0xFFFF; }
};

// The pixel takes three bytes but is handled as a 32-bit word with a clear top byte. load and
// colour both leave that byte zero, which is what lets a loaded pixel be compared directly with a
// key or a searched colour.
struct Pix24 {
  using Word = uint32_t;
  static constexpr int kBytes = 3;
  static constexpr uint32_t kMask = 0xFFFFFF;
  static constexpr int kDivotAlign = 4;  // rows of a multiple of 12 bytes
  // Reads exactly three bytes, so the last pixel of a surface can be loaded without touching the
  // byte after it. The low half comes from bytes 0-1 in the machine's order and byte 2 supplies
  // bits 16-23.
  static Word load(const uint8_t* p) {
    uint16_t lo;
    std::memcpy(&lo, p, 2);
    return lo | static_cast<uint32_t>(p[2]) << 16;
  }
  // A 16-bit store of bytes 0-1 and a byte store of byte 2: never a fourth byte.
  static void store(uint8_t* p, Word v) {
    const auto lo = static_cast<uint16_t>(v);
    std::memcpy(p, &lo, 2);
    p[2] = static_cast<uint8_t>(v >> 16);
  }
  // Pixels of three bytes do not line up with machine words, so the span is stored pixel by pixel.
  // A count of zero or less writes nothing.
  static void fill(uint8_t* p, int n, Word c) {
    for (int i = 0; i < n; ++i, p += 3) store(p, c);
  }
  static bool keyMatchesNothing(color_t) { return false; }
};

// All 32 bits count here: kMask keeps the reserved byte, so colour keys and colour searches
// compare that byte too.
struct Pix32 {
  using Word = uint32_t;
  static constexpr int kBytes = 4;
  static constexpr uint32_t kMask = 0xFFFFFFFF;
  // Whole pixels are already whole words, so a divot of this depth is not widened.
  static constexpr int kDivotAlign = 1;
  static Word load(const uint8_t* p) {
    Word v;
    std::memcpy(&v, p, 4);
    return v;
  }
  static void store(uint8_t* p, Word v) { std::memcpy(p, &v, 4); }
  // Unlike load and store, which copy bytes, this writes through a uint32_t pointer, so p must be
  // 4-byte aligned.
  static void fill(uint8_t* p, int n, Word c) {
    auto* w = reinterpret_cast<uint32_t*>(p);
    std::fill(w, w + n, c);
  }
  static bool keyMatchesNothing(color_t) { return false; }
};

// The product is widened before multiplying, so a far row of a large surface does not overflow
// int. Nothing is clipped: a y outside the surface gives an address outside it.
inline uint8_t* rowOf(const DOVDC& dc, int y) {
  return static_cast<uint8_t*>(dc.surface) + static_cast<ptrdiff_t>(y) * dc.mi.bytesPerLine;
}

// Write modes: 0 replace, 2 OR, 3 XOR, anything else AND.
template <class W>
inline W rop(W dst, W c, int mode) {
  // The operators promote 8 and 16-bit words to int, hence the casts back to W. DOV_AND_MODE has
  // no case of its own and lands in the default together with unknown modes.
  switch (mode) {
    case DOV_REPLACE_MODE: return c;
    case DOV_OR_MODE: return static_cast<W>(dst | c);
    case DOV_XOR_MODE: return static_cast<W>(dst ^ c);
    default: return static_cast<W>(dst & c);
  }
}

// When this holds, the result does not depend on the old pixel or on the pattern, so a span can be
// filled without reading the surface. fillRect and drawScanList use it to choose their fast path.
inline bool solidReplace(const DOVDC& dc) {
  return dc.a.writeMode == DOV_REPLACE_MODE && dc.a.penStyle == DOV_BITMAP_SOLID;
}

// The second & 7 keeps the right shift at 0 when n is 0, giving b | b, which is b. With n = 1,
// 0x81 becomes 0x03: the top bit comes back in at the bottom.
inline uint8_t rol8(uint8_t b, int n) {
  n &= 7;
  return static_cast<uint8_t>((b << n) | (b >> ((8 - n) & 7)));
}

// Combines `n` bytes of `src` into `dst`: 0 copies, 3 XOR, 2 OR, others AND. Combining byte
// by byte gives the same pixels as combining whole pixels.
void combineBytes(uint8_t* dst, const uint8_t* src, size_t n, int op);

// Fixed-point Bresenham set-up with the sub-pixel start correction; `round` rounds the two
// correction products to nearest instead of flooring them.
struct LineSetup {
  // True when each step moves one column and sometimes a row; false when each step moves one row
  // and sometimes a column.
  bool xMajor;
  int s;  // row step: +1 down, -1 up
  // The error term and its two increments: incr1 is added when the line stays on its minor
  // coordinate, incr2 when it steps. They are doubled 16.16 differences, which can exceed 32 bits.
  int64_t d, incr1, incr2;
  // Pixels to draw with both ends included: a major distance of 4.0 gives 5.
  int count;
  // The first pixel, rounded from the fixed-point start. The rounding error is already folded into
  // d.
  int x, y;
};
// For (0,0) to (4,2), counted in units of 65536, this gives incr1 = 4, d = 0, incr2 = -4 and count
// = 5. The whole-number start makes the correction zero.
LineSetup setupLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2, bool round);

// Repeat counts of a stretch: column i is written P(i + 1) - P(i) times.
void stretchRepeats(uint32_t* repeats, int count, fix32_t zoom);
// The first destination position of source index j, rounded to nearest. With zoom 1.5 (0x18000), j
// = 0, 1, 2, 3 gives 0, 2, 3, 5, so the columns repeat 2, 1 and 2 times. Taking differences of
// these positions keeps rounding errors from adding up. j is 64-bit so the product does not
// overflow.
inline int stretchRow(int64_t j, fix32_t zoom) {
  return static_cast<int>((j * zoom + 0x8000) >> 16);
}

// A colour of one channel order moved to another (red, green, blue and reserved bytes).
inline uint32_t reorder(uint32_t w, const pixel_format_t& from, const pixel_format_t& to) {
  // Takes eight bits at the channel's position, so this suits formats with full-byte channels, not
  // the narrower channels of 15 or 16-bit pixels.
  auto chan = [w](int32_t pos) { return (w >> pos) & 0xFF; };
  uint32_t out = chan(from.redPos) << to.redPos | chan(from.greenPos) << to.greenPos |
                 chan(from.bluePos) << to.bluePos;
  // The reserved byte moves across when both formats have one; otherwise those bits of the result
  // stay zero.
  if (from.rsvdMask && to.rsvdMask) out |= chan(from.rsvdPos) << to.rsvdPos;
  return out;
}

// Positions of the three colours decide; a difference in the reserved byte alone still counts as
// the same order.
inline bool sameOrder(const pixel_format_t& a, const pixel_format_t& b) {
  return a.redPos == b.redPos && a.greenPos == b.greenPos && a.bluePos == b.bluePos;
}

// The routines of one depth. Routines without a context argument draw on the current context.
template <class P>
struct Depth {
  using W = typename P::Word;

  // Address of a pixel with no clipping or range test: callers must already have limited x and y
  // to the surface.
  static uint8_t* at(const DOVDC& dc, int x, int y) { return rowOf(dc, y) + x * P::kBytes; }
  // Bits above the pixel's width are dropped here. Keys and searched colours go through the same
  // cut, so they compare equal to what load returns.
  static W colour(color_t c) { return static_cast<W>(c & P::kMask); }

  // Replace mode goes to the fill of the pixel type and does not read the surface; the other modes
  // need the old value of each pixel.
  static void ropSpan(uint8_t* p, int n, W c, int mode) {
    if (mode == DOV_REPLACE_MODE) return P::fill(p, n, c);
    for (int i = 0; i < n; ++i, p += P::kBytes) P::store(p, rop<W>(P::load(p), c, mode));
  }

  static color_t getPixel(int x, int y) { return P::load(at(__DOV_dc, x, y)); }

  // Follows writeMode but ignores penStyle and the clip rectangle.
  static void putPixel(int x, int y) {
    uint8_t* p = at(__DOV_dc, x, y);
    P::store(p, rop<W>(P::load(p), colour(__DOV_dc.intColor), __DOV_dc.a.writeMode));
  }

  // Copies columns x1 up to but not including x2. The unnamed int, the buffer column, is not used:
  // the pixel at x1 goes to the first byte of buffer. With an op other than 0, buffer must already
  // hold values to combine with.
  static void getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int, int op) {
    if (x2 <= x1) return;
    combineBytes(static_cast<uint8_t*>(buffer), at(*dc, x1, y),
                 static_cast<size_t>(x2 - x1) * P::kBytes, op);
  }

  // The reverse direction of getScanLine, with the same rules: the first byte of buffer lands at
  // x1, x2 is excluded and an empty or reversed range does nothing.
  static void putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int, int op) {
    if (x2 <= x1) return;
    combineBytes(at(*dc, x1, y), static_cast<const uint8_t*>(buffer),
                 static_cast<size_t>(x2 - x1) * P::kBytes, op);
  }

  // The ends may come in either order. After the swap the span is half-open, so two spans that
  // share an end neither overlap nor leave a gap.
  static void scanLine(int y, int x1, int x2) {
    if (x1 == x2) return;
    if (x2 < x1) std::swap(x1, x2);
    DOVDC& dc = __DOV_dc;
    const W c = colour(dc.intColor);
    const int mode = dc.a.writeMode;
    uint8_t* p = at(dc, x1, y);
    const int n = x2 - x1;
    switch (dc.a.penStyle) {
      case DOV_BITMAP_SOLID: ropSpan(p, n, c, mode); return;
      case DOV_BITMAP_PATTERN_TRANSPARENT:
      case DOV_BITMAP_PATTERN_OPAQUE: {
        const bool opaque = dc.a.penStyle == DOV_BITMAP_PATTERN_OPAQUE;
        const W back = colour(dc.intBackColor);
        // The pattern is tied to surface coordinates, not to the start of the span, so
        // neighbouring spans join without a seam. For x1 = 10 the byte is rotated left by 2, and
        // the pixel at column 10 tests the bit of pattern column 2.
        uint8_t b = rol8(dc.a.penPat.p[y & 7], x1 & 7);
        for (int i = 0; i < n; ++i, p += P::kBytes) {
          const bool bit = b & 0x80;
          // Rotating rather than shifting brings the eight columns round again for spans longer
          // than eight pixels.
          b = rol8(b, 1);
          // A clear bit draws the background colour in the opaque style and leaves the pixel
          // untouched in the transparent one. Both colours go through the write mode.
          if (bit)
            P::store(p, rop<W>(P::load(p), c, mode));
          else if (opaque)
            P::store(p, rop<W>(P::load(p), back, mode));
        }
        return;
      }
      // Any other pen style is left to the emulation routine, which gets the ends already sorted.
      default: __EMU__scanLine(y, x1, x2); return;
    }
  }

  // right and bottom are excluded. The rectangle is not sorted or clipped here, so the caller
  // passes left <= right and limits that fit the surface.
  static void fillRect(int left, int top, int right, int bottom) {
    DOVDC& dc = __DOV_dc;
    if (solidReplace(dc)) {
      const W c = colour(dc.intColor);
      for (int y = top; y < bottom; ++y) P::fill(at(dc, left, y), right - left, c);
      return;
    }
    // Goes through the context's current scanLine slot rather than this class's own scanLine, so
    // the rows follow whichever routine is installed for the present pen.
    for (int y = top; y < bottom; ++y) dc.r.scanLine(y, left, right);
  }

  // scans holds one pair of ends per row, starting at row y, so it must have 2 * count entries.
  static void drawScanList(int y, int count, const int16_t* scans) {
    DOVDC& dc = __DOV_dc;
    const bool fast = solidReplace(dc);
    const W c = colour(dc.intColor);
    for (int i = 0; i < count; ++i, ++y) {
      // The stored 16-bit values are read as unsigned, which lets columns run to 65535; a stored
      // -1 therefore means column 65535, not a place left of the surface.
      int a = static_cast<uint16_t>(scans[2 * i]);
      int b = static_cast<uint16_t>(scans[2 * i + 1]);
      // An empty pair draws nothing but still uses up its row, because y advances in the loop
      // header.
      if (a == b) continue;
      if (b < a) std::swap(a, b);
      if (fast)
        P::fill(at(dc, a, y), b - a, c);
      else
        dc.r.scanLine(y, a, b);
    }
  }

  // Fills the rows between two sloping edges held in dc.tr. The colour is stored directly: neither
  // writeMode nor penStyle is looked at, so this body suits solid replace drawing.
  static void trap() {
    DOVDC& dc = __DOV_dc;
    trap_t& t = dc.tr;
    if (t.count == 0) return;
    int y = t.y;
    // The state in dc.tr is moved past the rows drawn here, and the edges are written back after
    // the loop. A caller can then change one slope and count and carry on from the same place.
    t.y += t.count;
    const W c = colour(dc.intColor);
    fix32_t x1 = t.x1, x2 = t.x2;
    for (int i = 0; i < t.count; ++i, ++y) {
      // The edges may cross on the way down. Just the rounded copies are swapped, so x1 and x2
      // each keep their own slope. Edges that round to the same column leave the row empty.
      int a = DOV_fixRound(x1), b = DOV_fixRound(x2);
      if (b < a) std::swap(a, b);
      if (a < b) P::fill(at(dc, a, y), b - a, c);
      x1 += t.slope1;
      x2 += t.slope2;
    }
    t.x1 = x1;
    t.x2 = x2;
  }

  // The write mode is a template argument so the choice inside rop can be settled at compile time
  // instead of once per pixel. L is taken by value because the loop uses up its error term.
  template <int Mode>
  static void drawLine(LineSetup L, W c) {
    DOVDC& dc = __DOV_dc;
    const ptrdiff_t pitch = dc.mi.bytesPerLine;
    uint8_t* p = at(dc, L.x, L.y);
    // The walk works on addresses alone. An x-major line moves one pixel per step and now and then
    // one row of pitch, down or up by the sign s; a y-major line exchanges the two.
    const ptrdiff_t major = L.xMajor ? P::kBytes : L.s * pitch;
    const ptrdiff_t minor = L.xMajor ? L.s * pitch : P::kBytes;
    for (int i = 0; i < L.count; ++i) {
      P::store(p, rop<W>(P::load(p), c, Mode));
      p += major;
      // A tie stays on the line in replace mode and steps in the combining modes.
      if (Mode == DOV_REPLACE_MODE ? L.d > 0 : L.d >= 0) {
        // For (0,0) to (4,2) d starts at 0, a tie. Replace mode stays first and draws rows 0, 0,
        // 1, 1, 2; a combining mode steps at once and draws rows 0, 1, 1, 2, 2.
        L.d += L.incr2;
        p += minor;
      } else {
        L.d += L.incr1;
      }
    }
  }

  // Draws both end pixels. Unless the line is vertical, setupLine needs x1 <= x2; a vertical line
  // may run either way.
  static void line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
    DOVDC& dc = __DOV_dc;
    const W c = colour(dc.intColor);
    const int mode = dc.a.writeMode;
    // Vertical lines need no error term. Starting at the smaller row lets the loop walk downwards
    // whatever the order of y1 and y2.
    if (x2 == x1) {
      const int a = DOV_fixRound(y1), b = DOV_fixRound(y2);
      const int n = std::abs(b - a) + 1;
      uint8_t* p = at(dc, DOV_fixRound(x1), std::min(a, b));
      for (int i = 0; i < n; ++i, p += dc.mi.bytesPerLine) P::store(p, rop<W>(P::load(p), c, mode));
      return;
    }
    const LineSetup L = setupLine(x1, y1, x2, y2, false);
    // Turns the run-time mode into the template argument of drawLine; modes without a case combine
    // with AND, as in rop.
    switch (mode) {
      case DOV_REPLACE_MODE: drawLine<DOV_REPLACE_MODE>(L, c); break;
      case DOV_OR_MODE: drawLine<DOV_OR_MODE>(L, c); break;
      case DOV_XOR_MODE: drawLine<DOV_XOR_MODE>(L, c); break;
      default: drawLine<DOV_AND_MODE>(L, c); break;
    }
  }

  // The same walk as drawLine with a 16-bit mask. Its start correction is rounded where line
  // floors it, so the two can place pixels differently when the ends are fractional.
  static void stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
    DOVDC& dc = __DOV_dc;
    LineSetup L = setupLine(x1, y1, x2, y2, true);
    const uint32_t stipple = dc.a.lineStipple & 0xFFFF;
    // The low four bits of the running count choose the mask bit that the first pixel tests. Bits
    // are used from the lowest upwards.
    uint32_t work = stipple >> (dc.a.stippleCount & 15);
    // Clear pixels count as well as drawn ones, so the next call takes up the phase where this one
    // ends: after a 5-pixel line from 0, the next starts at bit 5.
    dc.a.stippleCount += static_cast<uint32_t>(L.count);
    const W c = colour(dc.intColor);
    uint8_t* p = at(dc, L.x, L.y);
    const ptrdiff_t pitch = dc.mi.bytesPerLine;
    const ptrdiff_t major = L.xMajor ? P::kBytes : L.s * pitch;
    const ptrdiff_t minor = L.xMajor ? L.s * pitch : P::kBytes;
    for (int i = 0; i < L.count; ++i) {
      // A set bit stores the foreground colour directly, without the write mode; a clear bit
      // leaves the surface as it was.
      if (work & 1) P::store(p, c);
      work >>= 1;
      if (work == 0) work = stipple;
      p += major;
      if (L.d > 0) {
        L.d += L.incr2;
        p += minor;
      } else {
        L.d += L.incr1;
      }
    }
  }

  // Ellipse outline: the midpoint walk, four symmetric points a step.
  static void ellipse(int left, int top, int A, int B, int clip) {
    DOVDC& dc = __DOV_dc;
    const W c = colour(dc.intColor);
    const int mode = dc.a.writeMode;
    const rect_t cr = dc.clipRectDev;
    // Bit 0 of clip asks for the per-pixel test; without it the caller vouches that the outline
    // lies inside the surface.
    const bool testClip = clip & 1;
    auto plot = [&](int x, int y) {
      // The clip rectangle is half-open: its right column and bottom row are already outside.
      if (testClip && (x < cr.left || x >= cr.right || y < cr.top || y >= cr.bottom)) return;
      uint8_t* p = at(dc, x, y);
      P::store(p, rop<W>(P::load(p), c, mode));
    };
    dov_ellipse::walk(left, top, A, B, [&](const dov_ellipse::Walk& w, bool) {
      plot(w.xl, w.topY);
      plot(w.xr, w.topY);
      // On a row where the upper and lower halves meet, plotting both would hit the same pixels
      // twice, and in XOR mode the second write would cancel the first.
      if (w.topY != w.botY) {
        plot(w.xl, w.botY);
        plot(w.xr, w.botY);
      }
    });
  }

  // 1-bit image, leftmost pixel in the top bit: set bits get the colour.
  static void putMonoImage(DOVDC* dcp, int x, int y, int byteWidth, int height,
                           const uint8_t* image) {
    DOVDC& dc = *dcp;
    const rect_t cr = dc.clipRectDev;
    // Leaves before the edge arithmetic, so the code below can rely on at least one byte and one
    // row.
    if (byteWidth <= 0 || height <= 0) return;
    // 64-bit edges: an image near the int limits must not wrap round onto the surface.
    const int64_t right = int64_t{x} + int64_t{8} * byteWidth, bottom = int64_t{y} + height;
    const W c = colour(dc.intColor);
    // Fast path for an image that lies inside the clip rectangle in replace mode: no masks and no
    // reads of the surface. An image that just touches the right or bottom edge takes the general
    // path, with the same pixels as result.
    if (y >= cr.top && bottom < cr.bottom && x >= cr.left && right < cr.right &&
        dc.a.writeMode == DOV_REPLACE_MODE) {
      for (int r = 0; r < height; ++r, image += byteWidth) {
        uint8_t* p = at(dc, x, y + r);
        for (int i = 0; i < byteWidth; ++i, p += 8 * P::kBytes) {
          const uint8_t b = image[i];
          // Eight clear bits draw nothing, so blank parts of a glyph or cursor cost one test per
          // byte.
          if (!b) continue;
          for (int bit = 0; bit < 8; ++bit)
            if (b & (0x80 >> bit)) P::store(p + bit * P::kBytes, c);
        }
      }
      return;
    }
    // Nothing of the image is visible. Past this test at least one column and one row overlap the
    // clip, provided the clip rectangle itself is not empty.
    if (x >= cr.right || right <= cr.left || y >= cr.bottom || bottom <= cr.top) return;
    // Rows and whole bytes outside the clip go; the edge bytes are masked. Row offsets are
    // full-width products: a tall image cut at the top reads the right rows.
    const int firstRow = static_cast<int>(std::max<int64_t>(int64_t{cr.top} - y, 0));
    // One past the last visible row, counted from the top of the image; it is capped at the
    // image's own height.
    const int lastRow = static_cast<int>(std::min<int64_t>(int64_t{cr.bottom} - y, height));
    int64_t firstByte = 0, lastByte = byteWidth - 1;
    uint8_t firstMask = 0xFF, lastMask = 0xFF;
    // With x = 3 and cr.left = 13, ten columns are hidden: firstByte is 1 and firstMask is 0xFF >>
    // 2 = 0x3F. Byte 1 covers columns 11 to 18, and the mask removes 11 and 12.
    if (x < cr.left) {
      firstByte = (int64_t{cr.left} - x) / 8;
      firstMask = static_cast<uint8_t>(0xFF >> ((int64_t{cr.left} - x) & 7));
    }
    // With x = 0, two bytes per row and cr.right = 13, lastByte is 12 / 8 = 1 and lastMask is 0xFF
    // << 3, cut to 0xF8. That keeps columns 8 to 12 of byte 1.
    if (right > cr.right) {
      lastByte = (int64_t{cr.right} - 1 - x) / 8;
      lastMask = static_cast<uint8_t>(0xFF << ((right - cr.right) & 7));
    }
    const int mode = dc.a.writeMode;
    for (int r = firstRow; r < lastRow; ++r) {
      const uint8_t* row = image + static_cast<ptrdiff_t>(r) * byteWidth;
      // The pointer starts at column 0 of the row, not at x, because x can be negative when the
      // left side is clipped.
      uint8_t* p = rowOf(dc, y + r);
      for (int64_t i = firstByte; i <= lastByte; ++i) {
        uint8_t b = row[i];
        // These are two separate tests because one byte can be both first and last in a narrow
        // clip, and then it needs both masks.
        if (i == firstByte) b &= firstMask;
        if (i == lastByte) b &= lastMask;
        for (int bit = 0; bit < 8; ++bit) {
          if (!(b & (0x80 >> bit))) continue;
          // i is 64-bit, so the column is computed without int overflow. The masks have already
          // removed bits outside the clip, so the address is for a visible column.
          uint8_t* q = p + (x + 8 * i + bit) * P::kBytes;
          P::store(q, rop<W>(P::load(q), c, mode));
        }
      }
    }
  }

  static void putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                            const uint8_t* andMask, const uint8_t* xorMask, color_t color) {
    // Hands over this depth's own putMonoImage as the drawing routine, so the shared cursor code
    // needs no knowledge of the pixel size.
    PACKED_putMouseImage_(dc, x, y, byteWidth, height, andMask, xorMask, color, putMonoImage);
  }

  static void putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                       int op, const void* source, int sourceBytesPerLine) {
    // Plain copies are handled below; any combining op goes to the emulation routine with its
    // arguments unchanged.
    if (op != 0) {
      __EMU__putImage(dc, left, top, right, bottom, dstLeft, dstTop, op, source,
                      sourceBytesPerLine);
      return;
    }
    const size_t bytes = static_cast<size_t>(right - left) * P::kBytes;
    // left and top select a part of the source image, so source points at the image's own origin
    // and the offset is added here.
    const auto* src = static_cast<const uint8_t*>(source) +
                      static_cast<ptrdiff_t>(top) * sourceBytesPerLine + left * P::kBytes;
    uint8_t* dst = at(*dc, dstLeft, dstTop);
    // One block copy is right just when a row of pixels fills the whole pitch on both sides. If
    // either pitch were longer, the copy would also carry over bytes beyond the requested columns.
    if (sourceBytesPerLine == dc->mi.bytesPerLine &&
        bytes == static_cast<size_t>(sourceBytesPerLine)) {
      // Whole rows on both sides: one block.
      std::memcpy(dst, src, bytes * static_cast<size_t>(bottom - top));
      return;
    }
    for (int y = top; y < bottom; ++y) {
      std::memcpy(dst, src, bytes);
      src += sourceBytesPerLine;
      dst += dc->mi.bytesPerLine;
    }
  }

  // Divots: a header of the byte width of a row, the number of rows and the offset of the
  // top-left pixel from the surface start (an offset rather than an address, so it fits 32
  // bits on any host), then the rows. Columns widen to the depth's alignment.
  struct DivotHeader {
    // Bytes, not pixels, and after widening, so putDivot can copy rows without working out the
    // alignment again.
    uint16_t byteWidth;
    uint16_t rows;
    // putDivot returns the pixels to this offset and takes no position of its own, so a divot goes
    // back to where it was read from, even on another context of the same layout.
    uint32_t offset;
  };
  // C++ gives a negative remainder for a negative left, so the alignment is added and the
  // remainder taken again. With an alignment of 4, 5 becomes 4 and -3 becomes -4.
  static int alignLeft(int left) {
    return left - (left % P::kDivotAlign + P::kDivotAlign) % P::kDivotAlign;
  }
  // The widened right edge stops at the last pixel a row holds: a divot never reads or writes
  // past its rows (a narrow 24-bit row need not hold a multiple of 4 pixels).
  static int alignRight(const DOVDC& dc, int right) {
    // Rounds up by adding align - 1 before rounding down: with an alignment of 4, 5 becomes 8 and
    // 8 stays 8.
    return std::min(alignLeft(right + P::kDivotAlign - 1), capacity(dc));
  }

  // Uses the same widened edges as getDivot, so the two must stay in step or a buffer sized here
  // would be too small. The 18 extra bytes more than cover the 8-byte header.
  static int32_t divotSize(DOVDC* dc, int left, int top, int right, int bottom) {
    return (bottom - top) * (alignRight(*dc, right) - alignLeft(left)) * P::kBytes + 18;
  }

  // divot must have room for at least what divotSize returns for the same rectangle and context.
  // The rows are packed one after another, without the surface's pitch between them.
  static void getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {
    const int l = alignLeft(left);
    const int r = alignRight(*dc, right);
    // byteWidth and rows are cut to 16 bits, so a widened row must stay below 65536 bytes and the
    // rectangle below 65536 rows.
    DivotHeader h{static_cast<uint16_t>((r - l) * P::kBytes), static_cast<uint16_t>(bottom - top),
                  static_cast<uint32_t>(top * dc->mi.bytesPerLine + l * P::kBytes)};
    auto* out = static_cast<uint8_t*>(divot);
    // Copied as bytes so the caller's buffer needs no particular alignment; putDivot reads the
    // header the same way.
    std::memcpy(out, &h, sizeof h);
    out += sizeof h;
    const auto* src = static_cast<const uint8_t*>(dc->surface) + h.offset;
    for (int y = top; y < bottom; ++y, out += h.byteWidth, src += dc->mi.bytesPerLine)
      std::memcpy(out, src, h.byteWidth);
  }

  static void putDivot(DOVDC* dc, const void* divot) {
    DivotHeader h;
    const auto* in = static_cast<const uint8_t*>(divot);
    std::memcpy(&h, in, sizeof h);
    in += sizeof h;
    // A divot that does not fit this surface is not put back.
    const int64_t surfaceBytes = static_cast<int64_t>(dc->mi.bytesPerLine) * (dc->mi.yRes + 1);
    // Must come before the end is computed: with no rows, rows - 1 would be -1 and the sum would
    // be meaningless.
    if (h.rows == 0) return;
    // The byte just past the last row. With a pitch of 640 and yRes 479 the surface has 307200
    // bytes; a divot of 20 rows of 16 bytes from row 470 ends at 312976 and is dropped whole.
    const int64_t end = static_cast<int64_t>(h.offset) +
                        static_cast<int64_t>(h.rows - 1) * dc->mi.bytesPerLine + h.byteWidth;
    if (end > surfaceBytes || h.byteWidth > dc->mi.bytesPerLine) return;
    auto* dst = static_cast<uint8_t*>(dc->surface) + h.offset;
    for (int i = 0; i < h.rows; ++i, in += h.byteWidth, dst += dc->mi.bytesPerLine)
      std::memcpy(dst, in, h.byteWidth);
  }

  // Colour-keyed rows: the source-keyed form skips source pixels equal to the key, the
  // destination-keyed form writes only where the destination equals it.
  static void srcTransScan(uint8_t* d, const uint8_t* s, int n, W key) {
    // Whole groups of eight pixels come first and the loop after them handles the remaining 0 to
    // 7, so both loops must keep the same test. key must already be cut to the pixel's width.
    int i = 0;
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; ++k) {
        const W v = P::load(s + (i + k) * P::kBytes);
        if (v != key) P::store(d + (i + k) * P::kBytes, v);
      }
    for (; i < n; ++i) {
      const W v = P::load(s + i * P::kBytes);
      if (v != key) P::store(d + i * P::kBytes, v);
    }
  }

  // The key is looked for in the old destination pixel, so each test must come before the store
  // that replaces it. The source is read just where the test succeeds.
  static void dstTransScan(uint8_t* d, const uint8_t* s, int n, W key) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; ++k)
        if (P::load(d + (i + k) * P::kBytes) == key)
          P::store(d + (i + k) * P::kBytes, P::load(s + (i + k) * P::kBytes));
    for (; i < n; ++i)
      if (P::load(d + i * P::kBytes) == key)
        P::store(d + i * P::kBytes, P::load(s + i * P::kBytes));
  }

  // The op argument is unnamed and has no effect: pixels that pass the key are copied. Neither
  // rectangle is clipped here.
  static void srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int, color_t transparent) {
    const int n = right - left;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* s = at(*src, left, y);
      uint8_t* d = at(*dst, dstLeft, dstTop + (y - top));
      // Without this test a 16-bit key such as 0x12345 would be cut to 0x2345 and wrongly hide
      // pixels of that colour. The whole row is copied instead.
      if (P::keyMatchesNothing(transparent))
        std::memcpy(d, s, static_cast<size_t>(n) * P::kBytes);
      else
        srcTransScan(d, s, n, colour(transparent));
    }
  }

  // The key is cut to the pixel's width with no test for a too-large key, so in 16 bits 0x12345
  // acts as 0x2345 here, unlike in srcTransBlt.
  static void dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int, color_t transparent) {
    for (int y = top; y < bottom; ++y)
      dstTransScan(at(*dst, dstLeft, dstTop + (y - top)), at(*src, left, y), right - left,
                   colour(transparent));
  }

  // One row of srcTransBlt from a plain buffer whose first pixel belongs to column x1. The key is
  // simply cut to the pixel's width, without the test for a key that matches nothing.
  static void putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent) {
    if (x2 > x1)
      srcTransScan(at(*dc, x1, y), static_cast<const uint8_t*>(source), x2 - x1,
                   colour(transparent));
  }

  // The same buffer layout as putSrcTransparent, but the key is compared with the pixels already
  // on the surface.
  static void putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent) {
    if (x2 > x1)
      dstTransScan(at(*dc, x1, y), static_cast<const uint8_t*>(source), x2 - x1,
                   colour(transparent));
  }

  // Stretch rows. `Conv` turns a source pixel's address into this depth's word.
  template <class Conv>
  static void stretchScan(uint8_t* dst, const uint8_t* src, int srcBytes, int count,
                          const uint32_t* repeats, Conv conv) {
    // srcBytes is the pixel size of the source, which may differ from kBytes when conv changes the
    // format. The destination moves on by the sum of the repeats, so it must have room for that
    // many pixels.
    for (int i = 0; i < count; ++i, src += srcBytes) {
      const W v = conv(src);
      // A repeat count of 0 skips the source pixel, which is how a zoom below 1 drops columns.
      for (uint32_t k = repeats[i]; k; --k, dst += P::kBytes) P::store(dst, v);
    }
  }

  template <class Conv>
  static void stretchScan2x(uint8_t* dst, const uint8_t* src, int srcBytes, int count, Conv conv) {
    // The type test must be made at compile time: comparing conv with &same does not compile for a
    // lambda or another functor type.
    if constexpr (P::kBytes == 2 && std::is_same_v<Conv, W (*)(const uint8_t*)>) {
      // A converter can have the same function type as same, so its address is checked too; the
      // shortcut is valid just for unchanged two-byte pixels.
      if (conv == &same && srcBytes == 2) {
        // Both copies of a pixel in one word store, which the compiler can vectorise.
        for (int i = 0; i < count; ++i) {
          uint16_t v;
          std::memcpy(&v, src + 2 * i, 2);
          // Multiplying by 0x10001 repeats the value in both halves: 0x1234 becomes 0x12341234.
          // The unsigned constant keeps the product out of signed overflow.
          const uint32_t w = v * 0x10001u;
          std::memcpy(dst + 4 * i, &w, 4);
        }
        return;
      }
    }
    for (int i = 0; i < count; ++i, src += srcBytes, dst += 2 * P::kBytes) {
      const W v = conv(src);
      P::store(dst, v);
      P::store(dst + P::kBytes, v);
    }
  }

  // The converter that changes nothing, used when source and destination share a format, so that
  // stretching with and without conversion runs through the same loops.
  static W same(const uint8_t* s) { return P::load(s); }

  // count is in source pixels, so 2 * count destination pixels are written from column x.
  static void stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
    stretchScan2x(at(*dc, x, y), static_cast<const uint8_t*>(source), P::kBytes, count, same);
  }

  // repeats needs one entry per source pixel; stretchRepeats builds such a table from a zoom
  // factor.
  static void stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                              const uint32_t* repeats) {
    stretchScan(at(*dc, x, y), static_cast<const uint8_t*>(source), P::kBytes, count, repeats,
                same);
  }

  // A stretch by the zoom factors with a row converter: the repeat table sits in the scratch
  // buffer for the whole blit.
  template <class Conv>
  static void stretchRows(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy, int srcBytes,
                          Conv conv) {
    const int n = right - left;
    // Leaves before the scratch buffer is claimed. It also keeps a negative width from becoming a
    // huge size in the cast below.
    if (n <= 0 || bottom <= top) return;
    // Four bytes for each 32-bit repeat count. The object must live until the last row is written,
    // because the table sits in its memory.
    DOV_ScratchUse scratch(static_cast<size_t>(n) * 4);
    auto* repeats = reinterpret_cast<uint32_t*>(scratch.data());
    stretchRepeats(repeats, n, zoomx);
    for (int j = 0; j < bottom - top; ++j) {
      // Rows follow the same rule as columns. With zoomy 0.5 (0x8000) the positions for j = 0, 1,
      // 2, 3 are 0, 1, 1, 2, so source row 1 gets no destination row and is skipped.
      const int y0 = stretchRow(j, zoomy);
      const int rows = stretchRow(j + 1, zoomy) - y0;
      // The column offset uses srcBytes rather than at(), which would assume that the source has
      // this depth's pixel size.
      const uint8_t* s = rowOf(*src, top + j) + left * srcBytes;
      for (int k = 0; k < rows; ++k)
        stretchScan(at(*dst, dstLeft, dstTop + y0 + k), s, srcBytes, n, repeats, conv);
    }
  }

  // Each source row twice, each pixel doubled.
  template <class Conv>
  static void doubleRows(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int srcBytes, Conv conv) {
    const int n = right - left;
    if (n <= 0) return;
    for (int y = top; y < bottom; ++y) {
      const int dy = dstTop + 2 * (y - top);
      stretchScan2x(at(*dst, dstLeft, dy), rowOf(*src, y) + left * srcBytes, srcBytes, n, conv);
      // The second row is a copy of the finished first one, so conv runs once per source pixel.
      // The length is n pixels, doubled.
      std::memcpy(at(*dst, dstLeft, dy + 1), at(*dst, dstLeft, dy),
                  static_cast<size_t>(n) * 2 * P::kBytes);
    }
  }

  // Each source row to two destination rows, pixels unchanged or converted.
  template <class Conv>
  static void twoRows(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom, int dstLeft,
                      int dstTop, int srcBytes, Conv conv) {
    // Doubles the height and keeps the width, in contrast to doubleRows, which doubles both.
    const int n = right - left;
    if (n <= 0) return;
    for (int y = top; y < bottom; ++y) {
      const int dy = dstTop + 2 * (y - top);
      uint8_t* d = at(*dst, dstLeft, dy);
      const uint8_t* s = rowOf(*src, y) + left * srcBytes;
      // The row is converted once into the first destination row, and the line after the
      // second-row address then copies it, so conv does not run twice per pixel.
      for (int i = 0; i < n; ++i) P::store(d + i * P::kBytes, conv(s + i * srcBytes));
      DOV_memcpyVIRTDST(at(*dst, dstLeft, dy + 1), d, static_cast<size_t>(n) * P::kBytes);
    }
  }

  static void copyTwoRows(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop) {
    // Both contexts must have this depth, as the bytes are moved without conversion. The second
    // row is copied from the source again, so the destination is not read back.
    const size_t bytes = static_cast<size_t>(right - left) * P::kBytes;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* s = rowOf(*src, y) + left * P::kBytes;
      const int dy = dstTop + 2 * (y - top);
      DOV_memcpyVIRTDST(at(*dst, dstLeft, dy), s, bytes);
      DOV_memcpyVIRTDST(at(*dst, dstLeft, dy + 1), s, bytes);
    }
  }

  // Image rows of another format converted pixel by pixel into this context.
  template <class Conv>
  static void convertRows(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                          int dstTop, const void* surface, int bytesPerLine, int srcBytes,
                          Conv conv) {
    // The source is bare memory with its own pitch and pixel size, not a context; left and top
    // count from its first pixel. The destination is not clipped.
    for (int y = top; y < bottom; ++y) {
      const uint8_t* s = static_cast<const uint8_t*>(surface) +
                         static_cast<ptrdiff_t>(y) * bytesPerLine + left * srcBytes;
      uint8_t* d = at(*dc, dstLeft, dstTop + (y - top));
      for (int x = left; x < right; ++x, s += srcBytes, d += P::kBytes) P::store(d, conv(s));
    }
  }

  // Colour searches along a row, as far as the row's pitch can hold pixels.
  static int capacity(const DOVDC& dc) { return dc.mi.bytesPerLine / P::kBytes; }

  // With Holding true the search stops at the first pixel that has the colour, with false at the
  // first that does not. Both forms include the starting pixel.
  template <bool Holding>
  static int scanLeft(int x, int y, color_t color) {
    const uint8_t* row = rowOf(__DOV_dc, y);
    const W c = colour(color);
    // A start beyond the row is pulled back to its last pixel, so no read passes the end. A
    // negative x skips the loop and gives -1.
    for (int i = std::min(x, capacity(__DOV_dc) - 1); i >= 0; --i)
      if ((P::load(row + i * P::kBytes) == c) == Holding) return i;
    return -1;
  }

  // The mirror of scanLeft: a negative start is moved to column 0, and a search without a result
  // returns the row's capacity, one past its last pixel.
  template <bool Holding>
  static int scanRight(int x, int y, color_t color) {
    const uint8_t* row = rowOf(__DOV_dc, y);
    const W c = colour(color);
    const int cap = capacity(__DOV_dc);
    for (int i = std::max(x, 0); i < cap; ++i)
      if ((P::load(row + i * P::kBytes) == c) == Holding) return i;
    return cap;
  }

  // The slots every one of these depths fills the same way.
  static void installCommon(DOVDC* dc) {
    // Sets the slots that need no depth-specific routine. installShared##N calls this first and
    // then fills in the depth's own routines, so anything both set ends up with the later value.
    dc->ellipseXor = 1;
    dc->packedAccess = 1;
    // OR-ed in, so access flags that were set before stay in place.
    dc->flags |= DOV_ACCESS_SYSTEM_MEMORY;
    dc->getImage = __EMU__getImage;
    // Patterned and wide pens draw lines through the fat-pen emulation. The solid, ropSolid and
    // dither groups are left out because installShared##N gives them the depth's own line.
    for (rvecs_t* g : {&dc->patt, &dc->colorPatt, &dc->fatSolid, &dc->fatRopSolid, &dc->fatPatt,
                       &dc->fatColorPatt})
      g->line = __EMU__fatPenLine;
    dc->getArcCoords = __EMU__getArcCoords;
    dc->drawStrBitmap = __EMU__drawStrBitmap;
    dc->drawCharVec = __EMU__drawCharVec;
    dc->bitBlt = __EMU__bitBlt;
    PACKED_softwareShapes_(dc);
  }
};

}  // namespace packed

// The named routines of a depth `N` (16, 24, 32) over the shared bodies `D`, and
// `packed::installShared##N`, which fills their slots. Each depth's file expands it once and
// adds the routines that are its own.
#define DOV_PACKED_SHARED_ROUTINES(N, D)                                                          \
  color_t PACKED##N##_getPixel(int x, int y) { return D::getPixel(x, y); }                        \
  void PACKED##N##_putPixel(int x, int y) { D::putPixel(x, y); }                                  \
  void PACKED##N##_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX,       \
                               int op) {                                                          \
    D::getScanLine(dc, y, x1, x2, buffer, bufferX, op);                                           \
  }                                                                                               \
  void PACKED##N##_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX, \
                               int op) {                                                          \
    D::putScanLine(dc, y, x1, x2, buffer, bufferX, op);                                           \
  }                                                                                               \
  void PACKED##N##_scanLine(int y, int x1, int x2) { D::scanLine(y, x1, x2); }                    \
  void PACKED##N##_fillRect(int left, int top, int right, int bottom) {                           \
    D::fillRect(left, top, right, bottom);                                                        \
  }                                                                                               \
  void PACKED##N##_drawScanList(int y, int count, const int16_t* scans) {                         \
    D::drawScanList(y, count, scans);                                                             \
  }                                                                                               \
  void PACKED##N##_trap() { D::trap(); }                                                          \
  void PACKED##N##_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {                         \
    D::line(x1, y1, x2, y2);                                                                      \
  }                                                                                               \
  void PACKED##N##_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {                  \
    D::stippleLine(x1, y1, x2, y2);                                                               \
  }                                                                                               \
  void PACKED##N##_ellipse(int left, int top, int A, int B, int clip) {                           \
    D::ellipse(left, top, A, B, clip);                                                            \
  }                                                                                               \
  void PACKED##N##_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height,               \
                                const uint8_t* image) {                                           \
    D::putMonoImage(dc, x, y, byteWidth, height, image);                                          \
  }                                                                                               \
  void PACKED##N##_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,              \
                                 const uint8_t* andMask, const uint8_t* xorMask, color_t color) { \
    D::putMouseImage(dc, x, y, byteWidth, height, andMask, xorMask, color);                       \
  }                                                                                               \
  int32_t PACKED##N##_divotSize(DOVDC* dc, int left, int top, int right, int bottom) {            \
    return D::divotSize(dc, left, top, right, bottom);                                            \
  }                                                                                               \
  void PACKED##N##_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {   \
    D::getDivot(dc, left, top, right, bottom, divot);                                             \
  }                                                                                               \
  void PACKED##N##_putDivot(DOVDC* dc, const void* divot) { D::putDivot(dc, divot); }             \
  void PACKED##N##_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,  \
                               int dstLeft, int dstTop, int op, color_t transparent) {            \
    D::srcTransBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, op, transparent);         \
  }                                                                                               \
  void PACKED##N##_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,  \
                               int dstLeft, int dstTop, int op, color_t transparent) {            \
    D::dstTransBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, op, transparent);         \
  }                                                                                               \
  void PACKED##N##_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,        \
                                     color_t transparent) {                                       \
    D::putSrcTransparent(dc, y, x1, x2, source, transparent);                                     \
  }                                                                                               \
  void PACKED##N##_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,        \
                                     color_t transparent) {                                       \
    D::putDstTransparent(dc, y, x1, x2, source, transparent);                                     \
  }                                                                                               \
  void PACKED##N##_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {    \
    D::stretchScanLine2x(dc, y, x, count, source);                                                \
  }                                                                                               \
  void PACKED##N##_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,        \
                                   const uint32_t* repeats) {                                     \
    D::stretchScanLine(dc, y, x, count, source, repeats);                                         \
  }                                                                                               \
  namespace packed {                                                                              \
  static void installShared##N(DOVDC* dc) {                                                       \
    D::installCommon(dc);                                                                         \
    dc->getPixel = PACKED##N##_getPixel;                                                          \
    dc->putPixel = PACKED##N##_putPixel;                                                          \
    /* In dithered colour mode the colour stays a pixel of this format (the dither group's    */  \
    /* spans and lines draw it as it is): a dithered pixel is the plain one.                  */  \
    dc->ditherPixel = PACKED##N##_putPixel;                                                       \
    dc->getScanLine = PACKED##N##_getScanLine;                                                    \
    dc->putScanLine = PACKED##N##_putScanLine;                                                    \
    dc->stretchScanLine2x = PACKED##N##_stretchScanLine2x;                                        \
    dc->stretchScanLine = PACKED##N##_stretchScanLine;                                            \
    dc->putSrcTransparent = PACKED##N##_putSrcTransparent;                                        \
    dc->putDstTransparent = PACKED##N##_putDstTransparent;                                        \
    dc->putMonoImage = PACKED##N##_putMonoImage;                                                  \
    dc->putMouseImage = PACKED##N##_putMouseImage;                                                \
    dc->divotSize = PACKED##N##_divotSize;                                                        \
    dc->getDivot = PACKED##N##_getDivot;                                                          \
    dc->putDivot = PACKED##N##_putDivot;                                                          \
    for (rvecs_t * g : {&dc->solid, &dc->ropSolid, &dc->dither}) g->line = PACKED##N##_line;      \
    DOV_setScanLineVecs_(dc, PACKED##N##_scanLine);                                               \
    DOV_setFillRectVecs_(dc, PACKED##N##_fillRect);                                               \
    DOV_setDrawScanListVecs_(dc, PACKED##N##_drawScanList);                                       \
    DOV_setTrapVecs_(dc, PACKED##N##_trap);                                                       \
    for (rvecs_t * g : {&dc->solid, &dc->ropSolid, &dc->patt, &dc->colorPatt, &dc->dither})       \
      g->ellipse = PACKED##N##_ellipse;                                                           \
    dc->stippleLine = PACKED##N##_stippleLine;                                                    \
    dc->srcTransBlt = PACKED##N##_srcTransBlt;                                                    \
    dc->dstTransBlt = PACKED##N##_dstTransBlt;                                                    \
  }                                                                                               \
  }

// The routines of the depths whose pixels are whole words (16 and 32 bits): their own
// putImage and colour searches, and `packed::installWords##N` for their slots.
#define DOV_PACKED_WORD_ROUTINES(N, D)                                                             \
  void PACKED##N##_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,      \
                            int dstTop, int op, const void* source, int sourceBytesPerLine) {      \
    D::putImage(dc, left, top, right, bottom, dstLeft, dstTop, op, source, sourceBytesPerLine);    \
  }                                                                                                \
  int PACKED##N##_scanLeftForColor(int x, int y, color_t c) { return D::scanLeft<true>(x, y, c); } \
  int PACKED##N##_scanLeftWhileColor(int x, int y, color_t c) {                                    \
    return D::scanLeft<false>(x, y, c);                                                            \
  }                                                                                                \
  int PACKED##N##_scanRightForColor(int x, int y, color_t c) {                                     \
    return D::scanRight<true>(x, y, c);                                                            \
  }                                                                                                \
  int PACKED##N##_scanRightWhileColor(int x, int y, color_t c) {                                   \
    return D::scanRight<false>(x, y, c);                                                           \
  }                                                                                                \
  namespace packed {                                                                               \
  static void installWords##N(DOVDC* dc) {                                                         \
    dc->putImage = PACKED##N##_putImage;                                                           \
    dc->scanRightForColor = PACKED##N##_scanRightForColor;                                         \
    dc->scanLeftForColor = PACKED##N##_scanLeftForColor;                                           \
    dc->scanRightWhileColor = PACKED##N##_scanRightWhileColor;                                     \
    dc->scanLeftWhileColor = PACKED##N##_scanLeftWhileColor;                                       \
  }                                                                                                \
  }
