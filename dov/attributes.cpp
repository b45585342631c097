// Attributes, the default attribute handlers, rendering-group selection and pixel formats.
#include <algorithm>
#include <cstring>

#include "dov/dov.h"
#include "dov/internal.h"

// Columns run masks for red, green, blue and reserved, then a position and an adjust for each in
// the same order. The adjust is 8 minus the field's bits: the second row is 5-6-5, so green has
// mask 0x3F, position 5 and adjust 2. Rows without reserved bits hold zeros there, as
// DOV_computePF_ writes them.
const pixel_format_t __DOV_pixelFormats[DOV_numPixelFormats] = {
    {0x1F, 0x1F, 0x1F, 0x01, 10, 3, 5, 3, 0, 3, 15, 7},
    {0x1F, 0x3F, 0x1F, 0x00, 11, 3, 5, 2, 0, 3, 0, 0},
    {0xFF, 0xFF, 0xFF, 0x00, 16, 0, 8, 0, 0, 0, 0, 0},
    {0xFF, 0xFF, 0xFF, 0x00, 0, 0, 8, 0, 16, 0, 0, 0},
    {0xFF, 0xFF, 0xFF, 0xFF, 16, 0, 8, 0, 0, 0, 24, 0},
    {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 8, 0, 16, 0, 24, 0},
    {0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 16, 0, 8, 0, 0, 0},
    {0xFF, 0xFF, 0xFF, 0xFF, 8, 0, 16, 0, 24, 0, 0, 0},
};

const pattern_t __DOV_empty_pat = {{0, 0, 0, 0, 0, 0, 0, 0}};
// Alternate rows hold opposite bits (0xAA, then 0x55), so the set bits form a checkerboard with
// half the pixels on.
const pattern_t __DOV_gray_pat = {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
const pattern_t __DOV_solid_pat = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

namespace {

// Pixel value of a colour index: the colour-table entry on direct-colour contexts (and in
// dithered colour mode), the index itself on palette contexts.
color_t realColor(const DOVDC* dc, int index) {
  // With maxColor 255 and colour mode 0, index 15 gives plain 15; in mode 1, or with maxColor of
  // 256 or more, it gives table entry 15. A context without a table falls back to the index
  // whatever its depth.
  if (!dc->colorTab || (dc->mi.maxColor < 256 && dc->a.colorMode != 1))
    return static_cast<color_t>(index);
  color_t c;
  // The entry's bytes are copied because colorTab has a different element type; reading it through
  // a cast pointer could break the aliasing rules.
  std::memcpy(&c, &dc->colorTab[index], sizeof c);
  return c;
}

}  // namespace

int DOV_getBitsPerPixel(const DOVDC* dc) { return DOV_live_(dc).mi.bitsPerPixel; }
color_t DOV_maxColor(const DOVDC* dc) { return DOV_live_(dc).mi.maxColor; }
int DOV_maxPage(const DOVDC* dc) { return DOV_live_(dc).mi.maxPage; }
color_t DOV_getColor() { return __DOV_dc.a.color; }
color_t DOV_getBackColor() { return __DOV_dc.a.backColor; }
// Setters like this one call through a slot of the current context, so a driver can put its own
// handler in place of the DRV_ defaults.
void DOV_setColor(color_t color) { __DOV_dc.setColor(color); }
void DOV_setBackColor(color_t color) { __DOV_dc.setBackColor(color); }
color_t DOV_defaultColor() { return realColor(&__DOV_dc, 15); }
void DOV_setAspectRatio(int ratio) { __DOV_dc.mi.aspectRatio = ratio; }
int DOV_getAspectRatio() { return __DOV_dc.mi.aspectRatio; }

void DOV_setColorMapMode(int mode) {
  // Dithered colour (mode 1) needs a driver with dithering: none below 8 bits has one.
  if (mode == 1 && __DOV_dc.mi.bitsPerPixel < 8) {
    // A refusal leaves the earlier mode, vectors and colours untouched.
    __DOV_result = grInvalidDevice;
    return;
  }
  // The mode is stored first, so that the vector selection and the colour handlers below run with
  // the new mode in place.
  __DOV_dc.a.colorMode = mode;
  __DOV_setRenderingVectors();
  // Drivers may keep the colours in a form that depends on the mode.
  __DOV_dc.setColor(__DOV_dc.a.color);
  __DOV_dc.setBackColor(__DOV_dc.a.backColor);
}
int DOV_getColorMapMode() { return __DOV_dc.a.colorMode; }
void DOV_setMarkerSize(int size) { __DOV_dc.a.markerSize = size; }
int DOV_getMarkerSize() { return __DOV_dc.a.markerSize; }
void DOV_setMarkerStyle(int style) { __DOV_dc.a.markerStyle = style; }
int DOV_getMarkerStyle() { return __DOV_dc.a.markerStyle; }
void DOV_setMarkerColor(color_t color) { __DOV_dc.a.markerColor = color; }
color_t DOV_getMarkerColor() { return __DOV_dc.a.markerColor; }

void DOV_setBorderColors(color_t bright, color_t dark) {
  __DOV_dc.a.bdrBright = bright;
  __DOV_dc.a.bdrDark = dark;
}
void DOV_getBorderColors(color_t* bright, color_t* dark) {
  *bright = __DOV_dc.a.bdrBright;
  *dark = __DOV_dc.a.bdrDark;
}

void DOV_setWriteMode(int mode) { __DOV_dc.setWriteMode(mode); }
int DOV_getWriteMode() { return __DOV_dc.a.writeMode; }
void DOV_setPenStyle(int style) { __DOV_dc.setPenStyle(style); }
int DOV_getPenStyle() { return __DOV_dc.a.penStyle; }
void DOV_setLineStipple(uint32_t stipple) { __DOV_dc.setLineStipple(stipple); }
uint32_t DOV_getLineStipple() { return __DOV_dc.a.lineStipple; }
void DOV_setLineStippleCount(uint32_t count) { __DOV_dc.setLineStippleCount(count); }
uint32_t DOV_getLineStippleCount() { return __DOV_dc.a.stippleCount; }
// Line style, polygon type and the marker fields are plain values: no slot is called and no
// rendering vectors are chosen again when they change.
void DOV_setLineStyle(int style) { __DOV_dc.a.lineStyle = style; }
int DOV_getLineStyle() { return __DOV_dc.a.lineStyle; }
void DOV_setPolygonType(int type) { __DOV_dc.a.polyType = type; }
int DOV_getPolygonType() { return __DOV_dc.a.polyType; }

void DOV_setPenSize(int height, int width) {
  // The record keeps each pen dimension less one, so a 1 by 1 pen is stored as 0, 0.
  // DOV_getPenSize and DOV_getAttributes add the one back; code that reads the fields directly has
  // to allow for it.
  __DOV_dc.a.penHeight = height - 1;
  __DOV_dc.a.penWidth = width - 1;
  __DOV_setRenderingVectors();
}

void DOV_getPenSize(int* height, int* width) {
  *height = __DOV_dc.a.penHeight + 1;
  *width = __DOV_dc.a.penWidth + 1;
}

void DOV_setPenBitmapPattern(const pattern_t* pat) { __DOV_dc.setPenBitmapPattern(pat); }
void DOV_getPenBitmapPattern(pattern_t* pat) { *pat = __DOV_dc.a.penPat; }
void DOV_setPenPixmapPattern(const pixpattern_t* pat) { __DOV_dc.setPenPixmapPattern(pat); }
void DOV_getPenPixmapPattern(pixpattern_t* pat) { *pat = __DOV_dc.a.penPixPat; }

void DOV_setTextJustify(int horiz, int vert) {
  __DOV_dc.a.ts.horizJust = horiz;
  __DOV_dc.a.ts.vertJust = vert;
}
void DOV_getTextJustify(int* horiz, int* vert) {
  *horiz = __DOV_dc.a.ts.horizJust;
  *vert = __DOV_dc.a.ts.vertJust;
}
// Choosing a font through DOV_useFont resets the direction to 2, so a direction has to be set
// after the font it is meant for.
void DOV_setTextDirection(int direction) { __DOV_dc.a.ts.dir = direction; }
int DOV_getTextDirection() { return __DOV_dc.a.ts.dir; }

void DOV_setTextSize(int numerx, int denomx, int numery, int denomy) {
  text_settings_t& ts = __DOV_dc.a.ts;
  ts.szNumerx = numerx;
  ts.szDenomx = denomx;
  ts.szNumery = numery;
  ts.szDenomy = denomy;
}

void DOV_getTextSize(int* numerx, int* denomx, int* numery, int* denomy) {
  const text_settings_t& ts = __DOV_dc.a.ts;
  *numerx = ts.szNumerx;
  *denomx = ts.szDenomx;
  *numery = ts.szNumery;
  *denomy = ts.szDenomy;
}

void DOV_setSpaceExtra(int extra) { __DOV_dc.a.ts.spaceExtra = extra; }
int DOV_getSpaceExtra() { return __DOV_dc.a.ts.spaceExtra; }
font_t* DOV_getFont() { return __DOV_dc.a.ts.font; }

void DOV_setTextSettings(const text_settings_t* settings) {
  // A local copy keeps the wanted values intact even if settings points into the current record,
  // which the calls below change.
  text_settings_t s = *settings;
  __DOV_dc.a.ts = s;
  DOV_useFont(s.font);
  // This must follow DOV_useFont, which overwrites the direction with 2 when it accepts a font.
  DOV_setTextDirection(s.dir);
}

void DOV_getTextSettings(text_settings_t* settings) { *settings = __DOV_dc.a.ts; }

bool DOV_useFont(font_t* font) {
  // A null font counts as success and changes nothing, neither the font nor the direction. The
  // default text settings, which hold a null font, pass through here.
  if (!font) return true;
  // Types 0 to 3 are accepted. Any other type sets the result code and returns before this
  // function has touched the font or the direction.
  if (font->fontType < 0 || font->fontType > 3) {
    __DOV_result = grInvalidFont;
    return false;
  }
  __DOV_dc.a.ts.dir = 2;
  __DOV_dc.a.ts.font = font;
  return true;
}

namespace {
const dispBlock_t* displayBlock(const DOVDC* dc) {
  const DOVDC& d = DOV_live_(dc);
  // Off-screen and other non-display contexts yield null, which the queries below turn into 0. A
  // caller therefore cannot tell "no display" from a real page or mode 0 by the result alone.
  return d.deviceType == DOV_DISPLAY_DC ? d.v : nullptr;
}
}  // namespace

int DOV_getDriver(const DOVDC* dc) {
  const dispBlock_t* v = displayBlock(dc);
  return v ? v->driverId : 0;
}
int DOV_getMode(const DOVDC* dc) {
  const dispBlock_t* v = displayBlock(dc);
  return v ? v->modeId : 0;
}
int DOV_getActivePage(const DOVDC* dc) {
  const dispBlock_t* v = displayBlock(dc);
  return v ? v->activePage : 0;
}
int DOV_getVisualPage(const DOVDC* dc) {
  const dispBlock_t* v = displayBlock(dc);
  return v ? v->visualPage : 0;
}
int DOV_haveWidePalette(const DOVDC* dc) {
  const dispBlock_t* v = displayBlock(dc);
  return v ? v->haveWidePalette : 0;
}

void DOV_setActivePage(DOVDC* dc, int page) {
  // A context that is not a display, or a driver without this slot, makes the call a silent no-op;
  // the other display setters below follow the same rule.
  if (dc->deviceType != DOV_DISPLAY_DC || !dc->v || !dc->v->setActivePage) return;
  dc->v->setActivePage(dc, page);
  // The driver works on dc, while drawing uses the separate record __DOV_dc. If dc is the current
  // context, its surface and bank offset have to be carried over, or drawing would go on to the
  // earlier page.
  if (DOV_isCurrentDC(dc)) {
    __DOV_dc.surface = dc->surface;
    __DOV_dc.bankOffset = dc->bankOffset;
  }
}

void DOV_setVisualPage(DOVDC* dc, int page, int waitVRT) {
  if (dc->deviceType != DOV_DISPLAY_DC || !dc->v || !dc->v->setVisualPage) return;
  // The old page is read before the switch because the driver may update visualPage. The hook
  // before the change gets the new page, the hook after it the old one.
  int oldVisual = dc->v->visualPage;
  DOV_state.seams.msPreChangeVisualPage(page);
  dc->v->setVisualPage(dc, page, waitVRT);
  DOV_state.seams.msPostChangeVisualPage(oldVisual);
}

void DOV_setDisplayStart(DOVDC* dc, int x, int y, int waitFlag) {
  if (dc->deviceType != DOV_DISPLAY_DC || !dc->v || !dc->v->setDisplayStart) return;
  dc->v->setDisplayStart(dc, x, y, waitFlag);
  DOV_state.seams.msDisplayStartChanged();
}

void DOV_getDisplayStart(const DOVDC* dc, int* x, int* y) {
  const DOVDC& d = DOV_live_(dc);
  *x = d.displayStartX;
  *y = d.displayStartY;
}

void DOV_vSync(DOVDC* dc) {
  if (dc->deviceType == DOV_DISPLAY_DC && dc->v && dc->v->vSync) dc->v->vSync(dc);
}

bool DOV_doubleBuffer(DOVDC* dc) {
  // maxPage is the highest page index, so a value below 1 means there is no second page to draw
  // on; nothing is changed then.
  if (DOV_live_(dc).mi.maxPage < 1) return false;
  // Drawing moves to the page that is not shown: with page 0 visible, page 1 becomes active.
  DOV_setActivePage(dc, (DOV_getVisualPage(dc) + 1) % 2);
  return true;
}

// Drawing goes to the page on show, so it appears at once.
void DOV_singleBuffer(DOVDC* dc) { DOV_setActivePage(dc, DOV_getVisualPage(dc)); }

// Each page index is stepped modulo 2 on its own, so only pages 0 and 1 take part. After
// DOV_doubleBuffer has set active 1 and visual 0, a swap gives active 0 and visual 1. If both
// start equal they stay equal.
void DOV_swapBuffers(DOVDC* dc, int waitVRT) {
  DOV_setActivePage(dc, (DOV_getActivePage(dc) + 1) % 2);
  DOV_setVisualPage(dc, (DOV_getVisualPage(dc) + 1) % 2, waitVRT);
}

void DOV_getAttributes(attributes_t* attr) {
  *attr = __DOV_dc.a;
  // The saved record carries the true pen size rather than the stored size less one.
  // DOV_restoreAttributes subtracts the one again, so the two functions must stay a pair.
  attr->penHeight += 1;
  attr->penWidth += 1;
}

void DOV_restoreAttributes(const attributes_t* attr) {
  const attributes_t copy = *attr;  // attr may be the current record itself
  DOVDC& c = __DOV_dc;
  // The whole record is written first to cover the fields that have no setter; the calls after it
  // then bring state held outside the record, such as intColor and the rendering vectors, into
  // step.
  c.a = copy;
  // The pen goes back to its stored form before the write mode and pen style are set, because
  // their default handlers choose rendering vectors again and should see the right size.
  c.a.penHeight -= 1;
  c.a.penWidth -= 1;
  // Here an unsupported mode falls back to 0 instead of raising an error, so a record saved on a
  // deeper context can still be restored. It comes before the colours because their form may
  // depend on the mode.
  if (c.a.colorMode == 1 && c.mi.bitsPerPixel < 8) c.a.colorMode = 0;  // as DOV_setColorMapMode
  c.setColor(copy.color);
  c.setBackColor(copy.backColor);
  DOV_setWriteMode(copy.writeMode);
  DOV_setPenStyle(copy.penStyle);
  DOV_setLineStipple(copy.lineStipple & 0xFFFF);
  DOV_setLineStippleCount(copy.stippleCount);
  DOV_setPenBitmapPattern(&copy.penPat);
  DOV_setPenPixmapPattern(&copy.penPixPat);
  DOV_setTextSettings(&copy.ts);
  // The stored viewport is in device coordinates; the setter takes it relative to the device
  // rectangle, and the origin is put back so that a save and restore changes nothing.
  DOV_setViewport(copy.viewPort.left - c.size.left, copy.viewPort.top - c.size.top,
                  copy.viewPort.right - c.size.left, copy.viewPort.bottom - c.size.top);
  // Rectangle, origin and CP are written back after the viewport setter, so that whatever it
  // leaves in them gives way to the saved values.
  c.a.viewPort = copy.viewPort;
  c.a.viewPortOrg = copy.viewPortOrg;
  c.a.CP = copy.CP;
  // The clip rectangle is in viewport coordinates and the default handler adds the viewport's
  // corner to it, so it can only be set once the viewport is back.
  DOV_setClipRect(copy.clipRect.left, copy.clipRect.top, copy.clipRect.right, copy.clipRect.bottom);
}

// Plain values are written into the live record first. The record is then passed through
// DOV_restoreAttributes, so that the handlers also set up the colours, vectors and clip forms
// derived from it.
void DOV_defaultAttributes(DOVDC* dc) {
  DOVDC& d = DOV_live_(dc);
  attributes_t& a = d.a;
  // Indices 15 and 8 go through realColor, so direct-colour contexts get the table's pixel values
  // and palette contexts the indices themselves.
  a.color = realColor(&d, 15);
  a.backColor = 0;
  a.colorMode = 0;
  a.markerSize = 3;
  a.markerStyle = 0;
  a.markerColor = a.color;
  a.bdrBright = realColor(&d, 15);
  a.bdrDark = realColor(&d, 8);
  a.CP = {0, 0};
  a.writeMode = 0;
  a.penStyle = 0;
  // This is the true size, as DOV_restoreAttributes expects; its subtraction leaves 0 in the
  // record.
  a.penHeight = 1;
  a.penWidth = 1;
  a.lineStyle = 0;
  a.lineStipple = 0xFFFF;
  a.stippleCount = 0;
  a.viewPort = d.size;
  a.viewPortOrg = {0, 0};
  a.clipRect = d.size;
  a.clip = 1;
  a.polyType = 2;
  a.ts = text_settings_t{0, 0, 2, 1, 1, 1, 1, 0, nullptr};
  // The handlers act on the current context only, so dc is made current for the restore and the
  // earlier context is put back afterwards.
  DOVDC* old = DOV_makeCurrentDC(dc);
  DOV_restoreAttributes(&__DOV_dc.a);
  DOV_makeCurrentDC(old);
}

void DOV_getPixelFormat(const DOVDC* dc, pixel_format_t* pf) { *pf = DOV_live_(dc).pf; }

int DOV_checkIdentityPalette(int flag) {
  // The earlier flag is returned so that a caller can change the setting for a while and then put
  // it back.
  int old = __DOV_checkIdentityPal;
  __DOV_checkIdentityPal = flag;
  return old;
}

const pattern_t* DOV_getEmptyPat_() { return &__DOV_empty_pat; }
const pattern_t* DOV_getGrayPat_() { return &__DOV_gray_pat; }
const pattern_t* DOV_getSolidPat_() { return &__DOV_solid_pat; }

// ---------------------------------------------------------------------------------------------
// Forwarding entry points.

void DOV_beginDirectAccess() { __DOV_dc.beginDirectAccess(); }
void DOV_endDirectAccess() { __DOV_dc.endDirectAccess(); }
void DOV_beginDrawing() { __DOV_dc.beginDrawing(); }
void DOV_endDrawing() { __DOV_dc.endDrawing(); }
void DOV_scanLine(int y, int x1, int x2) { __DOV_clipScanLine(y, x1, x2); }
void DOV_getArcCoords(arcCoords_t* coords) { __DOV_dc.getArcCoords(coords); }

namespace {

// The colour scans read one row of the device: a row off the device finds nothing (-1 leftward,
// the device's right edge rightward) and reads nothing.
template <class Scan>
int scanRow(int x, int y, bool rightward, Scan scan) {
  const rect_t& s = __DOV_dc.size;
  // The bottom edge is exclusive. On a device 640 by 480 with its corner at 0, 0, row 480 gives
  // 640 rightward and -1 leftward without calling the driver. Each caller's flag has to match the
  // direction of its scan, since it selects the value for "not found".
  if (y < s.top || y >= s.bottom) return rightward ? s.right : -1;
  return scan(x, y);
}

}  // namespace

int DOV_scanRightForColor(int x, int y, color_t color) {
  return scanRow(x, y, true,
                 [color](int px, int py) { return __DOV_dc.scanRightForColor(px, py, color); });
}
int DOV_scanLeftForColor(int x, int y, color_t color) {
  return scanRow(x, y, false,
                 [color](int px, int py) { return __DOV_dc.scanLeftForColor(px, py, color); });
}
int DOV_scanRightWhileColor(int x, int y, color_t color) {
  return scanRow(x, y, true,
                 [color](int px, int py) { return __DOV_dc.scanRightWhileColor(px, py, color); });
}
int DOV_scanLeftWhileColor(int x, int y, color_t color) {
  return scanRow(x, y, false,
                 [color](int px, int py) { return __DOV_dc.scanLeftWhileColor(px, py, color); });
}
void DOV_beginShadedDrawing() { __DOV_dc.beginShadedDrawing(); }
void DOV_endShadedDrawing() { __DOV_dc.endShadedDrawing(); }
void DOV_beginZDrawing() { __DOV_dc.beginZDrawing(); }
void DOV_endZDrawing() { __DOV_dc.endZDrawing(); }
void DOV_beginZShadedDrawing() { __DOV_dc.beginZShadedDrawing(); }
void DOV_endZShadedDrawing() { __DOV_dc.endZShadedDrawing(); }
// The slot is taken from the current context, but the work is asked for the dc passed in, which
// may be another one.
int DOV_zBegin(DOVDC* dc, int zbits) { return __DOV_dc.zBegin(dc, zbits); }
void DOV_beginPixel() { __DOV_dc.beginPixel(&__DOV_dc); }
void DOV_endPixel() { __DOV_dc.endPixel(&__DOV_dc); }

// ---------------------------------------------------------------------------------------------
// Default attribute handlers (they work on the current context copy).

void DRV_setColor(color_t color) {
  // The drawing value and the caller's value are the same here. They are separate fields so that a
  // driver's own handler can keep another form in intColor while DOV_getColor still returns what
  // was set.
  __DOV_dc.intColor = color;
  __DOV_dc.a.color = color;
}

void DRV_setBackColor(color_t color) {
  __DOV_dc.intBackColor = color;
  __DOV_dc.a.backColor = color;
}

void DRV_setWriteMode(int mode) {
  __DOV_dc.a.writeMode = mode;
  // The mode has to be stored before this call, because the selection works from the current
  // context.
  __DOV_setRenderingVectors();
}

void DRV_setPenStyle(int style) {
  __DOV_dc.a.penStyle = style;
  __DOV_setRenderingVectors();
}

void DRV_setPenBitmapPattern(const pattern_t* pat) {
  // The pattern is copied by value, so the caller's need not outlive the call.
  // DOV_restoreAttributes relies on this: it passes patterns from a local record.
  pattern_t p = *pat;
  __DOV_dc.a.penPat = p;
}

void DRV_setPenPixmapPattern(const pixpattern_t* pat) {
  pixpattern_t p = *pat;
  __DOV_dc.a.penPixPat = p;
}

// Slots are overwritten without a look at what they held, so a driver with handlers of its own has
// to install them after this call.
void DRV_useDefaultAttributeSlots(DOVDC* dc) {
  dc->setColor = DRV_setColor;
  dc->setBackColor = DRV_setBackColor;
  dc->setClipRect = DRV_setClipRect;
  dc->setWriteMode = DRV_setWriteMode;
  dc->setPenStyle = DRV_setPenStyle;
  dc->setLineStipple = DRV_setLineStipple;
  dc->setLineStippleCount = DRV_setLineStippleCount;
  dc->setPenBitmapPattern = DRV_setPenBitmapPattern;
  dc->setPenPixmapPattern = DRV_setPenPixmapPattern;
}

// Only the low 16 bits form the pattern; 0xFFFF, the default, has every bit set.
void DRV_setLineStipple(uint32_t stipple) { __DOV_dc.a.lineStipple = stipple & 0xFFFF; }
void DRV_setLineStippleCount(uint32_t count) { __DOV_dc.a.stippleCount = count; }

void DRV_setClipRect(DOVDC* dc, int left, int top, int right, int bottom) {
  // Viewport coordinates lie at the viewport's corner on the device (the origin is already in
  // it); the viewport setters keep that corner where every form below fits 16.16.
  const int64_t dx = dc->a.viewPort.left, dy = dc->a.viewPort.top;
  // The sum is made in 64 bits, so a very large edge cannot overflow before it is clamped. Edges
  // are clamped one by one and never swapped.
  const auto dev = [](int64_t v, int lo, int hi) {
    return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
  };
  const rect_t& s = dc->size;
  // The limit is the device, not the viewport. With a device 640 wide and the viewport's left at
  // 100, a clip from -20 to 700 becomes 80 to 640 on the device.
  const int l = dev(left + dx, s.left, s.right), r = dev(right + dx, s.left, s.right);
  const int t = dev(top + dy, s.top, s.bottom), b = dev(bottom + dy, s.top, s.bottom);
  // The clamped edges are taken back into viewport coordinates, so the record holds the clip in
  // force and not the one asked for: -20 to 540 in the example above.
  const int vl = static_cast<int>(l - dx), vt = static_cast<int>(t - dy);
  const int vr = static_cast<int>(r - dx), vb = static_cast<int>(b - dy);
  dc->a.clipRect = {vl, vt, vr, vb};
  // All four forms must be updated together, as they describe one rectangle. Multiplying instead
  // of shifting keeps negative viewport edges well defined.
  dc->clipRectFX = {vl * 65536, vt * 65536, vr * 65536, vb * 65536};
  dc->clipRectDev = {l, t, r, b};
  dc->clipRectDevFX = {l * 65536, t * 65536, r * 65536, b * 65536};
}

palette_t* DRV_getDefaultPalette(DOVDC*) { return nullptr; }
void* DRV_getWinDC(DOVDC*) { return nullptr; }
void* PACKED_getWinDC(DOVDC* dc) { return dc->hdc; }

void DRV_copyImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                   int topDown, int bytesPerLine, DOV_getImage_t getImage,
                   DOV_putImage_t putImage) {
  // An empty rectangle copies nothing, and the test on bytesPerLine also protects the division
  // below from zero.
  if (right <= left || bottom <= top || bytesPerLine <= 0) return;
  // A band is the number of whole lines that fit with 16 bytes of the buffer left over. With a
  // 65536-byte buffer and 640 bytes per line that is 65520 / 640 = 102 lines.
  int band = (__DOV_bufSize - 16) / bytesPerLine;
  // A band of 0 could never advance the loop below, so a line too long for the buffer is handed
  // over here.
  if (band < 1) DOV_scratchTooSmall_();
  DOV_ScratchUse scratch(static_cast<size_t>(__DOV_bufSize));
  uint8_t* buf = scratch.data();
  const int width = right - left;
  const int height = bottom - top;
  for (int done = 0; done < height; done += band) {
    int h = height - done < band ? height - done : band;
    // Bands run from the top, or from the bottom for a copy that moves down.
    int y = topDown ? top + done : bottom - done - h;
    // Moving rows 0 to 200 down by 10 in bands of 100 first copies 100-200 to 110-210, then 0-100
    // to 10-110. From the top, the first band would overwrite rows 100 to 110 before they were
    // read.
    int dy = topDown ? dstTop + done : dstTop + height - done - h;
    getImage(dc, left, y, right, y + h, 0, 0, 0, buf, bytesPerLine);
    putImage(dc, 0, 0, width, h, dstLeft, dy, 0, buf, bytesPerLine);
  }
}

// ---------------------------------------------------------------------------------------------
// Pixel formats.

void DOV_computePF_(DOVDC* dc) {
  const gmode_t& mi = dc->mi;
  pixel_format_t& pf = dc->pf;
  auto field = [](int size, int pos, uint32_t& mask, int32_t& position, int32_t& adjust) {
    // A 5-bit field gets adjust 3 and mask 0xFF >> 3 = 0x1F. Sizes must lie between 0 and 8,
    // because the adjust serves as a shift count here and in the pack functions.
    adjust = 8 - size;
    mask = 0xFFu >> adjust;
    position = pos;
  };
  field(mi.redMaskSize, mi.redFieldPosition, pf.redMask, pf.redPos, pf.redAdjust);
  field(mi.greenMaskSize, mi.greenFieldPosition, pf.greenMask, pf.greenPos, pf.greenAdjust);
  field(mi.blueMaskSize, mi.blueFieldPosition, pf.blueMask, pf.bluePos, pf.blueAdjust);
  if (mi.rsvdMaskSize != 0) {
    field(mi.rsvdMaskSize, mi.rsvdFieldPosition, pf.rsvdMask, pf.rsvdPos, pf.rsvdAdjust);
  } else {
    // Without reserved bits the position and adjust are cleared too; going through field would
    // leave an adjust of 8.
    pf.rsvdMask = 0;
    pf.rsvdPos = 0;
    pf.rsvdAdjust = 0;
  }
}

color_t DOV_packColor(const pixel_format_t* pf, int R, int G, int B) {
  // Each component loses its low bits, is masked and moved into place. In 5-6-5, (255, 128, 8)
  // becomes 31, 32 and 1, which pack to 0xFC01. Reserved bits stay 0, and components above 255
  // wrap through the mask instead of saturating.
  return ((static_cast<uint32_t>(R) >> pf->redAdjust) & pf->redMask) << pf->redPos |
         ((static_cast<uint32_t>(G) >> pf->greenAdjust) & pf->greenMask) << pf->greenPos |
         ((static_cast<uint32_t>(B) >> pf->blueAdjust) & pf->blueMask) << pf->bluePos;
}

// The bits dropped in packing come back as zeros, so the result can be lower than the original: in
// 5-6-5 a red of 255 returns as 31 << 3 = 248.
void DOV_unpackColor(const pixel_format_t* pf, color_t color, uint8_t* R, uint8_t* G, uint8_t* B) {
  *R = static_cast<uint8_t>(((color >> pf->redPos) & pf->redMask) << pf->redAdjust);
  *G = static_cast<uint8_t>(((color >> pf->greenPos) & pf->greenMask) << pf->greenAdjust);
  *B = static_cast<uint8_t>(((color >> pf->bluePos) & pf->blueMask) << pf->blueAdjust);
}

color_t DOV_packColorRGB(int R, int G, int B) {
  // The layout is fixed at red, green, blue from bit 16 down, whatever the context's pixel format.
  // Each component is cut to its low 8 bits and the top byte stays 0.
  return (static_cast<color_t>(R & 0xFF) << 16) | (static_cast<color_t>(G & 0xFF) << 8) |
         static_cast<color_t>(B & 0xFF);
}

void DOV_unpackColorRGB(color_t color, uint8_t* R, uint8_t* G, uint8_t* B) {
  *R = static_cast<uint8_t>(color >> 16);
  *G = static_cast<uint8_t>(color >> 8);
  *B = static_cast<uint8_t>(color);
}

uint8_t* DOV_computePixelAddr(const DOVDC* dc, int x, int y) {
  const DOVDC& d = DOV_live_(dc);
  // The pixel size is rounded up to whole bytes, so 15 bits count as 2. At 16 bits with 1280 bytes
  // per line, pixel (10, 2) lies 2560 + 20 = 2580 bytes into the surface. Widening before the
  // multiplication avoids int overflow. The coordinates are not checked, and bankOffset is not
  // added.
  return static_cast<uint8_t*>(d.surface) + static_cast<ptrdiff_t>(y) * d.mi.bytesPerLine +
         static_cast<ptrdiff_t>(x) * ((d.mi.bitsPerPixel + 7) / 8);
}
