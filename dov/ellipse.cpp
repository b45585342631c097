// Public ellipse, arc and pie-slice calls: the box is tested against the clip rectangle and
// handed to the current rendering group in device coordinates.
#include "dov/ellipse.h"

#include <algorithm>
#include <cstdint>

#include "dov/dov.h"

namespace {

// Boxes are kept well inside int range once moved to device coordinates and widened by a pen;
// anything further out cannot reach a surface and is not drawn.
constexpr int64_t kFar = int64_t{1} << 28;

enum class Kind { Outline, Fill, Arc, Pie };

void draw(const rect_t* r, Kind kind, int startAngle = 0, int endAngle = 0) {
  DOVDC& dc = __DOV_dc;
  const int64_t A = int64_t{r->right} - r->left - 1;
  const int64_t B = int64_t{r->bottom} - r->top - 1;
  if (A <= 0 || B <= 0) return;
  if (kind == Kind::Arc || kind == Kind::Pie) {
    if (A < 6 || B < 6 || 5 * A < B || 5 * B < A) return;
  }
  const int64_t left = int64_t{r->left} + dc.a.viewPort.left;
  const int64_t top = int64_t{r->top} + dc.a.viewPort.top;
  if (left < -kFar || top < -kFar || left + A > kFar || top + B > kFar) return;
  // The box the shape covers: the pen widens outlines.
  const int64_t right = left + A + 1 + (kind == Kind::Outline ? std::max(dc.a.penWidth, 0) : 0);
  const int64_t bottom = top + B + 1 + (kind == Kind::Outline ? std::max(dc.a.penHeight, 0) : 0);
  // Clipping off leaves the device as the clip rectangle: nothing goes outside the surface.
  const rect_t& c = dc.clipRectDev;
  if (std::max<int64_t>(left, c.left) >= std::min<int64_t>(right, c.right) ||
      std::max<int64_t>(top, c.top) >= std::min<int64_t>(bottom, c.bottom))
    return;
  const int cut = left < c.left || top < c.top || right > c.right || bottom > c.bottom;
  const int l = static_cast<int>(left), t = static_cast<int>(top);
  const int a = static_cast<int>(A), b = static_cast<int>(B);
  switch (kind) {
    case Kind::Outline: dc.r.ellipse(l, t, a, b, cut); break;
    case Kind::Fill: dc.r.fillEllipse(l, t, a, b, cut); break;
    case Kind::Arc: dc.r.ellipseArc(l, t, a, b, startAngle, endAngle, cut); break;
    case Kind::Pie: dc.r.fillEllipseArc(l, t, a, b, startAngle, endAngle, cut); break;
  }
}

rect_t around(int x, int y, int xRadius, int yRadius) {
  const auto at = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {at(int64_t{x} - xRadius), at(int64_t{y} - yRadius), at(int64_t{x} + xRadius),
          at(int64_t{y} + yRadius)};
}

}  // namespace

void DOV_ellipse(const rect_t* r) {
  DOVDC& dc = __DOV_dc;
  draw(r, Kind::Outline);
  // Exclusive-or: the walk plots the top and bottom points of an even horizontal diameter
  // twice, which cancels them; they are drawn once more. (The ends of the middle row of an even
  // vertical diameter are plotted once and need nothing.)
  if (!dc.packedAccess || dc.a.writeMode != DOV_XOR_MODE) return;
  const int64_t A = int64_t{r->right} - r->left - 1;
  const int64_t B = int64_t{r->bottom} - r->top - 1;
  if (A <= 0 || B <= 0 || A > kFar || B > kFar) return;
  const int left = r->left, top = r->top;
  if (A % 2 == 0) {
    DOV_pixelCoord(static_cast<int>(left + A / 2), top);
    DOV_pixelCoord(static_cast<int>(left + A / 2), static_cast<int>(top + B));
  }
}

void DOV_ellipseCoord(int x, int y, int xRadius, int yRadius) {
  const rect_t r = around(x, y, xRadius, yRadius);
  DOV_ellipse(&r);
}

void DOV_fillEllipse(const rect_t* r) { draw(r, Kind::Fill); }

void DOV_fillEllipseCoord(int x, int y, int xRadius, int yRadius) {
  const rect_t r = around(x, y, xRadius, yRadius);
  DOV_fillEllipse(&r);
}

void DOV_ellipseArc(const rect_t* r, int startAngle, int endAngle) {
  draw(r, Kind::Arc, startAngle, endAngle);
}

void DOV_ellipseArcCoord(int x, int y, int xRadius, int yRadius, int startAngle, int endAngle) {
  const rect_t r = around(x, y, xRadius, yRadius);
  DOV_ellipseArc(&r, startAngle, endAngle);
}

void DOV_fillEllipseArc(const rect_t* r, int startAngle, int endAngle) {
  draw(r, Kind::Pie, startAngle, endAngle);
}

void DOV_fillEllipseArcCoord(int x, int y, int xRadius, int yRadius, int startAngle, int endAngle) {
  const rect_t r = around(x, y, xRadius, yRadius);
  DOV_fillEllipseArc(&r, startAngle, endAngle);
}
