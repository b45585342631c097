// Measuring and drawing text, the vector-font engine and rectangles.
#include "dov/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dov/dov.h"
#include "dov/line.h"

namespace {

// Measures strings and draws them with the font and text settings held in the shared __DOV_dc.
// Type 1 fonts are stroke lists scaled by the x and y ratios; other fonts go to the bitmap
// renderer unscaled. A drawing call first steps back from the given point by the justification
// offsets, then advances one character width at a time, so the measuring functions and the drawing
// loop must agree on widths. Vector glyphs are turned for the text direction, tested against the
// clip rectangle and sent down a direct or a line-by-line path. Rectangles are clipped or outlined
// in viewport coordinates.
const font_t* currentFont() { return __DOV_dc.a.ts.font; }
const text_settings_t& ts() { return __DOV_dc.a.ts; }

int scaleX(int v) { return DOV_scaleText_(v, ts().szNumerx, ts().szDenomx); }
int scaleY(int v) { return DOV_scaleText_(v, ts().szNumery, ts().szDenomy); }
int scaled(int v, int num, int den) { return DOV_scaleText_(v, num, den); }

// Packs a point into the stroke word that DOV_decodeStroke_ reads, with bit 0 set so the word does
// not end the glyph. For example x 3, y -2 with move set gives 0x0001 | 0x0006 | 0x0100 | 0xFC00 =
// 0xFD07. The clamp matters after a turn: negating -64 gives 64, which does not fit in seven
// signed bits and becomes 63.
uint16_t encode(int x, int y, bool move) {
  x = std::clamp(x, -64, 63);
  y = std::clamp(y, -64, 63);
  return static_cast<uint16_t>(1 | (x & 0x7F) << 1 | (move ? 0x100 : 0) | (y & 0x7F) << 9);
}

// A null result means there is nothing to draw. It can still happen after DOV_glyphOf_, because
// the fallback glyph 0 may itself have a negative offset.
const uint8_t* strokesOf(const font_t* font, int glyph) {
  return font->offset[glyph] < 0 ? nullptr : font->vecData() + font->offset[glyph];
}

size_t strokeBytes(const uint8_t* s) {
  // Only the low byte of each two-byte word is tested, since that holds bit 0. The terminator is
  // counted: a glyph of two strokes takes 6 bytes.
  size_t n = 0;
  while (s[n] & 1) n += 2;
  return n + 2;
}

void moveBy(int dir, int along, int across, int& x, int& y) {
  DOV_textMove_(dir, along, across, &x, &y);
}
void advance(int dir, int by, int& x, int& y) { DOV_textAdvance_(dir, by, &x, &y); }

// The distance from the drawing point back to the start of the string. A width of 7 gives 0, 3 or
// 7 for left, centred and right text.
int justified(int width) {
  return ts().horizJust == DOV_CENTER_TEXT  ? width / 2
         : ts().horizJust == DOV_RIGHT_TEXT ? width
                                            : 0;
}

// The effective clip rectangle in viewport coordinates.
rect_t viewportClip() {
  // Device edges lose the viewport origin: a clip edge at 100 with the viewport at 40 becomes 60.
  // Callers compare in this space and add the origin back before they touch the device.
  const DOVDC& dc = __DOV_dc;
  const rect_t& c = dc.clipRectDev;
  const rect_t& vp = dc.a.viewPort;
  return {c.left - vp.left, c.top - vp.top, c.right - vp.left, c.bottom - vp.top};
}

// Scratch space for a turned vector glyph.
std::vector<uint8_t>& turned() {
  // One buffer serves every glyph and keeps its capacity between strings, so its contents last
  // only until the next glyph is turned.
  static std::vector<uint8_t> buf;
  return buf;
}

void drawStrVec(int x, int y, const char* str) {
  DOVDC& dc = __DOV_dc;
  const font_t* font = currentFont();
  const text_settings_t& t = ts();
  // Heights count upwards from the baseline, so a descent below it is negative. Both are scaled
  // before the justification arithmetic.
  const int asc = scaleY(font->ascent), desc = scaleY(font->descent);
  int across = 0;
  switch (t.vertJust) {
    case DOV_TOP_TEXT: across = asc; break;
    // With a scaled ascent of 10 and descent of -3 the baseline goes (10 - 3 + 1) / 2 = 4 pixels
    // towards the feet.
    case DOV_CENTER_TEXT: across = (asc + desc + 1) / 2; break;
    case DOV_BOTTOM_TEXT: across = desc; break;
    default: break;
  }
  // From here on (x, y) is the baseline origin of the first glyph, no longer the caller's point.
  moveBy(t.dir, justified(DOV_textWidth(str)), across, x, y);

  // Turned glyphs keep their own axes' scales: across the text the y ratio, along it the x one.
  const bool quarter = t.dir == DOV_UP_DIR || t.dir == DOV_DOWN_DIR;
  // With an x ratio of 1/1 and a y ratio of 2/1, glyph point (3, 5) written upwards is turned to
  // (-5, 3) and lands 10 pixels left of the origin and 3 above it.
  const int nx = quarter ? t.szNumery : t.szNumerx, dx = quarter ? t.szDenomy : t.szDenomx;
  const int ny = quarter ? t.szNumerx : t.szNumery, dy = quarter ? t.szDenomx : t.szDenomy;
  const bool plainPen = dc.a.penStyle == 0 && dc.a.penWidth == 0 && dc.a.penHeight == 0;
  const rect_t clip = viewportClip();
  const rect_t& vp = dc.a.viewPort;

  // One begin and end pair encloses the whole string, so the loop must not return early.
  dc.beginDrawing();
  // Reading bytes as unsigned keeps codes above 127 from turning negative.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p) {
    const uint8_t* src = strokesOf(font, DOV_glyphOf_(font, *p));
    std::vector<uint8_t>& g = turned();
    if (src) {
      // The buffer is sized to the exact list length first, so the turn below cannot fail for lack
      // of room and its result is not checked.
      g.resize(strokeBytes(src));
      __DOV_rotateVector(g.data(), g.size(), src, t.dir);
      // The glyph's extent on the screen, its start point included.
      int minX = x, maxX = x, minY = y, maxY = y;
      // Points reached with the pen up count too, so the extent may be larger than the ink but
      // does not miss a stroke's end point.
      for (const uint8_t* s = g.data(); *s & 1; s += 2) {
        const DOV_stroke_t k = DOV_decodeStroke_(s);
        const int px = x + scaled(k.x, nx, dx), py = y - scaled(k.y, ny, dy);
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
      }
      // The clip's right and bottom are exclusive, hence the strict comparison there: with right
      // 60, a glyph reaching 59 is inside and one reaching 60 is not.
      const bool inside =
          minX >= clip.left && maxX < clip.right && minY >= clip.top && maxY < clip.bottom;
      const bool outside =
          maxX < clip.left || minX >= clip.right || maxY < clip.top || minY >= clip.bottom;
      // The direct path takes device coordinates and is used only for a glyph wholly inside with a
      // plain pen. Glyphs that straddle the clip edge, or use another pen, go through the clipped
      // line routine; those wholly outside are skipped.
      if (inside && plainPen)
        dc.drawCharVec(x + vp.left, y + vp.top, g.data(), nx, ny, dx, dy);
      else if (!outside)
        __DOV_drawCharVecSlow(x, y, g.data(), nx, ny, dx, dy);
    }
    // The position moves on even for a glyph without strokes or one that was skipped, or the rest
    // of the string would shift.
    advance(t.dir, DOV_charWidth(*p), x, y);
  }
  dc.endDrawing();
}

}  // namespace

// The mask accepts sign-extended characters: -23 becomes 233. Only an offset of exactly -1 selects
// glyph 0.
int DOV_glyphOf_(const font_t* font, int ch) {
  const int c = ch & 0xFF;
  return font->offset[c] == -1 ? 0 : c;
}

namespace {

// Text positions saturate at the int limits rather than wrap round onto the surface.
void addTo(int* v, int64_t by) {
  *v = static_cast<int>(std::clamp<int64_t>(*v + by, INT32_MIN, INT32_MAX));
}

// A string placed far off every surface: nothing of it can be drawn.
bool farAway(int x, int y) {
  const rect_t& vp = __DOV_dc.a.viewPort;
  // The sums are taken in 64 bits because x may be near the int limit. The test is on the device
  // position of the drawing point: x 1048570 with the viewport at 10 gives 1048580, past the limit
  // of 1048576.
  const int64_t dx = int64_t{x} + vp.left, dy = int64_t{y} + vp.top;
  return dx < -DOV_TEXT_FAR || dx > DOV_TEXT_FAR || dy < -DOV_TEXT_FAR || dy > DOV_TEXT_FAR;
}

}  // namespace

// From (100, 50) with along 30 and across 8 the result is (70, 58) for right, (130, 42) for left,
// (108, 80) for up and (92, 20) for down. Negation is done in 64 bits so that the smallest int
// does not overflow.
void DOV_textMove_(int dir, int along, int across, int* x, int* y) {
  switch (dir) {
    case DOV_LEFT_DIR:
      addTo(x, along);
      addTo(y, -int64_t{across});
      break;
    case DOV_UP_DIR:
      addTo(y, along);
      addTo(x, across);
      break;
    case DOV_DOWN_DIR:
      addTo(y, -int64_t{along});
      addTo(x, -int64_t{across});
      break;
    default:
      addTo(x, -int64_t{along});
      addTo(y, across);
      break;
  }
}

void DOV_textAdvance_(int dir, int by, int* x, int* y) {
  switch (dir) {
    case DOV_LEFT_DIR: addTo(x, -int64_t{by}); break;
    case DOV_UP_DIR: addTo(y, -int64_t{by}); break;
    case DOV_DOWN_DIR: addTo(y, by); break;
    default: addTo(x, by); break;
  }
}

// With height 16, ascent 12 and descent -3 the offsets are 0 for top, 7 for centre, 15 for bottom
// and 12 for baseline.
int DOV_bitmapCellOffset_(const font_t* f, int vertJust) {
  const int H = f->fontHeight, A = f->ascent, D = f->descent;
  switch (vertJust) {
    case DOV_TOP_TEXT: return D + H - 1 - A;
    case DOV_CENTER_TEXT: return (D + H - 1 - A) + (A - D) / 2;
    case DOV_BOTTOM_TEXT: return H - 1;
    default: return D + H - 1;
  }
}

// ---------------------------------------------------------------------------------------------
// Measuring.

int DOV_textHeight() {
  const font_t* f = currentFont();
  if (!f) return 0;
  // The leading joins the sum before scaling, so the line height is rounded once and can differ
  // from the sum of separately scaled metrics.
  const int h = f->leading + f->ascent - f->descent + 1;
  return f->fontType == 1 ? scaleY(h) : h;
}

int DOV_charWidth(int ch) {
  const font_t* f = currentFont();
  if (!f) return 0;
  // A character without a glyph takes character 0's width, matching what is drawn for it.
  const int w = f->width[DOV_glyphOf_(f, ch)];
  switch (f->fontType) {
    // The extra spacing is added after scaling, so it is in pixels whatever the ratio. Fixed-width
    // fonts, in the default case, ignore it.
    case 1: return scaleX(w) + ts().spaceExtra;
    case 3: return w + ts().spaceExtra;
    default: return f->fontWidth;
  }
}

int DOV_textWidth(const char* str) {
  const font_t* f = currentFont();
  if (!f || !str) return 0;
  if (f->fontType == 2) return static_cast<int>(std::strlen(str)) * f->fontWidth;
  int w = 0;
  // Widths are rounded per character, just as the drawing loop advances. Four characters of width
  // 5 at a ratio of 1/2 measure 4 x 2 = 8, not 10.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p)
    w += DOV_charWidth(*p);
  return w;
}

int DOV_maxCharWidth() {
  const font_t* f = currentFont();
  if (!f) return 0;
  return f->fontType == 1 ? scaleX(f->maxWidth) + ts().spaceExtra : f->maxWidth;
}

void DOV_getFontMetrics(metrics_t* m) {
  *m = metrics_t{};
  const font_t* f = currentFont();
  if (!f) return;
  // A vector font reports its maximum width in the character width slot as well; other fonts
  // report fontWidth there.
  if (f->fontType == 1) {
    *m = {scaleX(f->maxWidth), scaleX(f->maxWidth), scaleY(f->fontHeight), scaleY(f->ascent),
          scaleY(f->descent),  scaleY(f->leading),  scaleX(f->maxKern)};
  } else {
    *m = {f->maxWidth, f->fontWidth, f->fontHeight, f->ascent, f->descent, f->leading, f->maxKern};
  }
}

void DOV_getCharMetrics(int ch, metrics_t* m) {
  *m = metrics_t{};
  const font_t* f = currentFont();
  if (!f) return;
  const int g = DOV_glyphOf_(f, ch);
  const bool vector = f->fontType == 1;
  m->maxWidth = vector ? scaleX(f->width[g]) : f->width[g];
  m->leading = vector ? scaleY(f->leading) : f->leading;
  // Without a glyph only the width and leading are filled in; the ink fields stay 0.
  if (f->offset[g] < 0) return;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  // The first point seeds all four limits, so a glyph lying wholly to the right of 0 does not get
  // a minimum of 0.
  const auto take = [&](int x, int y) {
    minX = any ? std::min(minX, x) : x;
    maxX = any ? std::max(maxX, x) : x;
    minY = any ? std::min(minY, y) : y;
    maxY = any ? std::max(maxY, y) : y;
    any = true;
  };
  if (vector) {
    for (const uint8_t* s = strokesOf(f, g); *s & 1; s += 2) {
      const DOV_stroke_t k = DOV_decodeStroke_(s);
      take(k.x, k.y);
    }
  } else {
    // Rows count down from the baseline row: row r stands at height ascent - r.
    const int bw = (f->bitmapWidth()[g] + 7) / 8;
    const uint8_t* bits = f->glyphBits() + f->offset[g];
    // Rows are padded to whole bytes with the leftmost pixel in the top bit. In a 10-pixel-wide
    // glyph each row takes 2 bytes, and pixel 9 is bit 0x40 of the second.
    for (int r = 0; r < f->fontHeight; ++r)
      for (int x = 0; x < 8 * bw; ++x)
        if (bits[r * bw + x / 8] & (0x80 >> (x & 7))) take(x, f->ascent - r);
  }
  // A glyph with no set pixels or points, such as a blank, keeps zero ink metrics.
  if (!any) return;
  const int height = maxY - minY + 1;
  if (vector) {
    m->charWidth = scaleX(maxX + 1);
    m->height = scaleY(height);
    m->ascent = scaleY(maxY);
    m->descent = scaleY(minY);
    m->kern = scaleX(minX);
  } else {
    // The width runs from the glyph origin, not from the first inked column: ink in columns 2 to 6
    // gives width 7 and kern 2.
    m->charWidth = maxX + 1;
    m->height = height;
    m->ascent = maxY;
    m->descent = minY;
    m->kern = minX;
  }
}

void DOV_textBounds(int x, int y, const char* str, rect_t* r) {
  *r = rect_t{x, y, x, y};
  const font_t* f = currentFont();
  if (!f) return;
  const text_settings_t& t = ts();
  const int w = DOV_textWidth(str);
  const int vector = f->fontType == 1;
  const int height =
      vector ? scaleY(f->ascent) - scaleY(f->descent) + 1 : f->ascent - f->descent + 1;
  // The offset from the point to the near edge across the text (the glyphs' tops).
  int top;
  if (vector) {
    const int asc = scaleY(f->ascent), desc = scaleY(f->descent);
    // These are the same baseline shifts as in drawStrVec and must change together with them, or
    // the box will no longer match the drawn text.
    const int base = t.vertJust == DOV_TOP_TEXT      ? asc
                     : t.vertJust == DOV_CENTER_TEXT ? (asc + desc + 1) / 2
                     : t.vertJust == DOV_BOTTOM_TEXT ? desc
                                                     : 0;
    top = asc - base;
  } else {
    top = DOV_bitmapCellOffset_(f, t.vertJust);
  }
  const int along = justified(w);
  // For (100, 50), left-justified, width 40, height 16 and top 12, rightward text gives 100, 38,
  // 140, 54. Leftward text mirrors those pixels about the point and gives 61, 47, 101, 63; the
  // added ones keep right and bottom exclusive after the mirroring.
  switch (t.dir) {
    case DOV_LEFT_DIR:
      *r = {x + along - w + 1, y + top - height + 1, x + along + 1, y + top + 1};
      break;
    case DOV_UP_DIR: *r = {x - top, y + along - w + 1, x - top + height, y + along + 1}; break;
    case DOV_DOWN_DIR: *r = {x + top - height + 1, y - along, x + top + 1, y - along + w}; break;
    default: *r = {x - along, y - top, x - along + w, y - top + height}; break;
  }
}

void DOV_underScoreLocation(int* x, int* y, const char* str) {
  const font_t* f = currentFont();
  if (!f) return;
  const text_settings_t& t = ts();
  const bool vector = f->fontType == 1;
  const int asc = vector ? scaleY(f->ascent) : f->ascent;
  const int desc = vector ? scaleY(f->descent) : f->descent;
  int across = 1;
  switch (t.vertJust) {
    case DOV_TOP_TEXT: across = asc + 1; break;
    case DOV_CENTER_TEXT: across = (asc + desc + 1) / 2 + 1; break;
    case DOV_BOTTOM_TEXT: across = desc + 1; break;
    default: break;
  }
  // The gap below the baseline grows with the unscaled font height but is at least 1. A height of
  // 25 adds 2, so baseline text gets its underscore 3 pixels across from the point.
  across += std::max(f->fontHeight / 10, 1);
  moveBy(t.dir, justified(DOV_textWidth(str)), across, *x, *y);
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void DOV_drawStrXY(int x, int y, const char* str) {
  const font_t* f = currentFont();
  // The distance test comes before any viewport origin is added, which keeps the int sums below
  // from overflowing.
  if (!f || !str || farAway(x, y)) return;
  if (f->fontType == 1) {
    drawStrVec(x, y, str);
    return;
  }
  const rect_t& vp = __DOV_dc.a.viewPort;
  __DOV_dc.drawStrBitmap(x + vp.left, y + vp.top, str);
}

void DOV_drawStr(const char* str) {
  // A reference, so the advance below updates the shared current position itself.
  point_t& cp = __DOV_dc.a.CP;
  DOV_drawStrXY(cp.x, cp.y, str);
  // Centred and right-justified text leave the position alone. It moves even when the string was
  // too far away to draw.
  if (ts().horizJust == DOV_LEFT_TEXT) advance(ts().dir, DOV_textWidth(str), cp.x, cp.y);
}

int DOV_vecFontEngine(int x, int y, const char* str, void (*move)(int x, int y),
                      void (*draw)(int x, int y)) {
  const font_t* f = currentFont();
  if (!f || f->fontType != 1) return 0;
  if (!str) return 1;
  text_settings_t& t = __DOV_dc.a.ts;
  // The ratios are set to 1/1 so that DOV_charWidth returns unscaled font units, while
  // justification and extra spacing still apply. The callbacks run under these temporary settings.
  const text_settings_t saved = t;
  t.szNumerx = t.szNumery = t.szDenomx = t.szDenomy = 1;
  switch (t.vertJust) {
    // Here y grows upwards, as in the font, so the baseline shift is subtracted. The text
    // direction is not applied.
    case DOV_CENTER_TEXT: y -= (f->ascent + f->descent) / 2; break;
    case DOV_TOP_TEXT: y -= f->ascent; break;
    case DOV_BOTTOM_TEXT: y -= f->descent; break;
    default: break;
  }
  x -= justified(DOV_textWidth(str));
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p) {
    if (const uint8_t* s = strokesOf(f, DOV_glyphOf_(f, *p))) {
      for (; *s & 1; s += 2) {
        const DOV_stroke_t k = DOV_decodeStroke_(s);
        (k.move ? move : draw)(x + k.x, y + k.y);
      }
    }
    x += DOV_charWidth(*p);
  }
  // The whole settings block is put back, so a change a callback makes to the text settings is
  // lost.
  t = saved;
  return 1;
}

void __DOV_drawCharVecSlow(int x, int y, const uint8_t* strokes, int szNumerx, int szNumery,
                           int szDenomx, int szDenomy) {
  // The pen starts at the glyph origin, so a first stroke that is not a move draws from there.
  int px = x, py = y;
  for (const uint8_t* s = strokes; *s & 1; s += 2) {
    const DOV_stroke_t k = DOV_decodeStroke_(s);
    // Each point is scaled from the origin rather than from the previous point, so rounding does
    // not build up along the glyph. Font y grows upwards and surface y downwards, hence the
    // subtraction.
    const int nx = x + scaled(k.x, szNumerx, szDenomx);
    const int ny = y - scaled(k.y, szNumery, szDenomy);
    if (!k.move) DOV_lineCoordFast(px, py, nx, ny);
    px = nx;
    py = ny;
  }
}

bool __DOV_rotateVector(uint8_t* dst, size_t capacity, const uint8_t* src, int dir) {
  // The length includes the terminator, and a list that does not fit leaves dst untouched.
  const size_t n = strokeBytes(src);
  if (n > capacity) return false;
  // The bound stops before the terminator, which is written separately after the loop.
  for (size_t i = 0; i + 2 < n; i += 2) {
    const DOV_stroke_t k = DOV_decodeStroke_(src + i);
    int x = k.x, y = k.y;
    switch (dir) {
      case DOV_LEFT_DIR:
        x = -k.x;
        y = -k.y;
        break;
      case DOV_UP_DIR:
        x = -k.y;
        y = k.x;
        break;
      case DOV_DOWN_DIR:
        x = k.y;
        y = -k.x;
        break;
      default: break;
    }
    const uint16_t w = encode(x, y, k.move);
    // Low byte first, the order DOV_decodeStroke_ reads.
    dst[i] = static_cast<uint8_t>(w);
    dst[i + 1] = static_cast<uint8_t>(w >> 8);
  }
  dst[n - 2] = 0;
  dst[n - 1] = 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Rectangles.

void DOV_fillRectCoord(int left, int top, int right, int bottom) {
  // Clipped to the clip rectangle, or to the device while clipping is off.
  const rect_t c = viewportClip();
  // Clipping comes before the viewport origin is added, so extreme arguments cannot overflow the
  // sums in the fill call.
  left = std::max(left, c.left);
  top = std::max(top, c.top);
  right = std::min(right, c.right);
  bottom = std::min(bottom, c.bottom);
  if (left >= right || top >= bottom) return;
  const rect_t& vp = __DOV_dc.a.viewPort;
  __DOV_dc.r.fillRect(left + vp.left, top + vp.top, right + vp.left, bottom + vp.top);
}

void DOV_rectCoord(int left, int top, int right, int bottom) {
  // An outline needs at least two pixels each way. The differences are taken in 64 bits because
  // opposite extremes overflow an int.
  if (int64_t{right} - left < 2 || int64_t{bottom} - top < 2) return;
  DOVDC& dc = __DOV_dc;
  // Pulls an exclusive edge back by one and by the pen's extra size: edge 100 gives 99 for pen
  // size 0 and 97 for size 2. The floor keeps an edge near the int minimum from wrapping.
  const auto inner = [](int edge, int pen) {
    return static_cast<int>(std::max<int64_t>(int64_t{edge} - 1 - pen, INT32_MIN));
  };
  const int r = inner(right, dc.a.penWidth), b = inner(bottom, dc.a.penHeight);
  dc.beginDrawing();
  DOV_lineCoordFast(left, top, r, top);
  DOV_lineCoordFast(left, b, r, b);
  DOV_lineCoordFast(left, top, left, b);
  DOV_lineCoordFast(r, top, r, b);
  dc.endDrawing();
}
