// Operation-slot tables: iteration, the stub fillers and rendering-group selection.
#include "dov/dc.h"

#include <cstdio>
#include <initializer_list>

#include "dov/dov.h"
#include "dov/internal.h"

// Declared as never returning, so it depends on DOV_fatalError ending the program. DRV_missing
// routes slots here.
void DRV_missingRoutine_() {
  DOV_fatalError("Internal error: a drawing routine that is not part of this build was called!\n");
}

void DRV_noContextRoutine_() {
  DOV_fatalError("No device context is current: make one current before drawing!\n");
}

// Only DRV_stub slots count as stubs; those holding DRV_missing or DRV_noContext are reported as
// filled. Names of grouped slots sit in a buffer reused for the next slot, so a callback that
// keeps one must copy it.
void DOV_forEachSlot(const DOVDC* dc, void (*fn)(void* ctx, const char* name, bool isStub),
                     void* ctx) {
#define DOV_VISIT_(ret, name, params) fn(ctx, #name, DRV_isStub(dc->name));
  DOV_SLOTS_BLOCK1(DOV_VISIT_)
#undef DOV_VISIT_
  const struct {
    const char* label;
    const rvecs_t* grp;
  } groups[] = {{"r", &dc->r},
                {"solid", &dc->solid},
                {"ropSolid", &dc->ropSolid},
                {"patt", &dc->patt},
                {"colorPatt", &dc->colorPatt},
                {"fatSolid", &dc->fatSolid},
                {"fatRopSolid", &dc->fatRopSolid},
                {"fatPatt", &dc->fatPatt},
                {"fatColorPatt", &dc->fatColorPatt},
                {"dither", &dc->dither}};
  // The longest qualified name, fatColorPatt.fillEllipseArc, takes 27 characters, so 64 is ample.
  char buf[64];
  for (const auto& g : groups) {
#define DOV_VISIT_(ret, name, params)                   \
  std::snprintf(buf, sizeof buf, "%s." #name, g.label); \
  fn(ctx, buf, DRV_isStub(g.grp->name));
    DOV_SLOTS_RVECS(DOV_VISIT_)
#undef DOV_VISIT_
  }
#define DOV_VISIT_(ret, name, params) fn(ctx, #name, DRV_isStub(dc->name));
  DOV_SLOTS_BLOCK3(DOV_VISIT_)
#undef DOV_VISIT_
  const struct {
    const char* label;
    const zvecs_t* grp;
  } zgroups[] = {{"z", &dc->z}, {"z16", &dc->z16}, {"z24", &dc->z24}, {"z32", &dc->z32}};
  for (const auto& g : zgroups) {
#define DOV_VISIT_(ret, name, params)                   \
  std::snprintf(buf, sizeof buf, "%s." #name, g.label); \
  fn(ctx, buf, DRV_isStub(g.grp->name));
    DOV_SLOTS_ZVECS(DOV_VISIT_)
#undef DOV_VISIT_
  }
}

void DOV_setRVecs_(rvecs_t* group) {
#define DOV_STUB_(ret, name, params) group->name = DRV_stub;
  DOV_SLOTS_RVECS(DOV_STUB_)
#undef DOV_STUB_
}

void DOV_setZVecs_(zvecs_t* group) {
#define DOV_STUB_(ret, name, params) group->name = DRV_stub;
  DOV_SLOTS_ZVECS(DOV_STUB_)
#undef DOV_STUB_
}

// Leaves r and z alone: DOV_initDC_ fills z itself and copies r from the solid group after the
// driver has run.
void DOV_setCommonVectors_(DOVDC* dc) {
#define DOV_STUB_(ret, name, params) dc->name = DRV_stub;
  DOV_SLOTS_BLOCK1(DOV_STUB_)
  DOV_SLOTS_BLOCK3(DOV_STUB_)
#undef DOV_STUB_
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->patt, &dc->colorPatt, &dc->fatSolid,
                     &dc->fatRopSolid, &dc->fatPatt, &dc->fatColorPatt, &dc->dither}) {
    DOV_setRVecs_(g);
  }
  DOV_setZVecs_(&dc->z16);
  DOV_setZVecs_(&dc->z24);
  DOV_setZVecs_(&dc->z32);
}

void DOV_setNoContext_(DOVDC* dc) {
  *dc = DOVDC{};
  // Everything lies inside it, so that a drawing call reaches its slot rather than being
  // clipped away quietly.
  const rect_t all{0, 0, DOV_MAX_COORD, DOV_MAX_COORD};
  // The same rectangle in 16.16, where one pixel is 65536.
  const rect_t allFX{0, 0, DOV_MAX_COORD << 16, DOV_MAX_COORD << 16};
  dc->size = dc->a.viewPort = dc->a.clipRect = dc->clipRectDev = all;
  dc->clipRectFX = dc->viewPortDev = dc->clipRectDevFX = allFX;
  dc->a.clip = 1;
// Chosen per slot at compile time: putPixel stops the program, while setColor becomes a stub.
// Attribute calls made with no context are therefore ignored rather than fatal.
#define DOV_NONE_(ret, name, params)       \
  if constexpr (DOV_touchesPixels_(#name)) \
    dc->name = DRV_noContext;              \
  else                                     \
    dc->name = DRV_stub;
  DOV_SLOTS_BLOCK1(DOV_NONE_)
  DOV_SLOTS_BLOCK3(DOV_NONE_)
#undef DOV_NONE_
#define DOV_NONE_(ret, name, params) group->name = DRV_noContext;
  for (rvecs_t* group :
       {&dc->r, &dc->solid, &dc->ropSolid, &dc->patt, &dc->colorPatt, &dc->fatSolid,
        &dc->fatRopSolid, &dc->fatPatt, &dc->fatColorPatt, &dc->dither}) {
    DOV_SLOTS_RVECS(DOV_NONE_)
  }
  for (zvecs_t* group : {&dc->z, &dc->z16, &dc->z24, &dc->z32}) {
    DOV_SLOTS_ZVECS(DOV_NONE_)
  }
#undef DOV_NONE_
}

namespace {
// Applies f to the nine stored groups but not to r, which is a separate copy. A change made this
// way reaches drawing only when a stored group is next copied into r.
template <class F>
void forStoredGroups(DOVDC* dc, F f) {
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->patt, &dc->colorPatt, &dc->fatSolid,
                     &dc->fatRopSolid, &dc->fatPatt, &dc->fatColorPatt, &dc->dither}) {
    f(*g);
  }
}
}  // namespace

// Gives every stored group the same line routine, as the setters below do for their slots. A
// routine meant for a single group must be assigned afterwards or it is overwritten.
void DOV_setLineVecs_(DOVDC* dc, DOV_line_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.line = f; });
}
void DOV_setScanLineVecs_(DOVDC* dc, DOV_scanLine_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.scanLine = f; });
}
void DOV_setFillRectVecs_(DOVDC* dc, DOV_fillRect_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.fillRect = f; });
}
void DOV_setDrawScanListVecs_(DOVDC* dc, DOV_drawScanList_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.drawScanList = f; });
}
void DOV_setTrapVecs_(DOVDC* dc, DOV_trap_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.trap = f; });
}
void DOV_setDrawRegionVecs_(DOVDC* dc, DOV_drawRegion_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.drawRegion = f; });
}
void DOV_setEllipseVecs_(DOVDC* dc, DOV_ellipse_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.ellipse = f; });
}
void DOV_setEllipseArcVecs_(DOVDC* dc, DOV_ellipseArc_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.ellipseArc = f; });
}
void DOV_setFillEllipseVecs_(DOVDC* dc, DOV_fillEllipse_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.fillEllipse = f; });
}
void DOV_setFillEllipseArcVecs_(DOVDC* dc, DOV_fillEllipseArc_t f) {
  forStoredGroups(dc, [f](rvecs_t& g) { g.fillEllipseArc = f; });
}

// Copies the group that suits the live attributes into r. It has to run again after a change of
// color mode, pen size, pen style, write mode or a stored group, since r does not follow them by
// itself.
void __DOV_setRenderingVectors() {
  DOVDC& dc = __DOV_dc;
  // Dithering takes precedence over the pen: style, size and write mode are not looked at.
  if (dc.a.colorMode == 1) {
    dc.r = dc.dither;
    return;
  }
  // One nonzero dimension is enough for a fat pen. A solid pen of width 2 and height 0 takes
  // fatSolid in write mode 0 and fatRopSolid in the others.
  bool fat = dc.a.penWidth != 0 || dc.a.penHeight != 0;
  switch (dc.a.penStyle) {
    case DOV_BITMAP_SOLID:
      if (fat)
        dc.r = dc.a.writeMode ? dc.fatRopSolid : dc.fatSolid;
      else
        dc.r = dc.a.writeMode ? dc.ropSolid : dc.solid;
      break;
    case DOV_BITMAP_PATTERN_OPAQUE:
    // Pattern groups have no separate variant for write modes, so only the pen size decides here.
    case DOV_BITMAP_PATTERN_TRANSPARENT: dc.r = fat ? dc.fatPatt : dc.patt; break;
    case DOV_PIXMAP_PATTERN: dc.r = fat ? dc.fatColorPatt : dc.colorPatt; break;
    // An unknown style keeps the group that was already in use.
    default: break;
  }
}
