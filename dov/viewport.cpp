// Viewports, clipping and region queries. The DC forms work on the live copy of a current
// context and mirror the result into its record.
#include <algorithm>
#include <cstdint>

#include "dov/dov.h"
#include "dov/internal.h"

namespace {

// Runs f on the record to change, then mirrors a current context into its record.
template <class F>
void onContext(DOVDC* dc, F f) {
  DOVDC& d = dc ? DOV_live_(dc) : __DOV_dc;
  f(d);
  if (dc && dc == __DOV_dcPtr) *dc = __DOV_dc;
}

// Viewport corners (device coordinates) are kept where every 16.16 form of the viewport and of
// the clip rectangle fits: the corner itself and any device coordinate less the corner.
int64_t cornerLow(const DOVDC& d, bool xAxis) {
  return int64_t{xAxis ? d.size.right : d.size.bottom} - DOV_MAX_COORD;
}
int clampCorner(const DOVDC& d, bool xAxis, int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, cornerLow(d, xAxis), DOV_MAX_COORD));
}

void applyClip(DOVDC& d) {
  const rect_t c = d.a.clipRect;
  if (d.a.clip) {
    d.setClipRect(&d, c.left, c.top, c.right, c.bottom);
    return;
  }
  // Clipping off: the driver clips to the whole device, while clipRect keeps its value.
  const int dx = d.a.viewPort.left, dy = d.a.viewPort.top;
  d.setClipRect(&d, d.size.left - dx, d.size.top - dy, d.size.right - dx, d.size.bottom - dy);
  d.a.clipRect = c;
}

void setViewport(DOVDC& d, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const rect_t vp{clampCorner(d, true, left + d.size.left), clampCorner(d, false, top + d.size.top),
                  clampCorner(d, true, right + d.size.left),
                  clampCorner(d, false, bottom + d.size.top)};
  d.a.viewPort = vp;
  d.viewPortDev = {vp.left * 65536, vp.top * 65536, vp.right * 65536, vp.bottom * 65536};
  d.a.CP = {0, 0};
  d.a.viewPortOrg = {0, 0};
  d.a.clipRect = {0, 0, vp.right - vp.left, vp.bottom - vp.top};
  applyClip(d);
}

void setRelViewport(DOVDC& d, int left, int top, int right, int bottom) {
  // Relative to the current viewport; setViewport adds the device origin back.
  const int64_t ox = int64_t{d.a.viewPort.left} - d.size.left;
  const int64_t oy = int64_t{d.a.viewPort.top} - d.size.top;
  setViewport(d, left + ox, top + oy, right + ox, bottom + oy);
}

// The shift of an origin along one axis: within what keeps both viewport edges in range.
int64_t originShift(const DOVDC& d, bool xAxis, int64_t want, int low, int high) {
  const int64_t lo = cornerLow(d, xAxis), hi = DOV_MAX_COORD;
  // The edges (in either order: a viewport may be given inside out) move by -shift and must
  // stay within lo..hi.
  const int64_t first = std::min(low, high), last = std::max(low, high);
  return std::clamp<int64_t>(want, last - hi, first - lo);
}

void setViewportOrg(DOVDC& d, int x, int y) {
  // A second call replaces the first origin rather than adding to it. The clip rectangle stays
  // where it is on the device: its viewport form moves with the origin.
  rect_t& vp = d.a.viewPort;
  const int dx =
      static_cast<int>(originShift(d, true, int64_t{x} - d.a.viewPortOrg.x, vp.left, vp.right));
  const int dy =
      static_cast<int>(originShift(d, false, int64_t{y} - d.a.viewPortOrg.y, vp.top, vp.bottom));
  d.a.viewPortOrg = {d.a.viewPortOrg.x + dx, d.a.viewPortOrg.y + dy};
  vp.left -= dx;
  vp.right -= dx;
  vp.top -= dy;
  vp.bottom -= dy;
  d.viewPortDev = {vp.left * 65536, vp.top * 65536, vp.right * 65536, vp.bottom * 65536};
  rect_t& c = d.a.clipRect;
  c = {c.left + dx, c.top + dy, c.right + dx, c.bottom + dy};
  applyClip(d);
}

void setClipRect(DOVDC& d, int left, int top, int right, int bottom) {
  // Within the viewport: its viewport coordinates run from the origin over its size.
  const rect_t& vp = d.a.viewPort;
  const point_t o = d.a.viewPortOrg;
  const auto within = [](int v, int64_t lo, int64_t hi) {
    return static_cast<int>(std::clamp<int64_t>(v, lo, std::max(lo, hi)));
  };
  const int64_t w = int64_t{vp.right} - vp.left, h = int64_t{vp.bottom} - vp.top;
  d.a.clipRect = {within(left, o.x, o.x + w), within(top, o.y, o.y + h),
                  within(right, o.x, o.x + w), within(bottom, o.y, o.y + h)};
  applyClip(d);
}

void fillWithBackground(const rect_t& r, bool throughEntry) {
  DOVDC& d = __DOV_dc;
  const color_t color = d.intColor;
  const int style = d.a.penStyle;
  const int mode = d.a.writeMode;
  d.intColor = d.intBackColor;
  d.a.penStyle = DOV_BITMAP_SOLID;
  if (throughEntry)
    d.setWriteMode(DOV_REPLACE_MODE);
  else
    d.a.writeMode = DOV_REPLACE_MODE;
  d.beginDrawing();
  if (r.left < r.right && r.top < r.bottom) d.solid.fillRect(r.left, r.top, r.right, r.bottom);
  d.endDrawing();
  d.intColor = color;
  d.a.penStyle = style;
  if (throughEntry)
    d.setWriteMode(mode);
  else
    d.a.writeMode = mode;
}

}  // namespace

void DOV_setViewport(int left, int top, int right, int bottom) {
  setViewport(__DOV_dc, left, top, right, bottom);
}
void DOV_setViewportDC(DOVDC* dc, int left, int top, int right, int bottom) {
  onContext(dc, [&](DOVDC& d) { setViewport(d, left, top, right, bottom); });
}
void DOV_setRelViewport(int left, int top, int right, int bottom) {
  setRelViewport(__DOV_dc, left, top, right, bottom);
}
void DOV_setRelViewportDC(DOVDC* dc, int left, int top, int right, int bottom) {
  onContext(dc, [&](DOVDC& d) { setRelViewport(d, left, top, right, bottom); });
}
void DOV_setViewportOrg(int x, int y) { setViewportOrg(__DOV_dc, x, y); }
void DOV_setViewportOrgDC(DOVDC* dc, int x, int y) {
  onContext(dc, [&](DOVDC& d) { setViewportOrg(d, x, y); });
}
void DOV_getViewportOrg(point_t* p) { *p = __DOV_dc.a.viewPortOrg; }
void DOV_getViewportOrgDC(const DOVDC* dc, point_t* p) { *p = DOV_live_(dc).a.viewPortOrg; }
void DOV_getViewport(rect_t* r) { *r = __DOV_dc.a.viewPort; }
void DOV_getViewportDC(const DOVDC* dc, rect_t* r) { *r = DOV_live_(dc).a.viewPort; }

void DOV_globalToLocal(point_t* p) { DOV_globalToLocalDC(&__DOV_dc, p); }
void DOV_globalToLocalDC(const DOVDC* dc, point_t* p) {
  const rect_t& vp = DOV_live_(dc).a.viewPort;
  p->x -= vp.left;
  p->y -= vp.top;
}
void DOV_localToGlobal(point_t* p) { DOV_localToGlobalDC(&__DOV_dc, p); }
void DOV_localToGlobalDC(const DOVDC* dc, point_t* p) {
  const rect_t& vp = DOV_live_(dc).a.viewPort;
  p->x += vp.left;
  p->y += vp.top;
}

int DOV_sizex(const DOVDC* dc) {
  const rect_t& s = DOV_live_(dc).size;
  return s.right - s.left - 1;
}
int DOV_sizey(const DOVDC* dc) {
  const rect_t& s = DOV_live_(dc).size;
  return s.bottom - s.top - 1;
}
int DOV_maxx() { return DOV_maxxDC(&__DOV_dc); }
int DOV_maxy() { return DOV_maxyDC(&__DOV_dc); }
int DOV_maxxDC(const DOVDC* dc) {
  const rect_t& vp = DOV_live_(dc).a.viewPort;
  return vp.right - vp.left - 1;
}
int DOV_maxyDC(const DOVDC* dc) {
  const rect_t& vp = DOV_live_(dc).a.viewPort;
  return vp.bottom - vp.top - 1;
}

void DOV_clearDevice() { fillWithBackground(__DOV_dc.size, false); }
void DOV_clearViewport() {
  // A viewport may hang over the device's edges: only its part on the device is filled.
  const rect_t& v = __DOV_dc.a.viewPort;
  const rect_t& s = __DOV_dc.size;
  fillWithBackground({std::max(v.left, s.left), std::max(v.top, s.top), std::min(v.right, s.right),
                      std::min(v.bottom, s.bottom)},
                     true);
}

void DOV_setClipRect(int left, int top, int right, int bottom) {
  setClipRect(__DOV_dc, left, top, right, bottom);
}
void DOV_setClipRectDC(DOVDC* dc, int left, int top, int right, int bottom) {
  onContext(dc, [&](DOVDC& d) { setClipRect(d, left, top, right, bottom); });
}
void DOV_getClipRect(rect_t* r) { *r = __DOV_dc.a.clipRect; }
void DOV_getClipRectDC(const DOVDC* dc, rect_t* r) { *r = DOV_live_(dc).a.clipRect; }

void DOV_setClipMode(int mode) { DOV_setClipModeDC(nullptr, mode); }
void DOV_setClipModeDC(DOVDC* dc, int mode) {
  onContext(dc, [&](DOVDC& d) {
    d.a.clip = mode;
    const rect_t c = d.a.clipRect;
    if (mode)
      setClipRect(d, c.left, c.top, c.right, c.bottom);
    else
      applyClip(d);
  });
}
int DOV_getClipMode() { return __DOV_dc.a.clip; }
int DOV_getClipModeDC(const DOVDC* dc) { return DOV_live_(dc).a.clip; }

int DOV_ptInRegionCoord(int x, int y, const region_t* region) {
  if (!region->spans) {
    const rect_t& r = region->rect;
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
  }
  for (const span_t* s = region->spans; s && s->next; s = s->next) {
    if (y < s->y || y >= s->next->y) continue;
    for (const segment_t* g = s->seg; g && g->next; g = g->next->next)
      if (g->x <= x && x < g->next->x) return 1;
  }
  return 0;
}

void DOV_traverseRegion(const region_t* region, void (*callback)(const rect_t* r)) {
  if (!region->spans) {
    callback(&region->rect);
    return;
  }
  for (const span_t* s = region->spans; s && s->next; s = s->next) {
    for (const segment_t* g = s->seg; g && g->next; g = g->next->next) {
      rect_t r{g->x, s->y, g->next->x, s->next->y};
      callback(&r);
    }
  }
}
