// 24-bit packed-pixel drawing routines: 3-byte pixels, least significant byte first, in either
// channel order (red at bit 16 or at bit 0). The bodies are those of every packed depth
// (depth.h); what is the 24-bit driver's own is the channel-order handling of its copies.
#include "dov/drivers/packed/depth.h"
#include "dov/drivers/packed/packed.h"

namespace {

using D24 = packed::Depth<packed::Pix24>;

// A pixel of the other channel order: bytes 0 and 2 exchanged.
uint32_t swapped(const uint8_t* s) {
  return s[2] | static_cast<uint32_t>(s[1]) << 8 | static_cast<uint32_t>(s[0]) << 16;
}

bool both24(const DOVDC* a, const DOVDC* b) {
  return a->mi.bitsPerPixel == 24 && b->mi.bitsPerPixel == 24;
}

bool sameOrder(const DOVDC* a, const DOVDC* b) { return a->pf.redPos == b->pf.redPos; }

}  // namespace

color_t PACKED24_getPixel(int x, int y) { return D24::getPixel(x, y); }
void PACKED24_putPixel(int x, int y) { D24::putPixel(x, y); }
void PACKED24_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op) {
  D24::getScanLine(dc, y, x1, x2, buffer, bufferX, op);
}
void PACKED24_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                          int op) {
  D24::putScanLine(dc, y, x1, x2, buffer, bufferX, op);
}
void PACKED24_scanLine(int y, int x1, int x2) { D24::scanLine(y, x1, x2); }
void PACKED24_fillRect(int left, int top, int right, int bottom) {
  D24::fillRect(left, top, right, bottom);
}
void PACKED24_drawScanList(int y, int count, const int16_t* scans) {
  D24::drawScanList(y, count, scans);
}
void PACKED24_trap() { D24::trap(); }
void PACKED24_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) { D24::line(x1, y1, x2, y2); }
void PACKED24_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  D24::stippleLine(x1, y1, x2, y2);
}
void PACKED24_ellipse(int left, int top, int A, int B, int clip) {
  D24::ellipse(left, top, A, B, clip);
}
void PACKED24_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* image) {
  D24::putMonoImage(dc, x, y, byteWidth, height, image);
}
void PACKED24_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                            const uint8_t* andMask, const uint8_t* xorMask, color_t color) {
  D24::putMouseImage(dc, x, y, byteWidth, height, andMask, xorMask, color);
}
int32_t PACKED24_divotSize(DOVDC* dc, int left, int top, int right, int bottom) {
  return D24::divotSize(dc, left, top, right, bottom);
}
void PACKED24_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {
  D24::getDivot(dc, left, top, right, bottom, divot);
}
void PACKED24_putDivot(DOVDC* dc, const void* divot) { D24::putDivot(dc, divot); }
void PACKED24_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent) {
  D24::srcTransBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, op, transparent);
}
void PACKED24_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent) {
  D24::dstTransBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, op, transparent);
}
void PACKED24_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent) {
  D24::putSrcTransparent(dc, y, x1, x2, source, transparent);
}
void PACKED24_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent) {
  D24::putDstTransparent(dc, y, x1, x2, source, transparent);
}
void PACKED24_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
  D24::stretchScanLine2x(dc, y, x, count, source);
}
void PACKED24_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                              const uint32_t* repeats) {
  D24::stretchScanLine(dc, y, x, count, source, repeats);
}

// Same-depth copies convert when the two contexts store their channels in different orders.
void PACKED24_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (!both24(dst, src))
    DOV_state.emu.stretchBlt1x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
  else if (sameOrder(dst, src))
    D24::copyTwoRows(dst, src, left, top, right, bottom, dstLeft, dstTop);
  else
    D24::twoRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 3, swapped);
}

void PACKED24_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (!both24(dst, src))
    DOV_state.emu.stretchBlt2x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
  else
    D24::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 3,
                    sameOrder(dst, src) ? D24::same : swapped);
}

void PACKED24_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal) {
  if (!both24(dst, src))
    DOV_state.emu.stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy,
                             pal, idPal);
  else
    D24::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 3,
                     sameOrder(dst, src) ? D24::same : swapped);
}

void PACKED24_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf) {
  if (bitsPerPixel != 24 || !pf) {
    DOV_state.emu.translateImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface,
                                 bytesPerLine, bitsPerPixel, pal, pf);
    return;
  }
  D24::convertRows(dc, left, top, right, bottom, dstLeft, dstTop, surface, bytesPerLine, 3,
                   pf->redPos == dc->pf.redPos ? D24::same : swapped);
}

void PACKED24_initInternal(DOVDC* dc) {
  D24::installCommon(dc);
  dc->getPixel = PACKED24_getPixel;
  dc->putPixel = PACKED24_putPixel;
  dc->getScanLine = PACKED24_getScanLine;
  dc->putScanLine = PACKED24_putScanLine;
  dc->stretchScanLine2x = PACKED24_stretchScanLine2x;
  dc->stretchScanLine = PACKED24_stretchScanLine;
  dc->putSrcTransparent = PACKED24_putSrcTransparent;
  dc->putDstTransparent = PACKED24_putDstTransparent;
  dc->putMonoImage = PACKED24_putMonoImage;
  dc->putMouseImage = PACKED24_putMouseImage;
  dc->putImage = __EMU__putImage;
  dc->divotSize = PACKED24_divotSize;
  dc->getDivot = PACKED24_getDivot;
  dc->putDivot = PACKED24_putDivot;
  dc->stretchBlt1x2 = PACKED24_stretchBlt1x2;
  dc->stretchBlt2x2 = PACKED24_stretchBlt2x2;
  dc->stretchBlt = PACKED24_stretchBlt;
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->dither}) g->line = PACKED24_line;
  DOV_setScanLineVecs_(dc, PACKED24_scanLine);
  DOV_setFillRectVecs_(dc, PACKED24_fillRect);
  DOV_setDrawScanListVecs_(dc, PACKED24_drawScanList);
  DOV_setTrapVecs_(dc, PACKED24_trap);
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->patt, &dc->colorPatt, &dc->dither})
    g->ellipse = PACKED24_ellipse;
  dc->stippleLine = PACKED24_stippleLine;
  dc->translateImage = PACKED24_translateImage;
  dc->srcTransBlt = PACKED24_srcTransBlt;
  dc->dstTransBlt = PACKED24_dstTransBlt;
  // The colour searches at this depth belong to the software rasteriser and stay unfilled
  // until it has them.
}
