// The software rasteriser's lines, spans and colour scans.
#include "dov/emulate/lines.h"

#include <algorithm>

#include "dov/dov.h"
#include "dov/line.h"
#include "dov/line_walk.h"

namespace {

// The pixel routine of the current colour mode.
DOV_putPixel_t pixelRoutine() {
  const DOVDC& dc = __DOV_dc;
  return dc.a.colorMode == 1 ? dc.ditherPixel : dc.putPixel;
}

template <class F>
void withPixels(F f) {
  DOVDC& dc = __DOV_dc;
  dc.beginPixel(&dc);
  f(dc);
  dc.endPixel(&dc);
}

// Orders the end points by x; true when they were swapped.
bool orderByX(fix32_t& x1, fix32_t& y1, fix32_t& x2, fix32_t& y2) {
  if (x2 >= x1) return false;
  std::swap(x1, x2);
  std::swap(y1, y2);
  return true;
}

}  // namespace

void __EMU__line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  orderByX(x1, y1, x2, y2);
  withPixels([&](DOVDC&) {
    const DOV_putPixel_t put = pixelRoutine();
    DOV_lineWalk_ walk(x1, y1, x2, y2);
    walk.run([put](int x, int y) { put(x, y); });
  });
}

void __EMU__stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  orderByX(x1, y1, x2, y2);
  withPixels([&](DOVDC& dc) {
    DOV_lineWalk_ walk(x1, y1, x2, y2);
    const uint32_t stipple = (dc.a.lineStipple & 0xFFFF) | 0x10000;
    uint32_t p = stipple >> (dc.a.stippleCount & 15);
    // The count moves on first, so that the next line continues the pattern.
    dc.a.stippleCount += static_cast<uint32_t>(walk.count);
    const DOV_putPixel_t put = dc.putPixel;
    walk.run([&](int x, int y) {
      if (p & 1) put(x, y);
      p >>= 1;
      if (p == 1) p = stipple;
    });
  });
}

void __EMU__fatPenLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  DOVDC& dc = __DOV_dc;
  scanlist_t list{};
  DOV_ScratchUse space;
  DOV_scanFatLine_(&list, x1, y1, x2, y2, dc.a.penHeight, dc.a.penWidth, space);
  const rect_t& c = dc.clipRectDev;
  bool inside = list.top >= c.top && list.top + list.length <= c.bottom;
  for (int i = 0; inside && i < list.length; ++i) {
    const int16_t l = list.scans[2 * i], r = list.scans[2 * i + 1];
    if (l != r && (std::min(l, r) < c.left || std::max(l, r) > c.right)) inside = false;
  }
  if (inside)
    dc.r.drawScanList(list.top, list.length, list.scans);
  else
    __DOV_drawClippedScanList(list.top, list.length, list.scans);
}

void __EMU__rgbLine(fix32_t x1, fix32_t y1, fix32_t r1, fix32_t g1, fix32_t b1, fix32_t x2,
                    fix32_t y2, fix32_t r2, fix32_t g2, fix32_t b2) {
  if (orderByX(x1, y1, x2, y2)) {
    std::swap(r1, r2);
    std::swap(g1, g2);
    std::swap(b1, b2);
  }
  withPixels([&](DOVDC& dc) {
    DOV_lineWalk_ walk(x1, y1, x2, y2);
    const auto stepOf = [&walk](fix32_t from, fix32_t to) -> int64_t {
      return walk.major ? (int64_t{to} - from) * 65536 / walk.major : 0;
    };
    const int64_t dr = stepOf(r1, r2), dg = stepOf(g1, g2), db = stepOf(b1, b2);
    int64_t r = r1, g = g1, b = b1;
    const DOV_putPixel_t put = dc.mi.bitsPerPixel <= 8 ? dc.ditherPixel : dc.putPixel;
    walk.run([&](int x, int y) {
      dc.intColor =
          DOV_packColor(&dc.pf, static_cast<int>((r >> 16) & 255),
                        static_cast<int>((g >> 16) & 255), static_cast<int>((b >> 16) & 255));
      put(x, y);
      r += dr;
      g += dg;
      b += db;
    });
    // The shading leaves the last pixel's colour behind; later drawing wants the pen colour.
    dc.setColor(dc.a.color);
  });
}

void __EMU__scanLine(int y, int x1, int x2) {
  if (x1 == x2) return;
  if (x2 < x1) std::swap(x1, x2);
  withPixels([&](DOVDC& dc) {
    const DOV_putPixel_t put = pixelRoutine();
    const uint8_t row = dc.a.penPat.p[y & 7];
    switch (dc.a.penStyle) {
      case DOV_BITMAP_PATTERN_OPAQUE:
        for (int x = x1; x < x2; ++x) {
          dc.intColor = row & (0x80 >> (x & 7)) ? dc.a.color : dc.a.backColor;
          put(x, y);
        }
        dc.setColor(dc.a.color);
        break;
      case DOV_BITMAP_PATTERN_TRANSPARENT:
        for (int x = x1; x < x2; ++x)
          if (row & (0x80 >> (x & 7))) put(x, y);
        break;
      case DOV_PIXMAP_PATTERN:
        for (int x = x1; x < x2; ++x) {
          dc.intColor = dc.a.penPixPat.p[y & 7][x & 7];
          put(x, y);
        }
        dc.setColor(dc.a.color);
        break;
      default:
        for (int x = x1; x < x2; ++x) put(x, y);
        break;
    }
  });
}

void __EMU__drawScanList(int y, int count, const int16_t* scans) {
  for (int i = 0; i < count; ++i) __DOV_dc.r.scanLine(y + i, scans[2 * i], scans[2 * i + 1]);
}

void __EMU__fillRect(int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) __DOV_dc.r.scanLine(y, left, right);
}

void __EMU__trap() {
  DOVDC& dc = __DOV_dc;
  trap_t& t = dc.tr;
  const rect_t& c = dc.clipRectDev;
  for (int i = 0; i < t.count; ++i) {
    if (t.y >= c.top && t.y < c.bottom) {
      // Either edge may be the left one (a polygon's vertices run either way round); the ends
      // are ordered before they are clipped, and a row wholly outside the clip draws nothing.
      int l = DOV_fixRound(t.x1), r = DOV_fixRound(t.x2);
      if (r < l) std::swap(l, r);
      l = std::max(l, c.left);
      r = std::min(r, c.right);
      if (l < r) dc.r.scanLine(t.y, l, r);
    }
    t.x1 += t.slope1;
    t.x2 += t.slope2;
    ++t.y;
  }
}

void __EMU__getArcCoords(arcCoords_t* coords) { *coords = __DOV_dc.arc; }

// ---------------------------------------------------------------------------------------------
// Colour scans along a row: the first x, scanning right up to xRes or left down to 0, whose
// pixel equals (For) or differs from (While) the colour; one past the end when there is none. A
// row outside the device has no pixels to read, so it ends the scan at once.

namespace {

template <bool Right, bool Equal>
int scanRow(int x, int y, color_t color) {
  DOVDC& dc = __DOV_dc;
  const int xRes = dc.mi.xRes;
  // A start beyond the end is returned unchanged.
  if (Right ? x > xRes : x < 0) return x;
  const int none = Right ? xRes + 1 : -1;
  if (y < 0 || y > dc.mi.yRes) return none;
  int found = none;
  withPixels([&](DOVDC& d) {
    const int step = Right ? 1 : -1;
    for (int i = Right ? std::max(x, 0) : std::min(x, xRes); i != none; i += step) {
      if ((d.getPixel(i, y) == color) == Equal) {
        found = i;
        break;
      }
    }
  });
  return found;
}

}  // namespace

int __EMU__scanRightForColor(int x, int y, color_t color) {
  return scanRow<true, true>(x, y, color);
}
int __EMU__scanLeftForColor(int x, int y, color_t color) {
  return scanRow<false, true>(x, y, color);
}
int __EMU__scanRightWhileColor(int x, int y, color_t color) {
  return scanRow<true, false>(x, y, color);
}
int __EMU__scanLeftWhileColor(int x, int y, color_t color) {
  return scanRow<false, false>(x, y, color);
}
