// The software rasteriser's text.
#include "dov/emulate/text.h"

#include <algorithm>

#include "dov/block.h"
#include "dov/dov.h"
#include "dov/emulate/emu.h"
#include "dov/text.h"

// Turned glyphs go through the scratch buffer (grown for a glyph larger than it).
void __EMU__drawStrBitmap(int x, int y, const char* str) {
  DOVDC& dc = __DOV_dc;
  const font_t* font = dc.a.ts.font;
  if (!font || !str) return;
  const text_settings_t& ts = dc.a.ts;
  const int H = font->fontHeight;
  // A quarter turn makes the glyph's height the row width, padded to whole bytes. H8 is the last
  // column of such a row, so 14 lines give 15.
  const int H8 = ((H + 7) & ~7) - 1;
  const int w = DOV_textWidth(str);

  // Move from the point to the top-left of the first glyph cell as it is turned.
  const int t = DOV_bitmapCellOffset_(font, ts.vertJust);
  switch (ts.dir) {
    case DOV_LEFT_DIR: y -= H - 1 - t; break;
    case DOV_UP_DIR: x -= t; break;
    case DOV_DOWN_DIR: x -= H8 - t; break;
    default: y -= t; break;
  }
  // Justification is measured along the writing direction whatever the turn. Centring drops an odd
  // pixel: a width of 7 gives 3.
  const int along = ts.horizJust == DOV_CENTER_TEXT  ? w / 2
                    : ts.horizJust == DOV_RIGHT_TEXT ? w
                                                     : 0;
  DOV_textMove_(ts.dir, along, 0, &x, &y);

  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p) {
    const int g = DOV_glyphOf_(font, *p);
    const int advance = font->width[g];
    const int bitmapWidth = font->bitmapWidth()[g];
    // A glyph without bits, such as a blank, draws nothing, but the advance below still moves the
    // point.
    if (bitmapWidth != 0 && font->offset[g] >= 0) {
      const uint8_t* bits = font->glyphBits() + font->offset[g];
      int bw = (bitmapWidth + 7) / 8, h = H;
      switch (ts.dir) {
        case DOV_LEFT_DIR: {
          DOV_ScratchUse turnedScratch(static_cast<size_t>(bw) * h);
          uint8_t* turned = turnedScratch.data();
          __DOV_rotateBitmap180(turned, bits, bw, h);
          // Here x is the glyph's right edge, because the half turn puts the row padding on the
          // left. One byte at x = 100 covers columns 93 to 100.
          dc.putMonoImage(&dc, x - 8 * bw + 1, y, bw, h, turned);
          break;
        }
        case DOV_UP_DIR:
        case DOV_DOWN_DIR: {
          // The turned glyph has 8 * bw rows of (h + 7) / 8 bytes. The size is taken before
          // DOV_rotateGlyph, which gets bw and h by address.
          DOV_ScratchUse turnedScratch(static_cast<size_t>((h + 7) / 8) * 8 * bw);
          uint8_t* turned = turnedScratch.data();
          DOV_rotateGlyph(turned, bits, &bw, &h, ts.dir);
          // Upwards the glyph's bottom row stands on y.
          dc.putMonoImage(&dc, x, ts.dir == DOV_UP_DIR ? y - h + 1 : y, bw, h, turned);
          break;
        }
        default: dc.putMonoImage(&dc, x, y, bw, h, bits); break;
      }
    }
    DOV_textAdvance_(ts.dir, advance, &x, &y);
  }
}

void __EMU__drawCharVec(int x, int y, const uint8_t* strokes, int szNumerx, int szNumery,
                        int szDenomx, int szDenomy) {
  DOVDC& dc = __DOV_dc;
  int px = x, py = y;
  // Strokes are two bytes each, and a clear bit 0 in the first byte ends the list.
  for (const uint8_t* s = strokes; s[0] & 1; s += 2) {
    const DOV_stroke_t k = DOV_decodeStroke_(s);
    // Each point is scaled from the glyph's origin, not from the previous point, so rounding
    // errors do not add up along the strokes.
    const int nx = x + DOV_scaleText_(k.x, szNumerx, szDenomx);
    const int ny = y - DOV_scaleText_(k.y, szNumery, szDenomy);
    if (!k.move) {
      // End points in 16.16, the one with the smaller x first.
      int ax = px, ay = py, bx = nx, by = ny;
      if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
      }
      dc.r.line(ax * 65536, ay * 65536, bx * 65536, by * 65536);
    }
    // The pen follows moves as well as lines, and takes the unswapped end point so that the next
    // stroke joins on.
    px = nx;
    py = ny;
  }
}
