// 15/16-bit packed-pixel drawing routines. A pixel is one 16-bit word; the routines move words
// and never look inside them, except the conversions from 24-bit sources. The bodies are shared
// with the deeper depths (depth.h).
#include "dov/drivers/packed/depth.h"
#include "dov/drivers/packed/packed.h"

namespace {
using D16 = packed::Depth<packed::Pix16>;
}  // namespace

color_t PACKED16_getPixel(int x, int y) { return D16::getPixel(x, y); }
void PACKED16_putPixel(int x, int y) { D16::putPixel(x, y); }
void PACKED16_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op) {
  D16::getScanLine(dc, y, x1, x2, buffer, bufferX, op);
}
void PACKED16_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                          int op) {
  D16::putScanLine(dc, y, x1, x2, buffer, bufferX, op);
}
void PACKED16_scanLine(int y, int x1, int x2) { D16::scanLine(y, x1, x2); }
void PACKED16_fillRect(int left, int top, int right, int bottom) {
  D16::fillRect(left, top, right, bottom);
}
void PACKED16_drawScanList(int y, int count, const int16_t* scans) {
  D16::drawScanList(y, count, scans);
}
void PACKED16_trap() { D16::trap(); }
void PACKED16_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) { D16::line(x1, y1, x2, y2); }
void PACKED16_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2) {
  D16::stippleLine(x1, y1, x2, y2);
}
void PACKED16_ellipse(int left, int top, int A, int B, int clip) {
  D16::ellipse(left, top, A, B, clip);
}
void PACKED16_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* image) {
  D16::putMonoImage(dc, x, y, byteWidth, height, image);
}
void PACKED16_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                            const uint8_t* andMask, const uint8_t* xorMask, color_t color) {
  D16::putMouseImage(dc, x, y, byteWidth, height, andMask, xorMask, color);
}
void PACKED16_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                       int dstTop, int op, const void* source, int sourceBytesPerLine) {
  D16::putImage(dc, left, top, right, bottom, dstLeft, dstTop, op, source, sourceBytesPerLine);
}
int32_t PACKED16_divotSize(DOVDC* dc, int left, int top, int right, int bottom) {
  return D16::divotSize(dc, left, top, right, bottom);
}
void PACKED16_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot) {
  D16::getDivot(dc, left, top, right, bottom, divot);
}
void PACKED16_putDivot(DOVDC* dc, const void* divot) { D16::putDivot(dc, divot); }
void PACKED16_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent) {
  D16::srcTransBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, op, transparent);
}
void PACKED16_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent) {
  D16::dstTransBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, op, transparent);
}
void PACKED16_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent) {
  D16::putSrcTransparent(dc, y, x1, x2, source, transparent);
}
void PACKED16_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent) {
  D16::putDstTransparent(dc, y, x1, x2, source, transparent);
}
void PACKED16_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source) {
  D16::stretchScanLine2x(dc, y, x, count, source);
}
void PACKED16_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                              const uint32_t* repeats) {
  D16::stretchScanLine(dc, y, x, count, source, repeats);
}
int PACKED16_scanLeftForColor(int x, int y, color_t color) { return D16::scanLeft<true>(x, y, color); }
int PACKED16_scanLeftWhileColor(int x, int y, color_t color) {
  return D16::scanLeft<false>(x, y, color);
}
int PACKED16_scanRightForColor(int x, int y, color_t color) {
  return D16::scanRight<true>(x, y, color);
}
int PACKED16_scanRightWhileColor(int x, int y, color_t color) {
  return D16::scanRight<false>(x, y, color);
}

// ---------------------------------------------------------------------------------------------
// Stretching and 24-bit sources.

namespace {

uint16_t to555(const uint8_t* p) { return PACKED_bgrTo555(p); }
uint16_t to565(const uint8_t* p) { return PACKED_bgrTo565(p); }

bool sameDepth(const DOVDC* a, const DOVDC* b) {
  return a->mi.bitsPerPixel == b->mi.bitsPerPixel;
}

// A 24-bit source laid out blue, green, red in memory.
bool bgr24(int bitsPerPixel, const pixel_format_t* pf) {
  return bitsPerPixel == 24 && pf && pf->redPos != 0;
}

}  // namespace

void PACKED16_stretchScan(uint16_t* dst, const uint16_t* src, int count, const uint32_t* repeats) {
  D16::stretchScan(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(src), 2,
                   count, repeats, D16::same);
}

void PACKED15_stretchScan24(uint16_t* dst, const uint8_t* src, int count, const uint32_t* repeats) {
  D16::stretchScan(reinterpret_cast<uint8_t*>(dst), src, 3, count, repeats, to555);
}

void PACKED16_stretchScan24(uint16_t* dst, const uint8_t* src, int count, const uint32_t* repeats) {
  D16::stretchScan(reinterpret_cast<uint8_t*>(dst), src, 3, count, repeats, to565);
}

void PACKED16_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (!sameDepth(dst, src)) {
    DOV_state.emu.stretchBlt1x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
    return;
  }
  D16::copyTwoRows(dst, src, left, top, right, bottom, dstLeft, dstTop);
}

void PACKED16_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (sameDepth(dst, src))
    D16::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 2, D16::same);
  else if (bgr24(src->mi.bitsPerPixel, &src->pf))
    D16::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 3,
                    dst->mi.bitsPerPixel == 15 ? to555 : to565);
  else
    DOV_state.emu.stretchBlt2x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
}

void PACKED16_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal) {
  const int sbpp = src->mi.bitsPerPixel;
  const bool fromBgr = bgr24(sbpp, &src->pf);
  if (!(sbpp == 15 || sbpp == 16 || fromBgr) || (!fromBgr && !sameDepth(dst, src))) {
    DOV_state.emu.stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy,
                             pal, idPal);
    return;
  }
  if (!fromBgr)
    D16::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 2,
                     D16::same);
  else
    D16::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 3,
                     dst->mi.bitsPerPixel == 15 ? to555 : to565);
}

void PACKED16_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf) {
  if (!bgr24(bitsPerPixel, pf)) {
    DOV_state.emu.translateImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface,
                                 bytesPerLine, bitsPerPixel, pal, pf);
    return;
  }
  D16::convertRows(dc, left, top, right, bottom, dstLeft, dstTop, surface, bytesPerLine, 3,
                   dc->mi.bitsPerPixel == 15 ? to555 : to565);
}

// ---------------------------------------------------------------------------------------------
// Slot installation.

void PACKED16_initInternal(DOVDC* dc) {
  D16::installCommon(dc);
  dc->getPixel = PACKED16_getPixel;
  dc->putPixel = PACKED16_putPixel;
  dc->getScanLine = PACKED16_getScanLine;
  dc->putScanLine = PACKED16_putScanLine;
  dc->stretchScanLine2x = PACKED16_stretchScanLine2x;
  dc->stretchScanLine = PACKED16_stretchScanLine;
  dc->putSrcTransparent = PACKED16_putSrcTransparent;
  dc->putDstTransparent = PACKED16_putDstTransparent;
  dc->putMonoImage = PACKED16_putMonoImage;
  dc->putMouseImage = PACKED16_putMouseImage;
  dc->putImage = PACKED16_putImage;
  dc->divotSize = PACKED16_divotSize;
  dc->getDivot = PACKED16_getDivot;
  dc->putDivot = PACKED16_putDivot;
  dc->stretchBlt1x2 = PACKED16_stretchBlt1x2;
  dc->stretchBlt2x2 = PACKED16_stretchBlt2x2;
  dc->stretchBlt = PACKED16_stretchBlt;
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->dither}) g->line = PACKED16_line;
  DOV_setScanLineVecs_(dc, PACKED16_scanLine);
  DOV_setFillRectVecs_(dc, PACKED16_fillRect);
  DOV_setDrawScanListVecs_(dc, PACKED16_drawScanList);
  DOV_setTrapVecs_(dc, PACKED16_trap);
  for (rvecs_t* g : {&dc->solid, &dc->ropSolid, &dc->patt, &dc->colorPatt, &dc->dither})
    g->ellipse = PACKED16_ellipse;
  dc->stippleLine = PACKED16_stippleLine;
  dc->translateImage = PACKED16_translateImage;
  dc->srcTransBlt = PACKED16_srcTransBlt;
  dc->dstTransBlt = PACKED16_dstTransBlt;
  dc->scanRightForColor = PACKED16_scanRightForColor;
  dc->scanLeftForColor = PACKED16_scanLeftForColor;
  dc->scanRightWhileColor = PACKED16_scanRightWhileColor;
  dc->scanLeftWhileColor = PACKED16_scanLeftWhileColor;
}
