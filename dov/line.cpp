// Lines, pixels and scan-line clipping.
//
// Every front-end call clips to the context's effective clip rectangle: the clip rectangle while
// clipping is on and the whole device while it is off (the driver's setClipRect keeps both forms
// of it), so that nothing is ever handed to a driver outside its surface.
#include "dov/line.h"

#include <algorithm>
#include <cstdint>

#include "dov/dov.h"
#include "dov/internal.h"
#include "dov/line_walk.h"

namespace {

constexpr int64_t kOne = 65536;

int pix64(int64_t v) {
  const int64_t p = (v + 0x8000) >> 16;
  // Far outside any surface; kept in int range so that callers can clamp.
  return static_cast<int>(std::clamp<int64_t>(p, -(int64_t{1} << 30), int64_t{1} << 30));
}

// Cohen-Sutherland on 64-bit 16.16 values. A point's code is taken from the pixel it falls in,
// so that an end point rounding onto the row or column past the rectangle counts as outside.
int outcode(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const int64_t px = x + 0x8000, py = y + 0x8000;
  int code = 0;
  if (py >= bottom) code |= 1;
  if (py < top) code |= 2;
  if (px >= right) code |= 4;
  if (px < left) code |= 8;
  return code;
}

// a + b * c / d without overflow (b * c can exceed 64 bits for far-away points).
int64_t along(int64_t a, int64_t b, int64_t c, int64_t d) {
  if (d == 0) return a;
  const __int128 v = static_cast<__int128>(a) + static_cast<__int128>(b) * c / d;
  const __int128 lim = int64_t{1} << 62;
  return static_cast<int64_t>(v > lim ? lim : v < -lim ? -lim : v);
}

bool clipLine64(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, int64_t left, int64_t top,
                int64_t right, int64_t bottom) {
  if (right <= left || bottom <= top) return false;
  const int64_t dx = x2 - x1, dy = y2 - y1;  // the slope of the line as first given
  int c1 = outcode(x1, y1, left, top, right, bottom);
  int c2 = outcode(x2, y2, left, top, right, bottom);
  // Each pass moves one end onto an edge; two ends and four edges bound the passes.
  for (int pass = 0; pass < 8; ++pass) {
    if (c1 & c2) return false;
    if ((c1 | c2) == 0) return true;
    const bool second = c2 != 0;
    const int code = second ? c2 : c1;
    int64_t nx, ny;
    if (code & 1) {
      ny = bottom - kOne;
      nx = along(x1, ny - y1, dx, dy);
    } else if (code & 2) {
      ny = top;
      nx = along(x1, ny - y1, dx, dy);
    } else if (code & 4) {
      nx = right - kOne;
      ny = along(y1, nx - x1, dy, dx);
    } else {
      nx = left;
      ny = along(y1, nx - x1, dy, dx);
    }
    if (second) {
      x2 = nx;
      y2 = ny;
      c2 = outcode(x2, y2, left, top, right, bottom);
    } else {
      x1 = nx;
      y1 = ny;
      c1 = outcode(x1, y1, left, top, right, bottom);
    }
  }
  return false;
}

// Both end pixels of a clipped line are inside, and the walks never leave the span of the end
// pixels along the major axis, nor step back along the minor one; but with the start corrected
// for a sub-pixel position a walk can end one row (or column) past the end pixel. Where that row
// is outside the clip, the ends move to their pixels' centres, from which every walk ends on the
// end pixel.
void keepWalkInside(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, const rect_t& c) {
  constexpr int64_t kFrac = kOne - 1;
  if (((x1 | y1 | x2 | y2) & kFrac) == 0) return;
  const bool xMajor = std::abs(y2 - y1) <= std::abs(x2 - x1);
  // The minor axis, measured in its stepping direction.
  const int64_t from = xMajor ? y1 : x1, to = xMajor ? y2 : x2;
  const int64_t edgeLow = xMajor ? c.top : c.left, edgeHigh = xMajor ? c.bottom : c.right;
  const int64_t endPixel = (to + 0x8000) >> 16;
  const bool atEdge =
      to >= from ? endPixel + 1 >= (edgeHigh >> 16) : endPixel - 1 < (edgeLow >> 16);
  if (!atEdge) return;
  const auto centre = [](int64_t v) { return ((v + 0x8000) >> 16) * kOne; };
  x1 = centre(x1);
  y1 = centre(y1);
  x2 = centre(x2);
  y2 = centre(y2);
}

// The effective clip rectangle in device coordinates.
const rect_t& deviceClip() { return __DOV_dc.clipRectDev; }

// A line in 64-bit 16.16 viewport coordinates, as DOV_lineCoordFastFX draws it.
void lineFast64(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  DOVDC& dc = __DOV_dc;
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (y1 == y2 && dc.a.lineStyle == 0) {
    const int row = pix64(y1);
    const int left = pix64(x1);
    const int right = pix64(x2) + dc.a.penWidth + 1;
    for (int r = row; r <= row + dc.a.penHeight; ++r) __DOV_clipScanLineV(r, left, right);
    return;
  }
  const rect_t& c = dc.clipRectFX;
  if (!clipLine64(x1, y1, x2, y2, c.left, c.top, c.right, c.bottom)) return;
  keepWalkInside(x1, y1, x2, y2, c);
  // Clipped inside the surface, so the device coordinates fit 16.16.
  const auto fx = [](int64_t v) { return static_cast<fix32_t>(v); };
  const int64_t ox = dc.viewPortDev.left, oy = dc.viewPortDev.top;
  if (dc.a.lineStyle == 1)
    dc.stippleLine(fx(x1 + ox), fx(y1 + oy), fx(x2 + ox), fx(y2 + oy));
  else
    dc.r.line(fx(x1 + ox), fx(y1 + oy), fx(x2 + ox), fx(y2 + oy));
}

bool insideDeviceClip(int x, int y) {
  const rect_t& c = deviceClip();
  return c.left <= x && x < c.right && c.top <= y && y < c.bottom;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Current position.

namespace {

// Relative moves saturate at the int limits rather than wrap round.
int movedBy(int v, int by) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{v} + by, INT32_MIN, INT32_MAX));
}

}  // namespace

void DOV_moveToCoord(int x, int y) { __DOV_dc.a.CP = {x, y}; }
void DOV_moveRelCoord(int dx, int dy) {
  __DOV_dc.a.CP.x = movedBy(__DOV_dc.a.CP.x, dx);
  __DOV_dc.a.CP.y = movedBy(__DOV_dc.a.CP.y, dy);
}
int DOV_getX() { return __DOV_dc.a.CP.x; }
int DOV_getY() { return __DOV_dc.a.CP.y; }
void DOV_getCP(point_t* p) { *p = __DOV_dc.a.CP; }

// ---------------------------------------------------------------------------------------------
// Lines.

void DOV_lineCoord(int x1, int y1, int x2, int y2) {
  __DOV_dc.beginDrawing();
  DOV_lineCoordFast(x1, y1, x2, y2);
  __DOV_dc.endDrawing();
}

void DOV_lineCoordFast(int x1, int y1, int x2, int y2) {
  // 64-bit so that pixel coordinates beyond the 16.16 range still clip correctly.
  lineFast64(x1 * kOne, y1 * kOne, x2 * kOne, y2 * kOne);
}

void DOV_lineCoordFX(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  __DOV_dc.beginDrawing();
  DOV_lineCoordFastFX(x1, y1, x2, y2);
  __DOV_dc.endDrawing();
}

void DOV_lineCoordFastFX(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  lineFast64(x1, y1, x2, y2);
}

void DOV_lineToCoord(int x, int y) {
  const point_t cp = __DOV_dc.a.CP;
  DOV_lineCoord(cp.x, cp.y, x, y);
  __DOV_dc.a.CP = {x, y};
}

void DOV_lineRelCoord(int dx, int dy) {
  const point_t cp = __DOV_dc.a.CP;
  DOV_lineToCoord(movedBy(cp.x, dx), movedBy(cp.y, dy));
}

void DOV_lineEngine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2,
                    void (*plotPoint)(int x, int y)) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  DOV_lineWalk_ walk(x1, y1, x2, y2);
  walk.run([plotPoint](int x, int y) { plotPoint(x, y); });
}

int DOV_clipLineFX(fix32_t* x1, fix32_t* y1, fix32_t* x2, fix32_t* y2, fix32_t left, fix32_t top,
                   fix32_t right, fix32_t bottom) {
  int64_t a = *x1, b = *y1, c = *x2, d = *y2;
  if (!clipLine64(a, b, c, d, left, top, right, bottom)) return 0;
  *x1 = static_cast<fix32_t>(a);
  *y1 = static_cast<fix32_t>(b);
  *x2 = static_cast<fix32_t>(c);
  *y2 = static_cast<fix32_t>(d);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Pixels.

namespace {

// A viewport point on the device, or false when it lies outside the effective clip.
bool toDevice(int x, int y, int& dx, int& dy) {
  const rect_t& c = deviceClip();
  const int64_t px = int64_t{x} + __DOV_dc.a.viewPort.left;
  const int64_t py = int64_t{y} + __DOV_dc.a.viewPort.top;
  if (px < c.left || px >= c.right || py < c.top || py >= c.bottom) return false;
  dx = static_cast<int>(px);
  dy = static_cast<int>(py);
  return true;
}

}  // namespace

void DOV_pixelCoordFast(int x, int y) {
  DOVDC& dc = __DOV_dc;
  int dx, dy;
  if (!toDevice(x, y, dx, dy)) return;
  if (dc.a.colorMode == 1)
    dc.ditherPixel(dx, dy);
  else
    dc.putPixel(dx, dy);
}

color_t DOV_getPixelCoordFast(int x, int y) {
  int dx, dy;
  if (!toDevice(x, y, dx, dy)) return DOV_NO_PIXEL;
  return __DOV_dc.getPixel(dx, dy);
}

void DOV_pixelCoord(int x, int y) {
  __DOV_dc.beginPixel(&__DOV_dc);
  DOV_pixelCoordFast(x, y);
  __DOV_dc.endPixel(&__DOV_dc);
}

color_t DOV_getPixelCoord(int x, int y) {
  __DOV_dc.beginPixel(&__DOV_dc);
  const color_t c = DOV_getPixelCoordFast(x, y);
  __DOV_dc.endPixel(&__DOV_dc);
  return c;
}

void __DOV_clipPixel(int x, int y) {
  if (insideDeviceClip(x, y)) __DOV_dc.putPixel(x, y);
}

void __DOV_clipDitherPixel(int x, int y) {
  if (insideDeviceClip(x, y)) __DOV_dc.ditherPixel(x, y);
}

// ---------------------------------------------------------------------------------------------
// Spans.

void __DOV_clipScanLine(int y, int x1, int x2) {
  const rect_t& c = deviceClip();
  if (y < c.top || y >= c.bottom) return;
  if (x2 < x1) std::swap(x1, x2);
  x1 = std::max(x1, c.left);
  x2 = std::min(x2, c.right);
  if (x1 < x2) __DOV_dc.r.scanLine(y, x1, x2);
}

void __DOV_clipScanLineV(int y, int x1, int x2) {
  const rect_t& vp = __DOV_dc.a.viewPort;
  const auto dev = [](int64_t v, int64_t o) {
    return static_cast<int>(std::clamp<int64_t>(v + o, INT32_MIN, INT32_MAX));
  };
  __DOV_clipScanLine(dev(y, vp.top), dev(x1, vp.left), dev(x2, vp.left));
}

void __DOV_drawClippedScanList(int y, int count, int16_t* list) {
  const rect_t& c = deviceClip();
  if (y < c.top) {
    const int skip = c.top - y;
    if (skip >= count) return;
    list += 2 * skip;
    count -= skip;
    y = c.top;
  }
  if (y + count > c.bottom) count = c.bottom - y;
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) {
    int16_t& a = list[2 * i];
    int16_t& b = list[2 * i + 1];
    if (a == b) continue;
    int l = std::min(a, b), r = std::max(a, b);
    l = std::max(l, c.left);
    r = std::min(r, c.right);
    if (l >= r) l = r = 0;
    a = static_cast<int16_t>(l);
    b = static_cast<int16_t>(r);
  }
  __DOV_dc.r.drawScanList(y, count, list);
}

// ---------------------------------------------------------------------------------------------
// Fat-pen lines.

namespace {

// Recorder state of the line engine callback: the leftmost and rightmost pixel of each row the
// line passes, rows counted from the list's top.
struct FatRecorder {
  int16_t* scans = nullptr;
  int top = 0;
  int rows = 0;
} fatRec;

constexpr int16_t kEmptyLo = INT16_MAX, kEmptyHi = INT16_MIN;

int16_t clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void recordFatPoint(int x, int y) {
  // A sub-pixel end point can make the engine end one row short of or past the rounded end row.
  const int r = y - fatRec.top;
  if (r < 0 || r >= fatRec.rows) return;
  int16_t* e = fatRec.scans + 2 * r;
  e[0] = std::min(e[0], clamp16(x));
  e[1] = std::max(e[1], clamp16(x));
}

}  // namespace

void DOV_scanFatLine_(scanlist_t* scanList, fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2,
                      int penHeight, int penWidth, DOV_ScratchUse& space) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int px1 = pix64(x1), py1 = pix64(y1);
  const int px2 = pix64(x2), py2 = pix64(y2);
  penHeight = std::max(penHeight, 0);
  penWidth = std::max(penWidth, 0);
  const int64_t rows64 = std::abs(int64_t{py2} - py1) + 1 + penHeight;
  const int64_t bytes = rows64 * 2 * int64_t{sizeof(int16_t)};
  if (bytes > __DOV_bufSize || !__DOV_buf)
    DOV_fatalError("Scratch buffer too small for rendering objects!\n");
  const int rows = static_cast<int>(rows64);
  const int lineRows = rows - penHeight;
  auto* scans = reinterpret_cast<int16_t*>(space.hold(static_cast<size_t>(bytes)));
  const int top = std::min(py1, py2);
  scanList->top = top;
  scanList->length = rows;
  scanList->scans = scans;
  const int extra = penWidth + 1;

  if (py1 == py2 || px1 == px2) {
    for (int i = 0; i < rows; ++i) {
      scans[2 * i] = clamp16(px1);
      scans[2 * i + 1] = clamp16(px2 + extra);
    }
    return;
  }

  for (int i = 0; i < lineRows; ++i) {
    scans[2 * i] = kEmptyLo;
    scans[2 * i + 1] = kEmptyHi;
  }
  fatRec = FatRecorder{scans, top, lineRows};
  DOV_lineEngine(x1, y1, x2, y2, recordFatPoint);

  // Row r of the result is covered by the pen placed on line rows r - penHeight .. r: the union
  // of their spans, which touch because the line is continuous. Working upwards keeps every
  // line row still to be read intact.
  for (int r = rows - 1; r >= 0; --r) {
    const int from = std::max(r - penHeight, 0);
    const int to = std::min(r, lineRows - 1);
    int lo = kEmptyLo, hi = kEmptyHi;
    for (int k = from; k <= to; ++k) {
      lo = std::min<int>(lo, scans[2 * k]);
      hi = std::max<int>(hi, scans[2 * k + 1]);
    }
    if (lo > hi) {
      scans[2 * r] = scans[2 * r + 1] = 0;
    } else {
      scans[2 * r] = static_cast<int16_t>(lo);
      scans[2 * r + 1] = clamp16(hi + extra);
    }
  }
}
