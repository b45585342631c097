// 24-bit packed-pixel drawing routines: 3-byte pixels, least significant byte first, in either
// channel order (red at bit 16 or at bit 0). The bodies are those of every packed depth
// (depth.h); what is the 24-bit driver's own is the channel-order handling of its copies.
#include "dov/drivers/packed/depth.h"
#include "dov/drivers/packed/packed.h"
#include "dov/drivers/packed/shaded.h"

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

DOV_PACKED_SHARED_ROUTINES(24, D24)

// Same-depth copies convert when the two contexts store their channels in different orders.
void PACKED24_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (!both24(dst, src))
    __EMU__stretchBlt1x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
  else if (sameOrder(dst, src))
    D24::copyTwoRows(dst, src, left, top, right, bottom, dstLeft, dstTop);
  else
    D24::twoRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 3, swapped);
}

void PACKED24_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal) {
  if (!both24(dst, src))
    __EMU__stretchBlt2x2(dst, src, left, top, right, bottom, dstLeft, dstTop, pal, idPal);
  else
    D24::doubleRows(dst, src, left, top, right, bottom, dstLeft, dstTop, 3,
                    sameOrder(dst, src) ? D24::same : swapped);
}

void PACKED24_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal) {
  if (!both24(dst, src))
    __EMU__stretchBlt(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, pal,
                      idPal);
  else
    D24::stretchRows(dst, src, left, top, right, bottom, dstLeft, dstTop, zoomx, zoomy, 3,
                     sameOrder(dst, src) ? D24::same : swapped);
}

void PACKED24_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf) {
  if (bitsPerPixel != 24 || !pf) {
    __EMU__translateImage(dc, left, top, right, bottom, dstLeft, dstTop, op, surface, bytesPerLine,
                          bitsPerPixel, pal, pf);
    return;
  }
  D24::convertRows(dc, left, top, right, bottom, dstLeft, dstTop, surface, bytesPerLine, 3,
                   pf->redPos == dc->pf.redPos ? D24::same : swapped);
}

void PACKED24_initInternal(DOVDC* dc) {
  packed::installShared24(dc);
  dc->putImage = __EMU__putImage;
  dc->stretchBlt1x2 = PACKED24_stretchBlt1x2;
  dc->stretchBlt2x2 = PACKED24_stretchBlt2x2;
  dc->stretchBlt = PACKED24_stretchBlt;
  dc->translateImage = PACKED24_translateImage;
  PACKED24_installShaded(dc);
  PACKED_missingRoutines_(dc);
  // The colour searches of the flood fills at this depth are the software rasteriser's.
  dc->scanRightForColor = __EMU__scanRightForColor;
  dc->scanLeftForColor = __EMU__scanLeftForColor;
  dc->scanRightWhileColor = __EMU__scanRightWhileColor;
  dc->scanLeftWhileColor = __EMU__scanLeftWhileColor;
}
